/*
 * Exercises the export of paper HTML to a Word document from end to end. Each test sets the global
 * print options and paper texts, calls modHTML::ExportHTMLToWord or papers::HtmlToDocx::append,
 * then reopens the result through DocxPackage and checks its XML with XPath queries. The
 * ExportTest fixture resets those shared globals before and after every test, because the export
 * reads PaperLayoutOptions and the header texts and clears some of them itself. Helpers build PNG
 * bytes, header and footer documents, and per-row cell widths summed from a table's grid. The
 * groups cover the body, page set-up through a parameterised suite, headers and footers, failures
 * that must leave no file and reset state, and a LibreOffice round trip that checks the rendered
 * PDFs.
 */
#include "DocxPackage.h"
#include "FifoFeeder.h"
#include "LibreOffice.h"
#include "PaperTestSupport.h"

#include "core/Globals.h"
#include "core/Processing.h"
#include "papers/ExportHTMLToWord.h"
#include "papers/HtmlToDocx.h"
#include "papers/KeyAnswer.h"
#include "papers/PaperLayoutOptions.h"
#include "platform/DocxWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using papers::PaperLayoutOptions;

namespace {

// Builds an in-memory PNG of one flat colour whose stored resolution is dotsPerMeter, so its
// natural size is pixels divided by that figure: at the default 3780, about 96 dpi, 945 pixels
// give 0.25 m, or 25 cm.
QByteArray pngBytes(int width, int height, int dotsPerMeter = 3780)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // QImage leaves new pixel data uninitialised; filling it makes equal calls encode to equal
    // bytes, which the hash comparisons below rely on.
    picture.fill(Qt::darkCyan);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    QByteArray bytes;
    // The buffer writes the encoded PNG straight into bytes; it must be opened for writing before
    // save, or nothing is written.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Byte-for-byte comparison of embedded media with their source files goes through this digest, so
// the order in which media appear in the package does not matter.
QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Embedded pictures live under word/media/, so the count of these names tells how many distinct
// picture files the writer stored.
QStringList mediaOf(const DocxPackage& package)
{
    QStringList media;
    for (const QString& name : package.names())
        if (name.startsWith(QLatin1String("word/media/")))
            media << name;
    return media;
}

// The print settings as the print options dialog hands them over by default.
void defaultOptions()
{
    // Resets every field first, so header files, rough pages or a watermark set by an earlier test
    // cannot leak into the next one.
    PaperLayoutOptions = {};
    // The case table below pairs page size 2 with a 12240 by 15840 twip page, which is 8.5 by 11
    // inches; half-inch margins then leave 10800 twips of text width, the figure many tests check.
    PaperLayoutOptions.PageSize = 2;
    PaperLayoutOptions.LeftMargin = PaperLayoutOptions.RightMargin = 0.5;
    PaperLayoutOptions.TopMargin = PaperLayoutOptions.BottomMargin = 0.5;
    // The letterNoBorders case uses this border index and style and expects no pgBorders element,
    // so these defaults produce a page without borders.
    PaperLayoutOptions.PageBorderIndex = 1;
    PaperLayoutOptions.BorderStyleCheck = 1;
    PaperLayoutOptions.LeftPt = PaperLayoutOptions.Rightpt = 4;
    PaperLayoutOptions.toppt = PaperLayoutOptions.Bottompt = 1;
}

// Writes a header or footer document the way a user would make one: text around the placeholders,
// one of them split over runs, and a picture.
QString makeStoryDocument(const QString& path, bool footer, const QByteArray& picture)
{
    // Picture runs refer to pictures by their index in d.pictures, which is why pic.picture is 0
    // for the one picture appended here.
    platform::DocxDocument d;
    d.pictures.append({ picture, QStringLiteral("png"), 200000, 100000 });
    platform::DocxRun a, b, c, pic;
    // The "[Center]" placeholder is split across runs a and b, so the export has to match
    // placeholders over run boundaries; the footer test expects it replaced whole with "Foot C".
    a.text = QStringLiteral("School [Left] | [Cen");
    b.text = QStringLiteral("ter] | ");
    c.text = QStringLiteral("[Right]");
    pic.kind = platform::DocxRun::Kind::Picture;
    pic.picture = 0;
    platform::DocxBlock block;
    block.paragraph.runs = { a, b, c, pic };
    (footer ? d.section.footer : d.section.header).blocks = { block };
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and can only be used in
    // functions that return nothing.
    EXPECT_TRUE(platform::DocxWriter::write(d, path));
    return path;
}

// Shared fixture for every export test; it brings its own output folder and keeps the export's
// global inputs in a known state around each test.
class ExportTest : public PaperTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because folder, used below for out, and the dialogs recorder
        // come from PaperTest.
        PaperTest::SetUp();
        defaultOptions();
        // The marks, time and set-label texts are globals that the export reads into the header
        // line, so they are cleared to keep one test's header out of the next.
        papers::QuestionBankExportActive = false;
        papers::HeaderMarksText.clear();
        papers::HeaderTimeText.clear();
        papers::ExportSetLabel.clear();
        // Every export in this fixture writes base + ".docx" into this folder, created here
        // because the export writes into it and does not create it.
        out = folder->file(QStringLiteral("out"));
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        // Defaults and the bank flag are restored before the base teardown, so tests outside this
        // fixture see the dialog's values and not the last case's.
        defaultOptions();
        papers::QuestionBankExportActive = false;
        PaperTest::TearDown();
    }

    // Exports and reads the document back; a structural fault fails the test.
    DocxPackage exportAndRead(const QString& html, const QString& name = QStringLiteral("paper"),
        bool twoColumns = false, bool keys = false, bool answers = false)
    {
        // The base path has no extension; the export adds ".docx", as the read-back below shows.
        const QString base = out + QLatin1Char('/') + name;
        // On failure the message lists every dialog text the export raised, joined with '|', which
        // shows why it refused.
        EXPECT_TRUE(modHTML::ExportHTMLToWord(html, base, twoColumns, QStringLiteral("Test"), keys, answers))
            << dialogs->texts().join('|').toStdString();
        DocxPackage package(base + QStringLiteral(".docx"));
        // Comparing against an empty list prints any faults found when the check fails.
        EXPECT_EQ(package.structuralFaults(), QStringList());
        return package;
    }

    // The main story part, where the body and the section properties live.
    static const pugi::xml_document& body(const DocxPackage& p) { return p.xml(QStringLiteral("word/document.xml")); }

    QString out;
};

// A small paper used where the content is incidental: two questions with an options table between
// them. "Q2." is the last question text, which the rough-page test uses to prove the rough pages
// come after it.
const QString kPaper = QStringLiteral("<P>Q1. First question</P>\r\n<TABLE width=100%><TR><TD width=\"5%\"></td><td>"
                                      "(a) alpha</td><td>(b) beta</td></TR></TABLE>\r\n<P>Q2. Second question</P>");

} // namespace

// ---- the body ---------------------------------------------------------------------------------

TEST_F(ExportTest, LooseMarkupOfThePapersLosesNoText)
{
    // No BODY, unclosed tags, and the keys' table left open at the end.
    const QString html = QStringLiteral("Q1. Loose text<P>unclosed <B>bold<P>next paragraph<BR>after break"
                                        "<TABLE border=1><TR><TD>Key 1<TD>a<TR><TD>Key 2<TD>b");
    // The markup has no BODY, leaves tags unclosed and never closes the trailing table, so this
    // checks that the converter still produces every text fragment.
    const DocxPackage package = exportAndRead(html);
    // text() marks paragraph and break boundaries with newlines; removing them compares only the
    // order and completeness of the words.
    const QString text = package.text(QStringLiteral("word/document.xml"));
    QString flat = text;
    flat.remove(QLatin1Char('\n'));
    EXPECT_EQ(flat, QStringLiteral("Q1. Loose textunclosed boldnext paragraphafter breakKey 1aKey 2b"))
        << text.toStdString();
    // TD and TR that are never closed still form a second row whose first cell holds "Key 2".
    EXPECT_TRUE(body(package).select_node("//w:tbl/w:tr[2]/w:tc[1][.//w:t='Key 2']"));
    // The B element is never closed, yet its run is bold, so the format ends at the paragraph
    // boundary rather than being dropped.
    EXPECT_TRUE(body(package).select_node("//w:r[w:rPr/w:b]/w:t[.='bold']"));
    // The BR becomes a plain line break; a page break would carry a w:type.
    EXPECT_TRUE(body(package).select_node("//w:br[not(@w:type)]"));
}

