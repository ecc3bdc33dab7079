#include "dm_Customers.h"
#include "un_Customers.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "shell/frames/dm_SVA.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace CustomersParam {
const QString CustID = QStringLiteral("CustID");
const QString MasterCustID = QStringLiteral("MasterCustID");
const QString SlaveCustID = QStringLiteral("SlaveCustID");
const QString id = QStringLiteral("id");
const QString slaveCustID = QStringLiteral("slaveCustID");
const QString masterCustID = QStringLiteral("masterCustID");
const QString timestamped = QStringLiteral("timestamped");
const QString modifiedById = QStringLiteral("modifiedById");
const QString TaskSubCategoryID = QStringLiteral("TaskSubCategoryID");
const QString Enabled = QStringLiteral("Enabled");
const QString StatusCustID = QStringLiteral("StatusCustID");
const QString Selected = QStringLiteral("Selected");
const QString CustTypeID = QStringLiteral("CustTypeID");
const QString OverrideAcctNo = QStringLiteral("OverrideAcctNo");
const QString signed_ = QStringLiteral("signed");
const QString termInMonths = QStringLiteral("termInMonths");
const QString renewal = QStringLiteral("renewal");
const QString delete_ = QStringLiteral("delete");
const QString Checked = QStringLiteral("Checked");
const QString SalesIndicatorId = QStringLiteral("SalesIndicatorId");
const QString NewMasterStatusID = QStringLiteral("NewMasterStatusID");
const QString Message = QStringLiteral("Message");
const QString ParentCustID = QStringLiteral("ParentCustID");
const QString ChildCustID = QStringLiteral("ChildCustID");
const QString ContactID = QStringLiteral("ContactID");
const QString CustIDtoClone = QStringLiteral("CustIDtoClone");
const QString ClonedCustID = QStringLiteral("ClonedCustID");
const QString CustIDs = QStringLiteral("CustIDs");
const QString ChangeOwner = QStringLiteral("ChangeOwner");
const QString ChangeServicer = QStringLiteral("ChangeServicer");
const QString ChangeOps = QStringLiteral("ChangeOps");
const QString ChangeDebtCollector = QStringLiteral("ChangeDebtCollector");
const QString ChangeBRM = QStringLiteral("ChangeBRM");
const QString ChangeSalesAdmin = QStringLiteral("ChangeSalesAdmin");
const QString CascadeOwnerChanges = QStringLiteral("CascadeOwnerChanges");
const QString allowChangeStockAcctOwner = QStringLiteral("allowChangeStockAcctOwner");
} // namespace CustomersParam

namespace {

int CustomersCurrentUserID()
{
    return OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
}

} // namespace

