// Suppliers and their types: a supplier is stored as typed, a type in use stays, an unused one goes, and the amount
// owed is shown only while it is an opening balance.

#include "controls/grid/grid.h"
#include "tests/modules/partners_fixture.h"

namespace pellora {
namespace {

using SuppliersTest = PartnersTest;

TEST_F(SuppliersTest, ASupplierIsStoredAsTypedAndItsTypeStaysWhileInUse)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmDocument& types = Open("A05");
    EXPECT_EQ(types.MasterGrid()->Columns(1)->Width(), 120);
    Key(Qt::Key_F1);
    // The window has filled in the number by the time F1 returns. The test types only the name and
    // finds the stored type again by this number.
    const QString typeNo = Edit("SupplierTypeNo").text();
    // The quote and the percent sign mean something in SQL text and in the %N% placeholders, so
    // this name checks that typed text gets through both as data.
    Type("SupplierTypeName", "面料'100%,进口");
    Key(Qt::Key_F3);
    ASSERT_EQ(types.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString typeID =
        Value("Select SupplierTypeID From TprSupplierTypes Where SupplierTypeNo=%N%", {{"N", typeNo}});
    // An empty key must stop the test here: the supplier's stored type is compared with it below,
    // and two empty values would agree.
    ASSERT_FALSE(typeID.isEmpty());
    Grab("A05");
    m_window.reset();

    TfrmDocument& suppliers = Open("A06");
    EXPECT_EQ(suppliers.MasterGrid()->Columns(1)->Width(), 80);
    Key(Qt::Key_F1);
    const QString supplierNo = Edit("supplierNo").text();
    Type("supplierNameBrief", "华纺\"织造\"");
    // The type is typed by its number, while the supplier stores the type's key, which the query
    // below compares with typeID. The Tab leaves the field before the save.
    Type("supplierTypeID", typeNo);
    Key(Qt::Key_Tab);
    Type("linkManAndTel", "李经理 0571-88886666");
    Type("tel", "057188886666");
    Key(Qt::Key_F3);
    ASSERT_EQ(suppliers.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select supplierTypeID From TprSuppliers Where supplierNo=%N%", {{"N", supplierNo}}), typeID);
    EXPECT_EQ(Value("Select linkManAndTel From TprSuppliers Where supplierNo=%N%", {{"N", supplierNo}}),
              "李经理 0571-88886666");
    EXPECT_EQ(Value("Select tel From TprSuppliers Where supplierNo=%N%", {{"N", supplierNo}}), "057188886666");
    Grab("A06");
    m_window.reset();

    // In use, the type stays; once its supplier has gone, it goes too.
    Open("A05", "Public", typeID);
    Key(Qt::Key_F5);
    EXPECT_EQ(answerer.Texts().last(), "本资料已被后续资料引用，不允许删除！");
    EXPECT_EQ(Value("Select SupplierTypeNo From TprSupplierTypes Where SupplierTypeID=%K%", {{"K", typeID}}), typeNo);
    m_window.reset();
    // Read before the deletion, because the number no longer leads to the key once the row is
    // gone.
    const QString supplierID = Value("Select supplierID From TprSuppliers Where supplierNo=%N%", {{"N", supplierNo}});
    Open("A06", "Public", supplierID);
    Key(Qt::Key_F5);
    // Value gives empty text when no row matches, which is how a deletion shows.
    EXPECT_EQ(Value("Select supplierNo From TprSuppliers Where supplierID=%K%", {{"K", supplierID}}), "");
    m_window.reset();
    Open("A05", "Public", typeID);
    Key(Qt::Key_F5);
    EXPECT_EQ(Value("Select SupplierTypeNo From TprSupplierTypes Where SupplierTypeID=%K%", {{"K", typeID}}), "");
}

TEST_F(SuppliersTest, TheAmountOwedIsShownOnlyBeforeTheSystemIsInUse)
{
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "in use" : "not yet in use");
        SetEnabled(enabled);
        Open("A06");
        for (const char* prefix : {"edt", "dsc", "shp"}) {
            // The three names are edtamountPayable, dscamountPayable and shpamountPayable. They
            // must be found in both states: the amount is hidden when the system is in use, not
            // left out of the window.
            auto* control = m_window->findChild<QWidget*>(prefix + QStringLiteral("amountPayable"));
            ASSERT_NE(control, nullptr) << prefix;
            EXPECT_EQ(control->isVisible(), !enabled) << prefix;
        }
        EXPECT_FALSE(Edit("amountPayable").isReadOnly());
        EXPECT_EQ(FieldsBelowAGap(), QStringList()) << "the hidden amount leaves no empty row";
        if (!enabled)
            Grab("A06-opening");
        m_window.reset();
    }
}

} // namespace
} // namespace pellora
