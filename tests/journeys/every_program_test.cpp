// Every program of the menu, opened as a user opens it, logged in to the sample chain: none may bring up a message,
// each window is captioned with its program, and every field, caption panel and column has a caption in Chinese. A
// report is run first, so that its columns are those of its result. A picture of each window is kept, to be looked
// at.

#include "tests/journeys/journey.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

namespace pellora::testing {
namespace {

bool HasChinese(const QString& text)
{
    static const QRegularExpression han(R"(\p{Han})");
    return text.contains(han);
}

class EveryProgram : public Journey {};

TEST_F(EveryProgram, OpensWithoutAMessageAndWithChineseCaptions)
{
    AddTestPrograms();
    Install(TEST_MODULE, QFileInfo(TEST_MODULE).fileName());
    // The programs of the menu: those whose module it shows.
    const QList<QJsonObject> programs =
        Rows("Select p.programName,p.programDsc From TscPrograms p Join TscModules m On "
             "m.moduleName=p.moduleName");
    ASSERT_FALSE(programs.isEmpty());
    Serve();

    DriverScript script;
    Login(script, "Public").Wait("TfrmMain");
    for (const QJsonObject& program : programs) {
        const QString code = program["programName"].toString().trimmed();
        // By its code: two programs may share a caption. A report window derives from the report base, TfrmQuery,
        // whose "开始查询" button, spbQuery, runs it; any other window is looked at as it opens.
        script.Mark(code)
            .SelectByTip("tvwMenu", code)
            .Key("tvwMenu", "Return")
            .Front("!TfrmMain")
            .ClickIfKindOf("TfrmQuery", "spbQuery")
            .DumpCaptions()
            .Shot(QString(SCREENS_DIR) + '/' + code + ".png")
            .Close()
            .Front("TfrmMain");
    }
    const DriverLog log = RunHost(Leave(script), std::chrono::seconds(110));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(log.Messages(), QStringList{"确定要退出本系统？"}) << "no program brought up a message";

    const QList<QJsonObject> windows = log.Of("captions");
    ASSERT_EQ(windows.size(), programs.size());
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const QJsonObject& window = windows[i];
        const QString caption = programs[i]["programDsc"].toString().trimmed();
        SCOPED_TRACE(programs[i]["programName"].toString().toStdString() + " " +
                     window["class"].toString().toStdString());
        EXPECT_NE(window["class"].toString(), "QMessageBox");
        EXPECT_TRUE(window["title"].toString().startsWith(caption))
            << window["title"].toString().toStdString() << " is not captioned " << caption.toStdString();
        for (const char* kind : {"fields", "panels"})
            for (const QJsonValue& field : window[kind].toArray()) {
                if (!field["visible"].toBool())
                    continue;
                EXPECT_TRUE(HasChinese(field["text"].toString())) << field["name"].toString().toStdString() << ": \""
                                                                  << field["text"].toString().toStdString() << '"';
            }
        for (const QJsonValue& column : window["columns"].toArray())
            EXPECT_TRUE(HasChinese(column["title"].toString()))
                << column["grid"].toString().toStdString() << " column " << column["column"].toInt() << ": \""
                << column["title"].toString().toStdString() << '"';
    }
}

} // namespace
} // namespace pellora::testing
