// The itemised bill's data module: which query each request reads and what it
// sends, the calls stores, and what the procedures answer.
#include "ItemisedBillFixture.h"
#include "billing_documents/itemised/dm_ItemisedBill.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"

using namespace ibtest;

namespace {

// Fixture for the itemised bill's requests. Each test builds a bill, sets the properties that
// matter to it, calls Load and then reads the dataset ViewDataset returns. NovemberBill gives the
// common starting point, and Rows turns the loaded view into short texts, so a test compares rows
// as strings instead of field by field.
class ItemisedBillDataTest : public ItemisedBillTest {
protected:
    // A bill of customer 34's November run with the allocations 501 and 503 chosen.
    std::unique_ptr<TOrvoItemisedBill> NovemberBill()
    {
        auto bill = std::make_unique<TOrvoItemisedBill>();
        bill->SetCustomerID(Acme);
        // -1 stands for no customer group, so the bill is for the one customer. The group test
        // puts a real group ID here and gets the rows of other accounts as well.
        bill->SetCustGroupID(-1);
        bill->SetServiceID(Service);
        bill->SetAccountCodeID(November);
        // Keeps the message box for an empty result away, which would otherwise need a
        // ModalResponder in each test. Load can still raise EEmptyReport, so a test that may find
        // nothing has to catch it.
        bill->SetSilentExceptions(true);
        // The order of adding matters: the IDs are later expected as the text "501,503" in the
        // lineAllocationIds parameter.
        for (int id : {501, 503})
            bill->GetLineAllocations().Add()->SetID(id);
        return bill;
    }
    // The rows of the loaded view: "LineNo|CallTo|usage|cost" (or "LineNo|CallType|usage|cost" for summaries).
    static QStringList Rows(TOrvoItemisedBill& Bill)
    {
        QStringList rows;
        db::DataSet* ds = Bill.ViewDataset();
        // The layout is told from the loaded fields and not from the bill's Summary flag, because
        // some requests that did not ask for a summary get the summary query all the same.
        const bool summary = ds->FindField(QStringLiteral("NumCalls")) != nullptr;
        // First rewinds the dataset, so Rows gives the full list wherever an earlier read left the
        // cursor. Afterwards the cursor stands at the end, and a caller that needs another row
        // must move it itself.
        for (ds->First(); !ds->Eof(); ds->Next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(ds->FieldByName(QStringLiteral("LineNo")).AsString(),
                             ds->FieldByName(summary ? QStringLiteral("CallType") : QStringLiteral("CallTo")).AsString(),
                             ds->FieldByName(summary ? QStringLiteral("Usage") : QStringLiteral("BilledCallDuration")).AsString(),
                             rtl::CurrToStr(ds->FieldByName(summary ? QStringLiteral("Cost") : QStringLiteral("CallCost_Cust")).AsCurrency()));
        return rows;
    }
};

TEST_F(ItemisedBillDataTest, EachRequestLoadsItsKindWithItsQueryAndLines)
{
    // One row for each combination of request flags, with the load kind, the query and the
    // allocation text expected from it. Comparative, entity, SMS and Velio pick the kind together
    // with Summary. Extension leaves the kind as it is and only changes whether the allocations
    // are sent, as the two rows of kind 1 and the two of kind 9 show.
    const struct {
        bool Summary, Comparative, Entity, SMS, Velio, Extension;
        int Kind;
        const char* Query;
        // The text expected in lineAllocationIds. Kinds 0 and 3 to 7 send the chosen allocations.
        // Kinds 1, 2 and 8 to 13 send an empty text although the bill has 501 and 503 chosen,
        // unless Extension is set.
        const char* Lines;
    } cases[] = {
        {true, false, false, false, false, false, 0, "qryViewItemisedBillSummaryForCustOrGroup", "501,503"},
        {true, false, false, true, false, false, 0, "qryViewItemisedBillSummaryForCustOrGroup", "501,503"},
        {true, false, false, false, true, false, 1, "qryViewItemisedBillSummaryForCustOrGroup", ""},
        {true, false, true, false, true, false, 2, "qryViewItemisedBillSummaryForCustOrGroup", ""},
        {true, false, false, false, true, true, 1, "qryViewItemisedBillSummaryForCustOrGroup", "501,503"},
        {false, false, false, true, false, false, 3, "qryViewItemisedBillCallsWithDataSummarized", "501,503"},
        {false, false, false, false, true, false, 4, "qryViewItemisedBillCallsWithDataSummarized", "501,503"},
        {false, false, false, false, false, false, 5, "qryViewItemisedBillCallsWithDataSummarized", "501,503"},
        {true, true, false, false, false, false, 6, "qryViewItemisedBillSummaryForCustOrGroup", "501,503"},
        {false, true, false, false, false, false, 7, "qryViewItemisedBillCallsWithDataSummarized", "501,503"},
        {true, false, true, false, false, false, 8, "qryViewItemisedBillSummaryForCustOrGroup", ""},
        {true, false, true, true, false, false, 8, "qryViewItemisedBillSummaryForCustOrGroup", ""},
        {false, false, true, false, false, false, 9, "qryViewItemisedBillCallsWithDataSummarized", ""},
        {false, false, true, false, false, true, 9, "qryViewItemisedBillCallsWithDataSummarized", "501,503"},
        {false, false, true, true, false, false, 10, "qryViewItemisedBillCallsWithDataSummarized", ""},
        {false, false, true, false, true, false, 11, "qryViewItemisedBillCallsWithDataSummarized", ""},
        {true, true, true, false, false, false, 12, "qryViewItemisedBillSummaryForCustOrGroup", ""},
        {false, true, true, false, false, false, 13, "qryViewItemisedBillCallsWithDataSummarized", ""},
        // No comparative detail for SMS and Velio services: the summary, with the lines.
        {false, true, false, true, false, false, 0, "qryViewItemisedBillSummaryForCustOrGroup", "501,503"},
        {false, true, true, false, true, false, 0, "qryViewItemisedBillSummaryForCustOrGroup", "501,503"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " summary " << c.Summary << " comparative " << c.Comparative
                                        << " entity " << c.Entity << " sms " << c.SMS << " velio " << c.Velio);
        // A new bill for each case, so that no flag or loaded query carries over from the case
        // before.
        auto bill = NovemberBill();
        bill->SetSummary(c.Summary);
        bill->SetIsComparative(c.Comparative);
        bill->SetIsEntity(c.Entity);
        bill->SetIsSMS(c.SMS);
        bill->SetIsVelio(c.Velio);
        bill->SetIsExtension(c.Extension);
        bill->Load();
        // The kind is checked apart from the query name because several kinds share one query:
        // kinds 0, 1, 2, 6, 8 and 12 all load the summary query.
        EXPECT_EQ(bill->Dm().GetLoadKind().Kind, c.Kind);
        db::Query* view = dynamic_cast<db::Query*>(bill->ViewDataset());
        // Stops the test here if the view is not a query, since the next lines read its parameters
        // through the pointer.
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Name, QString::fromLatin1(c.Query));
        EXPECT_EQ(view->ParamByName(QStringLiteral("lineAllocationIds")).AsString(), QString::fromLatin1(c.Lines));
        // No entities are chosen on the bill, so this text is empty for entity requests too.
        EXPECT_EQ(view->ParamByName(QStringLiteral("entityIds")).AsString(), QString());
        // Shows that an empty allocation text still finds rows: it lifts the restriction to lines
        // instead of matching none.
        EXPECT_FALSE(view->IsEmpty());
    }
}

TEST_F(ItemisedBillDataTest, PeriodAndFlagsAreSentByName)
{
    auto bill = NovemberBill();
    bill->Load();
    // The pointer is kept over the two later loads. That works because these keep the same kind
    // and calls store and so fill the same query object. Setting Summary or another store in
    // between would load a different query and leave this one with old values.
    db::Query* view = static_cast<db::Query*>(bill->ViewDataset());
    // The default option selects by account code. With goDateRange further down the same flag
    // turns false, which is how the procedure is told which of the two periods to use.
    EXPECT_TRUE(view->ParamByName(QStringLiteral("UseAccID")).AsBoolean());
    EXPECT_EQ(view->ParamByName(QStringLiteral("AccID")).AsInteger(), November);
    // -1 goes as -1, not as null.
    EXPECT_EQ(view->ParamByName(QStringLiteral("CustGroupID")).AsInteger(), -1);
    // A setting the bill was never given goes as null, while the print flag below goes as a plain
    // false. The two must not be treated alike.
    EXPECT_TRUE(view->ParamByName(QStringLiteral("ShowActualDuration")).IsNull());
    EXPECT_FALSE(view->ParamByName(QStringLiteral("printCallDestination")).AsBoolean());

    // A date range without dates: both null, the account code still sent.
    bill->SetOption(TOrvoGenerationOption::goDateRange);
    // Both flags are set before the second load and checked after it, so this also shows that a
    // reload sends the current properties and not those of the first load.
    bill->SetPrintDestination(true);
    bill->SetDontSummarizeData(true);
    bill->Load();
    EXPECT_FALSE(view->ParamByName(QStringLiteral("UseAccID")).AsBoolean());
    EXPECT_TRUE(view->ParamByName(QStringLiteral("StartDate")).IsNull());
    EXPECT_TRUE(view->ParamByName(QStringLiteral("EndDate")).IsNull());
    EXPECT_EQ(view->ParamByName(QStringLiteral("AccID")).AsInteger(), November);
    EXPECT_TRUE(view->ParamByName(QStringLiteral("printCallDestination")).AsBoolean());
    EXPECT_TRUE(view->ParamByName(QStringLiteral("DontSummarizeData")).AsBoolean());

    // An empty list of allocations sends an empty text and so every line; no
    // dates, every day (October's call too).
    bill->GetLineAllocations().Clear();
    // DontSummarizeData is still on from the step above, so the two data sessions count as two
    // rows. The period has eight rows with the sessions merged and nine without, and October's
    // call makes ten.
    bill->Load();
    EXPECT_EQ(view->ParamByName(QStringLiteral("lineAllocationIds")).AsString(), QString());
    EXPECT_EQ(Rows(*bill).size(), 10);
}

TEST_F(ItemisedBillDataTest, CallsStoresReachBackTwelveTwentyFourMonthsOrAll)
{
    // Two old calls that tell the stores apart. The one of June 2025 is too old for the normal
    // store but is in the live one. The one of June 2024 is found only with the archive included.
    Call(601, "2025-06-01T10:00:00", "0110000018", 81, 60, 0, 0, 1, 1, 0);
    Call(601, "2024-06-01T10:00:00", "0110000030", 81, 60, 0, 0, 1, 1, 0);
    // The larger stores are for holders of 304: the logged-in user here, as the engine reads the session.
    Exec("insert into dbo.GroupContactControl (GroupID, Description) values (9304, 'All calls')");
    // The right is reached in steps: contact to group 9304, and group 9304 to permission 304. All
    // of these rows are needed before a load from the larger stores is let through.
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (9304, :c)"),
                 {smtptest::SenderContactID});
    // The permission may already exist in the test database, hence "or ignore"; the group's rows
    // are this test's own.
    Exec("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (304, 'All calls view')");
    Exec("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (9304, 304)");
    // The session connection tells the server its user, as the logged-in program's does.
    db::Connection::FindByName(dbproc::MainConnectionName)
        ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {smtptest::SenderContactID});
    const struct {
        TCallsViewToUse View;
        const char* Query;
        QStringList Numbers;
    } cases[] = {{TCallsViewToUse::callsNormal, "qryViewItemisedBillCallsWithDataSummarized", {}},
                 {TCallsViewToUse::callsLiveAll, "qryViewItemisedBillAllLive", {"0110000018"}},
                 {TCallsViewToUse::CallsLiveArchiveAll, "qryViewItemisedBillArchiveIncluded", {"0110000030", "0110000018"}}};
    for (const auto& c : cases) {
        auto bill = NovemberBill();
        bill->GetLineAllocations().Clear();
        // A range from January 2024 to the end of 2025 takes in both added calls and leaves out
        // the November and October calls of the fixture, so the expected lists hold the added
        // numbers only.
        bill->SetOption(TOrvoGenerationOption::goDateRange);
        bill->GetFromDate()->SetDateTime(false, rtl::EncodeDate(2024, 1, 1));
        bill->GetToDate()->SetDateTime(false, rtl::EncodeDate(2025, 12, 31));
        bill->SetCallsViewToUse(c.View);
        // The store decides the query already before Load, so the name can be checked even for the
        // store whose load finds nothing.
        EXPECT_EQ(bill->GetCallsDataset()->Name, QString::fromLatin1(c.Query));
        QStringList numbers;
        // The normal store has no call in this range, so Load may raise EEmptyReport. It is caught
        // and the list stays empty, which is what that case expects. Other exceptions still fail
        // the test.
        try {
            bill->Load();
            for (const QString& row : Rows(*bill))
                numbers << row.section(QLatin1Char('|'), 1, 1);
        } catch (const EEmptyReport&) {
        }
        // With the archive included the older call comes first, so this also checks that rows are
        // in order of call date.
        EXPECT_EQ(numbers, c.Numbers) << c.Query;
    }
    // Only the link from group to right is removed. The user stays known to the server and stays
    // in the group, so the refusal below can come only from the missing right.
    Exec("delete from dbo.GroupViewPermission where GroupID = 9304");
    for (TCallsViewToUse view : {TCallsViewToUse::callsLiveAll, TCallsViewToUse::CallsLiveArchiveAll}) {
        auto bill = NovemberBill();
        bill->SetCallsViewToUse(view);
        EXPECT_EQ(orvotest::ErrorOf([&] { bill->Load(); }), QStringLiteral("You do not have permission to use the \"All Calls\" views."));
    }
}

