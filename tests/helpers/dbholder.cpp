// A second program that keeps a database open, as another copy of the program on this machine or
// on another workstation would. Arguments: the database file and its key. It answers "ready" once
// the file is open (or "error <text>" and ends), then runs each line read as one SQL statement
// and answers "ok" or "error <text>", until its input ends. The line "sole writer run" starts a run
// of a writer that has the file to itself ("ok", or "refused" when it cannot).
#include "platform/Database.h"
#include "platform/Error.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ql_dbholder DATABASE KEY\n");
        return 2;
    }
    db::Connection conn;
    try {
        conn.open(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]));
    } catch (const platform::Error& e) {
        std::printf("error %s\n", e.description().toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            if (line == "sole writer run") {
                std::printf(conn.beginSoleWriterRun() ? "ok\n" : "refused\n");
                std::fflush(stdout);
                continue;
            }
            conn.execute(QString::fromStdString(line));
            std::printf("ok\n");
        } catch (const platform::Error& e) {
            std::printf("error %s\n", e.description().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    return 0;
}
