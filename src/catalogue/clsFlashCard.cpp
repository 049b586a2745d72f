/*
 * Lists, saves and deletes CC_FlashCard rows, and removes their media files once no card names
 * them. RetriveGrid filters by id lists checked with idFilter, searches the scrambled card text
 * and shows a plain-text preview per row. Delete reads the card's media name, deletes the row in a
 * transaction, then queues the file through forgetMediaFile. DeleteUnusedMediaFiles works through
 * that queue only outside any transaction, and otherwise retries from a single-shot timer. The
 * queue is a function-local static whose first use registers DeleteUnusedMediaFiles as
 * CatalogueRecord's after-delete-committed hook.
 */
#include "catalogue/clsFlashCard.h"

#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Ids.h"
#include "core/Scrambler.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "core/modFileUtils.h"
#include "core/modRecordGUID.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/HtmlWriter.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTimer>

namespace {

// Media files of deleted cards, waiting for the end of the transaction they were deleted in.
struct PendingMedia
{
    // Compared later with the open connection's path, so a file queued against one database is not
    // deleted after another database has been opened.
    QString database; // the database file the card was deleted from
    QString folder; // its media folder
    QString name;
};

QList<PendingMedia>& pendingMedia()
{
    // Built once, on first use. The lambda registers DeleteUnusedMediaFiles with CatalogueRecord
    // before returning the empty list, so the hook exists as soon as any file is queued.
    static QList<PendingMedia> list = [] {
        CatalogueRecord::setAfterDeleteCommitted(&clsFlashCard::DeleteUnusedMediaFiles);
        return QList<PendingMedia>();
    }();
    return list;
}

// Set while a sweep timer is pending, so repeated calls inside one transaction start only one
// timer.
bool g_sweepScheduled = false;

void scheduleSweep(int milliseconds)
{
    // Without a QCoreApplication instance there is nothing to own the timer, so nothing is
    // scheduled and queued entries wait for the next direct call.
    if (g_sweepScheduled || !QCoreApplication::instance())
        return;
    g_sweepScheduled = true;
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [] {
        // The flag is cleared before the sweep, so a sweep that still finds a transaction open can
        // schedule the next 200 ms retry.
        g_sweepScheduled = false;
        clsFlashCard::DeleteUnusedMediaFiles();
    });
}

// An id filter as the list writes it: digits and commas, or nothing.
QString idFilter(const QString& ids)
{
    const QString t = ids.trimmed();
    if (t.isEmpty())
        return t;
    // The list is spliced into the SQL text rather than bound, so anything but ids and commas is
    // refused with a "Type mismatch" error.
    if (!core::isIdList(t, core::Blanks::Allowed))
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    return t;
}

} // namespace

clsFlashCard::clsFlashCard()
    : CatalogueRecord(QStringLiteral("clsFlashCard"))
{
}

