#pragma once

#include "shell/document/document.h"

class QLabel;

namespace pellora {

/// The operator's register of its tenants. A tenant is typed in with its id, which names its database, and the
/// password of its administrator; approving it ("审核F12") makes its database on the server. An approved tenant is
/// neither changed nor deleted until the approval is undone; deleting one also clears whatever the server holds of it.
class TfrmTsrASPCustomers : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmTsrASPCustomers(QWidget* owner = nullptr);
    ~TfrmTsrASPCustomers() override;

    /// The approve button beside the editing ones, and the password hidden.
    void FormCreate() override;
    void Init() override;
    /// The id of a new tenant is typed in; the tenant starts open.
    void Insert() override;
    /// Refused for an approved tenant; the id stays as it is.
    void Edit() override;
    /// Refuses a new id that the register holds already.
    void Save() override;
    /// Refused for an approved tenant and for the one in use. Once the register no longer holds the tenant, the
    /// server clears its data; a failure of that is told.
    void Delete() override;
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// The approve button and the approved mark follow the tenant's status.
    void FillText() override;

    /// Approves an open tenant, or opens an approved one again, and stores that at once.
    void Confirm();
    using TfrmDocument::Confirm;

    QToolButton* spbConfirm() const { return m_confirm; }

protected:
    /// Lists the operator's tenants.
    void FormShow() override;
    void FormResize() override;
    /// F12 approves.
    void FormKeyDown(QKeyEvent& key) override;

private:
    bool Approved();
    void SetIdEditable(bool editable);

    QToolButton* m_confirm = nullptr;
    QLabel* m_checked = nullptr;
};

} // namespace pellora
