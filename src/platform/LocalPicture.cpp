/*
 * Guards picture loading at two points. readRegularFile admits only a regular file within a byte
 * limit and checks that the descriptor it opened is the same file stat examined. readLocalPicture
 * decodes those bytes from memory under an allocation limit. When either step yields nothing,
 * readLocalPicture looks at the path again only to turn the failure into a reason for the user.
 */
#include "platform/LocalPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QByteArray readRegularFile(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(path);
    struct stat before
    {
    };
    // Checked before opening: opening some devices already does something.
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > maxBytes)
        return {};
    // O_NONBLOCK keeps open from waiting when the path has meanwhile become a FIFO without a
    // writer, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat after
    {
    };
    // The path may have been swapped for something else in between.
    if (::fstat(fd, &after) == 0 && S_ISREG(after.st_mode) && after.st_size <= maxBytes && after.st_dev == before.st_dev
        && after.st_ino == before.st_ino) {
        bytes.resize(qsizetype(after.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            // A read error or an early end stops the loop; truncate keeps only the bytes read, so
            // a file that shrank meanwhile gives a shorter result.
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    return bytes;
}

QImage readLocalPicture(const QString& path, QString* whyNot)
{
    auto refuse = [whyNot](const QString& reason) {
        if (whyNot)
            *whyNot = reason;
        return QImage();
    };
    QByteArray bytes = readRegularFile(path, kMaxPictureBytes);
    // An empty result does not say why, so the path is examined again to choose the message. An
    // empty regular file also ends here, as "cannot be read".
    if (bytes.isEmpty()) {
        struct stat st
        {
        };
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            return refuse(QStringLiteral("the file cannot be found"));
        if (!S_ISREG(st.st_mode))
            return refuse(QStringLiteral("it is not a picture file"));
        if (st.st_size > kMaxPictureBytes)
            return refuse(QStringLiteral("the file is larger than %1 MB").arg(kMaxPictureBytes / (1024 * 1024)));
        return refuse(QStringLiteral("the file cannot be read"));
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kMaxDecodedPictureMegabytes);
    const QSize size = reader.size(); // from the header, before the reader fails on the pixels
    const QImage picture = reader.read();
    if (!picture.isNull()) {
        if (whyNot)
            whyNot->clear();
        return picture;
    }
    // For 8000 x 5000 pixels at 4 bytes each, the product is 160,000,000, above 128 x 1024 x 1024
    // = 134,217,728, so the size is named instead of a general failure.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(kMaxDecodedPictureMegabytes) * 1024 * 1024)
        return refuse(QStringLiteral("its %1 x %2 pixels are more than the program can show")
                          .arg(size.width())
                          .arg(size.height()));
    return refuse(QStringLiteral("it is not a picture the program can read"));
}

} // namespace platform
