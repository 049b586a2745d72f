// The slide import window: slides of a presentation that LibreOffice writes from a flat
// presentation made here, stored as flash cards with their media files.

#include "ConversionCache.h"
#include "ImportTestSupport.h"

#include "core/Scrambler.h"
#include "core/Texts.h"
#include "import/RegisterImportForms.h"
#include "import/SlideTransfer.h"
#include "import/frmImportPPT.h"
#include "import/modExtractData.h"
#include "platform/IniFile.h"
#include "platform/PptxReader.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <zip.h>

namespace {

// Four titles, one per slide: fodp() writes each as a page, and the first test expects exactly
// four cards whose texts follow this order.
const QStringList kSlides { "Newton's first law", "Force & mass", "Acceleration", "Momentum" };

// Builds a flat presentation document as one XML string: a fixed header, one draw:page per title,
// then the closing tags.
QString fodp()
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:body><office:presentation>");
    // Each page is named page%1 with the 1-based number, and its text is the title followed by a
    // span "run %1". For i = 1 this gives page2 holding "Force &amp; mass <span>run 2</span>".
    // toHtmlEscaped keeps "&" from breaking the XML.
    for (int i = 0; i < kSlides.size(); ++i)
        xml += QStringLiteral("<draw:page draw:name=\"page%1\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" "
                              "svg:width=\"20cm\" svg:height=\"4cm\"><draw:text-box><text:p>%2 <text:span>run "
                              "%1</text:span></text:p></draw:text-box></draw:frame></draw:page>")
                   .arg(i + 1)
                   .arg(kSlides.at(i).toHtmlEscaped());
    return xml + QStringLiteral("</office:presentation></office:body></office:document>\n");
}

// The converted presentation and the conversion's error text; SetUp refuses to run a test unless
// error is empty.
struct Deck
{
    QString path;
    QString error;
};

const Deck& deck()
{
    // A static local, so the lambda runs only on the first call of deck() in the process and every
    // later test reuses the same converted file.
    static const Deck d = [] {
        const ConversionCache c = convertOnceWithLibreOffice(QStringLiteral("ql-slide-fixtures"),
            { { QStringLiteral("slides.fodp"), fodp().toUtf8() } },
            QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"));
        // The path assumes the converted file keeps the input's base name, slides, with a .pptx
        // extension.
        return Deck { c.folder + QStringLiteral("/slides.pptx"), c.error };
    }();
    return d;
}

// Reads one member whole into a buffer sized from zip_stat. It returns an empty array when the
// member is absent or cannot be opened, and reverseSlideParts treats empty as failure.
QByteArray readMember(zip_t* z, const char* name)
{
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0)
        return {};
    QByteArray bytes(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f)
        return {};
    zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    return bytes;
}

// Renames the slide parts in reverse (slide1.xml <-> slide4.xml, ...), the presentation's
// relationships following them, so that the part names run against the presentation order.
bool reverseSlideParts(const QString& path, int slides)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z)
        return false;
    QByteArray rels = readMember(z, "ppt/_rels/presentation.xml.rels");
    // Two passes through placeholders, so no name is renamed twice. With 4 slides, slide1 becomes
    // #1# and then slide4, and slide4 becomes #4# and then slide1. A single pass would turn slide1
    // into slide4 and later turn that back into slide1.
    for (int i = 1; i <= slides; ++i)
        rels.replace(
            QStringLiteral("slides/slide%1.xml").arg(i).toUtf8(), QStringLiteral("slides/#%1#").arg(i).toUtf8());
    for (int i = 1; i <= slides; ++i)
        rels.replace(QStringLiteral("slides/#%1#").arg(i).toUtf8(),
            QStringLiteral("slides/slide%1.xml").arg(slides + 1 - i).toUtf8());
    // An empty rels array means readMember failed, so nothing is renamed.
    bool ok = !rels.isEmpty();
    // Every slide member first gets a tmp name because libzip refuses a rename onto a name already
    // in the archive. Renaming slide1 straight to slide4 would fail while slide4 still exists.
    for (int i = 1; i <= slides && ok; ++i) {
        const zip_int64_t index = zip_name_locate(z, QStringLiteral("ppt/slides/slide%1.xml").arg(i).toUtf8(), 0);
        ok = index >= 0
            && zip_file_rename(z, zip_uint64_t(index), QStringLiteral("ppt/slides/tmp%1.xml").arg(i).toUtf8(), 0) == 0;
    }
    // Second pass: tmp i becomes slide (slides + 1 − i), so with 4 slides tmp1 becomes slide4 and
    // tmp4 becomes slide1.
    for (int i = 1; i <= slides && ok; ++i) {
        const zip_int64_t index = zip_name_locate(z, QStringLiteral("ppt/slides/tmp%1.xml").arg(i).toUtf8(), 0);
        ok = index >= 0
            && zip_file_rename(
                   z, zip_uint64_t(index), QStringLiteral("ppt/slides/slide%1.xml").arg(slides + 1 - i).toUtf8(), 0)
                == 0;
    }
    // With freep 0, zip_source_buffer reads rels in place, so rels must stay alive until
    // zip_close. It does, being local until the return.
    zip_source_t* src = ok ? zip_source_buffer(z, rels.constData(), zip_uint64_t(rels.size()), 0) : nullptr;
    ok = ok && src && zip_file_add(z, "ppt/_rels/presentation.xml.rels", src, ZIP_FL_OVERWRITE) >= 0;
    // zip_close writes the renames and the replaced relationships and frees the archive; both
    // zip_close and every earlier step must succeed.
    return zip_close(z) == 0 && ok;
}

