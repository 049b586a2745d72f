#pragma once

// The look-ups of the Word import: chapters by their number within the chosen subject, topics by
// their number within a chapter. An id of 0 is "not found"; a database error is shown in a plain
// message box and counts as not found.

#include <QtGlobal>

namespace ImportWordQueries {

// The chapter of that number in the subject; 0 when there is none.
qint64 GetChapterIDByNumber(double chapterNumber, qint64 subjectId);
bool ChapterExists(double chapterNumber, qint64 subjectId);
// The topic of that number in the chapter; 0 when there is none.
qint64 GetTopicIDByNumber(double topicNumber, qint64 chapterId);
bool TopicExists(double topicNumber, qint64 chapterId);

// Removes one answer row (a member the import keeps for its callers; the run itself undoes a
// question whole).
void DeleteAnswer(qint64 answerId);

} // namespace ImportWordQueries