QString clsFlashCard::MediaFolder()
{
    const QString folder = modMainModule::MediaPath;
    if (folder.isEmpty())
        return folder;
    // Example: "media" becomes "media/" and "media/" stays as it is, so a file name can be
    // appended directly.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString clsFlashCard::PlainText(const QString& storedText, int length)
{
    const QString text = modMainModule::DecryptText(storedText, 1);
    // Lower-casing first lets "<HTML>" count as well. Text without the tag is cut to length as it
    // stands.
    if (!text.toLower().contains(QLatin1String("<html>")))
        return text.left(length);
    // Pictures are left out of the text a reader sees.
    QTextDocument doc;
    richcontent::HtmlReader(modMainModule::QuestionImagePath).load(&doc, text);
    return richcontent::HtmlWriter::plainText(&doc).left(length);
}

bool clsFlashCard::RetriveGrid(FlexGrid* grid, const QString& subjectId, const QString& chapterId,
    const QString& topicId, const QString& searchText, const QString& boardId, const QString& classId,
    qint64 p_navigate)
{
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            QString sql = QStringLiteral(
                "SELECT CC_FlashCard.FlashCardID, CC_Board.BoardID, CC_Board.BoardName, CC_Class.ClassID, "
                "CC_Class.ClassName, CC_Subject.SubjectID, CC_Subject.SubjectName, CC_Chapter.ChapterID, "
                "CC_Chapter.ChapterName, CC_Topic.TopicID, CC_Topic.TopicName, CC_FlashCard.FlashCardText, "
                "CC_FlashCard.MMFileName AS MMFile, CC_FlashCard.Sequence AS Seq"
                " FROM CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID"
                " INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID"
                " INNER JOIN CC_Chapter ON CC_Subject.SubjectID = CC_Chapter.SubjectID"
                " INNER JOIN CC_FlashCard ON CC_FlashCard.ChapterID = CC_Chapter.ChapterID"
                " LEFT JOIN CC_Topic ON CC_FlashCard.TopicID = CC_Topic.TopicID");
            QStringList where;
            auto filter = [&](const char* column, const QString& ids) {
                const QString list = idFilter(ids);
                if (!list.isEmpty())
                    where << QStringLiteral("%1 IN (%2)").arg(QLatin1String(column), list);
            };
            filter("CC_Board.BoardID", boardId);
            filter("CC_Class.ClassID", classId);
            // A blank subject filter falls back to the id list of subjects
            // UserRights::subjectLimit allows.
            filter("CC_Subject.SubjectID",
                subjectId.trimmed().isEmpty() ? UserRights::subjectLimit().idList() : subjectId);
            filter("CC_Chapter.ChapterID", chapterId);
            filter("CC_Topic.TopicID", topicId);

            // Stored texts are scrambled: the scrambled forms of the word are searched for, as typed,
            // in capitals and capitalised (the scrambled letters do not fold case).
            const QString trimmed = searchText.trimmed();
            const QString forms[3]
                = { searchText, trimmed.toUpper(), trimmed.left(1).toUpper() + trimmed.mid(1).toLower() };
            const QString like = QStringLiteral("CC_FlashCard.FlashCardText LIKE ?") + QLatin1String(db::kLikeEscape);
            where << QStringLiteral("(%1 OR %1 OR %1)").arg(like);
            QVariantList params;
            for (const QString& form : forms)
                params << db::likeContains(modMainModule::EncryptText(form, 1));

            sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))
                + QStringLiteral(" ORDER BY CC_FlashCard.Sequence DESC, CC_FlashCard.FlashCardID DESC");
            rs.open(connection(), sql, params);
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            auto text = [&](const char* field) {
                const QVariant v = rs.field(QLatin1String(field));
                return v.isNull() ? QString() : v.toString();
            };
            for (int c = 0; c <= 8; ++c) {
                const QVariant v = rs.field(c);
                g.setTextMatrix(row, c, v.isNull() ? QString() : v.toString());
            }
            // TopicID comes from the LEFT JOIN and is null for a card without a topic. Columns 9
            // and 10 are then left untouched.
            if (!text("TopicID").isEmpty()) {
                g.setTextMatrix(row, 9, text("TopicID"));
                g.setTextMatrix(row, 10, text("TopicName"));
            }
            g.setTextMatrix(row, 11, text("Seq"));
            g.setTextMatrix(row, 13, text("MMFile"));
            // Column 12 gets the first 50 characters of the unscrambled, tag-free text, and column
            // 13 gets the media file name.
            g.setTextMatrix(row, 12, PlainText(text("FlashCardText"), 50));
        });
}