TdmCustomers::TdmCustomers()
{
    using namespace CustomersParam;
    dbCust = AddConnection(QStringLiteral("DRMQ_Cust"));
    dbCust->AutoReconnect = true;
    dbCust->CountUpdatedRecords = false;
    qryGetCustomer = AddQuery(QStringLiteral("qryGetCustomer"), QStringLiteral("exec dbo.spGetCustomer @custId = :CustId;"),
                              {{CustID, FieldType::Integer}});
    qryGetCustomer->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Customer");
    qryGetCustomer->GetUpdateOptions().KeyFields = QStringLiteral("custID");
    qryGetCustomer->GetUpdateOptions().AutoIncFields = QStringLiteral("custID");

    qryViewMasterCustAccountRelationship =
        AddQuery(QStringLiteral("qryViewMasterCustAccountRelationship"),
                 QStringLiteral("exec dbo.spViewMasterCustAccountRelationship @MasterCustID = :MasterCustID"),
                 {{MasterCustID, FieldType::Integer}});
    qryViewSlaveCustAccountRelationship =
        AddQuery(QStringLiteral("qryViewSlaveCustAccountRelationship"),
                 QStringLiteral("exec dbo.spViewSlaveCustAccountRelationship @slaveCustId = :SlaveCustID"),
                 {{SlaveCustID, FieldType::Integer}});
    spUpdateCustAccountRelationship =
        AddStoredProc(QStringLiteral("spUpdateCustAccountRelationship"), QStringLiteral("dbo.spUpdateCustAccountRelationship"),
                      {db::ReturnValue, {id, FieldType::Integer}, {slaveCustID, FieldType::Integer},
                       {masterCustID, FieldType::Integer}, {timestamped, FieldType::DateTime}, {modifiedById, FieldType::Integer}});
    qryViewCustTaskFilters = AddQuery(QStringLiteral("qryViewCustTaskFilters"),
                                      QStringLiteral("exec dbo.spViewCustTaskFilters @CustID = :CustID"), {{CustID, FieldType::Integer}});
    spUpdateCustTaskFilter =
        AddStoredProc(QStringLiteral("spUpdateCustTaskFilter"), QStringLiteral("dbo.spUpdateCustTaskFilter"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {TaskSubCategoryID, FieldType::Integer}, {Enabled, FieldType::Boolean}});
    qryCustStatus = AddQuery(QStringLiteral("qryCustStatus"), QStringLiteral("EXEC dbo.spViewCustStatus @CustID = :CustID"),
                             {{CustID, FieldType::Integer}});
    spUpdateCustStatus =
        AddStoredProc(QStringLiteral("spUpdateCustStatus"), QStringLiteral("dbo.spUpdateCustStatus"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {StatusCustID, FieldType::Integer}, {Selected, FieldType::Boolean}});
    qryCustTypes = AddQuery(QStringLiteral("qryCustTypes"), QStringLiteral("exec dbo.spViewCustomerCustTypes @CustID = :CustID"),
                            {{CustID, FieldType::Integer}});
    spUpdateCustType =
        AddStoredProc(QStringLiteral("spUpdateCustType"), QStringLiteral("dbo.spUpdateCustType"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {CustTypeID, FieldType::Integer}, {Selected, FieldType::Boolean}});
    spUpdateCustomerOverrideAcctNo =
        AddStoredProc(QStringLiteral("spUpdateCustomerOverrideAcctNo"), QStringLiteral("dbo.spUpdateCustomerOverrideAcctNo"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {OverrideAcctNo, FieldType::WideString, ParamDirection::Input, 30}});
    qryGetBpAgreementDates = AddQuery(QStringLiteral("qryGetBpAgreementDates"),
                                      QStringLiteral("exec dbo.spGetBpAgreementDates @custID = :CustId"), {{CustID, FieldType::Integer}});
    spSaveBpAgreementDates =
        AddStoredProc(QStringLiteral("spSaveBpAgreementDates"), QStringLiteral("dbo.spSaveBpAgreementDates"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {signed_, FieldType::DateTime},
                       {termInMonths, FieldType::Integer}, {renewal, FieldType::DateTime}, {delete_, FieldType::Boolean}});
    spSaveBpManualVetting =
        AddStoredProc(QStringLiteral("spSaveBpManualVetting"), QStringLiteral("dbo.spSaveBpManualVetting"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {Checked, FieldType::Boolean}});
    spSaveCustSalesIndicator =
        AddStoredProc(QStringLiteral("spSaveCustSalesIndicator"), QStringLiteral("dbo.spSaveCustSalesIndicator"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {SalesIndicatorId, FieldType::Integer}});
    spCustCheckMasterStatusChange =
        AddStoredProc(QStringLiteral("spCustCheckMasterStatusChange"), QStringLiteral("dbo.spCustCheckMasterStatusChange"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {NewMasterStatusID, FieldType::Integer},
                       {Message, FieldType::WideString, ParamDirection::InputOutput, 500}});
    spCust_Delete = AddStoredProc(QStringLiteral("spCust_Delete"), QStringLiteral("dbo.spCust_Delete"),
                                  {db::ReturnValue, {CustID, FieldType::Integer}});
    spMergeCustomer =
        AddStoredProc(QStringLiteral("spMergeCustomer"), QStringLiteral("dbo.spMergeCustomer"),
                      {db::ReturnValue, {ParentCustID, FieldType::Integer}, {ChildCustID, FieldType::Integer}, {ContactID, FieldType::Integer}});
    spCloneCustomer =
        AddStoredProc(QStringLiteral("spCloneCustomer"), QStringLiteral("dbo.spCloneCustomer"),
                      {db::ReturnValue, {CustIDtoClone, FieldType::Integer}, {ClonedCustID, FieldType::Integer, ParamDirection::InputOutput}});
    spCustMassUpdates =
        AddStoredProc(QStringLiteral("spCustMassUpdates"), QStringLiteral("dbo.spCustMassUpdates"),
                      {db::ReturnValue, {CustIDs, FieldType::Memo}, {ContactID, FieldType::Integer},
                       {ChangeOwner, FieldType::Boolean}, {ChangeServicer, FieldType::Boolean},
                       {ChangeOps, FieldType::Boolean}, {ChangeDebtCollector, FieldType::Boolean},
                       {ChangeBRM, FieldType::Boolean}, {ChangeSalesAdmin, FieldType::Boolean},
                       {CascadeOwnerChanges, FieldType::Boolean},
                       {allowChangeStockAcctOwner, FieldType::Boolean}});
}

