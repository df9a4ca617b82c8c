#include "tests/support/driver/driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <unistd.h>

namespace pellora::testing {
namespace {

/// A class's name without its namespace, as the product names its windows.
QString ShortClassName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(':') + 1);
}

/// Popup menus, tool tips and the like are no windows that a user acts in.
bool IsWindowOfItsOwn(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

/// A button's text as a user reads it: without "&" and without a shortcut in brackets, "是(&Y)" is "是".
QString ReadableText(QString text)
{
    static const QRegularExpression shortcut(R"(\(&.\)$)");
    text.remove(shortcut);
    text.remove('&');
    return text.trimmed();
}

/// The class and those it derives from, nearest first, each without its namespace.
QStringList ClassChain(const QObject* object)
{
    QStringList chain;
    for (const QMetaObject* meta = object->metaObject(); meta != nullptr; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        chain << name.mid(name.lastIndexOf(':') + 1);
    }
    return chain;
}

QString StepText(const DriverStep& step)
{
    return (QStringList{step.verb} + step.words).join(' ');
}

/// What a widget shows as its text, whatever its kind.
QString WidgetText(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    for (const char* property : {"text", "caption", "Caption", "title"}) {
        const QVariant value = widget->property(property);
        if (value.canConvert<QString>() && !value.toString().isEmpty())
            return value.toString();
    }
    // A panel that shows its caption through labels of its own.
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (label->isVisibleTo(widget) && !label->text().isEmpty())
            texts << label->text();
    return texts.join('\n');
}

/// A cell of a grid as the grid numbers it: its columns from 1 are the model's from 0, and so are its rows. The row is
/// a number, or the text that the cell shows.
QModelIndex CellIndex(const QTableView& grid, int col, const QString& row)
{
    const QAbstractItemModel& model = *grid.model();
    bool number = false;
    const int index = row.toInt(&number);
    if (number)
        return model.index(index - 1, col - 1);
    for (int each = 0; each < model.rowCount(); ++each)
        if (model.index(each, col - 1).data().toString().trimmed() == row)
            return model.index(each, col - 1);
    return {};
}

} // namespace

Driver::Driver(const QString& scriptPath, const QString& logPath) : m_log(logPath)
{
    // The processes of one test share the log: the n-th start with this script takes the steps of its run n.
    int run = 1;
    for (const QJsonObject& start : DriverLog::Read(logPath).Of("start"))
        run += start["script"].toString() == scriptPath ? 1 : 0;
    if (!m_log.open(QIODevice::Append | QIODevice::Unbuffered))
        qFatal("the driver cannot write its log %s", qPrintable(logPath));
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly))
        qFatal("the driver cannot read its script %s", qPrintable(scriptPath));
    m_steps = ParseDriverScript(QString::fromUtf8(script.readAll()), run);
    Log("start", {{"run", run},
                  {"script", scriptPath},
                  {"program", QCoreApplication::applicationFilePath()},
                  {"steps", m_steps.size()},
                  {"imModule", qEnvironmentVariable("QT_IM_MODULE")}});

    qApp->installEventFilter(this);
    m_stepClock.start();
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &Driver::Poll);
    m_timer.start();
}

Driver::~Driver()
{
    if (m_next >= m_steps.size() && !m_done)
        Log("done");
    Log("exit");
}

void Driver::Log(const QString& event, QJsonObject entry)
{
    entry["event"] = event;
    entry["pid"] = qint64(::getpid());
    entry["ms"] = QDateTime::currentMSecsSinceEpoch();
    // One write a line, so that the lines of two processes never mix.
    m_log.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

bool Driver::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && IsWindowOfItsOwn(widget))
        WindowShown(widget);
    // The splash window repaints itself at once with each message, while the program is too busy for a timer.
    if (QWidget* window = widget->window(); ShortClassName(window) == "TfrmSplash")
        SplashChanged(window);
    return false;
}

void Driver::WindowShown(QWidget* window)
{
    m_windows.removeAll(nullptr);
    m_windows.removeAll(window);
    m_windows << window;
    Log("window",
        {{"class", ShortClassName(window)}, {"title", window->windowTitle()}, {"name", window->objectName()}});
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        QJsonArray buttons;
        for (QAbstractButton* button : box->buttons())
            buttons << ReadableText(button->text());
        Log("message", {{"text", box->text()}, {"title", box->windowTitle()}, {"buttons", buttons}});
    }
}

