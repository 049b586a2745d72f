#include "platform/XlsxReader.h"

#include "platform/ErrorText.h"
#include "platform/PackageXml.h"

#include <QByteArrayMatcher>
#include <QSet>
#include <QVector>
#include <cctype>
#include <new>

namespace platform {

namespace {

using Result = PackageBudget::Result;

// A target of a relationship of xl/workbook.xml, as a part name.
QString memberOf(const QString& target)
{
    return resolveTarget(QStringLiteral("xl"), target);
}

bool hasAttribute(const PackageXmlStream& xml, QStringView name)
{
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.qualifiedName() == name)
            return true;
    return false;
}

// A whole number as the file writes it; 0 when it is none.
int number(QStringView text)
{
    return text.trimmed().toInt();
}

// An attribute read as true or false: "1", "true", "yes" (by their first letter) are true.
bool truth(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == u'1' || c == u't' || c == u'T' || c == u'y' || c == u'Y';
}

// The text of a string item (<si> or <is>), whose start tag was just read: its <t>, or the <t> of
// each of its runs <r>. No more than `cap` + 1 characters are kept: enough to tell a text longer
// than a cell holds, without holding what a hostile file may pack into one item.
QString runText(PackageXmlStream& xml, qsizetype cap)
{
    const int item = xml.depth();
    QString out;
    bool inRun = false;
    int textDepth = 0; // the depth of the <t> being read, 0 outside one
    while (xml.readNext()) {
        const int d = xml.depth();
        if (xml.isStart()) {
            if (d == item + 1) {
                inRun = xml.name() == u"r";
                textDepth = xml.name() == u"t" ? d : 0;
            } else if (d == item + 2 && inRun && xml.name() == u"t") {
                textDepth = d;
            }
        } else if (xml.isText()) {
            if (d == textDepth && out.size() <= cap)
                out += xml.text().left(cap + 1 - out.size());
        } else if (d == item) {
            break;
        } else if (d == textDepth) {
            textDepth = 0;
        } else if (d == item + 1) {
            inRun = false;
        }
    }
    return out;
}

// A text's size as UTF-8, as a sheet holds it.
qint64 utf8Size(QStringView text)
{
    qint64 n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A character beyond the first 65,536 is two surrogates, four bytes in all.
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return n;
}

// A cell's address as a sheet shows it ("B12").
QString cellAddress(int row, int col)
{
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// What a teacher can do with a sheet too large to be read: how many rows of it the program takes at
// a time, and splitting it. Nothing when no more than the row of column names fits.
QString splitAdvice(qint64 rows)
{
    if (rows < 2)
        return {};
    return QStringLiteral(" The program takes about %1 rows like its first ones from one worksheet: split the rows "
                          "into several worksheets or workbooks of no more rows than that, each with the row of "
                          "column names at its top, and import them one after another.")
        .arg(countText(rows));
}

// What a sheet holds after its rows (its page settings and the like) and a list after its items: kept
// free when the rows that fit are counted, so that a sheet of that many rows is read.
constexpr qsizetype kRoomAfterRows = 64 * 1024;

// The end tags of an element ("</row>", or "</x:row>" with a prefix) that lie within `room` bytes of
// the beginning of a part too large to be read: how many rows or items fit in that room. They are
// counted in the text as it is unpacked and decoded, not parsed: parsing tens of megabytes only to
// count takes seconds. A tag in a comment would count as well; the figure is told as an estimate.
qint64 endTagsWithin(zip_t* archive, const QString& member, qsizetype room, const QByteArray& name)
{
    if (room <= 0)
        return 0;
    PackageBudget look(room, room);
    PackageTextDevice part(archive, member, look, PackagePartDevice::Reading::Beginning);
    const QByteArray ending = name + '>';
    const QByteArrayMatcher matcher(ending);
    // What is carried from one piece into the next: enough for a tag with a prefix across the seam.
    constexpr qsizetype kCarried = 64;
    const auto isNameByte
        = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; };
    QByteArray bytes;
    qint64 tags = 0;
    char piece[64 * 1024];
    for (qint64 got; part.isOpen() && (got = part.read(piece, sizeof piece)) > 0;) {
        const qsizetype carried = bytes.size();
        bytes.append(piece, got);
        // An ending wholly within what was carried has been counted.
        for (qsizetype at = matcher.indexIn(bytes, std::max<qsizetype>(0, carried - ending.size() + 1)); at >= 0;
             at = matcher.indexIn(bytes, at + 1)) {
            qsizetype before = at;
            if (before > 0 && bytes.at(before - 1) == ':')
                for (--before; before > 0 && isNameByte(bytes.at(before - 1)) && at - before < kCarried / 2;)
                    --before;
            if (before >= 2 && bytes.at(before - 1) == '/' && bytes.at(before - 2) == '<')
                ++tags;
        }
        bytes.remove(0, std::max<qsizetype>(0, bytes.size() - kCarried));
    }
    return tags;
}

// How many rows of a worksheet too large to be read fit in `room` bytes, as its first rows go: the
// rows that end within that much of its beginning, and no more than the reader takes (its rows, and
// its cells counted as rows times the columns of its first rows).
qint64 rowsThatFit(zip_t* archive, const QString& member, qsizetype room)
{
    qint64 fit = std::min<qint64>(endTagsWithin(archive, member, room, "row"), XlsxReader::kMaxRows);
    // The columns, from the cells of its first megabyte.
    constexpr qsizetype kFirstRows = 1024 * 1024;
    PackageBudget look(kFirstRows, kFirstRows);
    PackageXmlStream xml(archive, member, look, PackagePartDevice::Reading::Beginning);
    bool inWorksheet = false, inData = false;
    int columns = 0;
    while (xml.readNext()) {
        const int d = xml.depth();
        if (!xml.isStart())
            continue;
        if (d == 1) {
            inWorksheet = xml.name() == u"worksheet";
        } else if (d == 2 && inWorksheet && xml.name() == u"sheetData") {
            inData = true;
        } else if (d == 4 && inData && xml.name() == u"c") {
            int r = 0, c = 0;
            if (XlsxReader::parseAddress(xml.attribute(u"r").toString(), r, c))
                columns = std::max(columns, c);
        }
    }
    if (columns > 0)
        fit = std::min<qint64>(fit, XlsxReader::kMaxCells / columns);
    return fit;
}

} // namespace

