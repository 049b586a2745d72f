// Cells of a document a word processor wrote, turned into the texts question entry stores: the
// editor's tags, scrambled texts that decrypt whole, pictures written as bitmaps under the import's
// names, blanks kept apart, and the two fallbacks.

#include "FifoFeeder.h"
#include "ImportFixtureList.h"
#include "ImportFixtures.h"
#include "TestProgramFolder.h"

#include "core/BlankAnswers.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/UserRights.h"
#include "import/ImportCells.h"
#include "import/WordQuestionTable.h"
#include "richcontent/HtmlWriter.h"
#include "richcontent/PictureNames.h"
#include "richcontent/modHTML.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

using ImportCells::Field;

namespace {

// Captures the src value of each IMG tag, whatever the case of the tag and attribute names; only
// double-quoted src values match, so a tag written with SRC='...' gives no capture here.
const QRegularExpression kImgSrc(
    QStringLiteral("<IMG[^>]*src=\"([^\"]+)\"[^>]*>"), QRegularExpression::CaseInsensitiveOption);

// Each test gets a fresh program folder from ProgramTest, a current user, chapter and position
// inputs, and the "cells" fixture opened as a question table that the helpers below read by case
// name.
class ImportCellsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The picture-name checks later expect this user id inside every file name, as in
        // "1_2_2_5_0_admin_".
        modMainModule::CurrentUserIdValue = QStringLiteral("admin");
        inputs.ChapterID = 4;
        inputs.boardPosition = 1;
        inputs.classPosition = 2;
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs
        // against an unopened table.
        ASSERT_TRUE(table.open(fixtures::docx(QStringLiteral("cells")))) << table.errorString().toStdString();
    }
    void TearDown() override
    {
        // Drops any fixed clock a test installed, so a frozen time does not carry into later
        // tests; this runs before the base TearDown.
        richcontent::setPictureClock({});
        ProgramTest::TearDown();
    }

    // Finds the first row whose column-1 text equals the case name and returns that row's column-2
    // cell; rows count from 1.
    const platform::DocxCell& cell(const char* name)
    {
        for (int row = 1; row <= table.rowCount(); ++row)
            if (table.text(row, 1) == QLatin1String(name))
                return *table.cell(row, 2);
        // On a miss, the failure is recorded without stopping, and row 1's cell is returned so the
        // caller still gets a valid reference.
        ADD_FAILURE() << "no case " << name;
        return *table.cell(1, 2);
    }

    // Builds a new Converter on each call, stores one field of the named cell, and decrypts it
    // with key 1, as every test here does.
    QString stored(const char* name, Field field)
    {
        ImportCells::Converter converter(table.document(), inputs);
        return modMainModule::DecryptText(converter.StoredField(cell(name), field), 1);
    }

    QString images() const { return modMainModule::QuestionImagePath; }

    WordQuestionTable table;
    modRTBPicExtract::ImportPictureInputs inputs;
};

// Returns the captured src values in document order; globalMatch walks non-overlapping matches, so
// two IMG tags give two entries.
QStringList pictureSources(const QString& html)
{
    QStringList sources;
    for (auto it = kImgSrc.globalMatch(html); it.hasNext();)
        sources << it.next().captured(1);
    return sources;
}

} // namespace

