/*
 * Packs a template type's choices into the stored Parameter text and unpacks it again, and maps
 * the window's type-list positions to stored type codes. write joins "key=value" pieces with ";"
 * in a fixed order: an optional topic piece, then chapters, then levels, then the layout's own
 * pieces. read splits the text back by position, and tells whether a topic piece leads by checking
 * if the first key is "chId". splitDuration turns stored minutes into the text of the hour and
 * minute boxes.
 */
#include "templates/TemplateParameter.h"

namespace TemplateParameter {

namespace {

// Index i is the window's list position i, so positionOfStoredType(kTypeWise) gives -1.
constexpr int kStoredTypes[]
    = { kUnitTest, kFinalTest, kObjectiveTest, kMarkWise, kChapterWise, kTopicWise, kSubjectWise };

QString keyed(const char* key, const QString& value)
{
    // keyed("chId", "1,2") gives "chId=1,2".
    return QLatin1String(key) + QLatin1Char('=') + value;
}

// The value of a keyed piece: its second field split at "=".
QString valueOf(const QStringList& pieces, int index)
{
    // Only the text between the first and second "=" is kept; a missing piece or one without "="
    // gives an empty string.
    return pieces.value(index).split(QLatin1Char('=')).value(1);
}

} // namespace

int storedTypeOfPosition(int position)
{
    // 0 is not a stored type code, and GenerateTemplate refuses it.
    if (position < 0 || position >= int(std::size(kStoredTypes)))
        return 0;
    return kStoredTypes[position];
}

int positionOfStoredType(int storedType)
{
    for (int i = 0; i < int(std::size(kStoredTypes)); ++i)
        if (kStoredTypes[i] == storedType)
            return i;
    return -1;
}

Layout layoutOf(int storedType)
{
    switch (storedType) {
    case kUnitTest:
    case kFinalTest:
    case kObjectiveTest:
        return Layout::Count;
    case kMarkWise:
        return Layout::Marks;
    case kChapterWise:
    case kTopicWise:
    case kSubjectWise:
        return Layout::Selection;
    case kTypeWise:
        return Layout::TypeWise;
    default:
        return Layout::Unknown;
    }
}

QString marksText(double marks)
{
    // Uses 15 significant digits in 'g' form: 40.0 gives "40" and 2.5 gives "2.5".
    return QString::number(marks, 'g', 15);
}

QString markList(const QList<MarkCount>& marks)
{
    QString text;
    for (const MarkCount& m : marks)
        text += m.mark + QLatin1Char('-') + m.count + QLatin1Char(',');
    return text;
}

QString write(int storedType, const Choices& c)
{
    QStringList pieces;
    // The topic piece shifts every later piece by one position, and read detects this by the first
    // key.
    if (!c.topicIds.isEmpty())
        pieces << keyed("tpcId", c.topicIds);
    pieces << keyed("chId", c.chapterIds) << keyed("lvlid", c.levelIds);
    switch (layoutOf(storedType)) {
    case Layout::Count:
        // totalMarks goes in unkeyed. Chapters "1,2", levels "3", count 10 and marks "0" give
        // "chId=1,2;lvlid=3;noq=10;0".
        pieces << keyed("noq", QString::number(c.questionCount)) << c.totalMarks;
        return pieces.join(QLatin1Char(';'));
    case Layout::Marks:
        pieces << keyed("mrks", markList(c.marks));
        return pieces.join(QLatin1Char(';'));
    case Layout::Selection:
        // The selection string is stored alone, so the id pieces built above are dropped.
        return c.selection;
    default:
        return QString();
    }
}

Choices read(int storedType, const QString& parameter)
{
    Choices c;
    // Clearing the default "0" leaves a missing total piece as empty text.
    c.totalMarks.clear();
    const Layout layout = layoutOf(storedType);
    if (layout == Layout::Selection) {
        c.selection = parameter;
        return c;
    }
    if (layout == Layout::Unknown)
        return c;

    const QStringList pieces = parameter.split(QLatin1Char(';'));
    // "tpcId=4;chId=1;lvlid=2;noq=5;0" gives at = 1, so the count is read from piece 3 and the
    // total from piece 4.
    const int at = pieces.value(0).split(QLatin1Char('=')).value(0) == QLatin1String("chId") ? 0 : 1;
    if (at == 1)
        c.topicIds = valueOf(pieces, 0);
    c.chapterIds = valueOf(pieces, at);
    c.levelIds = valueOf(pieces, at + 1);

    if (layout == Layout::Count) {
        c.questionCount = valueOf(pieces, at + 2).toInt();
        c.totalMarks = pieces.value(at + 3);
    } else if (layout == Layout::Marks) {
        // Every entry ends in ","; the part after the last one is not an entry.
        const QStringList entries = valueOf(pieces, at + 2).split(QLatin1Char(','));
        // "2-5,3-4," splits into three entries; the loop stops before the empty last one.
        for (int i = 0; i + 1 < entries.size(); ++i) {
            const QStringList f = entries[i].split(QLatin1Char('-'));
            c.marks.append({ f.value(0), f.value(1) });
        }
    } else {
        // Type rows are "typeId-mark-count" entries; empty entries are skipped.
        for (const QString& e : valueOf(pieces, at + 2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList f = e.split(QLatin1Char('-'));
            c.typeRows.append({ f.value(0), f.value(1), f.value(2) });
        }
        for (const QString& e : valueOf(pieces, at + 3).split(QLatin1Char('/'), Qt::SkipEmptyParts))
            c.solve.append(e.split(QLatin1Char('-')).value(0));
        const QStringList comment = pieces.value(at + 4).split(QLatin1Char('='));
        // The fields after the first "=" are joined with ",", and the result is split into
        // comments at "@".
        c.comments = comment.mid(1).join(QLatin1Char(',')).split(QLatin1Char('@'));
        c.commentFont = pieces.value(at + 5);
    }
    return c;
}

} // namespace TemplateParameter

namespace TemplateParameter {

DurationBoxes splitDuration(int minutes)
{
    // Negative minutes count as 0.
    minutes = qMax(0, minutes);
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    DurationBoxes boxes;
    if (hours > 0)
        boxes.hours = QString::number(hours);
    // Minutes are set when the hours are 0, so a stored 0 still shows "0" in one box.
    if (rest > 0 || hours == 0)
        boxes.minutes = QString::number(rest);
    return boxes;
}

} // namespace TemplateParameter
