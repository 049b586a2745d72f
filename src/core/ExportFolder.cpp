/*
 * Decides where the documents of an export are saved. A folder picker opens at the last folder
 * saved in the program's ini file, and refuses any folder that resolves to one of the database's
 * own folders. IsDatabaseFolder compares a single normalised spelling of each path against the
 * folder above QuestionImagePath, QuestionImagePath itself and MediaPath. IsInsideDatabaseFolder
 * widens the check to the program's whole "db" tree. ChooseExportFolder loops until the user
 * either cancels or picks a folder that is allowed, and only then saves that folder in the ini
 * file.
 */
#include "core/ExportFolder.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace modUtility {

namespace {

const QString kSection = QStringLiteral("Export");
const QString kKey = QStringLiteral("LastFolder");

QString settingsFile()
{
    return platform::programPath(QStringLiteral("quizloom.ini"));
}

// One spelling of a folder for comparing: the real path when it exists, else the cleaned one.
QString comparable(const QString& folder)
{
    const QFileInfo info(folder);
    const QString real = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a path falls back to its
    // cleaned absolute form. For example, "C:/a/../b/" becomes "C:/b". The two spellings are then
    // compared as plain, case-sensitive strings.
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

} // namespace

bool IsDatabaseFolder(const QString& folder)
{
    using namespace modMainModule;
    if (folder.trimmed().isEmpty() || QuestionImagePath.isEmpty())
        return false;
    const QString chosen = comparable(folder);
    // The folder above QuestionImagePath: ".../db/images" gives ".../db". Cleaning first keeps a
    // closing separator from making the images folder itself the answer.
    const QString databaseFolder = QFileInfo(QDir::cleanPath(QuestionImagePath)).absolutePath();
    for (const QString& own : { databaseFolder, QuestionImagePath, MediaPath })
        if (!own.isEmpty() && comparable(own) == chosen)
            return true;
    return false;
}

bool IsInsideDatabaseFolder(const QString& folder)
{
    if (IsDatabaseFolder(folder))
        return true;
    if (folder.trimmed().isEmpty())
        return false;
    const QString chosen = comparable(folder);
    const QString own = comparable(platform::programPath(QStringLiteral("db")));
    // The separator keeps a sibling such as ".../db2" from counting as inside ".../db".
    return chosen == own || chosen.startsWith(own + QLatin1Char('/'));
}

QString ExportStartFolder()
{
    const QString remembered = platform::readIniValue(settingsFile(), kSection, kKey);
    // A remembered folder that has since been deleted, or that now resolves to a database folder,
    // is ignored rather than offered again.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir() && !IsDatabaseFolder(remembered))
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Home is the last resort when the system reports no usable documents folder.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberExportFolder(const QString& folder)
{
    // A settings file that cannot be written only loses the remembered folder.
    platform::writeIniValue(settingsFile(), kSection, kKey, QDir::toNativeSeparators(folder));
}

QString ChooseExportFolder(QWidget* owner, const QString& prompt)
{
    // Computed once, so after a refusal the picker reopens at this same start and not at the
    // refused folder.
    QString start = ExportStartFolder();
    for (;;) {
        const QString folder = dialogs::getExistingDirectory(owner, prompt, start);
        if (folder.isEmpty())
            return {};
        if (!IsDatabaseFolder(folder)) {
            RememberExportFolder(folder);
            return folder;
        }
        modMainModule::ShowAlert(QString(), -1,
            QStringLiteral("The folder '%1' holds the database and its pictures; exported documents cannot be "
                           "saved there.\r\nPlease select another destination folder.")
                .arg(QDir::toNativeSeparators(folder)),
            64, modMainModule::AppTitle);
    }
}

} // namespace modUtility
