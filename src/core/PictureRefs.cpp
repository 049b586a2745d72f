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
    const QString folder = path.left(cut);
    if (!imagesFolder.isEmpty() && folder.contains(QLatin1String("/"))
        && QDir::cleanPath(folder) == QDir::cleanPath(slashed(imagesFolder)) && !folder.contains(QLatin1String("..")))
        return true;
    // A full path written on another machine: its images folder is this text's images folder.
    static const QRegularExpression foreign(QStringLiteral("^([A-Za-z]:/|//)"));
    if (!foreign.match(path).hasMatch() || folder.contains(QLatin1String("/../"))
        || folder.endsWith(QLatin1String("/..")))
        return false;
    return folder.endsWith(QLatin1String("/db/images"), Qt::CaseInsensitive);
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
