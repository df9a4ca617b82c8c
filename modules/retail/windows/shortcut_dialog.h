#pragma once

#include "runtime/forms/basic.h"

#include <QStringList>

namespace pellora {
class TqxGrid;
}

namespace pellora::retail {

/// How many commands the till's command list has, and their names in the shortcut dialog, by position from 1.
inline constexpr int kCommandCount = 18;
const QStringList& CommandNames();

/// The till's command list from "Cache\ShortCut.ini" under the program folder (section and key "ShortCut"): one code
/// per command position, trimmed. A missing file, key or value gives the default "1" to "18"; a shorter list is
/// filled up from the defaults, and a longer one cut, so that it always has kCommandCount codes. An empty code, which
/// the cashier leaves by clearing one, stands for a command that no code calls.
QStringList ReadCommandList(const QString& appPath);
/// Writes the codes back, trimmed and joined by ",", replacing the file whole. A "," inside a code is dropped, since
/// it would move every later command to another position. Throws Error when the file cannot be written.
void WriteCommandList(const QString& appPath, const QStringList& codes);

/// "定义快捷键": a grid of the command names and their codes, which the cashier edits in place. Escape closes it.
class TfrmShortCut : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmShortCut(QWidget* owner = nullptr);

    void FormCreate() override;

    /// Shows the list, which must outlive the dialog; however the dialog closes, the list then holds the
    /// kCommandCount codes as edited, the one being typed included.
    void SetCommandList(QStringList& codes);

    TqxGrid* Grid() const { return m_grid; }

protected:
    void FormKeyDown(QKeyEvent& key) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TqxGrid* m_grid = nullptr;
    QStringList* m_codes = nullptr;
};

} // namespace pellora::retail
