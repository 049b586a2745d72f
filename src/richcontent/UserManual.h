#pragma once

// The user manual that Help opens: written as HTML of the stored dialect (one file per chapter
// under resources/manual, read in name order), turned by the build into an RTF document under the
// manual's file name, which word processors open.

#include <QList>
#include <QString>

namespace richcontent::manual {

struct Section
{
    int level = 0; // 1 a chapter, 2 a window or a topic within it
    QString title;
};

// One document of the bodies of the folder's ".html" files, in name order.
QString assemble(const QString& folder);

// The section titles in order: a chapter is a paragraph "<P><FONT size=5><STRONG>title</STRONG>
// </FONT></P>", a section the same with size=4.
QList<Section> sections(const QString& html);

// The document as RTF; body text returns to the ordinary size after every title.
QByteArray toRtf(const QString& html);

} // namespace richcontent::manual
