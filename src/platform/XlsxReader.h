#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// The cells of one worksheet: texts (shared, inline or formula results), numbers as their stored
// text, and whether a cell's font is bold. Rows and columns count from 1, as a sheet shows them
// (A1 is row 1, column 1).
class XlsxSheet
{
public:
    // The largest row and column numbers that hold a cell (0 for an empty sheet).
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_cols; }

    QString text(int row, int col) const;
    bool isBold(int row, int col) const;
    // The cell as a value: Null when it is absent or empty, a double for a number cell, else its
    // text.
    QVariant value(int row, int col) const;

private:
    friend class XlsxReader;
    struct Cell
    {
        QString text;
        bool bold = false;
        bool number = false; // a number cell (its text is the stored number)
        int shared = -1; // the shared text it shows, until the shared texts are read
    };
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    QHash<quint64, Cell> m_cells;
    int m_rows = 0;
    int m_cols = 0;
};

// Reads an .xlsx workbook: open() reads its list of sheets, readSheet() one sheet with the shared
// texts and cell formats it uses. A sheet is read as it is unpacked and only what it holds is kept,
// within limits no question sheet comes near; a workbook past them is refused, naming the limit and,
// where a sheet is too large, how many rows like its first ones the reader takes.
class XlsxReader
{
public:
    // Why the last open() or readSheet() refused.
    enum class Failure { None, NotAWorkbook, Damaged, TooLarge, OutOfMemory };

    // Each part read (a sheet, the shared texts, the formats), and the parts one sheet needs together.
    static constexpr qsizetype kMaxPartSize = 32 * 1024 * 1024;
    static constexpr qsizetype kMaxTotalSize = 64 * 1024 * 1024;
    // The rows of a sheet, and its cells counted as rows times columns.
    static constexpr int kMaxRows = 65536;
    static constexpr qint64 kMaxCells = 1048576;
    // The characters one cell holds at most in the programs that write workbooks.
    static constexpr int kMaxCellLength = 32767;
    // The texts of a sheet's cells together (as UTF-8), a text shared by several cells counted once
    // for each: what the rows hand on to be stored, which the shared texts would otherwise multiply
    // far past what the file holds.
    static constexpr qint64 kMaxSheetText = kMaxTotalSize;

    // Answers false with errorString() set when the file is missing or no workbook.
    bool open(const QString& path);
    QString errorString() const { return m_error; }
    Failure failure() const { return m_failure; }

    QStringList sheetNames() const;
    // The sheet of exactly that name (letter case counts); -1 when the workbook has none.
    int sheetIndex(const QString& name) const;
    int sheetCount() const { return int(m_sheets.size()); }

    // Reads one sheet of the workbook opened. False with errorString() and failure() set when its
    // part is missing or not well-formed (Damaged), past a limit (TooLarge) or more than the memory
    // free can hold (OutOfMemory); `sheet` is then empty.
    bool readSheet(int index, XlsxSheet& sheet);

    // A cell address such as "B12" as row and column; false when it is none.
    static bool parseAddress(const QString& address, int& row, int& col);

private:
    struct SheetEntry
    {
        QString name;
        QString member;
    };
    bool refuse(Failure failure, const QString& text);
    bool readSheetPart(int index, XlsxSheet& sheet);

    QString m_path;
    QList<SheetEntry> m_sheets;
    QString m_sharedStrings; // the member holding the shared texts; empty when there is none
    QString m_error;
    Failure m_failure = Failure::None;
};

} // namespace platform
