// Remainder of contract and loss of equipment on a fresh database: the gate
// of the billing run, what a request cancels, queues and writes off, the
// quotes it stores instead, the rights the engine checks and the documents
// it refuses.
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

// Fixture that seeds two customers of one office, three contacts with different rights and a fixed
// server time, then gives the tests short helpers to run the procedures and read rows back. No
// billing run is seeded, so a test that expects a request to go through calls BillingRun first.
// The session acts as contact 31 until a test calls ActAs.
class RocLoeProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Fixed time makes dates taken from the clock predictable: the quote test expects
        // 2024/06/15 as the quote date and 2024/07/15 as its expiry.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        // Account 90 is the office's write-off stock account.
        Exec("insert into dbo.office (officeID, description, RegionalStockAccountCustID) values (4, 'Harbour', 90)");
        // Customer 12 shares office 4 with customer 11, so a refusal of its contract 200 or item
        // 501 comes from ownership, not from a different office.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID) values (11, 'Alpha', 'A100', 4), (12, 'Beta', 'B200', 4), "
             "(90, 'Write-off', 'WO1', 4)");
        Exec("insert into dbo.Service (serviceID, Description, BillInArrears) values (5, 'Cellular', 0), (6, 'Data', 1)");
        // The handset's VoicePathSVC of 1500 is what the inventory list later offers as
        // DefaultSVCAmount.
        Exec("insert into dbo.Stock (stockID, description, OnceOffCharge, Trackable, VoicePathSVC, OutServiceID) values "
             "(1, 'Monthly fee', 0, 0, null, 5), (2, 'Handset', 0, 1, 1500, 5), (3, 'Remainder of Contract', 0, 0, null, null)");
        // Contract 101 has no expiry date and gets no lease below, which covers the rows where
        // lease and line come back blank. Contract 100 has both.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, ExpiryDate) values "
             "(100, 11, 5, '2023-01-01', '2025-01-01'), (101, 11, 6, '2023-02-01', null), (200, 12, 5, '2023-01-01', null)");
        // Quantity counts: contract 101 is listed at 2 x 10 = 20 a month, contract 100 at 1 x
        // 99.5.
        Exec("insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (100, 1, 1, 99.5), (101, 1, 2, 10)");
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo) values (7, 5, '0821234567')");
        Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, LineID) values (70, 100, '2023-01-01', 7)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID) values (500, 'SN500', 2, 11), (501, 'SN501', 2, 12)");
        // Ann may do everything; Bob holds the window's right only; Cy none.
        Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values (31, 11, 'Ann', 'Admin'), (32, 11, 'Bob', 'Plain'), "
             "(33, 11, 'Cy', 'Caller')");
        // Membership of group 1 is the only thing that gives Ann her rights here; no permission is
        // granted to her one by one.
        Exec("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, 31)");
        // The "or ignore" lets the seed run whether or not the new database already holds
        // permission 428.
        Exec("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (428, 'ROC / LOE Invoicing')");
        Exec("insert into dbo.GroupContactControl (GroupID, Description) values (42, 'ROC and LOE')");
        Exec("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (42, 32)");
        // Bob's right runs contact 32, group 42, permission 428. Dropping any of these links would
        // turn the tests that act as him into refusals.
        Exec("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (42, 428)");
        ActAs(31);
    }
    void TearDown() override
    {
        // The clock is set outside the fixture object, so it is cleared here to keep the fixed
        // time from reaching tests that run later in the same process.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* sql) { Db().ExecSQL(QString::fromUtf8(sql)); }
    QString Text(const char* sql) { return Db().ExecSQLScalar(QString::fromUtf8(sql)).toString(); }
    // Puts the contact into the session's context info, which is where the procedures take the
    // acting user from. The tests pass 0 for a session without a known contact.
    void ActAs(int Contact) { Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {Contact}); }
    // Adds a run for accounting period 1. A null Done stores a null billingDoneDT, meaning billing
    // has started but not finished. Both ids are fixed, so call it once per test.
    void BillingRun(const char* Started, const char* Done)
    {
        Exec("insert into dbo.AccountCode (accID, description, shortDesc) values (1, 'June 2024', 'JUN24')");
        Db().ExecSQL(QStringLiteral("insert into dbo.BillingRun (accID, billingStartedDT, billingDoneDT) values (1, :s, :d)"),
                     {QString::fromUtf8(Started), Done ? QVariant(QString::fromUtf8(Done)) : QVariant()});
    }
    // Passes the document as a bound parameter, so quotes inside the XML need no escaping. Tests
    // that expect a refusal wrap the call in ErrorOf.
    void Process(const QString& Xml) { Db().ExecSQL(QStringLiteral("exec dbo.spProcess_RocAndLoe @xmlStr = :x"), {Xml}); }
    // Runs the quote procedure and returns one "QuoteNo:Service" string per stored quote, in the
    // order the procedure reports them. Callers split on the colon to get the number.
    QStringList Quote(const QString& Xml)
    {
        // The XML is placed in the SQL text here, so each single quote is doubled to keep the
        // literal whole. The copy is needed because replace changes the string it is called on.
        auto q = Open(QStringLiteral("exec dbo.spProcess_RocAndLoeQuote @xmlStr = '%1'").arg(QString(Xml).replace("'", "''")));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName("QuoteNo").AsString() + ":" + q->FieldByName("Service").AsString();
        return rows;
    }
    // "a|b|c" of the named columns per row.
    QStringList Rows(const QString& Sql, const QStringList& Columns)
    {
        // A null column gives an empty cell, so contract 101 without lease and line reads
        // "101|||20|...". Queries that must show a null plainly use coalesce instead.
        auto q = Open(Sql);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (const QString& c : Columns)
                cells << q->FieldByName(c).AsString();
            rows << cells.join('|');
        }
        return rows;
    }
    // Wraps the body in a root that names contact 32 while the fixture acts as 31. The difference
    // lets a test prove that the session, not the document, decides who acts.
    static QString Request(const QString& Body, int Cust = 11)
    {
        // The body is filled in last, so a percent sign followed by a digit inside it is not taken
        // for a placeholder.
        return QStringLiteral("<?xml version=\"1.0\"?>\n<root custId=\"%1\" contactId=\"32\">\n%2</root>\n").arg(Cust).arg(Body);
    }
    // Builds a cancelling, billed item with a fixed disconnection date of 2024/06/30. The charge
    // is text so that tests can send amounts that do not parse, such as "1,000.00". The usual
    // 597.00 equals the 6 months at 99.50 given beside it. A lease of -1 stands for a contract row
    // without a lease.
    static QString RocCancel(int Contract, int Lease, const char* Charge)
    {
        return QStringLiteral("  <roc reasonId=\"-1\" disconReasonId=\"4\" disconDateTime=\"2024/06/30\">\n"
                              "    <item serviceId=\"5\" contractId=\"%1\" contractLeaseId=\"%2\" cancel=\"true\" billROC=\"true\" "
                              "charge=\"%3\" monthsCharged=\"6\" monthlyCharge=\"99.50\" chargeStockId=\"1\" perMonth=\"true\"/>\n  </roc>\n")
            .arg(Contract)
            .arg(Lease)
            .arg(QString::fromUtf8(Charge));
    }
    // Builds a write-off of item 500 to account 90. The grouping goes into the attribute as it is,
    // so the caller must escape XML characters, as in "Lost &amp; stolen".
    static QString LoeWriteOff(const char* Grouping)
    {
        return QStringLiteral("  <loe reasonId=\"2\" writeoffDestCustId=\"90\" writeoffEntityName=\"%1\">\n"
                              "    <item serviceId=\"5\" inventoryId=\"500\" billLOE=\"true\" writeOff=\"true\" charge=\"1500.00\"/>\n  </loe>\n")
            .arg(QString::fromUtf8(Grouping));
    }
};

