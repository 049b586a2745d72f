#pragma once

#include <QString>
#include <QStringList>

// Converts a file with LibreOffice headless (`soffice --convert-to`), each run with a profile of
// its own so parallel tests do not share one. Returns the converted file's path; "" with `error`
// set when LibreOffice is missing or the conversion failed (a test then fails, it never skips).
QString convertWithLibreOffice(
    const QString& input, const QString& format, const QString& outputFolder, QString* error = nullptr);

// The same for several files in one run (LibreOffice starts once): the converted paths in the
// order of the inputs; empty with `error` set when any is missing.
QStringList convertAllWithLibreOffice(
    const QStringList& inputs, const QString& format, const QString& outputFolder, QString* error = nullptr);
