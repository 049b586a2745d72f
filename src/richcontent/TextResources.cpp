#include "richcontent/TextResources.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace richcontent {

namespace {

// Pixel memory a decoded picture may take; a small file can claim a huge size.
constexpr int kMaxDecodedMegabytes = 128;

QString localPath(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return url.toLocalFile();
    if (scheme.isEmpty() || scheme.size() == 1) // a path, or a drive letter taken for a scheme
        return QUrl::fromPercentEncoding(url.toEncoded());
    return {};
}

QImage placeholder()
{
    static const QImage picture = [] {
        QImage p(16, 16, QImage::Format_ARGB32_Premultiplied);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(0, 0, 15, 15);
        painter.drawLine(3, 3, 12, 12);
        painter.drawLine(12, 3, 3, 12);
        return p;
    }();
    return picture;
}

} // namespace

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
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    return bytes;
}

QImage loadLocalPicture(const QUrl& name)
{
    QByteArray bytes = readRegularFile(localPath(name), kMaxPictureBytes);
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kMaxDecodedMegabytes);
    return reader.read();
}

QVariant loadTextResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        const QImage picture = loadLocalPicture(name);
        return picture.isNull() ? placeholder() : picture;
    }
    if (type == QTextDocument::StyleSheetResource)
        return QString();
    return QByteArray();
}

QString importableStyleSheet(const QString& css)
{
    QString out;
    out.reserve(css.size());
    bool inBlock = false;
    bool inComment = false;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css.at(i);
        if (inComment) {
            if (c == QLatin1Char('*') && i + 1 < css.size() && css.at(i + 1) == QLatin1Char('/')) {
                inComment = false;
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < css.size() && css.at(i + 1) == QLatin1Char('*')) {
            inComment = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('{'))
            inBlock = true;
        else if (c == QLatin1Char('}'))
            inBlock = false;
        out += inBlock ? c : c.toLower();
    }
    return out;
}

SafeTextBrowser::SafeTextBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant SafeTextBrowser::loadResource(int type, const QUrl& name)
{
    return loadTextResource(type, name);
}

} // namespace richcontent
