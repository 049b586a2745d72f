#pragma once

#include <QString>

namespace modRecordGUID {

// A new RecordGUID: 38 characters, "{", groups of 8-4-4-4-12 upper-case hexadecimal digits joined
// by "-", "}". Errors are reported (location "modRecordGUID - CreateGUID") and answer "".
QString CreateGUID();

} // namespace modRecordGUID
