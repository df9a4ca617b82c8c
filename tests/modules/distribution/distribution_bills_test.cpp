// The distribution bills through their real windows against the real server with the sample chain: what each stage
// is, the statements that its picks run, the organisations a pick needs, the warehouses each organisation may use,
// the default price of a typed style, and goods picked down the chain in part, stage by stage.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"
#include "runtime/forms/class_registry.h"
#include "runtime/forms/field_names.h"
#include "shell/bill/bill.h"
#include "shell/bill/sale_price.h"
#include "tests/shell/bill/bill_typing.h"

#include <QDate>
#include <QLabel>

namespace pellora {
namespace {

using testing::NewKey;
using testing::PickerHandler;

const QString kShopManager = QStringLiteral("huangli");

class DistributionBillsTest : public PartnersTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartnersTest::SetUp());
        SetEnabled(true);
    }

    TfrmBill& OpenBill(const QString& program, const QString& user = "Public")
    {
        auto* bill = qobject_cast<TfrmBill*>(&Open(program, user));
        if (bill == nullptr)
            throw std::runtime_error("no bill window");
        bill->resize(1100, 600);
        return *bill;
    }
    TfrmBill& Bill() const { return *qobject_cast<TfrmBill*>(m_window.get()); }
    void Activate() { EXPECT_TRUE(testing::ActivateWindow(*m_window)); }
    void Press(Qt::Key key) { testing::PressKey(*m_window, *m_window, key); }
    /// What the window said while the action ran.
    static QStringList Said(const MessageBoxAnswerer& answerer, const std::function<void()>& action)
    {
        const qsizetype before = answerer.Texts().size();
        action();
        QApplication::processEvents();
        return answerer.Texts().mid(before);
    }

    QString Lookup(const QString& table, const QString& field, const QString& value, const QString& wanted) const
    {
        const DataSet all = m_cache->DataSets(table)->Unfiltered();
        const std::optional<Row> row = all.Find(field, value);
        return row ? row->Text(wanted).trimmed() : QString();
    }
    QString Organisation(const QString& name) const { return Lookup("TbsOrganizations", "orgName", name, "orgID"); }
    QString WarehouseOf(const QString& name) const
    {
        return Lookup("TstWarehouses", "warehouseName", name, "warehouseID");
    }
    /// Chooses an organisation in a header field as its pop-up would: its name shown, its key kept.
    void Choose(const QString& field, const QString& orgID)
    {
        QLineEdit& edit = Edit(field);
        edit.setText(Lookup("TbsOrganizations", "orgID", orgID, "orgName"));
        SetKeyHint(edit, orgID);
    }
    QString Stored(const QString& pattern, const std::vector<SqlArgument>& arguments = {})
    {
        return testing::StoredValue(*m_cache, pattern, arguments).trimmed();
    }
    /// Runs statements on the server's data, as the operator's tool does.
    static void Sql(const QString& statements)
    {
        const testing::Ran ran = s_server->RunOnData({"sql"}, {"--tenant", "Zero"}, statements);
        ASSERT_EQ(ran.code, 0) << ran.err.toStdString();
        ASSERT_FALSE(ran.out.contains("\"error\"")) << ran.out.toStdString();
    }
    static QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }
    static QString Item(int number) { return QString("%1").arg(number, 4, 10, QLatin1Char('0')); }

    /// The names of the warehouses that the field's pop-up offers, sorted; none when it opens no list.
    QStringList OfferedWarehouses(const QString& field)
    {
        QLineEdit& edit = Edit(field);
        Activate();
        edit.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&edit, Qt::Key_Down);
        QStringList names;
        if (TqxLookUpList* list = testing::OpenLookUpList(*m_window)) {
            for (const Row row : *list->LookUpDataSet())
                names << row.Text("warehouseName").trimmed();
            QTest::keyClick(list, Qt::Key_Escape);
            QApplication::processEvents();
        }
        names.sort();
        return names;
    }
    /// The names of the warehouses that the organisation is assigned, sorted.
    QStringList AssignedWarehouses(const QString& orgID) const
    {
        QStringList names;
        const DataSet assignments = m_cache->DataSets("TstWarehouseOrgs")->Unfiltered();
        for (const Row row : assignments.Where("orgID=" + QuotedStr(orgID)))
            names << Lookup("TstWarehouses", "warehouseID", row.Text("warehouseID"), "warehouseName");
        names.sort();
        return names;
    }

    /// The sum of the quantity field over the lines of a bill, as the server holds them.
    qint64 StoredSum(const QString& table, const QString& field, const QString& keyField, const QString& key)
    {
        return Stored("Select Sum(" + field + ") From " + table + " Where " + keyField + "=%K%", {{"K", key}})
            .toLongLong();
    }
};

/// What a stage of a chain is, as its window shows it.
struct StageCase {
    const char* program;
    const char* className;
    const char* table;
    const char* detailTable;
    const char* key;
    const char* date;
    const char* billCode;
    const char* qtyField;
    const char* orgField;
    const char* wareHouseField;
    TBillOption direction;
    /// The header's organisation that a new bill takes from the user, read-only; the plan lets the user choose.
    const char* ownField;
    /// The header's fields before the common tail; the own organisation is read-only, the others required but the
    /// remark and the days under way.
    QStringList header;
    QStringList list;
    QStringList lines;
    const char* pickCaption;
    bool related;
};

constexpr TBillOption kNone = boSingle;

