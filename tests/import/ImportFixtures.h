#pragma once

// The Word documents the import tests read, written as a word processor writes them: each is a
// flat OpenDocument text (or an HTML page) made here and turned into a .docx by LibreOffice. All
// fixtures are converted in one LibreOffice run into a folder of the temporary directory named
// after their contents, which later test processes reuse; nothing may change the files there.

#include "Fodt.h"

#include <QImage>
#include <QString>

namespace fixtures {

// The .docx written for a fixture of allFixtures(); "" (after a test failure) when LibreOffice
// could not write it.
QString docx(const QString& name);

// A picture of one colour, to be found again in the files the import writes.
QImage solidPicture(int width, int height, QRgb colour);

// The folder of the fixtures' sources, for fixtures that refer to files beside them.
QString sourceFolder();

} // namespace fixtures