TEST_F(RocLoeProcTest, TheListsOfferTheCustomersContractChargesAndItems)
{
    // Rows carry the charge multiplied by quantity, and the blanks of contract 101 show that a
    // contract without a lease is still offered. Contract 200 must not appear, as it belongs to
    // customer 12.
    EXPECT_EQ(Rows("exec dbo.spViewRemainderOfContractInfo @custID = 11",
                   {"ContractId", "contractLeaseId", "LineNo", "MonthlyCharge", "ChargeDescr", "PerMonth", "BillInArrears", "OutService"}),
              (QStringList{"100|70|0821234567|99.5|Monthly fee|1|0|Cellular", "101|||20|Monthly fee|1|1|Data"}));
    // Item 501 is of the same stock but held by customer 12, so only item 500 may be listed.
    EXPECT_EQ(Rows("exec dbo.spViewRemainderOfContractInventoryInfo @custID = 11",
                   {"InventoryID", "SerialNo", "Trackable", "DefaultSVCAmount", "OutServiceID"}),
              (QStringList{"500|SN500|1|1500|5"}));
}

// Walks through two closed states of the gate: no billing run at all, then a run that has started
// but has no end time. Both give the same message, and the quote procedure is held to the gate as
// well.
TEST_F(RocLoeProcTest, RequestsAreRefusedUnlessTheBillingRunIsDone)
{
    const QString request = Request(RocCancel(100, 70, "597.00"));
    EXPECT_EQ(orvotest::ErrorOf([&] { Process(request); }), "ROC and LOE may only be done after billing");
    BillingRun("2024-06-14 08:00:00", nullptr);
    EXPECT_EQ(orvotest::ErrorOf([&] { Process(request); }), "ROC and LOE may only be done after billing");
    EXPECT_EQ(orvotest::ErrorOf([&] { Quote(request); }), "ROC and LOE may only be done after billing");
    // The status procedure must tell the same story as the refusals: a run without an end time
    // reads as status 2.
    EXPECT_EQ(Rows("exec dbo.spGetContractDisconnectableStatus @CompanyId = -1, @CustId = 11, @contractId = -1, @AsOnDateTime = null",
                   {"billingStatusId", "billingStatus"}),
              (QStringList{"2|Billing in progress"}));
    EXPECT_EQ(Text("select count(*) from dbo.QueuedLoeRocInvoice"), "0");
    EXPECT_EQ(Text("select count(*) from dbo.Contract where DisconDate is not null"), "0");
}

