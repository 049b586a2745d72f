/*
 * Answers a text document's requests for outside resources. A picture name is turned into a local
 * path, which may be "" for other schemes, and read through platform::readLocalPicture. A failed
 * read gets a shared grey crossed-box placeholder, and style sheets and other resources get empty
 * values. SafeTextBrowser sends its own loadResource through this and follows no links.
 * importableStyleSheet strips comments and lower-cases the text outside braces.
 */
#include "richcontent/TextResources.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

namespace richcontent {

namespace {

QString localPath(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return url.toLocalFile();
    // A name with no scheme is a plain path. A one-letter scheme is a drive letter such as "C:"
    // read as a scheme, so the whole encoded name is decoded back into a path. Any other scheme,
    // such as http, gives "".
    if (scheme.isEmpty() || scheme.size() == 1) // a path, or a drive letter taken for a scheme
        return QUrl::fromPercentEncoding(url.toEncoded());
    return {};
}

QImage placeholder()
{
    // Drawn once, on the first call, and then shared by every later call.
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

QImage loadLocalPicture(const QUrl& name)
{
    return platform::readLocalPicture(localPath(name));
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
    // Selectors are lower-cased and declarations inside braces are kept as they are, so "P.Note {
    // Color: Red }" becomes "p.note { Color: Red }". An unclosed comment drops the rest of the
    // text.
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
