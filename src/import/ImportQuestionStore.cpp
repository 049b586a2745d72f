#include "import/ImportQuestionStore.h"

#include "core/SharedConnection.h"
#include "platform/Error.h"
#include "questions/clsQuestionEntry.h"

#include <utility>

qint64 NextGroupId(db::Connection& conn)
{
    const QVariant largest
        = conn.scalar(QStringLiteral("SELECT MAX(g) FROM (SELECT MAX(GroupId) AS g FROM CC_Question UNION ALL "
                                     "SELECT MAX(GroupID) FROM CC_Questions_Comprehensive)"));
    return (largest.isNull() ? 0 : qMax<qint64>(0, largest.toLongLong())) + 1;
}

ImportQuestionStore::ImportQuestionStore(int batchRecords, int batchMilliseconds)
    : m_conn(modMainModule::SharedConnection())
    , m_batchRecords(qMax(1, batchRecords))
    , m_batchMilliseconds(batchMilliseconds)
    , m_batch(m_conn, 1, batchMilliseconds) // each of its records is committed: it is a whole batch
{
}

ImportQuestionStore::~ImportQuestionStore()
{
    try {
        finish();
    } catch (...) {
        try {
            abandon();
        } catch (...) {
        }
    }
}

void ImportQuestionStore::beginQuestion()
{
    if (m_questionOpen)
        throw platform::Error(db::ErrNoConnection, QStringLiteral("A question is open already."));
    if (!m_batch.recordOpen()) {
        // A new batch: its transaction (when none is open), the hooks, then its savepoint.
        m_batch.beginRecord();
        m_kept.clear();
        m_batchAge.start();
    }
    m_questionOpen = true;
    m_questionWriting = m_questionKept = false;
}

qint64 ImportQuestionStore::store(const Question& q, qint64* groupId)
{
    if (!m_questionOpen)
        throw platform::Error(db::ErrNoConnection, QStringLiteral("No question is open."));
    m_questionWriting = true;
    const qint64 id = write(q, groupId);
    m_kept << q;
    ++m_inBatch;
    m_questionKept = true;
    return id;
}

qint64 ImportQuestionStore::write(const Question& q, qint64* groupId)
{
    clsQuestionEntry record;
    record.Chapter_Id(q.chapterId);
    record.Topic_Id(q.topicId);
    record.QuestionType_Id(q.typeId);
    record.SubQuestionType_Id(q.subTypeId);
    record.QuestionLevel_Id(q.levelId);
    record.Question_Text(q.text);
    record.Question_Hint(q.hint);
    record.Marks(q.marks);
    record.duration(q.duration);
    record.Explanation(q.explanation);
    record.CurruntUser(q.operatorId);
    record.IsApproved(q.approved);
    record.RecordGUID(q.recordGuid);
    record.TimeStamp(q.stamp);
    // A group is numbered when its first question is stored, so that no stored question names a
    // group whose passage was never written.
    const qint64 group = q.passage.isEmpty() ? q.groupId : NextGroupId(m_conn);
    record.QuestionGroup_ID(group);
    record.ComprehensionQue(q.passage);
    const int count = int(qMin<qsizetype>(q.answers.size(), clsQuestionEntry::kMaxAnswers));
    for (int i = 0; i < count; ++i) {
        record.Answer_text(i, q.answers.at(i).text);
        record.IsCorrect(i, q.answers.at(i).isCorrect);
        record.Correct_Sequence(i, q.answers.at(i).correctSequence);
    }
    record.Insert(count, false); // undone by the batch's savepoint (RollbackQuestion)
    if (groupId)
        *groupId = group;
    return record.Question_Id();
}

void ImportQuestionStore::commitQuestion()
{
    if (!m_questionOpen || !m_questionKept)
        throw platform::Error(db::ErrNoConnection, QStringLiteral("No question is stored."));
    if (m_kept.size() >= m_batchRecords || (m_batchMilliseconds >= 0 && m_batchAge.elapsed() >= m_batchMilliseconds)) {
        try {
            m_batch.commitRecord();
        } catch (...) {
            // Still in the batch's savepoint: the question stays open, to be undone alone.
            if (m_batch.recordOpen())
                throw;
            // Released into the batch's transaction, whose commit failed: the batch's questions can
            // no longer be undone one by one.
            m_kept.clear();
            m_questionOpen = m_questionWriting = m_questionKept = false;
            throw;
        }
        m_kept.clear();
        m_committed += std::exchange(m_inBatch, 0);
    }
    m_questionOpen = m_questionWriting = m_questionKept = false;
}

void ImportQuestionStore::RollbackQuestion()
{
    if (!m_questionOpen)
        return;
    m_questionOpen = false;
    if (!m_questionWriting)
        return; // nothing of it was written
    if (m_questionKept) {
        m_kept.removeLast();
        --m_inBatch;
    }
    m_questionWriting = m_questionKept = false;
    // Back to the batch's start, then the questions kept before this one again.
    m_batch.rollbackRecord();
    if (m_kept.isEmpty())
        return;
    try {
        m_batch.beginRecord();
        for (const Question& kept : std::as_const(m_kept))
            write(kept, nullptr);
    } catch (...) {
        m_kept.clear();
        m_inBatch = 0;
        m_batch.abandon();
        throw;
    }
}

void ImportQuestionStore::finish()
{
    RollbackQuestion();
    if (m_batch.recordOpen()) {
        m_kept.clear();
        m_batch.commitRecord();
    }
    m_batch.finish();
    m_committed += std::exchange(m_inBatch, 0);
}

void ImportQuestionStore::abandon()
{
    m_questionOpen = m_questionWriting = m_questionKept = false;
    m_kept.clear();
    m_inBatch = 0;
    m_batch.abandon();
}
