/*
 * Starts outside programs named in "quizloom.ini" through one replaceable starter. startProgram
 * uses an installed starter first, starts nothing under the test setting without one, and
 * otherwise splits the command and starts it detached.
 */
#include "core/Programs.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace core {

namespace {
ProgramStarter& starterSlot()
{
    static ProgramStarter s;
    return s;
}
} // namespace

void setProgramStarter(ProgramStarter starter)
{
    starterSlot() = std::move(starter);
}

bool startProgram(const QString& command)
{
    // An installed starter wins even outside the test setting.
    if (starterSlot())
        return starterSlot()(command);
    if (platform::isTestMode())
        return false;
    // splitCommand honours quotes, so a quoted path with spaces stays one argument.
    QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

QString programCommand(const QString& key)
{
    return platform::readIniValue(
        platform::programPath(QStringLiteral("quizloom.ini")), QStringLiteral("Programs"), key)
        .trimmed();
}

QString programExecutable(const QString& command)
{
    const QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty())
        return {};
    QString path = args.first();
    // A bare name is searched for on the system path.
    if (!path.contains(QLatin1Char('/')))
        path = QStandardPaths::findExecutable(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isExecutable())
        return {};
    // The canonical path resolves links.
    return info.canonicalFilePath();
}

} // namespace core
