#pragma once

// New ids, sequence numbers and the SQL literals of the statements built as text.
// Table and column names are the program's own constants: anything that is not a plain
// identifier (letters, digits, "_", not starting with a digit) is refused as an error.

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

namespace modMainModule {

// The largest value of the column plus 1; 1 when the table is empty or its largest value is 0.
// Take the id INSIDE the transaction that inserts the row: db::Connection::begin() opens it with
// BEGIN IMMEDIATE, which holds the write lock, so another user of the same file cannot read the
// same largest value until this transaction ends. Read outside it, two users get the same id.
// Errors are reported (location "modMainModule - Max_ID") and answer 0, which is never an id.
qint64 Max_ID(const QString& column, const QString& table);
// The same on the given connection (another database file than the one the program has open); a
// failure raises platform::Error instead of being reported, for the caller's transaction to decide.
qint64 Max_ID(db::Connection& connection, const QString& column, const QString& table);

// While it lives, Max_ID on its connection counts new ids instead of reading each: the first new
// id of a column in a transaction is read as above, the next ones follow it. Hold it around a run
// that stores many rows while its transaction keeps every other writer out of the file (the
// import's batches under the import lock, the transfer's batches) and that takes every new id of
// those columns through Max_ID. The count is read again after any rollback (of a savepoint too)
// and in every new transaction, so a record undone gives its ids to the next as before; outside a
// transaction every id is read.
class IdCounter
{
public:
    explicit IdCounter(db::Connection& connection);
    ~IdCounter();
    IdCounter(const IdCounter&) = delete;
    IdCounter& operator=(const IdCounter&) = delete;

private:
    db::Connection& m_connection;
};

// As Max_ID, but user question types start at 101: 101 while the largest value is empty or at most 100.
qint64 Max_IDForUserType(const QString& column, const QString& table);

// The largest value of the column among the rows whose parentColumn is parentId, plus 1; 1 when
// there is none (or it is 0). Errors are reported and answer 0. Take it inside the saving transaction.
qint32 GetNextSequence(const QString& column, const QString& table, const QString& parentColumn, qint64 parentId);
// The same on the given connection; a failure raises platform::Error instead of being reported.
qint32 GetNextSequence(db::Connection& connection, const QString& column, const QString& table,
    const QString& parentColumn, qint64 parentId);

// The SQL literal of a value, by type code:
//  "S"  the value without blanks at both ends, apostrophes doubled, between apostrophes; an empty
//       value gives "' '" (one space is stored).
//  "N"  the number unchanged, or NULL when negative (or 0 with emptyWhenZero).
//  "NN" the number, or NULL when empty or negative.
//  "D", "T", "DT" NULL for an empty value, else the date as the quoted text the date columns hold:
//       'YYYY-MM-DD', 'HH:MM:SS', 'YYYY-MM-DD HH:MM:SS'.
//  any other code gives "".
// withComma appends ",". A "N"/"NN" value that is no number, or a "D"/"T"/"DT" value that is no date,
// is an error (reported, answer ""), so no text reaches the SQL unquoted.
QString CheckNull(const QString& value, bool withComma = false, const QString& typeCode = QStringLiteral("S"),
    bool emptyWhenZero = false);

// The value an "S" literal stores, for statements that bind it: the value without blanks at both
// ends, one space when that leaves nothing.
QString CheckNullText(const QString& value);

// Joins WHERE fragments: the further condition alone while the condition is blank, else
// condition + joiner + further (the joiner carries its own spaces, as " AND ").
QString Concatnate_Condition(const QString& condition, const QString& joiner, const QString& furtherCondition);

} // namespace modMainModule
