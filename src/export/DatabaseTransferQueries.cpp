/*
 * Checks whether two paths reach one file through std::filesystem::equivalent, and treats any
 * error, such as a missing file, as different files.
 */
#include "export/DatabaseTransferQueries.h"

#include <filesystem>
#include <system_error>

namespace DatabaseTransferQueries {

bool SameFile(const QString& a, const QString& b)
{
    std::error_code ec;
    const bool same = std::filesystem::equivalent(
        std::filesystem::path(a.toStdString()), std::filesystem::path(b.toStdString()), ec);
    return !ec && same;
}

} // namespace DatabaseTransferQueries
