// The CDR import statistics over a fresh database: the week grouping, the
// loads and saves of the data module with their procedures, the two editors
// with their locks and address checks, and the console's tree with its
// import-details filter, receiving days, editing and adding of services.
#include "monitoring/cdrstats/dm_InServiceCDRStats.h"
#include "monitoring/cdrstats/fm_EditInServiceCDRImportSettings.h"
#include "monitoring/cdrstats/fm_InBoundCDRStatItem.h"
#include "monitoring/cdrstats/fm_InServiceCDRStats.h"
#include "monitoring/cdrstats/fm_SelectInboundService.h"
#include "monitoring/cdrstats/un_CDRStatElTree.h"
#include "monitoring/un_MonitoringInit.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "core/domain/un_Exceptions.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ActingUser.h"
#include "testing/CallsFixture.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace cdrstatstest {

using rtl::EncodeDate;
using rtl::EncodeDateTime;
namespace Col = CDRStatCol;

// The server's clock in these tests: 2026/12/01 10:00.
const rtl::TDateTime Now = EncodeDateTime(2026, 12, 1, 10, 0, 0, 0);

// Gives a whole day, at midnight, in the text form that the inserts bind as a parameter. Call days
// and receiving days both go through it, so they compare as equal dates.
QString Iso(int Y, int M, int D) { return rtl::DateTimeToISO(EncodeDate(Y, M, D)); }

// The base of the database, editor and console tests. It fixes the clock, lets every permission
// check pass and makes three inbound services. Settings and statistics are left to each test, so a
// test sees just the rows it added.
class CdrImportStatsTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        InitializePermissionSet();
        // The action list is shared by the whole process, so the check in force is kept and put
        // back in TearDown. Until then every action is allowed, and a disabled action in a test is
        // due to the form's own state.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([](int) { return true; });
        // Two clocks are pinned to the same moment, one for the program's defaults and one for the
        // database engine. Overdue days and completion times are compared with Now, so both have
        // to agree.
        TOrvoDefaults::SetServerClock([] { return Now; });
        dbengine::SetServerClock([] { return Now; });
        Calls = std::make_unique<orvotest::CallsFixture>(Db());
        // The three companies give three inbound services, reached as Service(0) to Service(2) and
        // named Supplier 1 to Supplier 3.
        Made = Calls->Make({.Companies = 3, .LinesPerOffice = 1});
        // The registry is one shared instance, so it is dropped before the test and again in
        // TearDown. A test then starts with a new one and not with what an earlier one had read.
        TOrvoRegistry::FreeInstance();
    }
    void TearDown() override
    {
        TOrvoRegistry::FreeInstance();
        // Empty functions take the pinned clocks away again. They are process-wide, so a later
        // test would otherwise still see December 2026.
        TOrvoDefaults::SetServerClock({});
        dbengine::SetServerClock({});
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    int Service(int I) const { return Made.InServiceIDs[std::size_t(I)]; }
    void Settings(int ServiceID, int LagDays = 2)
    {
        // The drop percentages are fixed at 10 and 20 and the lag is the caller's, since it
        // decides when a day becomes overdue. A service has to have such a row to show up in the
        // statistics list.
        Db().ExecSQL(QStringLiteral("insert into dbo.InServiceCdrImportSetting (InServiceID, ServiceIncompleteDropPercent, "
                                    "ContractAlertableDropPercent, AcceptableTimeLagDays, EnableSupplierAlerts, ProviderName, "
                                    "ProviderEmail, CCEmail, BCCEmail) values (:p1, 10, 20, :p2, 1, 'Pat', :p3, '', '')"),
                     {ServiceID, LagDays, QStringLiteral("pat@supplier.co")});
    }
    // What one receiving day brought for one call day.
    void Stat(int ServiceID, const QString& CallDate, const QString& Received, int NoCalls, double Minutes, int Rated = -1,
              int Pending = 0)
    {
        // A negative Rated stands for all calls being rated, so Stat(s, d, r, 10, 100) stores 10
        // rated calls. The cost is half the minutes, here 50. One call day may have several rows
        // with different receiving days; the loads add them up.
        Db().ExecSQL(QStringLiteral("insert into dbo.CdrImportStat (InServiceID, CallDate, ReceivedDate, NoCalls, UsageMinutes, "
                                    "RatedCalls, PendingCalls, InboundCost) values (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8)"),
                     {ServiceID, CallDate, Received, NoCalls, Minutes, Rated < 0 ? NoCalls : Rated, Pending, Minutes * 0.5});
    }
    void MarkComplete(int ServiceID, const QString& CallDate)
    {
        // Stores the completion at the pinned time with the reason "checked". It adds a row of its
        // own and does not touch the statistics, so the day's figures still come from Stat.
        Db().ExecSQL(QStringLiteral("insert into dbo.InServiceCdrDay (InServiceID, CallDate, Complete, CompleteDT, Reason) "
                                    "values (:p1, :p2, 1, :p3, 'checked')"),
                     {ServiceID, CallDate, rtl::DateTimeToISO(Now)});
    }
    QVariant Scalar(const QString& Sql)
    {
        // Returns the first field of the query's result, or an invalid variant when the result has
        // no fields.
        auto q = Open(Sql);
        return q->FieldCount() ? q->Fields(0).AsVariant() : QVariant();
    }

    std::unique_ptr<orvotest::CallsFixture> Calls;
    orvotest::CallsFixture::Made Made;
    TSecureActionList::TPermissionCheck FSavedCheck;
};

// A stand-alone tree of the console's node classes.
struct TStatsTree {
    // The tree is declared before the list built on it, because the list takes its address.
    // Members are destroyed in reverse, so the list goes first.
    ui::TreeControl Tree;
    std::shared_ptr<TOrvoInServicesCDRStatsElTree> Stats = std::make_shared<TOrvoInServicesCDRStatsElTree>(&Tree);
    // The factory makes the nodes of the console's own class, which is what allows the tests to
    // cast a tree item to TCDRStatElTreeItem. It must be set before the first service is added.
    TStatsTree() { Tree.ItemFactory = [] { return new TCDRStatElTreeItem(); }; }
    // "yyyy/mm/dd: d1 d2 ..." for each week of the first service.
    QStringList Weeks(const IOrvoInServicesCDRStat& Stat) const
    {
        // Walks the model and not the tree nodes, so the result shows the grouping in the order
        // the weeks were made, including a week that occurs twice.
        QStringList weeks;
        for (int w = 0; w < Stat.GetInServicesCDRStatWeekCount(); ++w) {
            const auto week = Stat.GetInServicesCDRStatWeek(w);
            QStringList days;
            for (int d = 0; d < week->Count(); ++d)
                days << rtl::FormatDateTime(QStringLiteral("dd"), week->GetInServicesCDRStatItem(d)->GetCallDate());
            weeks << rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), week->GetWeekStart()) + ": " + days.join(' ');
        }
        return weeks;
    }
};

// ---- model

