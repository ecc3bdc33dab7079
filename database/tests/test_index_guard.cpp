// The index guard: the get and list procedures that open a customer, a contract
// and their billing presentation read the tables that grow with the customers
// through an index. Every such table gets a few thousand rows; a statement that
// steps through one of them from end to end (or builds an automatic index for
// a join) to answer for one key fails the test with its text.
#include "testing/FreshDatabase.h"
#include "database/engine/EngineApi.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

constexpr int Rows = 3000;
// More steps than any key's rows could take, fewer than one pass over a table.
constexpr int MostStepsOfALookUp = Rows / 3;
constexpr int Key = 7;

// Tables whose rows come with customers, persons, contracts and their leases.
bool GrowsWithCustomers(const QString& table, const QStringList& columns)
{
    static const QStringList owners{QStringLiteral("custid"), QStringLiteral("contractid"), QStringLiteral("contactid"),
                                    QStringLiteral("lineallocationid"), QStringLiteral("groupingid"), QStringLiteral("cottid")};
    if (table.compare(QLatin1String("Customer"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("CustContact"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& c : columns)
        if (owners.contains(c.toLower()))
            return true;
    return false;
}

class IndexGuardTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        auto tables = Open(QStringLiteral("select name from dbo.sqlite_master where type = 'table' and name not like 'sqlite%'"));
        QStringList names;
        for (tables->First(); !tables->Eof(); tables->Next())
            names << tables->Fields(0).AsString();
        // The rows stand for sizes, not for a story: no key needs its row.
        Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = OFF"));
        for (const QString& t : names)
            Fill(t);
        Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    void TearDown() override
    {
        dbengine::SetScanObserver({});
        OrvoDbTest::TearDown();
    }

    // Rows numbered 1..Rows: key columns take the row number, the other whole
    // numbers cycle over the first thousand keys, so each key has a few rows.
    void Fill(const QString& table)
    {
        auto info = Open(QStringLiteral("select name, type, pk from pragma_table_info('%1', 'dbo')").arg(table));
        QStringList columns, values;
        for (info->First(); !info->Eof(); info->Next()) {
            const QString name = info->Fields(0).AsString();
            const QString type = info->Fields(1).AsString().toUpper();
            const bool key = info->Fields(2).AsInteger() > 0;
            columns << name;
            if (type.contains(QLatin1String("INT")))
                values << (key ? QStringLiteral("i") : QStringLiteral("i % 1000 + 1"));
            else if (type.contains(QLatin1String("BIT")))
                values << QStringLiteral("i % 2");
            else if (type.contains(QLatin1String("DATE")))
                values << QStringLiteral("'2024-01-01 00:00:00.000'");
            else if (type.contains(QLatin1String("MONEY")) || type.contains(QLatin1String("FLOAT"))
                     || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DEC")) || type.contains(QLatin1String("NUM")))
                values << QStringLiteral("i");
            else if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BINARY")) || type.contains(QLatin1String("IMAGE")))
                values << QStringLiteral("null");
            else
                values << QStringLiteral("'Row ' || i");
        }
        if (!GrowsWithCustomers(table, columns))
            return;
        Db().ExecSQL(QStringLiteral("delete from dbo.[%1]").arg(table));
        Db().ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT OR IGNORE INTO dbo.[%2] (%3) SELECT %4 FROM n")
                         .arg(Rows)
                         .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    }

    // The call of a procedure with every whole-number argument the key (the
    // optional ones too: they are the filters a window passes) and the others
    // their defaults (or a plain value where they have none).
    static QString CallOf(const QString& procedure)
    {
        const dbengine::ProcedureDef* def = dbengine::FindProcedure(procedure);
        if (!def)
            return {};
        QStringList args;
        for (const dbengine::ProcParam& p : def->Params) {
            const bool whole = p.Type == db::FieldType::Integer || p.Type == db::FieldType::LargeInt;
            if (p.Direction == db::ParamDirection::Output || (p.HasDefault && !whole))
                continue;
            QString v;
            switch (p.Type) {
            case db::FieldType::Integer:
            case db::FieldType::LargeInt: v = QString::number(Key); break;
            case db::FieldType::Boolean: v = QStringLiteral("0"); break;
            case db::FieldType::DateTime: v = QStringLiteral("'2024-06-01'"); break;
            case db::FieldType::Float:
            case db::FieldType::Currency: v = QStringLiteral("0"); break;
            default: v = QStringLiteral("''"); break;
            }
            args << p.Name + QStringLiteral(" = ") + v;
        }
        return QStringLiteral("exec ") + procedure + QLatin1Char(' ') + args.join(QStringLiteral(", "));
    }
};

TEST_F(IndexGuardTest, TheMainRoadsLookUpsByKeyReadThroughAnIndex)
{
    // The customer form, the contract form, the workbench's tabs of one customer
    // and the billing presentation, as they load a stored record.
    const QStringList procedures{
        "dbo.spGetCustomer", "dbo.spGetCustomerNote", "dbo.spGetBpAgreementDates", "dbo.spViewCustomerCustTypes",
        "dbo.spViewCustServices", "dbo.spGetEmailContactsForCustomer", "dbo.spViewMasterCustAccountRelationship",
        "dbo.spViewSlaveCustAccountRelationship", "dbo.spGetContactsForCustRole", "dbo.spViewCustOutServiceCharges",
        "dbo.spViewCustPrepayments", "dbo.spViewComparativeTariffTypesCust", "dbo.spGetContract",
        "dbo.spViewContractTariffTypes", "dbo.spViewContractTariffTypesVAS", "dbo.spViewCottCdrComm",
        "dbo.spViewContractCharges", "dbo.spViewContractActiveLeaseCounts", "dbo.spViewContractLeases",
        "dbo.spViewLineAllocations", "dbo.spViewInventoryAllocations", "dbo.spViewThresholdAlertsForLineAllocation",
        "dbo.spGetRetentionContactList", "dbo.spGetCustTariffTypeMaxDiscount", "dbo.spGetCdrExtensionData",
        "dbo.spViewGroupingsForBillingPresentation", "dbo.spViewContractsForBillingPresentation",
    };
    struct Scan {
        QString Procedure, Sql;
        int Steps, AutoIndex;
    };
    std::vector<Scan> scans;
    QString current;
    dbengine::SetScanObserver([&](const QString& sql, int steps, int autoIndex) {
        if (steps > MostStepsOfALookUp || autoIndex > 0)
            scans.push_back({current, sql, steps, autoIndex});
    });
    for (const QString& p : procedures) {
        current = p;
        const QString call = CallOf(p);
        ASSERT_FALSE(call.isEmpty()) << p.toStdString() << " is not registered";
        try {
            Db().ExecSQL(call);
        } catch (const db::EDatabaseError& e) {
            ADD_FAILURE() << call.toStdString() << ": " << e.First().Message.toStdString();
        }
    }
    dbengine::SetScanObserver({});
    for (const Scan& s : scans)
        ADD_FAILURE() << s.Procedure.toStdString() << " scans (" << s.Steps << " full-scan steps, " << s.AutoIndex
                      << " automatic index rows): " << s.Sql.toStdString();
}

// The guard itself: a look-up on a column without an index is reported, the
// same look-up through the primary key is not.
TEST_F(IndexGuardTest, ReportsAStatementThatScansATable)
{
    int reported = 0;
    dbengine::SetScanObserver([&](const QString&, int steps, int) { reported += steps; });
    Open(QStringLiteral("select * from dbo.Contract where ContractID = 7"));
    EXPECT_EQ(reported, 0);
    Open(QStringLiteral("select * from dbo.Contract where DealSheetID = 7"));
    EXPECT_GE(reported, Rows - 1);
}

} // namespace
