/*
 * Hands out the shared DBConnection, and raises platform::Error with ErrNoConnection when it is
 * missing or closed, so no caller dereferences a null connection.
 */
#include "core/SharedConnection.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Error.h"

namespace modMainModule {

db::Connection& SharedConnection()
{
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
    return *DBConnection;
}

} // namespace modMainModule
