#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// A small client over the unixODBC C API (wide-character calls, so texts travel as UTF-16).
//
// A connection keeps the statements it prepared, by their text, and runs the same text again on the
// statement prepared before: a row sent after row costs the server one round trip instead of three
// (prepare, execute, close). A statement is taken out of the keeping while it runs, so the same text
// used meanwhile gets one of its own; a statement that failed is let go, and all go with the
// connection. A kept query whose result changed shape (the table's columns changed since it was
// prepared) is prepared again and run once more.
//
// A connection given a pulse runs it while a call waits on the server: once a call has waited 50 ms,
// and every 50 ms after, until it ends. The pulse runs on a thread of the connection's own while the
// calling thread is held in the call, and the call returns only once a running pulse has ended. A
// call that the server answers at once never sees the pulse.
namespace platform {
class CallWatcher;
}

namespace odbc {

// Number answered when the driver manager or driver reports a failure without a native error number.
inline constexpr long kErrGeneral = -1;

// A failure of a statement or call, with the five-character SQLSTATE of its first diagnostic record
// ("23000", "08S01"...; empty when the driver gave none).
class Error : public platform::Error
{
public:
    Error(long number, const QString& description, const QString& source, const QString& sqlState)
        : platform::Error(number, description, source)
        , m_sqlState(sqlState)
    {
    }
    const QString& sqlState() const { return m_sqlState; }
    // The link to the server is gone: by SQLSTATE, or by the client's "server has gone away" and
    // "lost connection" numbers, which the driver reports under a general SQLSTATE.
    bool connectionLost() const;

private:
    QString m_sqlState;
};

// True for the SQLSTATEs of a connection that is gone (link failure, no connection, time-out).
bool isConnectionLost(const QString& sqlState);

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to a data source; user and password are sent only when not empty, so the data
    // source's own settings (odbc.ini) fill in what is left out. Answers 0, or the error number
    // (the native one when the driver gives it), with lastError() describing it.
    long connect(const QString& dsn, const QString& user, const QString& password, int loginTimeoutSeconds);
    void close();
    bool isOpen() const { return m_dbc != nullptr && m_connected; }

    // Runs one statement with positional ("?") parameters; answers the rows affected.
    // Errors are raised as platform::Error(number, description).
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // Runs a query and answers all its rows; column names go to columns when given.
    QList<QVariantList> query(const QString& sql, const QVariantList& params = {}, QStringList* columns = nullptr);

    // Transactions. A connection starts in autocommit; begin() turns it off, and commit() or rollback()
    // end the transaction through SQLEndTran and turn it on again. Raised as odbc::Error.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    bool autoCommit() const { return !m_inTransaction; }

    const QString& lastError() const { return m_lastError; }
    long lastErrorNumber() const { return m_lastErrorNumber; }

    // Prepared statements kept now (for tests).
    int keptStatements() const { return int(m_kept.size()); }

    // Run while a call waits on the server (see above); none for no pulse. Set before the first
    // call. The pulse must not use this connection, nor raise.
    using Pulse = std::function<void()>;
    void setPulse(Pulse pulse) { m_pulse = std::move(pulse); }

private:
    // Runs a call, watched when there is a pulse.
    template <typename Call> auto waiting(Call call) -> decltype(call());

    long connectNow(const QString& dsn, const QString& user, const QString& password, int loginTimeoutSeconds);
    void beginNow();
    void commitNow();
    void rollbackNow();
    qint64 executeNow(const QString& sql, const QVariantList& params);
    QList<QVariantList> queryNow(const QString& sql, const QVariantList& params, QStringList* columns);
    void freeHandles();

    struct KeptStatement
    {
        QString sql;
        void* handle; // SQLHSTMT
        quint64 lastUse;
    };
    // A prepared statement of that text: one kept (kept is then set), or a new one. Raised as
    // odbc::Error.
    void* takeStatement(const QString& sql, bool* kept = nullptr);
    // A statement that ran to its end goes back into the keeping, its cursor closed and its
    // parameters unbound; the one used longest ago goes when the keeping is full.
    void keepStatement(const QString& sql, void* handle);
    void freeKeptStatements();

    void* m_env = nullptr; // SQLHENV
    void* m_dbc = nullptr; // SQLHDBC
    bool m_connected = false;
    bool m_inTransaction = false;
    QString m_lastError;
    long m_lastErrorNumber = 0;
    QString m_lastState;
    std::vector<KeptStatement> m_kept;
    quint64 m_uses = 0;
    Pulse m_pulse;
    std::unique_ptr<platform::CallWatcher> m_waiter; // made at the first call with a pulse, with that pulse

public:
    // The SQLSTATE of the last failed connect ("" when it gave none).
    const QString& lastSqlState() const { return m_lastState; }
};

} // namespace odbc
