#include "platform/XlsxReader.h"

#include "platform/ZipPackage.h"

#include <QHash>
#include <QVector>
#include <pugixml.hpp>
#include <zip.h>

namespace platform {

namespace {

bool parse(const QByteArray& data, pugi::xml_document& doc)
{
    return doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
}

QString str(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

// The element name without its namespace prefix.
QString localName(const pugi::xml_node& node)
{
    const QString name = str(node.name());
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node c : node.children())
        if (localName(c) == QLatin1String(name))
            return c;
    return {};
}

// The text of a string item: its <t>, or the <t> of each of its runs <r>. Runs do not nest, and
// following a file that nests them would let its depth overflow the stack.
QString runText(const pugi::xml_node& node)
{
    QString out;
    for (pugi::xml_node c : node.children()) {
        const QString n = localName(c);
        if (n == QLatin1String("t")) {
            out += str(c.text().get());
        } else if (n == QLatin1String("r")) {
            for (pugi::xml_node t : c.children())
                if (localName(t) == QLatin1String("t"))
                    out += str(t.text().get());
        }
    }
    return out;
}

// A target of a relationship of xl/workbook.xml, as a member name.
QString memberOf(const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

} // namespace

bool XlsxReader::parseAddress(const QString& address, int& row, int& col)
{
    // A sheet has at most 1,048,576 rows and 16,384 columns (A to XFD): anything past them is no
    // address, and checking the letters one by one keeps the sum from overflowing.
    constexpr int kMaxRows = 1048576, kMaxColumns = 16384;
    int i = 0;
    col = 0;
    while (i < address.size()) {
        const char16_t c = QChar::toUpper(address.at(i).unicode());
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
        if (col > kMaxColumns)
            return false;
        ++i;
    }
    bool ok = false;
    row = address.mid(i).toInt(&ok);
    return i > 0 && ok && row > 0 && row <= kMaxRows;
}

bool XlsxReader::open(const QString& path)
{
    m_sheets.clear();
    m_error.clear();
    const ZipReadArchive package(path);
    zip_t* archive = package.get();
    if (!archive) {
        m_error = QStringLiteral("'%1' cannot be opened as a workbook.").arg(path);
        return false;
    }

    QByteArray data;
    pugi::xml_document workbook, rels;
    if (!readPackageMember(archive, QStringLiteral("xl/workbook.xml"), data) || !parse(data, workbook)) {
        m_error = QStringLiteral("'%1' is no workbook.").arg(path);
        return false;
    }
    QHash<QString, QString> targets;
    if (readPackageMember(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), data) && parse(data, rels)) {
        for (pugi::xml_node r : child(rels, "Relationships").children())
            targets.insert(str(r.attribute("Id").value()), str(r.attribute("Target").value()));
    }

    QStringList shared;
    pugi::xml_document sst;
    if (readPackageMember(archive, QStringLiteral("xl/sharedStrings.xml"), data) && parse(data, sst)) {
        for (pugi::xml_node si : child(sst, "sst").children())
            if (localName(si) == QLatin1String("si"))
                shared << runText(si);
    }

    // Bold of each cell format: cellXfs[i].fontId -> fonts[fontId] has <b/> (not val="0").
    QVector<bool> boldFormat;
    pugi::xml_document styles;
    if (readPackageMember(archive, QStringLiteral("xl/styles.xml"), data) && parse(data, styles)) {
        const pugi::xml_node sheet = child(styles, "styleSheet");
        QVector<bool> boldFont;
        for (pugi::xml_node f : child(sheet, "fonts").children()) {
            const pugi::xml_node b = child(f, "b");
            const QString val = str(b.attribute("val").value());
            boldFont << (b && val != QLatin1String("0") && val != QLatin1String("false"));
        }
        for (pugi::xml_node xf : child(sheet, "cellXfs").children()) {
            const int font = xf.attribute("fontId").as_int(0);
            boldFormat << (font >= 0 && font < boldFont.size() && boldFont.at(font));
        }
    }
    auto boldOf = [&](int style) { return style >= 0 && style < boldFormat.size() && boldFormat.at(style); };

