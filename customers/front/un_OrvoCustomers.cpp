/*
 * Answers customer queries that need more than a plain pass-through to the customer data module.
 * Some methods run on that module and share its datasets and stored procedures; others create a
 * data module, query or procedure for the single call and drop it afterwards. Lists are handed in
 * by the caller and filled here. LoadSelectAccountCustomer makes a front of its own, so it leaves
 * no state in anyone else's.
 */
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
// These must match the parameter names of the procedures: the first two are looked up in the
// module's spGetAcctNoAcctName, the third is declared in GetVatPercentForCustomer.
const QString AcctNo = QStringLiteral("AcctNo");
const QString AcctName = QStringLiteral("AcctName");
const QString VatPercent = QStringLiteral("vatPercent");
} // namespace OrvoCustomersParam

TOrvoCustomers::TOrvoCustomers() : TDataInterface(std::make_unique<TdmCustomers>()) {}

// The base class hands out a general data module, so the type is checked at each call; a missing
// module fails the cast too and raises the same exception.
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

// The three lists come from one query and differ only in the customer type passed.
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
    // The lookup must run first: the null test below reads the parameters it leaves in the
    // procedure. A customer with only one of the two values set is still accepted.
    TOrvoCustomers customers;
    QString acctNo, acctName;
    customers.GetAcctNoAcctName(CustID, acctNo, acctName);
    // Both outputs are null only for a customer without a row.
    db::StoredProc& sp = *customers.Customers().spGetAcctNoAcctName;
    if (sp.ParamByName(OrvoCustomersParam::AcctNo).IsNull() && sp.ParamByName(OrvoCustomersParam::AcctName).IsNull())
        throw EDataSetIsEmpty(CustID, customers.Customers().ClassName());
    // The order here is name, then number, the reverse of the lookup's outputs; both are strings,
    // so a swap would compile.
    return TSelectAccountCustomer{CustID, acctName, acctNo};
}

rtl::Currency TOrvoCustomers::GetVatPercentForCustomer(int CustID)
{
    db::StoredProc sp(GetDatabaseConnection());
    sp.SetStoredProcName(QStringLiteral("dbo.spGetVatPercentForCustomer"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {ParamName::CustID, db::FieldType::Integer},
                           {OrvoCustomersParam::VatPercent, db::FieldType::Currency, db::ParamDirection::InputOutput}});
    // An ID of -1 goes out as null. The percentage gets no value before the call and is read back
    // after it.
    dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::CustID), CustID);
    sp.ExecProc();
    return sp.ParamByName(OrvoCustomersParam::VatPercent).AsCurrency();
}

void TOrvoCustomers::GetInvoices(int CustID, int AccID, IOrvoInvoiceServiceInfoList& Invoices, bool IncludeArchived, bool UseAccID,
                                 rtl::TDateTime DateTo, rtl::TDateTime DateFrom)
{
    // The query of LoadInvoicesForPeriod, with -1 IDs sent as null.
    Customers().LoadInvoicesForPeriod(CustID, AccID, DateFrom, DateTo, UseAccID, IncludeArchived, true);
    // This is the dataset InvoicesForPeriod() hands out, so the call replaces rows opened there
    // earlier and leaves it closed.
    db::Query& q = *Customers().qryInvoicesForPeriod;
    // Cleared only after the load, so an exception from the query leaves the caller's list as it
    // was; no rows give an empty list.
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
    // The ID is taken from the first column by position and the text from "Description" by name,
    // so the statement must return the ID first.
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
    // With no parameter name nothing is declared or bound, and the 0 is ignored.
    FillReportList(GetDatabaseConnection(), List, QStringLiteral("exec dbo.spGetCustReportOptions"), QString(), 0);
}