TEST_F(ItemisedBillDataTest, AnUnknownCallsStoreIsRefused)
{
    auto bill = NovemberBill();
    // 3 is not one of the stores. The cast gets it past the compiler, so the check at run time is
    // what has to refuse it.
    bill->SetCallsViewToUse(static_cast<TCallsViewToUse>(3));
    EXPECT_EQ(orvotest::ErrorOf([&] { bill->Load(); }), QStringLiteral("Invalid CallsViewToUse in TdmItemisedBill.CallsViewToUse"));
    // A summary never asks for the calls store.
    bill->SetSummary(true);
    // The invalid store is still set on the bill here; the load succeeds because the summary query
    // is chosen without looking at it.
    EXPECT_NO_THROW(bill->Load());
}

TEST_F(ItemisedBillDataTest, AnEmptyPeriodSaysSoOnceAndRaisesEmptyReport)
{
    auto bill = NovemberBill();
    bill->SetSilentExceptions(false);
    bill->SetAccountCodeID(StarredRun);
    // The responder must exist before Load, since the message is shown during the call and would
    // otherwise wait for an answer.
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Itemised Bill"), ui::ModalResult::mrOk);
    // The message does not replace the exception: callers still get EEmptyReport after the user
    // has confirmed, and can stop the report.
    EXPECT_THROW(bill->Load(), EEmptyReport);
}

