/*
 * Looks up chapter and topic ids by their number under a parent, through the shared connection.
 * The free functions ask the database every time. BatchLookups keeps each answer per
 * number-and-parent pair until clear is called, using the same SQL and the same error handling in
 * tryLookUp. DeleteAnswer stands apart and lets any error from execute reach its caller.
 */
#include "import/ImportWordQueries.h"

#include "core/Globals.h"
#include "core/SharedConnection.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <optional>

namespace ImportWordQueries {

namespace {

// When several chapters share a number within the subject, the lowest ChapterID is taken, so
// repeated look-ups agree.
const QString kChapterByNumber = QStringLiteral(
    "SELECT ChapterID FROM CC_Chapter WHERE ChapterNumber = ? AND SubjectID = ? ORDER BY ChapterID LIMIT 1");
const QString kTopicByNumber
    = QStringLiteral("SELECT TopicID FROM CC_Topic WHERE TopicNo = ? AND ChapterID = ? ORDER BY TopicID LIMIT 1");

// The id, or nothing after a database error, whose message is shown.
std::optional<qint64> tryLookUp(const QString& sql, const QVariantList& params)
{
    // A platform::Error is caught first so its own description is shown; any other standard
    // exception shows its what() text.
    try {
        return modMainModule::SharedConnection().scalar(sql, params).toLongLong();
    } catch (const platform::Error& e) {
        dialogs::plainMessage(e.description(), 0, modMainModule::AppTitle);
    } catch (const std::exception& e) {
        dialogs::plainMessage(QString::fromLocal8Bit(e.what()), 0, modMainModule::AppTitle);
    }
    return std::nullopt;
}

qint64 lookUp(const QString& sql, const QVariantList& params)
{
    return tryLookUp(sql, params).value_or(0);
}

qint64 kept(QHash<QPair<double, qint64>, qint64>& known, const QString& sql, double number, qint64 parentId)
{
    const QPair<double, qint64> key(number, parentId);
    // A successful answer is kept whatever id it gives, 0 included, so a number missing from its
    // parent is asked only once per batch. The key holds the number as a double, so 3 and 3.0
    // share one entry.
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const std::optional<qint64> id = tryLookUp(sql, { number, parentId });
    if (!id)
        return 0;
    known.insert(key, *id);
    return *id;
}

} // namespace

qint64 GetChapterIDByNumber(double chapterNumber, qint64 subjectId)
{
    return lookUp(kChapterByNumber, { chapterNumber, subjectId });
}

bool ChapterExists(double chapterNumber, qint64 subjectId)
{
    return GetChapterIDByNumber(chapterNumber, subjectId) != 0;
}

qint64 GetTopicIDByNumber(double topicNumber, qint64 chapterId)
{
    return lookUp(kTopicByNumber, { topicNumber, chapterId });
}

bool TopicExists(double topicNumber, qint64 chapterId)
{
    return GetTopicIDByNumber(topicNumber, chapterId) != 0;
}

void BatchLookups::clear()
{
    m_chapters.clear();
    m_topics.clear();
}

qint64 BatchLookups::chapterId(double chapterNumber, qint64 subjectId)
{
    return kept(m_chapters, kChapterByNumber, chapterNumber, subjectId);
}

qint64 BatchLookups::topicId(double topicNumber, qint64 chapterId)
{
    return kept(m_topics, kTopicByNumber, topicNumber, chapterId);
}

void DeleteAnswer(qint64 answerId)
{
    modMainModule::SharedConnection().execute(QStringLiteral("DELETE FROM CC_Answer WHERE AnswerID = ?"), { answerId });
}

} // namespace ImportWordQueries
