// The field editors that a window's placeholder labels become: what each label describes, the controls made from it,
// what may be typed, the lookup fields' codes, names and keys, the captions and tab order, and the pop-up editors.

#include "controls/editors/list_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/radio_group.h"
#include "controls/editors/tree_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "runtime/forms/basic.h"
#include "runtime/forms/class_registry.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/runtime/forms/forms_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace pellora {

/// A window that records its hooks; its class is not a report's.
class TfrmFieldsWindow : public TfrmBasic {
    Q_OBJECT

public:
    using TfrmBasic::TfrmBasic;
    // Runs the base hook first, records the call, and only then may refuse. A refused field
    // therefore still leaves its "before:" entry, while the exception stops the pop-up from being
    // made.
    void BeforeGetData(const TFieldInfo& info) override
    {
        TfrmBasic::BeforeGetData(info);
        hooks << "before:" + info.FieldName;
        if (info.FieldName == refused)
            throw SilentAbort();
    }
    // The sender is recorded by its class name with the namespace, so a lookup list that writes
    // back appears as "after:pellora::TqxLookUpList".
    void AfterSetData(QObject& sender) override
    {
        TfrmBasic::AfterSetData(sender);
        hooks << QString("after:") + sender.metaObject()->className();
    }
    // This hook and the next one replace the base versions without calling them. The prefixes
    // "exit:" and "enter:" are what the focus tests compare.
    void EditExist(const TFieldInfo& info) override { hooks << "exit:" + info.FieldName; }
    void EditEnter(const TFieldInfo& info) override { hooks << "enter:" + info.FieldName; }

    // One list for the four hooks, in the order they were called, so a test can check that one
    // field is left before the next is entered.
    QStringList hooks;
    // The field whose pop-up is refused. It is compared exactly, case included, with the FieldName
    // that the window passes.
    QString refused;
};

/// The maintenance window of the customers that a lookup list's edit button opens: it tells what it was given, and
/// closes as soon as it is shown.
class TfrmTslCustomers : public TfrmBasic {
    Q_OBJECT

public:
    using TfrmBasic::TfrmBasic;

    // A copy of what the window was given, taken while it is shown. The window itself is already
    // freed when the test reads these values.
    struct Opened {
        QString programName;
        QString caption;
        TfrmCache* cache;
        bool modal;
    };
    // Static because the test never holds the window that the edit button creates. It outlives a
    // single test, so a test clears it before counting.
    static inline QList<Opened> opened;

protected:
    void showEvent(QShowEvent* event) override
    {
        TfrmBasic::showEvent(event);
        opened.push_back({ProgramName(), windowTitle(), Cache(), isModal()});
        // Queued, so the window closes from the event loop after the show has finished. Rejecting
        // inside the show event would hide the window before a modal loop started after the show
        // could notice, and that loop would then have nothing to end it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
};

/// The report base, as far as the field editors tell it apart.
class TfrmQuery : public TfrmBasic {
    Q_OBJECT

public:
    using TfrmBasic::TfrmBasic;
};

/// A report window, whose immediate parent is the report base.
class TfrmSomeReport : public TfrmQuery {
    Q_OBJECT

public:
    using TfrmQuery::TfrmQuery;
};

namespace {

// A lookup's hint names, between colons, the table, its key field, its code field and its name
// field. A fifth part, as in the orgID field below, gives the kind.
constexpr char kCustomers[] = "TslCustomers:customerID:customerNo:customerNameBrief";

// Builds windows from field descriptions over the fixture's cache. The tests reach the resulting
// controls by object name, a prefix followed by the field name: "edt" for the edit box, "spb" for
// its button, "lbl" for the placeholder and "dsc" for the caption.
class FieldsTest : public FormsTest {
protected:
    /// A window with one field of every kind, built from its description.
    template <typename Window = TfrmFieldsWindow>
    std::unique_ptr<Window> MakeWindow()
    {
        // Each entry gives the field name, tag, hint, mark, place in the tab order and rectangle.
        // The columns start at x 90 and x 340, which leaves room on the left of each editor for
        // its caption. The last entry has a tag that stands for no kind of editor, so a test can
        // check that nothing is made from it.
        return MakeWindow<Window>(std::vector<FieldSpec>{
            {"billNo", kTagText, {}, FieldMark::Ordinary, 0, {90, 10, 150, 16}},
            {"customerID", kTagLookUp, kCustomers, FieldMark::Required, 1, {90, 40, 150, 16}},
            {"orgID",
             kTagLookUpOther,
             "TbsOrganizations:orgID:orgCode:orgName:4",
             FieldMark::Ordinary,
             2,
             {90, 70, 150, 16}},
            {"billDate", kTagDate, "Date", FieldMark::Ordinary, 3, {90, 100, 150, 16}},
            {"billTime", kTagDate, "Time", FieldMark::Ordinary, 4, {90, 130, 150, 16}},
            {"payType", kTagList, "现金,刷卡,支票", FieldMark::Ordinary, 5, {340, 10, 150, 16}},
            {"qty", kTagInteger, {}, FieldMark::Ordinary, 6, {340, 40, 150, 16}},
            {"price", kTagFloat, {}, FieldMark::Ordinary, 7, {340, 70, 150, 16}},
            {"remark", kTagLookUp, kCustomers, FieldMark::ReadOnly, 8, {340, 100, 150, 16}},
            {"sex", kTagRadio, "男,女", FieldMark::Ordinary, 9, {340, 130, 150, 16}},
            {"memo", kTagMemo, {}, FieldMark::Ordinary, 10, {90, 170, 150, 60}},
            {"picID", kTagImage, {}, FieldMark::Ordinary, 11, {340, 190, 150, 120}},
            {"unused", 9, {}, FieldMark::Ordinary, 12, {90, 250, 150, 16}},
        });
    }

