/*
 * Reads a worksheet into StandardExcelSheet, which keeps column names and rows of cell values, and
 * checks every row before a question import. ExcelImportChoices::mapping ties each position
 * (question, options, correct answer, marks and so on) to a sheet column, and positionText and
 * positionNumber read a row's cell through it. CheckStandardFormat swaps in the fixed standard
 * mapping and demands the standard columns. CheckCustomFormat uses the user's mapping, which
 * CheckMapping tests first. Each check stops at the first bad row, showing a message and returning
 * false; a cell that should hold a number but holds something else throws platform::Error with the
 * type mismatch code instead.
 */
#include "import/ExcelQuestionSheet.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/QuestionKinds.h"
#include "core/Settings.h"
#include "import/ImportWordQueries.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/XlsxReader.h"

#include <cmath>
#include <new>

using modMainModule::ShowAlert;

namespace {

// The code carried by every type mismatch error thrown below.
constexpr long kErrTypeMismatch = 13;
const QString kImportData = QStringLiteral("Import Data");

void say(const QString& text, const QString& title = QString())
{
    ShowAlert(QString(), -1, text, 0, title);
}

// VB's rounding of a number to a whole one: halves go to the even neighbour.
double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which by default rounds to nearest even: 2.5
    // gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

QString numberText(double value)
{
    // Fifteen significant digits with 'g' drop a zero fraction, so 3.0 reads "3" and 2.5 reads
    // "2.5".
    return QString::number(value, 'g', 15);
}

bool refusedType(qint64 base)
{
    using namespace questionkinds;
    // Both format checks refuse these kinds before looking at any row.
    return base == Multistep || base == CompleteAnswer || base == MatchThePairs;
}

QString optionTypeMessage(const ExcelImportChoices& c, int row, qint64 base)
{
    // Only SingleCorrect gets its own text; every other base gets the multiple-answer text.
    if (base == questionkinds::SingleCorrect)
        return c.typeText
            + QStringLiteral(" type question should contain single correct answer option.Please check row no. ")
            + QString::number(row);
    return c.typeText
        + QStringLiteral(" type question should contain muliple correct answer option.Please check row no. ")
        + QString::number(row) + QStringLiteral(" .Please check and try again. ");
}

// The rules both forms share for one row's correct answer and true/false options; false after
// the message.
bool checkAnswers(const StandardExcelSheet& s, const ExcelImportChoices& c, int row, qint64 base)
{
    using namespace ExcelQuestionSheet;
    const QString correct = positionText(s, c, row, PosCorrect);
    // The correct answer counts characters here, so "A" passes and "AB" or "A,B" is refused.
    if (base == questionkinds::SingleCorrect && correct.size() > 1) {
        say(optionTypeMessage(c, row, questionkinds::SingleCorrect), kImportData);
        return false;
    }
    // A comma split of fewer than two parts is refused: "A" fails and "A,B" passes.
    if (base == questionkinds::MultipleCorrect && correct.split(QLatin1Char(',')).size() < 2) {
        say(optionTypeMessage(c, row, questionkinds::MultipleCorrect));
        return false;
    }
    if (base == questionkinds::TrueFalse) {
        int filled = 0;
        // Option A is not counted: only options B to E and the correct answer are. B with a
        // correct answer makes 2 and passes, while B, C and a correct answer make 3 and are
        // refused.
        for (int p : { PosOptionA + 1, PosOptionA + 2, PosOptionA + 3, PosOptionA + 4, int(PosCorrect) }) {
            const QString text = positionText(s, c, row, p);
            // The empty option B is caught on the first pass, before any counting.
            if (p == PosOptionA + 1 && text.isEmpty()) {
                say(c.typeText + QStringLiteral(" type of question should contain answer options."), kImportData);
                return false;
            }
            if (!text.isEmpty())
                ++filled;
        }
        if (filled > 2) {
            say(c.typeText + QStringLiteral(" type of question should not contain answer options more than 2."),
                kImportData);
            return false;
        }
    }
    return true;
}

bool checkMarksAndDuration(const StandardExcelSheet& s, const ExcelImportChoices& c, int row, bool custom)
{
    using namespace ExcelQuestionSheet;
    const QString inRow = QString::number(row) + QStringLiteral(" .Please check and try again. ");
    // Row marks are checked only when no marks are chosen for the whole import.
    if (c.marksText.isEmpty()) {
        // In the custom form an unmapped Marks counts as 1; a mapped empty cell holds no number.
        const double marks = custom && !positionMapped(c, PosMarks)
            ? 1
            : positionNumber(s, c, row, PosMarks, custom ? std::nan("") : 0);
        if (std::isnan(marks))
            throw platform::Error(kErrTypeMismatch,
                QStringLiteral("Type mismatch: the Marks of row %1 are empty and no marks are chosen.").arg(row));
        // Marks must lie above 0 and at most 10: 0 is refused, 10 passes and 10.5 is refused.
        if (marks <= 0) {
            say(QStringLiteral("Mark should not be less than 0 in row  ") + inRow);
            return false;
        }
        if (marks > 10) {
            say(QStringLiteral("Mark should not be greater than 10 in row  ") + inRow);
            return false;
        }
    }
    // An unmapped or empty custom duration counts as 1. An empty standard one counts as 0 and is
    // refused, since the range is above 0 up to 60.
    const double duration
        = custom && !positionMapped(c, PosDuration) ? 1 : positionNumber(s, c, row, PosDuration, custom ? 1 : 0);
    if (duration <= 0) {
        say(QStringLiteral("Time Duration should not be less than 0 in row  ") + inRow);
        return false;
    }
    if (duration > 60) {
        say(QStringLiteral("Duration for a question cannot exceed 60 min.Please correct the duration of Questions in "
                           "import file and try again."));
        return false;
    }
    // The level the import reads from the sheet must be a whole number as well.
    const bool levelRead = custom ? positionMapped(c, PosLevel) : c.levelId == 0;
    if (levelRead) {
        // An empty level counts as 1. Then 2 passes and 2.5 throws.
        const double level = positionNumber(s, c, row, PosLevel, 1);
        if (level != std::floor(level))
            throw platform::Error(kErrTypeMismatch,
                QStringLiteral("Type mismatch: the Difficulty Level of row %1 is no whole number.").arg(row));
    }
    return true;
}

bool checkParagraph(const StandardExcelSheet& s, const ExcelImportChoices& c, int row, qint64 base, bool* seen)
{
    using namespace ExcelQuestionSheet;
    const QString paragraph = positionText(s, c, row, PosParagraph);
    if (paragraph.isEmpty())
        return true;
    *seen = true;
    if (!questionkinds::isComprehension(base)) {
        say(QStringLiteral("You can not add comprehension type of questions in selected type ") + c.typeText.trimmed()
            + QStringLiteral(" .Please check import doc file and try again."));
        return false;
    }
    return true;
}

bool checkAfterRows(const ExcelImportChoices& c, qint64 base, bool paragraphSeen)
{
    // A comprehension import passes when any row held a paragraph.
    if (questionkinds::isComprehension(base) && !paragraphSeen) {
        say(c.typeText
                + QStringLiteral("  this type of question should start with paragraph.Please check import doc file and "
                                 "try again."),
            kImportData);
        return false;
    }
    return true;
}

// Reads the sheet for a check: false after the message when the workbook or sheet fails.
bool readSheet(const ExcelImportChoices& c, StandardExcelSheet& sheet)
{
    if (!c.workbook) {
        say(QStringLiteral("Please connect excel sheet."));
        return false;
    }
    QString error;
    // The sheet name is trimmed before the lookup.
    if (!sheet.read(*c.workbook, c.sheetName.trimmed(), c.firstRowIsData, &error)) {
        say(error, kImportData);
        return false;
    }
    // No data rows, as with a sheet holding only its heading row, is refused.
    if (sheet.rowCount() == 0) {
        say(QStringLiteral("No Data found.Please try again."));
        return false;
    }
    return true;
}

} // namespace

