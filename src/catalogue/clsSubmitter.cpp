/*
 * Reads, writes and deletes the submitter rows of CC_Submitter for the submitter window. Listing
 * hands a query and a row painter to fillGrid. Saves and deletes run their statements on one
 * connection inside writeInTransaction and deleteInTransaction. The name check goes through
 * othersMatch. A save with mode 0 inserts a row under a fresh id and GUID and stores the id back
 * in the object; any other mode updates the row of m_Submitter_Id.
 */
#include "catalogue/clsSubmitter.h"

#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/clsGetRec.h"
#include "core/modRecordGUID.h"
#include "platform/FlexGrid.h"

clsSubmitter::clsSubmitter()
    : CatalogueRecord(QStringLiteral("clsSubmitter"))
{
}

bool clsSubmitter::RetriveGrid(FlexGrid* grid, const QString& name, qint64 p_navigate)
{
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            clsGetRec query;
            // The one name text is matched against both the first and the last name, and
            // LastUpdateDate sets the order.
            query.CC_SUBMITTER(rs, QStringLiteral("SubmitterID, FirstName, LastName"), QString(), name, name,
                QStringLiteral("LastUpdateDate"));
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            // A name left empty by another writer shows as an empty cell.
            for (int c = 0; c < 3; ++c) {
                const QVariant value = rs.field(c);
                g.setTextMatrix(row, c, value.isNull() ? QString() : value.toString());
            }
        });
}

bool clsSubmitter::Update(int mode)
{
    return writeInTransaction([&](db::Connection& conn) -> qint64 {
        const QString stamp = modUtility::DbTimeStamp();
        if (mode != 0) {
            return conn.execute(
                QStringLiteral("UPDATE CC_Submitter SET FirstName = ?, LastName = ?, LastUpdateDate = ?, "
                               "dataSyncState = 1 WHERE SubmitterID = ?"),
                { storedText(m_Submitter_First_Name), storedText(m_Submitter_Last_Name), stamp, m_Submitter_Id });
        }
        // Inside the transaction, which holds the write lock: nobody else can take the same id.
        const qint64 id = modMainModule::Max_ID(QStringLiteral("SubmitterId"), QStringLiteral("CC_Submitter"));
        const QString guid = modRecordGUID::CreateGUID();
        // An id below 1, or a GUID text of any length other than 38, throws AlreadyReported before
        // any row is written.
        if (id < 1 || guid.size() != 38)
            throw AlreadyReported();
        const qint64 written = conn.execute(
            QStringLiteral("INSERT INTO CC_Submitter (SubmitterId, FirstName, LastName, LastUpdateDate, RecordGUID, "
                           "dataSyncState) VALUES (?, ?, ?, ?, ?, 1)"),
            { id, storedText(m_Submitter_First_Name), storedText(m_Submitter_Last_Name), stamp, guid });
        // The object gets the new id only when a row was written, so a failed insert leaves
        // m_Submitter_Id as it was.
        if (written != 0)
            m_Submitter_Id = id;
        return written;
    });
}

bool clsSubmitter::Delete(qint64 id)
{
    return deleteInTransaction(
        id,
        [&](db::Connection& conn) {
            // -1 is what a chapter without a submitter holds; the changed chapters go up again.
            conn.execute(QStringLiteral("UPDATE CC_Chapter SET SubmitterID = -1, LastUpdateDate = ?, dataSyncState = 1 "
                                        "WHERE SubmitterID = ?"),
                { modUtility::DbTimeStamp(), id });
            // The chapter update's row count is not checked, so a submitter that no chapter names
            // is still deleted.
            return true;
        },
        QStringLiteral("DELETE FROM CC_Submitter WHERE SubmitterID = ?"));
}

bool clsSubmitter::NameTaken(const QString& firstName, const QString& lastName, std::optional<qint64> exceptId)
{
    return othersMatch(QStringLiteral("SELECT count(*) AS TOTALRECORD FROM CC_Submitter WHERE FirstName = ? "
                                      "COLLATE FOLDCASE AND LastName = ? COLLATE FOLDCASE"),
        { storedText(firstName), storedText(lastName) }, QStringLiteral("SubmitterID"), exceptId);
}
