#include "core/IdList.h"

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
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = ch.unicode() - u'0';
        if (value > (quint64(std::numeric_limits<qint64>::max()) - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return qint64(value);
}

} // namespace

std::optional<QList<qint64>> parseIdsStrict(const QString& text)
{
    QList<qint64> ids;
    if (text.isEmpty())
        return ids;
    for (const QStringView item : QStringView(text).split(QLatin1Char(','))) {
        const std::optional<qint64> id = digitsToId(item);
        if (!id)
            return std::nullopt;
        ids << *id;
    }
    return ids;
}

QList<qint64> parseIdsLenient(const QString& text)
{
    QList<qint64> ids;
    for (const QStringView item : QStringView(text).split(QLatin1Char(','))) {
        if (const std::optional<qint64> id = digitsToId(item.trimmed()))
            ids << *id;
    }
    return ids;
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

bool isIdList(const QString& text)
{
    const std::optional<QList<qint64>> ids = parseIdsStrict(text);
    return ids && !ids->isEmpty();
}

} // namespace core
