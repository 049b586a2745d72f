#pragma once

#include "platform/Error.h"

#include <QString>
#include <exception>

namespace platform {

// What the message boxes show of a caught error: our own errors carry a number and a description,
// any other exception only its text (number 0).
inline QString errorDescription(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->description();
    return QString::fromUtf8(e.what());
}

inline long errorNumber(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->number();
    return 0;
}

} // namespace platform
