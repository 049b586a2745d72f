#include "core/QuestionImages.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/modFileUtils.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <filesystem>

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
                             description + QStringLiteral("\r\nin prjTessary.") + QLatin1String(routine) +
                                 QStringLiteral(" at line ") + QString::number(step),
                             0, modMainModule::AppTitle);
}

// Only an existing ordinary file whose content is a picture is copied: a src must not make the
// images folder (which the web upload publishes) receive any other local file.
bool isPictureFile(const QString& path)
{
    std::error_code ec;
    const std::filesystem::path p(QFile::encodeName(path).toStdString());
    if (!std::filesystem::is_regular_file(p, ec))
        return false;
    return !QImageReader::imageFormat(path).isEmpty();
}

} // namespace

QString CopyQuestionImages(const QString& html)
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
        if (name.isEmpty() || slashes(folder).compare(stored, Qt::CaseInsensitive) == 0)
            continue;
        try {
            // A missing file keeps its old reference (CopyMediaFile says it is missing).
            if (QFile::exists(slashes(path)) && !isPictureFile(slashes(path)))
                continue;
            const QString copied = modFileUtils::CopyMediaFile(slashes(folder), ImageTargetFolder, name, QString());
            if (copied.isEmpty())
                continue;
            const QString replacement = stored + copied;
            text.replace(path, replacement);
            from = at + kSrc.size() + replacement.size() + 1;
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
    const QString copy = text;
    QString out;
    out.reserve(copy.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = copy.indexOf(kSrc, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype start = at + kSrc.size();
        const qsizetype end = copy.indexOf(QLatin1Char('"'), start);
        if (end < 0)
            break;
        out += QStringView(copy).mid(from, start - from);
        QString path = copy.mid(start, end - start);
        try {
            QRegularExpressionMatch m = dbImages.match(path);
            if (!m.hasMatch())
                m = images.match(path);
            if (m.hasMatch()) {
                const QString prefix = path.left(m.capturedStart());
                if (withoutTrailingSlash(slashes(prefix)) != compareFolder)
                    path = ImageTargetFolder + path.mid(m.capturedEnd());
            }
        } catch (const std::exception& e) {
            reportStep(e, "frmQuestionEntry.ChangeImagePathInQuestion", 4);
        }
        out += path;
        from = end;
    }
    out += QStringView(copy).mid(from);
    text = out;
    return text;
}

} // namespace modUtility
