#pragma once
// The billing documents' test base, and a customer's calls for the itemised bills. The letterhead's company (31,
// currency "ZAR"), office and customers 34 ("Acme Mining", ACM001) and 35
// come from the customer report fixture; here: the outbound service 5100
// "Cellular", billing runs 7 ("November 2026") and 9 ("*Nov 2026*"), customer
// 36 ("Beta Ltd", BET002) and the group 60 ("Mining Group") of 34 and 36,
// groupings "Sales" and "Admin" and four lines with their allocations:
//
//   lease 501  0821110001       "Boss"    Sales   voice (one free, one with no comparison cost), data
//   lease 502  0821110002 PABX            none    voice at four decimals
//   lease 503  0821110003                 Admin   SMS (one free, one of 90 s)
//   lease 504  0831110004                 Beta's line, one call
//
// with a call of another run, an unrated one and one on another service that
// no bill shows.
#include "reporting/tests/CustomerReportFixture.h"
#include "billing/un_BillingInit.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/DateTime.h"
#include <QDir>
#include <QFileInfo>

namespace ibtest {

inline constexpr int Service = 5100;
inline constexpr int November = 7;
inline constexpr int StarredRun = 9;
inline constexpr int Group = 60;
inline constexpr int Acme = 34;

// Golden files sit beside the tests.
inline QString GoldenPath(const QString& Name) { return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/golden/") + Name; }

// What the billing documents' tests share: the billing domain classes, the
// server's clock at 2026/12/16 09:00, the letterhead's currency "ZAR", and
// the text outputs written and compared with their golden files.
class BillingDocumentTest : public rpttest::CustomerReportTest {
protected:
    static void SetUpTestSuite()
    {
        rpttest::CustomerReportTest::SetUpTestSuite();
        RegisterBillingDomainClasses();
    }
    void SetUp() override
    {
        rpttest::CustomerReportTest::SetUp();
        // The bills' 12- and 24-month stores and the statement's ageing count back from this day.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2026, 12, 16, 9, 0, 0, 0); });
        Exec("update dbo.Country set currencyCode = 'ZAR' where countryID = 77");
    }
    void TearDown() override
    {
        dbengine::SetServerClock({});
        rpttest::CustomerReportTest::TearDown();
    }
    void Exec(const QString& Sql) { Db().ExecSQL(Sql); }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromLatin1(Sql)); }
    static QByteArray Golden(const QString& Name) { return rpttest::ReadAll(GoldenPath(Name)); }
    // Writes the output in that format; its bytes. With ORVO_WRITE_GOLDEN set, the golden file is written first.
    template <class T> QByteArray Output(T& Report, TOrvoReportFileFormat Format, const QString& GoldenName = {})
    {
        return rpttest::PrintToFile(Report, Format, GoldenName.isEmpty() ? QString() : GoldenPath(GoldenName));
    }
};

