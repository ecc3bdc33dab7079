/*
 * Gives the program its access to customers through stored procedures: the single record with its
 * dependent lists, the filtered customer list, look-ups for report types, services and balances,
 * and merging, cloning and mass changes. The constructor declares the statements once; a method
 * later fills the parameters of one, runs it and copies rows or out values into domain objects or
 * ID lists. Load and AfterSave add the dependent collections to the base's handling of the
 * customer row, so the row comes first in both. The statements are shared members whose parameters
 * keep their values between calls, so a method must set or clear what it depends on.
 */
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
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include "platform/rtl/ColorText.h"
#include "platform/ui/ui_ColorBox.h"
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include "core/data/un_ParamNames.h"
#include <QHash>
#include <QStringList>

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace CustomersParam {
// The names carry no leading @ here, while GetCustomersForCommsConsole and GetCustIDAcctName also
// ask for parameters with one. Both spellings have to lead to the same parameter, so a rename must
// be made in those string literals too.
const QString CustID = QStringLiteral("CustID");
const QString MasterCustID = QStringLiteral("MasterCustID");
const QString SlaveCustID = QStringLiteral("SlaveCustID");
const QString id = QStringLiteral("id");
const QString timestamped = QStringLiteral("timestamped");
const QString modifiedById = QStringLiteral("modifiedById");
const QString TaskSubCategoryID = QStringLiteral("TaskSubCategoryID");
const QString Enabled = QStringLiteral("Enabled");
const QString Result = QStringLiteral("Result");
const QString StatusCustID = QStringLiteral("StatusCustID");
const QString Selected = QStringLiteral("Selected");
const QString CustTypeID = QStringLiteral("CustTypeID");
const QString OverrideAcctNo = QStringLiteral("OverrideAcctNo");
// The trailing underscore exists in the C++ name alone, because signed is a keyword, as is delete
// below; the parameter itself is named without it.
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
const QString AcctNo = QStringLiteral("AcctNo");
const QString AcctName = QStringLiteral("AcctName");
const QString ServiceDisconnected = QStringLiteral("ServiceDisconnected");
const QString ServiceActive = QStringLiteral("ServiceActive");
const QString OptInFilter = QStringLiteral("OptInFilter");
const QString ActiveRecipientsOnly = QStringLiteral("ActiveRecipientsOnly");
// From here on the names consist of And or Or plus a criterion. GetCustomersForCommsConsole builds
// them from those two parts at run time instead of using the constants, so a criterion renamed or
// added here must be changed in its table as well.
const QString AndOfficeID = QStringLiteral("AndOfficeID");
const QString AndStatusID = QStringLiteral("AndStatusID");
const QString AndCategoryID = QStringLiteral("AndCategoryID");
const QString AndStrategyID = QStringLiteral("AndStrategyID");
const QString AndServiceID = QStringLiteral("AndServiceID");
const QString AndOwnerID = QStringLiteral("AndOwnerID");
const QString AndServicePersonID = QStringLiteral("AndServicePersonID");
const QString AndDebtCollectorID = QStringLiteral("AndDebtCollectorID");
const QString AndOpsPersonID = QStringLiteral("AndOpsPersonID");
const QString AndAccountTypeID = QStringLiteral("AndAccountTypeID");
const QString AndMasterTariffTypeID = QStringLiteral("AndMasterTariffTypeID");
const QString AndCustomerID = QStringLiteral("AndCustomerID");
const QString OrOfficeID = QStringLiteral("OrOfficeID");
const QString OrStatusID = QStringLiteral("OrStatusID");
const QString OrCategoryID = QStringLiteral("OrCategoryID");
const QString OrStrategyID = QStringLiteral("OrStrategyID");
const QString OrServiceID = QStringLiteral("OrServiceID");
const QString OrOwnerID = QStringLiteral("OrOwnerID");
const QString OrServicePersonID = QStringLiteral("OrServicePersonID");
const QString OrDebtCollectorID = QStringLiteral("OrDebtCollectorID");
const QString OrOpsPersonID = QStringLiteral("OrOpsPersonID");
const QString OrAccountTypeID = QStringLiteral("OrAccountTypeID");
const QString OrMasterTariffTypeID = QStringLiteral("OrMasterTariffTypeID");
const QString OrCustomerID = QStringLiteral("OrCustomerID");
} // namespace CustomersParam

// Parameters of the customer list and the queries.
namespace CustomersFrontParam {
const QString SearchColumnName = QStringLiteral("SearchColumn");
const QString SearchTextName = QStringLiteral("SearchText");
const QString UserID = QStringLiteral("UserID");
const QString UserColID = QStringLiteral("UserColID");
const QString CustCatStatID = QStringLiteral("CustCatStatID");
const QString officeID = QStringLiteral("officeID");
const QString CustStrategyID = QStringLiteral("CustStrategyID");
const QString CustCategoryID = QStringLiteral("CustCategoryID");
const QString permContactId = QStringLiteral("permContactId");
const QString CustGroupID = QStringLiteral("CustGroupID");
const QString CompanyID = QStringLiteral("CompanyID");
const QString CountryID = QStringLiteral("CountryID");
const QString RouterTypesFilter = QStringLiteral("RouterTypesFilter");
// This name, ListFilterID, ListFilter and OrderNewOnTop are also members of TdmCustomers. Inside
// its methods the member hides the constant even after a using directive, which is why they are
// written there with the namespace in front.
const QString FilterDealerAccounts = QStringLiteral("FilterDealerAccounts");
const QString ListFilterID = QStringLiteral("ListFilterID");
const QString ListFilter = QStringLiteral("ListFilter");
const QString SVAstatusID = QStringLiteral("SVAstatusID");
const QString OrderNewOnTop = QStringLiteral("OrderNewOnTop");
const QString FilterEmptyAccOwnerOnly = QStringLiteral("FilterEmptyAccOwnerOnly");
// CustomersParam has an AcctName as well. Where both namespaces are opened, as in the constructor,
// the bare name would be ambiguous and must be qualified.
const QString AcctName = QStringLiteral("AcctName");
const QString ID = QStringLiteral("ID");
const QString ApplicableToCustomer = QStringLiteral("ApplicableToCustomer");
const QString ApplicableToCustContact = QStringLiteral("ApplicableToCustContact");
const QString ApplicableToCustGroup = QStringLiteral("ApplicableToCustGroup");
const QString OUTServiceID = QStringLiteral("OUTServiceID");
const QString AllServices = QStringLiteral("AllServices");
const QString NotForBatchBilling = QStringLiteral("NotForBatchBilling");
const QString AccID = QStringLiteral("AccID");
const QString DateFrom = QStringLiteral("DateFrom");
const QString DateTo = QStringLiteral("DateTo");
const QString UseAccID = QStringLiteral("UseAccID");
const QString IncludeArchived = QStringLiteral("IncludeArchived");
const QString MasterStatusId = QStringLiteral("MasterStatusId");
} // namespace CustomersFrontParam

namespace {

// Asks the session at each call instead of keeping the ID, so the value belongs to whoever is
// logged in at that moment. It becomes the creator and owner of the task for a new customer and
// the contact recorded with a merge.
int CustomersCurrentUserID()
{
    return OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
}

} // namespace

