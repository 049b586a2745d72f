/*
 * Builds and runs the SQL behind the upload list. This covers each entity's grid rows, the board,
 * class and subject pickers, the chapter and topic lists with their counts, the counts of rows
 * waiting or sent, requeueing, the ids a run sends, and the preview texts. When the SubjectLimit
 * does not cover every subject, subjectCondition limits each query to the allowed subject ids. Ids
 * are written into the text as numbers, and strings are bound as parameters. Questions keep their
 * state in UploadStatus ("upload" waiting, "done" sent), while flash cards and the course tables
 * use dataSyncState, where 1 marks a changed row.
 */
#include "upload/UploadListQueries.h"

#include "core/IdList.h"
#include "core/QuestionImages.h"
#include "core/Scrambler.h"
#include "forms/CourseQueries.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QStringList>
#include <QVariant>
#include <array>

namespace upload {

namespace {

// The two UploadStatus values of a question: waiting for the next run, and sent.
const QString kUploadWaiting = QStringLiteral("upload");
const QString kUploadDone = QStringLiteral("done");

// Ids already parsed, written into a statement as numbers; "0" (no row has id 0) for none.
QString numbers(const QList<qint64>& ids)
{
    // "IN (0)" stays valid SQL and matches nothing, so an empty list never breaks a statement.
    return ids.isEmpty() ? QStringLiteral("0") : core::joinIds(ids);
}

// "IsApproved = 0" for unapproved questions; any other value is approved.
QString approval(bool approved)
{
    return approved ? QStringLiteral("IsApproved <> 0") : QStringLiteral("IsApproved = 0");
}

// Column 0 is read as the id and column 1 as the display text; every caller's SELECT keeps that
// order.
QList<UploadListRow> rows(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    QList<UploadListRow> result;
    db::Statement st(conn, sql);
    st.bindAll(params);
    while (st.step())
        result.append({ st.value(0).toLongLong(), st.value(1).toString() });
    return result;
}

QList<qint64> ids(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    QList<qint64> result;
    db::Statement st(conn, sql);
    st.bindAll(params);
    while (st.step())
        result.append(st.value(0).toLongLong());
    return result;
}

qint64 count(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    // Reads the first column of the first row. A NULL answer, such as one with no rows, reads as
    // 0.
    return conn.scalar(sql, params).toLongLong();
}

// A name part of a grid text: a missing name reads as nothing, as in the rest of the text.
QString part(const QString& column)
{
    // In SQL, concatenating a NULL with || gives NULL, so one missing name would blank the whole
    // grid text without this.
    return QStringLiteral("IFNULL(%1, '')").arg(column);
}

} // namespace

QString EntityCaption(int entity)
{
    static const std::array<const char*, EntityCount> captions = { "Boards", "Classes", "Subjects", "Chapters",
        "Topics", "Questions", "Custom Test", "Question Types", "Flashcards" };
    // Any entity outside 0..EntityCount-1 gets an empty caption instead of reading past the array.
    return entity >= 0 && entity < EntityCount ? QString::fromLatin1(captions[entity]) : QString();
}

// Whether a limit applies, and its ids, are taken once here; every condition built later reads
// these two members.
UploadListQueries::UploadListQueries(db::Connection& connection, const SubjectLimit& limit)
    : m_connection(connection)
    , m_limit(limit)
    , m_limited(!limit.every)
    , m_allowed(limit.ids)
{
}

QString UploadListQueries::subjectCondition(const QString& column) const
{
    // For example, a limit whose id list is empty gives "s.SubjectID IN (0)" and so shows nothing,
    // while no limit gives a condition that is always true.
    if (!m_limited)
        return QStringLiteral("1 = 1");
    return QStringLiteral("%1 IN (%2)").arg(column, numbers(m_allowed));
}

// Each case leaves a "%1" just before ORDER BY, and the return fills it. For example, unlimited
// boards with modifiedOnly become "... WHERE 1 = 1 AND b.dataSyncState = 1 ORDER BY b.BoardID";
// without modifiedOnly the placeholder becomes empty.
QList<UploadListRow> UploadListQueries::gridRows(int entity, bool modifiedOnly) const
{
    QString sql;
    QString changed;
    switch (entity) {
    case EntityBoards:
        sql = QStringLiteral("SELECT b.BoardID, b.BoardName FROM CC_Board b WHERE ");
        // Under a limit, a board shows only when at least one class on it holds an allowed
        // subject.
        if (m_limited)
            sql += QStringLiteral("b.BoardID IN (SELECT c.BoardID FROM CC_Class c INNER JOIN CC_Subject s ON "
                                  "s.ClassID = c.ClassID WHERE %1)")
                       .arg(subjectCondition(QStringLiteral("s.SubjectID")));
        else
            sql += QStringLiteral("1 = 1");
        changed = QStringLiteral("b.dataSyncState = 1");
        sql += QStringLiteral(" %1 ORDER BY b.BoardID");
        break;
    case EntityClasses:
        // The class text reads "ClassName(BoardName)", and a missing name reads as empty.
        sql = QStringLiteral("SELECT c.ClassID, %1 || '(' || %2 || ')' FROM CC_Class c INNER JOIN CC_Board b ON "
                             "b.BoardID = c.BoardID WHERE ")
                  .arg(part(QStringLiteral("c.ClassName")), part(QStringLiteral("b.BoardName")));
        sql += m_limited ? QStringLiteral("c.ClassID IN (SELECT s.ClassID FROM CC_Subject s WHERE %1)")
                               .arg(subjectCondition(QStringLiteral("s.SubjectID")))
                         : QStringLiteral("1 = 1");
        changed = QStringLiteral("c.dataSyncState = 1");
        sql += QStringLiteral(" %1 ORDER BY c.ClassID");
        break;
    case EntitySubjects:
        // The subject text reads "Subject(Board-Class)". The subject condition is appended
        // directly, because subjects and everything below them carry a SubjectID of their own.
        sql = QStringLiteral("SELECT s.SubjectID, %1 || '(' || %2 || '-' || %3 || ')' FROM (CC_Subject s INNER JOIN "
                             "CC_Class c ON c.ClassID = s.ClassID) INNER JOIN CC_Board b ON b.BoardID = c.BoardID "
                             "WHERE ")
                  .arg(part(QStringLiteral("s.SubjectName")), part(QStringLiteral("b.BoardName")),
                      part(QStringLiteral("c.ClassName")))
            + subjectCondition(QStringLiteral("s.SubjectID"));
        changed = QStringLiteral("s.dataSyncState = 1");
        sql += QStringLiteral(" %1 ORDER BY s.SubjectID");
        break;
    case EntityChapters:
        sql = QStringLiteral("SELECT ch.ChapterID, %1 || '(' || %2 || '-' || %3 || '-' || %4 || ')' FROM ((CC_Chapter "
                             "ch INNER JOIN CC_Subject s ON ch.SubjectID = s.SubjectID) INNER JOIN CC_Class c ON "
                             "c.ClassID = s.ClassID) INNER JOIN CC_Board b ON b.BoardID = c.BoardID WHERE ")
                  .arg(part(QStringLiteral("ch.ChapterName")), part(QStringLiteral("b.BoardName")),
                      part(QStringLiteral("c.ClassName")), part(QStringLiteral("s.SubjectName")))
            + subjectCondition(QStringLiteral("s.SubjectID"));
        changed = QStringLiteral("ch.dataSyncState = 1");
        sql += QStringLiteral(" %1 ORDER BY ch.ChapterID");
        break;
    case EntityTopics:
        // Topics read as the whole path "Board-Class-Subject-Chapter-Topic", with no parentheses.
        sql = QStringLiteral(
                  "SELECT t.TopicID, %1 || '-' || %2 || '-' || %3 || '-' || %4 || '-' || %5 FROM (((CC_Topic "
                  "t INNER JOIN CC_Chapter ch ON ch.ChapterID = t.ChapterID) INNER JOIN CC_Subject s ON "
                  "ch.SubjectID = s.SubjectID) INNER JOIN CC_Class c ON c.ClassID = s.ClassID) INNER JOIN "
                  "CC_Board b ON b.BoardID = c.BoardID WHERE ")
                  .arg(part(QStringLiteral("b.BoardName")), part(QStringLiteral("c.ClassName")),
                      part(QStringLiteral("s.SubjectName")), part(QStringLiteral("ch.ChapterName")),
                      part(QStringLiteral("t.TopicName")))
            + subjectCondition(QStringLiteral("s.SubjectID"));
        changed = QStringLiteral("t.dataSyncState = 1");
        sql += QStringLiteral(" %1 ORDER BY t.TopicID");
        break;
    case EntityCustomTest:
        sql = QStringLiteral("SELECT t.CustomTestID, IFNULL(t.CustomTestName, '') FROM T_CustomTest t WHERE ");
        // A limited user manages a test when every subject of it is theirs.
        sql += m_limited ? QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM T_CustomTestSubject ts WHERE "
                                          "ts.CustomTestID = t.CustomTestID AND NOT (%2))")
                               .arg(subjectCondition(QStringLiteral("t.SubjectID")),
                                   subjectCondition(QStringLiteral("ts.SubjectID")))
                         : QStringLiteral("1 = 1");
        changed = QStringLiteral("t.DataSyncState = 1");
        sql += QStringLiteral(" %1 ORDER BY t.CustomTestID");
        break;
    case EntityQuestionTypes:
        // The question types serve every subject: only a user without a subject limit manages them.
        if (m_limited)
            return {};
        sql = QStringLiteral("SELECT q.QuestionTypeID, q.QuestionTypeName FROM CC_QuestionType q WHERE 1 = 1");
        changed = QStringLiteral("q.dataSyncState = 1");
        sql += QStringLiteral(" %1 ORDER BY q.QuestionTypeID");
        break;
    default:
        // An entity with no grid here, such as the flash cards, gives no rows and runs no query.
        return {};
    }
    // The subject conditions hold only digits and names, so no "%" is left in the text to catch
    // this last arg.
    return rows(m_connection, sql.arg(modifiedOnly ? QStringLiteral("AND ") + changed : QString()));
}

