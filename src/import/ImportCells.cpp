#include "import/ImportCells.h"

#include "core/BlankAnswers.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/EditorCommands.h"
#include "richcontent/HtmlWriter.h"
#include "richcontent/frmTable.h"
#include "richcontent/modHTML.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <optional>

namespace ImportCells {

namespace {

using platform::DocxCell;
using platform::DocxRun;

const QString kNbsp = QStringLiteral("&nbsp;");

bool isSymbolFont(const QString& font)
{
    static const QStringList fonts = { QStringLiteral("SYMBOL"), QStringLiteral("MATH1"), QStringLiteral("WINGDINGS"),
        QStringLiteral("LUCIDA SANS UNICODE GREEK"), QStringLiteral("TAHOMA GREEK") };
    return fonts.contains(font.trimmed().toUpper());
}

// A run in a symbol font: its codes are the font's own (Word writes them from F000 on), not Unicode.
// The characters the program knows a symbol for become that symbol, in the text's own font; the
// others stay in the symbol font, as a paste of the same text keeps them.
struct SymbolPiece
{
    QString text;
    bool inFont = false;
};

QList<SymbolPiece> symbolPieces(const QString& text, const QString& font)
{
    QList<SymbolPiece> pieces;
    for (const QChar c : text) {
        uint code = c.unicode();
        const bool privateUse = code >= 0xF000 && code <= 0xF0FF;
        if (privateUse)
            code -= 0xF000;
        std::optional<QString> html;
        if (code <= 0xFF)
            html = richcontent::symbolFontCharacter({ code, false, font, 2 });
        const bool inFont = !html;
        const QString shown = html ? QTextDocumentFragment::fromHtml(*html).toPlainText()
                                   : QString(privateUse ? QChar(char16_t(code)) : c);
        if (pieces.isEmpty() || pieces.last().inFont != inFont)
            pieces.append({ QString(), inFont });
        pieces.last().text += shown;
    }
    return pieces;
}

QTextCharFormat charFormat(const DocxRun& run, bool symbol)
{
    QTextCharFormat f;
    if (run.bold)
        f.setFontWeight(QFont::Bold);
    if (run.italic)
        f.setFontItalic(true);
    if (run.underline)
        f.setFontUnderline(true);
    if (run.strike)
        f.setFontStrikeOut(true);
    if (run.script == DocxRun::Script::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (run.script == DocxRun::Script::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!run.color.isEmpty())
        f.setForeground(QColor(QLatin1Char('#') + run.color));
    // A symbol font is set on the characters that stay in it (symbolPieces).
    if (!run.font.isEmpty() && !symbol)
        f.setFontFamilies({ run.font });
    if (run.halfPoints > 0)
        f.setFontPointSize(run.halfPoints / 2.0);
    return f;
}

QString trimmedHtml(const QString& html)
{
    return html.trimmed();
}

// The two cleanings of an imported field: paragraphs as breaks, and breaks and non-breaking spaces
// at the very start of the body gone.
QString cleaned(const QString& html)
{
    return modHTML::CleanHTMLBody(modHTML::CleanHTMLBody(html, QStringLiteral("<BR>")), kNbsp);
}

// The first picture of the cell, tables inside it included, as an index into the document's
// pictures; -1 for none.
int firstPicture(const DocxCell& cell)
{
    for (const platform::DocxBlock& block : cell.blocks) {
        if (block.table) {
            for (const auto& row : block.table->rows)
                for (const DocxCell& inner : row)
                    if (const int found = firstPicture(inner); found >= 0)
                        return found;
            continue;
        }
        for (const DocxRun& run : block.paragraph.runs)
            if (run.kind == DocxRun::Kind::Picture && run.picture >= 0)
                return run.picture;
    }
    return -1;
}

bool holdsPicture(const DocxCell& cell)
{
    return firstPicture(cell) >= 0;
}

// What the reader could not carry from the cell and the cells of its tables.
void collectNotCarried(const DocxCell& cell, QStringList& out)
{
    for (const QString& what : cell.leftOut)
        if (!out.contains(what))
            out << what;
    for (const platform::DocxBlock& block : cell.blocks)
        if (block.table)
            for (const auto& row : block.table->rows)
                for (const DocxCell& inner : row)
                    collectNotCarried(inner, out);
}

// A cell without its pictures: what the fallbacks show as text.
QString plainTextOf(const DocxCell& cell, const platform::DocxDocument& document)
{
    QTextDocument doc;
    toTextDocument(cell, document, doc, [](int) { return QString(); });
    return richcontent::HtmlWriter::plainText(&doc);
}

// The body a cell of plain text gets, written directly: what the editor's writer makes of the same
// text document (each paragraph a <P>, the empty first and last ones left out, spaces that HTML
// would fold written as &nbsp;). Nothing for a cell with anything else (formats, fonts, pictures,
// breaks, control characters, alignment, tables), which goes the document's way.
std::optional<QString> plainCellBody(const DocxCell& cell)
{
    for (const platform::DocxBlock& block : cell.blocks) {
        if (block.table || block.paragraph.align != platform::DocxParagraph::Align::Left)
            return std::nullopt;
        for (const DocxRun& run : block.paragraph.runs) {
            if (run.kind != DocxRun::Kind::Text || run.bold || run.italic || run.underline || run.strike
                || run.script != DocxRun::Script::Normal || !run.color.isEmpty() || !run.font.isEmpty()
                || run.halfPoints > 0)
                return std::nullopt;
            for (const QChar c : run.text) {
                const char16_t u = c.unicode();
                if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1)
                    return std::nullopt;
            }
        }
    }
    QString out;
    const qsizetype last = qMax<qsizetype>(cell.blocks.size(), 1) - 1;
    for (qsizetype i = 0; i < cell.blocks.size(); ++i) {
        QString text;
        for (const DocxRun& run : cell.blocks.at(i).paragraph.runs)
            text += run.text;
        if (text.isEmpty() && (i == 0 || i == last))
            continue;
        QString content;
        content.reserve(text.size() + 16);
        for (qsizetype k = 0; k < text.size(); ++k) {
            const QChar c = text.at(k);
            if (c == QLatin1Char(' ')) {
                // A run of spaces keeps its last one plain, unless it touches an end of the line.
                qsizetype end = k;
                while (end < text.size() && text.at(end) == QLatin1Char(' '))
                    ++end;
                const bool exposed = k == 0 || end == text.size();
                for (qsizetype s = k; s < end; ++s)
                    content += exposed || s < end - 1 ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
                k = end - 1;
            } else if (c == QChar::Nbsp) {
                content += QLatin1String("&nbsp;");
            } else if (c == QLatin1Char('&')) {
                content += QLatin1String("&amp;");
            } else if (c == QLatin1Char('<')) {
                content += QLatin1String("&lt;");
            } else if (c == QLatin1Char('>')) {
                content += QLatin1String("&gt;");
            } else {
                content += c;
            }
        }
        out += QLatin1String("\r\n<P>") + (content.isEmpty() ? QStringLiteral("&nbsp;") : content)
            + QLatin1String("</P>");
    }
    return out;
}

bool writeBitmapFile(const QByteArray& bytes, const QString& path)
{
    const QImage image = QImage::fromData(bytes);
    return !image.isNull() && richcontent::writePastedPicture(image, path);
}

// How often a cell is written again under a new name when another program took the one chosen.
constexpr int kNameTries = 5;

} // namespace

QString WrapHtml(const QString& fragment)
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.0 Transitional//EN'><HTML><HEAD>"
                          "<META http-equiv=Content-Type content='text/html; charset=unicode'>"
                          "<META content='MSHTML 6.00.2900.2180' name=GENERATOR></HEAD><BODY>")
        + fragment + QStringLiteral("</BODY></HTML>");
}

