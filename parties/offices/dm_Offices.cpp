/*
 * Holds the database statements for offices and moves an office between its row, its company links
 * and its main stock account. The constructor only declares statements; the methods set their
 * parameters and run them. Load reads the row through the base class and then adds the linked
 * companies, and AfterSave writes the links and the account once the base has dealt with the row.
 * Objects arrive as IOrvoPersistentObject and are narrowed by OfficeOf where office properties are
 * needed. The GetOffices overloads fill lists, either of all offices through the base class or of
 * one company's offices.
 */
#include "dm_Offices.h"
#include "un_Offices.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace OfficesParam {
const QString OfficeID = QStringLiteral("OfficeID");
const QString CustID = QStringLiteral("CustID");
const QString CompanyID = QStringLiteral("CompanyID");
const QString CompanyIDList = QStringLiteral("CompanyIDList");
} // namespace OfficesParam

namespace {
// The server's parameter: a longer list is refused rather than cut short.
constexpr int OfficeCompanyIDListSize = 1000;

// An object that is not an office raises the interface cast error here, so callers can use the
// reference without a test of their own.
IOrvoOffice& OfficeOf(IOrvoPersistentObject& Object)
{
    auto* office = dynamic_cast<IOrvoOffice*>(&Object);
    if (!office)
        RaiseIntfCastError();
    return *office;
}
} // namespace

TdmOffices::TdmOffices()
{
    using namespace OfficesParam;
    qryGetOffice = AddQuery(QStringLiteral("qryGetOffice"), QStringLiteral("EXEC dbo.spGetOffice @ID = :OfficeID"),
                            {{OfficeID, FieldType::Integer}});
    // The row is read by a stored procedure, and an EXEC text does not say which table its columns
    // belong to. Table and key are therefore named here for writing the row back; OfficeID is
    // marked as assigned by the server, and deleting through this query is switched off.
    db::UpdateOptions& updates = qryGetOffice->GetUpdateOptions();
    updates.UpdateTableName = QStringLiteral("dbo.Office");
    updates.KeyFields = QStringLiteral("OfficeID");
    updates.AutoIncFields = QStringLiteral("OfficeID");
    updates.EnableDelete = false;
    qryViewOffices = AddQuery(QStringLiteral("qryViewOffices"),
                              QStringLiteral("EXEC dbo.spViewOffices @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                              {SearchColumnParam, SearchTextParam});
    // CustID is declared in both directions because the procedure's answer comes back in it;
    // GetOfficeBranch reads it after the call.
    spGetOfficeBranch = AddStoredProc(QStringLiteral("spGetOfficeBranch"), QStringLiteral("dbo.spGetOfficeBranch"),
                                      {db::ReturnValue,
                                       {OfficeID, FieldType::Integer},
                                       {CustID, FieldType::Integer, ParamDirection::InputOutput}});
    qryOfficeCompanies = AddQuery(QStringLiteral("qryOfficeCompanies"), QStringLiteral("EXEC dbo.spGetOfficeCompanies @OfficeID = :OfficeID"),
                                  {{OfficeID, FieldType::Integer}});
    spSetOfficeCompanies = AddStoredProc(QStringLiteral("spSetOfficeCompanies"), QStringLiteral("dbo.spSetOfficeCompanies"),
                                         {db::ReturnValue,
                                          {OfficeID, FieldType::Integer},
                                          {CompanyIDList, FieldType::WideString, ParamDirection::Input, OfficeCompanyIDListSize}});
    qryGetCompanyOffices = AddQuery(QStringLiteral("qryGetCompanyOffices"),
                                    QStringLiteral("EXEC dbo.spGetCompanyOffices @CompanyID = :CompanyID"),
                                    {{CompanyID, FieldType::Integer}});
    qryViewAllOffices = AddQuery(QStringLiteral("qryViewAllOffices"), QStringLiteral("select * from dbo.office order by 2"));
    spSaveOfficeMainStockAccount =
        AddStoredProc(QStringLiteral("spSaveOfficeMainStockAccount"), QStringLiteral("dbo.spSaveOfficeMainStockAccount"),
                      {db::ReturnValue, {OfficeID, FieldType::Integer}, {CustID, FieldType::Integer}});
}

TdmDataDef TdmOffices::GetDataDef() const { return {OrvoClassOf<TOrvoOffice>(), QStringLiteral("Office")}; }

// This value is not written with the office row. SaveMainStockAccount stores it through its own
// procedure after the row is saved, so leaving it out of this list would put it into the row's
// update as well.
QStringList TdmOffices::GetFieldsExcludedFromUpdate() const { return {QStringLiteral("RegionalStockAccountCustID")}; }

// The number returned is what the procedure leaves in its CustID parameter, not its return value.
int TdmOffices::GetOfficeBranch(int OfficeID)
{
    // The constant needs its namespace here, because the method's own integer parameter has the
    // same name and would hide it.
    spGetOfficeBranch->ParamByName(OfficesParam::OfficeID).SetAsInteger(OfficeID);
    dbproc::RefreshIt(*spGetOfficeBranch, false);
    return dbproc::GetDBIntParamValue(spGetOfficeBranch->ParamByName(OfficesParam::CustID));
}

void TdmOffices::GetOffices(TOrvoIDStringList& List) { GetEntities(List); }
void TdmOffices::GetOffices(IOwnedItemList& List) { GetEntities(List); }
void TdmOffices::GetOffices(TOrvoOfficeList& List) { GetEntities(List); }

void TdmOffices::GetOffices(int CompanyID, TOrvoIDStringList& List)
{
    dbproc::SetDBIntParamValue(qryGetCompanyOffices->ParamByName(OfficesParam::CompanyID), CompanyID);
    dbproc::GetIDListFromDB(List, *qryGetCompanyOffices, 1, 0);
}

// Uses the ID list overload for the query and turns its pairs into items. List is cleared only
// after that query has succeeded, so an error leaves its former contents in place. Every item
// comes out selected.
void TdmOffices::GetOffices(int CompanyID, TOrvoOfficeList& List)
{
    TOrvoIDStringList ids;
    GetOffices(CompanyID, ids);
    List.Clear();
    for (int i = 0; i < ids.Count(); ++i) {
        TOrvoItem* item = List.Add();
        item->SetID(ids.GetObjectID(i));
        item->SetDescription(ids.GetDescriptionValue(i));
        item->SetSelected(true);
    }
}

// The base load comes first because the links are then queried by the object's own ID, not by the
// ID parameter.
void TdmOffices::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    // A repeated load shows only the office's own links.
    OfficeOf(Object).GetCompanies().Clear();
    LoadOfficeCompanies(Object);
}

// Appends without clearing, which is why Load empties the list beforehand. The items go straight
// into the list GetCompanies hands out, so the object has to keep that list between calls, unlike
// TfmOffice, which rebuilds its list each time.
void TdmOffices::LoadOfficeCompanies(IOrvoPersistentObject& Office)
{
    TOrvoCompanyList& companies = OfficeOf(Office).GetCompanies();
    db::Query& q = *qryOfficeCompanies;
    q.ParamByName(OfficesParam::OfficeID).SetAsInteger(Office.GetID());
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            TOrvoItem* company = companies.Add();
            company->SetID(q.FieldByName(QStringLiteral("CompanyID")).AsInteger());
            company->SetDescription(q.FieldByName(QStringLiteral("DisplayAs")).AsString());
        }
    } catch (...) {
        // The query is closed on the failing path too, and the bare throw passes the original
        // error on unchanged.
        q.Close();
        throw;
    }
    q.Close();
}

