/*
 * Reads and writes companies through stored procedures. The constructor registers the queries and
 * the two save procedures, and the readers copy query rows into lists the caller owns. Saving is
 * driven by one table, CompanySaveParams: the constructor declares the procedure's parameters from
 * it and Save walks the same table to fill them. Save passes the ID returned by the first
 * procedure on to the colour procedure and, once the transaction is through, to the object.
 * Parameters live as long as the module, so a value such as the enabled filter stays until it is
 * set again.
 */
#include "dm_Companies.h"
#include "un_Companies.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

#include <functional>

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace CompaniesParam {
const QString CompanyID = QStringLiteral("CompanyID");
const QString SearchColumn = QStringLiteral("SearchColumn");
const QString SearchText = QStringLiteral("SearchText");
const QString enabled = QStringLiteral("enabled");
const QString dark = QStringLiteral("dark");
const QString light = QStringLiteral("light");
const QString ShowPoweredByLable = QStringLiteral("ShowPoweredByLable");
const QString CompanyColour = QStringLiteral("CompanyColour");
} // namespace CompaniesParam

namespace {

using CompanyParamSetter = std::function<void(const IOrvoCompany&, db::Param&)>;

// One parameter of dbo.spSaveCompany, with Set reading the property from a company and writing it
// to the parameter. Size counts for WideString; the other types in the table carry 0.
struct CompanySaveParam {
    // Starts with @. For flags and amounts the text after the @ doubles as a column name in Save,
    // so it must match the column of qryGetCompany for the NULL check to work.
    const char* Name;
    FieldType Type;
    int Size;
    CompanyParamSetter Set;
};

// Binds a getter, not a company: the returned function keeps the member pointer and calls it on
// whichever company is being saved, so the table can be built before any company exists.
CompanyParamSetter CompanyText(QString (IOrvoCompany::*Get)() const)
{
    return [Get](const IOrvoCompany& C, db::Param& P) { dbproc::SetDbParamValue(P, (C.*Get)()); };
}
CompanyParamSetter CompanyInt(int (IOrvoCompany::*Get)() const)
{
    return [Get](const IOrvoCompany& C, db::Param& P) { dbproc::SetDBIntParamValue(P, (C.*Get)()); };
}
// A bool getter cannot say NULL, so this setter writes true or false; Save clears the parameter
// afterwards where the row holds NULL.
CompanyParamSetter CompanyBool(bool (IOrvoCompany::*Get)() const)
{
    return [Get](const IOrvoCompany& C, db::Param& P) { P.SetAsBoolean((C.*Get)()); };
}

// The sealed text, whichever company implementation is saved.
QString CompanySealedPassword(const IOrvoCompany& Company)
{
    // A TOrvoCompany has the password in its row, so text that is already sealed goes out as
    // stored and an unchanged password keeps its form.
    if (const auto* record = dynamic_cast<const TOrvoCompany*>(&Company))
        return record->GetSealedBillingReminderPassword();
    // Another implementation offers only the clear text through the interface, so it is sealed
    // here on its way to the parameter.
    return TOrvoCompany::SealPassword(Company.GetBillingReminderPassword());
}

// The parameters of dbo.spSaveCompany after @CompanyID, in the procedure's
// order, each with the property it carries.
const std::vector<CompanySaveParam>& CompanySaveParams()
{
    using C = IOrvoCompany;
    // Built once, on the first call, then shared by the constructor and Save. A new row here is
    // enough to declare and fill another parameter, but the procedure must have it too. A Boolean
    // or Currency row also takes part in the NULL check in Save.
    static const std::vector<CompanySaveParam> params{
        {"@CompanyName", FieldType::WideString, 50, CompanyText(&C::GetCompanyName)},
        {"@DisplayAs", FieldType::WideString, 50, CompanyText(&C::GetDisplayAs)},
        {"@BankAccName", FieldType::WideString, 50, CompanyText(&C::GetBankAccName)},
        {"@BankAccNo", FieldType::WideString, 20, CompanyText(&C::GetBankAccNo)},
        {"@BankName", FieldType::WideString, 50, CompanyText(&C::GetBankName)},
        {"@BankBranchName", FieldType::WideString, 50, CompanyText(&C::GetBankBranchName)},
        {"@BankAcctType", FieldType::WideString, 20, CompanyText(&C::GetBankAcctType)},
        {"@BankBranchNo", FieldType::WideString, 20, CompanyText(&C::GetBankBranchNo)},
        {"@StatementMsg", FieldType::Memo, 0, CompanyText(&C::GetStatementMsg)},
        {"@VatRegNo", FieldType::WideString, 50, CompanyText(&C::GetVatRegNo)},
        {"@CountryID", FieldType::Integer, 0, CompanyInt(&C::GetCountryID)},
        {"@PostalAddress", FieldType::WideString, 200, CompanyText(&C::GetPostalAddress)},
        {"@LogoName", FieldType::WideString, 50, CompanyText(&C::GetLogoName)},
        {"@FooterLogoName", FieldType::WideString, 50, CompanyText(&C::GetFooterLogoName)},
        {"@BankLogoName", FieldType::WideString, 20, CompanyText(&C::GetBankLogoName)},
        {"@BankDespositSlipInfo", FieldType::WideString, 200, CompanyText(&C::GetBankDespositSlipInfo)},
        {"@BillingReturnEmailAddr", FieldType::WideString, 100, CompanyText(&C::GetBillingReturnEmailAddr)},
        {"@EnquiriesEmailAddr", FieldType::WideString, 100, CompanyText(&C::GetEnquiriesEmailAddr)},
        {"@TelephoneNumber", FieldType::WideString, 50, CompanyText(&C::GetTelephoneNumber)},
        {"@PhysicalAddress", FieldType::WideString, 400, CompanyText(&C::GetPhysicalAddress)},
        {"@FromEmailAddr", FieldType::WideString, 100, CompanyText(&C::GetBillingFromEmailAddr)},
        {"@BillRemindDontSendCurrent", FieldType::Boolean, 0, CompanyBool(&C::GetBillingReminderDoNotSendCurrent)},
        {"@BillRemindDontSend30Days", FieldType::Boolean, 0, CompanyBool(&C::GetBillingReminderDoNotSend30DaysAndOver)},
        {"@BillRemindMinBalance", FieldType::Currency, 0,
         [](const C& Company, db::Param& P) { P.SetAsCurrency(Company.GetBillingReminderMinBalance()); }},
        {"@BillRemindLineID", FieldType::Integer, 0, CompanyInt(&C::GetBillingReminderLineID)},
        // The sealed text: wider than the 50 characters of the clear password.
        {"@BillRemindPassword", FieldType::WideString, 400,
         [](const C& Company, db::Param& P) { P.SetAsString(CompanySealedPassword(Company)); }},
        {"@CompanyRegNo", FieldType::WideString, 50, CompanyText(&C::GetCompanyRegNo)},
        {"@InvoiceMSG", FieldType::WideString, 1000, CompanyText(&C::GetAdditionalStatementAndInvoiceMessage)},
        {"@shortDesc", FieldType::WideString, 20, CompanyText(&C::getShortDesc)},
        {"@BillingSuppressDepositSlip", FieldType::Boolean, 0, CompanyBool(&C::GetBillingSuppressDepositSlip)},
        {"@HideBillingFooterOfficeDetail", FieldType::Boolean, 0, CompanyBool(&C::GetHideOfficeDetailInBillingFooter)},
        {"@HideOfficeStatementMessage", FieldType::Boolean, 0, CompanyBool(&C::GetHideOfficeStatementMessage)},
        {"@WebsiteURL", FieldType::WideString, 1000, CompanyText(&C::GetWebsiteURL)},
        {"@Enabled", FieldType::Boolean, 0, CompanyBool(&C::GetIsEnabled)},
        {"@AllowCreditCardBilling", FieldType::Boolean, 0, CompanyBool(&C::GetAllowCreditCardBilling)},
        {"@AllowPrepaymentBilling", FieldType::Boolean, 0, CompanyBool(&C::GetAllowPrepaymentBilling)},
        {"@LowerFooterLogo", FieldType::Boolean, 0, CompanyBool(&C::GetLowerFooterLogo)},
    };
    return params;
}

// Runs an open-returning query, calls Row for each row and closes it, also on failure.
void CompaniesForEachRow(db::Query& Query, const std::function<void(db::DataSet&)>& Row)
{
    // The query is run outside the try: if that fails, Row is not called and the error goes
    // straight to the caller.
    dbproc::RefreshIt(Query, false);
    try {
        for (Query.First(); !Query.Eof(); Query.Next())
            Row(Query);
    } catch (...) {
        // The query object outlives this call and is run again by later ones, so it must not stay
        // open when Row throws.
        Query.Close();
        throw;
    }
    Query.Close();
}

} // namespace