// --- the sheet ------------------------------------------------------------------------------

const QStringList& StandardExcelSheet::standardColumnNames()
{
    static const QStringList names { QStringLiteral("Question Text"), QStringLiteral("A"), QStringLiteral("B"),
        QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("Correct Answer"),
        QStringLiteral("Explanation"), QStringLiteral("Hint"), QStringLiteral("Difficulty Level"),
        QStringLiteral("Marks"), QStringLiteral("Time Duration"), QStringLiteral("Chapter No"),
        QStringLiteral("Topic No"), QStringLiteral("Paragraph Text") };
    return names;
}

ExcelMapping StandardExcelSheet::standardMapping()
{
    ExcelMapping m {};
    for (int k = 0; k < kExcelPositions; ++k)
        m[k] = k + 1;
    return m;
}

bool StandardExcelSheet::read(platform::XlsxReader& book, const QString& sheetName, bool firstRowIsData, QString* error)
{
    // Clearing first means a failed read leaves an empty sheet rather than a previous one.
    m_columns.clear();
    m_rows.clear();
    const int index = book.sheetIndex(sheetName);
    if (index < 0) {
        if (error)
            *error = QStringLiteral("The workbook has no worksheet named \"%1\".").arg(sheetName);
        return false;
    }
    try {
        platform::XlsxSheet cells;
        if (!book.readSheet(index, cells)) {
            if (error)
                *error = book.errorString();
            return false;
        }
        const int columns = cells.columnCount();
        const int rows = cells.rowCount();
        for (int c = 1; c <= columns; ++c)
            m_columns << (firstRowIsData ? QStringLiteral("F%1").arg(c) : cells.text(1, c).trimmed());
        // Data starts at row 2 when row 1 holds the headings.
        for (int r = firstRowIsData ? 1 : 2; r <= rows; ++r) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 1; c <= columns; ++c)
                row << cells.value(r, c);
            m_rows << row;
        }
    } catch (const std::bad_alloc& e) {
        // The partly filled columns and rows are dropped, so the sheet is empty after the failure.
        m_columns.clear();
        m_rows.clear();
        if (error)
            *error = platform::readFailureText(e, QStringLiteral("The worksheet \"%1\"").arg(sheetName));
        return false;
    }
    return true;
}

