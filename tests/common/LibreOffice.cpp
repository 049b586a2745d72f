#include "LibreOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString convertWithLibreOffice(const QString& input, const QString& format, const QString& outputFolder, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return fail(QStringLiteral("soffice is not installed (package libreoffice-writer-nogui)"));
    QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/ql-soffice-XXXXXX"));
    if (!profile.isValid())
        return fail(QStringLiteral("no temporary profile folder"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice,
        { QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), format,
            QStringLiteral("--outdir"), outputFolder, input });
    if (!process.waitForStarted(30000))
        return fail(QStringLiteral("soffice did not start"));
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return fail(QStringLiteral("soffice did not finish"));
    }
    const QString extension = format.section(QLatin1Char(':'), 0, 0);
    const QString output
        = QDir(outputFolder).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + extension);
    if (!QFileInfo::exists(output))
        return fail(QStringLiteral("soffice wrote no %1: %2").arg(output, QString::fromLocal8Bit(process.readAll())));
    return output;
}