    // The order of the steps matters. The placeholders must be on the window before
    // CreateEditorByConfig turns them into editors, and the cache must be set before
    // RefreshCaption, since the captions come from its column dictionary. The window is returned
    // unshown, so a test can still fill in fields or add controls before the first focus.
    template <typename Window = TfrmFieldsWindow>
    std::unique_ptr<Window> MakeWindow(const std::vector<FieldSpec>& fields)
    {
        auto window = std::make_unique<Window>();
        window->FormCreate();
        window->SetCache(&m_cache);
        for (const FieldSpec& field : fields)
            AddPlaceholder(*window, field);
        // The argument is the container whose labels are turned into editors. Here it is the
        // window itself; another test passes a panel.
        window->CreateEditorByConfig(*window);
        window->RefreshCaption();
        return window;
    }

    // For tests that depend on which widget has the focus at opening, where being exposed is not
    // enough and the window must be active. It returns void because the fatal assertions of
    // GoogleTest require that, and a failure here ends this helper but not the calling test.
    template <typename Window>
    static void ShowActive(Window& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Finds the edit box as "edt" plus the field name, spelled as in the description. The check is
    // non-fatal because a function that returns a value cannot use a fatal one.
    static QLineEdit& Edit(QWidget& window, const QString& field)
    {
        auto* edit = window.findChild<QLineEdit*>("edt" + field);
        EXPECT_NE(edit, nullptr) << field.toStdString();
        return *edit;
    }

    // Enters a field as the Tab key would, which also makes a line edit select its text. Moving
    // the focus also leaves the previous field, and that is how the tests make a typed code take
    // effect. The events are processed so that work queued by the change is done before the caller
    // looks.
    static void Focus(QWidget& widget)
    {
        widget.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

// The same description must be reached from the edit box, from the hidden label and from a control
// whose name differs in case.
TEST_F(FieldsTest, APlaceholderLabelDescribesItsField)
{
    auto window = MakeWindow();
    // The edit box and its label describe one field.
    const TFieldInfo byEdit = window->GetFieldInfo(Edit(*window, "orgID"));
    const TFieldInfo byLabel = window->GetFieldInfo(*window->findChild<QLabel*>("lblorgID"));
    // The orgID hint is "TbsOrganizations:orgID:orgCode:orgName:4": four names and then the kind,
    // 4. The width is that of the described rectangle, 150, and is reported for the edit box too,
    // although a field with a button gets a narrower one.
    for (const TFieldInfo& info : {byEdit, byLabel}) {
        EXPECT_FALSE(info.IsNone);
        EXPECT_TRUE(info.IsLookUp);
        EXPECT_EQ(info.TableName, "TbsOrganizations");
        EXPECT_EQ(info.KeyField, "orgID");
        EXPECT_EQ(info.CodeField, "orgCode");
        EXPECT_EQ(info.NameField, "orgName");
        EXPECT_EQ(info.Kind, 4);
        EXPECT_EQ(info.Order, 2);
        EXPECT_EQ(info.Width, 150);
    }
    EXPECT_TRUE(window->GetFieldInfo(Edit(*window, "customerID")).IsRequired);
    EXPECT_TRUE(window->GetFieldInfo(Edit(*window, "remark")).IsReadOnly);
    EXPECT_EQ(window->GetFieldInfo(Edit(*window, "billTime")).Kind, 1);
    // Items are counted from 0, so item 1 of "现金,刷卡,支票" is the second. A field without a list
    // gives an empty text instead of an error.
    EXPECT_EQ(window->ItemString(Edit(*window, "payType"), 1), "刷卡");
    EXPECT_EQ(window->ItemString(Edit(*window, "billNo"), 1), "");

    // A date's layout is compared exactly; a label of an unknown kind makes nothing.
    struct Case {
        QString hint;
        int kind;
    };
    // "DateTime" gives 2 and "Time" gives 1. Any other hint here falls back to 0, which is why
    // "datetime" in lower case does not count as a date with a time.
    for (const Case& c : {Case{"DateTime", 2}, Case{"datetime", 0}, Case{"Time", 1}, Case{"", 0}}) {
        QWidget box;
        QLabel* label = AddPlaceholder(box, {"when", kTagDate, c.hint, FieldMark::Ordinary, 0, {0, 0, 100, 16}});
        // The label moves from the temporary box to the window, because the window is asked about
        // it. From then on the box no longer deletes it.
        label->setParent(window.get());
        EXPECT_EQ(window->GetFieldInfo(*label).Kind, c.kind) << c.hint.toStdString();
        // Deleted by hand, since it now belongs to the window. Otherwise the next case would add a
        // second label of the same name beside it.
        delete label;
    }
    EXPECT_EQ(window->findChild<QWidget*>("edtunused"), nullptr);
    EXPECT_FALSE(window->GetFieldInfo(*window->findChild<QLabel*>("lblunused")).IsText);
    // Declared after the window, so it is destroyed first and takes itself off its parent before
    // the parent deletes its children.
    QLineEdit stray(window.get());
    stray.setObjectName("edtnothing");
    EXPECT_TRUE(window->GetFieldInfo(stray).IsNone);
    // A control named in another case still belongs to its field.
    stray.setObjectName("edtCUSTOMERid");
    EXPECT_TRUE(window->GetFieldInfo(stray).IsLookUp);
    EXPECT_EQ(window->GetFieldInfo(stray).TableName, "TslCustomers");
}

// Checks the geometry and visibility that CreateEditorByConfig gives each kind. The window has to
// be shown first, because isVisible is false for a child of a hidden window, whatever its own
// state.
TEST_F(FieldsTest, EachKindGetsItsControls)
{
    auto window = MakeWindow();
    window->resize(560, 340);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(Edit(*window, "billNo").width(), 150);
    EXPECT_EQ(window->findChild<QToolButton*>("spbbillNo"), nullptr);
    // A field with a button leaves room for it, read-only or not; a read-only one has no button.
    EXPECT_EQ(Edit(*window, "customerID").width(), 128);
    // 150 less 22 for the button is 128. The read-only field keeps that width although it has no
    // button, so its edit box lines up with the others.
    EXPECT_EQ(Edit(*window, "remark").width(), 128);
    EXPECT_TRUE(Edit(*window, "remark").isReadOnly());
    EXPECT_EQ(window->findChild<QToolButton*>("spbremark"), nullptr);
    auto* lookUpButton = window->findChild<QToolButton*>("spbcustomerID");
    ASSERT_NE(lookUpButton, nullptr);
    // The button ends where the described rectangle ends. QRect::right() is the left edge plus the
    // width less one, so a field at 90 that is 150 wide ends at 239.
    EXPECT_EQ(lookUpButton->geometry().right(), 90 + 150 - 1);
    EXPECT_EQ(lookUpButton->geometry().bottom(), Edit(*window, "customerID").geometry().bottom());
    EXPECT_TRUE(window->findChild<QToolButton*>("spbbillDate")->isVisible());
    // A field that holds a time alone still gets its button, but hidden. A test for its absence
    // would therefore have to ask for visibility and not for a null pointer.
    EXPECT_FALSE(window->findChild<QToolButton*>("spbbillTime")->isVisible());
    // The placeholder is hidden and not deleted: GetFieldInfo can still be asked about it after
    // the editors are made.
    EXPECT_FALSE(window->findChild<QLabel*>("lblbillNo")->isVisible());

    auto* radio = window->findChild<TqxRadioGroup*>("radsex");
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetItems(), "男,女");
    // No button is chosen in a new radio group, which the index shows as -1.
    EXPECT_EQ(radio->GetItemIndex(), -1);
    EXPECT_NE(window->findChild<QPlainTextEdit*>("memmemo"), nullptr);
    EXPECT_NE(window->findChild<QLabel*>("imgpicID"), nullptr);
    EXPECT_FALSE(window->findChild<QToolButton*>("dmgpicID")->isVisible());
    EXPECT_TRUE(window->findChild<QToolButton*>("emgpicID")->isVisible());
    EXPECT_TRUE(window->findChild<QToolButton*>("emgpicID")->isEnabled());

    // Captions come from the column dictionary, right against their editor.
    auto* caption = window->findChild<QLabel*>("dsccustomerID");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "  客户");
    // The caption ends 4 pixels before the editor's left edge at 90. Its last pixel is then 85, as
    // right() counts the last pixel inside.
    EXPECT_EQ(caption->geometry().right(), 90 - 4 - 1);
    // The text is trimmed first, because a caption begins with blanks, as "  客户" does, and blanks
    // alone must not pass for a caption.
    for (const char* field : {"billNo", "orgID", "billDate", "payType", "qty", "price", "sex", "memo"})
        EXPECT_FALSE(window->findChild<QLabel*>(QString("dsc") + field)->text().trimmed().isEmpty()) << field;

    window->CreateTitleEditor("billNo2", "单号", 100, 290);
    // Takes the focus off the edit boxes before the picture is saved, since an edit box with the
    // focus is drawn differently.
    window->findChild<QLabel*>("dscqty")->setFocus();
    window->grab().save(ScreenFile("fields"));
}

// Types into a field key by key and compares the text. A key that does not fit is dropped and the
// ones after it still count, unlike a paste, which is taken or refused as a whole.
TEST_F(FieldsTest, NumberAndDateFieldsTakeOnlyWhatFits)
{
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    struct Case {
        // One case: the field, its text and caret before typing, the keys, and the text expected
        // afterwards.
        const char* field;
        QString start;
        int caret;
        QString typed;
        QString result;
        /// The text from the caret to the end is selected, as when the field is entered by Tab.
        bool selectedToEnd = false;
    };
    // Some cases traced: "-12a3" in qty loses the a and gives -123. In price "-2.5.0" loses the
    // minus and the second point and gives 2.50. "20240507" gets its hyphens by itself. In
    // "2024x13" the x is dropped, the 1 starts a month and the 3 would make month 13, so 2024-1
    // remains. With the day selected, "31" replaces 07, but a 4 cannot begin a day, and the old
    // day stays.
    for (const Case& c : std::vector<Case>{
             {"qty", "", 0, "-12a3", "-123"},
             {"qty", "12", 0, "-", "-12"},
             {"qty", "-12", 1, "-", "-12"},
             {"price", "1.5", 0, ".", "1.5"},
             {"price", "", 0, "-2.5.0", "2.50"},
             {"billDate", "", 0, "20240507", "2024-05-07"},
             {"billDate", "", 0, "2024x13", "2024-1"},
             {"billDate", "2024-05-07", 0, "20230101", "2023-01-01", true},
             {"billDate", "2024-05-07", 8, "31", "2024-05-31", true},
             {"billDate", "2024-05-07", 8, "4", "2024-05-07", true},
             {"billTime", "10:15:00", 0, "2359", "23:59", true},
             {"billNo", "", 0, "A-1.", "A-1."},
         }) {
        QLineEdit& edit = Edit(*window, c.field);
        // The focus comes first, because entering the field selects its text. The text is set next
        // and the caret last, since setText moves the caret to the end.
        Focus(edit);
        edit.setText(c.start);
        edit.setCursorPosition(c.caret);
        // setSelection takes a start and a length. For a caret at 8 in a date of 10 characters the
        // length is 2, the day.
        if (c.selectedToEnd)
            edit.setSelection(c.caret, static_cast<int>(c.start.size()) - c.caret);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.result) << c.field << " " << c.typed.toStdString();
    }
}

// Text that arrives in one piece can reach a line edit by routes that do not pass through its key
// handling, so each route is tried with the same cases and must give the same results.
TEST_F(FieldsTest, PastedOrDroppedTextPassesTheFieldsRuleByEveryRoute)
{
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    enum class Route { CtrlV, ShiftInsert, ContextMenu, Drop };
    // Each route puts the text at the caret, at the end of the field.
    const auto paste = [](QLineEdit& edit, Route route, const QString& text) {
        // Set for each route, the drop included, though a drop carries its text in its own mime
        // data.
        QApplication::clipboard()->setText(text);
        switch (route) {
        case Route::CtrlV:
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Route::ShiftInsert:
            QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Route::ContextMenu: {
            bool triggered = false;
            // The timer is started before the menu is asked for, so its function runs whether
            // opening the menu returns at once or waits in a loop of its own. A failed check in
            // the function leaves only the function; triggered then stays false and the wait below
            // reports it.
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                // The item that shows the paste shortcut.
                const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
                // The item is known by the shortcut after the tab character and not by its
                // wording, which depends on the language.
                for (QAction* action : menu->actions())
                    if (action->isEnabled() && action->text().endsWith('\t' + shortcut)) {
                        triggered = true;
                        action->trigger();
                    }
                // Triggering an action from code does not close its menu, and a menu left open
                // would take the input of the next case.
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), edit.mapToGlobal(QPoint(4, 4)));
            // The timer and its references to local variables stay valid, because the wait below
            // runs inside the same block.
            QApplication::sendEvent(&edit, &event);
            // A text field's own menu does not wait for its choice.
            EXPECT_TRUE(QTest::qWaitFor([&] { return triggered; }, 1000)) << "the menu offers no paste";
            break;
        }
        case Route::Drop: {
            QMimeData dragged;
            dragged.setText(text);
            // A drag comes in before it is dropped.
            const QPoint end(edit.width() - 2, edit.height() / 2);
            // The point lies 2 pixels inside the right edge, past the end of these short texts, so
            // the drop lands after the last character. sendEvent handles each event before it
            // returns, so the local mime data outlives its use.
            QDragEnterEvent enter(end, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&edit, &enter);
            QDropEvent drop(end, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&edit, &drop);
            break;
        }
        }
    };
    struct Case {
        const char* field;
        QString start;
        QString pasted;
        QString result;
    };
    // A paste is judged by the text it would produce. " 1,234 " loses its blanks and comma and
    // gives 1234. "-7" after 5 would give "5-7" and is refused, leaving 5. ".25" after 1 gives
    // 1.25, but ".2.5" would bring a second point, and nothing of it is kept. Month 13 and hour 25
    // are refused, 29 February of the leap year 2024 is taken, and the plain text field accepts
    // its text unchanged.
    const std::vector<Case> cases{
        {"qty", "", "abc", ""},
        {"qty", "", " 1,234 ", "1234"},
        {"qty", "5", "-7", "5"},
        {"price", "", "-2.5", ""},
        {"price", "1", ".25", "1.25"},
        {"price", "1", ".2.5", "1"},
        {"billDate", "", "2024-13-40", ""},
        {"billDate", "", "2024-02-29", "2024-02-29"},
        {"billTime", "", "25:00:00", ""},
        {"billNo", "A", "-1.x", "A-1.x"},
    };
    for (const Route route : {Route::CtrlV, Route::ShiftInsert, Route::ContextMenu, Route::Drop}) {
        for (const Case& c : cases) {
            QLineEdit& edit = Edit(*window, c.field);
            Focus(edit);
            edit.setText(c.start);
            // Puts the caret behind the starting text, so the pasted text is always appended.
            edit.setCursorPosition(static_cast<int>(c.start.size()));
            paste(edit, route, c.pasted);
            EXPECT_EQ(edit.text(), c.result)
                << c.field << " " << c.pasted.toStdString() << " by route " << static_cast<int>(route);
        }
    }

