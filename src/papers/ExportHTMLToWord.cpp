/*
 * Turns an HTML paper into a .docx file. LayOutExportDocument converts the HTML with HtmlToDocx
 * and then applies the global PaperLayoutOptions: margins, page size, columns, headers and footers
 * taken from other documents or a text file, page borders, rough-work pages and a watermark.
 * ExportHTMLToWord refuses a target that a word processor has open, writes the document, and after
 * a failed write tells a folder that refuses new files apart from other errors. The ExportEnd
 * guard closes the processing window and clears HeaderMarksText and HeaderTimeText on every
 * return, so those texts serve one export only.
 */
#include "papers/ExportHTMLToWord.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/frmProcessing.h"
#include "core/modFileUtils.h"
#include "papers/HtmlToDocx.h"
#include "papers/PaperLayoutOptions.h"
#include "papers/PictureSize.h"
#include "platform/DocxReader.h"
#include "platform/DocxTableFit.h"
#include "platform/DocxWriter.h"
#include "platform/WaitCursor.h"
#include "richcontent/modHTML.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace papers {

namespace {

using platform::DocxBlock;
using platform::DocxDocument;
using platform::DocxHeaderFooter;
using platform::DocxPageBorders;
using platform::DocxParagraph;
using platform::DocxRun;

int inchesToTwips(double inches)
{
    return int(std::lround(inches * platform::kTwipsPerInch));
}

DocxRun textRun(const QString& text, const QString& font = QString(), int halfPoints = 0, bool bold = false)
{
    DocxRun r;
    r.text = text;
    r.font = font;
    r.halfPoints = halfPoints;
    r.bold = bold;
    return r;
}

DocxBlock paragraphBlock(const QList<DocxRun>& runs, DocxParagraph::Align align = DocxParagraph::Align::Left)
{
    DocxBlock b;
    b.paragraph.align = align;
    b.paragraph.runs = runs;
    return b;
}

// The footer's own text and page number: Arial 12 pt bold, centred.
DocxRun footerRun(const QString& text)
{
    return textRun(text, QStringLiteral("Arial"), 24, true);
}

// Codes other than 2, 4 and 7 leave the section's default page size.
void pageSize(int code, platform::DocxSection& s)
{
    switch (code) {
    case 2: // Letter
        s.pageWidth = 12240;
        s.pageHeight = 15840;
        break;
    case 4: // Legal
        s.pageWidth = 12240;
        s.pageHeight = 20160;
        break;
    case 7: // A4
        s.pageWidth = 11906;
        s.pageHeight = 16838;
        break;
    default:
        break;
    }
}

void pageBorders(const PaperLayoutOptionsRecord& o, DocxPageBorders& b)
{
    // BorderStyleCheck 1 gives single lines; any other value gives double lines.
    const DocxPageBorders::Line line
        = o.BorderStyleCheck == 1 ? DocxPageBorders::Line::Single : DocxPageBorders::Line::Double;
    const DocxPageBorders::Line none = DocxPageBorders::Line::None;
    // Only index 0 draws a full box. Its spacing comes from the options in points, rounded, and is
    // measured from the page edge when TypeforBorderMargin is 1.
    switch (o.PageBorderIndex) {
    case 0:
        b.top = b.left = b.bottom = b.right = line;
        b.spaceLeft = int(std::lround(o.LeftPt));
        b.spaceRight = int(std::lround(o.Rightpt));
        b.spaceBottom = int(std::lround(o.Bottompt));
        b.spaceTop = int(std::lround(o.toppt));
        b.fromPageEdge = o.TypeforBorderMargin == 1;
        break;
    case 2:
        b.left = b.right = b.bottom = none;
        b.top = line;
        break;
    case 3:
        b.left = b.right = b.top = none;
        b.bottom = line;
        break;
    case 4:
        b.left = b.right = none;
        b.top = b.bottom = line;
        break;
    default: // 1 and anything else: no lines
        break;
    }
}

// The default header or footer of another document; reported and left out when it cannot be read.
DocxHeaderFooter borrowed(const QString& path, platform::DocxReader::Story story, DocxDocument& document)
{
    DocxHeaderFooter content;
    platform::DocxReader reader;
    if (!reader.readHeaderFooter(path, story, document, content))
        modMainModule::ShowAlert(QString(), -1,
            reader.errorString() + QStringLiteral(" Save it as a .docx document and try again."), 64,
            modMainModule::AppTitle);
    return content;
}

void replacePlaceholders(DocxHeaderFooter& story, const QString& left, const QString& center, const QString& right)
{
    // An empty text would leave nothing to find the place by again; the word processor's way is a space.
    auto text = [](const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; };
    const QString placeholders[] = { QStringLiteral("[Left]"), QStringLiteral("[Center]"), QStringLiteral("[Right]") };
    const QString values[] = { text(left), text(center), text(right) };
    // Each placeholder is replaced at most once per header or footer, in bold 12 pt Times New
    // Roman.
    for (int i = 0; i < 3; ++i)
        story.replaceOnce(placeholders[i], textRun(values[i], QStringLiteral("Times New Roman"), 24, true));
}

// The text of a paper is set in one size, whatever sizes the fragment asked for.
void useDocumentSize(QList<DocxBlock>& blocks)
{
    // Tables are walked cell by cell, so nested text loses its size too. Clearing halfPoints
    // leaves each run to the document's size.
    for (DocxBlock& b : blocks) {
        if (b.table) {
            for (auto& row : b.table->rows)
                for (auto& cell : row)
                    useDocumentSize(cell.blocks);
            continue;
        }
        for (DocxRun& r : b.paragraph.runs)
            r.halfPoints = 0;
    }
}

// Every "SPACE FOR ROUGH WORK" of the text stands out in bold 14 pt.
void boldRoughWorkHeadings(QList<DocxBlock>& blocks)
{
    const QString heading = QString::fromLatin1(kRoughWorkHeading);
    for (DocxBlock& b : blocks) {
        if (b.table) {
            for (auto& row : b.table->rows)
                for (auto& cell : row)
                    boldRoughWorkHeadings(cell.blocks);
            continue;
        }
        QList<DocxRun> runs;
        for (const DocxRun& r : std::as_const(b.paragraph.runs)) {
            if (r.kind != DocxRun::Kind::Text || !r.text.contains(heading)) {
                runs.append(r);
                continue;
            }
            // For the text "a SPACE FOR ROUGH WORK b" the pieces are "a " and " b", which become
            // three runs: "a ", the bold 14 pt heading, and " b". A run holding only the heading
            // splits into two empty pieces and yields just the heading run.
            const QStringList pieces = r.text.split(heading);
            for (int i = 0; i < pieces.size(); ++i) {
                if (i > 0) {
                    DocxRun h = r;
                    h.text = heading;
                    h.bold = true;
                    h.halfPoints = 28;
                    runs.append(h);
                }
                if (!pieces.at(i).isEmpty()) {
                    DocxRun piece = r;
                    piece.text = pieces.at(i);
                    runs.append(piece);
                }
            }
        }
        b.paragraph.runs = runs;
    }
}

QList<DocxBlock> footerTextParagraphs(const QString& text)
{
    QList<DocxBlock> out;
    if (text.isEmpty())
        return out;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // Trailing empty lines are dropped so that a final newline adds no empty paragraph; empty
    // lines in between stay as empty paragraphs.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : std::as_const(lines))
        out.append(paragraphBlock({ footerRun(line) }, DocxParagraph::Align::Center));
    return out;
}

// The first page's header line: the time at the left, the set in the middle and the marks at the
// right. Tab stops at the middle and the right edge of the text hold them there, so the line fits
// whatever the page and its margins (runs of blanks wrapped on narrow pages).
DocxBlock headerLine(const platform::DocxSection& s)
{
    DocxRun tab;
    tab.kind = DocxRun::Kind::Tab;
    DocxBlock line
        = paragraphBlock({ textRun(HeaderTimeText), tab, textRun(ExportSetLabel), tab, textRun(HeaderMarksText) });
    // For a page 11906 wide with margins of 1000 on each side, the width is 9906, so the centre
    // stop is at 4953 and the right stop at 9906.
    const int width = s.pageWidth - s.marginLeft - s.marginRight;
    line.paragraph.tabs
        = { { platform::DocxTabStop::Align::Center, width / 2 }, { platform::DocxTabStop::Align::Right, width } };
    return line;
}

// The Tabular document's table is one a person reads and edits: its seventeen columns stand on a
// page turned on its side, set in 10 pt, each column as wide as its longest word, with automatic
// layout.
void fitTablesToWords(DocxDocument& d)
{
    d.halfPoints = 20;
    platform::DocxSection& s = d.section;
    // room is the text width of the page before it is turned.
    const int room = s.textWidth();
    if (s.pageWidth < s.pageHeight)
        std::swap(s.pageWidth, s.pageHeight);
    for (DocxBlock& b : d.body) {
        if (!b.table)
            continue;
        // The columns keep their shares of the wider line.
        int total = 0;
        for (int w : std::as_const(b.table->gridTwips))
            total += w;
        // Columns of 3000 and 3000 in a room of 9000, on a turned page with a text width of 13000,
        // each become 3000 × 13000 / 9000 = 4333. Grids that are empty or wider than room keep
        // their widths. The product is taken in 64 bits.
        if (total > 0 && total <= room)
            for (int& w : b.table->gridTwips)
                w = int(qint64(w) * s.textWidth() / room);
        platform::fitToWords(*b.table, d, s.textWidth());
    }
}

DocxBlock pageNumberParagraph()
{
    DocxRun number = footerRun(QString());
    number.kind = DocxRun::Kind::PageNumber;
    return paragraphBlock({ number }, DocxParagraph::Align::Center);
}

} // namespace

