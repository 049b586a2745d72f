/*
 * Builds zip packages whose members are made on demand. Each Member is a head, a count of pieces
 * produced by a function, and a tail. write() hands each member to libzip as a function source
 * backed by a Reader, which walks head, pieces and tail while libzip pulls bytes inside
 * zip_close(), so only one chunk of a member is held at a time. The builders assemble workbook,
 * presentation and Word document parts as such members, mostly question tables whose rows come
 * from ordinaryQuestion(), and the Oversized cases combine them into packages of hundreds of MiB
 * unpacked. restate() and changeByte() then edit a written package's bytes in place.
 */
#include "GeneratedPackage.h"

#include <QFile>
#include <QStringEncoder>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <zip.h>

namespace testpkg {

namespace {

// The reading state of one member as libzip pulls it.
struct Reader
{
    // A copy of the member. Libzip reads it only inside zip_close(), after write()'s loop has
    // moved on, and the copy lives until the source is freed.
    Member member;
    int stage = 0; // 0 head, 1 pieces, 2 tail, 3 done
    qint64 next = 0; // the next piece
    // The current chunk and how far READ has copied it out; at == pending.size() means it is used
    // up.
    QByteArray pending;
    qsizetype at = 0;
    // Set only for an unknown command; ZIP_SOURCE_ERROR reports it and ZIP_SOURCE_FREE finalizes
    // it.
    zip_error_t error;

    // Moves on to the next chunk of bytes; false when the member is done.
    bool refill()
    {
        // Loops so an empty head, piece or tail is skipped rather than handed to READ. For
        // example, a fixed() member returns its head, then goes from stage 1 straight to 2, finds
        // an empty tail, and returns false at stage 3.
        for (;;) {
            switch (stage) {
            case 0:
                stage = 1;
                pending = member.head;
                break;
            case 1:
                if (next < member.pieces) {
                    // Each piece is made only when reached, so at most one piece is in memory.
                    pending = member.piece(next++);
                } else {
                    stage = 2;
                    // continue skips the emptiness check below; a break would reset `at` on the
                    // previous, non-empty piece and return it a second time.
                    continue;
                }
                break;
            case 2:
                stage = 3;
                pending = member.tail;
                break;
            default:
                return false;
            }
            at = 0;
            if (!pending.isEmpty())
                return true;
        }
    }
};

// The libzip source function for one member. `state` is the Reader made in write(), which belongs
// to the source from then on and is deleted on ZIP_SOURCE_FREE.
zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* r = static_cast<Reader*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Restarts from the head, so a source opened again yields the same bytes from the
        // beginning.
        r->stage = 0;
        r->next = 0;
        r->pending.clear();
        r->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t done = 0;
        auto* out = static_cast<char*>(data);
        // Fills the buffer across chunk boundaries and stops short only at the member's end,
        // returning 0 once all is read. For example, with 10 bytes left in a chunk and length 64,
        // 10 bytes come from this chunk and 54 from the next.
        while (done < length) {
            if (r->at >= r->pending.size() && !r->refill())
                break;
            const zip_uint64_t n = std::min<zip_uint64_t>(length - done, zip_uint64_t(r->pending.size() - r->at));
            std::memcpy(out + done, r->pending.constData() + r->at, n);
            r->at += qsizetype(n);
            done += n;
        }
        return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        // Only a modification time of 0 is stated, so every entry carries the same time; size and
        // CRC are left unstated because nothing here computes them in advance.
        zip_stat_init(st);
        st->mtime = 0;
        st->valid |= ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&r->error, data, length);
    case ZIP_SOURCE_FREE:
        // Runs whether the source is freed after zip_close() or by zip_source_free() in write(),
        // so the reader is deleted exactly here.
        zip_error_fini(&r->error);
        delete r;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        // Any command not handled above is refused with ZIP_ER_INVAL, which ZIP_SOURCE_ERROR then
        // reports.
        zip_error_set(&r->error, ZIP_ER_INVAL, 0);
        return -1;
    }
}

} // namespace

// Makes every piece once to sum their lengths, so it costs as much as producing the member. For
// example, numberSheet at 1,000 bytes gives 22 + 3 × 379 + 24 = 1,183.
qint64 Member::size() const
{
    qint64 n = head.size() + tail.size();
    for (qint64 i = 0; i < pieces; ++i)
        n += piece(i).size();
    return n;
}

