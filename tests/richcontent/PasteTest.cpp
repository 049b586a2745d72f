/*
 * Tests the rich-content editor's picture handling: how picture file names are built from the
 * question being edited, how pasted RTF has its pictures written to files and replaced by image
 * tags, how keys, the clipboard and the Paste button reach that paste, and how the paint window
 * hands a picture back. The PasteTest fixture sets the shared modMainModule globals and pins the
 * picture clock so every name is predictable, then restores them after each test. Its helpers
 * build RTF text, host windows with question entry's combos, key presses and picture counts.
 * Dialogs are answered by ScriptedDialogs and core::setModalDriver scripts, so each message shown
 * can be counted and read.
 */
#include "LibreOffice.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/UserRights.h"
#include "richcontent/PictureNames.h"
#include "richcontent/RtfPictureExtract.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/frmPaint.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Seconds the pinned picture clock returns in SetUp; it is the last field of every expected name
// below, as in "_admin_1490000000".
constexpr qint64 kStamp = 1490000000;

// Writes the image into the byte array through a QBuffer opened for writing, so a test gets
// encoded file bytes in memory without touching disk.
QByteArray imageBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 32-bit RGB image of one colour, so pixel colours read back from saved files can be compared
// exactly.
QImage filled(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Builds an RTF picture group the way RTF carries binary pictures: \pngblip marks PNG data, \picw
// and \pich give the size, and the PNG bytes follow as hex digits, e.g. pngPict(4, 4, red) gives
// "{\pict\pngblip\picw4\pich4 <hex>}".
QByteArray pngPict(int w, int h, const QColor& colour)
{
    return "{\\pict\\pngblip\\picw" + QByteArray::number(w) + "\\pich" + QByteArray::number(h) + " "
        + imageBytes(filled(w, h, colour), "PNG").toHex() + "}";
}

// Wraps a body in a minimal RTF document: ANSI code page 1252, default font 0, the given font
// table and one paragraph closed by \par; SymbolFontCharacters passes its own table so \f1 to \f3
// exist.
QByteArray rtfDocument(const QByteArray& body, const QByteArray& fonts = "{\\f0\\fswiss\\fcharset0 Arial;}")
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl" + fonts + "}\\pard\\f0 " + body + "\\par}";
}

