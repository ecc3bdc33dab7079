// The report property frames of the usage reports on real widgets: the route
// usage grouping, the service-and-months frame with its generated months, the
// savings analysis' tick commands and the call-profiling grouping.
#include "core/session/un_Orvo.h"
#include "core/session/un_Global.h"
#include "testing/ActingUser.h"
#include "ParamFamilyFixture.h"
#include "reporting/frames/dm_ContractUsage.h"
#include "reporting/frames/fr_RPTProperties.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ComboTexts.h"
#include "core/functions/un_functions.h"
#include <set>
#include "shell/base/un_SecureAction.h"
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>

using namespace rpttest;

namespace {

// Every test here works on the same small data set. Customer 34 has a contract for service 5,
// customer 35 has contracts for services 5 and 6, and group 9 holds both customers. Permissions
// are answered from Held through two hooks, so a test changes what the user may do by editing that
// set before it creates its frame.
class ReportPropertyFrameTest : public ParamFamilyTest {
protected:
    void SetUp() override
    {
        ParamFamilyTest::SetUp();
        // The program's session acts for a user of the "Other Customer Reports" console, whose frames generate usage.
        const int user = orvotest::ActWithRights(Db(), {433});
        // The user id comes from ActWithRights, so the database context can be set after that call
        // and not before.
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (5, 'Voice Out'), (6, 'Data Out')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (34, 'Acme Mining', 'ACM001'), "
                                    "(35, 'Beta', 'BET001')"));
        // Customer 34 ends up with one service to offer. Group 9 has three contracts but two
        // distinct services, which is why the service combo counts 1 and 2 in the tests below.
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (1, 34, 5), (2, 35, 5), (3, 35, 6)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustGroup (ID, Description) values (9, 'Mines')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustCustGroup (CustGroupID, CustID) values (9, 34), (9, 35)"));
    }
    // Months 11..(10 + Count) in place of the fixture's, newest first in the tree; Generated says which hold a bill of customer 34 on service 5.
    void AddMonths(int Count, const std::function<bool(int Month)>& Generated)
    {
        // The fixture's own months go first, so that the row lists and ids the tests expect hold
        // nothing else. Month m gets id 10 + m and a billing date on the 28th: month 3 becomes id
        // 13 with 2025-03-28. Count has to stay within 12, because m is also the calendar month.
        Db().ExecSQL(QStringLiteral("delete from dbo.AccountCode"));
        for (int m = 1; m <= Count; ++m) {
            Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description, billingDate) values (:id, 1, :d, :b)"),
                         {10 + m, QStringLiteral("Month %1").arg(m), QStringLiteral("2025-%1-28").arg(m, 2, 10, QLatin1Char('0'))});
            if (Generated(m))
                Db().ExecSQL(QStringLiteral("insert into dbo.Bill (AccID, CustID, ServiceID, Amount) values (:a, 34, 5, 10)"), {10 + m});
        }
    }
    // Gives one string per tree row as text, first column and check state: "x" is ticked, a blank
    // is unticked and "-" is a row without a check box. "Month 3|No|-" is thus a month that cannot
    // be ticked at all, which differs from one that is merely unticked.
    static QStringList Rows(const ui::TreeControl& Tree)
    {
        QStringList out;
        for (ui::TreeItem* item : Tree.AllItems())
            out << QStringLiteral("%1|%2|%3").arg(item->Text(), item->ColumnText(0),
                                                  !item->ShowCheckBox() ? QStringLiteral("-") : item->Checked() ? QStringLiteral("x")
                                                                                                                  : QStringLiteral(" "));
        return out;
    }
    // Joins the fields of each row with "|" and keeps the order of the query, so a statement that
    // returns several rows needs an "order by" for a stable comparison.
    QStringList OpenRows(const QString& SQL)
    {
        QStringList out;
        auto q = Open(SQL);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList row;
            for (int i = 0; i < q->FieldCount(); ++i)
                row << q->Fields(i).AsString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    template <class T> std::unique_ptr<T> Frame() { return std::unique_ptr<T>(TfrBasic::Create<T>()); }

    // The permission ids the user holds. 307 is the one that the update and show-non-generated
    // actions carry, as the savings test checks. The set is declared before the hooks, whose
    // lambdas read it through this, so it is destroyed after them.
    std::set<int> Held{307};
    // Ids below 1 count as needing no permission. The set is looked up at each call, so a change
    // to Held counts from the next question on.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return id < 1 || Held.count(id) > 0; }};
    // Here -1 alone stands for "no permission needed", so an action with id 0 would be disabled
    // unless 0 is in Held. The result tells the caller whether the object was a secure action;
    // other objects are left untouched.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
};

