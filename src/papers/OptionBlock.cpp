#include "papers/OptionBlock.h"

#include "core/CustomTestFormats.h"
#include "core/QuestionKinds.h"
#include "core/RandomSource.h"
#include "core/SharedConnection.h"
#include "papers/KeyAnswer.h"
#include "papers/PaperText.h"
#include "platform/Database.h"
#include "richcontent/modHTML.h"

#include <cmath>

namespace papers {

namespace {

const QString kFillInTheBlanks = QStringLiteral("FILL IN THE BLANKS");
const QString kIntegerType = QStringLiteral("INTEGER TYPE");
const QString kComprehension = QStringLiteral("COMPREHENSION");

// Markup with {L} (the label), {T} (the option text) and {W} (the fixed width) filled in one pass,
// so an option text holding the same marks stays as it is.
QString fill(const QString& format, QChar label, const QString& text, const QString& width = QString())
{
    QString out;
    out.reserve(format.size() + text.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == QLatin1Char('{') && i + 2 < format.size() && format.at(i + 2) == QLatin1Char('}')) {
            const QChar what = format.at(i + 1);
            if (what == QLatin1Char('L')) {
                out += label;
                i += 2;
                continue;
            }
            if (what == QLatin1Char('T')) {
                out += text;
                i += 2;
                continue;
            }
            if (what == QLatin1Char('W')) {
                out += width;
                i += 2;
                continue;
            }
        }
        out += format.at(i);
    }
    return out;
}

QString table(const QString& rest)
{
    return QStringLiteral("<table>") + OptionColumnGroup + rest;
}

// One counted answer row as the layouts see it.
struct Option
{
    QChar label;
    QString text;
    QString plain;
    double pictureCm = 0;
    int weight = 0;
    bool picture() const { return pictureCm != 0; }
    bool pictureOnly() const { return plain.isEmpty(); }
};

struct Hiding
{
    bool onePerLine = false;
    bool oneLine = false;
    bool wideFirstOfPair = false;
};

Hiding hidingOf(const OptionQuestion& q, PaperKind kind)
{
    const bool ownName = q.ownTypeName == kFillInTheBlanks || q.ownTypeName == kIntegerType;
    const bool baseName = q.typeName == kFillInTheBlanks || q.typeName == kIntegerType;
    const bool passage = IsComprehension(q.typeName);
    // A passage question answered by blanks or by a number keeps that answer off the paper too.
    const bool subHidden
        = q.subQuestionType == questionkinds::FillInTheBlanks || q.subQuestionType == questionkinds::IntegerType;
    Hiding h;
    h.oneLine = passage ? subHidden : ownName;
    h.onePerLine = kind == PaperKind::Markwise ? h.oneLine : (passage ? subHidden : baseName);
    h.wideFirstOfPair = ownName || (passage && subHidden);
    return h;
}

QString onePerLine(const Option& o, PaperKind kind)
{
    QString cell = o.picture() ? QStringLiteral("<table><TR><TD margin=0 valign=middle><b>{L})&nbsp;&nbsp;</b></TD>")
                               : QStringLiteral("<table><TR><TD margin=0 valign=top><b>{L})&nbsp;&nbsp;</b></TD>");
    cell += QStringLiteral(R"(<TD valign=middle ><p style="vertical-align:left">{T}&nbsp;&nbsp;</TD></TR></table>)");
    if (kind == PaperKind::Markwise)
        cell += QStringLiteral("</table>");
    return fill(cell, o.label, o.text);
}

// The one-line forms: [first][picture] for each kind of row.
struct OneLineForms
{
    const char* first[2];
    const char* later[2];
};

const OneLineForms kOneLineTwoColumns = {
    { R"(<table width = "100%"><TR><TD margin=0 valign=middle width = "8%"><b>({L})</b></td><td width = "20%"> {T}</td>)",
        R"(<table width = "100%"><TR><TD margin=0 valign=middle width = "8%"><b>({L})</td></b><TD valign=middle colspan=3 width = "20%"><p style="vertical-align:middle">{T}</td>)" },
    { R"(<td width = "8%"><b>({L})</b></td><td width = "20%">{T}</td>)",
        R"(<TD margin=0 valign=middle width = "8%"><b>({L})</b></td><TD valign=middle colspan=3 width = "20%"><p style="vertical-align:middle">{T}</td>)" },
};
const OneLineForms kOneLineTwoColumnsPassage = {
    { R"(<table width = "100%"><TR ><TD margin=0 valign=middle width = "8%"><b>({L})</b></td><td width = "20%">{T}</td>)",
        R"(<table width = "100%"><TR> <TD margin=0 valign=middle width = "8%"><b>({L})</b></td><TD valign=middle width = "20%"><p style="vertical-align:middle">{T}</td>)" },
    { R"(<td width = "8%"><b>({L})</b></td><td width = "20%">{T}</td>)",
        R"(<TD margin=0 valign=middle width = "8%"><b>({L})</b></td><TD valign=middle width = "20%"><p style="vertical-align:middle">{T}</td>)" },
};
const OneLineForms kOneLinePlain = {
    { R"(<table><TR><TD margin=0 valign=middle><b>({L})</b></td><td> {T}</td>)",
        R"(<table><TR><TD margin=0 valign=middle ><b>({L})</td></b><TD valign=middle colspan=3><p style="vertical-align:middle">{T}</td>)" },
    { R"(<td ><b>({L})</b></td><td>{T}</td>)",
        R"(<TD margin=0 valign=middle ><b>({L})</b></td><TD valign=middle colspan=3><p style="vertical-align:middle">{T}</td>)" },
};
const OneLineForms kOneLinePlainPassage = {
    { R"(<table><TR ><TD margin=0 valign=middle ><b>({L})</b></td><td>{T}</td>)",
        R"(<table><TR> <TD margin=0 valign=middle ><b>({L})</b></td><TD valign=middle><p style="vertical-align:middle">{T}</td>)" },
    { R"(<td ><b>({L})</b></td><td>{T}</td>)",
        R"(<TD margin=0 valign=middle ><b>({L})</b></td><TD valign=middle ><p style="vertical-align:middle">{T}</td>)" },
};
const OneLineForms& oneLineForms(bool twoColumns, bool passage)
{
    if (twoColumns)
        return passage ? kOneLineTwoColumnsPassage : kOneLineTwoColumns;
    return passage ? kOneLinePlainPassage : kOneLinePlain;
}

// The mark-wise paper writes the plain page's cells without the stray spaces inside their tags.
QString tightened(QString format)
{
    return format.replace(QStringLiteral(" >"), QStringLiteral(">"))
        .replace(QStringLiteral("<TR> <TD"), QStringLiteral("<TR><TD"));
}

QString oneLine(const Option& o, bool first, bool twoColumns, bool passage, PaperKind kind)
{
    const bool markwise = kind == PaperKind::Markwise;
    const OneLineForms& forms = oneLineForms(twoColumns && !markwise, passage);
    const QString format = QString::fromUtf8(first ? forms.first[o.picture()] : forms.later[o.picture()]);
    return fill(markwise ? tightened(format) : format, o.label, o.text);
}

// The cells that end an option's table, for a fixed width and for none; the row and the table close
// after them.
struct WidthForms
{
    const char* fixedWidth;
    const char* free;
};

QString closedCells(const WidthForms& forms, bool fixedWidth)
{
    return QString::fromUtf8(fixedWidth ? forms.fixedWidth : forms.free) + QStringLiteral("</TR></tbody></table>");
}

// A wide option alone in its table, as the second [0] or the first [1] of a pair.
const WidthForms kAlonePictureOnly[2] = {
    { R"(<TR><TD margin=0 valign = middle><b>({L})</b></TD><TD valign=middle colspan = 3 wrap wrap style='width:{W}in;'><p style="vertical-align:left">{T}</TD>)",
        R"(<TR><TD margin=0 valign = middle><b>({L})</b></TD><TD valign=middle colspan = 3 wrap><p style="vertical-align:left">{T}</TD>)" },
    { R"(<TR><TD margin=0 valign=middle > <b>({L})</b></TD><TD valign=middle colspan = 3 wrap style='width:{W}in;'><p style="vertical-align:left"> {T}</TD>)",
        R"(<TR><TD margin=0 valign=middle > <b>({L}) </b></TD><TD valign=middle colspan = 3 wrap><p style="vertical-align:left"> {T}</TD>)" },
};
const WidthForms kAloneText[2] = {
    { R"(<TR><TD margin=0 valign=top ><b>({L}) </b></TD><TD valign=middle wrap style='width:{W}in;'><p style="vertical-align:left">{T}</TD>)",
        R"(<TR><TD margin=0 valign=top ><b>({L}) </b></TD><TD valign=middle colspan = 3 wrap><p style="vertical-align:left">{T}</TD>)" },
    { R"(<TR><TD margin=0 valign=top ><b>({L}) </b></TD><TD valign=middle wrap style='width:{W}in;'><p style="vertical-align:left"> {T}</TD>)",
        R"(<TR><TD margin=0 valign=top ><b>({L}) </b></TD><TD valign=middle colspan = 3 wrap><p style="vertical-align:left"> {T}&nbsp;</TD>)" },
};

QString singleTable(const Option& o, bool firstOfPair, bool fixedWidth, const QString& width)
{
    const WidthForms& forms = (o.pictureOnly() ? kAlonePictureOnly : kAloneText)[firstOfPair ? 1 : 0];
    return fill(table(closedCells(forms, fixedWidth)), o.label, o.text, width);
}

// The first of a pair opens its table; the last of three or five options under a fixed width closes
// it again at once.
QString openingCells(const Option& o, bool fixedWidth, const QString& width, bool closesAlone, bool& closed)
{
    QString cells = o.picture() && o.pictureOnly()
        ? table(QStringLiteral("<TR><TD margin=0 valign=middle> <b>({L}) </b></TD>"))
        : table(QStringLiteral("<TR><TD margin=0 valign=top ><b>({L}) </b></TD>"));
    closed = false;
    if (o.picture()) {
        cells += fixedWidth
            ? QStringLiteral(R"(<TD valign=middle wrap style='width:{W}in;'><p style="vertical-align:left"> {T}</TD>)")
            : QStringLiteral(R"(<TD valign=middle wrap><p style="vertical-align:left"> {T}</TD>)");
    } else if (fixedWidth) {
        cells += QStringLiteral(R"(<TD valign=top wrap style='width:{W}in;'><p style="vertical-align:left"> {T}</TD>)");
        if (closesAlone) {
            cells += QStringLiteral("</TR></tbody></table>");
            closed = true;
        }
    } else {
        cells += QStringLiteral(R"(<TD valign=top wrap><p style="vertical-align:left"> {T}</TD>)");
    }
    return fill(cells, o.label, o.text, width);
}

// The second of a pair: a picture alone, a picture with text, text.
const WidthForms kClosing[3] = {
    { R"(<TD margin=0 valign=middle align=right ><b>({L})</b></TD><TD valign=middle wrap style='width:{W}in;'><p style="vertical-align:left">{T}</TD>)",
        R"(<TD margin=0 valign=middle align=right ><b>({L})</b></TD><TD valign=middle wrap><p style="vertical-align:left">{T}</TD>)" },
    { R"(<TD margin=0 valign=top align=right ><b>&nbsp;&nbsp;({L})&nbsp;&nbsp;</b></TD><TD valign=middle wrap style='width:{W}in;'><p style="vertical-align:left">{T}</TD>)",
        R"(<TD margin=0 valign=top align=right ><b>({L})</b></TD><TD valign=middle wrap><p style="vertical-align:left">{T}</TD>)" },
    { R"(<TD margin=1 valign=top align=right ><b>({L}) </b></TD><TD valign=top wrap style='width:{W}in;'><p style="vertical-align:left">{T}</p></TD>)",
        R"(<TD margin=1 valign=top align=right ><b>({L})</b></TD><TD valign=top wrap><p style="vertical-align:left">{T}</p></TD>)" },
};

QString closingCells(const Option& o, bool fixedWidth, const QString& width)
{
    const int content = o.picture() ? (o.pictureOnly() ? 0 : 1) : 2;
    return fill(closedCells(kClosing[content], fixedWidth), o.label, o.text, width);
}

// The answer of a multistep question is the order of its steps, not options marked correct.
bool holdsSteps(const OptionQuestion& q)
{
    return q.answerType == questionkinds::Multistep
        || (IsComprehension(q.typeName) && q.subQuestionType == questionkinds::Multistep);
}

// The stored answer of a fill-in-the-blanks question holds one answer per blank.
bool holdsBlanks(const OptionQuestion& q, PaperKind kind)
{
    if (IsComprehension(q.typeName))
        return q.subQuestionType == questionkinds::FillInTheBlanks;
    return (kind == PaperKind::Markwise ? q.ownTypeName : q.typeName) == kFillInTheBlanks;
}

// The stored answer of an integer question is the number itself, whether or not it is marked correct.
bool holdsNumber(const OptionQuestion& q, PaperKind kind)
{
    if (IsComprehension(q.typeName))
        return q.subQuestionType == questionkinds::IntegerType;
    return (kind == PaperKind::Markwise ? q.ownTypeName : q.typeName) == kIntegerType;
}

// What one answer row gives the key cell and the correct rows. The blanks of a fill-in answer stand
// apart, each as one more answer: a correct row of its own and a key entry of its own, as text
// without a label, whether or not the row is marked correct. The number of an integer question goes
// to the key and to the correct rows as it is, without a label.
void keepAnswer(const OptionQuestion& q, const AnswerRowData& row, const Option& o, bool hasKey, PaperKind kind,
    OptionBlockResult& result, QStringList& steps)
{
    const QString blanks = QStringLiteral("    ");
    if (holdsSteps(q)) {
        // A step left without a place has nothing to tell.
        if (row.correctSequence > 0)
            steps << o.label + QLatin1Char('-') + QString::number(row.correctSequence);
        return;
    }
    if (holdsNumber(q, kind)) {
        result.correctRows += NumberAnswerRow(o.text);
        if (hasKey)
            result.keyEntries += blanks + o.plain;
        return;
    }
    if (holdsBlanks(q, kind)) {
        for (const QString& answer : CleanBlankAnswers(row.answerText)) {
            result.correctRows += NumberAnswerRow(answer);
            if (hasKey)
                result.keyEntries += blanks + modHTML::StripHTMLTags(answer).trimmed();
        }
        return;
    }
    if (row.isCorrect) {
        result.correctRows += CorrectRow(o.label, o.text);
        if (hasKey)
            result.keyEntries += blanks + o.label;
    }
}

} // namespace