/// The organisations of each stage that goods are asked of or go back to: the user's own and its superiors.
const QHash<QString, QStringList> kSuperiorFields{{"G01", {"orgIDapplied"}},
                                                  {"G03", {"orgIDout"}},
                                                  {"G05", {"orgIDdelivered"}},
                                                  {"G06", {"orgIDapplied"}},
                                                  {"G08", {"orgIDreceived"}}};

TEST_F(DistributionBillsTest, EachStageIsConfiguredAsItsPlaceInTheChain)
{
    const StageCase stages[] = {
        {"G01",
         "TfrmTdsComplement",
         "TdsComplement",
         "TdsComplementDetails",
         "complementID",
         "dateApplying",
         "DC",
         "qtyApplying",
         "orgIDapplying",
         "",
         kNone,
         "orgIDapplying",
         {"orgIDapplied", "orgIDapplying", "remarkApplying"},
         {"complementNo", "dateApplying", "orgIDapplied", "remarkApplying"},
         {"styleID", "unitID", "qtyApplying", "unitPrice", "amountApplying", "qtyApproved", "remarkApplying"},
         "",
         false},
        {"G02",
         "TfrmTdsComplementReply",
         "TdsComplementReply",
         "TdsComplementReplyDetails",
         "complementReplyID",
         "dateReplied",
         "DA",
         "qtyApproved",
         "orgIDapplied",
         "",
         kNone,
         "orgIDapplied",
         {"orgIDapplied", "orgIDapplying", "remarkReplied"},
         {"complementReplyNo", "dateReplied", "orgIDapplying", "remarkReplied"},
         {"styleID", "unitID", "qtyApproved", "unitPrice", "amountApproved", "complementID", "complementNo",
          "qtyPlanned", "remarkReplied"},
         "选择要货单(&S)",
         false},
        {"G03",
         "TfrmTdsDistribution",
         "TdsDistribution",
         "TdsDistributionDetails",
         "distributionID",
         "datePlanning",
         "DP",
         "qtyPlanned",
         "orgIDout",
         "",
         kNone,
         "",
         {"orgIDout", "orgIDin", "datePlanned", "remark"},
         {"distributionNo", "datePlanning", "orgIDout", "orgIDin", "datePlanned", "remark"},
         {"styleID", "unitID", "qtyPlanned", "unitPrice", "amountPlanned", "complementReplyID", "complementReplyNo",
          "qtyDelivered", "remark"},
         "选择要货审批单(&S)",
         false},
        {"G04",
         "TfrmTdsDelivery",
         "TdsDelivery",
         "TdsDeliveryDetails",
         "deliveryID",
         "dateDelivered",
         "DD",
         "qtyDelivered",
         "orgIDdelivered",
         "warehouseIDdelivered",
         boOut,
         "orgIDdelivered",
         {"orgIDreceived", "warehouseIDreceived", "underwayDays", "orgIDdelivered", "warehouseIDdelivered",
          "remarkOut"},
         {"deliveryNo", "dateDelivered", "warehouseIDreceived", "orgIDreceived", "warehouseIDdelivered", "underwayDays",
          "remarkOut"},
         {"styleID", "unitID", "qtyDelivered", "unitPrice", "amountDelivered", "distributionID", "distributionNo",
          "qtyReceived", "remark"},
         "选择配送计划单(&S)",
         true},
        {"G05",
         "TfrmTdsReceival",
         "TdsReceival",
         "TdsReceivalDetails",
         "receivalID",
         "dateReceived",
         "DI",
         "qtyReceived",
         "orgIDin",
         "warehouseIDin",
         boIn,
         "orgIDin",
         {"orgIDin", "warehouseIDin", "warehouseIDdelivered", "orgIDdelivered", "remarkIn"},
         {"receivalNo", "dateReceived", "warehouseIDin", "remarkIn"},
         {"styleID", "unitID", "qtyReceived", "unitPrice", "amountReceived", "deliveryID", "deliveryNo", "remark"},
         "选择配送发货单(&S)",
         true},
        {"G06",
         "TfrmTdsRejects",
         "TdsRejects",
         "TdsRejectDetails",
         "rejectID",
         "dateApplying",
         "DR",
         "qtyApplying",
         "orgIDapplying",
         "",
         kNone,
         "orgIDapplying",
         {"orgIDapplying", "orgIDapplied", "remarkApplying"},
         {"rejectNo", "dateApplying", "orgIDapplied", "remarkApplying"},
         {"styleID", "unitID", "qtyApplying", "unitPrice", "amountApplying", "qtyApproved", "remarkApplying"},
         "",
         false},
        {"G07",
         "TfrmTdsRejectReply",
         "TdsRejectReply",
         "TdsRejectReplyDetails",
         "rejectReplyID",
         "dateReplied",
         "DB",
         "qtyApproved",
         "orgIDapplied",
         "",
         kNone,
         "orgIDapplied",
         {"orgIDapplied", "orgIDapplying", "remarkReplied"},
         {"rejectReplyNo", "dateReplied", "orgIDapplying", "remarkReplied"},
         {"styleID", "unitID", "qtyApproved", "unitPrice", "amountApproved", "rejectID", "rejectNo", "qtyDelivered",
          "remarkApproved"},
         "选择配送退货单(&S)",
         true},
        {"G08",
         "TfrmTdsRejectDelivery",
         "TdsRejectDelivery",
         "TdsRejectDeliveryDetails",
         "rejectDeliveryID",
         "dateDelivered",
         "DY",
         "qtyDelivered",
         "orgIDdelivered",
         "warehouseIDout",
         boOut,
         "orgIDdelivered",
         {"orgIDreceived", "warehouseIDreceived", "warehouseIDout", "orgIDdelivered", "remarkDelivered"},
         {"rejectDeliveryNo", "dateDelivered", "orgIDreceived", "warehouseIDout", "warehouseIDreceived",
          "remarkDelivered"},
         {"styleID", "unitID", "qtyDelivered", "unitPrice", "amountDelivered", "rejectReplyID", "rejectReplyNo",
          "qtyReceived", "remarkDelivered"},
         "选择退货审批单(&S)",
         true},
        {"G09",
         "TfrmTdsRejectReceival",
         "TdsRejectReceival",
         "TdsRejectReceivalDetails",
         "rejectReceivalID",
         "dateReceived",
         "DL",
         "qtyReceived",
         "orgIDreceived",
         "warehouseIDin",
         boIn,
         "orgIDreceived",
         {"orgIDreceived", "warehouseIDin", "warehouseIDdelivered", "orgIDdelivered", "remarkReceived"},
         {"rejectReceivalNo", "dateReceived", "warehouseIDin", "orgIDdelivered", "warehouseIDdelivered",
          "remarkReceived"},
         {"styleID", "unitID", "qtyReceived", "unitPrice", "amountReceived", "rejectDeliveryID", "rejectDeliveryNo",
          "remarkReceived"},
         "选择退货发货单(&S)",
         true},
    };
    const QColor required = FieldColor(FieldMark::Required);
    for (const StageCase& stage : stages) {
        SCOPED_TRACE(stage.program);
        ASSERT_NE(GetClass(stage.className), nullptr);
        TfrmBill& bill = OpenBill(stage.program);
        EXPECT_EQ(bill.TableName(), stage.table);
        EXPECT_EQ(bill.DetailTableName(), stage.detailTable);
        EXPECT_EQ(bill.KeyField(), stage.key);
        EXPECT_EQ(bill.DateField(), stage.date);
        EXPECT_EQ(bill.BillCode(), stage.billCode);
        EXPECT_EQ(bill.QtyField(), stage.qtyField);
        EXPECT_EQ(bill.OrgField(), stage.orgField);
        EXPECT_EQ(bill.WareHouseField(), stage.wareHouseField);
        const quint8 options = stage.direction == kNone ? 0 : (1u << boInventory | 1u << stage.direction);
        EXPECT_EQ(bill.Options().Bits(), options);

        // The own organisation is the user's and is not changed; every other organisation and warehouse must be
        // chosen, and the tail's status and checker are the server's.
        for (const QString& field : stage.header) {
            SCOPED_TRACE(field.toStdString());
            const bool own = field == stage.ownField;
            const bool optional = field.startsWith("remark") || field == u"underwayDays";
            EXPECT_EQ(Edit(field).isReadOnly(), own);
            const QColor color = Child<QLabel>(kLabelPrefix + field).property(kColor).value<QColor>();
            EXPECT_EQ(color == required, !own && !optional);
        }
        for (const char* field : {"dateCreated", "creator", "status", "checker"})
            EXPECT_TRUE(Edit(field).isReadOnly()) << field;
        EXPECT_FALSE(Edit("operator").isReadOnly());

        QStringList list;
        for (int col = 1; col < bill.MasterGrid()->ColCount(); ++col)
            list << bill.MasterGrid()->Columns(col)->FieldName();
        EXPECT_EQ(list, stage.list);
        EXPECT_EQ(bill.MasterGrid()->Columns(1)->Width(), 120);

        // The organisations asked of: the user's own and its superiors (":2"); those answered and supplied: its own and
        // those below it (":4"). The own organisation is looked up among all.
        for (const QString& field : stage.header) {
            if (!field.startsWith(u"orgID"))
                continue;
            SCOPED_TRACE(field.toStdString());
            const QStringList superiors = kSuperiorFields.value(stage.program);
            const int expected = field == stage.ownField ? 0 : superiors.contains(field) ? 2 : 4;
            EXPECT_EQ(bill.GetFieldInfo(Edit(field)).Kind, expected);
        }

        TqxGrid& grid = *bill.Grid();
        QStringList lines;
        for (int col = 1; col < grid.ColCount(); ++col)
            if (!grid.Columns(col)->FieldName().isEmpty() && grid.Columns(col)->FieldName() != u"colorID")
                lines << grid.Columns(col)->FieldName();
        lines.removeDuplicates();
        EXPECT_EQ(lines, stage.lines);
        // The unit's title shows whole, as the others beside it do.
        const TqxColumn& unit = *grid.Columns(grid.ColumnIndex("unitID"));
        EXPECT_LE(QFontMetrics(grid.font()).horizontalAdvance(unit.Title()) + 8, unit.Width())
            << unit.Title().toStdString();
        // What the next stage has taken is the server's to keep.
        for (const QString& field : lines.mid(5)) {
            if (field.startsWith("qty")) {
                EXPECT_TRUE(grid.Columns(grid.ColumnIndex(field))->ReadOnly()) << field.toStdString();
            }
        }

        const bool picks = *stage.pickCaption != 0;
        EXPECT_EQ(bill.spbSelectBill()->isVisible(), picks);
        if (picks) {
            EXPECT_EQ(bill.spbSelectBill()->text(), stage.pickCaption);
        }
        EXPECT_EQ(bill.spbGo()->isVisible(), stage.related);
        // No stage offers related topics: the button is shown but leads nowhere.
        EXPECT_FALSE(bill.spbGo()->isEnabled());
        if (QString(stage.program) == u"G04")
            Grab("distribution-delivery");
        m_window.reset();
    }
}