TEST(CdrStatWeekStart, ADayBelongsToTheMondayOnOrBeforeIt)
{
    // Weeks start on Monday, so Sunday 8 November belongs to the 2nd, six days back, while Monday
    // the 9th maps to itself. The last two cases check that Saturday at 23:59 loses its time and
    // that 3 December falls in a week begun in November.
    struct Case {
        const char* Name;
        rtl::TDateTime Date;
        rtl::TDateTime Monday;
    } cases[] = {
        {"Sunday goes six days back", EncodeDate(2026, 11, 8), EncodeDate(2026, 11, 2)},
        {"Monday starts its own week", EncodeDate(2026, 11, 9), EncodeDate(2026, 11, 9)},
        {"Wednesday", EncodeDate(2026, 11, 4), EncodeDate(2026, 11, 2)},
        {"the time is cut off", EncodeDateTime(2026, 11, 7, 23, 59, 0, 0), EncodeDate(2026, 11, 2)},
        {"across a month end", EncodeDate(2026, 12, 3), EncodeDate(2026, 11, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CDRStatWeekStart(c.Date), c.Monday);
    }
}

TEST(CdrStatWeeks, RowsInDateOrderGiveOneWeekEachAndRowsOutOfOrderGiveMore)
{
    TStatsTree t;
    const auto stat = t.Stats->Add();
    const int inOrder[] = {2, 8, 9, 15, 16, 20};
    // The current week is handed from call to call. A day whose Monday differs from it makes
    // AddCDRStatDay open a new week and put that into current.
    IOrvoInServicesCDRStatWeekPtr current;
    for (int d : inOrder)
        AddCDRStatDay(*stat, current, EncodeDate(2026, 11, d));
    // The 2nd and the 8th are the Monday and Sunday of one week, and the 9th starts the next. The
    // same goes for the 9th and 15th and for the 16th and 20th, so six days give three weeks.
    EXPECT_EQ(t.Weeks(*stat), (QStringList{"2026/11/02: 02 08", "2026/11/09: 09 15", "2026/11/16: 16 20"}));

    stat->ClearWeeks();
    // The week held here was just cleared from the service, so it is let go as well. Kept, it
    // could take in a day that then belongs to no week of the service.
    current.reset();
    const int outOfOrder[] = {2, 9, 8, 16, 15, 20};
    for (int d : outOfOrder)
        AddCDRStatDay(*stat, current, EncodeDate(2026, 11, d));
    // Just the current week is compared; earlier ones are not searched. After the 9th, the 8th
    // therefore opens a second week of 2 November instead of joining the first. Whoever feeds days
    // in has to do so in date order to get one node a week.
    EXPECT_EQ(t.Weeks(*stat), (QStringList{"2026/11/02: 02", "2026/11/09: 09", "2026/11/02: 08", "2026/11/16: 16",
                                           "2026/11/09: 15", "2026/11/16: 20"}));
}

TEST(CdrStatAssign, ADayCopiesItsCompletionAndFiguresButNotItsState)
{
    TOrvoInServicesCDRStatItemMemory source;
    auto from = std::make_shared<TOrvoInServicesCDRStatItemMemory>();
    from->SetComplete(true);
    auto done = std::make_shared<TNullDateTime>();
    // The first argument says whether the value is null and the second is the date. The two are
    // kept apart, so a null value can still hold a date.
    done->SetDateTime(false, Now);
    from->SetCompleteDT(done);
    from->SetUsageMinutes(12.5);
    from->SetUsagePercentage(80);
    from->SetCallDate(EncodeDate(2026, 11, 2));
    from->SetRatedPercent(90);
    from->SetReason("late file");
    from->SetOverdue(true);
    from->SetHoliday("Day of Goodwill");
    from->SetNoCalls(7);
    auto to = std::make_shared<TOrvoInServicesCDRStatItemMemory>();
    // Assign is the way a day goes into the editor and back. What it copies is therefore what an
    // edit can change, and what it skips stays as the target had it.
    to->Assign(from);
    EXPECT_TRUE(to->GetComplete());
    EXPECT_FALSE(to->GetCompleteDT()->GetIsNull());
    EXPECT_EQ(to->GetCompleteDT()->GetDateTime(), Now);
    // Both hold a completion date object. Sharing it would let a change in the editor reach the
    // day in the tree before it was saved.
    EXPECT_NE(to->GetCompleteDT(), from->GetCompleteDT()) << "the date is copied, not shared";
    EXPECT_EQ(to->GetUsageMinutes(), 12.5);
    EXPECT_EQ(to->GetUsagePercentage(), 80);
    EXPECT_EQ(to->GetCallDate(), EncodeDate(2026, 11, 2));
    EXPECT_EQ(to->GetRatedPercent(), 90);
    EXPECT_EQ(to->GetReason(), "late file");
    // Overdue, holiday and the number of calls were set on the source, but the target still has
    // its defaults.
    EXPECT_FALSE(to->GetOverdue());
    EXPECT_EQ(to->GetHoliday(), "");
    EXPECT_EQ(to->GetNoCalls(), 0);
}

TEST(CdrStatAssign, AnotherKindRaisesTheConversionError)
{
    TStatsTree t;
    const auto stat = t.Stats->Add();
    const auto week = stat->AddInServicesCDRStatWeek();
    const auto day = week->AddInServicesCDRStatItem();
    try {
        // Services, weeks and days share a base, so a call with the wrong kind compiles and is
        // refused when it runs. The message names the base for the source and the actual class for
        // the target.
        day->Assign(week);
        FAIL() << "a week went into a day";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a IOrvoServiceCDRStatBase to a TOrvoInServicesCDRStatItemElTree");
    }
    try {
        stat->Assign(day);
        FAIL() << "a day went into a service";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a IOrvoServiceCDRStatBase to a TOrvoInServicesCDRStatElTree");
    }
}

TEST(CdrStatCells, ADayNodeShowsItsValuesWithRedCellsAsColoursNotMarkup)
{
    TStatsTree t;
    const auto stat = t.Stats->Add();
    const auto day = stat->AddInServicesCDRStatWeek()->AddInServicesCDRStatItem();
    day->SetCallDate(EncodeDate(2026, 12, 16));
    day->SetHoliday("Day of <b>Reconciliation</b>");
    day->SetHasPending(true);
    day->SetUsageMinutes(1234.5);
    day->SetNoCalls(42);
    day->SetInboundCost(rtl::Currency(1234.5));
    day->SetComplete(true);
    // Adding the service, week and day also made their nodes, nested in that order, so the day is
    // the first child of the first child of the top node.
    auto* node = static_cast<TCDRStatElTreeItem*>(t.Tree.TopItem(0)->Child(0)->Child(0));
    EXPECT_EQ(node->CellText(Col::Date), "2026/12/16");
    // The date is red because the day has a holiday, and the received-to cell because records are
    // pending. The colour comes through the foreground role, while the text stays plain: the
    // markup in the holiday's name is shown as typed.
    EXPECT_TRUE(node->CellRed(Col::Date));
    EXPECT_EQ(node->data(Col::Date, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(node->CellRed(Col::ReceivedTo));
    EXPECT_FALSE(node->IsHtml());
    EXPECT_EQ(node->CellText(Col::Holiday), "Day of <b>Reconciliation</b>");
    EXPECT_EQ(node->CellText(Col::ReceivedFrom), "") << "null dates stay empty";
    EXPECT_EQ(node->CellText(Col::UsageMins), "1234.5");
    EXPECT_EQ(node->CellText(Col::InboundCost), "1,234.50");
    EXPECT_EQ(node->CellText(Col::NoCalls), "42");
    // ColumnObject gives the value behind a cell, not its text. Its index leaves out the first
    // column of the tree, hence the 1 taken off. A true flag is the number 1 here and "Yes" in the
    // cell text.
    EXPECT_EQ(node->ColumnObject(Col::NoCalls - 1), 42);
    EXPECT_EQ(node->CellText(Col::Complete), "Yes");
    EXPECT_EQ(node->ColumnObject(Col::Complete - 1), 1);
    EXPECT_EQ(node->CellText(Col::Overdue), "No");
    EXPECT_EQ(node->CellText(Col::HasPending), "Yes");
    // The node follows the setters at once, with no reload. A false pending flag shows an empty
    // cell, while a false overdue flag shows "No".
    day->SetHoliday("");
    day->SetHasPending(false);
    EXPECT_FALSE(node->CellRed(Col::Date));
    EXPECT_FALSE(node->CellRed(Col::ReceivedTo));
    EXPECT_EQ(node->CellText(Col::HasPending), "");
}

// ---- data module

TEST_F(CdrImportStatsTest, TheServiceListCarriesTheSettingsAndTheWeekdayMeans)
{
    Settings(Service(1));
    // Two Mondays of 100 and 50 minutes, one Sunday of 30 (over two receiving days).
    Stat(Service(1), Iso(2026, 11, 2), Iso(2026, 11, 3), 10, 100);
    Stat(Service(1), Iso(2026, 11, 9), Iso(2026, 11, 10), 5, 50);
    Stat(Service(1), Iso(2026, 11, 8), Iso(2026, 11, 9), 3, 20);
    Stat(Service(1), Iso(2026, 11, 8), Iso(2026, 11, 11), 1, 10);
    // The list and the tree start empty, and the load fills both through the one list object.
    TStatsTree t;
    TdmInServiceCDRStats().LoadInServicesCDRStats(*t.Stats);
    ASSERT_EQ(t.Stats->Count(), 1);
    const auto stat = t.Stats->GetInServicesCDRStat(0);
    EXPECT_EQ(stat->GetInServiceID(), Service(1));
    EXPECT_EQ(stat->GetInService(), "Supplier 2");
    EXPECT_EQ(stat->GetServiceIncompleteDropPercent(), 10);
    EXPECT_EQ(stat->GetContractAlertableDropPercent(), 20);
    EXPECT_EQ(stat->GetAcceptableTimeLagDays(), 2);
    EXPECT_TRUE(stat->GetEnableSupplierAlerts());
    EXPECT_EQ(stat->GetProviderName(), "Pat");
    EXPECT_EQ(stat->GetProviderEmail(), "pat@supplier.co");
    // Weekdays count from Sunday as 1. The two receiving days of Sunday the 8th are added first,
    // 20 + 10 = 30, and count as one day. The Mondays give (100 + 50) / 2 = 75. Tuesday has no
    // rows and gives 0.
    EXPECT_EQ(stat->GetAvgWeekdayUsage(1), 30);
    EXPECT_EQ(stat->GetAvgWeekdayUsage(2), 75);
    EXPECT_EQ(stat->GetAvgWeekdayUsage(3), 0);
    const ui::TreeItem* node = t.Tree.TopItem(0);
    EXPECT_EQ(node->Text(), "Supplier 2");
    EXPECT_EQ(node->Tag(), Service(1));
    // The node has no children until its days are loaded on expanding, so the expand button has to
    // be forced or the user could not ask for them.
    EXPECT_TRUE(node->ForceButtons());
    EXPECT_EQ(node->CellText(Col::IncompleteDrop), "10");
    EXPECT_EQ(node->CellText(Col::Mo), "75.00");
    EXPECT_EQ(node->CellText(Col::Su), "30.00");
}

TEST_F(CdrImportStatsTest, ADayRowCarriesItsFiguresAndTheFromDateCutsEarlierDays)
{
    Settings(Service(0), 5);
    Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values (1, 'Founders Day')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Holiday (HolidayID, DT, HolidayDescriptionId) values (1, :p1, 1)"),
                 {Iso(2026, 11, 4)});
    // Monday the 2nd arrives in two parts, to be summed into one day. The 4th is a complete
    // holiday, and the 28th is recent enough to lie within the five days allowed. The zero-minute
    // day must still be listed.
    Stat(Service(0), Iso(2026, 11, 2), Iso(2026, 11, 2), 10, 100, 8);
    Stat(Service(0), Iso(2026, 11, 2), Iso(2026, 11, 5), 10, 100, 10, 2);
    Stat(Service(0), Iso(2026, 11, 4), Iso(2026, 11, 5), 4, 0);
    Stat(Service(0), Iso(2026, 11, 28), Iso(2026, 11, 29), 4, 12);
    MarkComplete(Service(0), Iso(2026, 11, 4));
    TStatsTree t;
    TdmInServiceCDRStats dm;
    dm.LoadInServicesCDRStats(*t.Stats);
    const auto stat = t.Stats->GetInServicesCDRStat(0);
    // A null pointer for the from-date means no limit. The service comes from the list loaded just
    // before and brings its id with it.
    dm.LoadInServicesCDRStat(*stat, nullptr);
    EXPECT_EQ(t.Weeks(*stat), (QStringList{"2026/11/02: 02 04", "2026/11/23: 28"}));
    const auto monday = stat->GetInServicesCDRStatWeek(0)->GetInServicesCDRStatItem(0);
    EXPECT_EQ(monday->GetUsageMinutes(), 200);
    EXPECT_EQ(monday->GetNoCalls(), 20);
    // Rated calls are summed before the percentage is taken: (8 + 10) of (10 + 10) calls is 90.
    // Usage is 100 percent because this is the sole Monday with figures, so its 200 minutes are
    // also the Monday mean.
    EXPECT_EQ(monday->GetRatedPercent(), 90);
    EXPECT_EQ(monday->GetUsagePercentage(), 100);
    EXPECT_TRUE(monday->GetHasPending());
    EXPECT_EQ(monday->GetFromReceivedDate()->GetDateTime(), EncodeDate(2026, 11, 2));
    EXPECT_EQ(monday->GetToReceivedDate()->GetDateTime(), EncodeDate(2026, 11, 5));
    EXPECT_FALSE(monday->GetComplete());
    EXPECT_TRUE(monday->GetCompleteDT()->GetIsNull());
    EXPECT_TRUE(monday->GetOverdue()) << "more than five days before the server's date";
    const auto holiday = stat->GetInServicesCDRStatWeek(0)->GetInServicesCDRStatItem(1);
    EXPECT_EQ(holiday->GetHoliday(), "Founders Day");
    EXPECT_TRUE(holiday->GetComplete());
    EXPECT_EQ(holiday->GetCompleteDT()->GetDateTime(), Now);
    // The 4th is as old as the overdue Monday in terms of the lag, but a complete day is not
    // overdue. The 28th is incomplete, yet just 3 days before 1 December, so it is not overdue
    // either.
    EXPECT_FALSE(holiday->GetOverdue());
    const auto late = stat->GetInServicesCDRStatWeek(1)->GetInServicesCDRStatItem(0);
    EXPECT_FALSE(late->GetOverdue()) << "within the time lag";

    // A from-date with a time keeps days from its whole day; a null one keeps all.
    auto from = std::make_shared<TNullDateTime>();
    // The limit is 15:00 on the 4th, yet the 4th itself is kept, so the time part is cut off
    // before comparing. The 2nd drops out, leaving one day in its week.
    from->SetDateTime(false, EncodeDateTime(2026, 11, 4, 15, 0, 0, 0));
    dm.LoadInServicesCDRStat(*stat, from);
    EXPECT_EQ(t.Weeks(*stat), (QStringList{"2026/11/02: 04", "2026/11/23: 28"}));
    // The value still holds the date of the 4th, but being null it sets no limit, and the Monday
    // is back. The reloads replace the weeks, or there would be more than two by now.
    from->SetIsNull(true);
    dm.LoadInServicesCDRStat(*stat, from);
    EXPECT_EQ(t.Weeks(*stat).size(), 2);
    EXPECT_EQ(stat->GetInServicesCDRStatWeek(0)->Count(), 2);
}

TEST_F(CdrImportStatsTest, ReceivedDaysHaveIDOneWithPendingRecordsAndARedReceivedCell)
{
    Settings(Service(0));
    Stat(Service(0), Iso(2026, 11, 2), Iso(2026, 11, 2), 30, 75, 30);
    Stat(Service(0), Iso(2026, 11, 2), Iso(2026, 11, 4), 10, 25, 5, 5);
    TStatsTree t;
    ui::TreeItem* parent = t.Tree.AddItem(nullptr);
    // This list writes its entries as tree nodes of the given class under the parent, so the load
    // can fill it like a plain list of ids and texts.
    TElTreeItemIDStringList rows(parent, false, 0, TElTreeItemIDString::ClassOf<TCDRStatReceivedDayElTree>());
    TdmInServiceCDRStats().LoadInServicesCDRStatReceivedDays(Service(0), rows, EncodeDate(2026, 11, 2));
    ASSERT_EQ(parent->ChildCount(), 2);
    auto* first = static_cast<TCDRStatElTreeItem*>(parent->Child(0));
    auto* second = static_cast<TCDRStatElTreeItem*>(parent->Child(1));
    // The id of a received day is a flag and not a key: 1 when some of its records are pending,
    // otherwise 0. It ends up as the node's tag, and the red cell goes with it.
    EXPECT_EQ(first->Tag(), 0);
    EXPECT_EQ(second->Tag(), 1);
    EXPECT_EQ(first->Text(), "");
    EXPECT_EQ(first->CellText(Col::ReceivedFrom), "2026/11/02");
    EXPECT_EQ(first->CellText(Col::ReceivedTo), "2026/11/02");
    EXPECT_FALSE(first->CellRed(Col::ReceivedTo));
    EXPECT_TRUE(second->CellRed(Col::ReceivedTo));
    EXPECT_EQ(second->CellText(Col::ReceivedTo), "2026/11/04") << "the colour is not in the text";
    EXPECT_EQ(first->CellText(Col::UsageMins), "75.00");
    // Shares are of the call day's total over its receiving days: 75 of 75 + 25 minutes is 75
    // percent, and 10 of 30 + 10 calls is 25 percent. The rated share is taken within the
    // receiving day itself: 5 of 10 is 50 percent.
    EXPECT_EQ(first->CellText(Col::UsageMinsPercent), "75.00");
    EXPECT_EQ(first->CellText(Col::NoCalls), "30");
    EXPECT_EQ(second->CellText(Col::NoCallsPercent), "25.00");
    EXPECT_EQ(second->CellText(Col::RatedPercent), "50.00");
    EXPECT_EQ(first->CellText(Col::Week), "") << "other cells stay empty";
}

TEST_F(CdrImportStatsTest, SavingADayWithANullCompletionDateSendsNullThoughADateIsHeld)
{
    Settings(Service(0));
    Stat(Service(0), Iso(2026, 11, 2), Iso(2026, 11, 2), 3, 3);
    TStatsTree t;
    TdmInServiceCDRStats dm;
    dm.LoadInServicesCDRStats(*t.Stats);
    const auto stat = t.Stats->GetInServicesCDRStat(0);
    dm.LoadInServicesCDRStat(*stat, nullptr);
    const auto day = stat->GetInServicesCDRStatWeek(0)->GetInServicesCDRStatItem(0);
    // Sets the null flag while a date is held underneath. The save has to go by the flag, or an
    // incomplete day would be stored with a completion time.
    day->GetCompleteDT()->SetDateTime(true, Now);
    day->SetComplete(false);
    day->SetReason("not yet");
    dm.SaveIOrvoServiceCDRStatAny(day);
    EXPECT_EQ(Scalar("select count(*) from dbo.InServiceCdrDay where CompleteDT is null and Complete = 0 and Reason = 'not yet'"),
              1);

    // Clearing the flag brings back the date held since the first save, which is why Now is
    // expected after the reload.
    day->GetCompleteDT()->SetIsNull(false);
    day->SetComplete(true);
    dm.SaveIOrvoServiceCDRStatAny(day);
    dm.LoadInServicesCDRStat(*stat, nullptr);
    const auto again = stat->GetInServicesCDRStatWeek(0)->GetInServicesCDRStatItem(0);
    EXPECT_TRUE(again->GetComplete());
    EXPECT_EQ(again->GetCompleteDT()->GetDateTime(), Now);
    // Two saves of the same day leave one row, so the second changed the first and did not add to
    // it.
    EXPECT_EQ(Scalar("select count(*) from dbo.InServiceCdrDay"), 1);
}

TEST_F(CdrImportStatsTest, SettingsAreSavedForAnInboundServiceOnlyAndAWeekIsIgnored)
{
    TStatsTree t;
    const auto stat = t.Stats->Add();
    stat->SetInServiceID(Service(2));
    stat->SetServiceIncompleteDropPercent(15);
    stat->SetContractAlertableDropPercent(25);
    stat->SetAcceptableTimeLagDays(3);
    stat->SetEnableSupplierAlerts(true);
    stat->SetProviderName("Lee");
    stat->SetProviderEmail("lee@supplier.co; ops@supplier.co");
    TdmInServiceCDRStats dm;
    dm.SaveIOrvoServiceCDRStatAny(stat);
    // The second save differs in the lag alone. One row with a lag of 4 shows that the settings
    // are kept once for a service and overwritten.
    stat->SetAcceptableTimeLagDays(4);
    dm.SaveIOrvoServiceCDRStatAny(stat);
    // A week has nothing to store, so the save passes over it without an error. Callers can hand
    // in whichever kind of node they hold.
    dm.SaveIOrvoServiceCDRStatAny(stat->AddInServicesCDRStatWeek());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InServiceCdrImportSetting where InServiceID = %1 and "
                                    "ServiceIncompleteDropPercent = 15 and ContractAlertableDropPercent = 25 and "
                                    "AcceptableTimeLagDays = 4 and EnableSupplierAlerts = 1 and ProviderName = 'Lee' and "
                                    "ProviderEmail = 'lee@supplier.co; ops@supplier.co'")
                         .arg(Service(2))),
              1);
    dm.LoadInServicesCDRStats(*t.Stats);
    // The list already held the service added by hand. A count of 1 shows both that the load
    // empties it first and that the new settings row is enough to bring the service in.
    EXPECT_EQ(t.Stats->Count(), 1) << "a service with settings is usage-checked";

    const auto outbound = t.Stats->Add();
    // The refusal comes for an id that does exist as a service, but as an outbound one.
    outbound->SetInServiceID(Made.OutServiceIDs[0]);
    EXPECT_EQ(orvotest::ErrorOf([&] { dm.SaveIOrvoServiceCDRStatAny(outbound); }),
              QStringLiteral("Inbound service %1 does not exist.").arg(Made.OutServiceIDs[0]));
}

