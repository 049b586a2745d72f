#pragma once

// The lists and rows of the slide import window: the chapters of its course choice, the chapter of a number, and the
// flash cards it writes.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace SlideImportQueries {

using Entries = QList<QPair<QVariant, QString>>; // id (or number), trimmed name

// The subject's chapters in number order: the number (Null as 0) and the trimmed name.
Entries Chapters(db::Connection& conn, qint64 subjectId);
// The chapter of that number in the subject; 0 when there is none.
qint64 ChapterIdOf(db::Connection& conn, qint64 subjectId, double chapterNumber);

struct FlashCard
{
    qint64 chapterId = 0;
    QString text; // scrambled
    int sequence = 0;
    QString mediaFile; // " " for none
    QString recordGuid;
};
// Writes the card under the next id (largest plus 1), marked as changed for the site; its id.
qint64 InsertFlashCard(db::Connection& conn, const FlashCard& card);

} // namespace SlideImportQueries
