/*
 * Keeps the failed upload paths in T_ExceptionImage through a borrowed connection, which the
 * caller must keep open while the store is used. Every statement binds its values. add and remove
 * compare paths case-sensitively. openUploadDatabase opens a separate connection on the local
 * database file.
 */
#include "upload/ExceptionImageStore.h"

#include "core/Connections.h"
#include "platform/Database.h"

ExceptionImageStore::ExceptionImageStore(db::Connection& connection)
    : m_connection(connection)
{
}

QStringList ExceptionImageStore::list() const
{
    QStringList names;
    db::Statement statement(m_connection, QStringLiteral("SELECT ImageName FROM T_ExceptionImage ORDER BY rowid"));
    while (statement.step())
        names << statement.value(0).toString();
    return names;
}

void ExceptionImageStore::add(const QString& imageName)
{
    // The INSERT … SELECT … WHERE NOT EXISTS turns a repeated path into a no-op; the path is bound
    // twice, once as the value and once for the check.
    m_connection.execute(QStringLiteral("INSERT INTO T_ExceptionImage (ImageName) SELECT ? WHERE NOT EXISTS "
                                        "(SELECT 1 FROM T_ExceptionImage WHERE ImageName = ? COLLATE BINARY)"),
        { imageName, imageName });
}

qint64 ExceptionImageStore::remove(const QString& imageName)
{
    // The count returned is whatever execute answers for the DELETE.
    return m_connection.execute(
        QStringLiteral("DELETE FROM T_ExceptionImage WHERE ImageName = ? COLLATE BINARY"), { imageName });
}

qint64 ExceptionImageStore::removeAll()
{
    return m_connection.execute(QStringLiteral("DELETE FROM T_ExceptionImage"));
}

std::unique_ptr<db::Connection> ExceptionImageStore::openUploadDatabase()
{
    auto connection = std::make_unique<db::Connection>();
    modMainModule::OpenDatabaseFile(*connection, modMainModule::LocalDatabasePath());
    return connection;
}