// Declares statements and parameters without running any of them. The methods below find
// parameters by name, so a parameter added to a statement text also needs its declaration here and
// a value in each method that runs the statement.
TdmCustomers::TdmCustomers()
{
    using namespace CustomersParam;
    // A connection of its own for the customer list and the two comms console procedures, the
    // statements below that are given it explicitly. The transactions of this class run on
    // GetDatabaseConnection() instead, so do not expect these three to take part in them.
    dbCust = AddConnection(QStringLiteral("DRMQ_Cust"));
    dbCust->AutoReconnect = true;
    dbCust->CountUpdatedRecords = false;
    qryGetCustomer = AddQuery(QStringLiteral("qryGetCustomer"), QStringLiteral("exec dbo.spGetCustomer @custId = :CustId;"),
                              {{CustID, FieldType::Integer}});
    // The rows come from a procedure, which does not tell the dataset what table to update. Table,
    // key and identity column are therefore named here; result columns that must stay out of the
    // update are listed in GetFieldsExcludedFromUpdate.
    qryGetCustomer->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Customer");
    qryGetCustomer->GetUpdateOptions().KeyFields = QStringLiteral("custID");
    qryGetCustomer->GetUpdateOptions().AutoIncFields = QStringLiteral("custID");

    // The relationships in which the customer is the master, that is, the payer for other
    // accounts. Load uses this direction; the next query looks from the other side, for the
    // accounts paying for a given customer.
    qryViewMasterCustAccountRelationship =
        AddQuery(QStringLiteral("qryViewMasterCustAccountRelationship"),
                 QStringLiteral("exec dbo.spViewMasterCustAccountRelationship @MasterCustID = :MasterCustID"),
                 {{MasterCustID, FieldType::Integer}});
    qryViewSlaveCustAccountRelationship =
        AddQuery(QStringLiteral("qryViewSlaveCustAccountRelationship"),
                 QStringLiteral("exec dbo.spViewSlaveCustAccountRelationship @slaveCustId = :SlaveCustID"),
                 {{SlaveCustID, FieldType::Integer}});
    // Serves new, changed and removed relationships alike. AfterSave tells the cases apart by what
    // it leaves null: id for a new row, id and MasterCustID for a removal.
    spUpdateCustAccountRelationship =
        AddStoredProc(QStringLiteral("spUpdateCustAccountRelationship"), QStringLiteral("dbo.spUpdateCustAccountRelationship"),
                      {db::ReturnValue, {id, FieldType::Integer}, {CustomersParam::SlaveCustID, FieldType::Integer},
                       {CustomersParam::MasterCustID, FieldType::Integer}, {timestamped, FieldType::DateTime}, {modifiedById, FieldType::Integer}});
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
    // Message goes in and comes back through the same parameter, with room for 500 characters.
    // CustCheckMasterStatusChange clears it before the call and returns what the procedure has put
    // there.
    spCustCheckMasterStatusChange =
        AddStoredProc(QStringLiteral("spCustCheckMasterStatusChange"), QStringLiteral("dbo.spCustCheckMasterStatusChange"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {NewMasterStatusID, FieldType::Integer},
                       {Message, FieldType::WideString, ParamDirection::InputOutput, 500}});
    spCust_Delete = AddStoredProc(QStringLiteral("spCust_Delete"), QStringLiteral("dbo.spCust_Delete"),
                                  {db::ReturnValue, {CustID, FieldType::Integer}});
    spMergeCustomer =
        AddStoredProc(QStringLiteral("spMergeCustomer"), QStringLiteral("dbo.spMergeCustomer"),
                      {db::ReturnValue, {ParentCustID, FieldType::Integer}, {ChildCustID, FieldType::Integer}, {ContactID, FieldType::Integer}});
    // The new customer's ID comes back in ClonedCustID, not as a result row, so it has to be
    // declared InputOutput to be readable after the call.
    spCloneCustomer =
        AddStoredProc(QStringLiteral("spCloneCustomer"), QStringLiteral("dbo.spCloneCustomer"),
                      {db::ReturnValue, {CustIDtoClone, FieldType::Integer}, {ClonedCustID, FieldType::Integer, ParamDirection::InputOutput}});
    // The customers travel as one text in CustIDs. It is a Memo because the length grows with the
    // number of customers chosen and has no fixed upper size.
    spCustMassUpdates =
        AddStoredProc(QStringLiteral("spCustMassUpdates"), QStringLiteral("dbo.spCustMassUpdates"),
                      {db::ReturnValue, {CustIDs, FieldType::Memo}, {ContactID, FieldType::Integer},
                       {ChangeOwner, FieldType::Boolean}, {ChangeServicer, FieldType::Boolean},
                       {ChangeOps, FieldType::Boolean}, {ChangeDebtCollector, FieldType::Boolean},
                       {ChangeBRM, FieldType::Boolean}, {ChangeSalesAdmin, FieldType::Boolean},
                       {CascadeOwnerChanges, FieldType::Boolean},
                       {allowChangeStockAcctOwner, FieldType::Boolean}});

    // ---- the customer list, find, clashes and queries
    using namespace CustomersFrontParam;
    // CustCatStatID and CustGroupID have no field behind them: their accessors read and write the
    // parameters of this query directly. Most other filters are copied from fields by
    // LoadViewDataSet just before the query runs.
    qryViewCustomers = AddQuery(
        QStringLiteral("qryViewCustomers"),
        QStringLiteral("exec dbo.spViewCustomers @SearchColumn = :SearchColumn, @SearchText = :SearchText, @ContactID = :UserID, "
                       "@ContactColID = :UserColID, @CustCatStatID = :CustCatStatID, @officeID = :officeID, @CustTypeID = :CustTypeID, "
                       "@CustStrategyID = :CustStrategyID, @CustCategoryID = :CustCategoryID, @permContactId = :permContactId, "
                       "@CustGroupID = :CustGroupID, @companyID = :CompanyID, @countryID = :CountryID, "
                       "@RouterTypesFilter = :RouterTypesFilter, @FilterDealerAccounts = :FilterDealerAccounts, "
                       "@ListFilterID = :ListFilterID, @ListFilter = :ListFilter, @SVAstatusID = :SVAstatusID, "
                       "@OrderNewOnTop = :OrderNewOnTop"),
        {{SearchColumnName, FieldType::WideString, QString()},
         {SearchTextName, FieldType::WideString, QString()},
         {UserID, FieldType::Integer},
         {UserColID, FieldType::Integer},
         {CustCatStatID, FieldType::Integer},
         {officeID, FieldType::Integer},
         {CustTypeID, FieldType::Integer},
         {CustStrategyID, FieldType::Integer},
         {CustCategoryID, FieldType::Integer},
         {permContactId, FieldType::Integer},
         {CustGroupID, FieldType::Integer},
         {CompanyID, FieldType::Integer},
         {CountryID, FieldType::Integer},
         {RouterTypesFilter, FieldType::String},
         {CustomersFrontParam::FilterDealerAccounts, FieldType::Boolean},
         {CustomersFrontParam::ListFilterID, FieldType::Integer},
         {CustomersFrontParam::ListFilter, FieldType::Memo},
         {SVAstatusID, FieldType::Integer},
         {CustomersFrontParam::OrderNewOnTop, FieldType::Boolean}},
        *dbCust);
    // This source stands for the current row of the customer list. LinkCustDetail makes it the
    // master of detail datasets, so they follow the row the user is on.
    dsrcViewCustomers.Name = QStringLiteral("dsrcViewCustomers");
    dsrcViewCustomers.SetDataSet(qryViewCustomers);
    // The member is looked up at each scroll, not now, so a handler may be assigned, replaced or
    // removed after construction. With none assigned the scroll simply goes on.
    qryViewCustomers->BeforeScroll = [this](db::DataSet& DataSet) {
        if (BeforeMainDataSetScroll)
            BeforeMainDataSetScroll(DataSet);
    };
    // FilterEmptyAccOwnerOnly reaches the procedure under another name, @NullUsersOnly, and starts
    // as false, so a search without that choice is not narrowed to customers lacking an owner.
    qryFindCustomer = AddQuery(QStringLiteral("qryFindCustomer"),
                               QStringLiteral("EXEC dbo.spViewFindCustomer @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                              "@NullUsersOnly = :FilterEmptyAccOwnerOnly"),
                               {{SearchColumnName, FieldType::WideString, QString()},
                                {SearchTextName, FieldType::WideString, QString()},
                                {CustomersFrontParam::FilterEmptyAccOwnerOnly, FieldType::Boolean, false}});
    qryGetCustomerClash = AddQuery(QStringLiteral("qryGetCustomerClash"),
                                   QStringLiteral("exec dbo.spViewCustClash @AcctName = :AcctName, @CustID = :CustID"),
                                   {{CustomersFrontParam::AcctName, FieldType::WideString}, {CustomersParam::CustID, FieldType::Integer}});
    qryCustCategoryStatus = AddQuery(QStringLiteral("qryCustCategoryStatus"), QStringLiteral("EXEC dbo.spViewCustCategoryStatus"));
    qryViewCustomersForCustType = AddQuery(QStringLiteral("qryViewCustomersForCustType"),
                                           QStringLiteral("exec dbo.spViewCustomersForCustType @CustTypeID = :CustTypeID"),
                                           {{CustTypeID, FieldType::Integer}});
    qryViewStrategyTypes = AddQuery(QStringLiteral("qryViewStrategyTypes"), QStringLiteral("exec dbo.spViewCustStrategyTypes"));
    spGetAcctNoAcctName = AddStoredProc(QStringLiteral("spGetAcctNoAcctName"), QStringLiteral("dbo.spGetCustomerAcctNoAcctName"),
                                        {db::ReturnValue,
                                         {CustomersParam::CustID, FieldType::Integer},
                                         {CustomersParam::AcctNo, FieldType::WideString, ParamDirection::InputOutput, 30},
                                         {CustomersParam::AcctName, FieldType::WideString, ParamDirection::InputOutput, 100}});
    // The reverse of the look-up above: the account number goes in, and ID, name and country come
    // back. The three InputOutput parameters are cleared by GetCustIDAcctName before each call.
    spGetCustomerCustIDAcctName =
        AddStoredProc(QStringLiteral("spGetCustomerCustIDAcctName"), QStringLiteral("dbo.spGetCustomerCustIDAcctName"),
                      {db::ReturnValue,
                       {CustomersParam::AcctNo, FieldType::WideString, ParamDirection::Input, 10},
                       {CustomersParam::CustID, FieldType::Integer, ParamDirection::InputOutput},
                       {CustomersParam::AcctName, FieldType::WideString, ParamDirection::InputOutput, 300},
                       {ParamName::CountryID, FieldType::Integer, ParamDirection::InputOutput}});
    spIsComparativeItemisedBill =
        AddStoredProc(QStringLiteral("spIsComparativeItemisedBill"), QStringLiteral("dbo.spIsItemisedBillComparative"),
                      {db::ReturnValue,
                       {CustomersParam::CustID, FieldType::Integer},
                       {ParamName::ServiceID, FieldType::Integer},
                       {CustomersParam::Result, FieldType::Boolean, ParamDirection::InputOutput}});
    qryGetCustomerNote = AddQuery(QStringLiteral("qryGetCustomerNote"), QStringLiteral("exec dbo.spGetCustomerNote @custId = :CustId"),
                                  {{CustomersParam::CustID, FieldType::Integer}});
    qryViewCustServices = AddQuery(QStringLiteral("qryViewCustServices"), QStringLiteral("exec dbo.spViewCustServices @CustID = :CustID"),
                                   {{CustomersParam::CustID, FieldType::Integer}});
    qryGetEmailContactsForCustomer =
        AddQuery(QStringLiteral("qryGetEmailContactsForCustomer"), QStringLiteral("exec dbo.spGetEmailContactsForCustomer @CustID = :CustID"),
                 {{CustomersParam::CustID, FieldType::Integer}});
    // The console's criteria and service state, shared by its customer and contact calls.
    const db::ProcParams commsConsoleCriteria{
        {CustomersParam::AndOfficeID, FieldType::Integer},
        {CustomersParam::AndStatusID, FieldType::Integer},
        {CustomersParam::AndCategoryID, FieldType::Integer},
        {CustomersParam::AndStrategyID, FieldType::Integer},
        {CustomersParam::AndServiceID, FieldType::Integer},
        {CustomersParam::AndOwnerID, FieldType::Integer},
        {CustomersParam::AndServicePersonID, FieldType::Integer},
        {CustomersParam::AndDebtCollectorID, FieldType::Integer},
        {CustomersParam::AndOpsPersonID, FieldType::Integer},
        {CustomersParam::AndAccountTypeID, FieldType::Integer},
        {CustomersParam::AndMasterTariffTypeID, FieldType::Integer},
        {CustomersParam::AndCustomerID, FieldType::Integer},
        {CustomersParam::OrOfficeID, FieldType::Integer},
        {CustomersParam::OrStatusID, FieldType::Integer},
        {CustomersParam::OrCategoryID, FieldType::Integer},
        {CustomersParam::OrStrategyID, FieldType::Integer},
        {CustomersParam::OrServiceID, FieldType::Integer},
        {CustomersParam::OrOwnerID, FieldType::Integer},
        {CustomersParam::OrServicePersonID, FieldType::Integer},
        {CustomersParam::OrDebtCollectorID, FieldType::Integer},
        {CustomersParam::OrOpsPersonID, FieldType::Integer},
        {CustomersParam::OrAccountTypeID, FieldType::Integer},
        {CustomersParam::OrMasterTariffTypeID, FieldType::Integer},
        {CustomersParam::OrCustomerID, FieldType::Integer},
        {CustomersParam::ServiceDisconnected, FieldType::Boolean},
        {CustomersParam::ServiceActive, FieldType::Boolean},
    };
    sprsGetCustForCommsConsole =
        AddStoredProc(QStringLiteral("sprsGetCustForCommsConsole"), QStringLiteral("dbo.spGetCustForCommsConsole"), *dbCust);
    // The parameters are declared separately because they are joined from parts: the return value,
    // then the 26 shared ones (12 And, 12 Or and 2 service states), 27 in all. The order of the
    // parts is the order of declaration.
    db::DeclareParams(*sprsGetCustForCommsConsole, db::Joined<db::ProcParam>({{db::ReturnValue}, commsConsoleCriteria}));
    sprsGetCustContactsForCommsConsole =
        AddStoredProc(QStringLiteral("sprsGetCustContactsForCommsConsole"), QStringLiteral("dbo.spGetCustContactsForCommsConsole"), *dbCust);
    // The same 26 criteria with the opt-in and active-recipient switches at the end, 29 parameters
    // with the return value. Sharing the list lets one lambda in GetCustomersForCommsConsole fill
    // either procedure, so both calls select by identical criteria.
    db::DeclareParams(*sprsGetCustContactsForCommsConsole,
                      db::Joined<db::ProcParam>({{db::ReturnValue},
                                                 commsConsoleCriteria,
                                                 {{CustomersParam::OptInFilter, FieldType::Boolean},
                                                  {CustomersParam::ActiveRecipientsOnly, FieldType::Boolean}}}));
    spCascadeAccountOwner = AddStoredProc(QStringLiteral("spCascadeAccountOwner"), QStringLiteral("dbo.spCascadeAccountOwner"),
                                          {db::ReturnValue,
                                           {CustomersParam::CustID, FieldType::Integer},
                                           {CustomersParam::ContactID, FieldType::Integer}});
    qryGetAdditionalAccNo = AddQuery(QStringLiteral("qryGetAdditionalAccNo"), QStringLiteral("EXEC dbo.spGetAdditionalActNo @Id =  :ID"),
                                     {{ID, FieldType::Integer}});
    qryGetOrvoCustomerServicesListFilters = AddQuery(QStringLiteral("qryGetOrvoCustomerServicesListFilters"),
                                                     QStringLiteral("exec dbo.spGetOrvoCustomerServicesListFilters"));
    // The remaining statements are declared in a method of their own, but still within
    // construction, so they exist before any caller can reach the object.
    AddFrontQueries();
}

// The front's report lists, balances, invoices of a period, the group's
// services, the PABX technicians and the datasets it publishes.
void TdmCustomers::AddFrontQueries()
{
    using namespace CustomersFrontParam;
    using db::FieldType;
    using db::ParamDirection;
    qryViewCustReportOptions =
        AddQuery(QStringLiteral("qryViewCustReportOptions"),
                 QStringLiteral("exec dbo.spViewCustReportOption @applicableToCustomer = :ApplicableToCustomer, "
                                "@applicableToCustContact = :ApplicableToCustContact"),
                 {{ApplicableToCustomer, FieldType::Boolean}, {ApplicableToCustContact, FieldType::Boolean}});
    // One query answers for customers, customer groups and services. The three Get...ReportTypes
    // methods differ in the parameters they set or clear on it and then share FillReportTypes.
    qryViewCustReportTypes =
        AddQuery(QStringLiteral("qryViewCustReportTypes"),
                 QStringLiteral("exec dbo.spViewCustReportType @OUTServiceID = :OUTServiceID, @AllServices = :AllServices, "
                                "@applicableToCustomer = :ApplicableToCustomer, @applicableToCustGroup = :ApplicableToCustGroup, "
                                "@CustID = :CustID, @CustGroupID = :CustGroupID, @NotForBatchBilling = :NotForBatchBilling"),
                 {{OUTServiceID, FieldType::Integer},
                  {AllServices, FieldType::Boolean},
                  {ApplicableToCustomer, FieldType::Boolean},
                  {ApplicableToCustGroup, FieldType::Boolean},
                  {CustomersParam::CustID, FieldType::Integer},
                  {CustGroupID, FieldType::Integer},
                  {NotForBatchBilling, FieldType::Boolean}});
    qryCustServices = AddQuery(QStringLiteral("qryCustServices"), QStringLiteral("exec dbo.spViewServicesForCust @CustID = :CustID"),
                               {{CustomersParam::CustID, FieldType::Integer}});
    qryCustServicesForGroup =
        AddQuery(QStringLiteral("qryCustServicesForGroup"), QStringLiteral("exec dbo.spViewServicesForCustGroup @CustID = :CustID"),
                 {{CustomersParam::CustID, FieldType::Integer}});
    qryViewPABXTechnicians = AddQuery(QStringLiteral("qryViewPABXTechnicians"), QStringLiteral("exec dbo.spViewPABXTechnicians"));
    qryViewBalances = AddQuery(QStringLiteral("qryViewBalances"), QStringLiteral("exec dbo.spViewBalances @CustID = :CustID"),
                               {{CustomersParam::CustID, FieldType::Integer}});
    // UseAccID is sent beside AccID, so whether the account counts is told to the procedure
    // separately from the account's value.
    qryInvoicesForPeriod =
        AddQuery(QStringLiteral("qryInvoicesForPeriod"),
                 QStringLiteral("exec dbo.spViewInvoicesForPeriod @CustID = :CustID, @AccID = :AccID, @DateFrom = :DateFrom, "
                                "@DateTo = :DateTo, @UseAccID = :UseAccID, @IncludeArchived = :IncludeArchived"),
                 {{CustomersParam::CustID, FieldType::Integer},
                  {AccID, FieldType::Integer},
                  {DateFrom, FieldType::DateTime},
                  {DateTo, FieldType::DateTime},
                  {UseAccID, FieldType::Boolean},
                  {IncludeArchived, FieldType::Boolean}});
    // Has the same shape as spIsComparativeItemisedBill: customer and service in, a Boolean back
    // through the InputOutput parameter Result.
    spIsShowItemisedDetailByLine =
        AddStoredProc(QStringLiteral("spIsShowItemisedDetailByLine"), QStringLiteral("dbo.spIsShowItemisedDetailByLine"),
                      {db::ReturnValue,
                       {CustomersParam::CustID, FieldType::Integer},
                       {ParamName::ServiceID, FieldType::Integer},
                       {CustomersParam::Result, FieldType::Boolean, ParamDirection::InputOutput}});
    qryCustCharges = AddQuery(QStringLiteral("qryCustCharges"),
                              QStringLiteral("exec dbo.spViewCustOutServiceCharges @CustID = :CustID, @CompanyID = :CompanyID, "
                                             "@MasterStatusId = :MasterStatusId"),
                              {{CustomersParam::CustID, FieldType::Integer},
                               {ParamName::CompanyID, FieldType::Integer},
                               {MasterStatusId, FieldType::Integer}});
    qryCustAdditionalAccNos = AddQuery(QStringLiteral("qryCustAdditionalAccNos"),
                                       QStringLiteral("EXEC dbo.spViewAdditionalAccNos @CustID = :CustID"),
                                       {{CustomersParam::CustID, FieldType::Integer}});
}

// The two switches are variants so that a caller can send true, false or null. Both are set on
// each call, so nothing is left over from an earlier one.
void TdmCustomers::FillReportOptions(TOrvoIDStringList& List, const QVariant& ApplicableToCustomer,
                                     const QVariant& ApplicableToCustContact)
{
    db::Query& q = *qryViewCustReportOptions;
    q.ParamByName(CustomersFrontParam::ApplicableToCustomer).SetValue(ApplicableToCustomer);
    q.ParamByName(CustomersFrontParam::ApplicableToCustContact).SetValue(ApplicableToCustContact);
    dbproc::GetIDListFromDB(List, q, 1, 0);
}

// Runs the query with whatever values stand on its parameters. Call it after the parameters have
// been set, as the three methods below do.
void TdmCustomers::FillReportTypes(TOrvoIDStringList& List)
{
    dbproc::GetIDListFromDB(List, *qryViewCustReportTypes, 1, 0);
}

// Asks for the types that apply to a customer. The service, all-services and group switches are
// cleared first, because the query is shared with the next two methods and would otherwise keep
// what they last set.
void TdmCustomers::GetCustReportTypes(TOrvoIDStringList& List, int CustID)
{
    namespace P = CustomersFrontParam;
    db::Query& q = *qryViewCustReportTypes;
    q.ParamByName(P::OUTServiceID).Clear();
    q.ParamByName(P::AllServices).Clear();
    q.ParamByName(P::ApplicableToCustomer).SetAsBoolean(true);
    q.ParamByName(P::ApplicableToCustGroup).Clear();
    dbproc::SetDBIntParamValue(q.ParamByName(CustomersParam::CustID), CustID);
    FillReportTypes(List);
}

// The counterpart for a customer group: ApplicableToCustGroup is true and ApplicableToCustomer is
// cleared, the reverse of GetCustReportTypes. The group ID goes through SetDBIntParamValue, so -1
// is sent as null.
void TdmCustomers::GetCustGroupReportTypes(TOrvoIDStringList& List, int ACustGroupID)
{
    namespace P = CustomersFrontParam;
    db::Query& q = *qryViewCustReportTypes;
    q.ParamByName(P::OUTServiceID).Clear();
    q.ParamByName(P::AllServices).Clear();
    q.ParamByName(P::ApplicableToCustomer).Clear();
    q.ParamByName(P::ApplicableToCustGroup).SetAsBoolean(true);
    dbproc::SetDBIntParamValue(q.ParamByName(P::CustGroupID), ACustGroupID);
    FillReportTypes(List);
}

// Selects by service instead of by customer. AOUTServiceID of -1 becomes null, while AAllServices
// is sent as given; with ForCustGroup the applicability is switched to groups before the list is
// filled.
void TdmCustomers::GetServiceReportTypes(TOrvoIDStringList& List, int AOUTServiceID, bool AAllServices, bool ForCustGroup)
{
    namespace P = CustomersFrontParam;
    db::Query& q = *qryViewCustReportTypes;
    dbproc::SetDBIntParamValue(q.ParamByName(P::OUTServiceID), AOUTServiceID);
    q.ParamByName(P::AllServices).SetAsBoolean(AAllServices);
    if (ForCustGroup) {
        q.ParamByName(P::ApplicableToCustomer).Clear();
        q.ParamByName(P::ApplicableToCustGroup).SetAsBoolean(true);
    }
    FillReportTypes(List);
}

// Works for any query that takes CustID and returns Description and ServiceID. The list is emptied
// before the query runs, so a customer without services leaves it empty, and so does a query that
// fails. The rows are copied, which allows the query to be closed at the end.
void TdmCustomers::FillServices(db::Query& Query, int CustID, TOrvoIDStringList& List)
{
    List.Clear();
    Query.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(Query, false);
    for (Query.First(); !Query.Eof(); Query.Next())
        List.Add(Query.FieldByName(QStringLiteral("Description")).AsString(), Query.FieldByName(QStringLiteral("ServiceID")).AsInteger());
    Query.Close();
}

void TdmCustomers::GetGroupCustServices(int CustID, TOrvoIDStringList& List) { FillServices(*qryCustServicesForGroup, CustID, List); }

// Yields names to choose from, not records: each entry gets the ID -1, so the list cannot be
// searched by ID or used to find the person again. Surname and first name are joined by
// GetFullName with a comma and a space.
void TdmCustomers::GetPABXTechnicians(TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewPABXTechnicians;
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        List.Add(fn::GetFullName(q.FieldByName(QStringLiteral("LastName")).AsString(), q.FieldByName(QStringLiteral("FirstName")).AsString(),
                                 QStringLiteral(", ")),
                 -1);
    q.Close();
}

// Leaves the query open on purpose of use: the caller reads the balances from qryViewBalances
// itself, unlike the list methods above, which copy the rows and close.
void TdmCustomers::LoadBalances(int CustID)
{
    qryViewBalances->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(*qryViewBalances, false);
}

// Runs the invoice query and leaves it open for its readers. The caller decides through
// AMinusOneAsNull how a missing customer or account is sent. An AAccID of -1 arrives as null when
// the flag is true and as the number -1 when it is false.
void TdmCustomers::LoadInvoicesForPeriod(int CustID, int AAccID, rtl::TDateTime ADateFrom, rtl::TDateTime ADateTo, bool AUseAccID,
                                         bool AIncludeArchived, bool AMinusOneAsNull)
{
    namespace P = CustomersFrontParam;
    db::Query& q = *qryInvoicesForPeriod;
    // The two branches set the same two parameters and differ only for -1: SetDBIntParamValue
    // turns it into null, SetAsInteger passes it on. Any other ID arrives alike either way.
    if (AMinusOneAsNull) {
        dbproc::SetDBIntParamValue(q.ParamByName(CustomersParam::CustID), CustID);
        dbproc::SetDBIntParamValue(q.ParamByName(P::AccID), AAccID);
    } else {
        q.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
        q.ParamByName(P::AccID).SetAsInteger(AAccID);
    }
    q.ParamByName(P::DateFrom).SetAsDateTime(ADateFrom);
    q.ParamByName(P::DateTo).SetAsDateTime(ADateTo);
    q.ParamByName(P::UseAccID).SetAsBoolean(AUseAccID);
    q.ParamByName(P::IncludeArchived).SetAsBoolean(AIncludeArchived);
    dbproc::RefreshIt(q, false);
}

// Asks the server a yes-or-no question about one customer and one service. Both IDs are sent as
// they are, -1 included.
bool TdmCustomers::IsItemisedByLine(int CustID, int ServiceID)
{
    db::StoredProc& sp = *spIsShowItemisedDetailByLine;
    sp.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    sp.ParamByName(ParamName::ServiceID).SetAsInteger(ServiceID);
    // Result is shared by successive calls. Clearing it keeps the answer for one customer from
    // being read as the answer for the next if the procedure does not set it.
    sp.ParamByName(CustomersParam::Result).Clear();
    sp.ExecProc();
    // The value is taken before the procedure is closed, so the answer does not depend on what
    // closing does to the parameters.
    const bool result = sp.ParamByName(CustomersParam::Result).AsBoolean();
    sp.Close();
    return result;
}

// These columns come with the customer's row but are not to be written back with it. Several have
// a way of their own in AfterSave: the SVA status through TdmSVA, the agreement dates and term
// through spSaveBpAgreementDates, and the sales indicator through SaveCustSalesIndicator. A
// display column added to the result set needs an entry here too.
QStringList TdmCustomers::GetFieldsExcludedFromUpdate() const
{
    return {QStringLiteral("SVAstatusID"), QStringLiteral("SVAStatus"), QStringLiteral("CPAConsumerType"),
            QStringLiteral("HasBpAgreementDate"), QStringLiteral("BpSignedDate"), QStringLiteral("BpTerm"),
            QStringLiteral("BpRenewalDate"), QStringLiteral("SalesIndicatorId"), QStringLiteral("SalesIndicatorDescription"),
            QStringLiteral("SalesIndicatorColour"), QStringLiteral("SalesIndicatorFromOwner")};
}

// Hands the base a function, not an object, so that a fresh customer is made whenever one is
// wanted. The concrete type matters: Load and AfterSave cast to TOrvoCustomer by reference, which
// throws std::bad_cast for another implementation of the interface.
TdmDataDef TdmCustomers::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoCustomer>()); }, QStringLiteral("Customer")};
}

