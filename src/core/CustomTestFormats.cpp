/*
 * Builds the fixed texts of a custom test: the duration text, the type ids and names, the panel
 * and blueprint strings and the two forms of summary. Both summaries are a block of labelled lines
 * followed by the chapter and topic lines from courseLineList, all joined with CR LF. The two
 * forms differ in their labels, in whether a list is trimmed and in whether the last line ends.
 */
#include "core/CustomTestFormats.h"

#include <QStringList>
#include <cmath>
#include <iterator>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A list too long for one line: the label and its first 100 characters, then the next 100, then the rest.
QStringList cutLines(const QString& label, const QString& list)
{
    // This is called only for a list over 100 characters, so the second line is never empty; a
    // list of 250 gives lines of 100, 100 and 50.
    QStringList lines { label + list.left(100), list.mid(100, 100) };
    if (list.size() > 200)
        lines << list.mid(200);
    return lines;
}

QStringList courseLineList(const QString& chapters, const QString& topics)
{
    const QString chapterLabel = QStringLiteral("Chapters : ");
    const QString topicLabel = QStringLiteral("Topics : ");
    // A long chapter list wins and the topics are dropped, and a long topic list likewise drops
    // the chapters. Otherwise the chapter line is written even when it is empty, as "Chapters : ".
    if (chapters.size() > 100)
        return cutLines(chapterLabel, chapters);
    if (topics.size() > 100)
        return cutLines(topicLabel, topics);
    QStringList lines;
    if (!topics.isEmpty())
        lines << topicLabel + topics;
    lines << chapterLabel + chapters;
    return lines;
}

} // namespace

namespace modUtility {

double RoundHalfEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5)
        return down + 1;
    if (fraction < 0.5)
        return down;
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

QString FormatDuration(double minutes)
{
    // Only values above 59 minutes are rounded. 90 gives "1 Hr. 30 Min.", 120 gives "2 Hr. " with
    // its trailing space, and 59.5 rounds to 60 and gives "1 Hr. ". 45.5 stays "45.5 Min.".
    if (minutes > 59) {
        const double whole = RoundHalfEven(minutes);
        const double hours = std::floor(whole / 60);
        const double rest = whole - hours * 60;
        QString text = customtest::numberText(hours) + QStringLiteral(" Hr. ");
        if (rest > 0)
            text += customtest::numberText(rest) + QStringLiteral(" Min.");
        return text;
    }
    return customtest::numberText(minutes) + QStringLiteral(" Min.");
}

} // namespace modUtility

namespace customtest {

QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    // Uses up to 15 significant digits without trailing zeros, so 12.5 gives "12.5" and 25 gives
    // "25".
    return QString::number(value, 'g', 15);
}

int testTypeIdAt(int listPosition)
{
    // Positions 8 and 9 give ids 12 and 13, which testTypeName has no name for, so their summaries
    // show an empty type.
    static const int ids[] = { 2, 3, 4, 6, 9, 7, 8, 10, 12, 13 };
    if (listPosition < 0 || listPosition >= int(std::size(ids)))
        return 0;
    return ids[listPosition];
}

QString testTypeName(int testTypeId)
{
    switch (testTypeId) {
    case 2:
        return QStringLiteral("1) Unit Test");
    case 3:
        return QStringLiteral("2) Final Test");
    case 4:
        return QStringLiteral("3) Objective Test");
    case 6:
        return QStringLiteral("4) Question Type Wise");
    case 9:
        return QStringLiteral("5) Mark Wise");
    case 7:
        return QStringLiteral("6) Select Your Questions");
    case 8:
        return QStringLiteral("7) Chapter Wise Questions");
    case 10:
        return QStringLiteral("8) Topic Wise Questions");
    default:
        return QString();
    }
}

QString courseLines(const QString& chapterList, const QString& topicList, bool lastLineEnds)
{
    QString text = courseLineList(chapterList, topicList).join(kCrLf);
    if (lastLineEnds)
        text += kCrLf;
    return text;
}

QString markCountList(const QList<PanelCount>& rows)
{
    QStringList entries;
    for (const PanelCount& row : rows)
        if (!row.count.trimmed().isEmpty())
            entries << row.key + QLatin1Char('=') + row.count;
    return entries.join(QLatin1Char(','));
}

QString typeWiseBlueprint(const QList<BlueprintRow>& rows)
{
    QString text;
    for (const BlueprintRow& r : rows) {
        // Only a selection of exactly "0" is skipped, so "00" or " 0" is still written.
        if (r.typeName.isEmpty() || r.selected.isEmpty() || r.selected == QLatin1String("0"))
            continue;
        const QString section = r.section.isEmpty() ? QStringLiteral("0") : r.section;
        text += QStringList { r.typeId, r.marks, r.selected, r.solve, r.comment, r.levelId, section }.join(
                    QLatin1Char('='))
            + QLatin1Char('/');
    }
    return text;
}

QString testDetailsAtCreation(const CreatedSummary& s)
{
    QStringList lines { QStringLiteral("Test Type: ") + s.testTypeText, QStringLiteral("Subject: ") + s.subjectNames };
    lines << s.panelLines;
    // Marks of 0 or less leave the Total Marks line out, while the edited summary always writes
    // it.
    if (s.totalMarks > 0)
        lines << QStringLiteral("Total Marks: ") + numberText(s.totalMarks);
    lines << QStringLiteral("Total Time: ") + modUtility::FormatDuration(s.durationMinutes);
    return lines.join(kCrLf) + kCrLf + courseLines(s.chapterList, s.topicList, true);
}

QString testDetailsAfterEdit(const EditedSummary& s)
{
    const QStringList lines { QStringLiteral("Test Type: ") + testTypeName(s.testTypeId),
        QStringLiteral("Subject: ") + s.subjectNames,
        QStringLiteral("Total Questions: ") + QString::number(s.questionCount),
        QStringLiteral("Total Marks: ") + numberText(s.totalMarks),
        QStringLiteral("Total Time: ") + modUtility::FormatDuration(s.durationMinutes) };
    // A list written whole is trimmed first; the last line has no line end.
    const QString chapters = s.chapterList.size() > 100 ? s.chapterList : s.chapterList.trimmed();
    const QString topics = s.topicList.size() > 100 ? s.topicList : s.topicList.trimmed();
    return lines.join(kCrLf) + kCrLf + courseLines(chapters, topics, false);
}

} // namespace customtest
