#pragma once

// What the question selection windows read from the database. The manual picker: the questions on
// offer under its filters, one question found by its number, the questions of a stored test, the
// tests a question appeared in, groups and durations. The chapter-, topic- and subject-wise dialogs:
// the approved questions on offer per type and mark value. No window here; every query runs on the
// shared connection, and every id list is checked to be ids before it is spliced into one.

#include "selection/PickedQuestions.h"
#include "selection/SelectionStrings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace selection {

// The filters of an available-question load; id lists are comma lists ("" for none).
struct AvailableFilter
{
    QString chapterIds;
    QString topicIds; // with topics the load is limited to them
    qint64 typeId = 0; // 0: any type
    bool comprehension = false; // rows of one group stand together
    QString levels; // "1,2,3"
    QString selectedIds; // never offered again
    QString excludedIds; // used by earlier tests
    qint64 questionId = 0; // the number in the search box, 0 when it is empty
};

// Approved questions under the filters, by subject and chapter number (and group for comprehension).
QList<PickedQuestion> LoadAvailableQuestions(const AvailableFilter& filter);

// The one question of that number that is not chosen yet, when it is approved and of a subject the
// signed-in user may see; an empty list otherwise.
QList<PickedQuestion> SearchQuestion(qint64 questionId, const QString& selectedIds);

// The questions of a stored test in their stored order, with their stored sections.
QList<PickedQuestion> LoadTestQuestions(qint64 customTestId);
// The stored duration of a test in minutes; 0 when it has none.
double StoredTestDuration(qint64 customTestId);

// The boards, classes and subjects of a stored test (one entry per subject of the test).
struct TestCourse
{
    qint64 boardId = 0, classId = 0, subjectId = 0;
};
QList<TestCourse> TestCourses(qint64 customTestId);

// The five newest tests (by LastUpdateDate) that hold the question, as "Name(dd/mm/yyyy)" joined by ", ".
QString QuestionHistory(qint64 questionId);

// A question's comprehension group, 0 for none; the questions of a group in id order.
qint64 GroupOfQuestion(qint64 questionId);
QList<qint64> GroupMembers(qint64 groupId);

// The sum of the durations of the questions (a null duration counts 0).
double QuestionsDuration(const QList<qint64>& questionIds);

QString QuestionTypeName(qint64 typeId);

// A question as the preview shows it: its texts unscrambled with their pictures pointed at the
// images folder in use, a comprehension question's passage in front of it; its options in the
// order written. None when the question does not exist.
struct QuestionPreview
{
    QString question, hint, explanation;
    QStringList answers;
};
std::optional<QuestionPreview> LoadQuestionPreview(qint64 questionId);

// --- the chapter-, topic- and subject-wise dialogs -------------------------------------------------

// A null value reads as "".
QString fieldText(const QVariant& v);
// Every row of a query on the shared connection, its columns in order.
QList<QVariantList> queryRows(const QString& sql, const QVariantList& params = {});

enum class SelectionKind { ChapterWise, TopicWise, SubjectWise };

// A row of approved questions on offer, one per place, type and mark value that has any.
struct AvailabilityRow
{
    SelectionRow row;
    QString chapterName, topicNumber, topicName, typeName, subjectName;
};

// levels: the question levels allowed ("" for all); excluded: questions never offered ("" for
// none). A list that is not ids reads as none given.
// By chapter (in id order), then type and mark value; section "1".
QList<AvailabilityRow> LoadChapterAvailability(
    const QString& chapterIds, const QString& levels, const QString& excluded);
// By topic (in id order), then type and mark value; a topic counts its own questions alone.
QList<AvailabilityRow> LoadTopicAvailability(const QString& topicIds, const QString& levels, const QString& excluded);
// By type first, then subject and mark value.
QList<AvailabilityRow> LoadSubjectAvailability(
    const QString& subjectIds, const QString& levels, const QString& excluded);

// The subjects the offered chapters, topics or subjects belong to, each once, in id order.
QString SubjectsOfOffered(SelectionKind kind, const QString& offered);

// --- the question-type-wise dialog -----------------------------------------------------------------
// chapterIds is the dialog's chapters; a list that is not ids offers nothing.

// Approved questions per type, level and mark value (passage types left out), each row: type name,
// level name, marks, count, type id, level id.
QList<QVariantList> TypeWiseAvailability(const QString& chapterIds);
// The types, levels of a type and approved mark values of a type and level the chapters' questions
// have: (id, name) rows; mark values alone.
QList<QVariantList> TypeWiseTypes(const QString& chapterIds);
QList<QVariantList> TypeWiseLevels(const QString& chapterIds, qint64 typeId);
QList<QVariant> TypeWiseMarks(const QString& chapterIds, qint64 typeId, qint64 levelId);
// The base type of a question type (QuestionTypeID1), 0 when it has none.
qint64 BaseTypeOf(qint64 typeId);
// Approved questions of the chapters of a type, level and mark value, less the excluded ones.
qint64 TypeWiseCount(const QString& chapterIds, qint64 typeId, qint64 levelId, double marks, const QString& excluded);

} // namespace selection
