#pragma once

#include "forms/CatalogueRecord.h"

#include <QStringList>

namespace modMainModule {

// The full description and tips of the subject rows shown (the grid shows them cut): element Row
// for grid row Row.
inline QStringList SubjectRowDescriptions;
inline QStringList SubjectRowTipsTricks;

} // namespace modMainModule

// The record class of CC_Subject: one page of the subject list, a subject's save, and a subject's
// delete with its chapters and everything under them.
class clsSubject : public CatalogueRecord
{
public:
    clsSubject();

    qint64 Subject_Id() const { return m_Subject_Id; }
    void Subject_Id(qint64 value) { m_Subject_Id = value; }
    qint64 Class_Id() const { return m_Class_Id; }
    void Class_Id(qint64 value) { m_Class_Id = value; }
    const QString& Subject_Name() const { return m_Subject_Name; }
    void Subject_Name(const QString& value) { m_Subject_Name = value; }
    const QString& Subject_Desc() const { return m_Subject_Desc; }
    void Subject_Desc(const QString& value) { m_Subject_Desc = value; }
    const QString& Tips_Tricks() const { return m_Tips_Tricks; }
    void Tips_Tricks(const QString& value) { m_Tips_Tricks = value; }
    qint16 Negative_Percent() const { return m_Negative_Percent; }
    void Negative_Percent(qint16 value) { m_Negative_Percent = value; }
    float PassingScore() const { return m_PassingScore; }
    void PassingScore(float value) { m_PassingScore = value; }

    // The subjects of the boards and classes given (id lists; blank for all) whose name holds the
    // search text as typed, in capitals or capitalised; sorted by board, class and subject name.
    // The description text is not searched.
    bool RetriveGrid(FlexGrid* grid, const QString& subjectName, const QString& boardId, const QString& classId,
        const QString& description, qint64 p_navigate);
    bool Update(int mode);
    // The subject's chapters (with their topics, questions and flash cards), the users' rights to
    // the subject, then the subject row: all or nothing.
    bool Delete(qint64 id);

    // Another subject of the class (than the one left out) has the name, letter case aside.
    static bool NameTaken(const QString& name, qint64 classId, std::optional<qint64> exceptId);

private:
    qint64 m_Subject_Id = 0;
    qint64 m_Class_Id = 0;
    QString m_Subject_Name;
    QString m_Subject_Desc;
    QString m_Tips_Tricks;
    qint16 m_Negative_Percent = 0;
    float m_PassingScore = 0;
};
