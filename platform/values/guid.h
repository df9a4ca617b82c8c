#pragma once

#include <QString>

namespace pellora {

/// The key that stands for "none" in queries and fields.
inline const QString kNoneGuid = QStringLiteral("{99999999-9999-9999-9999-999999999999}");

/// The key of a new row: 8-4-4-4-12 capital hexadecimal digits in braces.
QString NewGuid();

} // namespace pellora