TEST_F(DistributionBillsTest, EveryPickStatementRunsOnTheServerWithTheColumnsItCopies)
{
    for (const char* program : {"G02", "G03", "G04", "G05", "G07", "G08", "G09"}) {
        SCOPED_TRACE(program);
        TfrmBill& bill = OpenBill(program);
        // The source's window, as the picker makes it.
        const RegisteredClass& source = FindClass(bill.SelectBillClassName());
        std::unique_ptr<QObject> made(source.make(nullptr));
        auto* picker = qobject_cast<TfrmBill*>(made.get());
        ASSERT_NE(picker, nullptr);
        picker->FormCreate();

        // Every header field that the list of source bills names is one of this bill's.
        static const QRegularExpression tokens(QStringLiteral("%(\\w+)%"));
        std::vector<SqlArgument> header;
        for (const QRegularExpressionMatch& token : tokens.globalMatch(bill.MasterCommand())) {
            EXPECT_NE(bill.findChild<QLineEdit*>("edt" + token.captured(1)), nullptr)
                << token.captured(1).toStdString();
            header.push_back({token.captured(1), m_cache->OrgID()});
        }
        DataSet bills;
        EXPECT_TRUE(m_cache->GetData(bills, ComposeSql(bill.MasterCommand(), header)))
            << m_cache->LastError().toStdString();

        DataSet lines;
        ASSERT_TRUE(m_cache->GetData(
            lines, ComposeSql(bill.DetailCommand(), {{"TableName", SqlText::Name(picker->DetailTableName())},
                                                     {"FieldName", SqlText::Name(picker->KeyField())},
                                                     {"FieldValue", NewKey()}})))
            << m_cache->LastError().toStdString();
        for (const QString& field : bill.SourceFieldList().split(','))
            EXPECT_TRUE(lines.HasField(field)) << field.toStdString();
        EXPECT_TRUE(lines.HasField("itemNo"));
        // The copied lines land in columns of this bill, and name their source line by its item.
        const QStringList dest = bill.DestFieldList().split(',');
        for (const QString& field : dest.mid(1))
            EXPECT_GT(bill.Grid()->ColumnIndex(field), 0) << field.toStdString();
        m_window.reset();
    }
}