QString RemoveLeftovers(QString html)
{
    static const QStringList leftovers
        = { QStringLiteral("<BR>Normalheading 1heading 2heading 3heading 4heading 5heading 6heading"),
              QStringLiteral("7owidctlpar "),
              QStringLiteral("Normalheading 1heading 2heading 3heading 4heading "
                             "5heading 6heading"),
              QStringLiteral("7owidctlpar") };
    // Each of them holds one of these two: a text holding neither is left as it is.
    if (!html.contains(QLatin1String("heading")) && !html.contains(QLatin1String("owidctlpar")))
        return html;
    for (const QString& text : leftovers)
        html.remove(text);
    return html;
}

namespace {

// The cell's blocks written at the cursor, which stands in an empty block: each paragraph with its
// alignment and runs, each table as the editor's insert-table makes one, its cells written alike.
void writeBlocks(QTextCursor& cursor, const DocxCell& cell, const platform::DocxDocument& document,
    const std::function<QString(int)>& picturePath)
{
    bool inEmptyBlock = true;
    for (const platform::DocxBlock& block : cell.blocks) {
        if (block.table) {
            const platform::DocxTable& t = *block.table;
            int columns = 0;
            for (const auto& row : t.rows) {
                int spans = 0;
                for (const DocxCell& c : row)
                    spans += std::max(1, c.gridSpan);
                columns = std::max(columns, spans);
            }
            if (t.rows.isEmpty() || columns == 0)
                continue;
            richcontent::TableParameters parameters;
            parameters.rows = int(t.rows.size());
            parameters.columns = columns;
            parameters.tableAttributes = frmTable::kDefaultTableAttributes;
            richcontent::EditorCommands::insertTable(cursor, parameters);
            QTextTable* table = cursor.currentTable();
            if (!table)
                continue;
            for (int r = 0; r < table->rows() && r < t.rows.size(); ++r) {
                int column = 0;
                for (const DocxCell& inner : t.rows.at(r)) {
                    if (column >= table->columns())
                        break;
                    const int span = std::clamp(inner.gridSpan, 1, table->columns() - column);
                    if (span > 1)
                        table->mergeCells(r, column, 1, span);
                    QTextCursor at = table->cellAt(r, column).firstCursorPosition();
                    writeBlocks(at, inner, document, picturePath);
                    column += span;
                }
            }
            // On in the block the table is followed by.
            cursor.setPosition(table->lastPosition() + 1);
            inEmptyBlock = true;
            continue;
        }
        QTextBlockFormat bf = inEmptyBlock ? cursor.blockFormat() : QTextBlockFormat();
        switch (block.paragraph.align) {
        case platform::DocxParagraph::Align::Center:
            bf.setAlignment(Qt::AlignHCenter);
            break;
        case platform::DocxParagraph::Align::Right:
            bf.setAlignment(Qt::AlignRight);
            break;
        case platform::DocxParagraph::Align::Justify:
            bf.setAlignment(Qt::AlignJustify);
            break;
        case platform::DocxParagraph::Align::Left:
            break;
        }
        if (inEmptyBlock)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf, QTextCharFormat());
        inEmptyBlock = false;
        for (const DocxRun& run : block.paragraph.runs) {
            const bool symbol = isSymbolFont(run.font);
            const QTextCharFormat f = charFormat(run, symbol);
            switch (run.kind) {
            case DocxRun::Kind::Text:
                if (!symbol) {
                    cursor.insertText(run.text, f);
                    break;
                }
                for (const SymbolPiece& piece : symbolPieces(run.text, run.font)) {
                    QTextCharFormat pf = f;
                    if (piece.inFont)
                        pf.setFontFamilies({ run.font });
                    cursor.insertText(piece.text, pf);
                }
                break;
            case DocxRun::Kind::LineBreak:
            case DocxRun::Kind::PageBreak:
                cursor.insertText(QString(QChar::LineSeparator), f);
                break;
            case DocxRun::Kind::Tab:
                cursor.insertText(QStringLiteral("\t"), f);
                break;
            case DocxRun::Kind::Picture: {
                if (run.picture < 0 || run.picture >= document.pictures.size())
                    break;
                const QString path = picturePath(run.picture);
                if (path.isEmpty())
                    break;
                QTextImageFormat image;
                image.setName(path);
                image.setProperty(richcontent::htmlprop::ImageAlign, QStringLiteral("absmiddle"));
                cursor.insertImage(image);
                break;
            }
            default:
                break;
            }
        }
    }
}

} // namespace

