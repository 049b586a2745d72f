#pragma once

#include "platform/Error.h"

#include <QString>
#include <exception>
#include <new>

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

// The error number a file reader's failure that is not one of our errors is reported under: 7 (out
// of memory) for memory that ran out, else 0.
inline long readFailureNumber(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->number();
    return dynamic_cast<const std::bad_alloc*>(&e) ? 7 : 0;
}

// Why a file could not be read, for a message that goes on "cannot be read: ". A library's own
// exception text means nothing to the user and is never shown.
inline QString readFailureReason(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->description();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("there is not enough memory to read it");
    return QStringLiteral("it holds something that cannot be read");
}

// A caught error as a message about what it stopped reading: our own errors' descriptions as they
// are, anything else as "<subject> cannot be read: <reason>.".
inline QString readFailureText(const std::exception& e, const QString& subject)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->description();
    return subject + QStringLiteral(" cannot be read: ") + readFailureReason(e) + QLatin1Char('.');
}

} // namespace platform