TEST_F(RocLoeProcTest, AProcessedRequestCancelsQueuesAndWritesOffForTheSessionsUser)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    // The write-off stands first in the document, yet the ROC charge is expected first in the
    // queue. The order of the results does not follow the order of the sections.
    Process(Request(LoeWriteOff("Lost &amp; stolen") + RocCancel(100, 70, "597.00")));
    // The type 4 comes from disconReasonId, not from reasonId, which is -1 in this request.
    // Joining with || gives null if either column is null, so this one check covers both being
    // set.
    EXPECT_EQ(Text("select DisconDate || '/' || DisconTypeID from dbo.Contract where ContractID = 100"), "2024-06-30T00:00:00.000/4");
    EXPECT_EQ(Text("select DisconDate || '/' || ContractID from dbo.ContractLease where Id = 70"), "2024-06-30T00:00:00.000/100");
    // The document's contactId (32) is not who acts.
    ActAs(31);
    // The price is 6 x 99.5 = 597, and the user is Ann although the document names contact 32.
    EXPECT_EQ(Rows("exec dbo.spViewQueuedLoeRocInvoices @custID = 11", {"ChargeFor", "Price", "User", "Description", "Desc2"}),
              (QStringList{"ROC|597|Ann Admin|Remainder of Contract|Contract 100, line 0821234567: 6 months at 99.5",
                           "LOE|1500|Ann Admin|Loss of Equipment|Handset SN500"}));
    // The item now belongs to account 90, and the grouping has become an entity whose name holds
    // the decoded "&", not the escaped text that was sent.
    EXPECT_EQ(Text("select i.CurrentCustID || ':' || e.Description from dbo.Inventory i join dbo.CustomerEntity e on e.ID = i.EntityID "
                   "where i.InventoryID = 500"),
              "90:Lost & stolen");
    EXPECT_EQ(Text("select count(*) from dbo.InventoryTran where DestCustID = 90 and contactID = 31"), "1");
}

