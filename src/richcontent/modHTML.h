#pragma once

// Small text functions over the HTML the editing control writes (exact-case <BODY>, <P>, <BR>,
// CR LF between blocks, &nbsp;, double-quoted src). They keep no state and touch no database.

#include <QString>
#include <QVariant>

namespace modHTML {

// Typographic single and double quotes (U+2018, U+2019, U+201C, U+201D) made plain.
QString ReplaceSmartQuotes(const QString& text);

// The plain text of an HTML text: tags and CR LF removed, "&nbsp;" as a space, outer spaces trimmed.
// Other entities stay as they are; a "<" without a ">" after it is kept. Null gives "".
QString StripHTMLTags(const QVariant& value);

// The text without the editing component's DESIGNTIMESP attributes; every other attribute stays.
QString RemoveDesignTimeAttrs(const QVariant& value);

// Paragraphs as breaks (exact "<P>" and "</P>"), and the occurrences of `find` (callers pass "<BR>" or
// "&nbsp;") at the very start of an exact <BODY> removed, each with up to two characters before it.
QString CleanHTMLBody(const QString& text, const QString& find);

// True when the text holds nothing but white space, "&nbsp;", CR LF and the other blank characters
// (character 26, U+061A), or is a lone "?" (what an unrepresentable character becomes).
bool IsBlankText(const QString& text);

// True when the text holds a picture tag ("<img", any case).
bool HasImage(const QString& text);

// The value of the first src attribute of a picture tag: double-quoted, single-quoted or unquoted,
// spaces allowed around "="; "" when there is none.
QString GetImageSrc(const QString& imageTag);

// The trimmed text with each pair of spaces written as "&nbsp;&nbsp;".
QString KeepDoubleSpaces(const QString& text);

// A field value as text, "" for Null.
QString FieldToHTML(const QVariant& value);

// The text without the <V:SHAPETYPE>…</V:SHAPETYPE> blocks a word processor leaves in pasted HTML.
QString RemoveVMLShapeTypes(const QVariant& value);

} // namespace modHTML
