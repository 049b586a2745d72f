#pragma once

// The one-table question document: one question per row under a header row. The question export
// writes it and the Word import reads it back, so its columns, header texts and the way each cell
// is read are described here once. Columns and rows count from 1, as the word processor numbers
// them (row 1 is the header row).

#include "core/QuestionKinds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace TabularQuestionLayout {

// One table holds questions of the one type chosen in the import window; the other names each
// row's type in its "Question Type Id" column.
enum class Variant { OneType, AllTypes };

enum Column : int {
    ColQuestionNo = 1,
    ColQuestionText = 2,
    ColFirstOption = 3, // "A" .. "E"
    ColLastOption = 7,
    ColCorrect = 8,
    ColExplanation = 9,
    ColHint = 10,
    ColLevel = 11,
    ColMark = 12,
    ColDuration = 13,
    ColChapterNo = 14,
    ColTopicNo = 15,
    // One-type table.
    ColOneTypePassage = 16,
    ColSubQuestionType = 17,
    // All-types table.
    ColQuestionType = 16,
    ColAllTypesPassage = 17,
};
inline constexpr int kOptionCount = ColLastOption - ColFirstOption + 1;
inline constexpr int kQuestionTypeComprehension = questionkinds::Comprehension;

struct ColumnSpec
{
    QString name; // the column's name in the program
    QString header; // the text of its header cell
    int widthPx = 0; // the width the export writes
};

// The columns as the export writes them: the one-type table has 16 (17 with "Sub Question Type"
// for comprehension), the all-types table 17.
QList<ColumnSpec> columns(Variant variant, bool comprehension = false);
// The passage column of the variant (16 one-type, 17 all-types).
int passageColumn(Variant variant);

// --- reading a cell ---------------------------------------------------------------------------------
// Each rule takes the cell's text as the reader gives it (no end-of-cell mark).

// The text trimmed at both ends: "empty" below means empty after this.
QString cellText(const QString& raw);
// "Correct" and "Paragraph Text": also without the carriage returns inside.
QString correctText(const QString& raw);
// An option cell holding nothing but dashes (and blanks) is no option.
bool isBlankOption(const QString& raw);
// A header of an option column must be exactly one character.
bool isOptionHeader(const QString& raw);

// Whether the option whose header letter is given is correct for the "Correct" text. Multiple
// correct (base type 2): a text of more than one character is split at "," into at most five
// parts, each trimmed and compared without regard to case ("a, C" marks A and C; "AC" marks
// nothing). Any other type compares the whole text ("b" marks B).
bool isCorrectOption(const QString& correct, const QString& headerLetter, int baseType);

// The leading number of a text, as a word processor's user writes a number with words after it:
// "2 marks" is 2, "1.5" is 1.5, "x" is 0.
double leadingNumber(const QString& raw);
// "Level": 1, 2 or 3; anything else, or an empty cell, is 1.
int level(const QString& raw);
// "Mark": the leading number; an empty cell is 1.
double mark(const QString& raw);
// "Time Duration": a 16-bit whole number (a half rounded to the even number); an empty cell is 1;
// nothing for a text that is no number or lies beyond 16 bits.
std::optional<int> duration(const QString& raw);
// The same where the run must stop on a text that is no number: platform::Error 13 naming the
// question's row.
int durationOfRow(const QString& raw, int questionNumber);
// "Chapter No" and "Topic No": the leading number (0, no topic, for an empty cell); chapter
// numbers may have decimals ("2.5").
double courseNumber(const QString& raw);

// "Question Type Id": "11-7" is type 11 whose sub-question has base type 7; "2" is type 2 with
// sub-type 0. Nothing when the type part is no number.
struct TypeCell
{
    int typeId = 0;
    int subType = 0;
};
std::optional<TypeCell> questionType(const QString& raw);
// "Sub Question Type" of the one-type table: the leading number.
int subQuestionType(const QString& raw);

// The types the import stores: the built-in types 1 to 15 and 17. A type the database defines
// (one of the user's, 101 on) is taken as well; the run asks the database about those.
bool isImportedType(int typeId);

// Which rows hold questions: every row from 2 on whose question text is not empty, and every row
// that holds something else without a question text (so that the run names it rather than
// passing it over). A row with nothing in it is no question. `questionText(row)` gives the
// question cell's raw text, `holdsOther(row)` whether any later cell of the row holds text.
template <class QuestionText, class HoldsOther>
QList<int> questionRows(int rowCount, QuestionText questionText, HoldsOther holdsOther)
{
    QList<int> rows;
    for (int row = 2; row <= rowCount; ++row)
        if (!cellText(questionText(row)).isEmpty() || holdsOther(row))
            rows << row;
    return rows;
}

// A multistep row's "Correct" gives each step as its option letter, "-" and its place in the
// sequence, joined by "," (as in A-2,B-1,C-3). The place of the option whose header letter is
// given; 0 when "Correct" names none for it.
int stepOf(const QString& correct, const QString& headerLetter);

// A row of one answer cell (fill in the blanks, one digit per box) may hold its answer as an
// option and name that option in "Correct", as the export writes a one-digit answer: "Correct"
// is then no second answer. True when exactly one option cell is filled and "Correct" names it.
template <class OptionText, class HeaderText>
bool correctNamesOnlyOption(const QString& correct, OptionText optionText, HeaderText headerText, int baseType)
{
    int filled = 0, named = 0;
    for (int column = ColFirstOption; column <= ColLastOption; ++column) {
        if (cellText(optionText(column)).isEmpty())
            continue;
        ++filled;
        if (isCorrectOption(correct, headerText(column), baseType))
            ++named;
    }
    return filled == 1 && named == 1;
}

// The column counts a run accepts. `typeId` is the chosen type of a one-type run; `chaptersListed`
// whether the window's chapter list holds any chapter; `topicsChosen` whether a topic is chosen.
bool acceptsShape(Variant variant, int typeId, bool chaptersListed, bool topicsChosen, int columnCount);

// What a row must hold, by base type: at least two options (1, 2, 3, 5); option A and at most two
// options (4); at most one cell among the options and "Correct" (6, 12); no option (7 to 10, 15, 17).
enum class OptionRule { AtLeastTwo, TrueFalse, OneAnswerCell, NoOptions, None };
OptionRule optionRule(int baseType);

// A passage cell starts a new group when it holds more than ten characters.
bool startsPassageGroup(const QString& rawPassage);

} // namespace TabularQuestionLayout
