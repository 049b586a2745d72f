/*
 * Wraps the ODBC C API for one connection. connect builds a connection string and opens it;
 * execute and query prepare SQL, bind QVariant parameters, run the statement and read the results
 * into QVariant rows; begin, commit and rollback switch autocommit around a transaction. Prepared
 * statements are reused: takeStatement hands out a kept handle for the same SQL text or prepares a
 * new one, StatementHandle frees it when an exception leaves the use, and keepStatement resets it
 * and stores it, dropping the longest-idle one beyond kKeptStatements. Failures throw Error built
 * from the handle's diagnostic records, except connect, which stores the error and returns its
 * number. Each public call runs its ...Now counterpart through waiting.
 */
#include "platform/Odbc.h"

#include "platform/CallWatcher.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

// wide and fromWide reinterpret QString's UTF-16 storage as SQLWCHAR, which holds only when both
// are 16-bit.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 wide characters");

namespace odbc {

namespace {

const SQLWCHAR* wide(const QString& text)
{
    // The pointer stays valid while text is unchanged; each caller passes it straight into one API
    // call.
    return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

QString fromWide(const SQLWCHAR* text, qsizetype length)
{
    // length counts UTF-16 units, so the buffer need not end in NUL.
    return QString(reinterpret_cast<const QChar*>(text), length);
}

struct Diagnostic
{
    long number = 0;
    QString text;
    QString state;
};

// Every diagnostic record of a handle, joined; the first native error number found is the number.
Diagnostic diagnose(SQLSMALLINT type, SQLHANDLE handle)
{
    Diagnostic d;
    if (!handle)
        return d;
    // Records are numbered from 1. The loop ends at the first index that does not answer with
    // success, which past the last record is SQL_NO_DATA.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc
            = SQLGetDiagRecW(type, handle, i, state, &native, message, SQLSMALLINT(std::size(message)), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        if (d.number == 0 && native != 0)
            d.number = native;
        if (d.state.isEmpty())
            d.state = fromWide(state, 5);
        if (!d.text.isEmpty())
            d.text += QStringLiteral("; ");
        // length reports the full message even when it was cut to fit, so it is capped at 1023
        // units, the buffer less its NUL.
        const qsizetype shown = qMin<qsizetype>(length, qsizetype(std::size(message)) - 1);
        d.text += QStringLiteral("[%1] %2").arg(fromWide(state, 5), fromWide(message, shown));
    }
    // When no record carries a native number, kErrGeneral is used, so a failure never reports 0.
    if (d.number == 0)
        d.number = kErrGeneral;
    return d;
}

[[noreturn]] void raise(SQLSMALLINT type, SQLHANDLE handle, const QString& context)
{
    Diagnostic d = diagnose(type, handle);
    if (d.text.isEmpty())
        d.text = QStringLiteral("The data source reported an error.");
    throw Error(d.number, d.text, context, d.state);
}

bool ok(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// A connection-string value: kept as it is when plain, else in braces so that ';' or '=' in it
// cannot add attributes. A '}' cannot be carried safely and is refused.
bool attributeValue(const QString& value, QString& out)
{
    // Inside braces a '}' would close the value early, and a NUL would end the string passed with
    // SQL_NTS.
    if (value.contains(QLatin1Char('}')) || value.contains(QChar(0)))
        return false;
    // Values with leading or trailing spaces are braced too: "a;b" becomes "{a;b}", while "main"
    // stays main.
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('='))
        || value != value.trimmed())
        out = QLatin1Char('{') + value + QLatin1Char('}');
    else
        out = value;
    return true;
}

// A statement taken from the connection's keeping, or prepared for this use: it goes back into the
// keeping when the use ends well (release), and is freed on every other way out.
class StatementHandle
{
public:
    StatementHandle(SQLHSTMT handle)
        : m_handle(handle)
    {
    }
    ~StatementHandle()
    {
        if (m_handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    SQLHSTMT get() const { return m_handle; }
    // After release the destructor frees nothing; the caller owns the handle.
    SQLHSTMT release() { return std::exchange(m_handle, SQLHSTMT(SQL_NULL_HSTMT)); }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// How many prepared statements a connection keeps: the upload's statements with room to spare.
constexpr size_t kKeptStatements = 48;

// Bound parameter values; they must stay in place until the statement has run.
struct BoundValue
{
    QByteArray bytes;
    SQLBIGINT integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
};

void bind(SQLHSTMT stmt, const QVariantList& params, std::vector<BoundValue>& values)
{
    // values is sized once before any binding, so the element addresses handed to the driver do
    // not move while later parameters are bound.
    values.resize(params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& p = params.at(i);
        BoundValue& v = values[i];
        // ODBC parameter numbers start at 1.
        const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
        SQLRETURN rc;
        if (!p.isValid() || p.isNull()) {
            // NULL is sent as a one-character VARCHAR with the null indicator; no data buffer is
            // needed.
            v.indicator = SQL_NULL_DATA;
            rc = SQLBindParameter(
                stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &v.indicator);
        } else {
            switch (p.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
                // Every integer kind, bool included, is sent as a signed 64-bit BIGINT.
                v.integer = p.toLongLong();
                v.indicator = sizeof(v.integer);
                rc = SQLBindParameter(
                    stmt, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &v.integer, 0, &v.indicator);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                v.real = p.toDouble();
                v.indicator = sizeof(v.real);
                rc = SQLBindParameter(
                    stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &v.real, 0, &v.indicator);
                break;
            case QMetaType::QByteArray:
                v.bytes = p.toByteArray();
                v.indicator = v.bytes.size();
                // The column size is at least 1, so an empty array still binds, with an indicator
                // of 0 bytes.
                rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                    SQLULEN(qMax<qsizetype>(1, v.bytes.size())), 0, v.bytes.data(), v.bytes.size(), &v.indicator);
                break;
            default:
                // UTF-8 on a utf8mb4 connection: the driver's wide-text path takes UTF-16 units whose
                // low byte is 0xD8-0xDB for surrogate halves and corrupts or over-reads the text.
                v.bytes = p.toString().toUtf8();
                v.indicator = SQLLEN(v.bytes.size());
                // Text longer than 4000 bytes is bound as SQL_LONGVARCHAR and shorter text as
                // SQL_VARCHAR. The indicator gives the byte length, so no closing NUL is needed.
                rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR,
                    v.bytes.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR, SQLULEN(qMax<qsizetype>(1, v.bytes.size())),
                    0, v.bytes.data(), v.indicator, &v.indicator);
                break;
            }
        }
        if (!ok(rc))
            raise(SQL_HANDLE_STMT, stmt, QStringLiteral("parameter %1").arg(number));
    }
}

void run(SQLHSTMT stmt, const QString& sql)
{
    const SQLRETURN rc = SQLExecute(stmt);
    // SQL_NO_DATA, as from an UPDATE or DELETE that matches no rows, is not treated as an error.
    if (!ok(rc) && rc != SQL_NO_DATA)
        raise(SQL_HANDLE_STMT, stmt, sql);
}

enum class ColumnKind { Integer, Real, Binary, Text };

// Every type not listed, dates and decimals included, is read as text.
ColumnKind kindOf(SQLSMALLINT type)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
        return ColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ColumnKind::Real;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ColumnKind::Binary;
    default:
        return ColumnKind::Text;
    }
}

QVariant readColumn(SQLHSTMT stmt, SQLUSMALLINT column, ColumnKind kind)
{
    SQLLEN indicator = 0;
    switch (kind) {
    case ColumnKind::Integer: {
        SQLBIGINT value = 0;
        // The buffer length is ignored for fixed-size C types such as SQL_C_SBIGINT, so 0 is
        // passed.
        if (!ok(SQLGetData(stmt, column, SQL_C_SBIGINT, &value, 0, &indicator)))
            raise(SQL_HANDLE_STMT, stmt, QStringLiteral("column %1").arg(column));
        return indicator == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(value));
    }
    case ColumnKind::Real: {
        double value = 0;
        if (!ok(SQLGetData(stmt, column, SQL_C_DOUBLE, &value, 0, &indicator)))
            raise(SQL_HANDLE_STMT, stmt, QStringLiteral("column %1").arg(column));
        return indicator == SQL_NULL_DATA ? QVariant() : QVariant(value);
    }
    case ColumnKind::Binary: {
        QByteArray out;
        char buffer[8192];
        for (;;) {
            const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_BINARY, buffer, sizeof(buffer), &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!ok(rc))
                raise(SQL_HANDLE_STMT, stmt, QStringLiteral("column %1").arg(column));
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            // On truncation the driver answers SQL_SUCCESS_WITH_INFO with the total remaining
            // length or SQL_NO_TOTAL. The full buffer is then kept and the loop asks for the rest;
            // the last piece's indicator is its own length.
            const bool more
                = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof(buffer)));
            out.append(buffer, more ? qsizetype(sizeof(buffer)) : qsizetype(indicator));
            if (!more)
                break;
        }
        return QVariant(out);
    }
    case ColumnKind::Text: {
        // Read as UTF-8, as it is sent: the driver's wide-text conversion mistakes some units for
        // surrogate halves. The pieces are joined before decoding, as one character may span two.
        QByteArray out;
        char buffer[8192];
        constexpr SQLLEN kBytes = sizeof(buffer);
        for (;;) {
            const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, kBytes, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!ok(rc))
                raise(SQL_HANDLE_STMT, stmt, QStringLiteral("column %1").arg(column));
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            // A truncated piece fills the buffer less its closing NUL.
            const bool more = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= kBytes);
            // For a 10000-byte value, the first call returns 8191 bytes plus a NUL with indicator
            // 10000, so more is true; the second returns the remaining 1809 bytes with indicator
            // 1809.
            out.append(buffer, more ? kBytes - 1 : qsizetype(indicator));
            if (!more)
                break;
        }
        return QVariant(QString::fromUtf8(out));
    }
    }
    return QVariant();
}

} // namespace

