/*
 * Converts one or more files by running LibreOffice's soffice once, headless, into an output
 * folder, and returns the paths of the converted files. convertWithLibreOffice wraps the list form
 * for a single input and keeps only its first path. Every run gets a new temporary user profile,
 * passed to soffice as a file URL. Each output is found by the input's base name and the format's
 * extension. If any output is missing, the whole call fails.
 */
#include "LibreOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString convertWithLibreOffice(const QString& input, const QString& format, const QString& outputFolder, QString* error)
{
    const QStringList outputs = convertAllWithLibreOffice({ input }, format, outputFolder, error);
    return outputs.isEmpty() ? QString() : outputs.first();
}

QStringList convertAllWithLibreOffice(
    const QStringList& inputs, const QString& format, const QString& outputFolder, QString* error)
{
    // Sets the error text only when the caller passed a pointer, and returns an empty list, so
    // every failure path gives an empty result.
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QStringList();
    };
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return fail(QStringLiteral("soffice is not installed (package libreoffice-writer-nogui)"));
    // The profile folder is deleted when it goes out of scope, which is after soffice has exited
    // or been killed.
    QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/ql-soffice-XXXXXX"));
    if (!profile.isValid())
        return fail(QStringLiteral("no temporary profile folder"));
    QProcess process;
    // Standard output and errors are merged, so the failure text below shows everything soffice
    // printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice,
        QStringList { QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), format,
            QStringLiteral("--outdir"), outputFolder }
            + inputs);
    if (!process.waitForStarted(30000))
        return fail(QStringLiteral("soffice did not start"));
    // Waits at most five minutes; a hung soffice is killed and reaped before the call fails.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return fail(QStringLiteral("soffice did not finish"));
    }
    // The extension is the format up to its first colon: "pdf:writer_pdf_Export" gives "pdf", so
    // "in/report.odt" is expected as outputFolder/report.pdf.
    const QString extension = format.section(QLatin1Char(':'), 0, 0);
    QStringList outputs;
    for (const QString& input : inputs) {
        const QString output
            = QDir(outputFolder).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + extension);
        if (!QFileInfo::exists(output))
            return fail(
                QStringLiteral("soffice wrote no %1: %2").arg(output, QString::fromLocal8Bit(process.readAll())));
        outputs << output;
    }
    return outputs;
}
