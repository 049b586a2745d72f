/*
 * Sums marks or counts approved questions in CC_Question for chosen chapters, topics, levels and
 * test type, with excluded questions left out; both totals share one query builder. Every id list
 * passes CheckedIdList, which throws on text that is not ids, so only ids are spliced into the
 * SQL. LeadingNumber reads the number a text begins with, and GetListValues uses it to join the
 * numbers of a list's first column.
 */
#include "core/QuestionAvailability.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/SharedConnection.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QStringList>

namespace {

using modUtility::CheckedIdList;

double approvedTotal(const QString& measure, const QString& chapterIds, const QString& topicIds, int testTypeId,
    const QString& levelIds, const QString& excludedIds)
{
    const QString chapters = CheckedIdList(chapterIds);
    // Without chapters no query runs and the total is 0.
    if (chapters.isEmpty())
        return 0;
    QString sql = QStringLiteral("SELECT %1 FROM CC_Question WHERE ChapterID IN (%2)").arg(measure, chapters);
    const QString topics = CheckedIdList(topicIds);
    // Test type 2 ignores the topics.
    if (!topics.isEmpty() && testTypeId != 2)
        sql += QStringLiteral(" AND TopicID IN (%1)").arg(topics);
    const QString levels = CheckedIdList(levelIds);
    if (!levels.isEmpty())
        sql += QStringLiteral(" AND QuestionLevelID IN (%1)").arg(levels);
    // Test type 3 takes only these four question kinds.
    if (testTypeId == 3)
        sql += QStringLiteral(" AND QuestionTypeID IN (%1)")
                   .arg(questionkinds::sqlList({ questionkinds::SingleCorrect, questionkinds::MultipleCorrect,
                       questionkinds::TrueFalse, questionkinds::Comprehension }));
    const QString excluded = CheckedIdList(excludedIds);
    if (!excluded.isEmpty())
        sql += QStringLiteral(" AND QuestionID NOT IN (%1)").arg(excluded);
    sql += QStringLiteral(" AND IsApproved <> 0");
    const QVariant value = modMainModule::SharedConnection().scalar(sql);
    // SUM over no rows gives NULL, answered as 0.
    return value.isNull() ? 0 : value.toDouble();
}

} // namespace

namespace modMainModule {

double GetQuestionsMarksTotal(const QString& chapterIds, const QString& topicIds, int testTypeId,
    const QString& levelIds, const QString& excludedIds)
{
    return approvedTotal(QStringLiteral("SUM(Marks)"), chapterIds, topicIds, testTypeId, levelIds, excludedIds);
}

double GetQuestionsCount(const QString& chapterIds, const QString& topicIds, int testTypeId, const QString& levelIds,
    const QString& excludedIds)
{
    return approvedTotal(QStringLiteral("COUNT(QuestionID)"), chapterIds, topicIds, testTypeId, levelIds, excludedIds);
}

} // namespace modMainModule

namespace modUtility {

QString CheckedIdList(const QString& list)
{
    const QString ids = list.trimmed();
    // An empty list passes and is answered as "".
    if (!ids.isEmpty() && !core::isIdList(ids, core::Blanks::Allowed))
        throw platform::Error(13, QStringLiteral("Type mismatch: \"%1\" is no id list.").arg(ids));
    return ids;
}

double LeadingNumber(const QString& text)
{
    // Blanks may stand anywhere in the number; a sign only first, one point, an exponent once.
    QString digits;
    bool point = false, exponent = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
            && (digits.isEmpty() || digits.endsWith(QLatin1Char('E')))) {
            digits += c;
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            point = true;
            digits += c;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && !exponent && !digits.isEmpty()) {
            exponent = true;
            digits += QLatin1Char('E');
        } else {
            break;
        }
    }
    // Drop what cannot end a number ("3E", "4.", "-").
    while (!digits.isEmpty()) {
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (ok)
            return value;
        // Each failed parse drops the last character; if nothing parses the answer is 0.
        digits.chop(1);
    }
    return 0;
}

QString GetListValues(TwoColumnList* list, bool allRows)
{
    try {
        QString text;
        for (int i = 0; i < list->ListCount(); ++i) {
            if (!allRows && !list->Selected(i))
                continue;
            // Moves the current row without changing which rows are selected.
            list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            const double n = LeadingNumber(list->List(i, 0).trimmed());
            // Up to 15 significant digits, with ", " after each value.
            text += QString::number(n, 'g', 15) + QStringLiteral(", ");
        }
        return text.left(text.size() - 1).trimmed();
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 16, modMainModule::AppTitle);
        return QString();
    }
}

} // namespace modUtility
