// The traffic flags frame over a fresh database: each of the twenty boxes
// saved into its own column and read back into its own box, the "Modified"
// marker and "Save Traffic" following the boxes, edit permission withheld,
// and the frame of a customer not yet stored.
#include "customers_fixture.h"
#include "customers/frames/fr_CustTraffic.h"
#include "customers/frames/un_VariablesRecords.h"
#include "platform/ui/ui_GridTree.h"
#include "testing/ErrorText.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace {

using TrafficRow = TfrCustTraffic::TCheckBoxRow;
using TrafficCol = TfrCustTraffic::TCheckBoxCol;

// Both ids are repeated as literals in the insert that SetUp runs, so the constants and that SQL
// must change together.
constexpr int TrafficCust = 801;
constexpr int OtherTrafficCust = 802;

// The storage column of each box, rows in order, columns in order.
const char* const FlagColumns[2][10] = {
    {"VoskOutFixedLine", "VoskOutMobile", "VoskOutInternational", "VoskOutOther", "VoskOutOverflow", "VoskInAll", "VoskInPartial",
     "VoskInForward", "VoskInCallback", "VoskInCUG"},
    {"ThirdPartyOutFixedLine", "ThirdPartyOutMobile", "ThirdPartyOutInternational", "ThirdPartyOutOther", "ThirdPartyOutOverflow",
     "ThirdPartyInAll", "ThirdPartyInPartial", "ThirdPartyInForward", "ThirdPartyInCallback", "ThirdPartyInCUG"}};

// Keeps one shown frame per test over two stored customers that have no flags yet. Tests tick
// boxes through Click or SetChecked, read the frame back through Ticked, and read the table back
// through StoredFlags, so the two sides are checked independently of each other.
class CustTrafficTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (801, 'Acme', 'A1'), (802, 'Other', 'O1')"));
        Frame.reset(NewFrame());
    }
    void TearDown() override
    {
        // The frame goes before the base fixture takes down what it set up, the reverse of the
        // order in SetUp.
        Frame.reset();
        CustomerTest::TearDown();
    }
    // The caller owns the frame. It is shown because isVisible on a child label stays false while
    // its window is hidden, which would make ShowsModified fail for the wrong reason.
    static TfrCustTraffic* NewFrame()
    {
        auto* frame = TfrBasic::Create<TfrCustTraffic>();
        frame->resize(1000, 200);
        frame->show();
        return frame;
    }
    // The ticked boxes as "row.col".
    static QStringList Ticked(const TfrCustTraffic& F)
    {
        // Boxes are collected row by row, so an expected list must be written in the same order:
        // "0.1" is Mobile in the first row and "1.9" is CUG in the second.
        QStringList ticked;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 10; ++c)
                if (F.GetChecked(TrafficRow(r), TrafficCol(c)))
                    ticked << QStringLiteral("%1.%2").arg(r).arg(c);
        return ticked;
    }
    // The stored flags that are set, by column name.
    QStringList StoredFlags(int CustID)
    {
        // Reads each column with its own query, because a column name cannot be a bound value. The
        // names come from FlagColumns, so the result follows the order of that table.
        QStringList set;
        for (const auto& row : FlagColumns)
            for (const char* column : row)
                if (Db().ExecSQLScalar(QStringLiteral("select %1 from dbo.CustTrafficFlags where custID = %2").arg(QString::fromLatin1(column)).arg(CustID))
                        .toInt() == 1)
                    set << QString::fromLatin1(column);
        return set;
    }
    // A click on a box, where the user clicks it.
    void Click(TrafficRow R, TrafficCol C)
    {
        // The enum row becomes a top row and the enum column goes through GridColumn, since grid
        // column 0 holds the row caption. Scrolling comes first so that the rectangle lies inside
        // the viewport, and the click goes to the viewport because that is the widget that
        // receives an item view's mouse events.
        ui::GridTreeControl* grid = Frame->elxtChecksBoxes;
        const QModelIndex index = grid->IndexOf(grid->TopRow(int(R)), TfrCustTraffic::GridColumn(C));
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Label, save button and GetModified must all agree. ShowsUnmodified is not the plain
    // opposite: if the three signs disagree, both functions return false and either expectation
    // fails.
    bool ShowsModified() const { return Frame->lblModified->isVisible() && Frame->sbtSave->isEnabled() && Frame->GetModified(); }
    bool ShowsUnmodified() const { return !Frame->lblModified->isVisible() && !Frame->sbtSave->isEnabled() && !Frame->GetModified(); }

    std::unique_ptr<TfrCustTraffic> Frame;
};

class CustTrafficFlagTest : public CustTrafficTest, public ::testing::WithParamInterface<int> {};