TEST_F(RocLoeProcTest, RequestsNamingAnotherCustomersRowsOrMalformedAreRefusedBeforeAnyWrite)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    // Each case is an otherwise acceptable request with one thing wrong, so the expected text
    // points at a single rule. The cases cover ownership, required choices, the write-off account,
    // negative or unreadable amounts, and the form of the XML. Replacing "500" also turns the
    // charge 1500.00 into 1501.00, which has no bearing on the ownership error.
    const struct {
        QString Xml;
        QString Error;
    } cases[] = {
        {Request(RocCancel(200, -1, "1.00")), "Contract 200 is not a contract of customer 11."},
        {Request(LoeWriteOff("X").replace("500", "501")), "Inventory item 501 is not held by customer 11."},
        {Request(LoeWriteOff("  ")), "LOE: A Grouping MUST be selected."},
        {Request(LoeWriteOff("X").replace("writeoffDestCustId=\"90\"", "writeoffDestCustId=\"12\"")),
         "LOE: Items may only be written off to the office's write-off stock account 90, not to account 12."},
        {Request(LoeWriteOff("X").replace("charge=\"1500.00\"", "charge=\"-1500.00\"")),
         "LOE: The charge of item 500 (S/N SN500) may not be negative."},
        {Request(RocCancel(100, 70, "-597.00")), "ROC: The charge of contract 100 may not be negative."},
        {Request(RocCancel(100, 70, "1.00").replace("disconReasonId=\"4\"", "disconReasonId=\"-1\"")), "ROC: Discon Reason MUST be selected."},
        {Request(RocCancel(100, 70, "1,000.00")),
         "The ROC and LOE request's charge attribute of <item> is not an amount: \"1,000.00\"."},
        {"<!DOCTYPE root [<!ENTITY x \"y\">]><root custId=\"11\" contactId=\"1\"/>", "The ROC and LOE request may not declare entities."},
        {Request("  <cmd/>\n"), "The ROC and LOE request may not hold <cmd> there."},
        {"<root custId=\"11\" contactId=\"1\">", "The ROC and LOE request is not well-formed: Premature end of document."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Xml.toStdString());
        EXPECT_EQ(orvotest::ErrorOf([&] { Process(c.Xml); }), c.Error);
    }
    // Checked once after all the cases: any one of them that wrote before failing would leave a
    // row or a disconnection date behind.
    EXPECT_EQ(Text("select count(*) from dbo.QueuedLoeRocInvoice"), "0");
    EXPECT_EQ(Text("select count(*) from dbo.Contract where DisconDate is not null"), "0");
}

