/*
 * Stores, loads, lists and deletes questions over the shared database connection. write runs one
 * insert or update of a question together with its year, comprehension passage, operator row and
 * answer options, inside its own transaction or the caller's. Update and Insert are its reporting
 * and throwing entry points. The delete methods remove a question with every row that names it,
 * and remove its group's passage once no question is left in the group. RetriveGrid pages the
 * question list, and ListText with joinBlocks turns each stored text into one plain line. The
 * detail readers fill this object's fields and shared globals from stored rows and report their
 * errors in an alert box.
 */
#include "questions/clsQuestionEntry.h"
#include "questions/QuestionEntryParts.h"

#include "core/BlankAnswers.h"

#include "core/FormHelpers.h"
#include "core/QuestionImages.h"
#include "core/QuestionKinds.h"
#include "core/QuestionSearch.h"
#include "core/Scrambler.h"
#include "core/SystemInfo.h"
#include "forms/CatalogueParts.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"

#include <QDate>
#include <QHash>
#include <QIcon>
#include <QTableWidgetItem>
#include <optional>

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/modRecordGUID.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"
#include "richcontent/HtmlEntities.h"
#include "richcontent/modHTML.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringMatcher>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

constexpr long kSubscriptOutOfRange = 9;
constexpr long kNoRowTouched = -1;
constexpr long kNoNewId = 3022;

db::Connection& connection()
{
    // Every query in this file goes through here, so a missing or closed connection becomes a
    // platform::Error that the catching callers turn into an alert or false.
    if (!modMainModule::DBConnection || !modMainModule::DBConnection->isOpen())
        throw platform::Error(db::ErrNoConnection, QStringLiteral("The connection is closed."));
    return *modMainModule::DBConnection;
}

QString trimSpaces(const QString& text)
{
    // Only the space character is trimmed, not tabs or line breaks: for example, "\t a " becomes
    // "\t a".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Scrambled texts are stored whole: trimming or dropping characters would change what they unscramble to.
// A blank one is stored as one space, as the readers expect.
QString scrambledValue(const QString& text)
{
    // The blank test uses the trimmed text, but the untrimmed text is what gets stored.
    return trimSpaces(text).isEmpty() ? QStringLiteral(" ") : text;
}

QString plainValue(const QString& text)
{
    const QString t = trimSpaces(text);
    // For example, "  x " is stored as "x", and "   " as " ".
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

qint64 wholeNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    return qRound64(value.toDouble());
}

// A statement that must touch a row: when it touches none the save stops and says which it was.
void guarded(const QString& statement, const QString& sql, const QVariantList& params)
{
    // execute answers the number of rows touched. Throwing on zero leaves write before its commit
    // and reaches Update's alert or Insert's caller.
    if (connection().execute(sql, params) == 0)
        throw platform::Error(
            kNoRowTouched, QStringLiteral("The question was not saved: %1 touched no row.").arg(statement));
}

qint64 newId(const QString& column, const QString& table)
{
    // A value below 1 from Max_ID is taken as failure, so no row is ever written with id 0 or a
    // negative id.
    const qint64 id = modMainModule::Max_ID(column, table);
    if (id < 1)
        throw platform::Error(kNoNewId, QStringLiteral("No new %1 could be taken from %2.").arg(column, table));
    return id;
}

void checkIndex(int index, int count)
{
    // Both a negative index and one at or past the count throw the same error, which the indexed
    // accessors below share.
    if (index < 0 || index >= count)
        throw platform::Error(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

void errorParts(const std::exception& e, long& number, QString& text)
{
    // A platform::Error keeps its own number and description. Any other exception gives number 0
    // and the text of what().
    if (const auto* error = dynamic_cast<const platform::Error*>(&e)) {
        number = error->number();
        text = error->description();
    } else {
        number = 0;
        text = QString::fromLocal8Bit(e.what());
    }
}

} // namespace

// --- properties ---------------------------------------------------------------------------------------

void clsQuestionEntry::Question_Hint(const QString& value)
{
    // A text that is blank by IsBlankText is kept empty, so saving writes it as a single space
    // through scrambledValue.
    m_Question_Hint = modHTML::IsBlankText(value) ? QString() : value;
}

void clsQuestionEntry::Explanation(const QString& value)
{
    m_Explanation = modHTML::IsBlankText(value) ? QString() : value;
}

void clsQuestionEntry::ComprehensionQue(const QString& value)
{
    m_ComprehensionQue = modHTML::IsBlankText(value) ? QString() : value;
}

void clsQuestionEntry::Marks(double value)
{
    // Marks are kept to four decimals: for example, 1.23456 becomes 1.2346.
    m_Marks = std::round(value * 10000.0) / 10000.0;
}

qint64 clsQuestionEntry::Answer_ID(int index) const
{
    // The options are bounded by kMaxAnswers, the correct sequences by kMaxSequences.
    checkIndex(index, kMaxAnswers);
    return m_Answer_ID[size_t(index)];
}

void clsQuestionEntry::Answer_ID(int index, qint64 value)
{
    checkIndex(index, kMaxAnswers);
    m_Answer_ID[size_t(index)] = value;
}

qint64 clsQuestionEntry::IsCorrect(int index) const
{
    checkIndex(index, kMaxAnswers);
    return m_IsCorrect[size_t(index)];
}

void clsQuestionEntry::IsCorrect(int index, qint64 value)
{
    checkIndex(index, kMaxAnswers);
    m_IsCorrect[size_t(index)] = value;
}

QString clsQuestionEntry::Answer_text(int index) const
{
    checkIndex(index, kMaxAnswers);
    return m_Answer_text[size_t(index)];
}

void clsQuestionEntry::Answer_text(int index, const QString& value)
{
    checkIndex(index, kMaxAnswers);
    m_Answer_text[size_t(index)] = value;
}

qint64 clsQuestionEntry::Correct_Sequence(int index) const
{
    // The sequence bound is separate from the options' bound, even though a save writes both for
    // the same index.
    checkIndex(index, kMaxSequences);
    return m_Correct_Sequence[size_t(index)];
}

void clsQuestionEntry::Correct_Sequence(int index, qint64 value)
{
    checkIndex(index, kMaxSequences);
    m_Correct_Sequence[size_t(index)] = value;
}

// --- saving ---------------------------------------------------------------------------------------------

QVariant clsQuestionEntry::givenStamp(const QString& stamp) const
{
    // Without a timestamp of its own the object writes a null InsertedDate. With one, stamp in
    // write already equals m_TimeStamp.
    return m_TimeStamp.isEmpty() ? QVariant() : QVariant(stamp);
}

void clsQuestionEntry::insertAnswer(int index, qint64 questionId, const QString& stamp)
{
    // The new id is written back into Answer_ID before the insert, so write's bookkeeping of used
    // and written ids sees the new id, not the old one.
    const qint64 id = newId(QStringLiteral("AnswerID"), QStringLiteral("CC_Answer"));
    Answer_ID(index, id);
    guarded(QStringLiteral("the insert of option %1 into CC_Answer").arg(index + 1),
        QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, CorrectSequence, "
                       "InsertedDate, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { id, questionId, IsCorrect(index), scrambledValue(Answer_text(index)), Correct_Sequence(index),
            givenStamp(stamp), stamp, modRecordGUID::CreateGUID() });
}

void clsQuestionEntry::insertQuestionYear(qint64 questionId)
{
    const qint64 id = newId(QStringLiteral("QuestionYearID"), QStringLiteral("CC_QuestionYear"));
    guarded(QStringLiteral("the insert into CC_QuestionYear"),
        QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, RecordGUID) "
                       "VALUES (?, ?, ?, ?)"),
        { id, questionId, plainValue(m_Question_Year), modRecordGUID::CreateGUID() });
}