// A cell of plain text is written without a text document; whatever the cell holds, the HTML is the
// one the editor's writer gives for the cell's document.
TEST_F(ImportCellsTest, EveryCellGivesTheHtmlOfItsDocument)
{
    using platform::DocxRun;
    // Each inner list becomes one paragraph block, and each string one run carrying only text; an
    // empty inner string still makes a run, and an empty outer list makes a cell with no blocks.
    auto paragraphs = [](const QList<QStringList>& texts) {
        platform::DocxCell cell;
        for (const QStringList& runs : texts) {
            platform::DocxBlock block;
            for (const QString& text : runs) {
                DocxRun run;
                run.text = text;
                block.paragraph.runs << run;
            }
            cell.blocks << block;
        }
        return cell;
    };
    // Builds a cell with the plain paragraph "before" followed by one holding text, then lets
    // change alter only that last block, so each format follows an unformatted paragraph.
    auto changed = [&](const QString& text, const std::function<void(platform::DocxBlock&)>& change) {
        platform::DocxCell cell = paragraphs({ { QStringLiteral("before") }, { text } });
        change(cell.blocks.last());
        return cell;
    };
    const struct
    {
        const char* name;
        platform::DocxCell cell;
    } cases[] = {
        { "one paragraph", paragraphs({ { QStringLiteral("Which of these holds for a body?") } }) },
        { "two paragraphs", paragraphs({ { QStringLiteral("first") }, { QStringLiteral("second") } }) },
        { "empty ends", paragraphs({ { QString() }, { QStringLiteral("middle") }, { QString() } }) },
        { "empty middle", paragraphs({ { QStringLiteral("a") }, { QString() }, { QStringLiteral("b") } }) },
        { "empty", paragraphs({ { QString() } }) },
        { "no paragraph", platform::DocxCell() },
        { "spaces",
            paragraphs(
                { { QStringLiteral("  lead and trail  ") }, { QStringLiteral("a   b") }, { QStringLiteral(" ") } }) },
        { "spaces across runs", paragraphs({ { QStringLiteral("a "), QStringLiteral(" b"), QStringLiteral(" ") } }) },
        { "markup characters", paragraphs({ { QStringLiteral("x < y & z > w \"q\" 'a' &amp;") } }) },
        { "non-breaking space", paragraphs({ { QStringLiteral("5\u00a0kg \u00a0 "), QStringLiteral("\u00a0") } }) },
        { "other scripts", paragraphs({ { QStringLiteral("δ ü 中文 \U0001D6FC") } }) },
        { "runs", paragraphs({ { QStringLiteral("Run one"), QStringLiteral(" and two"), QString() } }) },
        { "bold", changed(QStringLiteral("b"), [](platform::DocxBlock& b) { b.paragraph.runs[0].bold = true; }) },
        { "font",
            changed(QStringLiteral("f"),
                [](platform::DocxBlock& b) { b.paragraph.runs[0].font = QStringLiteral("Arial"); }) },
        { "size", changed(QStringLiteral("s"), [](platform::DocxBlock& b) { b.paragraph.runs[0].halfPoints = 28; }) },
        { "colour",
            changed(QStringLiteral("c"),
                [](platform::DocxBlock& b) { b.paragraph.runs[0].color = QStringLiteral("00FF00"); }) },
        { "centred",
            changed(QStringLiteral("c"),
                [](platform::DocxBlock& b) { b.paragraph.align = platform::DocxParagraph::Align::Center; }) },
        { "line break",
            changed(QStringLiteral("l"),
                [](platform::DocxBlock& b) {
                    // The paragraph becomes the original run, a line-break run and a copy of the
                    // first run, for example "l", break, "l".
                    DocxRun br;
                    br.kind = DocxRun::Kind::LineBreak;
                    b.paragraph.runs << br << b.paragraph.runs.first();
                }) },
        { "tab", paragraphs({ { QStringLiteral("a\tb"), QStringLiteral(" \t") } }) },
        { "control character", paragraphs({ { QStringLiteral("a\u0001b") } }) },
    };
    // One converter serves every case, so nothing a conversion leaves in it may change a later
    // case's HTML.
    ImportCells::Converter converter(table.document(), inputs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // The callback answers every int with an empty string, and the expected HTML is whatever
        // the editor's writer gives for that document.
        ImportCells::toTextDocument(c.cell, table.document(), doc, [](int) { return QString(); });
        QString expected = richcontent::HtmlWriter::writeBody(&doc);
        // When the cleaned body, with every <BR> removed, is blank, the converter is expected to
        // give an empty string; "empty", "no paragraph" and a cell of spaces all take this branch.
        if (modHTML::IsBlankText(
                modHTML::CleanHTMLBody(expected, QStringLiteral("<BR>")).remove(QStringLiteral("<BR>"))))
            expected.clear();
        // Comparing std::string lets gtest print both texts in full when they differ.
        EXPECT_EQ(converter.CellWithPicturesToHTML(c.cell).HTML.toStdString(), expected.toStdString());
    }
}