QStringList TdmCustomers::GetFieldsExcludedFromUpdate() const
{
    return {QStringLiteral("SVAstatusID"), QStringLiteral("SVAStatus"), QStringLiteral("CPAConsumerType"),
            QStringLiteral("HasBpAgreementDate"), QStringLiteral("BpSignedDate"), QStringLiteral("BpTerm"),
            QStringLiteral("BpRenewalDate"), QStringLiteral("SalesIndicatorId"), QStringLiteral("SalesIndicatorDescription"),
            QStringLiteral("SalesIndicatorColour"), QStringLiteral("SalesIndicatorFromOwner")};
}

TdmDataDef TdmCustomers::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoCustomer>()); }, QStringLiteral("Customer")};
}

void TdmCustomers::FillRelationships(db::Query& Query, TOrvoCustAccountRelationshipList& List)
{
    dbproc::RefreshIt(Query, false);
    List.Clear();
    for (Query.First(); !Query.Eof(); Query.Next()) {
        auto* r = static_cast<TOrvoCustAccountRelationship*>(List.Add());
        r->SetID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("ID"))));
        r->SetSlaveCustID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("SlaveCustID"))));
        r->SetMasterCustID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("MasterCustID"))));
        r->SetContactID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("ModifiedByID"))));
        r->SetTimestamped(Query.FieldByName(QStringLiteral("Timestamped")).AsDateTime());
        r->SetSlaveAcctNo(Query.FieldByName(QStringLiteral("AcctNo")).AsString());
        r->SetSlaveAcctName(Query.FieldByName(QStringLiteral("AcctName")).AsString());
        const db::Field& company = Query.FieldByName(QStringLiteral("SlaveCustCompanyID"));
        r->SetSlaveCustCompanyID(company.IsNull() ? 0 : company.AsInteger());
    }
    Query.Close();
}

void TdmCustomers::GetSlaveAccountRelationships(int SlaveCustID, TOrvoCustAccountRelationshipList& AccountRelationships)
{
    dbproc::SetDBIntParamValue(qryViewSlaveCustAccountRelationship->ParamByName(CustomersParam::SlaveCustID), SlaveCustID);
    FillRelationships(*qryViewSlaveCustAccountRelationship, AccountRelationships);
}

void TdmCustomers::LoadTaskFilters(int CustID, TOrvoCustomer& Customer)
{
    qryViewCustTaskFilters->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(*qryViewCustTaskFilters, false);
    TOrvoCustTaskFilterList& list = Customer.GetTaskFilter();
    list.Clear();
    for (qryViewCustTaskFilters->First(); !qryViewCustTaskFilters->Eof(); qryViewCustTaskFilters->Next()) {
        auto* f = static_cast<TOrvoCustTaskFilter*>(list.Add());
        f->SetDescription(qryViewCustTaskFilters->FieldByName(QStringLiteral("Description")).AsString());
        f->SetTaskSubCategoryID(qryViewCustTaskFilters->FieldByName(QStringLiteral("TaskSubCategoryID")).AsInteger());
        f->SetEnabled(dbproc::GetDBBooleanFieldValue(qryViewCustTaskFilters->FieldByName(QStringLiteral("Enabled"))));
    }
    qryViewCustTaskFilters->Close();
}

