#include "core/QuestionImages.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/modFileUtils.h"
#include "platform/LocalPicture.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <utility>

namespace modUtility {

namespace {

const QString kSrc = QStringLiteral("src=\"");

QString slashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isSeparator(QChar ch)
{
    return ch == QLatin1Char('/') || ch == QLatin1Char('\\');
}

// Folders are compared without regard to case, as the stored texts were written where letter case
// did not count.
bool sameFolder(const QString& a, const QString& b)
{
    return QDir::cleanPath(slashes(a)).compare(QDir::cleanPath(slashes(b)), Qt::CaseInsensitive) == 0;
}

// The stored form every copied picture gets, whatever images folder the open database has.
QString storedImagesFolder()
{
    return platform::programFolder() + QStringLiteral("/db/images/");
}

void reportStep(const std::exception& e, const char* routine, int step)
{
    const auto* err = dynamic_cast<const platform::Error*>(&e);
    const QString description = err ? err->description() : QString::fromUtf8(e.what());
    modMainModule::ShowAlert(QString(), -1,
        description + QStringLiteral("\r\nin prjTessary.") + QLatin1String(routine) + QStringLiteral(" at line ")
            + QString::number(step),
        0, modMainModule::AppTitle);
}

// The text with the path of every src="..." replaced by what rewrite makes of it.
QString rewriteSources(const QString& text, const std::function<QString(const QString&)>& rewrite)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(kSrc, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype start = at + kSrc.size();
        const qsizetype end = text.indexOf(QLatin1Char('"'), start);
        if (end < 0)
            break;
        out += QStringView(text).mid(from, start - from);
        out += rewrite(text.mid(start, end - start));
        from = end;
    }
    out += QStringView(text).mid(from);
    return out;
}

// The IMG element around the src attribute that starts at `at`: [first, last] of its "<" and ">".
bool imageElementAround(const QString& text, qsizetype at, qsizetype& first, qsizetype& last)
{
    first = text.lastIndexOf(QLatin1Char('<'), at);
    if (first < 0 || text.lastIndexOf(QLatin1Char('>'), at) > first)
        return false;
    static const QRegularExpression img(QStringLiteral("^<img\\s"), QRegularExpression::CaseInsensitiveOption);
    if (!img.match(text.mid(first, 5)).hasMatch())
        return false;
    // The first ">" outside a quoted value ends it.
    QChar quote;
    for (last = first + 1; last < text.size(); ++last) {
        const QChar c = text.at(last);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return true;
        }
    }
    return false;
}

// Replaces every occurrence of `what` (left to right, exact case) and answers where `offset` of the
// old text lies in the new one; an offset inside a replaced occurrence moves to its end.
qsizetype replaceAllTracking(QString& text, const QString& what, const QString& with, qsizetype offset)
{
    QString out;
    qsizetype pos = 0;
    qsizetype mapped = -1;
    for (qsizetype hit = text.indexOf(what); hit >= 0; hit = text.indexOf(what, pos)) {
        if (mapped < 0 && offset <= hit)
            mapped = out.size() + (offset - pos);
        out += QStringView(text).mid(pos, hit - pos);
        out += with;
        pos = hit + what.size();
        if (mapped < 0 && offset < pos)
            mapped = out.size();
    }
    if (mapped < 0)
        mapped = out.size() + (offset - pos);
    out += QStringView(text).mid(pos);
    text = out;
    return mapped;
}

} // namespace

QString PictureCopies::promise(const QString& folder, const QString& targetFolder, const QString& name)
{
    const modFileUtils::MediaCopy copy
        = modFileUtils::PlanMediaCopy(folder, targetFolder, name, QString(), [this](const QString& target) {
              for (const modFileUtils::MediaCopy& c : std::as_const(m_copies))
                  if (c.target == target)
                      return c.source;
              return QString();
          });
    if (!copy.source.isEmpty())
        m_copies.append(copy);
    return copy.name;
}

void PictureCopies::carryOut()
{
    const QList<modFileUtils::MediaCopy> copies = std::exchange(m_copies, {});
    for (const modFileUtils::MediaCopy& copy : copies)
        modFileUtils::CarryOut(copy);
}

