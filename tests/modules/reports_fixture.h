#pragma once

// A module's report windows against the real server with the sample chain: the user logs in as the login window
// records it, a report opens through the factory by its program, and is queried over every day the chain has.

#include "shell/query/report_spec.h"
#include "tests/modules/partners_fixture.h"

#include <QMenu>

namespace pellora {

class ReportsTest : public PartnersTest {
protected:
    /// The report of the program, opened for the user, logged in.
    TfrmReport& OpenReport(const QString& program, const QString& user = "Public")
    {
        LogIn(user);
        return dynamic_cast<TfrmReport&>(OpenWindow(program, user));
    }

    /// Queries the report over all its days, as the user does from the period's menu and the query button.
    static void QueryAll(TfrmReport& report)
    {
        report.PopTime().findChild<QAction*>("I1")->trigger();
        QTest::mouseClick(&report.Button("spbQuery"), Qt::LeftButton);
    }

    /// The report of the program, opened for the user, logged in, and queried over all its days.
    TfrmReport& Queried(const QString& program, const QString& user = "Public")
    {
        TfrmReport& report = OpenReport(program, user);
        QueryAll(report);
        return report;
    }
};

} // namespace pellora
