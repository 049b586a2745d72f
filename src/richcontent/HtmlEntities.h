#pragma once

#include <QString>

namespace richcontent {

// The text with its character references ("&gt;", "&#945;", "&nbsp;") as the characters they stand
// for, read as a browser reads them in running text.
QString decodeHtmlEntities(const QString& text);

} // namespace richcontent
