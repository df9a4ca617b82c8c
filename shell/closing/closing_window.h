#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"

#include <QHash>
#include <QMessageBox>

namespace pellora {

class BlockingBills;

/// The window of a closing, a shop's day or the books' month. Shown, it needs the server, lets the closing's own
/// checks refuse, asks the user and then the server to close. While bills hold the closing up the window stays open
/// and lists them, a double-click opening each in its own program; otherwise it closes itself once the event loop
/// comes round.
class TfrmClosing : public TfrmBasic {
    Q_OBJECT

public:
    /// What the window says: its title, the message over the bills that hold it up, how the question is asked, the
    /// start of the notice of a closing that did not go through, and the notice of one that did.
    struct Texts {
        QString title;
        QString blocked;
        QMessageBox::Icon questionIcon = QMessageBox::Question;
        QString failed;
        QString done;
    };

    /// `programs` gives the program that opens a bill of each code of the procedure's rows.
    TfrmClosing(Texts texts, QHash<QString, QString> programs, QWidget* owner = nullptr);

    /// Asks the server to close. True once nothing holds it up. Open bills fill the grid; a call that failed, or gave
    /// no answer, tells the user why. Either way nothing is closed.
    bool RunClosing();

    void FormShow();
    void GridDBClick(int row);
    /// Closes the window, once the event loop comes round: a window being shown cannot close yet.
    void WMMYMSG();

    BlockingBills& Bills() const { return *m_bills; }

protected:
    /// The call of the closing's procedure, its values quoted.
    virtual QString ClosingCall() = 0;
    /// What the user is asked before the server is.
    virtual QString Question() = 0;
    /// Whether the closing may be asked for at all; tells the user when not. Any closing may, unless it says.
    virtual bool MayClose() { return true; }
    /// After a closing that went through, before the window closes.
    virtual void Closed() {}

    void showEvent(QShowEvent* event) override;

private:
    /// Closes the window by a queued call to WMMYMSG().
    void PostClose();

    Texts m_texts;
    BlockingBills* m_bills = nullptr;
    DataSet m_blocking;
    bool m_shown = false;
};

} // namespace pellora
