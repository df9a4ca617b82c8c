#pragma once

#include <QDir>
#include <QWidget>

namespace pellora::testing {

/// Saves a picture of a widget when PELLORA_SCREENS names a folder, for a person to look at.
inline void KeepPicture(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("PELLORA_SCREENS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(folder + "/" + name + ".png");
}

} // namespace pellora::testing
