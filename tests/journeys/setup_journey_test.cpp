// A blank tenant set up through the real windows, as its administrator does it on the first day: organisations,
// warehouses and employees, each stored as typed, and then the system switched on; each checked by the server's own
// rows.

#include "tests/journeys/journey.h"

#include <QJsonObject>

namespace pellora::testing {
namespace {

const QString kLeave = "确定要退出本系统？";

/// A blank tenant, as `init` makes it without the sample chain.
class SetupJourney : public Journey {
protected:
    SetupJourney() { m_sample = false; }

    /// The script's steps for opening a program of the menu by its code.
    static DriverScript& Open(DriverScript& script, const QString& code, const QString& windowClass)
    {
        return script.SelectByTip("tvwMenu", code).Key("tvwMenu", "Return").Front(windowClass);
    }

    /// One column of the rows of a SELECT, trimmed.
    QStringList Column(const QString& statement, const QString& column) const
    {
        QStringList values;
        for (const QJsonObject& row : Rows(statement))
            values << row[column].toVariant().toString().trimmed();
        return values;
    }
};

TEST_F(SetupJourney, FirstLoginOrganisationsWarehousesEmployeesThenEnabled)
{
    Serve();
    ASSERT_EQ(Column("Select orgName From TbsOrganizations", "orgName"), QStringList{"总公司"});

    DriverScript script;
    // The first login to a tenant not yet enabled opens its initialisation; it is left for the end of the set-up.
    Login(script, "Public").Wait("TfrmMain").Front("TfrmSystemInit");
    // A shop under the head office, its type picked by its code, a quote and a percent sign as typed.
    Open(script, "A03", "TfrmTbsOrganizations")
        .Key("edtorgName", "F1")
        .Type("edtorgName", "杭州'西湖%店")
        .Type("edtorgTypeID", "0003")
        .Key("edtorgTypeID", "Tab")
        .Type("edttel", "057187001234")
        .Key("edtorgName", "F3")
        .Mark("organisation saved")
        .Close()
        .Front("TfrmSystemInit");
    Open(script, "A01", "!TfrmMain")
        .Key("edtwarehouseName", "F1")
        .Type("edtwarehouseName", "杭州总仓")
        .Type("edthead", "周, 明")
        .Key("edtwarehouseName", "F3")
        .Mark("warehouse saved")
        .Close()
        .Front("TfrmSystemInit");
    // A clerk of the new shop, numbered after the head office.
    Open(script, "A04", "TfrmTbsEmployees")
        .Key("edtempName", "F1")
        .Type("edtempName", "钱\"小\"丽")
        .Type("edtorgID", "0002")
        .Key("edtorgID", "Tab")
        .Key("edtempName", "F3")
        .Mark("employee saved")
        .Close()
        .Front("TfrmSystemInit");
    const DriverLog log = RunHost(Leave(script.Close()));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(log.Messages(), QStringList{kLeave}) << log.ToString().toStdString();

    const QList<QJsonObject> shops =
        Rows("Select o.orgNo,o.tel,t.orgTypeNo,o.creator From TbsOrganizations o Join TbsOrganizationTypes t On "
             "t.orgTypeID=o.orgTypeID Where o.orgName='杭州''西湖%店'");
    ASSERT_EQ(shops.size(), 1) << log.ToString().toStdString();
    EXPECT_EQ(shops[0]["orgTypeNo"].toString().trimmed(), "0003");
    EXPECT_EQ(shops[0]["tel"].toVariant().toString().trimmed(), "057187001234");
    EXPECT_EQ(shops[0]["orgNo"].toString().trimmed(), "0002");
    EXPECT_EQ(Column("Select o.orgName From TbsEmployees e Join TbsOrganizations o On o.orgID=e.orgID Where "
                     "e.empName='钱\"小\"丽'",
                     "orgName"),
              QStringList{"杭州'西湖%店"});
    EXPECT_EQ(Column("Select head From TstWarehouses Where warehouseName='杭州总仓'", "head"), QStringList{"周, 明"});

    // At the end of the set-up the administrator switches the system on; closing asks to save, and the yes stores it.
    ASSERT_EQ(Column("Select IsEnabled As enabled From TssConfiguration", "enabled"), QStringList{"0"});
    DriverScript enable;
    Login(enable, "Public")
        .Wait("TfrmMain")
        .Front("TfrmSystemInit")
        .Click("spbStart")
        .Close()
        .Answer("是")
        .Front("TfrmMain");
    const DriverLog enabled = RunHost(Leave(enable));
    ExpectNoTimeout(enabled);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(Column("Select IsEnabled As enabled From TssConfiguration", "enabled"), QStringList{"1"})
        << enabled.ToString().toStdString();
}

} // namespace
} // namespace pellora::testing
