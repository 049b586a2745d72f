#pragma once

// The instructions printed at the top of a test's paper, stored with the test in T_CustomTest.

#include <QString>
#include <QtGlobal>

namespace papers {

// The stored instructions of a test; `found` tells whether the test exists (its instructions may be empty).
QString LoadTestInstructions(qint64 customTestId, bool* found);
// Writes the instructions of a test; false when no test has the id.
bool SaveTestInstructions(qint64 customTestId, const QString& html);

} // namespace papers
