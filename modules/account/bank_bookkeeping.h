#pragma once

#include "shell/bill/audited_document.h"

namespace pellora::account {

/// A bank transfer "I01": money moved out of one of the tenant's accounts into another. It is one record without
/// lines, numbered as a bill is ("AB-" + the installation's client number + the day + a serial) and stored as a table
/// window stores its row, with the status button of the bills: an open transfer is audited, an audited one taken
/// back while its date is in the open period, and one that the server has taken further closed.
class TfrmTacBankBookkeeping : public TfrmAuditedDocument {
    Q_OBJECT

public:
    explicit TfrmTacBankBookkeeping(QWidget* owner = nullptr);
    ~TfrmTacBankBookkeeping() override;

    /// After the inherited one: the number and the date as the title of the record.
    void FormCreate() override;
    void Init() override;
    /// After the inherited one: today and the user's organisation.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// Refuses an amount that is no number; then the inherited save.
    void Save() override;
};

} // namespace pellora::account
