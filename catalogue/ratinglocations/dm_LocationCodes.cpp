/*
 * Reads and saves location codes through stored procedures. The constructor declares the
 * statements with their parameters and hooks the saving of cached rows to one update procedure.
 * The load methods then reuse those query objects, each closing its query, setting the parameters,
 * opening it, copying the rows into the caller's list or record and closing it again. Because the
 * query objects are shared between calls, a method must not be re-entered while its own query is
 * still being read.
 */
#include "dm_LocationCodes.h"
#include "un_Locations.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_IDStrings.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace LocationCodesParam {
// Names without the @ match the :placeholders in the query texts; those with it match the update
// procedure's own parameters. A change on one side has to be made on the other, since the link is
// by text alone.
const QString LocCodeID = QStringLiteral("LocCodeID");
const QString LocID = QStringLiteral("LocID");
const QString LocGroupID = QStringLiteral("LocGroupID");
const QString GroupTypeID = QStringLiteral("GroupTypeID");
const QString Number = QStringLiteral("number");
const QString AtLocCodeID = QStringLiteral("@LocCodeID");
const QString AtLocCode = QStringLiteral("@LocCode");
const QString AtLocID = QStringLiteral("@LocID");
const QString AtIsCountry = QStringLiteral("@IsCountry");
const QString AtIsRoute = QStringLiteral("@IsRoute");
} // namespace LocationCodesParam

namespace {
// The group type that lists the locations of a route.
constexpr int RouteGroupTypeID = 2;
} // namespace

