#include "shell/ShellServices.h"

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace shell {

namespace {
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
