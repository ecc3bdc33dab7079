/*
 * Reads, lists and writes profile data values through stored procedures, one module for customers
 * and one for persons. A save takes two steps: the concrete module puts the key or the owner into
 * the procedure its data mode calls for, then the shared Save fills in the value and runs that
 * procedure in a transaction. The data mode therefore has to be right before Save is called. The
 * owner whose values are listed is held in the parameter of the view query, not in a field.
 */
#include "dm_ProfileData.h"
#include "un_ProfileData.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace ProfileDataParam {
const QString ProfDataCustID = QStringLiteral("ProfDataCustID");
const QString ProfDataCustContactID = QStringLiteral("ProfDataCustContactID");
const QString CustID = QStringLiteral("CustID");
const QString CustContactID = QStringLiteral("CustContactID");
const QString ProfDataTypeID = QStringLiteral("ProfDataTypeID");
const QString DataValue = QStringLiteral("DataValue");
} // namespace ProfileDataParam

// ---- TdmProfileData

void TdmProfileData::SkipRowUpdates(db::Query& Query)
{
    // Cached updates keep edits of the dataset in memory, and the handler answers Skip for each
    // row, so applying them sends nothing to the database.
    Query.SetCachedUpdates(true);
    Query.OnUpdateRecord = [](db::DataSet&, db::UpdateRequest, db::UpdateAction& Action) { Action = db::UpdateAction::Skip; };
}

void TdmProfileData::SetDataMode(TUpdateKind Value)
{
    // The base goes first, so a listener that asks for the data mode already gets the new one.
    TdmData::SetDataMode(Value);
    if (OnDataModeChange)
        OnDataModeChange(Value);
}

void TdmProfileData::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    // In insert mode the object ends with ID -1, whatever ID was loaded, so it counts as not yet
    // stored.
    if (GetDataMode() == TUpdateKind::ukInsert)
        Object.SetID(-1);
}

void TdmProfileData::Save(IOrvoPersistentObject& Object)
{
    // A reference cast throws std::bad_cast for an object that is not a profile data value, before
    // anything is written.
    auto& item = dynamic_cast<IOrvoProfileDataItem&>(Object);
    db::Connection* connection = GetDatabaseConnection();
    if (!connection)
        throw EOrvoException(QStringLiteral("Object [%1] connection is not defined").arg(ClassName()));
    // Read once, since an insert changes the data mode further down.
    const TUpdateKind mode = GetDataMode();
    int newID = -1;
    dbproc::DoInTransaction(*connection, [&] {
        switch (mode) {
        // An update sends only the text; the type of a stored value is not passed on.
        case TUpdateKind::ukModify: {
            db::StoredProc& sp = *GetUpdateProc();
            sp.ParamByName(ProfileDataParam::DataValue).SetAsString(item.GetDataValue());
            sp.ExecProc();
            break;
        }
        case TUpdateKind::ukInsert: {
            db::StoredProc& sp = *GetInsertProc();
            dbproc::SetDBIntParamValue(sp.ParamByName(ProfileDataParam::ProfDataTypeID), item.GetProfDataTypeID());
            sp.ParamByName(ProfileDataParam::DataValue).SetAsString(item.GetDataValue());
            // The parameter goes in as well as out, so an ID left from an earlier insert would
            // otherwise be sent back to the procedure.
            sp.ParamByName(InsertedIDParam()).Clear();
            sp.ExecProc();
            newID = dbproc::GetDBIntParamValue(sp.ParamByName(InsertedIDParam()));
            break;
        }
        case TUpdateKind::ukDelete:
            GetDeleteProc()->ExecProc();
            break;
        }
    });
    // Only once committed: the stored value is then the one a second save
    // updates.
    if (mode == TUpdateKind::ukInsert && newID != -1) {
        // The ID is set before the mode, so OnDataModeChange finds an object that has its key. If
        // the insert returns 57, the object takes ID 57 and the mode becomes ukModify, and the
        // next Save updates row 57. With -1 the mode stays ukInsert.
        Object.SetID(newID);
        SetDataMode(TUpdateKind::ukModify);
    }
    // Runs after the transaction, in each of the three modes.
    AfterSave(Object);
}

// ---- TdmCustProfileData

