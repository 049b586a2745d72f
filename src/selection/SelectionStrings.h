#pragma once

// What a selection dialog hands back, computed from its grid rows alone: the selection strings, the
// distinct id lists, the totals and the level list. Kept apart from the window so that the builder's
// and the template store's readers can rely on one definition.

#include <QList>
#include <QString>
#include <QStringList>

namespace selection {

// One grid row of a selection dialog, its cells as text as they stand.
struct SelectionRow
{
    QString id; // the row's own chapter, topic or subject id
    QString chapterId; // the chapter of the row (a topic's chapter; the chapter itself)
    QString number; // chapter number (chapter-wise), subject id (subject-wise)
    QString typeId;
    QString marks;
    QString available;
    QString count; // as typed
    QString section; // chapter-wise only
};

// The six forms of a selection string.
enum class SelectionForm {
    ChapterType, // ChapterID=QuestionTypeID=count=section
    ChapterMarks, // ChapterID=Marks=count=section
    TopicType, // ChapterID=TopicID=QuestionTypeID=count
    TopicMarks, // ChapterID=TopicID=Marks=count
    SubjectType, // SubjectID=QuestionTypeID=count
    SubjectMarks // SubjectID=Marks=count
};

// The number a text begins with (blanks before it skipped); 0 when it does not begin with one.
double leadingNumber(const QString& text);
// True when the row's count is above 0.
bool hasCount(const SelectionRow& row);

// One entry per row with a count, in row order, fields joined by "=", each followed by ",".
QString selectionString(const QList<SelectionRow>& rows, SelectionForm form);

enum class IdField { Id, ChapterId, Number };
// The distinct values of a field over the rows with a count, in first-appearance order, joined by ",".
QString distinctIds(const QList<SelectionRow>& rows, IdField field);

// The sum of the counts, rounded to a whole number after each addition.
int totalQuestions(const QList<SelectionRow>& rows);
// The sum of marks times count.
double totalMarks(const QList<SelectionRow>& rows);

// The ticked levels as "1,2,3", "1,3", "2" ...; "" when none is ticked.
QString difficultyCondition(bool l1, bool l2, bool l3);

// The sections from 1 to the highest used (at least 1) that no row with a count uses, ascending.
QStringList missingSections(const QList<SelectionRow>& rows);

// True when the text is a whole number from 1 to sectionCount.
bool isSectionNumber(const QString& text, int sectionCount);

// Hours and minutes with the minutes above 59 carried into whole hours; false when nothing changed.
bool carryMinutes(QString& hours, QString& minutes);

} // namespace selection
