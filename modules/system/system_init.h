#pragma once

#include "runtime/forms/basic.h"

#include "platform/values/timestamp.h"

#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace pellora {

class DataSet;

/// Where a tenant sets up its system: the switches of its configuration that the whole client reads, the closing day
/// of its accounting month, the programs for the opening data, and at last "启用系统", after which bills may be
/// entered and the opening-data programs leave this window. The window keeps what the user chooses to itself until
/// it closes; then, when the user wants it saved, the tenant's configuration row takes it and goes to the server.
class TfrmSystemInit : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmSystemInit(QWidget* owner = nullptr);
    ~TfrmSystemInit() override;

    void FormCreate() override;

    /// The status line for the system's state and the moment it was switched on.
    void SetStarted(bool started);
    void SetDateStart(const std::optional<Timestamp>& moment);
    /// Whether anything differs from the stored configuration.
    bool Modified() const;

    QCheckBox* Switch(const QString& name) const;
    QLabel& StatusLine() const { return *m_status; }
    QPushButton& spbStart() const { return *m_start; }

    // The handlers, by the names that the window's controls are bound to.

    void FormShow();
    /// Asks whether to save what was changed. A save that the server refuses keeps the window open.
    bool FormClose();
    /// "启用系统": the system is switched on when the window is saved.
    void spbStartClick();
    /// The spin edit is for "用户自定义" only.
    void RadioButton1Click();
    /// Opens the set-up program of the button, through the main window's factory.
    void SpeedButton7Click(const QString& programName);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    /// Escape closes the window, as its close button does.
    void FormKeyDown(QKeyEvent& key) override;

private:
    struct SwitchBox {
        QString field;
        QCheckBox* box = nullptr;
    };

    void BuildWindow();
    QWidget* BuildParameters();
    QWidget* BuildSetUpPage(const QString& tab);
    /// The tenant's configuration row, standing on it; null when there is none.
    DataSet* ConfigurationRow();
    /// The closing day as it would be stored: 0 for the month's last day.
    int ClosingDay() const;
    /// Hides what is for setting up only once the system is on.
    void ShowEnabled(bool enabled);
    /// Writes the window into the configuration row and sends it. Refuses offline, and when the server does.
    void Save();

    QTabWidget* m_pages = nullptr;
    std::vector<SwitchBox> m_switches;
    QGroupBox* m_closingDay = nullptr;
    QRadioButton* m_monthEnd = nullptr;
    QRadioButton* m_ownDay = nullptr;
    QSpinBox* m_day = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_start = nullptr;

    bool m_enabled = false;
    std::optional<Timestamp> m_dateEnabled;
    /// What the window showed from the row, to tell whether anything changed.
    bool m_storedEnabled = false;
    std::vector<bool> m_storedSwitches;
    int m_storedClosingDay = 0;
    bool m_shown = false;
    bool m_loaded = false;
};

} // namespace pellora
