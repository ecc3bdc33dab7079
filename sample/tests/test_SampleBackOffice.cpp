// The sample back office on a fresh database: what it holds adds up (every
// invoice is the sum of its lines, the call charges are the rated calls),
// the same rows every time, refused on a database with customers, and a
// stopped load leaves nothing.
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/SampleFixture.h"
#include "sample/un_SampleBackOffice.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

#include <QCryptographicHash>
#include <map>
#include <set>

namespace {

using rtl::Currency;

using orvotest::LoadSampleAsAdministrator;

// The fixture loads no sample itself. Each test calls LoadSampleAsAdministrator, on Db() or on a
// fresh database of its own, because a second load into the same database is refused.
class SampleBackOffice : public OrvoDbTest {
protected:
    // Meant for count queries: toInt turns a null or non-numeric result into 0, which a check for
    // zero rows would accept.
    int Count(const QString& Sql) { return Db().ExecSQLScalar(Sql).toInt(); }
    // A digest of the rows of the tables (with a condition of their own), in key order.
    static QByteArray Digest(db::Connection& On, const QStringList& Tables)
    {
        // One hash runs over all the tables, so a mismatch says that something differs but not in
        // which table.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& table : Tables) {
            db::Query q;
            q.SetConnection(&On);
            // The entry is pasted in whole, so "Customer where CustID <> 1" brings its condition
            // along. An entry can't have an ordering of its own, as one follows it. Sorting on the
            // first column makes the digest independent of the order in which rows come back.
            q.SetSQL(QStringLiteral("select * from dbo.%1 order by 1").arg(table));
            q.Open();
            // The '|' after each value keeps the fields apart: without it "ab", "c" and "a", "bc"
            // would hash alike.
            for (q.First(); !q.Eof(); q.Next())
                for (int f = 0; f < q.FieldCount(); ++f)
                    hash.addData(q.Fields(f).AsString().toUtf8() + '|');
        }
        return hash.result().toHex();
    }
    // Customer 1 is left out because a fresh database already holds one customer before the sample
    // is loaded. A table missing from this list is not compared by MakesTheSameRowsEveryTime.
    static inline const QStringList DigestTables{QStringLiteral("Customer where CustID <> 1"),
                                                 QStringLiteral("CustContact"),
                                                 QStringLiteral("Line"),
                                                 QStringLiteral("Contract"),
                                                 QStringLiteral("ContractLease"),
                                                 QStringLiteral("Inventory"),
                                                 QStringLiteral("Invoice"),
                                                 QStringLiteral("Calls"),
                                                 QStringLiteral("TaskNote")};
};

