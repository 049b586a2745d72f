/*
 * Gives new ids and sequence numbers by reading MAX() of a column, and turns values into the SQL
 * literals of statements built as text. Every table or column name passes requireIdentifier before
 * it is spliced in. The overloads without a connection use DBConnection through connection(),
 * report errors and answer 0 or "", while the connection overloads throw. An IdCounter registers
 * its connection in the counters() registry. Inside a transaction, Max_ID then continues a
 * column's count in memory for as long as the connection's transaction epoch stays the same.
 */
#include "core/Ids.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/TimeStamps.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTime>
#include <limits>

namespace modMainModule {

namespace {

// Table and column names are spliced into the SQL, so only plain identifiers may pass.
const QString& requireIdentifier(const QString& name)
{
    bool ok = !name.isEmpty();
    for (qsizetype i = 0; ok && i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // A letter or "_" first, digits only after: "Question_2" passes, and "", "2x", "CC
        // Question" and "a;b" raise the error.
        ok = letter || (digit && i > 0);
    }
    if (!ok)
        throw platform::Error(
            5, QStringLiteral("Invalid procedure call or argument: '%1' is no table or column name.").arg(name));
    return name;
}

db::Connection& connection()
{
    // Raised both before the first connect and after the connection closed.
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(db::ErrNoConnection, QStringLiteral("The connection is closed."));
    return *DBConnection;
}

// The whole-number value of a MAX() result; null reads as 0. Anything else is no id column.
qint64 wholeNumber(const QVariant& value)
{
    // MAX over an empty table, or over rows that are all null, gives null and reads as 0.
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0;
    const qint64 n = text.toLongLong(&ok);
    // Text that is not a whole number, e.g. "12.5", raises a type mismatch rather than being
    // rounded.
    if (!ok)
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    return n;
}

qint64 largestValue(db::Connection& connection, const QString& column, const QString& table)
{
    const QString sql = QStringLiteral("SELECT MAX( ") + requireIdentifier(column) + QStringLiteral(" ) AS ID FROM ")
        + requireIdentifier(table);
    return wholeNumber(connection.scalar(sql));
}

qint64 plusOne(qint64 value)
{
    // Raises instead of wrapping to the smallest value.
    if (value == std::numeric_limits<qint64>::max())
        throw platform::Error(6, QStringLiteral("Overflow"));
    return value + 1;
}

// The counters of the connections that have an IdCounter, per table and column (names compared
// as SQL compares them, whatever their case). A run counts a few columns: they are looked through.
struct Counted
{
    QString table;
    QString column;
    quint64 epoch = 0;
    qint64 last = 0;
};
struct Counters
{
    // The number of live IdCounter objects on the connection; nested counters share one entry,
    // which is erased when the last one goes.
    int holders = 0;
    QList<Counted> columns;

