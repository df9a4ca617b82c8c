#pragma once

#include "shell/bill/status_button.h"
#include "shell/document/document.h"

namespace pellora {

/// A document without lines that is numbered and audited as a bill is, such as a cashier's float or a bank transfer:
/// one header, stored as a table window stores its row, numbered as a bill of its code (the code, the installation's
/// client number, the day and a serial), with the status button of the bills and its stamps: an open document is
/// audited, an audited one taken back, and one that the server has taken further closed. The module describes its
/// fields and columns in Init(), and places the number and the date as the title in FormCreate().
class TfrmAuditedDocument : public TfrmDocument {
    Q_OBJECT

public:
    /// The document keeps its number in `codeField`, numbered under `billCode`.
    TfrmAuditedDocument(QString codeField, QString billCode, QWidget* owner);
    ~TfrmAuditedDocument() override;

    /// After the inherited one: the next number, the user's employee as operator, and status "U".
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// The inherited save; then the installation remembers the number, for the next ones while the server is silent.
    void Save() override;
    /// After the inherited one: the status button and the stamps.
    void FillText() override;

    /// The status button: audit, undo audit or close, by the document's status.
    virtual void spbConfirmClick();

    QToolButton* spbConfirm() const { return m_status.Button(); }
    QLabel* imgChecked() const { return m_status.Checked(); }
    QLabel* imgFinished() const { return m_status.Finished(); }

protected:
    /// The status button follows the table window's buttons; the stamps stand in the frame's lower right corner.
    void FormResize() override;
    /// F12 presses the status button while it shows.
    void FormKeyDown(QKeyEvent& key) override;

private:
    QString m_codeField;
    QString m_billCode;
    StatusButton m_status;
};

} // namespace pellora
