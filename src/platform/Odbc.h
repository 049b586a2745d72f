#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A small client over the unixODBC C API (wide-character calls, so texts travel as UTF-16).
namespace odbc {

// Number answered when the driver manager or driver reports a failure without a native error number.
inline constexpr long kErrGeneral = -1;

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

    const QString& lastError() const { return m_lastError; }
    long lastErrorNumber() const { return m_lastErrorNumber; }

private:
    void freeHandles();

    void* m_env = nullptr; // SQLHENV
    void* m_dbc = nullptr; // SQLHDBC
    bool m_connected = false;
    QString m_lastError;
    long m_lastErrorNumber = 0;
};

} // namespace odbc