TdmCustProfileData::TdmCustProfileData()
{
    // This query fetches one value by its own key; the view query below lists the values of one
    // customer.
    qryGetProfDataCust = AddQuery(QStringLiteral("qryGetProfDataCust"),
                                  QStringLiteral("exec dbo.spGetProfDataCust @ProfDataCustID = :ProfDataCustID"),
                                  {{ProfileDataParam::ProfDataCustID, FieldType::Integer}});
    SkipRowUpdates(*qryGetProfDataCust);
    qryViewProfDataCust = AddQuery(QStringLiteral("qryViewProfDataCust"), QStringLiteral("exec dbo.spViewProfDataCust @CustID = :CustID"),
                                   {{ProfileDataParam::CustID, FieldType::Integer}});
    // DataValue is declared with size 4000 here and in the insert; the two have to stay alike, or
    // a text that can be inserted could not be updated.
    spUpdateCustProfileData = AddStoredProc(QStringLiteral("spUpdateCustProfileData"), QStringLiteral("dbo.spUpdateCustProfileData"),
                                            {db::ReturnValue,
                                             {ProfileDataParam::ProfDataCustID, FieldType::Integer},
                                             {ProfileDataParam::DataValue, FieldType::WideString, ParamDirection::Input, 4000}});
    // ProfDataCustID is the parameter that hands back the new key, so its name has to match
    // InsertedIDParam.
    spInsertProfDataCust = AddStoredProc(QStringLiteral("spInsertProfDataCust"), QStringLiteral("dbo.spInsertProfDataCust"),
                                         {db::ReturnValue,
                                          {ProfileDataParam::CustID, FieldType::Integer},
                                          {ProfileDataParam::ProfDataTypeID, FieldType::Integer},
                                          {ProfileDataParam::DataValue, FieldType::WideString, ParamDirection::Input, 4000},
                                          {ProfileDataParam::ProfDataCustID, FieldType::Integer, ParamDirection::InputOutput}});
    spProfDataCust_Delete = AddStoredProc(QStringLiteral("spProfDataCust_Delete"), QStringLiteral("dbo.spProfDataCust_Delete"),
                                          {db::ReturnValue, {ProfileDataParam::ProfDataCustID, FieldType::Integer}});
}

TdmDataDef TdmCustProfileData::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoCustProfileDataItem>()); }, QStringLiteral("ProfDataCust")};
}

// The shared Save clears this parameter before the insert and reads the new ID from it afterwards.
QString TdmCustProfileData::InsertedIDParam() const { return ProfileDataParam::ProfDataCustID; }

void TdmCustProfileData::LoadViewDataSet()
{
    dbproc::RefreshIt(*qryViewProfDataCust, true);
    // Set after the refresh, so a refresh that throws does not mark the view as loaded.
    ViewDatasetLoaded = true;
}

// Fills only what differs by kind: the value's key for an update or delete, the customer for an
// insert. The customer comes from the object, not from the view's parameter, so a value can be
// saved without the list being open.
void TdmCustProfileData::Save(IOrvoPersistentObject& Object)
{
    switch (GetDataMode()) {
    case TUpdateKind::ukModify:
        spUpdateCustProfileData->ParamByName(ProfileDataParam::ProfDataCustID).SetAsInteger(Object.GetID());
        break;
    case TUpdateKind::ukInsert:
        dbproc::SetDBIntParamValue(spInsertProfDataCust->ParamByName(ProfileDataParam::CustID),
                                   dynamic_cast<IOrvoCustProfileDataItem&>(Object).GetCustID());
        break;
    case TUpdateKind::ukDelete:
        spProfDataCust_Delete->ParamByName(ProfileDataParam::ProfDataCustID).SetAsInteger(Object.GetID());
        break;
    }
    TdmProfileData::Save(Object);
}

int TdmCustProfileData::GetCustID() const { return dbproc::GetDBIntParamValue(qryViewProfDataCust->ParamByName(ProfileDataParam::CustID)); }

void TdmCustProfileData::SetCustID(int Value)
{
    // Only stores the parameter. The rows change when LoadViewDataSet reopens the view, unlike the
    // person module, which reopens it in its setter.
    dbproc::SetDBIntParamValue(qryViewProfDataCust->ParamByName(ProfileDataParam::CustID), Value);
}

