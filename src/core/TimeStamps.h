#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <limits>

namespace modUtility {

// The date and time texts shown and compared by the windows, by layout number
// (DD day, MM month, YY/YYYY year, HH 00-23, NN minutes, SS seconds, SEP the separator):
//   0 DD SEP MM SEP YY            3 MM SEP DD SEP YY
//   1 DD SEP MM SEP YYYY          4 MM SEP DD SEP YYYY
//   2 DD SEP MM SEP YYYY HH:NN    5 MM SEP DD SEP YYYY HH:NN
//                                 6 MM SEP DD SEP YYYY HH:NN:SS
// any other layout gives "". A null date means now. These texts are not for date columns:
// use DbTimeStamp / DbDate there. Errors are reported and answer "".
QString GetTimeStamp(int layout, const QDateTime& date = QDateTime(), const QString& separator = QStringLiteral("/"));

// What date columns store: "YYYY-MM-DD HH:MM:SS" (a null date means now) and "YYYY-MM-DD".
// An invalid date gives "".
QString DbTimeStamp(const QDateTime& date = QDateTime());
QString DbDate(const QDate& date);

// A text of the present second, made again only when the second changes: a job that writes many
// rows a second asks for it on every row, and the local time of a second is costly to work out.
class SecondText
{
public:
    using Make = QString (*)(const QDateTime& second);
    explicit SecondText(Make make)
        : m_make(make)
    {
    }
    const QString& now();

private:
    Make m_make;
    qint64 m_second = std::numeric_limits<qint64>::min();
    QString m_text;
};

// Reads a stored date: ISO ("YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]", also with "T") and the older
// day-first texts ("dd/mm/yyyy", "dd/mm/yyyy hh:nn[:ss]", also with "-" or "."). A two-digit year
// is 2000-2029 for 00-29, else 19xx. Anything else gives a null QDateTime.
QDateTime ParseStoredDate(const QString& text);

// The count of interval boundaries from the first date to the second (negative when the second
// is earlier): "yyyy" years, "q" quarters, "m" months, "d"/"y" days, "w" whole weeks, "ww" calendar
// weeks starting on Sunday, "h" hours, "n" minutes (so "m" from 31 Jan to 1 Feb is 1).
// The texts are day/month/year split at "/", "-" or "." (ISO "YYYY-MM-DD" is read too); with "s"
// both are full date-times as ParseStoredDate reads them and the answer is in seconds.
// Errors (a text that is no date, an unknown interval, a result beyond 32 bits) are reported and answer 0.
qint32 DateDiff(const QString& interval, const QString& first, const QString& second);

// Seconds from 1970-01-01 00:00:00 to the date, both as local wall-clock times (no zone or daylight
// saving correction); 0 for an invalid date or one beyond 32 bits.
qint32 ToUnixTime(const QDateTime& date);

} // namespace modUtility