// ---- editors

// A day of a one-service tree, as the console hands it to the editor.
struct TOneDay {
    // The tree comes first because the service and the day are made in it. It has to outlive them.
    TStatsTree T;
    IOrvoInServicesCDRStatPtr Stat;
    IOrvoInServicesCDRStatItemPtr Day;
    explicit TOneDay(bool Complete)
    {
        Stat = T.Stats->Add();
        // The id 7 and the name need no database row, as the editor is filled from the object.
        Stat->SetInServiceID(7);
        Stat->SetInService("Supplier 7");
        Day = Stat->AddInServicesCDRStatWeek()->AddInServicesCDRStatItem();
        Day->SetCallDate(EncodeDate(2026, 11, 2));
        Day->SetComplete(Complete);
        Day->SetUsageMinutes(12.5);
        Day->SetUsagePercentage(81.25);
        Day->SetRatedPercent(97);
        // An incomplete day is left with a null completion date and an empty reason, the state in
        // which the editor opens unlocked.
        if (Complete) {
            Day->GetCompleteDT()->SetDateTime(false, EncodeDateTime(2026, 11, 3, 8, 30, 0, 0));
            Day->SetReason("checked");
        }
    }
};

class CdrStatEditorsTest : public CdrImportStatsTest {};

TEST_F(CdrStatEditorsTest, ACompleteDayOpensLockedAndOnlyTheRightToChangeTheDateUnlocksIt)
{
    TOneDay one(true);
    std::unique_ptr<TfmInBoundCDRStatItem> d(TfmBasic::Create<TfmInBoundCDRStatItem>());
    // Permissions are applied after the form exists, since its actions have to be in the list to
    // be reached. The fixture's check allows everything, so the locks seen below are the form's.
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    // The form's own item passes what it is given on to the controls, so this one call fills the
    // editor. The day is copied and stays unchanged until it is assigned back.
    d->StatItem()->Assign(one.Day);
    EXPECT_EQ(d->windowTitle(), "CDR Import Stat");
    EXPECT_EQ(d->GetID(), 7);
    EXPECT_EQ(d->edtInService->text(), "Supplier 7");
    EXPECT_EQ(d->edtCallDate->text(), "2026/11/02");
    EXPECT_EQ(d->edtUsageMinutes->text(), "12.5");
    EXPECT_EQ(d->edtUsagePercentage->text(), "81.25");
    EXPECT_EQ(d->edtRatedPercent->text(), "97");
    EXPECT_TRUE(d->chkComplete->isChecked());
    EXPECT_EQ(d->edtReason->text(), "checked");
    EXPECT_EQ(d->dtpCompleteDT->DisplayFormat(), "yyyy/MM/dd HH:mm:ss");
    // A day that is already complete opens with the tick, the reason and the date locked and
    // without the clear button, so that a finished day is not altered by accident.
    EXPECT_FALSE(d->chkComplete->isEnabled());
    EXPECT_TRUE(d->edtReason->isReadOnly());
    EXPECT_FALSE(d->dtpCompleteDT->isEnabled());
    EXPECT_TRUE(d->btnClearCompleteDT->isHidden());
    EXPECT_FALSE(d->actPreview->GetVisible());
    EXPECT_EQ(d->actSave->GetSecurityID(), 181);
    // Saving and unlocking have different security ids, so the right to save does not bring the
    // right to alter a completed day.
    EXPECT_EQ(d->secAllowEditCompleteDate->GetSecurityID(), 184);

    EXPECT_TRUE(d->secAllowEditCompleteDate->isEnabled());
    // The action works as a switch: the first trigger ticks it and unlocks the controls, the
    // second one below locks them again, even though the date has been cleared meanwhile.
    d->secAllowEditCompleteDate->trigger();
    EXPECT_TRUE(d->secAllowEditCompleteDate->isChecked());
    EXPECT_TRUE(d->chkComplete->isEnabled());
    EXPECT_FALSE(d->edtReason->isReadOnly());
    EXPECT_TRUE(d->dtpCompleteDT->isEnabled());
    EXPECT_FALSE(d->btnClearCompleteDT->isHidden());
    d->btnClearCompleteDT->click();
    EXPECT_TRUE(d->StatItem()->GetCompleteDT()->GetIsNull());
    // The picker has no value of its own for null; the change of display format is how an empty
    // date is recognised here. With a date set, the full date and time format returns.
    EXPECT_EQ(d->dtpCompleteDT->DisplayFormat(), "gg");

    d->secAllowEditCompleteDate->trigger();
    EXPECT_FALSE(d->chkComplete->isEnabled());
    EXPECT_TRUE(d->edtReason->isReadOnly());
    EXPECT_FALSE(d->dtpCompleteDT->isEnabled());
    EXPECT_TRUE(d->btnClearCompleteDT->isHidden());
}

