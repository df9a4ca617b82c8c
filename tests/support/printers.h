#pragma once

// How a failed expectation shows the types that tests compare.

#include "platform/values/value.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << date.toString(Qt::ISODate).toStdString();
}

namespace pellora {

inline void PrintTo(const Money& amount, std::ostream* out)
{
    *out << amount.Text().toStdString();
}

inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << (value.IsNull() ? "null" : value.Text().toStdString());
}

} // namespace pellora
