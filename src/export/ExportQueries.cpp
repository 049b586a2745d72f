/*
 * Runs the read-only queries of the question export on the shared connection. They cover chapter
 * and topic lists with question counts, question rows for a chapter, answers, flash cards, years,
 * content-picture paths and custom-test summaries. Counts and question lists share three
 * conditions. approval chooses approved or unapproved questions, typeCondition adds an optional
 * question-type filter, and inList builds the chapter or topic id list that is placed straight
 * into the SQL text. Each function runs its own statements and copies the rows into plain structs.
 */
#include "export/ExportQueries.h"

#include "core/IdList.h"
#include "core/SharedConnection.h"
#include "platform/Database.h"

#include <QHash>
#include <cmath>

namespace exportdata {

namespace {

db::Connection& connection()
{
    return modMainModule::SharedConnection();
}

// The approval condition on CC_Question: a Null approval matches neither side.
QString approval(bool unapproved)
{
    return unapproved ? QStringLiteral("IsApproved = 0") : QStringLiteral("IsApproved <> 0");
}

// The id list of checked ids for an IN (...) clause; "0" for none, which matches no record.
QString inList(const QList<qint64>& ids)
{
    // The ids are written into the statement text, not bound as parameters, so they go through
    // core::joinIds.
    return ids.isEmpty() ? QStringLiteral("0") : core::joinIds(ids);
}

// A list statement's rows (id, name) with the counts of a grouped statement (id, count).
struct Grouped
{
    QString sql;
    QVariantList params;
};
// The grouped counts are read first into a hash, then the list rows are read in their own order. A
// row with no questions gets count 0. For example, counts {5: 3} and list rows 5 and 6 give counts
// 3 and 0. Names are trimmed.
QList<CountedRow> countedRows(const Grouped& list, const Grouped& counts)
{
    QHash<qint64, qint64> countOf;
    {
        db::Statement st(connection(), counts.sql);
        st.bindAll(counts.params);
        while (st.step())
            countOf.insert(st.value(0).toLongLong(), st.value(1).toLongLong());
    }
    QList<CountedRow> rows;
    db::Statement st(connection(), list.sql);
    st.bindAll(list.params);
    while (st.step()) {
        const qint64 id = st.value(0).toLongLong();
        rows.append({ id, st.value(1).toString().trimmed(), countOf.value(id, 0) });
    }
    return rows;
}

// " AND QuestionTypeID = ?" with its value, when a type is chosen.
QString typeCondition(qint64 questionTypeId, QVariantList& params)
{
    // A type id of 0 means any type: no condition and no parameter. Otherwise the value is
    // appended to params, so callers must build the condition after every earlier "?" has its
    // value.
    if (questionTypeId == 0)
        return {};
    params << questionTypeId;
    return QStringLiteral(" AND QuestionTypeID = ?");
}

qint64 countWhere(const QString& column, qint64 id, const CountFilter& filter)
{
    QVariantList params { id };
    // column is placed straight into the text; it is only ever given fixed names from
    // chapterQuestionCount and topicQuestionCount.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE %1 = ? AND %2")
                            .arg(column, approval(filter.unapproved))
        + typeCondition(filter.questionTypeId, params);
    const QVariant n = connection().scalar(sql, params);
    return n.isNull() ? 0 : n.toLongLong();
}

} // namespace

QList<CountedRow> chapters(qint64 subjectId, const CountFilter& filter)
{
    // The params start with subjectId for the subquery's "?", and typeCondition then adds the type
    // after it, in placeholder order.
    Grouped counts { QString(), { subjectId } };
    counts.sql = QStringLiteral("SELECT ChapterID, COUNT(*) FROM CC_Question WHERE ChapterID IN "
                                "(SELECT ChapterID FROM CC_Chapter WHERE SubjectID = ?) AND ")
        + approval(filter.unapproved) + typeCondition(filter.questionTypeId, counts.params)
        + QStringLiteral(" GROUP BY ChapterID");
    // Chapters are listed by ChapterNumber; ChapterID breaks ties.
    const Grouped list { QStringLiteral("SELECT ChapterID, ChapterName FROM CC_Chapter WHERE SubjectID = ?"
                                        " ORDER BY ChapterNumber, ChapterID"),
        { subjectId } };
    return countedRows(list, counts);
}

QList<CountedRow> topics(const QList<qint64>& chapterIds, const CountFilter& filter)
{
    const QString chapters = inList(chapterIds);
    Grouped counts;
    // The chapter ids are placed into the text, so the only bound parameter is the optional type.
    counts.sql = QStringLiteral("SELECT TopicID, COUNT(*) FROM CC_Question WHERE TopicID IN "
                                "(SELECT TopicID FROM CC_Topic WHERE ChapterID IN (%1)) AND ")
                     .arg(chapters)
        + approval(filter.unapproved) + typeCondition(filter.questionTypeId, counts.params)
        + QStringLiteral(" GROUP BY TopicID");
    const Grouped list {
        QStringLiteral("SELECT TopicID, TopicName FROM CC_Topic WHERE ChapterID IN (%1) ORDER BY TopicNo, TopicID")
            .arg(chapters),
        {}
    };
    return countedRows(list, counts);
}

qint64 chapterQuestionCount(qint64 chapterId, const CountFilter& filter)
{
    return countWhere(QStringLiteral("ChapterID"), chapterId, filter);
}

qint64 topicQuestionCount(qint64 topicId, const CountFilter& filter)
{
    return countWhere(QStringLiteral("TopicID"), topicId, filter);
}

QList<QuestionRow> chapterQuestions(qint64 chapterId, const ExportChoices& choices)
{
    QString sql = QStringLiteral(
        "SELECT QuestionID, QuestionTypeID, GroupId, QuestionText, Hint, Explanation, Marks,"
        " (SELECT QuestionTypeName FROM CC_QuestionType CQT WHERE CQT.QuestionTypeID = CQ.QuestionTypeID),"
        " ChapterID, TopicID, QuestionLevelID, Duration, SubQuestionTypeId"
        " FROM CC_Question CQ WHERE ChapterID = ?");
    QVariantList params { chapterId };
    // An empty topic list means every topic of the chapter; otherwise only the listed topics are
    // returned.
    if (!choices.topicIds.isEmpty())
        sql += QStringLiteral(" AND TopicID IN (%1)").arg(core::joinIds(choices.topicIds));
    sql += typeCondition(choices.questionTypeId, params);
    sql += QStringLiteral(" AND ") + approval(choices.unapproved) + QStringLiteral(" ORDER BY QuestionID, GroupId");

    QList<QuestionRow> rows;
    db::Statement st(connection(), sql);
    st.bindAll(params);
    while (st.step()) {
        QuestionRow q;
        q.questionId = st.value(0).toLongLong();
        q.questionTypeId = st.value(1).toLongLong();
        q.groupId = qint32(st.value(2).toLongLong());
        q.questionText = st.value(3).toString();
        q.hint = st.value(4).toString();
        q.explanation = st.value(5).toString();
        q.marks = st.value(6);
        q.questionTypeName = st.value(7).toString();
        q.chapterId = st.value(8).toLongLong();
        // TopicID, QuestionLevelID and Duration stay QVariant, so a Null in the database stays
        // Null for the caller.
        q.topicId = st.value(9);
        q.levelId = st.value(10);
        q.duration = st.value(11);
        q.subQuestionTypeId = st.value(12).toLongLong();
        rows.append(q);
    }
    return rows;
}

std::optional<ChapterHeading> chapterHeading(qint64 chapterId)
{
    db::Statement st(
        connection(), QStringLiteral("SELECT ChapterNumber, ChapterName FROM CC_Chapter WHERE ChapterID = ?"));
    st.bind(1, chapterId);
    if (!st.step())
        return std::nullopt;
    // Both fields are read as text, so a numeric ChapterNumber arrives as its string form.
    return ChapterHeading { st.value(0).toString(), st.value(1).toString() };
}

QString passageText(qint64 groupId)
{
    return connection()
        .scalar(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { groupId })
        .toString();
}

QList<AnswerRow> answers(qint64 questionId)
{
    db::Statement st(connection(),
        QStringLiteral("SELECT AnswerID, AnswerText, IsCorrect, CorrectSequence FROM CC_Answer"
                       " WHERE QuestionID = ? ORDER BY AnswerID"));
    st.bind(1, questionId);
    QList<AnswerRow> rows;
    while (st.step())
        rows.append(
            { st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toLongLong(), st.value(3).toLongLong() });
    return rows;
}

// One statement covers the whole chapter. Answers are grouped by QuestionID, each list in AnswerID
// order, and a question without answers has no key.
QHash<qint64, QList<AnswerRow>> chapterAnswers(qint64 chapterId)
{
    db::Statement st(connection(),
        QStringLiteral("SELECT QuestionID, AnswerID, AnswerText, IsCorrect, CorrectSequence FROM CC_Answer"
                       " WHERE QuestionID IN (SELECT QuestionID FROM CC_Question WHERE ChapterID = ?)"
                       " ORDER BY QuestionID, AnswerID"));
    st.bind(1, chapterId);
    QHash<qint64, QList<AnswerRow>> rows;
    while (st.step())
        rows[st.value(0).toLongLong()].append(
            { st.value(1).toLongLong(), st.value(2).toString(), st.value(3).toLongLong(), st.value(4).toLongLong() });
    return rows;
}

namespace {

qint64 wholeNumber(const QVariant& v)
{
    // Null becomes 0. Other values are rounded to the nearest whole number under the current
    // rounding mode; under the default mode 3.0 gives 3 and 2.5 gives 2.
    return v.isNull() ? 0 : qint64(std::nearbyint(v.toDouble()));
}

} // namespace

// Unlike chapterQuestions, this applies no approval, type or topic filter. The level name comes
// from a subquery, so a question without a level gets an empty name.
QList<PlainQuestion> everyChapterQuestion(qint64 chapterId)
{
    db::Statement st(connection(),
        QStringLiteral(
            "SELECT QuestionID, QuestionTypeID, GroupId, QuestionText, Hint, Explanation, Marks,"
            " (SELECT QuestionTypeName FROM CC_QuestionType CQT WHERE CQT.QuestionTypeID = CQ.QuestionTypeID),"
            " (SELECT QuestionLevelName FROM CC_QuestionLevel L WHERE L.QuestionLevelID = CQ.QuestionLevelID)"
            " FROM CC_Question CQ WHERE ChapterID = ? ORDER BY QuestionID"));
    st.bind(1, chapterId);
    QList<PlainQuestion> rows;
    while (st.step()) {
        PlainQuestion q;
        q.row.questionId = st.value(0).toLongLong();
        q.row.questionTypeId = st.value(1).toLongLong();
        q.row.groupId = qint32(st.value(2).toLongLong());
        q.row.questionText = st.value(3).toString();
        q.row.hint = st.value(4).toString();
        q.row.explanation = st.value(5).toString();
        q.row.marks = st.value(6);
        q.row.questionTypeName = st.value(7).toString();
        // chapterId is taken from the argument because the statement does not select the column.
        q.row.chapterId = chapterId;
        q.levelName = st.value(8).toString();
        rows.append(q);
    }
    return rows;
}

QStringList flashCards(qint64 chapterId)
{
    db::Statement st(connection(),
        QStringLiteral("SELECT FlashCardText FROM CC_FlashCard WHERE ChapterID = ? ORDER BY Sequence, FlashCardID"));
    st.bind(1, chapterId);
    QStringList cards;
    while (st.step())
        cards << st.value(0).toString();
    return cards;
}

QStringList questionYears(qint64 questionId)
{
    db::Statement st(connection(),
        QStringLiteral("SELECT QuestionYear FROM CC_QuestionYear WHERE QuestionID = ? ORDER BY QuestionYearID"));
    st.bind(1, questionId);
    QStringList years;
    while (st.step())
        years << st.value(0).toString();
    return years;
}

std::optional<QString> contentImagePath(qint64 contentImageId)
{
    db::Statement st(connection(), QStringLiteral("SELECT ImagePath FROM CC_ContentImage WHERE ContentImageID = ?"));
    st.bind(1, contentImageId);
    if (!st.step())
        return std::nullopt;
    return st.value(0).toString();
}

QList<TestSummaryRow> testSummary(qint64 customTestId, const QList<qint64>& chapterIds)
{
    // Each row repeats the test's TotalMarks through the join. An empty chapterIds list gives "0",
    // which matches no question, so the result is empty.
    db::Statement st(connection(),
        QStringLiteral("SELECT T.TotalMarks, Q.Marks, Q.QuestionText FROM T_CustomTest T"
                       " INNER JOIN T_CustomTestQues TQ ON T.CustomTestID = TQ.CustomTestID"
                       " INNER JOIN CC_Question Q ON TQ.QuestionID = Q.QuestionID"
                       " WHERE T.CustomTestID = ? AND Q.ChapterID IN (%1) ORDER BY TQ.ID")
            .arg(inList(chapterIds)));
    st.bind(1, customTestId);
    QList<TestSummaryRow> rows;
    while (st.step())
        rows.append({ st.value(0), st.value(1), st.value(2).toString() });
    return rows;
}

qint64 chapterNumber(qint64 chapterId)
{
    return wholeNumber(
        connection().scalar(QStringLiteral("SELECT ChapterNumber FROM CC_Chapter WHERE ChapterID = ?"), { chapterId }));
}

qint64 topicNumber(qint64 topicId)
{
    return wholeNumber(
        connection().scalar(QStringLiteral("SELECT TopicNo FROM CC_Topic WHERE TopicID = ?"), { topicId }));
}

} // namespace exportdata