TEST_F(CdrStatEditorsTest, TickingCompleteTakesTheServerTimeAndUntickingLeavesANullDateSavedAsNull)
{
    TOneDay one(false);
    std::unique_ptr<TfmInBoundCDRStatItem> d(TfmBasic::Create<TfmInBoundCDRStatItem>());
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    d->StatItem()->Assign(one.Day);
    EXPECT_TRUE(d->chkComplete->isEnabled());
    EXPECT_FALSE(d->edtReason->isReadOnly());
    EXPECT_TRUE(d->StatItem()->GetCompleteDT()->GetIsNull());
    EXPECT_EQ(d->dtpCompleteDT->DisplayFormat(), "gg");
    // A click is used and not setChecked, as the handler should run as it does for a user. Ticking
    // takes the pinned server time and not the workstation's, and unticking sets the date back to
    // null.
    d->chkComplete->click();
    EXPECT_FALSE(d->StatItem()->GetCompleteDT()->GetIsNull());
    EXPECT_EQ(d->StatItem()->GetCompleteDT()->GetDateTime(), Now);
    EXPECT_EQ(d->dtpCompleteDT->DisplayFormat(), "yyyy/MM/dd HH:mm:ss");
    d->chkComplete->click();
    EXPECT_TRUE(d->StatItem()->GetCompleteDT()->GetIsNull());

    // Save needs a reason that is not only blanks.
    EXPECT_FALSE(d->actSave->GetEnabled());
    // Blanks are not accepted as a reason: the save action stays disabled until the text holds
    // something else.
    d->edtReason->setText("   ");
    EXPECT_FALSE(d->actSave->GetEnabled());
    d->edtReason->setText("supplier resent");
    EXPECT_TRUE(d->actSave->GetEnabled());

    // This is the console's step after the editor is accepted: the edited values go back into the
    // day of the tree, which still has its figures.
    one.Day->Assign(d->StatItem());
    EXPECT_FALSE(one.Day->GetComplete());
    EXPECT_TRUE(one.Day->GetCompleteDT()->GetIsNull());
    EXPECT_EQ(one.Day->GetReason(), "supplier resent");
}

