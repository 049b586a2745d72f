/*
 * Builds the user manual from a folder of HTML chapter files. assemble keeps only each file's BODY
 * content and joins the files in name order into one HTML document. sections reads the chapter and
 * topic titles back out of that text. toRtf restores the ordinary font size after every title,
 * then converts the text with HTML2RTF. sections and toRtf share one title pattern, so only titles
 * written in exactly that tag form are listed or resized.
 */
#include "richcontent/UserManual.h"

#include "richcontent/HTML2RTF.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace richcontent::manual {

namespace {

const QRegularExpression& titlePattern()
{
    // Group 1 holds the size (4 or 5) and group 2 the title. The lazy .*? keeps two titles on one
    // line from merging into a single match.
    static const QRegularExpression pattern(QStringLiteral("<P><FONT size=([45])><STRONG>(.*?)</STRONG></FONT></P>"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString bodyOf(const QString& html)
{
    const qsizetype open = html.indexOf(QLatin1String("<BODY>"), 0, Qt::CaseInsensitive);
    const qsizetype close = html.lastIndexOf(QLatin1String("</BODY>"), -1, Qt::CaseInsensitive);
    // A body tag with attributes is not found. Without both tags, or with </BODY> before <BODY>,
    // the whole file counts as its body.
    if (open < 0 || close < open)
        return html.trimmed();
    // 6 is the length of "<BODY>". For "<BODY>x</BODY>", open 0 and close 7 give mid(6, 1) = "x".
    return html.mid(open + 6, close - open - 6).trimmed();
}

} // namespace

QString assemble(const QString& folder)
{
    QStringList bodies;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        // A file that cannot be opened is left out without notice.
        if (file.open(QIODevice::ReadOnly))
            bodies << bodyOf(QString::fromUtf8(file.readAll()));
    }
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                          "<HTML><HEAD></HEAD>\r\n<BODY>\r\n")
        + bodies.join(QStringLiteral("\r\n")) + QStringLiteral("</BODY></HTML>");
}

QList<Section> sections(const QString& html)
{
    QList<Section> found;
    for (auto it = titlePattern().globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Size 5 gives level 1; the pattern allows only 4 otherwise, which gives level 2.
        found.append(Section { m.captured(1) == QLatin1String("5") ? 1 : 2, m.captured(2) });
    }
    return found;
}

QByteArray toRtf(const QString& html)
{
    // A FONT size holds until another one: the body text after a title takes the ordinary size.
    QString sized = html;
    // \1 and \2 put the matched size and title back. The extra <FONT size=3> follows the closing
    // font tag.
    sized.replace(titlePattern(), QStringLiteral("<P><FONT size=\\1><STRONG>\\2</STRONG></FONT><FONT size=3></P>"));
    return HTML2RTF::HTMLToRTF(sized).toLatin1();
}

} // namespace richcontent::manual