Member fixed(const QString& name, const QByteArray& bytes)
{
    // Everything goes in the head: no pieces, an empty tail, and `stored` left false, so the
    // member is deflated.
    return { name, bytes, {}, 0, {} };
}

Member repeated(const QString& name, const QByteArray& head, const std::function<QByteArray(qint64)>& piece,
    qint64 bytes, const QByteArray& tail)
{
    // Pieces are about the same size: count them from the first.
    const qint64 each = qMax<qint64>(1, piece(0).size());
    // Rounds up, e.g. 100 bytes of 30-byte pieces gives (100 + 29) / 30 = 4 pieces, or 120 bytes.
    // The body reaches `bytes` only if later pieces are no shorter than the first. An empty first
    // piece counts as 1 byte, and `bytes` of 0 gives 0 pieces.
    return { name, head, piece, (bytes + each - 1) / each, tail };
}

bool write(const QString& path, const QList<Member>& members, QString* error)
{
    // Sets `error` only when a pointer is given, and returns false so the caller can return at
    // once.
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QFile::remove(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return fail(QStringLiteral("cannot create %1").arg(path));
    for (const Member& m : members) {
        // From zip_source_function() on, the reader belongs to the source and is freed by the FREE
        // command.
        auto* reader = new Reader { m };
        zip_error_init(&reader->error);
        zip_source_t* source = zip_source_function(z, callback, reader);
        if (!source) {
            // No source was made, so nothing else owns the reader yet.
            delete reader;
            // Closes the archive without writing it; the sources of members already added go with
            // it.
            zip_discard(z);
            return fail(QStringLiteral("cannot make %1").arg(m.name));
        }
        // With ZIP_FL_OVERWRITE, a later member of the same name replaces the earlier one instead
        // of failing.
        const zip_int64_t index = zip_file_add(z, m.name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The source was not added, so it is still ours to free; freeing it runs FREE, which
            // deletes the reader.
            zip_source_free(source);
            zip_discard(z);
            return fail(QStringLiteral("cannot add %1").arg(m.name));
        }
        // Stored members keep their bytes in the package as they are, which changeByte() needs;
        // the rest are deflated at level 6.
        zip_set_file_compression(z, zip_uint64_t(index), m.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, m.stored ? 0 : 6);
    }
    // The members are produced here: zip_close() pulls every source through callback() and
    // compresses it.
    if (zip_close(z) != 0) {
        const QString text = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        return fail(QStringLiteral("cannot write %1: %2").arg(path, text));
    }
    return true;
}

Member inUtf16(const Member& member)
{
    // Every piece holds whole characters: each is encoded on its own.
    const auto encode = [](const QByteArray& utf8) {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray(encoder(QString::fromUtf8(utf8)));
    };
    Member out = member;
    // The byte-order mark FF FE comes once, before the head only.
    out.head = "\xFF\xFE" + encode(member.head);
    out.tail = encode(member.tail);
    // A fixed member has no piece function to wrap. Otherwise the piece count stays the same, and
    // each piece is encoded as it is made.
    if (member.piece)
        out.piece = [piece = member.piece, encode](qint64 i) { return encode(piece(i)); };
    return out;
}

bool restate(const QString& path, const QString& member, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Patches the whole file in memory and writes it back at the same length, so no truncation is
    // needed.
    QByteArray bytes = file.readAll();
    const QByteArray name = member.toUtf8();
    bool found = false;
    // Visits each central directory signature PK 01 02 whose fixed 46-byte header fits in the
    // file. Within that header, offset 24 is the uncompressed size, 28 the name length and 42 the
    // local header offset, and the name starts at 46.
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= bytes.size();
         at = bytes.indexOf("PK\x01\x02", at + 4)) {
        // Matches the exact name, both its length and its bytes. Every matching entry is changed,
        // not just the first.
        if (qFromLittleEndian<quint16>(bytes.constData() + at + 28) != name.size()
            || bytes.mid(at + 46, name.size()) != name)
            continue;
        const quint32 local = qFromLittleEndian<quint32>(bytes.constData() + at + 42);
        // The local header must start with PK 03 04 and its fixed 30 bytes must fit. Otherwise
        // false is returned and the file is left unwritten.
        if (qsizetype(local) + 30 > bytes.size() || !bytes.mid(local, 4).startsWith("PK\x03\x04"))
            return false;
        // The uncompressed size is written at offset 24 of the directory entry and offset 22 of
        // the local header. The compressed data and its CRC stay as they were.
        qToLittleEndian(size, bytes.data() + at + 24);
        qToLittleEndian(size, bytes.data() + local + 22);
        found = true;
    }
    // No entry of that name: the file is left untouched.
    if (!found)
        return false;
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

bool changeByte(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Only the first occurrence anywhere in the file counts.
    const qsizetype at = file.readAll().indexOf(text);
    // indexOf() finds an empty `text` at 0, so emptiness is refused explicitly.
    if (at < 0 || text.isEmpty())
        return false;
    file.seek(at);
    // XOR with 0x20 flips the case of an ASCII letter, e.g. 'q' (0x71) becomes 'Q' (0x51). The
    // entry's CRC-32 then no longer matches the member's bytes.
    return file.write(QByteArray(1, char(text.at(0) ^ 0x20))) == 1;
}

// Sheet i, from 1, gets the name Sheet<i>, sheetId i and relationship rId<i> pointing to
// worksheets/sheet<i>.xml; zero sheets gives empty lists.
QList<Member> workbookParts(int sheets)
{
    QByteArray book = R"(<workbook xmlns:r="r"><sheets>)";
    QByteArray rels = "<Relationships>";
    for (int i = 1; i <= sheets; ++i) {
        book += QStringLiteral(R"(<sheet name="Sheet%1" sheetId="%1" r:id="rId%1"/>)").arg(i).toUtf8();
        rels += QStringLiteral(R"(<Relationship Id="rId%1" Target="worksheets/sheet%1.xml"/>)").arg(i).toUtf8();
    }
    return { fixed(QStringLiteral("xl/workbook.xml"), book + "</sheets></workbook>"),
        fixed(QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>") };
}

QList<Member> presentationParts(const QStringList& slideTargets)
{
    QByteArray deck = R"(<p:presentation xmlns:p="p" xmlns:r="r"><p:sldIdLst>)";
    QByteArray rels = "<Relationships>";
    for (int i = 0; i < slideTargets.size(); ++i) {
        // Entry i, from 0, gets slide id 256 + i and relationship rId<i+1>; three targets give ids
        // 256 to 258 and rId1 to rId3. A target may repeat, each time with a relationship of its
        // own.
        deck += QStringLiteral(R"(<p:sldId id="%1" r:id="rId%2"/>)").arg(256 + i).arg(i + 1).toUtf8();
        rels += QStringLiteral(R"(<Relationship Id="rId%1" Target="%2"/>)").arg(i + 1).arg(slideTargets.at(i)).toUtf8();
    }
    return { fixed(QStringLiteral("ppt/presentation.xml"), deck + "</p:sldIdLst></p:presentation>"),
        fixed(QStringLiteral("ppt/_rels/presentation.xml.rels"), rels + "</Relationships>") };
}

namespace {

QByteArray n(qint64 i)
{
    return QByteArray::number(i);
}

constexpr qint64 kMiB = 1024 * 1024;

} // namespace

Member numberSheet(const QString& name, qint64 bytes)
{
    // Every row alike: what the reader is given to unpack is the point, and the package stays small.
    QByteArray row = "<row>";
    for (char col = 'A'; col <= 'P'; ++col)
        row += "<c r=\"" + QByteArray(1, col) + "1\"><v>42</v></c>";
    row += "</row>";
    // The piece ignores its index, so every row is the same 379 bytes: sixteen 23-byte cells
    // addressed A1 to P1, plus 11 bytes of row tags. 250 MiB takes 691,673 of them.
    return repeated(
        name, "<worksheet><sheetData>", [row](qint64) { return row; }, bytes, "</sheetData></worksheet>");
}

Member tallSheet(qint64 rows)
{
    // Piece i holds one empty cell A<i+1> and no row number, e.g. piece 0 is <row><c
    // r="A1"/></row>.
    return { QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>",
        [](qint64 i) { return "<row><c r=\"A" + n(i + 1) + "\"/></row>"; }, rows, "</sheetData></worksheet>" };
}

Member sharedTexts(qint64 entries, const QByteArray& text)
{
    // Entries are numbered from 0, so the last of `entries` is entries - 1.
    return { QStringLiteral("xl/sharedStrings.xml"), "<sst>",
        [text](qint64 i) { return "<si><t>" + text + n(i) + "</t></si>"; }, entries, "</sst>" };
}

Member textSlide(const QString& name, qint64 bytes)
{
    return repeated(
        name, R"(<p:sld xmlns:a="a" xmlns:p="p"><p:cSld><p:spTree>)",
        [](qint64) { return QByteArray("<p:sp><p:txBody><a:p><a:r><a:t>a line</a:t></a:r></a:p></p:txBody></p:sp>"); },
        bytes, "</p:spTree></p:cSld></p:sld>");
}

namespace {

QByteArray inlineCell(const QByteArray& address, const QByteArray& text)
{
    // Text goes in unescaped; the texts passed here hold none of XML's reserved characters.
    return "<c r=\"" + address + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

QByteArray numberCell(const QByteArray& address, qint64 value)
{
    return "<c r=\"" + address + "\"><v>" + n(value) + "</v></c>";
}

// Sixteen names, for columns A to P in that order; callers index it with 0 to 15.
const char* const kQuestionColumns[] = { "No", "Question Text", "A", "B", "C", "D", "E", "Correct Answer",
    "Explanation", "Hint", "Difficulty Level", "Marks", "Time Duration", "Chapter No", "Topic No", "Paragraph Text" };

// The texts of an ordinary single-correct question, each row its own.
struct OrdinaryQuestion
{
    QByteArray question, options[4], explanation, hint;
};

OrdinaryQuestion ordinaryQuestion(qint64 i)
{
    // Mass cycles from 2 to 18 kg and speed from 3 to 31 m/s. For example, i = 20 gives 2 + 20 %
    // 17 = 5 kg and 3 + 20 % 29 = 23 m/s.
    const QByteArray mass = n(2 + i % 17), speed = n(3 + i % 29);
    return { "Question " + n(i) + ": a body of mass " + mass + " kg moves along a straight line at " + speed
            + " m/s while a steady force acts on it for a while. Which of the statements below holds for its "
              "motion once the force stops acting on it, and why does it hold?",
        { "It keeps moving at the speed it has, " + speed + " m/s.", "It slows down and comes to rest at once.",
            "It turns back along the line it came.", "It speeds up until it leaves the line." },
        "No force acts on the body any more, so by the first law of motion it keeps its velocity (case " + n(i)
            + ") for as long as nothing else acts on it.",
        "Think of the first law of motion (" + n(i % 7) + ")." };
}

QByteArray sheetRow(qint64 row, const QByteArray& cells)
{
    return "<row r=\"" + n(row) + "\">" + cells + "</row>";
}

QByteArray headerRow()
{
    QByteArray cells;
    for (int c = 0; c < 16; ++c)
        cells += inlineCell(QByteArray(1, char('A' + c)) + "1", kQuestionColumns[c]);
    return sheetRow(1, cells);
}

// Question i (from 1) on sheet row i + 1, its question text given as a whole cell.
QByteArray questionRow(qint64 i, const QByteArray& questionCell)
{
    // Row 1 is the header, so question 3 fills row 4, with its number in A4.
    const QByteArray r = n(i + 1);
    const auto at = [&](char column) { return QByteArray(1, column) + r; };
    const OrdinaryQuestion q = ordinaryQuestion(i);
    QByteArray cells = numberCell(at('A'), i) + questionCell;
    // Options A to D go in C to F. G, O and P get no cell at all.
    for (int o = 0; o < 4; ++o)
        cells += inlineCell(at(char('C' + o)), q.options[o]);
    cells += inlineCell(at('H'), "A") + inlineCell(at('I'), q.explanation) + inlineCell(at('J'), q.hint)
        + numberCell(at('K'), 1) + numberCell(at('L'), 1) + numberCell(at('M'), 1) + numberCell(at('N'), 1);
    return sheetRow(i + 1, cells);
}

QByteArray wordCell(const QByteArray& text)
{
    return "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

// A table of `size` by `size` cells of one letter.
QByteArray wordTable(int size)
{
    // One row of `size` cells repeated `size` times, so size 70 gives 4,900 cells.
    QByteArray row = "<w:tr>";
    for (int c = 0; c < size; ++c)
        row += wordCell("x");
    row += "</w:tr>";
    return "<w:tbl>" + row.repeated(size) + "</w:tbl>";
}

const char* const kWordColumns[] = { "No", "Question", "A", "B", "C", "D", "E", "Correct", "Explanation", "Hint",
    "Level", "Mark", "Time Duration", "Chapter No", "Topic No" };

// The cells of question i after its question cell, and the row's end.
QByteArray wordQuestionRest(qint64 i)
{
    // Options A to D, an empty E, the answer A, the explanation and hint, four 1s and an empty
    // topic make thirteen cells. With the number and question cells that is fifteen, matching
    // kWordColumns.
    const OrdinaryQuestion q = ordinaryQuestion(i);
    QByteArray cells;
    for (const QByteArray& option : q.options)
        cells += wordCell(option);
    return cells + "<w:tc><w:p/></w:tc>" + wordCell("A") + wordCell(q.explanation) + wordCell(q.hint) + wordCell("1")
        + wordCell("1") + wordCell("1") + wordCell("1") + "<w:tc><w:p/></w:tc></w:tr>";
}

QByteArray wordQuestionRow(qint64 i)
{
    return "<w:tr>" + wordCell(n(i)) + wordCell(ordinaryQuestion(i).question) + wordQuestionRest(i);
}

} // namespace

Member questionSheet(qint64 rows)
{
    // Piece 0 is the header row and piece i is question i, so `rows` questions take rows + 1
    // pieces.
    return { QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>",
        [](qint64 i) {
            if (i == 0)
                return headerRow();
            return questionRow(i, inlineCell("B" + n(i + 1), ordinaryQuestion(i).question));
        },
        rows + 1, "</sheetData></worksheet>" };
}

QList<Member> sharedAnswerWorkbook(int rows, bool namesShared, qint64 listBytes)
{
    QList<QByteArray> shared;
    // Each call appends its text and refers to its index, so indices follow call order. With names
    // shared, A1 to P1 take 0 to 15 and row 2's first option is 16; otherwise options start at 0.
    const auto sharedCell = [&shared](const QByteArray& address, const QByteArray& text) {
        shared << text;
        return "<c r=\"" + address + "\" t=\"s\"><v>" + n(shared.size() - 1) + "</v></c>";
    };
    QByteArray cells;
    for (int c = 0; c < 16; ++c) {
        const QByteArray address = QByteArray(1, char('A' + c)) + "1";
        cells += namesShared ? sharedCell(address, kQuestionColumns[c]) : inlineCell(address, kQuestionColumns[c]);
    }
    QByteArray sheet = "<worksheet><sheetData>" + sheetRow(1, cells);
    for (int i = 1; i <= rows; ++i) {
        const QByteArray r = n(i + 1);
        const auto at = [&](char column) { return QByteArray(1, column) + r; };
        cells = numberCell(at('A'), i) + inlineCell(at('B'), "Question " + n(i));
        for (char o = 'A'; o <= 'D'; ++o)
            cells += sharedCell(at(char('C' + o - 'A')), "option " + QByteArray(1, o) + " of " + n(i));
        cells += inlineCell(at('H'), "A") + numberCell(at('K'), 1) + numberCell(at('L'), 1) + numberCell(at('M'), 1)
            + numberCell(at('N'), 1);
        sheet += sheetRow(i + 1, cells);
    }
    // The collected texts form the list's head, so fillers come after them and shift no index.
    // With listBytes 0 the count is (0 + 23) / 24 = 0 fillers.
    QByteArray list = "<sst>";
    for (const QByteArray& text : std::as_const(shared))
        list += "<si><t>" + text + "</t></si>";
    Member texts = repeated(
        QStringLiteral("xl/sharedStrings.xml"), list, [](qint64 i) { return "<si><t>filler " + n(i) + "</t></si>"; },
        listBytes, "</sst>");
    // The order is workbook, relationships, sheet, then shared texts; sharedTextsNamed() relies on
    // index 1 and the last place.
    QList<Member> m = workbookParts(1);
    m << fixed(QStringLiteral("xl/worksheets/sheet1.xml"), sheet + "</sheetData></worksheet>") << texts;
    return m;
}

QList<Member> sharedTextsNamed(int rows, const QByteArray& target, const QString& member)
{
    QList<Member> m = sharedAnswerWorkbook(rows, true);
    // The relationships member is fixed, so its whole text is in the head and the closing tag can
    // be replaced there.
    if (!target.isEmpty())
        m[1].head.replace("</Relationships>",
            R"(<Relationship Id="rIdTexts" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)"
            R"(sharedStrings" Target=")"
                + target + R"("/></Relationships>)");
    if (member.isEmpty())
        m.removeLast();
    else
        m.last().name = member;
    return m;
}

Member questionDocument(qint64 rows, int nestedRow, int outer, int inner)
{
    QByteArray head = R"(<w:document xmlns:w="w"><w:body><w:tbl><w:tblGrid>)";
    for (int c = 0; c < 15; ++c)
        head += R"(<w:gridCol w:w="600"/>)";
    head += "</w:tblGrid><w:tr>";
    for (const char* column : kWordColumns)
        head += wordCell(column);
    head += "</w:tr>";
    // The nested row needs one piece to open it, outer × outer cell pieces, and one piece to close
    // it.
    const qint64 nestedCells = nestedRow > 0 ? qint64(outer) * outer : 0;
    // Pieces: the rows before the nested one; its start; its outer cells, each with its inner table;
    // its end; the rows after it.
    const QByteArray innerTable = inner > 0 ? wordTable(inner) : QByteArray();
    auto piece = [=](qint64 i) -> QByteArray {
        // With no nested row, piece i is question i + 1; otherwise the pieces before it are
        // questions 1 to nestedRow - 1.
        if (nestedRow <= 0 || i < nestedRow - 1)
            return wordQuestionRow(i + 1);
        if (i == nestedRow - 1)
            return "<w:tr>" + wordCell(n(nestedRow)) + "<w:tc><w:p><w:r><w:t>Question " + n(nestedRow)
                + "</w:t></w:r></w:p><w:tbl>";
        const qint64 k = i - nestedRow;
        // Cell k opens a table row when k % outer is 0 and closes it when k % outer is outer - 1;
        // each cell holds the inner table and an empty paragraph.
        if (k < nestedCells)
            return (k % outer == 0 ? QByteArray("<w:tr>") : QByteArray()) + "<w:tc>" + innerTable + "<w:p/></w:tc>"
                + (k % outer == outer - 1 ? QByteArray("</w:tr>") : QByteArray());
        if (k == nestedCells)
            return "</w:tbl><w:p/></w:tc>" + wordQuestionRest(nestedRow);
        // Later pieces shift back by the nested cells, so piece nestedRow + nestedCells + 1 is
        // question nestedRow + 1.
        return wordQuestionRow(i - nestedCells);
    };
    // The opening and closing pieces replace one question row, hence nestedCells + 1. Rows 1,
    // nestedRow 1 and outer 30 give 902 pieces.
    return { QStringLiteral("word/document.xml"), head, piece, rows + (nestedRow > 0 ? nestedCells + 1 : 0),
        "</w:tbl><w:p/></w:body></w:document>" };
}

Member questionDocumentWithTables(qint64 rows, int size)
{
    // Used only for its head (grid and column names) and its tail; its pieces are replaced.
    Member m = questionDocument(0);
    const QByteArray table = wordTable(size);
    // Question i + 1's cell holds its text, the table and an empty paragraph. 100 questions with
    // 70 by 70 tables make 490,000 inner cells.
    m.piece = [table](qint64 i) {
        return "<w:tr>" + wordCell(n(i + 1)) + "<w:tc><w:p><w:r><w:t>Question " + n(i + 1) + "</w:t></w:r></w:p>"
            + table + "<w:p/></w:tc>" + wordQuestionRest(i + 1);
    };
    m.pieces = rows;
    return m;
}

Member questionDocumentWithLongCell(qint64 rows, qint64 bytes)
{
    Member m = questionDocument(0);
    m.head += "<w:tr>" + wordCell("1") + "<w:tc><w:p>";
    QByteArray words;
    // The 40-byte phrase repeats 103 times, giving 4,120 bytes, the first length to reach 4,096.
    while (words.size() < 4096)
        words += "words of a question that goes on and on ";
    const QByteArray run = R"(<w:r><w:t xml:space="preserve">)" + words + "</w:t></w:r>";
    m.piece = [run](qint64) { return run; };
    // The count is based on the words alone, so each run's markup comes on top. 40 MiB gives
    // (41,943,040 + 4,119) / 4,120 = 10,181 runs in the one paragraph.
    m.pieces = (bytes + words.size() - 1) / words.size();
    // Closes question 1's paragraph and cell, adds its other cells and questions 2 to `rows`, then
    // the document's own tail.
    QByteArray after = "</w:p></w:tc>" + wordQuestionRest(1);
    for (qint64 i = 2; i <= rows; ++i)
        after += wordQuestionRow(i);
    m.tail = after + m.tail;
    return m;
}

Member emptyCellRows(qint64 rows)
{
    Member m = questionDocument(0);
    m.piece = [](qint64) { return "<w:tr>" + QByteArray("<w:tc><w:p/></w:tc>").repeated(16) + "</w:tr>"; };
    m.pieces = rows;
    return m;
}

Member behindDocumentType(const Member& member, const QByteArray& declaration)
{
    Member out = member;
    // The XML declaration comes first, then `declaration` on its own line, then the part's head.
    out.head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + declaration + "\n" + member.head;
    return out;
}

Member questionDocumentInSingleBytes(const QByteArray& prologue, qint64 questions)
{
    Member m = questionDocument(questions);
    m.head = prologue + m.head;
    // Only pieces change, so the column names in the head are kept; every "Question " in a row is
    // replaced.
    m.piece = [piece = m.piece](qint64 i) { return piece(i).replace("Question ", "caf\xe9 na\xefve \xbd "); };
    return m;
}

Member questionDocumentDeclaring(const QByteArray& encoding, qint64 questions)
{
    return questionDocumentInSingleBytes("<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n", questions);
}

Oversized oneHugeSheet()
{
    QList<Member> m = workbookParts(1);
    m << numberSheet(QStringLiteral("xl/worksheets/sheet1.xml"), 250 * kMiB);
    return { m, QStringLiteral("Sheet1"), QStringLiteral("xl/worksheets/sheet1.xml") };
}

Oversized eightHugeSheets()
{
    QList<Member> m = workbookParts(8);
    // Eight sheets of 250 MiB, 2,000 MiB unpacked; the refusal concerns the eighth.
    for (int i = 1; i <= 8; ++i)
        m << numberSheet(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), 250 * kMiB);
    return { m, QStringLiteral("Sheet8"), QStringLiteral("xl/worksheets/sheet8.xml") };
}

Oversized millionRows()
{
    QList<Member> m = workbookParts(1);
    m << tallSheet(1000000);
    return { m, QStringLiteral("Sheet1"), QStringLiteral("xl/worksheets/sheet1.xml") };
}

Oversized millionLongSharedTexts()
{
    QList<Member> m = workbookParts(1);
    // The sheet refers to the first and the last of the million shared texts.
    m << fixed(QStringLiteral("xl/worksheets/sheet1.xml"),
        R"(<worksheet><sheetData><row><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>999999</v></c></row>)"
        "</sheetData></worksheet>");
    m << sharedTexts(1000000, "a shared text among a million of them, number ");
    return { m, QStringLiteral("Sheet1"), QStringLiteral("xl/sharedStrings.xml") };
}

Oversized slideListedTwoHundredTimes()
{
    // 200 list entries and relationships, all naming the one slide member.
    QList<Member> m = presentationParts(QStringList(200, QStringLiteral("slides/slide1.xml")));
    m << textSlide(QStringLiteral("ppt/slides/slide1.xml"), 64 * kMiB);
    return { m, {}, QStringLiteral("ppt/slides/slide1.xml"), Oversized::Kind::Presentation };
}

Oversized oneHugeSlide()
{
    QList<Member> m = presentationParts({ QStringLiteral("slides/slide1.xml") });
    m << textSlide(QStringLiteral("ppt/slides/slide1.xml"), 250 * kMiB);
    return { m, {}, QStringLiteral("ppt/slides/slide1.xml"), Oversized::Kind::Presentation };
}

Oversized tenThousandSlides()
{
    QStringList targets;
    for (int i = 1; i <= 10000; ++i)
        targets << QStringLiteral("slides/slide%1.xml").arg(i);
    QList<Member> m = presentationParts(targets);
    // Each slide is a fixed member with one text box "card <i>". The part named is the
    // presentation, whose list holds the 10,000 entries.
    for (int i = 1; i <= 10000; ++i)
        m << fixed(QStringLiteral("ppt/slides/slide%1.xml").arg(i),
            R"(<p:sld xmlns:a="a" xmlns:p="p"><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>card )" + n(i)
                + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>");
    return { m, {}, QStringLiteral("ppt/presentation.xml"), Oversized::Kind::Presentation };
}

Oversized thousandSlidesOf100KiB()
{
    QStringList targets;
    for (int i = 1; i <= 1000; ++i)
        targets << QStringLiteral("slides/slide%1.xml").arg(i);
    QList<Member> m = presentationParts(targets);
    for (int i = 1; i <= 1000; ++i)
        m << repeated(
            QStringLiteral("ppt/slides/slide%1.xml").arg(i), R"(<p:sld xmlns:a="a" xmlns:p="p"><p:cSld><p:spTree>)",
            [i](qint64 j) {
                return "<p:sp><p:txBody><a:p><a:r><a:t>slide " + n(i) + " line " + n(j)
                    + "</a:t></a:r></a:p></p:txBody></p:sp>";
            },
            100 * 1024, "</p:spTree></p:cSld></p:sld>");
    return { m, {}, QStringLiteral("ppt/slides/slide1.xml"), Oversized::Kind::Presentation };
}

Oversized sharedTextOf4MiBInEveryRow()
{
    QList<Member> m = workbookParts(1);
    // 5,001 pieces: the header row, then 5,000 question rows whose question cells all refer to
    // shared text 0.
    m << Member { QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>",
        [](qint64 i) {
            if (i == 0)
                return headerRow();
            return questionRow(i, "<c r=\"B" + n(i + 1) + "\" t=\"s\"><v>0</v></c>");
        },
        5001, "</sheetData></worksheet>" };
    // One shared item whose text is 4,096 pieces of 1,024 'q's, or 4 MiB, between its opening and
    // closing tags.
    m << repeated(
        QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>", [](qint64) { return QByteArray(1024, 'q'); }, 4 * kMiB,
        "</t></si></sst>");
    return { m, QStringLiteral("Sheet1"), QStringLiteral("xl/sharedStrings.xml") };
}

Oversized ordinaryBigWorkbook()
{
    QList<Member> m = workbookParts(1);
    m << questionSheet(55000);
    return { m, QStringLiteral("Sheet1"), QStringLiteral("xl/worksheets/sheet1.xml") };
}

Oversized tablesInsideCells()
{
    // One question whose cell holds 30 × 30 tables, each of 30 × 30 cells.
    return { { questionDocument(1, 1, 30, 30) }, {}, QStringLiteral("word/document.xml"), Oversized::Kind::Document };
}

Oversized tablesInsideCellsInUtf16()
{
    return { { inUtf16(questionDocumentWithTables(100, 70)) }, {}, QStringLiteral("word/document.xml"),
        Oversized::Kind::Document };
}

Oversized cellOf40MiB()
{
    return { { questionDocumentWithLongCell(5, 40 * kMiB) }, {}, QStringLiteral("word/document.xml"),
        Oversized::Kind::Document };
}

Oversized ordinaryBigDocument()
{
    return { { questionDocument(55000) }, {}, QStringLiteral("word/document.xml"), Oversized::Kind::Document };
}

Oversized tablesInsideCellsBehindADocumentType()
{
    return { { behindDocumentType(questionDocumentWithTables(100, 70)) }, {}, QStringLiteral("word/document.xml"),
        Oversized::Kind::Document };
}

Oversized emptyCellRowsBehindADocumentType()
{
    return { { behindDocumentType(emptyCellRows(200000)) }, {}, QStringLiteral("word/document.xml"),
        Oversized::Kind::Document };
}

} // namespace testpkg