TEST_F(CdrStatEditorsTest, EachAddressFieldMustBeEmptyOrAListOfValidAddresses)
{
    struct Case {
        const char* Name;
        QString Email, CC, BCC;
        QString Error;   // empty: saved
    } cases[] = {
        {"all empty", "", "", "", ""},
        {"one address each", "a@supplier.co", "b@supplier.co", "c@supplier.co", ""},
        {"a list with blanks", "a@supplier.co; b@supplier.co;", "", "", ""},
        {"an invalid supplier address", "not an address", "", "", "[Invalid EMail: not an address"},
        {"an invalid one in a list", "a@supplier.co;b@", "", "", "[Invalid EMail: b@"},
        {"an invalid CC", "", "cc@", "", "[Invalid CC EMail: cc@"},
        {"an invalid BCC", "a@supplier.co", "", "bcc", "[Invalid BCC EMail: bcc"},
        {"the supplier address is checked first", "x", "y", "z", "[Invalid EMail: x"},
        {"only separators", ";", "", "", "[Invalid EMail: ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TfmEditInServiceCDRImportSettings> d(TfmBasic::Create<TfmEditInServiceCDRImportSettings>());
        d->edtProviderEmail->setText(c.Email);
        d->edtCCEmail->setText(c.CC);
        d->edtBCCEmail->setText(c.BCC);
        // Save is called directly, without the action, so a refusal arrives as an exception whose
        // text is compared. ErrorOf gives "no error" when nothing was raised.
        EXPECT_EQ(orvotest::ErrorOf([&] { d->Save(); }), c.Error.isEmpty() ? QStringLiteral("no error") : c.Error);
        // The fields are compared with the raw input in the failing cases and the accepted ones
        // alike. A list such as "a; b;" is accepted with its blank and its last separator, and
        // neither is tidied away.
        EXPECT_EQ(d->edtProviderEmail->text(), c.Email) << "the values stay as typed";
    }
}

TEST_F(CdrStatEditorsTest, TheSettingsEditorShowsAServiceLocksItsPickerAndUndoesToIt)
{
    Settings(Service(1));
    TStatsTree t;
    TdmInServiceCDRStats().LoadInServicesCDRStats(*t.Stats);
    const auto stat = t.Stats->GetInServicesCDRStat(0);
    std::unique_ptr<TfmEditInServiceCDRImportSettings> d(TfmBasic::Create<TfmEditInServiceCDRImportSettings>());
    d->Stat()->Assign(stat);
    EXPECT_EQ(d->windowTitle(), "In Service CDR Import Settings");
    EXPECT_EQ(d->actSave->GetSecurityID(), 182);
    // The item has a service id, so the picker is locked: the settings belong to that service and
    // must not be moved to another one.
    EXPECT_FALSE(d->frSelectInService->isEnabled());
    EXPECT_EQ(d->frSelectInService->FComboBox->currentText(), "Supplier 2");
    EXPECT_EQ(d->speIncompleteDropPercent->value(), 10);
    EXPECT_EQ(d->speContractDropPercent->value(), 20);
    EXPECT_EQ(d->speTimeLagDays->value(), 2);
    EXPECT_EQ(d->speTimeLagDays->maximum(), 99);
    EXPECT_TRUE(d->chkEnableSupplierAlerts->isChecked());
    EXPECT_EQ(d->edtProviderName->text(), "Pat");
    EXPECT_EQ(d->edtProviderEmail->text(), "pat@supplier.co");
    d->speTimeLagDays->setValue(9);
    d->edtProviderName->setText("Sam");
    // Undo returns to what was last assigned, that is, to the stored lag of 2 and the name Pat,
    // and not to an empty form.
    d->actUndo->Execute();
    EXPECT_EQ(d->speTimeLagDays->value(), 2);
    EXPECT_EQ(d->edtProviderName->text(), "Pat");

    // A stored service the picker does not offer (no longer active) keeps its ID.
    Db().ExecSQL(QStringLiteral("update dbo.Service set isActive = 0 where serviceID = :p1"), {Service(1)});
    // The registry holds what the picker was filled from, so it is dropped to make the next form
    // read the services again, now without the inactive one.
    TOrvoRegistry::FreeInstance();
    std::unique_ptr<TfmEditInServiceCDRImportSettings> inactive(TfmBasic::Create<TfmEditInServiceCDRImportSettings>());
    inactive->Stat()->Assign(stat);
    // The picker has nothing selected and reports -1, but that must not flow back into the item.
    // Otherwise a save would lose the service the settings belong to.
    EXPECT_EQ(inactive->frSelectInService->GetItems()->GetSelectedID(), -1);
    EXPECT_EQ(inactive->Stat()->GetInServiceID(), Service(1));

    // A new service is chosen in the picker.
    std::unique_ptr<TfmEditInServiceCDRImportSettings> fresh(TfmBasic::Create<TfmEditInServiceCDRImportSettings>());
    // An id of -1 stands for a service not chosen yet and unlocks the picker. From there the flow
    // is reversed: the choice in the picker sets the id of the item.
    fresh->Stat()->SetInServiceID(-1);
    EXPECT_TRUE(fresh->frSelectInService->isEnabled());
    IIdentityDescriptionPtr chosen;
    fresh->frSelectInService->GetItems()->SelectID(Service(2), chosen);
    EXPECT_EQ(fresh->Stat()->GetInServiceID(), Service(2));
}

// ---- console

class CdrImportConsoleTest : public CdrImportStatsTest {
protected:
    void SetUp() override
    {
        // The base setup comes first, because it makes the services that the rows below refer to.
        CdrImportStatsTest::SetUp();
        Settings(Service(0));
        // A complete Monday, a Tuesday of no usage, a Wednesday of almost none, and a recent day.
        Stat(Service(0), Iso(2026, 11, 2), Iso(2026, 11, 2), 10, 100);
        // With a lag of 2 days and a server date of 1 December, the 3rd and 4th are overdue and
        // the 30th is not. The 3rd has exactly 0 minutes and the 4th has 0.001, which separates no
        // usage from hardly any.
        Stat(Service(0), Iso(2026, 11, 3), Iso(2026, 11, 4), 2, 0);
        Stat(Service(0), Iso(2026, 11, 4), Iso(2026, 11, 5), 1, 0.001);
        Stat(Service(0), Iso(2026, 11, 30), Iso(2026, 11, 30), 4, 5, 2, 2);
        MarkComplete(Service(0), Iso(2026, 11, 2));
    }
    // This hides the base fixture's Open that runs a query. Scalar still works, because it belongs
    // to the base class and is bound to the one there.
    TfmInServiceCDRStats& Open()
    {
        // A form opened earlier in the test is destroyed by the reset. Rows a test adds for the
        // first load therefore have to be stored before this call.
        Form.reset(TfmBasic::Create<TfmInServiceCDRStats>());
        TSecureAction::GetSecureActionList()->ApplyPermissions();
        return *Form;
    }
    ui::TreeItem* ServiceNode() const { return Form->tvStats->TopItem(0); }
    // The call dates of the visible days, "wk:dd" by week start.
    QStringList VisibleDays() const
    {
        // Collects the days that the filter leaves visible. Those of a hidden week are skipped
        // whatever their own state, and collapsed nodes are not treated as hidden.
        QStringList days;
        ui::TreeItem* service = ServiceNode();
        for (int w = 0; w < service->ChildCount(); ++w) {
            ui::TreeItem* week = service->Child(w);
            if (week->Hidden())
                continue;
            for (int d = 0; d < week->ChildCount(); ++d)
                if (!week->Child(d)->Hidden())
                    days << week->CellText(Col::Week).right(2) + ":" + week->Child(d)->CellText(Col::Date).right(2);
        }
        return days;
    }
    ui::TreeItem* DayNode(const QString& Date) const
    {
        // Level 0 is a service, 1 a week and 2 a day, so the level keeps received days and weeks
        // from matching. The result is null until the service has been expanded and its days
        // loaded.
        for (ui::TreeItem* item : Form->tvStats->AllItems())
            if (item->Level() == 2 && item->CellText(Col::Date) == Date)
                return item;
        return nullptr;
    }
    void Select(ui::TreeItem* Node)
    {
        Form->tvStats->DeselectAll();
        // A failed assertion in a helper ends the helper and not the test, so the test carries on
        // with nothing selected.
        ASSERT_NE(Node, nullptr);
        Node->SetSelected(true);
    }
    std::unique_ptr<TfmInServiceCDRStats> Form;
};

TEST_F(CdrImportConsoleTest, ItOpensWithOnlyTheServicesAndNoneHidesTheImportColumnsAndExpandButtons)
{
    TfmInServiceCDRStats& f = Open();
    EXPECT_EQ(f.windowTitle(), "CDR import console");
    ASSERT_EQ(f.tvStats->TopCount(), 1);
    EXPECT_EQ(ServiceNode()->Text(), "Supplier 1");
    EXPECT_EQ(f.tvStats->SectionCount(), 31);
    EXPECT_TRUE(f.dtpSince->Checked());
    // The starting date is three months before the pinned server date of 1 December.
    EXPECT_EQ(f.dtpSince->Date(), QDate(2026, 9, 1));
    EXPECT_EQ(f.edtLastUpdated->text(), "");
    auto visibleColumns = [&f] {
        QList<int> shown;
        for (int c = 0; c < f.tvStats->SectionCount(); ++c)
            if (f.tvStats->SectionVisible(c))
                shown << c;
        return shown;
    };
    // Both ends are included, so range(15, 30) gives 16 columns.
    auto range = [](int First, int Last) {
        QList<int> r;
        for (int c = First; c <= Last; ++c)
            r << c;
        return r;
    };
    // The form opens on the None choice. Its days cannot be expanded, so the received-days box and
    // the expand actions would have nothing to act on and are hidden or disabled.
    EXPECT_EQ(visibleColumns(), QList<int>{0});
    EXPECT_FALSE(f.tvStats->rootIsDecorated());
    EXPECT_FALSE(f.tvStats->itemsExpandable());
    EXPECT_TRUE(f.chkShowReceivedDays->isHidden());
    EXPECT_FALSE(f.actCollapseAll->GetEnabled());
    EXPECT_FALSE(f.actExpandAll->GetEnabled());

    f.rbAll->click();
    // The columns form four blocks: 0 is the service, 1 to 7 the settings, 8 to 14 the expected
    // usage and 15 to 30 the import figures. A choice other than None shows the last block, while
    // the two check boxes govern the second and third.
    EXPECT_EQ(visibleColumns(), QList<int>{0} + range(15, 30));
    EXPECT_TRUE(f.tvStats->rootIsDecorated());
    EXPECT_TRUE(f.tvStats->itemsExpandable());
    EXPECT_FALSE(f.chkShowReceivedDays->isHidden());
    EXPECT_TRUE(f.actExpandAll->GetEnabled());

    f.chkShowSettings->click();
    EXPECT_EQ(visibleColumns(), range(0, 7) + range(15, 30));
    f.chkShowExpected->click();
    EXPECT_EQ(visibleColumns(), range(0, 30));
    std::vector<int> widths = f.SuperHeaderWidths();
    int settings = 0;
    for (int c = 1; c <= 7; ++c)
        settings += f.tvStats->SectionWidth(c);
    EXPECT_EQ(widths[0], f.tvStats->SectionWidth(0));
    // The heading above a block must be as wide as its visible columns together, and 0 wide when
    // they are hidden, or the headings would shift against the columns.
    EXPECT_EQ(widths[1], settings);
    f.chkShowSettings->click();
    EXPECT_EQ(f.SuperHeaderWidths()[1], 0);

    f.rbNone->click();
    // The expected usage was ticked earlier and is still there: None takes away the import block
    // alone.
    EXPECT_EQ(visibleColumns(), QList<int>{0} + range(8, 14));
    EXPECT_FALSE(f.tvStats->rootIsDecorated());
    EXPECT_TRUE(f.chkShowReceivedDays->isHidden());
    EXPECT_FALSE(f.actCollapseAll->GetEnabled());
    const std::vector<ui::HeaderBand> bands = f.tvStats->HeaderBands();
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[2].Caption, "Excpected usage / day of week");
    EXPECT_EQ(bands[3].FirstColumn, 15);
}