bool isConnectionLost(const QString& sqlState)
{
    // Only the SQLSTATE is compared, so the check works both for a thrown Error and for a state
    // stored by a failed connect; 08003 is also the state this file gives a closed connection.
    return sqlState == QLatin1String("08S01") || sqlState == QLatin1String("08003")
        || sqlState == QLatin1String("HYT01");
}

bool Error::connectionLost() const
{
    // Besides the SQLSTATE, three native error numbers also count as a lost connection.
    return isConnectionLost(m_sqlState) || number() == 2006 || number() == 2013 || number() == 2055;
}

template <typename Call> auto Connection::waiting(Call call) -> decltype(call())
{
    // Without m_pulse the call runs directly. The watcher is made on first need and then reused by
    // later calls.
    if (!m_pulse)
        return call();
    if (!m_waiter)
        m_waiter = std::make_unique<platform::CallWatcher>(m_pulse);
    // watched lives until call returns or throws, so it spans the whole call.
    platform::CallWatcher::Watched watched(*m_waiter);
    return call();
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void* Connection::takeStatement(const QString& sql, bool* kept)
{
    if (kept)
        *kept = false;
    // A taken handle leaves m_kept, so the same handle is never handed out twice before it comes
    // back through keepStatement.
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->sql == sql) {
            void* handle = it->handle;
            m_kept.erase(it);
            if (kept)
                *kept = true;
            return handle;
        }
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt)))
        raise(SQL_HANDLE_DBC, m_dbc, QStringLiteral("statement"));
    // owned frees the new handle if preparing throws; on success, ownership passes to the caller.
    StatementHandle owned(stmt);
    if (!ok(SQLPrepareW(stmt, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS)))
        raise(SQL_HANDLE_STMT, stmt, sql);
    return owned.release();
}