// Creates or truncates a file holding bytes. A failed open ends only touch, as gtest's fatal
// assertions return from the current function.
void touch(const QString& path, const QByteArray& bytes = "data")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace

class SlideImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Every test needs the converted presentation, so a failed conversion stops each test here
        // with the converter's error.
        ASSERT_TRUE(deck().error.isEmpty()) << deck().error.toStdString();
        presentation = folder->file(QStringLiteral("slides.pptx"));
        // QFile::copy does not overwrite, so any earlier copy is removed first. Each test gets a
        // fresh copy because some tests rewrite it.
        QFile::remove(presentation);
        ASSERT_TRUE(QFile::copy(deck().path, presentation));
        // Owner write permission lets the libzip edits in the tests rewrite the copy.
        QFile::setPermissions(presentation, QFile::ReadOwner | QFile::WriteOwner);
        // Chapter 5 under subject 3, number 1.5; the tests choose it in the window as "1.5) Half
        // way" under Drawing.
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                            "VALUES (5, 3, 1.5, 'Half way')"));
        // Imported media are copied into db/media; the media test reads phy_c1_5s002.mp3 back from
        // there.
        QDir().mkpath(folder->file(QStringLiteral("db/media")));
    }

    void TearDown() override
    {
        // Unloading gives the next test a newly built window.
        Forms::unload(QStringLiteral("frmImportPPT"));
        ImportTest::TearDown();
    }

    frmImportPPT* window(const QString& subject = QStringLiteral("Drawing"), const QString& chapter = QString())
    {
        // Only the first call builds and sets up the window. Later calls reuse the loaded window
        // and ignore both arguments.
        if (!Forms::isLoaded(QStringLiteral("frmImportPPT"))) {
            auto* w = new frmImportPPT;
            choose(w->cboBoard(), QStringLiteral("CBSE"));
            w->cboBoard_Click();
            choose(w->cboClass(), QStringLiteral("Class X"));
            w->cboClass_Click();
            choose(w->cboSubject(), subject);
            w->cboSubject_Click();
            if (!chapter.isEmpty())
                choose(w->cboChapter(), chapter);
        }
        // The new window is not kept here; it is fetched through Forms::find, the same path later
        // calls take.
        return static_cast<frmImportPPT*>(Forms::find(QStringLiteral("frmImportPPT")));
    }

    // Import pressed on the file, the confirmation answered `answer`; the messages shown.
    QStringList importFile(const QString& path, int answer = 1)
    {
        frmImportPPT* w = window();
        w->txtPPTFile()->setText(path);
        // Clearing first leaves only this import's messages. The queued answer replies to the
        // confirmation: 1 goes on, and 2 gives "Operation aborted." in RefusalsStoreNothing.
        dialogs->clear();
        dialogs->answer(answer);
        w->lblImport_Click();
        return messages();
    }

    QList<QVariant> column(const QString& sql)
    {
        // Collects column 0 of every row, in the order the query returns them.
        QList<QVariant> out;
        db::Statement st(conn(), sql);
        while (st.step())
            out << st.value(0);
        return out;
    }

    // This test's own copy of the converted presentation, in the test folder.
    QString presentation;
};