TEST_F(CdrImportConsoleTest, TheImportDetailsChoiceFiltersTheDaysAndHidesEmptiedWeeks)
{
    TfmInServiceCDRStats& f = Open();
    f.SetImportDetails(TCDRImportDetails::All);
    // Expanding loads the days, so it has to come before the filter is tried. The choice is set to
    // All first because under None the services cannot be expanded.
    ServiceNode()->SetExpanded(true);
    struct Case {
        TCDRImportDetails Choice;
        QStringList Days;
    } cases[] = {
        {TCDRImportDetails::None, {}},
        {TCDRImportDetails::IncompleteOnly, {"02:03", "02:04", "30:30"}},
        {TCDRImportDetails::Overdue, {"02:03", "02:04"}},
        {TCDRImportDetails::Complete, {"02:02"}},
        {TCDRImportDetails::All, {"02:02", "02:03", "02:04", "30:30"}},
        // Exactly 0 minutes: 0.001 is usage.
        {TCDRImportDetails::ZeroUsage, {"02:03"}},
    };
    // The order matters to the test: None comes first and hides all days, so every later case also
    // proves that hidden days are brought back. Incomplete gives three days; overdue leaves out 30
    // November, which is within the lag of 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Choice));
        f.SetImportDetails(c.Choice);
        EXPECT_EQ(VisibleDays(), c.Days);
        EXPECT_FALSE(ServiceNode()->Hidden()) << "services are never hidden";
    }
    f.SetImportDetails(TCDRImportDetails::Complete);
    EXPECT_TRUE(ServiceNode()->Child(1)->Hidden()) << "the week of 30 Nov has no complete day";
    EXPECT_FALSE(ServiceNode()->Child(0)->Hidden());
}

