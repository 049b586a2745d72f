#pragma once

// Typed reads of a column of a statement's current row, for loops over many rows: the same results
// as value(i).toLongLong() and value(i).toDouble(), without a QVariant for the numbers and NULLs
// they mostly meet.

#include "platform/Database.h"

namespace db {

bool isNullAt(const Statement& st, int i);
// A value stored as an integer or a real.
bool isNumberAt(const Statement& st, int i);
qint64 int64At(const Statement& st, int i);
double doubleAt(const Statement& st, int i);

} // namespace db