TEST_F(ReportPropertyFrameTest, TheRouteUsageFrameStartsWithTheSecondGroupingType)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.LocationGroupType (ID, Description) values (1, 'Country'), (2, 'Network'), (3, 'Region')"));
    auto frame = Frame<TfrRPTRouteUsage>();
    EXPECT_EQ(frame->cboLocGroupType->count(), 3);
    // With Country, Network and Region as ids 1 to 3, the preselected entry is the second one, not
    // the first, and the id returned is 2 to match it.
    EXPECT_EQ(frame->cboLocGroupType->currentText(), QStringLiteral("Network"));
    EXPECT_EQ(frame->GetLocGroupTypeID(), 2);
    frame->SetLocGroupTypeID(3);
    EXPECT_EQ(frame->cboLocGroupType->currentText(), QStringLiteral("Region"));
    EXPECT_EQ(frame->chkGroupByFromLoc->text(), QStringLiteral("Group by \"from\"? "));
    EXPECT_EQ(frame->chkExludeZeroRated->text(), QStringLiteral("Exlude Zero Rated calls?"));
    frame->SetGroupByFrom(true);
    frame->chkExludeZeroRated->click();
    EXPECT_TRUE(frame->GetGroupByFrom());
    EXPECT_TRUE(frame->GetExludeZeroRated());
    // The service rule of its base still holds.
    EXPECT_FALSE(frame->IsValid());
    // No service is set by hand in this test. Naming customer 34, who has a single service, is
    // enough to make this frame valid, unlike the service-and-months frame in the next test.
    frame->SetCustID(34);
    EXPECT_TRUE(frame->IsValid());
}

TEST_F(ReportPropertyFrameTest, TheFirstSixGeneratedMonthsStartCheckedAndAServiceIsNotChosenForTheUser)
{
    AddMonths(10, [](int) { return true; });
    auto frame = Frame<TfrRptServiceAndAccountCodes>();
    frame->SetCustID(34);
    // One service, yet the user chooses it.
    EXPECT_EQ(frame->cboService->count(), 1);
    // -1 is the unassigned id. While no service is chosen the month tree stays empty and the frame
    // is invalid, although a customer is set.
    EXPECT_EQ(frame->GetServiceID(), -1);
    EXPECT_EQ(frame->eltAccountCodes->TopCount(), 0);
    EXPECT_FALSE(frame->IsValid());
    frame->SetServiceID(5);
    EXPECT_EQ(frame->GetServiceDesc(), QStringLiteral("Voice Out"));
    EXPECT_EQ(Rows(*frame->eltAccountCodes),
              (QStringList{"Month 10|Yes|x", "Month 9|Yes|x", "Month 8|Yes|x", "Month 7|Yes|x", "Month 6|Yes|x", "Month 5|Yes|x",
                           "Month 4|Yes| ", "Month 3|Yes| ", "Month 2|Yes| ", "Month 1|Yes| "}));
    EXPECT_TRUE(frame->IsValid());
    // The selection follows the tree, newest month first. Month 10 has id 10 + 10 = 20 at index 0,
    // and the sixth ticked row is Month 5 with id 15 at index 5. The count is asserted first
    // because the indexes below depend on it.
    TOrvoIDStringList& selected = frame->GetSelectedAccountCodes();
    ASSERT_EQ(selected.Count(), 6);
    EXPECT_EQ(selected.GetDescriptionValue(0), QStringLiteral("Month 10"));
    EXPECT_EQ(selected.GetObjectID(0), 20);
    EXPECT_EQ(selected.GetObjectID(5), 15);
    EXPECT_EQ(frame->eltAccountCodes->TopItem(0)->FindCellStyle(1)->Color, QColor(Qt::black));
}