TEST_F(RocLoeProcTest, AQuoteRunStoresOneQuotePerServiceAndNeedsItsRight)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    // With a rate of 15, the charge of 1500 gets 225 VAT and totals 1725, and 597 gets 89.55 and
    // totals 686.55.
    Exec("insert into dbo.Defaults (description, Value) values ('VATRate', '15')");
    // The ROC item is moved to contract 101 and service 6 while the write-off stays on service 5.
    // Two services in one request are what make two quotes.
    const QString request = Request(LoeWriteOff("X") + RocCancel(100, 70, "597.00").replace("contractId=\"100\"", "contractId=\"101\"")
                                                          .replace("contractLeaseId=\"70\"", "contractLeaseId=\"-1\"")
                                                          .replace("serviceId=\"5\"", "serviceId=\"6\""));
    ActAs(32);
    // Bob passes the check for processing requests but lacks the separate right to generate
    // quotes, hence a different message from the one in the loop below.
    EXPECT_EQ(orvotest::ErrorOf([&] { Quote(request); }), "You do not have permission to generate ROC and LOE quotes.");
    for (int contact : {33, 0}) {
        ActAs(contact);
        EXPECT_EQ(orvotest::ErrorOf([&] { Quote(request); }), "You do not have permission to process ROC and LOE requests.");
    }
    EXPECT_EQ(Text("select count(*) from dbo.Quote"), "0");
    // The loop left the session on contact 0, so this checks that viewing the queue needs a right
    // too.
    EXPECT_EQ(orvotest::ErrorOf([&] { Open("exec dbo.spViewQueuedLoeRocInvoices @custID = 11"); }),
              "You do not have permission to view the queued ROC and LOE invoices.");
    ActAs(31);
    const QStringList quotes = Quote(request);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(quotes.size(), 2);
    EXPECT_TRUE(quotes[0].endsWith(":Data"));
    EXPECT_TRUE(quotes[1].endsWith(":Cellular"));
    // The customer's list shows Cellular first, whereas the quote run reported Data first, so the
    // two orders must not be assumed equal.
    EXPECT_EQ(Rows("exec dbo.spViewCustQuotes @custID = 11", {"Service", "Amount", "VAT", "Total", "QuoteDate", "ExpiryDate"}),
              (QStringList{"Cellular|1500|225|1725|2024/06/15|2024/07/15", "Data|597|89.55|686.55|2024/06/15|2024/07/15"}));
    // A quote changes nothing else.
    EXPECT_EQ(Text("select count(*) from dbo.QueuedLoeRocInvoice"), "0");
    EXPECT_EQ(Text("select CurrentCustID from dbo.Inventory where InventoryID = 500"), "11");
    // The number before the colon is used as the quote's id, and the header is expected to show
    // that same value as its QuoteNo.
    const QString first = quotes[0].section(':', 0, 0);
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spGetQuote @QuoteId = %1").arg(first), {"CustID", "ServiceDesc", "QuoteNo", "QuoteNoLabel"}),
              (QStringList{QStringLiteral("11|Data|%1|Quote No").arg(first)}));
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spGetQuoteItems @QuoteID = %1").arg(first), {"Description", "qty", "price", "VAT", "Total"}),
              (QStringList{"Remainder of Contract|1|597|89.55|686.55"}));
}

} // namespace