// Character formats come from FONT, STRONG, EM, U, SUP and SUB, and alignment comes from P align,
// checked first on the bare conversion and then after the full export.
TEST_F(ExportTest, CharacterFormatsAndParagraphAlignmentCarryOver)
{
    const QString html = QStringLiteral(
        "<P align=center><FONT face=\"Arial\" size=5 color=#ff0000><STRONG><EM><U>styled</U></EM></STRONG></FONT>"
        "x<SUP>2</SUP>H<SUB>2</SUB>O</P><P align=right><FONT size=2>right</FONT></P>");
    // The conversion keeps the fragment's sizes...
    platform::DocxDocument converted;
    // append runs only the HTML conversion, without the export's document-wide changes. w:sz is in
    // half points, so FONT size 5 comes out as 36 (18 pt) and size 2 as 20 (10 pt).
    papers::HtmlToDocx::append(html, converted);
    // Writes the converted document to bytes and reads them back in memory, so this half of the
    // test needs no file.
    const DocxPackage plain = DocxPackage::fromBytes(platform::DocxWriter::toBytes(converted));
    EXPECT_TRUE(body(plain).select_node("//w:r[w:t='styled' and w:rPr/w:sz/@w:val='36']"));
    EXPECT_TRUE(body(plain).select_node("//w:r[w:t='right' and w:rPr/w:sz/@w:val='20']"));

    // ...and the export sets the whole text in the document's 12 pt, keeping the rest.
    const DocxPackage package = exportAndRead(html);
    const pugi::xml_document& doc = body(package);
    // No run in the exported body states a size, so every run falls back to the document's 12 pt.
    EXPECT_FALSE(doc.select_node("//w:body//w:sz"));
    // The lowercase colour #ff0000 comes out as the uppercase hex value FF0000.
    EXPECT_TRUE(doc.select_node("//w:p[w:pPr/w:jc/@w:val='center']//w:r[w:t='styled' and w:rPr/w:rFonts/"
                                "@w:ascii='Arial' and w:rPr/w:b and w:rPr/w:i and w:rPr/w:u and "
                                "w:rPr/w:color/@w:val='FF0000']"));
    // Two runs have the text "2": one from SUP must be superscript and one from SUB subscript.
    EXPECT_TRUE(doc.select_node("//w:r[w:t='2' and w:rPr/w:vertAlign/@w:val='superscript']"));
    EXPECT_TRUE(doc.select_node("//w:r[w:t='2' and w:rPr/w:vertAlign/@w:val='subscript']"));
    EXPECT_TRUE(doc.select_node("//w:p[w:pPr/w:jc/@w:val='right' and .//w:t='right']"));
}

// Width units follow the HTML: percentages of the text width, inches, and bare numbers, with one
// column left free to take the rest.
TEST_F(ExportTest, TablesGetAGridFromTheCellWidthsSpansAlignmentAndBorders)
{
    // Letter with half-inch margins: 7.5 inches of text, 10800 twips.
    const QString html = QStringLiteral(
        "<TABLE width=100% border=1><TR><TD width=\"10%\">a</TD><TD width=\"1in\">b</TD><TD width=60>c</TD>"
        "<TD>d</TD></TR><TR><TD colspan=3 valign=middle>wide</TD><TD><TABLE><TR><TD>inner</TD></TR></TABLE></TD>"
        "</TR></TABLE>");
    const DocxPackage package = exportAndRead(html);
    const pugi::xml_document& doc = body(package);
    QList<int> grid;
    for (const pugi::xpath_node& g : doc.select_nodes("/w:document/w:body/w:tbl/w:tblGrid/w:gridCol"))
        grid << g.node().attribute("w:w").as_int();
    // Worked example: 10% of 10800 is 1080, 1in is 1440, a bare 60 becomes 900 (fifteen twips a
    // unit), and the column without a width takes the remaining 7380.
    EXPECT_EQ(grid, (QList<int> { 1080, 1440, 900, 10800 - 1080 - 1440 - 900 }));
    // colspan=3 becomes gridSpan 3 and valign=middle becomes vAlign center.
    EXPECT_TRUE(doc.select_node("//w:tc[w:tcPr/w:gridSpan/@w:val='3' and w:tcPr/w:vAlign/@w:val='center' and "
                                ".//w:t='wide']"));
    // border=1 on the outer table gives it single-line borders.
    EXPECT_TRUE(doc.select_node("/w:document/w:body/w:tbl/w:tblPr/w:tblBorders/w:top[@w:val='single']"));
    EXPECT_TRUE(doc.select_node("//w:tbl//w:tc//w:tbl[w:tblGrid]//w:t[.='inner']"));
    // The inner table had no border attribute, so it gets no tblBorders, only its own grid.
    EXPECT_FALSE(doc.select_node("//w:tbl//w:tbl/w:tblPr/w:tblBorders"));
}