void Driver::SplashChanged(QWidget* splash)
{
    auto* line = splash->findChild<QLabel*>("lblMsg");
    if (!line)
        return;
    QString& last = m_splashTexts[splash];
    if (line->text() == last)
        return;
    last = line->text();
    Log("splash", {{"text", last}});
}

QWidget* Driver::Front() const
{
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

QWidget* Driver::Find(const QString& objectName) const
{
    if (objectName == kFocused)
        return QApplication::focusWidget();
    QList<QWidget*> windows;
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it)
        if (*it && (*it)->isVisible())
            windows << *it;
    for (QWidget* window : windows) {
        if (window->objectName() == objectName)
            return window;
        for (QWidget* widget : window->findChildren<QWidget*>(objectName))
            if (widget->isVisible())
                return widget;
    }
    return nullptr;
}

QWidget* Driver::FindWindow(const QString& classOrTitle) const
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && IsWindowOfItsOwn(window) &&
            (ShortClassName(window) == classOrTitle || window->windowTitle() == classOrTitle))
            return window;
    return nullptr;
}

QAbstractItemView* Driver::FindView(const QString& objectName) const
{
    return qobject_cast<QAbstractItemView*>(Find(objectName));
}

QAbstractButton* Driver::FindButton(const QString& objectName, const QString& buttonText) const
{
    QWidget* widget = Find(objectName);
    if (widget == nullptr)
        return nullptr;
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && ReadableText(button->text()) == buttonText)
            return button;
    return nullptr;
}

void Driver::Poll()
{
    if (m_acting)
        return;
    if (m_next >= m_steps.size()) {
        if (!m_done)
            Log("done");
        m_done = true;
        return;
    }
    const DriverStep step = m_steps[m_next];
    if (!Ready(step)) {
        if (m_stepClock.elapsed() > m_limit.count())
            GiveUp("out of time");
        return;
    }
    // The step counts as taken before it acts: an action that opens a modal window runs that window's loop, in which
    // the next steps go on. It acts from an event of its own, since a timer does not fire again while its handler
    // is still running.
    ++m_next;
    m_acting = true;
    Log("step", {{"step", StepText(step)}});
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            m_acting = false;
            m_stepClock.restart();
            Act(step);
        },
        Qt::QueuedConnection);
}

bool Driver::Ready(const DriverStep& step)
{
    const QString& verb = step.verb;
    if (verb == "wait")
        return FindWindow(step.Word(0)) != nullptr;
    if (verb == "gone")
        return FindWindow(step.Word(0)) == nullptr;
    if (verb == "front") {
        // "!TfrmMain": any window but that one.
        QWidget* front = Front();
        const QString wanted = step.Word(0);
        return front &&
               (wanted.startsWith('!') ? ShortClassName(front) != wanted.mid(1) : ShortClassName(front) == wanted);
    }
    if (verb == "type" || verb == "key") {
        // Keys go to the widget with the focus, which only an active window has: a window that a closed dialog left
        // inactive is activated first, as the desktop would activate it.
        if (step.Word(0) == kFocused && QApplication::focusWidget() == nullptr) {
            Activated(Front());
            return false;
        }
        QWidget* widget = Find(step.Word(0));
        return widget && widget->isEnabled() && Activated(widget->window());
    }
    if (verb == "click" || verb == "text") {
        QWidget* widget = Find(step.Word(0));
        return widget && (verb == "text" || widget->isEnabled());
    }
    if (verb == "select" || verb == "select-tip" || verb == "tree")
        return FindView(step.Word(0)) != nullptr;
    if (verb == "cells")
        return qobject_cast<QTableView*>(Find(step.Word(0))) != nullptr;
    if (verb == "cell" || verb == "double-cell") {
        // A column that the grid hides, or a row that it does not hold yet, cannot be clicked.
        auto* grid = qobject_cast<QTableView*>(Find(step.Word(0)));
        const QModelIndex cell = grid ? CellIndex(*grid, step.Word(1).toInt(), step.Word(2)) : QModelIndex();
        return cell.isValid() && !grid->isColumnHidden(cell.column()) && grid->columnWidth(cell.column()) > 0;
    }
    if (verb == "click-text")
        return FindButton(step.Word(0), step.Word(1)) != nullptr;
    if (verb == "click-if") {
        QWidget* front = Front();
        if (!front || !ClassChain(front).contains(step.Word(0)))
            return front != nullptr;
        QWidget* widget = Find(step.Word(1));
        return widget && widget->isEnabled();
    }
    if (verb == "answer")
        return qobject_cast<QMessageBox*>(Front()) != nullptr;
    if (verb == "shot" && !step.Word(1).isEmpty())
        return Find(step.Word(1)) != nullptr;
    if (verb == "close" || verb == "title" || verb == "captions" || verb == "shot")
        return Front() != nullptr;
    if (verb == "await-file")
        return QFileInfo::exists(step.Word(0));
    if (verb == "mark" || verb == "limit")
        return true;
    GiveUp("unknown step");
}

