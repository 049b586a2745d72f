#pragma once

#include "forms/CatalogueRecord.h"

// The record class of CC_Topic: one page of the topic list, a topic's save, and a topic's delete
// with its questions.
class clsTopic : public CatalogueRecord
{
public:
    clsTopic();

    qint64 Topic_Id() const { return m_Topic_Id; }
    void Topic_Id(qint64 value) { m_Topic_Id = value; }
    qint64 Chapter_Id() const { return m_Chapter_Id; }
    void Chapter_Id(qint64 value) { m_Chapter_Id = value; }
    qint32 Topic_No() const { return m_Topic_No; }
    void Topic_No(qint32 value) { m_Topic_No = value; }
    const QString& Topic_Name() const { return m_Topic_Name; }
    void Topic_Name(const QString& value) { m_Topic_Name = value; }
    const QString& Topic_Desc() const { return m_Topic_Desc; }
    void Topic_Desc(const QString& value) { m_Topic_Desc = value; }

    // The whole number a topic number text stands for, halves to the even number ("3.5" is 4,
    // "2.5" is 2); false for a text that is no number ("", ".", "2.5.1") or too large.
    static bool ToTopicNo(const QString& text, qint32& number);

    // The topics of the boards, classes, subjects and chapters given (id lists; blank for all;
    // without a subject the subjects the user may see) whose name holds the topic name text as
    // typed, in capitals or capitalised; sorted by board, class, subject and topic number. The
    // topic id, chapter name, description and sort texts are not used.
    bool RetriveGrid(FlexGrid* grid, const QString& topicId, const QString& boardId, const QString& classId,
        const QString& subjectId, const QString& chapterId, const QString& chapterName, const QString& topicName,
        const QString& description, const QString& sortColumn, qint64 p_navigate);
    // An update that moves the topic to another chapter moves its questions with it.
    bool Update(int mode);
    // The topic's questions, then the topic row: all or nothing.
    bool Delete(qint64 id);

    // The number a new topic of the chapter gets (see catalogue::nextNumber).
    static QString NextTopicNo(qint64 chapterId);
    // Another topic of the chapter (than the one left out) has the number.
    static bool NumberTaken(qint32 number, qint64 chapterId, std::optional<qint64> exceptId);
    // Another topic of the chapter (than the one left out) has the name, letter case aside.
    static bool NameTaken(const QString& name, qint64 chapterId, std::optional<qint64> exceptId);

private:
    qint64 m_Topic_Id = 0;
    qint64 m_Chapter_Id = 0;
    qint32 m_Topic_No = 0;
    QString m_Topic_Name;
    QString m_Topic_Desc;
};
