#pragma once

// The small facts the paper builders look up while they turn a stored test into a paper: a test's
// subjects, names and tips of subjects and chapters, and the chapters, marks and question types
// found among a set of questions. Each reader runs one read-only statement on DBConnection; a
// missing row or a Null value gives "" or 0, and database errors go to the calling builder.
//
// Id lists, given and answered, are decimal ids joined by "," without a trailing comma. The
// distinct readers answer in ascending order, which becomes the order of the paper's groups.

#include "core/Globals.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace modMainModule {

// The question types of the last set GetQuestionTypeLists classified, each id followed by ",".
inline QString ObjectiveTypeIDList;
inline QString SubjectiveTypeIDList;

QString GetQuestionTypeName(qint64 questionTypeId);
// The name of the built-in type a type behaves as (its own name for a built-in type).
QString GetBaseQuestionTypeName(qint64 questionTypeId);
QString GetChapterName(qint64 chapterId);
// As stored: a blank tips box stays " ".
QString GetChapterTipsTricks(qint64 chapterId);
QString GetSubjectName(qint64 subjectId);
// As stored, except that a blank tips box (stored " ") answers "".
QString GetSubjectTipsTricks(qint64 subjectId);

// A stored whole number as the readers answer one: Null is 0, and one stored as a fraction (a
// chapter numbered 2.5) rounds as the program always did, halves to the even neighbour.
qint64 WholeNumberOf(const QVariant& value);

qint64 GetChapterNumberOfQuestion(qint64 questionId);
qint64 GetGroupIDOfQuestion(qint64 questionId);

QString GetSubjectsOfCustomTest(qint64 customTestId);
// The ids of a test's questions that belong to one of its subjects (by their chapter's subject), in
// picking order; only those of one section (a Null section reads "") and of one chapter when given.
QStringList GetSubjectQuestionIDs(
    qint64 customTestId, qint64 subjectId, const std::optional<QString>& section = std::nullopt, qint64 chapterId = 0);
// The readers of a question id list raise platform::Error for anything but a non-empty id list.
QString GetChaptersOfQuestions(const QString& questionIds);
// A question without marks counts as 0 marks; fractions are written with a decimal point.
QString GetDistinctMarks(const QString& questionIds);

// Fills ObjectiveTypeIDList and SubjectiveTypeIDList with the distinct types of the questions
// and leaves CurrentAnswerType at the base type of the last one classified.
void GetQuestionTypeLists(const QString& questionIds);
// The types of a set of questions in the order a paper groups them: ObjectiveTypeIDList, then
// SubjectiveTypeIDList (both left filled).
QStringList QuestionTypeOrder(const QString& questionIds);

// True for the types printed in the objective group: the option-answer base types 1, 2, 4, 11,
// 12, 13 and 14, by a type's own id or by its base type.
bool IsObjectiveType(qint64 questionTypeId, qint64 baseTypeId);

} // namespace modMainModule
