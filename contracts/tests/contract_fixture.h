#pragma once
// A fresh database with what contracts stand on: a customer, service groups
// (plain, cellular, SMS gateway), outbound services of each allocate type,
// tariff types, lines; the server clock fixed; the domain classes a contract
// loads registered; inventory stood in by fakes that record their calls; and
// a recorder of the procedures a save runs (optionally failing one of them).
#include "catalogue/un_CatalogueInit.h"
#include "contracts/contract/un_OrvoContract.h"
#include "contracts/un_ContractsInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Default.h"
#include "customers/un_CustomersInit.h"
#include "dbengine/EngineApi.h"
#include "inventory/items/un_OrvoInventory.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "platform/rtl/DateTime.h"
#include "core/session/un_Global.h"
#include "testing/FreshDatabase.h"
#include "testing/ScopedFakeClasses.h"
#include "held_rights.h"
#include "period_helpers.h"

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace contracttest {

using periodtest::At;
using periodtest::NullDate;

constexpr int Customer = 501;
constexpr int OtherCustomer = 502;
constexpr int Grouping = 70;
constexpr int PlainService = 40;     // allocate type None
constexpr int CellService = 41;      // Line, cellular group 3
constexpr int HardwareService = 42;  // Hardware
constexpr int GatewayService = 43;   // Line, SMS-gateway group 6
constexpr int LineInService = 50;    // inbound
constexpr int Standard = 11;         // tariff type without maximum
constexpr int Capped = 12;           // tariff type with maximum 10

inline rtl::TDateTime Now() { return At(2024, 6, 15, 10, 0, 0); }

// Every inventory call, in order, as text.
inline QStringList& InventoryCalls()
{
    static QStringList calls;
    return calls;
}

// The real item and transaction with their database steps replaced by a
// record of what they were asked to do.
class FakeInventory : public TOrvoInventory {
public:
    void Load(int ID) override
    {
        SetID(ID);
        InventoryCalls() << QStringLiteral("item %1 load").arg(ID);
    }
    void Save() override { InventoryCalls() << QStringLiteral("item %1 to grouping %2").arg(GetID()).arg(GetEntityID()); }
};

class FakeInventoryTran : public TOrvoInventoryTran {
public:
    void Save() override
    {
        for (const auto& entry : GetEntries()) {
            InventoryCalls() << QStringLiteral("move item %1 from %2 to %3 grouping %4 reason %5%6")
                                    .arg(entry->GetInventoryID()).arg(GetSrcCustID()).arg(GetDestCustID())
                                    .arg(entry->getDestGroupingID()).arg(entry->getReasonID())
                                    .arg(entry->getInTransit() ? QStringLiteral(" in transit") : QString());
        }
    }
};

// Wraps the named procedures: each call is recorded by name; the one named
// in FailOn raises after running.
class ProcRecorder {
public:
    explicit ProcRecorder(const QStringList& Names)
    {
        for (const QString& name : Names) {
            const dbengine::ProcedureDef* found = dbengine::FindProcedure(name);
            if (!found)
                continue;
            dbengine::ProcedureDef original = *found;
            FOriginals.push_back(original);
            dbengine::ProcedureDef wrapped = original;
            const QString shortName = QString(name).remove(QStringLiteral("dbo."));
            wrapped.Body = [this, body = original.Body, shortName](dbengine::ProcContext& c) {
                Calls << shortName;
                body(c);
                if (shortName == FailOn)
                    c.RaiseError(QStringLiteral("Injected failure in %1.").arg(shortName));
            };
            dbengine::RegisterProcedure(wrapped);
        }
    }
    ~ProcRecorder()
    {
        for (const auto& def : FOriginals)
            dbengine::RegisterProcedure(def);
    }
    QStringList Calls;
    QString FailOn;

private:
    std::vector<dbengine::ProcedureDef> FOriginals;
};

// Each call of the wrapped procedures as "name @param=value ..." in the
// order the parameters are named here.
class ArgRecorder {
public:
    ArgRecorder(const QString& Name, const QStringList& Params)
    {
        const dbengine::ProcedureDef* found = dbengine::FindProcedure(Name);
        if (!found) {
            ADD_FAILURE() << "no procedure " << Name.toStdString();
            return;
        }
        FOriginal = *found;
        dbengine::ProcedureDef wrapped = FOriginal;
        wrapped.Body = [this, body = FOriginal.Body, Params, shortName = QString(Name).remove(QStringLiteral("dbo."))](
                           dbengine::ProcContext& c) {
            QStringList parts{shortName};
            for (const QString& p : Params)
                parts << p + QLatin1Char('=') +
                             (c.IsNull(p)               ? QStringLiteral("NULL")
                              : p.endsWith(QLatin1String("DT")) || c.Arg(p).metaType() == QMetaType::fromType<rtl::TDateTime>()
                                  ? rtl::ToQDate(c.ArgDate(p)).toString(Qt::ISODate)
                                                               : c.Arg(p).toString());
            Calls << parts.join(QLatin1Char(' '));
            body(c);
        };
        dbengine::RegisterProcedure(wrapped);
    }
    ~ArgRecorder() { dbengine::RegisterProcedure(FOriginal); }
    QStringList Calls;

private:
    dbengine::ProcedureDef FOriginal;
};

class ContractDbTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterCatalogueDomainClasses();
        RegisterCustomersDomainClasses();
        RegisterContractsDomainClasses();
    }
    void SetUp() override
    {
        // The session's connection is made with the session, on first asking, and
        // takes the session name from the test's connection: it is made first.
        OrvoGlobals().DBOrvo();
        OrvoDbTest::SetUp();
        FFakes = std::make_unique<orvotest::ScopedFakeClasses>(std::vector<TOrvoInterfaceImplementationMapItem>{
            {OrvoClassOf<FakeInventory>(), IOrvoInventory::IID}, {OrvoClassOf<FakeInventoryTran>(), IOrvoInventoryTran::IID}});
        // A memory database cannot open another connection while a save holds
        // its write lock: the inventory's pooled connection is opened up front.
        TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
        TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTran>();
        InventoryCalls().clear();
        TOrvoDefaults::SetServerClock(Now);
        dbengine::SetServerClock(Now);
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (501, 'Acme Traders', 'AC001'), (502, 'Other', 'OT002')");
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'SIMs', 1), (2, 'Plain', 0), "
             "(3, 'Cellular', 0), (6, 'SMS gateway', 0)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, AllocateType) values "
             "(40, 'Support', 2, 0), (41, 'Cell plan', 3, 1), (42, 'Router lease', 2, 2), (43, 'Bulk SMS', 6, 1), (50, 'SIM line', 1, 0)");
        Exec("insert into dbo.TariffType (tariffTypeID, description) values (11, 'Standard')");
        Exec("insert into dbo.TariffType (tariffTypeID, description, MaximumDiscount) values (12, 'Capped', 10)");
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo, TriggerNo, NormalisedTriggerNo) values "
             "(7, 50, '0821110001', null, null), (8, 50, '0821110002', null, null), (9, 50, '0821110003', '0215550009', '0215550009')");
        contractstest::ActAsContractsUser(Db());
    }
    void TearDown() override
    {
        TOrvoDefaults::SetServerClock({});
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
        FFakes.reset();
    }
