#pragma once

#include "shell/document/document.h"

namespace pellora {

/// The supplier types: a table window that is nothing but its description.
DocumentSpec SupplierTypes();

/// The supplier types' window: their description, with the list's code column as wide as the type numbers need.
class TfrmTprSupplierTypes : public TfrmSpecDocument {
    Q_OBJECT

public:
    explicit TfrmTprSupplierTypes(QWidget* owner = nullptr);
    void Init() override;
};

/// The suppliers whom the purchase bills and the payments look up. What is owed to a supplier is typed as the opening
/// balance before the system is put into use, and is the server's from then on, so the field goes once it is.
class TfrmTprSuppliers : public TfrmDocument {
    Q_OBJECT

public:
    using TfrmDocument::TfrmDocument;
    void Init() override;

protected:
    void FormShow() override;
};

} // namespace pellora
