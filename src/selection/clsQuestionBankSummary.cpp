/*
 * Builds and runs the grouped count behind the question bank summary. `statement` puts the chosen
 * grouping columns first and then a distinct question count, over the course tables joined to
 * question types and to the operators who saved the questions. Id-list filters are checked and
 * spliced into the text, the user's subject limit is always added, and the user and date
 * conditions are bound through `params` in placeholder order. `count` runs that statement on the
 * shared connection and turns every result row into trimmed strings under the column headings.
 */
#include "selection/clsQuestionBankSummary.h"

#include "core/Globals.h"
#include "core/IdList.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "platform/Error.h"

using namespace modMainModule;

namespace {

// One grouping choice: the caption for its box, the columns it adds to the SELECT, and the
// matching GROUP BY columns. The Chapters entry adds two of each.
struct Group
{
    const char* caption;
    const char* select;
    const char* group;
};

// Every result column carries its heading as an alias, so the heading never depends on how the
// database names an unaliased column.
const Group kGroups[clsQuestionBankSummary::kGroupCount] = {
    { "Boards", "CC_Board.BoardName AS Board", "CC_Board.BoardName" },
    { "Classes", "CC_Class.ClassName AS Class", "CC_Class.ClassName" },
    { "Subjects", "CC_Subject.SubjectName AS Subject", "CC_Subject.SubjectName" },
    { "Chapters", "CC_Chapter.ChapterNumber AS ChapterNumber, CC_Chapter.ChapterName AS Chapter",
        "CC_Chapter.ChapterNumber, CC_Chapter.ChapterName" },
    { "Topics", "CC_Topic.TopicName AS Topic", "CC_Topic.TopicName" },
    { "Question Types", "CC_QuestionType.QuestionTypeName AS QuestionType", "CC_QuestionType.QuestionTypeName" },
    { "Difficulty Level", "CC_Question.QuestionLevelID AS DifficultyLevel", "CC_Question.QuestionLevelID" },
    { "Marks", "CC_Question.Marks AS Marks", "CC_Question.Marks" },
};

// The lists are spliced into the statement text, so anything `isIdList` refuses raises error 13
// and aborts the whole statement.
QString checkedIds(const QString& ids)
{
    if (!core::isIdList(ids, core::Blanks::Allowed))
        throw platform::Error(13, QStringLiteral("Type mismatch: '%1' is no list of ids.").arg(ids));
    return ids;
}

} // namespace

// The index must be within 0 to `kGroupCount` − 1, because it indexes `kGroups` directly.
QString clsQuestionBankSummary::groupCaption(int index)
{
    return QLatin1String(kGroups[index].caption);
}

// Choosing Boards and Chapters gives "SELECT … AS Board, … AS ChapterNumber, … AS Chapter,
// COUNT(…) AS QuestionCount … GROUP BY CC_Board.BoardName, CC_Chapter.ChapterNumber,
// CC_Chapter.ChapterName". With no grouping chosen there is no GROUP BY and a single row holds the
// total.
QString clsQuestionBankSummary::statement(const SummaryFilter& filter, QVariantList& params)
{
    QStringList selects, groups;
    for (int i = 0; i < kGroupCount; ++i) {
        if (filter.groupBy[i]) {
            selects << QLatin1String(kGroups[i].select);
            groups << QLatin1String(kGroups[i].group);
        }
    }
    // A question with several operator rows is one question.
    selects << QStringLiteral("COUNT(DISTINCT CC_Question.QuestionID) AS QuestionCount");
    // The inner join to `CC_Operator` drops questions with no operator row from every count. A
    // question with several operator rows is kept once by the COUNT(DISTINCT).
    QString sql = QStringLiteral("SELECT ") + selects.join(QStringLiteral(", "))
        + QStringLiteral(" FROM (CC_QuestionType INNER JOIN (CC_Board INNER JOIN (CC_Class INNER JOIN (CC_Subject "
                         "INNER JOIN ((CC_Chapter INNER JOIN CC_Question ON CC_Chapter.ChapterID = "
                         "CC_Question.ChapterID) LEFT JOIN CC_Topic ON CC_Question.TopicID = CC_Topic.TopicID) "
                         "ON CC_Subject.SubjectID = CC_Chapter.SubjectID) ON CC_Class.ClassID = CC_Subject.ClassID) "
                         "ON CC_Board.BoardID = CC_Class.BoardID) ON CC_QuestionType.QuestionTypeID = "
                         "CC_Question.QuestionTypeID) INNER JOIN CC_Operator ON CC_Question.QuestionID = "
                         "CC_Operator.QuestionId");

    QStringList where;
    // The entries hold references to the filter's strings and pair each one with the column it
    // restricts.
    const struct
    {
        const QString& ids;
        const char* column;
    } lists[] = {
        { filter.boardIds, "CC_Board.BoardID" },
        { filter.classIds, "CC_Class.ClassID" },
        { filter.subjectIds, "CC_Subject.SubjectID" },
        { filter.chapterIds, "CC_Chapter.ChapterID" },
        { filter.topicIds, "CC_Topic.TopicID" },
    };
    // A list of blanks only is skipped, so it adds no condition for that level.
    for (const auto& l : lists)
        if (!l.ids.trimmed().isEmpty())
            where << QStringLiteral("%1 IN (%2)").arg(QLatin1String(l.column), checkedIds(l.ids));
    // A normal user counts only the subjects he may see, whatever he selected.
    if (const SubjectLimit limit = UserRights::subjectLimit(); !limit.every)
        where << QStringLiteral("CC_Subject.SubjectID IN (%1)").arg(limit.idList());
    // The user id is bound, not spliced. Its value is pushed before any date values, matching the
    // order of the placeholders.
    if (!filter.userId.isEmpty()) {
        where << QStringLiteral("CC_Operator.OperatorId = ?");
        params << filter.userId;
    }
    // With the date filter on but neither date kind ticked, no date condition is added.
    if (filter.dateFilter && (filter.insertedDate || filter.modifiedDate)) {
        const QString lower = modUtility::DbDate(filter.from);
        // The upper bound is the day after To and is compared with <, so the whole To day counts.
        // From the 1st to the 3rd gives ">= 1st AND < 4th".
        const QString upper = modUtility::DbDate(filter.to.addDays(1));
        QStringList dates;
        if (filter.insertedDate) {
            dates << QStringLiteral("(CC_Question.InsertedDate >= ? AND CC_Question.InsertedDate < ?)");
            params << lower << upper;
        }
        if (filter.modifiedDate) {
            dates << QStringLiteral("(CC_Question.LastUpdateDate >= ? AND CC_Question.LastUpdateDate < ?)");
            params << lower << upper;
        }
        where << QStringLiteral("(") + dates.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    // An unrestricted user with no filters gets no WHERE clause at all.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!groups.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    return sql;
}

// Performs the same closed-connection check as the approval store and raises the same error.
SummaryResult clsQuestionBankSummary::count(const SummaryFilter& filter)
{
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
    QVariantList params;
    const QString sql = statement(filter, params);
    db::Statement st(*DBConnection, sql);
    st.bindAll(params);
    SummaryResult result;
    // The headings are read before stepping, so `fields` is filled even when no rows come back.
    for (int i = 0; i < st.columnCount(); ++i)
        result.fields << st.columnName(i);
    while (st.step()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            row << (v.isNull() ? QString() : v.toString().trimmed());
        }
        result.rows << row;
    }
    return result;
}