private:
    std::unique_ptr<orvotest::ScopedFakeClasses> FFakes;

public:
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    int Count(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)).toInt(); }

    // A contract that passes validation: grouping, signed 2024/01/01, no leases yet.
    static std::shared_ptr<TOrvoContract> NewContract(int OutServiceID)
    {
        auto contract = std::make_shared<TOrvoContract>();
        contract->SetCustomerID(Customer);
        contract->SetEntityID(Grouping);
        contract->SetOutServiceID(OutServiceID);
        contract->SetSignedDate(At(2024, 1, 1));
        contract->SetSalesDate(At(2024, 1, 1));
        return contract;
    }
    static TOrvoContractLease* AddLease(IOrvoContract& Contract, rtl::TDateTime Active, std::optional<rtl::TDateTime> Discon = {})
    {
        auto* lease = static_cast<TOrvoContractLease*>(Contract.GetContractLeases()->Add());
        lease->SetID(-1);
        lease->SetActiveDate(Active);
        lease->SetDisconDate(NullDate(Discon));
        return lease;
    }
    static IOrvoContractTariffTypeItemPtr AddPeriod(IOrvoContract& Contract, int TariffTypeID, rtl::TDateTime Active)
    {
        auto period = std::make_shared<TOrvoContractTariffTypeItem>();
        period->SetContractOutTariffTypeId(-1);
        period->SetTariffTypeID(TariffTypeID);
        period->SetActiveDate(Active);
        Contract.GetContractTariffTypes()->Add(period);
        return period;
    }
};

} // namespace contracttest