// Each listed fragment must appear somewhere in the stored question text, so the order and any
// surrounding markup are not checked.
TEST_F(ImportCellsTest, FormatsBecomeTheEditorsTags)
{
    const struct
    {
        const char* cell;
        QStringList parts;
    } cases[] = {
        { "formats",
            { QStringLiteral("<STRONG>bold</STRONG>"), QStringLiteral("<EM>it</EM>"), QStringLiteral("<U>un</U>"),
                QStringLiteral("<STRIKE>st</STRIKE>"), QStringLiteral("x<SUP>2</SUP>"),
                QStringLiteral("H<SUB>2</SUB>O"), QStringLiteral("<FONT color=#ff0000>red</FONT>") } },
        // A character of the Symbol font the program knows is the symbol it shows (\xe4 is delta);
        // others stay in the font, as a paste keeps them.
        { "symbol", { QStringLiteral("<FONT face=\"Symbol\">a</FONT> and δ") } },
        { "breaks", { QStringLiteral("t2<BR>t3") } },
    };
    for (const auto& c : cases) {
        const QString html = stored(c.cell, Field::QuestionText);
        for (const QString& part : c.parts)
            EXPECT_TRUE(html.contains(part)) << c.cell << ": " << part.toStdString() << " in " << html.toStdString();
        // Paragraphs must be stored without <P> tags; the "breaks" case shows a new line becoming
        // <BR> between texts instead.
        EXPECT_FALSE(html.contains(QLatin1String("<P>"))) << html.toStdString();
    }
}

// Each field is finished as question entry stores it, and its scrambled text decrypts whole.
TEST_F(ImportCellsTest, StoredTextsDecryptWithTheirApostrophes)
{
    // wholeDocument says whether a field is stored as a full HTML document with doctype and
    // closing BODY and HTML tags, or as a bare fragment.
    const struct
    {
        Field field;
        bool wholeDocument;
    } cases[] = {
        { Field::QuestionText, false },
        { Field::Option, true },
        { Field::NumericOption, false },
        { Field::Hint, true },
        { Field::Explanation, true },
        { Field::Passage, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.field));
        // Every field is stored from the same "apostrophe" cell, so only the field changes between
        // cases.
        const QString html = stored("apostrophe", c.field);
        // The ampersand must come back escaped and the apostrophe literal after decryption, so
        // scrambling must not cut the text at the quote.
        EXPECT_TRUE(html.contains(QLatin1String("x &amp; y's"))) << html.toStdString();
        EXPECT_EQ(html.startsWith(QLatin1String("<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.0 Transitional//EN'>")),
            c.wholeDocument)
            << html.toStdString();
        EXPECT_EQ(html.endsWith(QLatin1String("</BODY></HTML>")), c.wholeDocument);
    }
}

