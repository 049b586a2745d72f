#pragma once

#include <QList>
#include <QString>

class QImage;

namespace platform {

// Writes one or more frames as a GIF file (Qt reads GIF but cannot write it). Each frame is
// reduced to a palette of at most 256 colours; pixels with alpha below 128 become the
// transparent colour. Several frames make an endlessly looping animation whose frames each
// show for delayCs hundredths of a second. The file is replaced only when the whole picture
// was written. On failure answers false and, when error is given, says why.
bool writeGif(const QString& path, const QList<QImage>& frames, int delayCs = 0, QString* error = nullptr);

} // namespace platform
