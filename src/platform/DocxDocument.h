#pragma once

// A word-processor document as our .docx writer takes it: one section of paragraphs and tables,
// measured in twips (1/1440 inch), with pictures held as their file bytes. It knows nothing of
// where the content came from.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr qint64 kEmuPerTwip = 635;

struct DocxRun
{
    enum class Kind { Text, LineBreak, PageBreak, Picture, PageNumber, Tab };
    enum class Script { Normal, Super, Sub };

    Kind kind = Kind::Text;
    QString text;
    QString font; // empty: the document's font
    int halfPoints = 0; // 0: the document's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString color; // "RRGGBB"; empty: automatic
    Script script = Script::Normal;
    int picture = -1; // index into DocxDocument::pictures for a Picture run
    // The size a Picture run shows its picture at; 0: the picture's own size.
    qint64 widthEmu = 0;
    qint64 heightEmu = 0;
};

struct DocxTable;

struct DocxTabStop
{
    enum class Align { Left, Center, Right };
    Align align = Align::Left;
    int positionTwips = 0; // from the paragraph's start
};

struct DocxParagraph
{
    enum class Align { Left, Center, Right, Justify };
    Align align = Align::Left;
    QList<DocxTabStop> tabs; // where the paragraph's Tab runs go
    // Characters of different heights (pictures among text) sit on their common middle line.
    bool centreOnBaseline = false;
    QList<DocxRun> runs;
};

// A paragraph, or a table when `table` is set.
struct DocxBlock
{
    DocxParagraph paragraph;
    std::shared_ptr<DocxTable> table;
};

struct DocxCell
{
    enum class VAlign { Top, Center, Bottom };
    enum class VMerge { None, Restart, Continue };
    int gridSpan = 1;
    VMerge vMerge = VMerge::None;
    VAlign vAlign = VAlign::Top;
    QList<DocxBlock> blocks; // may be empty: the writer closes every cell with a paragraph
    // What a reader found in the cell and could not carry (a linked picture, a chart …), by name.
    QStringList leftOut;
};

struct DocxTable
{
    // Fixed: the columns keep the grid's widths whatever their content. Automatic: the widths are
    // preferred ones, and a word processor widens a column to its longest word.
    enum class Layout { Fixed, Automatic };
    QList<int> gridTwips; // one width per grid column
    QList<QList<DocxCell>> rows;
    int borderEighths = 0; // line width of every border in eighths of a point; 0: no lines
    DocxParagraph::Align align = DocxParagraph::Align::Left;
    Layout layout = Layout::Fixed;
};

struct DocxPicture
{
    QByteArray data; // the file's bytes as they are
    QString extension; // "png", "jpeg", "gif", "bmp"
    qint64 widthEmu = 0;
    qint64 heightEmu = 0;
};

// A header or footer: content copied from another document (the inner XML of its w:hdr or w:ftr,
// its pictures referred to as "qlpic:N" into DocxDocument::pictures), then our own paragraphs.
struct DocxHeaderFooter
{
    QByteArray copiedXml;
    // The namespace declarations (and markup-compatibility list) the copied XML relies on, written
    // as attributes of its root element.
    QByteArray copiedRootAttributes;
    QList<DocxBlock> blocks;
    QString watermark; // text laid diagonally behind the page; empty: none

    bool isEmpty() const { return copiedXml.isEmpty() && blocks.isEmpty() && watermark.isEmpty(); }
    // Replaces the first occurrence of the text in the copied content, also when the document split
    // it over several runs, by a run of the given format. False when it does not occur.
    bool replaceOnce(const QString& placeholder, const DocxRun& replacement);
};

struct DocxPageBorders
{
    enum class Line { None, Single, Double };
    Line top = Line::None, left = Line::None, bottom = Line::None, right = Line::None;
    bool fromPageEdge = false;
    // Distances in points from the text or the page edge; the format holds 0 to 31.
    int spaceTop = 1, spaceLeft = 4, spaceBottom = 1, spaceRight = 4;

    bool any() const { return top != Line::None || left != Line::None || bottom != Line::None || right != Line::None; }
};

struct DocxSection
{
    int pageWidth = 12240; // Letter
    int pageHeight = 15840;
    int marginTop = 1440, marginBottom = 1440, marginLeft = 1440, marginRight = 1440;
    int headerDistance = 720, footerDistance = 720;
    int columns = 1;
    int columnSpacing = 720;
    bool lineBetweenColumns = false;
    bool differentFirstPage = false;
    DocxHeaderFooter header, firstHeader, footer, firstFooter;
    DocxPageBorders borders;

    // The width the body's text runs in: one column's.
    int textWidth() const;
};

struct DocxDocument
{
    QList<DocxBlock> body;
    DocxSection section;
    QList<DocxPicture> pictures;
    QString font = QStringLiteral("Times New Roman");
    int halfPoints = 24;
};

} // namespace platform
