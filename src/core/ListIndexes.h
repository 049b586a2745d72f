#pragma once

// The indexes the lists filter and sort by. New files have them from the schema; a file made
// before one of them was part of it gets it when the program opens the file.

namespace db {
class Connection;
}

namespace modMainModule {

// Creates the list indexes the file lacks. An index whose table or columns the file does not have
// is left out, and a file that cannot be written to opens as it is: its lists are slower, not wrong.
void AddListIndexes(db::Connection& conn);

} // namespace modMainModule
