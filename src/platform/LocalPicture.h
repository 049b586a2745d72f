#pragma once

// Reading a picture file of the local disk the way every window and export of the program reads
// one: only a regular file below the size cap, decoded within a memory cap. A stored or imported
// text names any path it likes; a device, a pipe or a huge file must not stall or exhaust the
// program.

#include <QByteArray>
#include <QString>

class QImage;

namespace platform {

// Largest picture file the program reads.
inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
// Pixel memory a decoded picture may take; a small file can claim a huge size.
inline constexpr int kMaxDecodedPictureMegabytes = 128;

// The bytes of a regular local file of at most maxBytes; empty for anything else (missing, a
// device, a pipe, a folder, too large). Never blocks on a pipe.
QByteArray readRegularFile(const QString& path, qint64 maxBytes);

// The picture of a local file; a null image when the program cannot show it, with the reason in
// words (for the user) in `whyNot`.
QImage readLocalPicture(const QString& path, QString* whyNot = nullptr);

} // namespace platform
