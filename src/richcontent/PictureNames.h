#pragma once

// The base names of the picture files that pasted, painted and imported pictures are written
// under, and the folder they go to. A base name tells a person where the picture came from
// (board, class, chapter, question, user, time) and is always one that no file of the images
// folder starts with yet, so a picture never overwrites an earlier one. (A long run tests names
// against a listing taken once, which misses what another program writes meanwhile: its writer
// creates each file new and names again when the name turns out taken.)

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace modMainModule {
// A key went down in an editor (pasted pictures take the editor's names) rather than the Word
// import converting; and whether the paper's instructions editor is the one in use.
inline bool EditorPasteMode = false;
inline bool InstructionsEditorActive = false;
} // namespace modMainModule

namespace richcontent {

// The images folder beside the database file in use; the program's "db/images" before any
// connection. Pasted, painted and imported pictures all go there.
QString picturesFolder();

// The clock the names read; tests fix it. A null clock restores the real one.
using PictureClock = std::function<QDateTime()>;
void setPictureClock(PictureClock clock);
// Seconds since 1970 of the clock's present moment.
qint64 pictureTimeStamp();

// The parts of a combo-based name; a position of -1 (nothing chosen) is written as 0.
struct PictureNameParts
{
    int boardPosition = -1;
    int classPosition = -1;
    qint64 chapterValue = -1; // the chapter's id; -1: no chapter, no name
    bool blankBoardAndClass = false; // a host without those combos: "", "" and 0
    bool withQuestionNumber = false; // the entry form has field 6, the import's has not
    qint64 questionNumber = 0;
    QString user;
};

// The stem of a combo-based name with `step` added to the chapter's question count.
QString pictureStem(const PictureNameParts& parts, qint64 count, int step);

// The names of an images folder as the picture names test them, listed once: whether a file starts
// with a stem followed by "_" or ".", without regard to case. A run that names many pictures keeps
// one and adds each file it writes, rather than listing the folder for every picture.
class PictureFolderIndex
{
public:
    explicit PictureFolderIndex(QString folder);
    const QString& folder() const { return m_folder; }
    // Whether a file of the folder starts with `stem` and a "_" or "." after it.
    bool taken(const QString& stem);
    // A file written into the folder since it was listed, and one removed from it.
    void add(const QString& fileName);
    void remove(const QString& fileName);
    // Lists the folder again before the next test: another program has written into it.
    void relist() { m_listed = false; }

private:
    QString m_folder;
    bool m_listed = false;
    // Every part of a name that ends before a "_" or ".", case-folded, with the files it starts.
    QHash<QString, int> m_stems;

    void count(const QString& fileName, int by);
};

// A base name no file of `folder` starts with: stem(0), stem(1), ... until one is free, then
// "_" and the time stamp. The first lists the folder; the second asks the index.
QString freshBaseName(const QString& folder, const std::function<QString(int step)>& stem, qint64 stamp);
QString freshBaseName(PictureFolderIndex& names, const std::function<QString(int step)>& stem, qint64 stamp);

// The questions of a chapter, as the names count them.
qint64 chapterQuestionCount(qint64 chapterValue);

} // namespace richcontent

namespace modRTBPicExtract {

// What the Word import hands to its picture names: the chapter id (-1 none) and the list
// positions of its board and class combos (-1 none). The import sets it before it converts.
struct ImportPictureInputs
{
    qint64 ChapterID = -1;
    int boardPosition = -1;
    int classPosition = -1;
    // The questions of a chapter as the caller keeps count of them; none: counted in the file.
    std::function<qint64(qint64 chapter)> chapterCount;
};
inline ImportPictureInputs ImportNameInputs;

// Sets PictureFileName for the import's pictures; true (after the "ChapterID" message) when no
// chapter is set.
// With `names`, the name is tested against that index of the images folder (which must be the
// folder in use) rather than a listing of its own.
bool MakeImportPictureName();
bool MakeImportPictureName(const ImportPictureInputs& inputs, richcontent::PictureFolderIndex* names = nullptr);

// Sets PictureFileName for a paste into an editor of `host`: question entry's editors take the
// combo-based name from its board and class positions, its chosen chapter's id and its question
// number (true, after
// the "ChapterID" message, when no chapter is chosen); any other window's editors take
// "File_<time>_<time>".
bool MakeEntryPictureName(QWidget* host);

// Sets PictureFileName for a picture the editor itself names (a bare picture pasted, a new
// painting): question entry and flash cards give their combos and number, any other host only
// `chapterValue`, the chapter value it set.
void NameFromHost(QWidget* host, qint64 chapterValue);

// Sets PictureFileName for pictures pasted into the paper's instructions: "admin_002" made unique.
void MakeInstructionsPictureName();

// The window an editor sits in that names its pictures ("frmQuestionEntry", "frmFlashCard"),
// or the editor's own window when it sits in neither.
QWidget* PictureHost(QWidget* editor);

} // namespace modRTBPicExtract
