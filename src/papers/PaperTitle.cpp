/*
 * Reads the title fields of one stored test in a single query and renders them as the table that
 * opens an exported paper. ReadPaperTitle fills a PaperTitle from T_CustomTest and from an EXISTS
 * check for the test's questions. PaperTitleBlock writes that title, and writes nothing at all
 * when the check found no question.
 */
#include "papers/PaperTitle.h"

#include "core/CustomTestFormats.h"
#include "core/SharedConnection.h"
#include "core/TimeStamps.h"
#include "papers/PaperData.h"
#include "platform/Database.h"

namespace papers {

PaperTitle ReadPaperTitle(qint64 customTestId)
{
    PaperTitle title;
    db::Statement st(modMainModule::SharedConnection(),
        QStringLiteral("SELECT CustomTestName, TestTypeID, TotalMarks, TotalSolve, Duration, LastUpdateDate, "
                       "EXISTS (SELECT 1 FROM T_CustomTestQues INNER JOIN CC_Question "
                       "ON CC_Question.QuestionID = T_CustomTestQues.QuestionID "
                       "WHERE T_CustomTestQues.CustomTestID = T_CustomTest.CustomTestID) "
                       "FROM T_CustomTest WHERE CustomTestID = ?"));
    st.bindAll({ customTestId });
    // An unknown test id leaves every field at its default, hasQuestions included.
    if (!st.step())
        return title;
    // Column 6 is the EXISTS result; a test question counts only if its id still has a row in
    // CC_Question.
    title.hasQuestions = st.value(6).toLongLong() != 0;
    title.name = st.value(0).toString();
    // Test type 6 takes TotalSolve (column 3) and every other type takes TotalMarks (column 2); a
    // null value leaves marks empty.
    const QVariant marks = st.value(1).toLongLong() == 6 ? st.value(3) : st.value(2);
    if (!marks.isNull())
        title.marks = customtest::numberText(marks.toDouble());
    if (!st.value(4).isNull())
        title.duration = modUtility::FormatDuration(st.value(4).toDouble());
    const QDateTime date = modUtility::ParseStoredDate(st.value(5).toString());
    // The date is filled only when the stored value is not null and parses; otherwise it stays
    // empty.
    if (!st.value(5).isNull() && date.isValid())
        title.date = modUtility::GetTimeStamp(1, date, QStringLiteral("/"));
    QStringList subjects;
    // The subject ids arrive as comma-separated text; empty pieces are skipped, so "3,,5" gives
    // two names.
    for (const QString& id :
        modMainModule::GetSubjectsOfCustomTest(customTestId).split(QLatin1Char(','), Qt::SkipEmptyParts))
        subjects << modMainModule::GetSubjectName(id.toLongLong()).toUpper();
    title.subjects = subjects.join(QStringLiteral(", "));
    return title;
}

QString PaperTitleBlock(const PaperTitle& title)
{
    // Date, marks and duration are text the program formatted itself and are written as they are.
    if (!title.hasQuestions)
        return QString();
    // Names are the user's own text: shown as written, never read as markup.
    return QStringLiteral(R"(<table border=0 width="100%"><tr><td colspan=2 align=center><h3>)")
        + title.name.toHtmlEscaped() + QStringLiteral("</h3></td></tr>")
        + (title.subjects.isEmpty() ? QString()
                                    : QStringLiteral("<tr><td colspan=2 align=center><b>")
                    + title.subjects.toHtmlEscaped() + QStringLiteral("</b></td></tr>"))
        + QStringLiteral(R"(<tr><td width="50%" align=left><b>Date:&nbsp;)") + title.date
        + QStringLiteral(R"(</b></td><td width="50%" align=right><b>Total&nbsp;Marks:&nbsp;)") + title.marks
        + QStringLiteral("</b></td></tr><tr><td colspan=2 align=left><b>Total Time:&nbsp;") + title.duration
        + QStringLiteral("</b></td></tr></table>");
}

} // namespace papers