// The slide parts renamed against the presentation's order: the cards still follow that order.
TEST_F(SlideImportTest, SlidesBecomeCardsInPresentationOrder)
{
    // After this call the part named slide1.xml holds the fourth slide, so the expected order can
    // only come from the presentation's own list.
    ASSERT_TRUE(reverseSlideParts(presentation, 4));
    window(QStringLiteral("Drawing"));
    // Chapter 6 is added after the window has loaded, so the subject click is repeated before "2)
    // Sketching" can be chosen.
    exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                        "VALUES (6, 3, 2, 'Sketching')"));
    window()->cboSubject_Click();
    choose(window()->cboChapter(), QStringLiteral("2) Sketching"));
    const QStringList shown = importFile(presentation);
    EXPECT_EQ(shown, QStringList { QStringLiteral("Import completed successfully.") });

    db::Statement st(conn(),
        QStringLiteral("SELECT ChapterID, Sequence, FlashCardText, MMFileName, dataSyncState FROM CC_FlashCard "
                       "ORDER BY Sequence"));
    int i = 0;
    while (st.step()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(st.value(0).toLongLong(), 6);
        // Sequence i + 1 carries slide i's text, which shows that the cards follow the
        // presentation order, not the part names.
        EXPECT_EQ(st.value(1).toInt(), i + 1);
        EXPECT_EQ(modMainModule::DecryptText(st.value(2).toString(), 1),
            QStringLiteral("<P>%1 run %2</P>").arg(kSlides.at(i).toHtmlEscaped()).arg(i + 1));
        // Media search off: a single blank.
        EXPECT_EQ(st.value(3).toString(), QStringLiteral(" "));
        // Every imported card is expected to be stored with dataSyncState 1.
        EXPECT_EQ(st.value(4).toInt(), 1);
        ++i;
    }
    EXPECT_EQ(i, 4);
}

// Media files go with slides by their place in the lower-cased, sorted listing of the folder.
TEST_F(SlideImportTest, MediaFilesFollowTheSortedListing)
{
    const QString media = folder->file(QStringLiteral("media-src"));
    QDir().mkpath(media);
    // Lower-cased and sorted, the listing is a.wav, b.mp3, c.mp3. Slides 1–3 get them in that
    // order, and slide 4 has none, so it stores " ".
    touch(media + QStringLiteral("/B.mp3"), "bee");
    touch(media + QStringLiteral("/a.wav"), "ay");
    touch(media + QStringLiteral("/c.mp3"), "sea");
    frmImportPPT* w = window(QStringLiteral("Drawing"), QStringLiteral("1.5) Half way"));
    // Ticking media search shows the path frame; lblMediaPath_Click then takes the path queued by
    // choosePath.
    w->chkMediaFile()->click();
    EXPECT_TRUE(w->fraSelectMediaPath()->isVisibleTo(w));
    dialogs->choosePath(media);
    w->lblMediaPath_Click();
    w->txtExtraPrefix()->setText(QStringLiteral("phy"));
    EXPECT_EQ(importFile(presentation), QStringList { QStringLiteral("Import completed successfully.") });
    // Each name is prefix + "_c" + the chapter number with "_" for "." + "s" + the three-digit
    // slide number + the source extension.
    EXPECT_EQ(column(QStringLiteral("SELECT MMFileName FROM CC_FlashCard ORDER BY Sequence")),
        (QList<QVariant> { QStringLiteral("phy_c1_5s001.wav"), QStringLiteral("phy_c1_5s002.mp3"),
            QStringLiteral("phy_c1_5s003.mp3"), QStringLiteral(" ") }));
    QFile copied(folder->file(QStringLiteral("db/media/phy_c1_5s002.mp3")));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // Slide 2's file came from B.mp3, so its bytes are "bee": the content is copied under the new
    // name.
    EXPECT_EQ(copied.readAll(), QByteArray("bee"));
}