void TdmCustomers::LoadStatuses(int CustID, TOrvoCustomer& Customer)
{
    qryCustStatus->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(*qryCustStatus, false);
    TOrvoStatusList& list = Customer.GetStatus();
    list.Clear();
    for (qryCustStatus->First(); !qryCustStatus->Eof(); qryCustStatus->Next()) {
        auto* s = static_cast<TOrvoStatus*>(list.Add());
        s->SetID(qryCustStatus->FieldByName(QStringLiteral("StatusCustID")).AsInteger());
        s->SetDescription(qryCustStatus->FieldByName(QStringLiteral("Description")).AsString());
        s->SetSelected(qryCustStatus->FieldByName(QStringLiteral("Selected")).AsInteger() != 0);
        const db::Field& stamp = qryCustStatus->FieldByName(QStringLiteral("Timestamped"));
        s->SetTimestamp(stamp.IsNull() ? rtl::TDateTime() : stamp.AsDateTime());
    }
    qryCustStatus->Close();
}

void TdmCustomers::LoadCustTypes(int CustID, TOrvoCustomer& Customer)
{
    qryCustTypes->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(*qryCustTypes, false);
    TOrvoCustTypeList& list = Customer.GetCustTypes();
    list.Clear();
    for (qryCustTypes->First(); !qryCustTypes->Eof(); qryCustTypes->Next()) {
        auto* t = static_cast<TOrvoCustTypeItem*>(list.Add());
        t->SetID(qryCustTypes->FieldByName(QStringLiteral("CustTypeID")).AsInteger());
        t->SetDescription(qryCustTypes->FieldByName(QStringLiteral("Description")).AsString());
        t->SetSelected(qryCustTypes->FieldByName(QStringLiteral("Selected")).AsInteger() != 0);
        t->SetEngagementDateApplicable(
            dbproc::GetDBBooleanFieldValue(qryCustTypes->FieldByName(QStringLiteral("EngamentDateApplicable"))));
    }
    qryCustTypes->Close();
}

void TdmCustomers::LoadNewCollections(TOrvoCustomer& Customer)
{
    if (ICustBillingCollections* billing = Customer.GetBillingCollections())
        billing->LoadNew(*GetDatabaseConnection());
    LoadStatuses(-1, Customer);
    LoadCustTypes(-1, Customer);
}

void TdmCustomers::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    auto& customer = dynamic_cast<TOrvoCustomer&>(Object);
    const int custID = customer.GetID();
    dbproc::SetDBIntParamValue(qryViewMasterCustAccountRelationship->ParamByName(CustomersParam::MasterCustID), custID);
    FillRelationships(*qryViewMasterCustAccountRelationship, customer.GetAccountRelationships());
    LoadTaskFilters(custID, customer);
    if (ICustBillingCollections* billing = customer.GetBillingCollections())
        billing->Load(*GetDatabaseConnection(), custID, customer.GetCompanyID(), customer.GetMasterStatusID());
    LoadStatuses(custID, customer);
    LoadCustTypes(custID, customer);
}

void TdmCustomers::LoadBpAgreement(TOrvoCustomer& Customer)
{
    qryGetBpAgreementDates->ParamByName(CustomersParam::CustID).SetAsInteger(Customer.GetID());
    dbproc::RefreshIt(*qryGetBpAgreementDates, false);
    const bool found = !qryGetBpAgreementDates->IsEmpty();
    auto date = [&](const QString& name) {
        const db::Field& f = qryGetBpAgreementDates->FieldByName(name);
        return found && !f.IsNull() ? f.AsDateTime() : rtl::TDateTime();
    };
    const db::Field& term = qryGetBpAgreementDates->FieldByName(QStringLiteral("BpTerm"));
    Customer.SetDoSaveBpAgreement(false);
    Customer.SetBpSignedDate(date(QStringLiteral("BpSignedDate")));
    Customer.SetBpTermInMonths(found && !term.IsNull() ? std::uint8_t(term.AsInteger()) : 0);
    Customer.SetBPRenewalDate(date(QStringLiteral("BpRenewalDate")));
    Customer.SetHasBpAgreement(found);
    qryGetBpAgreementDates->Close();
}