// --- the sheet -----------------------------------------------------------------------------

QVariant XlsxSheet::value(int row, int col) const
{
    const auto it = m_cells.constFind(key(row, col));
    if (it == m_cells.constEnd() || it->text.isEmpty())
        return {};
    if (it->number) {
        bool ok = false;
        const double d = it->text.toDouble(&ok);
        if (ok)
            return d;
    }
    return it->text;
}

QString XlsxSheet::text(int row, int col) const
{
    return m_cells.value(key(row, col)).text;
}

bool XlsxSheet::isBold(int row, int col) const
{
    return m_cells.value(key(row, col)).bold;
}

// --- the workbook --------------------------------------------------------------------------

bool XlsxReader::parseAddress(const QString& address, int& row, int& col)
{
    // A sheet has at most 1,048,576 rows and 16,384 columns (A to XFD): anything past them is no
    // address, and checking the letters one by one keeps the sum from overflowing.
    constexpr int kMaxAddressRows = 1048576, kMaxColumns = 16384;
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
    return i > 0 && ok && row > 0 && row <= kMaxAddressRows;
}

bool XlsxReader::refuse(Failure failure, const QString& text)
{
    m_failure = failure;
    m_error = text;
    return false;
}

bool XlsxReader::open(const QString& path)
{
    m_path = path;
    m_sheets.clear();
    m_sharedStrings.clear();
    m_error.clear();
    m_failure = Failure::None;
    try {
        const ZipReadArchive package(path);
        zip_t* archive = package.get();
        if (!archive)
            return refuse(Failure::NotAWorkbook, QStringLiteral("'%1' cannot be opened as a workbook.").arg(path));
        PackageBudget budget(kMaxPartSize, kMaxTotalSize);

        // The sheets in the workbook's order: their names and relationship ids.
        QList<QPair<QString, QString>> listed;
        {
            PackageXmlStream xml(archive, QStringLiteral("xl/workbook.xml"), budget);
            bool inWorkbook = false, inSheets = false, sheetsSeen = false;
            while (xml.readNext()) {
                const int d = xml.depth();
                if (xml.isStart()) {
                    if (d == 1) {
                        inWorkbook = xml.name() == u"workbook";
                    } else if (d == 2 && inWorkbook && !sheetsSeen && xml.name() == u"sheets") {
                        inSheets = true;
                    } else if (d == 3 && inSheets) {
                        listed.append({ xml.attribute(u"name").toString(), xml.relationshipId() });
                    }
                } else if (xml.isEnd() && d == 2 && inSheets) {
                    inSheets = false;
                    sheetsSeen = true;
                }
            }
            const Result r = xml.result();
            if (PackageBudget::tooLarge(r))
                return refuse(Failure::TooLarge,
                    QStringLiteral("'%1' is too large: its list of sheets takes more than %2.")
                        .arg(path, megabytesText(kMaxPartSize)));
            if (r != Result::Ok)
                return refuse(Failure::NotAWorkbook, QStringLiteral("'%1' is no workbook.").arg(path));
        }
        PackageRelationships rels;
        // Without its relationships no sheet can be found; each then reads as damaged.
        const Result read = readRelationships(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), budget, rels);
        if (PackageBudget::tooLarge(read))
            return refuse(Failure::TooLarge,
                QStringLiteral("'%1' is too large: its relationships take more than %2.")
                    .arg(path, megabytesText(kMaxPartSize)));
        for (const auto& [name, rid] : listed) {
            const QString target = rels.targets.value(rid);
            m_sheets.append({ name, target.isEmpty() ? QString() : memberOf(target) });
        }
        // The shared texts are where the workbook's relationship names them; a workbook that names none
        // keeps them under their usual name.
        const QString named = rels.firstOfKind.value(QStringLiteral("sharedStrings"));
        m_sharedStrings = named.isEmpty() ? QString() : findMember(archive, memberOf(named));
        if (m_sharedStrings.isEmpty())
            m_sharedStrings = findMember(archive, QStringLiteral("xl/sharedStrings.xml"));
        if (m_sheets.isEmpty())
            return refuse(Failure::NotAWorkbook, QStringLiteral("'%1' holds no sheet.").arg(path));
        return true;
    } catch (const std::exception& e) {
        m_sheets.clear();
        return refuse(dynamic_cast<const std::bad_alloc*>(&e) ? Failure::OutOfMemory : Failure::Damaged,
            readFailureText(e, QStringLiteral("'%1'").arg(path)));
    }
}