bool IsComprehension(const QString& typeName)
{
    return typeName == kComprehension;
}

bool IsDescriptiveAnswerType(int answerType)
{
    return questionkinds::isDescriptive(answerType);
}

QList<AnswerRowData> ReadAnswerRows(qint64 questionId)
{
    db::Statement st(modMainModule::SharedConnection(),
        QStringLiteral("SELECT AnswerID, AnswerText, IsCorrect, CorrectSequence FROM CC_Answer WHERE QuestionID = ? "
                       "ORDER BY AnswerID"));
    st.bindAll({ questionId });
    QList<AnswerRowData> rows;
    while (st.step()) {
        const QVariant text = st.value(1);
        rows.append({ st.value(0).toLongLong(), text.isNull() ? QString() : text.toString(),
            st.value(2).toLongLong() != 0, int(std::lround(st.value(3).toDouble())) });
    }
    return rows;
}

QChar OptionLabel(const PaperLayoutOptionsRecord& options, int index)
{
    const int start = options.ChkNumericalNumberForOptions == 49 ? 49 : 97;
    return QChar(start + index);
}

OptionBlockResult BuildOptionBlock(const OptionQuestion& question, const PaperLayoutOptionsRecord& options,
    bool shuffleOptions, core::RandomSource& random, WidePictureReport& wide, PaperKind kind)
{
    OptionBlockResult result;
    const bool markwise = kind == PaperKind::Markwise;
    // The mark-wise paper shows no option of a fill-in-the-blanks question, but its answers still
    // make the key and the correct rows.
    const bool laidOut = !question.answers.isEmpty() && !IsDescriptiveAnswerType(question.answerType)
        && !(markwise && question.answerType == questionkinds::FillInTheBlanks);
    const bool keeps
        = laidOut || (markwise && question.answerType == questionkinds::FillInTheBlanks && !question.answers.isEmpty());
    if (keeps) {
        result.built = laidOut;
        QList<AnswerRowData> rows = question.answers;
        if (shuffleOptions)
            random.shuffleList(rows);
        const Hiding hidden = hidingOf(question, kind);
        const bool hasKey = markwise || QuestionHasKey(question.answerType, question.subQuestionType);
        const bool fixedWidth = options.BlnFixedWidthInches;
        const QString width = customtest::numberText(options.FixedWidthInInches);
        const qsizetype count = rows.size();
        int k = 0;
        bool pairOpen = false;
        QStringList steps; // of a multistep question: each option's label and place
        QString& block = result.block;
        for (qsizetype i = 0; i < count; ++i) {
            const AnswerRowData& row = rows.at(i);
            if (row.answerText.trimmed().isEmpty())
                continue;
            const QString text = CleanOptionText(row.answerText);
            // A row with nothing to show is no option: it takes no label, and it has no label or
            // text of its own to give the key or the correct rows.
            if (text.isEmpty())
                continue;
            Option o;
            o.label = OptionLabel(options, k);
            o.text = text;
            o.plain = modHTML::StripHTMLTags(text).trimmed();
            o.pictureCm = GetMaxImageSize(text, QString());
            o.weight = int(modUtility::RoundHalfEven(double(o.plain.size()) + 5 * o.pictureCm));
            wide.notePaper(question.questionId, o.pictureCm);
            if (laidOut) {
                if (i == 0 && !options.AnsOptionsOneLine)
                    block += markwise ? QStringLiteral("<TR><TD>") : QStringLiteral(R"(<TR><TD width="5%"></td><td>)");
                if (options.AnsOptionsOneLine) {
                    if (!hidden.oneLine)
                        block += oneLine(
                            o, block.isEmpty(), options.TwoColumnsPerPage, IsComprehension(question.typeName), kind);
                } else if (options.TwoAnsOptionsPerLine) {
                    const bool wideOption = options.TwoColumnsPerPage ? (o.weight > 25 || o.pictureCm > 3.25)
                                                                      : (o.weight > 50 || o.pictureCm > 6.5);
                    if (k % 2 == 0) {
                        if (wideOption) {
                            if (!hidden.wideFirstOfPair) {
                                block += singleTable(o, true, fixedWidth, width);
                                pairOpen = false;
                            }
                        } else if (!hidden.onePerLine) {
                            const bool closesAlone = (count == 3 && k == 2) || (count == 5 && k == 4);
                            bool closed = false;
                            block += openingCells(o, fixedWidth, width, closesAlone, closed);
                            pairOpen = !closed;
                        }
                    } else if (wideOption) {
                        if (pairOpen) {
                            block += QStringLiteral("</tr></tbody></table>");
                            pairOpen = false;
                        }
                        if (!hidden.onePerLine)
                            block += singleTable(o, false, fixedWidth, width);
                    } else if (!hidden.onePerLine) {
                        // A hidden answer opens no table that nothing would close.
                        if (!pairOpen)
                            block += table(QStringLiteral("<tr>"));
                        block += closingCells(o, fixedWidth, width);
                        pairOpen = false;
                    } else {
                        pairOpen = false;
                    }
                } else if (!hidden.onePerLine) {
                    block += onePerLine(o, kind);
                }
            }
            ++k;
            keepAnswer(question, row, o, hasKey, kind, result, steps);
        }
        // The steps in their order, as one answer: "a-2, b-1, c-3".
        if (!steps.isEmpty()) {
            const QString order = steps.join(QStringLiteral(", "));
            result.correctRows += NumberAnswerRow(order);
            if (hasKey)
                result.keyEntries += QStringLiteral("    ") + order;
        }
        // A pair still waiting for its second option is closed, or the rest of the paper would
        // land inside its last cell.
        if (pairOpen)
            block += markwise ? QStringLiteral("</tr></tbody></table>") : QStringLiteral("</TR></tbody></table>");
    }
    result.block += options.AnsOptionsOneLine ? QStringLiteral("</tr></table>") : QStringLiteral("</td></TR>");
    return result;
}

} // namespace papers
