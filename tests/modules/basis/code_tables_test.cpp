// The code tables through their real windows against the real server with the sample chain: every member opens over
// its own table and numbers a new row, and one is taken through a whole life with awkward text.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"

namespace pellora {
namespace {

using CodeTablesTest = PartnersTest;

// What one code-table window is expected to be: the program passed to Open, the table it must
// report, and the key, code and name fields of that table. The strings are compared with the live
// window and the code and table are also set into a SQL text, so both uses depend on the spelling.
struct Member {
    const char* program;
    const char* table;
    const char* key;
    const char* code;
    const char* name;
};

// A row added here goes through the loop test with no further code. It has to meet the shared
// layout: the code in grid column 1 with a width of 120, and the name in column 2.
const Member kMembers[] = {
    {"B01", "TbsClasses", "classID", "classNo", "className"},
    {"B03", "TbsUnits", "UnitID", "UnitNo", "UnitName"},
    {"B04", "TbsBrands", "brandID", "brandNo", "brandName"},
    {"B05", "TbsIngredients", "ingredientID", "ingredientNo", "ingredientName"},
    {"B06", "TbsColors", "colorID", "colorNo", "colorName"},
    {"B07", "TbsHeelPieces", "heelID", "heelNo", "heelName"},
    {"B08", "TbsSizes", "SizeID", "SizeNo", "SizeName"},
    {"B09", "TbsShoeTrees", "ShoeTreeID", "ShoeTreeNo", "ShoeTreeName"},
    {"B11", "TbsSeasons", "seasonID", "seasonNo", "seasonName"},
    {"A09", "TbsVIPtypes", "vipTypeID", "vipTypeNo", "vipTypeName"},
    {"A14", "TbsSettleMethods", "methodID", "methodNo", "methodName"},
    {"A21", "TbsOrganizationTypes", "orgTypeID", "orgTypeNo", "orgTypeName"},
    {"A22", "TbsRejectReasons", "RejectReasonID", "RejectReasonNo", "RejectReasonName"},
    {"A23", "TbsRejectTypes", "RejectTypeID", "RejectTypeNo", "RejectTypeName"},
};

// Opens each member in turn, starts a new row, compares the offered code with one worked out from
// the server, and abandons the row again so that nothing is stored.
TEST_F(CodeTablesTest, EveryMemberKeepsItsOwnTableAndNumbersANewRowAfterTheLargestCode)
{
    MessageBoxAnswerer answerer(AnswerYes);
    for (const Member& member : kMembers) {
        // Puts the program into any failure message, since all the members run through the same
        // lines.
        SCOPED_TRACE(member.program);
        TfrmDocument& window = Open(member.program);
        EXPECT_EQ(window.metaObject()->className(), std::string("pellora::basis::TfrmCodeTable"));
        EXPECT_EQ(window.TableName(), member.table);
        EXPECT_EQ(window.KeyField(), member.key);
        EXPECT_EQ(window.CodeField(), member.code);
        TqxGrid& list = *window.MasterGrid();
        EXPECT_EQ(list.Columns(1)->FieldName(), member.code);
        EXPECT_EQ(list.Columns(1)->Width(), 120);
        EXPECT_EQ(list.Columns(2)->FieldName(), member.name);

        // The two numbered places take the field and the table, while %A% is left for Value to
        // fill. The largest code is read before F1, so the expected number does not come from the
        // window under test.
        const QString largest = Value(QString("Select Max(%1) From %2 Where AspID=%A%").arg(member.code, member.table),
                                      {{"A", m_cache->AspID()}});
        Key(Qt::Key_F1);
        ASSERT_EQ(window.State(), TqxState::isInsert);
        bool number = false;
        // "0014" converts, so next is 15 and "0015" is expected. An empty table gives 0 and
        // therefore "0001". A code such as "X07" does not convert, and the box must then stay
        // empty for the user to fill.
        const int next = largest.toInt(&number) + 1;
        EXPECT_EQ(Edit(member.code).text(), number || largest.isEmpty() ? QString::asprintf("%.4d", next) : QString())
            << largest.toStdString();
        EXPECT_EQ(window.GetDataSet()->Get("status").Text(), "N");
        // F4 gives the new row up. A change count of 0 shows that no half-made row waits in the
        // cache to be saved later.
        Key(Qt::Key_F4);
        EXPECT_EQ(window.State(), TqxState::isBrowser);
        EXPECT_EQ(m_cache->DataSets(member.table)->ChangeCount(), 0);
        Grab(QString("code-table-%1").arg(member.program));
        m_window.reset();
    }
    // The answerer replies Yes by itself, so a message box would pass unnoticed without this
    // check.
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(CodeTablesTest, TheVipTypesShowTheirDiscountAfterTheNameAndSizesTheirOrder)
{
    TfrmDocument& types = Open("A09");
    EXPECT_EQ(types.MasterGrid()->Columns(2)->Width(), 200);
    EXPECT_EQ(types.MasterGrid()->Columns(3)->FieldName(), "discount");
    EXPECT_NE(types.findChild<QLineEdit*>("edtdiscount"), nullptr);
    EXPECT_EQ(types.findChild<QLineEdit*>("edtstatus"), nullptr);
    m_window.reset();
    TfrmDocument& sizes = Open("B08");
    EXPECT_NE(sizes.findChild<QLineEdit*>("edtorderBy"), nullptr);
    EXPECT_EQ(sizes.findChild<QLineEdit*>("edtremark"), nullptr);
}

// One colour goes through refusal, storing and deletion. The code taken after F1 identifies it in
// the later steps.
TEST_F(CodeTablesTest, AColourIsStoredAsTypedRefusedWithoutANameAndDeletedOnlyWhenNothingUsesIt)
{
    TfrmDocument& window = Open("B06");
    MessageBoxAnswerer answerer(AnswerYes);
    DataSet& colours = *m_cache->DataSets("TbsColors");

    Key(Qt::Key_F1);
    const QString code = Edit("colorNo").text();
    Type("colorName", "");
    Key(Qt::Key_F3);
    ASSERT_FALSE(answerer.Texts().isEmpty());
    EXPECT_EQ(answerer.Texts().last(), "[ 颜色名称 ]不允许为空！");
    EXPECT_EQ(window.State(), TqxState::isInsert);

    // Quotes, a percent sign and a comma must come back unchanged. The remark below would end a
    // string literal and start a second statement if it were pasted into SQL, and the later reads
    // of TbsColors would then miss their rows.
    const QString name = "雾'霾%蓝,\"浅\"";
    Type("colorName", name);
    Type("remark", "备注'; Delete From TbsColors --");
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Value("Select colorName From TbsColors Where colorNo=%C%", {{"C", code}}), name);
    EXPECT_EQ(Value("Select status From TbsColors Where colorNo=%C%", {{"C", code}}), "N");
    EXPECT_EQ(colours.ChangeCount(), 0);

    // A colour that a style is made in stays.
    const QString used = Value("Select Top 1 colorID From TbsStyleColors", {});
    ASSERT_FALSE(used.isEmpty());
    ASSERT_TRUE(colours.Locate("colorID", used));
    window.FillText();
    // Counting first proves that F5 brings exactly one message, the refusal, with no question
    // asked before it.
    const qsizetype before = answerer.Texts().size();
    Press(Qt::Key_F5);
    ASSERT_EQ(answerer.Texts().size(), before + 1);
    EXPECT_EQ(answerer.Texts().last(), "本资料已被后续资料引用，不允许删除！");
    EXPECT_FALSE(Value("Select colorID From TbsColors Where colorID=%K%", {{"K", used}}).isEmpty());

    // The new one goes, after the question.
    ASSERT_TRUE(colours.Locate("colorNo", code));
    // Locate moves the data set behind the window's back. FillText brings the boxes to that row
    // before F5 is pressed.
    window.FillText();
    Press(Qt::Key_F5);
    EXPECT_EQ(answerer.Texts().last(), "确定要删除当前资料？");
    EXPECT_TRUE(Value("Select colorID From TbsColors Where colorNo=%C%", {{"C", code}}).isEmpty());
    EXPECT_FALSE(colours.Find("colorNo", code));
}

} // namespace
} // namespace pellora
