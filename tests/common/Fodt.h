#pragma once

// Word-processor documents written as flat OpenDocument text (.fodt), for LibreOffice to turn into
// the .docx files that the import reads: formatted text, pictures kept in the document, tables and
// the question table of the import's layout.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace fodt {

// Text with the characters XML reserves escaped.
QString esc(const QString& text);
// Formatted text; `inner` is markup already (use esc() for text).
QString bold(const QString& inner);
QString italic(const QString& inner);
QString underline(const QString& inner);
QString strike(const QString& inner);
QString sup(const QString& inner);
QString sub(const QString& inner);
QString red(const QString& inner);
QString symbolFont(const QString& inner);
inline const char* const kTab = "<text:tab/>";
inline const char* const kLineBreak = "<text:line-break/>";
// A picture kept in the document as PNG: standing as a character of its line, or anchored to the
// paragraph.
QString picture(const QImage& image, bool asCharacter = true);
// An object of another program (as an equation of an older editor is) standing as a character of
// its line, with the picture the document shows for it.
QString embeddedObject(const QImage& shown);
// A bar chart standing as a character of its line; the document holds no picture of it.
QString chart();
// A paragraph; cells hold one paragraph of their inline content unless the content is already
// block markup (paragraphs or a table).
QString paragraph(const QString& inner);
QString table(const QList<QStringList>& rows);
// A whole document of block markup.
QString document(const QString& body);

// A question table: the header row (the layout's texts for `columns` columns unless given), then
// the rows, each padded with empty cells to the column count.
QString questionTable(int columns, const QList<QStringList>& rows, const QStringList& header = {});
QStringList headerTexts(int columns, bool allTypes = false);

} // namespace fodt
