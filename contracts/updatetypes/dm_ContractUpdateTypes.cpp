/*
 * Reads and writes contract update sub-types through stored procedures, using query objects that
 * the constructor sets up once and the methods reuse. A single record goes through GetDataSet, the
 * searchable list through GetViewDataset with the type filter added as a parameter. The reading
 * methods share one pattern: set the parameters, refresh, walk the rows into a callback or list,
 * then close the query, on failure too. Since the query objects are shared, one read has to finish
 * before the same read starts again on this module.
 */
#include "dm_ContractUpdateTypes.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace ContractUpdateTypesParam {
// Names without "@" match the ":Name" placeholders in the query texts, so a change here has to be
// made in the SQL text too.
const QString UpdateSubTypeID = QStringLiteral("UpdateSubTypeID");
const QString TypeID = QStringLiteral("TypeID");
const QString FilterType = QStringLiteral("FilterType");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString ContractUpdateType = QStringLiteral("ContractUpdateType");
// Names with "@" belong to the stored procedure call, which is bound by the procedure's own
// parameter names and has no SQL text with placeholders.
const QString ContractUpdateSubTypeID = QStringLiteral("@ContractUpdateSubTypeID");
const QString AtOutServiceID = QStringLiteral("@OutServiceID");
const QString Excluded = QStringLiteral("@Excluded");
} // namespace ContractUpdateTypesParam


// Works on the interface alone, so the same assignments serve between two entities and, in both
// directions, between an entity and the edit window. The persistent ID is not among them; callers
// copy it through their base Copy_ first.
void CopyOrvoContractUpdateTypes(const IOrvoContractUpdateTypes& Source, IOrvoContractUpdateTypes& Destination)
{
    Destination.SetSubTypeID(Source.GetSubTypeID());
    Destination.SetLinkID(Source.GetLinkID());
    Destination.SetSubTypeDescription(Source.GetSubTypeDescription());
    Destination.SetObsolete(Source.GetObsolete());
}

namespace dm_ContractUpdateTypes {

TOrvoContractUpdateTypes::TOrvoContractUpdateTypes() : TOrvoID(DataModuleClassOf<TdmContractUpdateTypes>()) {}

// A source that is not a contract update sub-type gets just the base copy, and the four properties
// here keep their values.
void TOrvoContractUpdateTypes::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoContractUpdateTypes*>(&Source))
        CopyOrvoContractUpdateTypes(*src, *this);
}

} // namespace dm_ContractUpdateTypes

// The queries are created here and kept as plain pointers for the module's lifetime. Each typed
// parameter listed with a query must appear as a placeholder in its text.
TdmContractUpdateTypes::TdmContractUpdateTypes()
{
    qryGetContractUpdateSubType =
        AddQuery(QStringLiteral("qryGetContractUpdateSubType"),
                 QStringLiteral("exec dbo.spGetContractUpdateSubType @UpdateSubTypeID = :UpdateSubTypeID"),
                 {{ContractUpdateTypesParam::UpdateSubTypeID, FieldType::Integer}});
    // The rows come from a stored procedure, so the table that the generic save writes to has to
    // be named explicitly.
    qryGetContractUpdateSubType->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.ContractUpdateSubType");
    qryViewContractUpdateTypes =
        AddQuery(QStringLiteral("qryViewContractUpdateTypes"),
                 QStringLiteral("exec dbo.spViewContractUpdateDetails @SearchColumn = :SearchColumn, "
                                "@SearchText = :SearchText, @TypeID = :TypeID"),
                 {SearchColumnParam, SearchTextParam, {ContractUpdateTypesParam::TypeID, FieldType::Integer}});
    qryGetUpdateTypes = AddQuery(QStringLiteral("qryGetUpdateTypes"), QStringLiteral("exec dbo.spGetUpdateTypes"));
    qryGetFilteredUpdateSubTypes =
        AddQuery(QStringLiteral("qryGetFilteredUpdateSubTypes"),
                 QStringLiteral("exec dbo.spGetUpdateSubTypes @FilterType = :FilterType, @OutServiceID = :OutServiceID"),
                 {{ContractUpdateTypesParam::FilterType, FieldType::Integer}, {ContractUpdateTypesParam::OutServiceID, FieldType::Integer}});
    qryViewContractUpdateTypeExcludedServices =
        AddQuery(QStringLiteral("qryViewContractUpdateTypeExcludedServices"),
                 QStringLiteral("exec dbo.spViewContractUpdateTypeExcludedServices @ContractUpdateType = :ContractUpdateType"),
                 {{ContractUpdateTypesParam::ContractUpdateType, FieldType::Integer}});
    spUpdateContractUpdateTypeExcludedService =
        AddStoredProc(QStringLiteral("spUpdateContractUpdateTypeExcludedService"),
                      QStringLiteral("dbo.spUpdateContractUpdateTypeExcludedService"),
                      {db::ReturnValue,
                       {ContractUpdateTypesParam::ContractUpdateSubTypeID, FieldType::Integer},
                       {ContractUpdateTypesParam::AtOutServiceID, FieldType::Integer},
                       {ContractUpdateTypesParam::Excluded, FieldType::Boolean}});
}

