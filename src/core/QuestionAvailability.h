#pragma once

// How many approved questions (or how many marks of them) a unit, final or objective test could
// draw from chosen chapters; the builder's availability label and the template editor show them.

#include <QString>

class TwoColumnList;

namespace modMainModule {

// Chapters and topics are comma id lists; testTypeId is the TESTTYPEID of the test-type list
// (2, a final test, ignores the topics; 3, an objective test, counts question types 1, 2, 4, 11
// only). Only questions of the levels (QuestionLevelIDs) count, and the excluded question ids do
// not, each list when not empty. No chapter gives 0 without asking the database; a list that is not
// ids throws.
double GetQuestionsMarksTotal(const QString& chapterIds, const QString& topicIds, int testTypeId,
    const QString& levelIds, const QString& excludedIds);
double GetQuestionsCount(const QString& chapterIds, const QString& topicIds, int testTypeId, const QString& levelIds,
    const QString& excludedIds);

} // namespace modMainModule

namespace modUtility {

// A comma id list trimmed; a text that is not an id list throws (type mismatch) so that it never
// reaches a statement.
QString CheckedIdList(const QString& list);

// The numbers at the start of the texts of a list's rows (all rows, or the selected ones), each
// followed by ", ", the whole trimmed and without its last character: "3, 5,". The list's current
// row is left on the last row taken. An error is shown as a critical message and gives "".
QString GetListValues(TwoColumnList* list, bool allRows);

// The number a text starts with, read as a decimal number that skips blanks and stops at the first
// character that cannot continue it; 0 when the text starts with none.
double LeadingNumber(const QString& text);

} // namespace modUtility