// Checks the load's own summary against the tables, then that each kind of row occurs at least
// once, then rules that hold over whole tables.
TEST_F(SampleBackOffice, HoldsEveryKindOfRowTheWindowsShow)
{
    const orvosample::TSampleSummary made = LoadSampleAsAdministrator(Db());
    EXPECT_EQ(made.Customers, 36);
    EXPECT_EQ(made.BillingRuns, 4);
    EXPECT_GE(made.Calls, 2000);
    // Three of the four billing runs are closed, which leaves one open.
    EXPECT_EQ(Count("select count(*) from dbo.AccountCode where closedOff = 1"), 3);
    // A written-off or invalid call sits in a table of its own, so the summary's figure is matched
    // against both tables together.
    EXPECT_EQ(Count("select count(*) from dbo.Calls") + Count("select count(*) from dbo.Calls_writtenOff_or_invalid"), made.Calls);
    EXPECT_EQ(Count("select count(*) from dbo.Bill"), made.Bills);
    // Each entry pairs a label with a count that must be above zero. A new kind of sample row
    // needs only a new entry here.
    const struct {
        const char* What;
        const char* Sql;
    } present[] = {
        {"invoices", "select count(*) from dbo.Bill where BillTypeID = 2"},
        {"credit notes", "select count(*) from dbo.Bill where BillTypeID = 4"},
        {"payments", "select count(*) from dbo.Bill where BillTypeID = 3"},
        {"adjustments", "select count(*) from dbo.Bill where BillTypeID = 1"},
        {"invoice lines", "select count(*) from dbo.Invoice"},
        {"charges", "select count(*) from dbo.CustOutServiceCharge"},
        {"rated calls", "select count(*) from dbo.Calls where RateStatus = 1 and LateDone = 0"},
        {"unratable calls", "select count(*) from dbo.Calls where RateStatus = 2"},
        {"unrated calls", "select count(*) from dbo.Calls where RateStatus = 3"},
        {"orphaned calls", "select count(*) from dbo.Calls where RateStatus = 4"},
        {"late calls", "select count(*) from dbo.Calls c join dbo.AccountCode a on a.accID = c.AccID where c.ReceivedDate > a.billingDate"},
        {"written-off calls", "select count(*) from dbo.Calls_writtenOff_or_invalid where Archived = 0"},
        {"archived calls", "select count(*) from dbo.Calls_writtenOff_or_invalid where Archived = 1"},
        {"line allocations", "select count(*) from dbo.ContractLease where LineID is not null"},
        {"inventory allocations", "select count(*) from dbo.ContractLease where InventoryID is not null"},
        {"transfers", "select count(*) from dbo.InventoryTranEntry"},
        {"items in stock rooms",
         "select count(*) from dbo.Inventory i join dbo.Customer c on c.CustID = i.CurrentCustID where c.AcctNo like 'STOCK%'"},
        {"customer groups", "select count(*) from dbo.CustCustGroup"},
        {"groupings", "select count(*) from dbo.CustomerEntity"},
        {"usage tracking", "select count(*) from dbo.CustomerTracking_Usage"},
        {"cdr import statistics", "select count(*) from dbo.CdrImportStat"},
        {"cdr days", "select count(*) from dbo.InServiceCdrDay where Complete = 0"},
        {"tasks with notes", "select count(distinct TaskID) from dbo.TaskNote"},
        {"rate tables", "select count(*) from dbo.Rate"},
        {"statement message", "select count(*) from dbo.company where StatementMsg is not null and BillingDarkColour is not null"},
        {"contract reasons", "select count(*) from dbo.ContractUpdateSubType"},
        {"persons who take e-mail", "select count(*) from dbo.CustContact where receivePromotions = 1 and EMailAddr like '%@%'"},
        {"the history sub-category of sent messages",
         "select count(*) from dbo.Defaults d join dbo.TaskSubCategory t on t.TaskSubCategoryID = cast(d.Value as integer) "
         "where d.description = 'CustHistSubCatIDReportDone'"},
        {"closed user group rate sets", "select count(*) from dbo.RateSetType t join dbo.ServiceTariffType st on st.TariffTypeID = "
                                        "t.TariffTypeID join dbo.Service s on s.serviceID = st.serviceId where t.Type = 'CUG' and s.cug = 1"},
        {"a closed user group", "select count(*) from dbo.CustCug where Selected = 1"},
        {"a contract waiting for its line", "select count(*) from dbo.Contract k where not exists (select 1 from dbo.ContractLease l "
                                            "where l.ContractID = k.ContractID)"},
        // The services and the account type with itemised bill layouts of their own, with rated calls.
        {"text message calls", "select count(*) from dbo.Calls c join dbo.Customer u on u.CustID = c.CustID join dbo.LinkService k on "
                               "k.INServiceID = c.InServiceID join dbo.Service s on s.serviceID = k.OUTServiceID where c.RateStatus = 1 "
                               "and s.GroupID = 6 and u.AccountTypeID <> 4"},
        {"prepaid text message calls", "select count(*) from dbo.Calls c join dbo.Customer u on u.CustID = c.CustID join dbo.LinkService k "
                                       "on k.INServiceID = c.InServiceID join dbo.Service s on s.serviceID = k.OUTServiceID where "
                                       "c.RateStatus = 1 and s.GroupID = 6 and u.AccountTypeID = 4"},
        {"hosted extension calls", "select count(*) from dbo.Calls c join dbo.LinkService k on k.INServiceID = c.InServiceID join "
                                   "dbo.Service s on s.serviceID = k.OUTServiceID where c.RateStatus = 1 and s.GroupID = 8"},
    };
    // EXPECT lets the loop go on, so one run names every kind that is missing and not just the
    // first.
    for (const auto& p : present)
        EXPECT_GT(Count(QString::fromLatin1(p.Sql)), 0) << p.What;
    // Every contract allocates lines, and was signed for a reason: its window shows its lines and saves it again.
    EXPECT_EQ(Count("select count(*) from dbo.Contract k join dbo.Service s on s.serviceID = k.OutServiceID "
                    "where coalesce(s.AllocateType, 0) <> 1"), 0);
    EXPECT_EQ(Count("select count(*) from dbo.Contract where NewLineTypeID is null"), 0);
    EXPECT_EQ(Count("select count(distinct contractUpdateTypeID) from dbo.ContractUpdateSubType"), 3) << "signing, disconnection, late";
    // A debit order (payment type 2) is saved only with a bank account type: every sample one has it.
    EXPECT_GT(Count("select count(*) from dbo.Customer where AccountTypeID = 2"), 10);
    // Zero offending rows would also be the answer if no customer had type 2; the count above
    // rules that out.
    EXPECT_EQ(Count("select count(*) from dbo.Customer where AccountTypeID = 2 and (BankAccountType is null or BankId is null)"), 0);
    // Ties the number 2 used in these queries to its meaning, so renumbering the account types
    // fails here.
    EXPECT_EQ(Count("select count(*) from dbo.AccountType where accountTypeID = 2 and description = 'Debit Order'"), 1);
}

