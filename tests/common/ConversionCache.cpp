/*
 * Gives each set of sources its own folder in the temporary directory, named by the prefix and a
 * digest of the format and every source. The sources are converted there at most once, under a
 * file lock, and a "done" file marks success so that later callers return at once. A folder
 * without that marker is wiped and rebuilt.
 */
#include "ConversionCache.h"

#include "LibreOffice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringList>

namespace {

QByteArray digestOf(const QList<CacheSource>& sources, const QString& format)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(format.toUtf8());
    for (const CacheSource& s : sources) {
        // A zero byte before each name and a flag byte after it keep neighbouring sources apart.
        // Switching `convert` alone still changes the digest.
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(s.fileName.toUtf8());
        hash.addData(QByteArrayView(s.convert ? "\1" : "\2", 1));
        hash.addData(s.content);
    }
    // The folder name keeps only the first 12 hex digits of the SHA-1.
    return hash.result().toHex().left(12);
}

} // namespace

ConversionCache convertOnceWithLibreOffice(
    const QString& prefix, const QList<CacheSource>& sources, const QString& format)
{
    ConversionCache c;
    c.folder = QDir::tempPath() + QLatin1Char('/') + prefix + QLatin1Char('-')
        + QString::fromLatin1(digestOf(sources, format));
    QLockFile lock(c.folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // lock() waits while another process holds the lock. The lock is released when `lock` goes out
    // of scope on each return.
    if (!lock.lock()) {
        c.error = QStringLiteral("the fixture folder's lock cannot be taken");
        return c;
    }
    const QString done = c.folder + QStringLiteral("/done");
    if (QFile::exists(done))
        return c;
    // Clears whatever a run that stopped before writing the marker left behind, so stale sources
    // are never converted.
    QDir(c.folder).removeRecursively();
    QDir().mkpath(c.folder + QStringLiteral("/src"));
    QStringList inputs;
    for (const CacheSource& s : sources) {
        const QString path = c.folder + QStringLiteral("/src/") + s.fileName;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(s.content) != s.content.size()) {
            c.error = QStringLiteral("cannot write ") + path;
            return c;
        }
        if (s.convert)
            inputs << path;
    }
    // No marker is written here, so the next caller starts the conversion over.
    if (convertAllWithLibreOffice(inputs, format, c.folder, &c.error).isEmpty())
        return c;
    QFile marker(done);
    if (!marker.open(QIODevice::WriteOnly))
        c.error = QStringLiteral("cannot mark the fixture folder done");
    return c;
}
