#pragma once

#include <QString>
#include <QStringList>

namespace pellora {

/// Puts the program files that wait in the folder "Bin/Update/" of the program folder in place, before the host
/// program loads the shell. Each file is checked again against its signature and the update key of the installation's
/// "Installation.ini"; a good one replaces its namesake in "Bin/" and leaves "Bin/Update/" with its signature, and
/// any other stays where it is, named in the log. Returns the names of the files put in place.
QStringList InstallUpdates(const QString& appPath);

} // namespace pellora