// A 2% column cannot hold a bold "Q100.", so it grows and the text column shrinks to keep the
// total.
TEST_F(ExportTest, ANarrowColumnWidensToItsLongestWordAtTheExpenseOfTheWideOne)
{
    const DocxPackage package = exportAndRead(QStringLiteral(
        "<TABLE width=100%><TR><TD width=\"2%\"><B>Q100.</B></TD><TD>the text of the question</TD></TR></TABLE>"));
    QList<int> grid;
    for (const pugi::xpath_node& g : body(package).select_nodes("//w:tblGrid/w:gridCol"))
        grid << g.node().attribute("w:w").as_int();
    // Two cells, two grid columns.
    ASSERT_EQ(grid.size(), 2);
    // As wide as "Q100." in bold 12 pt, about half an inch with the cell's margins, not 2 %.
    const QFont bold(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    QImage twips(1, 1, QImage::Format_Mono);
    twips.setDotsPerMeterX(56693);
    twips.setDotsPerMeterY(56693);
    const double word = QFontMetricsF(bold, &twips).horizontalAdvance(QStringLiteral("Q100."));
    // The column must hold the word plus between 60 and 160 twips of cell margin.
    EXPECT_GE(grid.at(0), word + 60);
    EXPECT_LE(grid.at(0), word + 160);
    // The extra width comes out of the text column, so the grid still totals 10800 twips.
    EXPECT_EQ(grid.at(0) + grid.at(1), 10800);
}

// Returns a non-owning pointer into the first block that holds a table, or null if none does; it
// stays valid only while blocks lives.
const platform::DocxTable* firstTable(const QList<platform::DocxBlock>& blocks)
{
    for (const platform::DocxBlock& b : blocks)
        if (b.table)
            return b.table.get();
    return nullptr;
}

// The width of each cell of each row, in twips, from the table's grid.
QList<QList<int>> cellWidths(const platform::DocxTable& table)
{
    // Walks each row's cells left to right with a running grid column and gives each cell the sum
    // of the grid columns it spans. For example, with grid {468, 7488, 1404}, a two-column cell
    // starting at column 1 is 7488 + 1404 = 8892.
    QList<QList<int>> rows;
    for (const QList<platform::DocxCell>& row : table.rows) {
        QList<int> widths;
        int column = 0;
        for (const platform::DocxCell& cell : row) {
            int width = 0;
            // The bound on gridTwips clips a span that runs past the grid, so a colspan=11 cell
            // counts only the columns that exist.
            for (int c = column; c < column + cell.gridSpan && c < table.gridTwips.size(); ++c)
                width += table.gridTwips.at(c);
            // The running column advances by the full span even when it was clipped.
            column += cell.gridSpan;
            widths << width;
        }
        rows << widths;
    }
    return rows;
}

// The rows of a paper in one table: a heading across, a passage question whose text spans eleven
// columns, question rows with and without stated widths, a question without marks and its options.
// Each row takes the line as its own cells state it; no row's span narrows another.
TEST_F(ExportTest, EveryRowOfATableTakesTheLineAsItsOwnCellsStateIt)
{
    // The second row's colspan=11 is larger than the table's column count, so it checks that an
    // overlong span is not allowed to narrow the other rows.
    const QString html = QStringLiteral(
        "<table border=0 width=\"100%\"><tr><td colspan= 2><b>SINGLE CORRECT</b></td></tr>"
        "<tr><td width=\"5%\">1)</td><td colspan=11 >a passage question</td><td width = \"15%\">(M:2)</td></tr>"
        "<tr><td width=\"5%\">2)</td><td>a question with marks</td><td width = \"15%\">(M:1)</td></tr>"
        "<tr><td width=\"5%\">3)</td><td width=\"70%\">a question of stated width</td>"
        "<td width = \"15%\">(M:1)</td></tr>"
        "<tr><td width=\"5%\">4)</td><td>a question without marks</td></tr>"
        "<TR><TD width=\"5%\"></td><td><table><TR><TD><b>a)</b></TD><TD>Velocity</TD></TR></table></td></TR>"
        "</table>");
    // A default DocxDocument has one-inch margins on Letter paper, as its comment says.
    platform::DocxDocument d; // Letter, one-inch margins: 9360 twips of text
    papers::HtmlToDocx::append(html, d);
    const platform::DocxTable* found = firstTable(d.body);
    ASSERT_NE(found, nullptr);
    const platform::DocxTable& table = *found;
    int grid = 0;
    for (const int w : table.gridTwips)
        grid += w;
    // The grid always fills the text width exactly.
    EXPECT_EQ(grid, 9360);
    // 5 % is 468 twips, 15 % 1404; three stated widths that leave a tenth free grow to fill it.
    EXPECT_EQ(cellWidths(table),
        (QList<QList<int>> {
            { 9360 }, { 468, 7488, 1404 }, { 468, 7488, 1404 }, { 520, 7280, 1560 }, { 468, 8892 }, { 468, 8892 } }));
    // The options' table inside the last row is as wide as its words ask, within its cell.
    const QList<platform::DocxBlock>& options = table.rows.last().last().blocks;
    const auto inner = std::find_if(options.begin(), options.end(), [](const auto& b) { return bool(b.table); });
    ASSERT_NE(inner, options.end());
    int innerWidth = 0;
    for (const int w : inner->table->gridTwips)
        innerWidth += w;
    // Sized to its words, the options table takes less than half the 8892-twip cell it sits in.
    EXPECT_LT(innerWidth, 8892 / 2);
    // Its last column, which holds "Velocity", keeps at least 700 twips.
    EXPECT_GE(inner->table->gridTwips.last(), 700);
}

// The option tables of a paper name their columns' widths in a COL group: a narrow column for each
// letter and a share ("*") of the rest for each text. Each option of a pair takes half the line, its
// letter beside it, however long the other; an option alone spans the text columns; the answers'
// rows (two cells under the same columns) give the text all but the letter. A borderless table of
// one column in a cell (a mark-wise question group) takes the cell's width, not its words'.
TEST_F(ExportTest, OptionColumnsShareTheLineAsTheirColumnGroupSays)
{
    // The text is long enough to wrap in half a line, so it would pull its column wide if the
    // column group were ignored.
    const QString longText = QStringLiteral("Beyond doubt both are true and the reason rightly explains the assertion");
    // The column group the application itself emits, used so the test follows the real markup.
    const QString head = papers::OptionColumnGroup;
    struct Case
    {
        const char* name;
        QString table;
        QList<int> columnsOfRow; // which of the four columns each cell of the row covers, as spans
    };
    const Case cases[] = {
        { "a pair, the first long",
            "<table>" + head + "<TR><TD margin=0 valign=top ><b>(a) </b></TD><TD valign=top wrap><p> " + longText
                + "</TD><TD margin=1 valign=top align=right ><b>(b)</b></TD><TD valign=top wrap><p>Four</p></TD>"
                  "</TR></tbody></table>",
            { 1, 1, 1, 1 } },
        { "a pair, the second long",
            "<table>" + head + "<TR><TD margin=0 valign=top ><b>(c) </b></TD><TD valign=top wrap><p> Nine</TD>"
                "<TD margin=1 valign=top align=right ><b>(d)</b></TD><TD valign=top wrap><p>" + longText
                + "</p></TD></TR></tbody></table>",
            { 1, 1, 1, 1 } },
        { "an option alone",
            "<table>" + head + "<TR><TD margin=0 valign=top ><b>(a) </b></TD><TD valign=middle colspan = 3 wrap><p> "
                + longText + "&nbsp;</TD></TR></tbody></table>",
            { 1, 3 } },
        { "the answer's rows",
            "<table>" + head + papers::CorrectRow(QLatin1Char('a'), longText) + "</tbody></table>", { 1, 3 } },
    };
    // Each case checks the first row of the options table against the width of the cell that holds
    // it.
    for (const Case& c : cases) {
        // In the question's cell, as the paper puts it.
        platform::DocxDocument d; // Letter, one-inch margins: 9360 twips of text
        // Puts each options table in the second cell of a two-cell row, the question's cell.
        papers::HtmlToDocx::append(QStringLiteral("<table><TR><TD width=\"5%\"></td><td>") + c.table
                + QStringLiteral("</td></TR></table>"),
            d);
        const platform::DocxTable* page = firstTable(d.body);
        ASSERT_NE(page, nullptr) << c.name;
        // The options table sits among the blocks of the first row's last cell.
        const QList<platform::DocxBlock>& blocks = page->rows.first().last().blocks;
        const auto inner = std::find_if(blocks.begin(), blocks.end(), [](const auto& b) { return bool(b.table); });
        ASSERT_NE(inner, blocks.end()) << c.name;
        const QList<int> widths = cellWidths(*inner->table).first();
        // The width of the question cell that the options table must fill.
        const int cell = cellWidths(*page).first().last();
        int whole = 0;
        for (const int w : widths)
            whole += w;
        // The whole of the cell but the room its margins take.
        EXPECT_GE(whole, cell - 100) << c.name;
        // The options table never exceeds its cell.
        EXPECT_LE(whole, cell) << c.name;
        const int letter = widths.first();
        // In every case the letter's column stays under 600 twips.
        EXPECT_LT(letter, 600) << c.name << ": the letter's column";
        // Four spans means a pair of options: the second letter's column is also narrow, and the
        // two text columns match within 60 twips whichever text is long.
        if (c.columnsOfRow.size() == 4) {
            EXPECT_LT(widths.at(2), 600) << c.name;
            EXPECT_NEAR(widths.at(1), widths.at(3), 60) << c.name << ": the halves"; // within a millimetre
        } else {
            // Otherwise the text cell spans three grid columns, and cellWidths sums them, so it
            // holds the whole width except the letter's column.
            EXPECT_EQ(widths.at(1), whole - letter) << c.name;
        }
    }

    // A question group of one column in a page-wide cell, its question short.
    platform::DocxDocument d;
    // The group table stands between the outer table's rows rather than inside a TD; the search
    // below finds it in one of the outer table's cells.
    papers::HtmlToDocx::append(QStringLiteral("<table><tr><td><b>HEADING</b></td></tr><table><tr><td margin=0>"
                                              "<b>1:</b>&nbsp;Name a gas.</td></tr><TR><TD>x</TD></TR></table>"
                                              "</table>"),
        d);
    const platform::DocxTable* page = firstTable(d.body);
    ASSERT_NE(page, nullptr);
    const platform::DocxTable* group = nullptr;
    // Keeps the last table found in any cell of the outer table.
    for (const QList<platform::DocxCell>& row : page->rows)
        for (const platform::DocxCell& cell : row)
            if (const platform::DocxTable* t = firstTable(cell.blocks))
                group = t;
    ASSERT_NE(group, nullptr);
    // Although its question is short, the one-column group fills the page-wide cell, less up to
    // 100 twips of margin.
    EXPECT_GE(cellWidths(*group).first().first(), 9360 - 100);
}

// A table's columns hold in every row where the rows' cells fill the same columns: a short row
// keeps its cells under those of the full rows.
TEST_F(ExportTest, AShortRowKeepsItsCellsUnderTheColumnsOfTheOthers)
{
    // The first row states 20% for the first and third cells; the second row has only two cells
    // and no widths.
    const QString html = QStringLiteral("<table width=\"100%\"><tr><td width=\"20%\">Q1</td><td>b</td>"
                                        "<td width=\"20%\">Q2</td><td>c</td></tr><tr><td>Q3</td><td>a</td></tr>"
                                        "</table>");
    platform::DocxDocument d;
    papers::HtmlToDocx::append(html, d);
    const platform::DocxTable* table = firstTable(d.body);
    ASSERT_NE(table, nullptr);
    const QList<QList<int>> widths = cellWidths(*table);
    ASSERT_EQ(widths.size(), 2);
    ASSERT_EQ(widths[0].size(), 4);
    // 20% of 9360 is 1872.
    EXPECT_EQ(widths[0][0], 1872);
    EXPECT_EQ(widths[0][2], 1872);
    EXPECT_EQ(widths[0][0] + widths[0][1] + widths[0][2] + widths[0][3], 9360);
    // The short row's two cells have the same widths as the first two columns of the full row,
    // rather than being stretched across the line.
    EXPECT_EQ(widths[1].mid(0, 2), widths[0].mid(0, 2));
}

// A picture wider than the room it stands in, the page's or a cell's, is shown as wide as the room,
// in proportion; one that fits keeps its natural size.
TEST_F(ExportTest, APictureWiderThanItsRoomIsShownAsWideAsTheRoom)
{
    const QString wide = folder->file(QStringLiteral("db/images/wide.png"));
    const QString narrow = folder->file(QStringLiteral("db/images/narrow.png"));
    // 25 cm is wider than the 19.05 cm of text that 7.5 inches allow, while 2 cm fits anywhere.
    writeBytes(wide, pngBytes(945, 189, 3780)); // 25 cm by 5 cm
    writeBytes(narrow, pngBytes(76, 38, 3780)); // 2 cm by 1 cm
    // %1 appears twice, so the wide picture is shown once on the page and once in a 30% cell,
    // beside the narrow one.
    const QString html = QStringLiteral("<P><IMG src=\"%1\"></P><table width=\"100%\"><tr><td width=\"30%\">"
                                        "<IMG src=\"%1\"> and <IMG src=\"%2\"></td><td>some words</td></tr></table>")
                             .arg(wide, narrow);
    const DocxPackage package = exportAndRead(html);
    const pugi::xml_document& doc = body(package);
    const pugi::xpath_node_set drawings = doc.select_nodes("//w:drawing");
    // Three drawings in document order: the wide picture on the page, the wide one in the cell,
    // then the narrow one.
    ASSERT_EQ(drawings.size(), 3u);
    // Returns a drawing's width and height in EMU from its wp:extent.
    const auto extent = [&](int i) {
        const pugi::xml_node e = drawings[i].node().select_node(".//wp:extent").node();
        return std::pair { e.attribute("cx").as_llong(), e.attribute("cy").as_llong() };
    };
    // Letter with half-inch margins: 10800 twips of text.
    EXPECT_EQ(extent(0).first, 10800 * 635);
    // The proportions are kept: 189 / 945 = 0.2.
    EXPECT_NEAR(double(extent(0).second) / extent(0).first, 0.2, 0.001);
    // The cell's own width in twips, read from its tcW.
    const qint64 cell
        = drawings[1].node().select_node("ancestor::w:tc[1]/w:tcPr/w:tcW").node().attribute("w:w").as_llong();
    // In the cell, the picture is the cell's width less 60 twips, converted to EMU.
    EXPECT_EQ(extent(1).first, (cell - 60) * 635);
    EXPECT_LT(extent(1).first, 10800 * 635);
    EXPECT_NEAR(double(extent(1).second) / extent(1).first, 0.2, 0.001);
    // 2 cm is 720,000 EMU at 360,000 per cm; the tolerance covers 76 pixels not being exactly 2
    // cm.
    EXPECT_NEAR(extent(2).first, 720000, 8000);
    // The picture is stored once, as it is.
    EXPECT_EQ(mediaOf(package).size(), 2);
}

// Checks that pictures are stored unchanged, that a repeated one is stored once, that backslash
// paths are read, and that the natural size follows the stored resolution.
TEST_F(ExportTest, PicturesAreEmbeddedByteForByteAtTheirNaturalSizeOnTheMiddleLine)
{
    const QString one = folder->file(QStringLiteral("db/images/one.png"));
    const QString two = folder->file(QStringLiteral("db/images/two.png"));
    writeBytes(one, pngBytes(189, 38, 3780)); // 5 cm by 1 cm at 96 dpi
    // A different stored resolution, so its size is not derived from the 96-dpi default.
    writeBytes(two, pngBytes(20, 20, 10000));
    // "one" is referenced twice, and "two" is written with backslashes, so the export must read
    // Windows-style separators.
    const QString html = QStringLiteral("<P>Look <IMG src=\"%1\" align=absMiddle> and <IMG src=\"%2\"> "
                                        "again <IMG src=\"%1\"></P>")
                             .arg(one, QDir::toNativeSeparators(two).replace(QLatin1Char('/'), QLatin1Char('\\')));
    const DocxPackage package = exportAndRead(html);
    const QStringList media = mediaOf(package);
    // Three IMG elements but only two media members: the repeated picture is stored once.
    ASSERT_EQ(media.size(), 2);
    QFile a(one), b(two);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Media order is not fixed, so the digests are compared as a set.
    QList<QByteArray> hashes { sha256(package.member(media.at(0))), sha256(package.member(media.at(1))) };
    EXPECT_TRUE(hashes.contains(sha256(a.readAll())));
    EXPECT_TRUE(hashes.contains(sha256(b.readAll())));
    const pugi::xml_document& doc = body(package);
    EXPECT_EQ(doc.select_nodes("//w:drawing").size(), 3u);
    // align=absMiddle sets the paragraph's text alignment to center, placing the picture on the
    // middle of the line.
    EXPECT_TRUE(doc.select_node("//w:p[w:pPr/w:textAlignment/@w:val='center' and .//w:drawing]"));
    // 5 cm = 1,800,000 EMU.
    const pugi::xml_node extent = doc.select_node("//wp:extent").node();
    EXPECT_NEAR(extent.attribute("cx").as_llong(), 1800000, 12000);
    EXPECT_NEAR(extent.attribute("cy").as_llong(), 360000, 12000);
}

TEST_F(ExportTest, OnlyRegularPictureFilesBelowTheCapAreEmbedded)
{
    const QString good = folder->file(QStringLiteral("db/images/good.png"));
    writeBytes(good, pngBytes(10, 10));
    const QString pipe = folder->file(QStringLiteral("db/images/pipe.png"));
    // The feeder is given a valid PNG's bytes, so the kind of file, not its content, must be what
    // keeps it out.
    FifoFeeder feeder(pipe, pngBytes(12, 12));
    const QString huge = folder->file(QStringLiteral("db/images/huge.png"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngBytes(10, 10));
        // Only the first bytes are a PNG; the rest is a sparse hole, so the size passes the cap
        // without using disk space.
        ASSERT_TRUE(f.resize(17 * 1024 * 1024)); // sparse: a picture file past the cap
    }
    const QString folderSrc = folder->file(QStringLiteral("db/images"));
    QString html;
    // Six sources: a pipe, a device, an oversize file, a folder, the good picture, and a path with
    // no file; only the good one may be embedded.
    for (const QString& src : { pipe, QStringLiteral("/dev/zero"), huge, folderSrc, good,
             folder->file(QStringLiteral("db/images/missing.png")) })
        html += QStringLiteral("<P>pic <IMG src=\"%1\"></P>").arg(src);
    const DocxPackage package = exportAndRead(html);
    const QStringList media = mediaOf(package);
    ASSERT_EQ(media.size(), 1);
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(sha256(package.member(media.first())), sha256(g.readAll()));
    // Every paragraph keeps its text even when its picture is refused, so "pic " appears six
    // times.
    EXPECT_EQ(package.text(QStringLiteral("word/document.xml")).count(QStringLiteral("pic ")), 6);
}

// ---- page set-up -----------------------------------------------------------------------------

struct PageSetupCase
{
    // Used as the instance name and as the output file name, so it must be a valid test-name
    // identifier.
    const char* name;
    // Passed to PaperLayoutOptions.PageSize.
    int pageSize;
    double margins[4]; // left, right, top, bottom (inches)
    // These three are copied into PageBorderIndex, BorderStyleCheck and TypeforBorderMargin.
    int borderIndex;
    int borderStyle;
    int measureFrom;
    // Requests two text columns from the export.
    bool twoColumns;
    // Sets QuestionBankExportActive and also turns on rough pages and a watermark, which the bank
    // export must ignore.
    bool bankExport;
    // expected
    int width, height;
    // The expected pgMar values in twips, ordered left, right, top, bottom like margins.
    int marginTwips[4];
    const char* borders[4]; // top, left, bottom, right: "" for no pgBorders element at all
    int spaces[4]; // top, left, bottom, right
    // The expected w:offsetFrom, checked only when borders are expected.
    const char* offsetFrom;
};

// Combines the export fixture with gtest's parameter access, so each case gets the same set-up and
// output folder.
class PageSetupTest : public ExportTest, public ::testing::WithParamInterface<PageSetupCase>
{
};

TEST_P(PageSetupTest, SectionFollowsThePrintSettings)
{
    const PageSetupCase& c = GetParam();
    PaperLayoutOptions.PageSize = c.pageSize;
    PaperLayoutOptions.LeftMargin = c.margins[0];
    PaperLayoutOptions.RightMargin = c.margins[1];
    PaperLayoutOptions.TopMargin = c.margins[2];
    PaperLayoutOptions.BottomMargin = c.margins[3];
    PaperLayoutOptions.PageBorderIndex = short(c.borderIndex);
    PaperLayoutOptions.BorderStyleCheck = short(c.borderStyle);
    PaperLayoutOptions.TypeforBorderMargin = short(c.measureFrom);
    // These fractional point distances show how border spaces are rounded: 4.4 becomes 4 and 5.6
    // becomes 6 in the cases that keep all four borders.
    PaperLayoutOptions.LeftPt = 4.4;
    PaperLayoutOptions.Rightpt = 5.6;
    // Measured from the page edge the distances are larger: the legal case expects 24 on top and
    // 31 at the bottom for 40, 31 being the largest border space the format allows.
    PaperLayoutOptions.toppt = c.measureFrom ? 24 : 1;
    PaperLayoutOptions.Bottompt = c.measureFrom ? 40 : 2;
    // The last paper export's rough pages and watermark: a question-bank export adds neither.
    PaperLayoutOptions.chkroughpage = c.bankExport;
    PaperLayoutOptions.NoofRoughpage = 2;
    PaperLayoutOptions.chkincludeWatermak = c.bankExport;
    PaperLayoutOptions.WatermarkText = QStringLiteral("Secret");
    papers::QuestionBankExportActive = c.bankExport;

    // The case name doubles as the file name, so each case writes its own document.
    const DocxPackage package = exportAndRead(kPaper, QString::fromLatin1(c.name), c.twoColumns);
    const pugi::xml_node sect = body(package).select_node("//w:body/w:sectPr").node();
    EXPECT_EQ(sect.child("w:pgSz").attribute("w:w").as_int(), c.width);
    EXPECT_EQ(sect.child("w:pgSz").attribute("w:h").as_int(), c.height);
    const char* sides[] = { "w:left", "w:right", "w:top", "w:bottom" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sect.child("w:pgMar").attribute(sides[i]).as_int(), c.marginTwips[i]) << sides[i];
    const pugi::xml_node borders = sect.child("w:pgBorders");
    // An empty first border string means no pgBorders element is expected at all.
    if (!*c.borders[0]) {
        EXPECT_FALSE(borders);
    } else {
        const char* edges[] = { "w:top", "w:left", "w:bottom", "w:right" };
        for (int i = 0; i < 4; ++i) {
            EXPECT_STREQ(borders.child(edges[i]).attribute("w:val").value(), c.borders[i]) << edges[i];
            EXPECT_EQ(borders.child(edges[i]).attribute("w:space").as_int(), c.spaces[i]) << edges[i];
        }
        EXPECT_STREQ(borders.attribute("w:offsetFrom").value(), c.offsetFrom);
    }
    const pugi::xml_node cols = sect.child("w:cols");
    if (c.twoColumns) {
        EXPECT_EQ(cols.attribute("w:num").as_int(), 2);
        EXPECT_EQ(cols.attribute("w:space").as_int(), 283); // 0.5 cm
        EXPECT_TRUE(cols.attribute("w:sep").as_bool());
    } else {
        // A single-column section has no w:num.
        EXPECT_FALSE(cols.attribute("w:num"));
    }
    // The bank export has neither the rough-work heading in the body nor a default header, where a
    // watermark would otherwise stand.
    if (c.bankExport) {
        EXPECT_FALSE(
            package.text(QStringLiteral("word/document.xml")).contains(QLatin1String(papers::kRoughWorkHeading)));
        EXPECT_TRUE(package.storyPart(QStringLiteral("header"), QStringLiteral("default")).isEmpty());
    }
}

// Worked example for the A4 case: margins of 1, 0.75, 1.25 and 0.5 inches become 1440, 1080, 1800
// and 720 twips at 1440 per inch. The bank case's 2-inch margins still come out as 720, and each
// instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Settings, PageSetupTest,
    ::testing::Values(PageSetupCase { "letterNoBorders", 2, { 0.5, 0.5, 0.5, 0.5 }, 1, 1, 0, false, false, 12240, 15840,
                          { 720, 720, 720, 720 }, { "", "", "", "" }, {}, "" },
        PageSetupCase { "a4AllSingleFromText", 7, { 1, 0.75, 1.25, 0.5 }, 0, 1, 0, true, false, 11906, 16838,
            { 1440, 1080, 1800, 720 }, { "single", "single", "single", "single" }, { 1, 4, 2, 6 }, "text" },
        PageSetupCase { "legalAllDoubleFromEdge", 4, { 0.5, 0.5, 0.5, 0.5 }, 0, 2, 1, false, false, 12240, 20160,
            { 720, 720, 720, 720 }, { "double", "double", "double", "double" }, { 24, 4, 31, 6 }, "page" },
        PageSetupCase { "topOnly", 2, { 0.5, 0.5, 0.5, 0.5 }, 2, 1, 0, false, false, 12240, 15840,
            { 720, 720, 720, 720 }, { "single", "none", "none", "none" }, { 1, 4, 1, 4 }, "text" },
        PageSetupCase { "bottomOnly", 0, { 0.5, 0.5, 0.5, 0.5 }, 3, 2, 0, false, false, 12240, 15840,
            { 720, 720, 720, 720 }, { "none", "none", "double", "none" }, { 1, 4, 1, 4 }, "text" },
        PageSetupCase { "topAndBottom", 7, { 0.5, 0.5, 0.5, 0.5 }, 4, 1, 0, true, false, 11906, 16838,
            { 720, 720, 720, 720 }, { "single", "none", "single", "none" }, { 1, 4, 1, 4 }, "text" },
        // The question-bank export: fixed half-inch margins, no borders, rough pages or watermark,
        // and the paper size the last paper export left.
        PageSetupCase { "questionBank", 7, { 2, 2, 2, 2 }, 0, 1, 0, false, true, 11906, 16838, { 720, 720, 720, 720 },
            { "", "", "", "" }, {}, "" }),
    [](const ::testing::TestParamInfo<PageSetupCase>& info) { return std::string(info.param.name); });

