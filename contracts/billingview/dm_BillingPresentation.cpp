#include "dm_BillingPresentation.h"
#include "contracts/contract/dm_Contracts.h"
#include "contracts/contract/un_IOrvoContract.h"
#include "contracts/leases/un_ContractLease.h"
#include "contracts/periods/un_ContractTariffTypes.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "parties/groupings/dm_Entities.h"
#include "parties/groupings/un_Entities.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"

namespace BillingPresentationParam {
const QString CustID = QStringLiteral("CustID");
const QString ServiceID = QStringLiteral("ServiceID");
const QString ShowDisconnectedGroupings = QStringLiteral("ShowDisconnectedGroupings");
const QString GroupingID = QStringLiteral("groupingID");
const QString ActiveAndSignedOnly = QStringLiteral("activeAndSignedOnly");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString ContractID = QStringLiteral("ContractID");
} // namespace BillingPresentationParam

// Unity batches put several modules' file-local names side by side.
namespace BillingPresentationRows {

// Closes the query however the walk over its rows ends.
struct TClosing {
    db::Query& Query;
    ~TClosing() { Query.Close(); }
};

QString Text(const db::DataSet& Row, const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsString(); }
bool Flag(const db::DataSet& Row, const char* Name) { return dbproc::GetDBFieldAsBoolean(Row.FieldByName(QLatin1String(Name))); }
void Date(const db::DataSet& Row, const char* Name, const INullDateTimePtr& Into)
{
    dbproc::SetNullDateTimeFromDbField(Into, Row.FieldByName(QLatin1String(Name)));
}

} // namespace BillingPresentationRows


TdmBillingPresentation::TdmBillingPresentation()
{
    using namespace BillingPresentationParam;
    using db::FieldType;
    if (OrvoGlobals().HasDBOrvo())
        SetDatabaseConnection(&OrvoGlobals().DBOrvo().GetDatabaseConnection());
    qryViewGroupings = AddQuery(QStringLiteral("qryViewGroupings"),
                                QStringLiteral("exec dbo.spViewGroupingsForBillingPresentation @CustID = :CustID, @ServiceID = :ServiceID, "
                                               "@ShowDisconnectedGroupings = :ShowDisconnectedGroupings"),
                                {{CustID, FieldType::Integer}, {ServiceID, FieldType::Integer}, {ShowDisconnectedGroupings, FieldType::Boolean}});
    qryViewContracts = AddQuery(QStringLiteral("qryViewContracts"),
                                QStringLiteral("exec dbo.spViewContractsForBillingPresentation @groupingID = :groupingID, "
                                               "@activeAndSignedOnly = :activeAndSignedOnly, @OutServiceID = :OutServiceID"),
                                {{GroupingID, FieldType::Integer}, {ActiveAndSignedOnly, FieldType::Boolean}, {OutServiceID, FieldType::Integer}});
    qryViewCharges = AddQuery(QStringLiteral("qryViewCharges"),
                              QStringLiteral("EXEC dbo.spViewContractCharges @ContractID = :ContractID, @OutServiceID = :OutServiceID"),
                              {{ContractID, FieldType::Integer}, {OutServiceID, FieldType::Integer}});
}

void TdmBillingPresentation::LoadGroupings(int CustID, TServiceNode& Service, TGroupingNodeList& Groupings, bool ShowDisconnectedGroupings)
{
    using namespace BillingPresentationParam;
    db::Query& q = *qryViewGroupings;
    dbproc::SetDBIntParamValue(q.ParamByName(BillingPresentationParam::CustID), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(ServiceID), Service.GetServiceID());
    q.ParamByName(BillingPresentationParam::ShowDisconnectedGroupings).SetAsBoolean(ShowDisconnectedGroupings);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = Groupings.Add(new TGroupingNode);
        node->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ID"))));
        node->SetDescription(BillingPresentationRows::Text(q, "Description"));
        node->SetParent(&Service);
    }
}