TEST_F(ItemisedBillDataTest, DataSessionsAreOneRowPerLineUnlessEachIsAskedFor)
{
    auto bill = NovemberBill();
    bill->GetLineAllocations().Clear();
    bill->SetPrintDestination(true);
    bill->Load();
    // The fourth row is the merged data usage of the line: 2048 + 512 = 2560 and a cost of 3 + 1 =
    // 4. It has no single destination, so its CallTo is empty.
    EXPECT_EQ(Rows(*bill), (QStringList{"0821110001|0115550001|95|1.25", "0821110001|0215550002|3725|30",
                                        "0821110001|0115550003|120|0", "0821110001||2560|4",
                                        "0821110002 PABX|0115550004|61|0.6543", "0821110003|0825550005|120|0.5",
                                        "0821110003|0825550006|60|0", "0821110003|0825550007|90|0.75"}));
    bill->SetDontSummarizeData(true);
    bill->Load();
    // From index 3 on, the two sessions now stand where the merged row was, each with its own
    // usage, cost and CallTo.
    EXPECT_EQ(Rows(*bill).mid(3, 2), (QStringList{"0821110001|internet|2048|3", "0821110001|internet|512|1"}));
}

TEST_F(ItemisedBillDataTest, FiltersOfTheCallsQuery)
{
    const auto destinations = [](TOrvoItemisedBill& b) {
        QStringList out;
        db::DataSet* ds = b.ViewDataset();
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("CallDest")).AsString();
        return out;
    };
    auto bill = NovemberBill();
    // NovemberBill has already chosen 501 and 503, so the list is cleared first. Allocation 502
    // has one call, which makes the expected list a single entry.
    bill->GetLineAllocations().Clear();
    bill->GetLineAllocations().Add()->SetID(502);
    bill->Load();
    // The destination only when asked for.
    EXPECT_EQ(destinations(*bill), QStringList{QString()});
    bill->SetPrintDestination(true);
    bill->Load();
    EXPECT_EQ(destinations(*bill), QStringList{QStringLiteral("Johannesburg")});

    // Zero-rated calls left out on request; free usage is marked 16.
    auto all = NovemberBill();
    all->GetLineAllocations().Clear();
    all->Load();
    int free = 0;
    // No First here: the loop relies on Load leaving the cursor on the first row. Something that
    // moves the cursor between Load and this loop would make the count too low.
    for (db::DataSet* ds = all->ViewDataset(); !ds->Eof(); ds->Next())
        free += ds->FieldByName(QStringLiteral("RateStatusID_Cust")).AsInteger() == 16;
    EXPECT_EQ(free, 2);
    all->SetExludeZeroRated(true);
    all->Load();
    // Eight rows less the two free ones counted above leaves six.
    EXPECT_EQ(Rows(*all).size(), 6);

    // A group bill: every member's calls, each with its account.
    auto group = NovemberBill();
    group->GetLineAllocations().Clear();
    // The customer stays set; the group ID alone widens the bill to the other members.
    group->SetCustGroupID(Group);
    group->Load();
    db::DataSet* ds = group->ViewDataset();
    // The rows are ordered by account, so the last one belongs to the other member, BET002. A
    // first row would be from the bill's own customer and prove nothing.
    ds->Last();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("AcctNo")).AsString(), QStringLiteral("BET002"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("GroupName")).AsString(), QStringLiteral("Mining Group"));
    // The eight rows of the customer's own bill and one of the other member.
    EXPECT_EQ(ds->RecordCount(), 9);
}