void toTextDocument(const DocxCell& cell, const platform::DocxDocument& document, QTextDocument& out,
    const std::function<QString(int)>& picturePath)
{
    out.clear();
    QTextCursor cursor(&out);
    writeBlocks(cursor, cell, document, picturePath);
}

QList<DocxCell> splitAtHash(const DocxCell& cell)
{
    QList<DocxCell> parts(1);
    auto startParagraph = [&](const platform::DocxParagraph& like) {
        platform::DocxBlock b;
        b.paragraph.align = like.align;
        parts.last().blocks.append(b);
    };
    for (const platform::DocxBlock& block : cell.blocks) {
        // A table stays whole in the blank it stands in.
        if (block.table) {
            parts.last().blocks.append(block);
            continue;
        }
        startParagraph(block.paragraph);
        for (const DocxRun& run : block.paragraph.runs) {
            if (run.kind != DocxRun::Kind::Text || !run.text.contains(QLatin1Char('#'))) {
                parts.last().blocks.last().paragraph.runs.append(run);
                continue;
            }
            const QStringList pieces = run.text.split(QLatin1Char('#'));
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0) {
                    parts.append(DocxCell());
                    startParagraph(block.paragraph);
                }
                if (pieces.at(i).isEmpty())
                    continue;
                DocxRun piece = run;
                piece.text = pieces.at(i);
                parts.last().blocks.last().paragraph.runs.append(piece);
            }
        }
    }
    return parts;
}