namespace {
// Copies only the id and name of each course row into the list's row type.
QList<UploadListRow> listRows(const coursequeries::Rows& rows)
{
    QList<UploadListRow> result;
    for (const coursequeries::Row& row : rows)
        result.append({ row.id, row.name });
    return result;
}
} // namespace

QList<UploadListRow> UploadListQueries::boards() const
{
    // The pickers pass the same SubjectLimit on to coursequeries instead of using
    // subjectCondition.
    return listRows(coursequeries::boards(m_connection, m_limit));
}

QList<UploadListRow> UploadListQueries::classes(qint64 boardId) const
{
    return listRows(coursequeries::classes(m_connection, boardId, m_limit));
}

QList<UploadListRow> UploadListQueries::subjects(qint64 classId) const
{
    return listRows(coursequeries::subjects(m_connection, classId, m_limit));
}

QList<qint64> UploadListQueries::subjectChapterIds(qint64 subjectId) const
{
    // The subject id is both bound and checked against the limit, so a subject outside the limit
    // gives no chapters.
    return ids(m_connection,
        QStringLiteral("SELECT ChapterID FROM CC_Chapter WHERE SubjectID = ? AND %1 ORDER BY ChapterNumber, ChapterID")
            .arg(subjectCondition(QStringLiteral("SubjectID"))),
        { subjectId });
}

