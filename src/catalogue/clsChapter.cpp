/*
 * Record class for chapters: it lists them with their board, class and subject, saves one, and
 * deletes one with its topics, questions and flash cards. Chapter numbers typed as text pass
 * through NumberValue before being stored or compared. Submit dates are read from the window's
 * text by storedDate and shown in the list by listedDate, in a different layout. Writes and
 * deletes run in the base class's transaction helpers.
 */
#include "catalogue/clsChapter.h"

#include "catalogue/clsFlashCard.h"
#include "catalogue/clsTopic.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/TimeStamps.h"
#include "core/clsGetRec.h"
#include "core/modRecordGUID.h"
#include "forms/CatalogueParts.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "questions/clsQuestionEntry.h"

#include <QDate>
#include <cmath>

namespace {

// The stored submit date as the list shows it.
QString listedDate(const QVariant& stored)
{
    // NULL shows as empty; a stored text that does not parse as a date is shown as stored rather
    // than dropped.
    if (stored.isNull())
        return QString();
    const QDateTime d = modUtility::ParseStoredDate(stored.toString().trimmed());
    return d.isValid() ? d.date().toString(QStringLiteral("dd-MMM-yyyy")) : stored.toString();
}

// The window's date text as the date column stores it; "" for a text that is no date.
QString storedDate(const QString& windowDate)
{
    const QString t = windowDate.trimmed();
    // Layouts are tried in order: short month names, day with or without a leading zero, slash or
    // dash. The stored-date parser is tried only when none fits.
    for (const char* layout : { "dd/MMM/yyyy", "dd-MMM-yyyy", "d/MMM/yyyy", "d-MMM-yyyy" }) {
        const QDate d = QDate::fromString(t, QLatin1String(layout));
        if (d.isValid())
            return modUtility::DbDate(d);
    }
    const QDateTime d = modUtility::ParseStoredDate(t);
    return d.isValid() ? modUtility::DbDate(d.date()) : QString();
}

} // namespace

clsChapter::clsChapter()
    : CatalogueRecord(QStringLiteral("clsChapter"))
{
}

// Reads the leading number of the text: digits with at most one point, stopping at the first other
// character. "12.5b" gives 12.5, "1.2.3" stops at the second point and gives 1.2, and "-4" or
// "abc" leave nothing to convert and give 0.
double clsChapter::NumberValue(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    bool point = false;
    while (end < t.size()) {
        const QChar ch = t.at(end);
        if (ch == QLatin1Char('.') && !point)
            point = true;
        else if (!ch.isDigit() || ch.unicode() > 127)
            break;
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

double clsChapter::RoundHalfEven(double value)
{
    return catalogue::roundHalfEven(value);
}

bool clsChapter::RetriveGrid(FlexGrid* grid, const QString& boardId, const QString& classId, const QString& subjectId,
    const QString& searchText, const QString& /*weightage*/, qint64 p_navigate)
{
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            QString sql = QStringLiteral(
                "SELECT CC_Chapter.chapterid, CC_Board.boardid, CC_Class.classid, CC_Subject.subjectid, "
                "CC_Board.BoardName, CC_Class.ClassName, CC_Subject.SubjectName, CC_Chapter.ChapterNumber, "
                "CC_Chapter.ChapterName, CC_Chapter.DESCRIPTION, CC_Chapter.SubmitDate, CC_Chapter.SubmitterID "
                "FROM (((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID) "
                "INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID) "
                "INNER JOIN CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID)");
            CourseListWhere where;
            where.ids(QStringLiteral("CC_Board.BoardId"), boardId);
            where.ids(QStringLiteral("CC_Class.ClassId"), classId);
            where.subjects(QStringLiteral("CC_Chapter.SubjectID"), subjectId);
            where.nameContains(QStringLiteral("CC_Chapter.CHAPTERNAME"), searchText);
            // The filters and their parameters come from one builder, so sql() and params() stay
            // in step. The order ends with the chapter id so that equal numbers list in a fixed
            // order.
            sql += where.sql()
                + QStringLiteral(" ORDER BY boardname, classname, subjectname, chapternumber, CC_Chapter.ChapterID");
            rs.open(connection(), sql, where.params());
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            auto& descriptions = modMainModule::ChapterRowDescriptions;
            // ChapterRowDescriptions is indexed by the grid row itself and grown until that index
            // exists. It keeps the whole description while column 9 shows 50 characters.
            while (descriptions.size() <= row)
                descriptions.append(QString());
            const QVariant desc = rs.field(9);
            descriptions[row] = desc.isNull() ? QString() : desc.toString();
            for (int c = 0; c < 9; ++c)
                putCell(g, row, c, rs.field(c));
            putCell(g, row, 9, desc.isNull() ? QVariant() : QVariant(desc.toString().left(50)));
            // Fields 0 to 8 fill columns 0 to 8, field 10 fills column 10 as a listed date, and
            // field 11, the submitter id, goes to column 12; column 11 is not written.
            putCell(g, row, 10, listedDate(rs.field(10)));
            putCell(g, row, 12, rs.field(11));
        });
}

