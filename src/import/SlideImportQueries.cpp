/*
 * Reads the chapter lists and chapter ids the slide import works from, and writes its flash cards,
 * each through one statement on the connection the caller passes.
 */
#include "import/SlideImportQueries.h"

#include "core/TimeStamps.h"
#include "platform/Database.h"

namespace SlideImportQueries {

namespace {

// Binds the parameters in order, then keeps the first two columns of every row (the second as
// trimmed text) in the order the rows come.
Entries entries(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    Entries out;
    db::Statement st(conn, sql);
    st.bindAll(params);
    while (st.step())
        out << qMakePair(st.value(0), st.value(1).toString().trimmed());
    return out;
}

} // namespace

Entries Chapters(db::Connection& conn, qint64 subjectId)
{
    // DISTINCT applies to the number and the name together, so chapters sharing both appear once.
    return entries(conn,
        QStringLiteral("SELECT DISTINCT IFNULL(ChapterNumber, 0), ChapterName FROM CC_Chapter WHERE SubjectID = ? "
                       "ORDER BY ChapterNumber"),
        { subjectId });
}

qint64 ChapterIdOf(db::Connection& conn, qint64 subjectId, double chapterNumber)
{
    // When several chapters share the number, the one with the lowest ChapterID is taken.
    return conn
        .scalar(QStringLiteral("SELECT ChapterID FROM CC_Chapter WHERE SubjectID = ? AND ChapterNumber = ? "
                               "ORDER BY ChapterID LIMIT 1"),
            { subjectId, chapterNumber })
        .toLongLong();
}

qint64 InsertFlashCard(db::Connection& conn, const FlashCard& card)
{
    const QVariant largest = conn.scalar(QStringLiteral("SELECT MAX(FlashCardID) FROM CC_FlashCard"));
    // An empty table gives Null and a negative largest id counts as 0, so the first card gets id
    // 1.
    const qint64 id = (largest.isNull() ? 0 : qMax<qint64>(0, largest.toLongLong())) + 1;
    conn.execute(
        QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText, Sequence, "
                       "MMFileName, LastUpdateDate, RecordGUID, dataSyncState) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
        { id, card.chapterId, card.text, card.sequence, card.mediaFile, modUtility::DbTimeStamp(), card.recordGuid });
    return id;
}

} // namespace SlideImportQueries