TEST_F(ReportPropertyFrameTest, GenerateMakesUsageForTheSelectedMonthsWithoutIt)
{
    // Month 2 alone holds a bill, so months 1 and 3 (ids 11 and 13) are the ones left to generate.
    AddMonths(3, [](int m) { return m == 2; });
    Db().ExecSQL(QStringLiteral("insert into dbo.Line (LineID, ServiceID, LineNo) values (70, 5, '0821112222')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.ContractLease (Id, ContractID, ActiveDate, LineID) values (1, 1, '2025-01-01', 70)"));
    // Month 1 gets calls of 60 and 30, costing 1.5 + 0.5 = 2 with a comparison cost of 2.25 + 0.75
    // = 3. Its third call has rate status 4 and costs 9, so it would show up clearly in the totals
    // if it were counted. Month 3 gets a single call of 30.
    Db().ExecSQL(QStringLiteral("insert into dbo.Calls (InServiceID, LineID, CustID, AccID, CallDateTime, Duration, CustomerCost, "
                                "ComparisonCost, RateStatus) values (1, 70, 34, 11, '2025-01-05', 60, 1.5, 2.25, 1), "
                                "(1, 70, 34, 11, '2025-01-06', 30, 0.5, 0.75, 1), (1, 70, 34, 13, '2025-03-06', 30, 0.5, 0.75, 1), "
                                "(1, 70, 34, 11, '2025-01-07', 30, 9, 9, 4)"));
    auto frame = Frame<TfrRptServiceAndAccountCodes>();
    frame->SetCustID(34);
    frame->SetServiceID(5);
    EXPECT_EQ(Rows(*frame->eltAccountCodes), (QStringList{"Month 2|Yes|x"}));
    frame->chkIncludeNonGenerated->click();
    ui::TreeControl& tree = *frame->eltAccountCodes;
    EXPECT_EQ(Rows(tree), (QStringList{"Month 3|No|-", "Month 2|Yes|x", "Month 1|No|-"}));
    EXPECT_EQ(tree.TopItem(0)->FindCellStyle(1)->Color, QColor(Qt::red));
    EXPECT_FALSE(frame->secaUpdateContractUsage->GetEnabled());
    // Row 1 is Month 2, which already has usage, so selecting it leaves the update action
    // disabled. The action becomes available once the months without usage are selected as well.
    tree.TopItem(1)->SetSelected(true);
    EXPECT_FALSE(frame->secaUpdateContractUsage->GetEnabled());
    tree.TopItem(0)->SetSelected(true);
    tree.SetItemFocused(tree.TopItem(0));
    tree.TopItem(2)->SetSelected(true);
    EXPECT_TRUE(frame->secaUpdateContractUsage->GetEnabled());
    // The menu item is found by its object name and triggered, so the test takes the user's path
    // from the popup menu to the data module. Renaming the item would make findChild return null
    // here.
    frame->PopupMenu1->findChild<QAction*>(QStringLiteral("miUpdateContractUsage"))->trigger();
    // Month 3's one rated call, month 1's two; the orphaned call is no usage.
    EXPECT_EQ(OpenRows(QStringLiteral("select AccID, CustID, OutServiceID, ContractID, TotalCalls, Duration, CustomerCost, ComparisonCost "
                                      "from dbo.ContractUsage order by AccID")),
              (QStringList{"11|34|5|1|2|90|2|3", "13|34|5|1|1|30|0.5|0.75"}));
    // Generating also refreshes the tree: the two new months turn from "No" without a check box to
    // "Yes" and ticked.
    EXPECT_EQ(Rows(tree), (QStringList{"Month 3|Yes|x", "Month 2|Yes|x", "Month 1|Yes|x"}));
    // Generating again replaces the month's usage.
    TdmContractUsage().UpdateContractUsageForCustOrGroupAccAndService(34, -1, 5, 11);
    // Month 11 is generated a second time for customer 34, with -1 for the group. The count stays
    // at 2 because the old row is replaced; adding to it would give 3.
    EXPECT_EQ(OpenRows(QStringLiteral("select count(*) from dbo.ContractUsage")), QStringList{"2"});
}

TEST_F(ReportPropertyFrameTest, NonGeneratedMonthsNeedTheirPermission)
{
    // The set has to be emptied before the frame is created, since the state of the check box is
    // examined straight after creation.
    Held.clear();
    auto frame = Frame<TfrRptServiceAndAccountCodes>();
    EXPECT_FALSE(frame->chkIncludeNonGenerated->isEnabled());
}

