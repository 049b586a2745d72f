#pragma once

// What every catalogue record class shares: reading one page of its list into a grid (the list's
// record set is kept between page moves), and the transaction frame of its saves and deletes.

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <optional>

class FlexGrid;

namespace modMainModule {

// The list pages of the data windows.
inline int GridPageSize = 10; // rows a page holds
inline bool GridLoading = false; // true while a record class fills a grid
inline QString RecordsLabelText; // the record counter of the last filled page: "1 to 10 of 25", "Zero records"

// The full descriptions of the rows shown (the grid shows them cut).
inline QStringList GridRowDescriptions; // boards: element Row - 1 for grid row Row
inline QStringList ClassRowDescriptions; // classes: element Row for grid row Row

} // namespace modMainModule

// Each record class adds its column properties, RetriveGrid (its own filters, through fillGrid),
// Update(mode) (mode 0 inserts the held record as a new one, 1 updates it; true when a row was written
// and committed) and Delete(id) (the record with everything under it; true when committed, false after
// the error box of the level that failed, with nothing deleted).
class CatalogueRecord
{
public:
    virtual ~CatalogueRecord() = default;
    CatalogueRecord(const CatalogueRecord&) = delete;
    CatalogueRecord& operator=(const CatalogueRecord&) = delete;

    // The paging state of the last filled page.
    qint64 TotalRecords() const { return m_totalRecords; }
    bool IsFirstRecordIncluded() const { return m_firstIncluded; }
    bool IsLastRecordIncluded() const { return m_lastIncluded; }
    // The page last filled into the grid (0 before any).
    qint64 shownPage() const { return m_shownPage; }

    // The text a catalogue statement stores for a text field: trimmed, an empty text as one blank.
    static QString storedText(const QString& value);

    // Work that must wait until a whole delete tree is committed (removing the files its rows named).
    // Runs after every outermost committed delete; the last one set serves.
    static void setAfterDeleteCommitted(void (*sweep)());

protected:
    explicit CatalogueRecord(const QString& className);

    using QueryOpener = std::function<void(db::Recordset&)>;
    using RowFiller = std::function<void(FlexGrid&, int row, const db::Recordset&)>;
    // Told the first field of every row of the page before its rows are written, so that what the
    // rows show can be read for the whole page at once.
    using PageReader = std::function<void(const QVariantList& firstFields)>;

    // One page of the list into the grid by page selector (0 next, 1 previous, 2 first, 3 last,
    // -1 the query again from its first page). The query runs again only for -1 or when no list is
    // held. A refused move (previous on the first page, next behind the last) sets PageLimitReached
    // and fills the same page again. False after the error box "<class> - RetriveGrid".
    bool fillGrid(FlexGrid* grid, qint64 p_navigate, const QueryOpener& openQuery, const RowFiller& fillRow);
    bool fillGrid(FlexGrid* grid, qint64 p_navigate, const QueryOpener& openQuery, const PageReader& readPage,
        const RowFiller& fillRow);
    // Lets go of the list held, so the next fillGrid runs its query again while keeping the page shown
    // (a list whose filters may change between page moves).
    void dropList();

    // A grid cell of the row being filled: the list font and the value as text (null stays empty).
    static void putCell(FlexGrid& grid, int row, int col, const QVariant& value);
    // The text a list cell shows for a field: the value as text, a null one empty.
    static QString cellText(const QVariant& value);

    // Runs one write (insert or update) in a transaction of its own (a savepoint inside a caller's).
    // The body answers the rows written; 0 rolls back. False after the error box "<class> - Update".
    bool writeInTransaction(const std::function<qint64(db::Connection&)>& body);

    // The delete frame of the cascade: children first, then the row, in one transaction (a savepoint
    // inside the caller's). The children's deletes answer false after their own box; the first
    // failure takes back everything this level did and answers false.
    bool deleteInTransaction(
        qint64 id, const std::function<bool(db::Connection&)>& deleteChildren, const QString& deleteRowSql);

    // The ids in a field of a record set that a query builder answered; a closed record set (the
    // query failed) is an error, so a cascade never goes on without the children it could not read.
    static QList<qint64> idsOf(db::Recordset& rs, const QString& field);

    static db::Connection& connection();
    // The count of a duplicate test (its statement ends in its WHERE conditions) is above 0; the
    // record being edited, when given, is left out by its id column.
    static bool othersMatch(QString sql, QVariantList params, const QString& idColumn, std::optional<qint64> exceptId);
    void report(const QString& member, const std::exception& e) const;
    void report(const QString& member, long number, const QString& description) const;

    QString m_className;

private:
    db::Recordset m_rs;
    bool m_holdsList = false;
    qint64 m_shownPage = 0;
    qint64 m_totalRecords = 0;
    bool m_firstIncluded = false;
    bool m_lastIncluded = false;
    QString m_label = QStringLiteral("Zero records");
};

// The conditions a course list (subjects, chapters, topics) is read with: the id lists of the levels
// chosen and the name searched for.
class CourseListWhere
{
public:
    // "column IN (ids)" for an id list that is not blank; anything but digits and commas is refused.
    void ids(const QString& column, const QString& idList);
    // The subjects given, else the subjects the user may see.
    void subjects(const QString& column, const QString& idList);
    // The name holds the text as typed, in capitals or capitalised.
    void nameContains(const QString& column, const QString& typed);
    // A condition of the caller's own, with its bound values.
    void condition(const QString& sql, const QVariantList& params = {});

    // " WHERE ..." with every condition, or nothing.
    QString sql() const;
    const QVariantList& params() const { return m_params; }

private:
    QStringList m_conditions;
    QVariantList m_params;
};

// An error whose box has already been shown; handlers take back their work without a second box.
class AlreadyReported : public std::exception
{
public:
    const char* what() const noexcept override { return "already reported"; }
};
