/*
 * Reads the question bank and stored tests for the test builder: panel choices, per-row
 * availability, the distinct marks of a question type, a stored test's header, courses and
 * chapter-wise distribution, and the list of templates. Every query runs on the shared connection.
 * Id lists pass through CheckedIdList before they are placed in the SQL text, and single values
 * are bound as parameters. A blank topic or level list removes its filter, while a blank chapter
 * list matches no chapter. typeWiseSummary only rewrites text and touches no database.
 */
#include "testbuilder/BuilderQueries.h"

#include "core/CustomTestFormats.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionAvailability.h"
#include "core/QuestionKinds.h"
#include "core/SharedConnection.h"
#include "core/UserRights.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <algorithm>
#include <numeric>

namespace builder {

namespace {

// " AND column IN (ids)" for a list that is not blank.
QString inList(const QString& column, const QString& ids)
{
    // An empty checked list adds no clause, so a blank topic or level filter widens the query
    // instead of matching nothing.
    const QString checked = modUtility::CheckedIdList(ids);
    return checked.isEmpty() ? QString() : QStringLiteral(" AND %1 IN (%2)").arg(column, checked);
}

// The chapters' condition; no chapter matches no question.
QString chapterCondition(const QString& chapters)
{
    // With no chapters the condition becomes "ChapterID IN (0)". Unlike inList, a blank chapter
    // filter narrows the query.
    const QString ids = modUtility::CheckedIdList(chapters);
    return QStringLiteral("ChapterID IN (%1)").arg(ids.isEmpty() ? QStringLiteral("0") : ids);
}

QString markText(const QVariant& v)
{
    // A NULL mark reads as "0"; any other value is formatted by customtest::numberText.
    return v.isNull() ? QStringLiteral("0") : customtest::numberText(v.toDouble());
}

} // namespace

// Counts the approved questions a panel row could draw on, and their average marks. The row's key
// must read as a number after trimming, so "2.5" is used and "abc" returns a default Availability.
// Mark-wise matches the marks but never comprehension questions. Level-wise matches the level and
// ignores the level filter. Type-wise matches the type id. Topic and exclusion filters then apply
// to all three.
Availability rowAvailability(PanelLayout layout, const QString& key, const PanelFilter& filter)
{
    bool numeric = false;
    const double value = key.trimmed().toDouble(&numeric);
    if (!numeric)
        return {};
    QString sql = QStringLiteral("SELECT AVG(Marks), COUNT(QuestionID) FROM CC_Question WHERE ");
    QVariantList params;
    switch (layout) {
    case PanelLayout::MarkWise:
        sql += QStringLiteral("Marks = ? AND QuestionTypeID <> %1 AND ").arg(questionkinds::Comprehension)
            + chapterCondition(filter.chapters) + inList(QStringLiteral("QuestionLevelID"), filter.levels);
        params << value;
        break;
    case PanelLayout::LevelWise:
        sql += chapterCondition(filter.chapters) + QStringLiteral(" AND QuestionLevelID = ?");
        params << value;
        break;
    case PanelLayout::TypeWise:
        sql += QStringLiteral("QuestionTypeID = ? AND ") + chapterCondition(filter.chapters)
            + inList(QStringLiteral("QuestionLevelID"), filter.levels);
        params << value;
        break;
    }
    sql += inList(QStringLiteral("TopicID"), filter.topics) + QStringLiteral(" AND IsApproved <> 0");
    const QString excluded = modUtility::CheckedIdList(filter.excluded);
    if (!excluded.isEmpty())
        sql += QStringLiteral(" AND QuestionID NOT IN (%1)").arg(excluded);
    db::Recordset rs;
    rs.open(modMainModule::SharedConnection(), sql, params);
    Availability a;
    // The aggregate returns a row even when nothing matches; AVG is then NULL and becomes 0.
    if (!rs.eof()) {
        a.averageMarks = rs.field(0).isNull() ? 0 : rs.field(0).toDouble();
        a.count = rs.field(1).isNull() ? 0 : rs.field(1).toLongLong();
    }
    return a;
}

// Builds the choices of a panel: question types for position 3, marks for 4, levels for 9, and an
// empty list for any other position. For marks and levels a topic list replaces the chapter
// condition, while question types apply both. Mark choices carry id 0 because their query selects
// NULL as the id.
QList<PanelChoice> panelChoices(int position, const PanelFilter& filter)
{
    const QString chapters = modUtility::CheckedIdList(filter.chapters);
    const QString topics = modUtility::CheckedIdList(filter.topics);
    const QString chapterIds = chapters.isEmpty() ? QStringLiteral("0") : chapters;
    QString sql;
    switch (position) {
    case 3:
        sql = QStringLiteral("SELECT DISTINCT CC_QuestionType.QuestionTypeID, CC_QuestionType.QuestionTypeName "
                             "FROM CC_QuestionType INNER JOIN CC_Question "
                             "ON CC_QuestionType.QuestionTypeID = CC_Question.QuestionTypeID "
                             "INNER JOIN CC_Chapter ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                             "WHERE CC_Question.ChapterID IN (%1)")
                  .arg(chapterIds)
            + inList(QStringLiteral("CC_Question.TopicID"), topics);
        break;
    case 4:
        sql = topics.isEmpty()
            ? QStringLiteral("SELECT DISTINCT NULL, Marks FROM CC_Question WHERE ChapterID IN (%1)").arg(chapterIds)
            : QStringLiteral("SELECT DISTINCT NULL, Marks FROM CC_Question WHERE TopicID IN (%1)").arg(topics);
        break;
    case 9: {
        const QString levels = modUtility::CheckedIdList(filter.levels);
        sql = QStringLiteral("SELECT DISTINCT CC_QuestionLevel.QuestionLevelID, CC_QuestionLevel.QuestionLevelName "
                             "FROM CC_QuestionLevel INNER JOIN CC_Question "
                             "ON CC_QuestionLevel.QuestionLevelID = CC_Question.QuestionLevelID WHERE ")
            + (topics.isEmpty() ? QStringLiteral("CC_Question.ChapterID IN (%1)").arg(chapterIds)
                                : QStringLiteral("CC_Question.TopicID IN (%1)").arg(topics))
            + inList(QStringLiteral("CC_Question.QuestionLevelID"), levels);
        break;
    }
    default:
        return {};
    }
    QList<PanelChoice> out;
    QList<double> marks; // the value of each mark, for its place in the list
    db::Recordset rs;
    rs.open(modMainModule::SharedConnection(), sql);
    for (; !rs.eof(); rs.moveNext()) {
        if (position == 4) {
            out.append({ markText(rs.field(1)), 0 });
            marks.append(rs.field(1).toDouble());
        } else {
            out.append({ rs.text(1).trimmed(), rs.field(0).toLongLong() });
        }
    }
    // The sort runs over indexes so the mark texts follow their numeric values. Marks read as 5,
    // 1, 2 give the order 1, 2, 0, that is 1, 2, 5. The stable sort keeps equal values in query
    // order.
    if (position == 4) {
        // The marks from the smallest up, as a teacher looks for them (a few values: sorted here).
        QList<int> order(out.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return marks.at(a) < marks.at(b); });
        QList<PanelChoice> sorted;
        for (int i : order)
            sorted.append(out.at(i));
        out = sorted;
    }
    return out;
}

// Lists the distinct marks of approved questions of one type under the chapter, level and topic
// filters. They come in the order the database returns them, with no sorting.
QStringList typeMarks(qint64 questionTypeId, const PanelFilter& filter)
{
    const QString sql = QStringLiteral("SELECT DISTINCT Marks FROM CC_Question WHERE QuestionTypeID = ? "
                                       "AND IsApproved <> 0 AND ")
        + chapterCondition(filter.chapters) + inList(QStringLiteral("QuestionLevelID"), filter.levels)
        + inList(QStringLiteral("TopicID"), filter.topics);
    QStringList out;
    db::Recordset rs;
    rs.open(modMainModule::SharedConnection(), sql, { questionTypeId });
    for (; !rs.eof(); rs.moveNext())
        out << markText(rs.field(0));
    return out;
}

// When no test has the id, found stays false and the other fields keep their defaults; a NULL test
// type reads as 0.
StoredTestHeader testHeader(qint64 testId)
{
    StoredTestHeader h;
    db::Recordset rs;
    rs.open(modMainModule::SharedConnection(),
        QStringLiteral("SELECT TotalMarks, TestTypeID, Duration, TotalSolve FROM T_CustomTest WHERE CustomTestID = ?"),
        { testId });
    if (rs.eof())
        return h;
    h.found = true;
    h.totalMarks = rs.field(0).toDouble();
    h.testTypeId = rs.field(1).isNull() ? 0 : rs.field(1).toInt();
    h.duration = rs.field(2).toDouble();
    h.totalSolve = rs.field(3).toDouble();
    return h;
}

// Returns one board, class and subject triple per subject row of the test, in the order of its
// TcustomSubjectID. The inner joins drop a subject whose class or board row is missing.
QList<TestCourse> testCourses(qint64 testId)
{
    db::Recordset rs;
    rs.open(modMainModule::SharedConnection(),
        QStringLiteral("SELECT CC_Board.BoardID, CC_Class.ClassID, CC_Subject.SubjectID "
                       "FROM T_CustomTest INNER JOIN T_CustomTestSubject "
                       "ON T_CustomTest.CustomTestID = T_CustomTestSubject.CustomTestID "
                       "INNER JOIN CC_Subject ON T_CustomTestSubject.SubjectID = CC_Subject.SubjectID "
                       "INNER JOIN CC_Class ON CC_Subject.ClassID = CC_Class.ClassID "
                       "INNER JOIN CC_Board ON CC_Class.BoardID = CC_Board.BoardID "
                       "WHERE T_CustomTest.CustomTestID = ? ORDER BY T_CustomTestSubject.TcustomSubjectID"),
        { testId });
    QList<TestCourse> out;
    for (; !rs.eof(); rs.moveNext())
        out.append({ rs.field(0).toLongLong(), rs.field(1).toLongLong(), rs.field(2).toLongLong() });
    return out;
}

// Questions without a topic group under topic 0 and read as "No Topic" with number 0. In the ORDER
// BY, "3, 4" are the select list's topic id and question type id. Only groups with a positive
// count are returned.
QList<DistributionRow> chapterWiseDistribution(qint64 testId)
{
    // One grouped count gives what a count per chapter, topic, type and mark would.
    db::Recordset rs;
    rs.open(modMainModule::SharedConnection(),
        QStringLiteral("SELECT CC_Subject.SubjectName, CC_Chapter.ChapterID, IFNULL(CC_Topic.TopicID, 0), "
                       "CC_Question.QuestionTypeID, CC_Chapter.ChapterNumber, CC_Chapter.ChapterName, "
                       "CC_Topic.TopicNo, CC_Topic.TopicName, CC_QuestionType.QuestionTypeName, CC_Question.Marks, "
                       "COUNT(CC_Question.QuestionID) "
                       "FROM CC_Subject INNER JOIN CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID "
                       "INNER JOIN CC_Question ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                       "LEFT JOIN CC_Topic ON CC_Question.TopicID = CC_Topic.TopicID "
                       "LEFT JOIN CC_QuestionType ON CC_Question.QuestionTypeID = CC_QuestionType.QuestionTypeID "
                       "WHERE CC_Question.QuestionID IN "
                       "(SELECT QuestionID FROM T_CustomTestQues WHERE CustomTestID = ?) "
                       "GROUP BY CC_Subject.SubjectID, CC_Chapter.ChapterID, IFNULL(CC_Topic.TopicID, 0), "
                       "CC_Question.QuestionTypeID, CC_Question.Marks "
                       "ORDER BY CC_Subject.SubjectID, CC_Chapter.ChapterNumber, CC_Chapter.ChapterID, "
                       "IFNULL(CC_Topic.TopicNo, 0), 3, 4, CC_Question.Marks"),
        { testId });
    QList<DistributionRow> out;
    for (; !rs.eof(); rs.moveNext()) {
        DistributionRow r;
        r.subjectName = rs.text(0);
        r.chapterId = rs.field(1).toLongLong();
        r.topicId = rs.field(2).toLongLong();
        r.questionTypeId = rs.field(3).toLongLong();
        r.chapterNumber = rs.field(4).toDouble();
        r.chapterName = rs.text(5);
        const bool noTopic = r.topicId == 0;
        r.topicNumber = noTopic ? 0 : rs.field(6).toDouble();
        r.topicName = noTopic ? QStringLiteral("No Topic") : rs.text(7);
        r.questionTypeName = rs.text(8);
        r.marks = markText(rs.field(9));
        r.count = rs.field(10).toLongLong();
        if (r.count > 0)
            out.append(r);
    }
    return out;
}

// Cuts the details at "Chapters", then at "Total Marks:" or "TotalMarks:", and appends fresh marks
// and time lines. "Type A: 5\r\nTotal Marks:20\r\n..." with solveMarks 25 becomes "Type A:
// 5\r\nTotal Marks:25\r\nTotal Time :" followed by the formatted duration.
QString typeWiseSummary(const QString& details, double solveMarks, double durationMinutes)
{
    QString text = details;
    const int chapters = text.indexOf(QStringLiteral("Chapters"));
    if (chapters >= 0)
        text.truncate(chapters);
    int marks = text.indexOf(QStringLiteral("Total Marks:"));
    if (marks < 0)
        marks = text.indexOf(QStringLiteral("TotalMarks:"));
    if (marks >= 0) {
        text.truncate(marks);
    } else {
        // A test of no marks has no such line: the time line goes, the other lines stay.
        const int time = text.indexOf(QStringLiteral("Total Time:"));
        if (time >= 0)
            text.truncate(time);
        if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
            text += QStringLiteral("\r\n");
    }
    return text + QStringLiteral("Total Marks:") + customtest::numberText(solveMarks) + QStringLiteral("\r\n")
        + QStringLiteral("Total Time :") + modUtility::FormatDuration(durationMinutes);
}

QList<TemplateEntry> builderTemplates()
{
    QString sql = QStringLiteral("SELECT TemplateName, TemplateID FROM T_Template");
    // A user limited to certain subjects sees only templates whose SubjectID is in the allowed
    // list. Without a limit, all templates are listed.
    if (const SubjectLimit limit = UserRights::subjectLimit(); !limit.every)
        sql += QStringLiteral(" WHERE SubjectID IN (%1)").arg(limit.idList());
    QList<TemplateEntry> out;
    db::Recordset rs;
    rs.open(modMainModule::SharedConnection(), sql);
    for (; !rs.eof(); rs.moveNext())
        out.append({ rs.text(0), rs.field(1).toLongLong() });
    return out;
}

} // namespace builder