void Connection::keepStatement(const QString& sql, void* handle)
{
    // If either reset fails, the return skips the keeping, and stmt's destructor frees the handle.
    StatementHandle stmt(static_cast<SQLHSTMT>(handle));
    // Ready for the next use: no open cursor, no parameter pointing at this use's values.
    if (!ok(SQLFreeStmt(stmt.get(), SQL_CLOSE)) || !ok(SQLFreeStmt(stmt.get(), SQL_RESET_PARAMS)))
        return;
    if (m_kept.size() >= kKeptStatements) {
        // lastUse comes from m_uses each time a handle is kept, so the smallest value marks the
        // handle returned longest ago.
        auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
            [](const KeptStatement& a, const KeptStatement& b) { return a.lastUse < b.lastUse; });
        SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(oldest->handle));
        m_kept.erase(oldest);
    }
    m_kept.push_back({ sql, stmt.release(), ++m_uses });
}

void Connection::freeKeptStatements()
{
    for (const KeptStatement& k : m_kept)
        SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(k.handle));
    m_kept.clear();
}

void Connection::freeHandles()
{
    // Statement handles are freed before the connection handle they were allocated on.
    freeKeptStatements();
    if (m_dbc) {
        if (m_connected) {
            // Whatever was left open is undone, as the server would on a dropped link.
            if (m_inTransaction)
                SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            SQLDisconnect(m_dbc);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
    }
    m_connected = false;
    m_inTransaction = false;
}

void Connection::close()
{
    // An open transaction is undone on the server: that waits on it too.
    waiting([this] { freeHandles(); });
}

long Connection::connect(const QString& dsn, const QString& user, const QString& password, int loginTimeoutSeconds)
{
    return waiting([&] { return connectNow(dsn, user, password, loginTimeoutSeconds); });
}

long Connection::connectNow(const QString& dsn, const QString& user, const QString& password, int loginTimeoutSeconds)
{
    // Any earlier connection is closed and its recorded error cleared before the new attempt.
    freeHandles();
    m_lastError.clear();
    m_lastErrorNumber = 0;
    m_lastState.clear();

    // fail records the error for the caller and frees every handle made so far, so a failed
    // connect leaves the object closed.
    auto fail = [this](long number, const QString& text, const QString& state = QString()) {
        m_lastErrorNumber = number != 0 ? number : kErrGeneral;
        m_lastError = text;
        m_lastState = state;
        freeHandles();
        return m_lastErrorNumber;
    };

    QString dsnValue, userValue, passwordValue;
    // An all-blank DSN is refused here. An empty user or password is left out of the string below.
    if (dsn.trimmed().isEmpty() || !attributeValue(dsn, dsnValue) || !attributeValue(user, userValue)
        || !attributeValue(password, passwordValue))
        return fail(
            kErrGeneral, QStringLiteral("The data source name or login holds a character that is not allowed."));

    SQLHENV env = SQL_NULL_HENV;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return fail(kErrGeneral, QStringLiteral("The ODBC driver manager could not be started."));
    // Stored at once, so that fail, through freeHandles, frees it if a later step fails.
    m_env = env;
    if (!ok(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        const Diagnostic d = diagnose(SQL_HANDLE_ENV, env);
        return fail(d.number, d.text);
    }
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        const Diagnostic d = diagnose(SQL_HANDLE_ENV, env);
        return fail(d.number, d.text);
    }
    m_dbc = dbc;
    // Negative timeouts become 0. The attribute is set before connecting because it governs the
    // login.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
        reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(qMax(0, loginTimeoutSeconds))), 0);

    // Bound text is sent as UTF-8, whatever character set the data source names.
    QString text = QStringLiteral("DSN=") + dsnValue + QStringLiteral(";CHARSET=utf8mb4;");
    // For dsn "sales", user "u1" and password "p;w", the string becomes
    // DSN=sales;CHARSET=utf8mb4;UID=u1;PWD={p;w};.
    if (!user.isEmpty())
        text += QStringLiteral("UID=") + userValue + QLatin1Char(';');
    if (!password.isEmpty())
        text += QStringLiteral("PWD=") + passwordValue + QLatin1Char(';');

    SQLWCHAR completed[1024];
    SQLSMALLINT completedLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS, completed,
        SQLSMALLINT(std::size(completed)), &completedLength, SQL_DRIVER_NOPROMPT);
    if (!ok(rc)) {
        const Diagnostic d = diagnose(SQL_HANDLE_DBC, dbc);
        return fail(
            d.number, d.text.isEmpty() ? QStringLiteral("Could not connect to the data source.") : d.text, d.state);
    }
    m_connected = true;
    return 0;
}

