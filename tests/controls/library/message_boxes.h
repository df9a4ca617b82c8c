#pragma once

// Answers the message boxes that code under test shows modally, and keeps what they said.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace pellora {

struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

/// While it lives, every message box that opens modally is recorded and then answered, by default with its default
/// button.
class MessageBoxAnswerer {
public:
    using Answer = std::function<void(QMessageBox&)>;

    explicit MessageBoxAnswerer(Answer answer = [](QMessageBox& box) { box.defaultButton()->click(); })
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is being answered may still be open when the timer comes round again.
            if (!box || box->property(kAnswered).toBool())
                return;
            box->setProperty(kAnswered, true);
            ShownMessage shown{box->windowTitle(), box->text(), box->icon(), {}};
            for (const QAbstractButton* button : box->buttons())
                shown.buttons << button->text();
            m_shown << shown;
            m_answer(*box);
        });
        m_timer.start();
    }

    const QList<ShownMessage>& Shown() const { return m_shown; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const ShownMessage& shown : m_shown)
            texts << shown.text;
        return texts;
    }

private:
    Answer m_answer;
    QTimer m_timer;
    QList<ShownMessage> m_shown;
    static constexpr char kAnswered[] = "answered";
};

} // namespace pellora