void Driver::Act(const DriverStep& step)
{
    const QString& verb = step.verb;
    if (verb == "type") {
        Type(Find(step.Word(0)), step.Word(1));
    } else if (verb == "key") {
        const QKeyCombination key = QKeySequence::fromString(step.Word(1))[0];
        QWidget* widget = Find(step.Word(0));
        Focus(widget);
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
    } else if (verb == "click") {
        QWidget* widget = Find(step.Word(0));
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    } else if (verb == "cell" || verb == "double-cell") {
        auto* grid = qobject_cast<QTableView*>(Find(step.Word(0)));
        const QModelIndex cell = CellIndex(*grid, step.Word(1).toInt(), step.Word(2));
        // A click into a window that is not active, such as the one that a closed dialog leaves, activates it.
        grid->window()->activateWindow();
        grid->scrollTo(cell);
        const QPoint at = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (verb == "double-cell")
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else if (verb == "click-text") {
        QAbstractButton* button = FindButton(step.Word(0), step.Word(1));
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    } else if (verb == "click-if") {
        if (ClassChain(Front()).contains(step.Word(0))) {
            QWidget* widget = Find(step.Word(1));
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        }
    } else if (verb == "select") {
        SelectInTree(FindView(step.Word(0)), step.Word(1), Qt::DisplayRole);
    } else if (verb == "select-tip") {
        SelectInTree(FindView(step.Word(0)), step.Word(1), Qt::ToolTipRole);
    } else if (verb == "answer") {
        AnswerMessage(step.Word(0));
    } else if (verb == "close") {
        Front()->close();
    } else if (verb == "tree") {
        DumpTree(step.Word(0));
    } else if (verb == "text") {
        DumpText(step.Word(0));
    } else if (verb == "cells") {
        DumpCells(step.Word(0));
    } else if (verb == "title") {
        Log("title", {{"class", ShortClassName(Front())}, {"title", Front()->windowTitle()}});
    } else if (verb == "captions") {
        DumpCaptions();
    } else if (verb == "shot") {
        Shot(step.Word(0), step.Word(1));
    } else if (verb == "mark") {
        Log("mark", {{"text", step.Word(0)}});
    } else if (verb == "limit") {
        m_limit = std::chrono::milliseconds(step.Word(0).toLongLong());
    }
}

void Driver::GiveUp(const QString& why)
{
    const QString step = m_next < m_steps.size() ? StepText(m_steps[m_next]) : QString();
    QWidget* front = Front();
    Log("timeout", {{"step", step},
                    {"why", why},
                    {"front", front ? ShortClassName(front) + " " + front->windowTitle() : QString()}});
    if (front)
        front->grab().save(m_log.fileName() + QString(".%1.png").arg(::getpid()));
    m_log.close();
    // No modal loop is left to end it: the program stops here, as a test must not wait for it.
    ::_exit(3);
}

bool Driver::Activated(QWidget* window) const
{
    if (window == nullptr)
        return false;
    if (window == QApplication::activeWindow() || window == QApplication::activePopupWidget())
        return true;
    window->activateWindow();
    return false;
}

void Driver::Focus(QWidget* widget)
{
    // As a user tabs to the widget before typing: handlers that act on keys may ask which widget has the focus.
    if (widget->hasFocus())
        return;
    widget->window()->activateWindow();
    widget->setFocus(Qt::TabFocusReason);
}

void Driver::Type(QWidget* widget, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        widget = combo->lineEdit();
    Focus(widget);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(widget, Qt::Key_Delete);
        return;
    }
    for (const QChar c : text) {
        // QTest types Latin-1 only; any other character comes as a key event that carries it, as an input method's
        // committed text would.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Driver::SelectInTree(QAbstractItemView* view, const QString& text, int role)
{
    auto* tree = qobject_cast<QTreeView*>(view);
    Focus(view);
    QTest::keyClick(view, Qt::Key_Home);
    // A bound on the presses: a menu is some hundreds of items.
    for (int press = 0; press < 5000; ++press) {
        const QModelIndex current = view->currentIndex();
        if (current.data(role).toString() == text)
            return;
        if (tree && view->model()->hasChildren(current) && !tree->isExpanded(current))
            QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Down);
        if (view->currentIndex() == current)
            break;
    }
    GiveUp("no item " + text);
}

void Driver::AnswerMessage(const QString& buttonText)
{
    auto* box = qobject_cast<QMessageBox*>(Front());
    static const QHash<QString, QMessageBox::StandardButton> kStandard = {
        {"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}, {"OK", QMessageBox::Ok}, {"Cancel", QMessageBox::Cancel}};
    QAbstractButton* chosen = kStandard.contains(buttonText) ? box->button(kStandard[buttonText]) : nullptr;
    // "*": whatever the box offers first, for a notice whose one button is all there is to press.
    if (buttonText == "*")
        chosen = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
    for (QAbstractButton* button : box->buttons())
        if (!chosen && ReadableText(button->text()) == buttonText)
            chosen = button;
    if (!chosen)
        GiveUp("no button " + buttonText + " in \"" + box->text() + "\"");
    QTest::mouseClick(chosen, Qt::LeftButton, Qt::NoModifier, chosen->rect().center());
}

void Driver::DumpTree(const QString& objectName)
{
    QAbstractItemView* view = FindView(objectName);
    QAbstractItemModel* model = view->model();
    QJsonArray items;
    const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            items << QString(qsizetype{depth} * 2, ' ') + index.data().toString();
            walk(index, depth + 1);
        }
    };
    walk({}, 0);
    Log("tree", {{"name", objectName}, {"items", items}});
}

void Driver::DumpText(const QString& objectName)
{
    Log("text", {{"name", objectName}, {"text", WidgetText(Find(objectName))}});
}

void Driver::DumpCells(const QString& gridName)
{
    // The grid's columns from 1 are its model's from 0; column 0 is the vertical header.
    const QAbstractItemModel* model = qobject_cast<QTableView*>(Find(gridName))->model();
    QJsonArray rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QJsonArray cells{model->headerData(row, Qt::Vertical).toString()};
        for (int col = 0; col < model->columnCount(); ++col)
            cells << model->index(row, col).data().toString();
        rows << cells;
    }
    Log("cells", {{"name", gridName}, {"rows", rows}});
}

