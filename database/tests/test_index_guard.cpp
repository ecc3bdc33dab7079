// The index guard: every registered procedure, called for one key, reads the
// tables that grow with the customers through an index. Every such table gets
// a few thousand rows; a statement that steps through one of them from end to
// end (or builds an automatic index for a join) to answer for one key fails
// the test with its text. A procedure without a key argument lists a table:
// one pass over it is its answer, a pass per row is a fault.
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int Rows = 3000;
// More steps than any key's rows could take, fewer than one pass over a table.
constexpr int MostStepsOfALookUp = Rows / 3;
// A list joins a few tables, each read once at most.
constexpr int PassesOfAList = 4;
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
            if (type == QLatin1String("TINYINT"))
                values << QStringLiteral("i % 255");   // as much as the type holds
            else if (type.contains(QLatin1String("INT")))
                values << (key ? QStringLiteral("i") : QStringLiteral("i % 1000 + 1"));
            else if (type.contains(QLatin1String("BIT")))
                values << QStringLiteral("i % 2");
            else if (type.contains(QLatin1String("DATE")))
                values << QStringLiteral("'2024-01-01 00:00:00.000'");
            else if (type.startsWith(QLatin1String("DEC")))
                values << QStringLiteral("i % 1000");
            else if (type.contains(QLatin1String("MONEY")) || type.contains(QLatin1String("FLOAT"))
                     || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DEC")) || type.contains(QLatin1String("NUM")))
                values << QStringLiteral("i");
            else if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BINARY")) || type.contains(QLatin1String("IMAGE")))
                values << QStringLiteral("null");
            else if (const auto sized = QRegularExpression(QStringLiteral(R"(CHAR\s*\(\s*(\d+)\s*\))")).match(type); sized.hasMatch())
                values << QStringLiteral("substr('Row ' || i, -%1)").arg(sized.captured(1));   // its last characters fit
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

    static bool IsText(db::FieldType t)
    {
        return t == db::FieldType::String || t == db::FieldType::WideString || t == db::FieldType::Memo
               || t == db::FieldType::WideMemo;
    }
    static bool IsKey(const dbengine::ProcParam& p)
    {
        return p.Direction != db::ParamDirection::Output
               && (p.Type == db::FieldType::Integer || p.Type == db::FieldType::LargeInt
                   || (IsText(p.Type) && p.Name.endsWith(QLatin1String("List"), Qt::CaseInsensitive)));
    }
    static bool TakesAKey(const dbengine::ProcedureDef& def)
    {
        return std::any_of(def.Params.begin(), def.Params.end(), IsKey);
    }

    // The call of a procedure with every whole-number argument and every ID
    // list the key (the optional ones too: they are the filters a window
    // passes) and the others their defaults (or a plain value where they have
    // none).
    static QString CallOf(const dbengine::ProcedureDef& def)
    {
        QStringList args;
        for (const dbengine::ProcParam& p : def.Params) {
            if (p.Direction == db::ParamDirection::Output || (p.HasDefault && !IsKey(p)))
                continue;
            QString v;
            switch (p.Type) {
            case db::FieldType::Integer:
            case db::FieldType::LargeInt: v = QString::number(Key); break;
            case db::FieldType::Boolean: v = QStringLiteral("0"); break;
            case db::FieldType::DateTime: v = QStringLiteral("'2024-06-01'"); break;
            case db::FieldType::Float:
            case db::FieldType::Currency: v = QStringLiteral("0"); break;
            default: v = IsKey(p) ? QStringLiteral("'%1'").arg(Key) : QStringLiteral("''"); break;
            }
            args << p.Name + QStringLiteral(" = ") + v;
        }
        return QStringLiteral("exec dbo.") + def.Name + QLatin1Char(' ') + args.join(QStringLiteral(", "));
    }
};

// Procedures whose answer for the key is a pass over a table, each with the reason.
const QHash<QString, QString>& ScansByDesign()
{
    static const QHash<QString, QString> reasons{
        {QStringLiteral("spviewcrestovaroyaltyreport"), QStringLiteral("the report reads every partner lease")},
        {QStringLiteral("spviewcrestovasalesreport"), QStringLiteral("the report reads every partner lease")},
        {QStringLiteral("spviewdetailedsalesreport"), QStringLiteral("the report reads every contract's activation and disconnection")},
        {QStringLiteral("spviewoperationsreport"), QStringLiteral("the report counts every lease of the month")},
        {QStringLiteral("spviewusagetrackingforconsoleexpanded"), QStringLiteral("the console totals every tracked customer's calls")},
        {QStringLiteral("sptrydeletesubindustry"), QStringLiteral("a rare clean-up counts the customers once")},
    };
    return reasons;
}

