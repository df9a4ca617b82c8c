// Every program of the menu, opened as a user opens it, logged in to the sample chain: none may bring up a message,
// and every field and column must have a caption in Chinese. A picture of each window is kept, to be looked at.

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
    const QList<QJsonObject> programs = Rows("Select programName,programDsc From TscPrograms");
    ASSERT_FALSE(programs.isEmpty());
    Serve();

    DriverScript script;
    Login(script, "Public").Wait("TfrmMain");
    for (const QJsonObject& program : programs) {
        const QString code = program["programName"].toString().trimmed();
        script.Mark(code)
            .Select("tvwMenu", program["programDsc"].toString().trimmed())
            .Key("tvwMenu", "Return")
            .Front("!TfrmMain")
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
        SCOPED_TRACE(programs[i]["programName"].toString().toStdString() + " " +
                     window["class"].toString().toStdString());
        EXPECT_NE(window["class"].toString(), "QMessageBox");
        EXPECT_TRUE(HasChinese(window["title"].toString())) << window["title"].toString().toStdString();
        for (const QJsonValue& field : window["fields"].toArray()) {
            if (!field["visible"].toBool())
                continue;
            EXPECT_TRUE(HasChinese(field["text"].toString()))
                << field["name"].toString().toStdString() << ": \"" << field["text"].toString().toStdString() << '"';
        }
        for (const QJsonValue& column : window["columns"].toArray())
            EXPECT_TRUE(HasChinese(column["title"].toString()))
                << column["grid"].toString().toStdString() << " column " << column["column"].toInt() << ": \""
                << column["title"].toString().toStdString() << '"';
    }
}

} // namespace
} // namespace pellora::testing