QString TdmCustomers::CustCheckMasterStatusChange(int CustID, int NewMasterStatusID)
{
    spCustCheckMasterStatusChange->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    spCustCheckMasterStatusChange->ParamByName(CustomersParam::NewMasterStatusID).SetAsInteger(NewMasterStatusID);
    spCustCheckMasterStatusChange->ParamByName(CustomersParam::Message).Clear();
    dbproc::RefreshIt(*spCustCheckMasterStatusChange, false);
    return spCustCheckMasterStatusChange->ParamByName(CustomersParam::Message).AsString();
}

void TdmCustomers::SaveCustSalesIndicator(int CustID, int SalesIndicatorId, bool IsOwnerTypeFlagged)
{
    if (!IsOwnerTypeFlagged)
        return;
    // -1 is sent as -1: the server reads it as "no indicator".
    spSaveCustSalesIndicator->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    spSaveCustSalesIndicator->ParamByName(CustomersParam::SalesIndicatorId).SetAsInteger(SalesIndicatorId);
    dbproc::RefreshIt(*spSaveCustSalesIndicator, false);
}

void TdmCustomers::AfterSave(IOrvoPersistentObject& Object)
{
    using namespace CustomersParam;
    TdmData::AfterSave(Object);
    auto& customer = dynamic_cast<TOrvoCustomer&>(Object);
    const int custID = customer.GetID();
    db::Connection& connection = *GetDatabaseConnection();

    if (GetDataMode() == TUpdateKind::ukInsert && TCustomerSeams::RecordCreatedTask) {
        const int user = CustomersCurrentUserID();
        TCustomerCreatedTask task;
        task.CreatorID = user;
        task.CreatorNote = QStringLiteral("Record Created");
        task.CustomerID = custID;
        task.DueDT = std::make_shared<TNullDateTime>();
        task.OwnerID = user;
        task.PriorityID = 8;
        task.StatusID = 4;
        task.SubCategoryID = 8;
        task.Subject = QStringLiteral("Updates");
        TCustomerSeams::RecordCreatedTask(connection, task);
    }

    // A removal is a new history row without a payer, at the server's time.
    TOrvoCustAccountRelationshipList& relationships = customer.GetAccountRelationships();
    for (int i = 0; i < relationships.Count(); ++i) {
        TOrvoCustAccountRelationship* r = relationships.GetRelationship(i);
        if (!r->GetHasChanged())
            continue;
        db::StoredProc& sp = *spUpdateCustAccountRelationship;
        if (r->GetDeleted()) {
            sp.ParamByName(id).Clear();
            sp.ParamByName(masterCustID).Clear();
            sp.ParamByName(timestamped).SetAsDateTime(fn::ServerDateTime());
        } else {
            dbproc::SetDBIntParamValue(sp.ParamByName(id), r->GetID() == 0 ? -1 : r->GetID());
            dbproc::SetDBIntParamValue(sp.ParamByName(masterCustID), custID);
            sp.ParamByName(timestamped).SetAsDateTime(r->GetTimestamped());
        }
        dbproc::SetDBIntParamValue(sp.ParamByName(slaveCustID), r->GetSlaveCustID());
        dbproc::SetDBIntParamValue(sp.ParamByName(modifiedById), r->GetContactID());
        dbproc::RefreshIt(sp, false);
    }

    for (TOrvoItem* s : customer.GetStatus()) {
        if (!s->GetHasChanged())
            continue;
        spUpdateCustStatus->ParamByName(CustID).SetAsInteger(custID);
        spUpdateCustStatus->ParamByName(StatusCustID).SetAsInteger(s->GetID());
        spUpdateCustStatus->ParamByName(Selected).SetAsBoolean(s->GetSelected());
        dbproc::RefreshIt(*spUpdateCustStatus, false);
    }

    // A positive whole account number must be the customer's own ID.
    const QString acctNo = customer.GetAcctNo();
    if (rtl::StrToIntDef(acctNo, 1) != custID && rtl::StrToIntDef(acctNo, -1) > 0)
        throw EOrvoException(QStringLiteral("Numeric AcctNo %1 override not allowed").arg(acctNo));
    spUpdateCustomerOverrideAcctNo->ParamByName(CustID).SetAsInteger(custID);
    spUpdateCustomerOverrideAcctNo->ParamByName(OverrideAcctNo).SetAsString(acctNo);
    dbproc::RefreshIt(*spUpdateCustomerOverrideAcctNo, false);

    for (TOrvoItem* t : customer.GetCustTypes()) {
        if (!t->GetHasChanged())
            continue;
        spUpdateCustType->ParamByName(CustID).SetAsInteger(custID);
        spUpdateCustType->ParamByName(CustTypeID).SetAsInteger(t->GetID());
        spUpdateCustType->ParamByName(Selected).SetAsBoolean(t->GetSelected());
        dbproc::RefreshIt(*spUpdateCustType, false);
    }

    if (ICustBillingCollections* billing = customer.GetBillingCollections())
        billing->Save(connection, custID);

    for (TOrvoItem* item : customer.GetTaskFilter()) {
        auto* f = static_cast<TOrvoCustTaskFilter*>(item);
        spUpdateCustTaskFilter->ParamByName(CustID).SetAsInteger(custID);
        spUpdateCustTaskFilter->ParamByName(TaskSubCategoryID).SetAsInteger(f->GetTaskSubCategoryID());
        spUpdateCustTaskFilter->ParamByName(Enabled).SetAsBoolean(f->GetEnabled());
        dbproc::RefreshIt(*spUpdateCustTaskFilter, false);
    }

    {
        TdmSVA sva;
        sva.SaveCustSVAStatus(custID, customer.GetSVAStatusID());
    }

    if (customer.GetDoSaveBpAgreement()) {
        spSaveBpAgreementDates->ParamByName(CustID).SetAsInteger(custID);
        spSaveBpAgreementDates->ParamByName(signed_).SetAsDateTime(customer.GetBpSignedDate());
        spSaveBpAgreementDates->ParamByName(termInMonths).SetAsInteger(customer.GetBpTermInMonths());
        spSaveBpAgreementDates->ParamByName(renewal).SetAsDateTime(customer.GetBPRenewalDate());
        spSaveBpAgreementDates->ParamByName(delete_).SetAsBoolean(!customer.GetHasBpAgreement());
        dbproc::RefreshIt(*spSaveBpAgreementDates, false);
    }

    spSaveBpManualVetting->ParamByName(CustID).SetAsInteger(custID);
    spSaveBpManualVetting->ParamByName(Checked).SetAsBoolean(customer.GetBpManualVetting());
    dbproc::RefreshIt(*spSaveBpManualVetting, false);

    SaveCustSalesIndicator(custID, customer.GetSalesIndicatorId(), customer.IsOwnerTypeFlagged());
}