TEST_F(DistributionBillsTest, APickNeedsItsOrganisationsChosenInOrder)
{
    MessageBoxAnswerer answerer;
    struct Case {
        const char* program;
        QStringList emptied;
        QString message;
    };
    // DA's list is filtered by the own organisation alone, but the approval is for one applicant.
    const Case cases[] = {
        {"G02", {"orgIDapplying"}, "请先选择申请机构"},
        {"G03", {"orgIDout", "orgIDin"}, "请先选择出货机构"},
        {"G03", {"orgIDin"}, "请先选择入货机构"},
        {"G04", {"orgIDdelivered", "orgIDreceived"}, "请先选择发货机构"},
        {"G04", {"orgIDreceived"}, "请先选择收货机构"},
        {"G05", {"orgIDin", "orgIDdelivered"}, "请先选择入货机构"},
        {"G05", {"orgIDdelivered"}, "请先选择发货机构"},
        {"G07", {"orgIDapplying"}, "请先选择申请货机构"},
        {"G08", {"orgIDreceived", "orgIDdelivered"}, "请先选择发货机构"},
        {"G08", {"orgIDreceived"}, "请先选择收货机构"},
        {"G09", {"orgIDdelivered", "orgIDreceived"}, "请先选择收货机构"},
        {"G09", {"orgIDdelivered"}, "请先选择发货机构"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message.toStdString());
        TfrmBill& bill = OpenBill(each.program);
        Press(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
        // The other organisations chosen, these emptied.
        for (const char* field :
             {"orgIDapplying", "orgIDapplied", "orgIDout", "orgIDin", "orgIDdelivered", "orgIDreceived"}) {
            if (bill.findChild<QLineEdit*>(QString("edt") + field) != nullptr)
                Choose(field, m_cache->OrgID());
        }
        for (const QString& field : each.emptied) {
            Edit(field).clear();
            SetKeyHint(Edit(field), {});
        }
        const QStringList said = Said(answerer, [&] { QTest::mouseClick(bill.spbSelectBill(), Qt::LeftButton); });
        EXPECT_EQ(said, QStringList{each.message});
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        Press(Qt::Key_F4);
        m_window.reset();
    }
}

TEST_F(DistributionBillsTest, ANewBillBelongsToTheUsersOrganisationAndAReturnApprovalAppliesForItToo)
{
    MessageBoxAnswerer answerer(AnswerYes);
    for (const char* program : {"G01", "G02", "G06", "G07"}) {
        SCOPED_TRACE(program);
        TfrmBill& bill = OpenBill(program);
        Press(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert);
        EXPECT_EQ(KeyHint(Edit(bill.OrgField())), m_cache->OrgID());
        // The requests apply for the own organisation; of the approvals only the return approval starts with it as
        // the applicant too, while a goods approval waits for the shop that it answers.
        const QString applying = KeyHint(Edit("orgIDapplying"));
        EXPECT_EQ(applying, QString(program) == u"G02" ? QString() : m_cache->OrgID());
        EXPECT_EQ(KeyHint(Edit("operator")), m_cache->EmpID());
        Press(Qt::Key_F4);
        m_window.reset();
    }
}

TEST_F(DistributionBillsTest, AWarehouseIsOfferedOnlyFromThoseOfTheOrganisationBesideIt)
{
    MessageBoxAnswerer answerer(AnswerYes);
    m_cache->SetUserName("Public");
    DataSet& warehouses = *m_cache->DataSets("TstWarehouses");
    // Another window's view of the warehouses, which this one gives back as it found it.
    const QString earlier =
        "warehouseID in ('" + WarehouseOf("广州天河店仓") + "','" + WarehouseOf("苏州观前店仓") + "')";
    warehouses.SetFilter(earlier);
    const QString shop = Organisation("广州天河店");
    const QString region = Organisation("华南区");
    // A region that is assigned no warehouse, as this client knows it.
    DataSet& assignments = *m_cache->DataSets("TstWarehouseOrgs");
    const QString assignmentsView = assignments.FilterText();
    assignments.SetFilter({});
    while (assignments.Locate("orgID", region))
        assignments.Delete();
    assignments.MergeChangeLog();
    assignments.SetFilter(assignmentsView);

    TfrmBill& bill = OpenBill("G04");
    Press(Qt::Key_F1);
    ASSERT_EQ(bill.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
    const auto offered = [&](const QString& field) { return OfferedWarehouses(field); };

    // The receiving warehouse waits for the receiving organisation.
    QStringList said = Said(answerer, [&] { EXPECT_TRUE(offered("warehouseIDreceived").isEmpty()); });
    EXPECT_EQ(said, QStringList{"请选择收货机构"});
    // The own side is always chosen: its warehouses are those that the user's organisation is assigned.
    QStringList own;
    for (const Row row : assignments.Where("orgID=" + QuotedStr(m_cache->OrgID())))
        own << Lookup("TstWarehouses", "warehouseID", row.Text("warehouseID"), "warehouseName");
    own.sort();
    ASSERT_FALSE(own.isEmpty());
    said = Said(answerer, [&] { EXPECT_EQ(offered("warehouseIDdelivered"), own); });
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();

    Choose("orgIDreceived", shop);
    EXPECT_EQ(offered("warehouseIDreceived"), QStringList{"广州天河店仓"});
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "warehouseIDreceived", "广州天河店仓"));
    EXPECT_EQ(KeyHint(Edit("warehouseIDreceived")), WarehouseOf("广州天河店仓"));
    // An organisation without warehouses is offered none, and told nothing.
    Choose("orgIDreceived", region);
    said = Said(answerer, [&] { EXPECT_TRUE(offered("warehouseIDreceived").isEmpty()); });
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    // The assignments are read, not narrowed.
    EXPECT_EQ(assignments.FilterText(), assignmentsView);

    Press(Qt::Key_F4);
    bill.close();
    EXPECT_EQ(warehouses.FilterText(), earlier);
}