QList<ChapterItem> UploadListQueries::chapterItems(
    bool flashcards, qint64 subjectId, ChapterFilter filter, bool approved) const
{
    const QString table = flashcards ? QStringLiteral("CC_FlashCard") : QStringLiteral("CC_Question");
    QString sql = QStringLiteral("SELECT ChapterID, ChapterNumber, ChapterName FROM CC_Chapter WHERE SubjectID = ? "
                                 "AND %1")
                      .arg(subjectCondition(QStringLiteral("SubjectID")));
    // HoldingRows keeps chapters with any question or flash card, and HoldingChangedRows those
    // holding a row with dataSyncState 1 in either table; any other filter keeps every chapter of
    // the subject.
    if (filter == ChapterFilter::HoldingRows)
        sql += QStringLiteral(" AND ChapterID IN (SELECT ChapterID FROM %1)").arg(table);
    else if (filter == ChapterFilter::HoldingChangedRows)
        sql += QStringLiteral(" AND ChapterID IN (SELECT ChapterID FROM %1 WHERE dataSyncState = 1)").arg(table);
    sql += QStringLiteral(" ORDER BY ChapterNumber, ChapterID");

    // This runs once per chapter. Question counts follow the approval state, while flash card
    // counts take every card.
    const QString countSql = flashcards
        ? QStringLiteral("SELECT COUNT(FlashCardID) FROM CC_FlashCard WHERE ChapterID = ?")
        : QStringLiteral("SELECT COUNT(QuestionID) FROM CC_Question WHERE ChapterID = ? AND ") + approval(approved);
    const QString label = flashcards ? QStringLiteral("Flashcard:") : QStringLiteral("Que:");

    QList<ChapterItem> items;
    db::Statement st(m_connection, sql);
    st.bind(1, subjectId);
    while (st.step()) {
        ChapterItem item;
        item.id = st.value(0).toLongLong();
        item.count = count(m_connection, countSql, { item.id });
        // For example chapter number 3, name " Motion " and 12 questions give "3) Motion(Que:12)".
        item.text = st.value(1).toString() + QStringLiteral(") ") + st.value(2).toString().trimmed()
            + QStringLiteral("(") + label + QString::number(item.count) + QStringLiteral(")");
        items.append(item);
    }
    return items;
}

