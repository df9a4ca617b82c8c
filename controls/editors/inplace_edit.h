#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QInputMethodEvent;
class QLabel;
class QToolButton;

namespace pellora {

class TqxGrid;

/// What a pop-up editor tells its owner after OK. The editor is the sender: the owner asks it for what was chosen.
using TSetDataEvent = std::function<void(QObject& editor)>;

/// The key that a lookup edit box keeps beside the code or name it shows.
QString KeyHint(const QWidget& edit);
void SetKeyHint(QWidget& edit, const QString& key);

/// The base of the pop-up editors: a small framed panel that opens next to a grid cell or an edit box, lets the user
/// choose a value in its content (a list, a calendar, a tree, a table of records) and writes it back into the control
/// that opened it.
///
/// It is a child of the window, raised above the window's other controls, so that it is placed in the window's
/// coordinates and can show notices of its own. The OK and Cancel bar runs along the bottom. Enter is OK and Escape is
/// Cancel wherever the focus is inside the editor, and so is the mnemonic of each button of the bar; the window's own
/// shortcuts wait while it is open. Moving the focus elsewhere in the window is a Cancel.
///
/// An editor frees itself once it has been ended: the opener never frees it.
///
///     auto* list = new TqxListEdit(window);
///     list->SetParentControl(edit);
///     list->SetItems("现金,刷卡,支票");
///     list->SetOnSetData([this](QObject& editor) { AfterSetData(editor); });
///     list->PopupAt(*window, edit->geometry(), window->rect());
class TqxInplaceEdit : public QFrame {
    Q_OBJECT

public:
    /// Belongs to the window (`owner`) it will open in.
    explicit TqxInplaceEdit(QWidget* owner);
    ~TqxInplaceEdit() override;

    /// The control that receives the value: a TqxGrid (its current cell or edit box) or an edit box. Not owned.
    QWidget* ParentControl() const { return m_parentControl; }
    void SetParentControl(QWidget* control) { m_parentControl = control; }
    /// The receiver as a grid, or null.
    TqxGrid* ParentGrid() const;

    const TSetDataEvent& OnSetData() const { return m_onSetData; }
    void SetOnSetData(TSetDataEvent handler) { m_onSetData = std::move(handler); }

    /// Several items can be checked: the lookup list and the tree.
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool on) { m_multiSelect = on; }
    /// Shown in the middle of the button bar.
    QString Title() const;
    void SetTitle(const QString& title);

    /// The list, calendar, tree or table that fills the panel.
    QWidget* AControl() const { return m_content; }

    /// Fills the content and shows the editor; the base only brings it to the front. Kinds fill their content first.
    virtual void Popup();
    /// Writes the value back and notifies the owner; the base only notifies.
    virtual void DoEvent();

    /// Opens the editor: Popup(), then it is placed below the anchor, right-aligned to it, within the limits (both in
    /// the window's coordinates), shown on top of the window and given the focus. When filling fails, the editor frees
    /// itself and the failure goes on to the caller.
    void PopupAt(QWidget& window, const QRect& anchor, const QRect& limits);
    /// The same below a control of the window, within the whole window.
    void PopupBelow(QWidget& window, const QWidget& anchor);

    /// OK: DoEvent(), then the editor closes. When DoEvent() refuses, the editor stays open.
    void Ok();
    /// Closes without writing anything.
    void Cancel();
    /// Whether the editor has been ended and waits to be freed.
    bool Released() const { return m_released; }

    /// The bar along the bottom with OK and Cancel.
    bool BarVisible() const;
    QToolButton* OkButton() const { return m_ok; }
    QToolButton* CancelButton() const { return m_cancel; }

protected:
    /// Makes a control the content: it fills the panel above the bar and takes the focus for the editor.
    void SetContent(QWidget* control);
    /// A button of the bar, 65 wide or as wide as its text needs: at the left, before the title, or at the right,
    /// before OK. Its mnemonic works while the focus is inside the editor.
    QToolButton* AddBarButton(const QString& text, const char* glyph, bool left);
    void SetBarVisible(bool visible);
    /// The height of the bar, or 0 when it is hidden.
    int BarHeight() const;
    /// Temporarily shows another text where the title stands; an empty one gives the title back.
    void ShowInTitle(const QString& text);

    /// Ctrl+A and Ctrl+D with MultiSelect: checks or unchecks every item.
    virtual void CheckAll(bool checked) { Q_UNUSED(checked) }
    /// Whether the editor takes a key pressed inside it before the control it was meant for. The base takes Enter,
    /// Escape, the mnemonics of the bar, and Ctrl+A and Ctrl+D with MultiSelect.
    virtual bool TakesKey(const QKeyEvent& key) const;
    /// Acts on a key that TakesKey() said it takes.
    virtual void KeyTaken(const QKeyEvent& key);
    /// What an input method composed inside the editor; true when the editor took it.
    virtual bool InputTaken(const QInputMethodEvent& event)
    {
        Q_UNUSED(event)
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* MakeBarButton(const QString& text, const char* glyph);
    void Release();
    void FocusChanged(QWidget* now);
    QToolButton* MnemonicButton(const QKeyEvent& key) const;

    QPointer<QWidget> m_parentControl;
    TSetDataEvent m_onSetData;
    bool m_multiSelect = false;
    QString m_title;

    QWidget* m_content = nullptr;
    QWidget* m_bar = nullptr;
    QHBoxLayout* m_barLayout = nullptr;
    QLabel* m_titleLabel = nullptr;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;
    int m_leftButtons = 0;
    bool m_filtering = false;
    bool m_released = false;
};

} // namespace pellora