class ItemisedBillTest : public BillingDocumentTest {
protected:
    void SetUp() override
    {
        BillingDocumentTest::SetUp();
        Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (5100, 'Cellular', 9002, 31, 1), "
             "(5200, 'Fixed', 9002, 31, 1)");
        // The lines are the network's: an inbound service linked to the cellular one.
        Exec("insert or ignore into dbo.GroupService (GroupID, description, inbound) values (9001, 'Supplier lines', 1)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (5101, 'Cellular supply', 9001, 31, 1)");
        Exec("insert into dbo.LinkService (INServiceID, OUTServiceID) values (5101, 5100)");
        Exec("insert into dbo.AccountCode (accID, description, shortDesc) values (7, 'November 2026', '2026/11'), "
             "(8, 'October 2026', '2026/10'), (9, '*Nov 2026*', '2026/11')");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CountryID) values "
             "(36, 'Beta Ltd', 'BET002', 31, 32, 77)");
        Exec("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID) values (60, 'Mining Group', 31, 32)");
        Exec("insert into dbo.CustCustGroup (CustGroupID, CustID) values (60, 34), (60, 36)");
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (71, 34, 'Sales'), (72, 34, 'Admin')");
        Exec("insert into dbo.Location (LocID, Location) values (81, 'Johannesburg'), (82, 'Cape Town')");
        const struct {
            int Lease, Line;
            const char* LineNo;
            int Cust;
            const char* Entity;
            const char* Descr;
        } lines[] = {{501, 601, "0821110001", 34, "71", "Boss"},
                     {502, 602, "0821110002 PABX", 34, "null", ""},
                     {503, 603, "0821110003", 34, "72", ""},
                     {504, 604, "0831110004", 36, "null", ""}};
        for (const auto& l : lines) {
            Exec(QStringLiteral("insert into dbo.Line (LineID, ServiceID, LineNo) values (%1, 5101, '%2')").arg(l.Line).arg(QString::fromLatin1(l.LineNo)));
            Exec(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate) values "
                                "(%1, %2, 5100, %3, '2026-01-01T00:00:00.000')")
                     .arg(l.Lease + 1000)
                     .arg(l.Cust)
                     .arg(QString::fromLatin1(l.Entity)));
            Exec(QStringLiteral("insert into dbo.ContractLease (Id, ContractID, ActiveDate, Description, LineID) values "
                                "(%1, %2, '2026-01-01T00:00:00.000', '%3', %4)")
                     .arg(l.Lease)
                     .arg(l.Lease + 1000)
                     .arg(QString::fromLatin1(l.Descr))
                     .arg(l.Line));
        }
        // line, time, to, location, duration (s), kB, SMS parts, cost, comparison cost, run, state
        Call(601, "2026-11-03T08:05:09", "0115550001", 81, 95, 0, 0, 1.25, 1.50);
        Call(601, "2026-11-04T14:30:00", "0215550002", 82, 3725, 0, 0, 30.00, 0);
        Call(601, "2026-11-04T18:00:00", "0115550003", 81, 120, 0, 0, 0, 0.80);
        Call(601, "2026-11-05T00:10:00", "internet", 0, 0, 2048, 0, 3.00, 4.00);
        Call(601, "2026-11-06T23:59:59", "internet", 0, 0, 512, 0, 1.00, 1.20);
        Call(602, "2026-11-07T09:15:00", "0115550004", 81, 61, 0, 0, 0.6543, 0.70);
        Call(603, "2026-11-08T10:00:00", "0825550005", 0, 120, 0, 2, 0.50, 0.60);
        Call(603, "2026-11-08T10:05:00", "0825550006", 0, 60, 0, 1, 0, 0.30);
        Call(603, "2026-11-09T11:00:00", "0825550007", 0, 90, 0, 2, 0.75, 0.60);
        Call(604, "2026-11-10T12:00:00", "0115550008", 82, 30, 0, 0, 0.40, 0.50);
        // Shown by no bill: another run, an unrated call.
        Call(601, "2026-10-20T12:00:00", "0115550009", 81, 30, 0, 0, 9.99, 9.99, 8);
        Call(601, "2026-11-20T12:00:00", "0115550010", 81, 30, 0, 0, 8.88, 8.88, 7, 3);
    }
    void Call(int Line, const char* At, const char* To, int Loc, int Duration, double KiloBytes, double SmsParts, double Cost,
              double Comparison, int Run = November, int State = 1)
    {
        const int custID = Line == 604 ? 36 : 34;
        const QString lineNo = Db().ExecSQLScalar(QStringLiteral("select LineNo from dbo.Line where LineID = :l"), {Line}).toString();
        Db().ExecSQL(QStringLiteral("insert into dbo.Calls (InServiceID, CompanyID, OfficeID, LineID, CustID, AccID, LineNo, CallFrom, "
                                    "CallTo, CallDateTime, ReceivedDate, LocID, Duration, Minutes, KiloBytes, SmsParts, CustomerCost, "
                                    "ComparisonCost, RateStatus) values (900, 31, 32, :line, :cust, :run, :lineno, :from, :to, :at, :at2, "
                                    ":loc, :dur, :min, :kb, :sms, :cost, :cmp, :state)"),
                     {Line, custID, Run, lineNo, QStringLiteral("x%1").arg(Line), QString::fromLatin1(To), QString::fromLatin1(At) + ".000",
                      QString::fromLatin1(At) + ".000", Loc ? QVariant(Loc) : QVariant(), Duration, Duration / 60.0, KiloBytes, SmsParts,
                      Cost, Comparison, State});
    }
    // A layout for the November run of customer 34 (or the group), made ready to print.
    template <class T> std::unique_ptr<T> Bill(bool ForGroup = false)
    {
        std::unique_ptr<T> r(TfmBasic::Create<T>());
        r->SetPrintDestination(true);
        r->SetOption(TOrvoGenerationOption::goBillingPeriod);
        r->SetAccountCodeID(November);
        if (ForGroup)
            r->SetCustGroupID(Group);
        else
            r->SetCustomerID(Acme);
        r->SetServiceID(Service);
        r->ServiceName = QStringLiteral("Cellular");
        r->SetSilentExceptions(true);
        return r;
    }
};

} // namespace ibtest