void clsQuestionEntry::insertPassage(const QString& stamp)
{
    // The passage row takes the question's group id and reuses m_RecordGUID when there is one,
    // otherwise a fresh GUID.
    guarded(QStringLiteral("the insert into CC_Questions_Comprehensive"),
        QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID, InsertedDate, "
                       "LastUpdateDate) VALUES (?, ?, ?, ?, ?)"),
        { m_QuestionGroup_ID, scrambledValue(m_ComprehensionQue),
            m_RecordGUID.isEmpty() ? modRecordGUID::CreateGUID() : m_RecordGUID, givenStamp(stamp),
            givenStamp(stamp) });
}

// The group's passage is rewritten on every save that carries one, also when a question joins the group.
void clsQuestionEntry::updatePassage(qint64 groupId)
{
    const QString label = QStringLiteral("the update of CC_Questions_Comprehensive");
    // A passage that already has a RecordGUID keeps it. One without a GUID gets a new one together
    // with the text.
    if (!CheckGUID(groupId).isEmpty()) {
        guarded(label, QStringLiteral("UPDATE CC_Questions_Comprehensive SET QuestionText = ? WHERE GroupID = ?"),
            { scrambledValue(m_ComprehensionQue), m_QuestionGroup_ID });
    } else {
        guarded(label,
            QStringLiteral("UPDATE CC_Questions_Comprehensive SET QuestionText = ?, RecordGUID = ? WHERE GroupID = ?"),
            { scrambledValue(m_ComprehensionQue), modRecordGUID::CreateGUID(), m_QuestionGroup_ID });
    }
}

bool clsQuestionEntry::Update(int p_intmode, int p_intAnswerCount)
{
    // Any exception from write becomes an alert and a false answer, so the caller never sees the
    // throw.
    try {
        platform::WaitCursor wait;
        write(p_intmode, p_intAnswerCount);
        return true;
    } catch (const std::exception& e) {
        long number = 0;
        QString text;
        errorParts(e, number, text);
        modMainModule::ShowAlert(QString(), number, text, 1, modMainModule::ActiveFormTitle);
        return false;
    }
}

void clsQuestionEntry::Insert(int answerCount, bool ownSavepoint)
{
    // Insert always takes mode 0 and lets errors reach the caller. ownSavepoint asks for a
    // transaction of its own even inside the caller's.
    write(0, answerCount, ownSavepoint);
}