TEST_F(ImportCellsTest, PicturesAreWrittenAsBitmapsUnderTheImportsNames)
{
    const QString html = stored("pictures", Field::QuestionText);
    const QStringList sources = pictureSources(html);
    ASSERT_EQ(sources.size(), 2) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("align=absMiddle")));
    EXPECT_TRUE(html.contains(QLatin1String("in "))) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("anchored")));
    // Five digit groups, one group without underscores, two more digit groups, then .bmp.
    static const QRegularExpression name(QStringLiteral("^\\d+_\\d+_\\d+_\\d+_\\d+_[^_]+_\\d+_\\d+\\.bmp$"));
    // Indexed by picture order: the inline picture comes first as 8x6, the anchored one second as
    // 6x4.
    const QRgb colours[] = { kInlineColour, kAnchoredColour };
    const QSize sizes[] = { QSize(8, 6), QSize(6, 4) };
    for (int i = 0; i < 2; ++i) {
        const QFileInfo file(sources.at(i));
        // Absolute paths are compared so that a relative or differently written images path still
        // matches.
        EXPECT_EQ(file.absolutePath(), QDir(images()).absolutePath());
        EXPECT_TRUE(name.match(file.fileName()).hasMatch()) << file.fileName().toStdString();
        EXPECT_TRUE(file.fileName().startsWith(QLatin1String("1_2_2_5_0_admin_"))) << file.fileName().toStdString();
        QFile f(file.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // "BM" is the bitmap file signature, so the picture was saved as a bitmap whatever its
        // source format.
        EXPECT_EQ(f.read(2), QByteArray("BM"));
        const QImage image(file.filePath());
        EXPECT_EQ(image.size(), sizes[i]);
        // ASSERT inside the loop ends the test at the first wrong pixel instead of reporting every
        // pixel.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), colours[i]) << i << " at " << x << "," << y;
    }
    // The last number counts pictures within one cell: the first is _0 and the second _1.
    EXPECT_TRUE(sources.at(0).endsWith(QLatin1String("_0.bmp")));
    EXPECT_TRUE(sources.at(1).endsWith(QLatin1String("_1.bmp")));
}

// The linked picture's target is a pipe: reading it would hand over a picture; it stays unread.
TEST_F(ImportCellsTest, LinkedPictureGivesNoImage)
{
    WordQuestionTable linked;
    ASSERT_TRUE(linked.open(fixtures::docx(QStringLiteral("linked-picture"))));
    // Creates the target's folder and removes any earlier file, so the pipe can be made at that
    // exact path.
    QDir().mkpath(QFileInfo(linkedPictureTarget()).path());
    QFile::remove(linkedPictureTarget());
    // PNG bytes of a 3x3 picture, held in memory for the pipe to hand to any reader.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    fixtures::solidPicture(3, 3, 0xff00ff00).save(&buffer, "PNG");
    FifoFeeder pipe(linkedPictureTarget(), png);
    ASSERT_TRUE(pipe.made());

    ImportCells::Converter converter(linked.document(), inputs);
    // Row 2, column 2 of the linked-picture table holds the text around the link.
    const QString html = modMainModule::DecryptText(converter.StoredField(*linked.cell(2, 2), Field::QuestionText), 1);
    EXPECT_TRUE(html.contains(QLatin1String("see"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("here")));
    // The text survives while the image does not: the html names no picture, no file is written,
    // and the pipe is never opened for reading.
    EXPECT_FALSE(modHTML::HasImage(html)) << html.toStdString();
    EXPECT_TRUE(QDir(images()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(pipe.wasRead());
}

TEST_F(ImportCellsTest, FillInBlanksAreSplitAtHash)
{
    const struct
    {
        const char* cell;
        QStringList blanks;
    } cases[] = {
        { "blanks", { QStringLiteral("p"), QStringLiteral("q") } },
        { "greek", { QStringLiteral("α"), QStringLiteral("β") } },
        { "formats", { QStringLiteral("bold it un st x2 H2O red") } },
    };
    for (const auto& c : cases) {
        ImportCells::Converter converter(table.document(), inputs);
        // The blanks are stored as one scrambled text and split after decryption into one part per
        // blank.
        const QStringList parts
            = modUtility::SplitBlankAnswers(modMainModule::DecryptText(converter.StoredBlanks(cell(c.cell)), 1));
        QStringList texts;
        for (const QString& part : parts) {
            // Each blank is stored as its own whole HTML document.
            EXPECT_TRUE(part.startsWith(QLatin1String("<!DOCTYPE"))) << part.toStdString();
            // Tags are stripped so only the visible text is compared; "formats" gives a single
            // blank whose words keep no markup.
            texts << modHTML::StripHTMLTags(part);
        }
        EXPECT_EQ(texts, c.blanks) << c.cell;
    }
}

// --- the fallbacks, called directly --------------------------------------------------------------

TEST_F(ImportCellsTest, CellToHtmlGivesTheTextAndItsPicture)
{
    ImportCells::Converter converter(table.document(), inputs);
    const QString html = converter.CellToHtml(cell("textpicture"), 3);
    // Anchored at both ends: "see", a non-breaking space, one IMG with lowercase absmiddle and a
    // double-quoted SRC, then a trailing space, and nothing else.
    static const QRegularExpression shape(QStringLiteral("^see &nbsp; <IMG align=absmiddle SRC=\"([^\"]+)\"> $"));
    const QRegularExpressionMatch m = shape.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    const QString path = m.captured(1);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(images()).absolutePath());
    // The file is named after the global PictureFileName, with _0 for the cell's first picture.
    EXPECT_EQ(QFileInfo(path).fileName(), modMainModule::PictureFileName + QStringLiteral("_0.bmp"));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(2, 2), kTextPictureColour);
}

TEST_F(ImportCellsTest, SavePictureWritesThePackagesPictureAndItsBitmap)
{
    // A fixed clock fixes pictureTimeStamp, so the test can predict the File_<seconds> stem before
    // SavePicture runs.
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 20, 30));
    richcontent::setPictureClock([when] { return when; });
    const QString seconds = QString::number(richcontent::pictureTimeStamp());
    const QString stem = images() + QStringLiteral("/File_") + seconds;
    {
        QFile planted(stem + QStringLiteral(".emf"));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("old metafile");
    }
    ImportCells::Converter converter(table.document(), inputs);
    const QString html = converter.SavePicture(cell("textpicture"));
    // SavePicture quotes SRC with single quotes, unlike CellToHtml's double quotes.
    EXPECT_EQ(html, QStringLiteral("&nbsp; <IMG align=absmiddle SRC='") + stem + QStringLiteral(".bmp'>"));
    EXPECT_TRUE(QFile::exists(stem + QStringLiteral(".bmp")));
    EXPECT_TRUE(QFile::exists(stem + QStringLiteral(".png")));
    EXPECT_FALSE(QFile::exists(stem + QStringLiteral(".emf")));
    EXPECT_EQ(QImage(stem + QStringLiteral(".bmp")).pixel(0, 0), kTextPictureColour);
}

