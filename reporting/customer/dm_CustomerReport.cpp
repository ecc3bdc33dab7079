/*
 * Loads the customer details that a report prints through one stored procedure. The constructor
 * declares the procedure's parameters, and DoLoad passes the customer number in, lets the base
 * class load, and copies the parameter values into plain fields. The procedure answers through
 * these parameters, so their names here and in DoLoad must match.
 */
#include "dm_CustomerReport.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

TdmCustomerReport::TdmCustomerReport()
{
    // Everything read back is declared InputOutput; @CustID is the plain input.
    const auto text = [](const char* Name, int Size) { return db::ProcParam(QString::fromLatin1(Name), FieldType::WideString, ParamDirection::InputOutput, Size); };
    const auto integer = [](const char* Name) { return db::ProcParam(QString::fromLatin1(Name), FieldType::Integer, ParamDirection::InputOutput); };
    const auto boolean = [](const char* Name) { return db::ProcParam(QString::fromLatin1(Name), FieldType::Boolean, ParamDirection::InputOutput); };
    spGetCustomerDetails = AddStoredProc(
        QStringLiteral("spGetCustomerDetails"), QStringLiteral("dbo.spGetCustomerReportDetails"),
        {db::ReturnValue, {QStringLiteral("@CustID"), FieldType::Integer}, text("@AcctName", 100), text("@AcctNo", 10),
         text("@Address1", 50), text("@Address2", 50), text("@Address3", 50), text("@City", 50), text("@Country", 50),
         text("@Zip", 10), integer("@Owner"), integer("@CompanyID"), integer("@OfficeID"), integer("@AccountTypeID"),
         text("@Reference", 50), text("@CustomerServicerEmailAddr", 100), text("@VATRegNo", 50), text("@FooterLogoName", 50),
         boolean("@ShowPoweredByLable"), boolean("@LowerFooterLogo")});
}

db::DataSet* TdmCustomerReport::GetViewDataset() { return spGetCustomerDetails; }

void TdmCustomerReport::DoLoad()
{
    // Must be set before the base call, which loads for this customer; the values below are read
    // only after it.
    ViewParam(QStringLiteral("@CustID")).SetAsInteger(CustomerID);
    TdmReport::DoLoad();
    const auto text = [this](const char* Name) {
        const db::Param& p = ViewParam(QString::fromLatin1(Name));
        return p.IsNull() ? QString() : p.AsString();
    };
    // A null number becomes -1, so that it can be told from 0, while null texts become empty and
    // null flags false.
    const auto integer = [this](const char* Name) {
        const db::Param& p = ViewParam(QString::fromLatin1(Name));
        return p.IsNull() ? -1 : p.AsInteger();
    };
    const auto boolean = [this](const char* Name) {
        const db::Param& p = ViewParam(QString::fromLatin1(Name));
        return !p.IsNull() && p.AsBoolean();
    };
    CompanyID = integer("@CompanyID");
    CustomerAddress << text("@Address1") << text("@Address2") << text("@Address3") << text("@City");
    // Merged, "80331" and "Germany" give one line, "80331 Germany". Trimming drops the space left
    // over when either part is missing.
    if (MergeZipAndCountry)
        CustomerAddress << (text("@Zip") + QLatin1Char(' ') + text("@Country")).trimmed();
    else
        CustomerAddress << text("@Zip") << text("@Country");
    CustomerAccountName = text("@AcctName");
    CustomerAccountNo = text("@AcctNo");
    CustomerAccountTypeID = integer("@AccountTypeID");
    CustomerOwnerID = integer("@Owner");
    CustomerReference = text("@Reference");
    OfficeID = integer("@OfficeID");
    CustomerServicerEmailAddr = text("@CustomerServicerEmailAddr");
    VatRegNo = text("@VATRegNo");
    FooterLogoName = text("@FooterLogoName");
    ShowPoweredByLable = boolean("@ShowPoweredByLable");
    LowerFooterLogo = boolean("@LowerFooterLogo");
    // Blank lines are dropped so the printed address has no gaps. Going backwards keeps the
    // indexes still to be visited valid after a removal.
    for (qsizetype i = CustomerAddress.size() - 1; i >= 0; --i)
        if (CustomerAddress[i].trimmed().isEmpty())
            CustomerAddress.removeAt(i);
    // Comes last, so the handler finds all fields filled and the address already tidied.
    if (OnCustomerLoaded)
        OnCustomerLoaded();
}
