/*
 * Keeps the picker's offered and chosen question lists and moves rows between them, with small
 * helpers for cell text, level names and hour/minute splitting. Each move takes the row out of one
 * list with takeAt and appends it to the other, setting or clearing its section to match whether
 * the test is sectioned. setAvailable drops rows already chosen, so the chosen list must be set
 * before the offered one. questionList and sectionList walk the chosen list with the same id
 * filter, so their entries pair up by position.
 */
#include "selection/PickedQuestions.h"

#include "selection/SelectionStrings.h"

#include "richcontent/LegacyFonts.h"

#include <QStringList>
#include <cmath>

namespace selection {

QString levelName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("Low");
    case 2:
        return QStringLiteral("Med");
    case 3:
        return QStringLiteral("High");
    default:
        return QString();
    }
}

QString questionCellText(const QString& html, const QString& plainText)
{
    if (!plainText.trimmed().isEmpty())
        return plainText;
    if (html.contains(QLatin1String("<img"), Qt::CaseInsensitive))
        return QStringLiteral("Contains image...");
    return QString();
}

QString legacyFontOf(const QString& html)
{
    return richcontent::legacyFontIn(html, richcontent::AakritiOrder::PlainFirst);
}

void splitMinutes(double minutes, QString& hours, QString& remaining)
{
    // Rounding comes before the split: 125.4 minutes gives hours "2" and remaining "5"; 59.6
    // rounds to 60 and gives "1" and "0"; 45 gives "" and "45".
    const qint64 total = qRound64(minutes);
    if (total > 59) {
        hours = QString::number(total / 60);
        remaining = QString::number(total % 60);
    } else {
        hours.clear();
        remaining = QString::number(total);
    }
}

void PickedQuestions::setAvailable(const QList<PickedQuestion>& rows)
{
    // Rows already chosen are skipped so no question stands in both lists, which relies on
    // setSelected having been called first.
    m_available.clear();
    for (const PickedQuestion& q : rows)
        if (selectedIndex(q.id) < 0)
            m_available << q;
}

void PickedQuestions::setSelected(const QList<PickedQuestion>& rows)
{
    m_selected = rows;
    // In a sectioned test a section that leadingNumber reads as 0 or less becomes "1"; outside
    // sectioned tests sections stay as loaded.
    for (PickedQuestion& q : m_selected)
        if (m_sectioned && leadingNumber(q.section) <= 0)
            q.section = QStringLiteral("1");
}

int PickedQuestions::availableIndex(qint64 id) const
{
    for (int i = 0; i < m_available.size(); ++i)
        if (m_available.at(i).id == id)
            return i;
    return -1;
}

int PickedQuestions::selectedIndex(qint64 id) const
{
    for (int i = 0; i < m_selected.size(); ++i)
        if (m_selected.at(i).id == id)
            return i;
    return -1;
}

int PickedQuestions::choose(int index, const QString& fallbackTypeName)
{
    if (index < 0 || index >= m_available.size())
        return -1;
    // takeAt shifts later offered rows down, so indexes into m_available taken before this call
    // are stale afterwards.
    PickedQuestion q = m_available.takeAt(index);
    if (q.typeName.isEmpty())
        q.typeName = fallbackTypeName;
    q.section = m_sectioned ? QStringLiteral("1") : QString();
    m_selected << q;
    return int(m_selected.size()) - 1;
}

bool PickedQuestions::fitsFilters(const PickedQuestion& q, qint64 currentChapterId, qint64 currentTypeId)
{
    // Example: chapter 7 and type 3 fit only type-3 questions of chapter 7, while chapter 0 and
    // type 3 fit type-3 questions of any chapter.
    if (currentChapterId <= 0 && currentTypeId <= 0)
        return true;
    return q.typeId == currentTypeId && (currentChapterId <= 0 || q.chapterId == currentChapterId);
}

bool PickedQuestions::remove(int index, qint64 currentChapterId, qint64 currentTypeId)
{
    if (index < 0 || index >= m_selected.size())
        return false;
    // The question leaves the chosen list in every case; when it does not fit the filters shown it
    // is in neither list until the next load.
    PickedQuestion q = m_selected.takeAt(index);
    if (!fitsFilters(q, currentChapterId, currentTypeId))
        return false;
    q.section.clear();
    m_available << q;
    return true;
}

int PickedQuestions::addGroup(const QList<qint64>& memberIds, const QString& fallbackTypeName)
{
    int moved = 0;
    for (qint64 id : memberIds) {
        // An id of 0 ends the list; members not on offer are skipped and not counted.
        if (id == 0)
            break;
        const int at = availableIndex(id);
        if (at >= 0 && choose(at, fallbackTypeName) >= 0)
            ++moved;
    }
    return moved;
}

int PickedQuestions::removeGroup(const QList<qint64>& memberIds, qint64 currentChapterId, qint64 currentTypeId)
{
    int moved = 0;
    for (qint64 id : memberIds) {
        if (id == 0)
            break;
        const int at = selectedIndex(id);
        if (at >= 0) {
            // Counts every member taken out of the chosen list, whether or not remove put it back
            // on offer.
            remove(at, currentChapterId, currentTypeId);
            ++moved;
        }
    }
    return moved;
}

double PickedQuestions::totalMarks() const
{
    double total = 0;
    // Marks of 0 or below add nothing.
    for (const PickedQuestion& q : m_selected)
        if (q.marks > 0)
            total += q.marks;
    return total;
}

QString PickedQuestions::questionList() const
{
    QStringList ids;
    for (const PickedQuestion& q : m_selected)
        if (q.id > 0)
            ids << QString::number(q.id);
    return ids.join(QLatin1Char(','));
}

QString PickedQuestions::sectionList() const
{
    QStringList sections;
    for (const PickedQuestion& q : m_selected) {
        if (q.id <= 0)
            continue;
        // Ids of 0 or below are skipped exactly as in questionList so the two lists stay paired; a
        // leading number of 2.5 gives "2", anything below 1 gives "1".
        const double n = leadingNumber(q.section);
        sections << (n >= 1 ? QString::number(qint64(std::floor(n))) : QStringLiteral("1"));
    }
    return sections.join(QLatin1Char(','));
}

bool PickedQuestions::isSectionNumber(const QString& text) const
{
    return selection::isSectionNumber(text.trimmed(), m_sectionCount);
}

bool PickedQuestions::setSection(int index, const QString& text)
{
    if (index < 0 || index >= m_selected.size() || !isSectionNumber(text))
        return false;
    // Stores the parsed integer, so " 03 " becomes "3".
    m_selected[index].section = QString::number(text.trimmed().toInt());
    return true;
}

} // namespace selection
