/*
 * Reads the question bank for the selection and picking windows: full question rows for manual
 * picking, a stored test's questions, subjects and duration, a question's history, group, duration
 * and preview, and counts of approved questions per chapter, topic or subject for each question
 * type and mark value. Every query runs on the shared global connection and throws when it is
 * closed. Id lists are spliced into the SQL text only after core::isIdList accepts them, and a
 * rejected list becomes empty, while single ids travel as bound parameters. The availability
 * loaders first find the types and marks the questions have, then count approved questions per
 * combination and keep only the non-empty ones.
 */
#include "selection/SelectionQueries.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionImages.h"
#include "core/QuestionKinds.h"
#include "core/Scrambler.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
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
// Subject and chapter are inner joins, so a question whose chapter or subject row is missing is
// never read; the type is a left join, so a question with an unknown type still comes back with an
// empty type name.
const QString kRowTables
    = QStringLiteral(" FROM CC_Subject INNER JOIN CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID "
                     "INNER JOIN CC_Question ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                     "LEFT JOIN CC_QuestionType ON CC_QuestionType.QuestionTypeID = CC_Question.QuestionTypeID");

// Throws std::runtime_error when the global connection is missing or closed, so every loader here
// passes that exception on rather than returning an empty result.
db::Connection& connection()
{
    if (!DBConnection || !DBConnection->isOpen())
        throw std::runtime_error("The database is not open.");
    return *DBConnection;
}

// A list from our own lists or the signed-in user's rights: spliced only when it is ids.
QString checkedIds(const QString& ids)
{
    // Only a trimmed list that core::isIdList accepts, blanks allowed, comes back; anything else
    // becomes empty, and the caller then leaves that condition out of its query.
    const QString t = ids.trimmed();
    return core::isIdList(t, core::Blanks::Allowed) ? t : QString();
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Reads the columns by their position in kRowColumns; index 11 is FirstYear, the year of the
// question's lowest QuestionYearID, which is empty when the question has no year.
PickedQuestion rowOf(const db::Statement& st)
{
    PickedQuestion q;
    q.subjectName = text(st.value(1));
    // A question whose chapter has no number reads as chapter "0".
    q.chapterNumber = st.value(2).isNull() ? QStringLiteral("0") : text(st.value(2));
    q.level = st.value(3).toInt();
    q.typeId = st.value(4).toLongLong();
    // The stored text is decrypted first; the cell text is then built from both the HTML and its
    // tag-stripped form, and the font is taken from the HTML.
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

// Binds params in order to the ? placeholders and turns each result row into a PickedQuestion.
QList<PickedQuestion> rowsOf(const QString& sql, const QVariantList& params = {})
{
    QList<PickedQuestion> rows;
    db::Statement st(connection(), sql);
    st.bindAll(params);
    while (st.step())
        rows << rowOf(st);
    return rows;
}

// The level and exclusion conditions every count and bound query adds.
QString filters(const QString& levels, const QString& excluded)
{
    // Both lists are spliced as they stand, so callers pass them through safeIds first; an empty
    // list adds no condition, and levels "1,2" with no exclusions give " AND QuestionLevelID IN
    // (1,2)".
    QString s;
    if (!levels.isEmpty())
        s += QStringLiteral(" AND QuestionLevelID IN (") + levels + QLatin1Char(')');
    if (!excluded.isEmpty())
        s += QStringLiteral(" AND QuestionID NOT IN (") + excluded + QLatin1Char(')');
    return s;
}

// An id list from outside that cannot be spliced as it stands reads as no list.
QString safeIds(const QString& ids)
{
    const QString t = ids.trimmed();
    return core::isIdList(t, core::Blanks::Allowed) ? t : QString();
}

struct TypeName
{
    QString id, name;
};

// The question types and mark values the questions of the chapters have (any approval): they bound
// the combinations a grid can offer.
void typesAndMarks(const QString& chapters, const QString& f, QList<TypeName>& types, QStringList& marks)
{
    // Both queries apply the level and exclusion filter f but not approval; the types come back
    // ordered by type id and the marks as distinct non-null values in ascending order.
    for (const QVariantList& r :
        queryRows(QStringLiteral("SELECT DISTINCT CC_Question.QuestionTypeID, CC_QuestionType.QuestionTypeName FROM "
                                 "CC_QuestionType INNER JOIN CC_Question ON CC_QuestionType.QuestionTypeID = "
                                 "CC_Question.QuestionTypeID WHERE CC_Question.ChapterID IN (")
            + chapters + QLatin1Char(')') + f + QStringLiteral(" ORDER BY CC_Question.QuestionTypeID")))
        types << TypeName { fieldText(r.at(0)), fieldText(r.at(1)) };
    for (const QVariantList& r : queryRows(QStringLiteral("SELECT DISTINCT Marks FROM CC_Question WHERE ChapterID IN (")
             + chapters + QLatin1Char(')') + f + QStringLiteral(" AND Marks IS NOT NULL ORDER BY Marks")))
        marks << fieldText(r.at(0));
}

// Approved questions per (type, marks) of the questions the condition selects.
QHash<QString, qint64> countsBy(const QString& where, const QVariantList& params, const QString& f)
{
    // Each key is the type id and the marks text joined by '|'. Callers look counts up with the
    // same key built from typesAndMarks, and a combination that is missing from the hash reads as
    // 0 and is skipped.
    QHash<QString, qint64> out;
    for (const QVariantList& r : queryRows(QStringLiteral("SELECT QuestionTypeID, Marks, COUNT(QuestionID) FROM "
                                                          "CC_Question WHERE ")
                 + where + QStringLiteral(" AND IsApproved <> 0") + f
                 + QStringLiteral(" GROUP BY QuestionTypeID, Marks"),
             params))
        out.insert(fieldText(r.at(0)) + QLatin1Char('|') + fieldText(r.at(1)), r.at(2).toLongLong());
    return out;
}

} // namespace

QList<PickedQuestion> LoadAvailableQuestions(const AvailableFilter& f)
{
    // Nothing is loaded unless the chapters or the topics pass the id check, so the query always
    // has a chapter or topic scope.
    const QString chapters = checkedIds(f.chapterIds);
    const QString topics = checkedIds(f.topicIds);
    if (chapters.isEmpty() && topics.isEmpty())
        return {};
    QString where;
    QVariantList params;
    if (!chapters.isEmpty())
        where += QStringLiteral(" CC_Question.ChapterID IN (") + chapters + QStringLiteral(") ");
    // With both lists a question must be in the chapters and in the topics; the AND is written
    // only when a chapter condition comes before it.
    if (!topics.isEmpty())
        where += (chapters.isEmpty() ? QString() : QStringLiteral(" AND")) + QStringLiteral(" CC_Question.TopicID IN (")
            + topics + QStringLiteral(") ");
    // The type and question ids are bound parameters, and a value of zero or less leaves its
    // condition out.
    if (f.typeId > 0) {
        where += QStringLiteral(" AND CC_Question.QuestionTypeID = ?");
        params << f.typeId;
    }
    const QString levels = checkedIds(f.levels);
    if (!levels.isEmpty())
        where += QStringLiteral(" AND CC_Question.QuestionLevelID IN (") + levels + QLatin1Char(')');
    // Questions already picked and questions from excluded tests are both removed, and either list
    // may be empty.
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
    // In comprehension order a group's questions stay together by GroupID before falling back to
    // question id; otherwise rows run by question id within each subject and chapter.
    QString order = QStringLiteral(" ORDER BY CC_Subject.SubjectID, CC_Chapter.ChapterNumber");
    if (f.comprehension)
        order += QStringLiteral(", CC_Question.GroupID, CC_Question.QuestionID");
    else
        order += QStringLiteral(", CC_Question.QuestionID");
    // Each condition starts with a space, so the text joins straight after " WHERE" whichever
    // condition comes first.
    return rowsOf(kRowColumns + kRowTables + QStringLiteral(" WHERE") + where + order, params);
}

QList<PickedQuestion> SearchQuestion(qint64 questionId, const QString& selectedIds)
{
    // A non-positive id finds nothing and the database is not touched.
    if (questionId <= 0)
        return {};
    QString sql = kRowColumns + kRowTables
        + QStringLiteral(" WHERE CC_Question.QuestionID = ? AND CC_Question.IsApproved <> 0");
    const QString selected = checkedIds(selectedIds);
    if (!selected.isEmpty())
        sql += QStringLiteral(" AND CC_Question.QuestionID NOT IN (") + selected + QLatin1Char(')');
    // The user's subjects bound the search as they bound the lists: "" is every subject.
    if (const SubjectLimit limit = UserRights::subjectLimit(); !limit.every) {
        // A user limited to subjects who holds none gets no result, not an unbounded search.
        if (limit.ids.isEmpty())
            return {};
        sql += QStringLiteral(" AND CC_Subject.SubjectID IN (") + limit.idList() + QLatin1Char(')');
    }
    // The question id is the only bound parameter; the other conditions are spliced into the text.
    return rowsOf(sql, { questionId });
}

QList<PickedQuestion> LoadTestQuestions(qint64 customTestId)
{
    QList<PickedQuestion> rows;
    // SectionName follows the twelve row columns, so it is read at index 12; rows keep the order
    // they were stored in, by T_CustomTestQues.ID.
    db::Statement st(connection(),
        kRowColumns + QStringLiteral(", T_CustomTestQues.SectionName") + kRowTables
            + QStringLiteral(" INNER JOIN T_CustomTestQues ON T_CustomTestQues.QuestionID = CC_Question.QuestionID "
                             "WHERE T_CustomTestQues.CustomTestID = ? ORDER BY T_CustomTestQues.ID"));
    st.bind(1, customTestId);
    while (st.step()) {
        PickedQuestion q = rowOf(st);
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
    // Each subject of the test is followed up to its class and board; the inner joins drop a
    // subject whose class or board row is missing, and rows follow the order the subjects were
    // stored in.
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
    // Takes at most the five tests that used the question most recently, newest first, with ties
    // broken by the higher test id.
    db::Statement st(connection(),
        QStringLiteral("SELECT T.CustomTestName AS TN, T.LastUpdateDate AS TD FROM T_CustomTest AS T "
                       "INNER JOIN T_CustomTestQues AS Q ON T.CustomTestID = Q.CustomTestID WHERE Q.QuestionID = ? "
                       "ORDER BY T.LastUpdateDate DESC, T.CustomTestID DESC LIMIT 5"));
    st.bind(1, questionId);
    while (st.step()) {
        const QString name = text(st.value(0));
        // An unnamed test is skipped but still counts toward the five.
        if (name.isEmpty())
            continue;
        const QDateTime date = modUtility::ParseStoredDate(text(st.value(1)));
        // Each entry is the test name followed by its date as dd/MM/yyyy in parentheses, with
        // empty parentheses when the stored date does not parse; entries are joined with ", ".
        tests << name + QLatin1Char('(') + (date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString())
                + QLatin1Char(')');
    }
    return tests.join(QStringLiteral(", "));
}

qint64 GroupOfQuestion(qint64 questionId)
{
    // The id comes back through toLongLong, and GroupMembers treats 0 as no group.
    return connection()
        .scalar(QStringLiteral("SELECT GroupId FROM CC_Question WHERE QuestionID = ?"), { questionId })
        .toLongLong();
}

QList<qint64> GroupMembers(qint64 groupId)
{
    QList<qint64> ids;
    // Group 0 returns an empty list and runs no query.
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
    // One prepared statement is reused for every id, and reset clears the previous step before the
    // next bind. An id with no row adds nothing: durations 30 and 45 plus one unknown id total 75.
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
    return text(connection().scalar(
        QStringLiteral("SELECT QuestionTypeName FROM CC_QuestionType WHERE QuestionTypeID = ?"), { typeId }));
}

std::optional<QuestionPreview> LoadQuestionPreview(qint64 questionId)
{
    db::Connection& conn = connection();
    // Every text field is decrypted and its image paths rebased before it is shown; a NULL becomes
    // empty text first.
    auto readable = [](const QVariant& v) {
        return modUtility::RebaseImagePaths(DecryptText(v.isNull() ? QString() : v.toString(), 1));
    };
    QuestionPreview out;
    {
        // The inner block ends the answers statement before the question is read, and the answers
        // are ordered by AnswerID.
        db::Statement st(
            conn, QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"));
        st.bind(1, questionId);
        while (st.step())
            out.answers << readable(st.value(0));
    }
    db::Statement st(
        conn, QStringLiteral("SELECT QuestionText, Hint, GroupID, Explanation FROM CC_Question WHERE QuestionID = ?"));
    st.bind(1, questionId);
    // An unknown question id gives no preview at all, even when answers were read.
    if (!st.step())
        return std::nullopt;
    out.question = readable(st.value(0));
    out.hint = readable(st.value(1));
    out.explanation = readable(st.value(3));
    const qint64 group = st.value(2).toLongLong();
    if (group > 0) {
        // A comprehension question shows its passage first.
        const QString passage = readable(conn.scalar(
            QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { group }));
        // Only the bodies of the two HTML texts are kept and they are joined with a line break, so
        // the result holds a single body.
        out.question
            = modUtility::GetHTMLBody(passage) + QStringLiteral("\r\n<BR>") + modUtility::GetHTMLBody(out.question);
    }
    return out;
}

// --- the selection dialogs ----------------------------------------------------------------------

QString fieldText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QList<QVariantList> queryRows(const QString& sql, const QVariantList& params)
{
    // Each row is copied column by column as raw QVariants, so callers index by the position in
    // their own SELECT.
    QList<QVariantList> out;
    db::Statement st(connection(), sql);
    st.bindAll(params);
    while (st.step()) {
        QVariantList r;
        for (int i = 0; i < st.columnCount(); ++i)
            r << st.value(i);
        out << r;
    }
    return out;
}

QList<AvailabilityRow> LoadChapterAvailability(
    const QString& chapterIds, const QString& levels, const QString& excluded)
{
    // The level and exclusion filter is built once and applied alike to the bounds and to every
    // per-chapter count.
    const QString f = filters(safeIds(levels), safeIds(excluded));
    const QList<QVariantList> chapters
        = queryRows(QStringLiteral("SELECT ChapterID, ChapterNumber, ChapterName FROM CC_Chapter WHERE ChapterID IN (")
            + safeIds(chapterIds) + QStringLiteral(") ORDER BY ChapterID"));
    QStringList ids;
    for (const QVariantList& ch : chapters)
        ids << fieldText(ch.at(0));
    QList<TypeName> types;
    QStringList marks;
    typesAndMarks(ids.join(QLatin1Char(',')), f, types, marks);

    QList<AvailabilityRow> rows;
    // With no type or no mark value there is no combination to offer, so no count query runs.
    if (types.isEmpty() || marks.isEmpty())
        return rows;
    // Rows come out by chapter id, then type id, then ascending marks, one for each combination
    // with at least one approved question; chapter 12 with three approved questions of type 2 at 1
    // mark gives one row whose available is "3".
    for (const QVariantList& ch : chapters) {
        const QHash<QString, qint64> counts = countsBy(QStringLiteral("ChapterID = ?"), { ch.at(0) }, f);
        for (const TypeName& t : types)
            for (const QString& m : marks) {
                const qint64 n = counts.value(t.id + QLatin1Char('|') + m);
                if (n <= 0)
                    continue;
                AvailabilityRow a;
                // A chapter row always sits in section "1", and both id and chapterId hold the
                // chapter.
                a.row.section = QStringLiteral("1");
                a.row.id = a.row.chapterId = fieldText(ch.at(0));
                a.row.number = fieldText(ch.at(1));
                a.row.typeId = t.id;
                a.row.marks = m;
                a.row.available = QString::number(n);
                a.chapterName = fieldText(ch.at(2));
                a.typeName = t.name;
                rows << a;
            }
    }
    return rows;
}

QList<AvailabilityRow> LoadTopicAvailability(const QString& offered, const QString& levels, const QString& excluded)
{
    const QString f = filters(safeIds(levels), safeIds(excluded));
    const QList<QVariantList> topics = queryRows(
        QStringLiteral(
            "SELECT CC_Topic.TopicID, CC_Chapter.ChapterID, CC_Chapter.ChapterNumber, CC_Chapter.ChapterName, "
            "CC_Topic.TopicNo, CC_Topic.TopicName FROM CC_Chapter INNER JOIN CC_Topic ON "
            "CC_Chapter.ChapterID = CC_Topic.ChapterID WHERE CC_Topic.TopicID IN (")
        + safeIds(offered) + QStringLiteral(") ORDER BY CC_Topic.TopicID"));
    // Chapter ids are collected per topic, repeating when topics share a chapter; they serve only
    // to narrow the marks query.
    QStringList topicIds, chapterIds;
    for (const QVariantList& t : topics) {
        topicIds << fieldText(t.at(0));
        chapterIds << fieldText(t.at(1));
    }
    QList<TypeName> types;
    QStringList marks;
    // The bounds come from the questions of the offered topics.
    for (const QVariantList& r :
        queryRows(QStringLiteral("SELECT DISTINCT CC_Question.QuestionTypeID, CC_QuestionType.QuestionTypeName FROM "
                                 "CC_QuestionType INNER JOIN CC_Question ON CC_QuestionType.QuestionTypeID = "
                                 "CC_Question.QuestionTypeID WHERE CC_Question.TopicID IN (")
            + topicIds.join(QLatin1Char(',')) + QLatin1Char(')') + f
            + QStringLiteral(" ORDER BY CC_Question.QuestionTypeID")))
        types << TypeName { fieldText(r.at(0)), fieldText(r.at(1)) };
    // The marks are bounded by both the topics and their chapters, while the types above are
    // bounded by the topics alone.
    for (const QVariantList& r : queryRows(QStringLiteral("SELECT DISTINCT Marks FROM CC_Question WHERE TopicID IN (")
             + topicIds.join(QLatin1Char(',')) + QStringLiteral(") AND ChapterID IN (")
             + chapterIds.join(QLatin1Char(',')) + QLatin1Char(')') + f
             + QStringLiteral(" AND Marks IS NOT NULL ORDER BY Marks")))
        marks << fieldText(r.at(0));

    QList<AvailabilityRow> rows;
    if (types.isEmpty() || marks.isEmpty())
        return rows;
    for (const QVariantList& t : topics) {
        // A topic's count is its own: the chapter does not enter it.
        const QHash<QString, qint64> counts = countsBy(QStringLiteral("TopicID = ?"), { t.at(0) }, f);
        for (const TypeName& type : types)
            for (const QString& m : marks) {
                const qint64 n = counts.value(type.id + QLatin1Char('|') + m);
                if (n <= 0)
                    continue;
                AvailabilityRow a;
                // Here id is the topic and number is the chapter's number; the topic's own number
                // and name go in topicNumber and topicName.
                a.row.id = fieldText(t.at(0));
                a.row.chapterId = fieldText(t.at(1));
                a.row.number = fieldText(t.at(2));
                a.row.typeId = type.id;
                a.row.marks = m;
                a.row.available = QString::number(n);
                a.chapterName = fieldText(t.at(3));
                a.topicNumber = fieldText(t.at(4));
                a.topicName = fieldText(t.at(5));
                a.typeName = type.name;
                rows << a;
            }
    }
    return rows;
}

QList<AvailabilityRow> LoadSubjectAvailability(
    const QString& subjectIds, const QString& levels, const QString& excluded)
{
    const QString f = filters(safeIds(levels), safeIds(excluded));
    QStringList chapterIds;
    // The subjects' chapters are found first, and both the bounds and the counts work through
    // them, so a question reaches its subject only through its chapter.
    for (const QVariantList& r : queryRows(QStringLiteral("SELECT ChapterID FROM CC_Chapter WHERE SubjectID IN (")
             + safeIds(subjectIds) + QStringLiteral(") ORDER BY ChapterID")))
        chapterIds << fieldText(r.at(0));
    QList<TypeName> types;
    QStringList marks;
    typesAndMarks(chapterIds.join(QLatin1Char(',')), f, types, marks);

    QList<AvailabilityRow> rows;
    if (types.isEmpty() || marks.isEmpty())
        return rows;
    QHash<QString, QString> typeNames;
    for (const TypeName& t : types)
        typeNames.insert(t.id, t.name);
    // By question type first, then subject and mark value.
    for (const TypeName& t : types) {
        // One grouped query per type counts the approved questions of each subject and mark value;
        // rows come out by type, then subject id, then marks.
        const QList<QVariantList> found = queryRows(
            QStringLiteral(
                "SELECT CC_Subject.SubjectID, CC_Subject.SubjectName, COUNT(CC_Question.QuestionID), "
                "CC_Question.Marks FROM CC_Subject INNER JOIN CC_Chapter ON CC_Subject.SubjectID = "
                "CC_Chapter.SubjectID INNER JOIN CC_Question ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                "WHERE CC_Chapter.ChapterID IN (")
                + chapterIds.join(QLatin1Char(','))
                + QStringLiteral(") AND CC_Question.QuestionTypeID = ? AND "
                                 "CC_Question.IsApproved <> 0 AND CC_Question.Marks IS NOT NULL")
                + f
                + QStringLiteral(" GROUP BY CC_Subject.SubjectID, CC_Subject.SubjectName, CC_Question.Marks "
                                 "ORDER BY CC_Subject.SubjectID, CC_Question.Marks"),
            { t.id });
        for (const QVariantList& r : found) {
            if (r.at(2).toLongLong() <= 0)
                continue;
            AvailabilityRow a;
            a.row.id = fieldText(r.at(0));
            // For a subject row, id and number both hold the subject id.
            a.row.number = fieldText(r.at(0));
            a.row.typeId = t.id;
            a.row.marks = fieldText(r.at(3));
            a.row.available = fieldText(r.at(2));
            a.subjectName = fieldText(r.at(1));
            a.typeName = t.name;
            rows << a;
        }
    }
    return rows;
}

QString SubjectsOfOffered(SelectionKind kind, const QString& offered)
{
    // Chapters and topics are mapped to the distinct subjects they belong to; any other kind takes
    // the offered ids as subject ids and only drops repeats, so "3,5,3" gives "3,5".
    const QString ids = safeIds(offered);
    if (ids.isEmpty())
        return QString();
    QString sql;
    if (kind == SelectionKind::ChapterWise)
        sql = QStringLiteral("SELECT DISTINCT SubjectID FROM CC_Chapter WHERE ChapterID IN (") + ids
            + QStringLiteral(") ORDER BY SubjectID");
    else if (kind == SelectionKind::TopicWise)
        sql = QStringLiteral("SELECT DISTINCT CC_Chapter.SubjectID FROM CC_Topic INNER JOIN CC_Chapter ON "
                             "CC_Chapter.ChapterID = CC_Topic.ChapterID WHERE CC_Topic.TopicID IN (")
            + ids + QStringLiteral(") ORDER BY CC_Chapter.SubjectID");
    QStringList subjects;
    if (sql.isEmpty()) {
        for (const QString& s : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!subjects.contains(s.trimmed()))
                subjects << s.trimmed();
    } else {
        for (const QVariantList& r : queryRows(sql))
            if (!subjects.contains(fieldText(r.at(0))))
                subjects << fieldText(r.at(0));
    }
    // An empty entry, such as a NULL subject id read as empty text, is dropped before the join.
    subjects.removeAll(QString());
    return subjects.join(QLatin1Char(','));
}

// --- the question-type-wise dialog -----------------------------------------------------------------

QList<QVariantList> TypeWiseAvailability(const QString& chapterIds)
{
    // An empty or rejected list returns no rows without running a query.
    const QString ids = safeIds(chapterIds);
    if (ids.isEmpty())
        return {};
    // Comprehension types are left out by comparing QuestionTypeID1, with NULL read as 0, against
    // the comprehension kind. The columns are type name, level name, marks, count, type id and
    // level id, grouped per type, level and marks.
    return queryRows(
        QStringLiteral("SELECT t.QuestionTypeName, l.QuestionLevelName, q.Marks, COUNT(q.QuestionID), "
                       "q.QuestionTypeID, q.QuestionLevelID "
                       "FROM CC_Question q INNER JOIN CC_QuestionType t ON t.QuestionTypeID = q.QuestionTypeID "
                       "INNER JOIN CC_QuestionLevel l ON l.QuestionLevelID = q.QuestionLevelID "
                       "WHERE q.ChapterID IN (%1) AND IFNULL(t.QuestionTypeID1, 0) <> %2 "
                       "AND q.QuestionID > 0 AND q.IsApproved <> 0 "
                       "GROUP BY q.QuestionTypeID, t.QuestionTypeName, q.QuestionLevelID, "
                       "l.QuestionLevelName, q.Marks "
                       "ORDER BY q.QuestionTypeID, q.QuestionLevelID, q.Marks")
            .arg(ids, QString::number(questionkinds::Comprehension)));
}

QList<QVariantList> TypeWiseTypes(const QString& chapterIds)
{
    const QString ids = safeIds(chapterIds);
    if (ids.isEmpty())
        return {};
    // Unlike the counts, these types are listed whatever the questions' approval.
    return queryRows(QStringLiteral("SELECT DISTINCT t.QuestionTypeID, t.QuestionTypeName FROM CC_QuestionType t "
                                    "INNER JOIN CC_Question q ON q.QuestionTypeID = t.QuestionTypeID "
                                    "WHERE q.ChapterID IN (%1) ORDER BY t.QuestionTypeID")
                         .arg(ids));
}

QList<QVariantList> TypeWiseLevels(const QString& chapterIds, qint64 typeId)
{
    const QString ids = safeIds(chapterIds);
    if (ids.isEmpty())
        return {};
    // The levels offered depend on the type, which is bound; the chapter list is spliced.
    return queryRows(QStringLiteral("SELECT DISTINCT l.QuestionLevelID, l.QuestionLevelName FROM CC_QuestionLevel l "
                                    "INNER JOIN CC_Question q ON q.QuestionLevelID = l.QuestionLevelID "
                                    "WHERE q.QuestionTypeID = ? AND q.ChapterID IN (%1) ORDER BY l.QuestionLevelID")
                         .arg(ids),
        { typeId });
}

QList<QVariant> TypeWiseMarks(const QString& chapterIds, qint64 typeId, qint64 levelId)
{
    const QString ids = safeIds(chapterIds);
    QList<QVariant> marks;
    if (ids.isEmpty())
        return marks;
    // Only approved questions of the bound type and level count here, and each marks value is kept
    // as a raw QVariant rather than as text.
    for (const QVariantList& r :
        queryRows(QStringLiteral("SELECT DISTINCT Marks FROM CC_Question WHERE QuestionTypeID = ? "
                                 "AND IsApproved <> 0 AND ChapterID IN (%1) AND "
                                 "QuestionLevelID = ? ORDER BY Marks")
                      .arg(ids),
            { typeId, levelId }))
        marks << r.at(0);
    return marks;
}

qint64 BaseTypeOf(qint64 typeId)
{
    return questionkinds::baseTypeOf(connection(), typeId);
}

qint64 TypeWiseCount(const QString& chapterIds, qint64 typeId, qint64 levelId, double marks, const QString& excluded)
{
    const QString ids = safeIds(chapterIds);
    if (ids.isEmpty())
        return 0;
    // Marks is compared with =, so the double passed in must equal the stored value; type 2, level
    // 1 and marks 1.0 count only approved questions of exactly 1 mark.
    QString sql = QStringLiteral("SELECT COUNT(QuestionID) FROM CC_Question WHERE QuestionTypeID = ? AND ChapterID IN "
                                 "(%1) AND QuestionLevelID = ? AND Marks = ? AND IsApproved <> 0")
                      .arg(ids);
    const QString without = safeIds(excluded);
    // An excluded list that fails the id check is ignored and leaves the count unfiltered.
    if (!without.isEmpty())
        sql += QStringLiteral(" AND QuestionID NOT IN (%1)").arg(without);
    return connection().scalar(sql, { typeId, levelId, marks }).toLongLong();
}

} // namespace selection