namespace {

// A "roc" cancelling each (contract, lease) at the given date, billing nothing.
QString RocCancelAt(const char* Discon, std::initializer_list<std::pair<int, int>> Rows, bool Cancel = true)
{
    QString items;
    for (const auto& [contract, lease] : Rows)
        items += QStringLiteral("    <item serviceId=\"5\" contractId=\"%1\" contractLeaseId=\"%2\" cancel=\"%3\" billROC=\"true\" "
                                "charge=\"0.00\" monthsCharged=\"1\" monthlyCharge=\"0.00\" chargeStockId=\"-1\" perMonth=\"true\"/>\n")
                     .arg(contract)
                     .arg(lease)
                     .arg(Cancel ? QStringLiteral("true") : QStringLiteral("false"));
    // Both values are filled in by one arg call, so nothing inside the items can be taken for a
    // placeholder.
    return QStringLiteral("<root custId=\"11\" contactId=\"31\">\n  <roc reasonId=\"3\" disconReasonId=\"4\" disconDateTime=\"%1\">\n%2  </roc>\n</root>\n")
        .arg(QString::fromUtf8(Discon), items);
}

TEST_F(RocLoeProcTest, TheDisconDateMayNotBeBeforeTheEndOfTheBillingRun)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    // The end of the billing run serves as both the default and the earliest disconnection date.
    // The maximum is blank, which fits the 2099 date being accepted below.
    EXPECT_EQ(Rows("exec dbo.spGetCustInfoForRemainderOfContractInvoicing @custID = 11",
                   {"ContractDisconDefaultDT", "ContractDisconMinDT", "ContractDisconMaxDT"}),
              (QStringList{"2024/06/02 08:00:00|2024/06/02 08:00:00|"}));
    // The limit is inclusive and exact to the second: 07:59:59 fails and 08:00:00 passes. A date
    // without a time counts as midnight, so 2024/06/02 falls eight hours short.
    const struct {
        const char* Discon;
        bool Cancel;
        const char* Error;
    } cases[] = {
        {"2024/06/02 07:59:59", true, "ROC: The Discon Date 2024/06/02 07:59:59 may not be before the Min Discon Date 2024/06/02 08:00:00."},
        {"2024/06/02", true, "ROC: The Discon Date 2024/06/02 00:00:00 may not be before the Min Discon Date 2024/06/02 08:00:00."},
        // Billing without cancelling disconnects nothing, so the date is not held.
        {"2024/01/01", false, "no error"},
        {"2024/06/02 08:00:00", true, "no error"},
        {"2099/12/31 23:59:59", true, "no error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Discon);
        // Clears what an accepted case left behind; otherwise the next case would start with
        // contract 100 already disconnected.
        Exec("update dbo.Contract set DisconDate = null, DisconTypeID = null");
        const QString request = RocCancelAt(c.Discon, {{100, 70}}, c.Cancel);
        EXPECT_EQ(orvotest::ErrorOf([&] { Process(request); }), QString::fromUtf8(c.Error));
        if (QString::fromUtf8(c.Error) != QStringLiteral("no error")) {
            // Quotes must apply the same date rule with the same text, although they cancel
            // nothing.
            EXPECT_EQ(orvotest::ErrorOf([&] { Quote(request); }), QString::fromUtf8(c.Error));
            EXPECT_EQ(Text("select count(*) from dbo.Contract where DisconDate is not null"), "0");
        }
    }
}

TEST_F(RocLoeProcTest, ACancelledContractClosesItsOpenLeasesAndTariffPeriods)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    // The leases cover each outcome for a cancellation on 2024-06-30: 71 is open and gets closed,
    // 72 ended earlier and keeps its date, 73 would end in September and is brought forward, and
    // 80 hangs on contract 101 and stays open.
    Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate) values "
         "(71, 100, '2023-01-01', null), (72, 100, '2023-01-01', '2024-06-10T00:00:00.000'), (73, 100, '2023-01-01', '2024-09-01T00:00:00.000'), "
         "(80, 101, '2023-02-01', null)");
    // Period 2 belongs to contract 101, which is not cancelled, so it must stay open when period 1
    // is closed.
    Exec("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate, disconDate) values "
         "(1, 100, 1, '2023-01-01', null), (2, 101, 1, '2023-02-01', null)");
    Exec("insert into dbo.ContractOutTariffTypeVAS (ID, ContractID, TariffTypeID, ActiveDate, DisconDate) values (1, 100, 2, '2023-01-01', null)");
    // The row is one line of the contract; the whole contract goes.
    Process(RocCancelAt("2024/06/30", {{100, 70}}));
    EXPECT_EQ(Rows("select Id, coalesce(DisconDate, '-') as D from dbo.ContractLease order by Id", {"Id", "D"}),
              (QStringList{"70|2024-06-30T00:00:00.000", "71|2024-06-30T00:00:00.000", "72|2024-06-10T00:00:00.000",
                           "73|2024-06-30T00:00:00.000", "80|-"}));
    EXPECT_EQ(Rows("select ID, coalesce(disconDate, '-') as D from dbo.ContractOutTariffType order by ID", {"ID", "D"}),
              (QStringList{"1|2024-06-30T00:00:00.000", "2|-"}));
    EXPECT_EQ(Text("select lastModifiedByContactID from dbo.ContractOutTariffType where ID = 1"), "31");
    EXPECT_EQ(Text("select DisconDate || '' from dbo.ContractOutTariffTypeVAS where ID = 1"), "2024-06-30T00:00:00.000");
    // A contract already disconnected earlier keeps its date, and so do its leases.
    Process(RocCancelAt("2024/07/31", {{100, 70}}));
    EXPECT_EQ(Text("select DisconDate || '' from dbo.Contract where ContractID = 100"), "2024-06-30T00:00:00.000");
    EXPECT_EQ(Text("select count(*) from dbo.ContractLease where DisconDate = '2024-07-31T00:00:00.000'"), "0");
}