// The picture files an HTML text names, in order.
QStringList pictureSources(const QString& html)
{
    // The regex is case-insensitive so both SRC and src match, and only double-quoted values are
    // captured; being static, it is compiled once for all calls.
    QStringList sources;
    static const QRegularExpression src(QStringLiteral("SRC=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    for (auto it = src.globalMatch(html); it.hasNext();)
        sources << it.next().captured(1);
    return sources;
}

// Fixture shared by every test below; ProgramTest provides the test folder, and the editor or its
// host window is owned here so TearDown can delete it.
class PasteTest : public ProgramTest
{
protected:
    // Starts each test as user admin with paste mode on, the instructions editor off and no
    // picture name left over from a previous test.
    void SetUp() override
    {
        ProgramTest::SetUp();
        modMainModule::CurrentUserIdValue = QStringLiteral("admin");
        modMainModule::ActiveFormTitle = QStringLiteral("Questions");
        modMainModule::PictureFileName.clear();
        modMainModule::EditorPasteMode = true;
        modMainModule::InstructionsEditorActive = false;
        // Pins the picture clock so names carry the same time stamp however fast the pastes run.
        richcontent::setPictureClock([] { return QDateTime::fromSecsSinceEpoch(kStamp, Qt::UTC); });
        // Pictures are written under db/images of the test folder; the folder is made here because
        // pastes expect it to exist.
        images = folder->file(QStringLiteral("db/images"));
        QDir().mkpath(images);
    }
    // Deletes the widgets first, then clears the modal driver, clock and globals, so no test leaks
    // its state into the next one.
    void TearDown() override
    {
        editor.reset();
        host.reset();
        core::clearModalDriver();
        richcontent::setPictureClock({});
        modMainModule::PictureFileName.clear();
        modMainModule::EditorPasteMode = false;
        modMainModule::InstructionsEditorActive = false;
        modMainModule::CurrentUserIdValue.clear();
        modRTBPicExtract::ImportNameInputs = {};
        ProgramTest::TearDown();
    }

    // Inserts count rows of question type 1 into CC_Question for the chapter id; the name builders
    // count these, e.g. addQuestions(15, 42) yields a count field of 42.
    void addQuestions(qint64 chapter, int count)
    {
        for (int i = 0; i < count; ++i)
            modMainModule::DBConnection->execute(
                QStringLiteral("INSERT INTO CC_Question (ChapterID, QuestionTypeID) VALUES (?, 1)"), { chapter });
    }

    // An editor in a window of the given name, with question entry's combos. The chapter list
    // holds the chapters 30, 20 and 10 in that order.
    ctrlEditor* editorIn(const QString& hostName, int chapterPosition = -1)
    {
        host = std::make_unique<QWidget>();
        host->setObjectName(hostName);
        for (const char* name : { "cboBoard", "cboClass", "cboChapter" }) {
            auto* combo = new QComboBox(host.get());
            combo->setObjectName(QLatin1String(name));
            const char* texts[3] = { "a", "b", "c" };
            for (int i = 0; i < 3; ++i)
                combo->addItem(QLatin1String(texts[i]), qint64(30 - 10 * i));
            combo->setCurrentIndex(-1);
        }
        host->findChild<QComboBox*>(QStringLiteral("cboBoard"))->setCurrentIndex(1);
        host->findChild<QComboBox*>(QStringLiteral("cboClass"))->setCurrentIndex(2);
        // Board and class positions appear in the name as they are, while the chapter's data value
        // is what names the chapter.
        host->findChild<QComboBox*>(QStringLiteral("cboChapter"))->setCurrentIndex(chapterPosition);
        auto* number = new QLineEdit(host.get());
        number->setObjectName(QStringLiteral("txtQuestionID"));
        // txtQuestionID holds 7, which entry names carry as their question number field.
        number->setText(QStringLiteral("7"));
        auto* e = new ctrlEditor(host.get());
        return e;
    }
    // An editor with no parent window, hosted by nothing the name builders recognise; each call
    // replaces the earlier editor.
    ctrlEditor* plainEditor()
    {
        editor = std::make_unique<ctrlEditor>();
        return editor.get();
    }

    // Offers the bytes only as text/rtf, so pasteMimeData must take its RTF path rather than plain
    // text or HTML.
    static void paste(ctrlEditor* e, const QByteArray& rtf)
    {
        QMimeData data;
        data.setData(QStringLiteral("text/rtf"), rtf);
        e->pasteMimeData(&data);
    }
    // Sends press and release synchronously to the design editor itself; text is the typed
    // character and stays empty for shortcuts, and the release matters because Ctrl shortcuts
    // depend on Ctrl being held.
    static void key(ctrlEditor* e, int k, Qt::KeyboardModifiers mods, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(e->designEditor(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(e->designEditor(), &release);
    }
    // Counts image characters fragment by fragment; a fragment's length counts every image in it,
    // so adjacent pictures sharing one format are all counted.
    static int pictureCount(ctrlEditor* e)
    {
        int n = 0;
        for (QTextBlock b = e->designEditor()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    n += it.fragment().length();
        return n;
    }
    // Tries each one-character selection from the start; the cursor's format is that of the
    // character just before position p + 1, i.e. the selected one, so the first image found
    // becomes the editor's selection.
    static void selectFirstPicture(ctrlEditor* e)
    {
        QTextDocument* doc = e->designEditor()->document();
        for (int p = 0; p < doc->characterCount(); ++p) {
            QTextCursor c(doc);
            c.setPosition(p);
            c.setPosition(p + 1, QTextCursor::KeepAnchor);
            if (c.charFormat().isImageFormat()) {
                e->designEditor()->setTextCursor(c);
                return;
            }
        }
        ADD_FAILURE() << "no picture in the document";
    }
    // File names only, not paths, sorted by name; paths are rebuilt from images where a test opens
    // one.
    QStringList imageFiles(const QString& where = {}) const
    {
        return QDir(where.isEmpty() ? images : where).entryList(QDir::Files, QDir::Name);
    }

    // Records each message and file request the code under test makes instead of showing a dialog;
    // tests read them through count(), last(), asked() and texts().
    ScriptedDialogs dialogs;
    QString images;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ctrlEditor> editor;
};

// --- names -------------------------------------------------------------------------------------

TEST_F(PasteTest, NamesFollowTheirFormatWithAFixedClock)
{
    // Forty-two questions in chapter 15, so the import case below carries 42 as its count field.
    addQuestions(15, 42);
    // Each case traced: chapter 15 is written as 16 and 3 as 4, a position of -1 is written as 0,
    // and the user id "../x/y" becomes "_._x_y" in the name. MakeImportPictureName returns false
    // when it builds a name without a message.
    const struct
    {
        const char* label;
        modRTBPicExtract::ImportPictureInputs inputs;
        const char* user;
        const char* expected;
    } cases[] = {
        { "import", { 15, 0, 2, {} }, "admin", "0_2_2_16_42_admin_1490000000" },
        { "nothing chosen, empty chapter", { 3, -1, -1, {} }, "admin", "0_0_0_4_0_admin_1490000000" },
        { "a user id that is no file name", { 3, 0, 0, {} }, "../x/y", "0_0_0_4_0__._x_y_1490000000" },
    };
    for (const auto& c : cases) {
        modMainModule::CurrentUserIdValue = QLatin1String(c.user);
        EXPECT_FALSE(modRTBPicExtract::MakeImportPictureName(c.inputs)) << c.label;
        EXPECT_EQ(modMainModule::PictureFileName, QLatin1String(c.expected)) << c.label;
    }
    EXPECT_EQ(dialogs.count(), 0);

    // An editor of another window: two empty fields and a 0, the chapter value its host set.
    modMainModule::CurrentUserIdValue = QStringLiteral("admin");
    // The plain editor gives "__0_1_0_0_admin_1490000000": two empty fields, then 0, as the
    // comment above says.
    ctrlEditor* e = plainEditor();
    e->GetFileName();
    EXPECT_EQ(modMainModule::PictureFileName, QStringLiteral("__0_1_0_0_admin_1490000000"));
    // Question entry: its board and class positions, its chapter's id and its question number.
    editorIn(QStringLiteral("frmQuestionEntry"), 2)->GetFileName();
    EXPECT_EQ(modMainModule::PictureFileName, QStringLiteral("1_2_2_11_0_7_admin_1490000000"));
}

// A chapter is known by its id, wherever the list shows it: the field after the class names the
// chapter and the next one counts that chapter's questions.
TEST_F(PasteTest, EntryNamesCountTheChosenChapterByItsId)
{
    addQuestions(10, 3);
    addQuestions(20, 5);
    // The three chapters have different question counts, so a count taken by the wrong chapter
    // shows up in the name.
    addQuestions(0, 7); // questions of no chapter: what a position of 0 would have counted
    const struct
    {
        int position;
        const char* expected;
    } cases[] = {
        { 1, "1_2_2_21_5_7_admin_1490000000" }, // chapter 20, second in the list
        { 2, "1_2_2_11_3_7_admin_1490000000" }, // chapter 10, third
        { 0, "1_2_2_31_0_7_admin_1490000000" }, // chapter 30, first, without questions
    };
    // Each pass builds a new host, deleting the editor of the previous pass along with its window.
    for (const auto& c : cases) {
        ctrlEditor* e = editorIn(QStringLiteral("frmQuestionEntry"), c.position);
        // The builder is called on the host window directly and must give the same name the
        // editor's own GetFileName gives below.
        EXPECT_FALSE(modRTBPicExtract::MakeEntryPictureName(host.get())) << c.position;
        EXPECT_EQ(modMainModule::PictureFileName, QLatin1String(c.expected)) << c.position;
        e->GetFileName(); // the editor's own builder counts the same way
        EXPECT_EQ(modMainModule::PictureFileName, QLatin1String(c.expected)) << c.position;
    }
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(PasteTest, NoChapterShowsTheMessageAndPastesNothing)
{
    // A name set beforehand shows that a refused build leaves PictureFileName untouched.
    modMainModule::PictureFileName = QStringLiteral("earlier");
    // A chapter of -1 means none chosen: the builder shows the message and returns true.
    EXPECT_TRUE(modRTBPicExtract::MakeImportPictureName({ -1, 0, 0, {} }));
    EXPECT_EQ(modMainModule::PictureFileName, QStringLiteral("earlier"));
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Please select a chapter before inserting a picture."));

    ctrlEditor* e = editorIn(QStringLiteral("frmQuestionEntry"), -1);
    const QString before = e->Text();
    // A paste into question entry with no chapter chosen changes no text, writes no file and shows
    // the same message again, making two messages in all.
    paste(e, rtfDocument("text " + pngPict(4, 4, Qt::red)));
    EXPECT_EQ(e->Text(), before);
    EXPECT_TRUE(imageFiles().isEmpty());
    EXPECT_EQ(dialogs.count(), 2);
}

TEST_F(PasteTest, NamesAreFreshEvenWithinOneSecond)
{
    addQuestions(15, 42);
    // An earlier picture of the same stem, time-stamped: the count field moves on.
    QFile earlier(images + QStringLiteral("/0_2_2_16_42_admin_1490000000_0.bmp"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    modRTBPicExtract::MakeImportPictureName({ 15, 0, 2, {} });
    EXPECT_EQ(modMainModule::PictureFileName, QStringLiteral("0_2_2_16_43_admin_1490000000"));

    // Two bare pictures and two conversions in the same second, in an editor and in the
    // instructions: four files, none overwritten.
    ctrlEditor* e = plainEditor();
    // Two bare pictures pasted in the same pinned second must still get two different files.
    e->PastePicture(filled(5, 5, Qt::red));
    e->PastePicture(filled(6, 6, Qt::blue));
    // With the instructions editor active the RTF pastes are named differently; both names begin
    // "admin_002", as checked at the end.
    modMainModule::InstructionsEditorActive = true;
    paste(e, rtfDocument(pngPict(7, 7, Qt::green)));
    paste(e, rtfDocument(pngPict(8, 8, Qt::yellow)));
    const QStringList sources = pictureSources(e->Text());
    ASSERT_EQ(sources.size(), 4);
    // Four distinct paths in a set prove no file name was reused.
    EXPECT_EQ(QSet<QString>(sources.begin(), sources.end()).size(), 4);
    const int sizes[] = { 5, 6, 7, 8 };
    for (int i = 0; i < 4; ++i) {
        // Each source's size matches the order pasted, 5 to 8 pixels, so no later picture
        // overwrote an earlier file.
        EXPECT_EQ(QImage(sources[i]).size(), QSize(sizes[i], sizes[i])) << sources[i].toStdString();
        EXPECT_TRUE(sources[i].startsWith(images + QLatin1Char('/')));
    }
    EXPECT_TRUE(QFileInfo(sources[2]).fileName().startsWith(QStringLiteral("admin_002")));
    EXPECT_TRUE(QFileInfo(sources[3]).fileName().startsWith(QStringLiteral("admin_002")));
}

TEST_F(PasteTest, PicturesLandBesideADatabaseElsewhere)
{
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("images"));
    // Moves the picture folder outside the test folder; both a bare picture and an RTF picture
    // must land there, and none in the default images folder.
    modMainModule::QuestionImagePath = other;
    ctrlEditor* e = plainEditor();
    e->PastePicture(filled(5, 5, Qt::red));
    paste(e, rtfDocument(pngPict(3, 3, Qt::blue)));
    EXPECT_EQ(imageFiles(other).size(), 2);
    EXPECT_TRUE(imageFiles().isEmpty());

    // The paint window offers the same folder; the picture saved there comes back.
    QString offered;
    // The paint dialog is scripted: its Save As request is answered with a .gif in the other
    // folder named after InitialPictureFile, and the initial path the dialog offered is recorded.
    // A failing ASSERT inside this lambda only returns from the lambda.
    core::setModalDriver([&](QDialog& d) {
        auto* paint = qobject_cast<frmPaint*>(&d);
        ASSERT_NE(paint, nullptr);
        ScriptedDialogs inner;
        inner.choosePath(other + QLatin1Char('/') + paint->InitialPictureFile + QStringLiteral(".gif"));
        paint->mnuSaveAs_Click();
        ASSERT_GE(inner.count(), 1);
        offered = inner.asked()[0].initial;
    });
    // With the caret at the end and nothing selected, the painted picture is added as a third one
    // rather than replacing one.
    e->designEditor()->moveCursor(QTextCursor::End);
    e->OpenMSpaint();
    EXPECT_TRUE(offered.startsWith(other + QLatin1Char('/'))) << offered.toStdString();
    EXPECT_EQ(imageFiles(other).size(), 3);
    EXPECT_EQ(pictureSources(e->Text()).size(), 3);
    EXPECT_TRUE(pictureSources(e->Text()).last().startsWith(other + QLatin1Char('/')));
}

// --- conversion --------------------------------------------------------------------------------

TEST_F(PasteTest, PicturesOfTheRtfBecomeFilesAndTags)
{
    // The first picture as a word processor writes it: its PNG, and a metafile for older readers.
    const QByteArray rtf = rtfDocument("Before {\\*\\shppict" + pngPict(10, 8, Qt::red)
        + "}{\\nonshppict{\\pict\\wmetafile8\\picw10\\pich8 0100090000}} middle " + pngPict(20, 6, Qt::blue)
        + " after");
    // The first picture appears twice, as the PNG in \shppict and a metafile in \nonshppict; only
    // the PNG becomes a file, so two pictures come out, not three.
    ctrlEditor* e = plainEditor();
    paste(e, rtf);
    const QString text = e->Text();
    const QStringList sources = pictureSources(text);
    ASSERT_EQ(sources.size(), 2) << text.toStdString();
    EXPECT_EQ(QImage(sources[0]).size(), QSize(10, 8));
    EXPECT_EQ(QImage(sources[1]).size(), QSize(20, 6));
    EXPECT_EQ(QImage(sources[1]).pixelColor(3, 3), QColor(Qt::blue));
    // Suffixes _0 and _1 number the pictures within one paste, and files are saved as .bmp
    // whatever format the RTF carried.
    EXPECT_TRUE(sources[0].endsWith(QStringLiteral("_0.bmp")));
    EXPECT_TRUE(sources[1].endsWith(QStringLiteral("_1.bmp")));
    EXPECT_TRUE(text.contains(QStringLiteral("Before")) && text.contains(QStringLiteral("after")));
    EXPECT_EQ(pictureCount(e), 2);
    EXPECT_EQ(imageFiles().size(), 2);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(PasteTest, PicturesItCannotReadAreReportedAndLeftOut)
{
    // A device-independent bitmap is read; a metafile alone is not, and gets no tag.
    const QByteArray bmp = imageBytes(filled(9, 4, Qt::green), "BMP");
    const QByteArray rtf = rtfDocument("a {\\pict\\dibitmap0\\picw9\\pich4 " + bmp.mid(14).toHex()
        + "} b {\\pict\\emfblip\\picw5\\pich5 0100000000} c");
    ctrlEditor* e = plainEditor();
    paste(e, rtf);
    const QStringList sources = pictureSources(e->Text());
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(QImage(sources[0]).size(), QSize(9, 4));
    EXPECT_EQ(imageFiles().size(), 1);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("EMF"))) << dialogs.last().text.toStdString();
}

// A picture that cannot be written (a full disk, a read-only share) is not pasted silently: the
// message names the folder and the cause, for a bitmap alone and for a picture of pasted text.
TEST_F(PasteTest, PicturesThatCannotBeSavedAreReportedWithTheirFolder)
{
    // Root writes into any folder: an immutable folder refuses it too. Where the file system keeps
    // no such flag, a file standing in the folder's place refuses every picture.
    const bool root = geteuid() == 0;
    bool immutable = false;
    // Locks or unlocks the images folder. A non-root user loses write permission; for root, chattr
    // +i is tried and, failing that, the folder is replaced by an empty file of the same name. The
    // immutable flag records which was done, so unlocking undoes the matching step.
    auto lock = [&](bool locked) {
        if (!root)
            return QFile::setPermissions(images,
                locked ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (locked) {
            immutable = QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), images }) == 0;
            if (immutable)
                return true;
            QFile stand(images);
            return QDir(images).removeRecursively() && stand.open(QIODevice::WriteOnly);
        }
        if (immutable)
            return QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), images }) == 0;
        // Restores the folder if a file stands in its place; a folder that is already a directory
        // counts as restored.
        return QFileInfo(images).isDir() || (QFile::remove(images) && QDir().mkpath(images));
    };
    ASSERT_TRUE(lock(true));
    // The scope guard unlocks even when an ASSERT ends the test early; unlocking a second time
    // after the explicit call finds the folder already restored.
    const auto unlock = qScopeGuard([&] { lock(false); });

    ctrlEditor* e = plainEditor();
    QMimeData bitmap;
    bitmap.setImageData(filled(5, 5, Qt::red));
    // The bitmap paste still reports the data as handled although its picture could not be saved.
    EXPECT_TRUE(e->pasteMimeData(&bitmap));
    paste(e, rtfDocument("Before " + pngPict(4, 4, Qt::blue) + " after"));
    const QString text = e->Text();
    // Unlocked before the checks so imageFiles reads a real, writable folder again.
    lock(false);

    EXPECT_TRUE(imageFiles().isEmpty());
    EXPECT_EQ(pictureCount(e), 0);
    EXPECT_TRUE(pictureSources(text).isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Before")) && text.contains(QStringLiteral("after")));
    // Two messages, one for the bitmap and one for the RTF picture, each naming the folder in
    // native separators and a cause in brackets, and neither calling it unreadable.
    ASSERT_EQ(dialogs.count(), 2) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    for (const dialogs::Request& r : dialogs.asked()) {
        SCOPED_TRACE(r.text.toStdString());
        EXPECT_TRUE(r.text.startsWith(QStringLiteral("The picture could not be saved in the folder \"")
            + QDir::toNativeSeparators(images) + QStringLiteral("\" (")));
        EXPECT_TRUE(r.text.contains(QStringLiteral(") and was not pasted.")));
        EXPECT_FALSE(r.text.contains(QStringLiteral("could not be read")));
        EXPECT_FALSE(r.text.contains(QStringLiteral("PNG")));
    }
}

TEST_F(PasteTest, SymbolFontCharacters)
{
    // Font 1 is Symbol with charset 2, whose characters must become Unicode entities; Tahoma is a
    // Western font keeping its own letters; Shruti must be replaced.
    const QByteArray fonts = "{\\f0\\fswiss\\fcharset0 DejaVu Sans;}{\\f1\\ftech\\fcharset2 Symbol;}"
                             "{\\f2\\fswiss\\fcharset0 Tahoma;}{\\f3\\fcharset0 Shruti;}";
    const struct
    {
        // Each case gives a text that must appear and one that must not, either of which may be
        // null.
        const char* label;
        QByteArray body;
        const char* present;
        const char* absent;
    } cases[] = {
        { "infinity", "{\\f1 \\'a5}", "&#8734;", nullptr },
        { "alpha beside DejaVu", "{\\f1 a}", nullptr, "&#916;" },
        { "Delta", "{\\f1 D}", "&#916;", nullptr },
        { "upsilon with hook", "{\\f1 \\'a1}", "&#978;", "&#978<" },
        { "Western Tahoma keeps its letters", "{\\f2 caf\\'e9}", "&eacute;", "&#8968;" },
        { "Shruti", "{\\f3 text}", "Arial Unicode MS", "Shruti" },
        { "single spaces wrap, runs stay", "{\\f0 one two  three}", "one two&nbsp;&nbsp;three", "one&nbsp;two" },
    };
    for (const auto& c : cases) {
        const auto result = modRTBPicExtract::RTFWithPicturesToHTML(rtfDocument(c.body, fonts));
        if (c.present) {
            EXPECT_TRUE(result.HTML.contains(QLatin1String(c.present))) << c.label << ": " << result.HTML.toStdString();
        }
        if (c.absent) {
            EXPECT_FALSE(result.HTML.contains(QLatin1String(c.absent))) << c.label << ": " << result.HTML.toStdString();
        }
    }
}

// A document with a picture, as LibreOffice writes it as RTF (and so as it puts it on the clipboard).
TEST_F(PasteTest, WordProcessorDocumentKeepsTextAndPicture)
{
    QTemporaryDir dir;
    const QByteArray png = imageBytes(filled(40, 30, QColor(200, 30, 30)), "PNG");
    // A flat ODF text document with the PNG embedded as base64 in a frame anchored as a character,
    // so LibreOffice's RTF export puts the picture inside the sentence.
    const QByteArray document = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
<text:p>Look at the figure <draw:frame draw:name="f1" text:anchor-type="as-char" svg:width="0.4in" svg:height="0.3in"><draw:image><office:binary-data>)"
        + png.toBase64() + R"(</office:binary-data></draw:image></draw:frame> and answer.</text:p>
</office:text></office:body></office:document>
)";
    QFile source(dir.filePath(QStringLiteral("figure.fodt")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(document);
    source.close();
    QString error;
    // convertWithLibreOffice returns the RTF path, or an empty path with error filled in.
    const QString rtfPath = convertWithLibreOffice(source.fileName(), QStringLiteral("rtf"), dir.path(), &error);
    ASSERT_FALSE(rtfPath.isEmpty()) << error.toStdString();
    QFile rtf(rtfPath);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    ctrlEditor* e = plainEditor();
    paste(e, rtf.readAll());
    const QString text = e->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Look at the figure"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("answer."))) << text.toStdString();
    const QStringList sources = pictureSources(text);
    ASSERT_EQ(sources.size(), 1) << text.toStdString();
    const QImage back(sources[0]);
    EXPECT_EQ(back.size(), QSize(40, 30));
    // Size and the colour at the centre show the picture survived LibreOffice's export and our
    // import unchanged.
    EXPECT_EQ(back.pixelColor(20, 15), QColor(200, 30, 30));
}

// --- keys and the clipboard ---------------------------------------------------------------------

TEST_F(PasteTest, CtrlShortcutsActOnlyWhileCtrlIsHeld)
{
    ctrlEditor* e = plainEditor();
    // Ctrl+D inserts a degree sign.
    key(e, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(e->BodyText(), QStringLiteral("\u00B0"));
    // Ctrl pressed and released alone arms nothing.
    key(e, Qt::Key_Control, Qt::ControlModifier);
    key(e, Qt::Key_D, Qt::NoModifier, QStringLiteral("D"));
    EXPECT_EQ(e->BodyText(), QStringLiteral("\u00B0D"));

    int saves = 0;
    // Ctrl+S emits CTRLS once; the plain s after it is typed, not taken as a second save.
    QObject::connect(e, &ctrlEditor::CTRLS, [&] { ++saves; });
    key(e, Qt::Key_S, Qt::ControlModifier);
    key(e, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(e->BodyText(), QStringLiteral("\u00B0Ds"));

    // Traced: text is now "°Ds", so "2" sits at index 3 and "3" at index 4. The first Ctrl+= makes
    // "2" superscript and the second turns it off; position 4 reads the format of "2" and position
    // 5 that of "3".
    key(e, Qt::Key_Equal, Qt::ControlModifier);
    key(e, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    key(e, Qt::Key_Equal, Qt::ControlModifier);
    key(e, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QTextCursor c(e->designEditor()->document());
    c.setPosition(4);
    EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    c.setPosition(5);
    EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
}

TEST_F(PasteTest, CtrlVPastesAndLeavesTheClipboardAlone)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ctrlEditor* e = plainEditor();
    // Plain text on the clipboard is pasted by Ctrl+V, and the clipboard still holds it
    // afterwards.
    clipboard->setText(QStringLiteral("plain words"));
    key(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->BodyText(), QStringLiteral("plain words"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("plain words"));

    // A picture alone: one file, one picture.
    clipboard->setImage(filled(12, 9, Qt::magenta));
    key(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pictureCount(e), 1);
    ASSERT_EQ(imageFiles().size(), 1);
    EXPECT_EQ(QImage(images + QLatin1Char('/') + imageFiles()[0]).size(), QSize(12, 9));
    EXPECT_FALSE(clipboard->image().isNull());
    // No picture offered: nothing written, nothing inserted (no earlier picture saved again).
    e->PastePicture(QImage());
    EXPECT_EQ(pictureCount(e), 1);
    EXPECT_EQ(imageFiles().size(), 1);

    // Over a selected picture nothing is pasted, by any way in.
    selectFirstPicture(e);
    const QString before = e->Text();
    key(e, Qt::Key_V, Qt::ControlModifier);
    clipboard->setText(QStringLiteral("more"));
    e->imgActionOver_Click(ctrlEditor::BtnPaste);
    EXPECT_EQ(e->Text(), before);
    EXPECT_EQ(imageFiles().size(), 1);

    // The Paste button goes through the same paste.
    e->designEditor()->moveCursor(QTextCursor::End);
    e->imgActionOver_Click(ctrlEditor::BtnPaste);
    EXPECT_TRUE(e->BodyText().endsWith(QStringLiteral("more")));
}

TEST_F(PasteTest, OtherProgramsHtmlGoesThroughOurReader)
{
    ctrlEditor* e = plainEditor();
    QMimeData data;
    // HTML in a word processor's style: <b> must become <STRONG>, the o:p tags must be dropped,
    // and an image's Windows path must be rewritten into the images folder by its file name.
    data.setHtml(QStringLiteral("<html><body><p class=MsoNormal>One <b>bold</b><o:p></o:p></p>"
                                "<img src='C:\\Data\\db\\images\\old.bmp'></body></html>"));
    EXPECT_TRUE(e->pasteMimeData(&data));
    const QString text = e->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("<STRONG>bold</STRONG>"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("o:p")));
    EXPECT_TRUE(text.contains(images + QStringLiteral("/old.bmp"))) << text.toStdString();
}

// --- the paint hand-off --------------------------------------------------------------------------

TEST_F(PasteTest, PaintedPictureReplacesTheSelectedOneAndShowsItsNewPixels)
{
    const QString path = images + QStringLiteral("/drawing.bmp");
    ASSERT_TRUE(filled(30, 20, Qt::red).save(path));
    ctrlEditor* e = plainEditor();
    // A red picture inside text; showing and grabbing the editor makes the document hold the red
    // image before paint runs.
    e->setText(QStringLiteral("<P>x <IMG align=absMiddle src=\"%1\"> y</P>").arg(path));
    e->resize(600, 300);
    e->show();
    e->designEditor()->grab(); // shown once: the document holds the red picture

    // The scripted paint window paints the picture blue, saves it under the same name.
    QString opened;
    // The scripted paint window repaints the file blue at a new size under the same path, sets
    // PictureFileName to it and accepts.
    core::setModalDriver([&](QDialog& d) {
        opened = qobject_cast<frmPaint*>(&d)->InitialPictureFile;
        filled(40, 25, Qt::blue).save(path);
        modMainModule::PictureFileName = path;
        d.accept();
    });
    selectFirstPicture(e);
    e->imgActionOver_Click(ctrlEditor::BtnMSPaint);
    EXPECT_EQ(opened, path);
    EXPECT_EQ(pictureSources(e->Text()), QStringList { path });
    EXPECT_EQ(pictureCount(e), 1);
    // Every pixel of a fresh grab is searched: blue present and red absent proves the editor
    // reloaded the file rather than showing its earlier copy.
    const QImage shown = e->designEditor()->grab().toImage();
    bool blue = false, red = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            blue = blue || shown.pixelColor(x, y) == QColor(Qt::blue);
            red = red || shown.pixelColor(x, y) == QColor(Qt::red);
        }
    EXPECT_TRUE(blue);
    EXPECT_FALSE(red);

    // A new picture saved elsewhere replaces nothing and is put at the caret.
    const QString other = images + QStringLiteral("/other.gif");
    // A paint result saved under another name, with the caret at the end, is added after the
    // existing picture and replaces nothing.
    core::setModalDriver([&](QDialog& d) {
        filled(10, 10, Qt::green).save(other);
        modMainModule::PictureFileName = other;
        d.accept();
    });
    e->designEditor()->moveCursor(QTextCursor::End);
    e->imgActionOver_Click(ctrlEditor::BtnMSPaint);
    EXPECT_EQ(pictureSources(e->Text()), (QStringList { path, other }));

    // Closed without saving: nothing inserted.
    core::setModalDriver([&](QDialog& d) { d.reject(); });
    const QString before = e->Text();
    selectFirstPicture(e);
    e->imgActionOver_Click(ctrlEditor::BtnMSPaint);
    e->designEditor()->moveCursor(QTextCursor::End);
    e->imgActionOver_Click(ctrlEditor::BtnMSPaint);
    EXPECT_EQ(e->Text(), before);
}

} // namespace
