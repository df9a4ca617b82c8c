#pragma once

#include "shell/document/document.h"

namespace pellora {

/// The customer types, whose discount a new customer of the type starts with.
DocumentSpec CustomerTypes();

/// The customer types' window: their description, with the list's code column as wide as the type numbers need.
class TfrmTslCustomerTypes : public TfrmSpecDocument {
    Q_OBJECT

public:
    explicit TfrmTslCustomerTypes(QWidget* owner = nullptr);
    void Init() override;
};

/// The wholesale customers: their discount, credit limit and prepayment balance, which the sale bills check. The credit
/// limit and the prepayment balance are typed as opening balances before the system is put into use, and are kept by
/// the bills from then on.
class TfrmTslCustomers : public TfrmDocument {
    Q_OBJECT

public:
    using TfrmDocument::TfrmDocument;
    void Init() override;
    /// A type chosen from its list brings its discount, which the user may still change.
    void AfterSetData(QObject& sender) override;

protected:
    void FormShow() override;
};

} // namespace pellora