void TdmCustomers::Delete(IOrvoPersistentObject& Object)
{
    if (Object.GetID() == -1)
        return;
    spCust_Delete->ParamByName(CustomersParam::CustID).SetAsInteger(Object.GetID());
    dbproc::RefreshIt(*spCust_Delete, false);
}

void TdmCustomers::DeduplicateAccount(int MasterCustID, int DupCustID, TOrvoCustMergeTypes ChildValuesToUse)
{
    // Merging an account into itself would delete the account that is kept.
    if (DupCustID == -1)
        throw EOrvoException(QStringLiteral("Select the duplicate account to merge."));
    if (DupCustID == MasterCustID)
        throw EOrvoException(QStringLiteral("An account cannot be merged into itself."));
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        using namespace CustomersParam;
        spMergeCustomer->ParamByName(ParentCustID).SetAsInteger(MasterCustID);
        spMergeCustomer->ParamByName(ChildCustID).SetAsInteger(DupCustID);
        spMergeCustomer->ParamByName(ContactID).SetAsInteger(CustomersCurrentUserID());
        dbproc::RefreshIt(*spMergeCustomer, false);
        if (ChildValuesToUse.IsEmpty())
            return;
        auto& factory = TOrvoDomainObjectFactory::GetInstance();
        const auto master = factory.Create<IOrvoCustomer>();
        const auto dup = factory.Create<IOrvoCustomer>();
        master->Load(MasterCustID);
        dup->Load(DupCustID);
        if (ChildValuesToUse.Contains(TOrvoCustMergeType::cmtPostalAddress)) {
            master->SetAddress(dup->GetAddress());
            master->SetCity(dup->GetCity());
            master->SetCountryID(dup->GetCountryID());
            master->SetZip(dup->GetZip());
        }
        if (ChildValuesToUse.Contains(TOrvoCustMergeType::cmtStreetAddress)) {
            master->SetStreetAddress(dup->GetStreetAddress());
            master->SetStreetCity(dup->GetStreetCity());
            master->SetStreetCountryID(dup->GetStreetCountryID());
            master->SetStreetZip(dup->GetStreetZip());
        }
        if (ChildValuesToUse.Contains(TOrvoCustMergeType::cmtURL))
            master->SetURL(dup->GetURL());
        if (ChildValuesToUse.Contains(TOrvoCustMergeType::cmtMasterTelNo))
            master->SetMasterTelNo(dup->GetMasterTelNo());
        if (ChildValuesToUse.Contains(TOrvoCustMergeType::cmtOffice))
            master->SetOfficeID(dup->GetOfficeID());
        if (ChildValuesToUse.Contains(TOrvoCustMergeType::cmtCompany))
            master->SetCompanyID(dup->GetCompanyID());
        master->Save();
        spCust_Delete->ParamByName(CustID).SetAsInteger(DupCustID);
        dbproc::RefreshIt(*spCust_Delete, false);
    });
}

