#pragma once

#include "forms/CatalogueRecord.h"

#include <QStringList>

namespace modMainModule {

// The full description of the chapter rows shown (the grid keeps a short one): element Row for grid row Row.
inline QStringList ChapterRowDescriptions;

} // namespace modMainModule

// The record class of CC_Chapter: one page of the chapter list, a chapter's save, and a chapter's
// delete with its topics, questions and flash cards.
class clsChapter : public CatalogueRecord
{
public:
    clsChapter();

    qint64 Chapter_Id() const { return m_Chapter_Id; }
    void Chapter_Id(qint64 value) { m_Chapter_Id = value; }
    qint64 Subject_Id() const { return m_Subject_Id; }
    void Subject_Id(qint64 value) { m_Subject_Id = value; }
    // As typed ("12", "2.5"); stored as its number.
    const QString& Chapter_Number() const { return m_Chapter_Number; }
    void Chapter_Number(const QString& value) { m_Chapter_Number = value; }
    const QString& Chapter_Name() const { return m_Chapter_Name; }
    void Chapter_Name(const QString& value) { m_Chapter_Name = value; }
    const QString& Chapter_Desc() const { return m_Chapter_Desc; }
    void Chapter_Desc(const QString& value) { m_Chapter_Desc = value; }
    // Already scrambled by the window.
    const QString& Summary() const { return m_Summary; }
    void Summary(const QString& value) { m_Summary = value; }
    // "dd/MMM/yyyy"; empty keeps the stored date on an update.
    const QString& Submit_Date() const { return m_Submit_Date; }
    void Submit_Date(const QString& value) { m_Submit_Date = value; }
    double Weightage() const { return m_Weightage; }
    void Weightage(double value) { m_Weightage = value; }
    // -1 for none.
    qint64 Submitter_Id() const { return m_Submitter_Id; }
    void Submitter_Id(qint64 value) { m_Submitter_Id = value; }

    // The number a chapter number text stands for: its leading digits with at most one point
    // ("2.5.1" is 2.5, "." is 0).
    static double NumberValue(const QString& text);
    // Halves go to the even whole number (2.5 -> 2, 3.5 -> 4).
    static double RoundHalfEven(double value);

    // The chapters of the boards, classes and subjects given (id lists; blank for all; without a
    // subject the subjects the user may see) whose name holds the search text as typed, in capitals
    // or capitalised; sorted by board, class, subject and chapter number. The weightage text is not used.
    bool RetriveGrid(FlexGrid* grid, const QString& boardId, const QString& classId, const QString& subjectId,
        const QString& searchText, const QString& weightage, qint64 p_navigate);
    // A new chapter gets the weightage held; an update keeps the stored weightage.
    bool Update(int mode);
    // The chapter's topics (with their questions), its other questions, its flash cards (with their
    // media files), then the chapter row: all or nothing.
    bool Delete(qint64 id);

    // The number a new chapter of the subject gets (see catalogue::nextNumber).
    static QString NextChapterNumber(qint64 subjectId);
    // Another chapter of the subject (than the one left out) has the number typed.
    static bool NumberTaken(const QString& number, qint64 subjectId, std::optional<qint64> exceptId);
    // A chapter of the subject other than `chapterId` has the name (letter case aside) or the number.
    static bool NameOrNumberTaken(const QString& name, const QString& number, qint64 subjectId, qint64 chapterId);
    // The summary as stored (scrambled; null when the chapter has none).
    static QVariant StoredSummary(qint64 chapterId);

private:
    qint64 m_Chapter_Id = 0;
    qint64 m_Subject_Id = 0;
    QString m_Chapter_Number;
    QString m_Chapter_Name;
    QString m_Chapter_Desc;
    QString m_Summary;
    QString m_Submit_Date;
    double m_Weightage = 0;
    qint64 m_Submitter_Id = -1;
};