Converter::Converter(const platform::DocxDocument& document, const modRTBPicExtract::ImportPictureInputs& inputs,
    richcontent::NewPictureFiles* pictures)
    : m_document(document)
    , m_inputs(inputs)
    , m_pictures(pictures)
{
}

richcontent::NewPictureFiles* Converter::picturesFor(const QString& folder) const
{
    return m_pictures && m_pictures->folder() == folder ? m_pictures : nullptr;
}

bool Converter::nameNext(richcontent::NewPictureFiles* pictures)
{
    return modRTBPicExtract::MakeImportPictureName(m_inputs, pictures ? &pictures->names() : nullptr);
}

richcontent::NewPictureFiles::Outcome Converter::writeBitmap(
    const QImage& image, const QString& path, richcontent::NewPictureFiles* pictures)
{
    using Outcome = richcontent::NewPictureFiles::Outcome;
    if (image.isNull())
        return Outcome::Failed;
    if (pictures)
        return pictures->write(image, path);
    return richcontent::writePastedPicture(image, path) ? Outcome::Written : Outcome::Failed;
}

modRTBPicExtract::RTFImageText Converter::CellWithPicturesToHTML(const DocxCell& cell)
{
    using Outcome = richcontent::NewPictureFiles::Outcome;
    m_last = {};
    const QString folder = richcontent::picturesFolder();
    richcontent::NewPictureFiles* pictures = picturesFor(folder);
    // Naming looks through the images folder: only a cell with a picture of the package needs a name.
    const bool named = holdsPicture(cell);
    const std::optional<QString> plain = plainCellBody(cell);
    modRTBPicExtract::RTFImageText result;
    for (int attempt = 1;; ++attempt) {
        QString base;
        if (named) {
            if (nameNext(pictures))
                return m_last;
            base = modMainModule::PictureFileName;
            if (base.isEmpty())
                return m_last;
            QDir().mkpath(folder);
        }
        result = {};
        bool nameTaken = false;
        if (plain) {
            result.HTML = *plain;
        } else {
            QTextDocument doc;
            toTextDocument(cell, m_document, doc, [&](int index) -> QString {
                const platform::DocxPicture& picture = m_document.pictures.at(index);
                const QString path = folder + QLatin1Char('/') + base + QLatin1Char('_')
                    + QString::number(result.Images.size()) + ".bmp";
                const QImage image = QImage::fromData(picture.data);
                const Outcome outcome = writeBitmap(image, path, pictures);
                // Only a picture written gets a tag: none names a missing file.
                if (outcome != Outcome::Written) {
                    nameTaken = nameTaken || outcome == Outcome::NameTaken;
                    result.LeftOut.append(richcontent::pictureFormatName(picture.extension));
                    return {};
                }
                result.Images.append({ index, path, image.size() });
                return path;
            });
            result.HTML = richcontent::HtmlWriter::writeBody(&doc);
        }
        // Another program wrote a file of the name since the folder was listed: its file stays,
        // this cell's go, and the cell is written again under a name from a new listing.
        if (nameTaken && attempt < kNameTries) {
            for (const auto& image : result.Images)
                pictures->remove(image.File);
            pictures->names().relist();
            continue;
        }
        break;
    }
    // A cell holding nothing shows as an empty paragraph: that is no content.
    if (modHTML::IsBlankText(modHTML::CleanHTMLBody(result.HTML, QStringLiteral("<BR>")).remove(QStringLiteral("<BR>")))
        && result.Images.isEmpty())
        result.HTML.clear();
    result.ImageCount = int(result.Images.size());
    m_leftOut << result.LeftOut;
    collectNotCarried(cell, m_notCarried);
    m_last = result;
    return result;
}