TdmCompanies::TdmCompanies()
{
    using namespace CompaniesParam;
    qryGetCompany = AddQuery(QStringLiteral("qryGetCompany"), QStringLiteral("EXEC dbo.spGetCompany @CompanyID = :CompanyID"),
                             {{CompanyID, FieldType::Integer}});
    // The row is the object's edit buffer: the save procedures write it, the
    // generic update never does.
    qryGetCompany->SetCachedUpdates(true);
    qryGetCompany->OnUpdateRecord = [](db::DataSet&, db::UpdateRequest, db::UpdateAction& Action) {
        Action = db::UpdateAction::Applied;
    };
    // The enabled parameter gets its value from SetEnabledFilter, the two search parameters from
    // GetCompanies or whoever searches through the view dataset.
    qryViewCompanies = AddQuery(QStringLiteral("qryViewCompanies"),
                                QStringLiteral("EXEC dbo.spViewCompanies @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                               "@enabled = :enabled"),
                                {SearchColumnParam, SearchTextParam, {enabled, FieldType::Boolean}});
    qryGetCompanyOffices = AddQuery(QStringLiteral("qryGetCompanyOffices"),
                                    QStringLiteral("EXEC dbo.spGetCompanyOffices @CompanyID = :CompanyID"),
                                    {{CompanyID, FieldType::Integer}});
    // A query in spite of its prefix: the procedure returns rows, which GetAllCompanyList and
    // ReadViewCompanies both read.
    spGetAllCompanyList = AddQuery(QStringLiteral("spGetAllCompanyList"), QStringLiteral("EXEC dbo.spGetAllCompanyList"));
    qryGetCompaniesOffices =
        AddQuery(QStringLiteral("qryGetCompaniesOffices"), QStringLiteral("EXEC dbo.spGetCompaniesOffices"));
    // order by 2 sorts on the table's second column, so the order depends on the column layout.
    qryViewAllCompanies = AddQuery(QStringLiteral("qryViewAllCompanies"), QStringLiteral("select *from dbo.company order by 2"));

    // CompanyID goes both ways: the ID of the object to save goes in, and the ID of the saved row
    // comes out, which Save needs for a new company.
    spSaveCompany = AddStoredProc(QStringLiteral("spSaveCompany"), QStringLiteral("dbo.spSaveCompany"),
                                  {db::ReturnValue, {CompanyID, FieldType::Integer, ParamDirection::InputOutput}});
    // Appended after the return value and CompanyID, so the declared order is that of
    // CompanySaveParams.
    for (const CompanySaveParam& p : CompanySaveParams())
        spSaveCompany->Params().Add(QLatin1String(p.Name), p.Type, ParamDirection::Input, p.Size);
    // CompanyID is input only here, because the company row has been written by the time the
    // colours are saved.
    spSaveCompanyBillingReportColour =
        AddStoredProc(QStringLiteral("spSaveCompanyBillingReportColour"), QStringLiteral("dbo.spSaveCompanyBillingReportColour"),
                      {db::ReturnValue,
                       {CompanyID, FieldType::Integer},
                       {dark, FieldType::Integer},
                       {light, FieldType::Integer},
                       {ShowPoweredByLable, FieldType::Boolean},
                       {CompanyColour, FieldType::Integer}});
}

TdmDataDef TdmCompanies::GetDataDef() const { return {OrvoClassOf<TOrvoCompany>(), QStringLiteral("Company")}; }

// Runs the query before clearing List, so a query that fails leaves the caller's old items in
// place. A failure while reading leaves the items added so far.
void TdmCompanies::GetAllCompanyList(TOrvoCompanyList& List)
{
    dbproc::RefreshIt(*spGetAllCompanyList, false);
    List.Clear();
    db::Query& q = *spGetAllCompanyList;
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            // The static_cast is unchecked and relies on List.Add creating a TOrvoCompanyItem.
            auto* item = static_cast<TOrvoCompanyItem*>(List.Add());
            item->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("CompanyID"))));
            item->SetDescription(q.FieldByName(QStringLiteral("Description")).AsString());
            item->SetDisplayAs(q.FieldByName(QStringLiteral("DisplayAs")).AsString());
            item->SetEnabled(dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("enabled"))));
        }
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