void clsQuestionEntry::write(int p_intmode, int p_intAnswerCount, bool ownSavepoint)
{
    {
        db::Connection& conn = connection();
        std::optional<db::Transaction> tx;
        // A transaction is opened when asked for or when none is open. Otherwise the statements
        // join the caller's open transaction, and committing is left to that caller.
        if (ownSavepoint || conn.transactionDepth() == 0)
            tx.emplace(conn);

        // Mode 0 inserts, with a fresh QuestionID. Any other mode updates the question
        // m_Question_Id names.
        if (p_intmode == 0)
            m_Question_Id = newId(QStringLiteral("QuestionID"), QStringLiteral("CC_Question"));
        // The new group is one past the highest group id in either table. For example, a highest
        // of 7 in CC_Question and 9 among passages gives 10; when both tables are empty, the null
        // MAX gives 0 and so group 1.
        if (m_NewGroup) {
            // Taken under the write lock, so two users starting groups at once get two groups.
            m_QuestionGroup_ID = 1
                + wholeNumber(conn.scalar(
                    QStringLiteral("SELECT MAX(g) FROM (SELECT MAX(GroupId) AS g FROM CC_Question UNION ALL "
                                   "SELECT MAX(GroupID) FROM CC_Questions_Comprehensive)")));
        }
        // The same stamp is used for inserted and last-update dates, and for every option row of
        // this save.
        const QString stamp = m_TimeStamp.isEmpty() ? modUtility::DbTimeStamp() : m_TimeStamp;
        const QString operatorStamp = m_TimeStamp.isEmpty() ? modUtility::DbTimeStamp() : m_TimeStamp;
        const qint64 questionId = m_Question_Id;
        // Only spaces are trimmed. An empty year means the question keeps no year row.
        const QString year = trimSpaces(m_Question_Year);

        auto savePassage = [&] {
            if (m_ComprehensionQue.isEmpty())
                return;
            // CheckGroupid answers 0 when the group has no passage row, so the first save of a
            // passage inserts it and every later save updates it. Without passage text nothing is
            // done.
            const qint64 group = CheckGroupid(m_QuestionGroup_ID);
            if (group == 0)
                insertPassage(stamp);
            else
                updatePassage(group);
        };

        // The question row goes first, so the year, passage, option and operator rows that follow
        // all name a question that exists.
        if (p_intmode == 0) {
            guarded(QStringLiteral("the insert into CC_Question"),
                QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                               "SubQuestionTypeId, QuestionLevelID, QuestionText, Hint, Marks, Duration, "
                               "Explanation, IsDemo, QuestionOnly, ProbableQuestion, InsertedDate, LastUpdateDate, "
                               "RecordGUID, Tag, GroupId, UploadStatus, dataSyncState, IsApproved) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { questionId, m_Chapter_Id, m_Topic_Id, m_QuestionType_Id, m_SubQuestionType_Id, m_QuestionLevel_Id,
                    scrambledValue(m_Question_Text), scrambledValue(m_Question_Hint), m_Marks, m_duration,
                    scrambledValue(m_Explanation), m_Demo_Question, m_Question_Only, m_Probable_Question, stamp, stamp,
                    m_RecordGUID.isEmpty() ? modRecordGUID::CreateGUID() : m_RecordGUID, year, m_QuestionGroup_ID,
                    QStringLiteral("upload"), 1, m_IsApproved ? 1 : 0 });
            // A year row is added only when a year was given.
            if (!year.isEmpty())
                insertQuestionYear(questionId);
            savePassage();
            // Options 0 to count-1 are each inserted with a new id.
            for (int i = 0; i < p_intAnswerCount; ++i)
                insertAnswer(i, questionId, stamp);
            // The operator row is inserted without an ID here, while the update path takes one
            // through newId.
            guarded(QStringLiteral("the insert into CC_Operator"),
                QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId, InsertedDate, LastUpdateDate) "
                               "VALUES (?, ?, ?, ?)"),
                { plainValue(m_CurruntUser), questionId, operatorStamp, stamp });
        } else {
            // guarded makes a question id with no stored row abort the save instead of passing
            // silently.
            guarded(QStringLiteral("the update of CC_Question %1").arg(questionId),
                QStringLiteral("UPDATE CC_Question SET ChapterID = ?, TopicID = ?, QuestionTypeID = ?, "
                               "SubQuestionTypeId = ?, QuestionLevelID = ?, QuestionText = ?, Hint = ?, Marks = ?, "
                               "Duration = ?, Explanation = ?, IsDemo = ?, QuestionOnly = ?, ProbableQuestion = ?, "
                               "LastUpdateDate = ?, Tag = ?, GroupId = ?, UploadStatus = ?, dataSyncState = ?, "
                               "IsApproved = ? WHERE QuestionID = ?"),
                { m_Chapter_Id, m_Topic_Id, m_QuestionType_Id, m_SubQuestionType_Id, m_QuestionLevel_Id,
                    scrambledValue(m_Question_Text), scrambledValue(m_Question_Hint), m_Marks, m_duration,
                    scrambledValue(m_Explanation), m_Demo_Question, m_Question_Only, m_Probable_Question, stamp, year,
                    m_QuestionGroup_ID, QStringLiteral("upload"), 1, m_IsApproved ? 1 : 0, questionId });

            savePassage();

            // An empty year deletes the question's year rows. A stored year row is updated, and
            // without one a row is inserted.
            if (year.isEmpty()) {
                conn.execute(QStringLiteral("DELETE FROM CC_QuestionYear WHERE QuestionID = ?"), { questionId });
            } else if (wholeNumber(conn.scalar(
                           QStringLiteral("SELECT COUNT(*) FROM CC_QuestionYear WHERE QuestionID = ?"), { questionId }))
                > 0) {
                guarded(QStringLiteral("the update of CC_QuestionYear"),
                    QStringLiteral("UPDATE CC_QuestionYear SET QuestionYear = ? WHERE QuestionID = ?"),
                    { year, questionId });
            } else {
                insertQuestionYear(questionId);
            }

            // The first operator row by ID decides between insert and update. A null result counts
            // as 0, that is, as none.
            const qint64 operatorRow = wholeNumber(conn.scalar(
                QStringLiteral("SELECT ID FROM CC_Operator WHERE QuestionId = ? ORDER BY ID"), { questionId }));
            if (operatorRow < 1) {
                const qint64 id = newId(QStringLiteral("ID"), QStringLiteral("CC_Operator"));
                guarded(QStringLiteral("the insert into CC_Operator"),
                    QStringLiteral("INSERT INTO CC_Operator (ID, OperatorId, QuestionId, LastUpdateDate) "
                                   "VALUES (?, ?, ?, ?)"),
                    { id, plainValue(m_CurruntUser), questionId, stamp });
            } else {
                // The update sets every operator row of the question, not only the first one.
                guarded(QStringLiteral("the update of CC_Operator"),
                    QStringLiteral("UPDATE CC_Operator SET OperatorId = ?, LastUpdateDate = ? WHERE QuestionId = ?"),
                    { plainValue(m_CurruntUser), stamp, questionId });
            }

            // With no options left, every stored option of the question is deleted.
            if (p_intAnswerCount < 1) {
                conn.execute(QStringLiteral("DELETE FROM CC_Answer WHERE QuestionID = ?"), { questionId });
            } else {
                QSet<qint64> stored;
                // The stored option ids are read first, so each id passed in can be matched to a
                // row that really exists.
                db::Statement read(conn, QStringLiteral("SELECT AnswerID FROM CC_Answer WHERE QuestionID = ?"));
                read.bindAll({ questionId });
                while (read.step())
                    stored.insert(wholeNumber(read.value(0)));

                QVariantList written;
                QSet<qint64> used;
                // An id that is unknown, zero or already used is inserted as a new row, and
                // insertAnswer replaces it with the new id.
                for (int i = 0; i < p_intAnswerCount; ++i) {
                    const qint64 id = Answer_ID(i);
                    // An id passed twice updates its row once; the second option becomes a row of its own.
                    if (id > 0 && stored.contains(id) && !used.contains(id)) {
                        guarded(QStringLiteral("the update of option %1 (AnswerID %2) in CC_Answer").arg(i + 1).arg(id),
                            QStringLiteral("UPDATE CC_Answer SET IsCorrect = ?, AnswerText = ?, CorrectSequence = ?, "
                                           "LastUpdateDate = ? WHERE QuestionID = ? AND AnswerID = ?"),
                            { IsCorrect(i), scrambledValue(Answer_text(i)), Correct_Sequence(i), stamp, questionId,
                                id });
                    } else {
                        insertAnswer(i, questionId, stamp);
                    }
                    // Answer_ID is read again because insertAnswer may have changed it. For
                    // example, ids 4 and 4 with row 4 stored: the first updates row 4, the second
                    // gets a new id, say 12, and written holds 4 and 12.
                    used.insert(Answer_ID(i));
                    written.append(Answer_ID(i));
                }

                // Exactly the options written remain.
                QStringList marks;
                // One placeholder per written id. written is never empty here, because the count
                // is at least 1.
                for (qsizetype i = 0; i < written.size(); ++i)
                    marks.append(QStringLiteral("?"));
                QVariantList params { questionId };
                params += written;
                // Stored options of the question that this save did not write are deleted.
                conn.execute(QStringLiteral("DELETE FROM CC_Answer WHERE QuestionID = ? AND AnswerID NOT IN (%1)")
                                 .arg(marks.join(QLatin1Char(','))),
                    params);
            }
        }

        // Only a transaction this call opened is committed here. A joined transaction is committed
        // by its owner.
        if (tx)
            tx->commit();
        // The flag is cleared only after a save that did not throw, so a failed save takes a new
        // group id again on its next attempt.
        m_NewGroup = false;
    }
}

// --- opening a question for the entry window --------------------------------------------------------

std::optional<clsQuestionEntry::StoredQuestion> clsQuestionEntry::LoadQuestion(qint64 questionId)
{
    // The SELECT's column order must match the order of the fields array below.
    db::Statement st(connection(),
        QStringLiteral("SELECT QuestionTypeID, QuestionLevelID, SubQuestionTypeId, IsApproved, Marks, Duration, "
                       "QuestionText, Hint, Explanation, GroupId, Tag, IsDemo, QuestionOnly, ProbableQuestion "
                       "FROM CC_Question WHERE QuestionID = ?"));
    st.bindAll({ questionId });
    if (!st.step())
        return std::nullopt;
    StoredQuestion q;
    // Column i goes into the i-th pointer, so adding a column means adding its field at the same
    // place in both lists.
    QVariant* fields[] = { &q.typeId, &q.levelId, &q.subTypeId, &q.approved, &q.marks, &q.duration, &q.text, &q.hint,
        &q.explanation, &q.groupId, &q.tag, &q.demo, &q.questionOnly, &q.probable };
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = st.value(i);
    return q;
}

