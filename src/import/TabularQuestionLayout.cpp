/*
 * Fixes the column layout of the Word question table for the one-type and all-types runs, and
 * turns the raw text of its cells into the values a question is stored with. columns() and
 * acceptsShape() agree on counts: fifteen columns up to TopicNo, then the passage column, with the
 * question type before it in the all-types layout or the sub-question type after it for
 * comprehension. The cell readers share leadingNumber and toInteger16, and optionRule picks the
 * option check from the question's base type.
 */
#include "import/TabularQuestionLayout.h"

#include "platform/Error.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

namespace TabularQuestionLayout {

QList<ColumnSpec> columns(Variant variant, bool comprehension)
{
    QList<ColumnSpec> list = {
        { QStringLiteral("QuestionNo"), QStringLiteral("Q No"), 20 },
        { QStringLiteral("QuestionText"), QStringLiteral("Qtext"), 500 },
    };
    for (const QChar letter : QStringLiteral("ABCDE"))
        list.append({ QStringLiteral("Option") + letter, QString(letter), 20 });
    list << ColumnSpec { QStringLiteral("Correct"), QStringLiteral("Correct"), 60 }
         << ColumnSpec { QStringLiteral("Explanation"), QStringLiteral("Exp"), 60 }
         << ColumnSpec { QStringLiteral("Hint"), QStringLiteral("Hint"), 60 }
         << ColumnSpec { QStringLiteral("Level"), QStringLiteral("Level"), 60 }
         << ColumnSpec { QStringLiteral("Mark"), QStringLiteral("Mark"), 30 }
         << ColumnSpec { QStringLiteral("Duration"), QStringLiteral("Time Duration"), 30 }
         << ColumnSpec { QStringLiteral("ChapterNo"), QStringLiteral("Chapter No"), 20 }
         << ColumnSpec { QStringLiteral("TopicNo"), QStringLiteral("Topic No"), 20 };
    const ColumnSpec passage { QStringLiteral("ParagraphText"), QStringLiteral("Paragraph Text"), 300 };
    // All types: 17 columns, counting from 0 the type id at 15 and the passage at 16; one type:
    // 16, or 17 with the comprehension sub-type.
    if (variant == Variant::AllTypes) {
        list << ColumnSpec { QStringLiteral("QuestionTypeId"), QStringLiteral("Question Type Id"), 30 } << passage;
    } else {
        list << passage;
        if (comprehension)
            list << ColumnSpec { QStringLiteral("SubQuestionType"), QStringLiteral("Sub Question Type"), 60 };
    }
    return list;
}

int passageColumn(Variant variant)
{
    // The passage index differs by variant because the all-types layout puts the type id before
    // it.
    return variant == Variant::AllTypes ? ColAllTypesPassage : ColOneTypePassage;
}

QString cellText(const QString& raw)
{
    return raw.trimmed();
}

QString correctText(const QString& raw)
{
    QString text = raw;
    // Every '\r' goes, inner ones too: "A,\rB" gives "A,B".
    text.remove(QLatin1Char('\r'));
    return text.trimmed();
}

bool isBlankOption(const QString& raw)
{
    QString text = raw;
    // Dashes anywhere are dropped, so "--" and " - " count as blank while "-1" does not.
    return text.remove(QLatin1Char('-')).trimmed().isEmpty();
}

bool isOptionHeader(const QString& raw)
{
    // For example, " A " is a header, while "AB" and "" are not.
    return cellText(raw).size() == 1;
}

bool isCorrectOption(const QString& correct, const QString& headerLetter, int baseType)
{
    const QString letter = cellText(headerLetter);
    const QString text = correctText(correct);
    // Only a multiple-correct answer longer than one character is split, so "A, c" matches headers
    // "A" and "C"; all other cases compare the whole text, so "b" matches "B" and "A,B" matches
    // nothing for a single-correct question.
    if (baseType == questionkinds::MultipleCorrect && text.size() > 1) {
        // At most five parts: a fifth keeps whatever follows it, commas and all.
        QStringList parts = text.split(QLatin1Char(','));
        // Trace: "A,B,C,D,E,F" becomes A, B, C, D and "E,F", so neither "E" nor "F" matches.
        while (parts.size() > 5)
            parts[4] += QLatin1Char(',') + parts.takeAt(5);
        for (const QString& part : parts)
            if (part.trimmed().compare(letter, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    return text.compare(letter, Qt::CaseInsensitive) == 0;
}

double leadingNumber(const QString& raw)
{
    const QString text = raw.trimmed();
    qsizetype end = 0;
    // Traces: "12.5kg" gives 12.5, "-3" gives -3, ".5" gives 0.5, while "+", "." and "kg" give 0.
    // Only ASCII digits count, so digits of other scripts end the number.
    if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+')))
        ++end;
    bool digits = false;
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128) {
        ++end;
        digits = true;
    }
    if (end < text.size() && text.at(end) == QLatin1Char('.')) {
        ++end;
        while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128) {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.left(end), &ok);
    // A run of digits too long for a double gives infinity, which is returned as 0.
    return ok && std::isfinite(value) ? value : 0;
}

int level(const QString& raw)
{
    const double value = leadingNumber(cellText(raw));
    // "3 hard" gives 3; "2.5" and "0" give 1.
    return value == 1 || value == 2 || value == 3 ? int(value) : 1;
}

double mark(const QString& raw)
{
    const QString text = cellText(raw);
    // An empty cell is 1, but text without a leading number is 0: "x" gives 0.
    return text.isEmpty() ? 1 : leadingNumber(text);
}

namespace {

// A whole number as a conversion to a 16-bit integer takes it: the text must be a number, a half
// goes to the even number, and the result must fit.
std::optional<int> toInteger16(const QString& text)
{
    bool ok = false;
    // The whole trimmed text must be a number, so "12 min" gives nothing.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const int previous = std::fegetround();
    // Rounding to nearest is set for this one call and the caller's mode restored: "2.5" gives 2,
    // "3.5" gives 4, and "32767.5" rounds to 32768 and is refused.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return int(rounded);
}

} // namespace

std::optional<int> duration(const QString& raw)
{
    const QString text = cellText(raw);
    // An empty cell counts as 1 minute.
    if (text.isEmpty())
        return 1;
    return toInteger16(text);
}

int durationOfRow(const QString& raw, int questionNumber)
{
    if (const std::optional<int> minutes = duration(raw))
        return *minutes;
    throw platform::Error(13,
        QStringLiteral("Time Duration \"%1\" in row %2 is not a whole number of minutes.")
            .arg(cellText(raw))
            .arg(questionNumber));
}

double courseNumber(const QString& raw)
{
    return leadingNumber(cellText(raw));
}

std::optional<TypeCell> questionType(const QString& raw)
{
    const QString text = cellText(raw);
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    // "5-2" gives type 5 and sub-type 2, "5-2-1" reads the sub-type from "2" only, and "5-x" gives
    // sub-type 0; "x-2" gives nothing because the part before the dash must be a whole number.
    const std::optional<int> type = toInteger16(dash < 0 ? text : text.left(dash));
    if (!type)
        return std::nullopt;
    TypeCell cell;
    cell.typeId = *type;
    if (dash >= 0)
        cell.subType = int(leadingNumber(text.mid(dash + 1).section(QLatin1Char('-'), 0, 0)));
    return cell;
}

int subQuestionType(const QString& raw)
{
    const double value = leadingNumber(cellText(raw));
    // Fractions are cut, not rounded: "3.7" gives 3, and negative values or values above 32767
    // give 0.
    return value >= 0 && value <= 32767 ? int(value) : 0;
}

bool isImportedType(int typeId)
{
    return (typeId >= questionkinds::SingleCorrect && typeId <= questionkinds::OlderDescriptive)
        || typeId == questionkinds::OlderComprehension;
}

int stepOf(const QString& correct, const QString& headerLetter)
{
    const QString letter = cellText(headerLetter);
    // Correct text like "A-2,B-1" gives each option's step, so header "B" gives 1. Parts without a
    // dash are skipped, the first part for the letter decides, "A-1.9" gives 1, and a step outside
    // 1..32767 gives 0.
    for (const QString& part : correctText(correct).split(QLatin1Char(','))) {
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        if (dash < 0 || part.left(dash).trimmed().compare(letter, Qt::CaseInsensitive) != 0)
            continue;
        const double place = leadingNumber(part.mid(dash + 1));
        return place >= 1 && place <= 32767 ? int(place) : 0;
    }
    return 0;
}

bool acceptsShape(Variant variant, int typeId, bool chaptersListed, bool topicsChosen, int columnCount)
{
    // Counts follow columns(): 15 without the passage, 16 with it, 17 with the passage and the
    // sub-question type, or for all types the type id.
    if (variant == Variant::AllTypes)
        return !topicsChosen || columnCount == 17;
    if (topicsChosen)
        return columnCount == 16;
    if (!chaptersListed)
        return true;
    if (typeId == kQuestionTypeComprehension)
        return columnCount == 16 || columnCount == 17;
    return columnCount == 15 || columnCount == 16;
}

OptionRule optionRule(int baseType)
{
    switch (baseType) {
    case questionkinds::SingleCorrect:
    case questionkinds::MultipleCorrect:
    case questionkinds::Multistep:
    case questionkinds::CompleteAnswer:
        return OptionRule::AtLeastTwo;
    case questionkinds::TrueFalse:
        return OptionRule::TrueFalse;
    case questionkinds::FillInTheBlanks:
    case questionkinds::IntegerType:
        return OptionRule::OneAnswerCell;
    case questionkinds::VeryShortAnswer:
    case questionkinds::ShortAnswer:
    case questionkinds::MediumAnswer:
    case questionkinds::LongDescriptive:
    case questionkinds::OlderDescriptive:
    case questionkinds::OlderComprehension:
        return OptionRule::NoOptions;
    // Any type not listed above gets OptionRule::None.
    default:
        return OptionRule::None;
    }
}

bool startsPassageGroup(const QString& rawPassage)
{
    // More than ten characters after '\r' removal and trimming: "See above" (9) does not start a
    // group.
    return correctText(rawPassage).size() > 10;
}

} // namespace TabularQuestionLayout