QList<UploadListRow> UploadListQueries::topics(const QList<qint64>& chapterIds) const
{
    // No chapters means no query and no topics.
    if (chapterIds.isEmpty())
        return {};
    QList<UploadListRow> result;
    db::Statement st(m_connection,
        QStringLiteral("SELECT TopicID, TopicNo, TopicName FROM CC_Topic WHERE ChapterID IN (%1) ORDER BY ChapterID, "
                       "TopicNo")
            .arg(numbers(chapterIds)));
    while (st.step())
        result.append({ st.value(0).toLongLong(),
            st.value(1).toString() + QStringLiteral(") ") + st.value(2).toString().trimmed() });
    return result;
}

qint64 UploadListQueries::totalCount(bool flashcards, const QList<qint64>& chapterIds, bool approved) const
{
    if (chapterIds.isEmpty())
        return 0;
    // Flash cards have no approval, so the approval flag applies only to questions.
    if (flashcards)
        return count(m_connection,
            QStringLiteral("SELECT COUNT(FlashCardID) FROM CC_FlashCard WHERE ChapterID IN (%1)")
                .arg(numbers(chapterIds)));
    return count(m_connection,
        QStringLiteral("SELECT COUNT(QuestionID) FROM CC_Question WHERE ChapterID IN (%1) AND %2")
            .arg(numbers(chapterIds), approval(approved)));
}

qint64 UploadListQueries::waitingCount(
    bool flashcards, const QList<qint64>& chapterIds, const QList<qint64>& topicIds, bool approved) const
{
    if (chapterIds.isEmpty())
        return 0;
    // A flash card is waiting while its dataSyncState is 1; approval and topics are not used for
    // cards.
    if (flashcards)
        return count(m_connection,
            QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard WHERE ChapterID IN (%1) AND dataSyncState = 1")
                .arg(numbers(chapterIds)));
    // The topic-limited count takes every approval state, as the count of the topics always has.
    if (!topicIds.isEmpty())
        return count(m_connection,
            QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE TopicID IN (%1) AND ChapterID IN (%2) AND "
                           "UploadStatus = ?")
                .arg(numbers(topicIds), numbers(chapterIds)),
            { kUploadWaiting });
    return count(m_connection,
        QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE ChapterID IN (%1) AND UploadStatus = ? AND %2")
            .arg(numbers(chapterIds), approval(approved)),
        { kUploadWaiting });
}

qint64 UploadListQueries::uploadedCount(
    bool flashcards, const QList<qint64>& chapterIds, const QList<qint64>& topicIds, bool approved) const
{
    if (chapterIds.isEmpty())
        return 0;
    if (flashcards)
        return count(m_connection,
            QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard WHERE ChapterID IN (%1) AND dataSyncState = 0")
                .arg(numbers(chapterIds)));
    QString sql = QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE ChapterID IN (%1) AND UploadStatus = ? AND %2")
                      .arg(numbers(chapterIds), approval(approved));
    // Unlike waitingCount, the topic limit here is added on top of the approval condition.
    if (!topicIds.isEmpty())
        sql += QStringLiteral(" AND TopicID IN (%1)").arg(numbers(topicIds));
    return count(m_connection, sql, { kUploadDone });
}

// Marks rows as waiting again: flash cards get dataSyncState 1, and questions get UploadStatus
// "upload". Questions limited by topic are chosen by topic alone, whatever their approval state. A
// Requeue value other than AllNotIn or NeverMarked adds no state condition.
qint64 UploadListQueries::requeue(bool flashcards, const QList<qint64>& chapterIds, const QList<qint64>& topicIds,
    bool approved, Requeue which, const QString& notIn) const
{
    if (chapterIds.isEmpty())
        return 0;
    QString sql;
    QVariantList params;
    QString stateColumn;
    if (flashcards) {
        // Flash cards keep no upload text: their topics are not asked for.
        if (!topicIds.isEmpty())
            return 0;
        sql = QStringLiteral("UPDATE CC_FlashCard SET dataSyncState = 1 WHERE ChapterID IN (%1)")
                  .arg(numbers(chapterIds));
        stateColumn = QStringLiteral("dataSyncState");
    } else {
        sql = QStringLiteral("UPDATE CC_Question SET UploadStatus = ? WHERE ChapterID IN (%1)")
                  .arg(numbers(chapterIds));
        params << kUploadWaiting;
        sql += topicIds.isEmpty() ? QStringLiteral(" AND ") + approval(approved)
                                  : QStringLiteral(" AND TopicID IN (%1)").arg(numbers(topicIds));
        stateColumn = QStringLiteral("UploadStatus");
    }
    if (which == Requeue::AllNotIn) {
        // NULL <> x is not true: rows never marked stay as they are, as they always have.
        sql += QStringLiteral(" AND %1 <> ?").arg(stateColumn);
        // For flash cards, notIn is read as a number, so "0" leaves already sent cards untouched;
        // text that is not a number reads as 0.
        params << (flashcards ? QVariant(notIn.toLongLong()) : QVariant(notIn));
    } else if (which == Requeue::NeverMarked) {
        sql += QStringLiteral(" AND %1 IS NULL").arg(stateColumn);
    }
    return m_connection.execute(sql, params);
}

