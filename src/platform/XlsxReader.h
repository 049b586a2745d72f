#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// Reads the cells of an .xlsx workbook: texts (shared, inline or formula results), numbers as
// their stored text, and whether a cell's font is bold. Rows and columns count from 1 here, as
// a sheet shows them (A1 is row 1, column 1).
class XlsxReader
{
public:
    struct Cell
    {
        QString text;
        bool bold = false;
        bool number = false; // a number cell (its text is the stored number)
    };

    // Answers false with errorString() set when the file is missing or no workbook.
    bool open(const QString& path);
    QString errorString() const { return m_error; }

    QStringList sheetNames() const;
    // The sheet of exactly that name (letter case counts); -1 when the workbook has none.
    int sheetIndex(const QString& name) const;
    // True when the sheet's part is missing or its XML is not well-formed (the sheet then reads
    // empty).
    bool sheetDamaged(int sheet) const;
    int sheetCount() const { return int(m_sheets.size()); }
    // The largest row and column numbers that hold a cell (0 for an empty sheet).
    int rowCount(int sheet) const;
    int columnCount(int sheet) const;

    QString text(int sheet, int row, int col) const;
    bool isBold(int sheet, int row, int col) const;
    // The cell as a value: Null when it is absent or empty, a double for a number cell, else its
    // text.
    QVariant value(int sheet, int row, int col) const;
    // A cell address such as "B12" as row and column; false when it is none.
    static bool parseAddress(const QString& address, int& row, int& col);

private:
    struct Sheet
    {
        QString name;
        QMap<QPair<int, int>, Cell> cells;
        int rows = 0;
        int cols = 0;
        bool damaged = false;
    };
    const Sheet* sheet(int index) const;

    QList<Sheet> m_sheets;
    QString m_error;
};

} // namespace platform