std::optional<std::array<qint64, 5>> clsQuestionEntry::QuestionParents(qint64 questionId)
{
    // The topic is left-joined, so a question without a topic still gives a row, with topic id 0
    // through wholeNumber. A break in the board, class, subject or chapter chain gives no row and
    // nullopt.
    db::Statement st(connection(),
        QStringLiteral("SELECT CC_Board.BoardID, CC_Class.ClassID, CC_Subject.SubjectID, CC_Chapter.ChapterID, "
                       "CC_Topic.TopicID FROM ((((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID) "
                       "INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID) INNER JOIN CC_Chapter ON "
                       "CC_Subject.SubjectID = CC_Chapter.SubjectID) INNER JOIN CC_Question ON CC_Chapter.ChapterID = "
                       "CC_Question.ChapterID) LEFT JOIN CC_Topic ON CC_Question.TopicID = CC_Topic.TopicID WHERE "
                       "CC_Question.QuestionID = ?"));
    st.bindAll({ questionId });
    if (!st.step())
        return std::nullopt;
    return std::array<qint64, 5> { wholeNumber(st.value(0)), wholeNumber(st.value(1)), wholeNumber(st.value(2)),
        wholeNumber(st.value(3)), wholeNumber(st.value(4)) };
}

QVariant clsQuestionEntry::QuestionSubject(qint64 questionId)
{
    // The subject is found through the question's chapter.
    return connection().scalar(
        QStringLiteral("SELECT CC_Chapter.SubjectID FROM CC_Question INNER JOIN CC_Chapter ON "
                       "CC_Question.ChapterID = CC_Chapter.ChapterID WHERE CC_Question.QuestionID = ?"),
        { questionId });
}

QVariant clsQuestionEntry::QuestionOperator(qint64 questionId)
{
    // The first operator row by ID names the operator, matching the row write updates or inserts
    // against.
    return connection().scalar(
        QStringLiteral("SELECT OperatorId FROM CC_Operator WHERE QuestionId = ? ORDER BY ID LIMIT 1"), { questionId });
}