TEST_F(ItemisedBillDataTest, ComparisonColumnsSurviveAZeroComparisonCost)
{
    auto bill = NovemberBill();
    bill->SetIsComparative(true);
    bill->Load();
    QStringList rows;
    for (db::DataSet* ds = bill->ViewDataset(); !ds->Eof(); ds->Next())
        rows << QStringLiteral("%1|%2|%3").arg(rtl::CurrToStr(ds->FieldByName(QStringLiteral("CallCost_Cmp")).AsCurrency()),
                                               rtl::CurrToStr(ds->FieldByName(QStringLiteral("Savings")).AsCurrency()),
                                               ds->FieldByName(QStringLiteral("Percentage")).AsString());
    // The first call cost 1.25 against 1.50: a saving of 0.25, which is 0.25 / 1.50 = 16.67
    // percent. The second cost 30 against 0: the saving is -30, and the percentage is given as 0
    // because there is nothing to divide by.
    EXPECT_EQ(rows.mid(0, 2), (QStringList{"1.5|0.25|16.67", "0|-30|0"}));
}

TEST_F(ItemisedBillDataTest, SummaryTotalsEachLineAndCallType)
{
    auto bill = NovemberBill();
    bill->GetLineAllocations().Clear();
    bill->SetSummary(true);
    bill->Load();
    // Call type first, as the summary layouts group them.
    EXPECT_EQ(Rows(*bill), (QStringList{"0821110001|Voice|3940|31.25", "0821110002 PABX|Voice|61|0.6543",
                                        "0821110001|Data|2560|4", "0821110003|SMS|270|1.25"}));
    // The total over all rows is a column of the rows themselves: 31.25 + 0.6543 + 4 + 1.25 =
    // 37.1543. It keeps four decimals and is not rounded to cents.
    EXPECT_EQ(bill->ViewDataset()->FieldByName(QStringLiteral("CostCustTotal")).AsCurrency(), rtl::Currency(37.1543));
}