// Compares two sources: the owners stored on the customers and the people the picker's procedure
// returns.
TEST_F(SampleBackOffice, TheOwnersOfCustomersAreOfferedAsOwnersAndSomePersonsTakeFaxes)
{
    LoadSampleAsAdministrator(Db());
    // The owner pickers list the people who may own customers.
    db::Query q;
    q.SetConnection(&Db());
    q.SetSQL(QStringLiteral("exec dbo.spViewContacts @SearchColumn = '', @SearchText = null, @ContactsFiltered = 0, "
                            "@OfficeID = -1, @DeptGroups = '', @FilterCanOwnCustomer = 1, @CustID = -1, @ActiveDRMQOnly = 0"));
    q.Open();
    std::set<int> offered;
    // The second column (index 1) is read by position and compared with UOwnerID, so a change in
    // the procedure's column order breaks this test.
    for (q.First(); !q.Eof(); q.Next())
        offered.insert(q.Fields(1).AsInteger());
    // Customer 1 is left out here as well, and so are customers without an owner.
    std::set<int> owners;
    db::Query o;
    o.SetConnection(&Db());
    o.SetSQL(QStringLiteral("select distinct UOwnerID from dbo.Customer where CustID <> 1 and UOwnerID is not null"));
    o.Open();
    for (o.First(); !o.Eof(); o.Next())
        owners.insert(o.Fields(0).AsInteger());
    // An ASSERT, because with no owners the loop below would pass without checking anything. Two
    // or more also shows that the sample doesn't give every customer the same owner.
    ASSERT_GE(owners.size(), 2u);
    // Checked in one direction only: each owner must be on offer, but a person on offer need not
    // own a customer.
    for (const int owner : owners)
        EXPECT_TRUE(offered.count(owner)) << owner;
    // Every other customer's accounts contact has a work fax number in the international form.
    EXPECT_EQ(Count("select count(*) from dbo.CustContactTelephoneType n join dbo.TelephoneType t on t.TelephoneTypeID = "
                    "n.TelephoneTypeID where t.description = 'Work Fax' and n.Number like '+27 10 555 4%'"),
              18);
}

// The people of a customer list their numbers under the People tab's columns, from the types named for them.
TEST_F(SampleBackOffice, ThePeopleOfACustomerShowTheirNumbersInTheirColumns)
{
    LoadSampleAsAdministrator(Db());
    // Number and description are matched as a pair, so a type that keeps its name but gets another
    // number lowers the count to 4.
    EXPECT_EQ(Count("select count(*) from dbo.TelephoneType where (TelephoneTypeID, description) in "
                    "(values (1, 'Home'), (2, 'Work'), (3, 'Home Fax'), (4, 'Work Fax'), (5, 'Cellphone'))"),
              5);
    int listed = 0, faxes = 0;
    db::Query customers;
    customers.SetConnection(&Db());
    // Takes just the customers with at least one numbered contact, each once, so the procedure
    // below isn't run for customers with no numbers to show.
    customers.SetSQL(QStringLiteral("select distinct CustID from dbo.CustContact c where exists (select 1 from dbo.CustContactTelephoneType n "
                                    "where n.ContactID = c.contactID) order by CustID"));
    customers.Open();
    for (customers.First(); !customers.Eof(); customers.Next()) {
        db::Query people;
        people.SetConnection(&Db());
        people.SetSQL(QStringLiteral("exec dbo.spViewCustContacts @CustID = %1, @activeOnly = 0").arg(customers.Fields(0).AsInteger()));
        people.Open();
        // listed goes up in the loop's step, once for each person returned, whether or not that
        // person has a fax number.
        for (people.First(); !people.Eof(); people.Next(), ++listed) {
            const QString fax = people.FieldByName(QStringLiteral("FaxWork")).AsString();
            // Looks for the same prefix as the count on the telephone table, but in the FaxWork
            // column of the procedure. A number filed under another type would be in the table and
            // still be missed here.
            faxes += fax.startsWith(QStringLiteral("+27 10 555 4")) ? 1 : 0;
        }
    }
    // Shows that the procedure returned people at all, which separates an empty list from a wrong
    // column when the next check fails.
    EXPECT_GT(listed, 0);
    EXPECT_EQ(faxes, 18) << "every sample fax number shows under Fax (W)";
}

