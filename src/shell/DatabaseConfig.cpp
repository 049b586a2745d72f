#include "shell/DatabaseConfig.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/ListIndexes.h"
#include "core/SystemInfo.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace DatabaseConfig {

namespace {

QString folderBeside(const QString& databasePath, const QString& name)
{
    const qsizetype cut = qMax(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    return databasePath.left(cut + 1) + name;
}

} // namespace

long OpenMDB(const QString& path)
{
    platform::WaitCursor wait;
    try {
        auto connection = std::make_unique<db::Connection>();
        modMainModule::OpenDatabaseFile(*connection, path);
        // Only a file that opened moves the picture and media folders: a failed choice keeps the
        // folders of the database still in use.
        modMainModule::DBConnection = std::move(connection);
        modMainModule::QuestionImagePath = folderBeside(path, QStringLiteral("images"));
        modMainModule::MediaPath = folderBeside(path, QStringLiteral("media"));
        modMainModule::ConnectedDatabaseText = path;
        return 0;
    } catch (const platform::Error& e) {
        return e.number() != 0 ? e.number() : -1;
    } catch (...) {
        return -1;
    }
}

bool IsLocalDatabaseFile(const QString& path)
{
    const QFileInfo chosen(path);
    const QFileInfo local(modMainModule::LocalDatabasePath());
    if (chosen.exists() && local.exists())
        return chosen.canonicalFilePath() == local.canonicalFilePath();
    return chosen.absoluteFilePath() == local.absoluteFilePath();
}

bool IsOnOtherRoot(const QString& path)
{
    return modMainModule::GetPathRoot(path) != modMainModule::GetPathRoot(platform::programFolder());
}

void RecordDatabaseChoice(const QString& path)
{
    // A file beside the program but not the program's own is recorded too: without the record the
    // next start would silently open the local file instead.
    if (IsOnOtherRoot(path) || !IsLocalDatabaseFile(path)) {
        modMainModule::ConnectedDatabaseText = path;
        modMainModule::CreateNetworkPathFile();
        modMainModule::NetworkPathFile->WriteLine(path);
        modMainModule::NetworkPathFile->Close();
        modMainModule::NetworkPathFile.reset();
        return;
    }
    // Back on the program's own file: named as the sign-in names it.
    modMainModule::ConnectedDatabaseText = QStringLiteral("Local DataBase");
    const QString record = platform::programPath(modMainModule::kNetworkPathFileName);
    if (modMainModule::PathExists(record)) {
        QFile file(record);
        if (!file.remove())
            throw platform::Error(75, file.errorString());
    }
    platform::pause(300);
}

const QStringList& DataWindowsToUnload()
{
    static const QStringList names = {
        QStringLiteral("frmBoard"),
        QStringLiteral("frmQuestionEditor"),
        QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"),
        QStringLiteral("frmFlashCard"),
        QStringLiteral("frmChapter"),
        QStringLiteral("frmSubject"),
        QStringLiteral("frmClass"),
        QStringLiteral("frmSubmitter"),
        QStringLiteral("frmImportData"),
        QStringLiteral("frmExportData"),
    };
    return names;
}

} // namespace DatabaseConfig
