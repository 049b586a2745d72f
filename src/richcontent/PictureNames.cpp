/*
 * Builds the base names that pasted, painted and imported pictures are saved under, and tests them
 * against the images folder. A stem is put together from board, class, chapter, question count and
 * user. freshBaseName raises the count step by step until no file starts with the stem and a
 * separator, then appends the time stamp. PictureFolderIndex reads the folder lazily on its first
 * test and keeps a count for each name prefix. The modRTBPicExtract functions read the host
 * window's lists and boxes and leave their result in the shared PictureFileName.
 */
#include "richcontent/PictureNames.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "platform/ComboList.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace richcontent {

namespace {

PictureClock& clock()
{
    // One clock for the whole program, built on first use and empty until a test sets one.
    static PictureClock c;
    return c;
}

} // namespace

QString picturesFolder()
{
    // A path set in QuestionImagePath wins; without one, the program folder's db/images is used.
    if (!modMainModule::QuestionImagePath.isEmpty())
        return modMainModule::QuestionImagePath;
    return platform::programPath(QStringLiteral("db/images"));
}

void setPictureClock(PictureClock c)
{
    clock() = std::move(c);
}

qint64 pictureTimeStamp()
{
    // An empty clock falls back to the system's local time.
    const QDateTime now = clock() ? clock()() : QDateTime::currentDateTime();
    return modUtility::ToUnixTime(now);
}

QString pictureStem(const PictureNameParts& parts, qint64 count, int step)
{
    // A trace: board 3, class 2, chapter 4, count 10, step 0, user "ann" and no question number
    // give "3_2_2_5_10_ann".
    const auto position = [](int p) { return QString::number(p < 0 ? 0 : p); };
    QStringList fields;
    if (parts.blankBoardAndClass)
        fields << QString() << QString() << QStringLiteral("0");
    else
        fields << position(parts.boardPosition) << position(parts.classPosition) << position(parts.classPosition);
    fields << QString::number(parts.chapterValue + 1) << QString::number(count + step);
    if (parts.withQuestionNumber)
        fields << QString::number(parts.questionNumber < 0 ? 0 : parts.questionNumber);
    // The user's id becomes part of a file name: nothing in it may lead out of the folder.
    QString user = parts.user;
    // Slashes, backslashes, colons, wildcards, quotes, angle brackets, bars and control characters
    // each become "_", so "a/b" gives "a_b"; a leading dot is replaced too, so ".x" gives "_x".
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    user.replace(unsafe, QStringLiteral("_"));
    if (user.startsWith(QLatin1Char('.')))
        user[0] = QLatin1Char('_');
    fields << user;
    return fields.join(QLatin1Char('_'));
}

PictureFolderIndex::PictureFolderIndex(QString folder)
    : m_folder(std::move(folder))
{
}

void PictureFolderIndex::count(const QString& fileName, int by)
{
    // Every prefix that ends just before a "_" or "." is counted: "Abc_12.bmp" adds one to "abc"
    // and one to "abc_12". Case folding makes "ABC" and "abc" the same stem. A count that falls to
    // zero or below is removed, so taken() sees only stems that still have files.
    const QString folded = fileName.toCaseFolded();
    for (qsizetype i = 0; i < folded.size(); ++i) {
        if (folded.at(i) != QLatin1Char('_') && folded.at(i) != QLatin1Char('.'))
            continue;
        int& files = m_stems[folded.left(i)];
        files += by;
        if (files <= 0)
            m_stems.remove(folded.left(i));
    }
}

void PictureFolderIndex::add(const QString& fileName)
{
    if (m_listed) // otherwise the listing will hold it
        count(fileName, 1);
}

void PictureFolderIndex::remove(const QString& fileName)
{
    // Before the first listing there is nothing to undo, and the listing will not include the
    // removed file.
    if (m_listed)
        count(fileName, -1);
}

bool PictureFolderIndex::taken(const QString& stem)
{
    // The folder is read only on the first test after construction or relist(). Hidden and system
    // files count too, and any earlier counts are discarded first.
    if (!m_listed) {
        m_stems.clear();
        m_listed = true;
        for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            count(name, 1);
    }
    return m_stems.contains(stem.toCaseFolded());
}

