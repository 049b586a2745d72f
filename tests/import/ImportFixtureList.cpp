/*
 * Builds the named source documents that the import tests read, each a FixtureSource pairing a
 * name with document text made by the ImportFixtures helpers. The builders layer on one another:
 * qrow fills a question row by 1-based column, oneType and allTypes wrap rows in a 16- or
 * 17-column question table, and checkFixtures, storeFixtures and everyRowFixtures each return a
 * family of such tables. allFixtures joins those three lists and appends the single-case builders,
 * so a new builder has to be listed there to be returned. linkedPictureTarget sits outside the
 * anonymous namespace, so other code can reach the path the HTML fixture names.
 */
#include "ImportFixtureList.h"

#include "ImportFixtures.h"

#include <QDir>

using namespace fodt;

// Path under the system temp directory that the linked-picture page uses as its img source.
// Nothing in this file creates that folder or the pic.png file.
QString linkedPictureTarget()
{
    return QDir::tempPath() + QStringLiteral("/ql-import-linked-picture/pic.png");
}

namespace {

// Short alias for paragraph, used by the hand-built fixtures.
QString p(const QString& inner)
{
    return paragraph(inner);
}

// The reader's fixture: a paragraph, the question table with a table nested in one of its cells,
// and a second table after it.
FixtureSource firstTable()
{
    // One-cell table built first so it can be placed inside a cell of the outer question table.
    const QString nested = table({ { esc(QStringLiteral("nested")) } });
    // The third cell of the data row holds a paragraph followed by the nested table, so the reader
    // meets a table while inside a cell. The paragraph "Between" and the one-cell table after the
    // outer table give the document content past its end.
    const QString body = p(QStringLiteral("Before the table"))
        + table({ { QStringLiteral("Q No"), QStringLiteral("Qtext"), QStringLiteral("A"), QStringLiteral("B") },
            { QStringLiteral("1"), QStringLiteral("first question"), p(QStringLiteral("opt")) + nested,
                QStringLiteral("b") } })
        + p(QStringLiteral("Between")) + table({ { QStringLiteral("second table") } });
    return { QStringLiteral("first-table"), document(body) };
}

// Cells as a person formats them: one case per row, its name in the first column.
FixtureSource cells()
{
    // The two pictures differ in size (8x6 against 6x4) and colour constant, which keeps them
    // apart in the imported result.
    const QImage inlinePicture = fixtures::solidPicture(8, 6, kInlineColour);
    const QImage anchoredPicture = fixtures::solidPicture(6, 4, kAnchoredColour);
    // Header row, then one row per case. "shared" places inlinePicture a second time,
    // "textpicture" adds a third picture of 5x5, "breaks" splits text with a tab and a line break,
    // and "empty" has a null content cell.
    const QList<QStringList> rows = {
        { QStringLiteral("Name"), QStringLiteral("Content") },
        { QStringLiteral("formats"),
            bold(QStringLiteral("bold")) + QLatin1Char(' ') + italic(QStringLiteral("it")) + QLatin1Char(' ')
                + underline(QStringLiteral("un")) + QLatin1Char(' ') + strike(QStringLiteral("st"))
                + QStringLiteral(" x") + sup(QStringLiteral("2")) + QStringLiteral(" H") + sub(QStringLiteral("2"))
                + QStringLiteral("O ") + red(QStringLiteral("red")) },
        { QStringLiteral("apostrophe"), esc(QStringLiteral("x & y's")) },
        { QStringLiteral("pictures"),
            p(QStringLiteral("in ") + picture(inlinePicture) + QStringLiteral(" mid"))
                + p(picture(anchoredPicture, false) + QStringLiteral("anchored")) },
        { QStringLiteral("shared"), QStringLiteral("again ") + picture(inlinePicture) },
        { QStringLiteral("symbol"),
            symbolFont(QStringLiteral("a")) + QStringLiteral(" and ") + symbolFont(esc(QStringLiteral("ä"))) },
        { QStringLiteral("blanks"), QStringLiteral("p#q") },
        { QStringLiteral("greek"), esc(QStringLiteral("α#β")) },
        { QStringLiteral("textpicture"),
            QStringLiteral("see ") + picture(fixtures::solidPicture(5, 5, kTextPictureColour)) },
        { QStringLiteral("breaks"),
            QStringLiteral("t1") + QLatin1String(kTab) + QStringLiteral("t2") + QLatin1String(kLineBreak)
                + QStringLiteral("t3") },
        { QStringLiteral("empty"), QString() },
    };
    // The document is this single table with no paragraph around it.
    return { QStringLiteral("cells"), document(table(rows)) };
}

// A page whose picture the word processor links to rather than embeds.
FixtureSource linkedPicture()
{
    // Plain HTML instead of the document() wrapper: a bordered two-column table whose "linked" row
    // has an img that refers to linkedPictureTarget() by path, sized 20 by 20, instead of carrying
    // the picture data.
    const QString html = QStringLiteral("<html><body><table border=1><tr><td>Name</td><td>Content</td></tr>"
                                        "<tr><td>linked</td><td>see <img src=\"%1\" width=20 height=20> here</td></tr>"
                                        "</table></body></html>")
                             .arg(linkedPictureTarget());
    // The third field "html" is given only here; every other fixture in this file uses the
    // two-field form.
    return { QStringLiteral("linked-picture"), html, QStringLiteral("html") };
}

// Values of the cells the layout reads, one question per row; row 5 is left empty.
FixtureSource layoutValues()
{
    // Each value sits at the index of its column in the list. The first row has "--" under B, " b"
    // with a leading space as Correct, "2 marks" as Mark and chapter 3. The second has "a, C" as
    // Correct and "abc" as Time Duration. The third has "AC", mark 1.5, time 60 and topic 0. The
    // empty fourth list and the two-cell fifth row carry no values beyond their own.
    const QList<QStringList> rows = {
        // Q No, Qtext, A, B, C, D, E, Correct, Exp, Hint, Level, Mark, Time Duration, Chapter No, Topic No
        { QStringLiteral("1"), QStringLiteral("Q1"), QStringLiteral("x"), QStringLiteral("--"), QStringLiteral("y"),
            QString(), QString(), QStringLiteral(" b"), QString(), QString(), QStringLiteral("4"),
            QStringLiteral("2 marks"), QString(), QStringLiteral("3"), QString() },
        { QStringLiteral("2"), QStringLiteral("Q2"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
            QString(), QString(), QStringLiteral("a, C"), QString(), QString(), QStringLiteral("2"), QString(),
            QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("2") },
        { QStringLiteral("3"), QStringLiteral("Q3"), QStringLiteral("x"), QStringLiteral("y"), QString(), QString(),
            QString(), QStringLiteral("AC"), QString(), QString(), QStringLiteral("3"), QStringLiteral("1.5"),
            QStringLiteral("60"), QString(), QStringLiteral("0") },
        {},
        { QStringLiteral("5"), QStringLiteral("Q5") },
    };
    // Each row holds at most 15 cells while the table is 16 columns wide, so the last column gets
    // no value from these rows.
    return { QStringLiteral("layout-values"), document(questionTable(16, rows)) };
}

// The all-types table: the type column holds "11-7", "2" and something that is no type.
FixtureSource allTypesValues()
{
    // One 17-cell row per type string. The rows are numbered 1 to 4 in loop order, because
    // rows.size() grows by one on each pass.
    QList<QStringList> rows;
    for (const QString& type :
        { QStringLiteral("11-7"), QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("4") }) {
        // QStringList(17) starts with 17 empty strings, so cells the loop does not set stay blank.
        QStringList row(17);
        row[0] = QString::number(rows.size() + 1);
        // For example, the first pass gives number "1" and text "Question 11-7".
        row[1] = QStringLiteral("Question ") + type;
        // Index 15 is the 16th column, the same column the all-types fixtures below fill through
        // t() or P(16, ...).
        row[15] = type;
        rows << row;
    }
    // The true argument selects the same header variant that allTypes uses.
    return { QStringLiteral("all-types-values"), document(questionTable(17, rows, headerTexts(17, true))) };
}

// One-row table of the given width with only the number and question text filled. allFixtures
// builds it at 15, 16 and 17 columns, and once more at 17 with the all-types header.
FixtureSource shape(const QString& name, int columns, bool allTypes = false)
{
    // columns must be at least 2, since indices 0 and 1 are written.
    QStringList row(columns);
    row[0] = QStringLiteral("1");
    row[1] = QStringLiteral("A question");
    // The header comes from headerTexts(columns, allTypes), so "shape-all-types-17" differs from
    // "shape-17" only in its header.
    return { name, document(questionTable(columns, { row }, headerTexts(columns, allTypes))) };
}

// A question row: number, text and the cells given by column; chapter number 1 unless given.
QStringList qrow(int number, const QString& text, const QList<QPair<int, QString>>& cells = {}, int columns = 17)
{
    // Rows are 17 cells long by default, whatever width the table they go into is given.
    QStringList row(columns);
    row[0] = QString::number(number);
    row[1] = text;
    // Index 13 is column 14, the chapter number. It is set before the loop so that a pair for
    // column 14 replaces it, even an empty one as in check-chapter-missing.
    row[13] = QStringLiteral("1");
    // Columns are 1-based, so P(3, A) lands at index 2, and a column must lie between 1 and
    // columns. Pairs are applied in order, so a later pair for the same column wins.
    for (const auto& c : cells)
        row[c.first - 1] = c.second;
    return row;
}

// Wraps rows in a question table 16 columns wide unless given. The header argument goes to
// questionTable unchanged; it is empty by default, and the check fixtures pass edited copies of
// headerTexts(16).
FixtureSource oneType(
    const QString& name, const QList<QStringList>& rows, int columns = 16, const QStringList& header = {})
{
    return { name, document(questionTable(columns, rows, header)) };
}

// Like oneType, but fixed at 17 columns with the all-types header. In these fixtures column 16
// holds the type code and column 17 the passage, whereas 17-column oneType tables put the passage
// in 16 and a number in 17.
FixtureSource allTypes(const QString& name, const QList<QStringList>& rows)
{
    return { name, document(questionTable(17, rows, headerTexts(17, true))) };
}

// Option texts shared by the fixtures below. Correct cells mostly hold letters such as "B", though
// check-fill-two puts the text B itself into column 8.
const QString A = QStringLiteral("alpha");
const QString B = QStringLiteral("beta");
const QString C = QStringLiteral("gamma");

// One fixture per check of the run, each refused with its own message.
QList<FixtureSource> checkFixtures()
{
    using P = QPair<int, QString>;
    // Baseline row: options alpha and beta in columns 3 and 4, and "B" in column 8. Most check
    // fixtures append one pair to it, so pairs such as duration 60 and 61, or mark 10.5 and 2.25,
    // differ in that one cell only.
    const QList<P> good = { P(3, A), P(4, B), P(8, QStringLiteral("B")) };
    // Copy of the default 16-column header whose third entry, over the first option column, is
    // renamed "AB".
    QStringList headerAB = headerTexts(16);
    headerAB[2] = QStringLiteral("AB");
    // Copy of the default header with the seventh entry, over the fifth option column, blanked.
    QStringList headerNoE = headerTexts(16);
    headerNoE[6] = QString();
    // Used only on the second row of check-comprehension-no-passage, whose first row has just
    // "short" in the same column.
    const QString passage = QStringLiteral("A long enough passage about light.");
    return {
        oneType(QStringLiteral("check-header-ab"), { qrow(1, QStringLiteral("Q1"), good) }, 16, headerAB),
        oneType(QStringLiteral("check-header-no-e"), { qrow(1, QStringLiteral("Q1"), good) }, 16, headerNoE),
        oneType(QStringLiteral("check-shape-15"), { qrow(1, QStringLiteral("Q1"), good) }, 15),
        oneType(QStringLiteral("check-tf-no-a"),
            { qrow(1, QStringLiteral("Q1"), { P(4, QStringLiteral("False")), P(8, QStringLiteral("B")) }) }),
        oneType(QStringLiteral("check-tf-three"),
            { qrow(1, QStringLiteral("Q1"), { P(3, A), P(4, B), P(5, C), P(8, QStringLiteral("A")) }) }),
        oneType(QStringLiteral("check-fill-two"), { qrow(1, QStringLiteral("Q1 ____"), { P(3, A), P(8, B) }) }),
        oneType(QStringLiteral("check-single-few-options"),
            { qrow(1, QStringLiteral("Q1"), { P(3, A), P(8, QStringLiteral("A")) }),
                qrow(2, QStringLiteral("Q2"), good),
                qrow(3, QStringLiteral("Q3"), { P(3, QStringLiteral("--")), P(4, B), P(8, QStringLiteral("B")) }) }),
        oneType(QStringLiteral("check-short-with-option"), { qrow(1, QStringLiteral("Q1"), { P(3, A) }) }),
        oneType(QStringLiteral("check-duration-61"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(13, QStringLiteral("61")) }) }),
        oneType(QStringLiteral("check-duration-60"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(13, QStringLiteral("60")) }) }),
        oneType(QStringLiteral("check-duration-text"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(13, QStringLiteral("abc")) }) }),
        oneType(QStringLiteral("check-single-no-correct"),
            { qrow(1, QStringLiteral("Q1"), good), qrow(2, QStringLiteral("Q2"), { P(3, A), P(4, B) }) }),
        oneType(QStringLiteral("check-chapter-missing"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(14, QString()) }) }),
        oneType(QStringLiteral("check-chapter-unknown"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(14, QStringLiteral("9")) }) }),
        oneType(QStringLiteral("check-topic-unknown"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(15, QStringLiteral("5")) }) }),
        oneType(QStringLiteral("check-mark-10.5"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(12, QStringLiteral("10.5")) }) }),
        oneType(QStringLiteral("check-mark-2.25"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(12, QStringLiteral("2.25")) }) }),
        oneType(QStringLiteral("check-blank-text"),
            { qrow(1, QStringLiteral("Q1"), good), qrow(2, QString(), good), qrow(3, QStringLiteral("Q3"), good) }),
        allTypes(QStringLiteral("check-all-types-few-options"),
            { qrow(1, QStringLiteral("Q1"), good + QList<P> { P(16, QStringLiteral("1")) }),
                qrow(2, QStringLiteral("Q2"), { P(3, A), P(8, QStringLiteral("A")), P(16, QStringLiteral("2")) }),
                qrow(3, QStringLiteral("Q3"), { P(3, A), P(8, QStringLiteral("A")), P(16, QStringLiteral("1")) }) }),
        allTypes(QStringLiteral("check-all-types-fill-two"),
            { qrow(1, QStringLiteral("Q1"), { P(3, A), P(8, B), P(16, QStringLiteral("6")) }) }),
        allTypes(QStringLiteral("check-all-types-mark"),
            { qrow(1, QStringLiteral("Q1"),
                good + QList<P> { P(12, QStringLiteral("10.5")), P(16, QStringLiteral("1")) }) }),
        oneType(QStringLiteral("check-comprehension-no-passage"),
            { qrow(1, QStringLiteral("Q1"),
                  good + QList<P> { P(16, QStringLiteral("short")), P(17, QStringLiteral("1")) }),
                qrow(2, QStringLiteral("Q2"), good + QList<P> { P(16, passage), P(17, QStringLiteral("1")) }) },
            17),
    };
}

