/*
 * Reads and writes rating locations through stored procedures. The constructor declares each
 * statement once, and the methods then set its parameters and run it again. Opening the location
 * list also reopens the codes query, so the two are refreshed together. Saving a row goes from the
 * cached updates of either single-location query through one shared handler to spUpdateLocation.
 * Because the methods share these query objects, a later call replaces the rows that an earlier
 * one left open.
 */
#include "dm_Locations.h"
#include "un_Locations.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_IDStrings.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace LocationsParam {
// Each name has to match its placeholder in the SQL text or the procedure's parameter, because
// ParamByName finds parameters by these strings.
const QString LocID = QStringLiteral("LocID");
const QString Description = QStringLiteral("Description");
const QString IncludeCountries = QStringLiteral("IncludeCountries");
const QString IncludeRoutes = QStringLiteral("IncludeRoutes");
const QString IncludeOtherLocations = QStringLiteral("IncludeOtherLocations");
const QString Code = QStringLiteral("code");
const QString Location = QStringLiteral("Location");
const QString SearchColumn = QStringLiteral("SearchColumn");
const QString SearchText = QStringLiteral("SearchText");
} // namespace LocationsParam

// The list makes its entries through the lambda, which is why LoadLocCodes can cast what Add
// returns to IOrvoLocationCode. A list with another factory would not suit that method.
IOwnedItemListPtr CreateLocationCodeList()
{
    return std::make_shared<TOrvoVanillaOwnedItemList>([] { return IInterfacePtr(std::make_shared<TOrvoLocationCode>()); });
}