// What stops an import before any card: each case its message, nothing stored.
TEST_F(SlideImportTest, RefusalsStoreNothing)
{
    // A valid presentation under a .ppt name, so its refusal can only come from the file name.
    const QString ppt = folder->file(QStringLiteral("old.ppt"));
    QFile::copy(presentation, ppt);
    const QString notZip = folder->file(QStringLiteral("text.pptx"));
    touch(notZip, "not a presentation");
    const QString damaged = folder->file(QStringLiteral("damaged.pptx"));
    QFile::copy(presentation, damaged);
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(damaged).constData(), 0, &err);
        ASSERT_NE(z, nullptr);
        // static keeps the buffer alive until zip_close, since libzip reads it in place; sizeof −
        // 1 drops the terminating NUL. The slide is cut off inside its elements, so the reader
        // reports slide 2.
        static const char broken[] = "<p:sld><p:cSld>";
        zip_source_t* src = zip_source_buffer(z, broken, sizeof broken - 1, 0);
        ASSERT_GE(zip_file_add(z, "ppt/slides/slide2.xml", src, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    // The window opens without a chapter, so the first import meets this message.
    const QString noChapter = modMainModule::GetMessageText(QStringLiteral("common"), QStringLiteral("no_chapter"));

    // No chapter: its message before the file is looked at.
    EXPECT_EQ(importFile(folder->file(QStringLiteral("missing.pptx"))), QStringList { noChapter });
    choose(window()->cboChapter(), QStringLiteral("1.5) Half way"));

    const struct
    {
        QString path;
        QString prefix;
        int answer;
        QString first;
    } cases[] = {
        { presentation, QString(), 2, QStringLiteral("Operation aborted.") },
        { presentation, QStringLiteral("../x"), 1, QStringLiteral("The extra prefix may hold letters") },
        { ppt, QString(), 1,
            QStringLiteral("This file cannot be read: only PowerPoint presentations saved as \".pptx\"") },
        { notZip, QString(), 1, QStringLiteral("321: \r\n'") },
        { damaged, QString(), 1, QStringLiteral("321: \r\nSlide 2 of '") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + c.prefix.toStdString());
        // Setting the prefix for every case clears the "../x" of the second case before the cases
        // after it.
        window()->txtExtraPrefix()->setText(c.prefix);
        const QStringList shown = importFile(c.path, c.answer);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.first().startsWith(c.first)) << shown.join('|').toStdString();
        // Checked after each case: none of these refusals stores a card.
        EXPECT_EQ(count(QStringLiteral("CC_FlashCard")), 0);
    }
}

// A failure at the third card: two cards whole, no third, and the message names slide 3.
TEST_F(SlideImportTest, StorageFailureKeepsEarlierCards)
{
    // The trigger aborts only the insert with Sequence 3, so slides 1 and 2 are stored before it
    // fails.
    exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON CC_FlashCard WHEN NEW.Sequence = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    window(QStringLiteral("Drawing"), QStringLiteral("1.5) Half way"));
    const QStringList shown = importFile(presentation);
    // Cards 1 and 2 survive the failure, so each card is stored on its own rather than in one
    // transaction that would be rolled back.
    EXPECT_EQ(
        column(QStringLiteral("SELECT Sequence FROM CC_FlashCard ORDER BY Sequence")), (QList<QVariant> { 1, 2 }));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("disk trouble")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Slide 3")));
    EXPECT_EQ(shown.last(), QStringLiteral("Operation aborted."));
}

