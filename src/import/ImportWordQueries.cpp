#include "import/ImportWordQueries.h"

#include "core/SharedConnection.h"
#include "platform/Database.h"

namespace ImportWordQueries {

qint64 GetChapterIDByNumber(double chapterNumber, qint64 subjectId)
{
    return modMainModule::SharedConnection()
        .scalar(QStringLiteral("SELECT ChapterID FROM CC_Chapter WHERE ChapterNumber = ? AND SubjectID = ? "
                               "ORDER BY ChapterID LIMIT 1"),
            { chapterNumber, subjectId })
        .toLongLong();
}

qint64 GetTopicIDByNumber(double topicNumber, qint64 chapterId)
{
    return modMainModule::SharedConnection()
        .scalar(QStringLiteral("SELECT TopicID FROM CC_Topic WHERE TopicNo = ? AND ChapterID = ? "
                               "ORDER BY TopicID LIMIT 1"),
            { topicNumber, chapterId })
        .toLongLong();
}

} // namespace ImportWordQueries