QString freshBaseName(const QString& folder, const std::function<QString(int)>& stem, qint64 stamp)
{
    PictureFolderIndex names(folder);
    return freshBaseName(names, stem, stamp);
}

QString freshBaseName(PictureFolderIndex& names, const std::function<QString(int)>& stem, qint64 stamp)
{
    // Any file that starts with the stem and a separator counts as taken, the time-stamped names
    // of earlier pictures included: two pictures named within one second still differ.
    int step = 0;
    // Example: stem(0) "3_2_2_5_10_ann" is taken by "3_2_2_5_10_ann_1000.bmp", so stem(1)
    // "3_2_2_5_11_ann" is tried. If it is free, stamp 2000 gives "3_2_2_5_11_ann_2000".
    QString candidate = stem(step);
    while (names.taken(candidate))
        candidate = stem(++step);
    return candidate + QLatin1Char('_') + QString::number(stamp);
}

qint64 chapterQuestionCount(qint64 chapterValue)
{
    // Without a database connection, every chapter counts as having 0 questions.
    if (!modMainModule::DBConnection)
        return 0;
    return modMainModule::DBConnection
        ->scalar(
            QStringLiteral("SELECT COUNT(*) AS ChapterCount FROM CC_Question WHERE ChapterID = ?"), { chapterValue })
        .toLongLong();
}

} // namespace richcontent

