/*
 * Builds a throwaway program folder for a test: the staged skins, INI files and style sheet are
 * copied into a QTemporaryDir, the source tree's INI files are laid over them, an encrypted
 * database is made from the schema, and the program's globals are pointed at it all. The
 * constructor sets the program folder and SkinImagePath before SetCommonImages and
 * SetCommonToolTips are called. The destructor drops DBConnection before the QTemporaryDir member
 * is destroyed. ProgramTest makes one folder per test in SetUp and registers a widget named
 * mdiMain with Forms; TearDown frees that widget first, then the folder.
 */
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/Database.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QWidget>
#include <filesystem>

namespace {

// A plain copy: QFile::copy flushes every file to the disk before naming it, which a folder thrown
// away after the test has no need of, and which made the copy of the skins take seconds on a busy disk.
void copyFile(const QString& from, const QString& to)
{
    // The error code is taken and dropped, so a missing source leaves no file at the destination
    // rather than throwing.
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
        std::filesystem::copy_options::overwrite_existing, error);
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Only files are walked, so an empty subfolder of the source is not recreated; each file's
    // folder is made just before its copy.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // With from /stage/images and src /stage/images/skins/default/a.jpg, rel is
        // skins/default/a.jpg, and dst puts it at the same depth under to.
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(dst).path());
        copyFile(src, dst);
    }
}

QString readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty text, so makeDatabase would then run a script of only
    // BEGIN and COMMIT.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString TestProgramFolder::key()
{
    // The password is read from the source tree's quizloom.ini rather than the folder's copy, so
    // the static makeDatabase can use it before any folder exists.
    return platform::readIniValue(QStringLiteral(QL_SOURCE_DIR "/resources/quizloom.ini"), QStringLiteral("Database"),
        QStringLiteral("Password"));
}

void TestProgramFolder::makeDatabase(const QString& path)
{
    // Any old file at the path is removed first, so the schema always runs on a new database.
    QFile::remove(path);
    db::Connection conn;
    conn.open(path, key().toUtf8(), true);
    // The whole schema runs as one transaction.
    conn.executeScript(QStringLiteral("BEGIN;\n") + readAll(QStringLiteral(QL_SOURCE_DIR "/resources/schema.sql"))
        + QStringLiteral("\nCOMMIT;"));
}

TestProgramFolder::TestProgramFolder(bool connect)
{
    const QString stage = QStringLiteral(QL_STAGE_DIR);
    copyTree(stage + QStringLiteral("/images"), path() + QStringLiteral("/images"));
    // The stage copies come first; the loop below then overwrites three of them where the source
    // tree has them.
    for (const char* name : { "inimessages.ini", "initooltips.ini", "quizloom.ini", "fc.css", "Blank_Brenlow.mdb" })
        copyFile(stage + QLatin1Char('/') + QLatin1String(name), file(QLatin1String(name)));
    // The settings and texts of the source tree win over a stale stage.
    for (const char* name : { "inimessages.ini", "initooltips.ini", "quizloom.ini" }) {
        const QString src = QStringLiteral(QL_SOURCE_DIR "/resources/") + QLatin1String(name);
        if (QFile::exists(src)) {
            copyFile(src, file(QLatin1String(name)));
        }
    }
    // The question image and media folders exist before anything stores into them.
    QDir().mkpath(file(QStringLiteral("db/images")));
    QDir().mkpath(file(QStringLiteral("db/media")));
    makeDatabase(databasePath());
    // The program folder is set only once the database file exists, and before the skin path and
    // the common images and tooltips.
    platform::setProgramFolder(path());
    modMainModule::SkinImagePath = file(QStringLiteral("images/skins/default/"));
    modMainModule::AppTitle = QStringLiteral("Quizloom");
    modMainModule::SetCommonImages();
    modMainModule::SetCommonToolTips();
    // With connect false the database file is still made, but DBConnection, QuestionImagePath and
    // MediaPath are left as they were.
    if (connect) {
        modMainModule::DBConnection = std::make_unique<db::Connection>();
        modMainModule::DBConnection->open(databasePath(), key().toUtf8());
        modMainModule::QuestionImagePath = file(QStringLiteral("db/images"));
        modMainModule::MediaPath = file(QStringLiteral("db/media"));
    }
}

TestProgramFolder::~TestProgramFolder()
{
    // The connection is closed here, before the QTemporaryDir member is destroyed after this body
    // and removes the folder with the database file in it.
    modMainModule::DBConnection.reset();
    platform::setProgramFolder(QString());
}

QString TestProgramFolder::file(const QString& relative) const
{
    return path() + QLatin1Char('/') + relative;
}

ProgramTest::ProgramTest() = default;
ProgramTest::~ProgramTest() = default;

void ProgramTest::SetUp()
{
    // Each test gets a new folder and database, so nothing one test writes is seen by the next.
    folder = std::make_unique<TestProgramFolder>();
    // The tests start as an administrator, who sees every subject; a test of a limited user says so.
    modMainModule::CurrentUserIsAdmin = 1;
    // A bare widget named mdiMain stands in for the main window in Forms.
    fakeMain = std::make_unique<QWidget>();
    fakeMain->setObjectName(QStringLiteral("mdiMain"));
    Forms::add(fakeMain.get());
}

void ProgramTest::TearDown()
{
    fakeMain.reset();
    folder.reset();
}