TEST_F(CdrImportConsoleTest, ExpandingAServiceReloadsItsDaysFromTheTickedDate)
{
    TfmInServiceCDRStats& f = Open();
    f.SetImportDetails(TCDRImportDetails::All);
    f.dtpSince->SetChecked(false);
    ServiceNode()->SetExpanded(true);
    EXPECT_EQ(VisibleDays(), (QStringList{"02:02", "02:03", "02:04", "30:30"}));
    // The days are read when a service is expanded, so it is collapsed first; the new date takes
    // effect at the next expansion.
    ServiceNode()->SetExpanded(false);
    f.dtpSince->SetChecked(true);
    f.dtpSince->SetDate(QDate(2026, 11, 4));
    // This row is added after the first load, and its appearance as 02:05 shows that expanding
    // reads the database again. The 2nd and 3rd are cut off by the date.
    Stat(Service(0), Iso(2026, 11, 5), Iso(2026, 11, 6), 1, 1);
    ServiceNode()->SetExpanded(true);
    EXPECT_EQ(VisibleDays(), (QStringList{"02:04", "02:05", "30:30"}));
    const ui::TreeItem* week = ServiceNode()->Child(0);
    EXPECT_EQ(week->CellText(Col::Week), "2026/11/02");
    const ui::TreeItem* day = week->Child(0);
    EXPECT_EQ(day->Text(), "");
    EXPECT_EQ(day->Tag(), -1);
    // 4 November 2026 is a Wednesday, day 3 in Qt's count from Monday. The weekday means of the
    // service use another count, in which Sunday is 1.
    EXPECT_EQ(day->CellText(Col::DOW), QLocale().dayName(3, QLocale::ShortFormat));
}

TEST_F(CdrImportConsoleTest, AHolidayDayStillExpandsToItsReceivedDaysOnceWhileTheyAreShown)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values (1, 'Founders Day')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Holiday (HolidayID, DT, HolidayDescriptionId) values (1, :p1, 1)"),
                 {Iso(2026, 11, 30)});
    // A second receiving day for 30 November. The first has 2 pending calls and this one has none,
    // which gives the tags 1 and 0 checked below.
    Stat(Service(0), Iso(2026, 11, 30), Iso(2026, 12, 1), 4, 5);
    TfmInServiceCDRStats& f = Open();
    f.SetImportDetails(TCDRImportDetails::All);
    ServiceNode()->SetExpanded(true);
    ui::TreeItem* holiday = DayNode("2026/11/30");
    ASSERT_NE(holiday, nullptr);
    EXPECT_TRUE(static_cast<TCDRStatElTreeItem*>(holiday)->CellRed(Col::Date));
    EXPECT_EQ(holiday->CellText(Col::Holiday), "Founders Day");
    EXPECT_FALSE(holiday->ForceButtons()) << "no expand button while received days are not shown";
    // While received days are not shown, expanding a day reads nothing. It is collapsed again so
    // that the next expansion counts as a new one.
    holiday->SetExpanded(true);
    EXPECT_EQ(holiday->ChildCount(), 0);
    holiday->SetExpanded(false);

    f.chkShowReceivedDays->click();
    EXPECT_TRUE(holiday->ForceButtons());
    holiday->SetExpanded(true);
    ASSERT_EQ(holiday->ChildCount(), 2);
    EXPECT_EQ(holiday->Child(0)->Tag(), 1);
    EXPECT_EQ(holiday->Child(0)->CellText(Col::ReceivedTo), "2026/11/30");
    EXPECT_TRUE(static_cast<TCDRStatElTreeItem*>(holiday->Child(0))->CellRed(Col::ReceivedTo));
    EXPECT_EQ(holiday->Child(1)->Tag(), 0);
    // The button was forced to offer children not yet read. With two real children the tree shows
    // it by itself.
    EXPECT_FALSE(holiday->ForceButtons());
    holiday->SetExpanded(false);
    holiday->SetExpanded(true);
    EXPECT_EQ(holiday->ChildCount(), 2) << "read once";

    // Unticking hides the children that were read but keeps them, so ticking again can show them
    // without a query. A day not read yet has just its forced button to lose and regain.
    f.chkShowReceivedDays->click();
    EXPECT_TRUE(holiday->Child(0)->Hidden());
    EXPECT_FALSE(DayNode("2026/11/02")->ForceButtons());
    f.chkShowReceivedDays->click();
    EXPECT_FALSE(holiday->Child(0)->Hidden());
    EXPECT_TRUE(DayNode("2026/11/02")->ForceButtons());
}