// Shared by both directions of the relationship; the caller sets the query's parameter first. The
// list is cleared only after the query has run, so a failing query leaves the former entries in
// place. The rows are copied, and the query is closed afterwards.
void TdmCustomers::FillRelationships(db::Query& Query, TOrvoCustAccountRelationshipList& List)
{
    dbproc::RefreshIt(Query, false);
    List.Clear();
    for (Query.First(); !Query.Eof(); Query.Next()) {
        auto* r = static_cast<TOrvoCustAccountRelationship*>(List.Add());
        r->SetID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("ID"))));
        r->SetSlaveCustID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("SlaveCustID"))));
        r->SetMasterCustID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("MasterCustID"))));
        // The person who last changed the row is held as the relationship's contact. AfterSave
        // sends the same property back as modifiedById, so whoever edits a relationship must set
        // it to the person making the change.
        r->SetContactID(dbproc::GetDBIntFieldValue(Query.FieldByName(QStringLiteral("ModifiedByID"))));
        r->SetTimestamped(Query.FieldByName(QStringLiteral("Timestamped")).AsDateTime());
        r->SetSlaveAcctNo(Query.FieldByName(QStringLiteral("AcctNo")).AsString());
        r->SetSlaveAcctName(Query.FieldByName(QStringLiteral("AcctName")).AsString());
        const db::Field& company = Query.FieldByName(QStringLiteral("SlaveCustCompanyID"));
        // A missing company becomes 0 here, whereas the IDs above take whatever GetDBIntFieldValue
        // gives for null. Test this one against 0.
        r->SetSlaveCustCompanyID(company.IsNull() ? 0 : company.AsInteger());
    }
    Query.Close();
}