TEST_F(ReportPropertyFrameTest, ACustomerAndAGroupTogetherAreRefused)
{
    auto frame = Frame<TfrRptServiceAndAccountCodes>();
    frame->SetCustGroupID(9);
    EXPECT_EQ(frame->cboService->count(), 2);
    try {
        // The group is already set, so it is this second setter that throws. FAIL is reached when
        // nothing is thrown, and the message is compared word for word.
        frame->SetCustID(34);
        FAIL() << "no exception";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("(GetCustID <> C_UNASSIGNED_INTEGER) and (GetCustGroupID <> C_UNASSIGNED_INTEGER)"));
    }
}

TEST_F(ReportPropertyFrameTest, TheSavingsFrameTicksOnlyGeneratedMonths)
{
    // Months 1, 2 and 4 have usage and month 3 has none, so each tick command below meets a row
    // without a check box between rows that have one.
    AddMonths(4, [](int m) { return m != 3; });
    auto frame = Frame<TfrRPTSavingsAnalysis>();
    EXPECT_EQ(frame->secaUpdateContractUsage->GetSecurityID(), 307);
    EXPECT_TRUE(frame->chkIncludeNonGenerated->isEnabled());
    EXPECT_EQ(frame->secaShowNonGenerated->GetSecurityID(), 307);
    EXPECT_EQ(frame->chkSuppressCumulativeSaving->text(), QStringLiteral("Suppress Cumulative Savings?"));
    frame->SetCustID(34);
    frame->SetServiceID(5);
    frame->chkIncludeNonGenerated->click();
    ui::TreeControl& tree = *frame->eltAccountCodes;
    EXPECT_EQ(Rows(tree), (QStringList{"Month 4|Yes|x", "Month 3|No|-", "Month 2|Yes|x", "Month 1|Yes|x"}));
    frame->miClearAll->trigger();
    EXPECT_EQ(Rows(tree), (QStringList{"Month 4|Yes| ", "Month 3|No|-", "Month 2|Yes| ", "Month 1|Yes| "}));
    EXPECT_FALSE(frame->IsValid());
    // After clearing, row 2 (Month 2) is ticked by hand so that toggling starts from a mixed
    // state. It comes out unticked while months 4 and 1 become ticked, and month 3 stays without a
    // box.
    tree.TopItem(2)->SetChecked(true);
    frame->miToggleAll->trigger();
    EXPECT_EQ(Rows(tree), (QStringList{"Month 4|Yes|x", "Month 3|No|-", "Month 2|Yes| ", "Month 1|Yes|x"}));
    frame->miSelectAll->trigger();
    // The ids come in tree order: 14, 12 and 11. Month 3's id 13 is missing, so selecting all
    // passes over months without usage.
    EXPECT_EQ(frame->GetSelectedAccountCodes().GetIDsAsString(), QStringLiteral("14,12,11"));
    // Another service reloads the months and unticks "Show non-generated?".
    frame->SetServiceID(-1);
    EXPECT_FALSE(frame->chkIncludeNonGenerated->isChecked());
}

TEST_F(ReportPropertyFrameTest, TheCallProfilingGroupingMapsItsItemsAndReloadsTheMonths)
{
    AddMonths(2, [](int) { return true; });
    auto frame = Frame<TfrRptCallProfilingCallDurations>();
    EXPECT_EQ(orvotest::ComboTexts(*frame->cboGroupByLocType),
              (QStringList{"Inbound Route", "Outbound Route", "No Grouping"}));
    EXPECT_EQ(frame->GetLocGroupingType(), TLocGroupingType::lgtFrom);
    frame->SetCustID(34);
    frame->SetServiceID(5);
    ui::TreeControl& tree = *frame->eltAccountCodes;
    // Month 2 is unticked so that a reload can be noticed. Changing the grouping fills the tree
    // afresh with both months ticked, and the user's own choice of months is lost with it.
    tree.TopItem(0)->SetChecked(false);
    frame->cboGroupByLocType->setCurrentIndex(2);
    EXPECT_EQ(frame->GetLocGroupingType(), TLocGroupingType::lgtNone);
    EXPECT_EQ(Rows(tree), (QStringList{"Month 2|Yes|x", "Month 1|Yes|x"}));
    frame->SetLocGroupingType(TLocGroupingType::lgtTo);
    EXPECT_EQ(frame->cboGroupByLocType->currentText(), QStringLiteral("Outbound Route"));
}

} // namespace
