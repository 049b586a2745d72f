/*
 * Keeps the topic rows of CC_Topic for the topic window and turns typed topic numbers into whole
 * numbers. Listing joins board, class, subject, chapter and topic and hands the filtered query to
 * fillGrid. Saves run in writeInTransaction and carry the topic's questions along to its chapter.
 * A delete removes each question through clsQuestionEntry before deleteInTransaction removes the
 * topic. The static checks count the other topics of the same chapter that have the number or
 * name, leaving out the id given.
 */
#include "catalogue/clsTopic.h"

#include "catalogue/clsChapter.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/modRecordGUID.h"
#include "forms/CatalogueParts.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "questions/clsQuestionEntry.h"

#include <QRegularExpression>
#include <limits>

clsTopic::clsTopic()
    : CatalogueRecord(QStringLiteral("clsTopic"))
{
}

bool clsTopic::ToTopicNo(const QString& text, qint32& number)
{
    // Accepts digits with an optional point and fraction, or a point followed by digits: "12",
    // "12.", "12.5" and ".5" pass, while a sign, an exponent or a second point fails.
    static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return false;
    bool ok = false;
    // Rounding comes before the range test: " 7.5 " is trimmed to "7.5", read as 7.5 and becomes
    // 8.
    const double value = clsChapter::RoundHalfEven(t.toDouble(&ok));
    // A digit string beyond the qint32 range, such as "3000000000", reads fine as a double but is
    // refused here, so the cast below never overflows.
    if (!ok || value > std::numeric_limits<qint32>::max())
        return false;
    number = qint32(value);
    return true;
}

bool clsTopic::RetriveGrid(FlexGrid* grid, const QString& /*topicId*/, const QString& boardId, const QString& classId,
    const QString& subjectId, const QString& chapterId, const QString& /*chapterName*/, const QString& topicName,
    const QString& /*description*/, const QString& /*sortColumn*/, qint64 p_navigate)
{
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            QString sql = QStringLiteral(
                "SELECT CC_Topic.TopicID, CC_Chapter.ChapterID, CC_Board.BoardID, CC_Class.ClassID, "
                "CC_Subject.SubjectID, CC_Board.BoardName, CC_Class.ClassName, CC_Subject.SubjectName, "
                "CC_Chapter.ChapterName, CC_Topic.TopicNo, CC_Topic.TopicName, CC_Topic.TopicDescription "
                "FROM (((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID) "
                "INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID) "
                "INNER JOIN CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID) "
                "INNER JOIN CC_Topic ON CC_Chapter.ChapterID = CC_Topic.ChapterID");
            CourseListWhere where;
            where.ids(QStringLiteral("CC_Board.BoardId"), boardId);
            where.ids(QStringLiteral("CC_Class.ClassId"), classId);
            where.subjects(QStringLiteral("CC_Chapter.SubjectID"), subjectId);
            where.ids(QStringLiteral("CC_TOPIC.ChapterID"), chapterId);
            where.nameContains(QStringLiteral("CC_TOPIC.TopicName"), topicName);
            // Ordering by TopicID last fixes the order of topics that share a number.
            sql += where.sql()
                + QStringLiteral(" ORDER BY boardname, classname, subjectname, topicNo, CC_Topic.TopicID");
            rs.open(connection(), sql, where.params());
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            // All twelve selected columns go to the grid in the order of the SELECT, ids included.
            for (int c = 0; c < 12; ++c)
                putCell(g, row, c, rs.field(c));
        });
}

bool clsTopic::Update(int mode)
{
    return writeInTransaction([&](db::Connection& conn) -> qint64 {
        const QString stamp = modUtility::DbTimeStamp();
        if (mode != 0) {
            const qint64 written = conn.execute(
                QStringLiteral("UPDATE CC_TOPIC SET CHAPTERID = ?, TOPICNO = ?, TOPICNAME = ?, TOPICDESCRIPTION = ?, "
                               "LastUpdateDate = ?, dataSyncState = 1 WHERE TOPICID = ?"),
                { m_Chapter_Id, m_Topic_No, storedText(m_Topic_Name), storedText(m_Topic_Desc), stamp, m_Topic_Id });
            // A question belongs to its topic's chapter: the topic's questions move with it.
            if (written != 0)
                conn.execute(
                    QStringLiteral("UPDATE CC_Question SET ChapterID = ?, LastUpdateDate = ?, dataSyncState = 1 "
                                   "WHERE TopicID = ? AND (ChapterID IS NULL OR ChapterID <> ?)"),
                    { m_Chapter_Id, stamp, m_Topic_Id, m_Chapter_Id });
            return written;
        }
        const qint64 id = modMainModule::Max_ID(QStringLiteral("TOPICID"), QStringLiteral("CC_TOPIC"));
        const QString guid = modRecordGUID::CreateGUID();
        // The same guard as every insert here: a bad id or GUID stops the save before the INSERT
        // runs.
        if (id < 1 || guid.size() != 38)
            throw AlreadyReported();
        const qint64 written = conn.execute(
            QStringLiteral(
                "INSERT INTO CC_TOPIC (TOPICID, CHAPTERID, TOPICNO, TOPICNAME, TOPICDESCRIPTION, "
                "InsertedDate, LastUpdateDate, RecordGUID, dataSyncState) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            { id, m_Chapter_Id, m_Topic_No, storedText(m_Topic_Name), storedText(m_Topic_Desc), stamp, stamp, guid });
        // The new id is kept only after a row was written.
        if (written != 0)
            m_Topic_Id = id;
        return written;
    });
}

bool clsTopic::Delete(qint64 id)
{
    return deleteInTransaction(
        id,
        [&](db::Connection& conn) {
            db::Recordset rs;
            rs.open(conn, QStringLiteral("SELECT QuestionID FROM CC_QUESTION WHERE TopicID = ?"), { id });
            clsQuestionEntry questions;
            // The question ids are collected first, and then each question goes through its own
            // Delete. The first failure returns false before the topic row is deleted.
            for (const qint64 questionId : idsOf(rs, QStringLiteral("questionid"))) {
                if (!questions.Delete(questionId))
                    return false;
            }
            return true;
        },
        QStringLiteral("DELETE FROM CC_TOPIC WHERE TopicID = ?"));
}

QString clsTopic::NextTopicNo(qint64 chapterId)
{
    // catalogue::nextNumber works from the highest TopicNo of the chapter.
    return catalogue::nextNumber(
        QStringLiteral("SELECT MAX(TopicNo) AS ID FROM CC_Topic WHERE ChapterId = ?"), chapterId);
}

bool clsTopic::NumberTaken(qint32 number, qint64 chapterId, std::optional<qint64> exceptId)
{
    // The count covers every topic of the chapter with that number; othersMatch uses the TOPICID
    // column to leave out exceptId.
    return othersMatch(
        QStringLiteral("SELECT count(*) AS TOTALRECORD FROM CC_TOPIC WHERE TopicNo = ? AND CHAPTERID = ?"),
        { number, chapterId }, QStringLiteral("TOPICID"), exceptId);
}

bool clsTopic::NameTaken(const QString& name, qint64 chapterId, std::optional<qint64> exceptId)
{
    return othersMatch(
        QStringLiteral(
            "SELECT count(*) AS TOTALRECORD FROM CC_TOPIC WHERE TOPICNAME = ? COLLATE FOLDCASE AND CHAPTERID = ?"),
        { storedText(name), chapterId }, QStringLiteral("TOPICID"), exceptId);
}
