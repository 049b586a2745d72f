#pragma once

namespace db {
class Connection;
}

namespace modMainModule {

// The shared connection (DBConnection) when it is open; otherwise raises platform::Error 3704
// "Operation is not allowed when the object is closed.".
db::Connection& SharedConnection();

} // namespace modMainModule
