#pragma once

// Reads the HTML that reaches the editor (our own documents, older stored texts, converted pastes)
// into a QTextDocument. Qt's importer does the layout work; what it cannot hold but our writer must
// give back is kept in user properties of the document's formats.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextFormat>

class QTextDocument;

namespace richcontent {

// User properties set by the reader (and by editing commands that create such objects) and read
// by the writer.
inline constexpr const char* kLooseKind = "LOOSE";

namespace htmlprop {
// Block: "P" or "DIV" for a paragraph of that tag, "LOOSE" for text read outside any paragraph;
// absent for a block the user made (a paragraph in the body, bare text in a cell).
inline constexpr int BlockKind = QTextFormat::UserProperty + 1;
// Block: the alignment the block took from its container rather than from its own tag (int).
inline constexpr int BlockInheritedAlign = QTextFormat::UserProperty + 2;
// Block: a paragraph of a list item after the item's first one (bool).
inline constexpr int ListContinuation = QTextFormat::UserProperty + 3;
// Block: the value attribute of its list item (int).
inline constexpr int ItemValue = QTextFormat::UserProperty + 4;
// Block: a list item read empty (bool).
inline constexpr int EmptyItem = QTextFormat::UserProperty + 5;
// List: the start attribute of its OL (int).
inline constexpr int ListStart = QTextFormat::UserProperty + 6;
// Characters and pictures: the SUP and SUB elements around them, outermost first ("sup,sub"),
// where one vertical alignment cannot say it (nested ones, a picture).
inline constexpr int ScriptNesting = QTextFormat::UserProperty + 7;
// Table cell: a cell Qt added to fill a short row (bool).
inline constexpr int CellPadding = QTextFormat::UserProperty + 32;
// Picture: the align value of its tag, lower case ("absmiddle").
inline constexpr int ImageAlign = QTextFormat::UserProperty + 10;
// Picture: its other attributes (width, height, alt...) in written form (" width=20 alt=x").
inline constexpr int ImageAttributes = QTextFormat::UserProperty + 11;
// Table: the attributes of its TABLE tag in written form.
inline constexpr int TableAttributes = QTextFormat::UserProperty + 20;
// Table: the content of its CAPTION in written form (absent: no caption).
inline constexpr int TableCaption = QTextFormat::UserProperty + 21;
// Table: the attributes of each TR in written form (QStringList by row).
inline constexpr int TableRowAttributes = QTextFormat::UserProperty + 22;
// Table: the width values of its COL tags, one a column ("10px", "*", "" for none) (QStringList).
inline constexpr int TableColumnWidths = QTextFormat::UserProperty + 23;
// Table cell: the attributes of its TD or TH in written form, spans excepted.
inline constexpr int CellAttributes = QTextFormat::UserProperty + 30;
// Table cell: true for a TH cell.
inline constexpr int CellHeader = QTextFormat::UserProperty + 31;
// Table cell: the column span the reader gave a lone cell its text wrote none for (int).
inline constexpr int CellReadSpan = QTextFormat::UserProperty + 33;
// Root frame: the elements of the HEAD in written form (QStringList).
inline constexpr int DocumentHead = QTextFormat::UserProperty + 40;
// Root frame: the LINK tags that stand right after <BODY> (QStringList).
inline constexpr int DocumentBodyLinks = QTextFormat::UserProperty + 41;
} // namespace htmlprop

struct HtmlAttribute
{
    QString name;
    QString value;
    bool hasValue = true;
};
using HtmlAttributes = QList<HtmlAttribute>;

// One attribute as our documents write it: ` name=value`, the value in double quotes unless it is
// plain (letters, digits, # . _ : / -); `quoted` forces the quotes.
QString writeAttribute(const QString& name, const QString& value, bool quoted = false);
QString writeAttributes(const HtmlAttributes& attributes);

class HtmlReader
{
public:
    struct BlockData
    {
        QString kind; // "P", "DIV" or "" (loose text); headings and PRE are Qt's own
        bool ownAlign = false; // the tag gave its own alignment
        bool continuation = false; // a paragraph of a list item after its first
        bool emptyItem = false; // a list item without content
        int itemValue = 0; // the item's value attribute, 0 for none
        int listStart = 0; // the start attribute of the list this block opens, 0 for none
    };
    struct ImageData
    {
        QString src;
        QString align;
        QString attributes;
        QString scripts; // the SUP and SUB elements around it, outermost first
    };
    struct CellData
    {
        int row = 0;
        int column = 0;
        QString attributes;
        bool header = false;
        int readSpan = 0; // the span given to a lone cell of a row, not written in the text
    };
    struct TableData
    {
        QString attributes;
        bool hasCaption = false;
        QString caption;
        QStringList rowAttributes;
        QStringList columnWidths; // the widths its COL tags give its columns
        QList<CellData> cells;
    };
    // What the reader makes of a text: the HTML that Qt loads, and the side data to put back on
    // the loaded document (blocks by their -qt-user-state number less 1, pictures and tables in
    // document order).
    struct Normalised
    {
        QString html;
        QStringList head;
        QStringList bodyLinks;
        QList<BlockData> blocks;
        QList<ImageData> images;
        QList<TableData> tables;
    };

    // imagesFolder: where picture paths of another machine's images folder ("C:\...\db\images\x.bmp")
    // are pointed; empty leaves them as they are apart from the separators.
    explicit HtmlReader(const QString& imagesFolder = QString());

    Normalised normalise(const QString& html) const;
    // Replaces the document's content with the text; the undo history starts afresh.
    void load(QTextDocument* document, const QString& html) const;
    static void apply(QTextDocument* document, const Normalised& data);

    // A picture path as the editor keeps it: "file://" dropped, "\" as "/", an images folder of
    // another machine pointed at `imagesFolder`.
    static QString normalisePicturePath(const QString& src, const QString& imagesFolder);

private:
    static void applyInEdit(QTextDocument* document, const Normalised& data);

    QString m_imagesFolder;
};

} // namespace richcontent