TEST_F(ItemisedBillDataTest, AssignCopiesThePeriodCustomerServiceAndSummary)
{
    // The values are chosen to differ from those of a new bill, so a property that Assign missed
    // would show up as its default.
    TOrvoItemisedBill from;
    from.SetAccountCodeID(7);
    from.SetCustomerID(34);
    from.GetFromDate()->SetDateTime(false, rtl::EncodeDate(2026, 11, 1));
    from.SetIsComparative(true);
    from.SetOption(TOrvoGenerationOption::goDateRange);
    from.SetServiceID(5100);
    from.SetSummary(true);
    from.GetToDate()->SetDateTime(false, rtl::EncodeDate(2026, 11, 30));
    // This and the next two properties are set only to show that Assign leaves them alone.
    from.SetIsEntity(true);
    from.SetCustGroupID(60);
    from.SetPrintDestination(true);
    TOrvoItemisedBill to;
    to.Assign(from);
    EXPECT_EQ(to.GetAccountCodeID(), 7);
    EXPECT_EQ(to.GetCustomerID(), 34);
    EXPECT_EQ(to.GetFromDate()->GetDateTime(), rtl::EncodeDate(2026, 11, 1));
    EXPECT_TRUE(to.GetIsComparative());
    EXPECT_EQ(to.GetOption(), TOrvoGenerationOption::goDateRange);
    EXPECT_EQ(to.GetServiceID(), 5100);
    EXPECT_TRUE(to.GetSummary());
    EXPECT_EQ(to.GetToDate()->GetDateTime(), rtl::EncodeDate(2026, 11, 30));
    // Not copied.
    EXPECT_FALSE(to.GetIsEntity());
    // 0 is the value of a new bill, so the 60 of the source was not carried over. A caller that
    // copies a group bill must set the group again.
    EXPECT_EQ(to.GetCustGroupID(), 0);
    EXPECT_FALSE(to.GetPrintDestination());
    // The dates are copies, not shared.
    from.GetFromDate()->SetIsNull(true);
    EXPECT_FALSE(to.GetFromDate()->GetIsNull());
}

} // namespace