// A line belongs to an inbound service; a line allocated on a contract is on an inbound service linked
// to the contract's outbound service.
TEST_F(SampleBackOffice, EveryLineIsOnAnInboundServiceLinkedToItsContractsService)
{
    LoadSampleAsAdministrator(Db());
    // The two checks below look for zero offending rows and would pass on an empty table, so the
    // lines have to be there first.
    EXPECT_GT(Count("select count(*) from dbo.Line"), 100);
    // The left joins keep a line whose service or group is missing, and coalesce then counts it as
    // not inbound. Inner joins would drop such a line and hide the error.
    EXPECT_EQ(Count("select count(*) from dbo.Line l left join dbo.Service s on s.serviceID = l.ServiceID "
                    "left join dbo.GroupService g on g.GroupID = s.GroupID where coalesce(g.inbound, 0) <> 1"),
              0);
    // The inner join on Line leaves out allocations without a line, such as those of inventory
    // items. What remains must have a link from the line's service to the contract's.
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease a join dbo.Contract k on k.ContractID = a.ContractID "
                    "join dbo.Line l on l.LineID = a.LineID where not exists (select 1 from dbo.LinkService x "
                    "where x.INServiceID = l.ServiceID and x.OUTServiceID = k.OutServiceID)"),
              0);
}

