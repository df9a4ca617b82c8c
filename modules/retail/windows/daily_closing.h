#pragma once

#include "shell/closing/closing_window.h"

namespace pellora::retail {

/// A shop's daily closing: once the user has confirmed, the server is asked whether any retail return or cash
/// document of the user's organisation is still to be audited. While some are, the window stays open and lists them;
/// a double-click opens each in its own program.
class TfrmSPrtChainsDaily : public TfrmClosing {
    Q_OBJECT

public:
    explicit TfrmSPrtChainsDaily(QWidget* owner = nullptr);

protected:
    QString ClosingCall() override;
    QString Question() override;
};

} // namespace pellora::retail
