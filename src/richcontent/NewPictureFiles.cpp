/*
 * Writes pictures into one folder as new BMP files, adding each name to the folder's index and
 * queuing its path so that sync puts the whole batch on the disk at once; remove undoes a write.
 */
#include "richcontent/NewPictureFiles.h"

#include "platform/FileSync.h"
#include "richcontent/RtfPictureExtract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace richcontent {

NewPictureFiles::NewPictureFiles(const QString& folder)
    : m_names(folder)
{
}

NewPictureFiles::Outcome NewPictureFiles::write(const QImage& picture, const QString& path, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return Outcome::Failed;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("the folder cannot be made"));
    QFile file(path);
    // NewOnly makes open fail on an existing file, so nothing is overwritten; existence then tells
    // NameTaken apart from other failures.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path)) {
            if (error)
                *error = QStringLiteral("the name is taken");
            return Outcome::NameTaken;
        }
        return fail(file.errorString());
    }
    QImageWriter writer(&file, QByteArrayLiteral("bmp"));
    if (!writer.write(flattenedPicture(picture)) || !file.flush()) {
        // Prefers the writer's error, falling back to the file's when only the flush failed.
        const QString why = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        file.close();
        // Drops the partial file so no broken picture is left behind.
        file.remove();
        return fail(why);
    }
    file.close();
    m_names.add(QFileInfo(path).fileName());
    m_unsynced << path;
    return Outcome::Written;
}

void NewPictureFiles::remove(const QString& path)
{
    if (QFile::remove(path))
        m_names.remove(QFileInfo(path).fileName());
    m_unsynced.removeOne(path);
}

void NewPictureFiles::sync()
{
    if (m_unsynced.isEmpty())
        return;
    platform::syncToDisk(m_unsynced);
    // Cleared only after syncToDisk returns, so after a throw the paths stay queued for the next
    // call.
    m_unsynced.clear();
}

} // namespace richcontent
