#pragma once

#include <QString>

#include <stdexcept>

namespace pellora {

/// A failure whose message is fit to be shown to the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString Message() const { return QString::fromUtf8(what()); }
};

} // namespace pellora