QVariant clsQuestionEntry::StoredPassage(qint64 groupId)
{
    return connection().scalar(
        QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ? LIMIT 1"), { groupId });
}

bool clsQuestionEntry::PassageExists(qint64 groupId)
{
    // A passage row found gives a non-null GroupID.
    return !connection()
                .scalar(QStringLiteral("SELECT GroupID FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { groupId })
                .isNull();
}

QStringList clsQuestionEntry::TestsUsingQuestion(qint64 questionId)
{
    QStringList ids;
    // The query selects the question's own id, so the list holds that id once when any custom test
    // uses the question and is empty otherwise.
    db::Statement st(connection(),
        QStringLiteral("SELECT DISTINCT T_CustomTestQues.QuestionID FROM CC_Question INNER JOIN T_CustomTestQues "
                       "ON CC_Question.QuestionID = T_CustomTestQues.QuestionID WHERE CC_Question.QuestionID = ?"));
    st.bindAll({ questionId });
    while (st.step())
        ids << st.value(0).toString();
    return ids;
}

bool clsQuestionEntry::ApprovalSetting()
{
    const QVariant approve = connection().scalar(QStringLiteral("SELECT ApproveStatus FROM T_Configuration LIMIT 1"));
    // A missing, null or zero setting means approval is off.
    return !approve.isNull() && approve.toLongLong() != 0;
}

// --- look-ups ---------------------------------------------------------------------------------------------

qint64 clsQuestionEntry::CheckGroupid(qint64 groupId)
{
    // Answers 0 when the group has no passage row. savePassage relies on that.
    return wholeNumber(connection().scalar(
        QStringLiteral("SELECT GroupID FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { groupId }));
}

QString clsQuestionEntry::CheckGUID(qint64 groupId)
{
    // An empty string when no row is found or its GUID is null, which sends updatePassage to the
    // branch that writes a new GUID.
    return connection()
        .scalar(QStringLiteral("SELECT RecordGUID FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { groupId })
        .toString();
}

qint64 clsQuestionEntry::GetGroupID(qint64 questionId)
{
    return wholeNumber(
        connection().scalar(QStringLiteral("SELECT GroupId FROM CC_Question WHERE QuestionID = ?"), { questionId }));
}

qint64 clsQuestionEntry::GetCountQuestion(qint64 groupId)
{
    return wholeNumber(connection().scalar(
        QStringLiteral("SELECT COUNT(*) AS QueCount FROM CC_Question WHERE GroupId = ?"), { groupId }));
}

// --- deletion ---------------------------------------------------------------------------------------------

void clsQuestionEntry::deleteRows(qint64 questionId, qint64 groupId)
{
    db::Connection& conn = connection();
    // A stored test must not name a question that no longer exists, so its rows go too.
    static const char* const tables[]
        = { "CC_QuestionYear", "T_StudentAnswer", "CC_Answer", "T_TestQuestion", "T_CustomTestQues" };
    // Rows of other tables that name the question go before the question row itself.
    for (const char* table : tables)
        conn.execute(QStringLiteral("DELETE FROM %1 WHERE QuestionID = ?").arg(QLatin1String(table)), { questionId });
    conn.execute(QStringLiteral("DELETE FROM CC_Operator WHERE QuestionId = ?"), { questionId });
    conn.execute(QStringLiteral("DELETE FROM CC_Question WHERE QuestionID = ?"), { questionId });

    // The passage is removed only once the last question of its group is gone.
    if (GetCountQuestion(groupId) == 0)
        conn.execute(QStringLiteral("DELETE FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { groupId });
}

void clsQuestionEntry::deleteQuestion(qint64 questionId)
{
    db::Transaction tx(connection());
    // The group id is read before the question row is deleted, since afterwards it could no longer
    // be found.
    deleteRows(questionId, GetGroupID(questionId));
    tx.commit();
}

bool clsQuestionEntry::Delete(qint64 p_curQuestion_Id)
{
    // Errors become an alert titled Delete and a false answer.
    try {
        deleteQuestion(p_curQuestion_Id);
        return true;
    } catch (const std::exception& e) {
        long number = 0;
        QString text;
        errorParts(e, number, text);
        modMainModule::ShowAlert(QStringLiteral("Delete"), number, text, 2, modMainModule::ActiveFormTitle);
        return false;
    }
}

bool clsQuestionEntry::ImportDelete(qint64 questionId)
{
    try {
        deleteQuestion(questionId);
        return true;
    } catch (const platform::Error& e) {
        // Another user holding the file a moment: wait briefly and try once more; a second failure
        // goes to the caller's handler.
        if (e.number() != 5 && e.number() != 6) // SQLITE_BUSY, SQLITE_LOCKED
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // A pause of 50 or 51 ms before the second attempt. A failure on that attempt throws to the
    // caller.
    QThread::msleep(50 + QRandomGenerator::global()->bounded(2));
    deleteQuestion(questionId);
    return true;
}

// --- use in tests -------------------------------------------------------------------------------------------

QStringList clsQuestionEntry::QuestionsInCustomTests(const QString& strQuestions)
{
    // Entries are whole numbers separated by commas. Anything else in an entry, such as "12a" or
    // an empty entry, is skipped.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // The result always holds two strings, the test names and the question ids. Both are empty
    // when no listed question is in a test.
    QStringList result { QString(), QString() };
    if (strQuestions.trimmed().isEmpty())
        return result;

    db::Connection& conn = connection();
    db::Statement query(conn,
        QStringLiteral("SELECT q.QuestionID, t.CustomTestName AS TN FROM T_CustomTestQues q "
                       "INNER JOIN T_CustomTest t ON q.CustomTestID = t.CustomTestID "
                       "WHERE q.QuestionID = ? ORDER BY q.ID"));
    QStringList names;
    QStringList ids;
    bool found = false;
    for (const QString& part : strQuestions.split(QLatin1Char(','))) {
        const QString id = part.trimmed();
        if (!digits.match(id).hasMatch())
            continue;
        const qint64 questionId = id.toLongLong();
        // One prepared statement is reset and bound again for each id, instead of being prepared
        // each time.
        query.reset();
        query.bindAll({ questionId });
        // Only the first test row of each question (ordered by q.ID) is read, so a question in
        // several tests adds one test name.
        if (!query.step())
            continue;
        found = true;
        // Whole names and whole ids: "Test 1" is not "Test 10".
        const QString name = query.value(1).toString();
        // Names and ids keep the order they were first found in, without repeats. For example,
        // "3,3,5" with both questions in tests gives the ids "3,5".
        if (!names.contains(name))
            names.append(name);
        const QString idText = QString::number(questionId);
        if (!ids.contains(idText))
            ids.append(idText);
    }
    if (found) {
        result[0] = names.join(QLatin1Char(','));
        result[1] = ids.join(QLatin1Char(','));
    }
    return result;
}

// --- the question list and opening a question ----------------------------------------------------------

namespace {

// The list text for a row whose text is only a picture.
const QString kContainsImage = QStringLiteral("Contains image...");

// Whether the word (lower-case ASCII) stands at `at` in any case. No other letter is written as
// one of these in lower case.
bool asciiWordAt(QStringView text, qsizetype at, QLatin1String word)
{
    // A word that would run past the end of the text never matches.
    if (at + word.size() > text.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = text.at(at + i).unicode();
        // Only A to Z are lowered, so for example "BoDy" matches "body", while letters beyond
        // ASCII never match.
        const char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        if (lower != char16_t(word.at(i).unicode()))
            return false;
    }
    return true;
}

// Whether cleaning a text that has been cleaned once (with "<BR>") again, with "&nbsp;", can change
// what the list shows of it: only a text that still holds what the cleaning takes out or turns
// (paragraph tags that the first cleaning's cuts brought together, a body tag, design-time
// attributes). The blanks at its ends that the second cleaning would trim the list text loses
// anyway. The list cleans most texts once.
bool secondCleaningChanges(const QString& cleaned)
{
    // The tags are looked at from "<" to "<": "<P>", "</P>", or "<BODY>" in any case (no letter beyond
    // ASCII folds to one of its letters).
    const QStringView text(cleaned);
    // Tests one character by position, answering false past the end of the text, so the tag tests
    // below never read out of bounds.
    const auto at = [&](qsizetype k, char wanted) { return k < text.size() && text.at(k) == QLatin1Char(wanted); };
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0; i = text.indexOf(QLatin1Char('<'), i + 1)) {
        // The first such tag found answers true. The design-time word is looked for only when no
        // tag is found.
        if ((at(i + 1, 'P') && at(i + 2, '>')) || (at(i + 1, '/') && at(i + 2, 'P') && at(i + 3, '>'))
            || (asciiWordAt(text, i + 1, QLatin1String("body")) && at(i + 5, '>')))
            return true;
    }
    // The word anywhere, in any case, as the cleaning finds it.
    static const QStringMatcher designTime(QStringLiteral("DESIGNTIMESP"), Qt::CaseInsensitive);
    // A case-insensitive matcher finds the word anywhere in the text, also outside tags.
    return designTime.indexIn(text) >= 0;
}

// Whether a text holds a letter that matches "k", "s" or "i" without regard to case beyond ASCII
// (the Kelvin sign, the long s, the dotted and the dotless capital i).
bool holdsFoldingLetter(QStringView text)
{
    // Most texts hold no code unit that high at all: a block of them is looked at in one go.
    const char16_t* units = text.utf16();
    // Code units below 0x0130 cannot be any of the four letters, since each of them is at 0x0130
    // or above.
    const qsizetype n = text.size();
    constexpr qsizetype kBlock = 16;
    qsizetype i = 0;
    // The block scan stops at the first block of 16 that holds a high unit, and the unit scan
    // starts there. For a 40-unit ASCII text, blocks 0 and 16 pass and units 32 to 39 are checked
    // one by one.
    for (; i + kBlock <= n; i += kBlock) {
        bool high = false;
        for (qsizetype k = 0; k < kBlock; ++k)
            high |= units[i + k] >= 0x0130;
        if (high)
            break;
    }
    for (; i < n; ++i) {
        const char16_t u = units[i];
        if (u == 0x212A || u == 0x017F || u == 0x0130 || u == 0x0131)
            return true;
    }
    return false;
}

// White space as the block expression reads it: ASCII only.
bool isBlockSpace(QChar c)
{
    const char16_t u = c.unicode();
    // Units 9 to 13 are tab through carriage return, which with the space are the ASCII blanks
    // that \s matches in the expression.
    return u == u' ' || (u >= 9 && u <= 13);
}

qsizetype skipBlockSpace(QStringView text, qsizetype at)
{
    while (at < text.size() && isBlockSpace(text.at(at)))
        ++at;
    return at;
}

// The length of the block tag that starts at `at`, 0 for none.
qsizetype blockTagAt(QStringView text, qsizetype at)
{
    const qsizetype n = text.size();
    // Only a "<" can start a tag, so any other character gives 0 at once.
    if (at >= n || text.at(at) != QLatin1Char('<'))
        return 0;
    // A break: <br>, <br/>, <br />.
    if (text.mid(at + 1).startsWith(QLatin1String("br"), Qt::CaseInsensitive)) {
        // Blanks are allowed between "br" and an optional "/". For example, "<br />" has length 6.
        // "<brx>" fails here and goes on to the names below.
        qsizetype q = skipBlockSpace(text, at + 3);
        if (q < n && text.at(q) == QLatin1Char('/'))
            ++q;
        if (q < n && text.at(q) == QLatin1Char('>'))
            return q + 1 - at;
    }
    // An opened or closed block, whose name ends in a blank (attributes up to the next ">"), "/>" or ">";
    // the names are tried in this order, as the expression's alternatives are.
    static const char* const names[] = { "p", "li", "ul", "ol", "dl", "dt", "dd", "table", "thead", "tbody", "tfoot",
        "tr", "td", "th", "caption", "div", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "hr" };
    qsizetype q = at + 1;
    // An optional "/" makes the same names match closing tags.
    if (q < n && text.at(q) == QLatin1Char('/'))
        ++q;
    // The first name that matches and also ends properly wins. For example, "<pre>" matches "p"
    // but fails at "r", then matches "pre"; "<thead>" is tried as "thead" before "th".
    for (const char* name : names) {
        const QLatin1String word(name);
        if (!text.mid(q).startsWith(word, Qt::CaseInsensitive))
            continue;
        const qsizetype r = q + word.size();
        // A name at the very end of the text has no character after it to close it.
        if (r >= n)
            continue;
        if (isBlockSpace(text.at(r))) {
            // With attributes the tag runs to the next ">". Without one, the next name is tried.
            const qsizetype close = text.indexOf(QLatin1Char('>'), r + 1);
            if (close >= 0)
                return close + 1 - at;
        } else if (text.at(r) == QLatin1Char('>')) {
            return r + 1 - at;
        } else if (text.at(r) == QLatin1Char('/') && r + 1 < n && text.at(r + 1) == QLatin1Char('>')) {
            return r + 2 - at;
        }
    }
    return 0;
}

// Whether a text holds an HTML document or a picture tag ("<html", "<img" in any case).
bool holdsDocumentOrPicture(QStringView text)
{
    // Only the places where a "<" stands are tested.
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        if (asciiWordAt(text, at + 1, QLatin1String("html")) || asciiWordAt(text, at + 1, QLatin1String("img")))
            return true;
    }
    return false;
}

bool holdsPicture(const QString& html)
{
    // A plain case-insensitive search for "<img" anywhere in the text.
    return html.contains(QLatin1String("<img"), Qt::CaseInsensitive);
}

// "dd/MM/yyyy" into the stored date form; a text that is no date stops the list.
QString storedDate(const QString& text)
{
    // The date must match day/month/year with two-digit day and month. It is stored as the ISO
    // yyyy-MM-dd text that LastUpdateDate is compared with.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw platform::Error(13, QStringLiteral("Type mismatch: %1 is no date").arg(text));
    return d.toString(Qt::ISODate);
}

// The error box of the detail readers: "<number> <description>", titled ActiveFormTitle.
void reportReadError(const std::exception& e)
{
    modMainModule::ShowAlert(QString(), -1,
        QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(catalogue::descriptionOf(e)), 64,
        modMainModule::ActiveFormTitle);
}

QString approvalPicture(bool approved)
{
    // The two pictures are looked up under the program's folder.
    return platform::programPath(approved ? QStringLiteral("images/skins/default/Active_Simple.gif")
                                          : QStringLiteral("images/skins/default/InActiveRed_Simple.gif"));
}

// The picture as an icon, read from its file once: every listed row shows one of two.
QIcon approvalIcon(const QString& picture)
{
    // The cache lives as long as the program and is keyed by path. RetriveGrid only asks for the
    // two pictures approvalPicture gives.
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(picture);
    if (it == icons.constEnd())
        it = icons.insert(picture, QIcon(picture));
    return *it;
}

} // namespace

const QRegularExpression& questionentry::blockRun()
{
    // Case-insensitive matching with ASCII \s. The scan in joinBlocks copies what this expression
    // does for texts without folding letters.
    static const QRegularExpression run(
        QStringLiteral("(?:\\s*(?:<br\\s*/?>|</?(?:p|li|ul|ol|dl|dt|dd|table|thead|tbody|tfoot|tr|td|th|caption|div|"
                       "h[1-6]|blockquote|pre|hr)(?:\\s[^>]*)?/?>))+\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    return run;
}

QString questionentry::joinBlocks(const QString& html)
{
    // Letters that match "k", "s" or "i" without regard to case beyond ASCII go to the expression.
    if (holdsFoldingLetter(html))
        return QString(html).replace(blockRun(), QStringLiteral(" "));

    // Each run is found where the expression finds it: from the first blank before its first tag,
    // through every further tag after blanks, to the last blank after its last tag. Only a block tag
    // can make a run, so the text is searched from "<" to "<" and a run takes in the blanks before
    // its first tag (none that an earlier run ended with).
    const QStringView text(html);
    QString joined;
    qsizetype copied = 0;
    // Only a "<" can begin a run, so the search jumps from one "<" to the next.
    for (qsizetype tag = text.indexOf(QLatin1Char('<')); tag >= 0; tag = text.indexOf(QLatin1Char('<'), tag + 1)) {
        qsizetype length = blockTagAt(text, tag);
        if (length == 0)
            continue;
        qsizetype at = tag;
        // The run takes the blanks before its first tag, but never blanks that were already copied
        // or that ended an earlier run.
        while (at > copied && isBlockSpace(text.at(at - 1)))
            --at;
        // joined is built only once a first run is found. A text without runs is returned as it
        // was.
        if (joined.isNull())
            joined.reserve(text.size());
        joined += text.mid(copied, at - copied);
        qsizetype end = tag + length;
        // Tags separated only by blanks join one run. For example, "a </p> <p>b" becomes "a b".
        for (;;) {
            const qsizetype next = skipBlockSpace(text, end);
            length = blockTagAt(text, next);
            if (length == 0)
                break;
            end = next + length;
        }
        end = skipBlockSpace(text, end);
        joined += QLatin1Char(' ');
        copied = end;
        // indexOf searches from tag + 1, so setting tag to end - 1 resumes the search right after
        // the run.
        tag = end - 1; // the search goes on after the run
    }
    // copied moves past zero with the first run, so zero means no block tag was found.
    if (copied == 0)
        return html;
    joined += text.mid(copied);
    return joined;
}

clsQuestionEntry::clsQuestionEntry()
    : CatalogueRecord(QStringLiteral("clsQuestionEntry"))
{
}

QString clsQuestionEntry::ListText(const QString& storedText)
{
    if (modHTML::IsBlankText(storedText))
        return QString();
    // The stored text is decrypted and cut to its body before it is cleaned.
    QString t = modUtility::GetHTMLBody(modMainModule::DecryptText(storedText, 1));
    t = modHTML::CleanHTMLBody(t, QStringLiteral("<BR>"));
    // The second cleaning is run only when secondCleaningChanges finds something it would change.
    if (secondCleaningChanges(t))
        t = modHTML::CleanHTMLBody(t, QStringLiteral("&nbsp;"));
    // The list shows the text on one line: paragraphs, breaks, list items, tables and their cells
    // keep a blank between them rather than running together, whether a block is opened or closed.
    t = questionentry::joinBlocks(t);
    // Either way, tags are stripped and entities decoded. A row whose plain text is empty but
    // holds a picture shows the image note.
    if (!holdsDocumentOrPicture(t)) {
        const QString plain = richcontent::decodeHtmlEntities(modHTML::StripHTMLTags(t)).trimmed();
        if (plain.isEmpty() && modHTML::HasImage(t))
            return kContainsImage;
        return plain;
    }
    const QString s = richcontent::decodeHtmlEntities(modHTML::StripHTMLTags(t)).trimmed();
    if (!s.isEmpty())
        return s;
    return modHTML::HasImage(t) ? kContainsImage : QString();
}

bool clsQuestionEntry::RetriveGrid(FlexGrid* grid, const QString& boardIds, const QString& classIds,
    const QString& subjectIds, const QString& chapterIds, const QString& topicIds, const QString& questionText,
    long& p_navigate, const QString& questionId, const QString& userId, const QString& fromDate, const QString& toDate)
{
    // The page's rows by question number.
    QHash<qint64, QVariantList> shown;
    // fillGrid is handed three steps: open the paged, sorted id list; read the shown columns for a
    // page of ids; and fill each grid row from those values.
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            // Inner joins alone, so the list is paged from the sort key of the rows shown; a topic is
            // found by the question's own topic id.
            QString sql = QStringLiteral(
                "SELECT CC_Question.QuestionID FROM (((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = "
                "CC_Class.BoardID) INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID) INNER JOIN "
                "CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID) INNER JOIN CC_Question ON "
                "CC_Chapter.ChapterID = CC_Question.ChapterID");
            CourseListWhere where;
            QStringList extra;
            QVariantList extraParams;
            // A question number replaces every other filter, keeping only the subject limit that
            // subjects applies.
            const QString number = questionId.trimmed();
            if (!number.isEmpty()) {
                // A number finds that question alone, and only in a subject the user may see.
                static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
                // Up to 18 digits always fit in toLongLong. Anything else adds "0 = 1", which
                // lists nothing.
                if (digits.match(number).hasMatch()) {
                    extra << QStringLiteral("CC_Question.QuestionID = ?");
                    extraParams << number.toLongLong();
                } else {
                    extra << QStringLiteral("0 = 1");
                }
                where.subjects(QStringLiteral("CC_Subject.SubjectID"), QString());
            } else {
                where.ids(QStringLiteral("CC_Board.BoardID"), boardIds);
                where.ids(QStringLiteral("CC_Class.ClassID"), classIds);
                where.subjects(QStringLiteral("CC_Subject.SubjectID"), subjectIds);
                where.ids(QStringLiteral("CC_Chapter.ChapterID"), chapterIds);
                where.ids(QStringLiteral("CC_Question.TopicID"), topicIds);
                if (!userId.trimmed().isEmpty()) {
                    // The user's questions; a question saved by several users is listed once.
                    extra << QStringLiteral("EXISTS (SELECT 1 FROM CC_Operator WHERE CC_Operator.QuestionId = "
                                            "CC_Question.QuestionID AND CC_Operator.OperatorId = ?)");
                    extraParams << userId.trimmed();
                }
                // The from date is inclusive and the to date exclusive, both compared as stored
                // text.
                if (!fromDate.trimmed().isEmpty()) {
                    extra << QStringLiteral("CC_Question.LastUpdateDate >= ?");
                    extraParams << storedDate(fromDate);
                }
                if (!toDate.trimmed().isEmpty()) {
                    extra << QStringLiteral("CC_Question.LastUpdateDate < ?");
                    extraParams << storedDate(toDate);
                }
                if (!questionText.trimmed().isEmpty()) {
                    const modUtility::SearchCondition search
                        = modUtility::BuildQuestionSearchCondition(questionText.trimmed());
                    extra << search.sql.trimmed();
                    extraParams << search.params;
                }
            }
            QString conditions = where.sql();
            QVariantList params = where.params();
            // The extra conditions follow the CourseListWhere ones, and their parameters follow in
            // the same order, so the placeholders line up.
            for (const QString& c : extra)
                conditions += (conditions.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + c;
            params << extraParams;
            // Newest update first, with ties broken by the higher id, so each row has a single
            // place in the order the list is paged by.
            sql += conditions
                + QStringLiteral(" ORDER BY CC_Question.LastUpdateDate DESC, CC_Question.QuestionID DESC");
            rs.open(connection(), sql, params);
        },
        [&](const QVariantList& ids) {
            // The columns the rows show, read for the whole page by the questions' own key.
            constexpr qsizetype kIdsAtOnce = 100;
            for (qsizetype from = 0; from < ids.size(); from += kIdsAtOnce) {
                const QVariantList some = ids.mid(from, kIdsAtOnce);
                QString marks = QStringLiteral("?");
                for (qsizetype i = 1; i < some.size(); ++i)
                    marks += QStringLiteral(",?");
                db::Statement st(connection(),
                    QStringLiteral(
                        "SELECT CC_Question.QuestionID, CC_Question.ChapterID, CC_Question.TopicID, "
                        "CC_Question.QuestionTypeID, CC_Question.QuestionLevelID, CC_Question.QuestionText, "
                        "CC_Question.Marks, CC_Board.BoardID, CC_Class.ClassID, CC_Subject.SubjectID, "
                        "CC_Question.IsDemo, CC_Question.QuestionOnly, CC_Question.ProbableQuestion, "
                        "CC_Question.Duration, CC_Question.IsApproved, CC_Question.LastUpdateDate, "
                        "CC_Question.SubQuestionTypeId FROM (((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = "
                        "CC_Class.BoardID) INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID) INNER "
                        "JOIN CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID) INNER JOIN CC_Question "
                        "ON CC_Chapter.ChapterID = CC_Question.ChapterID WHERE CC_Question.QuestionID IN (%1)")
                        .arg(marks));
                st.bindAll(some);
                while (st.step()) {
                    QVariantList values;
                    values.reserve(st.columnCount());
                    for (int c = 0; c < st.columnCount(); ++c)
                        values.append(st.value(c));
                    // Rows are keyed by question id, the first column, for the row filler below.
                    shown.insert(values.first().toLongLong(), std::move(values));
                }
            }
        },
        [&](FlexGrid& g, int row, const db::Recordset& rs) {
            // Column 0 holds the row's place in the whole list, not the question id.
            putCell(g, row, 0, rs.absolutePosition());
            const auto found = shown.constFind(rs.field(0).toLongLong());
            // An id whose columns were not read back leaves the rest of its row unfilled.
            if (found == shown.constEnd())
                return;
            const QVariantList& st = *found;
            // orEmpty passes a value as it is, while orZero turns null into 0 for the numeric
            // columns.
            auto orEmpty = [&](int i) { return st.at(i); };
            auto orZero = [&](int i) {
                const QVariant& v = st.at(i);
                return v.isNull() ? QVariant(0) : v;
            };
            putCell(g, row, 1, orEmpty(0));
            putCell(g, row, 2, orEmpty(1));
            putCell(g, row, 3, orEmpty(2));
            putCell(g, row, 4, orEmpty(3));
            putCell(g, row, 5, orEmpty(4));
            // The list shows the question text as ListText makes it, one plain line.
            putCell(g, row, 6, ListText(st.at(5).toString()));
            g.setCellAlignment(FlexGrid::flexAlignLeftCenter);
            putCell(g, row, 7, orZero(6));
            g.setCellAlignment(FlexGrid::flexAlignLeftCenter);
            putCell(g, row, 8, orZero(7));
            putCell(g, row, 9, orZero(8));
            putCell(g, row, 10, orZero(9));
            putCell(g, row, 11, orZero(10));
            putCell(g, row, 12, orZero(11));
            putCell(g, row, 13, orZero(12));
            putCell(g, row, 14, orZero(13));
            putCell(g, row, 15, QString());
            // The picture is set only when putCell created an item for the cell.
            if (g.item(row, 15)) {
                // The picture's path, the picture and its place in one change of the cell.
                const QString picture = approvalPicture(st.at(14).toLongLong() != 0);
                g.model()->setItemData(g.model()->index(row, 15),
                    { { Qt::UserRole, picture }, { Qt::DecorationRole, approvalIcon(picture) },
                        { Qt::TextAlignmentRole, QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)) } });
            }
            putCell(g, row, 16, orZero(15));
            putCell(g, row, 17, orEmpty(16));
        });
}

bool clsQuestionEntry::RetriveAnswerDetail(qint64 questionId, int& baseType, qint64 chosenTypeId)
{
    using namespace modMainModule;
    platform::WaitCursor wait;
    try {
        // The count is reset first, so a failed or empty read leaves it at 0.
        m_curAnswerCount = 0;
        db::Statement st(connection(),
            QStringLiteral("SELECT AnswerID, QuestionID, IsCorrect, AnswerText, CorrectSequence FROM CC_Answer "
                           "WHERE QuestionID = ? ORDER BY AnswerID"));
        st.bindAll({ questionId });
        QList<QVariantList> rows;
        while (st.step())
            rows.append({ st.value(0), st.value(2), st.value(3), st.value(4) });
        if (rows.isEmpty())
            return false;
        m_curAnswerCount = rows.size();
        AnswerDisplayTexts = QStringList(rows.size(), QString());
        BlankAnswerTexts = QStringList(rows.size(), QString());
        // The answers are read as blanks for a fill-in-the-blanks question, or for a comprehension
        // whose current sub-type is fill-in-the-blanks.
        const bool blanks = baseType == questionkinds::FillInTheBlanks
            || (baseType == questionkinds::Comprehension && CurrentSubQuestionType == questionkinds::FillInTheBlanks);
        // The match-pair row count is reset here, so it only reflects this question's answers.
        m_matchPairRows = 0;
        // What a row shows: a document's plain text, or the document itself when it holds only a picture.
        auto shownText = [](const QString& text, QString& display) {
            // Plain text shows itself. Markup with text shows that text, and markup with neither
            // text nor picture clears the display. Only a picture alone keeps the display, so the
            // row shows the document.
            if (!questionentry::looksLikeHtml(text))
                return display;
            const QString s = modHTML::StripHTMLTags(text).trimmed();
            if (!s.isEmpty() || !holdsPicture(text)) {
                if (s.isEmpty())
                    display.clear();
                return s;
            }
            return display;
        };
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantList& r = rows.at(i);
            Answer_ID(i, wholeNumber(r.at(0)));
            IsCorrect(i, wholeNumber(r.at(1)));
            QString t;
            // A null or empty stored text leaves t empty and skips decrypting.
            if (!r.at(2).isNull() && !r.at(2).toString().isEmpty()) {
                t = DecryptText(r.at(2).toString().trimmed(), 1);
                // "&nbsp;" is replaced first, so that no semicolon is left behind by the shorter
                // form.
                t.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
                t.replace(QLatin1String("&nbsp"), QLatin1String(" "));
            }
            QString display;
            if (chosenTypeId == questionkinds::MatchThePairs) {
                int matchRows = 0;
                // Only texts with a picture go through SetMatchPairImages. The last answer that
                // reports rows sets m_matchPairRows.
                display = holdsPicture(t) ? modUtility::SetMatchPairImages(t, QString(), &matchRows) : t;
                if (matchRows > 0)
                    m_matchPairRows = matchRows;
            } else {
                display = modUtility::RebaseImagePaths(t);
            }
            AnswerDisplayTexts[i] = display;
            // When the chosen type is comprehension, the sub-type decides whether the text counts
            // as a blank answer. Otherwise the base type decides.
            if (chosenTypeId == questionkinds::Comprehension ? CurrentSubQuestionType == questionkinds::FillInTheBlanks
                                                             : baseType == questionkinds::FillInTheBlanks)
                BlankAnswerTexts[i] = display;
            // Only the first answer of a blanks question is split, one row per blank, and that
            // option's own text becomes the first blank.
            if (blanks && i == 0) {
                // Each blank is shown on its own row, as its own document.
                QStringList parts = modUtility::SplitBlankAnswers(display);
                for (QString& part : parts) {
                    QString partDisplay = part;
                    part = shownText(part, partDisplay);
                }
                BlankAnswerParts = parts;
                // BlankCount stays 0 unless there are at least two blanks.
                BlankCount = parts.size() >= 2 ? int(parts.size()) : 0;
                Answer_text(i, parts.value(0));
            } else {
                Answer_text(i, shownText(t, AnswerDisplayTexts[i]));
            }
            // The correct sequence is stored as a whole number, with a null one becoming 0.
            Correct_Sequence(i, wholeNumber(r.at(3)));
        }
        return true;
    } catch (const std::exception& e) {
        reportReadError(e);
        return false;
    }
}

bool clsQuestionEntry::RetriveQuestionYearDetail(qint64 questionId)
{
    try {
        db::Statement st(connection(),
            QStringLiteral("SELECT QuestionYearID, QuestionID, QuestionYear FROM CC_QuestionYear WHERE QuestionID = ? "
                           "ORDER BY QuestionYearID"));
        st.bindAll({ questionId });
        // Only the first year row by id is read.
        if (st.step()) {
            m_QuestionYear_Id = wholeNumber(st.value(0));
            m_Question_Year = st.value(2).toString().trimmed();
        } else {
            // Without a year row, the id and year are cleared, so values from a question opened
            // before do not carry over.
            m_QuestionYear_Id = 0;
            m_Question_Year.clear();
        }
        return true;
    } catch (const std::exception& e) {
        reportReadError(e);
        return false;
    }
}
