// A question upload run in a program of its own, so that a test can cut it off as a crash or a power
// cut would while it waits on a server. Arguments: the program folder (its db/Brenlow.mdb is the
// database in use), the ODBC data source and user of the site, the FTP address with its user and
// password, and the comma list of question ids. Each question announced is told on the output as
// "announced N" and the end as "result R"; messages go unseen (test mode).
#include "core/Globals.h"
#include "platform/ProgramFolder.h"
#include "upload/UploadFiles.h"
#include "upload/clsSiteSync.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 8) {
        std::fprintf(stderr, "usage: ql_uploader PROGRAM_FOLDER DSN DSN_USER FTP_URL FTP_USER FTP_PASSWORD IDS\n");
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    platform::setTestMode(true);
    platform::setProgramFolder(programFolder);
    modMainModule::AppTitle = QStringLiteral("Quizloom");
    modMainModule::FtpServerURL = QString::fromLocal8Bit(argv[4]);
    modMainModule::FtpUserName = QString::fromLocal8Bit(argv[5]);
    modMainModule::FtpPassword = QString::fromLocal8Bit(argv[6]);
    modMainModule::FtpImagePath = QStringLiteral("images/");
    modMainModule::FtpMediaPath = QStringLiteral("media/");

    upload::clsSiteSync sync;
    if (sync.setSourcePath(QString()) != 0) {
        std::printf("error %s\n", upload::SyncErrorText(15).toUtf8().constData());
        return 1;
    }
    sync.DestinationImagePath = QStringLiteral("images/");
    sync.DestinationMediaPath = QStringLiteral("media/");
    sync.RemoteDSN = QString::fromLocal8Bit(argv[2]);
    sync.DestMySqlUserID = QString::fromLocal8Bit(argv[3]);
    QObject::connect(&sync, &upload::clsSiteSync::RecordUploaded, [](qint32 id) {
        std::printf("announced %d\n", id);
        std::fflush(stdout);
    });
    const qint32 result = sync.Entity2Transfer(QStringLiteral("Questions"), QString::fromLocal8Bit(argv[7]));
    std::printf("result %d\n", result);
    std::fflush(stdout);
    return 0;
}
