#pragma once

// The reads of the question export: the chapter and topic lists with their question counts, and the questions, passages
// and answers the export layouts are built from. Every statement runs on the database in use
// (DBConnection) with bound values; id lists pass the strict id-list check before they reach a
// statement. Database errors go to the caller.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace exportdata {

// What the export is asked for, as the export window's lists and options hold it.
struct ExportChoices
{
    QList<qint64> chapterIds; // the chosen chapters, in the order of the chapter list
    QList<qint64> topicIds; // the chosen topics; none limits nothing
    qint64 questionTypeId = 0; // the chosen question type; 0 for every type
    bool unapproved = false; // the unapproved questions in place of the approved ones
};

// One row of the chapter or topic list: the id, the trimmed name and its questions under the filters.
struct CountedRow
{
    qint64 id = 0;
    QString name;
    qint64 count = 0;
};

// The questions counted: approved (IsApproved not 0) or unapproved (IsApproved 0); a Null approval
// counts under neither. A question type id of 0 counts every type.
struct CountFilter
{
    qint64 questionTypeId = 0;
    bool unapproved = false;
};

// The subject's chapters by chapter number, each with its count (one grouped count for the list).
QList<CountedRow> chapters(qint64 subjectId, const CountFilter& filter);
// The topics of the chapters by topic number, each with its count (one grouped count for the list).
QList<CountedRow> topics(const QList<qint64>& chapterIds, const CountFilter& filter);
// The count of one chapter or one topic.
qint64 chapterQuestionCount(qint64 chapterId, const CountFilter& filter);
qint64 topicQuestionCount(qint64 topicId, const CountFilter& filter);

// A question as the Regular layout reads it; the texts as stored (scrambled).
struct QuestionRow
{
    qint64 questionId = 0;
    qint64 questionTypeId = 0; // Null reads 0
    QString questionTypeName;
    qint32 groupId = 0; // Null reads 0
    QString questionText;
    QString hint;
    QString explanation;
    QVariant marks; // Null when none
    // What the importable layout reads besides.
    qint64 chapterId = 0;
    QVariant topicId; // Null when none
    QVariant levelId; // Null when none
    QVariant duration; // Null when none
    qint64 subQuestionTypeId = 0; // Null reads 0
};
// The questions of one chapter under the choices' topics, type and approval, by question id.
QList<QuestionRow> chapterQuestions(qint64 chapterId, const ExportChoices& choices);

struct ChapterHeading
{
    QString number;
    QString name;
};
// The number and name of a chapter; nothing when the chapter is gone.
std::optional<ChapterHeading> chapterHeading(qint64 chapterId);

// The stored passage of a comprehension group; "" when the group has none.
QString passageText(qint64 groupId);

struct AnswerRow
{
    qint64 answerId = 0;
    QString answerText; // as stored
    qint64 isCorrect = 0;
    qint64 correctSequence = 0;
};
// A question's answers by answer id.
QList<AnswerRow> answers(qint64 questionId);
// The answers of every question of a chapter, each question's by answer id: one statement where a
// layout would ask for each question's answers in turn.
QHash<qint64, QList<AnswerRow>> chapterAnswers(qint64 chapterId);

// --- the earlier export builders ---------------------------------------------------------------
// Every question of a chapter, whatever its approval, type or topic, with its level's name.
struct PlainQuestion
{
    QuestionRow row;
    QString levelName;
};
QList<PlainQuestion> everyChapterQuestion(qint64 chapterId);
// A chapter's flash cards as stored (scrambled), in card order.
QStringList flashCards(qint64 chapterId);
// The years a question appeared in, as stored.
QStringList questionYears(qint64 questionId);
// The stored path of a content picture; nothing when there is no such row.
std::optional<QString> contentImagePath(qint64 contentImageId);
// The questions of a custom test that lie in the chapters, with the test's total marks.
struct TestSummaryRow
{
    QVariant totalMarks;
    QVariant marks;
    QString questionText; // as stored
};
QList<TestSummaryRow> testSummary(qint64 customTestId, const QList<qint64>& chapterIds);

// The number of a chapter or topic as a whole number; 0 when it is gone or has none.
qint64 chapterNumber(qint64 chapterId);
qint64 topicNumber(qint64 topicId);

} // namespace exportdata