QVariant StandardExcelSheet::cell(int row, int column) const
{
    // Rows count from 1 over the data rows and columns from 0. A row out of range, or a column
    // past the row's end through value, gives a null variant.
    if (row < 1 || row > m_rows.size() || column < 0)
        return {};
    return m_rows.at(row - 1).value(column);
}

QString StandardExcelSheet::text(int row, int column) const
{
    const QVariant v = cell(row, column);
    if (v.isNull())
        return {};
    // Numeric cells go through numberText, so whole numbers read without a fraction, as 5 reads
    // "5".
    if (v.typeId() == QMetaType::Double)
        return numberText(v.toDouble());
    return v.toString().trimmed();
}

qint64 ExcelImportChoices::baseType() const
{
    // A type id of zero or below gives no kind (0).
    if (typeId <= 0)
        return 0;
    return questionkinds::kindOf(typeId);
}

// --- the checks ----------------------------------------------------------------------------------

namespace ExcelQuestionSheet {

bool positionMapped(const ExcelImportChoices& c, int position)
{
    // A negative mapping entry means the position is unmapped, as does a position outside the
    // table.
    return position >= 0 && position < kExcelPositions && c.mapping[position] >= 0;
}

QString positionText(const StandardExcelSheet& sheet, const ExcelImportChoices& c, int row, int position)
{
    return positionMapped(c, position) ? sheet.text(row, c.mapping[position]) : QString();
}

double positionNumber(const StandardExcelSheet& sheet, const ExcelImportChoices& c, int row, int position, double empty)
{
    // The fallback is used for an unmapped position, a null cell and blank text alike. Numeric
    // cells are returned as they are.
    if (!positionMapped(c, position))
        return empty;
    const QVariant v = sheet.cell(row, c.mapping[position]);
    if (v.isNull())
        return empty;
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return empty;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw platform::Error(kErrTypeMismatch,
            QStringLiteral("Type mismatch: row %1, column \"%2\" holds \"%3\", which is no number.")
                .arg(row)
                .arg(sheet.columnNames().value(c.mapping[position]), text));
    return d;
}

bool CheckStandardFormat(const ExcelImportChoices& c, StandardExcelSheet& s)
{
    // The connect step is tested before the workbook is read at all.
    if (!c.connected) {
        say(QStringLiteral("Please click on connect button to connect to the selected file and then click on import."),
            kImportData);
        return false;
    }
    if (!readSheet(c, s))
        return false;
    if (s.columnCount() != 16) {
        say(QStringLiteral("Improper excel format.Your excel document does not meet with the given criteria.\r\n"
                           "Please try again."));
        return false;
    }
    // Column 0 is left out, and the remaining fifteen names must match the standard ones exactly
    // and in order.
    if (s.columnNames().mid(1) != StandardExcelSheet::standardColumnNames()) {
        say(QStringLiteral("Questions can not be imported using this import file as the column names does not match "
                           "with standard import format."));
        return false;
    }
    ExcelImportChoices std = c;
    // The check runs on a copy that carries the standard mapping, so any custom mapping in the
    // choices is ignored. Position k reads column k+1, which skips column 0 as the name test does.
    std.mapping = StandardExcelSheet::standardMapping();
    const qint64 base = c.baseType();
    if (refusedType(base)) {
        say(QStringLiteral("This type of questions can not imported."), kImportData);
        return false;
    }
    bool paragraphSeen = false;
    for (int row = 1; row <= s.rowCount(); ++row) {
        if (positionText(s, std, row, PosQuestion).isEmpty()) {
            say(QStringLiteral("Question text is blank in Row ") + QString::number(row));
            return false;
        }
        // The descriptive kinds are those whose kind values lie from VeryShortAnswer to
        // LongDescriptive.
        const bool descriptive = base >= questionkinds::VeryShortAnswer && base <= questionkinds::LongDescriptive;
        if (descriptive || base == questionkinds::FillInTheBlanks || base == questionkinds::IntegerType) {
            // Descriptive kinds must leave every position from option A to the correct answer
            // empty. Fill-in and integer kinds must leave the five positions from option A empty.
            const int last = descriptive ? int(PosCorrect) : PosOptionA + 4;
            for (int p = PosOptionA; p <= last; ++p)
                if (!positionText(s, std, row, p).isEmpty()) {
                    say(c.typeText + QStringLiteral(" type of questions should not contain answer options."),
                        kImportData);
                    return false;
                }
        }
        if (!checkAnswers(s, std, row, base) || !checkMarksAndDuration(s, std, row, false))
            return false;
        // The chapter number is read even when a chapter is chosen, because the topic lookup below
        // may need it.
        const double chapterNumber = positionNumber(s, std, row, PosChapter, 0);
        // With no chapter chosen, each row needs a nonzero chapter number that exists in the
        // chosen subject.
        if (c.chapterId == 0) {
            if (chapterNumber == 0) {
                say(QStringLiteral("Chapter Number is missing in ") + QString::number(row)
                        + QStringLiteral(" row.Please try again."),
                    kImportData);
                return false;
            }
            if (!ImportWordQueries::ChapterExists(chapterNumber, c.subjectId)) {
                say(QStringLiteral("Chapter Number ") + numberText(chapterNumber)
                        + QStringLiteral(" not found in selected subject.Please check and try again."),
                    kImportData);
                return false;
            }
        }
        if (c.topicId == 0) {
            // The topic number is rounded first, so 2.5 is looked up as 2. A topic of 0 means none
            // and is not looked up.
            const double topic = roundHalfEven(positionNumber(s, std, row, PosTopic, 0));
            const qint64 chapter
                = c.chapterId != 0 ? c.chapterId : ImportWordQueries::GetChapterIDByNumber(chapterNumber, c.subjectId);
            if (topic != 0 && !ImportWordQueries::TopicExists(topic, chapter)) {
                say(QStringLiteral("Topic Number ") + numberText(topic) + QStringLiteral(" not found in chapter no ")
                        + (c.chapterId != 0 ? QString() : numberText(chapterNumber))
                        + QStringLiteral(". Please check Row ") + QString::number(row)
                        + QStringLiteral(" in import file and try again."),
                    kImportData);
                return false;
            }
        }
        if (!checkParagraph(s, std, row, base, &paragraphSeen))
            return false;
    }
    return checkAfterRows(c, base, paragraphSeen);
}

bool CheckMapping(const QStringList& texts, qint64 base)
{
    const QString select = QStringLiteral("SELECT");
    auto at = [&](int p) { return texts.value(p).trimmed(); };
    // "SELECT" marks an entry that maps to no column.
    if (at(PosQuestion) == select) {
        say(QStringLiteral("Please select Excel sheet column which maps to question text."));
        return false;
    }
    // Options are needed unless the kind lies from FillInTheBlanks to LongDescriptive or is
    // IntegerType.
    const bool needsOptions = !(base >= questionkinds::FillInTheBlanks && base <= questionkinds::LongDescriptive)
        && base != questionkinds::IntegerType;
    if (needsOptions) {
        const struct
        {
            int position;
            const char* what;
        } required[] = { { PosOptionA, "option A answer text" }, { PosOptionA + 1, "option B answer text" },
            { PosCorrect, "correct answer option" } };
        for (const auto& r : required)
            if (at(r.position) == select) {
                say(QStringLiteral("Please select Excel sheet column which maps to %1.").arg(QLatin1String(r.what)));
                return false;
            }
        // The paragraph is demanded only for comprehension kinds that also need options.
        if (questionkinds::isComprehension(base) && at(PosParagraph) == select) {
            say(QStringLiteral("Please select Excel sheet column which maps to paragraph text."));
            return false;
        }
    }
    // Every mapped column is taken once.
    QStringList seen;
    // Two positions mapped to the same column are refused; "SELECT" entries are skipped, so any
    // number of them may repeat.
    for (const QString& raw : texts) {
        const QString text = raw.trimmed();
        if (text == select)
            continue;
        if (seen.contains(text)) {
            ShowAlert(QString(), -1, QStringLiteral("Excel field ") + text + QStringLiteral(" is already mapped."), 16,
                modMainModule::ActiveFormTitle);
            return false;
        }
        seen << text;
    }
    return true;
}

bool CheckCustomFormat(const ExcelImportChoices& c, StandardExcelSheet& s)
{
    // Unlike the standard check, there is no connect test and no column count or name test; the
    // user's mapping is used as it is.
    if (!readSheet(c, s))
        return false;
    const qint64 base = c.baseType();
    if (refusedType(base)) {
        say(QStringLiteral("This type of questions can not imported."), kImportData);
        return false;
    }
    bool paragraphSeen = false;
    for (int row = 1; row <= s.rowCount(); ++row) {
        if (positionText(s, c, row, PosQuestion).isEmpty()) {
            say(QStringLiteral("Question text is blank in Row ") + QString::number(row));
            return false;
        }
        if (!checkAnswers(s, c, row, base) || !checkMarksAndDuration(s, c, row, true))
            return false;
        const double chapterNumber = positionNumber(s, c, row, PosChapter, 0);
        if (c.chapterId == 0) {
            // The chapter number is checked for existence only when its column is mapped. After
            // that, a 0 from an unmapped or empty cell asks for a chapter to be chosen.
            if (positionMapped(c, PosChapter) && !ImportWordQueries::ChapterExists(chapterNumber, c.subjectId)) {
                say(QStringLiteral("Chapter Number ") + numberText(chapterNumber)
                        + QStringLiteral(" not found in selected subject.Please check and try again."),
                    kImportData);
                return false;
            }
            if (chapterNumber == 0) {
                say(QStringLiteral("Please select chapter name."), kImportData);
                return false;
            }
        }
        // Topics are checked only when a topic column is mapped and no topic is chosen.
        if (c.topicId == 0 && positionMapped(c, PosTopic)) {
            const double topic = roundHalfEven(positionNumber(s, c, row, PosTopic, 0));
            const qint64 chapter
                = c.chapterId != 0 ? c.chapterId : ImportWordQueries::GetChapterIDByNumber(chapterNumber, c.subjectId);
            if (topic != 0 && !ImportWordQueries::TopicExists(topic, chapter)) {
                say(QStringLiteral("Topic Number ") + numberText(topic)
                        + QStringLiteral(" not found in selected chapter.Please check and try again."),
                    kImportData);
                return false;
            }
        }
        if (!checkParagraph(s, c, row, base, &paragraphSeen))
            return false;
    }
    return checkAfterRows(c, base, paragraphSeen);
}

} // namespace ExcelQuestionSheet