// Clears List before running the query, so unlike in GetAllCompanyList a failed query leaves it
// empty. Rows (3, 7) and (3, 9) become two links of company 3, to offices 7 and 9.
void TdmCompanies::GetCompaniesOffices(TOrvoCompaniesOfficesList& List)
{
    List.Clear();
    CompaniesForEachRow(*qryGetCompaniesOffices, [&](db::DataSet& Row) {
        auto* link = static_cast<TOrvoCompanyOffice*>(List.Add());
        link->SetCompanyID(Row.FieldByName(QStringLiteral("CompanyID")).AsInteger());
        link->SetOfficeID(Row.FieldByName(QStringLiteral("OfficeID")).AsInteger());
    });
}

// Both search parameters are set on each call, because a search through the same query may have
// changed them. The % is the LIKE wildcard for any text.
void TdmCompanies::GetCompanies(TOrvoIDStringList& List)
{
    qryViewCompanies->ParamByName(CompaniesParam::SearchColumn).SetAsString(QString());
    qryViewCompanies->ParamByName(CompaniesParam::SearchText).SetAsString(QStringLiteral("%"));
    // Column 1 gives the text and column 0 the ID, so the first two columns of the procedure's
    // result must keep their places.
    dbproc::GetIDListFromDB(List, *qryViewCompanies, 1, 0);
}

