#pragma once

// The checks of the database export and import windows (their course lists are the common ones of
// forms/CourseQueries).

#include <QString>

namespace DatabaseTransferQueries {

// True when both paths name the same existing file, however spelt (links, "..", relative parts).
bool SameFile(const QString& a, const QString& b);

} // namespace DatabaseTransferQueries
