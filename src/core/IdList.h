#pragma once

// Lists of record ids as the program keeps them in texts: "12,15,3". Every id list read from a
// setting, a stored parameter, a selection string or another file goes through here before it
// reaches a statement, and every id list the program writes is joined here.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace core {

// The ids of a list written by the program: whole numbers from 0 up, each within the 64-bit range,
// joined by "," with nothing else (no blanks, no signs, no empty items). An empty text is the empty
// list. Anything else is refused: nullopt.
std::optional<QList<qint64>> parseIdsStrict(const QString& text);

// The ids of a list typed or kept by older code: items split at ",", blanks around an item ignored,
// empty items and items that are no whole number (or lie outside the 64-bit range) dropped.
QList<qint64> parseIdsLenient(const QString& text);

// "12,15,3": the ids in their order, joined by ",". The empty list gives "".
QString joinIds(const QList<qint64>& ids);

// The ids without repeats, each kept where it first stands.
QList<qint64> uniqueIds(const QList<qint64>& ids);

// True when the text is a list the strict parse accepts and it holds at least one id.
bool isIdList(const QString& text);

} // namespace core