// ---- headers, footers, watermark, rough pages --------------------------------------------------

TEST_F(ExportTest, PaperFirstPageHeaderIsTheHeaderDocumentAndTheHeaderLine)
{
    // One logo is used in both the header and the footer documents; the test expects two media
    // members at the end.
    const QByteArray logo = pngBytes(30, 15);
    PaperLayoutOptions.IncludeHeaderFooter = true;
    PaperLayoutOptions.HeaderFile = makeStoryDocument(folder->file(QStringLiteral("Header.docx")), false, logo);
    PaperLayoutOptions.FooterFile = makeStoryDocument(folder->file(QStringLiteral("Footer.docx")), true, logo);
    PaperLayoutOptions.Leftheader = QStringLiteral("Physics");
    PaperLayoutOptions.Centerheader = QString(); // an empty text becomes a space
    PaperLayoutOptions.Rightheader = QStringLiteral("Class 9");
    PaperLayoutOptions.LeftFooter = QStringLiteral("Foot L");
    PaperLayoutOptions.CenterFooter = QStringLiteral("Foot C");
    PaperLayoutOptions.RightFooter = QStringLiteral("Foot R");
    // Marks, time and set label make up the header line that the first-page header carries.
    papers::HeaderMarksText = QStringLiteral("Total Marks: 40");
    papers::HeaderTimeText = QStringLiteral("Time: 90 min");
    papers::ExportSetLabel = QStringLiteral("Set: 2");

    const DocxPackage package = exportAndRead(kPaper);
    // The export consumes the marks and time texts, leaving both empty afterwards.
    EXPECT_TRUE(papers::HeaderMarksText.isEmpty());
    EXPECT_TRUE(papers::HeaderTimeText.isEmpty());
    const pugi::xml_node sect = body(package).select_node("//w:body/w:sectPr").node();
    // titlePg gives the first page its own header, which is where the header line goes.
    EXPECT_TRUE(sect.child("w:titlePg"));
    // The header and footer sit 144 twips from the page edge when the header document is used.
    EXPECT_EQ(sect.child("w:pgMar").attribute("w:header").as_int(), 144);
    EXPECT_EQ(sect.child("w:pgMar").attribute("w:footer").as_int(), 144);

    const QString first = package.storyPart(QStringLiteral("header"), QStringLiteral("first"));
    ASSERT_FALSE(first.isEmpty());
    // Worked example: "School [Left] | [Cen" + "ter] | " + "[Right]" becomes "School Physics |   |
    // Class 9", the empty centre text being replaced by one space between " | " and " | ". The
    // header line follows, with tabs not shown in text().
    EXPECT_EQ(package.text(first), QStringLiteral("School Physics |   | Class 9\nTime: 90 minSet: 2Total Marks: 40\n"));
    // The header line: time, set and marks kept apart by tabs to the middle and the right edge of
    // the text (Letter with half-inch margins: 10800 twips).
    const pugi::xml_node line = package.xml(first)
                                    .select_node("//w:p[w:pPr/w:tabs/w:tab[@w:val='center' and @w:pos='5400'] and "
                                                 "w:pPr/w:tabs/w:tab[@w:val='right' and @w:pos='10800']]")
                                    .node();
    ASSERT_TRUE(line);
    QStringList pieces;
    // Rebuilds the line's runs, writing a tab run as "<tab>", to check the order of texts and
    // tabs.
    for (const pugi::xml_node r : line.children("w:r"))
        pieces << (r.child("w:tab") ? QStringLiteral("<tab>") : QString::fromUtf8(r.child("w:t").text().get()));
    EXPECT_EQ(pieces,
        (QStringList { QStringLiteral("Time: 90 min"), QStringLiteral("<tab>"), QStringLiteral("Set: 2"),
            QStringLiteral("<tab>"), QStringLiteral("Total Marks: 40") }));
    // The substituted header texts are bold 12 pt (24 half points) Times New Roman.
    EXPECT_TRUE(package.xml(first).select_node(
        "//w:r[w:t='Physics' and w:rPr/w:b and w:rPr/w:sz/@w:val='24' and w:rPr/w:rFonts/@w:ascii='Times New Roman']"));
    EXPECT_TRUE(package.xml(first).select_node("//a:blip"));

    // Every footer: the footer document's content with its texts, then the page number centred.
    for (const QString& type : { QStringLiteral("first"), QStringLiteral("default") }) {
        const QString footer = package.storyPart(QStringLiteral("footer"), type);
        ASSERT_FALSE(footer.isEmpty()) << type.toStdString();
        EXPECT_EQ(package.text(footer), QStringLiteral("School Foot L | Foot C | Foot R\n1\n"));
        // The page number is a simple PAGE field in a centred paragraph, with an Arial bold run.
        EXPECT_TRUE(
            package.xml(footer).select_node("//w:p[w:pPr/w:jc/@w:val='center']/w:fldSimple[contains("
                                            "@w:instr,'PAGE')]/w:r[w:rPr/w:b and w:rPr/w:rFonts/@w:ascii='Arial']"));
        EXPECT_TRUE(package.xml(footer).select_node("//a:blip"));
    }
    EXPECT_EQ(mediaOf(package).size(), 2);
}