void TdmCompanies::GetCompanyOffices(int CompanyID, TOrvoIDStringList& List)
{
    qryGetCompanyOffices->ParamByName(CompaniesParam::CompanyID).SetAsInteger(CompanyID);
    dbproc::GetIDListFromDB(List, *qryGetCompanyOffices, 1, 0); // OfficeID, Description
}

// Reads the same query as GetAllCompanyList but keeps only ID and name. Do not nest the two on one
// module: each closes the shared query when it is done.
void TdmCompanies::ReadViewCompanies(TOrvoViewCompanyItemList& List)
{
    List.Clear();
    CompaniesForEachRow(*spGetAllCompanyList, [&](db::DataSet& Row) {
        TOrvoViewCompanyItem* item = List.Add();
        item->SetID(dbproc::GetDBIntFieldValue(Row.FieldByName(QStringLiteral("CompanyID"))));
        item->SetDescription(Row.FieldByName(QStringLiteral("Description")).AsString());
    });
}

// Only stores the value in the parameter. A list already read does not change; the filter takes
// effect the next time the query is run.
void TdmCompanies::SetEnabledFilter(TNullBoolean Value)
{
    dbproc::SetDbParamValue(qryViewCompanies->ParamByName(CompaniesParam::enabled), Value);
}

// Both procedures run inside InTransaction, so a failing colour save does not leave a new company
// row behind on its own. If the first procedure returns 57 for a new company, the colour procedure
// gets 57 as its CompanyID and the object's ID becomes 57 at the end.
void TdmCompanies::Save(IOrvoPersistentObject& Object)
{
    // Held outside the lambda so that Object gets its ID only after InTransaction has returned. If
    // a step throws, the object keeps its old ID, and a new company still counts as new at the
    // next try.
    int savedID = -1;
    InTransaction([&] {
        // Checked before a parameter is touched: an object that is no company raises a cast error
        // and neither procedure runs.
        auto* company = dynamic_cast<IOrvoCompany*>(&Object);
        if (!company)
            RaiseIntfCastError();
        using namespace CompaniesParam;
        // Must be set on every save, since the procedure writes its result into this same
        // parameter and the ID of the company saved before would still be there.
        dbproc::SetDBIntParamValue(spSaveCompany->ParamByName(CompanyID), Object.GetID());
        for (const CompanySaveParam& p : CompanySaveParams()) {
            db::Param& param = spSaveCompany->ParamByName(QLatin1String(p.Name));
            p.Set(*company, param);
            // A flag or amount the row still holds as NULL (left as it read) is sent as NULL.
            const QString column = QString::fromLatin1(p.Name + 1);
            // Only an object with an ID above 0 and its row loaded is checked; a new company sends
            // what its getters return. Example: Enabled is NULL in the row, but GetIsEnabled can
            // only answer true or false, so without Clear the save would turn NULL into a definite
            // value. FindField is asked before FieldByName, so a parameter without a column of
            // that name is skipped.
            if ((p.Type == FieldType::Boolean || p.Type == FieldType::Currency) && Object.GetID() > 0 && qryGetCompany->Active()
                && !qryGetCompany->IsEmpty() && qryGetCompany->FindField(column) && qryGetCompany->FieldByName(column).IsNull())
                param.Clear();
        }
        dbproc::RefreshIt(*spSaveCompany, false);

        db::StoredProc& colours = *spSaveCompanyBillingReportColour;
        // Takes the value the procedure returned, not Object.GetID(), which for a new company is
        // not yet the ID of the row.
        colours.ParamByName(CompanyID).SetValue(spSaveCompany->ParamByName(CompanyID).Value());
        dbproc::SetDBIntParamValue(colours.ParamByName(dark), company->GetBillingDarkColour());
        dbproc::SetDBIntParamValue(colours.ParamByName(light), company->GetBillingLightColour());
        colours.ParamByName(ShowPoweredByLable).SetAsBoolean(company->GetShowPoweredByLable());
        dbproc::SetDBIntParamValue(colours.ParamByName(CompanyColour), company->GetCompanyColour());
        dbproc::RefreshIt(colours, false);
        savedID = dbproc::GetDBIntParamValue(spSaveCompany->ParamByName(CompanyID));
    });
    // A second save of the same object updates the row it inserted.
    Object.SetID(savedID);
}
