#include "catalogue/clsChapter.h"

#include "catalogue/clsFlashCard.h"
#include "catalogue/clsTopic.h"
#include "core/clsGetRec.h"
#include "questions/clsQuestionEntry.h"

clsChapter::clsChapter()
    : CatalogueRecord(QStringLiteral("clsChapter"))
{
}

bool clsChapter::Delete(qint64 id)
{
    const QString chapter = QString::number(id);
    return deleteInTransaction(
        id,
        [&](db::Connection&) {
            clsGetRec query;
            db::Recordset rs;
            query.CC_TOPICS(
                rs, QStringLiteral("CCT.TOPICID"), QString(), chapter, QString(), QString(), QString(), QString());
            for (const qint64 topicId : idsOf(rs, QStringLiteral("Topicid"))) {
                clsTopic child;
                if (!child.Delete(topicId))
                    return false;
            }

            query.CC_QUESTION(rs, QStringLiteral(" CCQ.QUESTIONID "), QString(), chapter, QString(), QString(),
                QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"), QString(), QString());
            clsQuestionEntry questions;
            for (const qint64 questionId : idsOf(rs, QStringLiteral("questionid"))) {
                if (!questions.Delete(questionId))
                    return false;
            }

            query.CC_FLASH_CARD(rs, QStringLiteral("CCFC.FLASHCARDID"), QString(), chapter, QString(), QString(),
                QString(), QString(), QString());
            for (const qint64 cardId : idsOf(rs, QStringLiteral("FlashCardID"))) {
                clsFlashCard card;
                if (!card.Delete(cardId, id))
                    return false;
            }
            return true;
        },
        QStringLiteral("DELETE FROM CC_Chapter WHERE ChapterID = ?"));
}