DocxDocument LayOutExportDocument(const QString& html, bool twoColumns, bool isKeysDocument, bool isAnswersDocument)
{
    const PaperLayoutOptionsRecord& o = PaperLayoutOptions;
    // A question-bank export uses fixed half-inch margins and has no borders, rough pages or
    // watermark.
    const bool bankExport = papers::QuestionBankExportActive;
    const bool paper = !isKeysDocument && !isAnswersDocument;
    DocxDocument d;
    d.font = QStringLiteral("Times New Roman");
    d.halfPoints = 24;
    platform::DocxSection& s = d.section;

    if (bankExport) {
        s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = inchesToTwips(0.5);
    } else {
        s.marginLeft = inchesToTwips(o.LeftMargin);
        s.marginRight = inchesToTwips(o.RightMargin);
        s.marginTop = inchesToTwips(o.TopMargin);
        s.marginBottom = inchesToTwips(o.BottomMargin);
    }
    pageSize(o.PageSize, s);
    if (twoColumns) {
        s.columns = 2;
        // The column gap is 0.5 cm, converted to inches and then to twips.
        s.columnSpacing = int(std::lround(0.5 / 2.54 * platform::kTwipsPerInch));
        s.lineBetweenColumns = true;
    }

    HtmlToDocx::append(html, d);
    useDocumentSize(d.body);
    if (bankExport && TabularExportActive)
        fitTablesToWords(d);

    if (o.IncludeHeaderFooter) {
        s.differentFirstPage = true;
        if (paper) {
            s.headerDistance = s.footerDistance = inchesToTwips(0.1);
            // Only a paper, not keys or answers, takes the borrowed header and the header line.
            // The file must exist and be non-empty.
            if (!o.HeaderFile.isEmpty() && QFileInfo(o.HeaderFile).isFile() && QFileInfo(o.HeaderFile).size() > 0)
                s.firstHeader = borrowed(o.HeaderFile, platform::DocxReader::Story::Header, d);
            if (!HeaderMarksText.isEmpty())
                s.firstHeader.blocks.append(headerLine(s));
        }
        for (DocxHeaderFooter* h : { &s.firstHeader, &s.header })
            replacePlaceholders(*h, o.Leftheader, o.Centerheader, o.Rightheader);

        if (!o.FooterFile.isEmpty()) {
            const QString extension = modFileUtils::GetFileExtension(o.FooterFile).toLower();
            DocxHeaderFooter footer;
            // Word documents are borrowed; a footer file with any other extension is read as plain
            // text, one centred paragraph per line. The page number always follows the footer's
            // own content.
            if (extension == QLatin1String("docx") || extension == QLatin1String("doc"))
                footer = borrowed(o.FooterFile, platform::DocxReader::Story::Footer, d);
            else
                footer.blocks = footerTextParagraphs(modFileUtils::ReadTextFile(o.FooterFile));
            footer.blocks.append(pageNumberParagraph());
            replacePlaceholders(footer, o.LeftFooter, o.CenterFooter, o.RightFooter);
            s.footer = footer;
            // The first page has its own footer slot, so it is given the same footer.
            s.firstFooter = footer;
        }
    }

    if (!bankExport)
        pageBorders(o, s.borders);

    if (!bankExport && o.chkroughpage) {
        // Each rough page starts with a page break and the heading. They are appended before
        // boldRoughWorkHeadings runs, so their headings are set bold as well.
        for (int i = 0; i < o.NoofRoughpage; ++i) {
            DocxRun pageBreak;
            pageBreak.kind = DocxRun::Kind::PageBreak;
            d.body.append(paragraphBlock({ pageBreak, textRun(QString::fromLatin1(kRoughWorkHeading)) }));
        }
    }
    boldRoughWorkHeadings(d.body);

    // The watermark stands in every header the document shows, the first page's included.
    if (!bankExport && o.chkincludeWatermak && !o.WatermarkText.isEmpty()) {
        s.header.watermark = o.WatermarkText;
        if (s.differentFirstPage)
            s.firstHeader.watermark = o.WatermarkText;
    }
    return d;
}

} // namespace papers

