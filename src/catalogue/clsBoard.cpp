/*
 * Record class for boards on CatalogueRecord. RetriveGrid fills a grid page from clsGetRec's board
 * query. Update inserts or edits the row from the three held fields. Delete removes the classes
 * under a board through clsClass before the board row. Writes go through the base class's
 * transaction helpers, and the name check goes through othersMatch.
 */
#include "catalogue/clsBoard.h"

#include "catalogue/clsClass.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/clsGetRec.h"
#include "core/modRecordGUID.h"
#include "platform/FlexGrid.h"

clsBoard::clsBoard()
    : CatalogueRecord(QStringLiteral("clsBoard"))
{
}

bool clsBoard::RetriveGrid(
    FlexGrid* grid, const QString& boardName, const QString& description, const QString& sortColumn, qint64 p_navigate)
{
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            clsGetRec query;
            query.CC_BOARD(
                rs, QStringLiteral("BOARDID, BOARDNAME, DESCRIPTION"), QString(), boardName, description, sortColumn);
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            auto& descriptions = modMainModule::GridRowDescriptions;
            // GridRowDescriptions is grown until index row - 1 exists and keeps the whole
            // description, while the grid shows only the first 500 characters. For row 3 with one
            // entry held, two empty entries are appended and index 2 is set.
            while (descriptions.size() < row)
                descriptions.append(QString());
            const QVariant desc = rs.field(2);
            descriptions[row - 1] = desc.isNull() ? QString() : desc.toString();
            putCell(g, row, 0, rs.field(0));
            putCell(g, row, 1, rs.field(1));
            putCell(g, row, 2, desc.isNull() ? QVariant() : QVariant(desc.toString().left(500)));
        });
}

bool clsBoard::Update(int mode)
{
    return writeInTransaction([&](db::Connection& conn) -> qint64 {
        const QString stamp = modUtility::DbTimeStamp();
        // Any nonzero mode edits the row with m_Board_Id; 0 inserts a new board.
        if (mode != 0) {
            return conn.execute(
                QStringLiteral("UPDATE CC_BOARD SET BOARDNAME = ?, DESCRIPTION = ?, LastUpdateDate = ?, "
                               "dataSyncState = 1 WHERE BOARDID = ?"),
                { storedText(m_Board_Name), storedText(m_Board_Desc), stamp, m_Board_Id });
        }
        // Inside the transaction, which holds the write lock: nobody else can take the same id.
        const qint64 id = modMainModule::Max_ID(QStringLiteral("BoardId"), QStringLiteral("CC_BOARD"));
        const QString guid = modRecordGUID::CreateGUID();
        // An id below 1 or a GUID not 38 characters long throws AlreadyReported before anything is
        // written.
        if (id < 1 || guid.size() != 38)
            throw AlreadyReported();
        const qint64 written = conn.execute(
            QStringLiteral("INSERT INTO CC_BOARD (BOARDID, BoardName, Description, InsertedDate, LastUpdateDate, "
                           "RecordGUID, dataSyncState) VALUES (?, ?, ?, ?, ?, ?, 1)"),
            { id, storedText(m_Board_Name), storedText(m_Board_Desc), stamp, stamp, guid });
        // The held id changes only when the INSERT wrote a row, so a failed insert leaves the
        // object as it was.
        if (written != 0)
            m_Board_Id = id;
        return written;
    });
}

bool clsBoard::Delete(qint64 id)
{
    return deleteInTransaction(
        id,
        [&](db::Connection&) {
            clsGetRec query;
            db::Recordset rs;
            query.CC_CLASS(
                rs, QStringLiteral(" CCC.CLASSID"), QString(), QString::number(id), QString(), QString(), QString());
            // Classes are deleted one at a time through clsClass; the first one that fails stops
            // the loop and answers false.
            for (const qint64 classId : idsOf(rs, QStringLiteral("classId"))) {
                clsClass child;
                if (!child.Delete(classId))
                    return false;
            }
            return true;
        },
        QStringLiteral("DELETE FROM CC_BOARD WHERE BOARDID = ?"));
}

bool clsBoard::NameTaken(const QString& name, std::optional<qint64> exceptId)
{
    // The name is bound as storedText gives it and compared case-folded; othersMatch leaves
    // exceptId's row out.
    return othersMatch(
        QStringLiteral("SELECT count(*) AS TOTALRECORD FROM CC_BOARD WHERE BOARDNAME = ? COLLATE FOLDCASE"),
        { storedText(name) }, QStringLiteral("BOARDID"), exceptId);
}
