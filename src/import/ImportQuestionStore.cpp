#include "import/ImportQuestionStore.h"

#include "core/SharedConnection.h"
#include "questions/clsQuestionEntry.h"

qint64 NextGroupId(db::Connection& conn)
{
    const QVariant largest
        = conn.scalar(QStringLiteral("SELECT MAX(g) FROM (SELECT MAX(GroupId) AS g FROM CC_Question UNION ALL "
                                     "SELECT MAX(GroupID) FROM CC_Questions_Comprehensive)"));
    return (largest.isNull() ? 0 : qMax<qint64>(0, largest.toLongLong())) + 1;
}

ImportQuestionStore::ImportQuestionStore(int batchRecords, int batchMilliseconds)
    : m_conn(modMainModule::SharedConnection())
    , m_batch(m_conn, batchRecords, batchMilliseconds)
{
}

ImportQuestionStore::~ImportQuestionStore() = default;

void ImportQuestionStore::beginQuestion()
{
    m_batch.beginRecord();
}

qint64 ImportQuestionStore::store(const Question& q, qint64* groupId)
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
        record.Correct_Sequence(i, 0);
    }
    record.Insert(count);
    if (groupId)
        *groupId = group;
    return record.Question_Id();
}

void ImportQuestionStore::commitQuestion()
{
    m_batch.commitRecord();
}

void ImportQuestionStore::RollbackQuestion()
{
    m_batch.rollbackRecord();
}

void ImportQuestionStore::finish()
{
    m_batch.finish();
}

void ImportQuestionStore::abandon()
{
    m_batch.abandon();
}
