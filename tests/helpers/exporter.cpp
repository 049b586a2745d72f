// The database export run in a program of its own, so that a test can cut it off as a crash or a
// power cut would. Arguments: the program folder (its db/Brenlow.mdb is the database in use), the
// destination folder, the subject rows to select (as "0,2") of the last board's first class, and
// where to stop:
//   "none"     run to the end;
//   "confirm"  die at the export's confirmation, before anything is written;
//   "done"     die at the completion message;
//   a number N die at the Nth turn of the event loop after the confirmation (the transfer lets
//              events run after every record it writes).
// Each turn is told on the output as "tick N run R" (R 1 for the catalogue run, 2 for the content
// run, which shows the busy window), each message as "shown: " and its text. Dying is a SIGKILL:
// nothing is closed, flushed or cleaned up.
#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/Startup.h"
#include "core/UserRights.h"
#include "export/frmExportToDB.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

[[noreturn]] void die()
{
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: ql_exporter PROGRAM_FOLDER DESTINATION SUBJECT_ROWS STOP\n");
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString destination = QString::fromLocal8Bit(argv[2]);
    const QStringList rows = QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString stop = QString::fromLocal8Bit(argv[4]);
    bool isNumber = false;
    const int stopTick = stop.toInt(&isNumber);

    platform::setTestMode(true);
    platform::setProgramFolder(programFolder);
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("mdiMain"));
    Forms::add(&mainWindow);
    modMainModule::AppTitle = QStringLiteral("Quizloom");
    modMainModule::SkinImagePath = programFolder + QStringLiteral("/images/skins/default/");
    modMainModule::SetCommonImages();
    modMainModule::SetCommonToolTips();
    modMainModule::QuestionImagePath = programFolder + QStringLiteral("/db/images");
    modMainModule::MediaPath = programFolder + QStringLiteral("/db/media");
    // The export lists only the courses of the user signed in: an administrator sees them all.
    UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
    try {
        modMainModule::DBConnection = std::make_unique<db::Connection>();
        modMainModule::DBConnection->open(modMainModule::LocalDatabasePath(), modMainModule::DatabaseKey());
    } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
        return 1;
    }

    int tick = 0;
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        ++tick;
        std::printf("tick %d run %d\n", tick, modUtility::ProcessingWindow() ? 2 : 1);
        if (isNumber && tick >= stopTick)
            die();
    });
    dialogs::setResponder([&](const dialogs::Request& request) {
        std::printf("shown: %s\n", request.text.toUtf8().constData());
        dialogs::Answer answer;
        if (request.caption == QLatin1String("Export Confirmation")) {
            if (stop == QLatin1String("confirm"))
                die();
            ticks.start();
            answer.result = 1;
        } else if (request.text == QLatin1String("Export completed successfully.")) {
            ticks.stop();
            if (stop == QLatin1String("done"))
                die();
        } else {
            answer.result = 6; // Yes: the existing database may be replaced
        }
        return answer;
    });

    {
        frmExportToDB window;
        window.cboBoard()->setListIndex(window.cboBoard()->ListCount() - 1);
        window.cboClass()->setListIndex(0);
        for (const QString& row : rows)
            window.lstSubjects()->setSelected(row.toInt(), true);
        window.txtDestinationPath()->setText(destination);
        window.lblExport_Click();
    }
    std::printf("ticks %d\n", tick);
    std::fflush(stdout);
    modMainModule::DBConnection.reset();
    return 0;
}