bool clsFlashCard::Update(int mode)
{
    // The scrambled text is stored whole; only an empty one becomes the blank every text column holds.
    const QString text = m_Flash_Card.isEmpty() ? QStringLiteral(" ") : m_Flash_Card;
    return writeInTransaction([&](db::Connection& conn) -> qint64 {
        const QString stamp = modUtility::DbTimeStamp();
        if (mode != 0) {
            return conn.execute(QStringLiteral("UPDATE CC_FlashCard SET ChapterID = ?, TopicID = ?, FlashCardText = ?, "
                                               "LastUpdateDate = ?, MMFileName = ?, Sequence = ?, dataSyncState = 1 "
                                               "WHERE FlashCardID = ?"),
                { m_Chapter_Id, m_Topic_Id, text, stamp, storedText(m_MMFile), m_FlashCard_Sequence, m_FlashCard_Id });
        }
        // Inside the transaction, which holds the write lock: nobody else can take the same id.
        const qint64 id = modMainModule::Max_ID(QStringLiteral("FlashCardID"), QStringLiteral("CC_FlashCard"));
        const QString guid = modRecordGUID::CreateGUID();
        // A non-positive id or a GUID of unexpected length throws AlreadyReported instead of
        // inserting.
        if (id < 1 || guid.size() != 38)
            throw AlreadyReported();
        const qint64 written = conn.execute(
            QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText, LastUpdateDate, "
                           "RecordGUID, MMFileName, Sequence, dataSyncState) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            { id, m_Chapter_Id, m_Topic_Id, text, stamp, guid, storedText(m_MMFile), m_FlashCard_Sequence });
        // The card keeps its new id only when the insert wrote a row.
        if (written != 0)
            m_FlashCard_Id = id;
        return written;
    });
}

bool clsFlashCard::Delete(qint64 id, qint64 /*chapterId*/)
{
    QString media;
    const bool deleted = deleteInTransaction(
        id,
        [&](db::Connection& conn) {
            const QVariant name
                = conn.scalar(QStringLiteral("SELECT MMFileName FROM CC_FlashCard WHERE FlashCardID = ?"), { id });
            // Runs within the delete's transaction. The name is trimmed, and a null becomes empty,
            // meaning there is no file to clean up.
            media = name.isNull() ? QString() : name.toString().trimmed();
            return true;
        },
        QStringLiteral("DELETE FROM CC_FlashCard WHERE FlashCardID = ?"));
    // The file is queued only after deleteInTransaction reports success, so a failed delete never
    // touches it.
    if (deleted && !media.isEmpty())
        forgetMediaFile(media);
    return deleted;
}

void clsFlashCard::forgetMediaFile(const QString& name)
{
    const auto& conn = modMainModule::DBConnection;
    // With no open database or no media folder set, nothing is queued and the file is left alone.
    if (!conn || !conn->isOpen() || MediaFolder().isEmpty())
        return;
    pendingMedia().append({ conn->path(), MediaFolder(), name });
    // Called at once: outside a transaction the file is handled now, and inside one the call only
    // schedules a retry.
    DeleteUnusedMediaFiles();
}

void clsFlashCard::DeleteUnusedMediaFiles()
{
    auto& pending = pendingMedia();
    if (pending.isEmpty())
        return;
    const auto& conn = modMainModule::DBConnection;
    if (!conn || !conn->isOpen()) {
        // Without an open connection the queue is dropped, since the files' use can no longer be
        // checked.
        pending.clear();
        return;
    }
    if (conn->transactionDepth() > 0) {
        // A file is deleted only after the row's delete is committed: wait for the caller's commit.
        scheduleSweep(200);
        return;
    }
    // std::exchange empties the shared queue before the loop, so entries added during the sweep
    // wait for the next call.
    const QList<PendingMedia> items = std::exchange(pending, {});
    for (const PendingMedia& item : items) {
        // Names come from stored data: only a plain name in the media folder of this database is touched.
        if (item.database != conn->path() || !modFileUtils::IsPlainFileName(item.name))
            continue;
        try {
            // The count is taken again here, so a file shared by two cards stays until the last
            // card naming it is deleted.
            const qint64 users
                = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard WHERE MMFileName = ?"), { item.name })
                      .toLongLong();
            if (users == 0)
                modFileUtils::DeleteFile(item.folder + item.name);
        } catch (const std::exception&) {
            // The file stays when it cannot be told that no card names it.
        }
    }
}

QVariant clsFlashCard::StoredText(qint64 id)
{
    return connection().scalar(QStringLiteral("SELECT FlashCardText FROM CC_FlashCard WHERE FlashCardID = ?"), { id });
}
