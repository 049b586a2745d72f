#include "questions/clsQuestionEntry.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/modRecordGUID.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"
#include "richcontent/modHTML.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <cmath>

namespace {

constexpr long kSubscriptOutOfRange = 9;
constexpr long kNoRowTouched = -1;
constexpr long kNoNewId = 3022;

db::Connection& connection()
{
    if (!modMainModule::DBConnection || !modMainModule::DBConnection->isOpen())
        throw platform::Error(db::ErrNoConnection, QStringLiteral("The connection is closed."));
    return *modMainModule::DBConnection;
}

QString trimSpaces(const QString& text)
{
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
    return trimSpaces(text).isEmpty() ? QStringLiteral(" ") : text;
}

QString plainValue(const QString& text)
{
    const QString t = trimSpaces(text);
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
    if (connection().execute(sql, params) == 0)
        throw platform::Error(
            kNoRowTouched, QStringLiteral("The question was not saved: %1 touched no row.").arg(statement));
}

qint64 newId(const QString& column, const QString& table)
{
    const qint64 id = modMainModule::Max_ID(column, table);
    if (id < 1)
        throw platform::Error(kNoNewId, QStringLiteral("No new %1 could be taken from %2.").arg(column, table));
    return id;
}

void checkIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw platform::Error(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

void errorParts(const std::exception& e, long& number, QString& text)
{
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
    m_Marks = std::round(value * 10000.0) / 10000.0;
}

qint64 clsQuestionEntry::Answer_ID(int index) const
{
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
    checkIndex(index, kMaxSequences);
    return m_Correct_Sequence[size_t(index)];
}

void clsQuestionEntry::Correct_Sequence(int index, qint64 value)
{
    checkIndex(index, kMaxSequences);
    m_Correct_Sequence[size_t(index)] = value;
}

// --- saving ---------------------------------------------------------------------------------------------

void clsQuestionEntry::insertAnswer(int index, qint64 questionId, const QString& stamp)
{
    const qint64 id = newId(QStringLiteral("AnswerID"), QStringLiteral("CC_Answer"));
    Answer_ID(index, id);
    guarded(QStringLiteral("the insert of option %1 into CC_Answer").arg(index + 1),
        QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, CorrectSequence, "
                       "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { id, questionId, IsCorrect(index), scrambledValue(Answer_text(index)), Correct_Sequence(index), stamp,
            modRecordGUID::CreateGUID() });
}

void clsQuestionEntry::insertQuestionYear(qint64 questionId)
{
    const qint64 id = newId(QStringLiteral("QuestionYearID"), QStringLiteral("CC_QuestionYear"));
    guarded(QStringLiteral("the insert into CC_QuestionYear"),
        QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, RecordGUID) "
                       "VALUES (?, ?, ?, ?)"),
        { id, questionId, plainValue(m_Question_Year), modRecordGUID::CreateGUID() });
}

void clsQuestionEntry::insertPassage()
{
    guarded(QStringLiteral("the insert into CC_Questions_Comprehensive"),
        QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) VALUES (?, ?, ?)"),
        { m_QuestionGroup_ID, scrambledValue(m_ComprehensionQue), modRecordGUID::CreateGUID() });
}