// Finds the relationships in which the given customer is the one paid for. An ID of -1 is sent as
// null. The result goes to a list supplied by the caller, not into a customer object.
void TdmCustomers::GetSlaveAccountRelationships(int SlaveCustID, TOrvoCustAccountRelationshipList& AccountRelationships)
{
    dbproc::SetDBIntParamValue(qryViewSlaveCustAccountRelationship->ParamByName(CustomersParam::SlaveCustID), SlaveCustID);
    FillRelationships(*qryViewSlaveCustAccountRelationship, AccountRelationships);
}

// Replaces the customer's task filters with the server's rows. A row is a task subcategory with
// its Enabled flag, so switched-off ones are in the list as well, and AfterSave writes them back
// whatever their state.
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

// The rows are the statuses to choose from, each with a Selected mark, not just those the customer
// has. That is why LoadNewCollections can call this with -1 to offer the choices for a customer
// not yet stored.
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
        // Selected is read as a number and any value other than 0 counts as chosen.
        s->SetSelected(qryCustStatus->FieldByName(QStringLiteral("Selected")).AsInteger() != 0);
        const db::Field& stamp = qryCustStatus->FieldByName(QStringLiteral("Timestamped"));
        // A status without a stamp gets a default TDateTime, since there is no date to convert
        // from a null field.
        s->SetTimestamp(stamp.IsNull() ? rtl::TDateTime() : stamp.AsDateTime());
    }
    qryCustStatus->Close();
}

