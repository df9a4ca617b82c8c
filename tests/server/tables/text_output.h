#pragma once

// Lets a failed expectation name a table or column: EXPECT_TRUE(...) << table.name.

#include <QString>

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}