    // A linear, case-insensitive search. A column asked for the first time is appended with epoch
    // 0, which Max_ID never treats as current, so its first id is always read.
    Counted& of(const QString& table, const QString& column)
    {
        for (Counted& c : columns)
            if (c.column.compare(column, Qt::CaseInsensitive) == 0 && c.table.compare(table, Qt::CaseInsensitive) == 0)
                return c;
        columns.append({ table, column });
        return columns.last();
    }
};
QHash<const db::Connection*, Counters>& counters()
{
    // Keyed by the connection's address and created on first use.
    static QHash<const db::Connection*, Counters> all;
    return all;
}

// VB's Trim: blanks only, not tabs or line breaks.
QString trimBlanks(const QString& s)
{
    qsizetype first = 0, last = s.size();
    // Only spaces are removed: "\t5" keeps its tab and is then no plain number.
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

// A plain decimal number (sign, digits, one point): what may stand unquoted in the SQL.
bool isPlainNumber(const QString& s)
{
    // Accepts "12", "-3", "1.", ".5" and "+0.25"; refuses "1e3", "1,5" and blanks inside.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(s).hasMatch();
}

QString numberLiteral(const QString& value, bool nullWhenEmpty, bool nullWhenZero)
{
    const QString t = trimBlanks(value);
    if (t.isEmpty())
        return nullWhenEmpty || nullWhenZero ? QStringLiteral("NULL") : value;
    if (!isPlainNumber(t))
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    const double n = t.toDouble();
    // The value returned is the original, spaces included. "-2" gives NULL; "-0" reads as zero,
    // not negative, so it gives NULL only with nullWhenZero.
    if (n < 0 || (nullWhenZero && n == 0))
        return QStringLiteral("NULL");
    return value;
}

QString dateLiteral(const QString& value, const QString& typeCode)
{
    const QString t = trimBlanks(value);
    if (t.isEmpty())
        return QStringLiteral("NULL");
    QDateTime moment = modUtility::ParseStoredDate(t);
    // A "T" value may be a bare time ("9:05" or "9:05:30"); it is placed on a fixed date only so
    // that DbTimeStamp can format it.
    if (!moment.isValid() && typeCode == QLatin1String("T")) {
        for (const char* layout : { "H:mm:ss", "H:mm" }) {
            const QTime time = QTime::fromString(t, QLatin1String(layout));
            if (time.isValid()) {
                moment = QDateTime(QDate(1899, 12, 30), time);
                break;
            }
        }
    }
    if (!moment.isValid())
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    const QString stamp = modUtility::DbTimeStamp(moment);
    QString text;
    // Cut by position from a "YYYY-MM-DD HH:MM:SS" stamp: the first 10 characters are the date,
    // and from index 11 on is the time.
    if (typeCode == QLatin1String("D"))
        text = stamp.left(10);
    else if (typeCode == QLatin1String("T"))
        text = stamp.mid(11);
    else
        text = stamp;
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

IdCounter::IdCounter(db::Connection& connection)
    : m_connection(connection)
{
    // operator[] creates the connection's entry on the first counter.
    ++counters()[&connection].holders;
}

IdCounter::~IdCounter()
{
    auto found = counters().find(&m_connection);
    // The entry is erased when its last holder goes, dropping every count it kept.
    if (found != counters().end() && --found->holders <= 0)
        counters().erase(found);
}

qint64 Max_ID(db::Connection& connection, const QString& column, const QString& table)
{
    const auto counting = counters().find(&connection);
    // Without a counter, or outside a transaction, every call reads MAX afresh.
    if (counting == counters().end() || connection.transactionDepth() == 0) {
        const qint64 largest = largestValue(connection, column, table);
        // Largest 0 gives 1; largest 40 gives 41.
        return largest == 0 ? 1 : plusOne(largest);
    }
    Counted& counted = counting->of(table, column);
    // Same nonzero epoch: the count goes on without a query, e.g. 41 read, then 42 and 43 counted.
    // After a rollback or in a new transaction the epoch differs, and the value is read again.
    if (counted.epoch == connection.transactionEpoch() && counted.epoch != 0) {
        counted.last = plusOne(counted.last);
        return counted.last;
    }
    const qint64 largest = largestValue(connection, column, table);
    counted.last = largest == 0 ? 1 : plusOne(largest);
    counted.epoch = connection.transactionEpoch();
    return counted.last;
}

qint64 Max_ID(const QString& column, const QString& table)
{
    try {
        // Inside the try, so the cursor is restored before ReportError runs.
        platform::WaitCursor wait;
        return Max_ID(connection(), column, table);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - Max_ID"), e);
        return 0;
    }
}

qint64 Max_IDForUserType(const QString& column, const QString& table)
{
    try {
        platform::WaitCursor wait;
        const qint64 largest = largestValue(connection(), column, table);
        // Largest 100 or less gives 101; largest 150 gives 151.
        return largest <= 100 ? 101 : plusOne(largest);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - Max_IDForUserType"), e);
        return 0;
    }
}

qint32 GetNextSequence(db::Connection& connection, const QString& column, const QString& table,
    const QString& parentColumn, qint64 parentId)
{
    const QString sql = QStringLiteral("Select Max(") + requireIdentifier(column)
        + QStringLiteral(") as Curr_Sequence  FROM ") + requireIdentifier(table) + QStringLiteral(" WHERE ")
        + requireIdentifier(parentColumn) + QStringLiteral(" = ?");
    // parentId is bound as a parameter, so only the names are spliced.
    const qint64 largest = wholeNumber(connection.scalar(sql, { parentId }));
    if (largest == 0)
        return 1;
    // Largest equal to the 32-bit maximum would overflow on +1, so it raises; a negative largest
    // within range just steps up: -3 gives -2.
    if (largest >= std::numeric_limits<qint32>::max() || largest < std::numeric_limits<qint32>::min())
        throw platform::Error(6, QStringLiteral("Overflow"));
    return static_cast<qint32>(largest + 1);
}

qint32 GetNextSequence(const QString& column, const QString& table, const QString& parentColumn, qint64 parentId)
{
    try {
        return GetNextSequence(connection(), column, table, parentColumn, parentId);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - GetNextSequence()"), e);
        return 0;
    }
}

QString CheckNull(const QString& value, bool withComma, const QString& typeCode, bool emptyWhenZero)
{
    try {
        QString literal;
        if (typeCode == QLatin1String("S")) {
            // SQLite ends a statement's text at a NUL: one inside the literal would cut it open.
            const QString t = CheckNullText(QString(value).remove(QChar(0)));
            literal
                = QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        } else if (typeCode == QLatin1String("N")) {
            literal = numberLiteral(value, false, emptyWhenZero);
        } else if (typeCode == QLatin1String("NN")) {
            literal = numberLiteral(value, true, false);
        } else if (typeCode == QLatin1String("D") || typeCode == QLatin1String("T")
            || typeCode == QLatin1String("DT")) {
            literal = dateLiteral(value, typeCode);
        } else {
            // An unknown code answers "" with no comma, even with withComma.
            return QString();
        }
        if (withComma)
            literal += QLatin1Char(',');
        return literal;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - CheckNull"), e);
        return QString();
    }
}

QString CheckNullText(const QString& value)
{
    const QString t = trimBlanks(value);
    // Only spaces are trimmed; tabs and line breaks stay in the stored value.
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

QString Concatnate_Condition(const QString& condition, const QString& joiner, const QString& furtherCondition)
{
    try {
        // A condition of only spaces counts as empty, so "   " with " AND " and "x=1" gives "x=1".
        if (trimBlanks(condition).isEmpty())
            return furtherCondition;
        return condition + joiner + furtherCondition;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - Concatnate_Condition"), e);
        return QString();
    }
}

} // namespace modMainModule