// Works like LoadStatuses for the customer types, including the use of -1 for a new customer. The
// list is cleared after the query has run, so a failure there keeps the old entries.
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
        // The field is looked up under exactly this spelling, so the literal must stay in step
        // with the column name the procedure returns.
        t->SetEngagementDateApplicable(
            dbproc::GetDBBooleanFieldValue(qryCustTypes->FieldByName(QStringLiteral("EngamentDateApplicable"))));
    }
    qryCustTypes->Close();
}

// Prepares the collections of a customer that has no ID yet. Statuses and types are asked for with
// -1 to get the choices, and the billing part has a separate LoadNew because there is nothing
// stored to read.
void TdmCustomers::LoadNewCollections(TOrvoCustomer& Customer)
{
    // The billing collections are optional: GetBillingCollections may give null, and the customer
    // then simply goes without them. Load and AfterSave make the same test.
    if (ICustBillingCollections* billing = Customer.GetBillingCollections())
        billing->LoadNew(*GetDatabaseConnection());
    LoadStatuses(-1, Customer);
    LoadCustTypes(-1, Customer);
}

// Fills the customer in two stages: the base reads the row, then the dependent lists are read with
// the ID found in it. The business partner agreement is not part of this; it has LoadBpAgreement.
void TdmCustomers::Load(int ID, IOrvoPersistentObject& Object)
{
    // Has to come first. The ID used by the queries below, and the company and master status
    // handed to the billing collections, are properties that this call fills.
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

// Reads the agreement of a customer that already has its ID. Having a row at all is what makes
// HasBpAgreement true; without one the dates are reset to default values and the term to 0, so
// nothing of an earlier agreement remains in the object.
void TdmCustomers::LoadBpAgreement(TOrvoCustomer& Customer)
{
    qryGetBpAgreementDates->ParamByName(CustomersParam::CustID).SetAsInteger(Customer.GetID());
    dbproc::RefreshIt(*qryGetBpAgreementDates, false);
    const bool found = !qryGetBpAgreementDates->IsEmpty();
    // Tests for a row before it touches the field's value, so an empty result and a null date both
    // end as a default TDateTime. The dataset must stay open until the last use of this lambda.
    auto date = [&](const QString& name) {
        const db::Field& f = qryGetBpAgreementDates->FieldByName(name);
        return found && !f.IsNull() ? f.AsDateTime() : rtl::TDateTime();
    };
    const db::Field& term = qryGetBpAgreementDates->FieldByName(QStringLiteral("BpTerm"));
    // The values now come from the database, so they need no writing back. AfterSave sends the
    // agreement only when this flag is set again.
    Customer.SetDoSaveBpAgreement(false);
    Customer.SetBpSignedDate(date(QStringLiteral("BpSignedDate")));
    // The term is held in one byte, which gives it a range of 0 to 255 months: a stored 24 stays
    // 24, and no row or a null term gives 0.
    Customer.SetBpTermInMonths(found && !term.IsNull() ? std::uint8_t(term.AsInteger()) : 0);
    Customer.SetBPRenewalDate(date(QStringLiteral("BpRenewalDate")));
    Customer.SetHasBpAgreement(found);
    qryGetBpAgreementDates->Close();
}

// Puts the intended change of master status to the server and returns the text it answers with.
// The object is not involved, so the check can be made before the new status is set on it.
QString TdmCustomers::CustCheckMasterStatusChange(int CustID, int NewMasterStatusID)
{
    spCustCheckMasterStatusChange->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    spCustCheckMasterStatusChange->ParamByName(CustomersParam::NewMasterStatusID).SetAsInteger(NewMasterStatusID);
    // Without this the text of the previous check would still be in the parameter and could be
    // taken for the answer to this one.
    spCustCheckMasterStatusChange->ParamByName(CustomersParam::Message).Clear();
    dbproc::RefreshIt(*spCustCheckMasterStatusChange, false);
    return spCustCheckMasterStatusChange->ParamByName(CustomersParam::Message).AsString();
}

void TdmCustomers::SaveCustSalesIndicator(int CustID, int SalesIndicatorId, bool IsOwnerTypeFlagged)
{
    // For a customer whose owner type is not flagged no call is made at all, so whatever indicator
    // the server holds stays as it is. This differs from sending -1, which removes it.
    if (!IsOwnerTypeFlagged)
        return;
    // -1 is sent as -1: the server reads it as "no indicator".
    spSaveCustSalesIndicator->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    spSaveCustSalesIndicator->ParamByName(CustomersParam::SalesIndicatorId).SetAsInteger(SalesIndicatorId);
    dbproc::RefreshIt(*spSaveCustSalesIndicator, false);
}

// Writes what the customer row itself does not hold. It runs after the row's own save because a
// new customer has no ID until then, and the calls below need that ID. An exception in one step
// keeps the later ones from running.
void TdmCustomers::AfterSave(IOrvoPersistentObject& Object)
{
    using namespace CustomersParam;
    TdmData::AfterSave(Object);
    auto& customer = dynamic_cast<TOrvoCustomer&>(Object);
    const int custID = customer.GetID();
    db::Connection& connection = *GetDatabaseConnection();

    // A task is made for a new customer only, and only if a subsystem has filled the
    // RecordCreatedTask hook; without the hook the save goes on silently.
    if (GetDataMode() == TUpdateKind::ukInsert && TCustomerSeams::RecordCreatedTask) {
        const int user = CustomersCurrentUserID();
        TCustomerCreatedTask task;
        task.CreatorID = user;
        task.CreatorNote = QStringLiteral("Record Created");
        task.CustomerID = custID;
        // A new, unset date object: the task has no due date, but the property still points to
        // something.
        task.DueDT = std::make_shared<TNullDateTime>();
        // Creator and owner are the same person, the user who is saving.
        task.OwnerID = user;
        task.PriorityID = 8;
        task.StatusID = 4;
        task.SubCategoryID = 8;
        task.Subject = QStringLiteral("Updates");
        TCustomerSeams::RecordCreatedTask(connection, task);
    }

    // A removal is a new history row without a payer, at the server's time.
    TOrvoCustAccountRelationshipList& relationships = customer.GetAccountRelationships();
    // Relationships that have not changed are skipped. This keeps the history free of needless
    // rows, since the procedure records what it is sent.
    for (int i = 0; i < relationships.Count(); ++i) {
        TOrvoCustAccountRelationship* r = relationships.GetRelationship(i);
        if (!r->GetHasChanged())
            continue;
        db::StoredProc& sp = *spUpdateCustAccountRelationship;
        if (r->GetDeleted()) {
            // A null id addresses no existing row, and the null payer below is what marks the
            // account as no longer paid for. The slave account is still sent, after the branch, so
            // the server knows which one is meant.
            sp.ParamByName(id).Clear();
            sp.ParamByName(CustomersParam::MasterCustID).Clear();
            sp.ParamByName(timestamped).SetAsDateTime(fn::ServerDateTime());
        } else {
            // A new relationship may carry 0 or -1 as its ID. Here 0 is turned into -1 and
            // SetDBIntParamValue turns -1 into null, so both mean a new row, while an ID such as
            // 37 is sent as 37.
            dbproc::SetDBIntParamValue(sp.ParamByName(id), r->GetID() == 0 ? -1 : r->GetID());
            // Takes the ID of the customer just saved and not the one held by the relationship,
            // which could not yet know it when the customer is new.
            dbproc::SetDBIntParamValue(sp.ParamByName(CustomersParam::MasterCustID), custID);
            sp.ParamByName(timestamped).SetAsDateTime(r->GetTimestamped());
        }
        dbproc::SetDBIntParamValue(sp.ParamByName(CustomersParam::SlaveCustID), r->GetSlaveCustID());
        dbproc::SetDBIntParamValue(sp.ParamByName(modifiedById), r->GetContactID());
        dbproc::RefreshIt(sp, false);
    }

    // Writes the changed marks one by one, both set and removed: Selected false is sent as well,
    // so the server learns of a status taken away.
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
    // With customer 5012, the number "5012" passes because it equals the ID, and "7000" is refused
    // because it is positive and different. "ABC12" is no number: the second conversion gives -1,
    // which is not above 0, so it passes. Text such as "0" or an empty number passes for the same
    // reason. The rule keeps one customer from showing another's ID as its account number.
    if (rtl::StrToIntDef(acctNo, 1) != custID && rtl::StrToIntDef(acctNo, -1) > 0)
        throw EOrvoException(QStringLiteral("Numeric AcctNo %1 override not allowed").arg(acctNo));
    // Sent on each save, changed or not, so that an override put back to the plain number reaches
    // the server too.
    spUpdateCustomerOverrideAcctNo->ParamByName(CustID).SetAsInteger(custID);
    spUpdateCustomerOverrideAcctNo->ParamByName(OverrideAcctNo).SetAsString(acctNo);
    dbproc::RefreshIt(*spUpdateCustomerOverrideAcctNo, false);

    // The same pattern as for the statuses: changed items only, with the new mark sent whether it
    // was set or removed.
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

    // Unlike the lists above, the filters are written without a test for changes, one call for
    // each subcategory.
    for (TOrvoItem* item : customer.GetTaskFilter()) {
        auto* f = static_cast<TOrvoCustTaskFilter*>(item);
        spUpdateCustTaskFilter->ParamByName(CustID).SetAsInteger(custID);
        spUpdateCustTaskFilter->ParamByName(TaskSubCategoryID).SetAsInteger(f->GetTaskSubCategoryID());
        spUpdateCustTaskFilter->ParamByName(Enabled).SetAsBoolean(f->GetEnabled());
        dbproc::RefreshIt(*spUpdateCustTaskFilter, false);
    }

    {
        // The data module is needed for this one call, so it lives in a block of its own and is
        // destroyed before the next step.
        TdmSVA sva;
        sva.SaveCustSVAStatus(custID, customer.GetSVAStatusID());
    }

    // Skipped unless the agreement was marked for saving, as LoadBpAgreement resets the mark. A
    // customer whose agreement was never loaded or edited thus does not overwrite the stored one
    // with default dates.
    if (customer.GetDoSaveBpAgreement()) {
        spSaveBpAgreementDates->ParamByName(CustID).SetAsInteger(custID);
        spSaveBpAgreementDates->ParamByName(signed_).SetAsDateTime(customer.GetBpSignedDate());
        spSaveBpAgreementDates->ParamByName(termInMonths).SetAsInteger(customer.GetBpTermInMonths());
        spSaveBpAgreementDates->ParamByName(renewal).SetAsDateTime(customer.GetBPRenewalDate());
        // One procedure both stores and removes. With HasBpAgreement false, delete is sent as
        // true; the dates and the term go along in either case.
        spSaveBpAgreementDates->ParamByName(delete_).SetAsBoolean(!customer.GetHasBpAgreement());
        dbproc::RefreshIt(*spSaveBpAgreementDates, false);
    }

    spSaveBpManualVetting->ParamByName(CustID).SetAsInteger(custID);
    spSaveBpManualVetting->ParamByName(Checked).SetAsBoolean(customer.GetBpManualVetting());
    dbproc::RefreshIt(*spSaveBpManualVetting, false);

    SaveCustSalesIndicator(custID, customer.GetSalesIndicatorId(), customer.IsOwnerTypeFlagged());
}

// An object with the ID -1 has never been stored, so there is nothing to delete and the server is
// not called.
void TdmCustomers::Delete(IOrvoPersistentObject& Object)
{
    if (Object.GetID() == -1)
        return;
    spCust_Delete->ParamByName(CustomersParam::CustID).SetAsInteger(Object.GetID());
    dbproc::RefreshIt(*spCust_Delete, false);
}

// Merges DupCustID into MasterCustID and, where asked, lets values of the duplicate replace those
// of the account kept. The IDs are checked before the transaction opens, so a refused call has
// touched nothing. The rest runs in one transaction, so a failure in a later step also takes back
// the earlier ones.
void TdmCustomers::DeduplicateAccount(int MasterCustID, int DupCustID, TOrvoCustMergeTypes ChildValuesToUse)
{
    // Merging an account into itself would delete the account that is kept.
    if (DupCustID == -1)
        throw EOrvoException(QStringLiteral("Select the duplicate account to merge."));
    if (DupCustID == MasterCustID)
        throw EOrvoException(QStringLiteral("An account cannot be merged into itself."));
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        using namespace CustomersParam;
        // The account kept is the parent and the duplicate the child; exchanging the two would
        // keep the wrong account.
        spMergeCustomer->ParamByName(ParentCustID).SetAsInteger(MasterCustID);
        spMergeCustomer->ParamByName(ChildCustID).SetAsInteger(DupCustID);
        spMergeCustomer->ParamByName(ContactID).SetAsInteger(CustomersCurrentUserID());
        dbproc::RefreshIt(*spMergeCustomer, false);
        // The return leaves the lambda and not the method, so the transaction still ends normally
        // after the merge call. What follows is needed only when values of the duplicate are to be
        // taken over.
        if (ChildValuesToUse.IsEmpty())
            return;
        auto& factory = TOrvoDomainObjectFactory::GetInstance();
        const auto master = factory.Create<IOrvoCustomer>();
        const auto dup = factory.Create<IOrvoCustomer>();
        // Loaded after the merge procedure has run, so that saving the master further down writes
        // its merged state and does not put back values from before the merge.
        master->Load(MasterCustID);
        dup->Load(DupCustID);
        // The four parts of an address are taken over together, empty ones included. Taking only
        // some would mix two addresses, such as one account's street with the other's city.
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
        // One save for the groups chosen above. It comes before the duplicate is deleted, so the
        // values taken over are stored by the time their source goes.
        master->Save();
        spCust_Delete->ParamByName(CustID).SetAsInteger(DupCustID);
        dbproc::RefreshIt(*spCust_Delete, false);
    });
}

