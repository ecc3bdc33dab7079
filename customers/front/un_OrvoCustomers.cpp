#include "un_OrvoCustomers.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"
#include "parties/accounttypes/un_CustTypes.h"
#include "shell/frames/fr_SelectAccount.h"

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
    if (sp.ParamByName(QStringLiteral("@AcctNo")).IsNull() && sp.ParamByName(QStringLiteral("@AcctName")).IsNull())
        throw EDataSetIsEmpty(CustID, customers.Customers().ClassName());
    return TSelectAccountCustomer{CustID, acctName, acctNo};
}

rtl::Currency TOrvoCustomers::GetVatPercentForCustomer(int CustID)
{
    db::StoredProc sp(GetDatabaseConnection());
    sp.SetStoredProcName(QStringLiteral("dbo.spGetVatPercentForCustomer"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {QStringLiteral("@custId"), db::FieldType::Integer},
                           {QStringLiteral("@vatPercent"), db::FieldType::Currency, db::ParamDirection::InputOutput}});
    dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@custId")), CustID);
    sp.ExecProc();
    return sp.ParamByName(QStringLiteral("@vatPercent")).AsCurrency();
}

void TOrvoCustomers::GetInvoices(int CustID, int AccID, IOrvoInvoiceServiceInfoList& Invoices, bool IncludeArchived, bool UseAccID,
                                 rtl::TDateTime DateTo, rtl::TDateTime DateFrom)
{
    db::Query q(GetDatabaseConnection());
    q.SetSQL(QStringLiteral("exec dbo.spViewInvoicesForPeriod @CustID = :CustID, @AccID = :AccID, @DateFrom = :DateFrom, "
                            "@DateTo = :DateTo, @UseAccID = :UseAccID, @IncludeArchived = :IncludeArchived"));
    db::DeclareParams(q, {{QStringLiteral("CustID"), db::FieldType::Integer},
                          {QStringLiteral("AccID"), db::FieldType::Integer},
                          {QStringLiteral("DateFrom"), db::FieldType::DateTime},
                          {QStringLiteral("DateTo"), db::FieldType::DateTime},
                          {QStringLiteral("UseAccID"), db::FieldType::Boolean},
                          {QStringLiteral("IncludeArchived"), db::FieldType::Boolean}});
    dbproc::SetDBIntParamValue(q.ParamByName(QStringLiteral("CustID")), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(QStringLiteral("AccID")), AccID);
    q.ParamByName(QStringLiteral("DateFrom")).SetAsDateTime(DateFrom);
    q.ParamByName(QStringLiteral("DateTo")).SetAsDateTime(DateTo);
    q.ParamByName(QStringLiteral("UseAccID")).SetAsBoolean(UseAccID);
    q.ParamByName(QStringLiteral("IncludeArchived")).SetAsBoolean(IncludeArchived);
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
