#include "catalogue/clsTopic.h"

#include "questions/clsQuestionEntry.h"

clsTopic::clsTopic()
    : CatalogueRecord(QStringLiteral("clsTopic"))
{
}

bool clsTopic::Delete(qint64 id)
{
    return deleteInTransaction(
        id,
        [&](db::Connection& conn) {
            db::Recordset rs;
            rs.open(conn, QStringLiteral("SELECT QuestionID FROM CC_QUESTION WHERE TopicID = ?"), { id });
            clsQuestionEntry questions;
            for (const qint64 questionId : idsOf(rs, QStringLiteral("questionid"))) {
                if (!questions.Delete(questionId))
                    return false;
            }
            return true;
        },
        QStringLiteral("DELETE FROM CC_TOPIC WHERE TopicID = ?"));
}
