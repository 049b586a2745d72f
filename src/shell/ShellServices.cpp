/*
 * Holds the program-end request flag and a replaceable document opener. Under test mode,
 * EndProgram only records the request. openDocument, with no opener installed, answers false
 * without reaching the desktop.
 */
#include "shell/ShellServices.h"

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace shell {

namespace {
DocumentOpener& openerSlot()
{
    static DocumentOpener o;
    return o;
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
    // An installed opener always wins, even outside test mode.
    if (openerSlot())
        return openerSlot()(path);
    if (platform::isTestMode())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace shell
