#include "core/PictureRefs.h"

#include "core/modFileUtils.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace core {

namespace {

QString slashed(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString withoutScheme(const QString& path)
{
    if (!path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return path;
    const QString local = QUrl(path).toLocalFile();
    return local.isEmpty() ? path.mid(5) : local;
}

bool resolvesInside(const QString& reference, const QString& imagesFolder)
{
    const QString path = slashed(withoutScheme(reference.trimmed()));
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return true; // a bare name lives in the images folder
    // A web address names no file of ours, whatever folders it ends in.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(path).hasMatch())
        return false;
    const QString folder = path.left(cut);
    QStringList parts;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        if (part != QLatin1String("."))
            parts << part;
    }
    if (!imagesFolder.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(slashed(imagesFolder)))
        return true;
    // A full path written in another folder or on another machine (a drive, a share, another
    // program folder): the images folder it names is this text's images folder.
    return parts.size() >= 2 && parts.at(parts.size() - 2).compare(QLatin1String("db"), Qt::CaseInsensitive) == 0
        && parts.last().compare(QLatin1String("images"), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<PictureRef> ListPictureRefs(const QString& text, const QString& imagesFolder)
{
    // The attribute inside a tag: "<" with no ">" between it and "src".
    static const QRegularExpression src(
        QStringLiteral(R"(<[^>]*?\bsrc\s*=\s*("[^"]*"|'[^']*'|[^\s>"']+))"), QRegularExpression::CaseInsensitiveOption);
    QList<PictureRef> refs;
    auto it = src.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        PictureRef ref;
        ref.start = m.capturedStart(1);
        ref.length = m.capturedLength(1);
        QString value = m.captured(1);
        if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        ref.path = value;
        const QString path = slashed(value.trimmed());
        ref.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        ref.accepted = modFileUtils::IsPlainFileName(ref.fileName) && resolvesInside(value, imagesFolder);
        refs << ref;
    }
    return refs;
}

PictureRewrite RewritePictureRefs(const QString& text, const QString& imagesFolder, const QString& newFolder,
    const std::function<QString(const QString& fileName)>& newName)
{
    PictureRewrite out;
    out.text = text;
    QString folder = newFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');

    QHash<QString, QString> names;
    const QList<PictureRef> refs = ListPictureRefs(text, imagesFolder);
    // From the end, so the positions of the references not yet rewritten stay valid.
    QList<QString> replacements(refs.size());
    for (qsizetype i = 0; i < refs.size(); ++i) {
        const PictureRef& ref = refs[i];
        if (!ref.accepted) {
            if (!out.refused.contains(ref.path))
                out.refused << ref.path;
            continue;
        }
        if (!names.contains(ref.fileName)) {
            names.insert(ref.fileName, newName ? newName(ref.fileName) : ref.fileName);
            out.fileNames << ref.fileName;
        }
        const QString name = names.value(ref.fileName);
        if (!name.isEmpty())
            replacements[i] = QLatin1Char('"') + folder + name + QLatin1Char('"');
    }
    for (qsizetype i = refs.size() - 1; i >= 0; --i) {
        if (!replacements[i].isEmpty())
            out.text.replace(refs[i].start, refs[i].length, replacements[i]);
    }
    return out;
}

} // namespace core