// Only questions waiting in the given approval state, in ascending id order, are sent.
QList<qint64> UploadListQueries::questionIdsToSend(const QList<qint64>& chapterIds, bool approved) const
{
    if (chapterIds.isEmpty())
        return {};
    return ids(m_connection,
        QStringLiteral(
            "SELECT QuestionID FROM CC_Question WHERE ChapterID IN (%1) AND %2 AND UploadStatus = ? ORDER BY "
            "QuestionID")
            .arg(numbers(chapterIds), approval(approved)),
        { kUploadWaiting });
}

QList<qint64> UploadListQueries::flashcardIdsToSend(const QList<qint64>& chapterIds, bool modifiedOnly) const
{
    if (chapterIds.isEmpty())
        return {};
    // Without modifiedOnly, every card of the chapters is sent, whatever its state.
    return ids(m_connection,
        QStringLiteral("SELECT FlashCardID FROM CC_FlashCard WHERE ChapterID IN (%1)%2 ORDER BY FlashCardID")
            .arg(numbers(chapterIds), modifiedOnly ? QStringLiteral(" AND dataSyncState = 1") : QString()));
}

QString UploadListQueries::latestUpdateDate(const QString& table) const
{
    static const QStringList tables
        = { QStringLiteral("cc_board"), QStringLiteral("cc_class"), QStringLiteral("cc_subject"),
              QStringLiteral("cc_chapter"), QStringLiteral("cc_topic"), QStringLiteral("cc_question"),
              QStringLiteral("cc_flashcard"), QStringLiteral("t_customtest"), QStringLiteral("cc_questiontype") };
    // The table name is joined into the SQL text, so only these names are accepted, in any letter
    // case; any other name answers "".
    if (!tables.contains(table.toLower()))
        return QString();
    try {
        // Only the first ten characters of the latest date are kept. An empty table gives NULL and
        // reads as "", and a failing query also answers "".
        return m_connection.scalar(QStringLiteral("SELECT MAX(LastUpdateDate) FROM ") + table.toLower())
            .toString()
            .left(10);
    } catch (const std::exception&) {
        return QString();
    }
}

namespace {

QString restored(const QVariant& stored)
{
    // A NULL column decrypts as empty text, and the image paths are rebased on the decrypted text.
    return modUtility::RebaseImagePaths(modMainModule::DecryptText(stored.isNull() ? QString() : stored.toString(), 1));
}

} // namespace

UploadListQueries::PreviewTexts UploadListQueries::questionPreview(qint64 questionId) const
{
    PreviewTexts texts;
    db::Statement q(
        m_connection, QStringLiteral("SELECT QuestionText, Hint, Explanation FROM CC_Question WHERE QuestionID = ?"));
    q.bindAll({ questionId });
    // An unknown id answers found false with every text empty.
    if (!q.step())
        return texts;
    texts.found = true;
    texts.text = restored(q.value(0));
    texts.hint = restored(q.value(1));
    texts.explanation = restored(q.value(2));
    db::Statement a(
        m_connection, QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"));
    a.bindAll({ questionId });
    // Answers follow AnswerID order, each restored like the question's own texts.
    while (a.step())
        texts.answers << restored(a.value(0));
    return texts;
}

UploadListQueries::PreviewTexts UploadListQueries::flashcardPreview(qint64 flashCardId) const
{
    PreviewTexts texts;
    db::Statement f(m_connection, QStringLiteral("SELECT FlashCardText FROM CC_FlashCard WHERE FlashCardID = ?"));
    f.bindAll({ flashCardId });
    // A flash card has only its text; hint, explanation and answers stay empty even when the card
    // is found.
    if (!f.step())
        return texts;
    texts.found = true;
    texts.text = restored(f.value(0));
    return texts;
}

} // namespace upload