void Driver::DumpCaptions()
{
    QWidget* window = Front();
    QJsonArray fields;
    QJsonArray panels;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QJsonObject caption{
            {"name", label->objectName()}, {"text", label->text()}, {"visible", label->isVisibleTo(window)}};
        if (label->objectName().startsWith("dsc", Qt::CaseInsensitive))
            fields << caption;
        else if (label->objectName().startsWith("pnl", Qt::CaseInsensitive))
            panels << caption;
    }
    // The grid's columns from 1 are its model's from 0; column 0, the row numbers, has no title.
    QJsonArray columns;
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        if (ShortClassName(grid) != "TqxGrid" || !grid->isVisibleTo(window))
            continue;
        for (int section = 0; section < grid->model()->columnCount(); ++section)
            if (!grid->isColumnHidden(section) && grid->columnWidth(section) > 0)
                columns << QJsonObject{{"grid", grid->objectName()},
                                       {"column", section + 1},
                                       {"title", grid->model()->headerData(section, Qt::Horizontal).toString()}};
    }
    Log("captions", {{"class", ShortClassName(window)},
                     {"bases", QJsonArray::fromStringList(ClassChain(window).mid(1))},
                     {"title", window->windowTitle()},
                     {"fields", fields},
                     {"panels", panels},
                     {"columns", columns}});
}

void Driver::Shot(const QString& path, const QString& objectName)
{
    QDir().mkpath(QFileInfo(path).path());
    QWidget* widget = objectName.isEmpty() ? Front() : Find(objectName);
    const bool saved = widget->grab().save(path);
    Log("shot", {{"path", path}, {"class", ShortClassName(widget)}, {"name", widget->objectName()}, {"saved", saved}});
}

} // namespace pellora::testing