QString CopyQuestionImages(const QString& html, QList<LeftOutPicture>* leftOut, PictureCopies* later)
{
    QString text = html;
    QString baseFolder;
    try {
        const QString connected = modMainModule::ConnectedDatabaseText;
        if (connected.isEmpty() || connected == QLatin1String("Local DataBase")) {
            baseFolder = platform::programFolder();
        } else {
            baseFolder = slashes(connected);
            baseFolder.remove(QStringLiteral("/db/Brenlow.mdb"));
        }
    } catch (const std::exception& e) {
        reportStep(e, "modUtility.CopyImageToAppPath", 1);
    }
    try {
        ImageTargetFolder = !modMainModule::QuestionImagePath.isEmpty()
            ? modMainModule::QuestionImagePath + QLatin1Char('/')
            : baseFolder + QStringLiteral("/db/images");
    } catch (const std::exception& e) {
        reportStep(e, "modUtility.CopyImageToAppPath", 2);
    }
    text.remove(QStringLiteral("file://"));

    const QString stored = storedImagesFolder();
    QHash<QString, QString> refused; // by path: why the program's picture reader refuses the file
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(kSrc, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype start = at + kSrc.size();
        const qsizetype end = text.indexOf(QLatin1Char('"'), start);
        if (end < 0)
            break;
        const QString path = text.mid(start, end - start);
        from = end + 1;

        qsizetype cut = path.size() - 1;
        while (cut >= 0 && !isSeparator(path.at(cut)))
            --cut;
        const QString folder = path.left(cut + 1);
        const QString name = path.mid(cut + 1);
        if (name.isEmpty())
            continue;
        // Only a picture beside the database in use is there already. The stored form names the
        // program folder's own images folder, which is another folder while the database file of
        // another program folder is in use: a picture taken from there must be copied too.
        if (sameFolder(folder, ImageTargetFolder)) {
            if (!sameFolder(folder, stored))
                from = replaceAllTracking(text, path, stored + name, end + 1);
            continue;
        }
        try {
            // A missing file keeps its old reference (CopyMediaFile says it is missing). Any other
            // file is copied only when the program shows it: a src must not make the images folder
            // (which the web upload publishes) receive a file that is no picture or one too big.
            const QString file = slashes(path);
            if (QFile::exists(file)) {
                auto known = refused.constFind(file);
                if (known == refused.constEnd()) {
                    QString why;
                    if (platform::readLocalPicture(file, &why).isNull()) {
                        known = refused.insert(file, why);
                        if (leftOut)
                            leftOut->append({ file, why });
                    }
                }
                if (known != refused.constEnd()) {
                    qsizetype first = 0;
                    qsizetype last = 0;
                    if (leftOut && imageElementAround(text, at, first, last)) {
                        text.remove(first, last - first + 1);
                        from = first;
                    }
                    continue;
                }
            }
            const QString copied = later
                ? later->promise(slashes(folder), ImageTargetFolder, name)
                : modFileUtils::CopyMediaFile(slashes(folder), ImageTargetFolder, name, QString());
            if (copied.isEmpty())
                continue;
            // Occurrences before this one change length too: resume where this attribute now ends.
            from = replaceAllTracking(text, path, stored + copied, end + 1);
        } catch (const std::exception& e) {
            reportStep(e, "modUtility.CopyImageToAppPath", 5);
        }
    }
    return text;
}

QString RebaseImagePaths(const QString& html, const QString& targetFolder)
{
    QString text = html;
    QString compareFolder;
    try {
        const QString target = slashes(targetFolder.trimmed());
        if (!target.isEmpty()) {
            ImageTargetFolder = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
            compareFolder = ImageTargetFolder;
        } else {
            ImageTargetFolder = !modMainModule::QuestionImagePath.isEmpty()
                ? modMainModule::QuestionImagePath + QLatin1Char('/')
                : platform::programFolder() + QStringLiteral("/db/images/");
            const QString connected = slashes(modMainModule::ConnectedDatabaseText);
            compareFolder = connected.isEmpty()
                ? platform::programFolder()
                : QString(connected).replace(QStringLiteral("/Brenlow.mdb"), QStringLiteral("/images"));
        }
        compareFolder = withoutTrailingSlash(compareFolder);
    } catch (const std::exception& e) {
        reportStep(e, "frmQuestionEntry.ChangeImagePathInQuestion", 1);
    }
    try {
        text.replace(QStringLiteral("<IMG \r\n"), QStringLiteral("<IMG "));
        text.replace(QStringLiteral("<IMG\r\n"), QStringLiteral("<IMG "));
    } catch (const std::exception& e) {
        reportStep(e, "frmQuestionEntry.ChangeImagePathInQuestion", 2);
    }

    // Either separator, as old texts were written on Windows.
    static const QRegularExpression dbImages(QStringLiteral("[\\\\/]db[\\\\/]images[\\\\/]"));
    static const QRegularExpression images(QStringLiteral("[\\\\/]images[\\\\/]"));
    // Each src is rebased on its own: a prefix found in one tag never touches another.
    text = rewriteSources(text, [&](QString path) {
        try {
            // A picture in some database's "db/images" folder is rebased whatever lies before it; a
            // bare "images" folder only at the root of a drive or of the path, as old texts wrote it.
            // Any other "images" folder is the user's own and keeps its pictures.
            QRegularExpressionMatch m = dbImages.match(path);
            bool rebase = m.hasMatch();
            if (!rebase) {
                m = images.match(path);
                rebase = m.hasMatch() && QString(path.left(m.capturedStart())).remove(QLatin1Char(':')).size() < 2;
            }
            if (rebase) {
                const QString prefix = path.left(m.capturedStart());
                if (withoutTrailingSlash(slashes(prefix)) != compareFolder)
                    path = ImageTargetFolder + path.mid(m.capturedEnd());
            }
        } catch (const std::exception& e) {
            reportStep(e, "frmQuestionEntry.ChangeImagePathInQuestion", 4);
        }
        return path;
    });
    return text;
}

QString SetMatchPairImages(const QString& html, const QString& folder, int* rows)
{
    QString text = RebaseImagePaths(html, folder);
    int count = 0;
    for (int k : { 3, 4, 2, 5, 6, 7, 8 })
        if (text.contains(QStringLiteral("number1_%1").arg(k), Qt::CaseInsensitive)) {
            count = k;
            break;
        }
    if (rows)
        *rows = count;
    if (count == 0)
        return text;

    static const QRegularExpression rowPicture(
        QStringLiteral("^number1_[2-8]\\.bmp$"), QRegularExpression::CaseInsensitiveOption);
    const QString target = ImageTargetFolder + QStringLiteral("number1_%1.bmp").arg(count);
    return rewriteSources(text, [&](const QString& path) {
        qsizetype cut = path.size() - 1;
        while (cut >= 0 && !isSeparator(path.at(cut)))
            --cut;
        return rowPicture.match(path.mid(cut + 1)).hasMatch() ? target : path;
    });
}

} // namespace modUtility
