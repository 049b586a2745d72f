#pragma once

// The slides of a presentation as the slide import reads them.

#include <QString>
#include <QStringList>

namespace modExtractData {

// The texts of the slides of the last extraction, as HTML: element i is slide i, from 1 in the
// presentation's order; element 0 is not used. Empty before an extraction.
inline QStringList SlideTexts;

// Fills SlideTexts from the presentation. A file that cannot be read leaves it empty and raises
// platform::Error with the reader's message.
int ExtractSlideData(const QString& presentationPath);

// folder + "/Img" + slide + "_" + counter as four digits + extension, for the first counter from
// `firstCounter` whose file does not exist.
QString NextImageFileName(const QString& folder, int slide, int firstCounter, const QString& extension);

} // namespace modExtractData
