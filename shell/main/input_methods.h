#pragma once

#include <QStringList>

namespace pellora {

/// The input methods that this desktop offers the program, by name, as its input-method plug-ins name themselves;
/// empty on a desktop that lists none.
QStringList InstalledInputMethods();

} // namespace pellora
