#pragma once

#include <QString>

namespace pellora {

/// Tells the user something and waits until it has been read: the one way of showing a notice or a refusal. A modal
/// information box with the one button "是(&Y)", which Enter and Escape also press.
void ShowHintMessage(const QString& message);

} // namespace pellora