// Tables that are stored: one fixture per run kind and case.
QList<FixtureSource> storeFixtures()
{
    using P = QPair<int, QString>;
    // One 6x4 picture, placed after the escaped text of the first question in store-single.
    const QImage image = fixtures::solidPicture(6, 4, kInlineColour);
    // In the 17-column one-type tables, passage sits in column 16 next to the number 1 in column
    // 17, and passage2 next to 8. store-all-types instead puts passage into column 17 of its 11-1
    // row, and the 11-7 row after it has none.
    const QString passage = QStringLiteral("Light travels in straight lines through a uniform medium.");
    const QString passage2 = QStringLiteral("Sound needs a medium to travel through.");
    return {
        oneType(QStringLiteral("store-single"),
            { qrow(1, esc(QStringLiteral("x & y's first ")) + picture(image),
                  { P(3, A), P(4, B), P(5, C), P(8, QStringLiteral(" b")), P(9, QStringLiteral("--")),
                      P(10, QStringLiteral("a hint")), P(11, QStringLiteral("2")), P(12, QStringLiteral("1.5")),
                      P(13, QStringLiteral("3")), P(15, QStringLiteral("2")) }),
                qrow(2, QStringLiteral("second"),
                    { P(3, A), P(4, QStringLiteral("--")), P(5, C), P(8, QStringLiteral("c")),
                        P(9, QStringLiteral("because")), P(14, QStringLiteral("2")) }) }),
        oneType(QStringLiteral("store-multiple"),
            { qrow(1, QStringLiteral("two right"), { P(3, A), P(4, B), P(5, C), P(8, QStringLiteral("a, C")) }),
                qrow(2, QStringLiteral("one letter only"), { P(3, A), P(4, B), P(8, QStringLiteral("A")) }),
                qrow(3, QStringLiteral("third"), { P(3, A), P(4, B), P(8, QStringLiteral("A,B")) }) }),
        oneType(QStringLiteral("store-fill"),
            { qrow(1, QStringLiteral("Capitals: ___ and ___"), { P(3, QStringLiteral("p#q")) }),
                qrow(2, QStringLiteral("Letters: ___"), { P(8, QStringLiteral("α#β")) }) }),
        oneType(QStringLiteral("store-comprehension"),
            { qrow(1, QStringLiteral("first about light"),
                  { P(3, A), P(4, B), P(8, QStringLiteral("A")), P(16, passage), P(17, QStringLiteral("1")) }),
                qrow(2, QStringLiteral("second about light"),
                    { P(3, A), P(4, B), P(8, QStringLiteral("B")), P(17, QStringLiteral("1")) }),
                qrow(3, QStringLiteral("first about sound"), { P(16, passage2), P(17, QStringLiteral("8")) }) },
            17),
        oneType(QStringLiteral("store-comprehension-first-refused"),
            { qrow(1, QStringLiteral("refused about light"),
                  { P(3, A), P(4, B), P(16, passage), P(17, QStringLiteral("1")) }),
                qrow(2, QStringLiteral("kept about light"),
                    { P(3, A), P(4, B), P(8, QStringLiteral("B")), P(17, QStringLiteral("1")) }) },
            17),
        allTypes(QStringLiteral("store-all-types"),
            { qrow(1, QStringLiteral("single"),
                  { P(3, A), P(4, B), P(8, QStringLiteral("b")), P(16, QStringLiteral("1")) }),
                qrow(2, QStringLiteral("multiple"),
                    { P(3, A), P(4, B), P(5, C), P(8, QStringLiteral("A, C")), P(16, QStringLiteral("2")) }),
                qrow(3, QStringLiteral("blanks ___ ___"), { P(3, QStringLiteral("p#q")), P(16, QStringLiteral("6")) }),
                qrow(4, QStringLiteral("describe"), { P(16, QStringLiteral("8")) }),
                qrow(5, QStringLiteral("about light"),
                    { P(3, A), P(4, B), P(8, QStringLiteral("a")), P(16, QStringLiteral("11-1")), P(17, passage) }),
                qrow(6, QStringLiteral("more about light"), { P(16, QStringLiteral("11-7")) }) }),
    };
}

