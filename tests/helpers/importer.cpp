// A second copy of the program importing a Word question table into a database three times over, as
// another workstation would while this one imports into the same file. Arguments: the program
// folder, the database file, its key, the .docx (a multiple-correct table, chapter numbers of
// subject 1) and the machine name to lock under. Answers "stored N" with the questions stored.
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/UserRights.h"
#include "import/ImportWordRun.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: ql_importer PROGRAM_FOLDER DATABASE KEY DOCX HOST\n");
        return 2;
    }
    platform::setTestMode(true);
    // The program's message boxes are shown over its main window.
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("mdiMain"));
    Forms::add(&mainWindow);
    platform::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    // Every question is answered OK, as the user would to start the run; what is shown is told.
    dialogs::setResponder([](const dialogs::Request& request) {
        std::printf("shown: %s\n", request.text.toUtf8().constData());
        return dialogs::Answer {};
    });
    try {
        modMainModule::DBConnection = std::make_unique<db::Connection>();
        modMainModule::DBConnection->open(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]));
    } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    modMainModule::QuestionImagePath = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/db/images");
    UserRights::signIn({ QStringLiteral("second"), QStringLiteral("Second"), 1, 1, 1, 1 }, QString());

    WordImportChoices choices;
    choices.boardChosen = choices.classChosen = choices.subjectChosen = true;
    choices.subjectId = 1;
    choices.filePath = QString::fromLocal8Bit(argv[4]);
    choices.typeId = 2;
    choices.typeName = QStringLiteral("MULTIPLE CORRECT");
    choices.chaptersListed = true;
    int stored = 0;
    for (int round = 0; round < 3; ++round) {
        ImportWordRun run;
        run.hostName = QString::fromLocal8Bit(argv[5]);
        run.ImportSingleType(choices);
        stored += run.storedCount();
    }
    std::printf("stored %d\n", stored);
    modMainModule::DBConnection.reset();
    return 0;
}
