/*
 * Lists the questions of a course for bulk approval and changes their approval state. `fromWhere`
 * builds the shared FROM and WHERE text, so `RetrivePage` and `matchingIds` always select the same
 * questions. `RetrivePage` keeps an id-only recordset in `m_ids` between calls, together with
 * `m_held` and `m_page`, and moves through it page by page. For each row on the page it reads the
 * text and marks with a separate per-id statement and shapes the text with `displayText`.
 * `dropResult` clears that held state, so the next `RetrivePage` runs the query again.
 * `usedInTests` and `setApproval` work on explicit id lists; `setApproval` applies all of its
 * changes or none of them.
 */
#include "selection/clsApprovedQuestions.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Scrambler.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "platform/Error.h"
#include "richcontent/modHTML.h"

#include <algorithm>

using namespace modMainModule;

namespace {

// Throws `ErrNoConnection` when the global connection is missing or closed. Every method that
// touches the database calls this first, except `usedInTests` with an empty list, which returns
// before reaching it.
db::Connection& connection()
{
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
    return *DBConnection;
}

// An id list spliced into a statement: only digits and commas may pass.
QString checkedIds(const QString& ids)
{
    // These ids are spliced into the statement text rather than bound, so anything `isIdList`
    // refuses raises error 13. That aborts building the whole statement and the error passes to
    // the caller.
    if (!core::isIdList(ids, core::Blanks::Allowed))
        throw platform::Error(13, QStringLiteral("Type mismatch: '%1' is no list of ids.").arg(ids));
    return ids;
}

// The inner joins keep a question only while its chapter, subject, class and board rows exist. The
// topic is left-joined, so questions without a topic stay listed unless a topic condition is
// added.
const char* const kJoins = " FROM (((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID)"
                           " INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID)"
                           " INNER JOIN (CC_Chapter INNER JOIN CC_Question ON CC_Chapter.ChapterID = "
                           "CC_Question.ChapterID) ON CC_Subject.SubjectID = CC_Chapter.SubjectID)"
                           " LEFT JOIN CC_Topic ON CC_Question.TopicID = CC_Topic.TopicID";

} // namespace

