/*
 * Builds the HTML pieces a paper is assembled from: the table opening, instruction block, subject
 * and tips rows, section and question-type headings, comment rows, question rows and reference
 * rows. Each function only returns a string and keeps no state, so the caller concatenates the
 * pieces in its own order. Most of them are table rows and rely on an enclosing table. Their flags
 * choose between the one-line layout and the layout with a third column for marks, which also sets
 * colspan to 3 instead of 2.
 */
#include "papers/PaperMarkup.h"

namespace papers {

namespace {

// The span of a row across the whole table: 3 when the marks column is present, else 2.
QString colspan(bool threeColumns)
{
    return threeColumns ? QStringLiteral("3") : QStringLiteral("2");
}

// The opening of a one-line question row that carries its passage.
QString passageOpening(const QuestionRowValues& q, const QString& align)
{
    // Leaves the paragraph, cell and row open. Each caller appends its marks or chapter text and
    // then the shared closing.
    return QStringLiteral(R"(<tr><td margin=0><p style="vertical-align:)") + align
        + QStringLiteral(R"("> <b>Passage: )") + q.passageNumber + QStringLiteral("</b> ") + q.passageText
        + QStringLiteral(" <b><br>") + q.questionNumber + QStringLiteral(")</b>&nbsp;") + q.questionText;
}

// Picks one of eight shapes from marks, chapter and whether a passage is present. With both marks
// and chapter, one bold run follows the text, such as "(M:2) Chapter No: 3". Every shape ends with
// the same closing and a <br>.
QString oneLineRow(const QuestionRowValues& q)
{
    const bool passage = !q.passageText.isEmpty();
    const QString end = QStringLiteral("</p></td></tr><br>");
    const QString plainOpening = QStringLiteral(R"(<tr><td margin=0><p style="vertical-align:)");
    if (q.marks && q.chapter) {
        if (passage)
            return passageOpening(q, QStringLiteral("top")) + QStringLiteral("<b>&nbsp;&nbsp;&nbsp;(M:") + q.marksText
                + QStringLiteral(") Chapter No: ") + q.chapterNumber + QStringLiteral(" </b>") + end;
        return plainOpening + QStringLiteral(R"(top"><b>)") + q.questionNumber + QStringLiteral(")</b>&nbsp;")
            + q.questionText + QStringLiteral("<b>(M:") + q.marksText + QStringLiteral(") Chapter No: ")
            + q.chapterNumber + QStringLiteral(" </b>") + end;
    }
    if (q.marks) {
        if (passage)
            return passageOpening(q, QStringLiteral("left")) + QStringLiteral("<b>(M:") + q.marksText
                + QStringLiteral(")</b>") + end;
        return plainOpening + QStringLiteral(R"(left"><b>)") + q.questionNumber + QStringLiteral(")</b>&nbsp;")
            + q.questionText + QStringLiteral("<b>&nbsp;&nbsp;&nbsp; (M:") + q.marksText + QStringLiteral(")</b>")
            + end;
    }
    if (q.chapter) {
        if (passage)
            return passageOpening(q, QStringLiteral("top")) + QStringLiteral(" <b>Chapter No: ") + q.chapterNumber
                + QStringLiteral("</b>") + end;
        return plainOpening + QStringLiteral(R"(top"><b>)") + q.questionNumber + QStringLiteral(")</b>&nbsp;")
            + q.questionText + QStringLiteral(" <b>Chapter No: ") + q.chapterNumber + QStringLiteral("</b> ") + end;
    }
    if (passage)
        return passageOpening(q, QStringLiteral("left")) + end;
    // When there is no marks, chapter or passage, a line break comes before the question number.
    return plainOpening + QStringLiteral(R"(top">  <b><br>)") + q.questionNumber + QStringLiteral(")</b>&nbsp;")
        + q.questionText + end;
}

// Closes the row with a 15% wide marks cell. beforeB goes before the <b> and beforeM after it;
// some callers pass a single space there.
QString marksCell(const QString& marksText, const QString& beforeB, const QString& beforeM)
{
    return QStringLiteral(R"(<td width = "15%"><p style="vertical-align:left">)") + beforeB + QStringLiteral("<b>")
        + beforeM + QStringLiteral("(M:") + marksText + QStringLiteral(")</b></p></td></tr>");
}

