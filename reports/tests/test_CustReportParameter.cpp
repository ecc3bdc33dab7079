// The customer report request's parameter set: its defaults, the customer's
// account number read on demand, the owned lists, equality and file names.
#include "reports/requests/un_CustReportParameter.h"
#include "reporting/base/un_CustReportTypes.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "core/system/un_Paths.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts on a fresh database holding one customer, 34 of company 31 with account number
// ACM001, and with the program's root folder pointed at a temporary directory. The expected file
// names and company numbers below come from that one row.
class CustReportParameterTest : public OrvoDbTest {
protected:
    // gtest runs this once, before the first test's SetUp, so the domain classes are registered by
    // the time any test works with the database.
    static void SetUpTestSuite()
    {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
    }
    void SetUp() override
    {
        // The base goes first because the insert below needs its database.
        OrvoDbTest::SetUp();
        FRootToken = TOrvoPaths::SetRootForTests(Root.path());
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID) values (34, 'Acme Mining', 'ACM001', 31)"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the root folder is given back while the database
        // still stands.
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QTemporaryDir Root;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
};

TEST_F(CustReportParameterTest, ANewSetStartsEmpty)
{
    TCustReportParameter p;
    EXPECT_EQ(p.GetReportTypeID(), 0);
    EXPECT_EQ(p.GetReportOptionID(), 0);
    EXPECT_EQ(p.GetCustID(), 0);
    EXPECT_EQ(p.GetSelectedAccountCodes().Count(), 0);
    EXPECT_EQ(p.GetSelectedLineAllocations().Count(), 0);
    ASSERT_TRUE(p.GetPrintFrom());
    EXPECT_TRUE(p.GetPrintFrom()->GetIsNull());
    EXPECT_FALSE(p.GetFromDT());
}

TEST_F(CustReportParameterTest, TheCompanyIsKnownOnlyOnceTheAccountNumberIsRead)
{
    TCustReportParameter p;
    p.SetCustID(34);
    // Setting the customer reads nothing, so the company is still -1. GetAcctNo fetches the row
    // and keeps its company as well, which is why the same getter answers 31 two lines later. The
    // order of these calls is the test.
    EXPECT_EQ(p.GetCompanyID(), -1);
    EXPECT_EQ(p.GetAcctNo(), QStringLiteral("ACM001"));
    EXPECT_EQ(p.GetCompanyID(), 31);
    // A new customer forgets both.
    p.SetCustID(-1);
    EXPECT_EQ(p.GetCompanyID(), -1);
    // With the table gone any query for the account number would fail, so the empty answer below
    // can only come from the check on the customer number.
    Db().ExecSQL(QStringLiteral("drop table dbo.Customer"));
    EXPECT_EQ(p.GetAcctNo(), QString()); // no customer: the database is not asked
}

TEST_F(CustReportParameterTest, ListsAndThePrintFromDateAreCopiedIn)
{
    TCustReportParameter p;
    TOrvoIDStringList codes;
    codes.Add(QStringLiteral("Nov 2026"), 7);
    p.SetSelectedAccountCodes(codes);
    // Changes the caller's list after it was handed over. The set still counts one entry, so it
    // holds its own copy.
    codes.Add(QStringLiteral("Dec 2026"), 8);
    ASSERT_EQ(p.GetSelectedAccountCodes().Count(), 1);
    EXPECT_EQ(p.GetSelectedAccountCodes().GetObjectID(0), 7);

    // Kept to compare identity: after SetPrintFrom the getter must return this very object with
    // the new value in it, so a holder of the pointer sees the change.
    const INullDateTimePtr held = p.GetPrintFrom();
    auto from = std::make_shared<TNullDateTime>();
    from->SetAsString(QStringLiteral("2026/11/01 00:00:00"));
    p.SetPrintFrom(from);
    EXPECT_EQ(p.GetPrintFrom(), held); // assigned into, not replaced
    EXPECT_EQ(p.GetPrintFrom()->GetAsString(), QStringLiteral("2026/11/01 00:00:00"));
    // Clears the caller's date afterwards. The set's own date keeps its value, so the two share no
    // object.
    from->SetIsNull(true);
    EXPECT_FALSE(p.GetPrintFrom()->GetIsNull());
}

TEST_F(CustReportParameterTest, TwoSetsWithTheSameListEntriesAreEqual)
{
    // Builds a new set on each call, filling the lists through the getters, which return the set's
    // own lists. Two calls with the same numbers share no objects, so equality has to compare the
    // entries' contents.
    const auto make = [](int lineID, int accID) {
        auto p = std::make_shared<TCustReportParameter>();
        p->SetCustID(-1);
        p->SetReportTypeID(10);
        p->GetSelectedLineAllocations().Add()->SetID(lineID);
        p->GetSelectedAccountCodes().Add(QStringLiteral("Nov 2026"), accID);
        return p;
    };
    EXPECT_TRUE(make(501, 7)->IsEqualTo(*make(501, 7)));
    EXPECT_FALSE(make(501, 7)->IsEqualTo(*make(502, 7)));
    EXPECT_FALSE(make(501, 7)->IsEqualTo(*make(501, 8)));
    // Starts equal to the set it is compared with, so the statement option alone decides the
    // result.
    auto other = make(501, 7);
    other->SetStatementOption(TOrvoStatementOption::soPrintFrom);
    EXPECT_FALSE(make(501, 7)->IsEqualTo(*other));
    auto dated = make(501, 7);
    auto to = std::make_shared<TNullDateTime>();
    to->SetAsString(QStringLiteral("2026/11/30 00:00:00"));
    dated->SetToDT(to);
    EXPECT_FALSE(make(501, 7)->IsEqualTo(*dated));
}