// Statements no index can serve: their procedures are to be written anew.
const QHash<QString, QString>& ScansToMend()
{
    static const QHash<QString, QString> mends{
        {QStringLiteral("spviewcontacts"), QStringLiteral("join the latest log-on per person, not a grouping of the whole log")},
        {QStringLiteral("spviewcustomersforcusttype"), QStringLiteral("join the type's links, not an exists per customer")},
        {QStringLiteral("spviewqueuedloerocinvoices"), QStringLiteral("filter by the customer only when one is given, not \"(? is null or q.CustID = ?)\"")},
    };
    return mends;
}

// The customer form, the contract form, the workbench's tabs of one customer
// and the billing presentation, as they load a stored record: these answer
// the plain arguments without a refusal.
const QStringList& MainRoads()
{
    static const QStringList names{
        "spGetCustomer", "spGetCustomerNote", "spGetBpAgreementDates", "spViewCustomerCustTypes",
        "spViewCustServices", "spGetEmailContactsForCustomer", "spViewMasterCustAccountRelationship",
        "spViewSlaveCustAccountRelationship", "spGetContactsForCustRole", "spViewCustOutServiceCharges",
        "spViewCustPrepayments", "spViewComparativeTariffTypesCust", "spGetContract",
        "spViewContractTariffTypes", "spViewContractTariffTypesVAS", "spViewCottCdrComm",
        "spViewContractCharges", "spViewContractActiveLeaseCounts", "spViewContractLeases",
        "spViewLineAllocations", "spViewInventoryAllocations", "spViewThresholdAlertsForLineAllocation",
        "spGetRetentionContactList", "spGetCustTariffTypeMaxDiscount", "spGetCdrExtensionData",
        "spViewGroupingsForBillingPresentation", "spViewContractsForBillingPresentation",
    };
    return names;
}

TEST_F(IndexGuardTest, EveryProcedureLooksUpByKeyThroughAnIndex)
{
    struct Scan {
        QString Procedure, Sql;
        int Steps, AutoIndex;
    };
    std::vector<Scan> scans;
    QString current;
    bool keyed = false;
    dbengine::SetScanObserver([&](const QString& sql, int steps, int autoIndex) {
        if (autoIndex > 0 || steps > (keyed ? MostStepsOfALookUp : PassesOfAList * Rows))
            scans.push_back({current, sql, steps, autoIndex});
    });
    // The key's person acts, holding every right, so that each procedure goes past its check.
    constexpr int EveryRight = 0;
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = OFF"));
    Db().ExecSQL(QStringLiteral("insert or ignore into dbo.GroupContactControlContact (GroupID, ContactID) values (%1, %1)").arg(Key));
    Db().ExecSQL(QStringLiteral("insert or ignore into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (%1, %2)")
                     .arg(Key)
                     .arg(EveryRight));
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    const QString acting = QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = %1").arg(Key);
    const QStringList names = dbengine::ProcedureNames();
    ASSERT_GT(names.size(), 500);
    for (const QString& road : MainRoads())
        EXPECT_TRUE(names.contains(road)) << road.toStdString() << " is not registered";
    for (const QString& name : names) {
        const dbengine::ProcedureDef* def = dbengine::FindProcedure(name);
        ASSERT_NE(def, nullptr) << name.toStdString();
        if (ScansByDesign().contains(name.toLower()) || ScansToMend().contains(name.toLower()))
            continue;
        current = name;
        keyed = TakesAKey(*def);
        Db().ExecSQL(acting);
        // Each call sees the same rows: what it writes is undone.
        Db().StartTransaction();
        const QString call = CallOf(*def);
        try {
            Db().ExecSQL(call);
        } catch (const db::EDatabaseError& e) {
            // Elsewhere a refusal of these plain arguments is the procedure's
            // own rule; what it read before refusing still counts.
            if (MainRoads().contains(name))
                ADD_FAILURE() << call.toStdString() << ": " << e.First().Message.toStdString();
        }
        if (Db().InTransaction())
            Db().Rollback();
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
