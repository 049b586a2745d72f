#pragma once

// The questions earlier tests used, so a new test, a selection dialog, the manual picker or a
// template can leave them out.

#include <QString>

namespace modUtility {

// The distinct question ids (joined by ",") of the tests that have a subject row for one of the
// given subjects (a comma list of ids). testCount 0 takes every such test; n above 0 takes the n
// subject rows of the newest tests (highest CustomTestID), so a test holding two of the subjects
// counts twice. "" for no subject, no test, a list that is not ids, or an error (reported).
QString GetPreviousTestQIDList(const QString& subjectIds, int testCount);

} // namespace modUtility
