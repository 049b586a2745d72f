#pragma once

// What the manual picker reads from the database: the questions on offer under its filters, one
// question found by its number, the questions of a stored test, the tests a question appeared in,
// groups and durations. No window here; every query runs on the shared connection.

#include "selection/PickedQuestions.h"

#include <QList>
#include <QString>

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

} // namespace selection
