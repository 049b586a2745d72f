/*
 * Tests the DOCX writer by building documents in memory, writing them to bytes or files, and
 * reopening the result with DocxPackage to check its structure, XML and stored media. It also
 * tests the table fitter's column widths, placeholder replacement in copied header XML, and
 * DocxReader taking a header or footer from a written file. Small helpers build PNG pictures, text
 * runs and paragraphs, and everything() puts runs, pictures, nested tables and header and footer
 * stories into one document. Many tests require an empty structuralFaults() list before they query
 * parts by XPath. The placeholder cases run as a parameterised suite over the ways runs can split
 * the placeholder.
 */
#include "DocxPackage.h"

#include "platform/DocxReader.h"
#include "platform/DocxTableFit.h"
#include "platform/DocxWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Encodes a solid image of one colour as PNG in memory, so tests have real picture bytes to hash
// and compare after a round trip; the buffer writes straight into the returned array.
QByteArray pngBytes(int width, int height, Qt::GlobalColor colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Builds a text run that sets only its text, leaving every other run property as DocxRun gives it.
DocxRun text(const QString& t)
{
    DocxRun r;
    r.text = t;
    return r;
}

// Wraps runs in a paragraph block and leaves the block's table member unset.
DocxBlock para(const QList<DocxRun>& runs)
{
    DocxBlock b;
    b.paragraph.runs = runs;
    return b;
}

// A document with something of everything the writer knows.
DocxDocument everything()
{
    // Two pictures of different sizes and colours, so the media check can tell their stored bytes
    // apart; the last two fields are the display width and height, scaled from the pixel counts.
    DocxDocument d;
    d.pictures.append({ pngBytes(40, 20, Qt::red), QStringLiteral("png"), 40 * 9525, 20 * 9525 });
    d.pictures.append({ pngBytes(10, 10, Qt::blue), QStringLiteral("png"), 10 * 9525, 10 * 9525 });

    // The text holds XML's special characters, which exercises the writer's escaping; the
    // read-back test looks for this text unchanged.
    DocxRun bold = text(QStringLiteral("bold <&> \"quoted\""));
    bold.bold = true;
    bold.font = QStringLiteral("Arial");
    bold.halfPoints = 28;
    bold.color = QStringLiteral("FF0000");
    DocxRun sup = text(QStringLiteral("2"));
    sup.script = DocxRun::Script::Super;
    DocxRun pic;
    pic.kind = DocxRun::Kind::Picture;
    // Picture runs refer to a picture by its index in d.pictures, so 0 is the red 40×20 one.
    pic.picture = 0;
    DocxBlock first = para({ text(QStringLiteral("x")), sup, bold, pic });
    // The read-back test checks these two settings together, as jc and textAlignment both set to
    // center on the same paragraph.
    first.paragraph.centreOnBaseline = true;
    first.paragraph.align = DocxParagraph::Align::Center;
    d.body.append(first);

    // A two-column table that will sit inside a cell of the outer one, giving the read-back test a
    // table within a table.
    auto inner = std::make_shared<DocxTable>();
    inner->gridTwips = { 500, 500 };
    inner->rows = { { DocxCell { 1, {}, {}, { para({ text(QStringLiteral("inner")) }) }, {} }, DocxCell {} } };
    auto outer = std::make_shared<DocxTable>();
    outer->gridTwips = { 1000, 1000, 1000 };
    outer->borderEighths = 8;
    // Spans all three grid columns, so the first row has one cell while the second row has three,
    // and both rows fill the grid's three columns.
    DocxCell wide;
    wide.gridSpan = 3;
    wide.blocks = { para({ text(QStringLiteral("wide")) }) };
    DocxCell nested;
    nested.blocks = { DocxBlock { {}, inner } }; // ends in a table: the writer must close it
    DocxCell middle;
    middle.vAlign = DocxCell::VAlign::Center;
    // A copy of the picture run pointing at the second picture, so both stored pictures are used
    // in the body.
    DocxRun second = pic;
    second.picture = 1;
    middle.blocks = { para({ second }) };
    outer->rows = { { wide }, { nested, middle, DocxCell {} } };
    d.body.append(DocxBlock { {}, outer });

    // With a distinct first page, the first header gets its own part; no first footer is given,
    // which the read-back test expects to find absent.
    d.section.differentFirstPage = true;
    d.section.header.watermark = QStringLiteral("DRAFT");
    d.section.firstHeader.blocks = { para({ pic }) };
    DocxRun page;
    page.kind = DocxRun::Kind::PageNumber;
    d.section.footer.blocks = { para({ text(QStringLiteral("Page ")), page }) };
    d.section.columns = 2;
    d.section.lineBetweenColumns = true;
    return d;
}

} // namespace