// Keys and answers exports keep the footers but show no header content; both kinds are exported in
// one loop.
TEST_F(ExportTest, KeysAndAnswersGetTheFootersButNoHeaderContent)
{
    PaperLayoutOptions.IncludeHeaderFooter = true;
    PaperLayoutOptions.HeaderFile
        = makeStoryDocument(folder->file(QStringLiteral("Header.docx")), false, pngBytes(5, 5));
    // The footer file is plain text, not a .docx, so its lines become the footer's paragraphs.
    PaperLayoutOptions.FooterFile = folder->file(QStringLiteral("footer.txt"));
    writeBytes(PaperLayoutOptions.FooterFile, "Best of luck\nPrinciple's office\n");
    for (const bool keys : { true, false }) {
        // Set again on each pass because the export clears it.
        papers::HeaderMarksText = QStringLiteral("Total Marks: 40");
        const DocxPackage package
            = exportAndRead(kPaper, keys ? QStringLiteral("keys") : QStringLiteral("answers"), false, keys, !keys);
        const pugi::xml_node sect = body(package).select_node("//w:body/w:sectPr").node();
        // Without header content the header distance is 720 twips instead of 144.
        EXPECT_EQ(sect.child("w:pgMar").attribute("w:header").as_int(), 720);
        for (const QString& type : { QStringLiteral("first"), QStringLiteral("default") }) {
            const QString header = package.storyPart(QStringLiteral("header"), type);
            // A header part may be absent or present but blank; either is accepted.
            EXPECT_TRUE(header.isEmpty() || package.text(header).trimmed().isEmpty()) << type.toStdString();
            // A plain-text footer file: its lines above the page number, centred, in Arial bold.
            const QString footer = package.storyPart(QStringLiteral("footer"), type);
            ASSERT_FALSE(footer.isEmpty());
            EXPECT_EQ(package.text(footer), QStringLiteral("Best of luck\nPrinciple's office\n1\n"));
            EXPECT_TRUE(package.xml(footer).select_node(
                "//w:p[w:pPr/w:jc/@w:val='center']/w:r[w:t='Best of luck' and w:rPr/w:b and w:rPr/w:sz/@w:val='24']"));
        }
        // The header document's picture is not carried over, and a text footer has none, so no
        // media are stored.
        EXPECT_TRUE(mediaOf(package).isEmpty());
    }
}