TEST_P(CustTrafficFlagTest, EachBoxIsSavedInItsOwnColumnAndReadBackIntoItsOwnBox)
{
    // The parameter packs row and column into one number: 17 gives row 1 and column 7, which is
    // ThirdPartyInForward.
    const int r = GetParam() / 10, c = GetParam() % 10;
    Frame->Load(TrafficCust);
    Click(TrafficRow(r), TrafficCol(c));
    ASSERT_TRUE(ShowsModified());
    Frame->sbtSave->click();
    // Comparing the whole list also proves that none of the other nineteen columns was set.
    EXPECT_EQ(StoredFlags(TrafficCust), QStringList{QString::fromLatin1(FlagColumns[r][c])});
    EXPECT_TRUE(ShowsUnmodified()) << "reloaded after the save";

    // A second frame has no ticks of its own, so whatever it shows must have come from the
    // database.
    std::unique_ptr<TfrCustTraffic> reread(NewFrame());
    reread->Load(TrafficCust);
    EXPECT_EQ(Ticked(*reread), QStringList{QStringLiteral("%1.%2").arg(r).arg(c)});
    EXPECT_EQ(reread->Original[r][c], true);
}

// Each case is named after its column, so a failure reads as VoskOutMobile rather than as an
// index. The column names are unique and alphanumeric, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Customers, CustTrafficFlagTest, ::testing::Range(0, 20), [](const auto& Info) {
    return std::string(FlagColumns[Info.param / 10][Info.param % 10]);
});

TEST_F(CustTrafficTest, AllTwentyFlagsTravelTogether)
{
    Frame->Load(TrafficCust);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 10; ++c)
            Frame->SetChecked(TrafficRow(r), TrafficCol(c), true);
    Frame->Save();
    EXPECT_EQ(StoredFlags(TrafficCust).size(), 20);
    // Calback, as the enum spells it, is column 8, stored as ThirdPartyInCallback in the second
    // row.
    Frame->SetChecked(TrafficRow::ThirdParty, TrafficCol::Calback, false);
    Frame->Save();
    EXPECT_EQ(StoredFlags(TrafficCust).size(), 19) << "the row is replaced, not added to";
    EXPECT_FALSE(StoredFlags(TrafficCust).contains(QStringLiteral("ThirdPartyInCallback")));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustTrafficFlags")).toInt(), 1);
    // Undo after a save returns to the nineteen flags just saved, not to the empty state first
    // loaded, so a save also moves the state that Undo goes back to.
    Frame->sbtUndoClick();
    EXPECT_EQ(Ticked(*Frame).size(), 19);
    EXPECT_FALSE(Frame->GetChecked(TrafficRow::ThirdParty, TrafficCol::Calback));
}

TEST_F(CustTrafficTest, ACustomerWithoutFlagsShowsNothingTickedAndAClickTogglesModified)
{
    Frame->Load(TrafficCust);
    // A stored customer without a flags row still counts as loaded; compare the load of -1 further
    // down, which does not.
    EXPECT_TRUE(Frame->FTrafficLoaded);
    EXPECT_EQ(Ticked(*Frame), QStringList());
    EXPECT_TRUE(ShowsUnmodified());
    Click(TrafficRow::VoskQel, TrafficCol::Mobile);
    EXPECT_TRUE(ShowsModified());
    // The second click brings the box back to what was read, so the marker clears: modified is a
    // comparison with the original flags, not a note that something was clicked.
    Click(TrafficRow::VoskQel, TrafficCol::Mobile);
    EXPECT_TRUE(ShowsUnmodified());
}

TEST_F(CustTrafficTest, AfterAnotherCustomersFlagsTheBoxesAreComparedWithTheNewCustomers)
{
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveCustTrafficFlags @custID = 801, @VoskOutMobile = 1, @ThirdPartyInCUG = 1"));
    Frame->SetCustID(TrafficCust);
    EXPECT_EQ(Ticked(*Frame), (QStringList{"0.1", "1.9"}));
    // The same frame is reused on purpose. If the flags of 801 stayed behind as the comparison,
    // ticking Mobile for 802 would match them and show as unmodified.
    Frame->SetCustID(OtherTrafficCust);
    EXPECT_EQ(Ticked(*Frame), QStringList());
    Click(TrafficRow::VoskQel, TrafficCol::Mobile);
    EXPECT_TRUE(ShowsModified()) << "a tick the other customer does not have";
}

