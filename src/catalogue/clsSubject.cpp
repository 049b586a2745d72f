/*
 * Reads, writes and deletes CC_Subject rows through the CatalogueRecord helpers. RetriveGrid joins
 * board, class and subject and lets CourseListWhere build the WHERE text and its parameters. For
 * each row it fills the grid plus two modMainModule lists that keep the full description and tips
 * for that grid row. Delete cascades downward within one deleteInTransaction call: each chapter
 * clsGetRec lists goes through clsChapter::Delete, then the subject's CC_UserSubject rows, then
 * the subject row. NameTaken checks for a duplicate name within a class.
 */
#include "catalogue/clsSubject.h"

#include "catalogue/clsChapter.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/clsGetRec.h"
#include "core/modRecordGUID.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"

namespace {

// Cuts a field to its first length characters for a grid cell; a null field becomes an empty text.
QString cut(const QVariant& value, int length)
{
    return value.isNull() ? QString() : value.toString().left(length);
}

} // namespace

clsSubject::clsSubject()
    : CatalogueRecord(QStringLiteral("clsSubject"))
{
}

bool clsSubject::RetriveGrid(FlexGrid* grid, const QString& subjectName, const QString& boardId, const QString& classId,
    const QString& /*description*/, qint64 p_navigate)
{
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            QString sql = QStringLiteral(
                "SELECT CC_SUBJECT.SUBJECTID, CC_Class.classid, CC_Board.boardid, CC_Board.BoardName, "
                "CC_Class.ClassName, CC_SUBJECT.SUBJECTNAME, CC_SUBJECT.DESCRIPTION, CC_SUBJECT.TipsTricks, "
                "CC_SUBJECT.NegativePercent, CC_SUBJECT.PassingScore "
                "FROM ((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID) "
                "INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID)");
            // The description argument plays no part in the query; only board ids, class ids and
            // the name search are handed to CourseListWhere.
            CourseListWhere where;
            where.ids(QStringLiteral("CC_Board.BOARDID"), boardId);
            where.ids(QStringLiteral("CC_SUBJECT.ClassID"), classId);
            where.nameContains(QStringLiteral("CC_SUBJECT.SUBJECTNAME"), subjectName);
            // SubjectID ends the sort, so rows with equal names keep one order between pages.
            sql += where.sql() + QStringLiteral(" ORDER BY boardname, classname, subjectname, CC_Subject.SubjectID");
            rs.open(connection(), sql, where.params());
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            auto& descriptions = modMainModule::SubjectRowDescriptions;
            auto& tips = modMainModule::SubjectRowTipsTricks;
            // Both side lists grow to at least row+1 entries, so entry row always matches grid row
            // row.
            while (descriptions.size() <= row)
                descriptions.append(QString());
            while (tips.size() <= row)
                tips.append(QString());
            // A null text is an empty one: the row must not keep the text of a row listed before.
            const QVariant desc = rs.field(6);
            const QVariant tip = rs.field(7);
            descriptions[row] = desc.isNull() ? QString() : desc.toString();
            tips[row] = tip.isNull() ? QString() : tip.toString();
            for (int c = 0; c < 6; ++c)
                putCell(g, row, c, rs.field(c));
            // Example: a 120-character description is kept whole in SubjectRowDescriptions, but
            // column 6 shows only its first 50 characters. Tips work the same way in column 7.
            putCell(g, row, 6, cut(desc, 50));
            putCell(g, row, 7, cut(tip, 50));
            putCell(g, row, 8, rs.field(8));
            const QVariant score = rs.field(9);
            // A null passing score shows as 0 rather than a blank cell, while column 8 gets
            // NegativePercent as read, null included.
            putCell(g, row, 9, score.isNull() ? QVariant(0) : score);
        });
}

bool clsSubject::Update(int mode)
{
    return writeInTransaction([&](db::Connection& conn) -> qint64 {
        const QString stamp = modUtility::DbTimeStamp();
        // A non-zero mode updates the row named by m_Subject_Id; mode 0 inserts a new one.
        if (mode != 0) {
            return conn.execute(
                QStringLiteral("UPDATE CC_Subject SET ClassID = ?, SubjectNAME = ?, DESCRIPTION = ?, TipsTricks = ?, "
                               "LastUpdateDate = ?, NegativePercent = ?, dataSyncState = 1, PassingScore = ? "
                               "WHERE SubjectID = ?"),
                { m_Class_Id, storedText(m_Subject_Name), storedText(m_Subject_Desc), storedText(m_Tips_Tricks), stamp,
                    int(m_Negative_Percent), double(m_PassingScore), m_Subject_Id });
        }
        // Inside the transaction, which holds the write lock: nobody else can take the same id.
        const qint64 id = modMainModule::Max_ID(QStringLiteral("SubjectID"), QStringLiteral("CC_Subject"));
        const QString guid = modRecordGUID::CreateGUID();
        // A non-positive id or a GUID of unexpected length throws AlreadyReported before any row
        // is inserted.
        if (id < 1 || guid.size() != 38)
            throw AlreadyReported();
        const qint64 written = conn.execute(
            QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectNAME, Description, TipsTricks, "
                           "InsertedDate, LastUpdateDate, NegativePercent, RecordGUID, dataSyncState, PassingScore) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
            { id, m_Class_Id, storedText(m_Subject_Name), storedText(m_Subject_Desc), storedText(m_Tips_Tricks), stamp,
                stamp, int(m_Negative_Percent), guid, double(m_PassingScore) });
        // Subject_Id takes the new id only when the insert wrote a row.
        if (written != 0)
            m_Subject_Id = id;
        return written;
    });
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
            // Chapters are deleted one at a time. The first failure returns false to
            // deleteInTransaction, and the remaining chapters are not tried.
            for (const qint64 chapterId : idsOf(rs, QStringLiteral("ChapterID"))) {
                clsChapter child;
                if (!child.Delete(chapterId))
                    return false;
            }
            // Ids are used again after deletes: a right left behind would grant the next subject of this id.
            conn.execute(QStringLiteral("DELETE FROM CC_UserSubject WHERE SubjectID = ?"), { id });
            return true;
        },
        QStringLiteral("DELETE FROM CC_Subject WHERE SubjectID = ?"));
}

bool clsSubject::NameTaken(const QString& name, qint64 classId, std::optional<qint64> exceptId)
{
    // storedText puts the name in its stored form for the comparison. SUBJECTID and exceptId let
    // othersMatch leave the subject being edited out of the count.
    return othersMatch(
        QStringLiteral(
            "SELECT count(*) AS TOTALRECORD FROM CC_SUBJECT WHERE SUBJECTNAME = ? COLLATE FOLDCASE AND CLASSID = ?"),
        { storedText(name), classId }, QStringLiteral("SUBJECTID"), exceptId);
}