bool clsChapter::Update(int mode)
{
    return writeInTransaction([&](db::Connection& conn) -> qint64 {
        const QString stamp = modUtility::DbTimeStamp();
        const double number = NumberValue(m_Chapter_Number);
        // An empty date means the window text could not be read. An edit then binds NULL so
        // COALESCE keeps the stored date, and an insert stores today's date instead.
        const QString date = storedDate(m_Submit_Date);
        // An empty summary is stored as a single space.
        const QString summary = m_Summary.isEmpty() ? QStringLiteral(" ") : m_Summary;
        if (mode != 0) {
            // The weightage is never shown in this window, so an edit keeps what is stored; so does
            // a submit date the window could not read.
            return conn.execute(
                QStringLiteral("UPDATE CC_Chapter SET SUBJECTID = ?, ChapterNUMBER = ?, ChapterNAME = ?, "
                               "DESCRIPTION = ?, Summary = ?, SUBMITDATE = COALESCE(?, SUBMITDATE), "
                               "LastUpdateDate = ?, SubmitterID = ?, dataSyncState = 1 WHERE ChapterID = ?"),
                { m_Subject_Id, number, storedText(m_Chapter_Name), storedText(m_Chapter_Desc), summary,
                    date.isEmpty() ? QVariant() : QVariant(date), stamp, m_Submitter_Id, m_Chapter_Id });
        }
        const qint64 id = modMainModule::Max_ID(QStringLiteral("ChapterID"), QStringLiteral("CC_Chapter"));
        const QString guid = modRecordGUID::CreateGUID();
        // A bad id or GUID throws AlreadyReported before the INSERT runs; m_Weightage is written
        // only by this INSERT.
        if (id < 1 || guid.size() != 38)
            throw AlreadyReported();
        const qint64 written = conn.execute(
            QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SUBJECTID, ChapterNUMBER, ChapterNAME, Description, "
                           "Summary, SubmitDate, Weightage, InsertedDate, LastUpdateDate, RecordGUID, SubmitterID, "
                           "dataSyncState) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            { id, m_Subject_Id, number, storedText(m_Chapter_Name), storedText(m_Chapter_Desc), summary,
                date.isEmpty() ? modUtility::DbDate(QDate::currentDate()) : date, m_Weightage, stamp, stamp, guid,
                m_Submitter_Id });
        // The held id changes only when a row was written.
        if (written != 0)
            m_Chapter_Id = id;
        return written;
    });
}

bool clsChapter::Delete(qint64 id)
{
    const QString chapter = QString::number(id);
    return deleteInTransaction(
        id,
        [&](db::Connection&) {
            clsGetRec query;
            db::Recordset rs;
            query.CC_TOPICS(
                rs, QStringLiteral("CCT.TOPICID"), QString(), chapter, QString(), QString(), QString(), QString());
            // Children go first: topics, then the chapter's questions, then its flash cards. The
            // first child delete that fails ends the callback with false.
            for (const qint64 topicId : idsOf(rs, QStringLiteral("Topicid"))) {
                clsTopic child;
                if (!child.Delete(topicId))
                    return false;
            }

            // The one recordset is reopened for each child query; each id list is taken by idsOf
            // before the next query replaces the rows.
            query.CC_QUESTION(rs, QStringLiteral(" CCQ.QUESTIONID "), QString(), chapter, QString(), QString(),
                QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"), QString(), QString());
            clsQuestionEntry questions;
            for (const qint64 questionId : idsOf(rs, QStringLiteral("questionid"))) {
                if (!questions.Delete(questionId))
                    return false;
            }

            query.CC_FLASH_CARD(rs, QStringLiteral("CCFC.FLASHCARDID"), QString(), chapter, QString(), QString(),
                QString(), QString(), QString());
            for (const qint64 cardId : idsOf(rs, QStringLiteral("FlashCardID"))) {
                clsFlashCard card;
                if (!card.Delete(cardId, id))
                    return false;
            }
            return true;
        },
        QStringLiteral("DELETE FROM CC_Chapter WHERE ChapterID = ?"));
}

QString clsChapter::NextChapterNumber(qint64 subjectId)
{
    // The next number comes from the highest chapter number of that subject only.
    return catalogue::nextNumber(
        QStringLiteral("SELECT MAX(ChapterNumber) AS ID FROM CC_Chapter WHERE SubjectID = ?"), subjectId);
}

bool clsChapter::NumberTaken(const QString& number, qint64 subjectId, std::optional<qint64> exceptId)
{
    // The number is compared as NumberValue gives it, so "3" and "3.0" both match a stored 3.
    return othersMatch(
        QStringLiteral("SELECT count(*) AS TOTALRECORD FROM CC_CHAPTER WHERE ChapterNumber = ? AND SUBJECTID = ?"),
        { NumberValue(number), subjectId }, QStringLiteral("CHAPTERID"), exceptId);
}

bool clsChapter::NameOrNumberTaken(const QString& name, const QString& number, qint64 subjectId, qint64 chapterId)
{
    // A case-folded name match or an equal number within the subject both count. chapterId is left
    // out so that a chapter being edited does not clash with itself.
    return connection()
               .scalar(QStringLiteral(
                           "SELECT count(*) AS TOTALRECORD FROM CC_Chapter WHERE (ChapterNAME = ? COLLATE FOLDCASE OR "
                           "ChapterNumber = ?) AND SUBJECTID = ? AND ChapterID <> ?"),
                   { storedText(name), NumberValue(number), subjectId, chapterId })
               .toLongLong()
        > 0;
}

QVariant clsChapter::StoredSummary(qint64 chapterId)
{
    // The raw value is answered, NULL included, for the caller to read.
    return connection().scalar(QStringLiteral("SELECT Summary FROM CC_Chapter WHERE ChapterID = ?"), { chapterId });
}
