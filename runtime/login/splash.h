#pragma once

#include "runtime/forms/basic.h"

class QLabel;

namespace pellora {

/// The borderless picture that shows how far the client has come while it connects, refreshes its cache, loads its
/// modules or downloads program files. Its callers keep the thread busy, so each message is drawn at once.
class TfrmSplash : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* owner = nullptr);

    /// Shows the text on the message line, cut at the line's width, and draws the window before returning.
    void SetMsg(const QString& message);
    const QString& Msg() const { return m_message; }

    QLabel& imgBK() const { return *m_background; }
    QLabel& lblMsg() const { return *m_messageLine; }

private:
    QString m_message;
    QLabel* m_background;
    QLabel* m_messageLine;
};

} // namespace pellora
