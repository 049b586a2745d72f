#include "catalogue/clsSubject.h"

#include "catalogue/clsChapter.h"
#include "core/clsGetRec.h"
#include "platform/Error.h"

clsSubject::clsSubject()
    : CatalogueRecord(QStringLiteral("clsSubject"))
{
}

bool clsSubject::Delete(qint64 id)
{
    return deleteInTransaction(
        id,
        [&](db::Connection& conn) {
            clsGetRec query;
            db::Recordset rs;
            query.CC_CHAPTER(rs, QStringLiteral(" CCC.CHAPTERID "), QString(), QString::number(id), QString(),
                QString(), QString(), QString(), QString(), QString(), QString(), QString());
            for (const qint64 chapterId : idsOf(rs, QStringLiteral("ChapterID"))) {
                clsChapter child;
                if (!child.Delete(chapterId))
                    return false;
            }
            // A right to a subject that no longer exists would grant nothing and confuse the user lists.
            conn.execute(QStringLiteral("DELETE FROM CC_UserSubject WHERE SubjectID = ?"), { id });
            return true;
        },
        QStringLiteral("DELETE FROM CC_Subject WHERE SubjectID = ?"));
}