// IncludeHeaderFooter alone is not enough: with no footer path, no footer part of either type is
// written.
TEST_F(ExportTest, WithoutAFooterPathThereIsNoFooter)
{
    PaperLayoutOptions.IncludeHeaderFooter = true;
    PaperLayoutOptions.HeaderFile = QString();
    PaperLayoutOptions.FooterFile = QString();
    const DocxPackage package = exportAndRead(kPaper);
    EXPECT_TRUE(package.storyPart(QStringLiteral("footer"), QStringLiteral("default")).isEmpty());
    EXPECT_TRUE(package.storyPart(QStringLiteral("footer"), QStringLiteral("first")).isEmpty());
}

// Checks the header and footer documents shipped in the stage folder, then one export that uses
// them.
TEST_F(ExportTest, TheStagedHeaderAndFooterDocumentsCarryThePlaceholders)
{
    PaperLayoutOptions.IncludeHeaderFooter = true;
    PaperLayoutOptions.HeaderFile = QStringLiteral(QL_STAGE_DIR "/Header.docx");
    PaperLayoutOptions.FooterFile = QStringLiteral(QL_STAGE_DIR "/Footer.docx");
    for (const QString& file : { PaperLayoutOptions.HeaderFile, PaperLayoutOptions.FooterFile }) {
        const DocxPackage staged(file);
        EXPECT_EQ(staged.structuralFaults(), QStringList()) << file.toStdString();
        const QString kind
            = file.endsWith(QLatin1String("Header.docx")) ? QStringLiteral("header") : QStringLiteral("footer");
        // Each staged story holds three placeholder paragraphs and an empty one.
        EXPECT_EQ(staged.text(staged.storyPart(kind, QStringLiteral("default"))),
            QStringLiteral("[Left]\n[Center]\n[Right]\n\n"));
    }
    PaperLayoutOptions.Leftheader = QStringLiteral("L");
    PaperLayoutOptions.Centerheader = QStringLiteral("C");
    PaperLayoutOptions.Rightheader = QStringLiteral("R");
    const DocxPackage package = exportAndRead(kPaper);
    // The header placeholders take the header texts in the first-page header.
    EXPECT_EQ(package.text(package.storyPart(QStringLiteral("header"), QStringLiteral("first"))),
        QStringLiteral("L\nC\nR\n\n"));
    // The footer texts are empty after defaultOptions, so each placeholder becomes a space; the
    // page-number paragraph "1" follows.
    EXPECT_EQ(package.text(package.storyPart(QStringLiteral("footer"), QStringLiteral("default"))),
        QStringLiteral(" \n \n \n\n1\n"));
}

