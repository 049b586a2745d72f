#include "forms/CatalogueRecord.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/SharedConnection.h"
#include "core/UserRights.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <limits>

namespace {

void (*g_afterDeleteCommitted)() = nullptr;

constexpr long kEvenRowColour = 15066597; // RGB 229, 229, 229
constexpr qsizetype kBoundIds = 100; // ids of a course condition bound rather than written out
const QString kListFont = QStringLiteral("Arial Unicode MS");

// Lets the window paint while a page is written, once a page has taken long enough for the user to
// see it grow (a short page is painted whole when the window next runs its events). User input
// waits until the list is complete, so no click can start another action on the list while it is
// being filled.
class PaintPause
{
public:
    PaintPause() { m_since.start(); }
    void afterRow()
    {
        if (m_since.elapsed() < kPaintEveryMs)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_since.restart();
    }

private:
    static constexpr qint64 kPaintEveryMs = 40;
    QElapsedTimer m_since;
};

// Sets GridLoading for the fill and clears it on every way out.
class LoadingFlag
{
public:
    LoadingFlag() { modMainModule::GridLoading = true; }
    ~LoadingFlag() { modMainModule::GridLoading = false; }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;
};

} // namespace

CatalogueRecord::CatalogueRecord(const QString& className)
    : m_className(className)
{
}

QString CatalogueRecord::storedText(const QString& value)
{
    const QString t = value.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

db::Connection& CatalogueRecord::connection()
{
    return modMainModule::SharedConnection();
}

bool CatalogueRecord::othersMatch(
    QString sql, QVariantList params, const QString& idColumn, std::optional<qint64> exceptId)
{
    if (exceptId) {
        sql += QStringLiteral(" AND %1 <> ?").arg(idColumn);
        params << *exceptId;
    }
    return connection().scalar(sql, params).toLongLong() > 0;
}

void CatalogueRecord::report(const QString& member, const std::exception& e) const
{
    modMainModule::ReportError(m_className + QStringLiteral(" - ") + member, e);
}

void CatalogueRecord::report(const QString& member, long number, const QString& description) const
{
    modMainModule::ReportError(m_className + QStringLiteral(" - ") + member, number, description);
}

void CatalogueRecord::putCell(FlexGrid& grid, int row, int col, const QVariant& value)
{
    grid.setCol(col);
    grid.setCellFontNameAndText(kListFont, row, col, cellText(value));
}

QString CatalogueRecord::cellText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    // Most cells of a list are ids and counts: written as the variant would write them, without
    // asking it which conversion to use.
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Int:
        return QString::number(value.toInt());
    default:
        return value.toString();
    }
}

bool CatalogueRecord::fillGrid(
    FlexGrid* grid, qint64 p_navigate, const QueryOpener& openQuery, const RowFiller& fillRow)
{
    return fillGrid(grid, p_navigate, openQuery, PageReader(), fillRow);
}

