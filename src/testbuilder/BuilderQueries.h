#pragma once

// The reads behind the builder's entry face that need no window: the counts of its mark and level
// panel, the entries of the panel's choice lists, and what the face shows of a stored test (its
// courses, header, summary and chapter-wise distribution).

#include <QList>
#include <QString>

namespace builder {

// What every panel count is limited to: comma id lists ("" for none).
struct PanelFilter
{
    QString chapters;
    QString topics;
    QString levels;
    QString excluded;
};

enum class PanelLayout { TypeWise, MarkWise, LevelWise };

struct Availability
{
    qint64 count = 0;
    double averageMarks = 0;
};

// The approved questions that fit one panel row: a mark (mark-wise), a QuestionLevelID (level-wise)
// or a QuestionTypeID (type-wise). Mark-wise rows leave comprehension questions out. A key that is
// not a number fits nothing.
Availability rowAvailability(PanelLayout layout, const QString& key, const PanelFilter& filter);

// One entry of a panel choice list: the text shown and, for types and levels, the id.
struct PanelChoice
{
    QString text;
    qint64 id = 0;
};
// The entries of the panel lists for a test-type position: 3 the question types the chapters' (or
// topics') questions have, 4 their distinct marks, 9 their levels among filter.levels; none for
// the other positions. The database's order is kept.
QList<PanelChoice> panelChoices(int position, const PanelFilter& filter);

// The distinct marks of the approved questions of a type (the type-wise rows' marks lists).
QStringList typeMarks(qint64 questionTypeId, const PanelFilter& filter);

// The stored test's header; found false when there is no such test.
struct StoredTestHeader
{
    bool found = false;
    int testTypeId = 0;
    double totalMarks = 0;
    double totalSolve = 0;
    double duration = 0;
};
StoredTestHeader testHeader(qint64 testId);

// The boards, classes and subjects of a test's subject rows, one row per subject row.
struct TestCourse
{
    qint64 boardId = 0;
    qint64 classId = 0;
    qint64 subjectId = 0;
};
QList<TestCourse> testCourses(qint64 testId);

// One row of the chapter-wise distribution of a test's questions.
struct DistributionRow
{
    QString subjectName;
    qint64 chapterId = 0;
    qint64 topicId = 0; // 0 when the question has no topic
    qint64 questionTypeId = 0;
    double chapterNumber = 0;
    QString chapterName;
    double topicNumber = 0; // 0 when the question has no topic
    QString topicName; // "No Topic" when the question has none
    QString questionTypeName;
    QString marks;
    qint64 count = 0;
};
// The test's questions counted per chapter, topic, question type and mark, in subject and chapter
// number order; no rows for a test without questions.
QList<DistributionRow> chapterWiseDistribution(qint64 testId);

// The summary shown for a question-type-wise test: the stored one without its chapter part, its
// total-marks and time lines replaced by the marks to be answered and the duration. Lines that are
// missing are written at the end.
QString typeWiseSummary(const QString& details, double solveMarks, double durationMinutes);

// The templates the builder's template list offers: those of the subjects the signed-in user may
// see, as stored (name, id). A rights list that is not ids raises error 13.
struct TemplateEntry
{
    QString name;
    qint64 id = 0;
};
QList<TemplateEntry> builderTemplates();

} // namespace builder
