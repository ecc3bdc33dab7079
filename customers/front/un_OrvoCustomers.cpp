#include "un_OrvoCustomers.h"
#include "core/lists/un_IDStringList.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"
#include "parties/accounttypes/un_CustTypes.h"
#include "shell/frames/fr_SelectAccount.h"
#include "core/data/un_ParamNames.h"

namespace OrvoCustomersParam {
const QString AcctNo = QStringLiteral("AcctNo");
const QString AcctName = QStringLiteral("AcctName");
const QString VatPercent = QStringLiteral("vatPercent");
const QString AccID = QStringLiteral("AccID");
const QString DateFrom = QStringLiteral("DateFrom");
const QString DateTo = QStringLiteral("DateTo");
const QString UseAccID = QStringLiteral("UseAccID");
const QString IncludeArchived = QStringLiteral("IncludeArchived");
} // namespace OrvoCustomersParam

TOrvoCustomers::TOrvoCustomers() : TDataInterface(std::make_unique<TdmCustomers>()) {}

TdmCustomers& TOrvoCustomers::Customers() const
{
    auto* module = dynamic_cast<TdmCustomers*>(GetDataModule());
    if (!module)
        throw ETypeMismatch(QStringLiteral("TOrvoCustomers needs a TdmCustomers data module."));
    return *module;
}

void TOrvoCustomers::SetFilterUserID(int Value)
{
    if (Customers().FilterUserID != Value)
        Customers().FilterUserID = Value;
}

void TOrvoCustomers::GetCustTypes(TOrvoIDStringList& List)
{
    TdmCustTypes types;
    types.GetEntities(List);
}

void TOrvoCustomers::GetPABXCustIDs(TOrvoIDStringList& List) { Customers().GetCustomersForCustType(fctPABXSupplier, List); }
void TOrvoCustomers::GetDRMQBranches(TOrvoIDStringList& List) { Customers().GetCustomersForCustType(fctOwnBranch, List); }
void TOrvoCustomers::GetDRMQStockAccounts(TOrvoIDStringList& List) { Customers().GetCustomersForCustType(fctStockAccount, List); }

TLocationCoord2D TOrvoCustomers::GetCustomerGeocode(int CustID)
{
    TdmGeoCodingDatabase geocoding;
    return geocoding.GetCustomerGeocode(CustID);
}

TSelectAccountCustomer LoadSelectAccountCustomer(int CustID)
{
    TOrvoCustomers customers;
    QString acctNo, acctName;
    customers.GetAcctNoAcctName(CustID, acctNo, acctName);
    // Both outputs are null only for a customer without a row.
    db::StoredProc& sp = *customers.Customers().spGetAcctNoAcctName;
    if (sp.ParamByName(OrvoCustomersParam::AcctNo).IsNull() && sp.ParamByName(OrvoCustomersParam::AcctName).IsNull())
        throw EDataSetIsEmpty(CustID, customers.Customers().ClassName());
    return TSelectAccountCustomer{CustID, acctName, acctNo};
}

rtl::Currency TOrvoCustomers::GetVatPercentForCustomer(int CustID)
{
    db::StoredProc sp(GetDatabaseConnection());
    sp.SetStoredProcName(QStringLiteral("dbo.spGetVatPercentForCustomer"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {ParamName::CustID, db::FieldType::Integer},
                           {OrvoCustomersParam::VatPercent, db::FieldType::Currency, db::ParamDirection::InputOutput}});
    dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::CustID), CustID);
    sp.ExecProc();
    return sp.ParamByName(OrvoCustomersParam::VatPercent).AsCurrency();
}

void TOrvoCustomers::GetInvoices(int CustID, int AccID, IOrvoInvoiceServiceInfoList& Invoices, bool IncludeArchived, bool UseAccID,
                                 rtl::TDateTime DateTo, rtl::TDateTime DateFrom)
{
    db::Query q(GetDatabaseConnection());
    q.SetSQL(QStringLiteral("exec dbo.spViewInvoicesForPeriod @CustID = :CustID, @AccID = :AccID, @DateFrom = :DateFrom, "
                            "@DateTo = :DateTo, @UseAccID = :UseAccID, @IncludeArchived = :IncludeArchived"));
    db::DeclareParams(q, {{ParamName::CustID, db::FieldType::Integer},
                          {OrvoCustomersParam::AccID, db::FieldType::Integer},
                          {OrvoCustomersParam::DateFrom, db::FieldType::DateTime},
                          {OrvoCustomersParam::DateTo, db::FieldType::DateTime},
                          {OrvoCustomersParam::UseAccID, db::FieldType::Boolean},
                          {OrvoCustomersParam::IncludeArchived, db::FieldType::Boolean}});
    dbproc::SetDBIntParamValue(q.ParamByName(ParamName::CustID), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(OrvoCustomersParam::AccID), AccID);
    q.ParamByName(OrvoCustomersParam::DateFrom).SetAsDateTime(DateFrom);
    q.ParamByName(OrvoCustomersParam::DateTo).SetAsDateTime(DateTo);
    q.ParamByName(OrvoCustomersParam::UseAccID).SetAsBoolean(UseAccID);
    q.ParamByName(OrvoCustomersParam::IncludeArchived).SetAsBoolean(IncludeArchived);
    q.Open();
    Invoices.Clear();
    for (q.First(); !q.Eof(); q.Next()) {
        IOrvoInvoiceServiceInfo& invoice = Invoices.Add();
        invoice.SetBillID(q.FieldByName(QStringLiteral("BillID")).AsInteger());
        invoice.SetInvoiceNo(q.FieldByName(QStringLiteral("InvNo")).AsString());
        invoice.SetService(q.FieldByName(QStringLiteral("Service")).AsString());
    }
    q.Close();
}

namespace {
// A list of (description, ID) rows of one statement with at most one integer parameter.
void FillReportList(db::Connection* Connection, TOrvoIDStringList& List, const QString& Sql, const QString& Param, int Value)
{
    db::Query q(Connection);
    q.SetSQL(Sql);
    if (!Param.isEmpty()) {
        db::DeclareParams(q, {{Param, db::FieldType::Integer}});
        q.ParamByName(Param).SetAsInteger(Value);
    }
    q.Open();
    List.Clear();
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("Description")).AsString(), q.Fields(0).AsInteger());
}
} // namespace

void TOrvoCustomers::GetReportOptions(TOrvoIDStringList& List)
{
    FillReportList(GetDatabaseConnection(), List, QStringLiteral("exec dbo.spGetCustReportOptions"), QString(), 0);
}

void TOrvoCustomers::GetCustReportTypes(TOrvoIDStringList& List, int CustID)
{
    FillReportList(GetDatabaseConnection(), List, QStringLiteral("exec dbo.spGetCustReportTypesForCust @CustID = :CustID"),
                   ParamName::CustID, CustID);
}

void TOrvoCustomers::GetCustGroupReportTypes(TOrvoIDStringList& List, int CustGroupID)
{
    FillReportList(GetDatabaseConnection(), List,
                   QStringLiteral("exec dbo.spGetCustReportTypesForCustGroup @CustGroupID = :CustGroupID"),
                   QStringLiteral("CustGroupID"), CustGroupID);
}
