/*
 * Turns a selection dialog's grid rows into what the dialog hands back: selection strings,
 * distinct id lists, totals, missing sections and level lists. Every function that takes rows
 * reads text cells through leadingNumber and skips any row whose count does not begin with a
 * number above 0.
 */
#include "selection/SelectionStrings.h"

#include <QtMath>

namespace selection {

// Reads an optional sign, ASCII digits and an optional point with more digits, then converts only
// that span, e.g. "  12.5kg" gives 12.5; "-", "." or "abc" give 0 because no digit was seen.
double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return text.mid(start, i - start).toDouble();
}

bool hasCount(const SelectionRow& row)
{
    return leadingNumber(row.count) > 0;
}

QString selectionString(const QList<SelectionRow>& rows, SelectionForm form)
{
    QString out;
    for (const SelectionRow& r : rows) {
        if (!hasCount(r))
            continue;
        QStringList fields;
        switch (form) {
        case SelectionForm::ChapterType:
            fields = { r.id, r.typeId, r.count, r.section };
            break;
        case SelectionForm::ChapterMarks:
            fields = { r.id, r.marks, r.count, r.section };
            break;
        case SelectionForm::TopicType:
            fields = { r.chapterId, r.id, r.typeId, r.count };
            break;
        case SelectionForm::TopicMarks:
            fields = { r.chapterId, r.id, r.marks, r.count };
            break;
        case SelectionForm::SubjectType:
            fields = { r.id, r.typeId, r.count };
            break;
        case SelectionForm::SubjectMarks:
            fields = { r.id, r.marks, r.count };
            break;
        }
        // Every entry ends in a comma, so one ChapterType row with id 5, type 2, count 10 and
        // section 1 gives "5=2=10=1,".
        out += fields.join(QLatin1Char('=')) + QLatin1Char(',');
    }
    return out;
}

QString distinctIds(const QList<SelectionRow>& rows, IdField field)
{
    QStringList seen;
    for (const SelectionRow& r : rows) {
        if (!hasCount(r))
            continue;
        const QString& v = field == IdField::Id ? r.id : field == IdField::ChapterId ? r.chapterId : r.number;
        if (!seen.contains(v))
            seen << v;
    }
    return seen.join(QLatin1Char(','));
}

int totalQuestions(const QList<SelectionRow>& rows)
{
    qint64 total = 0;
    for (const SelectionRow& r : rows)
        if (hasCount(r))
            total = qRound64(double(total) + leadingNumber(r.count));
    return int(qBound(qint64(0), total, qint64(32767)));
}

double totalMarks(const QList<SelectionRow>& rows)
{
    double total = 0;
    for (const SelectionRow& r : rows)
        if (hasCount(r))
            total += leadingNumber(r.marks) * leadingNumber(r.count);
    return total;
}

// Ticking levels 1 and 2 builds "1,2," and the trailing comma is then chopped, giving "1,2".
QString difficultyCondition(bool l1, bool l2, bool l3)
{
    QString s = l1 ? QStringLiteral("1,") : QString();
    if (l2)
        s += QStringLiteral("2,");
    if (l3)
        s += QStringLiteral("3");
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

QStringList missingSections(const QList<SelectionRow>& rows)
{
    QStringList used;
    // Starting at 1 means section 1 is always checked: with no counted rows the result is ["1"],
    // and sections "1" and "3" give ["2"].
    int highest = 1;
    for (const SelectionRow& r : rows) {
        if (!hasCount(r))
            continue;
        used << r.section;
        highest = qMax(highest, int(leadingNumber(r.section)));
    }
    QStringList missing;
    for (int s = 1; s <= highest; ++s)
        if (!used.contains(QString::number(s)))
            missing << QString::number(s);
    return missing;
}

bool isSectionNumber(const QString& text, int sectionCount)
{
    bool ok = false;
    const QString t = text.trimmed();
    // Signs, blanks inside the text and non-ASCII digits are refused here; empty text passes this
    // loop but fails toInt.
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    const int n = t.toInt(&ok);
    return ok && n >= 1 && n <= sectionCount;
}

bool carryMinutes(QString& hours, QString& minutes)
{
    // With minutes "135", hours becomes "2" and minutes "15"; the earlier hours text is replaced
    // rather than added to.
    const qint64 m = qint64(leadingNumber(minutes));
    if (m <= 59)
        return false;
    hours = QString::number(m / 60);
    minutes = QString::number(m % 60);
    return true;
}

} // namespace selection