bool CatalogueRecord::fillGrid(FlexGrid* grid, qint64 p_navigate, const QueryOpener& openQuery,
    const PageReader& readPage, const RowFiller& fillRow)
{
    using modMainModule::PageLimitReached;
    try {
        platform::WaitCursor wait;
        LoadingFlag loading;
        if (!grid)
            throw platform::Error(91, QStringLiteral("Object variable or With block variable not set"));

        if (!m_holdsList || p_navigate == -1) {
            m_rs = db::Recordset();
            m_holdsList = false;
            openQuery(m_rs);
            if (!m_rs.isOpen())
                throw platform::Error(
                    db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
            m_holdsList = true;
        }
        m_rs.setPageSize(std::max(1, modMainModule::GridPageSize));

        const qint64 count = m_rs.recordCount();
        bool fill = true;
        switch (p_navigate) {
        case 0: // next
            if (count < 1)
                fill = false;
            else if (m_rs.absolutePage() == m_rs.pageCount())
                ; // the cursor already stands on the last page
            else if (m_rs.absolutePage() > 0)
                m_rs.setAbsolutePage(std::min(m_shownPage + 1, m_rs.pageCount()));
            else {
                PageLimitReached = 1;
                m_rs.setAbsolutePage(std::clamp<qint64>(m_shownPage, 1, m_rs.pageCount()));
            }
            break;
        case 1: // previous
            if (count < 1)
                fill = false;
            else if (m_shownPage <= 1) {
                PageLimitReached = 1;
                m_rs.setAbsolutePage(1);
            } else
                m_rs.setAbsolutePage(std::min(m_shownPage - 1, m_rs.pageCount()));
            break;
        case 2: // first
            if (m_rs.bof())
                fill = false;
            else
                m_rs.setAbsolutePage(1);
            break;
        case 3: // last
            if (count < 1)
                fill = false;
            else
                m_rs.setAbsolutePage(m_rs.pageCount());
            break;
        default: // a fresh query stands on its first record
            break;
        }

        if (!fill) {
            // Nothing to show: the counter stays that of this list, whatever another list wrote.
            modMainModule::RecordsLabelText = m_label;
            return true;
        }

        if (m_rs.absolutePage() > 0)
            m_shownPage = m_rs.absolutePage();
        const qint64 page = m_rs.absolutePage();
        const qint64 pageSize = m_rs.pageSize();
        const qint64 start = std::max<qint64>((page - 1) * pageSize, 1);
        if (!m_rs.eof())
            m_rs.setAbsolutePosition(start == 1 ? 1 : start + 1);

        m_totalRecords = count;
        m_lastIncluded = false;
        m_firstIncluded = count > 0 && m_rs.absolutePosition() == 1;
        if (count < 1) {
            m_label = QStringLiteral("Zero records");
        } else {
            const qint64 first = m_rs.absolutePosition();
            const qint64 last = std::min(first + pageSize - 1, count);
            m_label = QStringLiteral("%1 to %2 of %3").arg(first).arg(last).arg(count);
        }
        modMainModule::RecordsLabelText = m_label;

        if (readPage && m_rs.absolutePosition() > 0) {
            // The rows the loop below writes, walked the same way and then stood on again.
            const qint64 first = m_rs.absolutePosition();
            QVariantList keys;
            for (; m_rs.absolutePage() <= page && !m_rs.eof(); m_rs.moveNext())
                keys.append(m_rs.field(0));
            m_rs.setAbsolutePosition(first);
            readPage(keys);
        }

        const FlexGrid::FillScope filling(grid);
        PaintPause pause;
        // The page is checked first: the end of the list is known only by reading the row there.
        int written = 0;
        if (m_rs.absolutePage() <= page && !m_rs.eof()) {
            // The grid is cut to its first row, as for any page, and given the rows the page should
            // have at once: the views hear of one change of size, not of one for every row.
            const qint64 first = m_rs.absolutePosition();
            const qint64 expected = std::min(page * pageSize, count) - first + 1;
            grid->setRows(2);
            if (expected > 1 && expected < std::numeric_limits<int>::max())
                grid->setRows(int(expected) + 1);
        }
        // Rows made for the page but not written (the list shrank meanwhile, or a row failed) go.
        const auto dropUnwritten = [&] {
            if (written > 0 && grid->Rows() > written + 1)
                grid->setRows(written + 1);
        };
        try {
            for (int n = 1; m_rs.absolutePage() <= page && !m_rs.eof(); ++n) {
                m_lastIncluded = m_rs.absolutePosition() == count;
                if (grid->Rows() < n + 1)
                    grid->setRows(n + 1);
                written = n;
                grid->setRow(n);
                if (n % 2 == 0) {
                    for (int c = 0; c < grid->Cols(); ++c) {
                        grid->setCol(c);
                        grid->setCellBackColor(kEvenRowColour);
                    }
                }
                fillRow(*grid, n, m_rs);
                m_rs.moveNext();
                pause.afterRow();
            }
        } catch (...) {
            dropUnwritten();
            throw;
        }
        dropUnwritten();

        // Back on the shown page (the page before it when there is one), so that the next move
        // starts from the page shown.
        if ((p_navigate == 1 || p_navigate == 2) && m_shownPage >= 1 && m_shownPage <= m_rs.pageCount()) {
            m_rs.setAbsolutePage(m_shownPage);
            if (m_shownPage > 1)
                m_rs.setAbsolutePage(m_shownPage - 1);
        }
        return true;
    } catch (const std::exception& e) {
        report(QStringLiteral("RetriveGrid"), e);
        return false;
    }
}

void CatalogueRecord::dropList()
{
    m_rs = db::Recordset();
    m_holdsList = false;
}

bool CatalogueRecord::writeInTransaction(const std::function<qint64(db::Connection&)>& body)
{
    platform::WaitCursor wait;
    db::Connection* conn = nullptr;
    bool begun = false;
    try {
        conn = &connection();
        conn->begin();
        begun = true;
        const qint64 written = body(*conn);
        if (written == 0) {
            begun = false;
            conn->rollback();
            report(QStringLiteral("Update"), 0,
                QStringLiteral("No row was written: the record may have been deleted by another user."));
            return false;
        }
        begun = false;
        conn->commit();
        return true;
    } catch (const AlreadyReported&) {
    } catch (const std::exception& e) {
        if (begun) {
            begun = false;
            try {
                conn->rollback();
            } catch (...) {
            }
        }
        report(QStringLiteral("Update"), e);
        return false;
    }
    if (begun) {
        try {
            conn->rollback();
        } catch (...) {
        }
    }
    return false;
}

void CatalogueRecord::setAfterDeleteCommitted(void (*sweep)())
{
    g_afterDeleteCommitted = sweep;
}

bool CatalogueRecord::deleteInTransaction(
    qint64 id, const std::function<bool(db::Connection&)>& deleteChildren, const QString& deleteRowSql)
{
    platform::WaitCursor wait;
    db::Connection* conn = nullptr;
    bool begun = false;
    auto takeBack = [&] {
        if (begun) {
            begun = false;
            try {
                conn->rollback();
            } catch (...) {
            }
        }
    };
    try {
        conn = &connection();
        conn->begin();
        begun = true;
        if (!deleteChildren(*conn)) {
            takeBack(); // the child that failed has shown its box
            return false;
        }
        if (conn->execute(deleteRowSql, { id }) == 0) {
            takeBack();
            report(QStringLiteral("Delete"), 0, QStringLiteral("The record to delete was not found (id %1).").arg(id));
            return false;
        }
        begun = false;
        conn->commit();
        // Once the whole tree is committed, the files its rows named may go.
        if (conn->transactionDepth() == 0 && g_afterDeleteCommitted)
            g_afterDeleteCommitted();
        return true;
    } catch (const AlreadyReported&) {
        takeBack();
        return false;
    } catch (const std::exception& e) {
        takeBack();
        report(QStringLiteral("Delete"), e);
        return false;
    }
}

QList<qint64> CatalogueRecord::idsOf(db::Recordset& rs, const QString& field)
{
    if (!rs.isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("The records under this one could not be read; nothing was deleted."));
    QList<qint64> ids;
    for (; !rs.eof(); rs.moveNext())
        ids.append(rs.field(field).toLongLong());
    return ids;
}

void CourseListWhere::ids(const QString& column, const QString& idList)
{
    const QString ids = idList.trimmed();
    if (ids.isEmpty())
        return;
    if (!core::isIdList(ids, core::Blanks::Allowed))
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    // Bound, so that the statement reads the same whichever course is chosen and is prepared once
    // for them all; a long list stays written out.
    const QList<qint64> list = core::parseIdsLenient(ids);
    if (list.isEmpty() || list.size() > kBoundIds) {
        m_conditions << QStringLiteral("%1 IN (%2)").arg(column, ids);
        return;
    }
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < list.size(); ++i)
        marks += QStringLiteral(",?");
    m_conditions << QStringLiteral("%1 IN (%2)").arg(column, marks);
    for (qint64 id : list)
        m_params << id;
}

void CourseListWhere::subjects(const QString& column, const QString& idList)
{
    ids(column, idList.trimmed().isEmpty() ? UserRights::subjectLimit().idList() : idList);
}

void CourseListWhere::nameContains(const QString& column, const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return;
    // Each form found as itself.
    const QString upper = typed.toUpper().trimmed();
    const QString lower = typed.trimmed();
    const QString capitalised = lower.left(1).toUpper() + lower.mid(1).toLower();
    const QString like = column + QStringLiteral(" LIKE ?") + QLatin1String(db::kLikeEscape);
    m_conditions << QStringLiteral("(%1 OR %1 OR %1)").arg(like);
    m_params << db::likeContains(typed) << db::likeContains(upper) << db::likeContains(capitalised);
}

void CourseListWhere::condition(const QString& sql, const QVariantList& params)
{
    m_conditions << sql;
    m_params << params;
}

QString CourseListWhere::sql() const
{
    return m_conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
}