// The location group query takes its group through @LocID, although the placeholder is called
// LocGroupID. In the update procedure the code ID is InputOutput, which is how the ID of a new
// code comes back to the handler below.
TdmLocationCodes::TdmLocationCodes()
    : qryGetLocationCode(AddQuery(QStringLiteral("qryGetLocationCode"), QStringLiteral("EXEC dbo.spGetLocationCode @LocCodeID = :LocCodeID"),
                                  {{LocationCodesParam::LocCodeID, FieldType::Integer}})),
      qryViewLocationCodes(AddQuery(QStringLiteral("qryViewLocationCodes"),
                                    QStringLiteral("EXEC dbo.spViewLocationCodes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                    {SearchColumnParam, SearchTextParam})),
      qryViewLocCodesForLoc(AddQuery(QStringLiteral("qryViewLocCodesForLoc"), QStringLiteral("EXEC dbo.spViewLocCodesForLoc @LocID = :LocID"),
                                     {{LocationCodesParam::LocID, FieldType::Integer}})),
      qryViewLocationsForLocGroup(AddQuery(QStringLiteral("qryViewLocationsForLocGroup"),
                                           QStringLiteral("exec dbo.spViewLocationsForLocGroup @LocID = :LocGroupID, @GroupTypeID = :GroupTypeID"),
                                           {{LocationCodesParam::LocGroupID, FieldType::Integer},
                                            {LocationCodesParam::GroupTypeID, FieldType::Integer}})),
      qryGetLocationInfoForNumber(AddQuery(QStringLiteral("qryGetLocationInfoForNumber"),
                                           QStringLiteral("exec dbo.spGetLocationInfoForNumber @number = :number"),
                                           {{LocationCodesParam::Number, FieldType::WideString}})),
      spUpdateLocationCode(AddStoredProc(QStringLiteral("spUpdateLocationCode"), QStringLiteral("dbo.spUpdateLocationCode"),
                                         {db::ReturnValue,
                                          {LocationCodesParam::AtLocCodeID, FieldType::Integer, ParamDirection::InputOutput},
                                          {LocationCodesParam::AtLocCode, FieldType::WideString, ParamDirection::Input, 20},
                                          {LocationCodesParam::AtLocID, FieldType::Integer},
                                          {LocationCodesParam::AtIsCountry, FieldType::Boolean},
                                          {LocationCodesParam::AtIsRoute, FieldType::Boolean}}))
{
    // With cached updates, edits are held in the dataset until they are applied, and the handler
    // then writes each changed row through the procedure. It captures this, so it relies on the
    // module outliving the query's updates.
    qryGetLocationCode->SetCachedUpdates(true);
    qryGetLocationCode->OnUpdateRecord = [this](db::DataSet& Row, db::UpdateRequest Request, db::UpdateAction& Action) {
        // A delete is refused before a parameter is set or the procedure runs; inserts and
        // modifications share the path below.
        if (Request == db::UpdateRequest::Delete)
            throw EOrvoException(QStringLiteral("Cannot delete a Location Code"));
        const bool insert = Request == db::UpdateRequest::Insert;
        db::StoredProc& sp = *spUpdateLocationCode;
        // A new row sends -1 in place of an ID, while an existing row with ID 57 sends 57.
        sp.ParamByName(LocationCodesParam::AtLocCodeID).SetAsInteger(insert ? -1 : Row.FieldByName(QStringLiteral("LocCodeID")).AsInteger());
        sp.ParamByName(LocationCodesParam::AtLocCode).SetAsString(Row.FieldByName(QStringLiteral("LocCode")).AsString());
        // Passed on as the field's own value, without the conversion to a number that AsInteger
        // would make, so a null location is not turned into an ID here.
        sp.ParamByName(LocationCodesParam::AtLocID).SetValue(Row.FieldByName(QStringLiteral("LocID")).Value());
        sp.ParamByName(LocationCodesParam::AtIsCountry).SetAsBoolean(Row.FieldByName(QStringLiteral("IsCountry")).AsBoolean());
        sp.ParamByName(LocationCodesParam::AtIsRoute).SetAsBoolean(Row.FieldByName(QStringLiteral("IsRoute")).AsBoolean());
        sp.ExecProc();
        // The new code's ID goes into the row, where the save takes it from.
        if (insert) {
            // A field can be written only while the row is in an editing state; Edit is skipped
            // when the row is already in one.
            if (Row.State() != db::DataSetState::Edit && Row.State() != db::DataSetState::Insert)
                Row.Edit();
            Row.FieldByName(QStringLiteral("LocCodeID")).SetAsInteger(sp.ParamByName(LocationCodesParam::AtLocCodeID).AsInteger());
        }
        // Reached only once the procedure and the write-back have succeeded. It tells the dataset
        // that the row has been written, so it makes no attempt of its own.
        Action = db::UpdateAction::Applied;
    };
}

TdmDataDef TdmLocationCodes::GetDataDef() const { return {OrvoClassOf<TOrvoLocationCode>(), QStringLiteral("LocationCode")}; }

// Appends to the list without clearing it, unlike LoadLocCodes: loading two routes into one list
// gives the locations of both, and a caller that wants a fresh list has to empty it first.
void TdmLocationCodes::LoadLocations(int RouteID, TOrvoIDStringList& List)
{
    db::Query& q = *qryViewLocationsForLocGroup;
    // An exception during an earlier load skips the closing call at the end, so the query may
    // still be open here and is closed before its parameters change.
    q.Close();
    q.ParamByName(LocationCodesParam::LocGroupID).SetAsInteger(RouteID);
    q.ParamByName(LocationCodesParam::GroupTypeID).SetAsInteger(RouteGroupTypeID);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("Location")).AsString(), q.FieldByName(QStringLiteral("LocID")).AsInteger());
    q.Close();
}

void TdmLocationCodes::LoadLocCodes(int LocID, IOwnedItemList& List)
{
    db::Query& q = *qryViewLocCodesForLoc;
    q.Close();
    q.ParamByName(LocationCodesParam::LocID).SetAsInteger(LocID);
    q.Open();
    // Cleared only after the query has opened, so a failing statement leaves the caller's earlier
    // entries in place. A location without codes ends with an empty list.
    List.Clear();
    for (q.First(); !q.Eof(); q.Next())
        IntfCast<IIdentityDescription>(List.Add())
            ->setIdDescription(q.FieldByName(QStringLiteral("LocCodeID")).AsInteger(), q.FieldByName(QStringLiteral("LocCode")).AsString());
    q.Close();
}

// Takes the first row only, even if the procedure returns more. A failure to open leaves Rec as
// the caller passed it, whereas a failure while reading the fields leaves it partly filled.
void TdmLocationCodes::LookupLocCodeMatchingCountryAndRoute(const QString& LocCode, TLocCodeLookupRec& Rec)
{
    db::Query& q = *qryGetLocationInfoForNumber;
    q.Close();
    q.ParamByName(LocationCodesParam::Number).SetAsString(LocCode);
    try {
        q.Open();
        // The values of an empty row when nothing matches.
        Rec = TLocCodeLookupRec{};
        if (!q.IsEmpty()) {
            Rec.LocCodeID = q.FieldByName(QStringLiteral("LocCodeID")).AsInteger();
            Rec.LocCode = q.FieldByName(QStringLiteral("LocCode")).AsString();
            Rec.LocID = q.FieldByName(QStringLiteral("LocID")).AsInteger();
            Rec.Location = q.FieldByName(QStringLiteral("Location")).AsString();
            Rec.parentLocId = q.FieldByName(QStringLiteral("parentLocId")).AsInteger();
            Rec.ParentLocation = q.FieldByName(QStringLiteral("ParentLocation")).AsString();
            Rec.CountryLocID = q.FieldByName(QStringLiteral("CountryLocID")).AsInteger();
            Rec.Country = q.FieldByName(QStringLiteral("Country")).AsString();
            // Read as text, unlike the other location IDs in the record.
            Rec.RouteLocID = q.FieldByName(QStringLiteral("RouteLocID")).AsString();
            Rec.Route = q.FieldByName(QStringLiteral("Route")).AsString();
            Rec.IsCountry = q.FieldByName(QStringLiteral("IsCountry")).AsBoolean();
            Rec.IsRoute = q.FieldByName(QStringLiteral("IsRoute")).AsBoolean();
        }
    } catch (...) {
        // Closes the query on failure too, then rethrows the same exception, so the caller still
        // sees the cause and the next lookup starts from a closed query.
        q.Close();
        throw;
    }
    q.Close();
}
