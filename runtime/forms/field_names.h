#pragma once

// How the controls of a field are named and what its placeholder label carries: shared by the files of the base
// window, not by the windows derived from it, which find a field's controls by the names alone.

#include "runtime/forms/basic.h"

#include <QColor>
#include <QObject>
#include <QString>

class QLabel;

namespace pellora {

inline const QString kLabelPrefix = QStringLiteral("lbl");
inline const QString kEditPrefix = QStringLiteral("edt");
inline const QString kLinePrefix = QStringLiteral("shp");
inline const QString kCaptionPrefix = QStringLiteral("dsc");
inline const QString kButtonPrefix = QStringLiteral("spb");
inline const QString kRadioPrefix = QStringLiteral("rad");
inline const QString kImagePrefix = QStringLiteral("img");
inline const QString kShowPicturePrefix = QStringLiteral("dmg");
inline const QString kEditPicturePrefix = QStringLiteral("emg");
inline const QString kMemoPrefix = QStringLiteral("mem");
inline const QString kPanelPrefix = QStringLiteral("pnl");

inline const QString kOrganizations = QStringLiteral("TbsOrganizations");

// The properties of a placeholder label.
inline constexpr char kTag[] = "Tag";
inline constexpr char kHint[] = "Hint";
inline constexpr char kColor[] = "Color";
inline constexpr char kHelpContext[] = "HelpContext";

// The properties of a created editor.
/// Set on every edit box and memo whose events reach the window's handlers.
inline constexpr char kFieldEditor[] = "fieldEditor";
/// Set on an edit box whose enter and exit handlers are left out.
inline constexpr char kNoFocusHandlers[] = "noFocusHandlers";
/// The text an edit box showed once it had the focus, or once a pop-up wrote into it: what the user has typed since
/// differs from it. Set from entering the field until leaving it.
inline constexpr char kEnteredText[] = "enteredText";
/// Where a caption label's right edge stays, whatever its text.
inline constexpr char kRightEdge[] = "rightEdge";

// The colours that mark a field: cream read-only, red required, and aqua the ordinary one of descriptions.
inline const QColor kCream{0xFF, 0xFB, 0xF0};
inline const QColor kRequiredRed{0xFF, 0x00, 0x00};
inline const QColor kAqua{0x00, 0xFF, 0xFF};

QColor FieldColor(FieldMark mark);

/// The control of the window with the name, found without regard to case as every created control is; the exact
/// spelling first, which costs one search.
template <typename Control>
Control FindControl(const QObject& owner, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (Control exact = owner.findChild<Control>(name))
        return exact;
    for (Control control : owner.findChildren<Control>()) {
        if (control->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}

/// The Tag of a placeholder label; 0 for any other control.
int FieldTagOf(const QObject& control);
/// Gives a caption label its text and size, its right edge where it was.
void SetFieldCaption(QLabel& caption, const QString& text);

} // namespace pellora
