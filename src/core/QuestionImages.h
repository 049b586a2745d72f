#pragma once

#include "core/modFileUtils.h"

#include <QList>
#include <QString>

namespace modUtility {

// The images folder that the last picture routine worked with (the paper builders use it too).
inline QString ImageTargetFolder;

// A picture a text named that the program cannot show, and why (in words for the user).
struct LeftOutPicture
{
    QString path;
    QString reason;
};

// Copies every picture of an HTML text that lies outside the images folder of the open database
// into that folder and points its src there in the stored form (program folder + "/db/images/" +
// the name the copy got, whatever the database in use); a picture already there is only named in
// that form. On a database file of another program folder, the program folder's own "db/images"
// is outside and its pictures are copied too. Only existing files that the program's own picture
// reader shows are copied (the editor, the preview, the export and the upload would leave any
// other out). With `leftOut` given, the IMG elements of such files are taken out of the text and
// listed there, each file once; without it they keep their path. A src naming no file keeps it too.
//
// With `later` given nothing is copied yet: the text names the copies as they will be, and the
// copies wait in `later` until the record that names them is stored (PictureCopies::carryOut).
class PictureCopies;
QString CopyQuestionImages(
    const QString& html, QList<LeftOutPicture>* leftOut = nullptr, PictureCopies* later = nullptr);

// Pictures promised to the images folder by texts not yet stored. A save that fails drops them
// (clear), and the images folder keeps no picture of a question that was never stored.
class PictureCopies
{
public:
    // The name the copy of folder/name gets in the images folder, as CopyMediaFile would give it
    // while every copy promised before is taken into account; "" where it would fail.
    QString promise(const QString& folder, const QString& targetFolder, const QString& name);
    // Copies every promised picture, then forgets them. A failed copy raises platform::Error.
    void carryOut();
    void clear() { m_copies.clear(); }
    bool isEmpty() const { return m_copies.isEmpty(); }

private:
    QList<modFileUtils::MediaCopy> m_copies;
};

// Points the src paths of a stored text at the images folder now in use (old texts may hold
// Windows paths such as C:\...\db\images\x.png). Callers pass an empty target folder.
QString RebaseImagePaths(const QString& html, const QString& targetFolder = {});

// A match-the-pairs answer, rebased as above, whose row pictures ("number1_2.bmp" to
// "number1_8.bmp") are pointed at the images folder now in use, all at the row count named first
// (3, 4, 2, 5, 6, 7, 8 in that order). Every other picture of the answer keeps its own file.
// rows, when given, receives that count, or 0 when the answer names no row picture.
QString SetMatchPairImages(const QString& html, const QString& folder, int* rows = nullptr);

} // namespace modUtility
