/*
 * Holds the PABX manufacturer and model records, their copy procedures and the access to the model
 * lists. The records read and write named fields through TOrvoLookupID, while TOrvoPABXModels runs
 * the statements of its own TdmPABXModels. For the models of one manufacturer, call
 * RefreshModelsForManufacturer first; GetModelsForManufacturer and ModelsForManufacturerDataset
 * work on that same query and do not set its parameter.
 */
#include "un_PABX.h"
#include "dm_PABX.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_ItemList.h"
#include "platform/data/DataSet.h"

#include <QStringList>

void CopyOrvoPABXManufacturer(const IOrvoPABXManufacturer& Source, IOrvoPABXManufacturer& Destination)
{
    Destination.SetDescription(Source.GetDescription());
}

void CopyOrvoPABXModel(const IOrvoPABXModel& Source, IOrvoPABXModel& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetNote(Source.GetNote());
    Destination.SetPABXManufacturerID(Source.GetPABXManufacturerID());
}

TOrvoPABXManufacturer::TOrvoPABXManufacturer()
    : TOrvoLookupID(DataModuleClassOf<TdmPABXManufacturers>(), {QStringLiteral("Description"), true, QStringLiteral("Description")})
{
}

TOrvoPABXModel::TOrvoPABXModel()
    : TOrvoLookupID(DataModuleClassOf<TdmPABXModels>(), {QStringLiteral("Description"), true, QStringLiteral("Description")})
{
}

int TOrvoPABXModel::GetPABXManufacturerID() const { return GetFieldInt(QStringLiteral("PABXID")); }

void TOrvoPABXModel::SetPABXManufacturerID(int Value)
{
    // A model must have a manufacturer, so -1 is refused before the field is touched.
    // CopyOrvoPABXModel sets this property last, so when a source holds -1 the description and
    // note have already been copied by the time the exception leaves.
    if (Value == -1)
        throw ECannotBeEmpty(QStringLiteral("PABX Manufacturer ID"));
    SetFieldInt(QStringLiteral("PABXID"), Value);
}

void TOrvoPABXModel::Copy_(const IOrvoPersistentObject& Source)
{
    // Brings over the inherited part first; the description, note and manufacturer follow only if
    // the source is a PABX model.
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoPABXModel*>(&Source))
        CopyOrvoPABXModel(*src, *this);
}

TOrvoPABXManufacturers::TOrvoPABXManufacturers() : TDataInterface(std::make_unique<TdmPABXManufacturers>()) {}

TOrvoPABXModels::TOrvoPABXModels() : TDataInterface(std::make_unique<TdmPABXModels>()) {}

TdmPABXModels& TOrvoPABXModels::Dm() const { return Module<TdmPABXModels>(); }

void TOrvoPABXModels::GetModels(TOrvoItemList& List)
{
    db::DataSet& view = *Dm().GetViewDataset();
    // A view that is already open is read as it stands, without running the query again.
    if (!view.Active())
        view.Open();
    dbproc::GetItemListFromDB(List, view, QStringLiteral("Description"), QStringLiteral("ID"));
}

void TOrvoPABXModels::RefreshModelsForManufacturer(int ManID)
{
    db::Query& q = *Dm().qryViewPABXModelsForManufacturer;
    // The parameter must be set before the refresh, or the query would run for the previous
    // manufacturer.
    q.ParamByName(PABXModelsParam::ID).SetAsInteger(ManID);
    dbproc::RefreshIt(q, false);
}

void TOrvoPABXModels::GetModelsForManufacturer(TOrvoItemList& List)
{
    dbproc::GetItemListFromDB(List, *Dm().qryViewPABXModelsForManufacturer, QStringLiteral("Description"), QStringLiteral("ID"));
}

db::DataSet* TOrvoPABXModels::ModelsForManufacturerDataset() const { return Dm().qryViewPABXModelsForManufacturer; }

void TOrvoPABXModels::MergePABXModels(int MasterPABXModelID, const std::vector<int>& ModelIDs)
{
    // With no models to merge the procedure is not called at all.
    if (ModelIDs.empty())
        return;
    QStringList ids;
    for (int id : ModelIDs)
        ids << QString::number(id);
    db::StoredProc& merge = *Dm().spMergePABXModels;
    merge.ParamByName(PABXModelsParam::MainModelID).SetAsInteger(MasterPABXModelID);
    // The IDs 4, 7 and 9 are sent as the single string 4,7,9, in the order given and without
    // removing duplicates.
    merge.ParamByName(PABXModelsParam::ModelIDs).SetAsString(ids.join(QLatin1Char(',')));
    merge.ExecProc();
}
