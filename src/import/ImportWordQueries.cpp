#include "import/ImportWordQueries.h"

#include "core/Globals.h"
#include "core/SharedConnection.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

namespace ImportWordQueries {

namespace {

qint64 lookUp(const QString& sql, const QVariantList& params)
{
    try {
        return modMainModule::SharedConnection().scalar(sql, params).toLongLong();
    } catch (const platform::Error& e) {
        dialogs::plainMessage(e.description(), 0, modMainModule::AppTitle);
    } catch (const std::exception& e) {
        dialogs::plainMessage(QString::fromLocal8Bit(e.what()), 0, modMainModule::AppTitle);
    }
    return 0;
}

} // namespace

qint64 GetChapterIDByNumber(double chapterNumber, qint64 subjectId)
{
    return lookUp(QStringLiteral("SELECT ChapterID FROM CC_Chapter WHERE ChapterNumber = ? AND SubjectID = ? "
                                 "ORDER BY ChapterID LIMIT 1"),
        { chapterNumber, subjectId });
}

bool ChapterExists(double chapterNumber, qint64 subjectId)
{
    return GetChapterIDByNumber(chapterNumber, subjectId) != 0;
}

qint64 GetTopicIDByNumber(double topicNumber, qint64 chapterId)
{
    return lookUp(
        QStringLiteral("SELECT TopicID FROM CC_Topic WHERE TopicNo = ? AND ChapterID = ? ORDER BY TopicID LIMIT 1"),
        { topicNumber, chapterId });
}

bool TopicExists(double topicNumber, qint64 chapterId)
{
    return GetTopicIDByNumber(topicNumber, chapterId) != 0;
}

void DeleteAnswer(qint64 answerId)
{
    modMainModule::SharedConnection().execute(QStringLiteral("DELETE FROM CC_Answer WHERE AnswerID = ?"), { answerId });
}

} // namespace ImportWordQueries
