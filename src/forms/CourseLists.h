#pragma once

// The course lists the test builder and the template window choose a test's place from: each level
// filled from the ids chosen above it, one row per board, class, subject, chapter or topic with its
// id beside the text. Both windows fill through here so that their lists read and sort alike.

#include <QString>

class QAbstractItemView;
class TwoColumnCombo;
class TwoColumnList;

namespace courselists {

void fillBoards(TwoColumnList* list);
void fillBoards(TwoColumnCombo* combo);
// "1) name", numbered in list order.
void fillClasses(TwoColumnList* list, const QString& boardIds);
void fillSubjects(TwoColumnList* list, const QString& classIds);
// "id)name": every class, and the subjects of the classes (none for no class), as the question
// picker first shows them.
void fillEveryClassWithIds(TwoColumnList* list);
void fillSubjectsWithIds(TwoColumnList* list, const QString& classIds);
// "number) name", by subject and chapter number.
void fillChapters(TwoColumnList* list, const QString& subjectIds);
// "number) name", by chapter and topic number.
void fillTopics(TwoColumnList* list, const QString& chapterIds);

// A tick box before each row, ticked while the row is chosen, in place of the selection colour.
void showTicks(QAbstractItemView* list);

} // namespace courselists
