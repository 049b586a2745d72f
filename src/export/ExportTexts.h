#pragma once

// What the export layouts share: the stored texts unscrambled and cleaned of what a word processor
// leaves around them, and the guard that turns a failed build into its message and an empty text.

#include <QString>
#include <functional>

namespace exportdata {

// The paragraphs, leading breaks and spaces a word processor leaves at the start of a text.
QString cleanBody(QString text);
// Pictures aligned to the text's middle: "align=absMiddle" and "align=baseline" become
// "align=Middle".
QString alignToMiddle(QString text);
// A stored question or passage text as a layout shows it, its pictures aligned to the middle when
// asked.
QString cleanQuestionText(const QString& stored, bool alignMiddle = false);
// A stored hint or explanation as a layout shows it; the explanation keeps its paragraphs.
QString noteText(const QString& stored, bool keepParagraphs);

// Runs a build; an error ends it with its message (critical, AppTitle) and an empty text.
QString guardedBuild(const std::function<QString()>& build);

} // namespace exportdata
