#pragma once

// How wide the pictures of a paper come out. A two-column paper has room for 10 cm; the builders
// measure every text they write and switch a question with a wider picture to one column.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>
#include <vector>

class QImage;

namespace papers {

// The widest picture a paper may hold in its two-column layout, in centimetres (exactly 10 fits).
inline constexpr double kMaxTwoColumnPictureCm = 10.0;

// The size a picture comes out at in a document: its pixels at its own resolution, at 96 dots per
// inch when the file gives none. Every writer that places pictures uses this one rule.
QSizeF naturalSizeCm(const QImage& picture);

// The width in centimetres of the widest picture the text refers to (its src paths, written with
// "\" or "/"), 0 when there is none. Pictures of another machine's images folder are looked for in
// ours, as the stored texts are rebased; a picture outside any images folder is not measured. A
// referenced file that is missing, or is no regular file, is reported ("Image File <path> is
// missing.") once per reference and counts as 0. The builders pass an empty source folder; a given
// one is where the pictures are looked for instead, and becomes ImageTargetFolder.
double GetMaxImageSize(const QString& html, const QString& sourceFolder);

// A picture file as an export uses it: its bytes as the file holds them (for a document's media),
// their format ("png", "jpeg", ...) and the size it comes out at. Not readable: missing, no regular
// file, or not a picture the program can decode.
struct DecodedPicture
{
    bool readable = false;
    QByteArray bytes;
    QByteArray format;
    QSizeF sizeCm;
};

// While one of these lives, every picture file is read and decoded once: measuring a paper's
// pictures, placing them and writing them into the documents all take the first decode, a file
// that fails included. Scopes nest; the outermost one keeps the pictures.
class PictureDecodeScope
{
public:
    PictureDecodeScope();
    ~PictureDecodeScope();
    PictureDecodeScope(const PictureDecodeScope&) = delete;
    PictureDecodeScope& operator=(const PictureDecodeScope&) = delete;

private:
    bool m_owner = false;
};

// The picture of a local file, decoded at most once in a scope (every time outside one).
DecodedPicture DecodePicture(const QString& path);
// Decodes the pictures of these files that the open scope does not hold yet, side by side on the
// machine's cores, so that DecodePicture finds them; each file once, as DecodePicture would.
// Nothing happens outside a scope. With `helpHere` the caller decodes too and the constructor
// returns when all are done; without, the caller goes on with other work meanwhile, and finish()
// (or the destructor) waits for them. The scope must outlive it.
class PictureDecodeAhead
{
public:
    explicit PictureDecodeAhead(const QStringList& paths, bool helpHere = false);
    ~PictureDecodeAhead();
    PictureDecodeAhead(const PictureDecodeAhead&) = delete;
    PictureDecodeAhead& operator=(const PictureDecodeAhead&) = delete;

    void finish();

private:
    void work();

    QStringList m_keys;
    QStringList m_files;
    std::vector<DecodedPicture> m_decoded;
    std::atomic<qsizetype> m_next = 0;
    std::vector<std::thread> m_threads;
};

// How many picture files DecodePicture has decoded since the program started.
qint64 PictureDecodeCount();

// What a paper build found too wide for two columns: in the question texts and options (paper) or
// in the explanations (answers), with the ids of those questions, each followed by ",".
struct WidePictureReport
{
    bool paperTooWide = false;
    bool answersTooWide = false;
    QString questionIds;

    void notePaper(qint64 questionId, double widthCm);
    void noteAnswers(qint64 questionId, double widthCm);
};

} // namespace papers