TEST_F(SlideImportTest, MediaNamesAndImageNames)
{
    const QString media = folder->file(QStringLiteral("db/media"));
    for (const char* taken : { "c1s001.mp3", "c1_2s001.mp3", "c1.mp3", "c1_3.mp3", "c1_4.mp3", "x.wav", "x_0.wav" })
        touch(media + QLatin1Char('/') + QLatin1String(taken));
    frmImportPPT* w = window();
    // A free name is itself; else the stem (before the first "." and its first "_") with the
    // extension, then "_k" from the digit after that "_" plus 1 (0 without one).
    const struct
    {
        const char* name;
        const char* free;
    } names[] = {
        { "new.mp3", "new.mp3" },
        { "c1_2s001.mp3", "c1_5.mp3" },
        { "x.wav", "x_1.wav" },
        { "c1.mp3", "c1_0.mp3" },
        { "c1s001.mp3", "c1s001_0.mp3" },
    };
    // Worked case: the stem of c1_2s001.mp3 is c1, and the digit after "_" is 2, so the count
    // starts at 3. c1_3 and c1_4 are taken, which gives c1_5.mp3. For x.wav there is no digit, so
    // x_0 comes first; it is taken, so the result is x_1.wav.
    for (const auto& n : names)
        EXPECT_EQ(w->NextFreeMediaName(QLatin1String(n.name)), QLatin1String(n.free)) << n.name;

    // Seven files exist, so position 8 gives an empty string.
    EXPECT_EQ(w->GetMediaFileAt(media, 8), QString());
    QStringList listed;
    // Positions 1–7 together give every file once; the list is sorted before comparing, since this
    // check asserts no order.
    for (int i = 1; i <= 7; ++i)
        listed << w->GetMediaFileAt(media, i);
    listed.sort();
    EXPECT_EQ(
        listed, (QStringList { "c1.mp3", "c1_2s001.mp3", "c1_3.mp3", "c1_4.mp3", "c1s001.mp3", "x.wav", "x_0.wav" }));

    // With no prefix, the name is "c", the chapter, "s" and the slide number padded to three
    // digits.
    EXPECT_EQ(SlideTransfer::MediaBaseName(QString(), QStringLiteral("3"), 12), QStringLiteral("c3s012"));
    // In the sorted listing, "." sorts before "_" and "s", so c1.mp3 comes first.
    EXPECT_EQ(SlideTransfer::GetSortedMediaFile(media, 1), QStringLiteral("c1.mp3"));

    const QString images = folder->file(QStringLiteral("img"));
    QDir().mkpath(images);
    touch(images + QStringLiteral("/Img3_0001.png"));
    // Img3_0001 exists, so counting from 1 gives 0002. Counting from 0 gives 0000, which is free,
    // so the search starts at the number given and pads to four digits.
    EXPECT_EQ(modExtractData::NextImageFileName(images, 3, 1, QStringLiteral(".png")),
        images + QStringLiteral("/Img3_0002.png"));
    EXPECT_EQ(modExtractData::NextImageFileName(images, 3, 0, QStringLiteral(".png")),
        images + QStringLiteral("/Img3_0000.png"));
}

TEST_F(SlideImportTest, MembersWithoutCallersAndRegistration)
{
    frmImportPPT* w = window();
    EXPECT_EQ(w->OpenMDB(), 0);
    ASSERT_NE(w->OwnConnection(), nullptr);
    EXPECT_EQ(w->FieldTypeName(202), QStringLiteral("Text"));
    EXPECT_EQ(w->FieldTypeName(99), QStringLiteral("99"));
    EXPECT_EQ(w->MixedRandom(1, 1, 4, 3), 0);
    w->FillBoards();
    // Two boards are listed after FillBoards, and none is selected.
    EXPECT_EQ(w->cboBoard()->ListCount(), 2);
    EXPECT_EQ(w->cboBoard()->ListIndex(), -1);

    // Clearing on this window's connection: No leaves the questions.
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID) VALUES (1, 1)"));
    dialogs->clear();
    // 7 is the No reply to the clearing question.
    dialogs->answer(7);
    w->ClearSourceQuestions();
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);

    // The ini file now holds a different database password, and a newly loaded window's OpenMDB no
    // longer returns 0.
    platform::writeIniValue(folder->file(QStringLiteral("quizloom.ini")), QStringLiteral("Database"),
        QStringLiteral("Password"), QStringLiteral("another key"));
    Forms::unload(QStringLiteral("frmImportPPT"));
    EXPECT_NE(window()->OpenMDB(), 0);

    // After registration, Forms::create can build the window by its name.
    RegisterImportForms();
    Forms::unload(QStringLiteral("frmImportPPT"));
    QWidget* created = Forms::create(QStringLiteral("frmImportPPT"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(dynamic_cast<IChildForm*>(created)->MenuItemName(), QStringLiteral("Ms PPT"));
}