TEST_F(DistributionBillsTest, EachWarehouseFollowsItsOwnOrganisationEditorOnAllFourBillsThatMoveGoods)
{
    MessageBoxAnswerer answerer(AnswerYes);
    struct Case {
        const char* program;
        /// The other side's warehouse and organisation, and what is said while that organisation is not chosen.
        const char* counterpart;
        const char* counterpartOrg;
        const char* unchosen;
        /// The user's side, which is always chosen.
        const char* own;
        const char* ownOrg;
    };
    const Case cases[] = {
        {"G04", "warehouseIDreceived", "orgIDreceived", "请选择收货机构", "warehouseIDdelivered", "orgIDdelivered"},
        {"G05", "warehouseIDdelivered", "orgIDdelivered", "请选择发货机构", "warehouseIDin", "orgIDin"},
        {"G08", "warehouseIDreceived", "orgIDreceived", "请选择退货收货机构", "warehouseIDout", "orgIDdelivered"},
        {"G09", "warehouseIDdelivered", "orgIDdelivered", "请选择退货发货机构", "warehouseIDin", "orgIDreceived"},
    };
    const QString shop = Organisation("广州天河店");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.program);
        TfrmBill& bill = OpenBill(each.program);
        Press(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
        const QStringList own = AssignedWarehouses(m_cache->OrgID());
        ASSERT_FALSE(own.isEmpty());
        ASSERT_NE(AssignedWarehouses(shop), own);
        Choose(each.ownOrg, m_cache->OrgID());
        Edit(each.counterpartOrg).clear();
        SetKeyHint(Edit(each.counterpartOrg), {});

        QStringList said = Said(answerer, [&] { EXPECT_TRUE(OfferedWarehouses(each.counterpart).isEmpty()); });
        EXPECT_EQ(said, QStringList{each.unchosen});
        said = Said(answerer, [&] { EXPECT_EQ(OfferedWarehouses(each.own), own); });
        EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
        // Each side's warehouses follow its own organisation, not the other's.
        Choose(each.counterpartOrg, shop);
        EXPECT_EQ(OfferedWarehouses(each.counterpart), AssignedWarehouses(shop));
        EXPECT_EQ(OfferedWarehouses(each.own), own);
        Press(Qt::Key_F4);
        m_window.reset();
    }
}