void TdmBillingPresentation::LoadContracts(TGroupingNode& Grouping, bool ActiveAndSignedOnly, TContractNodeList& Contracts, int OutServiceID)
{
    using namespace BillingPresentationParam;
    db::Query& q = *qryViewContracts;
    q.ParamByName(GroupingID).SetAsInteger(Grouping.GetID());
    q.ParamByName(BillingPresentationParam::ActiveAndSignedOnly).SetAsBoolean(ActiveAndSignedOnly);
    // -1 goes as it is: any service.
    q.ParamByName(BillingPresentationParam::OutServiceID).SetAsInteger(OutServiceID);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = Contracts.Add(new TContractNode);
        node->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("contractID"))));
        node->SetOutServiceID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("OutServiceID"))));
        node->SetMasterTariffDescription(BillingPresentationRows::Text(q, "masterTariffDesc"));
        BillingPresentationRows::Date(q, "activeDate", node->GetActiveDate());
        BillingPresentationRows::Date(q, "disconDate", node->GetDisconDate());
        BillingPresentationRows::Date(q, "lastModified", node->GetLastModifiedDate());
        node->LastModifiedBy() = {BillingPresentationRows::Text(q, "firstName"), BillingPresentationRows::Text(q, "lastName")};
        node->SetIsClonable(BillingPresentationRows::Flag(q, "Clonable"));
        node->SetParent(&Grouping);
        LoadCharges(node->GetID(), node->GetCharges());
        node->SetIsFutureDisconnected(BillingPresentationRows::Flag(q, "IsFutureDisconnected"));
        node->SetAllowChangeService(BillingPresentationRows::Flag(q, "AllowChangeService"));
        node->SetAllowMoveContract(BillingPresentationRows::Flag(q, "AllowMoveContract"));
        BillingPresentationRows::Date(q, "FutureCancellationDate", node->GetFutureCancellationDate());
    }
}

void TdmBillingPresentation::LoadCharges(int ContractID, TOrvoChargeList& Charges)
{
    Charges.Clear();
    if (ContractID <= 0)
        return;
    db::Query& q = *qryViewCharges;
    q.ParamByName(BillingPresentationParam::ContractID).SetAsInteger(ContractID);
    q.ParamByName(BillingPresentationParam::OutServiceID).SetAsInteger(-1);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        if (!BillingPresentationRows::Flag(q, "Selected"))
            continue;
        auto* charge = static_cast<TOrvoCharge*>(Charges.Add());
        TdmContracts::ReadCharge(q, *charge);
        if (const db::Field* min = q.FindField(QStringLiteral("MinCharge")))
            charge->SetMinCharge(min->AsCurrency());
        if (const db::Field* max = q.FindField(QStringLiteral("MaxCharge")))
            charge->SetMaxCharge(max->AsCurrency());
    }
}

void TdmBillingPresentation::CloneContracts(IOrvoContract& Source, const QString& GroupingDescription, int NumberOfCopies,
                                            int FirstGroupingNumber)
{
    // Refused before anything is written rather than cut by the server.
    for (int i = 0; i < NumberOfCopies; ++i) {
        const QString name = GroupingDescription + QLatin1Char(' ') + QString::number(FirstGroupingNumber + i);
        if (name.size() > GroupingDescriptionSize)
            throw EOrvoException(QStringLiteral("The grouping description \"%1\" is longer than %2 characters")
                                     .arg(name).arg(GroupingDescriptionSize));
    }
    InTransaction([&] {
        for (int i = 0; i < NumberOfCopies; ++i) {
            TOrvoEntity grouping;
            grouping.SetCustID(Source.GetCustomerID());
            grouping.SetDescription(GroupingDescription + QLatin1Char(' ') + QString::number(FirstGroupingNumber + i));
            TdmEntities().InsertEntity(grouping);

            IOrvoContractPtr copy = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoContract>();
            copy->Load(Source.GetID());
            copy->SetID(-1);
            copy->SetEntityID(-1);
            copy->SetActiveDate(CreateNullDateTime());
            if (TOrvoContractLeaseList* leases = copy->GetContractLeases())
                leases->Clear();
            if (IOrvoContractTariffTypeListPtr periods = copy->GetContractTariffTypes())
                for (int p = 0; p < periods->GetCount(); ++p)
                    periods->Get(p)->SetContractOutTariffTypeId(-1);
            copy->SetSalesDate(Source.GetSalesDate());
            copy->SetEntityID(grouping.GetID());
            copy->Save();
        }
    });
}