TEST_F(CustReportParameterTest, TheQueueItemCopiesTheGivenSet)
{
    auto source = std::make_shared<TCustReportParameter>();
    source->SetCustID(34);
    source->SetReportTypeID(3);
    source->SetStatementOption(TOrvoStatementOption::soPrintCurrent);
    source->GetSelectedAccountCodes().Add(QStringLiteral("Nov 2026"), 7);
    TCustReportElxi item;
    item.SetParams(source);
    // Compares pointers: the item holds an object of its own. The next line then compares
    // contents, which must match.
    EXPECT_NE(item.GetParams(), source);
    EXPECT_TRUE(source->IsEqualTo(*item.GetParams()));
    EXPECT_EQ(item.ParamsToString(), QString());
}

TEST_F(CustReportParameterTest, TheFileIsNamedAfterTheReportWithTheOptionsExtension)
{
    // The option decides the extension and the type the middle of the name: option 6 with type 10
    // gives .csv and top_calls. The service shows in the top calls name, the two flags in the
    // itemised bill's, and type 13 adds nothing after the account number.
    const struct {
        int Option, Type;
        bool Comparative, Summary;
        const char* Service;
        const char* Name;
    } cases[] = {
        {6, 10, false, false, "Voice", "ACM001_top_calls_Voice.csv"},
        {4, 3, false, false, "", "ACM001_statement.pdf"},
        {-99999, 5, false, false, "", "ACM001_route_usage_summary.pdf"},
        {7, 8, false, false, "", "ACM001_savings_billing_analysis.txt"},
        {8, 9, false, false, "", "ACM001_savings_billing_analysis.txt"},
        {1, 11, false, false, "", "ACM001_call_profiling_duration.txt"},
        {5, 2, true, true, "", "ACM001_ITEMISED_BILL_COMPARATIVE_SUMMARY.pdf"},
        {3, 1, false, false, "", "ACM001_invoice.pdf"},
        {2, 13, false, false, "", "ACM001.pdf"},
    };
    for (const auto& c : cases) {
        TCustReportParameter p;
        p.SetCustID(34);
        p.SetReportOptionID(c.Option);
        p.SetReportTypeID(c.Type);
        p.SetComparative(c.Comparative);
        p.SetSummary(c.Summary);
        p.SetServiceDescription(QString::fromLatin1(c.Service));
        const QString name = p.AutoGenFileName();
        EXPECT_EQ(QFileInfo(name).fileName(), QString::fromLatin1(c.Name)) << c.Option << " " << c.Type;
        EXPECT_EQ(QFileInfo(name).absolutePath(), fn::GetOrvoInstanceManagedTempFolderName());
        // The rows for types 8 and 9 expect the same name. Removing any file under it leaves the
        // name free for the next row.
        QFile::remove(name);
    }
    // A second request of the same report gets a name of its own.
    TCustReportParameter p;
    p.SetCustID(-1);
    p.SetReportTypeID(10);
    p.SetReportOptionID(6);
    // Nothing is removed between the two calls, so the second may not hand out the first one's
    // name again.
    const QString first = p.AutoGenFileName();
    EXPECT_NE(p.AutoGenFileName(), first);
}

} // namespace

// The report types the back office stores are the table's, number and name.
TEST_F(CustReportParameterTest, TheStoredReportTypesAreTheTablesRows)
{
    // Both sides become lines of number and name, so one list comparison finds a missing, extra or
    // renamed type. The query sorts by number, so the rows of CustReportTypes must stand in
    // ascending order too.
    QStringList table;
    for (const TCustReportTypeRow& row : CustReportTypes)
        table << QStringLiteral("%1 %2").arg(int(row.Type)).arg(QString::fromLatin1(row.Name));
    db::Query q;
    q.SetConnection(&Db());
    q.SetSQL(QStringLiteral("select CustReportTypeID, Description from dbo.CustReportType order by CustReportTypeID"));
    q.Open();
    QStringList stored;
    for (q.First(); !q.Eof(); q.Next())
        stored << QStringLiteral("%1 %2").arg(q.Fields(0).AsInteger()).arg(q.Fields(1).AsString());
    EXPECT_EQ(stored, table);
    // Number 4 has no row: the lookup by row gives a null pointer and the lookup by type gives
    // None.
    EXPECT_EQ(FindCustReportType(4), nullptr);
    EXPECT_EQ(CustReportTypeOf(4), TCustReportType::None);
    EXPECT_EQ(CustReportTypeOf(13), TCustReportType::CustomerDailyUsage);
}