// The number and the text get cells of their own, followed by a marks cell when marks are shown.
// Widths and colspans vary with the passage and with numberedTypes.
QString separateRow(const QuestionRowValues& q)
{
    const bool passage = !q.passageText.isEmpty();
    const bool a = q.numberedTypes;
    const QString numberCell = QStringLiteral(R"(valign=top width="5%"><p style="vertical-align:top"> <b>)")
        + q.questionNumber + QStringLiteral(")</b></td>");
    const QString open = QStringLiteral("<tr><td margin =0  ");
    const QString textOpen = QStringLiteral(R"(><p style="vertical-align:left"> )") + q.questionText;
    if (q.marks && q.chapter) {
        QString number = numberCell;
        // With marks, chapter and a passage outside numbered types, the number gets a "Q" prefix
        // and no closing parenthesis.
        if (passage && !a)
            number = QStringLiteral(R"(valign=top width="5%"><p style="vertical-align:top"> <b>Q)") + q.questionNumber
                + QStringLiteral("</b></td>");
        QString width = QStringLiteral(R"(<td margin =0  valign=top  width="70%")");
        if (!passage)
            width = a ? QStringLiteral(R"(<td margin =0  valign=top width="70%" )")
                      : QStringLiteral(R"(<td margin =0  valign=top width="70%")");
        return open + number + width + textOpen + QStringLiteral(" <b>     Chapter No: ") + q.chapterNumber
            + QStringLiteral(" </b></td>") + marksCell(q.marksText, QString(), QString());
    }
    if (q.marks) {
        if (passage)
            return open + numberCell
                + (a ? QStringLiteral(R"(<td margin =0  valign=top  width="70%" )")
                     : QStringLiteral("<td margin =0  valign=top  colspan=11 "))
                + textOpen + QStringLiteral(" </td>") + marksCell(q.marksText, QString(), QString());
        // Without a passage the row opens with fewer spaces. In numbered types the text cell is
        // 70% wide and one space goes after <b>; otherwise one space goes on each side of it.
        const QString tight = QStringLiteral("<tr><td margin =0 ") + numberCell;
        if (a)
            return tight + QStringLiteral(R"(<td margin =0  valign=top width="70%")") + textOpen
                + QStringLiteral(" </td>") + marksCell(q.marksText, QString(), QStringLiteral(" "));
        return tight + QStringLiteral("<td margin =0   valign=top ") + textOpen + QStringLiteral(" </td>")
            + marksCell(q.marksText, QStringLiteral(" "), QStringLiteral(" "));
    }
    if (q.chapter)
        return open + numberCell + QStringLiteral("<td margin =0  valign=top ") + textOpen
            + QStringLiteral(" <b>Chapter No: ") + q.chapterNumber + QStringLiteral("</b> </p></td></tr>");
    if (passage)
        return open + numberCell
            + (a ? QStringLiteral("<td margin =0  valign=top  colspan=2 ")
                 : QStringLiteral("<td margin =0  valign=top  colspan=8 "))
            + textOpen + QStringLiteral("</p></td></tr>");
    return open + numberCell + QStringLiteral("<td margin =0  valign=top ") + textOpen
        + QStringLiteral("</p></td></tr>");
}

} // namespace

// A fixed table layout is used only in the one-line option layout.
QString PaperTableOpening(const PaperLayoutOptionsRecord& options)
{
    if (options.AnsOptionsOneLine)
        return QStringLiteral(R"(<table border=0 width="100%" style= "table-layout:fixed">)");
    return QStringLiteral(R"(<table border=0 width="100%"> )");
}

QString InstructionBlock(const QString& cleanedInstructions)
{
    return QStringLiteral(R"(<table> <td align=left "100%"><tr> )") + cleanedInstructions
        + QStringLiteral(" </tr></td></table>");
}

// Outside both the three-column and one-line layouts, the name is a centered h1 outside any row;
// otherwise it is a row spanning the table. The name is upper-cased in both cases.
QString SubjectNameRow(bool threeColumns, bool oneLine, const QString& subjectName)
{
    const QString name = subjectName.toUpper();
    if (!threeColumns && !oneLine)
        return QStringLiteral("<br><h1><p align=center><font size=14><b>") + name
            + QStringLiteral("</b></h1></Font></p></br>");
    return QStringLiteral("<tr><td colspan = ") + colspan(threeColumns)
        + QStringLiteral("><br><p align=center><font size=14><b>") + name
        + QStringLiteral("</b></Font></p></br></td></tr>");
}

