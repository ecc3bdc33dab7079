// The report types a fresh database offers a customer and a customer group,
// and whether a customer's itemised bill of a service is comparative.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include <QStringList>

namespace {

// Seeds two customers with three contracts, then checks two kinds of stored procedure answer
// against them: a list of report types joined into one string, and a yes or no for a customer and
// a service. Types reads the rows of a result set, while Comparative reads an output parameter
// after execution. The first test inserts groups and then a service restriction between its
// checks, so the order of its steps matters.
class CustReportListsProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (40, 'Acme', 'AC400'), (41, 'Other', 'OT410')");
        // The three contracts carry a tariff type of 12, of null and of 0. Service 70 occurs under
        // both customers, so an answer for it has to depend on the customer too.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ComparativeTariffTypeID) values "
             "(1, 40, 70, 12), (2, 40, 71, null), (3, 41, 70, 0)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // "ID:Description" per row.
    QString Types(const QString& Sql, int ID)
    {
        db::Query q(&Db());
        q.SetSQL(Sql);
        // Binding by position lets one helper serve both statements, whose parameters are named
        // differently.
        q.Params()[0].SetValue(ID);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << QString::number(q.FieldByName(QStringLiteral("CustReportTypeID")).AsInteger()) + QLatin1Char(':') + q.FieldByName(QStringLiteral("Description")).AsString();
        return rows.join(QLatin1Char(','));
    }
    // Variants rather than integers, so that a case can pass null for either argument.
    QVariant Comparative(const QVariant& CustID, const QVariant& ServiceID)
    {
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QStringLiteral("dbo.spIsItemisedBillComparative"));
        sp.Prepare();
        sp.ParamByName(QStringLiteral("@CustID")).SetValue(CustID);
        sp.ParamByName(QStringLiteral("@ServiceID")).SetValue(ServiceID);
        sp.ExecProc();
        return sp.ParamByName(QStringLiteral("@Result")).Value();
    }
};

const QString AllTypes = QStringLiteral("1:Invoice,2:Itemised Bill,3:Statement,5:Route Usage Summary,8:Savings Analysis,"
                                        "9:Billing Analysis,10:Top Calls,11:Call Profiling Durations,13:Customer Daily Usage");

TEST_F(CustReportListsProcTest, EveryCustomerAndGroupGetsTheSeededTypesAndServiceTypesNeedAContract)
{
    const QString forCust = QStringLiteral("exec dbo.spGetCustReportTypesForCust @CustID = :c");
    const QString forGroup = QStringLiteral("exec dbo.spGetCustReportTypesForCustGroup @CustGroupID = :g");
    Exec("insert into dbo.CustGroup (ID, Description) values (60, 'Both'), (61, 'Others')");
    Exec("insert into dbo.CustCustGroup (CustGroupID, CustID) values (60, 40), (60, 41), (61, 41)");
    EXPECT_EQ(Types(forCust, 40), AllTypes);
    EXPECT_EQ(Types(forGroup, 60), AllTypes);
    // The daily usage goes only to customers with a contract on service 71.
    Exec("insert into dbo.CustReportService (CustReportTypeID, OUTServiceID) values (13, 71)");
    // The leading comma can go with the entry because type 13 is the last one. The removal edits
    // in place, hence the copy of the constant.
    const QString withoutDaily = QString(AllTypes).remove(QStringLiteral(",13:Customer Daily Usage"));
    EXPECT_EQ(Types(forCust, 40), AllTypes);
    EXPECT_EQ(Types(forCust, 41), withoutDaily);
    EXPECT_EQ(Types(forGroup, 60), AllTypes);
    // Group 61 holds only customer 41, who has no contract on service 71. Group 60 keeps the type
    // because one member, customer 40, has such a contract.
    EXPECT_EQ(Types(forGroup, 61), withoutDaily);
}

TEST_F(CustReportListsProcTest, ABillIsComparativeWhenAContractOnTheServiceHasAComparativeTariffType)
{
    const struct {
        QVariant Cust, Service;
        bool Result;
    } cases[] = {{40, 70, true}, {40, 71, false}, {41, 70, false}, {40, 99, false}, {QVariant(), 70, false}, {40, QVariant(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cust.toString().toStdString() + "/" + c.Service.toString().toStdString());
        const QVariant r = Comparative(c.Cust, c.Service);
        // A null result would convert to false and pass the five false cases unnoticed, so it is
        // ruled out first.
        ASSERT_FALSE(r.isNull());
        EXPECT_EQ(r.toBool(), c.Result);
    }
}

} // namespace