TEST_F(CdrImportConsoleTest, EditingADayAssignsTheEditorBackAndSavesIt)
{
    TfmInServiceCDRStats& f = Open();
    f.SetImportDetails(TCDRImportDetails::All);
    ServiceNode()->SetExpanded(true);
    ui::TreeItem* node = DayNode("2026/11/03");
    Select(node);
    f.UpdateEditActions();
    EXPECT_TRUE(f.actEditDay->GetEnabled());
    EXPECT_FALSE(f.actEditService->GetVisible());
    {
        uitest::ModalResponder modal;
        // The dialog is modal and blocks inside EditSelected, so what to do in it has to be
        // registered beforehand.
        modal.ExpectDialog<TfmInBoundCDRStatItem>([](TfmInBoundCDRStatItem& d) {
            EXPECT_EQ(d.edtCallDate->text(), "2026/11/03");
            d.chkComplete->click();
            d.edtReason->setText("supplier confirmed");
            d.actSave->Execute();
        });
        f.EditSelected();
    }
    // The node is the one found before the edit: saving rewrites its cells in place and does not
    // rebuild the tree.
    EXPECT_EQ(node->CellText(Col::Complete), "Yes");
    EXPECT_EQ(node->CellText(Col::DateCompleted), "2026/12/01 10:00:00");
    // The stored date is compared through julianday, so the check does not depend on the text form
    // in which the call date was saved.
    EXPECT_EQ(Scalar(QStringLiteral("select Reason from dbo.InServiceCdrDay where InServiceID = %1 and Complete = 1 and "
                                    "CompleteDT is not null and julianday(CallDate) = julianday('2026-11-03')")
                         .arg(Service(0))),
              "supplier confirmed");

    // Cancelling changes nothing.
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmInBoundCDRStatItem>([](TfmInBoundCDRStatItem& d) { d.actCancel->Execute(); });
        f.EditSelected();
    }
    EXPECT_EQ(node->CellText(Col::Complete), "Yes");
    // One row is the Monday marked complete in the setup, and the other is the day just edited.
    // The cancelled dialog added none.
    EXPECT_EQ(Scalar("select count(*) from dbo.InServiceCdrDay"), 2);

    // A week opens nothing.
    Select(ServiceNode()->Child(0));
    f.UpdateEditActions();
    EXPECT_FALSE(f.actEditDay->GetEnabled());
    // No dialog is registered with this responder, since a selected week has no editor.
    uitest::ModalResponder none;
    f.EditSelected();
}

TEST_F(CdrImportConsoleTest, EditingAServiceSavesItsSettingsAndRewritesItsRow)
{
    TfmInServiceCDRStats& f = Open();
    Select(ServiceNode());
    f.UpdateEditActions();
    EXPECT_TRUE(f.actEditService->GetVisible());
    EXPECT_TRUE(f.actEditService->GetEnabled());
    EXPECT_FALSE(f.actEditDay->GetVisible());
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmEditInServiceCDRImportSettings>([](TfmEditInServiceCDRImportSettings& d) {
            d.speTimeLagDays->setValue(6);
            d.edtCCEmail->setText("cc@supplier.co");
            d.actSave->Execute();
        });
        f.EditSelected();
    }
    EXPECT_EQ(ServiceNode()->CellText(Col::MaxLagDays), "6");
    EXPECT_EQ(ServiceNode()->CellText(Col::CCEmail), "cc@supplier.co");
    EXPECT_EQ(Scalar("select AcceptableTimeLagDays from dbo.InServiceCdrImportSetting"), 6);

    // A save the server refuses leaves the row as edited.
    Db().ExecSQL(QStringLiteral("delete from dbo.Service where serviceID = :p1"), {Service(0)});
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmEditInServiceCDRImportSettings>([](TfmEditInServiceCDRImportSettings& d) {
            d.speTimeLagDays->setValue(8);
            d.actSave->Execute();
        });
        // The service was removed behind the form's back, so the save procedure refuses and the
        // error passes out of EditSelected to the caller.
        EXPECT_EQ(orvotest::ErrorOf([&] { f.EditSelected(); }), QStringLiteral("Inbound service %1 does not exist.").arg(Service(0)));
    }
    // The row is changed before the save is tried and is not put back on failure: the tree shows 8
    // while the database still holds 6, until the next refresh.
    EXPECT_EQ(ServiceNode()->CellText(Col::MaxLagDays), "8");
    EXPECT_EQ(Scalar("select AcceptableTimeLagDays from dbo.InServiceCdrImportSetting"), 6);
}

TEST_F(CdrImportConsoleTest, AddingAServiceRefusesOneInTheTreeAndSavesANewOnesSettings)
{
    TfmInServiceCDRStats& f = Open();
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmSelectInboundService>([this](TfmSelectInboundService& d) {
            EXPECT_EQ(d.windowTitle(), "Select inbound service");
            IIdentityDescriptionPtr chosen;
            d.frSelectInService->GetItems()->SelectID(Service(0), chosen);
            d.actOk->Execute();
        });
        // The check against the tree comes after the picker is accepted, so the dialog itself
        // still lets the user choose a service that is already there.
        EXPECT_EQ(orvotest::ErrorOf([&] { f.AddService(); }), "The service was already added");
    }
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmSelectInboundService>([this](TfmSelectInboundService& d) {
            IIdentityDescriptionPtr chosen;
            d.frSelectInService->GetItems()->SelectID(Service(2), chosen);
            d.actOk->Execute();
        });
        // Two dialogs follow each other within one AddService call: the choice of the service,
        // then its settings. The chosen id and name are carried over, which is why the second one
        // opens with its picker locked.
        modal.ExpectDialog<TfmEditInServiceCDRImportSettings>([this](TfmEditInServiceCDRImportSettings& d) {
            EXPECT_FALSE(d.frSelectInService->isEnabled());
            EXPECT_EQ(d.Stat()->GetInServiceID(), Service(2));
            EXPECT_EQ(d.Stat()->GetInService(), "Supplier 3");
            d.speIncompleteDropPercent->setValue(30);
            d.actSave->Execute();
        });
        f.AddService();
    }
    EXPECT_EQ(f.tvStats->TopCount(), 1) << "shown after the next Refresh";
    // Adding stores the settings and leaves the tree alone. The refresh reads the services that
    // have settings, and Supplier 3 is now one of them.
    f.secaRefresh->Execute();
    ASSERT_EQ(f.tvStats->TopCount(), 2);
    EXPECT_EQ(f.tvStats->TopItem(1)->Text(), "Supplier 3");
    EXPECT_EQ(f.tvStats->TopItem(1)->CellText(Col::IncompleteDrop), "30");
    {
        uitest::ModalResponder modal;
        // Cancelling the choice ends the whole action: no settings dialog is expected after it.
        modal.ExpectDialog<TfmSelectInboundService>([](TfmSelectInboundService& d) { d.actCancel->Execute(); });
        f.AddService();
    }
}

TEST_F(CdrImportConsoleTest, RefreshShowsWhenTheStatisticsWereLastUpdatedAndCopyAllReloadsTheDays)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('CDRImportStatsLastUpdatedDT', '2026/12/01 06:00')"));
    TfmInServiceCDRStats& f = Open();
    // The text is shown just as it is stored in the defaults. Without such a row the field stays
    // empty, as the first console test checks.
    EXPECT_EQ(f.edtLastUpdated->text(), "2026/12/01 06:00");
    f.SetImportDetails(TCDRImportDetails::Complete);
    // No service has been expanded at this point, so the days in the copied text were loaded by
    // CopyAll itself. The filter still applies: the complete 2nd is there and the 3rd is not.
    f.CopyAll();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains("Supplier 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("2026/11/02"));
    EXPECT_FALSE(text.contains("2026/11/03")) << "hidden days are left out";
    f.ExpandAll();
    EXPECT_TRUE(ServiceNode()->Expanded());
    EXPECT_TRUE(ServiceNode()->Child(0)->Expanded());
    f.CollapseAll();
    EXPECT_FALSE(ServiceNode()->Expanded());
}

class CdrImportMenuTest : public orvotest::MenuRowTest {
protected:
    // Runs once before the tests of the class. The menu opens a window through its registered
    // class, so the registration has to come before a menu row is tried.
    static void SetUpTestSuite() { RegisterMonitoringDomainClasses(); }
};

TEST_F(CdrImportMenuTest, TheStatisticsMenuOpensTheConsole)
{
    // The row ties the menu action to the form class it opens and to the title that window must
    // show.
    ExpectRowsOpenTheirWindows({{"secViewCDRImportConsole", 180, "TfmInServiceCDRStats", "CDR import console"}});
}

} // namespace cdrstatstest
