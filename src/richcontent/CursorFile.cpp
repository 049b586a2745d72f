/*
 * Turns a .cur file into a QCursor: Qt's "cur" reader decodes the picture, and the hot spot comes
 * from bytes peeked before decoding. A file that cannot be opened or decoded answers nullopt.
 */
#include "richcontent/CursorFile.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace paint {

std::optional<QCursor> loadCursorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Peeking leaves the reader at offset zero. The 22 bytes cover the 6-byte header and the first
    // 16-byte entry.
    const QByteArray head = file.peek(22);
    QImageReader reader(&file, "cur");
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    int hotX = image.width() / 2;
    int hotY = image.height() / 2;
    // A cursor's directory (type 2) carries the hot spot where an icon's carries planes and depth.
    if (head.size() >= 14 && qFromLittleEndian<quint16>(head.constData() + 2) == 2) {
        // Clamped, so a hot spot outside the picture lands on its last row or column.
        hotX = std::min<int>(qFromLittleEndian<quint16>(head.constData() + 10), image.width() - 1);
        hotY = std::min<int>(qFromLittleEndian<quint16>(head.constData() + 12), image.height() - 1);
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace paint