QString Converter::CellToHtml(const DocxCell& cell, int /*optionIndex*/)
{
    using Outcome = richcontent::NewPictureFiles::Outcome;
    QString text = plainTextOf(cell, m_document).toHtmlEscaped();
    const QString folder = richcontent::picturesFolder();
    richcontent::NewPictureFiles* pictures = picturesFor(folder);
    for (int attempt = 1;; ++attempt) {
        if (nameNext(pictures))
            return text;
        const QString base = modMainModule::PictureFileName;
        const int picture = firstPicture(cell);
        if (base.isEmpty() || picture < 0 || picture >= m_document.pictures.size())
            return text;
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + base + QStringLiteral("_0.bmp");
        const Outcome outcome = writeBitmap(QImage::fromData(m_document.pictures.at(picture).data), path, pictures);
        if (outcome == Outcome::NameTaken && attempt < kNameTries) {
            pictures->names().relist();
            continue;
        }
        if (outcome != Outcome::Written) {
            m_leftOut << richcontent::pictureFormatName(m_document.pictures.at(picture).extension);
            return text;
        }
        return text + QStringLiteral("&nbsp; <IMG align=absmiddle SRC=\"") + path.toHtmlEscaped()
            + QStringLiteral("\"> ");
    }
}

QString Converter::SavePicture(const DocxCell& cell)
{
    const int index = firstPicture(cell);
    if (index < 0 || index >= m_document.pictures.size())
        return {};
    const platform::DocxPicture& picture = m_document.pictures.at(index);
    // One name per second: a later picture of the same second replaces the earlier one's files.
    const QString base = QStringLiteral("File_") + QString::number(richcontent::pictureTimeStamp());
    modMainModule::PictureFileName = base;
    const QString folder = richcontent::picturesFolder();
    QDir().mkpath(folder);
    const QString stem = folder + QLatin1Char('/') + base;
    static const QRegularExpression plainExtension(QStringLiteral("^[a-z0-9]{1,8}$"));
    if (plainExtension.match(picture.extension).hasMatch() && picture.extension != QLatin1String("bmp")) {
        QFile original(stem + QLatin1Char('.') + picture.extension);
        if (original.open(QIODevice::WriteOnly | QIODevice::Truncate))
            original.write(picture.data);
    }
    const QString bitmap = stem + QStringLiteral(".bmp");
    QFile::remove(stem + QStringLiteral(".emf"));
    if (!writeBitmapFile(picture.data, bitmap)) {
        m_leftOut << richcontent::pictureFormatName(picture.extension);
        return {};
    }
    return QStringLiteral("&nbsp; <IMG align=absmiddle SRC='") + bitmap.toHtmlEscaped() + QStringLiteral("'>");
}

QString Converter::fieldHtml(const DocxCell& cell, Field field, int optionColumn)
{
    const QString fragment = CellWithPicturesToHTML(cell).HTML;
    switch (field) {
    case Field::QuestionText: {
        const QString body = modUtility::GetHTMLBody(fragment);
        if (body.isEmpty())
            return trimmedHtml(RemoveLeftovers(cleaned(WrapHtml(CellToHtml(cell, 0)))));
        // The body alone is stored; it is cleaned inside its document, so that the break its first
        // paragraph becomes goes as it does for every other field.
        return trimmedHtml(RemoveLeftovers(modUtility::GetHTMLBody(cleaned(WrapHtml(body)))));
    }
    case Field::Hint:
    case Field::Passage:
        return trimmedHtml(RemoveLeftovers(cleaned(WrapHtml(fragment.isEmpty() ? CellToHtml(cell, 0) : fragment))));
    case Field::Explanation:
        return trimmedHtml(
            RemoveLeftovers(fragment.isEmpty() ? cleaned(WrapHtml(CellToHtml(cell, 0))) : WrapHtml(fragment)));
    case Field::NumericOption: {
        const QString body = modUtility::GetHTMLBody(fragment);
        return trimmedHtml(body.isEmpty() ? CellToHtml(cell, optionColumn) : body);
    }
    case Field::Option: {
        const QString body = modUtility::GetHTMLBody(fragment);
        return trimmedHtml(RemoveLeftovers(cleaned(WrapHtml(body.isEmpty() ? CellToHtml(cell, optionColumn) : body))));
    }
    }
    return {};
}

QString Converter::StoredField(const DocxCell& cell, Field field, int optionColumn)
{
    // Stored whole: every character of the scrambled text belongs to it, apostrophes included.
    return modMainModule::EncryptText(fieldHtml(cell, field, optionColumn), 1);
}

QString Converter::StoredBlanks(const DocxCell& cell)
{
    collectNotCarried(cell, m_notCarried);
    QStringList parts;
    for (const DocxCell& part : splitAtHash(cell))
        parts << fieldHtml(part, Field::Option, 0);
    return modMainModule::EncryptText(modUtility::JoinBlankAnswers(parts), 1);
}

} // namespace ImportCells