TEST_F(CustTrafficTest, UndoPutsBackWhatWasRead)
{
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveCustTrafficFlags @custID = 801, @VoskInForward = 1"));
    Frame->Load(TrafficCust);
    // Forward was stored as set, so this click clears it, while the next one sets a box that was
    // clear. Undo has to reverse both directions.
    Click(TrafficRow::VoskQel, TrafficCol::Forward);
    Click(TrafficRow::ThirdParty, TrafficCol::FixedLine);
    Frame->sbtUndo->click();
    EXPECT_EQ(Ticked(*Frame), QStringList{"0.7"});
    EXPECT_TRUE(ShowsUnmodified());
}

TEST_F(CustTrafficTest, WithEditWithheldNoBoxCanBeClicked)
{
    Frame->Load(TrafficCust);
    Frame->SetAllowEdit(false);
    Click(TrafficRow::VoskQel, TrafficCol::FixedLine);
    Click(TrafficRow::ThirdParty, TrafficCol::CUG);
    EXPECT_EQ(Ticked(*Frame), QStringList());
    EXPECT_TRUE(ShowsUnmodified());
    Frame->SetAllowEdit(true);
    // The same box that ignored the click before now takes it, which shows that the earlier clicks
    // were refused and did not simply miss.
    Click(TrafficRow::ThirdParty, TrafficCol::CUG);
    EXPECT_EQ(Ticked(*Frame), QStringList{"1.9"});
}

TEST_F(CustTrafficTest, SaveTrafficForACustomerNotYetStoredDoesNothing)
{
    // With -1 nothing is loaded, yet the boxes can still be ticked and the marker still follows
    // them.
    Frame->Load(-1);
    EXPECT_FALSE(Frame->FTrafficLoaded);
    Click(TrafficRow::VoskQel, TrafficCol::Other);
    ASSERT_TRUE(ShowsModified());
    Frame->sbtSave->click();
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustTrafficFlags")).toInt(), 0);
    // The tick survives because the save click neither stored nor reloaded anything.
    EXPECT_EQ(Ticked(*Frame), QStringList{"0.3"});
}

TEST_F(CustTrafficTest, ASaveTheDatabaseRefusesPassesToTheCallerAndKeepsTheTicks)
{
    Frame->Load(4242);
    Frame->SetChecked(TrafficRow::VoskQel, TrafficCol::All, true);
    // Save is called directly so that the exception reaches ErrorOf. The text names the id, which
    // has no Customer row.
    EXPECT_EQ(orvotest::ErrorOf([&] { Frame->Save(); }), QStringLiteral("Unknown customer 4242."));
    EXPECT_EQ(Ticked(*Frame), QStringList{"0.5"});
}

TEST_F(CustTrafficTest, TheGridShowsTheTwoRowsUnderTheirBands)
{
    ui::GridTreeControl* grid = Frame->elxtChecksBoxes;
    ASSERT_EQ(grid->TopCount(), 2);
    EXPECT_EQ(grid->TopRow(0)->CellText(0), QStringLiteral("Vosk Qel"));
    EXPECT_EQ(grid->TopRow(1)->CellText(0), QStringLiteral("Third Party"));
    QStringList captions;
    for (int c = 1; c < grid->ColumnCount(); ++c)
        captions << grid->ColumnCaption(c);
    EXPECT_EQ(captions, (QStringList{"Fixed Line", "Mobile", "International", "Other", "Overflow/ Redundancy", "All", "Partial", "Forward",
                                     "Callback", "CUG"}));
    const auto bands = grid->HeaderBands();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].Caption, QStringLiteral("Outbound Traffic"));
    // Band limits are grid columns, one higher than the box columns because of the caption column:
    // boxes 0 to 4 lie under 1 to 5, and boxes 5 to 9 under 6 to 10.
    EXPECT_EQ(std::pair(bands[0].FirstColumn, bands[0].LastColumn), std::pair(1, 5));
    EXPECT_EQ(bands[1].Caption, QStringLiteral("Inbound Traffic"));
    EXPECT_EQ(std::pair(bands[1].FirstColumn, bands[1].LastColumn), std::pair(6, 10));
}

TEST(VariablesRecords, TheBuilderKeepsItsRecordsInTheOrderGiven)
{
    // The builder starts with its first record, and each further call adds one and can be chained.
    // Values are read back by position as Field1, Field2 and Field3.
    auto builder = VariablesRecords<QString, int, bool>::GetVariablesRecords(QStringLiteral("first"), 1, true);
    (*builder)(QStringLiteral("second"), 2, false)(QStringLiteral("third"), 3, true);
    const auto& list = builder->GetList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Field1, QStringLiteral("first"));
    EXPECT_EQ(list[1].Field2, 2);
    EXPECT_EQ(list[2].Field3, true);
}

} // namespace
