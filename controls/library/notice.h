#pragma once

#include <QString>

class QMessageBox;

namespace pellora {

/// Tells the user something and waits until it has been read: the one way of showing a notice or a refusal. A modal
/// information box with the one button "是(&Y)", which Enter and Escape also press.
void ShowHintMessage(const QString& message);

/// Makes a message box wide enough for its whole title beside the icon and buttons that the window manager puts on the
/// title bar, for which a short message leaves too little room. Called once the box has its title, text and buttons.
void FitTitle(QMessageBox& box);

} // namespace pellora
