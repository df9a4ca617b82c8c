#pragma once

#include "shell/document/document.h"

namespace pellora::basis {

/// The tenant's bank accounts. An account's balance is typed in only as the opening balance, before the system is
/// switched on; afterwards the bookings keep it, and the window no longer shows it.
class TfrmTbsBankAccounts : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmTbsBankAccounts(QWidget* owner = nullptr);

    void Init() override;

protected:
    void FormShow() override;
};

} // namespace pellora::basis
