#pragma once

#include "runtime/forms/basic.h"

#include <QPixmap>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pellora {

/// The desktop of the client: the menu of the programs that the user may use, the status line with tenant, company,
/// organisation, user and accounting period, the tenant's newest message, and the buttons for a change of user, the
/// refresh of master data, the program update, the input method, help, the about box and leaving. Its modal loop is
/// the program's main loop. It owns the form factory, through which every other window is opened by program code.
class TfrmMain : public TfrmBasic {
    Q_OBJECT

public:
    /// Asks for a user in a login window owned by `owner`; true once someone has logged in.
    using LoginStep = std::function<bool(TfrmCache& cache, QWidget* owner)>;
    /// Shows a window that the main window opened, modally.
    using ModalStep = std::function<void(TfrmBasic& window)>;

    explicit TfrmMain(QWidget* owner = nullptr);
    ~TfrmMain() override;

    void FormCreate() override;

    // The form factory

    /// The window of a program, made from the class that the cached `TscProgramObjects` names for it and handed the
    /// cache, this window as its opener, the input method, the program code and its caption. Offline only the till
    /// may be opened: any other program is refused with a notice and gives none. A class that nobody registered
    /// throws Error; one that is no window of the product gives none. The caller shows the window and frees it.
    std::unique_ptr<TfrmBasic> CreateEditor(const QString& programName, const QString& key = {});
    void FreeEditor(std::unique_ptr<TfrmBasic> editor);
    /// Shows a program's window beside the one that asks, modeless and freed when it closes, as a bill shows the
    /// stock of its goods by warehouse: only when the user may use the program and a module has built its window;
    /// until then nothing opens. True when it opened.
    bool ShowBeside(const QString& programName);

    // What the window shows

    void CreateTreeMenu();
    /// The status line, from its template and the logged-in identity.
    QString StatusText();
    /// The tenant's newest message on the message line; online only.
    void DisplayMessage();
    /// Opens the alert list when one of its kinds has rows; online only.
    void ShowAlert();
    /// Opens the system initialisation while the tenant's system is not switched on.
    void ShowInit();

    /// The message whose subject the message line shows, or ''.
    const QString& MessageID() const { return m_messageID; }

    /// Replaces the login window of a change of user, and the modal showing of the windows that the main window
    /// opens, so that they can be answered without anybody at the screen.
    void SetLoginStep(LoginStep login) { m_login = std::move(login); }
    void SetModalStep(ModalStep modal) { m_modal = std::move(modal); }

    // The handlers, by the names that the window's buttons, menus and tree are bound to.

    void FormShow();
    void tvwMenuDblClick();
    void lblMsgClick();
    void Image3DblClick();
    void SpeedButton7Click();
    void spbChangeUserClick();
    void spbRefreshClick();
    void spbUpdateClick();
    void spbCloseClick();
    void spbHelpClick();
    void spbSelectIMEClick();
    void NClick(const QString& imeName);
    void A2Click();
    void N1Click();
    void N2Click();
    void N31Click();
    void N3Click();

    /// Shows a picture file as the background and keeps a copy of it in "Image" beside the program, for the next
    /// start. Throws Error when the picture cannot be read or kept.
    void SetBackgroundPicture(const QString& file);

    /// The menu tree, the refresh and input-method menus, and the message line, for whoever drives the window.
    QTreeWidget& Menu() const { return *m_menu; }
    QMenu& RefreshMenu() const { return *m_refreshMenu; }
    QMenu& InputMethodMenu() const { return *m_imeMenu; }
    QString StatusLine() const;
    QString MessageLine() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void FormKeyDown(QKeyEvent& key) override;
    /// Escape asks as closing does.
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void BuildWindow();
    QToolButton* AddButton(QWidget& bar, const char* name, const char* glyph, const QString& text, const QString& hint,
                           void (TfrmMain::*handler)());
    /// Whether the cached `TscPrograms` lists the program and a loaded package has built its window: the shell
    /// passes over those that the installation lacks.
    bool HasProgram(const QString& programName);
    /// Whether a loaded package has registered the window that the cached `TscProgramObjects` names for the program.
    bool HasWindow(const QString& programName);
    void RunModal(TfrmBasic& window);
    /// Downloads whole cache files, each only when online, with their progress in a splash window.
    void UpdateFiles(const QStringList& files);
    /// Puts the keyboard into the menu, where the user goes on from.
    void FocusMenu();
    void ShowBackground();
    /// The folder of the program, beside which the window keeps its settings and pictures.
    QString ProgramFolder() const;
    QString SettingsFile() const;

    QLabel* m_banner = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_title = nullptr;
    QTreeWidget* m_menu = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_connect = nullptr;
    QLabel* m_background = nullptr;
    QToolButton* m_exit = nullptr;
    QToolButton* m_minimise = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_selectIme = nullptr;
    QMenu* m_refreshMenu = nullptr;
    QMenu* m_imeMenu = nullptr;
    QPixmap m_backgroundPicture;
    QString m_messageID;
    bool m_shown = false;
    LoginStep m_login;
    ModalStep m_modal;
};

} // namespace pellora
