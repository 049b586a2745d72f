/*
 * Builds the HTML pieces of markwise papers: type headings, question rows, answer rows and key
 * cells. Question and answer rows are one-cell rows whose number text ends in ":</b>", so each
 * variant supplies the opening <b> itself. KeyCellStart takes a KeyState and lays only the
 * non-written questions ten to a row, while written-answer cells open rows of their own outside
 * that count.
 */
#include "papers/MarkwiseMarkup.h"

namespace papers::markwise {

// A heading stands in a cell of its row: text a row holds outside any cell is moved out of the table,
// above it, away from the questions it heads.
QString NumberedTypeHeading(int headingNumber, const QString& typeName, const QString& groupTotal)
{
    // E.g. headingNumber 2, typeName "Verbs" and groupTotal "10" give "Q 2.Verbs", nine
    // non-breaking spaces, then "(10 Marks)"; an empty spacer row and a break follow.
    return QStringLiteral(R"(<tr><td colspan= 2><p style="vertical-align:left"><b> Q )")
        + QString::number(headingNumber) + QLatin1Char('.') + typeName + QStringLiteral("&nbsp;").repeated(9)
        + QLatin1Char('(') + groupTotal + QStringLiteral(" Marks)</b></p></td></tr><tr><td colspan= 2></td></tr><br>");
}

QString PlainTypeHeading(const QString& typeName)
{
    return QStringLiteral(R"(<tr><td colspan= 2><p style="vertical-align:left"><b>)") + typeName
        + QStringLiteral("</b></p></td></tr><tr><td colspan= 2></td></tr><br>");
}

QString KeyTypeLabel(const QString& typeName)
{
    // The row is left open, with no </tr> after the cell; KeyCellStart puts this label before the
    // group's first key cell.
    return QStringLiteral(R"(<tr><td colspan= 2><p style="vertical-align:left"><b>)") + typeName
        + QStringLiteral("</b></p></td>");
}

QString QuestionRow(const QuestionRowValues& q)
{
    const QString open = QStringLiteral(R"(<tr><td margin=0><p style="vertical-align:left">)");
    const QString end = QStringLiteral("</p></td></tr>");
    // The closing </b> is built in, so each branch below supplies the opening <b>; e.g. number "4"
    // gives "4:</b>&nbsp;" followed by the question text.
    const QString number = q.questionNumber + QStringLiteral(":</b>&nbsp;") + q.questionText;
    // A passage question prints the passage number and text, then breaks to its own number; marks
    // and chapter are appended to either form.
    if (!q.passageText.isEmpty()) {
        const QString start = open + QStringLiteral(" <b>Passage: ") + q.passageNumber + QStringLiteral("</b> ")
            + q.passageText + QStringLiteral(" <b><br>") + number;
        if (q.marks && q.chapter)
            return start + QStringLiteral("<b>&nbsp;&nbsp;&nbsp;(M:") + q.marksText + QStringLiteral(") Chapter No: ")
                + q.chapterNumber + QStringLiteral(" </b>") + end;
        if (q.marks)
            return start + QStringLiteral("<b>(M:") + q.marksText + QStringLiteral(")</b>") + end;
        if (q.chapter)
            return start + QStringLiteral(" <b>Chapter No: ") + q.chapterNumber + QStringLiteral("</b>") + end;
        return start + end;
    }
    if (q.marks && q.chapter)
        return open + QStringLiteral("<b>") + number + QStringLiteral("<b>(M:") + q.marksText
            + QStringLiteral(") Chapter No: ") + q.chapterNumber + QStringLiteral(" </b>") + end;
    if (q.marks)
        return open + QStringLiteral("<b>") + number + QStringLiteral("<b>&nbsp;&nbsp;&nbsp; (M:") + q.marksText
            + QStringLiteral(")</b>") + end;
    if (q.chapter)
        return open + QStringLiteral("<b>") + number + QStringLiteral(" <b>Chapter No: ") + q.chapterNumber
            + QStringLiteral("</b> ") + end;
    // With neither marks nor chapter, the number starts on a new line.
    return open + QStringLiteral("  <b><br>") + number + end;
}

QString AnswerRow(const AnswerRowValues& v)
{
    const QString open = QStringLiteral(R"(<tr><td margin=0><p style="vertical-align:left">)");
    const QString end = QStringLiteral("</p></td></tr>");
    if (v.includeQuestionText && v.includeMarks)
        return open + v.passageText + QStringLiteral(" <b>") + v.questionNumber + QStringLiteral(":</b>&nbsp;")
            + v.questionText + QStringLiteral("(M:") + v.marksText + QLatin1Char(')') + end;
    if (v.includeQuestionText)
        return open + v.passageText + QStringLiteral(" <b><br>") + v.questionNumber + QStringLiteral(":</b>&nbsp;")
            + v.questionText + end;
    if (v.includeMarks)
        return open + QStringLiteral("<b>") + v.questionNumber + QStringLiteral(":</b>&nbsp;(M:") + v.marksText
            + QLatin1Char(')') + end;
    // Neither text nor marks: no answer row.
    return QString();
}

QString KeyCellStart(KeyState& key, bool writtenAnswer, const QString& keyTypeLabel, const QString& number)
{
    QString prefix;
    // A written-answer cell opens a row of its own and leaves keyRowCounter alone, so only keyed
    // cells count toward the ten per row.
    if (writtenAnswer) {
        prefix = QStringLiteral("<td></td><td>");
    } else {
        // The eleventh non-written cell since the last wrap closes the row: the counter goes from
        // 10 to 0 and is then advanced to 1.
        if (key.keyRowCounter == 10) {
            key.keyRowCounter = 0;
            prefix = QStringLiteral("</tr><tr><td>");
        } else if (key.keyRowCounter == 0) {
            prefix = QStringLiteral("<td></td><td>");
        } else {
            prefix = QStringLiteral("<td>");
        }
        ++key.keyRowCounter;
    }
    const QString& n = number;
    QString cell;
    // The group's first cell, written or not, carries the key type label and opens a new row; the
    // prefix built above is not used for it.
    if (!key.firstKeyMarked) {
        cell = keyTypeLabel + QStringLiteral("<tr><td width = 100></td><td width=100><B>Q") + n + QLatin1Char(':');
        key.firstKeyMarked = true;
    } else if (writtenAnswer) {
        cell = prefix + QStringLiteral("<TR><TD></TD><td width=100px><B>Q") + n + QLatin1Char(':');
    } else {
        cell = prefix + QStringLiteral("<td width=100><B>Q") + n + QLatin1Char(':');
    }
    // Counts every call, written answers included.
    ++key.keyCounter;
    return cell;
}

} // namespace papers::markwise
