/*
 * Converts between comma-joined id texts and lists of 64-bit ids. digitsToId is the one check of
 * an item that every parser shares. The strict parse refuses the whole text over a single bad
 * item; the lenient parse drops bad items and can name the first; parseIdsOrFail turns that first
 * refusal into an error. isIdList checks a text before it is spliced into IN (...), and joinIds
 * and uniqueIds work in the other direction.
 */
#include "core/IdList.h"

#include "platform/Error.h"

#include <QSet>
#include <QStringList>
#include <limits>

namespace core {

namespace {

// A run of ASCII digits as a 64-bit id; nullopt for anything else or a value above the range.
std::optional<qint64> digitsToId(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar ch : digits) {
        // No sign is accepted, so "-1" and "+1" are refused, while leading zeros pass: "007" gives
        // 7.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = ch.unicode() - u'0';
        // Tests value*10+digit > max without overflowing: with value 922337203685477580, digit 7
        // gives (…807-7)/10 = 922337203685477580, not greater, so it is accepted as the maximum;
        // digit 8 gives …579 and is refused.
        if (value > (quint64(std::numeric_limits<qint64>::max()) - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return qint64(value);
}

// Blanks as a statement's text may hold them between its words: space, tab and the line ends.
QStringView withoutBlanks(QStringView text)
{
    // Only these ASCII blanks; other Unicode spaces stay and make the item refused.
    const auto blank = [](QChar ch) {
        return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f';
    };
    while (!text.isEmpty() && blank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

std::optional<QList<qint64>> parseIdsStrict(const QString& text)
{
    QList<qint64> ids;
    // Only a wholly empty text is the empty list: "," splits into two empty items and is refused.
    if (text.isEmpty())
        return ids;
    // Items are checked as they stand, so " 1" or "1 " refuses the whole text.
    for (const QStringView item : QStringView(text).split(QLatin1Char(','))) {
        const std::optional<qint64> id = digitsToId(item);
        if (!id)
            return std::nullopt;
        ids << *id;
    }
    return ids;
}

QList<qint64> parseIdsLenient(const QString& text, QString* refused)
{
    QList<qint64> ids;
    // Cleared first, so a value left by an earlier call never reads as a refusal.
    if (refused)
        refused->clear();
    for (const QStringView item : QStringView(text).split(QLatin1Char(','))) {
        const QStringView trimmed = item.trimmed();
        if (const std::optional<qint64> id = digitsToId(trimmed))
            ids << *id;
        else if (refused && refused->isEmpty() && !trimmed.isEmpty())
            *refused = trimmed.toString();
    }
    return ids;
}

QList<qint64> parseIdsOrFail(const QString& text)
{
    QString refused;
    QList<qint64> ids = parseIdsLenient(text, &refused);
    // "1, 2,,3" gives [1,2,3]; "1,a" raises the error naming "a".
    if (!refused.isEmpty())
        throw platform::Error(13, QStringLiteral("Type mismatch: \"%1\" is no id.").arg(refused));
    return ids;
}

QSet<qint64> parseIdSetLenient(const QString& text)
{
    const QList<qint64> ids = parseIdsLenient(text);
    return QSet<qint64>(ids.begin(), ids.end());
}

QString joinIds(const QList<qint64>& ids)
{
    QString text;
    text.reserve(ids.size() * 6);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(ids.at(i));
    }
    return text;
}

QList<qint64> uniqueIds(const QList<qint64>& ids)
{
    QList<qint64> unique;
    QSet<qint64> seen;
    seen.reserve(ids.size());
    for (const qint64 id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            unique << id;
        }
    }
    return unique;
}

bool isIdList(const QString& text, Blanks blanks)
{
    if (blanks == Blanks::Refused) {
        const std::optional<QList<qint64>> ids = parseIdsStrict(text);
        // The empty text parses to an empty list and so is no id list.
        return ids && !ids->isEmpty();
    }
    // Empty items are refused here: withoutBlanks("") is "", which digitsToId rejects, so "" and
    // "1,,2" both give false, unlike the lenient parse.
    for (const QStringView item : QStringView(text).split(QLatin1Char(',')))
        if (!digitsToId(withoutBlanks(item)))
            return false;
    return true;
}

} // namespace core
