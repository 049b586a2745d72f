#pragma once

// The pictures a long run (the Word import) writes into an images folder: their names chosen
// against one listing of the folder that learns every file the run writes, each file created new so
// that a name another program took in the meantime is never written over, and the files put on
// the disk together, before the rows naming them are committed, rather than one by one.

#include "richcontent/PictureNames.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace richcontent {

class NewPictureFiles
{
public:
    explicit NewPictureFiles(const QString& folder);

    // The folder's names, for freshBaseName.
    PictureFolderIndex& names() { return m_names; }
    const QString& folder() const { return m_names.folder(); }

    enum class Outcome {
        Written,
        NameTaken, // a file of that name exists (another program wrote it since the listing)
        Failed,
    };
    // Writes the picture as a BMP file, transparent parts on white, as a pasted picture is
    // written, making the folder when it is missing. The file is only created, never replaced.
    Outcome write(const QImage& picture, const QString& path, QString* error = nullptr);
    // Removes a file written (its question was not stored); its name is free again.
    void remove(const QString& path);

    // Every file written since the last call on the disk, with the folder entries naming them;
    // throws platform::Error when one cannot be. A crash after a commit made after this call finds
    // every picture the committed rows name.
    void sync();

private:
    PictureFolderIndex m_names;
    QStringList m_unsynced;
};

} // namespace richcontent