// The initialiser list fills the const members, so each statement exists before the body attaches
// the save handler. The sizes given for the text parameters (10 for a code, 50 for a name) belong
// to the procedures' interface, and the location editor's box uses the same limit of 50.
TdmLocations::TdmLocations()
    : qryGetLocation(AddQuery(QStringLiteral("qryGetLocation"), QStringLiteral("EXEC dbo.spGetLocation @LocID = :LocID"),
                              {{LocationsParam::LocID, FieldType::Integer}})),
      qryGetLocationByDescription(AddQuery(QStringLiteral("qryGetLocationByDescription"),
                                           QStringLiteral("EXEC dbo.spGetLocationByDescription @Description = :Description"),
                                           {{LocationsParam::Description, FieldType::WideString}})),
      qryViewLocations(AddQuery(QStringLiteral("qryViewLocations"),
                                QStringLiteral("EXEC dbo.spViewLocations @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                               "@IncludeCountries = :IncludeCountries, @IncludeRoutes = :IncludeRoutes, "
                                               "@IncludeOtherLocations = :IncludeOtherLocations"),
                                {SearchColumnParam,
                                 SearchTextParam,
                                 {LocationsParam::IncludeCountries, FieldType::Boolean},
                                 {LocationsParam::IncludeRoutes, FieldType::Boolean},
                                 {LocationsParam::IncludeOtherLocations, FieldType::Boolean}})),
      qryViewLocCodesForLoc(AddQuery(QStringLiteral("qryViewLocCodesForLoc"), QStringLiteral("EXEC dbo.spViewLocCodesForLoc @LocID = :LocID"),
                                     {{LocationsParam::LocID, FieldType::Integer}})),
      qryViewLocationCountries(AddQuery(QStringLiteral("qryViewLocationCountries"),
                                        QStringLiteral("exec dbo.spViewLocationCountries @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                        {SearchColumnParam, SearchTextParam})),
      spGetCountryDescriptionForCode(AddStoredProc(QStringLiteral("spGetCountryDescriptionForCode"), QStringLiteral("dbo.spGetCountryDescriptionForCode"),
                                                   {db::ReturnValue,
                                                    {LocationsParam::Code, FieldType::WideString, ParamDirection::Input, 10},
                                                    {LocationsParam::Description, FieldType::WideString, ParamDirection::InputOutput, 50}})),
      spUpdateLocation(AddStoredProc(QStringLiteral("spUpdateLocation"), QStringLiteral("dbo.spUpdateLocation"),
                                     {db::ReturnValue,
                                      {LocationsParam::LocID, FieldType::Integer, ParamDirection::Output},
                                      {LocationsParam::Location, FieldType::WideString, ParamDirection::Input, 50}}))
{
    // Both cached-update queries write their row through spUpdateLocation; a
    // new location sends -1 and takes the returned ID into the row, where the
    // save finds it.
    const auto save = [this](db::DataSet& Row, db::UpdateRequest Request, db::UpdateAction& Action) {
        // New and changed rows share one procedure and differ only in the ID sent: a new row sends
        // -1, while a row whose LocID is 57 sends 57.
        const bool insert = Request == db::UpdateRequest::Insert;
        spUpdateLocation->ParamByName(LocationsParam::LocID)
            .SetAsInteger(insert ? -1 : Row.FieldByName(QStringLiteral("LocID")).AsInteger());
        spUpdateLocation->ParamByName(LocationsParam::Location).SetAsString(Row.FieldByName(QStringLiteral("Location")).AsString());
        spUpdateLocation->ExecProc();
        if (insert) {
            // A field can be written only while the row is in an editing state, so Edit is called
            // unless the row is already in one.
            if (Row.State() != db::DataSetState::Edit && Row.State() != db::DataSetState::Insert)
                Row.Edit();
            // The parameter is read after ExecProc, as it still holds the -1 before that.
            Row.FieldByName(QStringLiteral("LocID")).SetAsInteger(spUpdateLocation->ParamByName(LocationsParam::LocID).AsInteger());
        }
        // Reports the row as already written by this handler.
        Action = db::UpdateAction::Applied;
    };
    // Both queries get the same handler. It captures this module by pointer, so it may run only
    // while the module lives.
    qryGetLocation->SetCachedUpdates(true);
    qryGetLocation->OnUpdateRecord = save;
    qryGetLocationByDescription->SetCachedUpdates(true);
    qryGetLocationByDescription->OnUpdateRecord = save;
}

TdmDataDef TdmLocations::GetDataDef() const { return {OrvoClassOf<TOrvoLocation>(), QStringLiteral("Location")}; }

// The query parameter is the filter's only storage, hence the QVariant that can still be null.
// Setting a filter does not run the query; the rows change when the list is next opened.
QVariant TdmLocations::GetIncludeCountries() const { return qryViewLocations->ParamByName(LocationsParam::IncludeCountries).Value(); }
void TdmLocations::SetIncludeCountries(bool Value) { qryViewLocations->ParamByName(LocationsParam::IncludeCountries).SetAsBoolean(Value); }
QVariant TdmLocations::GetIncludeRoutes() const { return qryViewLocations->ParamByName(LocationsParam::IncludeRoutes).Value(); }
void TdmLocations::SetIncludeRoutes(bool Value) { qryViewLocations->ParamByName(LocationsParam::IncludeRoutes).SetAsBoolean(Value); }
QVariant TdmLocations::GetIncludeOtherLocations() const
{
    return qryViewLocations->ParamByName(LocationsParam::IncludeOtherLocations).Value();
}
void TdmLocations::SetIncludeOtherLocations(bool Value)
{
    qryViewLocations->ParamByName(LocationsParam::IncludeOtherLocations).SetAsBoolean(Value);
}

// The base loads the list first, then the codes query is closed and opened so that its statement
// runs afresh. The LocID parameter is left as it stands; LoadLocCodes is the method that sets it.
void TdmLocations::LoadViewDataSet()
{
    TdmData::LoadViewDataSet();
    // The codes follow the list.
    qryViewLocCodesForLoc->Close();
    qryViewLocCodesForLoc->Open();
}

// Closes the dependent codes query before the base closes its own data sets.
void TdmLocations::CloseDMData()
{
    qryViewLocCodesForLoc->Close();
    TdmData::CloseDMData();
}

// Shared by both LoadLocations overloads. The three kind filters are not touched here, so the
// values set earlier apply to this search too. The parameters are set before the query is opened,
// as they are what the statement runs with.
void TdmLocations::ReopenLocations(const QString& SearchColumn, const QString& SearchText)
{
    qryViewLocations->ParamByName(LocationsParam::SearchColumn).SetAsString(SearchColumn);
    qryViewLocations->ParamByName(LocationsParam::SearchText).SetAsString(SearchText);
    qryViewLocations->Close();
    qryViewLocations->Open();
    qryViewLocCodesForLoc->Close();
    qryViewLocCodesForLoc->Open();
}

// Rows go after whatever the list already holds, so a caller wanting only this result has to clear
// it first. An empty result adds nothing, since Eof is true at once.
void TdmLocations::LoadLocations(const QString& SearchColumn, const QString& SearchText, TOrvoIDStringList& List)
{
    ReopenLocations(SearchColumn, SearchText);
    for (qryViewLocations->First(); !qryViewLocations->Eof(); qryViewLocations->Next())
        List.Add(qryViewLocations->FieldByName(QStringLiteral("Location")).AsString(),
                 qryViewLocations->FieldByName(QStringLiteral("LocID")).AsInteger());
}

// The list's own factory makes each item, which must support IIdentityDescription. The list is
// cleared before the query runs, so if the query throws, the caller is left with an empty list.
void TdmLocations::LoadLocations(const QString& SearchColumn, const QString& SearchText, IOwnedItemList& List)
{
    List.Clear();
    ReopenLocations(SearchColumn, SearchText);
    for (qryViewLocations->First(); !qryViewLocations->Eof(); qryViewLocations->Next())
        IntfCast<IIdentityDescription>(List.Add())
            ->setIdDescription(qryViewLocations->FieldByName(QStringLiteral("LocID")).AsInteger(),
                               qryViewLocations->FieldByName(QStringLiteral("Location")).AsString());
}

// Here the query is opened before the list is cleared, so if opening throws, the caller's earlier
// entries remain.
void TdmLocations::LoadLocCodes(int LocID, IOwnedItemList& List)
{
    qryViewLocCodesForLoc->Close();
    qryViewLocCodesForLoc->ParamByName(LocationsParam::LocID).SetAsInteger(LocID);
    qryViewLocCodesForLoc->Open();
    List.Clear();
    db::DataSet& q = *qryViewLocCodesForLoc;
    // Turns a null ID into -1, so that a code without a route, say, gets a RouteLocID of -1. A
    // stored 0 stays 0.
    const auto intOf = [&q](const QString& Name) { return q.FieldByName(Name).IsNull() ? -1 : q.FieldByName(Name).AsInteger(); };
    for (q.First(); !q.Eof(); q.Next()) {
        const auto code = IntfCast<IOrvoLocationCode>(List.Add());
        code->SetID(intOf(QStringLiteral("LocCodeID")));
        code->SetLocCode(q.FieldByName(QStringLiteral("LocCode")).AsString());
        code->SetLocID(intOf(QStringLiteral("LocID")));
        // The column names differ from the record's: CountryID fills CountryLocID, and RouteID
        // below fills RouteLocID.
        code->SetCountryLocID(intOf(QStringLiteral("CountryID")));
        code->SetCountry(q.FieldByName(QStringLiteral("Country")).AsString());
        code->SetRouteLocID(intOf(QStringLiteral("RouteID")));
        code->SetRoute(q.FieldByName(QStringLiteral("Route")).AsString());
        code->SetIsCountry(q.FieldByName(QStringLiteral("IsCountry")).AsBoolean());
        code->SetIsRoute(q.FieldByName(QStringLiteral("IsRoute")).AsBoolean());
    }
}

// Uses a query of its own, so the location list and its filters stay as they were. The query is
// left open because callers read the rows through LocationCountriesDataSet.
void TdmLocations::LoadLocationCountries(const QString& SearchColumn, const QString& SearchText)
{
    qryViewLocationCountries->Close();
    qryViewLocationCountries->ParamByName(LocationsParam::SearchColumn).SetAsString(SearchColumn);
    qryViewLocationCountries->ParamByName(LocationsParam::SearchText).SetAsString(SearchText);
    qryViewLocationCountries->Open();
}

QString TdmLocations::GetDescriptionForCountryCode(const QString& Code)
{
    spGetCountryDescriptionForCode->ParamByName(LocationsParam::Code).SetAsString(Code);
    // Description is an input-output parameter, so the name returned by the previous call is
    // cleared first; otherwise it would be sent along and could be taken for this code's answer.
    spGetCountryDescriptionForCode->ParamByName(LocationsParam::Description).Clear();
    spGetCountryDescriptionForCode->ExecProc();
    return spGetCountryDescriptionForCode->ParamByName(LocationsParam::Description).AsString();
}

// Borrows the query that also serves as an editable row source, so a row held open there is
// dropped by this lookup. If several rows come back, the first one decides.
int TdmLocations::FindLocationIDByDescription(const QString& Description)
{
    db::Query& q = *qryGetLocationByDescription;
    q.Close();
    q.ParamByName(LocationsParam::Description).SetAsString(Description);
    int id = -1;
    try {
        q.Open();
        // Emptiness is tested before the field is read; no row and a null LocID both leave the
        // result at -1.
        if (!q.IsEmpty() && !q.FieldByName(QStringLiteral("LocID")).IsNull())
            id = q.FieldByName(QStringLiteral("LocID")).AsInteger();
    } catch (...) {
        // Closes the query on the failing path too, then passes the same exception on to the
        // caller.
        q.Close();
        throw;
    }
    q.Close();
    return id;
}