// The watermark must stand in the first-page header as well as the default one, or the first page
// would show none.
TEST_F(ExportTest, TheWatermarkStandsInTheFirstPageHeaderToo)
{
    PaperLayoutOptions.chkincludeWatermak = true;
    PaperLayoutOptions.WatermarkText = QStringLiteral("CONFIDENTIAL");
    PaperLayoutOptions.IncludeHeaderFooter = true;
    PaperLayoutOptions.HeaderFile = QStringLiteral(QL_STAGE_DIR "/Header.docx");
    PaperLayoutOptions.FooterFile = QStringLiteral(QL_STAGE_DIR "/Footer.docx");
    const DocxPackage package = exportAndRead(kPaper);
    for (const QString& type : { QStringLiteral("first"), QStringLiteral("default") }) {
        const QString header = package.storyPart(QStringLiteral("header"), type);
        ASSERT_FALSE(header.isEmpty()) << type.toStdString();
        // The watermark is a VML shape with a textpath that carries the text.
        const pugi::xml_node shape = package.xml(header).select_node("//v:shape[v:textpath]").node();
        ASSERT_TRUE(shape) << type.toStdString();
        EXPECT_STREQ(shape.child("v:textpath").attribute("string").value(), "CONFIDENTIAL");
        // Rotated 315 degrees, which draws the text diagonally.
        EXPECT_TRUE(QString::fromUtf8(shape.attribute("style").value()).contains(QLatin1String("rotation:315")));
        EXPECT_STREQ(shape.attribute("fillcolor").value(), "#9BA5B3");
    }
}

// Rough pages are appended to the body, each starting with a page break.
TEST_F(ExportTest, RoughPagesFollowTheTextEachAfterAPageBreak)
{
    PaperLayoutOptions.chkroughpage = true;
    PaperLayoutOptions.NoofRoughpage = 2;
    const DocxPackage package = exportAndRead(kPaper);
    // Each rough page is a body paragraph with a page break and the heading in bold 14 pt (28 half
    // points).
    const pugi::xpath_node_set pages = body(package).select_nodes(
        "/w:document/w:body/w:p[w:r/w:br/@w:type='page' and w:r[w:t='SPACE FOR ROUGH WORK' and w:rPr/w:b and "
        "w:rPr/w:sz/@w:val='28']]");
    EXPECT_EQ(pages.size(), 2u);
    // The body has only these two page breaks, so the questions themselves add none.
    EXPECT_EQ(body(package).select_nodes("//w:br[@w:type='page']").size(), 2u);
    // They come last, after every question.
    const QString text = package.text(QStringLiteral("word/document.xml"));
    // The heading comes after the last question.
    EXPECT_GT(text.indexOf(QLatin1String("SPACE FOR ROUGH WORK")), text.indexOf(QLatin1String("Q2.")));
}

// ---- failures ---------------------------------------------------------------------------------

TEST_F(ExportTest, AReadOnlyFolderIsReportedAndLeavesNoFile)
{
    // The folder holds an older paper.docx that the failed export must leave untouched.
    const QString locked = folder->file(QStringLiteral("locked"));
    QDir().mkpath(locked);
    writeBytes(locked + QStringLiteral("/paper.docx"), "older");
    // Root writes into any folder; an immutable one refuses it too.
    const bool root = geteuid() == 0;
    if (root)
        ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), locked }), 0);
    else
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Opened as the caller would, so the test can check that the export closes it on failure.
    modUtility::ShowProcessingWindow(QStringLiteral("Exporting"));
    // Set so the test can check that they are cleared even when the export fails.
    papers::HeaderMarksText = QStringLiteral("Total Marks: 5");
    papers::HeaderTimeText = QStringLiteral("Time: 5");
    const bool written = modHTML::ExportHTMLToWord(
        kPaper, locked + QStringLiteral("/paper"), false, QStringLiteral("Test"), false, false);
    // Listed while the folder is still locked, including hidden files, so no temporary file can be
    // left unseen.
    const QStringList files = QDir(locked).entryList(QDir::Files | QDir::Hidden);
    QFile older(locked + QStringLiteral("/paper.docx"));
    const bool opened = older.open(QIODevice::ReadOnly);
    const QByteArray content = older.readAll();
    // Restored before any assertion, because a failing ASSERT returns early and would otherwise
    // leave a folder that cannot be cleaned up.
    if (root)
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), locked });
    else
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(written);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Cannot write to destination folder. Please check permissions and try again."));
    EXPECT_EQ(dialogs->last().style, 64);
    // Only the older file remains, with its old content.
    EXPECT_EQ(files, QStringList { QStringLiteral("paper.docx") });
    EXPECT_TRUE(opened);
    EXPECT_EQ(content, QByteArray("older"));
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
    // The busy flag is cleared on the failure path too.
    EXPECT_FALSE(modMainModule::IsBusy);
    EXPECT_TRUE(papers::HeaderMarksText.isEmpty());
    EXPECT_TRUE(papers::HeaderTimeText.isEmpty());
}