TEST_F(RocLoeProcTest, TheAccountIsDisconnectedOnceNoContractIsLeftRunning)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    // The statuses of the case alone: a new database holds "Disconnected" too.
    Exec("delete from dbo.CustCategoryStatus");
    Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, AllowForActiveContracts) values "
         "(1, 'ACTIVE', 1), (2, 'Suspended', 1)");
    // Status 9 is expected only when the request leaves no contract running and a disconnected
    // status exists. Without that status the request still goes through and the account keeps
    // status 1.
    const struct {
        const char* Name;
        bool StatusExists;
        std::initializer_list<std::pair<int, int>> Rows;
        bool Cancel;
        const char* MasterStatus;
    } cases[] = {
        {"contract 101 stays", true, {{100, 70}}, true, "1"},
        {"both contracts go", true, {{100, 70}, {101, -1}}, true, "9"},
        {"billed, nothing cancelled", true, {{100, 70}, {101, -1}}, false, "1"},
        {"no such status kept", false, {{100, 70}, {101, -1}}, true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Contracts, master status and status 9 are all reset, since a case that disconnects the
        // account would otherwise decide the result of the next one.
        Exec("update dbo.Contract set DisconDate = null, DisconTypeID = null");
        Exec("update dbo.Customer set MasterStatusID = 1 where CustID in (11, 12)");
        Exec("delete from dbo.CustCategoryStatus where custCategoryStatusID = 9");
        // The description is in lower case here and capitalised in a later test; both spellings
        // must lead to status 9.
        if (c.StatusExists)
            Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, AllowForActiveContracts) values (9, 'disconnected', 0)");
        Process(RocCancelAt("2024/06/30", c.Rows, c.Cancel));
        EXPECT_EQ(Text("select MasterStatusID from dbo.Customer where CustID = 11"), QString::fromUtf8(c.MasterStatus));
        // Another customer's account is not touched.
        EXPECT_EQ(Text("select MasterStatusID from dbo.Customer where CustID = 12"), "1");
    }
}

TEST_F(RocLoeProcTest, TheReasonListsAreKeptInTheCommonTables)
{
    const char* const lists[][2] = {{"RocBillReason", "ROC No Bill Reasons"}, {"LoeReason", "LOE Reasons"}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list[0]);
        const int table = Db().ExecSQLScalar(QStringLiteral("select id from dbo.IdDescrTable where TableName = :t"),
                                             {QString::fromLatin1(list[0])}).toInt();
        // A missing entry reads as 0 through toInt, so this stops the loop before the update is
        // sent to a table that does not exist.
        ASSERT_GT(table, 0);
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.IdDescrTable where id = :t"), {table}).toString(),
                  QString::fromLatin1(list[1]));
        // An id of -1 asks for a new entry, which the next check then reads from the list's own
        // table.
        Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = :t, @id = -1, @Value = 'Customer request'"), {table});
        // A table name cannot be a bound parameter, so it is put into the SQL text from the fixed
        // list above.
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.%1").arg(QString::fromLatin1(list[0]))).toString(),
                  QStringLiteral("Customer request"));
    }
}


TEST_F(RocLoeProcTest, ARequestIsTheSessionUsersAndNeedsTheWindowsRight)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    const QString request = Request(LoeWriteOff("Lost") + RocCancel(100, 70, "597.00"));
    // Contact 33 exists but is in no group, while 0 is no seeded contact; both must meet the same
    // refusal.
    for (int contact : {33, 0}) {
        SCOPED_TRACE(contact);
        ActAs(contact);
        EXPECT_EQ(orvotest::ErrorOf([&] { Process(request); }), "You do not have permission to process ROC and LOE requests.");
    }
    EXPECT_EQ(Text("select count(*) from dbo.QueuedLoeRocInvoice"), "0");
    // A refused request leaves no audit row either, so the audit holds only what got past the
    // check of rights.
    EXPECT_EQ(Text("select count(*) from dbo.RocLoeRequestAudit"), "0");
    EXPECT_EQ(Text("select CurrentCustID from dbo.Inventory where InventoryID = 500"), "11");

    // Bob holds the right; the audit keeps what he sent (the typed amounts) under his name, not the document's.
    ActAs(32);
    // The document now names contact 31 while Bob is the session's user, so the 32 expected below
    // can only come from the session.
    Process(QString(request).replace("contactId=\"32\"", "contactId=\"31\""));
    EXPECT_EQ(Rows("select CustID, contactId, xmlStr from dbo.RocLoeRequestAudit", {"CustID", "contactId"}), (QStringList{"11|32"}));
    // The audit keeps the amounts as typed, "597.00" and "99.50", whereas the queue holds the
    // number 597.
    EXPECT_TRUE(Text("select xmlStr from dbo.RocLoeRequestAudit").contains("charge=\"597.00\" monthsCharged=\"6\" monthlyCharge=\"99.50\""));
    EXPECT_EQ(Rows("select ChargeFor, Price, contactID from dbo.QueuedLoeRocInvoice order by id", {"ChargeFor", "Price", "contactID"}),
              (QStringList{"ROC|597|32", "LOE|1500|32"}));
}