// Where no picture can be written, no text names one.
TEST_F(ImportCellsTest, AnImagesFolderThatCannotBeWrittenGivesNoImage)
{
    const QString blocked = folder->file(QStringLiteral("blocked"));
    {
        // A plain file at the folder's path means no directory can be made there, so every picture
        // write fails.
        QFile f(blocked); // a file where the folder should be
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    modMainModule::QuestionImagePath = blocked;
    ImportCells::Converter converter(table.document(), inputs);
    // Only the text part is kept; neither the non-breaking space nor the IMG tag is added.
    EXPECT_EQ(converter.CellToHtml(cell("textpicture"), 0), QStringLiteral("see "));
    EXPECT_EQ(converter.SavePicture(cell("textpicture")), QString());
    // The full store path also keeps the text "anchored" with no picture, and leftOut records that
    // something was dropped.
    const QString html = modMainModule::DecryptText(converter.StoredField(cell("pictures"), Field::QuestionText), 1);
    EXPECT_FALSE(modHTML::HasImage(html)) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("anchored")));
    EXPECT_FALSE(converter.leftOut().isEmpty());
}

// --- names across writers ------------------------------------------------------------------------

// A run's writer names pictures as a listing of the folder does, and takes a name again once the
// question whose pictures held it was not stored.
TEST_F(ImportCellsTest, ARunsWriterGivesTheNamesTheListingGives)
{
    // Freezing the clock puts every picture name in this test in the same second, so only the
    // counters can tell names apart.
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 20, 30));
    richcontent::setPictureClock([when] { return when; });
    // Three stores without a shared writer each take their names from a listing of the folder,
    // giving six names.
    QStringList listed;
    for (int i = 0; i < 3; ++i)
        listed << pictureSources(stored("pictures", Field::QuestionText));
    // Deleting them empties the folder again, so the shared writer starts from the same state the
    // listings saw.
    for (const QString& file : listed)
        ASSERT_TRUE(QFile::remove(file));
    // One NewPictureFiles is passed to all three converters, so it must carry the names it gave
    // from one question to the next.
    richcontent::NewPictureFiles pictures(images());
    QStringList written;
    for (int i = 0; i < 3; ++i) {
        ImportCells::Converter converter(table.document(), inputs, &pictures);
        written << pictureSources(
            modMainModule::DecryptText(converter.StoredField(cell("pictures"), Field::QuestionText), 1));
    }
    EXPECT_EQ(written, listed);
    ASSERT_EQ(written.size(), 6);
    // The third question's pair carries 2 in the fifth group where the first carried 0.
    EXPECT_TRUE(QFileInfo(written.at(4)).fileName().startsWith(QLatin1String("1_2_2_5_2_admin_")));
    // Removing the third question's two files frees its name, so a new converter must take exactly
    // those two names again.
    pictures.remove(written.at(4));
    pictures.remove(written.at(5));
    ImportCells::Converter again(table.document(), inputs, &pictures);
    EXPECT_EQ(pictureSources(modMainModule::DecryptText(again.StoredField(cell("pictures"), Field::QuestionText), 1)),
        written.mid(4));
}

