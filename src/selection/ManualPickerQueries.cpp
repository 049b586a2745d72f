/*
 * Reads the manual picker's data through the shared database connection, which connection() checks
 * is open before every query. Question rows use one fixed column list and join (kRowColumns,
 * kRowTables), so rowOf reads the same twelve positions for the filtered load, the number search
 * and a stored test's questions, which adds its section as a thirteenth column. Id lists from
 * callers are spliced into SQL text only after checkedIds accepts them, while single values go
 * through bound parameters. The remaining functions are single lookups: durations, courses, group
 * members, a question's recent tests and a type name.
 */
#include "selection/ManualPickerQueries.h"

#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/TimeStamps.h"
#include "platform/Database.h"
#include "richcontent/modHTML.h"

#include <QStringList>

using namespace modMainModule;

namespace selection {

namespace {

// The columns every question row is read with, from the subject, chapter and question tables.
const QString kRowColumns = QStringLiteral(
    "SELECT CC_Subject.SubjectID, CC_Subject.SubjectName, CC_Chapter.ChapterNumber, CC_Question.QuestionLevelID, "
    "CC_Question.QuestionTypeID, CC_Question.QuestionText, CC_Question.QuestionID, CC_Question.Marks, "
    "CC_Question.GroupID, CC_Question.ChapterID, CC_QuestionType.QuestionTypeName, "
    "(SELECT QuestionYear FROM CC_QuestionYear WHERE CC_QuestionYear.QuestionID = CC_Question.QuestionID "
    "ORDER BY QuestionYearID LIMIT 1) AS FirstYear");
const QString kRowTables
    = QStringLiteral(" FROM CC_Subject INNER JOIN CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID "
                     "INNER JOIN CC_Question ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                     "LEFT JOIN CC_QuestionType ON CC_QuestionType.QuestionTypeID = CC_Question.QuestionTypeID");

// Every query goes through here, so a missing or closed connection surfaces as std::runtime_error
// from the calling function instead of a failed statement.
db::Connection& connection()
{
    if (!DBConnection || !DBConnection->isOpen())
        throw std::runtime_error("The database is not open.");
    return *DBConnection;
}

// A list from our own lists or the signed-in user's rights: spliced only when it is ids.
QString checkedIds(const QString& ids)
{
    // Anything db::isIdList rejects comes back empty, and callers decide what empty means: most
    // drop their clause, while the chapter/topic pair in LoadAvailableQuestions and the subject
    // bound in SearchQuestion return no rows.
    const QString t = ids.trimmed();
    return db::isIdList(t) ? t : QString();
}

QString text(const QVariant& v)
{
    // A null column reads as an empty string.
    return v.isNull() ? QString() : v.toString();
}

PickedQuestion rowOf(const db::Statement& st)
{
    // Positions follow kRowColumns: position 0 (SubjectID) is not read, and 11 is the year with
    // the lowest QuestionYearID, empty when the question has none.
    PickedQuestion q;
    q.subjectName = text(st.value(1));
    // A chapter with no number shows "0" instead of an empty cell.
    q.chapterNumber = st.value(2).isNull() ? QStringLiteral("0") : text(st.value(2));
    q.level = st.value(3).toInt();
    q.typeId = st.value(4).toLongLong();
    // The stored text is decoded first, and both the cell text and the font name are taken from
    // the decoded HTML; the cell text falls back to "Contains image..." when stripping tags leaves
    // only whitespace.
    const QString html = DecryptText(text(st.value(5)), 1);
    q.text = questionCellText(html, modHTML::StripHTMLTags(html));
    q.textFont = legacyFontOf(html);
    q.id = st.value(6).toLongLong();
    q.marks = st.value(7).toDouble();
    q.groupId = st.value(8).toLongLong();
    q.chapterId = st.value(9).toLongLong();
    q.typeName = text(st.value(10));
    q.years = text(st.value(11));
    return q;
}

// Binds params in order to the ? markers, so callers must append parameters in the same order
// their markers appear in sql.
QList<PickedQuestion> rowsOf(const QString& sql, const QVariantList& params = {})
{
    QList<PickedQuestion> rows;
    db::Statement st(connection(), sql);
    st.bindAll(params);
    while (st.step())
        rows << rowOf(st);
    return rows;
}

} // namespace

QList<PickedQuestion> LoadAvailableQuestions(const AvailableFilter& f)
{
    // Chapters and topics are the only clauses that can start the WHERE text; with neither valid
    // the later AND clauses have nothing to follow, so no query runs.
    const QString chapters = checkedIds(f.chapterIds);
    const QString topics = checkedIds(f.topicIds);
    if (chapters.isEmpty() && topics.isEmpty())
        return {};
    QString where;
    QVariantList params;
    if (!chapters.isEmpty())
        where += QStringLiteral(" CC_Question.ChapterID IN (") + chapters + QStringLiteral(") ");
    // With both lists valid they are ANDed, so a question must lie in one of the chapters and one
    // of the topics; with only topics this clause starts the WHERE text without AND.
    if (!topics.isEmpty())
        where += (chapters.isEmpty() ? QString() : QStringLiteral(" AND")) + QStringLiteral(" CC_Question.TopicID IN (")
            + topics + QStringLiteral(") ");
    // Parameters are appended in the order their ? markers are added: type first, then question
    // id.
    if (f.typeId > 0) {
        where += QStringLiteral(" AND CC_Question.QuestionTypeID = ?");
        params << f.typeId;
    }
    const QString levels = checkedIds(f.levels);
    if (!levels.isEmpty())
        where += QStringLiteral(" AND CC_Question.QuestionLevelID IN (") + levels + QLatin1Char(')');
    // Chosen ids and ids used by earlier tests are two separate NOT IN clauses; an invalid list
    // only drops its own clause.
    const QString selected = checkedIds(f.selectedIds);
    if (!selected.isEmpty())
        where += QStringLiteral(" AND CC_Question.QuestionID NOT IN (") + selected + QLatin1Char(')');
    const QString excluded = checkedIds(f.excludedIds);
    if (!excluded.isEmpty())
        where += QStringLiteral(" AND CC_Question.QuestionID NOT IN (") + excluded + QLatin1Char(')');
    if (f.questionId > 0) {
        where += QStringLiteral(" AND CC_Question.QuestionID = ?");
        params << f.questionId;
    }
    where += QStringLiteral(" AND CC_Question.IsApproved <> 0");
    // With comprehension on, rows sort by subject, chapter number, group and id, so the members of
    // one group come out next to each other within a chapter.
    QString order = QStringLiteral(" ORDER BY CC_Subject.SubjectID, CC_Chapter.ChapterNumber");
    if (f.comprehension)
        order += QStringLiteral(", CC_Question.GroupID, CC_Question.QuestionID");
    else
        order += QStringLiteral(", CC_Question.QuestionID");
    return rowsOf(kRowColumns + kRowTables + QStringLiteral(" WHERE") + where + order, params);
}

QList<PickedQuestion> SearchQuestion(qint64 questionId, const QString& selectedIds)
{
    // Ids of 0 or below never reach the database.
    if (questionId <= 0)
        return {};
    QString sql = kRowColumns + kRowTables
        + QStringLiteral(" WHERE CC_Question.QuestionID = ? AND CC_Question.IsApproved <> 0");
    const QString selected = checkedIds(selectedIds);
    if (!selected.isEmpty())
        sql += QStringLiteral(" AND CC_Question.QuestionID NOT IN (") + selected + QLatin1Char(')');
    // The user's subjects bound the search as they bound the lists: "" is every subject.
    if (!AllowedSubjectIds.trimmed().isEmpty()) {
        // A non-empty rights list that fails the id check yields no rows instead of an unbounded
        // search.
        const QString allowed = checkedIds(AllowedSubjectIds);
        if (allowed.isEmpty())
            return {};
        sql += QStringLiteral(" AND CC_Subject.SubjectID IN (") + allowed + QLatin1Char(')');
    }
    // The single ? is the question id; the NOT IN and subject lists are spliced text.
    return rowsOf(sql, { questionId });
}

QList<PickedQuestion> LoadTestQuestions(qint64 customTestId)
{
    QList<PickedQuestion> rows;
    // SectionName follows the twelve shared columns, so it is read at position 12; rows come in
    // the test's own row-id order.
    db::Statement st(connection(),
        kRowColumns + QStringLiteral(", T_CustomTestQues.SectionName") + kRowTables
            + QStringLiteral(" INNER JOIN T_CustomTestQues ON T_CustomTestQues.QuestionID = CC_Question.QuestionID "
                             "WHERE T_CustomTestQues.CustomTestID = ? ORDER BY T_CustomTestQues.ID"));
    st.bind(1, customTestId);
    while (st.step()) {
        PickedQuestion q = rowOf(st);
        // Sections are trimmed, and a null section becomes empty.
        q.section = text(st.value(12)).trimmed();
        rows << q;
    }
    return rows;
}

double StoredTestDuration(qint64 customTestId)
{
    return connection()
        .scalar(QStringLiteral("SELECT Duration FROM T_CustomTest WHERE CustomTestID = ?"), { customTestId })
        .toDouble();
}

QList<TestCourse> TestCourses(qint64 customTestId)
{
    QList<TestCourse> out;
    // One entry per T_CustomTestSubject row in that table's id order; the inner joins drop a
    // subject whose class or board row is missing.
    db::Statement st(connection(),
        QStringLiteral("SELECT CC_Board.BoardID, CC_Class.ClassID, T_CustomTestSubject.SubjectID FROM T_CustomTest "
                       "INNER JOIN T_CustomTestSubject ON T_CustomTest.CustomTestID = T_CustomTestSubject.CustomTestID "
                       "INNER JOIN CC_Subject ON T_CustomTestSubject.SubjectID = CC_Subject.SubjectID "
                       "INNER JOIN CC_Class ON CC_Class.ClassID = CC_Subject.ClassID "
                       "INNER JOIN CC_Board ON CC_Board.BoardID = CC_Class.BoardID "
                       "WHERE T_CustomTest.CustomTestID = ? ORDER BY T_CustomTestSubject.TcustomSubjectID"));
    st.bind(1, customTestId);
    while (st.step())
        out << TestCourse { st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toLongLong() };
    return out;
}

QString QuestionHistory(qint64 questionId)
{
    QStringList tests;
    // LIMIT 5 applies before unnamed tests are skipped below, so fewer than five names can come
    // back; ties on date go to the higher test id.
    db::Statement st(connection(),
        QStringLiteral("SELECT T.CustomTestName AS TN, T.LastUpdateDate AS TD FROM T_CustomTest AS T "
                       "INNER JOIN T_CustomTestQues AS Q ON T.CustomTestID = Q.CustomTestID WHERE Q.QuestionID = ? "
                       "ORDER BY T.LastUpdateDate DESC, T.CustomTestID DESC LIMIT 5"));
    st.bind(1, questionId);
    while (st.step()) {
        const QString name = text(st.value(0));
        if (name.isEmpty())
            continue;
        // A date that does not parse leaves empty parentheses, e.g. "Unit Test()".
        const QDateTime date = modUtility::ParseStoredDate(text(st.value(1)));
        tests << name + QLatin1Char('(') + (date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString())
                + QLatin1Char(')');
    }
    return tests.join(QStringLiteral(", "));
}

qint64 GroupOfQuestion(qint64 questionId)
{
    // A null GroupId reads as 0, which GroupMembers treats as no group.
    return connection()
        .scalar(QStringLiteral("SELECT GroupId FROM CC_Question WHERE QuestionID = ?"), { questionId })
        .toLongLong();
}

QList<qint64> GroupMembers(qint64 groupId)
{
    QList<qint64> ids;
    // Group 0 means no group and is never looked up; any other group's list includes the question
    // it was found from.
    if (groupId == 0)
        return ids;
    db::Statement st(
        connection(), QStringLiteral("SELECT QuestionID FROM CC_Question WHERE GroupId = ? ORDER BY QuestionID"));
    st.bind(1, groupId);
    while (st.step())
        ids << st.value(0).toLongLong();
    return ids;
}

double QuestionsDuration(const QList<qint64>& questionIds)
{
    double total = 0;
    // One statement is prepared and reset for each id; an id with no row adds nothing, and a null
    // Duration adds 0.
    db::Statement st(connection(), QStringLiteral("SELECT Duration FROM CC_Question WHERE QuestionID = ?"));
    for (qint64 id : questionIds) {
        st.reset();
        st.bind(1, id);
        if (st.step())
            total += st.value(0).toDouble();
    }
    return total;
}

QString QuestionTypeName(qint64 typeId)
{
    // A null result gives an empty name.
    return text(connection().scalar(
        QStringLiteral("SELECT QuestionTypeName FROM CC_QuestionType WHERE QuestionTypeID = ?"), { typeId }));
}

} // namespace selection