// The one-line form ends with an empty row, the other with an empty cell spanning the table.
QString SubjectTipsRow(bool threeColumns, bool oneLine, const QString& cleanedTips)
{
    const QString span = colspan(threeColumns);
    if (oneLine)
        return QStringLiteral("<tr><td Colspan = ") + span + QStringLiteral("><p>") + cleanedTips
            + QStringLiteral("</td></tr><br><tr></tr>");
    return QStringLiteral("<tr><td colspan = ") + span + QStringLiteral("><p>") + cleanedTips
        + QStringLiteral("</td></tr><br><tr><td colspan = ") + span + QStringLiteral("></td></tr>");
}

// Without question-type numbering reset the heading spans 2 columns, with it 3. In the one-line
// layout every section but the first begins a new table.
QString SectionHeading(bool resetQtypeNumbering, bool oneLine, bool firstSection, const QString& sectionNumber)
{
    if (!resetQtypeNumbering)
        return QStringLiteral("<tr><td colspan = 2 align=center></tr><tr><td colspan = 2></td></tr><tr><td colspan = 2 "
                              R"(align=center><p> <B><u><font size ="4">Section )")
            + sectionNumber + QStringLiteral("</font></b></u></td></tr><br><tr><td colspan = 2></td></tr>");
    const QString heading
        = QStringLiteral("<tr><td colspan = 3 align=center></tr><tr><td colspan = 3></td></tr><tr><td colspan = 3 "
                         R"(align=center width = "70%"><p> <B><u><font size ="4">Section )")
        + sectionNumber + QStringLiteral("</font></b></u></td></tr><br><tr><td colspan = 3></td></tr>");
    return (oneLine && !firstSection) ? QStringLiteral("<table>") + heading : heading;
}

// The marks cell reads count*mark=total, so "5", "2" and "10" give "(5*2=10 Marks)" beside "Q
// 1.TypeName". In the one-line layout the heading also closes the current table.
QString NumberedTypeHeading(int headingNumber, const QString& typeName, const QString& count, const QString& mark,
    const QString& total, bool oneLine)
{
    QString heading
        = QStringLiteral(R"(<tr height= "30" ><td colspan= 2 width = "70%"><p style="vertical-align:left"><b> Q )")
        + QString::number(headingNumber) + QLatin1Char('.') + typeName
        + QStringLiteral(R"(</b></p></td><td width = "15%"><p style="vertical-align:left"><b>()") + count
        + QLatin1Char('*') + mark + QLatin1Char('=') + total
        + QStringLiteral(R"( Marks)</p></b></td></tr><tr height= "30"><td colspan= 2></td></tr>)");
    if (oneLine)
        heading += QStringLiteral("</table>");
    return heading;
}

QString PlainTypeHeading(const QString& typeName)
{
    return QStringLiteral(R"(<tr><td colspan= 2><p style="vertical-align:left"><b> )") + typeName
        + QStringLiteral("</b></p></td></tr><tr><td colspan= 2></td></tr>");
}

// The one-line form has no colspan and no font; the other form sets commentFont on the comment.
QString CommentRow(bool oneLine, const QString& comment, const QString& commentFont)
{
    if (oneLine)
        return QStringLiteral("<td align=left %><tr><b> ") + comment + QStringLiteral(" &nbsp;&nbsp;  </b></tr></td>");
    return QStringLiteral(R"(<tr> <td align=left colspan = 2> <b>&nbsp;&nbsp;<FONT face=")") + commentFont
        + QStringLiteral("\">") + comment + QStringLiteral(" &nbsp;&nbsp;  </b></td></tr>");
}

// In the separate layout a passage gets a full-width row of its own before the question. In the
// one-line layout it goes inside the question row.
QString QuestionRows(const QuestionRowValues& q)
{
    if (q.oneLine)
        return oneLineRow(q);
    QString rows;
    if (!q.passageText.isEmpty())
        rows = QStringLiteral("<tr><td margin=0 colspan = ") + colspan(q.numberedTypes)
            + QStringLiteral(R"(><p style="vertical-align:top"> <b>Passage: )") + q.passageNumber
            + QStringLiteral("</b> ") + q.passageText + QStringLiteral(" </td></tr>");
    return rows + separateRow(q);
}

// The reference follows a red "Ref:" label in a single cell.
QString ReferenceRow(const QString& reference)
{
    return QStringLiteral(R"(<tr><td margin=0><p style="vertical-align:left"> <FONT color=#ff0000> Ref:</font></b> )")
        + reference + QStringLiteral("</p></td></tr>");
}

} // namespace papers