// Tables whose rows the import once lost or refused: every type the export writes, rows of types it
// does not take, tables inside cells and an equation.
QList<FixtureSource> everyRowFixtures()
{
    using P = QPair<int, QString>;
    // Same text as in storeFixtures. Here it goes into column 17 of the first 11-1 row of each
    // group only; the rows after it leave that column empty.
    const QString passage = QStringLiteral("Light travels in straight lines through a uniform medium.");
    // Fourth option text, for the rows that fill columns 3 to 6.
    const QString D = QStringLiteral("delta");
    // Builds the column-16 type cell, so t("11-1") is the same as P(16, "11-1").
    const auto t = [](const char* type) { return P(16, QLatin1String(type)); };
    // Two-by-two table with a superscript in its last cell, placed after the question paragraph of
    // the first nested-tables row.
    const QString nested = table({ { QStringLiteral("a1"), QStringLiteral("b1") },
        { QStringLiteral("a2"), QStringLiteral("b2") + sup(QStringLiteral("2")) } });
    return {
        // Nine questions of eight types, the passage group at the end.
        allTypes(QStringLiteral("all-types-every-row"),
            { qrow(1, QStringLiteral("single"), { P(3, A), P(4, B), P(8, QStringLiteral("B")), t("1") }),
                qrow(2, QStringLiteral("match the pairs"),
                    { P(3, A), P(4, B), P(5, C), P(6, D), P(8, QStringLiteral("C")), t("13") }),
                qrow(3, QStringLiteral("assertion and reason"),
                    { P(3, A), P(4, B), P(5, C), P(6, D), P(8, QStringLiteral("A")), t("14") }),
                qrow(4, QStringLiteral("in steps"),
                    { P(3, A), P(4, B), P(5, C), P(8, QStringLiteral("A-2,B-3,C-1")), t("3") }),
                qrow(5, QStringLiteral("one digit"), { P(3, QStringLiteral("7")), P(8, QStringLiteral("A")), t("12") }),
                qrow(6, QStringLiteral("complete"), { P(3, A), P(4, B), P(8, QStringLiteral("A")), t("5") }),
                qrow(7, QStringLiteral("blanks ___ ___"), { P(8, QStringLiteral("p#q")), t("6") }),
                qrow(8, QStringLiteral("first about light"),
                    { P(3, A), P(4, B), P(8, QStringLiteral("A")), t("11-1"), P(17, passage) }),
                qrow(9, QStringLiteral("second about light"),
                    { P(3, A), P(4, B), P(8, QStringLiteral("B")), t("11-1") }) }),
        // Rows of types the import does not take, between rows it does, and an empty row.
        allTypes(QStringLiteral("all-types-unknown-type"),
            { qrow(1, QStringLiteral("first"), { P(3, A), P(4, B), P(8, QStringLiteral("A")), t("1") }),
                qrow(2, QStringLiteral("of type 16"), { P(3, A), P(4, B), P(8, QStringLiteral("A")), t("16") }),
                {},
                qrow(4, QStringLiteral("of type 99"), { t("99") }),
                qrow(5, QStringLiteral("last"), { P(3, A), P(4, B), P(8, QStringLiteral("B")), t("1") }) }),
        // Tables inside the question, an option and the passage; a question that is a table alone.
        allTypes(QStringLiteral("nested-tables"),
            { qrow(1, paragraph(esc(QStringLiteral("Describe the table:"))) + nested,
                  { P(3, paragraph(QStringLiteral("in a table:")) + table({ { QStringLiteral("opt cell") } })),
                      P(4, B), P(8, QStringLiteral("A")), t("1") }),
                qrow(2, table({ { QStringLiteral("only"), QStringLiteral("table") } }),
                    { P(3, A), P(4, B), P(8, QStringLiteral("B")), t("1") }),
                qrow(3, QStringLiteral("about the passage"),
                    { P(3, A), P(4, B), P(8, QStringLiteral("A")), t("11-1"),
                        P(17, paragraph(esc(passage)) + table({ { QStringLiteral("p1"), QStringLiteral("p2") } })) }) }),
        // An object of another program, shown by its picture, and a chart, of which the file holds no
        // picture.
        oneType(QStringLiteral("cell-with-objects"),
            { qrow(1,
                QStringLiteral("Solve ") + embeddedObject(fixtures::solidPicture(8, 6, kObjectColour))
                    + QStringLiteral(" with ") + chart(),
                { P(3, A), P(4, B), P(8, QStringLiteral("A")) }) }),
    };
}

} // namespace

// Each call runs every builder again, so pictures, tables and documents are rebuilt rather than
// shared between calls.
QList<FixtureSource> allFixtures()
{
    // The three grouped lists keep their own internal order, with the check fixtures first.
    QList<FixtureSource> list = checkFixtures() + storeFixtures() + everyRowFixtures();
    // The single-case builders are appended after the grouped lists, ending with the four table
    // shapes.
    list += {
        firstTable(),
        cells(),
        linkedPicture(),
        layoutValues(),
        allTypesValues(),
        shape(QStringLiteral("shape-15"), 15),
        shape(QStringLiteral("shape-16"), 16),
        shape(QStringLiteral("shape-17"), 17),
        shape(QStringLiteral("shape-all-types-17"), 17, true),
    };
    return list;
}