TEST(DocxWriterTest, APackageWithEveryKindOfContentReadsBackWhole)
{
    const DocxDocument d = everything();
    QString error;
    const QByteArray bytes = DocxWriter::toBytes(d, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    // Reopening the bytes parses the package and its parts; the test needs structuralFaults to
    // report nothing before it looks inside.
    const DocxPackage package = DocxPackage::fromBytes(bytes);
    ASSERT_TRUE(package.isOpen());
    EXPECT_EQ(package.structuralFaults(), QStringList());

    const QString body = package.text(QStringLiteral("word/document.xml"));
    // The expected text joins the runs x, 2 and the bold text on one line ended by a newline, with
    // the picture run adding no text.
    EXPECT_TRUE(body.contains(QStringLiteral("x2bold <&> \"quoted\"\n"))) << body.toStdString();
    // The wide cell's paragraph comes before the nested table's paragraph, in document order.
    EXPECT_TRUE(body.contains(QStringLiteral("wide\ninner\n")));
    const pugi::xml_document& doc = package.xml(QStringLiteral("word/document.xml"));
    EXPECT_TRUE(doc.select_node("//w:gridSpan[@w:val='3']"));
    EXPECT_TRUE(doc.select_node("//w:vAlign[@w:val='center']"));
    // The border width of 8 set on the outer table appears as the size of its inside vertical
    // border.
    EXPECT_TRUE(doc.select_node("//w:tblBorders/w:insideV[@w:sz='8']"));
    EXPECT_TRUE(doc.select_node("//w:tbl//w:tbl"));
    EXPECT_TRUE(doc.select_node("//w:vertAlign[@w:val='superscript']"));
    EXPECT_TRUE(doc.select_node("//w:rPr[w:b and w:rFonts[@w:ascii='Arial'] and w:sz[@w:val='28'] and "
                                "w:color[@w:val='FF0000']]"));
    EXPECT_TRUE(doc.select_node("//w:p[w:pPr/w:jc[@w:val='center'] and w:pPr/w:textAlignment[@w:val='center']]"));
    EXPECT_TRUE(doc.select_node("//w:sectPr/w:cols[@w:num='2' and @w:sep='1']"));
    EXPECT_TRUE(doc.select_node("//w:sectPr/w:titlePg"));

    // Each picture is stored once, byte for byte, whichever parts show it.
    QStringList media;
    // Collects the media members by their prefix; with two pictures there must be exactly two, and
    // each is matched by hash to the picture at the same index, which relies on names() listing
    // them in picture order.
    for (const QString& name : package.names())
        if (name.startsWith(QLatin1String("word/media/")))
            media << name;
    ASSERT_EQ(media.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(QCryptographicHash::hash(package.member(media.at(i)), QCryptographicHash::Sha256),
            QCryptographicHash::hash(d.pictures.at(i).data, QCryptographicHash::Sha256));

    // storyPart finds the part for a story kind and type; the first-page header holds the picture
    // run, so it must contain an image reference.
    const QString first = package.storyPart(QStringLiteral("header"), QStringLiteral("first"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(package.xml(first).select_node("//a:blip"));
    const QString primary = package.storyPart(QStringLiteral("header"), QStringLiteral("default"));
    EXPECT_TRUE(package.xml(primary).select_node("//v:textpath[@string='DRAFT']"));
    const QString footer = package.storyPart(QStringLiteral("footer"), QStringLiteral("default"));
    EXPECT_TRUE(package.xml(footer).select_node("//w:fldSimple[contains(@w:instr,'PAGE')]"));
    // No first-page footer was given, so none is written even though the first page differs.
    EXPECT_TRUE(package.storyPart(QStringLiteral("footer"), QStringLiteral("first")).isEmpty());
}

TEST(DocxWriterTest, StylesGiveTwelvePointSingleLinesWithoutSpacing)
{
    // An empty document still gets a styles part; its defaults must give 24 half-points, that is
    // 12 points, a line value of 240 and no space before or after.
    const DocxPackage package = DocxPackage::fromBytes(DocxWriter::toBytes(DocxDocument {}));
    const pugi::xml_document& styles = package.xml(QStringLiteral("word/styles.xml"));
    EXPECT_TRUE(styles.select_node("//w:rPrDefault//w:sz[@w:val='24']"));
    EXPECT_TRUE(styles.select_node(
        "//w:pPrDefault//w:spacing[@w:before='0' and @w:after='0' and @w:line='240' and @w:lineRule='auto']"));
    EXPECT_EQ(package.structuralFaults(), QStringList());
}

TEST(DocxWriterTest, PageBorderDistancesStayWithinTheFormatsRange)
{
    DocxDocument d;
    d.section.borders.top = d.section.borders.bottom = DocxPageBorders::Line::Double;
    // Out-of-range spaces are clamped: 48 is written as 31 at the top and -3 as 0 at the bottom,
    // while the sides that were given no line are written as none.
    d.section.borders.spaceTop = 48;
    d.section.borders.spaceBottom = -3;
    d.section.borders.fromPageEdge = true;
    const DocxPackage package = DocxPackage::fromBytes(DocxWriter::toBytes(d));
    const pugi::xml_document& doc = package.xml(QStringLiteral("word/document.xml"));
    EXPECT_TRUE(doc.select_node("//w:pgBorders[@w:offsetFrom='page']/w:top[@w:val='double' and @w:space='31']"));
    EXPECT_TRUE(doc.select_node("//w:pgBorders/w:bottom[@w:space='0']"));
    EXPECT_TRUE(doc.select_node("//w:pgBorders/w:left[@w:val='none']"));
}

// Word processors join two tables that touch, the second taking the first's columns.
TEST(DocxWriterTest, TablesThatFollowEachOtherStayTwoTables)
{
    // Each table has one row holding a text cell and an empty cell over two equal columns; the
    // width only tells the tables apart.
    auto table = [](int width) {
        auto t = std::make_shared<DocxTable>();
        t->gridTwips = { width, width };
        t->rows = { { DocxCell { 1, {}, {}, { para({ text(QStringLiteral("cell")) }) }, {} }, DocxCell {} } };
        return DocxBlock { {}, t };
    };
    DocxDocument d;
    // Tables touch in three places: the first two body tables, the 500-wide table and the outer
    // table appended after it, and the two tables inside the outer cell. The paragraph keeps the
    // 3000 and 500 tables apart, so three hidden paragraphs are expected.
    d.body = { table(1000), table(3000), para({ text(QStringLiteral("after")) }), table(500) };
    auto outer = std::make_shared<DocxTable>();
    outer->gridTwips = { 8000 };
    outer->rows = { { DocxCell { 1, {}, {}, { table(700), table(900) }, {} } } };
    d.body.append(DocxBlock { {}, outer });
    const DocxPackage package = DocxPackage::fromBytes(DocxWriter::toBytes(d));
    EXPECT_EQ(package.structuralFaults(), QStringList());
    const pugi::xml_document& doc = package.xml(QStringLiteral("word/document.xml"));
    // Between tables that touch, in the body and in a cell, a paragraph no one sees; none where a
    // paragraph of the text stands between.
    EXPECT_EQ(doc.select_nodes("//w:tbl/following-sibling::*[1][self::w:tbl]").size(), 0u);
    // The hidden paragraphs are found by their exact line spacing of 20; each must sit between two
    // tables, carry a paragraph mark of 2 half-points and hold no run.
    const pugi::xpath_node_set keepers = doc.select_nodes("//w:p[w:pPr/w:spacing[@w:line='20' and "
                                                          "@w:lineRule='exact']]");
    EXPECT_EQ(keepers.size(), 3u);
    for (const pugi::xpath_node& p : keepers) {
        EXPECT_STREQ(p.node().previous_sibling().name(), "w:tbl");
        EXPECT_STREQ(p.node().next_sibling().name(), "w:tbl");
        EXPECT_TRUE(p.node().select_node("w:pPr/w:rPr/w:sz[@w:val='2']"));
        EXPECT_FALSE(p.node().child("w:r"));
    }
}

// Each table is written with its own layout: fixed (the default) keeps the grid whatever the cells
// hold; automatic states no table width and gives each cell its column's width as a preferred one.
TEST(DocxWriterTest, EachTableKeepsItsOwnLayout)
{
    auto table = [](DocxTable::Layout layout) {
        auto t = std::make_shared<DocxTable>();
        t->gridTwips = { 300, 2000 };
        t->layout = layout;
        t->rows = { { DocxCell {}, DocxCell {} } };
        return DocxBlock { {}, t };
    };
    // A new table gets fixed layout without asking for it.
    EXPECT_EQ(DocxTable().layout, DocxTable::Layout::Fixed);
    DocxDocument d;
    d.body = { table(DocxTable::Layout::Fixed), para({ text(QStringLiteral("between")) }),
        table(DocxTable::Layout::Automatic) };
    const DocxPackage package = DocxPackage::fromBytes(DocxWriter::toBytes(d));
    EXPECT_EQ(package.structuralFaults(), QStringList());
    const pugi::xpath_node_set tables = package.xml(QStringLiteral("word/document.xml")).select_nodes("//w:tbl");
    ASSERT_EQ(tables.size(), 2u);
    // Fixed layout writes the grid's sum, 300 + 2000 = 2300, as a dxa table width; automatic
    // layout writes width 0 of type auto.
    const struct
    {
        const char* layout;
        const char* widthType;
        int width;
    } expected[] = { { "fixed", "dxa", 2300 }, { "autofit", "auto", 0 } };
    for (size_t i = 0; i < 2; ++i) {
        const pugi::xml_node pr = tables[i].node().child("w:tblPr");
        EXPECT_STREQ(pr.child("w:tblLayout").attribute("w:type").value(), expected[i].layout) << i;
        EXPECT_STREQ(pr.child("w:tblW").attribute("w:type").value(), expected[i].widthType) << i;
        EXPECT_EQ(pr.child("w:tblW").attribute("w:w").as_int(), expected[i].width) << i;
        // The columns' widths stand in the grid and in each cell, as preferred widths.
        const pugi::xml_node cell = tables[i].node().child("w:tr").child("w:tc");
        EXPECT_EQ(cell.child("w:tcPr").child("w:tcW").attribute("w:w").as_int(), 300) << i;
        EXPECT_STREQ(cell.child("w:tcPr").child("w:tcW").attribute("w:type").value(), "dxa") << i;
    }
}

// A column is widened to its longest word or widest picture, what it gains taken from the columns
// with width to spare while the table fits its room; a table whose words need more than the room
// is as wide as they need.
TEST(DocxTableFitTest, NoColumnIsNarrowerThanItsLongestWord)
{
    // Builds one row with one cell per word, each cell holding a paragraph of just that word; the
    // grid is passed in separately, so widths below what the words need can be tried.
    const auto tableOf = [](const QList<int>& grid, const QList<QString>& words) {
        DocxTable t;
        t.gridTwips = grid;
        QList<DocxCell> row;
        for (const QString& w : words)
            row.append(DocxCell { 1, {}, {}, { para({ text(w) }) }, {} });
        t.rows = { row };
        return t;
    };
    DocxDocument d;
    d.font = QStringLiteral("Liberation Serif");
    // A 100-twip column is far too narrow for the word, so leastColumnTwips reports the word's own
    // width, which the bounds below keep within a plausible range.
    const DocxTable probe = tableOf({ 100 }, { QStringLiteral("Gravitation") });
    const int word = leastColumnTwips(probe, d).at(0);
    EXPECT_GT(word, 1000); // eleven letters of 12 pt
    EXPECT_LT(word, 2400);
    // Words are measured apart: a long text of short words needs no more than its longest word.
    EXPECT_LT(leastColumnTwips(tableOf({ 100 }, { QStringLiteral("a b c d e f g h i j k l m") }), d).at(0), word / 2);

    // With word as the first column's measured need: at room 8000 the 300 column grows to word and
    // the 6000 column is untouched, giving 6300 - 300 + word; at room 6300 the gain comes out of
    // the 6000 column and the total stays 6300; a 300 + 300 grid with room 600 ends at the
    // columns' least widths.
    const struct
    {
        const char* name;
        QList<int> grid;
        int room;
        int total; // the table's width after the fit; -1: the words' own need
        bool rowKeepsItsShares; // the wide column still wider than the narrow one
    } cases[] = {
        { "room to spare", { 300, 6000 }, 8000, 6300 - 300 + word, true },
        { "taken from the wide column", { 300, 6000 }, 6300, 6300, true },
        { "words wider than the room", { 300, 300 }, 600, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocxTable t = tableOf(c.grid, { QStringLiteral("Gravitation"), QStringLiteral("x") });
        const QList<int> least = leastColumnTwips(t, d);
        // fitToWords changes t in place, switching it to automatic layout, and returns the new
        // total, which must equal the sum of the new grid.
        const int total = fitToWords(t, d, c.room);
        EXPECT_EQ(t.layout, DocxTable::Layout::Automatic);
        EXPECT_EQ(total, t.gridTwips.at(0) + t.gridTwips.at(1));
        EXPECT_EQ(total, c.total < 0 ? least.at(0) + least.at(1) : c.total);
        for (qsizetype k = 0; k < 2; ++k)
            EXPECT_GE(t.gridTwips.at(k), least.at(k)) << k;
        // Only in the cases where the wide column kept its lead must it stay wider than the narrow
        // one.
        if (c.rowKeepsItsShares) {
            EXPECT_GT(t.gridTwips.at(1), t.gridTwips.at(0));
        }
    }
}

// A picture run may show its picture at another size than the picture's own.
TEST(DocxWriterTest, APictureRunShowsItsPictureAtTheRunsSize)
{
    DocxDocument d;
    // A run that sets no size uses the picture's own 4000000 by 2000000; the second run overrides
    // it with a quarter of each.
    d.pictures.append({ pngBytes(40, 20, Qt::red), QStringLiteral("png"), 4000000, 2000000 });
    DocxRun own;
    own.kind = DocxRun::Kind::Picture;
    own.picture = 0;
    DocxRun smaller = own;
    smaller.widthEmu = 1000000;
    smaller.heightEmu = 500000;
    d.body = { para({ own, smaller }) };
    const DocxPackage package = DocxPackage::fromBytes(DocxWriter::toBytes(d));
    const pugi::xpath_node_set extents = package.xml(QStringLiteral("word/document.xml")).select_nodes("//wp:extent");
    ASSERT_EQ(extents.size(), 2u);
    EXPECT_EQ(extents[0].node().attribute("cx").as_llong(), 4000000);
    EXPECT_EQ(extents[0].node().attribute("cy").as_llong(), 2000000);
    EXPECT_EQ(extents[1].node().attribute("cx").as_llong(), 1000000);
    EXPECT_EQ(extents[1].node().attribute("cy").as_llong(), 500000);
    // Both runs show the same picture, and it is stored only once.
    EXPECT_EQ(package.names().filter(QStringLiteral("word/media/")).size(), 1);
}

TEST(DocxWriterTest, WritesThroughATemporaryFileThatTakesTheNameOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("paper.docx"));
    {
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    QString error;
    // The subdirectory does not exist, so the write must fail, report an error and leave no file
    // at that path.
    const QString blocked = dir.filePath(QStringLiteral("missing/paper.docx"));
    EXPECT_FALSE(DocxWriter::write(everything(), blocked, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(blocked));

    ASSERT_TRUE(DocxWriter::write(everything(), target, &error)) << error.toStdString();
    EXPECT_EQ(DocxPackage(target).structuralFaults(), QStringList());
    // Hidden files are listed too, so a leftover temporary file would show up beside paper.docx.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("paper.docx") });
}

// One placeholder case: the runs are the text pieces of the first paragraph, and each is written
// as its own italic run.
struct PlaceholderCase
{
    const char* name;
    QStringList runs; // the placeholder's paragraph as the runs of the copied document
    QString expected; // the story's text afterwards
    // Whether replaceOnce is expected to report a replacement.
    bool found;
};

class DocxPlaceholderTest : public ::testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(DocxPlaceholderTest, IsReplacedOnceInBoldTimesWhereverTheRunsSplitIt)
{
    const PlaceholderCase& c = GetParam();
    DocxHeaderFooter story;
    // Builds copied story XML: a left-aligned paragraph whose text is split into the case's runs,
    // then a second paragraph holding [Left] again, so each case shows that only the first match
    // is replaced.
    QByteArray xml = "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr>";
    for (const QString& r : c.runs)
        xml += "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">" + r.toUtf8() + "</w:t></w:r>";
    xml += "</w:p><w:p><w:r><w:t>[Left] again</w:t></w:r></w:p>";
    story.copiedXml = xml;
    DocxRun replacement = text(QStringLiteral("Mid-term"));
    replacement.font = QStringLiteral("Times New Roman");
    replacement.halfPoints = 24;
    replacement.bold = true;
    // The replacement carries its own font, size and bold setting, which are checked below on the
    // written run.
    EXPECT_EQ(story.replaceOnce(QStringLiteral("[Left]"), replacement), c.found);

    DocxDocument d;
    d.section.header = story;
    const DocxPackage package = DocxPackage::fromBytes(DocxWriter::toBytes(d));
    const QString part = package.storyPart(QStringLiteral("header"), QStringLiteral("default"));
    EXPECT_EQ(package.structuralFaults(), QStringList());
    const QString all = package.text(part);
    EXPECT_EQ(all, c.expected);
    if (c.found) {
        EXPECT_TRUE(package.xml(part).select_node("//w:r[w:t='Mid-term' and w:rPr/w:b and w:rPr/w:sz[@w:val='24'] "
                                                  "and w:rPr/w:rFonts[@w:ascii='Times New Roman']]"));
    }
}

// The cases put the placeholder in a run of its own, inside one run, and split over three runs;
// they also leave it absent or incomplete in the first paragraph, so the second paragraph's copy
// is replaced. The name field becomes each test's name.
INSTANTIATE_TEST_SUITE_P(Runs, DocxPlaceholderTest,
    ::testing::Values(
        PlaceholderCase { "whole", { QStringLiteral("[Left]") }, QStringLiteral("Mid-term\n[Left] again\n"), true },
        PlaceholderCase { "inText", { QStringLiteral("Test: [Left] (set)") },
            QStringLiteral("Test: Mid-term (set)\n[Left] again\n"), true },
        PlaceholderCase { "split", { QStringLiteral("Test: ["), QStringLiteral("Le"), QStringLiteral("ft] end") },
            QStringLiteral("Test: Mid-term end\n[Left] again\n"), true },
        PlaceholderCase {
            "laterParagraph", { QStringLiteral("[Right]") }, QStringLiteral("[Right]\nMid-term again\n"), true },
        PlaceholderCase { "incomplete", { QStringLiteral("[Lef") }, QStringLiteral("[Lef\nMid-term again\n"), true }),
    [](const ::testing::TestParamInfo<PlaceholderCase>& info) { return std::string(info.param.name); });

TEST(DocxWriterTest, APlaceholderThatIsNotThereChangesNothing)
{
    DocxHeaderFooter story;
    // Neither a space inside the brackets nor a lower-case letter counts as a match, so nothing is
    // found and the XML must stay byte for byte the same.
    story.copiedXml = "<w:p><w:r><w:t>[Left ] and [left]</w:t></w:r></w:p>";
    const QByteArray before = story.copiedXml;
    EXPECT_FALSE(story.replaceOnce(QStringLiteral("[Left]"), text(QStringLiteral("x"))));
    EXPECT_EQ(story.copiedXml, before);
}

TEST(DocxReaderTest, TakesTheFirstSectionsHeaderWithItsPictures)
{
    QTemporaryDir dir;
    DocxDocument source;
    // The source header holds text and one picture, while the footer holds only text.
    source.pictures.append({ pngBytes(8, 8, Qt::green), QStringLiteral("png"), 76200, 76200 });
    DocxRun pic;
    pic.kind = DocxRun::Kind::Picture;
    pic.picture = 0;
    source.section.header.blocks = { para({ text(QStringLiteral("[Left]")), pic }) };
    source.section.footer.blocks = { para({ text(QStringLiteral("foot")) }) };
    const QString path = dir.filePath(QStringLiteral("Header.docx"));
    ASSERT_TRUE(DocxWriter::write(source, path));

    DocxDocument target;
    // The target already has one picture, so the header's picture must be appended at index 1, and
    // the copied XML must refer to it by that new index, seen as qlpic:1.
    target.pictures.append({ pngBytes(4, 4, Qt::black), QStringLiteral("png"), 1, 1 });
    DocxReader reader;
    ASSERT_TRUE(reader.readHeaderFooter(path, DocxReader::Story::Header, target, target.section.header))
        << reader.errorString().toStdString();
    ASSERT_EQ(target.pictures.size(), 2);
    EXPECT_EQ(target.pictures.at(1).data, source.pictures.at(0).data);
    EXPECT_TRUE(target.section.header.copiedXml.contains("qlpic:1"));
    const DocxPackage package = DocxPackage::fromBytes(DocxWriter::toBytes(target));
    EXPECT_EQ(package.structuralFaults(), QStringList());
    // Writing the target back gives a header whose text is just [Left], since the picture adds no
    // text.
    EXPECT_EQ(package.text(package.storyPart(QStringLiteral("header"), QStringLiteral("default"))),
        QStringLiteral("[Left]\n"));

    DocxHeaderFooter footer;
    // The same reader reads the footer from the same file into a separate story.
    ASSERT_TRUE(reader.readHeaderFooter(path, DocxReader::Story::Footer, target, footer));
    EXPECT_TRUE(footer.copiedXml.contains("foot"));

    // No header at all is no error; a file that is no package is.
    const QString plain = dir.filePath(QStringLiteral("plain.docx"));
    ASSERT_TRUE(DocxWriter::write(DocxDocument {}, plain));
    DocxHeaderFooter none;
    // Reading a package that has no header succeeds and leaves the story empty.
    EXPECT_TRUE(reader.readHeaderFooter(plain, DocxReader::Story::Header, target, none));
    EXPECT_TRUE(none.isEmpty());
    // A file that is not a package must make the read fail and leave an error string.
    QFile junk(dir.filePath(QStringLiteral("old.doc")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\xD0\xCF\x11\xE0 not a zip");
    junk.close();
    EXPECT_FALSE(reader.readHeaderFooter(junk.fileName(), DocxReader::Story::Header, target, none));
    EXPECT_FALSE(reader.errorString().isEmpty());
}
