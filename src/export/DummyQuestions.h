#pragma once

// Test data for a database file: for one subject, new chapters each with 20 flash cards and, for
// each of four question kinds (demo, question only, probable, plain) and three question types, a
// number of questions, each with one year row and four answers. The whole run is one transaction on
// the given connection: every row is written, or none.

#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace DummyQuestions {

struct Counts
{
    int chapters = 0;
    int flashCards = 0;
    int questions = 0;
    int years = 0;
    int answers = 0;
};

// Called after each question with the subject's name, the chapter counter and the question number;
// pending window events are processed after it.
using Progress = std::function<void(const QString& subjectName, int chapter, int question)>;

// Writes `chapters` chapters with `questionsPerKind` questions per kind and type into the subject
// (found under the given board and class). Chapter numbers continue from the subject's highest;
// every id is the table's highest + 1, taken inside the transaction. Raises platform::Error after
// rolling everything back.
Counts GenerateDummyQuestions(db::Connection& connection, qint64 boardId, qint64 classId, qint64 subjectId,
    int chapters, int questionsPerKind, const Progress& progress = {});

} // namespace DummyQuestions
