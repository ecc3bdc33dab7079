#include "un_OrvoCustomers.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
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