int TdmCustProfileData::GetViewedProfDataCustID() const
{
    const db::DataSet& v = *qryViewProfDataCust;
    // A closed or empty view has no current row to read a key from, so -1 stands for no value.
    if (!v.Active() || v.IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(v.FieldByName(ProfileDataParam::ProfDataCustID));
}

void TdmCustProfileData::ProfDataCustDelete(int ProfDataCustID)
{
    // Deletes by key, straight from the list: it needs no object, leaves the data mode alone and
    // does not refresh the view. It shares the procedure with Save, and both set the key just
    // before running it.
    spProfDataCust_Delete->ParamByName(ProfileDataParam::ProfDataCustID).SetAsInteger(ProfDataCustID);
    spProfDataCust_Delete->ExecProc();
}

// ---- TdmCustContactProfileData

TdmCustContactProfileData::TdmCustContactProfileData()
{
    // The same set of statements as for customers, keyed by CustContactID and
    // ProfDataCustContactID.
    qryGetProfDataCustContact = AddQuery(QStringLiteral("qryGetProfDataCustContact"),
                                         QStringLiteral("exec dbo.spGetProfDataCustContact @ProfDataCustContactID = :ProfDataCustContactID"),
                                         {{ProfileDataParam::ProfDataCustContactID, FieldType::Integer}});
    SkipRowUpdates(*qryGetProfDataCustContact);
    qryViewProfDataCustContact = AddQuery(QStringLiteral("qryViewProfDataCustContact"),
                                          QStringLiteral("exec dbo.spViewProfDataCustContact @CustContactID = :CustContactID"),
                                          {{ProfileDataParam::CustContactID, FieldType::Integer}});
    spUpdateCustContactProfileData =
        AddStoredProc(QStringLiteral("spUpdateCustContactProfileData"), QStringLiteral("dbo.spUpdateCustContactProfileData"),
                      {db::ReturnValue,
                       {ProfileDataParam::ProfDataCustContactID, FieldType::Integer},
                       {ProfileDataParam::DataValue, FieldType::WideString, ParamDirection::Input, 4000}});
    // The last parameter returns the new key and has to keep the name InsertedIDParam gives.
    spInsertProfDataCustContact =
        AddStoredProc(QStringLiteral("spInsertProfDataCustContact"), QStringLiteral("dbo.spInsertProfDataCustContact"),
                      {db::ReturnValue,
                       {ProfileDataParam::CustContactID, FieldType::Integer},
                       {ProfileDataParam::ProfDataTypeID, FieldType::Integer},
                       {ProfileDataParam::DataValue, FieldType::WideString, ParamDirection::Input, 4000},
                       {ProfileDataParam::ProfDataCustContactID, FieldType::Integer, ParamDirection::InputOutput}});
    spProfDataCustContact_Delete =
        AddStoredProc(QStringLiteral("spProfDataCustContact_Delete"), QStringLiteral("dbo.spProfDataCustContact_Delete"),
                      {db::ReturnValue, {ProfileDataParam::ProfDataCustContactID, FieldType::Integer}});
}

TdmDataDef TdmCustContactProfileData::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoCustContactProfileDataItem>()); },
            QStringLiteral("CustContactProfileData")};
}

// Has to name the InputOutput parameter of spInsertProfDataCustContact, where the shared Save
// looks for the new ID.
QString TdmCustContactProfileData::InsertedIDParam() const { return ProfileDataParam::ProfDataCustContactID; }

void TdmCustContactProfileData::Save(IOrvoPersistentObject& Object)
{
    // As for customers, the key or the owner is set first; the shared Save then runs the procedure
    // of the same mode.
    switch (GetDataMode()) {
    case TUpdateKind::ukModify:
        spUpdateCustContactProfileData->ParamByName(ProfileDataParam::ProfDataCustContactID).SetAsInteger(Object.GetID());
        break;
    case TUpdateKind::ukInsert:
        dbproc::SetDBIntParamValue(spInsertProfDataCustContact->ParamByName(ProfileDataParam::CustContactID),
                                   dynamic_cast<IOrvoCustContactProfileDataItem&>(Object).GetCustContactID());
        break;
    case TUpdateKind::ukDelete:
        spProfDataCustContact_Delete->ParamByName(ProfileDataParam::ProfDataCustContactID).SetAsInteger(Object.GetID());
        break;
    }
    TdmProfileData::Save(Object);
}

int TdmCustContactProfileData::GetCustContactID() const
{
    return dbproc::GetDBIntParamValue(qryViewProfDataCustContact->ParamByName(ProfileDataParam::CustContactID));
}

void TdmCustContactProfileData::SetCustContactID(int Value)
{
    db::Query& v = *qryViewProfDataCustContact;
    // -1 means no person: the view is closed, so the rows of the previous person do not stay on
    // show, and nothing is queried.
    if (Value == -1) {
        v.Close();
        dbproc::SetDBIntParamValue(v.ParamByName(ProfileDataParam::CustContactID), Value);
        return;
    }
    v.ParamByName(ProfileDataParam::CustContactID).SetAsInteger(Value);
    // A real person reopens the view at once, so callers need no separate load after this setter.
    dbproc::RefreshIt(v, true);
}

int TdmCustContactProfileData::GetViewedProfDataCustContactID() const
{
    const db::DataSet& v = *qryViewProfDataCustContact;
    // Returns -1 when no row can be current.
    if (!v.Active() || v.IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(v.FieldByName(ProfileDataParam::ProfDataCustContactID));
}

void TdmCustContactProfileData::ProfDataCustContactDelete(int ProfDataCustContactID)
{
    // Like the customer version, this runs outside Save and leaves refreshing the view to the
    // caller.
    spProfDataCustContact_Delete->ParamByName(ProfileDataParam::ProfDataCustContactID).SetAsInteger(ProfDataCustContactID);
    spProfDataCustContact_Delete->ExecProc();
}
