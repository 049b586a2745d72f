/*
 * Reads the rows the site synchronisation sends from one connection the caller keeps open, binding
 * every value as a parameter. The single-row readers go through one(), the list readers through
 * rows() and ids(), and the parent-to-child id readers through idsIn(), which turns a %1 in the
 * SQL into one bound marker per parent id. questions() and answersOf() read a whole block with one
 * IN query and index the rows by QuestionID. markUploaded picks a fixed UPDATE by entity name and,
 * given a batch, runs it as one record of that batch.
 */
#include "upload/SiteSyncLocalRows.h"

#include "core/QuestionKinds.h"
#include "platform/Database.h"

#include <QHash>
#include <QStringList>

namespace upload {

SiteSyncLocalRows::SiteSyncLocalRows(db::Connection& db)
    : m_db(db)
{
}

// Steps once, so only the first result row is kept and any later rows are left unread. Each column
// name becomes a map key, so when two columns share a name, the later column's value replaces the
// earlier one.
std::optional<LocalRow> SiteSyncLocalRows::one(const QString& sql, const QVariantList& params)
{
    db::Statement st(m_db, sql);
    st.bindAll(params);
    if (!st.step())
        return std::nullopt;
    LocalRow row;
    for (int i = 0; i < st.columnCount(); ++i)
        row.insert(st.columnName(i), st.value(i));
    return row;
}

// The layout is worked out on the first stepped row, so a query with no rows returns an empty list
// without reading any names.
QList<LocalRow> SiteSyncLocalRows::rows(const QString& sql, const QVariantList& params)
{
    QList<LocalRow> result;
    db::Statement st(m_db, sql);
    st.bindAll(params);
    // Every row has the same names: the first row's keys are laid out once, and each row fills a
    // copy of them in key order (columnOf: the column read for each key, the last of a repeated name).
    LocalRow pattern;
    QList<int> columnOf;
    bool named = false;
    while (st.step()) {
        if (!named) {
            named = true;
            // Example: columns (B, A, B) give pattern keys A and B, because a QVariantMap keeps
            // its keys sorted. lastColumn is A→1, B→2, so columnOf is [1, 2] and B takes the third
            // column's value.
            QHash<QString, int> lastColumn;
            for (int i = 0; i < st.columnCount(); ++i) {
                pattern.insert(st.columnName(i), QVariant());
                lastColumn.insert(st.columnName(i), i);
            }
            for (auto it = pattern.cbegin(); it != pattern.cend(); ++it)
                columnOf << lastColumn.value(it.key());
        }
        // Copying the pattern keeps its sorted key order, so the k-th entry walked here matches
        // the k-th entry of columnOf.
        LocalRow row = pattern;
        qsizetype k = 0;
        for (auto it = row.begin(); it != row.end(); ++it)
            it.value() = st.value(columnOf.at(k++));
        result.append(std::move(row));
    }
    return result;
}

// Reads column 0 of each row as a 64-bit integer; a Null or non-numeric value reads as 0.
QList<qint64> SiteSyncLocalRows::ids(const QString& sql, const QVariantList& params)
{
    QList<qint64> result;
    db::Statement st(m_db, sql);
    st.bindAll(params);
    while (st.step())
        result.append(st.value(0).toLongLong());
    return result;
}

namespace {

// sqlWithList with the list's "?, ?, ?" in place of its "%1", the ids bound in params.
QString withIdList(const QString& sqlWithList, const QList<qint64>& list, QVariantList& params)
{
    // Example: the list {5, 9} appends 5 and 9 to params and turns "… IN (%1)" into "… IN (?, ?)";
    // the ids go after whatever params already holds.
    QStringList marks;
    for (const qint64 id : list) {
        marks << QStringLiteral("?");
        params << id;
    }
    return sqlWithList.arg(marks.join(QStringLiteral(", ")));
}

} // namespace

// sqlWithList holds "%1" where the list's "?, ?, ?" go; no parents, no rows.
QList<qint64> SiteSyncLocalRows::idsIn(const QString& sqlWithList, const QList<qint64>& parents)
{
    // An empty parent list returns no ids without running a query, so a level with nothing above
    // it stays empty all the way down the chain.
    if (parents.isEmpty())
        return {};
    QVariantList params;
    const QString sql = withIdList(sqlWithList, parents, params);
    return ids(sql, params);
}

// The single-row readers name their columns, so the returned map has exactly these keys; an id
// that is not stored gives nullopt from one().
std::optional<LocalRow> SiteSyncLocalRows::board(qint64 id)
{
    return one(
        QStringLiteral("SELECT BoardID, BoardName, Description, RecordGUID FROM cc_board WHERE BoardID = ?"), { id });
}

std::optional<LocalRow> SiteSyncLocalRows::classRow(qint64 id)
{
    return one(
        QStringLiteral("SELECT BoardID, ClassID, ClassName, Description, RecordGUID FROM cc_class WHERE ClassID = ?"),
        { id });
}

std::optional<LocalRow> SiteSyncLocalRows::subject(qint64 id)
{
    return one(QStringLiteral("SELECT SubjectID, ClassID, SubjectName, Description, TipsTricks, RecordGUID, "
                              "NegativePercent, PassingScore FROM cc_subject WHERE SubjectID = ?"),
        { id });
}

std::optional<LocalRow> SiteSyncLocalRows::chapter(qint64 id)
{
    return one(QStringLiteral("SELECT ChapterID, SubjectID, ChapterNumber, ChapterName, Description, Summary, "
                              "SubmitDate, Weightage, RecordGUID, SubmitterID FROM cc_chapter WHERE ChapterID = ?"),
        { id });
}

std::optional<LocalRow> SiteSyncLocalRows::topic(qint64 id)
{
    return one(QStringLiteral("SELECT TopicID, ChapterID, TopicNo, TopicName, TopicDescription, LastUpdateDate, "
                              "RecordGUID FROM cc_topic WHERE TopicID = ?"),
        { id });
}

std::optional<LocalRow> SiteSyncLocalRows::questionType(qint64 id)
{
    return one(QStringLiteral("SELECT QuestionTypeID, QuestionTypeID1, QuestionTypeName, LastUpdateDate, RecordGUID "
                              "FROM CC_QuestionType WHERE QuestionTypeID = ?"),
        { id });
}

namespace {

// What a question's upload reads of the question and of its answers; the conditions follow.
const QString kQuestionSelect = QStringLiteral(
    "SELECT QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, QuestionText, Hint, Marks, Explanation, "
    "IsDemo, QuestionOnly, ProbableQuestion, RecordGUID, GroupId, Duration, IsApproved FROM cc_question ");
// Both selects end in a space so that a WHERE clause can be appended straight after. question()
// and questions(), and answers() and answersOf(), share them, so single and block reads return the
// same columns.
const QString kAnswerSelect
    = QStringLiteral("SELECT AnswerID, QuestionID, IsCorrect, AnswerText, CorrectSequence, RecordGUID FROM cc_answer ");

} // namespace

std::optional<LocalRow> SiteSyncLocalRows::question(qint64 id)
{
    return one(kQuestionSelect + QStringLiteral("WHERE QuestionID = ?"), { id });
}

std::optional<LocalRow> SiteSyncLocalRows::flashCard(qint64 id)
{
    return one(QStringLiteral("SELECT FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName, Sequence, RecordGUID "
                              "FROM CC_FlashCard WHERE FlashCardID = ?"),
        { id });
}

std::optional<LocalRow> SiteSyncLocalRows::customTest(qint64 id)
{
    return one(QStringLiteral("SELECT CustomTestID, TestTypeID, SubjectID, TotalMarks, Duration, LastUpdateDate, "
                              "RecordGUID, CustomTestName, TestDetails, Active, MultiAttempt, ShowResults "
                              "FROM T_CustomTest WHERE CustomTestID = ?"),
        { id });
}

// Answers come back in AnswerID order; a question with no answers gives an empty list.
QList<LocalRow> SiteSyncLocalRows::answers(qint64 questionId)
{
    return rows(kAnswerSelect + QStringLiteral("WHERE QuestionID = ? ORDER BY AnswerID"), { questionId });
}

// Runs one IN query for the whole block and keys each row by its own QuestionID column. Ids that
// are not stored get no entry, and a repeated id yields a single entry.
QHash<qint64, LocalRow> SiteSyncLocalRows::questions(const QList<qint64>& questionIds)
{
    QHash<qint64, LocalRow> result;
    if (questionIds.isEmpty())
        return result;
    QVariantList params;
    const QString sql = withIdList(kQuestionSelect + QStringLiteral("WHERE QuestionID IN (%1)"), questionIds, params);
    for (LocalRow& row : rows(sql, params)) {
        const qint64 id = row.value(QStringLiteral("QuestionID")).toLongLong();
        result.insert(id, std::move(row));
    }
    return result;
}

// Ordering by QuestionID, then AnswerID, keeps each question's list in the order answers() gives;
// result[id] creates a question's list at its first answer.
QHash<qint64, QList<LocalRow>> SiteSyncLocalRows::answersOf(const QList<qint64>& questionIds)
{
    QHash<qint64, QList<LocalRow>> result;
    if (questionIds.isEmpty())
        return result;
    QVariantList params;
    const QString sql = withIdList(
        kAnswerSelect + QStringLiteral("WHERE QuestionID IN (%1) ORDER BY QuestionID, AnswerID"), questionIds, params);
    for (LocalRow& row : rows(sql, params)) {
        const qint64 id = row.value(QStringLiteral("QuestionID")).toLongLong();
        result[id].append(std::move(row));
    }
    return result;
}

qint64 SiteSyncLocalRows::dataVersion()
{
    // SQLite keeps this value per connection and it is read at each call; the number itself
    // carries no meaning, only whether two readings differ.
    return m_db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

// Looks up the passage by the question's RecordGUID, not by a numeric id.
std::optional<LocalRow> SiteSyncLocalRows::passage(const QString& questionGuid)
{
    return one(QStringLiteral("SELECT GroupID, QuestionText, RecordGUID FROM CC_Questions_Comprehensive "
                              "WHERE RecordGUID = ?"),
        { questionGuid });
}

// Delegates to the shared question-kinds helper on this object's connection.
qint64 SiteSyncLocalRows::baseTypeOf(qint64 typeId)
{
    return questionkinds::baseTypeOf(m_db, typeId);
}

QList<LocalRow> SiteSyncLocalRows::testQuestions(qint64 testId)
{
    return rows(QStringLiteral("SELECT QuestionID, Duration, IsCorrect, IsMark, LastUpdateDate, RecordGUID "
                               "FROM T_CustomTestQues WHERE CustomTestID = ? ORDER BY ID"),
        { testId });
}

QList<LocalRow> SiteSyncLocalRows::testSubjects(qint64 testId)
{
    return rows(QStringLiteral("SELECT SubjectID, LastUpdateDate FROM T_CustomTestSubject WHERE CustomTestID = ? "
                               "ORDER BY TcustomSubjectID"),
        { testId });
}

std::optional<SiteSyncLocalRows::SubmitterName> SiteSyncLocalRows::submitterName(qint64 id)
{
    // A Null name column converts to an empty string, so a submitter that is found always fills
    // both fields.
    const std::optional<LocalRow> row
        = one(QStringLiteral("SELECT FirstName, LastName FROM CC_Submitter WHERE SubmitterID = ?"), { id });
    if (!row)
        return std::nullopt;
    return SubmitterName { row->value(QStringLiteral("FirstName")).toString(),
        row->value(QStringLiteral("LastName")).toString() };
}

QList<qint64> SiteSyncLocalRows::boardIds()
{
    return ids(QStringLiteral("SELECT BoardID FROM cc_board ORDER BY BoardID"));
}

// Each level takes the previous level's ids as its parents: boardIds() feeds classIds(), whose
// result feeds subjectIds(), and so on down.
QList<qint64> SiteSyncLocalRows::classIds(const QList<qint64>& boardIds)
{
    return idsIn(QStringLiteral("SELECT ClassID FROM cc_class WHERE BoardID IN (%1) ORDER BY ClassID"), boardIds);
}

QList<qint64> SiteSyncLocalRows::subjectIds(const QList<qint64>& classIds)
{
    return idsIn(QStringLiteral("SELECT SubjectID FROM cc_subject WHERE ClassID IN (%1) ORDER BY SubjectID"), classIds);
}

QList<qint64> SiteSyncLocalRows::chapterIds(const QList<qint64>& subjectIds)
{
    return idsIn(
        QStringLiteral("SELECT ChapterID FROM cc_chapter WHERE SubjectID IN (%1) ORDER BY ChapterID"), subjectIds);
}

QList<qint64> SiteSyncLocalRows::flashCardIds(const QList<qint64>& chapterIds)
{
    return idsIn(QStringLiteral("SELECT FlashCardID FROM CC_FlashCard WHERE ChapterID IN (%1) ORDER BY FlashCardID"),
        chapterIds);
}

QList<qint64> SiteSyncLocalRows::questionIds(const QList<qint64>& chapterIds)
{
    return idsIn(
        QStringLiteral("SELECT QuestionID FROM cc_question WHERE ChapterID IN (%1) ORDER BY QuestionID"), chapterIds);
}

QList<qint64> SiteSyncLocalRows::customTestIds()
{
    return ids(QStringLiteral("SELECT CustomTestID FROM T_CustomTest ORDER BY CustomTestID"));
}

QList<LocalRow> SiteSyncLocalRows::formulas(qint64 subjectId)
{
    return rows(QStringLiteral("SELECT FormulaID, SubjectID, FormulaName, FormulaText, RecordGUID "
                               "FROM CC_Formula WHERE SubjectID = ? ORDER BY FormulaID"),
        { subjectId });
}

QList<LocalRow> SiteSyncLocalRows::submitters()
{
    return rows(
        QStringLiteral("SELECT SubmitterID, FirstName, LastName, RecordGUID FROM CC_Submitter ORDER BY SubmitterID"));
}

QList<LocalRow> SiteSyncLocalRows::questionYears(qint64 questionId)
{
    return rows(QStringLiteral("SELECT QuestionYearID, QuestionID, QuestionYear, RecordGUID "
                               "FROM cc_questionyear WHERE QuestionID = ? ORDER BY QuestionYearID"),
        { questionId });
}

bool SiteSyncLocalRows::markUploaded(const QString& entity, qint64 id, db::BatchedTransaction* batch)
{
    // Built once, on the first call. The entity must match a key exactly, including case and
    // spaces, as in "Custom Test".
    static const QHash<QString, QString> statements = {
        { QStringLiteral("Boards"), QStringLiteral("UPDATE cc_board SET dataSyncState = 0 WHERE BoardID = ?") },
        { QStringLiteral("Classes"), QStringLiteral("UPDATE cc_class SET dataSyncState = 0 WHERE ClassID = ?") },
        { QStringLiteral("Subjects"), QStringLiteral("UPDATE cc_subject SET dataSyncState = 0 WHERE SubjectID = ?") },
        { QStringLiteral("Chapters"), QStringLiteral("UPDATE cc_chapter SET dataSyncState = 0 WHERE ChapterID = ?") },
        { QStringLiteral("Topics"), QStringLiteral("UPDATE cc_topic SET dataSyncState = 0 WHERE TopicID = ?") },
        { QStringLiteral("Flashcards"),
            QStringLiteral("UPDATE cc_flashcard SET dataSyncState = 0 WHERE FlashCardID = ?") },
        { QStringLiteral("Questions"),
            QStringLiteral("UPDATE cc_question SET dataSyncState = 0, UploadStatus = 'done' WHERE QuestionID = ?") },
        { QStringLiteral("Custom Test"),
            QStringLiteral("UPDATE t_customtest SET dataSyncState = 0 WHERE CustomTestID = ?") },
        { QStringLiteral("Question Types"),
            QStringLiteral("UPDATE CC_QuestionType SET dataSyncState = 0 WHERE QuestionTypeID = ?") },
    };
    const auto it = statements.constFind(entity);
    // An unknown entity returns false without touching the database.
    if (it == statements.constEnd())
        return false;
    // Without a batch, the update runs on its own and any failure is raised to the caller.
    if (!batch) {
        m_db.execute(*it, { id });
        return true;
    }
    batch->beginRecord();
    // Inside a batch, the update is one record. On any exception that record is rolled back and
    // the exception is rethrown, so the caller still sees the failure.
    try {
        m_db.execute(*it, { id });
        batch->commitRecord();
    } catch (...) {
        batch->rollbackRecord();
        throw;
    }
    return true;
}

} // namespace upload
