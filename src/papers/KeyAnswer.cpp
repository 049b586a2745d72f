/*
 * Builds the HTML strings of a paper's key fragment and answer fragment, one question at a time.
 * QuestionHasKey decides whether a question gets a key cell. KeyCellStart and KeyFragmentEntry
 * then build that cell, laying keyed questions ten to a row through the counters of a KeyState
 * whose group fields startGroup resets. AnswerRow, CorrectAnswerBlock (which may end in
 * QuestionIdRow) and ExplanationBlock give a question's rows in the answer fragment. CorrectRow
 * and NumberAnswerRow build the rows that CorrectAnswerBlock receives, already joined, in
 * correctRows. PaperKind::Markwise changes the leading cells and closing tags of the
 * correct-answer, id and explanation blocks.
 */
#include "papers/KeyAnswer.h"

#include "core/QuestionKinds.h"
#include "papers/PaperText.h"
#include "richcontent/modHTML.h"

namespace papers {

QString KeyTypeHeading(const QString& typeName)
{
    // The heading spans ten columns and is followed by an empty spacer row.
    return QStringLiteral(R"(<tr><td colspan = 10><p style="vertical-align:left"><b>)") + typeName
        + QStringLiteral("</b></p></td></tr><tr rowspan= 2><td colspan = 10></td></tr>");
}

bool QuestionHasKey(int answerType, int subQuestionType)
{
    using namespace questionkinds;
    // Written kinds form one contiguous range of type values; a question of that kind is answered
    // in prose and has no option to key.
    const auto written = [](int type) { return type >= VeryShortAnswer && type <= LongDescriptive; };
    if (written(answerType))
        return false;
    // A passage question is keyed unless its sub-question's type falls in the written range; for
    // any other question the sub-question type is not consulted.
    return !(isComprehension(answerType) && written(subQuestionType));
}

QString KeyCellStart(KeyState& key, bool hasKey, bool numberedForm, const QString& number)
{
    QString cell;
    if (hasKey) {
        QString prefix;
        // Rows hold ten keyed cells: when the counter reaches 10 the row is closed and a new one
        // opened behind an empty leading cell, then the counter restarts, so the 11th keyed
        // question of a group takes the counter from 10 to 0 to 1.
        if (key.keyRowCounter == 10) {
            key.keyRowCounter = 0;
            prefix = QStringLiteral("</tr><tr><td></td> ");
        } else if (key.keyRowCounter == 0) {
            prefix = QStringLiteral(R"(<td width="5%"></td><td>)");
        } else {
            prefix = QStringLiteral("<td></td>");
        }
        // Advanced for every keyed question, the first of a group included, so that first cell
        // counts as position 1 of its row.
        ++key.keyRowCounter;
        const QString& n = number;
        // The group's first keyed cell carries the pending type heading and opens a fresh row
        // after it; the prefix chosen above is not used for it.
        if (!key.firstKeyMarked) {
            cell = key.keyTypeHeading
                + (numberedForm ? QStringLiteral(R"(</tr><tr><td width="50"></td><td valign = top><B>Q)")
                                : QStringLiteral(R"(</tr><tr><td width="50"></td><td valign = top ><B>Q)"))
                + n + QLatin1Char(':');
            key.firstKeyMarked = true;
        } else {
            cell = prefix + QStringLiteral("<td valign = top ><B>Q") + n + QLatin1Char(':');
        }
    }
    // Counts every call, keyed or not, while the row counter only moves for keyed ones; a question
    // without a key gets an empty cell back.
    ++key.keyCounter;
    return cell;
}

QString KeyFragmentEntry(const QString& keyCell)
{
    // Closes the bold and the cell that KeyCellStart left open after the number.
    return keyCell + QStringLiteral("   </B></td>");
}

QString CorrectRow(QChar label, const QString& optionText)
{
    // The label is bold and followed by ')', e.g. label 'B' prints "B)" beside the option text.
    return QStringLiteral("<TR><TD margin=0 valign=top><B>") + label
        + QStringLiteral(R"()</B></TD><TD valign=middle ><p style="vertical-align:left">)") + optionText
        + QStringLiteral("</TD></TR>");
}

QString NumberAnswerRow(const QString& value)
{
    return QStringLiteral(R"(<TR><TD margin=0 valign=top></TD><TD valign=middle ><p style="vertical-align:left">)")
        + value + QStringLiteral("</TD></TR>");
}

QString QuestionIdRow(qint64 questionId, PaperKind kind)
{
    // Markwise rows omit the leading 5% spacer cell that other papers put before the id.
    return (kind == PaperKind::Markwise
                   ? QStringLiteral("<tr><td margin=0>(<FONT color=#ff0000>QuestionID: ")
                   : QStringLiteral(R"(<tr><td width="5%"></td><td margin=0>(<FONT color=#ff0000>QuestionID: )"))
        + QString::number(questionId) + QStringLiteral("</FONT>)</td></tr>");
}

QString CorrectAnswerBlock(const CorrectAnswerValues& v, PaperKind kind)
{
    // Correct rows that are empty or only whitespace mean there is no correct answer to show; then
    // at most the id row remains.
    if (!v.correctRows.trimmed().isEmpty()) {
        // When the question text is shown it already numbers the question, so the heading carries
        // the number only otherwise, e.g. questionNumber "3" gives "3: Correct Answer :".
        QString block = v.includeQuestionText
            ? QStringLiteral(
                "<table><TR><TD  ALIGN='left' valign='top' nowrap><B>Correct Answer : </B></TD></TR></table>")
            : QStringLiteral("<table><TR><TD  ALIGN='left' valign='top' nowrap><B> ") + v.questionNumber
                + QStringLiteral(": Correct Answer : </B></TD></TR></table>");
        if (kind == PaperKind::Markwise)
            block += QStringLiteral("</table>");
        block += QStringLiteral("<table>") + OptionColumnGroup + v.correctRows + QStringLiteral("</tbody></table>");
        if (v.includeQID)
            block += QuestionIdRow(v.questionId, kind);
        return block;
    }
    if (!v.optionBlockBuilt && v.includeQID)
        return QuestionIdRow(v.questionId, kind);
    return QString();
}

QString AnswerRow(const AnswerRowValues& v)
{
    const QString qn = v.questionNumber;
    const QString qt = v.questionText;
    const bool passage = !v.passageText.isEmpty();
    // Questions numbered 1, A or i start a run; in the one-line layout they skip the opening
    // <table> that every later row adds, while each one-line row still ends with </table>.
    const bool first = qn == QLatin1String("1") || qn == QLatin1String("A") || qn == QLatin1String("i");
    const QString passageRow = QStringLiteral("<tr><td colspan = 2>") + v.passageText + QStringLiteral("</td></tr>");
    // Marks close the question's paragraph, cell and row, e.g. marksText "2" ends the row with
    // "(M:2)".
    const QString marksEnd = QStringLiteral("(M:") + v.marksText + QStringLiteral(")</p></td></tr>");
    if (v.includeQuestionText && v.includeMarks) {
        if (v.oneLine) {
            if (!passage)
                return (first ? QString() : QStringLiteral("<table>"))
                    + QStringLiteral(R"(<tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>)")
                    + qn + QStringLiteral(")</b></td><td>") + qt + marksEnd + QStringLiteral("</table>");
            return (first ? QString() : QStringLiteral("<table>")) + passageRow
                + QStringLiteral(R"(<tr><td margin=0 valign=top  width="5%"><b>)") + qn
                + QStringLiteral(")</b></td><td>") + qt + marksEnd + QStringLiteral("</table>");
        }
        if (!passage)
            return QStringLiteral(R"(<tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>)") + qn
                + QStringLiteral(")</b></td><td>") + qt + marksEnd;
        return passageRow + QStringLiteral(R"(<tr><td margin=0 valign=top  width="5%">)")
            + (first ? QStringLiteral(" <b>") : QStringLiteral("<b>")) + qn + QStringLiteral(")</b></td><td>") + qt
            + marksEnd;
    }
    // Without marks the row ends right after the text; only the one-line layout also closes the
    // table here.
    if (v.includeQuestionText) {
        const QString end = QStringLiteral("</p></td></tr>") + (v.oneLine ? QStringLiteral("</table>") : QString());
        if (!passage)
            return QStringLiteral(R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>)") + qn
                + QStringLiteral(")</b></td><td>") + qt + end;
        return passageRow
            + (v.oneLine
                    ? QStringLiteral(R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"><b>)")
                    : QStringLiteral(R"(<tr><td  margin =0  valign=top width="5%"><p style="vertical-align:top"><b>)"))
            + qn + QStringLiteral(")</b></td><td>") + qt + end;
    }
    // Marks alone: the row shows the number and its marks with no question text.
    if (v.includeMarks) {
        const QString start
            = QStringLiteral(R"(<tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>)") + qn;
        if (v.oneLine)
            return start + QStringLiteral(")</b><td></td>(M:") + v.marksText
                + QStringLiteral(")</p></td></tr></table>");
        return start + QStringLiteral(R"()</b><td></td> </td><td width = "15%"><p style="vertical-align:left"> <b>(M:)")
            + v.marksText + QStringLiteral(")<b></p></td></tr>");
    }
    // Neither question text nor marks: the question gets no answer row.
    return QString();
}

QString ExplanationBlock(const QVariant& storedExplanation, qint64 questionId, WidePictureReport& wide, PaperKind kind,
    const QString& unnumberedQuestion)
{
    // A Null stored value means there is no explanation block at all.
    if (storedExplanation.isNull())
        return QString();
    QString text = applyCleanSteps(cleanup::ExplanationStart, storedExplanation.toString());
    // The editor keeps even this one line in a paragraph, which the clean-up turns into a break:
    // what counts is what it reads.
    if (modHTML::StripHTMLTags(text).trimmed() == QLatin1String("No Explanation"))
        return QString();
    text = applyCleanSteps(cleanup::ExplanationRebase, text);
    // Width is measured after the rebase step and before the finish step; an explanation holding
    // only a picture still passes, since a width above 0 is enough.
    const double width = GetMaxImageSize(text, QString());
    const QString plain = modHTML::StripHTMLTags(text).trimmed();
    if (!(width > 0 || (!plain.isEmpty() && !modHTML::IsBlankText(plain))))
        return QString();
    // The width is reported under the question's id only for explanations that will be printed.
    wide.noteAnswers(questionId, width);
    text = applyCleanSteps(cleanup::ExplanationFinish, text);
    const bool markwise = kind == PaperKind::Markwise;
    // Markwise blocks have no spacer cell and close one more table at their end.
    return (markwise ? QStringLiteral("<tr><td>") : QStringLiteral(R"(<tr><td width="5%"></td><td>)"))
        + QStringLiteral("<table><TR><TD colspan=4 ALIGN='left' valign='top'><B>")
        + (unnumberedQuestion.isEmpty() ? QString() : QLatin1Char(' ') + unnumberedQuestion + QStringLiteral(": "))
        + QStringLiteral("Explanation : </B></TD></TR>")
        + QStringLiteral(R"(<TR><TD colspan=4 ALIGN='left' valign='top'><p style="vertical-align:left">)") + text
        + (markwise ? QStringLiteral("</p></TD></TR></table></table></td></tr>")
                    : QStringLiteral("</p></TD></TR></table></td></tr>"));
}

} // namespace papers