void Connection::begin()
{
    waiting([this] { beginNow(); });
}

void Connection::beginNow()
{
    if (!isOpen())
        throw Error(
            kErrGeneral, QStringLiteral("The connection is closed."), QStringLiteral("begin"), QStringLiteral("08003"));
    // A begin inside an open transaction does nothing; transactions do not nest.
    if (m_inTransaction)
        return;
    // Turning autocommit off starts the transaction; commit or rollback turns it back on through
    // endTransaction.
    if (!ok(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        raise(SQL_HANDLE_DBC, m_dbc, QStringLiteral("begin"));
    m_inTransaction = true;
}

namespace {

void endTransaction(SQLHDBC dbc, SQLSMALLINT how, bool& inTransaction)
{
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc, how);
    if (!ok(rc)) {
        // Keep the diagnostics of the end before anything else is called on the handle.
        Diagnostic d = diagnose(SQL_HANDLE_DBC, dbc);
        // Even after a failed end, autocommit is restored and the flag cleared, so the connection
        // leaves transaction mode whatever the server answered.
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        inTransaction = false;
        if (d.text.isEmpty())
            d.text = QStringLiteral("The data source reported an error.");
        throw Error(
            d.number, d.text, how == SQL_COMMIT ? QStringLiteral("commit") : QStringLiteral("rollback"), d.state);
    }
    inTransaction = false;
    // A failure to restore autocommit after a successful end still throws, with inTransaction
    // already false.
    if (!ok(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0)))
        raise(SQL_HANDLE_DBC, dbc, QStringLiteral("autocommit"));
}

} // namespace

void Connection::commit()
{
    waiting([this] { commitNow(); });
}

