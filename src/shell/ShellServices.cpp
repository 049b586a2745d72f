#include "shell/ShellServices.h"

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QProcess>
#include <QUrl>

namespace shell {

namespace {
ModalDriver& driverSlot()
{
    static ModalDriver d;
    return d;
}
DocumentOpener& openerSlot()
{
    static DocumentOpener o;
    return o;
}
ProgramStarter& starterSlot()
{
    static ProgramStarter s;
    return s;
}
bool g_endRequested = false;
} // namespace

void setModalDriver(ModalDriver driver)
{
    driverSlot() = std::move(driver);
}

void clearModalDriver()
{
    driverSlot() = nullptr;
}

int runModal(QDialog& dialog)
{
    if (platform::isTestMode()) {
        dialog.setResult(QDialog::Rejected);
        // The driver may replace itself (a window opened from a window): keep this one alive.
        ModalDriver driver = driverSlot();
        if (driver)
            driver(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

void EndProgram()
{
    g_endRequested = true;
    if (platform::isTestMode())
        return;
    QCoreApplication::exit(0);
}

bool programEndRequested()
{
    return g_endRequested;
}

void resetProgramEndRequest()
{
    g_endRequested = false;
}

void setDocumentOpener(DocumentOpener opener)
{
    openerSlot() = std::move(opener);
}

bool openDocument(const QString& path)
{
    if (openerSlot())
        return openerSlot()(path);
    if (platform::isTestMode())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setProgramStarter(ProgramStarter starter)
{
    starterSlot() = std::move(starter);
}

bool startProgram(const QString& command)
{
    if (starterSlot())
        return starterSlot()(command);
    if (platform::isTestMode())
        return false;
    QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

} // namespace shell