// Recomputes the bills from their lines and the call charges from the calls, so that an error in
// either stored figure shows up as a difference.
TEST_F(SampleBackOffice, EveryInvoiceIsItsLinesAndTheCallChargesAreTheRatedCalls)
{
    LoadSampleAsAdministrator(Db());
    // Money added as Currency, bill by bill, as the tax invoice totals its lines: each line holds the
    // unit price and the VAT of one unit (15 %, halves away from zero), both times the quantity;
    // a credit note's lines are negative.
    std::map<int, std::pair<Currency, Currency>> lines;
    // Counts the lines where rounding changed the VAT, to show that the rounding rule is put to
    // the test.
    int rounded = 0;
    auto l = Open(QStringLiteral("select BillID, Qty, Price, VAT from dbo.Invoice"));
    for (l->First(); !l->Eof(); l->Next()) {
        // A bill met for the first time starts from a pair of zero sums.
        auto& [excl, vat] = lines[l->FieldByName("BillID").AsInteger()];
        const int units = l->FieldByName("Qty").AsInteger();
        const Currency price = l->FieldByName("Price").AsCurrency();
        const Currency unitVat = l->FieldByName("VAT").AsCurrency();
        // A price of 0.10 gives 0.015 and so 0.02; a price of -0.10 gives -0.02.
        EXPECT_EQ(unitVat, (price * Currency(15) / Currency(100)).RoundHalfAway(2)) << "line of bill " << l->FieldByName("BillID").AsInteger();
        // Multiplies both sides instead of dividing, so the comparison itself rounds nothing. At
        // 0.10 with VAT 0.02 it compares 2 with 1.5 and counts the line; at 1.00 with 0.15 both
        // sides are 15.
        rounded += unitVat * Currency(100) != price * Currency(15) ? 1 : 0;
        excl += price * units;
        // The rounded unit VAT is multiplied, not the total rounded: 3 units at 0.10 carry 0.06,
        // while 15% of 0.30 would round to 0.05.
        vat += unitVat * units;
    }
    EXPECT_GT(rounded, 0) << "some unit VAT is rounded";
    // Invoices (2) and credit notes (4) are the types compared with lines; payments and
    // adjustments are left out.
    auto b = Open(QStringLiteral("select BillID, BillTypeID, Amount, VAT from dbo.Bill where BillTypeID in (2, 4)"));
    int bills = 0, credits = 0;
    for (b->First(); !b->Eof(); b->Next(), ++bills) {
        const int id = b->FieldByName("BillID").AsInteger();
        SCOPED_TRACE(id);
        credits += b->FieldByName("BillTypeID").AsInteger() == 4 ? 1 : 0;
        // A bill without lines is compared with zero, so it fails as soon as it carries an amount.
        EXPECT_EQ(b->FieldByName("Amount").AsCurrency(), lines[id].first);
        EXPECT_EQ(b->FieldByName("VAT").AsCurrency(), lines[id].second);
        // Holds both ways: a credit note must be below zero, and an invoice must not be.
        EXPECT_EQ(b->FieldByName("Amount").AsCurrency() < Currency(), b->FieldByName("BillTypeID").AsInteger() == 4);
    }
    // These two counts make sure that the loop saw plenty of bills and that credit notes were
    // among them.
    EXPECT_GT(bills, 100);
    EXPECT_GT(credits, 0);
    // The call charges line of each invoice: its customer's rated calls of that run, in cents.
    std::map<std::pair<int, int>, Currency> calls;
    auto c = Open(QStringLiteral("select CustID, AccID, CustomerCost from dbo.Calls where RateStatus = 1 and AccID is not null"));
    // Costs are added up unrounded under customer and run; a call not yet in a run was left out by
    // the query.
    for (c->First(); !c->Eof(); c->Next())
        calls[{c->FieldByName("CustID").AsInteger(), c->FieldByName("AccID").AsInteger()}] += c->FieldByName("CustomerCost").AsCurrency();
    auto charged = Open(QStringLiteral("select b.CustID, b.AccID, i.Price from dbo.Invoice i join dbo.Bill b on b.BillID = i.BillID "
                                       "where i.Description = 'Call charges'"));
    int charges = 0;
    for (charged->First(); !charged->Eof(); charged->Next(), ++charges) {
        const std::pair<int, int> key{charged->FieldByName("CustID").AsInteger(), charged->FieldByName("AccID").AsInteger()};
        // Rounded once, after adding: two calls of 0.004 make 0.008 and are charged as 0.01, where
        // rounding each call first would give nothing. A charge with no matching calls is compared
        // with zero.
        EXPECT_EQ(charged->FieldByName("Price").AsCurrency(), calls[key].RoundHalfAway(2));
    }
    EXPECT_GT(charges, 90);
    // The message that closes the invoices and statements says what their lines show.
    const QString closing =
        Db().ExecSQLScalar(QStringLiteral("select InvoiceMSG from dbo.Company where shortDesc = 'SAMPLE'")).toString();
    // The text names the same 15% that the line check above uses, so a change of rate has to be
    // made in both.
    EXPECT_EQ(closing, QStringLiteral("Prices are before VAT: VAT at 15% is added on each line."));
}