QString clsApprovedQuestions::fromWhere(const ApprovalFilter& filter, QVariantList& params)
{
    QStringList where;
    if (filter.boardId > 0) {
        where << QStringLiteral("CC_Board.BoardID = ?");
        params << filter.boardId;
    }
    if (filter.classId > 0) {
        where << QStringLiteral("CC_Class.ClassID = ?");
        params << filter.classId;
    }
    // A chosen subject is used as given. The user's subject limit applies only when no subject is
    // chosen.
    if (filter.subjectId > 0) {
        where << QStringLiteral("CC_Subject.SubjectID = ?");
        params << filter.subjectId;
    } else if (const SubjectLimit limit = UserRights::subjectLimit(); !limit.every) {
        where << QStringLiteral("CC_Subject.SubjectID IN (%1)").arg(limit.idList());
    }
    // A string of blanks counts as no condition. A topic condition drops questions whose topic is
    // NULL, because the left join leaves `TopicID` NULL for them.
    if (!filter.chapterIds.trimmed().isEmpty())
        where << QStringLiteral("CC_Chapter.ChapterID IN (%1)").arg(checkedIds(filter.chapterIds));
    if (!filter.topicIds.trimmed().isEmpty())
        where << QStringLiteral("CC_Topic.TopicID IN (%1)").arg(checkedIds(filter.topicIds));
    where << (filter.approvedList ? QStringLiteral("COALESCE(CC_Question.IsApproved, 0) <> 0")
                                  : QStringLiteral("COALESCE(CC_Question.IsApproved, 0) = 0"));
    // COALESCE treats a NULL `IsApproved` as 0, so a question that was never set appears in the
    // not-approved list.
    return QLatin1String(kJoins) + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// Clearing `m_held` makes the next `RetrivePage` query afresh whatever selector it gets. `m_page`
// 0 means no page has been shown yet.
void clsApprovedQuestions::dropResult()
{
    m_ids = db::Recordset();
    m_held = false;
    m_page = 0;
}

// When a result is already held and the selector is not -1, the `filter` argument is ignored and
// the held ids are paged. Callers must therefore drop the result whenever the filters change.
ApprovalPage clsApprovedQuestions::RetrivePage(const ApprovalFilter& filter, long pageSelector, int pageSize)
{
    db::Connection& conn = connection();
    // A page size of 0 or less becomes 1, which keeps `pageCount` and the row arithmetic below
    // positive.
    pageSize = std::max(1, pageSize);
    // After a fresh query `m_page` is 0, so a selector of 0 (next) then lands on page 1 rather
    // than page 2.
    if (!m_held || pageSelector == -1) {
        dropResult();
        QVariantList params;
        // The newest changes first; the id keeps the order of equal times the same on every page.
        m_ids.open(conn,
            QStringLiteral("SELECT CC_Question.QuestionID AS QID") + fromWhere(filter, params)
                + QStringLiteral(" ORDER BY CC_Question.LastUpdateDate DESC, CC_Question.QuestionID DESC"),
            params);
        m_held = true;
        m_page = 0;
    }
    m_ids.setPageSize(pageSize);

    ApprovalPage result;
    result.total = m_ids.recordCount();
    // An empty result returns with `filled` false and `page` 0. `m_page` and the held recordset
    // are left as they are.
    if (result.total < 1) {
        result.recordsLabel = QStringLiteral("Zero records");
        return result;
    }
    const qint64 pages = m_ids.pageCount();
    // This is the default when a move is refused: the current page, or 1 if none has been shown.
    // For example, 35 ids with page size 10 give 4 pages. "Next" on page 4 sets `PageLimitReached`
    // and stays on 4; "previous" on page 1 does the same and stays on 1.
    qint64 page = m_page < 1 ? 1 : m_page;
    switch (pageSelector) {
    case 0:
        if (m_page >= pages)
            PageLimitReached = 1;
        else
            page = m_page + 1;
        break;
    case 1:
        if (m_page <= 1)
            PageLimitReached = 1;
        else
            page = m_page - 1;
        break;
    case 2:
        page = 1;
        break;
    case 3:
        page = pages;
        break;
    // Selector -1 and any unknown value fall here and start at page 1.
    default:
        page = 1;
        break;
    }
    // The clamp covers a held `m_page` beyond the current page count, for instance after the page
    // size grew.
    page = std::clamp<qint64>(page, 1, pages);
    m_page = page;
    // This positions the recordset at the first row of the page. The loop below then reads at most
    // `pageSize` rows or stops at eof.
    m_ids.setAbsolutePage(page);

    // Page 2 of 35 rows at 10 per page gives first = 11 and last = 20. Page 4 gives first = 31 and
    // last = min(40, 35) = 35, so the label reads "31 to 35 of 35".
    const qint64 first = (page - 1) * pageSize + 1;
    const qint64 last = std::min<qint64>(first + pageSize - 1, result.total);
    result.filled = true;
    result.page = page;
    result.recordsLabel = QStringLiteral("%1 to %2 of %3").arg(first).arg(last).arg(result.total);

    // The detail statement is prepared once per page, then reset and rebound for each id.
    db::Statement detail(conn,
        QStringLiteral("SELECT CC_Question.QuestionText, CC_Question.Marks FROM CC_Question "
                       "WHERE CC_Question.QuestionID = ?"));
    qint64 number = first;
    for (int i = 0; i < pageSize && !m_ids.eof(); ++i, m_ids.moveNext()) {
        ApprovalRow row;
        row.rowNumber = number++;
        row.questionId = m_ids.toLongLong(QStringLiteral("QID"));
        detail.reset();
        detail.bindAll({ row.questionId });
        // When no row is found for an id, the row is still added, with empty text and marks.
        if (detail.step()) {
            row.text = displayText(detail.value(0).toString());
            const QVariant marks = detail.value(1);
            // NULL marks become an empty string.
            row.marks = marks.isNull() ? QString() : marks.toString();
        }
        result.rows << row;
    }
    return result;
}

// Blank stored text gives an empty string. Otherwise the text is decrypted, its HTML body is
// taken, the `<BR>` and `&nbsp;` pieces are removed and the tags are stripped. Text that is left
// empty but holds an image shows as "Contains image...".
QString clsApprovedQuestions::displayText(const QString& stored)
{
    if (modHTML::IsBlankText(stored))
        return QString();
    QString html = modUtility::GetHTMLBody(DecryptText(stored, 1));
    html = modHTML::CleanHTMLBody(html, QStringLiteral("<BR>"));
    html = modHTML::CleanHTMLBody(html, QStringLiteral("&nbsp;"));
    const QString plain = modHTML::StripHTMLTags(html).trimmed();
    if (plain.isEmpty())
        return modHTML::HasImage(html) ? QStringLiteral("Contains image...") : QString();
    return plain;
}

// Runs its own statement and does not touch the held page result, so it covers every page.
// DISTINCT and the id order give each question once, in ascending order.
QList<qint64> clsApprovedQuestions::matchingIds(const ApprovalFilter& filter)
{
    QVariantList params;
    db::Statement st(connection(),
        QStringLiteral("SELECT DISTINCT CC_Question.QuestionID") + fromWhere(filter, params)
            + QStringLiteral(" ORDER BY CC_Question.QuestionID"));
    st.bindAll(params);
    QList<qint64> ids;
    while (st.step())
        ids << st.value(0).toLongLong();
    return ids;
}

// Only integers are spliced into the IN list. Ids with no `CC_Question` row drop out through the
// inner join.
QList<qint64> clsApprovedQuestions::usedInTests(const QList<qint64>& ids)
{
    QList<qint64> used;
    if (ids.isEmpty())
        return used;
    db::Statement st(connection(),
        QStringLiteral("SELECT DISTINCT T_CustomTestQues.QuestionID FROM CC_Question INNER JOIN T_CustomTestQues "
                       "ON CC_Question.QuestionID = T_CustomTestQues.QuestionID WHERE CC_Question.QuestionID IN (%1) "
                       "ORDER BY T_CustomTestQues.QuestionID")
            .arg(core::joinIds(ids)));
    while (st.step())
        used << st.value(0).toLongLong();
    return used;
}

// One timestamp is shared by every row of the call. An empty list commits nothing and returns 0. A
// duplicate id is updated again and counted twice.
int clsApprovedQuestions::setApproval(const QList<qint64>& ids, bool approved, qint64* failedId)
{
    db::Connection& conn = connection();
    db::Transaction tx(conn);
    const QString stamp = modUtility::DbTimeStamp();
    db::Statement st(
        conn, QStringLiteral("UPDATE CC_Question SET IsApproved = ?, LastUpdateDate = ? WHERE QuestionID = ?"));
    int changed = 0;
    for (qint64 id : ids) {
        st.reset();
        st.bindAll({ approved ? 1 : 0, stamp, id });
        st.step();
        // SQLite's `changes()` gives the rows touched by the last UPDATE on this connection. Zero
        // means the id no longer exists, so everything done so far is rolled back and the id is
        // reported through `failedId` when it is given.
        if (conn.scalar(QStringLiteral("SELECT changes()")).toLongLong() < 1) {
            tx.rollback();
            if (failedId)
                *failedId = id;
            return -1;
        }
        ++changed;
    }
    tx.commit();
    return changed;
}