// The group's passage is rewritten on every save that carries one, also when a question joins the group.
void clsQuestionEntry::updatePassage(qint64 groupId)
{
    const QString label = QStringLiteral("the update of CC_Questions_Comprehensive");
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
    try {
        platform::WaitCursor wait;
        db::Connection& conn = connection();
        db::Transaction tx(conn);

        if (p_intmode == 0)
            m_Question_Id = newId(QStringLiteral("QuestionID"), QStringLiteral("CC_Question"));
        const QString stamp = modUtility::DbTimeStamp();
        const QString operatorStamp = modUtility::DbTimeStamp();
        const qint64 questionId = m_Question_Id;
        const QString year = trimSpaces(m_Question_Year);

        auto savePassage = [&] {
            if (m_ComprehensionQue.isEmpty())
                return;
            const qint64 group = CheckGroupid(m_QuestionGroup_ID);
            if (group == 0)
                insertPassage();
            else
                updatePassage(group);
        };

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
                    modRecordGUID::CreateGUID(), year, m_QuestionGroup_ID, QStringLiteral("upload"), 1,
                    m_IsApproved ? 1 : 0 });
            if (!year.isEmpty())
                insertQuestionYear(questionId);
            savePassage();
            for (int i = 0; i < p_intAnswerCount; ++i)
                insertAnswer(i, questionId, stamp);
            guarded(QStringLiteral("the insert into CC_Operator"),
                QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId, InsertedDate, LastUpdateDate) "
                               "VALUES (?, ?, ?, ?)"),
                { plainValue(m_CurruntUser), questionId, operatorStamp, stamp });
        } else {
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

            const qint64 operatorRow = wholeNumber(conn.scalar(
                QStringLiteral("SELECT ID FROM CC_Operator WHERE QuestionId = ? ORDER BY ID"), { questionId }));
            if (operatorRow < 1) {
                const qint64 id = newId(QStringLiteral("ID"), QStringLiteral("CC_Operator"));
                guarded(QStringLiteral("the insert into CC_Operator"),
                    QStringLiteral("INSERT INTO CC_Operator (ID, OperatorId, QuestionId, LastUpdateDate) "
                                   "VALUES (?, ?, ?, ?)"),
                    { id, plainValue(m_CurruntUser), questionId, stamp });
            } else {
                guarded(QStringLiteral("the update of CC_Operator"),
                    QStringLiteral("UPDATE CC_Operator SET OperatorId = ?, LastUpdateDate = ? WHERE QuestionId = ?"),
                    { plainValue(m_CurruntUser), stamp, questionId });
            }

            if (p_intAnswerCount < 1) {
                conn.execute(QStringLiteral("DELETE FROM CC_Answer WHERE QuestionID = ?"), { questionId });
            } else {
                QSet<qint64> stored;
                db::Statement read(conn, QStringLiteral("SELECT AnswerID FROM CC_Answer WHERE QuestionID = ?"));
                read.bindAll({ questionId });
                while (read.step())
                    stored.insert(wholeNumber(read.value(0)));

                QVariantList written;
                QSet<qint64> used;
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
                    used.insert(Answer_ID(i));
                    written.append(Answer_ID(i));
                }

                // Exactly the options written remain.
                QStringList marks;
                for (qsizetype i = 0; i < written.size(); ++i)
                    marks.append(QStringLiteral("?"));
                QVariantList params { questionId };
                params += written;
                conn.execute(QStringLiteral("DELETE FROM CC_Answer WHERE QuestionID = ? AND AnswerID NOT IN (%1)")
                                 .arg(marks.join(QLatin1Char(','))),
                    params);
            }
        }

        tx.commit();
        return true;
    } catch (const std::exception& e) {
        long number = 0;
        QString text;
        errorParts(e, number, text);
        modMainModule::ShowAlert(QString(), number, text, 1, modMainModule::ActiveFormTitle);
        return false;
    }
}

// --- look-ups ---------------------------------------------------------------------------------------------

qint64 clsQuestionEntry::CheckGroupid(qint64 groupId)
{
    return wholeNumber(connection().scalar(
        QStringLiteral("SELECT GroupID FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { groupId }));
}

QString clsQuestionEntry::CheckGUID(qint64 groupId)
{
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
    for (const char* table : tables)
        conn.execute(QStringLiteral("DELETE FROM %1 WHERE QuestionID = ?").arg(QLatin1String(table)), { questionId });
    conn.execute(QStringLiteral("DELETE FROM CC_Operator WHERE QuestionId = ?"), { questionId });
    conn.execute(QStringLiteral("DELETE FROM CC_Question WHERE QuestionID = ?"), { questionId });

    if (GetCountQuestion(groupId) == 0)
        conn.execute(QStringLiteral("DELETE FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { groupId });
}

void clsQuestionEntry::deleteQuestion(qint64 questionId)
{
    db::Transaction tx(connection());
    deleteRows(questionId, GetGroupID(questionId));
    tx.commit();
}

bool clsQuestionEntry::Delete(qint64 p_curQuestion_Id)
{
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
    QThread::msleep(50 + QRandomGenerator::global()->bounded(2));
    deleteQuestion(questionId);
    return true;
}

// --- use in tests -------------------------------------------------------------------------------------------

QStringList clsQuestionEntry::QuestionsInCustomTests(const QString& strQuestions)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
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
        query.reset();
        query.bindAll({ questionId });
        if (!query.step())
            continue;
        found = true;
        // Whole names and whole ids: "Test 1" is not "Test 10".
        const QString name = query.value(1).toString();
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
