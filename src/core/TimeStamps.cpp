/*
 * Builds and reads the date and time texts the program shows and stores, and measures spans
 * between dates. Display texts come from GetTimeStamp and stored texts from DbDate and
 * DbTimeStamp. ParseStoredDate reads both ISO and day-first texts back through the strict
 * parseDatePart and parseTimePart helpers. Spans are counted in local wall-clock seconds or Julian
 * day numbers, so zones and daylight saving never shift them. GetTimeStamp and DateDiff report
 * their errors and turn them into "" or 0.
 */
#include "core/TimeStamps.h"

#include "core/Alert.h"
#include "platform/Error.h"

#include <QStringList>
#include <limits>
#include <optional>

namespace modUtility {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

QString two(int n)
{
    // Pads to at least two digits, so 7 gives "07"; wider values are kept whole.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString four(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

bool allDigits(const QString& s)
{
    // An empty part, as in "05//2024", fails; only ASCII digits count, so signs and spaces fail
    // too.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Day, month and year split at "/", else "-", else "."; a four-digit first part is an ISO date.
std::optional<QDate> parseDatePart(const QString& text)
{
    // "/" is preferred, then "-", then "."; a text with none splits into one part and is rejected.
    const QChar sep = text.contains(QLatin1Char('/')) ? QLatin1Char('/')
        : text.contains(QLatin1Char('-'))             ? QLatin1Char('-')
                                                      : QLatin1Char('.');
    const QStringList parts = text.split(sep);
    if (parts.size() != 3)
        return std::nullopt;
    for (const QString& p : parts)
        if (!allDigits(p) || p.size() > 4)
            return std::nullopt;

    int day = parts[0].toInt(), month = parts[1].toInt(), year = parts[2].toInt();
    // A year of one or two digits is widened below; a three-digit year is taken as it stands.
    bool shortYear = parts[2].size() <= 2;
    // "2024-03-05" gives year 2024, month 3, day 5; "05/03/24" gives day 5, month 3, year 2024;
    // "05/03/95" gives year 1995.
    if (parts[0].size() == 4 && parts[2].size() <= 2) {
        year = parts[0].toInt();
        day = parts[2].toInt();
        shortYear = false;
    }
    if (shortYear)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTimePart(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    for (const QString& p : parts)
        if (!allDigits(p) || p.size() > 2)
            return std::nullopt;
    // QTime rejects hour 24 and minute 60, so "24:00" is not a time.
    const QTime time(parts[0].toInt(), parts[1].toInt(), parts.size() == 3 ? parts[2].toInt() : 0);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Local wall-clock seconds of a moment, so differences ignore zones and daylight saving.
qint64 wallSeconds(const QDate& date, const QTime& time)
{
    // Milliseconds are dropped; two moments one calendar day apart always differ by 86400, even
    // across a daylight saving change.
    return date.toJulianDay() * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000;
}

QDate requireDate(const QString& text)
{
    const auto date = parseDatePart(text.trimmed());
    if (!date)
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    return *date;
}

QDateTime requireDateTime(const QString& text)
{
    const QDateTime dt = ParseStoredDate(text);
    if (!dt.isValid())
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    return dt;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds toward minus infinity: floorDiv(-1, 7) is 0 - 1 = -1, where plain division gives 0,
    // so week counts stay even for negative day numbers.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

QString GetTimeStamp(int layout, const QDateTime& date, const QString& separator)
{
    try {
        // A null date means now; a non-null invalid one is a type mismatch and is reported below.
        if (!date.isNull() && !date.isValid())
            throw platform::Error(13, QStringLiteral("Type mismatch"));
        const QDateTime moment = date.isNull() ? QDateTime::currentDateTime() : date;
        const QDate d = moment.date();
        const QTime t = moment.time();
        const QString dd = two(d.day()), mm = two(d.month()), yyyy = four(d.year());
        // Adding 100 before the second modulo keeps negative years within 00-99; 2024 gives "24".
        const QString yy = two(((d.year() % 100) + 100) % 100);
        const QString hhnn = two(t.hour()) + QLatin1Char(':') + two(t.minute());
        const QString& s = separator;
        switch (layout) {
        case 0:
            return dd + s + mm + s + yy;
        case 1:
            return dd + s + mm + s + yyyy;
        case 2:
            // 5 March 2024 at 14:07 with "/" gives "05/03/2024 14:07".
            return dd + s + mm + s + yyyy + QLatin1Char(' ') + hhnn;
        case 3:
            return mm + s + dd + s + yy;
        case 4:
            return mm + s + dd + s + yyyy;
        case 5:
            return mm + s + dd + s + yyyy + QLatin1Char(' ') + hhnn;
        case 6:
            return mm + s + dd + s + yyyy + QLatin1Char(' ') + hhnn + QLatin1Char(':') + two(t.second());
        default:
            return QString();
        }
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("modUtility - GetTimeStamp"), e);
        return QString();
    }
}

const QString& SecondText::now()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Floor division puts a moment before 1970 in its earlier second, so -1 ms gives second -1,
    // not 0.
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    // m_second starts at the lowest qint64, so the first call always builds the text; later calls
    // in the same second return the cached one.
    if (second != m_second) {
        m_text = m_make(QDateTime::fromSecsSinceEpoch(second));
        m_second = second;
    }
    return m_text;
}

QString DbTimeStamp(const QDateTime& date)
{
    const QDateTime moment = date.isNull() ? QDateTime::currentDateTime() : date;
    if (!moment.isValid())
        return QString();
    const QDate d = moment.date();
    const QTime t = moment.time();
    // 5 March 2024 at 14:07:09 gives "2024-03-05 14:07:09".
    return DbDate(d) + QLatin1Char(' ') + two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':')
        + two(t.second());
}

QString DbDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return four(date.year()) + QLatin1Char('-') + two(date.month()) + QLatin1Char('-') + two(date.day());
}

QDateTime ParseStoredDate(const QString& text)
{
    QString s = text.trimmed();
    QString timeText;
    qsizetype cut = s.indexOf(QLatin1Char(' '));
    // A space is looked for first, then "T", so "2024-03-05T14:07" splits into "2024-03-05" and
    // "14:07".
    if (cut < 0)
        cut = s.indexOf(QLatin1Char('T'));
    if (cut >= 0) {
        timeText = s.mid(cut + 1).trimmed();
        s = s.left(cut);
    }
    const auto date = parseDatePart(s);
    if (!date)
        return QDateTime();
    QTime time(0, 0);
    // A text that has a separator must carry a valid time after it; without a separator the time
    // is midnight.
    if (cut >= 0) {
        const auto t = parseTimePart(timeText);
        if (!t)
            return QDateTime();
        time = *t;
    }
    return QDateTime(*date, time);
}

qint32 DateDiff(const QString& interval, const QString& first, const QString& second)
{
    try {
        const QString unit = interval.toLower();
        qint64 result = 0;
        if (unit == QLatin1String("s")) {
            // Only "s" uses the time of day.
            const QDateTime a = requireDateTime(first), b = requireDateTime(second);
            result = wallSeconds(b.date(), b.time()) - wallSeconds(a.date(), a.time());
        } else {
            // Every other unit reads the date alone, so a text that carries a time is a type
            // mismatch here.
            const QDate a = requireDate(first), b = requireDate(second);
            const qint64 days = b.toJulianDay() - a.toJulianDay();
            // "yyyy" compares year numbers only, so 31/12/2023 to 01/01/2024 is 1. A quarter index
            // is year*4 + (month-1)/3, so 31/03 to 01/04 of one year is 1 quarter. "w" truncates
            // toward zero: 10 days is 1 week and -10 days is -1. "h" and "n" scale whole days by
            // 24 and 1440, because the time of day is ignored.
            if (unit == QLatin1String("yyyy"))
                result = b.year() - a.year();
            else if (unit == QLatin1String("q"))
                result = (qint64(b.year()) * 4 + (b.month() - 1) / 3) - (qint64(a.year()) * 4 + (a.month() - 1) / 3);
            else if (unit == QLatin1String("m"))
                result = (qint64(b.year()) * 12 + b.month()) - (qint64(a.year()) * 12 + a.month());
            else if (unit == QLatin1String("d") || unit == QLatin1String("y"))
                result = days;
            else if (unit == QLatin1String("w"))
                result = days / 7;
            else if (unit == QLatin1String("ww"))
                // Julian day numbers are 6 modulo 7 on Sundays: count the Sundays crossed.
                result = floorDiv(b.toJulianDay() + 1, 7) - floorDiv(a.toJulianDay() + 1, 7);
            else if (unit == QLatin1String("h"))
                result = days * 24;
            else if (unit == QLatin1String("n"))
                result = days * 24 * 60;
            else
                throw platform::Error(5, QStringLiteral("Invalid procedure call or argument"));
        }
        // This is checked before narrowing: "s" overflows beyond about 68 years, and "n" beyond
        // about 4083 years.
        if (result < std::numeric_limits<qint32>::min() || result > std::numeric_limits<qint32>::max())
            throw platform::Error(6, QStringLiteral("Overflow"));
        return static_cast<qint32>(result);
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("modMainModule - DateDiff"), e);
        return 0;
    }
}

qint32 ToUnixTime(const QDateTime& date)
{
    if (!date.isValid())
        return 0;
    // Both ends use wallSeconds, so no zone offset applies: 1970-01-02 00:00 gives 86400.
    const qint64 seconds = wallSeconds(date.date(), date.time()) - wallSeconds(QDate(1970, 1, 1), QTime(0, 0));
    // 32 bits reach from December 1901 to January 2038; any moment outside that range answers 0.
    if (seconds < std::numeric_limits<qint32>::min() || seconds > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(seconds);
}

} // namespace modUtility
