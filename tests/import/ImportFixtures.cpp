/*
 * Converts every fixture once per process in a single LibreOffice run and hands each test a path
 * to its own copy of the resulting .docx. converted() gathers each fixture's source, named by its
 * name and extension, along with its side files. It keeps the conversion result in a
 * function-local static, so docx() and sourceFolder() both read that one result and its folder.
 */
#include "ImportFixtures.h"

#include "ConversionCache.h"
#include "ImportFixtureList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fixtures {

namespace {

const ConversionCache& converted()
{
    // The lambda runs on the first call only, and a conversion that reports an error is kept as
    // well, so every later docx() call meets the same error instead of converting again.
    static const ConversionCache result = [] {
        QList<CacheSource> files;
        for (const FixtureSource& s : allFixtures()) {
            files.append({ s.name + QLatin1Char('.') + s.extension, s.content.toUtf8() });
            for (const auto& side : s.sideFiles)
                files.append({ side.first, side.second, false });
        }
        return convertOnceWithLibreOffice(
            QStringLiteral("ql-import-fixtures"), files, QStringLiteral("docx:MS Word 2007 XML"));
    }();
    return result;
}

} // namespace

QString docx(const QString& name)
{
    const ConversionCache& c = converted();
    if (!c.error.isEmpty()) {
        ADD_FAILURE() << "LibreOffice wrote no fixtures: " << c.error.toStdString();
        return {};
    }
    const QString path = c.folder + QLatin1Char('/') + name + QStringLiteral(".docx");
    if (!QFile::exists(path)) {
        ADD_FAILURE() << "no fixture " << name.toStdString();
        return {};
    }
    // Each test program imports its own copy: the import refuses a file another program has open,
    // and test programs running side by side share the fixture folder.
    static QTemporaryDir own;
    const QString copy = own.path() + QLatin1Char('/') + name + QStringLiteral(".docx");
    // A copy made by an earlier call for the same name is reused, so repeated calls for one
    // fixture return the same path within a test program.
    if (!QFile::exists(copy) && !QFile::copy(path, copy)) {
        ADD_FAILURE() << "cannot copy fixture " << name.toStdString();
        return {};
    }
    return copy;
}

QString sourceFolder()
{
    return converted().folder + QStringLiteral("/src");
}

QImage solidPicture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace fixtures
