// Lines and their allocations on the server: the line list narrows by what the
// allocations hold (assigned, the contract's service, tariff type and office),
// a line's customers come from its allocations, and an allocation that would
// give one line to two contracts at once is refused while sequential ones, the
// replacement of a single active allocation and a move after disconnection pass.
#include "dbengine/EngineApi.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

class LineAllocationProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The fixed time, 15 June 2024 at 10:00, decides which allocations count as ended, running
        // or still to come. The dates in the cases below are chosen around it.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        Exec("insert into dbo.office (officeID, description) values (81, 'North'), (82, 'South')");
        Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, colour) values (77, 'Gold', 'clRed')");
        // Bolt has no master status, so its colour and status come out empty where Acme shows
        // clRed and Gold.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID, MasterStatusID) values "
             "(100, 'Acme', 'A100', 81, 77), (200, 'Bolt', 'B200', 82, null)");
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (42, 'Jan', 'Smith')");
        Exec("insert into dbo.Service (serviceID, Description, CompanyID) values (1, 'Fixed in', 3), (2, 'Mobile in', 4), "
             "(5, 'Voice out', null), (6, 'Data out', null)");
        Exec("insert into dbo.ServiceRequiredStock (ServiceID, StockID) values (2, 70)");
        // Contracts 10 and 30 are Acme's, 20 and 21 Bolt's.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (10, 100, 5), (30, 100, 5), (20, 200, 6), (21, 200, 6)");
        // The period ids 1 to 3 are not the tariff types 40 and 41, so a test can tell whether a
        // filter takes the one or the other.
        Exec("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate, disconDate) values "
             "(1, 10, 40, '2024-01-01', null), (2, 20, 40, '2023-01-01', '2023-12-31 23:59:59'), (3, 20, 41, '2024-01-01', null)");
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo, lastModifiedByContactID) values (1, 1, '0215550001', 42), "
             "(2, 1, '0215550002', null), (3, 2, '0825550003', null)");
        ResetLeases();
    }
    void TearDown() override
    {
        // The clock is set outside the fixture, so it is taken off again here; tests run later in
        // the same process would otherwise keep the June 2024 time.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // Line 1 is on contract 10 since January; line 2 was Bolt's through 2023
    // on two contracts; line 3 goes to contract 20 next month.
    void ResetLeases()
    {
        // Everything is deleted and put back under the same ids, so a test can change lease 1 or 3
        // by number and call this again for a fresh start.
        Exec("delete from dbo.ContractLease");
        Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate, LineID) values "
             "(1, 10, '2024-01-01 00:00:00', null, 1), (2, 20, '2023-01-01 00:00:00', '2023-06-30 23:59:59', 2), "
             "(3, 21, '2023-07-01 00:00:00', '2023-12-31 23:59:59', 2), (4, 20, '2024-07-01 00:00:00', null, 3)");
    }
    // Returns the database's message, or an empty text if the statement passed, which lets a table
    // of cases expect success and refusal in the same way.
    QString ErrorOf(const QString& Sql)
    {
        try {
            Db().ExecSQL(Sql);
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        return {};
    }
    // One text per row: the columns joined by "|", dates as yyyy/mm/dd hh:nn:ss, null as "-".
    QStringList Rows(const QString& Sql, const QStringList& Columns, const QStringList& Dates = {})
    {
        auto q = Open(Sql);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (const QString& column : Columns) {
                const auto& field = q->FieldByName(column);
                // Null is tested before the value is read, so a missing date shows as "-" and not
                // as some default date. An empty text stays empty, so a row can end in a bare "|",
                // as it does for a line that nobody has modified.
                cells << (field.IsNull()                ? QStringLiteral("-")
                          : Dates.contains(column) ? rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), field.AsDateTime())
                                                   : field.AsString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The customer finds answer a user who may see every customer.
    void SignInAdministrator()
    {
        const int admin = People().AddPerson({.LastName = QStringLiteral("Admin"), .Login = QStringLiteral("admin")});
        People().AddToGroup(1, admin);
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = %1").arg(admin));
    }
    // The contract form's user, whose save writes the allocations.
    void SignInContractClerk()
    {
        // Right 101 goes to a newly added person, so the allocation tests are not refused for lack
        // of rights before the line is checked.
        const int clerk = People().AddPerson({.LastName = QStringLiteral("Clerk")});
        orvotest::GrantRights(Db(), clerk, {101});
        orvotest::ActAs(Db(), clerk);
    }
    // The arguments are appended to the call as they stand, so an empty text calls the procedure
    // with its defaults. The numbers keep the order of the result, and the comparisons depend on
    // it.
    QStringList LineNumbers(const QString& Arguments)
    {
        return Rows(QStringLiteral("exec dbo.spViewLines %1").arg(Arguments), {QStringLiteral("LineNo")});
    }
};

TEST_F(LineAllocationProceduresTest, TheLineListNarrowsByTheAllocationsItHolds)
{
    const QString one = QStringLiteral("0215550001"), two = QStringLiteral("0215550002"), three = QStringLiteral("0825550003");
    const struct {
        const char* Arguments;
        QStringList Expected;
    } cases[] = {
        {"", {one, two, three}},
        {"@IsAssigned = 0", {one, two, three}},
        {"@IsAssigned = 1", {one, three}},          // line 3's allocation starts later but holds it
        {"@IsAssigned = 2", {two}},                 // line 2's allocations all ended
        {"@IsAssigned = 3", {one, two, three}},
        {"@IsAssigned = 1, @outSID = 5", {one}},
        {"@IsAssigned = 3, @outSID = 6", {three}},
        {"@outSID = -1, @inSID = -1", {one, two, three}},
        {"@inSID = 2", {three}},
        {"@IsAssigned = 1, @OfficeID = 82", {three}},
        {"@OfficeID = 81", {one}},
        // The tariff type is that of the period named: period 1 runs 40 on
        // contract 10; contract 20's period of 40 is closed; line 2 has no contract.
        {"@OUTTariffTypeID = 1", {one, two}},
        {"@OUTTariffTypeID = 2", {one, two}},
        {"@IsAssigned = 2, @OUTTariffTypeID = 1", {two}},
        {"@OUTTariffTypeID = 3", {two, three}},     // period 3 runs 41
        {"@OUTTariffTypeID = 40", {two}},           // no period 40: only the unassigned line
        {"@FilterAssociableStockID = 70", {three}},
        {"@FilterAssociableStockID = -1", {one, two, three}},
        {"@InServiceCompanyID = 3", {one, two}},
        {"@InServiceCompanyID = 4, @IsAssigned = 2", {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(LineNumbers(QString::fromUtf8(test.Arguments)), test.Expected) << test.Arguments;
}

TEST_F(LineAllocationProceduresTest, TheLineListTellsTheAllocationAndWhoLastChangedTheLine)
{
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewLines @IsAssigned = 3"),
                   {QStringLiteral("LineNo"), QStringLiteral("IsAllocated"), QStringLiteral("outServiceId"), QStringLiteral("ModifiedBy")}),
              QStringList({"0215550001|True|5|Smith, Jan", "0215550002|False|-|", "0825550003|True|6|"}));
}

TEST_F(LineAllocationProceduresTest, ALinesCustomersAreThoseOfItsAllocationsOneRowEach)
{
    Exec("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, LineID) values (30, '2022-03-01', '2022-04-30', 2)");
    const QStringList columns{QStringLiteral("AcctNo"), QStringLiteral("AcctName"), QStringLiteral("ActiveDate"), QStringLiteral("DisconDate"),
                              QStringLiteral("CustColour")};
    const QStringList dates{QStringLiteral("ActiveDate"), QStringLiteral("DisconDate")};
    const struct {
        int Line;
        QStringList Expected;
    } cases[] = {
        {1, {"A100|Acme|2024/01/01 00:00:00|-|clRed"}},
        {2, {"A100|Acme|2022/03/01 00:00:00|2022/04/30 00:00:00|clRed", "B200|Bolt|2023/01/01 00:00:00|2023/12/31 23:59:59|-"}},
        {3, {"B200|Bolt|2024/07/01 00:00:00|-|-"}},
        {99, {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustomersByLine @lineId = %1").arg(test.Line), columns, dates), test.Expected)
            << test.Line;
}

// Each case starts from the fixture's allocations and runs its statements in
// order; the last one's error (empty: it passes) is what the case expects.
TEST_F(LineAllocationProceduresTest, AnAllocationThatGivesALineToTwoContractsAtOnceIsRefused)
{
    SignInContractClerk();
    const QString taken1 = QStringLiteral("Line 0215550001 is already allocated."), taken2 = QStringLiteral("Line 0215550002 is already allocated.");
    // A null Discon is written as the bare word null and a date in quotes, so an open allocation
    // reaches the procedure as a real null and not as the text 'null'.
    const auto insert = [](int Contract, int Line, const char* Active, const char* Discon) {
        return QStringLiteral("exec dbo.spInsertLineAllocation @contractId = %1, @lineId = %2, @activeDate = '%3', @disconDate = %4")
            .arg(Contract)
            .arg(Line)
            .arg(QString::fromUtf8(Active), Discon ? QStringLiteral("'%1'").arg(QString::fromUtf8(Discon)) : QStringLiteral("null"));
    };
    // An update sends the whole allocation again, with contract, line and both dates, so a case
    // repeats the values it means to keep.
    const auto update = [](int Id, int Contract, int Line, const char* Active, const char* Discon) {
        return QStringLiteral("exec dbo.spUpdateLineAllocation @id = %1, @contractId = %2, @lineId = %3, @activeDate = '%4', "
                              "@disconDate = %5")
            .arg(Id)
            .arg(Contract)
            .arg(Line)
            .arg(QString::fromUtf8(Active), Discon ? QStringLiteral("'%1'").arg(QString::fromUtf8(Discon)) : QStringLiteral("null"));
    };
    // Two allocations may touch but not overlap. Lease 1 starts at 2024-01-01 00:00:00: a stretch
    // that ends at that second passes, and one that ends a second later is refused. In the same
    // way the gap between leases 2 and 3, from 23:59:59 to 00:00:00, can be filled exactly. An
    // update is not held against its own stored stretch, but it is checked against other
    // allocations of the line, also when it changes the line.
    const struct {
        const char* Name;
        QStringList Statements;
        QString Expected;
    } cases[] = {
        {"open on another contract", {insert(20, 1, "2024-06-01", nullptr)}, taken1},
        {"a closed stretch into the other's", {insert(20, 1, "2023-06-01", "2024-01-01 00:00:01")}, taken1},
        {"a stretch ending the second the other starts", {insert(20, 1, "2023-06-01", "2024-01-01 00:00:00")}, {}},
        {"a stretch before the other", {insert(20, 1, "2023-06-01", "2023-12-31 23:59:59")}, {}},
        {"after the last stretch ended", {insert(10, 2, "2024-01-01 00:00:00", nullptr)}, {}},
        {"the second the last stretch ended", {insert(10, 2, "2023-12-31 23:59:59", nullptr)}, {}},
        {"a second before the last stretch ended", {insert(10, 2, "2023-12-31 23:59:58", nullptr)}, taken2},
        {"between two stretches", {insert(30, 2, "2023-06-30 23:59:59", "2023-07-01 00:00:00")}, {}},
        {"a future allocation holds the line", {insert(10, 3, "2024-06-15 10:00:00", "2024-08-01")}, QStringLiteral("Line 0825550003 is already allocated.")},
        {"the gateway insert is checked too",
         {QStringLiteral("exec dbo.spInsertGatewayLineAllocation @contractId = 20, @lineId = 1, @activeDate = '2024-06-01'")}, taken1},
        {"the allocation frame's replacement of the single active allocation",
         {update(1, 10, 1, "2024-01-01 00:00:00", "2024-06-14 23:59:59"), insert(10, 2, "2024-06-15 00:00:00", nullptr)}, {}},
        {"a move to another contract after the disconnection",
         {update(1, 10, 1, "2024-01-01 00:00:00", "2024-06-15 09:00:00"), insert(30, 1, "2024-06-15 09:00:00", nullptr)}, {}},
        {"a move that starts before the disconnection",
         {update(1, 10, 1, "2024-01-01 00:00:00", "2024-06-15 09:00:00"), insert(30, 1, "2024-06-15 08:59:59", nullptr)}, taken1},
        {"an update keeping its own stretch", {update(3, 21, 2, "2023-07-01 00:00:00", "2023-12-31 23:59:59")}, {}},
        {"an update stretching into another contract's allocation",
         {insert(10, 2, "2024-01-01 00:00:00", nullptr), update(3, 21, 2, "2023-07-01 00:00:00", "2024-02-01")}, taken2},
        {"an update moving an allocation onto a held line", {update(3, 21, 1, "2023-07-01 00:00:00", nullptr)}, taken1},
    };
    for (const auto& test : cases) {
        // Without this, an allocation accepted in one case would hold the line in the next.
        ResetLeases();
        QString error;
        for (const QString& statement : test.Statements) {
            error = ErrorOf(statement);
            // Stopping at the first error keeps a later success from hiding it. If a preparing
            // statement is refused where the case expects to pass, the comparison shows its
            // message.
            if (!error.isEmpty())
                break;
        }
        EXPECT_EQ(error, test.Expected) << test.Name;
    }
}

TEST_F(LineAllocationProceduresTest, FindingACustomerByALinesColumnGoesThroughItsAllocations)
{
    SignInAdministrator();
    Exec("update dbo.Line set TriggerNo = '0215559999', Ported = 1 where LineID = 1");
    // The description searched for as LineDescription is the allocation's, not the line's.
    Exec("update dbo.ContractLease set Description = 'Reception' where Id = 1");
    const QStringList columns{QStringLiteral("AcctNo"), QStringLiteral("LineNo"), QStringLiteral("triggerNo"), QStringLiteral("ported"),
                              QStringLiteral("LineDescription"), QStringLiteral("ContractID")};
    const struct {
        const char* Column;
        const char* Text;
        QStringList Expected;
    } cases[] = {
        {"LineNo", "%0215%", {"A100|0215550001|0215559999|True|Reception|10", "B200|0215550002|-|False|-|21", "B200|0215550002|-|False|-|20"}},
        {"LineNo", "%0003", {"B200|0825550003|-|False|-|20"}},
        {"triggerNo", "%9999%", {"A100|0215550001|0215559999|True|Reception|10"}},
        {"LineDescription", "Recep%", {"A100|0215550001|0215559999|True|Reception|10"}},
        {"ContractID", "21", {"B200|0215550002|-|False|-|21"}},
        {"AcctName", "%me", {"A100|-|-|-|-|-"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewFindCustomer @SearchColumn = '%1', @SearchText = '%2'")
                           .arg(QString::fromUtf8(test.Column), QString::fromUtf8(test.Text)),
                       columns),
                  test.Expected)
            << test.Column;
}

TEST_F(LineAllocationProceduresTest, FindingByLineNumberListsTheCurrentHolderFirstAndMarksTheEndedAllocations)
{
    // Without this sign-in the searches would not run as a user who may see both customers.
    SignInAdministrator();
    // Bolt held line 2 through 2023 on contracts 20 and 21; Acme since January on 30.
    const struct {
        const char* Name;
        const char* AcmeDiscon;
        QStringList Expected;
    } cases[] = {
        {"Acme's disconnection is pending: it holds the line", "2024-06-20 00:00:00",
         {"A100|Gold|30", "B200|(line ended 2023/12/31)|21", "B200|(line ended 2023/06/30)|20"}},
        {"Acme's disconnection is behind now: every holder is a former one, latest first", "2024-06-15 09:00:00",
         {"A100|Gold (line ended 2024/06/15)|30", "B200|(line ended 2023/12/31)|21", "B200|(line ended 2023/06/30)|20"}},
    };
    for (const auto& test : cases) {
        // The reset also removes lease 5 of the case before, so the same id can be inserted again.
        ResetLeases();
        // The clock stands at 10:00 on 15 June. An end on 20 June is still ahead, so Acme keeps
        // the plain status Gold; an end at 09:00 that day is an hour past, so the mark with the
        // date is added. Bolt has no master status, so its text is the mark alone.
        Db().ExecSQL(QStringLiteral("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate, LineID) values "
                                    "(5, 30, '2024-01-01 00:00:00', :p1, 2)"),
                     {QString::fromLatin1(test.AcmeDiscon)});
        EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewFindCustomer @SearchColumn = 'LineNo', @SearchText = '%0215550002'"),
                       {QStringLiteral("AcctNo"), QStringLiteral("Status"), QStringLiteral("ContractID")}),
                  test.Expected)
            << test.Name;
    }
    // Outside a line search the status is the customer's master status.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewFindCustomer @SearchColumn = 'AcctName', @SearchText = 'Acme'"),
                   {QStringLiteral("AcctNo"), QStringLiteral("Status")}),
              QStringList({"A100|Gold"}));
}

TEST_F(LineAllocationProceduresTest, ARefusedAllocationStoresNothing)
{
    SignInContractClerk();
    // The count is taken before the call and compared after it, because an error message alone
    // would not show whether the row had been stored first.
    const int before = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.ContractLease")).toInt();
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spInsertLineAllocation @contractId = 20, @lineId = 1, @activeDate = '2024-06-01'")),
              QStringLiteral("Line 0215550001 is already allocated."));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.ContractLease")).toInt(), before);
}

TEST_F(LineAllocationProceduresTest, AnAllocationReadsItsContractsGroupingPeriodAndItsLinesSimTariffAndCalls)
{
    // The statements from here on give each column of the list one source of its own: the grouping
    // comes from the contract's entity 8, which is tied to contract 10 in the next statement.
    Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (8, 100, 'Head office')");
    Exec("update dbo.Contract set EntityID = 8 where ContractID = 10");
    // The office's stock account is set to Bolt, a customer other than the contract's own, so the
    // columns for stock account and SIM location show different customers (200 and 100).
    Exec("update dbo.office set RegionalStockAccountCustID = 200 where officeID = 81");
    Exec("insert into dbo.TariffType (tariffTypeID, description, pttId) values (40, 'Business', 1), (50, 'Supplier', 1)");
    // Period 1 is contract 10's open period of type 40, so its discounts and the name Business
    // must appear together.
    Exec("update dbo.ContractOutTariffType set usageDiscount = 12.5, packageDiscount = 2.25, channelManagementFeeDiscount = 1 where ID = 1");
    // The line's own tariff type is 50 and the contract's is 40, so a mix-up of supplier and
    // customer side would show.
    Exec("insert into dbo.LineTariffType (LineID, TariffTypeID, ActiveDate) values (1, 50, '2024-01-01')");
    Exec("insert into dbo.Inventory (InventoryID, SerialNo, LineID, CurrentCustID, WrittenOffDate) values "
         "(90, '8927000001', 1, 100, null), (91, '8927000002', 1, 100, '2024-02-01')");
    Exec("insert into dbo.MtnTempTrigger (LineID, tempTriggerNo) values (1, '0820000001')");
    Exec("insert into dbo.Calls (InServiceID, LineID, CallDateTime, RateStatus) values (1, 1, '2024-06-12 09:00:00', 1), "
         "(1, 1, '2024-06-10 08:30:00', 1), (1, 2, '2024-06-14 08:00:00', 1)");
    // Contract 10 has a single lease, so exactly one row is expected however many tables are
    // joined to it.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewLineAllocations @contractId = 10"),
                   {QStringLiteral("GroupingDesc"), QStringLiteral("MasterTariffDesc"), QStringLiteral("UsageDiscount"),
                    QStringLiteral("PackageDiscount"), QStringLiteral("channelManagementFeeDiscount"), QStringLiteral("SimInventoryID"),
                    QStringLiteral("SimSerialNo"), QStringLiteral("SimLocationCustID"), QStringLiteral("InTariffTypeId"),
                    QStringLiteral("OfficeStockCustID"), QStringLiteral("OfficeStockAcct"), QStringLiteral("SupplierTariffDesc"),
                    QStringLiteral("TempTriggerNo"), QStringLiteral("LastCDRDate")},
                   {QStringLiteral("LastCDRDate")}),
              QStringList({"Head office|Business|12.5|2.25|1|90|8927000001|100|50|200|Bolt|Supplier|0820000001|2024/06/12 09:00:00"}));
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewLineAllocations @contractId = 20"),
                   {QStringLiteral("GroupingDesc"), QStringLiteral("SimInventoryID"), QStringLiteral("InTariffTypeId"),
                    QStringLiteral("OfficeStockCustID")}),
              QStringList({"-|-|-|-", "-|-|-|-"}));
}

} // namespace
