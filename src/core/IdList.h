#pragma once

// Lists of record ids as the program keeps them in texts: "12,15,3". Every id list read from a
// setting, a stored parameter, a selection string or another file goes through here before it
// reaches a statement, and every id list the program writes is joined here.

#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace core {

// The ids of a list written by the program: whole numbers from 0 up, each within the 64-bit range,
// joined by "," with nothing else (no blanks, no signs, no empty items). An empty text is the empty
// list. Anything else is refused: nullopt.
std::optional<QList<qint64>> parseIdsStrict(const QString& text);

// The ids of a list typed or kept by older code: items split at ",", blanks around an item ignored,
// empty items and items that are no whole number (or lie outside the 64-bit range) dropped. When
// refused is given, it receives the first item dropped for being no id (blanks around it removed),
// or stays empty when every item that holds something is an id.
QList<qint64> parseIdsLenient(const QString& text, QString* refused = nullptr);

// The ids of a list as parseIdsLenient reads it (blanks and empty items passed over), where an item
// that holds anything but an id raises platform::Error 13, a type mismatch naming the item.
QList<qint64> parseIdsOrFail(const QString& text);

// The ids parseIdsLenient reads, as a set.
QSet<qint64> parseIdSetLenient(const QString& text);

// "12,15,3": the ids in their order, joined by ",". The empty list gives "".
QString joinIds(const QList<qint64>& ids);

// The ids without repeats, each kept where it first stands.
QList<qint64> uniqueIds(const QList<qint64>& ids);

// Whether blanks (spaces, tabs, line ends) may stand around the items of a list.
enum class Blanks { Refused, Allowed };

// True when the text is a list the strict parse accepts and it holds at least one id; with
// Blanks::Allowed, blanks around any item are accepted as well ("1, 2 ,3"). Such a list may be put
// into a statement's IN (...) as it stands.
bool isIdList(const QString& text, Blanks blanks = Blanks::Refused);

} // namespace core
