// A blank tenant set up through the real windows, as its administrator does it on the first day: organisations,
// warehouses and who may use them, employees, sizes and a size group, a style with its products and its picture, a
// supplier, a customer and the shop's prices, and then the system switched on; each checked by the server's own rows.
// A second installation, which has never seen the tenant, then finds it all in its windows.

#include "tests/journeys/journey.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonObject>

#include <utility>

namespace pellora::testing {
namespace {

const QString kLeave = "确定要退出本系统？";

const QString kShop = "杭州'西湖%店";
const QString kWarehouse = "杭州总仓";
/// The style's number and name, and the numbers of its products: year, "R", the gender letter ("M" for "不区分"),
/// number, colour and size.
const QString kStyleNo = "XH-01";
const QString kStyleName = "真皮\"单鞋\"";
const QString kColour = "酒红";
const QStringList kProductNos = {"2026RMXH-01酒红37", "2026RMXH-01酒红38"};
/// The picture the administrator loads for the style: a plain colour that survives its storing as JPEG.
const QColor kPictureColour(200, 30, 40);
const QSize kPictureSize(40, 30);

/// The fields of a row as a user types them: each field's name and text.
using Typed = QList<std::pair<QString, QString>>;

/// A blank tenant, as `init` makes it without the sample chain.
class SetupJourney : public Journey {
protected:
    SetupJourney() { m_sample = false; }

    /// The script's steps for opening a program of the menu by its code.
    static DriverScript& Open(DriverScript& script, const QString& code, const QString& windowClass)
    {
        return script.SelectByTip("tvwMenu", code).Key("tvwMenu", "Return").Front(windowClass);
    }

    /// The script's steps for a login on a day before the system is switched on: its initialisation comes to the
    /// front, and is left for the end of the set-up.
    static DriverScript& SetUpDay(DriverScript& script)
    {
        return Login(script, "Public").Wait("TfrmMain").Front("TfrmSystemInit");
    }

    /// Closes the window in front, back to the initialisation.
    static DriverScript& Done(DriverScript& script) { return script.Close().Front("TfrmSystemInit"); }

    /// The script's steps for a new row of a table window: F1, each field typed and left with Tab (which resolves a
    /// lookup's code) or a radio group's item clicked, F3, and a mark once it was saved.
    static DriverScript& AddRow(DriverScript& script, const Typed& fields, const QString& mark)
    {
        script.Key(fields.front().first, "F1");
        for (const auto& [field, text] : fields)
            if (field.startsWith("rad"))
                script.ClickText(field, text);
            else
                script.Type(field, text).Key(field, "Tab");
        return script.Key(fields.front().first, "F3").Mark(mark);
    }

    /// The script's steps for a search of the window in front, as the user runs it from the menu that F6 opens: the
    /// fields cleared, the text typed into one, and the window on the first row found.
    static DriverScript& Search(DriverScript& script, const QString& field, const QString& text)
    {
        return script.Key(field, "F6").Key("popFind", "C").Type(field, text).Key(field, "F6").Key("popFind", "F");
    }

    /// Picks a row of the pop-up list that a button opens: the first, or as many rows down.
    static DriverScript& PickFromList(DriverScript& script, const QString& button, int down = 0)
    {
        script.Click(button);
        for (int i = 0; i < down; ++i)
            script.Key("LookUpGrid", "Down");
        return script.Key("LookUpGrid", "Return");
    }

    /// Runs a day's script, which ends by closing the initialisation and leaving the program, and expects it to have
    /// gone through without a notice.
    DriverLog RunDay(DriverScript& script)
    {
        DriverLog log = RunHost(Leave(script.Close()), std::chrono::seconds(120));
        ExpectNoTimeout(log);
        EXPECT_EQ(ExitCode(), 0);
        EXPECT_EQ(log.Messages(log.Pids().value(log.Pids().size() - 1)), QStringList{kLeave})
            << log.ToString().toStdString();
        return log;
    }