TdmDataDef TdmContractUpdateTypes::GetDataDef() const
{
    return {OrvoClassOf<dm_ContractUpdateTypes::TOrvoContractUpdateTypes>(), QStringLiteral("ContractUpdateType")};
}
db::DataSet* TdmContractUpdateTypes::GetDataSet() { return qryGetContractUpdateSubType; }
db::DataSet* TdmContractUpdateTypes::GetViewDataset() { return qryViewContractUpdateTypes; }

// Extends the base parameters with the type filter. The filter is read when this runs, so
// SetTypeIDFilter has to be called before the list is refreshed: a filter of 7 goes out as @TypeID
// = 7.
void TdmContractUpdateTypes::SetSearchParams()
{
    TdmData::SetSearchParams();
    dbproc::SetDBIntParamValue(qryViewContractUpdateTypes->ParamByName(ContractUpdateTypesParam::TypeID), FTypeIDFilter);
}

// Proc runs while the query is still open on the current row. It must not call EnumUpdateTypes or
// GetUpdateTypes on the same module, because that would move and close the query this loop is
// walking.
void TdmContractUpdateTypes::EnumUpdateTypes(const std::function<void(int ID, const QString& Description)>& Proc)
{
    db::Query& q = *qryGetUpdateTypes;
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next())
            Proc(q.FieldByName(QStringLiteral("UpdateTypeID")).AsInteger(), q.FieldByName(QStringLiteral("description")).AsString());
    } catch (...) {
        // Closing before the rethrow leaves the shared query ready for the next call, while the
        // caller still sees the original exception.
        q.Close();
        throw;
    }
    q.Close();
}

// Built on EnumUpdateTypes, so the list keeps the server's row order. If the read fails part way,
// List holds the rows added so far.
void TdmContractUpdateTypes::GetUpdateTypes(TOrvoIDStringList& List)
{
    List.Clear();
    EnumUpdateTypes([&List](int ID, const QString& Description) { List.Add(Description, ID); });
}

// Both parameters are set on each call because the query object keeps its values between calls.
// Kind 0 is sent as 1 and kind 3 as 4, while AllFilterKinds (255) clears the parameter and is
// never sent as 256.
void TdmContractUpdateTypes::GetFilteredUpdateSubTypes(int FilterKind, int OutServiceID, IOwnedItemList& List)
{
    List.Clear();
    db::Query& q = *qryGetFilteredUpdateSubTypes;
    // A kind left over from an earlier call must not narrow the full list.
    if (FilterKind == AllFilterKinds)
        q.ParamByName(ContractUpdateTypesParam::FilterType).Clear();
    else
        q.ParamByName(ContractUpdateTypesParam::FilterType).SetAsInteger(FilterKind + 1);
    dbproc::SetDBIntParamValue(q.ParamByName(ContractUpdateTypesParam::OutServiceID), OutServiceID);
    dbproc::RefreshIt(q, false);
    try {
        // List decides the class of the items it adds; that class has to support
        // IIdentityDescription for the cast to work.
        for (q.First(); !q.Eof(); q.Next())
            IntfCast<IIdentityDescription>(List.Add())
                ->setIdDescription(q.FieldByName(QStringLiteral("UpdateSubTypeID")).AsInteger(),
                                   q.FieldByName(QStringLiteral("description")).AsString());
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

// Despite its name, the @ContractUpdateType parameter receives the sub-type ID here, not the ID of
// the update type above it. The tick of an item comes from the "Selected" column.
void TdmContractUpdateTypes::LoadContractUpdateTypeApplicableServices(int SubTypeID, IOwnedItemList& List)
{
    List.Clear();
    db::Query& q = *qryViewContractUpdateTypeExcludedServices;
    q.ParamByName(ContractUpdateTypesParam::ContractUpdateType).SetAsInteger(SubTypeID);
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            auto item = IntfCast<IIdentityDescriptionCheckable>(List.Add());
            item->setIdDescription(q.FieldByName(QStringLiteral("ServiceID")).AsInteger(),
                                   q.FieldByName(QStringLiteral("Description")).AsString());
            item->setChecked(dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("Selected"))));
        }
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

// The list is the one LoadContractUpdateTypeApplicableServices fills, so an item's ID is the
// outbound service ID. An empty list writes nothing. An exception stops the loop at that item, and
// the rows already written are undone only by the caller's transaction.
void TdmContractUpdateTypes::SaveContractUpdateTypeExcludedServices(int SubTypeID, const IOwnedItemList& List)
{
    db::StoredProc& sp = *spUpdateContractUpdateTypeExcludedService;
    for (int i = 0; i < List.Count(); ++i) {
        const auto item = IntfCast<IIdentityDescriptionCheckable>(List.Item(i));
        sp.ParamByName(ContractUpdateTypesParam::ContractUpdateSubTypeID).SetAsInteger(SubTypeID);
        sp.ParamByName(ContractUpdateTypesParam::AtOutServiceID).SetAsInteger(item->getId());
        // Unticked items are sent as well, with false, which is how a removed exclusion reaches
        // the server.
        sp.ParamByName(ContractUpdateTypesParam::Excluded).SetAsBoolean(item->getChecked());
        sp.ExecProc();
    }
}
