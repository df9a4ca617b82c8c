#pragma once

#include "shell/bill/status_button.h"
#include "shell/document/document.h"

namespace pellora::account {

/// A bank transfer "I01": money moved out of one of the tenant's accounts into another. It is one record without
/// lines, numbered as a bill is ("AB-" + the installation's client number + the day + a serial) and stored as a table
/// window stores its row, with the status button of the bills: an open transfer is audited, an audited one taken
/// back while its date is in the open period, and one that the server has taken further closed.
class TfrmTacBankBookkeeping : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmTacBankBookkeeping(QWidget* owner = nullptr);
    ~TfrmTacBankBookkeeping() override;

    /// After the inherited one: the number and the date as the title of the record.
    void FormCreate() override;
    void Init() override;
    /// After the inherited one: the number, today, the user's organisation and employee, and status "U".
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// Refuses an amount that is no number; then the inherited save, after which the installation remembers the
    /// number for the next ones while the server is silent.
    void Save() override;
    /// After the inherited one: the status button and the stamps.
    void FillText() override;

    /// The status button: audit, undo audit or close, by the record's status.
    virtual void spbConfirmClick();

    QToolButton* spbConfirm() const { return m_status.Button(); }
    QLabel* imgChecked() const { return m_status.Checked(); }
    QLabel* imgFinished() const { return m_status.Finished(); }

protected:
    void FormResize() override;
    /// F12 presses the status button while it shows.
    void FormKeyDown(QKeyEvent& key) override;

private:
    StatusButton m_status;
};

} // namespace pellora::account