// Returns the ID of the copy, or -1 when the procedure reports none. Callers must test for -1
// before they load the result.
int TdmCustomers::CloneCustomer(int CustIDtoClone)
{
    // An ID left from an earlier clone would look like a success if this call produced nothing, so
    // the parameter starts as null.
    spCloneCustomer->ParamByName(CustomersParam::ClonedCustID).Clear();
    spCloneCustomer->ParamByName(CustomersParam::CustIDtoClone).SetAsInteger(CustIDtoClone);
    dbproc::RefreshIt(*spCloneCustomer, false);
    const db::Param& cloned = spCloneCustomer->ParamByName(CustomersParam::ClonedCustID);
    return cloned.IsNull() ? -1 : cloned.AsInteger();
}

// Applies one person, ContactID, to many customers in a single call. The switches tell the
// procedure which of the roles that person takes over, and a role with false is sent as not to be
// changed. The transaction makes the whole change stand or fall together.
void TdmCustomers::CustMassUpdates(const QString& CustIDs, int ContactID, bool ChangeOwner, bool ChangeServicer, bool ChangeOps,
                                   bool ChangeDebtCollector, bool ChangeBRM, bool ChangeSalesAdmin, bool CascadeOwnerChanges,
                                   bool AllowChangeStockAcctOwner)
{
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        db::StoredProc& sp = *spCustMassUpdates;
        sp.ParamByName(CustomersParam::ContactID).SetAsInteger(ContactID);
        // The list is passed on as received, so the caller must build it in the form the procedure
        // expects.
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

// ---- the customer list

int TdmCustomers::GetSearchCustCatStatID() const
{
    // The filter lives on the query's parameter and has no field of its own. A null, as before the
    // first assignment, is reported as 0 and not as -1.
    const db::Param& p = qryViewCustomers->ParamByName(CustomersFrontParam::CustCatStatID);
    return p.IsNull() ? 0 : p.AsInteger();
}

void TdmCustomers::SetSearchCustCatStatID(int Value)
{
    qryViewCustomers->ParamByName(CustomersFrontParam::CustCatStatID).SetAsInteger(Value);
}

// Also kept on the parameter, but through the pair of null-aware helpers: setting -1 stores null,
// and a null is read back as the helper's value for none. LoadViewDataSet leaves the parameter
// alone, so the group stays in force until it is set again.
int TdmCustomers::GetCustGroupFilterID() const
{
    return dbproc::GetDBIntParamValue(qryViewCustomers->ParamByName(CustomersFrontParam::CustGroupID));
}

void TdmCustomers::SetCustGroupFilterID(int Value)
{
    dbproc::SetDBIntParamValue(qryViewCustomers->ParamByName(CustomersFrontParam::CustGroupID), Value);
}

// Copies the filter fields to the query and opens it. A changed filter field therefore has no
// effect until this is called again. The category status and the group are missing here because
// their accessors write to the parameters themselves.
void TdmCustomers::LoadViewDataSet()
{
    using namespace CustomersFrontParam;
    db::Query& q = *qryViewCustomers;
    // Called before the rest so that the search column and text are in place along with the
    // filters when the query runs.
    SetSearchParams();
    // -1 reaches the procedure as -1 (no filter) unless said otherwise.
    q.ParamByName(UserID).SetAsInteger(FilterUserID);
    q.ParamByName(UserColID).SetAsInteger(FilterUserColID);
    q.ParamByName(officeID).SetAsInteger(FilterOfficeID);
    q.ParamByName(CustomersParam::CustTypeID).SetAsInteger(FilterCustTypeID);
    q.ParamByName(CustStrategyID).SetAsInteger(FilterStrategyID);
    q.ParamByName(CustCategoryID).SetAsInteger(FilterCategoryID);
    // The exception to the rule above: with no contact chosen, -1 is turned into null for this
    // parameter.
    dbproc::SetDBIntParamValue(q.ParamByName(permContactId), FilterContactID);
    q.ParamByName(CompanyID).SetAsInteger(FilterCompanyID);
    q.ParamByName(CountryID).SetAsInteger(FilterCountryID);
    // The list does not filter by router type, so the parameter is set to null on each load.
    q.ParamByName(RouterTypesFilter).Clear();
    dbproc::SetDbParamValue(q.ParamByName(CustomersFrontParam::FilterDealerAccounts), this->FilterDealerAccounts);
    q.ParamByName(CustomersFrontParam::ListFilterID).SetAsInteger(this->ListFilterID);
    // The filter text can be of any length, so it goes through the helper for varchar(max)
    // parameters instead of a plain string assignment.
    dbproc::SetVarcharMaxParam(q.ParamByName(CustomersFrontParam::ListFilter), this->ListFilter);
    q.ParamByName(SVAstatusID).SetAsInteger(FilterSVAstatusID);
    q.ParamByName(CustomersFrontParam::OrderNewOnTop).SetAsBoolean(this->OrderNewOnTop);
    dbproc::RefreshIt(q, true);
}

// Runs the search with the same SearchColumn and SearchText fields that the customer list uses,
// and leaves the result open for its readers. The argument has the name of a constant, which is
// why the parameter name is written with its namespace.
void TdmCustomers::LoadFindCustomer(bool FilterEmptyAccOwnerOnly)
{
    db::Query& q = *qryFindCustomer;
    q.Close();
    // The order matters: the query is closed and unprepared, then the new values are set, and then
    // it is prepared again. Each search so starts from a statement prepared for its own values and
    // not for those of the last one.
    q.Unprepare();
    q.ParamByName(CustomersFrontParam::SearchColumnName).SetAsString(SearchColumn);
    q.ParamByName(CustomersFrontParam::SearchTextName).SetAsString(SearchText);
    q.ParamByName(CustomersFrontParam::FilterEmptyAccOwnerOnly).SetAsBoolean(FilterEmptyAccOwnerOnly);
    q.Prepare();
    dbproc::RefreshIt(q, true);
}

// Ties a detail dataset to the customer list so that it follows the current customer. Without a
// DataSource nothing happens; with a DataSource but no DataSet the source is merely detached and
// shows nothing.
void TdmCustomers::LinkCustDetail(db::DataSet* DataSet, db::DataSource* DataSource, bool DoRefresh)
{
    if (!DataSource)
        return;
    DataSource->SetDataSet(DataSet);
    if (!DataSet)
        return;
    // From here on the dataset takes its master values from the current list row. The link is made
    // before the reopening below, so that the first rows fetched already belong to that customer.
    DataSet->SetMasterSource(&dsrcViewCustomers);
    if (DoRefresh) {
        // Closing first forces a new fetch, since opening a dataset that is already open would
        // keep the old rows.
        DataSet->Close();
        DataSet->Open();
    }
}

// Collects the customers whose names the server finds to clash with AcctName, for the given
// customer ID. The list is cleared after the query has run, so it holds this result alone; no
// clash leaves it empty.
void TdmCustomers::GetCustClashList(TOrvoCustClashList& List, const QString& AcctName, int CustID)
{
    db::Query& q = *qryGetCustomerClash;
    q.ParamByName(CustomersFrontParam::AcctName).SetAsString(AcctName);
    q.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(q, false);
    List.Clear();
    for (q.First(); !q.Eof(); q.Next()) {
        auto* clash = static_cast<TOrvoCustClash*>(List.Add());
        clash->SetAcctNo(q.FieldByName(QStringLiteral("acctNo")).AsString());
        clash->SetAcctName(q.FieldByName(QStringLiteral("acctName")).AsString());
        clash->SetAcctStatus(q.FieldByName(QStringLiteral("Status")).AsString());
        const db::Field& last = q.FieldByName(QStringLiteral("LastContactDate"));
        clash->SetLastContactDate(last.IsNull() ? rtl::TDateTime() : last.AsDateTime());
        clash->SetOwnerName(q.FieldByName(QStringLiteral("OwnerName")).AsString());
        clash->SetOffice(q.FieldByName(QStringLiteral("Office")).AsString());
        // A colour name or a number; 0 when there is none.
        const QString colour = q.FieldByName(QStringLiteral("CustColour")).AsString().trimmed();
        // The number is tried first: "255" is used as 255. Other text, such as "clRed", goes to
        // StringToColorDef, which gives 0 for a name it does not know. Text that is empty after
        // trimming gives 0 without any conversion.
        bool isNumber = false;
        const int number = colour.toInt(&isNumber);
        const rtl::TColor value = colour.isEmpty() ? 0 : isNumber ? number : rtl::StringToColorDef(colour, 0);
        clash->SetCustColour(ui::ToQColor(value));
    }
    q.Close();
}

// Reads the filter text from the first row of a query without parameters. No row gives an empty
// string, because the field is not touched unless there is one.
QString TdmCustomers::GetOrvoCustomerServicesListFilters()
{
    db::Query& q = *qryGetOrvoCustomerServicesListFilters;
    dbproc::RefreshIt(q, false);
    const QString filters = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("Filters")).AsString();
    q.Close();
    return filters;
}