TEST_F(DistributionBillsTest, AWarehouseTypedByItsCodeIsFoundAmongThoseThatItsListOffers)
{
    MessageBoxAnswerer answerer(AnswerYes);
    // The shop's manager sees only the shop's own warehouses; the head office delivers out of its centre.
    m_cache->SetUserName(kShopManager);
    TfrmBill& receival = OpenBill("G05", kShopManager);
    Press(Qt::Key_F1);
    ASSERT_EQ(receival.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
    const QString centre = WarehouseOf("华南配送中心成品仓");
    const QString shop = WarehouseOf("广州天河店仓");
    const auto number = [&](const QString& warehouse) {
        return Lookup("TstWarehouses", "warehouseID", warehouse, "warehouseNo");
    };
    Choose("orgIDdelivered", Organisation("衣尚服饰连锁"));
    const QStringList said = Said(answerer, [&] {
        testing::TypeField(*m_window, "warehouseIDdelivered", number(centre));
        EXPECT_EQ(KeyHint(Edit("warehouseIDdelivered")), centre);
        // The own warehouse, typed once the list of the head office's has been open.
        ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "warehouseIDdelivered", "华南配送中心成品仓"));
        testing::TypeField(*m_window, "warehouseIDin", number(shop));
        EXPECT_EQ(KeyHint(Edit("warehouseIDin")), shop);
    });
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    Press(Qt::Key_F4);
}

TEST_F(DistributionBillsTest, ATypedStyleTakesTheNearestPriceListsWholesalePriceOrElseItsOwn)
{
    MessageBoxAnswerer answerer(AnswerYes);
    m_cache->SetUserName(kShopManager);
    const QString shop = m_cache->OrgID();
    ASSERT_EQ(shop, Organisation("广州天河店"));
    // The head office's list of the style, two levels up, at a wholesale price of its own.
    const QString listed = Lookup("TbsStyles", "styleNo", "MS1001", "styleID");
    DataSet& prices = *m_cache->DataSets("TslSalePrice");
    const QString pricesView = prices.FilterText();
    prices.SetFilter({});
    ASSERT_TRUE(prices.Locate({{"orgID", Organisation("衣尚服饰连锁")}, {"styleID", listed}}));
    prices.Edit();
    prices.Set("wholesalePrice", Money::Parse(QStringLiteral("123.456")).value());
    prices.Post();
    prices.MergeChangeLog();
    prices.SetFilter(pricesView);
    const std::optional<SalePrice> row = LocateSalePrice(*m_cache, shop, listed);
    ASSERT_TRUE(row.has_value());
    ASSERT_NE(row->orgID, shop);
    // A style that no list above the shop names.
    const QString unlisted = Lookup("TbsStyles", "styleNo", "CS1001", "styleID");
    ASSERT_FALSE(LocateSalePrice(*m_cache, shop, unlisted).has_value());
    const std::optional<Money> own = Money::Parse(Lookup("TbsStyles", "styleID", unlisted, "wholesalePrice"));
    ASSERT_TRUE(own.has_value());

    struct Case {
        bool defaultPrice;
        QString style;
        QString price;
    };
    for (const Case& each :
         {Case{true, "MS1001", "123.46"}, Case{true, "CS1001", own->Fixed(2)}, Case{false, "MS1001", QString()}}) {
        SCOPED_TRACE(each.style.toStdString() + (each.defaultPrice ? " on" : " off"));
        testing::SetConfigurationSwitch(*m_cache, "defaultPrice", each.defaultPrice);
        TfrmBill& bill = OpenBill("G01", kShopManager);
        Press(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, *bill.Grid(), 1, 1, each.style));
        TqxGrid& grid = *bill.Grid();
        ASSERT_EQ(grid.Cells(1, 1), Lookup("TbsStyles", "styleNo", each.style, "styleID"));
        EXPECT_EQ(grid.Cells(grid.ColumnIndex("unitPrice"), 1), each.price);
        if (each.defaultPrice && each.style == u"MS1001")
            Grab("distribution-request");
        Press(Qt::Key_F4);
        m_window.reset();
    }
}

/// Goods moved down the goods chain from the head office to a shop.
class DistributionChainTest : public DistributionBillsTest {
protected:
    using Quantities = std::map<QString, qint64>;