    /// One column of the rows of a SELECT, trimmed.
    QStringList Column(const QString& statement, const QString& column) const
    {
        QStringList values;
        for (const QJsonObject& row : Rows(statement))
            values << row[column].toVariant().toString().trimmed();
        return values;
    }
    /// The only value of a SELECT, trimmed; empty when it finds no row or more than one.
    QString Value(const QString& statement, const QString& column) const
    {
        const QStringList values = Column(statement, column);
        EXPECT_EQ(values.size(), 1) << statement.toStdString();
        return values.size() == 1 ? values[0] : QString();
    }

    /// The picture file that the administrator picks, made in the test's folder.
    QString PictureFile() const
    {
        QImage picture(kPictureSize, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        QString path = m_folder.filePath("style photo.png");
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
};

/// Whether a colour is the picture's, as far as JPEG keeps it.
bool NearPictureColour(QRgb pixel)
{
    return std::abs(qRed(pixel) - kPictureColour.red()) < 24 && std::abs(qGreen(pixel) - kPictureColour.green()) < 24 &&
           std::abs(qBlue(pixel) - kPictureColour.blue()) < 24;
}

TEST_F(SetupJourney, FirstDayFromBlankTenantToEnabledThenSeenByASecondClient)
{
    const QString second = AddClient("second client");
    Serve();
    ASSERT_EQ(Column("Select orgName From TbsOrganizations", "orgName"), QStringList{"总公司"});

    // The chain's shape: a shop under the head office, its warehouse, which the shop may use, and a clerk.
    DriverScript chain;
    SetUpDay(chain);
    // The shop's type picked by its code, a quote and a percent sign in its name as typed.
    Open(chain, "A03", "TfrmTbsOrganizations");
    AddRow(chain, {{"edtorgName", kShop}, {"edtorgTypeID", "0003"}, {"edttel", "057187001234"}}, "organisation saved");
    Done(chain);
    Open(chain, "A01", "!TfrmMain");
    AddRow(chain, {{"edtwarehouseName", kWarehouse}, {"edthead", "周, 明"}}, "warehouse saved");
    Done(chain);
    // The assignment: the shop chosen in the tree, the warehouse moved from the others to its own, and sent.
    Open(chain, "A18", "TfrmTstWarehouseOrgs")
        .Select("tvwOrgs", kShop)
        .Select("lvwWareHouse", kWarehouse)
        .Key("lvwWareHouse", "Space")
        .Key("lvwWareHouse", "Return")
        .DumpTree("lvwWareHouseOrg")
        .Click("spbOK")
        .Front("TfrmSystemInit");
    // A clerk of the new shop, numbered after the administrator.
    Open(chain, "A04", "TfrmTbsEmployees");
    AddRow(chain, {{"edtempName", "钱\"小\"丽"}, {"radsex", "女"}, {"edtorgID", "0002"}}, "employee saved");
    Done(chain);
    const DriverLog chainLog = RunDay(chain);
    EXPECT_EQ(chainLog.LastTree("lvwWareHouseOrg"), QStringList{kWarehouse}) << chainLog.ToString().toStdString();

    const QList<QJsonObject> shops =
        Rows("Select o.orgID,o.orgNo,o.tel,t.orgTypeNo,o.creator From TbsOrganizations o Join TbsOrganizationTypes t "
             "On t.orgTypeID=o.orgTypeID Where o.orgName='杭州''西湖%店'");
    ASSERT_EQ(shops.size(), 1) << chainLog.ToString().toStdString();
    EXPECT_EQ(shops[0]["orgTypeNo"].toString().trimmed(), "0003");
    EXPECT_EQ(shops[0]["tel"].toVariant().toString().trimmed(), "057187001234");
    EXPECT_EQ(shops[0]["orgNo"].toString().trimmed(), "0002");
    const QString shopID = shops[0]["orgID"].toString().trimmed();
    const QList<QJsonObject> clerks = Rows("Select e.empNo,e.sex,o.orgName From TbsEmployees e Join TbsOrganizations o "
                                           "On o.orgID=e.orgID Where e.empName='钱\"小\"丽'");
    ASSERT_EQ(clerks.size(), 1) << chainLog.ToString().toStdString();
    EXPECT_EQ(clerks[0]["empNo"].toString().trimmed(), "0002");
    EXPECT_EQ(clerks[0]["sex"].toVariant().toString(), "1");
    EXPECT_EQ(clerks[0]["orgName"].toString().trimmed(), kShop);
    EXPECT_EQ(Column("Select head From TstWarehouses Where warehouseName='杭州总仓'", "head"), QStringList{"周, 明"});
    const QString warehouseID =
        Value("Select warehouseID From TstWarehouses Where warehouseName='杭州总仓'", "warehouseID");
    // One assignment, of that warehouse to that shop, and none for the head office.
    const QList<QJsonObject> assigned = Rows("Select OrgID,WareHouseID,status From TstWarehouseOrgs");
    ASSERT_EQ(assigned.size(), 1);
    EXPECT_EQ(assigned[0]["OrgID"].toString().trimmed(), shopID);
    EXPECT_EQ(assigned[0]["WareHouseID"].toString().trimmed(), warehouseID);
    EXPECT_EQ(assigned[0]["status"].toString().trimmed(), "N");

    // The merchandise: sizes, a size group, a unit and a colour, and a style in them with its products and picture.
    const QString pictureFile = PictureFile();
    DriverScript goods;
    SetUpDay(goods);
    // The global order puts 37 before 38, though 38 is typed first; the group takes them in the order picked.
    Open(goods, "B08", "!TfrmMain");
    AddRow(goods, {{"edtSizeName", "38"}, {"edtorderBy", "2"}}, "size 38 saved");
    AddRow(goods, {{"edtSizeName", "37"}, {"edtorderBy", "1"}}, "size 37 saved");
    Done(goods);
    Open(goods, "B02", "TfrmTbsGroups")
        .Key("edtgroupName", "F1")
        .Type("edtgroupName", "女鞋, 标准码")
        .Key("edtgroupName", "Tab");
    PickFromList(goods, "spbAddSize");
    PickFromList(goods, "spbAddSize", 1).Key("edtgroupName", "F3").Mark("group saved").DumpTree("lvwSize");
    Done(goods);
    Open(goods, "B03", "!TfrmMain");
    AddRow(goods, {{"edtUnitName", "双"}}, "unit saved");
    Done(goods);
    Open(goods, "B06", "!TfrmMain");
    AddRow(goods, {{"edtcolorName", kColour}}, "colour saved");
    Done(goods);
    Open(goods, "B10", "TfrmTbsStyles")
        .Key("edtstyleNo", "F1")
        .Type("edtstyleNo", kStyleNo)
        .Key("edtstyleNo", "Tab")
        .Type("edtstyleName", kStyleName)
        .Type("edtgroupID", "0001")
        .Key("edtgroupID", "Tab")
        .Type("edtunitID", "0001")
        .Key("edtunitID", "Tab")
        .Type("edtyear", "2026")
        .ClickText("radgender", "不区分")
        .Type("edtcostPrice", "120.50")
        .Type("edtretailPrice", "399")
        .Key("edtstyleNo", "F3")
        .Mark("style saved")
        // Its products: the one colour added, every size defined, and stored.
        .Click("spbProducts")
        .Front("TfrmTbsProducts");
    PickFromList(goods, "spbAddColor")
        .Click("spbAll")
        .Click("spbSave")
        .Mark("products saved")
        .DumpCells("Grid")
        .Close()
        .Front("TfrmTbsStyles")
        // Its picture: a file loaded through the open dialog, and stored under the style.
        .Click("emgpic")
        .Front("TfrmPicEditor")
        .Click("spbLoad")
        .Front("QFileDialog")
        .Type("fileNameEdit", pictureFile)
        .Key("fileNameEdit", "Return")
        .Front("TfrmPicEditor")
        .Click("spbSave")
        .Mark("picture saved")
        .Close()
        .Front("TfrmTbsStyles");
    Done(goods);
    const DriverLog goodsLog = RunDay(goods);
    EXPECT_EQ(goodsLog.LastTree("lvwSize"), (QStringList{"38", "37"})) << goodsLog.ToString().toStdString();
    // The matrix: one colour, the columns in the global order of the sizes.
    EXPECT_EQ(goodsLog.LastCells("Grid"), (QList<QStringList>{{kColour, "1", "1"}}));

    const QList<QJsonObject> sizes = Rows("Select SizeID,SizeNo,SizeName,orderBy From TbsSizes Order By SizeNo");
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0]["SizeNo"].toString().trimmed(), "0001");
    EXPECT_EQ(sizes[0]["SizeName"].toString().trimmed(), "38");
    EXPECT_EQ(sizes[1]["SizeNo"].toString().trimmed(), "0002");
    EXPECT_EQ(sizes[1]["SizeName"].toString().trimmed(), "37");
    EXPECT_EQ(Column("Select s.SizeName From TbsGroupSizes g Join TbsSizes s On s.SizeID=g.sizeID Join TbsGroups r On "
                     "r.groupID=g.groupID Where r.groupName='女鞋, 标准码' Order By g.orderBy",
                     "SizeName"),
              (QStringList{"38", "37"}));
    const QList<QJsonObject> styles =
        Rows("Select s.styleID,s.styleName,s.pic,s.gender,s.year,s.costPrice,s.retailPrice,g.groupName,u.UnitName "
             "From TbsStyles s Join TbsGroups g On g.groupID=s.groupID Join TbsUnits u On u.UnitID=s.unitID Where "
             "s.styleNo='XH-01'");
    ASSERT_EQ(styles.size(), 1) << goodsLog.ToString().toStdString();
    const QJsonObject& style = styles[0];
    const QString styleID = style["styleID"].toString().trimmed();
    EXPECT_EQ(style["styleName"].toString().trimmed(), kStyleName);
    EXPECT_EQ(style["gender"].toVariant().toString(), "0");
    EXPECT_EQ(style["groupName"].toString().trimmed(), "女鞋, 标准码");
    EXPECT_EQ(style["UnitName"].toString().trimmed(), "双");
    EXPECT_EQ(style["costPrice"].toVariant().toString(), "120.5");
    EXPECT_EQ(style["retailPrice"].toVariant().toString(), "399");
    // Its picture is keyed by the style itself.
    EXPECT_EQ(style["pic"].toString().trimmed(), styleID);
    // A product for each size of the group in the one colour, numbered and bar-coded alike.
    const QList<QJsonObject> products = Rows(
        "Select p.productNo,p.barcode,p.productName,p.unitName,p.styleID,c.colorName,z.SizeName From TbsProducts p "
        "Join TbsColors c On c.colorID=p.colorID Join TbsSizes z On z.SizeID=p.sizeID Order By p.productNo");
    ASSERT_EQ(products.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString size = i == 0 ? "37" : "38";
        EXPECT_EQ(products[i]["productNo"].toString().trimmed(), kProductNos[i]);
        EXPECT_EQ(products[i]["barcode"].toString().trimmed(), kProductNos[i]);
        EXPECT_EQ(products[i]["productName"].toString().trimmed(), kStyleName + kColour + size);
        EXPECT_EQ(products[i]["SizeName"].toString().trimmed(), size);
        EXPECT_EQ(products[i]["colorName"].toString().trimmed(), kColour);
        EXPECT_EQ(products[i]["unitName"].toString().trimmed(), "双");
        EXPECT_EQ(products[i]["styleID"].toString().trimmed(), styleID);
    }
    EXPECT_EQ(Column("Select styleID From TbsStyleColors", "styleID"), QStringList{styleID});
    // The stored picture: the loaded one flattened with a border of two pixels, in its colour.
    const QList<QJsonObject> pictures = Rows("Select picID,status,pic From TbsPictures");
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0]["picID"].toString().trimmed(), styleID);
    EXPECT_EQ(pictures[0]["status"].toString().trimmed(), "N");
    const QImage stored = QImage::fromData(QByteArray::fromBase64(pictures[0]["pic"].toString().toLatin1()), "JPEG");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), kPictureSize + QSize(2, 2));
    EXPECT_TRUE(NearPictureColour(stored.pixel(stored.width() / 2, stored.height() / 2)));

    // The partners and the prices: a supplier with what is owed to it, a customer with its credit, and the shop's
    // prices of the style for the season.
    DriverScript partners;
    SetUpDay(partners);
    Open(partners, "A06", "!TfrmMain");
    AddRow(partners,
           {{"edtsupplierNameBrief", "温州'足下'鞋业"},
            {"edtsupplierNameFull", "温州足下鞋业有限公司, 鹿城区"},
            {"edtamountPayable", "12500.50"},
            {"edtremark", "月结 30%"}},
           "supplier saved");
    Done(partners);
    Open(partners, "A08", "!TfrmMain");
    AddRow(partners,
           {{"edtcustomerNameBrief", "宁波\"步步\"商行"},
            {"edtsalesPerson", "0002"},
            {"edtcreditLimit", "80000"},
            {"edtdepositSL", "1500.25"},
            {"edtdiscount", "85"},
            {"edtaddress", "宁波市海曙区, 中山路 18 号"}},
           "customer saved");
    Done(partners);
    Open(partners, "D01", "TfrmTslSalePrice");
    AddRow(partners,
           {{"edtstyleid", kStyleNo},
            {"edtorgid", "0002"},
            {"edtdateBegin", "2026-06-01"},
            {"edtdateEnd", "2026-08-31"},
            {"edtwholesalePrice", "259.00"},
            {"edtretailPrice", "369.90"},
            {"edtremark", "夏季'9折%"}},
           "price saved");
    Done(partners);
    const DriverLog partnersLog = RunDay(partners);

    const QList<QJsonObject> suppliers =
        Rows("Select supplierNo,supplierNameFull,amountPayable,remark From TprSuppliers Where "
             "supplierNameBrief='温州''足下''鞋业'");
    ASSERT_EQ(suppliers.size(), 1) << partnersLog.ToString().toStdString();
    EXPECT_EQ(suppliers[0]["supplierNo"].toString().trimmed(), "0001");
    EXPECT_EQ(suppliers[0]["supplierNameFull"].toString().trimmed(), "温州足下鞋业有限公司, 鹿城区");
    EXPECT_EQ(suppliers[0]["amountPayable"].toVariant().toString(), "12500.5");
    EXPECT_EQ(suppliers[0]["remark"].toString().trimmed(), "月结 30%");
    const QList<QJsonObject> customers =
        Rows("Select c.customerNo,c.creditLimit,c.depositSL,c.discount,c.address,e.empName From TslCustomers c Join "
             "TbsEmployees e On e.empID=c.salesPerson Where c.customerNameBrief='宁波\"步步\"商行'");
    ASSERT_EQ(customers.size(), 1) << partnersLog.ToString().toStdString();
    EXPECT_EQ(customers[0]["customerNo"].toString().trimmed(), "0001");
    EXPECT_EQ(customers[0]["creditLimit"].toVariant().toString(), "80000");
    EXPECT_EQ(customers[0]["depositSL"].toVariant().toString(), "1500.25");
    EXPECT_EQ(customers[0]["discount"].toVariant().toString(), "85");
    EXPECT_EQ(customers[0]["address"].toString().trimmed(), "宁波市海曙区, 中山路 18 号");
    EXPECT_EQ(customers[0]["empName"].toString().trimmed(), "钱\"小\"丽");
    const QList<QJsonObject> prices = Rows("Select styleID,orgID,dateBegin,dateEnd,wholesalePrice,retailPrice,remark "
                                           "From TslSalePrice");
    ASSERT_EQ(prices.size(), 1) << partnersLog.ToString().toStdString();
    EXPECT_EQ(prices[0]["styleID"].toString().trimmed(), styleID);
    EXPECT_EQ(prices[0]["orgID"].toString().trimmed(), shopID);
    EXPECT_TRUE(prices[0]["dateBegin"].toString().startsWith("2026-06-01"))
        << prices[0]["dateBegin"].toString().toStdString();
    EXPECT_TRUE(prices[0]["dateEnd"].toString().startsWith("2026-08-31"))
        << prices[0]["dateEnd"].toString().toStdString();
    EXPECT_EQ(prices[0]["wholesalePrice"].toVariant().toString(), "259");
    EXPECT_EQ(prices[0]["retailPrice"].toVariant().toString(), "369.9");
    EXPECT_EQ(prices[0]["remark"].toString().trimmed(), "夏季'9折%");

    // At the end of the set-up the administrator switches the system on; closing asks to save, and the yes stores it.
    ASSERT_EQ(Column("Select IsEnabled As enabled From TssConfiguration", "enabled"), QStringList{"0"});
    DriverScript enable;
    SetUpDay(enable).Click("spbStart").Close().Answer("是").Front("TfrmMain");
    const DriverLog enabled = RunHost(Leave(enable));
    ExpectNoTimeout(enabled);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(Column("Select IsEnabled As enabled From TssConfiguration", "enabled"), QStringList{"1"})
        << enabled.ToString().toStdString();

    // A second installation, whose cache has never held the tenant's rows, shows what was set up.
    m_client = second;
    const QString shownPicture = m_folder.filePath("shown picture.png");
    DriverScript seen;
    Login(seen, "Public").Wait("TfrmMain").Front("TfrmMain");
    Search(Open(seen, "A03", "TfrmTbsOrganizations"), "edtorgName", kShop)
        .DumpText("edtorgNo")
        .DumpText("edtorgName")
        .DumpText("edtorgTypeID")
        .DumpText("edttel")
        .Close()
        .Front("TfrmMain");
    Search(Open(seen, "A01", "!TfrmMain"), "edtwarehouseName", kWarehouse)
        .DumpText("edtwarehouseNo")
        .DumpText("edthead")
        .Close()
        .Front("TfrmMain");
    Open(seen, "A18", "TfrmTstWarehouseOrgs").Select("tvwOrgs", kShop).DumpTree("lvwWareHouseOrg").Click("spbCancle");
    Search(Open(seen.Front("TfrmMain"), "A04", "TfrmTbsEmployees"), "edtempName", "钱\"小\"丽")
        .DumpText("edtempNo")
        .DumpText("edtorgID")
        .Close()
        .Front("TfrmMain");
    Open(seen, "B08", "!TfrmMain").Click("spbShowHide").DumpCells("MasterGrid").Close().Front("TfrmMain");
    Open(seen, "B02", "TfrmTbsGroups").DumpText("edtgroupName").DumpTree("lvwSize").Close().Front("TfrmMain");
    Open(seen, "B10", "TfrmTbsStyles")
        .DumpText("edtstyleNo")
        .DumpText("edtstyleName")
        .DumpText("edtgroupID")
        .DumpText("edtunitID")
        .Click("dmgpic")
        .Shot(shownPicture, "imgpic")
        .Click("spbProducts")
        .Front("TfrmTbsProducts")
        .DumpCells("Grid")
        .DumpText("edtproductNo")
        .Close()
        .Front("TfrmTbsStyles")
        .Close()
        .Front("TfrmMain");
    Open(seen, "A06", "!TfrmMain").DumpText("edtsupplierNameBrief").Close();
    Open(seen.Front("TfrmMain"), "A08", "!TfrmMain")
        .DumpText("edtcustomerNameBrief")
        .DumpText("edtsalesPerson")
        .Close();
    Open(seen.Front("TfrmMain"), "D01", "TfrmTslSalePrice")
        .DumpText("edtstyleid")
        .DumpText("edtorgid")
        .DumpText("edtretailPrice")
        .DumpText("edtremark")
        .Close()
        .Front("TfrmMain");
    Open(seen, "L01", "TfrmSystemInit").DumpText("lblStatus").Close().Front("TfrmMain");
    const DriverLog seenLog = RunHost(Leave(seen), std::chrono::seconds(120));
    ExpectNoTimeout(seenLog);
    EXPECT_EQ(ExitCode(), 0);
    const auto text = [&](const QString& name) { return seenLog.LastText(name); };
    EXPECT_EQ(text("edtorgNo"), "0002");
    EXPECT_EQ(text("edtorgName"), kShop);
    EXPECT_EQ(text("edtorgTypeID"),
              Value("Select orgTypeName From TbsOrganizationTypes Where orgTypeNo='0003'", "orgTypeName"));
    EXPECT_EQ(text("edttel"), "057187001234");
    EXPECT_EQ(text("edtwarehouseNo"),
              Value("Select warehouseNo From TstWarehouses Where warehouseName='杭州总仓'", "warehouseNo"));
    EXPECT_EQ(text("edthead"), "周, 明");
    EXPECT_EQ(text("edtempNo"), "0002");
    EXPECT_EQ(text("edtorgID"), kShop);
    EXPECT_EQ(seenLog.LastTree("lvwWareHouseOrg"), QStringList{kWarehouse}) << seenLog.ToString().toStdString();
    // The sizes' list, by code; the rows below them stand empty to the list's foot.
    QList<QStringList> sizeList = seenLog.LastCells("MasterGrid");
    sizeList.removeIf([](const QStringList& row) { return row.mid(1).join(QString()).isEmpty(); });
    EXPECT_EQ(sizeList, (QList<QStringList>{{"1", "0001", "38"}, {"2", "0002", "37"}}));
    EXPECT_EQ(text("edtgroupName"), "女鞋, 标准码");
    EXPECT_EQ(seenLog.LastTree("lvwSize"), (QStringList{"38", "37"}));
    EXPECT_EQ(text("edtstyleNo"), kStyleNo);
    EXPECT_EQ(text("edtstyleName"), kStyleName);
    EXPECT_EQ(text("edtgroupID"), "女鞋, 标准码");
    EXPECT_EQ(text("edtunitID"), "双");
    EXPECT_EQ(seenLog.LastCells("Grid"), (QList<QStringList>{{kColour, "1", "1"}}));
    EXPECT_EQ(text("edtproductNo"), kProductNos[0]);
    EXPECT_EQ(text("edtsupplierNameBrief"), "温州'足下'鞋业");
    EXPECT_EQ(text("edtcustomerNameBrief"), "宁波\"步步\"商行");
    EXPECT_EQ(text("edtsalesPerson"), "钱\"小\"丽");
    // The first field has the focus, and a lookup shows its code while the user may type another.
    EXPECT_EQ(text("edtstyleid"), kStyleNo);
    EXPECT_EQ(text("edtorgid"), kShop);
    EXPECT_EQ(text("edtretailPrice"), "369.9");
    EXPECT_EQ(text("edtremark"), "夏季'9折%");
    // The system is on: no initialisation comes to the front at the login, and the one opened says so.
    EXPECT_EQ(seenLog.WindowClasses(seenLog.Pids().value(seenLog.Pids().size() - 1)).count("TfrmSystemInit"), 1);
    EXPECT_TRUE(text("lblStatus").startsWith("系统 [ 已启用 ]")) << text("lblStatus").toStdString();
    // The picture that its style window shows is the stored one.
    const QImage shown(shownPicture);
    ASSERT_FALSE(shown.isNull()) << seenLog.ToString().toStdString();
    EXPECT_TRUE(NearPictureColour(shown.pixel(shown.width() / 2, shown.height() / 2)));
}

} // namespace
} // namespace pellora::testing