int TdmCustomers::CloneCustomer(int CustIDtoClone)
{
    spCloneCustomer->ParamByName(CustomersParam::ClonedCustID).Clear();
    spCloneCustomer->ParamByName(CustomersParam::CustIDtoClone).SetAsInteger(CustIDtoClone);
    dbproc::RefreshIt(*spCloneCustomer, false);
    const db::Param& cloned = spCloneCustomer->ParamByName(CustomersParam::ClonedCustID);
    return cloned.IsNull() ? -1 : cloned.AsInteger();
}

void TdmCustomers::CustMassUpdates(const QString& CustIDs, int ContactID, bool ChangeOwner, bool ChangeServicer, bool ChangeOps,
                                   bool ChangeDebtCollector, bool ChangeBRM, bool ChangeSalesAdmin, bool CascadeOwnerChanges,
                                   bool AllowChangeStockAcctOwner)
{
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        db::StoredProc& sp = *spCustMassUpdates;
        sp.ParamByName(CustomersParam::ContactID).SetAsInteger(ContactID);
        sp.ParamByName(CustomersParam::CustIDs).SetAsMemo(CustIDs);
        sp.ParamByName(CustomersParam::ChangeOwner).SetAsBoolean(ChangeOwner);
        sp.ParamByName(CustomersParam::ChangeServicer).SetAsBoolean(ChangeServicer);
        sp.ParamByName(CustomersParam::ChangeOps).SetAsBoolean(ChangeOps);
        sp.ParamByName(CustomersParam::ChangeDebtCollector).SetAsBoolean(ChangeDebtCollector);
        sp.ParamByName(CustomersParam::ChangeBRM).SetAsBoolean(ChangeBRM);
        sp.ParamByName(CustomersParam::ChangeSalesAdmin).SetAsBoolean(ChangeSalesAdmin);
        sp.ParamByName(CustomersParam::CascadeOwnerChanges).SetAsBoolean(CascadeOwnerChanges);
        sp.ParamByName(CustomersParam::allowChangeStockAcctOwner).SetAsBoolean(AllowChangeStockAcctOwner);
        dbproc::RefreshIt(sp, false);
    });
}
