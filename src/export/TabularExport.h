#pragma once

// The importable layout of the question export: one table, a header row and one row per question,
// whose columns are those the Word import reads back (import/TabularQuestionLayout.h). The writers
// read the database in use and the export window's choices; they show nothing but their own error
// and write no file.

#include "export/ExportQueries.h"

#include <QString>

namespace exportdata {

// The one-type table of the type chosen in the choices (with "Sub Question Type" for the
// comprehension type). After an error: its message, and "".
QString ExportWordInTabularformat(const ExportChoices& choices);
// The all-types table, each row naming its type in "Question Type Id". After an error: its
// message, and "".
QString ExportWordInTabularformatforAllType(const ExportChoices& choices);

// The numbers the "Chapter No" and "Topic No" columns show: 0 for a chapter or topic that is gone
// or has no number.
qint64 GetChapterNo(qint64 chapterId);
qint64 GetTopicNo(qint64 topicId);

} // namespace exportdata
