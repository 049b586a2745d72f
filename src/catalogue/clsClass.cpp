/*
 * Reads, writes and deletes CC_CLASS rows through the CatalogueRecord helpers. RetriveGrid hands
 * fillGrid a board-and-class query and a per-row callback that also fills
 * modMainModule::ClassRowDescriptions, one entry per grid row. Update and Delete each work inside
 * one transaction. Delete first removes each subject clsGetRec lists for the class through
 * clsSubject::Delete, and only then the class row. NameTaken checks for a duplicate name within a
 * board.
 */
#include "catalogue/clsClass.h"

#include "catalogue/clsSubject.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/clsGetRec.h"
#include "core/modRecordGUID.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"

clsClass::clsClass()
    : CatalogueRecord(QStringLiteral("clsClass"))
{
}

bool clsClass::RetriveGrid(
    FlexGrid* grid, const QString& className, const QString& boardId, const QString& /*description*/, qint64 p_navigate)
{
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            QString sql = QStringLiteral(
                "SELECT CC_Class.classid, CC_Board.boardid, CC_Board.BoardName, CC_Class.ClassName, "
                "CC_CLASS.DESCRIPTION FROM (CC_BOARD INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID)");
            QVariantList params;
            const QString board = boardId.trimmed();
            // A blank board id lists every board. Otherwise the id must parse as a whole number or
            // a "Type mismatch" error is thrown. Either branch leaves the SQL ready for the name
            // test that follows.
            if (!board.isEmpty()) {
                bool ok = false;
                const qint64 id = board.toLongLong(&ok);
                if (!ok)
                    throw platform::Error(13, QStringLiteral("Type mismatch"));
                sql += QStringLiteral(" WHERE CC_Class.BOARDID = ? AND");
                params << id;
            } else {
                sql += QStringLiteral(" WHERE");
            }
            // The name as typed, in capitals and capitalised, each found as itself.
            const QString typed = className;
            const QString upper = className.toUpper().trimmed();
            const QString lower = className.trimmed();
            // Example: "  grade ten" gives the upper form "GRADE TEN" and the capitalised form
            // "Grade ten", and the untrimmed text is searched as well.
            const QString capitalised = lower.left(1).toUpper() + lower.mid(1).toLower();
            const QString like = QStringLiteral("CC_Class.CLASSNAME LIKE ?") + QLatin1String(db::kLikeEscape);
            sql += QStringLiteral(" (%1 OR %1 OR %1)").arg(like);
            params << db::likeContains(typed) << db::likeContains(upper) << db::likeContains(capitalised);
            // ClassID breaks ties between equal names, so rows keep one order from page to page.
            sql += QStringLiteral(" ORDER BY boardname, classname, CC_Class.ClassID");
            rs.open(connection(), sql, params);
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            auto& descriptions = modMainModule::ClassRowDescriptions;
            // The description list grows to hold this row. A null description is stored as empty
            // so the row never keeps text from an earlier listing. The grid cell shows at most 500
            // characters of it.
            while (descriptions.size() <= row)
                descriptions.append(QString());
            const QVariant desc = rs.field(4);
            descriptions[row] = desc.isNull() ? QString() : desc.toString();
            for (int c = 0; c < 4; ++c)
                putCell(g, row, c, rs.field(c));
            putCell(g, row, 4, desc.isNull() ? QVariant() : QVariant(desc.toString().left(500)));
        });
}

bool clsClass::Update(int mode)
{
    return writeInTransaction([&](db::Connection& conn) -> qint64 {
        const QString stamp = modUtility::DbTimeStamp();
        if (mode != 0) {
            return conn.execute(QStringLiteral("UPDATE CC_CLASS SET BOARDID = ?, CLASSNAME = ?, DESCRIPTION = ?, "
                                               "LastUpdateDate = ?, dataSyncState = 1 WHERE CLASSID = ?"),
                { m_Board_Id, storedText(m_Class_Name), storedText(m_Class_Desc), stamp, m_Class_Id });
        }
        const qint64 id = modMainModule::Max_ID(QStringLiteral("CLASSID"), QStringLiteral("CC_CLASS"));
        const QString guid = modRecordGUID::CreateGUID();
        // A non-positive id or a GUID of unexpected length throws AlreadyReported instead of
        // inserting a row.
        if (id < 1 || guid.size() != 38)
            throw AlreadyReported();
        const qint64 written = conn.execute(
            QStringLiteral("INSERT INTO CC_CLASS (CLASSID, BOARDID, CLASSNAME, Description, InsertedDate, "
                           "LastUpdateDate, RecordGUID, dataSyncState) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
            { id, m_Board_Id, storedText(m_Class_Name), storedText(m_Class_Desc), stamp, stamp, guid });
        // The new id is kept only when a row was written, so a failed insert leaves Class_Id as it
        // was.
        if (written != 0)
            m_Class_Id = id;
        return written;
    });
}

bool clsClass::Delete(qint64 id)
{
    return deleteInTransaction(
        id,
        [&](db::Connection&) {
            clsGetRec query;
            db::Recordset rs;
            query.CC_SUBJECT(
                rs, QStringLiteral(" CCS.SUBJECTID "), QString(), QString::number(id), QString(), QString(), QString());
            for (const qint64 subjectId : idsOf(rs, QStringLiteral("subjectID"))) {
                clsSubject child;
                // The first subject that fails to delete ends the loop and returns false to
                // deleteInTransaction; later subjects are not tried.
                if (!child.Delete(subjectId))
                    return false;
            }
            return true;
        },
        QStringLiteral("DELETE FROM CC_CLASS WHERE CLASSID = ?"));
}

bool clsClass::NameTaken(const QString& name, qint64 boardId, std::optional<qint64> exceptId)
{
    // The name goes through storedText so it is compared in the form Update writes. CLASSID and
    // exceptId let othersMatch leave the class being edited out of the count.
    return othersMatch(
        QStringLiteral(
            "SELECT count(*) AS TOTALRECORD FROM CC_CLASS WHERE CLASSNAME = ? COLLATE FOLDCASE AND BOARDID = ?"),
        { storedText(name), boardId }, QStringLiteral("CLASSID"), exceptId);
}
