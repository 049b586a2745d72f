#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// An error carried up to the handler that reports it: a number and a description,
// as the program's message boxes show them.
class Error : public std::runtime_error
{
public:
    Error(long number, const QString& description, const QString& source = {})
        : std::runtime_error(description.toStdString())
        , m_number(number)
        , m_description(description)
        , m_source(source)
    {
    }

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }

private:
    long m_number;
    QString m_description;
    QString m_source;
};

} // namespace platform