TEST_F(RocLoeProcTest, ACancelledContractMayNotEndBeforeItBegan)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    // Contract 101 now begins after the end of June, while contract 100 has been active since
    // 2023. One date can therefore suit one contract and not the other.
    Exec("update dbo.Contract set ActiveDate = '2024-07-01T00:00:00.000' where ContractID = 101");
    // One unsuitable contract refuses the request for both. Ending on the day of activation is
    // allowed, as the last case shows with 2024/07/01. All the dates lie after the billing run, so
    // that limit plays no part.
    const struct {
        const char* Discon;
        std::initializer_list<std::pair<int, int>> Rows;
        bool Cancel;
        const char* Error;
    } cases[] = {
        {"2024/06/30", {{100, 70}, {101, -1}}, true,
         "ROC: The Discon Date 2024/06/30 00:00:00 may not be before the activation 2024/07/01 00:00:00 of contract 101."},
        // Billed without a cancellation, nothing ends.
        {"2024/06/30", {{101, -1}}, false, "no error"},
        {"2024/07/01", {{100, 70}, {101, -1}}, true, "no error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Discon);
        Exec("update dbo.Contract set DisconDate = null, DisconTypeID = null");
        EXPECT_EQ(orvotest::ErrorOf([&] { Process(RocCancelAt(c.Discon, c.Rows, c.Cancel)); }), QString::fromUtf8(c.Error));
    }
    // Shows the state after the last case only, because each round clears the dates first: both
    // contracts end on 2024-07-01.
    EXPECT_EQ(Text("select group_concat(ContractID || '=' || coalesce(DisconDate, '-'), ' ') from dbo.Contract where CustID = 11"),
              "100=2024-07-01T00:00:00.000 101=2024-07-01T00:00:00.000");
}

TEST_F(RocLoeProcTest, DisconnectingTheAccountKeepsToTheGroupsAllowedToSetThatStatus)
{
    BillingRun("2024-06-01 08:00:00", "2024-06-02 08:00:00");
    Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, AllowForActiveContracts) values "
         "(1, 'ACTIVE', 1), (9, 'Disconnected', 0)");
    Exec("update dbo.Customer set MasterStatusID = 1 where CustID = 11");
    Exec("insert into dbo.GroupContactControl (GroupID, Description) values (43, 'Debtors')");
    // Once a status is linked to a group, setting it is limited to that group's members, and even
    // Ann's full rights do not replace the membership.
    Exec("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (9, 43)");
    const QString both = RocCancelAt("2024/06/30", {{100, 70}, {101, -1}});
    // Ann holds every right, but is in no group linked to the status.
    EXPECT_EQ(orvotest::ErrorOf([&] { Process(both); }), "You are not in a user group allowed to change the master status to \"Disconnected\".");
    EXPECT_EQ(Text("select count(*) from dbo.Contract where DisconDate is not null"), "0") << "the whole request is refused";
    // Cancelling one contract leaves the account as it is, so no group is asked.
    Process(RocCancelAt("2024/06/30", {{100, 70}}));
    EXPECT_EQ(Text("select MasterStatusID from dbo.Customer where CustID = 11"), "1");
    Exec("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (43, 31)");
    // Contract 100 is already disconnected by now; cancelling 101 as well leaves nothing running,
    // and with the new membership the status moves to 9.
    Process(both);
    EXPECT_EQ(Text("select MasterStatusID from dbo.Customer where CustID = 11"), "9");
}

} // namespace
