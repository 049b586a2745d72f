#pragma once

// The files whose upload failed, kept in T_ExceptionImage (one row per local path) until they are
// sent again or removed. Every value is bound.

#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}

class ExceptionImageStore
{
public:
    explicit ExceptionImageStore(db::Connection& connection);

    // The recorded paths in the order they were recorded.
    QStringList list() const;
    // Records a path unless it is recorded already.
    void add(const QString& imageName);
    // Removes the rows of exactly this path (letter case counts: these are file paths); answers the
    // rows removed.
    qint64 remove(const QString& imageName);
    qint64 removeAll();

    // The upload runs from the database in the program folder: a connection of its own on that file,
    // whichever database the shared connection has open.
    static std::unique_ptr<db::Connection> openUploadDatabase();

private:
    db::Connection& m_connection;
};
