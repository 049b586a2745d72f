#pragma once

// The spreadsheet of the question bank summary: a title, the user and date rows when they
// filtered the count, the headings, one row per count and the total of the counts.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct QuestionBankSummarySheet
{
    QString userId; // "" when every user was counted: no user row
    bool dateRow = false; // the count was limited to a date range
    QDate from, to;
    QStringList headings; // the grid's headings, "QuestionCount" last
    QList<QStringList> rows;
};

class QuestionBankSummaryWorkbook
{
public:
    // Sheet rows (from 1) of the layout.
    static int headerRow(const QuestionBankSummarySheet& sheet);
    static int dateRowNumber(const QuestionBankSummarySheet& sheet); // 0 when there is none

    // Writes the workbook; false with the reason in error when it cannot be written.
    static bool write(const QString& path, const QuestionBankSummarySheet& sheet, QString* error = nullptr);
};