void TdmCustomers::GetCustCategoryStatusList(TOrvoIDStringList& List)
{
    dbproc::GetIDListFromDB(List, *qryCustCategoryStatus, 1, 0);
}

// Turns the strategy types into a list of descriptions with their IDs. The list is emptied before
// the query runs, so after a failure it is empty and does not show old entries.
void TdmCustomers::GetCustStrategyTypes(TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewStrategyTypes;
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("Description")).AsString(), q.FieldByName(QStringLiteral("custStrategyTypeId")).AsInteger());
    q.Close();
}

// For one customer's own services. The loop is that of FillServices, but the query is
// qryViewCustServices, a different procedure from the one GetGroupCustServices uses, so the two
// methods can give different services for the same ID.
void TdmCustomers::GetCustServices(int CustID, TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewCustServices;
    q.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("Description")).AsString(), q.FieldByName(QStringLiteral("ServiceID")).AsInteger());
    q.Close();
}

// Lists the customers of one type by account name, with the customer ID as the entry's ID, so the
// choice can be used directly to load a customer.
void TdmCustomers::GetCustomersForCustType(int CustTypeID, TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewCustomersForCustType;
    q.ParamByName(CustomersParam::CustTypeID).SetAsInteger(CustTypeID);
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("acctName")).AsString(), q.FieldByName(QStringLiteral("custID")).AsInteger());
    q.Close();
}

// Returns both values through its reference arguments, which are overwritten in any case. Since
// the parameters are cleared first, a customer the procedure does not find cannot get the number
// and name of the one asked for before.
void TdmCustomers::GetAcctNoAcctName(int CustID, QString& AcctNo, QString& AcctName)
{
    db::StoredProc& sp = *spGetAcctNoAcctName;
    sp.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    sp.ParamByName(CustomersParam::AcctNo).Clear();
    sp.ParamByName(CustomersParam::AcctName).Clear();
    dbproc::RefreshIt(sp, false);
    AcctNo = sp.ParamByName(CustomersParam::AcctNo).AsString();
    AcctName = sp.ParamByName(CustomersParam::AcctName).AsString();
}

// Differs from IsItemisedByLine in the handling of -1: here a customer or service of -1 is sent as
// null. Result is cleared for the same reason as there.
bool TdmCustomers::IsItemisedBillComparative(int CustID, int ServiceID)
{
    db::StoredProc& sp = *spIsComparativeItemisedBill;
    dbproc::SetDBIntParamValue(sp.ParamByName(CustomersParam::CustID), CustID);
    dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::ServiceID), ServiceID);
    sp.ParamByName(CustomersParam::Result).Clear();
    sp.ExecProc();
    return sp.ParamByName(CustomersParam::Result).AsBoolean();
}

// Looks a customer up by account number and overwrites the three reference arguments. An ID left
// null by the procedure is returned as 0, not as the -1 used for a missing customer elsewhere in
// this class, so callers have to test for 0.
void TdmCustomers::GetCustIDAcctName(const QString& AcctNo, int& CustID, QString& AcctName, int& CountryID)
{
    db::StoredProc& sp = *spGetCustomerCustIDAcctName;
    sp.ParamByName(CustomersParam::AcctNo).SetAsString(AcctNo);
    // The out parameters are addressed with a leading @ here and by the constants below. Clearing
    // them keeps the last customer found from being returned for an unknown number.
    for (const char* out : {"@CustID", "@AcctName", "@countryID"})
        sp.ParamByName(QString::fromLatin1(out)).Clear();
    dbproc::RefreshIt(sp, false);
    const db::Param& id = sp.ParamByName(CustomersParam::CustID);
    CustID = id.IsNull() ? 0 : id.AsInteger();
    AcctName = sp.ParamByName(CustomersParam::AcctName).AsString();
    CountryID = dbproc::GetDBIntParamValue(sp.ParamByName(ParamName::CountryID));
}