namespace modRTBPicExtract {

namespace {

int listPosition(QWidget* window, const char* name)
{
    // Gives -1 when the window, the named list or a selection is missing.
    auto* combo = window ? window->findChild<QComboBox*>(QLatin1String(name)) : nullptr;
    return combo ? combo->currentIndex() : -1;
}

// The id of the chapter chosen in the window's chapter list; -1 when none is chosen. Names count
// the questions of the chapter itself, wherever it stands in the list.
qint64 chosenChapterId(QWidget* window)
{
    auto* combo = window ? window->findChild<QComboBox*>(QStringLiteral("cboChapter")) : nullptr;
    if (!combo || combo->currentIndex() < 0)
        return -1;
    // The item's data must read as a non-negative id; anything else counts as no chapter.
    qint64 id = 0;
    return platform::idToNumber(combo->itemData(combo->currentIndex()), id) && id >= 0 ? id : -1;
}

qint64 numberIn(QWidget* window, const QString& name)
{
    auto* box = window ? window->findChild<QLineEdit*>(name) : nullptr;
    bool ok = false;
    // Gives the trimmed text when it parses as a positive whole number, else 0: " 12 " gives 12,
    // while "-3" or "abc" gives 0.
    const qint64 n = box ? box->text().trimmed().toLongLong(&ok) : 0;
    return ok && n > 0 ? n : 0;
}

void showNoChapter()
{
    modMainModule::ShowAlert(QString(), -1,
        modMainModule::GetMessageText(QStringLiteral("Editor"), QStringLiteral("ChapterID")), 64,
        modMainModule::ActiveFormTitle);
}

// Names from combo-based parts into PictureFileName; a failure is reported and leaves it empty,
// so that no caller writes under an earlier paste's name.
void nameFrom(const richcontent::PictureNameParts& parts, richcontent::PictureFolderIndex* names = nullptr,
    const std::function<qint64(qint64)>& countChapter = {})
{
    try {
        const qint64 count
            = countChapter ? countChapter(parts.chapterValue) : richcontent::chapterQuestionCount(parts.chapterValue);
        const auto stem = [&](int step) { return richcontent::pictureStem(parts, count, step); };
        const qint64 stamp = richcontent::pictureTimeStamp();
        // With an index, the caller's listing is reused; without one, the images folder is read
        // for this one name.
        modMainModule::PictureFileName = names ? richcontent::freshBaseName(*names, stem, stamp)
                                               : richcontent::freshBaseName(richcontent::picturesFolder(), stem, stamp);
    } catch (const std::exception& e) {
        modMainModule::PictureFileName.clear();
        modMainModule::ReportError(QStringLiteral("ctrlEditor - GetFileName"), e);
    }
}

} // namespace

bool MakeImportPictureName()
{
    return MakeImportPictureName(ImportNameInputs);
}

bool MakeImportPictureName(const ImportPictureInputs& inputs, richcontent::PictureFolderIndex* names)
{
    platform::WaitCursor wait;
    // No chapter: the message is shown, true tells the caller to stop, and PictureFileName is left
    // as it was.
    if (inputs.ChapterID == -1) {
        showNoChapter();
        return true;
    }
    richcontent::PictureNameParts parts;
    parts.boardPosition = inputs.boardPosition;
    parts.classPosition = inputs.classPosition;
    parts.chapterValue = inputs.ChapterID;
    parts.user = modMainModule::CurrentUserIdValue;
    nameFrom(parts, names, inputs.chapterCount);
    return false;
}

QWidget* PictureHost(QWidget* editor)
{
    for (QWidget* w = editor; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (name == QLatin1String("frmQuestionEntry") || name == QLatin1String("frmFlashCard"))
            return w;
    }
    // When neither window is found, the editor's top-level window is used; a null editor gives
    // null.
    return editor ? editor->window() : nullptr;
}

bool MakeEntryPictureName(QWidget* host)
{
    platform::WaitCursor wait;
    // Any host but question entry, flash cards included, gets a name from the time stamp alone.
    // With stamp 1000, stem(0) is "File_1000" and the result is "File_1000_1000"; if that stem is
    // taken, the result is "File_1000_1_1000".
    if (!host || host->objectName() != QLatin1String("frmQuestionEntry")) {
        const QString stamp = QString::number(richcontent::pictureTimeStamp());
        modMainModule::PictureFileName = richcontent::freshBaseName(
            richcontent::picturesFolder(),
            [&](int step) {
                return QStringLiteral("File_") + stamp + (step ? QLatin1Char('_') + QString::number(step) : QString());
            },
            stamp.toLongLong());
        return false;
    }
    richcontent::PictureNameParts parts;
    // Only an unchosen chapter stops here; board and class may be unchosen.
    parts.chapterValue = chosenChapterId(host);
    if (parts.chapterValue == -1) {
        showNoChapter();
        return true;
    }
    parts.boardPosition = listPosition(host, "cboBoard");
    parts.classPosition = listPosition(host, "cboClass");
    parts.withQuestionNumber = true;
    parts.questionNumber = numberIn(host, QStringLiteral("txtQuestionID"));
    parts.user = modMainModule::CurrentUserIdValue;
    nameFrom(parts);
    return false;
}

void NameFromHost(QWidget* host, qint64 chapterValue)
{
    platform::WaitCursor wait;
    richcontent::PictureNameParts parts;
    parts.withQuestionNumber = true;
    parts.user = modMainModule::CurrentUserIdValue;
    const QString name = host ? host->objectName() : QString();
    if (name == QLatin1String("frmQuestionEntry") || name == QLatin1String("frmFlashCard")) {
        parts.chapterValue = chosenChapterId(host);
        parts.boardPosition = listPosition(host, "cboBoard");
        parts.classPosition = listPosition(host, "cboClass");
        parts.questionNumber = numberIn(host,
            name == QLatin1String("frmQuestionEntry") ? QStringLiteral("txtQuestionID")
                                                      : QStringLiteral("txtFlashCardID"));
    } else {
        // These hosts have no board or class lists, so those fields stay blank, the chapter comes
        // from the caller and the question number is written as 0.
        parts.blankBoardAndClass = true;
        parts.chapterValue = chapterValue;
    }
    nameFrom(parts);
}

void MakeInstructionsPictureName()
{
    const QString stamp = QString::number(richcontent::pictureTimeStamp());
    modMainModule::PictureFileName = richcontent::freshBaseName(
        richcontent::picturesFolder(),
        [](int step) {
            // Tries "admin_002", then "admin_002_1", "admin_002_2" and so on; the chosen one is
            // followed by "_" and the stamp.
            return step ? QStringLiteral("admin_002_") + QString::number(step) : QStringLiteral("admin_002");
        },
        stamp.toLongLong());
}

} // namespace modRTBPicExtract