TEST_F(SampleBackOffice, WhatIsArchivedIsSettledSoThatEveryBalanceIsTheSame)
{
    LoadSampleAsAdministrator(Db());
    // Per customer: the archived bills add up to nothing, so the statement (which leaves them out) and
    // the Outstanding Balance report (which counts every bill) give one balance.
    std::map<int, Currency> archived;
    // Counts the archived bills by type, for the checks on pairs at the end.
    std::map<int, int> kinds;
    auto b = Open(QStringLiteral("select CustID, BillTypeID, Amount, VAT from dbo.Bill where History = 1"));
    for (b->First(); !b->Eof(); b->Next()) {
        // Amounts are added with their sign, VAT included: an invoice of 100.00 with 15.00 VAT
        // comes to nothing only if the customer's other archived bills add up to -115.00.
        archived[b->FieldByName("CustID").AsInteger()] += b->FieldByName("Amount").AsCurrency() + b->FieldByName("VAT").AsCurrency();
        kinds[b->FieldByName("BillTypeID").AsInteger()]++;
    }
    // Without enough archived customers the loop below would have little or nothing to check.
    EXPECT_GT(archived.size(), 20u);
    for (const auto& [cust, sum] : archived)
        EXPECT_EQ(sum, Currency()) << "customer " << cust;
    // Compares numbers of bills, not amounts; the sums per customer above cover the amounts.
    EXPECT_EQ(kinds[2], kinds[3]) << "each archived invoice with the payment that settles it";
    // Any third type among the archived bills, such as an adjustment or a credit note, makes this
    // fail.
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(SampleBackOffice, MakesTheSameRowsEveryTime)
{
    // The rows' own stamps ("last modified") are the server clock's: the same clock for both.
    const auto clock = [] { return rtl::TDateTime(46373.25); };
    // Set before the load, because the rows are stamped while they are written and the digest
    // reads all columns, stamps included.
    dbengine::SetServerClock(clock);
    LoadSampleAsAdministrator(Db());
    const QByteArray first = Digest(Db(), DigestTables);
    // A separate database, so that both loads start from the same empty state and the first one's
    // rows can't affect the second.
    orvotest::ScopedFreshDatabase other;
    dbengine::SetServerClock(clock);
    LoadSampleAsAdministrator(other.Session());
    // If this fails, look for a value in the load that depends on chance, on the real time or on
    // an unordered container.
    EXPECT_EQ(Digest(other.Session(), DigestTables), first);
}

TEST_F(SampleBackOffice, IsRefusedOnADatabaseWithCustomersOfItsOwnAndLeavesItAsItWas)
{
    const struct {
        const char* Case;
        bool SampleFirst;
    } cases[] = {{"a customer added by hand", false}, {"a second load", true}};
    // Each case gets a database of its own, so the refusal can't come from rows the other case
    // left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        orvotest::ScopedFreshDatabase fresh;
        // The sample's own customers count as customers too, which is why a second load is refused
        // just like a customer added by hand.
        if (c.SampleFirst)
            LoadSampleAsAdministrator(fresh.Session());
        else
            fresh.Session().ExecSQL(QStringLiteral("insert into dbo.Customer (AcctName, AcctNo) values ('Own customer', 'OWN1')"));
        // Counted after the setup and before the attempt, so it includes the rows the case itself
        // put in.
        const int before = fresh.Session().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer")).toInt();
        try {
            LoadSampleAsAdministrator(fresh.Session());
            // Reached only when the load returns normally; without it a load that was wrongly
            // accepted could slip through the try block unreported.
            ADD_FAILURE() << "loaded";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), orvosample::SampleRefusedText);
        }
        EXPECT_EQ(fresh.Session().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer")).toInt(), before);
        // A transaction left open would keep holding the session after the refusal, even with the
        // row count unchanged.
        EXPECT_FALSE(fresh.Session().InTransaction());
    }
    // Fixes the wording itself; the check in the loop compares with the constant and would follow
    // any change to it.
    EXPECT_EQ(orvosample::SampleRefusedText,
              "The database already holds customers of its own: the sample back office is loaded only into a new database.");
}

TEST_F(SampleBackOffice, StoppedAtAnyStepLeavesNoHalfSample)
{
    // The step names are collected from a complete load, so the test follows the load when steps
    // are added or renamed.
    QStringList steps;
    {
        orvotest::ScopedFreshDatabase fresh;
        LoadSampleAsAdministrator(fresh.Session(), [&](const QString& step) { steps << step; });
    }
    // Guards the indexing below and keeps the three stops distinct: with 10 steps they are at
    // index 2, 5 and 9.
    ASSERT_GE(steps.size(), 10);
    // An early, a middle and the last step: the later the stop, the more rows there are to undo.
    for (const QString& stopAt : {steps.at(2), steps.at(steps.size() / 2), steps.last()}) {
        SCOPED_TRACE(stopAt.toStdString());
        orvotest::ScopedFreshDatabase fresh;
        EXPECT_THROW(LoadSampleAsAdministrator(fresh.Session(),
                                               [&](const QString& step) {
                                                   // The exception is thrown out of the progress
                                                   // callback, so it passes through the load at that
                                                   // step as a failure of its own would.
                                                   if (step == stopAt)
                                                       throw rtl::Exception(QStringLiteral("stopped"));
                                               }),
                     rtl::Exception);
        // A fresh database already has one row each in Customer, company and office, so those must
        // be back at 1 and the other tables at 0.
        for (const char* table : {"Customer", "company", "office", "Service", "Line", "Bill", "Calls", "Task", "Country"})
            EXPECT_EQ(fresh.Session().ExecSQLScalar(QStringLiteral("select count(*) from dbo.%1").arg(QLatin1String(table))).toInt(),
                      qstrcmp(table, "Customer") == 0 || qstrcmp(table, "company") == 0 || qstrcmp(table, "office") == 0 ? 1 : 0)
                << table;
        // With the transaction closed, the same session loads again below. That also proves the
        // clean-up: a customer left over from the stopped load would get the new one refused.
        EXPECT_FALSE(fresh.Session().InTransaction());
        // And then it loads.
        EXPECT_EQ(LoadSampleAsAdministrator(fresh.Session()).Customers, 36);
    }
}

} // namespace
