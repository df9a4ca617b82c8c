#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"

namespace pellora {
class BlockingBills;
}

namespace pellora::retail {

/// A shop's daily closing: once the user has confirmed, the server is asked whether any retail return or cash
/// document of the user's organisation is still to be audited. While some are, the window stays open and lists them;
/// a double-click opens each in its own program.
class TfrmSPrtChainsDaily : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmSPrtChainsDaily(QWidget* owner = nullptr);

    /// Asks the server to close the day. True once nothing holds it up; open bills fill the grid, and a call that
    /// failed, or gave no answer, tells the user why. Either way the day stays open.
    bool CloseDay();

    void FormShow();
    void GridDBClick(int row);
    /// Closes the window, once the event loop comes round: a window being shown cannot close yet.
    void WMMYMSG();

    BlockingBills& Bills() const { return *m_bills; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Closes the window by a queued call to WMMYMSG().
    void PostClose();

    BlockingBills* m_bills = nullptr;
    DataSet m_blocking;
    bool m_shown = false;
};

} // namespace pellora::retail
