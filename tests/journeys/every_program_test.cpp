// Every program of the menu, opened as a user opens it, logged in to the sample chain: none may bring up a message,
// each window is captioned with its program, and every field, caption panel and column has a caption in Chinese. A
// report is run first, so that its columns are those of its result. A picture of each window is kept, to be looked
// at.

#include "tests/journeys/journey.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace pellora::testing {
namespace {

bool HasChinese(const QString& text)
{
    static const QRegularExpression han(R"(\p{Han})");
    return text.contains(han);
}

/// A bill's size column, titled by the sizes that it stands for, one size group a level: every level is empty or a
/// size name.
bool IsSizeTitle(const QString& title, const QSet<QString>& sizeNames)
{
    if (!title.contains(u'|') && !sizeNames.contains(title.trimmed()))
        return false;
    const QStringList levels = title.split(u'|');
    return std::ranges::all_of(levels,
                               [&](const QString& level) {
                                   return level.trimmed().isEmpty() || sizeNames.contains(level.trimmed());
                               }) &&
           std::ranges::any_of(levels, [](const QString& level) { return !level.trimmed().isEmpty(); });
}

class EveryProgram : public Journey {};

TEST_F(EveryProgram, OpensWithoutAMessageAndWithChineseCaptions)
{
    AddTestPrograms();
    Install(TEST_MODULE, QFileInfo(TEST_MODULE).fileName());
    // The programs of the menu: those whose module it shows. The monthly and the daily closing ask their question as
    // they open, which is what they are for; their windows are tried with the system and the retail package's.
    const QList<QJsonObject> programs =
        Rows("Select p.programName,p.programDsc From TscPrograms p Join TscModules m On "
             "m.moduleName=p.moduleName Where p.programName<>'L04' And p.programName<>'F07'");
    ASSERT_FALSE(programs.isEmpty());
    QSet<QString> sizeNames;
    for (const QJsonObject& size : Rows("Select sizeName From TbsSizes")) {
        // The one field of the row, whatever case the database gives its name.
        if (!size.isEmpty() && !size.begin()->toString().trimmed().isEmpty())
            sizeNames.insert(size.begin()->toString().trimmed());
    }
    ASSERT_FALSE(sizeNames.isEmpty());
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
            for (const QJsonValue field : window[kind].toArray()) {
                if (!field["visible"].toBool())
                    continue;
                EXPECT_TRUE(HasChinese(field["text"].toString())) << field["name"].toString().toStdString() << ": \""
                                                                  << field["text"].toString().toStdString() << '"';
            }
        for (const QJsonValue column : window["columns"].toArray())
            EXPECT_TRUE(HasChinese(column["title"].toString()) || IsSizeTitle(column["title"].toString(), sizeNames))
                << column["grid"].toString().toStdString() << " column " << column["column"].toInt() << ": \""
                << column["title"].toString().toStdString() << '"';
    }
}

} // namespace
} // namespace pellora::testing