namespace modHTML {

namespace {

// A word processor that has the document open leaves an owner file beside it.
bool openElsewhere(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.dir();
    const QString name = info.fileName();
    // The lock-file form ".~lock.<name>#" and "~$" joined to the whole name, or to the name
    // without its first one or two characters, are all checked.
    const QStringList owners = { QStringLiteral(".~lock.") + name + QLatin1Char('#'), QStringLiteral("~$") + name,
        QStringLiteral("~$") + name.mid(1), QStringLiteral("~$") + name.mid(2) };
    for (const QString& owner : owners)
        if (QFileInfo::exists(folder.filePath(owner)))
            return true;
    return false;
}

// The folder refuses new files: no right to write there, or a read-only or locked file system.
bool refusesNewFiles(const QString& folder)
{
    // mkstemp creates a unique file, which is removed at once. errno is read only when creation
    // fails, and only the listed codes count as a refusal.
    QByteArray probe = QDir(folder).filePath(QStringLiteral(".quizloom-XXXXXX")).toLocal8Bit();
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

struct ExportEnd
{
    ~ExportEnd()
    {
        modUtility::CloseProcessingWindow();
        papers::HeaderMarksText.clear();
        papers::HeaderTimeText.clear();
    }
};

} // namespace

bool ExportHTMLToWord(const QString& html, const QString& filePath, bool twoColumns, const QString& testName,
    bool isKeysDocument, bool isAnswersDocument)
{
    Q_UNUSED(testName);
    // Declared first, so it is destroyed last, on every return path including the early ones.
    ExportEnd end;
    platform::WaitCursor wait;
    const papers::PictureDecodeScope pictures;
    // An empty or blank paper returns false without any message.
    if (html.trimmed().isEmpty())
        return false;
    // filePath has no extension; ".docx" is always added.
    const QString target = filePath + QStringLiteral(".docx");
    if (openElsewhere(target)) {
        modMainModule::ShowAlert(QString(), -1,
            QStringLiteral("The test is already opened , please close it & then try again"), 0,
            modMainModule::AppTitle);
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    auto permissionDenied = [] {
        modMainModule::ShowAlert(QString(), -1,
            QStringLiteral("Cannot write to destination folder. Please check permissions and try again."), 64,
            modMainModule::AppTitle);
        return false;
    };

    const platform::DocxDocument document
        = papers::LayOutExportDocument(ReplaceSmartQuotes(html), twoColumns, isKeysDocument, isAnswersDocument);
    QString error;
    if (!platform::DocxWriter::write(document, target, &error)) {
        // Permissions are probed only after a failed write; any other failure shows the writer's
        // own error text.
        if (refusesNewFiles(folder))
            return permissionDenied();
        modMainModule::ShowAlert(QString(), -1, error, 0, modMainModule::AppTitle);
        return false;
    }
    if (frmProcessing* busy = modUtility::ProcessingWindow())
        busy->lblMessage()->setText(QStringLiteral("Closing, please wait ..."));
    return true;
}

} // namespace modHTML