// Returns the note as lines. For -1, a customer not yet stored, the list is left empty without
// asking the server.
void TdmCustomers::GetNote(int CustID, QStringList& Note)
{
    Note.clear();
    if (CustID == -1)
        return;
    db::Query& q = *qryGetCustomerNote;
    q.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(q, false);
    if (!q.IsEmpty()) {
        QString text = q.Fields(0).AsString();
        // Notes may hold Windows or plain line ends. Converting first lets one split serve both:
        // "a\r\nb" gives "a" and "b" without a carriage return left at the end of "a".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Splitting an empty string would give a list with one empty line, so the test is needed
        // to return no lines at all for an empty note.
        if (!text.isEmpty())
            Note = text.split(QLatin1Char('\n'));
    }
    q.Close();
}

// Adds to the list without clearing it, so the contacts of several customers can be gathered by
// repeated calls. A caller who wants only this customer's contacts must pass an empty list.
void TdmCustomers::GetEmailContactsForCustomer(TOrvoBasicEmailList& List, int CustID)
{
    db::Query& q = *qryGetEmailContactsForCustomer;
    q.ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* item = static_cast<TOrvoBasicEmailItem*>(List.Add());
        item->SetID(q.FieldByName(QStringLiteral("ContactID")).AsInteger());
        item->SetName(q.FieldByName(QStringLiteral("FullName")).AsString());
        item->SetEmailAddress(q.FieldByName(QStringLiteral("EmailAddress")).AsString());
    }
    q.Close();
}

// Reads one additional account number. If the ID is unknown, the service becomes -1 and the number
// an empty string, so the caller's variables are overwritten in either case.
void TdmCustomers::LoadAdditionalAccNo(int ID, int& ServiceID, QString& AcctNo)
{
    db::Query& q = *qryGetAdditionalAccNo;
    q.ParamByName(CustomersFrontParam::ID).SetAsInteger(ID);
    dbproc::RefreshIt(q, false);
    ServiceID = q.IsEmpty() ? -1 : dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ServiceID")));
    AcctNo = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("AcctNo")).AsString();
    q.Close();
}

// Sends the customer and the contact to the cascade procedure as they are, -1 included, and
// returns no result; a failure shows itself as an exception.
void TdmCustomers::CascadeAccountOwner(int CustID, int ContactID)
{
    spCascadeAccountOwner->ParamByName(CustomersParam::CustID).SetAsInteger(CustID);
    spCascadeAccountOwner->ParamByName(CustomersParam::ContactID).SetAsInteger(ContactID);
    dbproc::RefreshIt(*spCascadeAccountOwner, false);
}

// Fills IDList in two calls: first the customers that match the filters, then the contacts of
// those customers, sorted to them by customer ID. One contact call for the whole selection saves a
// round trip for each customer. Entries already in IDList stay as they are.
void TdmCustomers::GetCustomersForCommsConsole(const TFilterObj& AndFilter, const TFilterObj& OrFilter,
                                               TOrvoCommsConsoleCustList& IDList, bool OptIn, bool ActiveRecipientsOnly)
{
    // Used for both procedures so that customers and contacts are selected by the same criteria.
    // If the two differed, contacts would arrive for customers not loaded, or some customers would
    // lack theirs.
    auto set = [&](db::StoredProc& sp) {
        // Two passes over twelve criteria set 24 parameters. In the first pass "@And" and
        // "OfficeID" form "@AndOfficeID" with AndFilter's value; in the second "@Or" gives
        // "@OrOfficeID" with OrFilter's.
        for (const auto& [prefix, f] : {std::pair{QStringLiteral("@And"), &AndFilter}, std::pair{QStringLiteral("@Or"), &OrFilter}}) {
            // A value is sent unchanged, so -1 reaches the procedure as -1 and not as null. A new
            // criterion needs a line here and its And and Or parameters in the constructor.
            const std::pair<const char*, int> criteria[] = {
                {"OfficeID", f->Office},         {"StatusID", f->Status},           {"CategoryID", f->Category},
                {"StrategyID", f->Strategy},     {"ServiceID", f->Service},         {"OwnerID", f->Owner},
                {"ServicePersonID", f->ServicePerson}, {"DebtCollectorID", f->DebtCollector}, {"OpsPersonID", f->OpsPerson},
                {"AccountTypeID", f->AccountType}, {"MasterTariffTypeID", f->MasterTariffType}, {"CustomerID", f->Customer}};
            for (const auto& [name, value] : criteria)
                sp.ParamByName(prefix + QString::fromLatin1(name)).SetAsInteger(value);
        }
        // Both follow the console's choice on every call: activated only,
        // disconnected only, or both for all.
        sp.ParamByName(CustomersParam::ServiceDisconnected).SetAsBoolean(AndFilter.ServiceDisconnected);
        // Both service states are taken from AndFilter; the same fields of OrFilter have no
        // effect.
        sp.ParamByName(CustomersParam::ServiceActive).SetAsBoolean(AndFilter.ServiceActivated);
    };
    db::StoredProc& sp = *sprsGetCustForCommsConsole;
    set(sp);
    dbproc::RefreshIt(sp, false);
    // The list may hold customers already; only those appended now get contacts.
    QHash<int, TOrvoCommsConsoleCustItem*> loaded;
    for (sp.First(); !sp.Eof(); sp.Next()) {
        auto* cust = static_cast<TOrvoCommsConsoleCustItem*>(IDList.Add());
        cust->CustID = sp.FieldByName(QStringLiteral("CustID")).AsInteger();
        cust->AcctNo = sp.FieldByName(QStringLiteral("AcctNo")).AsString();
        cust->AcctName = sp.FieldByName(QStringLiteral("AcctName")).AsString();
        // Customers start out selected, as do their contacts below, so the user removes recipients
        // instead of adding them.
        cust->SetSelected(true);
        cust->Office = sp.FieldByName(QStringLiteral("Office")).AsString();
        cust->DebtCollectorID = dbproc::GetDBIntFieldValue(sp.FieldByName(QStringLiteral("debtContactID")));
        cust->OwnerID = dbproc::GetDBIntFieldValue(sp.FieldByName(QStringLiteral("OwnerContactID")));
        cust->ServicePersonID = dbproc::GetDBIntFieldValue(sp.FieldByName(QStringLiteral("ServiceContactID")));
        cust->CustStatus = sp.FieldByName(QStringLiteral("CustStatus")).AsString();
        cust->GetContactList();   // a list for each, empty or not
        // The hash holds plain pointers to items that belong to IDList, so the list must not be
        // cleared or lose items while the contacts are being sorted in. If a customer ID came
        // twice, the later item would replace the earlier one here and receive the contacts.
        loaded.insert(cust->CustID, cust);
    }
    // The rows have been copied into the items, so the result is released before the second
    // procedure runs on the same connection.
    sp.Close();
    // No customer, no contact call: nothing to refuse either.
    if (loaded.isEmpty())
        return;

    // The contacts of all of them in one call, by customer.
    db::StoredProc& contacts = *sprsGetCustContactsForCommsConsole;
    set(contacts);
    // These two switches exist for the contact call alone. They narrow the recipients, not the
    // customers, so a customer may end up in the list with no contacts.
    contacts.ParamByName(CustomersParam::OptInFilter).SetAsBoolean(OptIn);
    contacts.ParamByName(CustomersParam::ActiveRecipientsOnly).SetAsBoolean(ActiveRecipientsOnly);
    dbproc::RefreshIt(contacts, false);
    // The fields are looked up once, outside the loop, because there may be many contacts. A field
    // object stays the same while the dataset moves and gives the value of the current row, so the
    // references hold until the close.
    const db::Field& custID = contacts.FieldByName(QStringLiteral("CustID"));
    const db::Field& contactID = contacts.FieldByName(QStringLiteral("ContactID"));
    const db::Field& cellNo = contacts.FieldByName(QStringLiteral("CellNo"));
    const db::Field& faxNo = contacts.FieldByName(QStringLiteral("ContactFaxNo"));
    const db::Field& fullName = contacts.FieldByName(QStringLiteral("FullName"));
    const db::Field& emailAddr = contacts.FieldByName(QStringLiteral("EmailAddr"));
    const db::Field& isMain = contacts.FieldByName(QStringLiteral("IsMain"));
    const db::Field& isAccounting = contacts.FieldByName(QStringLiteral("IsAccounting"));
    const db::Field& isBilling = contacts.FieldByName(QStringLiteral("IsBilling"));
    const db::Field& active = contacts.FieldByName(QStringLiteral("Active"));
    for (contacts.First(); !contacts.Eof(); contacts.Next()) {
        // For an ID that is not in the hash, value() returns a null pointer. The contact of a
        // customer that was not loaded above is then passed over.
        TOrvoCommsConsoleCustItem* cust = loaded.value(custID.AsInteger());
        if (!cust)
            continue;
        // The new item is added to the customer's own list, so the order of contacts within a
        // customer is the order in which the procedure returned them.
        auto* person = static_cast<TOrvoCommsConsoleContactItem*>(cust->GetContactList().Add());
        person->ContactID = contactID.AsInteger();
        person->CellNo = cellNo.AsString();
        person->ContactFaxNo = faxNo.AsString();
        person->ToName = fullName.AsString();
        person->EmailAddress = emailAddr.AsString();
        person->Main = dbproc::GetDBBooleanFieldValue(isMain);
        person->Accounting = dbproc::GetDBBooleanFieldValue(isAccounting);
        person->Billing = dbproc::GetDBBooleanFieldValue(isBilling);
        person->Active = dbproc::GetDBBooleanFieldValue(active);
        person->SetSelected(true);
    }
    contacts.Close();
}