QStringList XlsxReader::sheetNames() const
{
    QStringList out;
    for (const SheetEntry& s : m_sheets)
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

bool XlsxReader::readSheet(int index, XlsxSheet& sheet)
{
    m_error.clear();
    m_failure = Failure::None;
    sheet = {};
    const QString name = m_sheets.value(index).name;
    try {
        if (readSheetPart(index, sheet))
            return true;
    } catch (const std::exception& e) {
        m_failure = dynamic_cast<const std::bad_alloc*>(&e) ? Failure::OutOfMemory : Failure::Damaged;
        m_error = readFailureText(e, QStringLiteral("The worksheet \"%1\"").arg(name));
    }
    sheet = {};
    return false;
}

bool XlsxReader::readSheetPart(int index, XlsxSheet& sheet)
{
    if (index < 0 || index >= m_sheets.size())
        return refuse(Failure::Damaged, QStringLiteral("The workbook has no sheet %1.").arg(index + 1));
    const SheetEntry& entry = m_sheets.at(index);
    const auto damaged = [&] {
        return refuse(
            Failure::Damaged, QStringLiteral("The worksheet \"%1\" cannot be read: it is damaged.").arg(entry.name));
    };
    const auto tooLarge = [&](Result r, const QString& part, const QString& advice = {}) {
        return refuse(Failure::TooLarge,
            (r == Result::PartTooLarge
                    ? QStringLiteral("The workbook is too large: %1 takes more than %2.")
                          .arg(part, megabytesText(kMaxPartSize))
                    : QStringLiteral("The workbook is too large: the worksheet \"%1\" and the texts and formats it "
                                     "uses take more than %2 together.")
                          .arg(entry.name, megabytesText(kMaxTotalSize)))
                + advice);
    };
    const auto cellTooLong = [&](int row, int col) {
        return refuse(Failure::TooLarge,
            QStringLiteral("The worksheet \"%1\" cannot be imported: its cell %2 holds more than %3 characters, more "
                           "than a cell of a workbook can hold.")
                .arg(entry.name, cellAddress(row, col), countText(kMaxCellLength)));
    };
    const ZipReadArchive package(m_path);
    zip_t* archive = package.get();
    if (!archive || entry.member.isEmpty())
        return damaged();
    PackageBudget budget(kMaxPartSize, kMaxTotalSize);

    // Bold of each cell format: cellXfs[i].fontId -> fonts[fontId] has <b/> (not val="0").
    QVector<bool> boldFormat;
    {
        PackageXmlStream xml(archive, QStringLiteral("xl/styles.xml"), budget);
        QVector<bool> boldFont;
        QVector<int> formatFont;
        enum class List { None, Fonts, Formats } list = List::None;
        bool inStyles = false, bSeen = false;
        while (xml.readNext()) {
            const int d = xml.depth();
            if (xml.isStart()) {
                if (d == 1) {
                    inStyles = xml.name() == u"styleSheet";
                } else if (d == 2 && inStyles) {
                    list = xml.name() == u"fonts" ? List::Fonts : xml.name() == u"cellXfs" ? List::Formats : List::None;
                } else if (d == 3 && list == List::Fonts) {
                    boldFont << false;
                    bSeen = false;
                } else if (d == 3 && list == List::Formats) {
                    formatFont << number(xml.attribute(u"fontId"));
                } else if (d == 4 && list == List::Fonts && !bSeen && xml.name() == u"b") {
                    bSeen = true;
                    const QStringView val = xml.attribute(u"val");
                    boldFont.last() = val != u"0" && val != u"false";
                }
            } else if (xml.isEnd() && d == 2) {
                list = List::None;
            }
        }
        const Result r = xml.result();
        if (PackageBudget::tooLarge(r))
            return tooLarge(r, QStringLiteral("its list of cell formats"));
        // Formats that cannot be read leave every cell plain.
        if (r == Result::Ok)
            for (int font : formatFont)
                boldFormat << (font >= 0 && font < boldFont.size() && boldFont.at(font));
    }
    auto boldOf = [&](int style) { return style >= 0 && style < boldFormat.size() && boldFormat.at(style); };

    QSet<int> sharedUsed;
    {
        PackageXmlStream xml(archive, entry.member, budget);
        bool inWorksheet = false, inData = false, dataSeen = false;
        bool rowStyled = false;
        int rowStyle = -1;
        // The cell being read.
        bool inCell = false, valueSeen = false, inValue = false, inlineSeen = false;
        QString address, type, value, inlineText;
        bool styled = false;
        int style = 0;
        while (xml.readNext()) {
            const int d = xml.depth();
            if (xml.isStart()) {
                if (d == 1) {
                    inWorksheet = xml.name() == u"worksheet";
                } else if (d == 2 && inWorksheet && !dataSeen && xml.name() == u"sheetData") {
                    inData = true;
                } else if (d == 3 && inData) {
                    rowStyled = truth(xml.attribute(u"customFormat"));
                    rowStyle = hasAttribute(xml, u"s") ? number(xml.attribute(u"s")) : -1;
                } else if (d == 4 && inData && xml.name() == u"c") {
                    inCell = true;
                    valueSeen = inlineSeen = inValue = false;
                    address = xml.attribute(u"r").toString();
                    type = xml.attribute(u"t").toString();
                    styled = hasAttribute(xml, u"s");
                    style = number(xml.attribute(u"s"));
                    value.clear();
                    inlineText.clear();
                } else if (d == 5 && inCell && !valueSeen && xml.name() == u"v") {
                    valueSeen = inValue = true;
                } else if (d == 5 && inCell && !inlineSeen && xml.name() == u"is") {
                    inlineSeen = true;
                    inlineText = runText(xml, kMaxCellLength);
                }
                continue;
            }
            if (xml.isText()) {
                if (inValue && d == 5 && value.size() <= kMaxCellLength)
                    value += xml.text().left(kMaxCellLength + 1 - value.size());
                continue;
            }
            // An end tag.
            if (d == 5) {
                inValue = false;
            } else if (d == 2 && inData) {
                inData = false;
                dataSeen = true;
            } else if (d == 4 && inCell) {
                inCell = false;
                int r = 0, col = 0;
                if (!XlsxReader::parseAddress(address, r, col))
                    continue;
                if (r > kMaxRows)
                    return refuse(Failure::TooLarge,
                        QStringLiteral("The workbook is too large: the worksheet \"%1\" holds more than %2 rows.")
                            .arg(entry.name, countText(kMaxRows)));
                sheet.m_rows = std::max(sheet.m_rows, r);
                sheet.m_cols = std::max(sheet.m_cols, col);
                if (qint64(sheet.m_rows) * sheet.m_cols > kMaxCells)
                    return refuse(Failure::TooLarge,
                        QStringLiteral("The workbook is too large: the worksheet \"%1\" spans more than %2 cells (its "
                                       "rows times its columns).")
                            .arg(entry.name, countText(kMaxCells)));
                XlsxSheet::Cell cell;
                if (type == u"s") {
                    cell.shared = value.toInt();
                    if (cell.shared >= 0)
                        sharedUsed.insert(cell.shared);
                } else if (type == u"inlineStr") {
                    cell.text = inlineText;
                } else {
                    cell.text = value;
                }
                if (cell.text.size() > kMaxCellLength)
                    return cellTooLong(r, col);
                // Numbers carry no type or "n"; a formula's text result is "str", a boolean "b".
                cell.number = (type.isEmpty() || type == u"n") && !value.isEmpty();
                cell.bold = styled ? boldOf(style) : (rowStyled && boldOf(rowStyle));
                const quint64 key = XlsxSheet::key(r, col);
                if (cell.text.isEmpty() && !cell.bold && cell.shared < 0)
                    sheet.m_cells.remove(key);
                else
                    sheet.m_cells.insert(key, cell);
            }
        }
        const Result r = xml.result();
        if (PackageBudget::tooLarge(r))
            return tooLarge(r, QStringLiteral("the worksheet \"%1\"").arg(entry.name),
                splitAdvice(
                    rowsThatFit(archive, entry.member, std::min(kMaxPartSize, budget.left()) - kRoomAfterRows)));
        if (r != Result::Ok)
            return damaged();
    }

    // Without shared texts, what the cells hold is no more than the sheet's own size.
    if (sharedUsed.isEmpty())
        return true;
    // Only the shared texts the sheet shows are kept; reading stops after the last of them.
    QHash<int, QString> shared;
    {
        int last = 0;
        for (int i : sharedUsed)
            last = std::max(last, i);
        PackageXmlStream xml(archive, m_sharedStrings, budget);
        bool inList = false, complete = false;
        int item = -1;
        while (xml.readNext()) {
            if (!xml.isStart())
                continue;
            if (xml.depth() == 1) {
                inList = xml.name() == u"sst";
            } else if (xml.depth() == 2 && inList && xml.name() == u"si") {
                ++item;
                if (sharedUsed.contains(item))
                    shared.insert(item, runText(xml, kMaxCellLength));
                else
                    xml.skipElement();
                if (item >= last) {
                    complete = true;
                    break;
                }
            }
        }
        if (complete)
            xml.readToEnd();
        const Result r = xml.result();
        if (PackageBudget::tooLarge(r)) {
            // A sheet split into several workbooks takes along only the texts its rows show: the rows
            // before the first that shows a text past the room left fit.
            const qint64 fitting = endTagsWithin(archive, m_sharedStrings,
                std::min(kMaxPartSize, budget.left()) - kRoomAfterRows, QByteArrayLiteral("si"));
            int firstRowBeyond = 0;
            for (auto it = sheet.m_cells.cbegin(); it != sheet.m_cells.cend(); ++it)
                if (it->shared >= fitting) {
                    const int row = int(it.key() >> 32);
                    firstRowBeyond = firstRowBeyond == 0 ? row : std::min(firstRowBeyond, row);
                }
            return tooLarge(r, QStringLiteral("its list of shared texts"),
                firstRowBeyond > 0 ? splitAdvice(firstRowBeyond - 1) : QString());
        }
        // The cells that show them would be stored empty, or with what a damaged part made of them: so
        // would they from a part that is no list of texts, or a list that ends before a text they show.
        if (r == Result::Missing)
            return refuse(
                Failure::Damaged, QStringLiteral("The workbook cannot be read: its list of shared texts is missing."));
        if (r != Result::Ok || !complete)
            return refuse(
                Failure::Damaged, QStringLiteral("The workbook cannot be read: its list of shared texts is damaged."));
    }

    // Each shared text once: its length against a cell's, its size for the rows that show it.
    QHash<int, qint64> sharedSize;
    quint64 firstTooLong = 0; // the key of the first cell showing a text too long, 0 for none
    for (auto it = sheet.m_cells.cbegin(); it != sheet.m_cells.cend(); ++it) {
        if (it->shared < 0)
            continue;
        const auto text = shared.constFind(it->shared);
        if (text == shared.constEnd())
            continue;
        if (text->size() > kMaxCellLength && (firstTooLong == 0 || it.key() < firstTooLong))
            firstTooLong = it.key();
        if (!sharedSize.contains(it->shared))
            sharedSize.insert(it->shared, utf8Size(*text));
    }
    if (firstTooLong != 0)
        return cellTooLong(int(firstTooLong >> 32), int(firstTooLong & 0xffffffffu));

    // What the rows hand on to be stored, each cell counted, before any of it is made.
    QVector<qint64> rowText(sheet.m_rows + 1, 0);
    qint64 total = 0;
    for (auto it = sheet.m_cells.cbegin(); it != sheet.m_cells.cend(); ++it) {
        const qint64 n = it->shared >= 0 ? sharedSize.value(it->shared) : utf8Size(it->text);
        rowText[int(it.key() >> 32)] += n;
        total += n;
    }
    if (total > kMaxSheetText) {
        qint64 fitting = 0, sum = 0;
        while (fitting < sheet.m_rows && sum + rowText.at(fitting + 1) <= kMaxSheetText)
            sum += rowText.at(++fitting);
        return refuse(Failure::TooLarge,
            QStringLiteral("The workbook is too large: the texts of the worksheet \"%1\" come to more than %2, a "
                           "text that several cells show counted once for each of them.")
                    .arg(entry.name, megabytesText(kMaxSheetText))
                + splitAdvice(fitting));
    }

    for (XlsxSheet::Cell& cell : sheet.m_cells)
        if (cell.shared >= 0)
            cell.text = shared.value(cell.shared);
    return true;
}

} // namespace platform