// Both procedures are keyed by the office's ID, which the server assigns for a new office, so they
// can run only after the row has been saved. An error in the first step leaves the method, and the
// stock account is then not written.
void TdmOffices::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    SaveOfficeCompanies(Object);
    SaveMainStockAccount(Object);
}

void TdmOffices::SaveOfficeCompanies(IOrvoPersistentObject& Office)
{
    // 3,5,8 for companies 3, 5 and 8; empty for none.
    const QString ids = OfficeOf(Office).GetCompanies().GetIDsAsString(false);
    // Checked before any parameter is set. With four-digit IDs, 200 companies take 800 digits and
    // 199 commas, 999 characters, and pass; 201 take 1004 and are refused, so the error reaches
    // the saving code instead of some links being lost.
    if (ids.size() > OfficeCompanyIDListSize)
        throw EOrvoException(QStringLiteral("Too many companies are linked to the office: the list of their IDs may hold at most %1 characters.")
                                 .arg(OfficeCompanyIDListSize));
    spSetOfficeCompanies->ParamByName(OfficesParam::OfficeID).SetAsInteger(Office.GetID());
    spSetOfficeCompanies->ParamByName(OfficesParam::CompanyIDList).SetAsString(ids);
    dbproc::RefreshIt(*spSetOfficeCompanies, false);
}

// Runs at every save, also when the account did not change or none is selected, so the server is
// always given the object's present value.
void TdmOffices::SaveMainStockAccount(IOrvoPersistentObject& Office)
{
    spSaveOfficeMainStockAccount->ParamByName(OfficesParam::OfficeID).SetAsInteger(Office.GetID());
    dbproc::SetDBIntParamValue(spSaveOfficeMainStockAccount->ParamByName(OfficesParam::CustID),
                               OfficeOf(Office).GetRegionalStockAccountCustID());
    dbproc::RefreshIt(*spSaveOfficeMainStockAccount, false);
}