    /// Picks the source bill of the number in the picker that the pick button opens, after checking what it offers:
    /// no bill of `unlisted`, and of the bill picked the quantity left of each product, under `quantity`.
    void PickSource(const QString& number, const QStringList& unlisted, const Quantities& left, const QString& quantity)
    {
        const PickerHandler handler([&](TfrmBill& picker) {
            const TqxGrid& list = *picker.MasterGrid();
            int target = -1;
            for (int row = 1; row <= list.LastDataRow(); ++row) {
                const QString listed = list.Cells(1, row).trimmed();
                EXPECT_FALSE(unlisted.contains(listed)) << listed.toStdString();
                if (listed == number)
                    target = row;
            }
            ASSERT_GT(target, 0) << number.toStdString();
            const QRect cell = list.visualRect(list.model()->index(target - 1, 0));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
            Quantities offered;
            for (const Row line : picker.Details().Unfiltered())
                offered[line.Text("productID").trimmed()] += line.Get(quantity).Int();
            EXPECT_EQ(offered, left);
            QTest::mouseClick(picker.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
        });
        Activate();
        QTest::mouseClick(Bill().spbSelectBill(), Qt::LeftButton);
        ASSERT_TRUE(handler.Shown()) << m_notices.join('\n').toStdString();
    }
    /// The bill's lines as its records hold them: the quantity of each product.
    Quantities Lines() const
    {
        Quantities lines;
        for (const Row line : Bill().Details().Unfiltered())
            lines[line.Text("productID").trimmed()] += line.Get(Bill().QtyField()).Int();
        return lines;
    }
    /// Saves the bill through its keys, and audits it unless asked not to; returns its number.
    QString Save(const MessageBoxAnswerer& answerer, bool audit = true)
    {
        TfrmBill& bill = Bill();
        Press(Qt::Key_F3);
        EXPECT_EQ(bill.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
        const QString key = bill.GetDataSet()->Text(bill.KeyField()).trimmed();
        if (audit) {
            Press(Qt::Key_F12);
            EXPECT_EQ(
                Stored("Select status From " + bill.TableName() + " Where " + bill.KeyField() + "=%K%", {{"K", key}}),
                "C")
                << answerer.Texts().join('\n').toStdString();
        }
        return bill.GetDataSet()->Text(bill.CodeField()).trimmed();
    }
    /// A bill of the header and lines, written on the server as another installation would save it, and audited
    /// unless `open`.
    void Write(const QString& table, const QString& keyField, const QString& key,
               const std::vector<SqlArgument>& header, const QString& lineTable, const QString& lineKey,
               const std::vector<std::vector<SqlArgument>>& lines, bool open)
    {
        const auto insert = [](const QString& into, const std::vector<SqlArgument>& values) {
            QStringList names;
            QStringList tokens;
            for (const SqlArgument& value : values) {
                names << value.name;
                tokens << "%" + value.name + "%";
            }
            return ComposeSql("Insert Into " + into + " (" + names.join(", ") + ") Values (" + tokens.join(", ") + ")",
                              values);
        };
        std::vector<SqlArgument> head{{keyField, key}, {"aspID", "Zero"}, {"status", "U"}};
        head.insert(head.end(), header.begin(), header.end());
        QStringList statements{insert(table, head)};
        int item = 0;
        for (const std::vector<SqlArgument>& line : lines) {
            std::vector<SqlArgument> values{
                {lineKey, NewKey()}, {"aspID", "Zero"}, {keyField, key}, {"itemNo", Item(++item)}};
            values.insert(values.end(), line.begin(), line.end());
            statements << insert(lineTable, values);
        }
        if (!open)
            statements << ComposeSql("Update " + table + " Set status='C' Where " + keyField + "=%K%", {{"K", key}});
        ASSERT_NO_FATAL_FAILURE(Sql(statements.join('\n')));
    }
    QString Unit() const
    {
        const DataSet units = m_cache->DataSets("TbsUnits")->Unfiltered();
        return units.At(0).Text("unitID");
    }
};

TEST_F(DistributionChainTest, GoodsArePickedDownTheChainAndEachStageOffersOnlyWhatIsLeft)
{
    MessageBoxAnswerer answerer(AnswerYes);
    m_cache->SetUserName("Public");
    const QString head = m_cache->OrgID();
    ASSERT_FALSE(head.isEmpty());
    const QString shop = Organisation("广州天河店");
    const QString centre = WarehouseOf("华南配送中心成品仓");
    // Two products that the distribution centre has in stock.
    DataSet stocked;
    ASSERT_TRUE(m_cache->GetData(stocked, ComposeSql("Select productID, qty From TstInventory Where warehouseID=%W% "
                                                     "And qty >= 5 Order By productID",
                                                     {{"W", centre}})));
    ASSERT_GE(stocked.RecordCount(), 2);
    const QString first = stocked.At(0).Text("productID").trimmed();
    const QString second = stocked.At(1).Text("productID").trimmed();

    // The shop's request for 5 and 3, of which an approval made elsewhere has already taken 2 of the first; another
    // request is still open.
    const QString request = NewKey();
    ASSERT_NO_FATAL_FAILURE(Write(
        "TdsComplement", "complementID", request,
        {{"complementNo", "DC-AUDITED"}, {"dateApplying", Today()}, {"orgIDapplied", head}, {"orgIDapplying", shop}},
        "TdsComplementDetails", "dsComplementDetailID",
        {{{"productID", first}, {"unitID", Unit()}, {"qtyApplying", 5}, {"unitPrice", 50}},
         {{"productID", second}, {"unitID", Unit()}, {"qtyApplying", 3}, {"unitPrice", 50}}},
        false));
    ASSERT_NO_FATAL_FAILURE(
        Write("TdsComplement", "complementID", NewKey(),
              {{"complementNo", "DC-OPEN"}, {"dateApplying", Today()}, {"orgIDapplied", head}, {"orgIDapplying", shop}},
              "TdsComplementDetails", "dsComplementDetailID",
              {{{"productID", first}, {"unitID", Unit()}, {"qtyApplying", 1}, {"unitPrice", 50}}}, true));
    ASSERT_NO_FATAL_FAILURE(Write("TdsComplementReply", "complementReplyID", NewKey(),
                                  {{"complementReplyNo", "DA-ELSEWHERE"},
                                   {"dateReplied", Today()},
                                   {"orgIDapplied", head},
                                   {"orgIDapplying", shop}},
                                  "TdsComplementReplyDetails", "dsComplementReplyDetailID",
                                  {{{"productID", first},
                                    {"unitID", Unit()},
                                    {"qtyApproved", 2},
                                    {"unitPrice", 50},
                                    {"complementID", request},
                                    {"complementNo", "DC-AUDITED"},
                                    {"complementItemNo", Item(1)}}},
                                  false));
    const Quantities left{{first, 3}, {second, 3}};

    // The approval: only the audited request, and only what is left of it.
    TfrmBill& approval = OpenBill("G02");
    Press(Qt::Key_F1);
    Choose("orgIDapplying", shop);
    ASSERT_NO_FATAL_FAILURE(PickSource("DC-AUDITED", {"DC-OPEN"}, left, "qtyApplying"));
    EXPECT_EQ(Lines(), left);
    for (const Row line : approval.Details().Unfiltered()) {
        EXPECT_EQ(line.Text("complementID"), request);
        EXPECT_EQ(line.Text("complementNo"), "DC-AUDITED");
    }
    Grab("distribution-approval-picked");
    const QString approved = Save(answerer);
    EXPECT_EQ(StoredSum("TdsComplementDetails", "qtyApproved", "complementID", request), 8);
    m_window.reset();

    // The plan from the head office to the shop, from the approval.
    OpenBill("G03");
    Press(Qt::Key_F1);
    Choose("orgIDin", shop);
    ASSERT_NO_FATAL_FAILURE(testing::TypeField(*m_window, "datePlanned", Today()));
    ASSERT_NO_FATAL_FAILURE(PickSource(approved, {}, left, "qtyApproved"));
    EXPECT_EQ(Lines(), left);
    const QString planned = Save(answerer);
    m_window.reset();

    // The delivery out of the distribution centre into the shop's warehouse.
    OpenBill("G04");
    Press(Qt::Key_F1);
    Choose("orgIDreceived", shop);
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "warehouseIDreceived", "广州天河店仓"));
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "warehouseIDdelivered", "华南配送中心成品仓"));
    ASSERT_NO_FATAL_FAILURE(PickSource(planned, {}, left, "qtyPlanned"));
    EXPECT_EQ(Lines(), left);
    const QString delivered = Save(answerer);
    const QString deliveryKey = Bill().GetDataSet()->Text("deliveryID").trimmed();
    m_window.reset();

    // The shop receives what was sent; it may receive, as its manager's role is given the right here.
    m_cache->SetUserName(kShopManager);
    DataSet& rights = *m_cache->DataSets("TscRolePermissions");
    for (const char* function : {"F03", "F07"})
        rights.AppendRecord({{"rolePermissionID", NewKey()},
                             {"roleID", m_cache->RoleID()},
                             {"programName", "G05"},
                             {"functionName", function}});
    rights.MergeChangeLog();
    TfrmBill& receival = OpenBill("G05", kShopManager);
    Press(Qt::Key_F1);
    ASSERT_EQ(receival.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(KeyHint(Edit("orgIDin")), shop);
    EXPECT_EQ(KeyHint(Edit("warehouseIDin")), WarehouseOf("广州天河店仓"));
    Choose("orgIDdelivered", head);
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "warehouseIDdelivered", "华南配送中心成品仓"));
    ASSERT_NO_FATAL_FAILURE(PickSource(delivered, {}, left, "qtyDelivered"));
    EXPECT_EQ(Lines(), left);
    for (const Row line : receival.Details().Unfiltered()) {
        EXPECT_EQ(line.Text("deliveryID"), deliveryKey);
        EXPECT_FALSE(line.Text("deliveryItemNo").trimmed().isEmpty());
    }
    Grab("distribution-receival-picked");
    Save(answerer, false);
    const QString receivalKey = receival.GetDataSet()->Text("receivalID").trimmed();
    EXPECT_EQ(StoredSum("TdsReceivalDetails", "qtyReceived", "receivalID", receivalKey), 6);

    // Meanwhile one piece of the first product is received elsewhere: what this bill takes is no longer under way,
    // and its audit is refused with the reason, the bill staying as it was typed.
    const QString item = Stored("Select itemNo From TdsDeliveryDetails Where deliveryID=%K% And productID=%P%",
                                {{"K", deliveryKey}, {"P", first}});
    ASSERT_NO_FATAL_FAILURE(Write("TdsReceival", "receivalID", NewKey(),
                                  {{"receivalNo", "DI-ELSEWHERE"},
                                   {"dateReceived", Today()},
                                   {"orgIDin", shop},
                                   {"warehouseIDin", WarehouseOf("广州天河店仓")},
                                   {"warehouseIDdelivered", centre},
                                   {"orgIDdelivered", head}},
                                  "TdsReceivalDetails", "dsReceivalDetailID",
                                  {{{"productID", first},
                                    {"unitID", Unit()},
                                    {"qtyReceived", 1},
                                    {"unitPrice", 50},
                                    {"deliveryID", deliveryKey},
                                    {"deliveryNo", delivered},
                                    {"deliveryItemNo", item}}},
                                  false));
    const QStringList said = Said(answerer, [&] { Press(Qt::Key_F12); });
    ASSERT_EQ(said.size(), 1);
    // The server's reason names the delivery whose line has too little left.
    EXPECT_TRUE(said.value(0).contains(delivered)) << said.value(0).toStdString();
    EXPECT_EQ(Stored("Select status From TdsReceival Where receivalID=%K%", {{"K", receivalKey}}), "U");
    EXPECT_EQ(Edit("status").text().trimmed(), Lookup("TscStatus", "status", "U", "statusName"));
    EXPECT_EQ(Lines(), left);
    EXPECT_EQ(StoredSum("TdsDeliveryDetails", "qtyReceived", "deliveryID", deliveryKey), 1);
}

} // namespace
} // namespace pellora