    for (pugi::xml_node s : child(child(workbook, "workbook"), "sheets").children()) {
        Sheet sheet;
        sheet.name = str(s.attribute("name").value());
        QString rid;
        for (pugi::xml_attribute a : s.attributes()) {
            const QString n = str(a.name());
            if (n.endsWith(QLatin1String(":id")))
                rid = str(a.value());
        }
        pugi::xml_document doc;
        if (!readPackageMember(archive, memberOf(targets.value(rid)), data) || !parse(data, doc)) {
            sheet.damaged = true;
            m_sheets << sheet;
            continue;
        }
        for (pugi::xml_node row : child(child(doc, "worksheet"), "sheetData").children()) {
            const bool rowStyled = row.attribute("customFormat").as_bool(false);
            const int rowStyle = row.attribute("s").as_int(-1);
            for (pugi::xml_node c : row.children()) {
                if (localName(c) != QLatin1String("c"))
                    continue;
                int r = 0, col = 0;
                if (!parseAddress(str(c.attribute("r").value()), r, col))
                    continue;
                Cell cell;
                const QString type = str(c.attribute("t").value());
                const QString value = str(child(c, "v").text().get());
                if (type == QLatin1String("s"))
                    cell.text = shared.value(value.toInt());
                else if (type == QLatin1String("inlineStr"))
                    cell.text = runText(child(c, "is"));
                else
                    cell.text = value;
                // Numbers carry no type or "n"; a formula's text result is "str", a boolean "b".
                cell.number = (type.isEmpty() || type == QLatin1String("n")) && !value.isEmpty();
                const pugi::xml_attribute style = c.attribute("s");
                cell.bold = style ? boldOf(style.as_int()) : (rowStyled && boldOf(rowStyle));
                sheet.cells.insert({ r, col }, cell);
                sheet.rows = std::max(sheet.rows, r);
                sheet.cols = std::max(sheet.cols, col);
            }
        }
        m_sheets << sheet;
    }
    if (m_sheets.isEmpty()) {
        m_error = QStringLiteral("'%1' holds no sheet.").arg(path);
        return false;
    }
    return true;
}

QStringList XlsxReader::sheetNames() const
{
    QStringList out;
    for (const Sheet& s : m_sheets)
        out << s.name;
    return out;
}

int XlsxReader::sheetIndex(const QString& name) const
{
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets.at(i).name == name)
            return i;
    return -1;
}

bool XlsxReader::sheetDamaged(int index) const
{
    const Sheet* s = sheet(index);
    return !s || s->damaged;
}

QVariant XlsxReader::value(int index, int row, int col) const
{
    const Sheet* s = sheet(index);
    if (!s)
        return {};
    const auto it = s->cells.constFind({ row, col });
    if (it == s->cells.constEnd() || it->text.isEmpty())
        return {};
    if (it->number) {
        bool ok = false;
        const double d = it->text.toDouble(&ok);
        if (ok)
            return d;
    }
    return it->text;
}

const XlsxReader::Sheet* XlsxReader::sheet(int index) const
{
    return index >= 0 && index < m_sheets.size() ? &m_sheets.at(index) : nullptr;
}

int XlsxReader::rowCount(int index) const
{
    const Sheet* s = sheet(index);
    return s ? s->rows : 0;
}

int XlsxReader::columnCount(int index) const
{
    const Sheet* s = sheet(index);
    return s ? s->cols : 0;
}

QString XlsxReader::text(int index, int row, int col) const
{
    const Sheet* s = sheet(index);
    return s ? s->cells.value({ row, col }).text : QString();
}

bool XlsxReader::isBold(int index, int row, int col) const
{
    const Sheet* s = sheet(index);
    return s && s->cells.value({ row, col }).bold;
}

} // namespace platform