void Connection::commitNow()
{
    if (!isOpen())
        throw Error(kErrGeneral, QStringLiteral("The connection is closed."), QStringLiteral("commit"),
            QStringLiteral("08003"));
    if (m_inTransaction)
        endTransaction(m_dbc, SQL_COMMIT, m_inTransaction);
}

void Connection::rollback()
{
    waiting([this] { rollbackNow(); });
}

void Connection::rollbackNow()
{
    // On a closed connection rollback only clears the flag, so calling it after the connection is
    // gone never throws.
    if (!isOpen()) {
        m_inTransaction = false;
        return;
    }
    if (m_inTransaction)
        endTransaction(m_dbc, SQL_ROLLBACK, m_inTransaction);
}

qint64 Connection::execute(const QString& sql, const QVariantList& params)
{
    return waiting([&] { return executeNow(sql, params); });
}

qint64 Connection::executeNow(const QString& sql, const QVariantList& params)
{
    if (!isOpen())
        throw Error(kErrGeneral, QStringLiteral("The connection is closed."), sql, QStringLiteral("08003"));
    // If bind or run throws, stmt frees the handle instead of keeping it.
    StatementHandle stmt(static_cast<SQLHSTMT>(takeStatement(sql)));
    std::vector<BoundValue> values;
    bind(stmt.get(), params, values);
    run(stmt.get(), sql);
    SQLLEN count = 0;
    // The row count is read before keepStatement resets the statement. A failed call or a negative
    // count gives 0.
    const bool counted = ok(SQLRowCount(stmt.get(), &count));
    keepStatement(sql, stmt.release());
    return counted ? qMax<qint64>(0, count) : 0;
}

QList<QVariantList> Connection::query(const QString& sql, const QVariantList& params, QStringList* columns)
{
    return waiting([&] { return queryNow(sql, params, columns); });
}

QList<QVariantList> Connection::queryNow(const QString& sql, const QVariantList& params, QStringList* columns)
{
    if (!isOpen())
        throw Error(kErrGeneral, QStringLiteral("The connection is closed."), sql, QStringLiteral("08003"));
    bool kept = false;
    StatementHandle stmt(static_cast<SQLHSTMT>(takeStatement(sql, &kept)));
    std::vector<BoundValue> values;
    bind(stmt.get(), params, values);
    bool again = false;
    try {
        run(stmt.get(), sql);
    } catch (const Error& e) {
        // The client library's "new result metadata": the query ran, and its result no longer has
        // the columns it had when it was prepared. A query read again changes nothing.
        constexpr long kNewResultMetadata = 2057;
        // Only a handle reused from m_kept is retried; a freshly prepared statement failing this
        // way rethrows.
        if (!kept || e.number() != kNewResultMetadata)
            throw;
        again = true;
    }
    if (again) {
        // The old statement and what it left unread go first.
        SQLFreeStmt(stmt.get(), SQL_CLOSE);
        // The handle is freed, not kept, so the retry cannot get it back and prepares the
        // statement again unless another kept handle holds the same SQL.
        SQLFreeHandle(SQL_HANDLE_STMT, stmt.release());
        return queryNow(sql, params, columns);
    }

    SQLSMALLINT count = 0;
    if (!ok(SQLNumResultCols(stmt.get(), &count)))
        raise(SQL_HANDLE_STMT, stmt.get(), sql);
    std::vector<ColumnKind> kinds(count);
    if (columns)
        columns->clear();
    for (SQLSMALLINT c = 0; c < count; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        // Column numbers start at 1; of the description, only the SQL type and the name are used.
        if (!ok(SQLDescribeColW(stmt.get(), SQLUSMALLINT(c + 1), name, SQLSMALLINT(std::size(name)), &nameLength, &type,
                &size, &digits, &nullable)))
            raise(SQL_HANDLE_STMT, stmt.get(), sql);
        kinds[c] = kindOf(type);
        if (columns)
            columns->append(fromWide(name, qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1)));
    }

    QList<QVariantList> rows;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt.get());
        if (rc == SQL_NO_DATA)
            break;
        if (!ok(rc))
            raise(SQL_HANDLE_STMT, stmt.get(), sql);
        QVariantList row;
        row.reserve(count);
        // Columns are read in ascending order within each row, as SQLGetData requires by default.
        for (SQLSMALLINT c = 0; c < count; ++c)
            row.append(readColumn(stmt.get(), SQLUSMALLINT(c + 1), kinds[c]));
        rows.append(row);
    }
    // Only a statement whose rows were all fetched is kept; any throw above frees it through stmt.
    keepStatement(sql, stmt.release());
    return rows;
}

} // namespace odbc
