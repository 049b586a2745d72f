#pragma once

// The question sheet of a workbook import and the checks that run before any row is written.
//
// The sheet's first row names the columns; every further row is one question, counted from 1.
// In the standard form the sixteen columns are fixed (the first free, then "Question Text", "A" to
// "E", "Correct Answer", "Explanation", "Hint", "Difficulty Level", "Marks", "Time Duration",
// "Chapter No", "Topic No", "Paragraph Text"); in the custom form the user maps sheet columns to
// the fifteen positions below. Either way a row is read through a mapping: position -> sheet
// column (counted from 0), -1 for a position that is not mapped, whose cell reads empty.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace platform {
class XlsxReader;
}

enum ExcelPosition {
    PosQuestion = 0,
    PosOptionA = 1, // to PosOptionA + 4 for E
    PosCorrect = 6,
    PosExplanation = 7,
    PosHint = 8,
    PosLevel = 9,
    PosMarks = 10,
    PosDuration = 11,
    PosChapter = 12,
    PosTopic = 13,
    PosParagraph = 14,
    kExcelPositions = 15,
};

using ExcelMapping = std::array<int, kExcelPositions>;

// One worksheet read whole: the column names and the rows of values (Null, double or text).
class StandardExcelSheet
{
public:
    // The fifteen names the standard form's columns 2 to 16 bear.
    static const QStringList& standardColumnNames();
    // Position k read from column k + 1.
    static ExcelMapping standardMapping();

    // Reads the sheet of exactly that name; with `firstRowIsData` the first row is a row like the
    // others and the columns are named F1, F2, ... False with `error` set for a missing or damaged
    // sheet and for a workbook too large to read (the message names the limit).
    bool read(platform::XlsxReader& book, const QString& sheetName, bool firstRowIsData, QString* error);

    int columnCount() const { return int(m_columns.size()); }
    const QStringList& columnNames() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    // The cell of a row (from 1) and sheet column (from 0); Null when empty or out of range.
    QVariant cell(int row, int column) const;
    // The cell's text, trimmed; "" for Null.
    QString text(int row, int column) const;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// What the window's choices and its workbook state are for a check or an import.
struct ExcelImportChoices
{
    bool connected = false; // a Connect succeeded since the last successful import
    platform::XlsxReader* workbook = nullptr; // the open workbook, null when none
    bool firstRowIsData = false;
    QString sheetName;
    qint64 typeId = 0; // the chosen question type, 0 for none
    QString typeText;
    qint64 subjectId = 0;
    qint64 chapterId = 0; // chosen in the window, 0 for none
    qint64 topicId = 0;
    qint64 levelId = 0;
    QString marksText; // the window's marks, "" for none
    ExcelMapping mapping = StandardExcelSheet::standardMapping();

    // The type whose rules apply: the chosen type, or a user type's base type.
    qint64 baseType() const;
};

namespace ExcelQuestionSheet {

// The checks. Each shows its one message and answers false, or answers true; on success `sheet`
// holds the rows the import writes. A number cell that holds no number raises platform::Error 13
// naming the row and column, which the import reports.
bool CheckStandardFormat(const ExcelImportChoices& choices, StandardExcelSheet& sheet);
bool CheckCustomFormat(const ExcelImportChoices& choices, StandardExcelSheet& sheet);
// The custom mapping: `comboTexts` are the texts the sixteen mapping lists show ("SELECT" for
// none).
bool CheckMapping(const QStringList& comboTexts, qint64 baseType);

// The cell of a mapped position ("" / Null when the position is not mapped).
QString positionText(const StandardExcelSheet& sheet, const ExcelImportChoices& choices, int row, int position);
bool positionMapped(const ExcelImportChoices& choices, int position);
// A number cell: `empty` when the cell is empty; a text that reads as a number is taken as it.
double positionNumber(
    const StandardExcelSheet& sheet, const ExcelImportChoices& choices, int row, int position, double empty);

} // namespace ExcelQuestionSheet