TEST_F(ExportTest, ADocumentOpenInAWordProcessorIsNotOverwritten)
{
    // The two owner-file names that word processors leave beside an open document; each round
    // tests one of them alone.
    for (const QString& owner : { QStringLiteral(".~lock.paper.docx#"), QStringLiteral("~$paper.docx") }) {
        // Cleared each round, so the count checks only this round's dialog.
        dialogs->clear();
        writeBytes(out + QStringLiteral("/paper.docx"), "open elsewhere");
        writeBytes(out + QLatin1Char('/') + owner, "owner");
        modUtility::ShowProcessingWindow(QStringLiteral("Exporting"));
        papers::HeaderMarksText = QStringLiteral("Total Marks: 5");
        EXPECT_FALSE(modHTML::ExportHTMLToWord(kPaper, out + QStringLiteral("/paper"), false, QString(), false, false));
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(
            dialogs->last().text, QStringLiteral("The test is already opened , please close it & then try again"));
        EXPECT_EQ(dialogs->last().style, 0);
        QFile kept(out + QStringLiteral("/paper.docx"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("open elsewhere"));
        EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
        EXPECT_TRUE(papers::HeaderMarksText.isEmpty());
        // Removes this round's owner file, so the next round sees only its own.
        QFile::remove(out + QLatin1Char('/') + owner);
    }
}

// An empty fragment is refused before any file is written, yet the window is closed and the time
// text cleared as on the other paths.
TEST_F(ExportTest, AnEmptyFragmentWritesNothing)
{
    modUtility::ShowProcessingWindow(QStringLiteral("Exporting"));
    papers::HeaderTimeText = QStringLiteral("Time: 5");
    EXPECT_FALSE(modHTML::ExportHTMLToWord(QString(), out + QStringLiteral("/empty"), false, QString(), false, false));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/empty.docx")));
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
    EXPECT_TRUE(papers::HeaderTimeText.isEmpty());
}

// ---- a real word processor -------------------------------------------------------------------

// Every document of the suite goes through one LibreOffice run: the PDFs show the texts in order,
// the header line on page 1, page numbers on every page, the rough pages and every picture.
TEST_F(ExportTest, LibreOfficeLaysTheDocumentsOutAsWritten)
{
    QString html;
    // Forty questions run past one page. Every tenth question has a picture, so four pictures 70,
    // 80, 90 and 100 pixels wide are shown in all.
    for (int q = 1; q <= 40; ++q) {
        const QString pic = folder->file(QStringLiteral("db/images/q%1.png").arg(q));
        if (q % 10 == 0)
            writeBytes(pic, pngBytes(60 + q, 30));
        html += QStringLiteral("<P><B>Q%1.</B> Question number %1 asks something long enough to fill a line of the "
                               "paper.%2</P><TABLE width=100%><TR><TD width=\"5%\"></td><td>(a) yes %1</td>"
                               "<td>(b) no %1</td></TR></TABLE>")
                    .arg(q)
                    .arg(q % 10 == 0 ? QStringLiteral(" <IMG src=\"%1\" align=absMiddle>").arg(pic) : QString());
    }
    PaperLayoutOptions.IncludeHeaderFooter = true;
    PaperLayoutOptions.HeaderFile = QStringLiteral(QL_STAGE_DIR "/Header.docx");
    PaperLayoutOptions.FooterFile = QStringLiteral(QL_STAGE_DIR "/Footer.docx");
    PaperLayoutOptions.Leftheader = QStringLiteral("Northfield School");
    PaperLayoutOptions.CenterFooter = QStringLiteral("Good luck");
    papers::HeaderMarksText = QStringLiteral("Total Marks: 40");
    papers::HeaderTimeText = QStringLiteral("Time: 60");
    // First export without rough pages; the export clears the marks and time texts, so they are
    // set again below.
    exportAndRead(html, QStringLiteral("plain"));
    PaperLayoutOptions.chkroughpage = true;
    PaperLayoutOptions.NoofRoughpage = 2;
    papers::HeaderMarksText = QStringLiteral("Total Marks: 40");
    papers::HeaderTimeText = QStringLiteral("Time: 60");
    exportAndRead(html, QStringLiteral("rough"));

    QString error;
    // Both documents are converted in one LibreOffice run, which writes the PDFs into out.
    const QStringList pdfs
        = convertAllWithLibreOffice({ out + QStringLiteral("/plain.docx"), out + QStringLiteral("/rough.docx") },
            QStringLiteral("pdf"), out, &error);
    ASSERT_EQ(pdfs.size(), 2) << error.toStdString();

    // Runs a tool, waits up to 60 seconds, and returns its standard output.
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Reads the page count from the "Pages:" line of pdfinfo's output; 0 if the line is absent.
    auto pages = [&](const QString& pdf) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), { pdf }));
        return m.captured(1).toInt();
    };
    const int plainPages = pages(pdfs.at(0));
    ASSERT_GE(plainPages, 2);
    // The rough version has exactly the two rough pages more.
    EXPECT_EQ(pages(pdfs.at(1)), plainPages + 2);

    const QString text
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfs.at(0), QStringLiteral("-") });
    const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), plainPages);
    EXPECT_TRUE(pageTexts.first().contains(QLatin1String("Total Marks: 40")));
    EXPECT_TRUE(pageTexts.first().contains(QLatin1String("Northfield School")));
    // The header line is only in the first-page header, so page 2 must not show it.
    EXPECT_FALSE(pageTexts.at(1).contains(QLatin1String("Total Marks: 40")));
    for (int p = 0; p < plainPages; ++p) {
        EXPECT_TRUE(pageTexts.at(p).contains(QLatin1String("Good luck"))) << p;
        // The page number must stand alone on a line of its own page.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("(^|\\n)\\s*%1\\s*(\\n|$)").arg(p + 1)).match(pageTexts.at(p)).hasMatch())
            << "page number on page " << p + 1;
    }
    // Each search starts where the previous question was found, so the questions must appear in
    // order.
    qsizetype from = 0;
    for (int q = 1; q <= 40; ++q) {
        const qsizetype at = text.indexOf(QStringLiteral("Question number %1 asks").arg(q), from);
        ASSERT_GE(at, 0) << q;
        from = at;
    }
    const QStringList imageRows = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdfs.at(0) })
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages -list prints two heading lines, then one line per image shown.
    EXPECT_EQ(imageRows.size() - 2, 4); // two heading rows, then one row per picture shown

    // The rough document: the same pages, then the two rough pages.
    const QString rough = run(QStringLiteral("pdftotext"), { pdfs.at(1), QStringLiteral("-") });
    const QStringList roughPages = rough.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // The last two pages are the rough pages, and the one before them ends the questions with
    // question 40.
    ASSERT_GE(roughPages.size(), 3);
    EXPECT_TRUE(roughPages.at(roughPages.size() - 1).contains(QLatin1String("SPACE FOR ROUGH WORK")));
    EXPECT_TRUE(roughPages.at(roughPages.size() - 2).contains(QLatin1String("SPACE FOR ROUGH WORK")));
    EXPECT_FALSE(roughPages.at(roughPages.size() - 3).contains(QLatin1String("SPACE FOR ROUGH WORK")));
    EXPECT_TRUE(roughPages.at(roughPages.size() - 3).contains(QLatin1String("Question number 40")));
}
