#include "ImportFixtures.h"

#include "ImportFixtureList.h"
#include "LibreOffice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fixtures {

namespace {

struct Converted
{
    QString folder;
    QString error;
};

QByteArray digestOf(const QList<FixtureSource>& sources)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const FixtureSource& s : sources) {
        hash.addData(s.name.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(s.content.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(s.extension.toUtf8());
        for (const auto& side : s.sideFiles) {
            hash.addData(side.first.toUtf8());
            hash.addData(side.second);
        }
    }
    return hash.result().toHex().left(12);
}

const Converted& converted()
{
    static const Converted result = [] {
        Converted c;
        const QList<FixtureSource> sources = allFixtures();
        c.folder = QDir::tempPath() + QStringLiteral("/ql-import-fixtures-") + QString::fromLatin1(digestOf(sources));
        QLockFile lock(c.folder + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.lock()) {
            c.error = QStringLiteral("the fixture folder's lock cannot be taken");
            return c;
        }
        const QString done = c.folder + QStringLiteral("/done");
        if (QFile::exists(done))
            return c;
        QDir(c.folder).removeRecursively();
        QDir().mkpath(c.folder + QStringLiteral("/src"));
        QStringList inputs;
        for (const FixtureSource& s : sources) {
            const QString path = c.folder + QStringLiteral("/src/") + s.name + QLatin1Char('.') + s.extension;
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) {
                c.error = QStringLiteral("cannot write ") + path;
                return c;
            }
            f.write(s.content.toUtf8());
            for (const auto& side : s.sideFiles) {
                QFile sf(c.folder + QStringLiteral("/src/") + side.first);
                sf.open(QIODevice::WriteOnly);
                sf.write(side.second);
            }
            inputs << path;
        }
        QString error;
        if (convertAllWithLibreOffice(inputs, QStringLiteral("docx:MS Word 2007 XML"), c.folder, &error).isEmpty()) {
            c.error = error;
            return c;
        }
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
        return c;
    }();
    return result;
}

} // namespace

QString docx(const QString& name)
{
    const Converted& c = converted();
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