    // A pasted number takes the selection's place, as one edit that Ctrl+Z takes back.
    QLineEdit& qty = Edit(*window, "qty");
    Focus(qty);
    // setText clears the undo history, so the Ctrl+Z below can take back nothing but the paste.
    qty.setText("12");
    qty.selectAll();
    QApplication::clipboard()->setText("-7");
    // The same "-7" that is refused after a 5 is accepted here, because the selection it replaces
    // is the whole text.
    QTest::keyClick(&qty, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(qty.text(), "-7");
    QTest::keyClick(&qty, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(qty.text(), "12");
}

// A lookup field shows a name but stands for a key, kept beside the text as the key hint. Entering
// swaps the name for the record's code, and leaving turns the code back into a name. The hint
// decides which record is meant.
TEST_F(FieldsTest, ALookUpFieldGoesByTheKeyItKeeps)
{
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QLineEdit& customer = Edit(*window, "customerID");
    QLineEdit& other = Edit(*window, "billNo");

    // Two customers share a name: the key tells them apart.
    customer.setText("华联商厦");
    // The name alone would fit C001 as well. With the key {C2} the field must show C002 on entry.
    SetKeyHint(customer, "{C2}");
    Focus(customer);
    EXPECT_EQ(customer.text(), "C002");
    EXPECT_EQ(customer.selectedText(), "C002");
    Focus(other);
    EXPECT_EQ(customer.text(), "华联商厦");
    EXPECT_EQ(KeyHint(customer), "{C2}");

    // A code typed in brings its record's name and key.
    Focus(customer);
    // The key is still {C2} while the new code is typed. It becomes {C3} when the field is left,
    // where the code is looked up.
    customer.setText("C003");
    Focus(other);
    EXPECT_EQ(customer.text(), "百盛");
    EXPECT_EQ(KeyHint(customer), "{C3}");

    // A changed text that is no code drops the key; an unchanged one keeps it.
    Focus(customer);
    customer.setText("C999");
    Focus(other);
    EXPECT_EQ(customer.text(), "C999");
    EXPECT_EQ(KeyHint(customer), "");
    // This key has no record, so entering finds no code to show and the old name stays. Leaving
    // must not take that for a change, or an old document would lose its reference just by being
    // tabbed through.
    customer.setText("旧客户");
    SetKeyHint(customer, "{GONE}");
    Focus(customer);
    Focus(other);
    EXPECT_EQ(customer.text(), "旧客户");
    EXPECT_EQ(KeyHint(customer), "{GONE}");

    // Left empty, the field keeps no key.
    Focus(customer);
    customer.clear();
    Focus(other);
    EXPECT_EQ(KeyHint(customer), "");
    EXPECT_TRUE(window->hooks.contains("enter:customerID"));
    EXPECT_TRUE(window->hooks.contains("exit:customerID"));
}

TEST_F(FieldsTest, EnterAndTabFollowTheFieldsOrder)
{
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The places in the tab order are billNo 0, customerID 1 and orgID 2. Return makes the first
    // step and Tab the second, so both keys are seen to follow the same order.
    Focus(Edit(*window, "billNo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &Edit(*window, "customerID"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Edit(*window, "orgID"));
    // A memo takes Enter as a new line.
    auto* memo = window->findChild<QPlainTextEdit*>("memmemo");
    Focus(*memo);
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), "ab\n");
}

TEST_F(FieldsTest, ALookUpThatHasTheFocusAsItsWindowOpensIsEntered)
{
    auto window = MakeWindow(std::vector<FieldSpec>{
        {"customerID", kTagLookUp, kCustomers, FieldMark::Ordinary, 0, {90, 10, 150, 16}},
        {"billNo", kTagText, {}, FieldMark::Ordinary, 1, {90, 40, 150, 16}},
    });
    QLineEdit& customer = Edit(*window, "customerID");
    // Text and key are set before the window is shown, so that the entry caused by its opening
    // already finds a record to show as a code.
    customer.setText("华联商厦");
    SetKeyHint(customer, "{C2}");
    ShowActive(*window);
    ASSERT_EQ(QApplication::focusWidget(), &customer);
    EXPECT_EQ(customer.text(), "C002");

    // The window's losing and regaining the focus neither leaves nor enters the field.
    QWidget other;
    ShowActive(other);
    ShowActive(*window);
    // Still one entry after the window lost and regained activation. Handling each focus event as
    // an entry or exit would add more here and could look the code up again in between.
    EXPECT_EQ(window->hooks, QStringList{"enter:customerID"});

    QTest::keyClick(&customer, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Edit(*window, "billNo"));
    EXPECT_EQ(customer.text(), "华联商厦");
    EXPECT_EQ(KeyHint(customer), "{C2}");
    // The exit is recorded before the next field's entry, so a hook that runs on entering can rely
    // on the previous field being settled.
    EXPECT_EQ(window->hooks, (QStringList{"enter:customerID", "exit:customerID", "enter:billNo"}));
}

TEST_F(FieldsTest, OfTwoFieldsGivenOnePlaceInTheTabOrderTheLaterHasIt)
{
    // qty and price both ask for place 1, and price is described later. Tab from billNo must reach
    // price.
    auto window = MakeWindow(std::vector<FieldSpec>{
        {"billNo", kTagText, {}, FieldMark::Ordinary, 0, {90, 10, 150, 16}},
        {"qty", kTagInteger, {}, FieldMark::Ordinary, 1, {90, 40, 150, 16}},
        {"price", kTagFloat, {}, FieldMark::Ordinary, 1, {90, 70, 150, 16}},
    });
    ShowActive(*window);
    Focus(Edit(*window, "billNo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Edit(*window, "price"));
}

// Sets fields and plain controls side by side, since the rules for Enter and Escape go by the type
// of the control and where it is placed, and not by whether it belongs to a field.
TEST_F(FieldsTest, EnterMovesOnAndEscapeClosesOnlyFromAnEditBoxOnTheWindow)
{
    auto window = MakeWindow();
    window->resize(560, 460);
    // Controls that are no fields, and a field in a container of its own.
    auto* kind = new QComboBox(window.get());
    kind->setEditable(true);
    kind->setGeometry(90, 330, 100, 22);
    auto* plain = new QLineEdit(window.get());
    plain->setGeometry(200, 330, 100, 22);
    auto* go = new QPushButton("查询", window.get());
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed elsewhere
    // could then press this one. With that off, the count below shows the Enter given to the
    // button itself.
    go->setAutoDefault(false);
    go->setGeometry(310, 330, 60, 24);
    int pressed = 0;
    QObject::connect(go, &QPushButton::clicked, [&] { ++pressed; });
    auto* grid = new TqxGrid(window.get());
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetGridStyle(TGridStyles::FromBits(53));
    grid->setGeometry(90, 360, 300, 90);
    auto* panel = new QWidget(window.get());
    panel->setGeometry(400, 330, 150, 30);
    AddPlaceholder(*panel, {"billNote", kTagText, {}, FieldMark::Ordinary, 0, {0, 4, 140, 16}});
    // A second call, for the panel alone. The edit box it makes is a child of the panel and so not
    // directly on the window, which the Escape check below depends on.
    window->CreateEditorByConfig(*panel);
    QLineEdit& inPanel = *panel->findChild<QLineEdit*>("edtbillNote");
    ShowActive(*window);

    // Enter goes where Tab goes, from an edit box or a combo box whether or not it is a field's.
    for (QWidget* from : std::initializer_list<QWidget*>{plain, kind, &Edit(*window, "qty")}) {
        // Tab is pressed first to learn where it leads, then the focus goes back and Return must
        // lead to the same place. No target is written into the test.
        Focus(*from);
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // Without this check a control that Tab does not leave would pass, as Return would then
        // also be expected to stay.
        ASSERT_NE(next, from);
        Focus(*from);
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << from->metaObject()->className();
    }
    // A radio group is one control: Enter leaves it, whichever of its buttons has the focus.
    auto* sex = window->findChild<TqxRadioGroup*>("radsex");
    auto* memo = window->findChild<QPlainTextEdit*>("memmemo");
    // sex has place 9 and memo place 10, so memo is where Enter must go. The index stays -1:
    // passing through the group chooses nothing.
    Focus(*sex->Button(0));
    QTest::keyClick(sex->Button(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(sex->GetItemIndex(), -1);
    QTest::mouseClick(sex->Button(1), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), sex->Button(1));
    QTest::keyClick(sex->Button(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(sex->GetItemIndex(), 1);
    // A button takes Enter as its press, and a grid its own way.
    Focus(*go);
    QTest::keyClick(go, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(QApplication::focusWidget(), go);
    // A click on the cell opens the grid's edit box, which must have the focus before Return is
    // sent to it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    ASSERT_TRUE(grid->EditBox()->hasFocus());
    QTest::keyClick(grid->EditBox(), Qt::Key_Return);
    // Where the focus goes inside the grid is left open. It must just not move on to the window's
    // next control.
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid);

    // Escape closes the window from an edit box placed directly on it, and from no other control.
    for (QWidget* from : std::initializer_list<QWidget*>{&inPanel, kind, go, sex->Button(1), grid->EditBox()}) {
        // The panel's and the grid's edit boxes are line edits too, but sit inside another widget,
        // so Escape from them leaves the window open. The check is fatal because the remaining
        // steps need a visible window.
        Focus(*from);
        QTest::keyClick(from, Qt::Key_Escape);
        ASSERT_TRUE(window->isVisible()) << from->metaObject()->className();
    }
    // An edit box that is no field, but placed directly on the window, is enough for Escape to
    // close it.
    Focus(*plain);
    QTest::keyClick(plain, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// The fixture's cache has no supplier table here. Entering and leaving must keep text and key
// without a notice; a message comes when the user asks for the list.
TEST_F(FieldsTest, OfflineALookUpWithoutItsTableIsQuietUntilItsListIsAskedFor)
{
    auto window = MakeWindow(std::vector<FieldSpec>{
        {"supplierID",
         kTagLookUp,
         "TslSuppliers:supplierID:supplierNo:supplierName",
         FieldMark::Ordinary,
         0,
         {90, 10, 150, 16}},
        {"billNo", kTagText, {}, FieldMark::Ordinary, 1, {90, 40, 150, 16}},
    });
    QLineEdit& supplier = Edit(*window, "supplierID");
    supplier.setText("S001");
    SetKeyHint(supplier, "{S1}");
    ShowActive(*window);
    // The supplier has the focus when the window opens, so going to billNo and back covers both an
    // exit and a new entry.
    Focus(Edit(*window, "billNo"));
    Focus(supplier);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_EQ(supplier.text(), "S001");
    EXPECT_EQ(KeyHint(supplier), "{S1}");

    // Its list names the field, which the column dictionary does not caption.
    const MessageBoxAnswerer answers;
    // The answerer has to exist before this key, because the message box comes up while the key is
    // being handled.
    QTest::keyClick(&supplier, Qt::Key_Down);
    EXPECT_EQ(answers.Texts(), QStringList{"没有 supplierID 的资料可以选择"});
    EXPECT_EQ(window->findChild<TqxLookUpList*>(), nullptr);
    EXPECT_TRUE(m_notices.isEmpty());
}

TEST_F(FieldsTest, ALookUpListsEditButtonOpensTheMaintenanceWindowOfItsTable)
{
    // The blank after A02 and the lower-case table name are deliberate: the program is expected as
    // "A02", and TslCustomers must find its row regardless of case.
    WriteCacheTable(m_app, "TscProgramObjects", {"programName", "objectName"},
                    {{"B01", "TbsColors"}, {"A02 ", "tslcustomers"}});
    // The maintenance window is found by class name, "Tfrm" followed by the table's name. The
    // registration lasts as long as this object, so the name is free again after the test.
    const FormRegistration<TfrmTslCustomers> registration{"TfrmTslCustomers"};
    TfrmTslCustomers::opened.clear();
    auto window = MakeWindow();
    ShowActive(*window);
    QLineEdit& customer = Edit(*window, "customerID");
    // Opens the customer list with Down and clicks its edit button. Lists already released may
    // still be children of the window, so the one not released is taken. The maintenance window
    // closes itself, so the caller can look at what it recorded as soon as this returns.
    const auto clickEdit = [&] {
        Focus(customer);
        QTest::keyClick(&customer, Qt::Key_Down);
        TqxLookUpList* list = nullptr;
        for (TqxLookUpList* open : window->findChildren<TqxLookUpList*>())
            if (!open->Released())
                list = open;
        EXPECT_NE(list, nullptr);
        for (QToolButton* button : list->findChildren<QToolButton*>())
            if (button->text() == "修改(&E)")
                QTest::mouseClick(button, Qt::LeftButton);
        return list;
    };

    // A clerk may not use the customers' program: the button opens nothing.
    m_cache.SetUserName("clerk");
    TqxLookUpList* refused = clickEdit();
    ASSERT_TRUE(TfrmTslCustomers::opened.isEmpty());
    // Closes the first list, so that the next call finds a new one and not this one.
    QTest::keyClick(refused, Qt::Key_Escape);
    ASSERT_TRUE(refused->Released());

    // An administrator may: the window is shown modally, with the cache, the program and the list's caption.
    m_cache.SetUserName("admin");
    TqxLookUpList* list = clickEdit();
    ASSERT_EQ(TfrmTslCustomers::opened.size(), 1);
    const TfrmTslCustomers::Opened& opened = TfrmTslCustomers::opened[0];
    EXPECT_EQ(opened.programName, "A02");
    EXPECT_EQ(opened.caption, "客户资料");
    EXPECT_EQ(opened.cache, &m_cache);
    EXPECT_TRUE(opened.modal);
    // The list goes on, with the records afresh and the focus once its window is active again, which the desktop
    // sees to.
    ShowActive(*window);
    EXPECT_FALSE(list->Released());
    EXPECT_TRUE(list->isAncestorOf(QApplication::focusWidget()));
    // Row 1 holds the first record, which shows that the list was filled again after the
    // maintenance window closed.
    EXPECT_EQ(list->InnerGrid()->Cells(list->CodeCol(), 1), "C001");
    EXPECT_EQ(window->findChild<TfrmTslCustomers*>(), nullptr) << "the maintenance window is freed";
}

TEST_F(FieldsTest, DownOpensTheFieldsPopUpAndItWritesBack)
{
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QLineEdit& customer = Edit(*window, "customerID");
    Focus(customer);
    QTest::keyClick(&customer, Qt::Key_Down);
    auto* list = window->findChild<TqxLookUpList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->MultiSelect());
    EXPECT_TRUE(window->hooks.contains("before:customerID"));
    // The keys go to whichever widget has the focus, because the pop-up has taken it from the edit
    // box. One Down moves from the first record to the second, {C2}, and Return picks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Gives work that the pop-up queued while closing a chance to run before the field is
    // examined.
    QApplication::processEvents();
    EXPECT_EQ(KeyHint(customer), "{C2}");
    EXPECT_TRUE(window->hooks.contains("after:pellora::TqxLookUpList"));
    // The picked record's name, which another record shares, is no text the user changed: leaving keeps its key.
    ASSERT_EQ(QApplication::focusWidget(), &customer);
    EXPECT_EQ(customer.text(), "华联商厦");
    QTest::keyClick(&customer, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &customer);
    EXPECT_EQ(customer.text(), "华联商厦");
    EXPECT_EQ(KeyHint(customer), "{C2}");

    // A list writes its item; a read-only field opens nothing.
    QLineEdit& pay = Edit(*window, "payType");
    Focus(pay);
    QTest::keyClick(&pay, Qt::Key_Down);
    auto* items = window->findChild<TqxListEdit*>();
    ASSERT_NE(items, nullptr);
    // The list is as wide as the described field, 150.
    EXPECT_EQ(items->width(), 150);
    window->grab().save(ScreenFile("fields-list"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(pay.text(), "刷卡");
    QLineEdit& remark = Edit(*window, "remark");
    Focus(remark);
    // Cleared so that a "before:" entry from the read-only field could come from this key press
    // alone.
    window->hooks.clear();
    QTest::keyClick(&remark, Qt::Key_Down);
    EXPECT_FALSE(window->hooks.contains("before:remark"));

    // A window may refuse a pop-up: nothing is made.
    window->refused = "customerID";
    Focus(customer);
    QApplication::processEvents();
    // Lists from earlier may still be children of the window, so the refusal is shown by an
    // unchanged count and not by finding none.
    const int lists = int(window->findChildren<TqxLookUpList*>().size());
    QTest::keyClick(&customer, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(int(window->findChildren<TqxLookUpList*>().size()), lists);
}

// A window counts as a report by its immediate base class, TfrmQuery, and its pop-ups then allow
// several choices. The same customerID field allows one in an ordinary window.
TEST_F(FieldsTest, OrganisationsOpenAsATreeAndReportsChooseSeveral)
{
    m_cache.SetUserName("clerk");
    // The clerk's organisation is the starting point of the tree below, so the test first makes
    // sure that setting the user has set it.
    ASSERT_EQ(m_cache.OrgID(), "{O2}");
    auto report = MakeWindow<TfrmSomeReport>();
    report->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report.get()));
    QLineEdit& org = Edit(*report, "orgID");
    Focus(org);
    QTest::keyClick(&org, Qt::Key_Down);
    auto* tree = report->findChild<TqxTreeEdit*>();
    ASSERT_NE(tree, nullptr);
    // orgID is described with kind 4, which opens a tree in place of a list, limited by the user's
    // own organisation {O2}.
    EXPECT_EQ(tree->TreeType(), ttCurrentSub);
    EXPECT_EQ(tree->CurrentID(), "{O2}");
    EXPECT_TRUE(tree->MultiSelect());
    report->grab().save(ScreenFile("fields-tree"));
    // Closes the tree, so that the next field is entered without a pop-up in the way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();

    QLineEdit& customer = Edit(*report, "customerID");
    Focus(customer);
    QTest::keyClick(&customer, Qt::Key_Down);
    auto* list = report->findChild<TqxLookUpList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->MultiSelect());
}

TEST_F(FieldsTest, ALostConnectionShowsTheOfflineGlyph)
{
    auto window = MakeWindow();
    auto* connection = new QToolButton(window.get());
    // The button is added after the window was created and given its cache, so the window has to
    // look it up when the signal comes and cannot rely on a pointer from its setup.
    connection->setObjectName("spbConnect");
    connection->setIcon(TfrmBasic::imgList(8));
    // The signal is emitted directly, which tests the window's reaction without a server or a real
    // loss of connection.
    emit m_cache.Disconnected();
    // Icons cannot be compared with each other, so both are drawn at 16 pixels and compared as
    // images.
    EXPECT_EQ(connection->icon().pixmap(16).toImage(), TfrmBasic::imgList(9).pixmap(16).toImage());
}

} // namespace
} // namespace pellora

#include "fields_test.moc"
