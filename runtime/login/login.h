#pragma once

#include "runtime/forms/basic.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pellora {

/// Takes the user name, password, tenant and server, checks the user against the cached users, records the login on
/// the server when it answers, and tells start-up or the main window's change of user whether to go on.
///
/// Made like every window: constructed, then FormCreate(); the opener hands it the cache before showing it modally
/// and reads ResultOK() afterwards. Between tries it keeps what was typed; OK connects again and changes the tenant
/// only when those fields changed.
class TfrmLogin : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmLogin(QWidget* owner = nullptr);

    /// Replaces the logo with the picture that "Client.ini" [Login] Image names in "Image\" beside the program.
    void FormCreate() override;

    /// Whether the dialog ended with a successful login.
    bool ResultOK() const { return m_resultOK; }
    void SetResultOK(bool resultOK) { m_resultOK = resultOK; }

    QLabel& imgLOGO() const { return *m_logo; }
    QLineEdit& edtUserName() const { return *m_userName; }
    QLineEdit& edtPassWord() const { return *m_password; }
    QComboBox& cboAspID() const { return *m_aspID; }
    QLineEdit& edtServer() const { return *m_server; }
    QPushButton& btbOk() const { return *m_ok; }
    QPushButton& btbCancel() const { return *m_cancel; }

protected:
    /// Fills the fields from "Client.ini" [Login] and the tenants the server offers, and puts the focus on the user.
    virtual void FormShow();
    /// Enter in the last field, the server, is OK; elsewhere it moves on as in every window.
    void FormKeyDown(QKeyEvent& key) override;
    void btbOkClick();
    void btbCancelClick();

    void showEvent(QShowEvent* event) override;

private:
    QString ProgramFolder() const;
    /// Changes the tenant behind its own splash window; refuses the OK when the cache refuses the change.
    void ChangeTenant(const QString& aspID);
    /// Marks a failed try on the row of the user that was typed, when there is one.
    void RecordFailure(const QString& userName);
    void RecordSuccess();

    bool m_resultOK = false;
    QLabel* m_logo;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QComboBox* m_aspID;
    QLineEdit* m_server;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace pellora