// Two programs import into one images folder, each with the listing it took before the other
// wrote, in the same second, for the same chapter and user: no picture is written over, and each
// cell's tags name its own pictures.
TEST_F(ImportCellsTest, TwoWritersIntoOneFolderNeverShareAName)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 20, 30));
    richcontent::setPictureClock([when] { return when; });
    // Both writers take their listing of the still-empty folder before either writes, so neither
    // can learn of the other's files from it.
    richcontent::NewPictureFiles mine(images());
    richcontent::NewPictureFiles theirs(images());
    ASSERT_FALSE(mine.names().taken(QStringLiteral("1_2_2_5_0_admin"))); // both listed now
    ASSERT_FALSE(theirs.names().taken(QStringLiteral("1_2_2_5_0_admin")));
    QStringList sources;
    // The writers alternate over four cells of two pictures each, all in the same second and for
    // the same chapter and user.
    for (richcontent::NewPictureFiles* writer : { &mine, &theirs, &mine, &theirs }) {
        ImportCells::Converter converter(table.document(), inputs, writer);
        const QString html
            = modMainModule::DecryptText(converter.StoredField(cell("pictures"), Field::QuestionText), 1);
        // Nothing may be left out; a clash would have to be resolved by another name, not by
        // dropping a picture.
        EXPECT_TRUE(converter.leftOut().isEmpty());
        const QStringList own = pictureSources(html);
        ASSERT_EQ(own.size(), 2) << html.toStdString();
        // Each cell's two pictures share one name, and that name is its own.
        const QString base = QFileInfo(own.at(0)).fileName().chopped(6);
        EXPECT_EQ(QFileInfo(own.at(1)).fileName(), base + QStringLiteral("_1.bmp"));
        // No earlier file may begin with this base, so neither writer's stale listing lets it
        // reuse the other's name.
        for (const QString& earlier : sources)
            EXPECT_FALSE(QFileInfo(earlier).fileName().startsWith(base + QLatin1Char('_'))) << base.toStdString();
        sources << own;
    }
    // Eight files means four cells times two pictures, with none written over.
    EXPECT_EQ(QDir(images()).entryList(QDir::Files).size(), 8);
    // Even positions are inline pictures (8x6) and odd positions anchored ones (6x4), so each file
    // still holds the picture its tag names.
    for (int i = 0; i < sources.size(); ++i)
        EXPECT_EQ(QImage(sources.at(i)).size(), i % 2 ? QSize(6, 4) : QSize(8, 6)) << sources.at(i).toStdString();
    // Both writers must sync without throwing after the other has written into the folder.
    EXPECT_NO_THROW(mine.sync());
    EXPECT_NO_THROW(theirs.sync());
}
