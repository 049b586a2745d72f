#pragma once

// The look-ups of the Word import: chapters by their number within the chosen subject, topics by
// their number within a chapter. An id of 0 is "not found"; a database error is shown in a plain
// message box and counts as not found.

#include <QHash>
#include <QPair>
#include <QtGlobal>

namespace ImportWordQueries {

// The chapter of that number in the subject; 0 when there is none.
qint64 GetChapterIDByNumber(double chapterNumber, qint64 subjectId);
bool ChapterExists(double chapterNumber, qint64 subjectId);
// The topic of that number in the chapter; 0 when there is none.
qint64 GetTopicIDByNumber(double topicNumber, qint64 chapterId);
bool TopicExists(double topicNumber, qint64 chapterId);

// The same look-ups for the questions of one batch of a run, which holds the file's write lock: no
// one else changes the chapters and topics until the batch ends, so each number is looked up once in
// it. The run's check of the rows before storing keeps its own for that pass. A look-up that failed
// (its message shown) is not kept, and is made again for the next row.
class BatchLookups
{
public:
    // The batch ends: the numbers are looked up again in the next.
    void clear();
    qint64 chapterId(double chapterNumber, qint64 subjectId);
    qint64 topicId(double topicNumber, qint64 chapterId);

private:
    using Key = QPair<double, qint64>;
    QHash<Key, qint64> m_chapters;
    QHash<Key, qint64> m_topics;
};

// Removes one answer row (a member the import keeps for its callers; the run itself undoes a
// question whole).
void DeleteAnswer(qint64 answerId);

} // namespace ImportWordQueries
