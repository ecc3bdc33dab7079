/*
 * Runs the tariff type stored procedures through statements that are declared once, in the
 * constructor, and reused afterwards. A method sets any parameters, refreshes or executes its
 * statement and, where it walks the rows itself, closes the dataset again through
 * TariffTypesCloser. The filter getters and setters have no fields behind them: they read and
 * write the parameters of qryViewTariffTypes, so a filter must be set before the search that
 * should use it. GetEntities and LoadLinkedTariffTypes change those same parameters and do not put
 * them back, so a later search sees what they left.
 */
#include "dm_TariffTypes.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

using db::FieldType;

// Parameters set after their statements are declared.
namespace TariffTypesParam {
// The plain names match the ":" placeholders in the query texts, so a name changed here must
// change in the statement too.
const QString TariffTypeID = QStringLiteral("TariffTypeID");
const QString ServiceID = QStringLiteral("ServiceID");
const QString FullTariffsOnly = QStringLiteral("FullTariffsOnly");
const QString ActiveOnly = QStringLiteral("ActiveOnly");
const QString VASTariffTypeGroup = QStringLiteral("VASTariffTypeGroup");
const QString PrepaidFilter = QStringLiteral("PrepaidFilter");
const QString InTariffTypeFilterId = QStringLiteral("InTariffTypeFilterId");
const QString PTTID = QStringLiteral("PTTID");
const QString ActiveTariffTypesOnly = QStringLiteral("ActiveTariffTypesOnly");
const QString InTariffTypeId = QStringLiteral("InTariffTypeId");
const QString Description = QStringLiteral("Description");
// The "@" names belong to the stored procedure objects, which bind by the procedure's own
// parameter names and not by placeholders.
const QString ProcInTariffTypeId = QStringLiteral("@InTariffTypeId");
const QString ProcOutTariffTypeId = QStringLiteral("@OutTariffTypeId");
const QString ProcLinked = QStringLiteral("@Linked");
const QString ProcTariffTypeID = QStringLiteral("@TariffTypeID");
const QString ProcCallTypeID = QStringLiteral("@CallTypeID");
} // namespace TariffTypesParam

namespace {

// Closes the dataset on every way out.
class TariffTypesCloser {
public:
    // Keeps a reference only, so the dataset must outlive the closer. It is created after the
    // refresh, and from then on an exception while copying rows still closes the dataset.
    explicit TariffTypesCloser(db::DataSet& DataSet) : FDataSet(DataSet) {}
    ~TariffTypesCloser() { FDataSet.Close(); }
    TariffTypesCloser(const TariffTypesCloser&) = delete;
    TariffTypesCloser& operator=(const TariffTypesCloser&) = delete;

private:
    db::DataSet& FDataSet;
};

// The list creates the item itself; the cast reaches the interface that takes the ID and
// description together.
void AddIdentityDescription(IOwnedItemList& List, int ID, const QString& Description)
{
    IntfCast<IIdentityDescription>(List.Add())->setIdDescription(ID, Description);
}

} // namespace

TdmTariffTypes::TdmTariffTypes()
{
    using namespace TariffTypesParam;
    qryGetTariffType = AddQuery(QStringLiteral("qryGetTariffType"),
                                QStringLiteral("EXEC dbo.spGetTariffType @TariffTypeID = :TariffTypeID"),
                                {{TariffTypeID, FieldType::Integer}});
    // The row comes from an EXEC statement, which names no table, so the table that changes are
    // written to has to be given here.
    qryGetTariffType->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.tariffType");

    // Every filter starts null; @FullTariffsOnly is never set.
    qryViewTariffTypes = AddQuery(QStringLiteral("qryViewTariffTypes"),
                                  QStringLiteral("exec dbo.spViewTariffTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                                 "@ServiceID = :ServiceID, @FullTariffsOnly = :FullTariffsOnly, "
                                                 "@ActiveOnly = :ActiveOnly, @VASTariffTypeGroup = :VASTariffTypeGroup, "
                                                 "@PrepaidFilter = :PrepaidFilter, @InTariffTypeFilterId = :InTariffTypeFilterId"),
                                  {SearchColumnParam,
                                   SearchTextParam,
                                   {ServiceID, FieldType::Integer},
                                   {FullTariffsOnly, FieldType::Boolean},
                                   {ActiveOnly, FieldType::Boolean},
                                   {VASTariffTypeGroup, FieldType::Integer},
                                   {PrepaidFilter, FieldType::Boolean},
                                   {InTariffTypeFilterId, FieldType::Integer}});

    qryViewTariffTypesForPTT = AddQuery(QStringLiteral("qryViewTariffTypesForPTT"),
                                        QStringLiteral("exec dbo.spViewTariffTypesForPTT @PTTID = :PTTID, "
                                                       "@ActiveTariffTypesOnly = :ActiveTariffTypesOnly"),
                                        {{PTTID, FieldType::Integer}, {ActiveTariffTypesOnly, FieldType::Boolean}});

    qryViewVASTariffTypeGroups =
        AddQuery(QStringLiteral("qryViewVASTariffTypeGroups"), QStringLiteral("exec dbo.spGetVASTariffTypeGroups"));

    qryViewOutTariffTypesForInTariffType =
        AddQuery(QStringLiteral("qryViewOutTariffTypesForInTariffType"),
                 QStringLiteral("exec dbo.spViewOutTariffTypesForInTariffType @InTariffTypeId = :InTariffTypeId, @ActiveOnly = :ActiveOnly"),
                 {{InTariffTypeId, FieldType::Integer}, {ActiveOnly, FieldType::Boolean}});

    spSaveInOutTariffTypeLink = AddStoredProc(QStringLiteral("spSaveInOutTariffTypeLink"), QStringLiteral("dbo.spSaveInOutTariffTypeLink"),
                                              {db::ReturnValue,
                                               {ProcInTariffTypeId, FieldType::Integer},
                                               {ProcOutTariffTypeId, FieldType::Integer},
                                               {ProcLinked, FieldType::Boolean}});

    spUpdateTariffTypePreferredCallType =
        AddStoredProc(QStringLiteral("spUpdateTariffTypePreferredCallType"), QStringLiteral("dbo.spUpdateTariffTypePreferredCallType"),
                      {db::ReturnValue, {ProcTariffTypeID, FieldType::Integer}, {ProcCallTypeID, FieldType::Integer}});

    qryGetTariffTypeByDescription = AddQuery(QStringLiteral("qryGetTariffTypeByDescription"),
                                             QStringLiteral("EXEC dbo.spGetTariffTypeByDescription @Description = :Description"),
                                             {{Description, FieldType::WideString}});

    // -1 is sent as -1: any service.
    qryViewTariffTypes->ParamByName(ServiceID).SetAsInteger(-1);
}

TdmDataDef TdmTariffTypes::GetDataDef() const { return {OrvoClassOf<TOrvoTariffType>(), QStringLiteral("TariffType")}; }

void TdmTariffTypes::LoadViewDataSet()
{
    // Writes the filter back as an integer, so a parameter that GetEntities cleared to null is no
    // longer null when the search runs.
    qryViewTariffTypes->ParamByName(TariffTypesParam::ServiceID).SetAsInteger(GetFilterServiceID());
    TdmData::LoadViewDataSet();
}

// Appends to the list without clearing it. The VAS group, prepaid and inbound filters are not
// reset here, so values set earlier still go to the procedure and can narrow the result.
void TdmTariffTypes::GetEntities(TOrvoItemList* List)
{
    if (!List)
        throw EOrvoException(QStringLiteral("TdmTariffTypes.GetEntities: \"list\" cannot be nil."));
    db::Query& q = *qryViewTariffTypes;
    // These four stay null after the call: GetActiveOnly, for example, then answers false until
    // SetActiveOnly is called again.
    for (const QString& name : {QStringLiteral("SearchColumn"), QStringLiteral("SearchText"), TariffTypesParam::ServiceID,
                                TariffTypesParam::ActiveOnly})
        q.ParamByName(name).Clear();
    dbproc::RefreshIt(q, false);
    TariffTypesCloser closer(q);
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoItem* item = List->Add();
        item->SetID(q.FieldByName(QStringLiteral("tariffTypeID")).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("description")).AsString());
        // The caller's list decides the class of its items. Only a TOrvoTariffTypeItem has room
        // for the PTT ID; other items get just the ID and description.
        if (auto* typed = dynamic_cast<TOrvoTariffTypeItem*>(item))
            typed->SetPTTID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("pttId"))));
    }
}

// The list is not cleared first, so entries already in it stay in front of the groups.
void TdmTariffTypes::GetTariffTypeGroups(TOrvoIDStringList& List)
{
    db::Query& q = *qryViewVASTariffTypeGroups;
    dbproc::RefreshIt(q, false);
    TariffTypesCloser closer(q);
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("description")).AsString(),
                 q.FieldByName(QStringLiteral("VASTariffTypeGroupID")).AsInteger());
}

// Shared by both PTT methods. The active flag is taken from the main search's filter at the moment
// of the call, so the PTT list follows SetActiveOnly, and a null filter is sent as false.
void TdmTariffTypes::SetPttParams(int PTTID)
{
    qryViewTariffTypesForPTT->ParamByName(TariffTypesParam::PTTID).SetAsInteger(PTTID);
    qryViewTariffTypesForPTT->ParamByName(TariffTypesParam::ActiveTariffTypesOnly).SetAsBoolean(GetActiveOnly());
}

void TdmTariffTypes::GetTariffTypeListForPTT(TOrvoIDStringList& List, int PTTID)
{
    // The two numbers passed below are column positions counted from zero: 1 is the description, 0
    // the ID.
    SetPttParams(PTTID);
    // Columns: TariffTypeID, Description.
    dbproc::GetIDListFromDB(List, *qryViewTariffTypesForPTT, 1, 0);
}

void TdmTariffTypes::RefreshTariffTypesForPTTDataset(int PTTID)
{
    SetPttParams(PTTID);
    // No closer here: the dataset is left open for whoever shows or reads its rows.
    dbproc::RefreshIt(*qryViewTariffTypesForPTT, false);
}

// Uses the ordinary search instead of a statement of its own, so it overwrites the search pair and
// the active filter, and the remaining filters still apply to it.
void TdmTariffTypes::LoadLinkedTariffTypes(IOwnedItemList& List, bool ActiveOnly)
{
    // "%" is the SQL pattern for any text, so the search pair excludes no description.
    SearchColumn = QStringLiteral("description");
    SearchText = QStringLiteral("%");
    SetActiveOnly(ActiveOnly);
    LoadViewDataSet();
    db::Query& q = *qryViewTariffTypes;
    // This is also the view dataset of the module, so any rows an earlier search left open there
    // are gone after this call.
    TariffTypesCloser closer(q);
    // Cleared only once the query has succeeded; if the load throws, the caller's list keeps its
    // old items.
    List.Clear();
    List.setCapacity(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next())
        AddIdentityDescription(List, q.Fields(0).AsInteger(), q.FieldByName(QStringLiteral("description")).AsString());
    // Sorted here so the order does not depend on the one the procedure returns.
    List.Sort(CompareIdentityDescriptionsByDescription);
}

// The active flag goes to this query's own parameter, so unlike LoadLinkedTariffTypes this call
// leaves the search filters alone. The list is again cleared only after a successful refresh.
void TdmTariffTypes::LoadOutTariffTypesForInTariffType(int InTariffTypeId, bool ActiveOnly, IOwnedItemList& List)
{
    db::Query& q = *qryViewOutTariffTypesForInTariffType;
    q.ParamByName(TariffTypesParam::InTariffTypeId).SetAsInteger(InTariffTypeId);
    q.ParamByName(TariffTypesParam::ActiveOnly).SetAsBoolean(ActiveOnly);
    dbproc::RefreshIt(q, false);
    TariffTypesCloser closer(q);
    List.Clear();
    for (q.First(); !q.Eof(); q.Next())
        AddIdentityDescription(List, q.FieldByName(QStringLiteral("TariffTypeID")).AsInteger(),
                               q.FieldByName(QStringLiteral("Description")).AsString());
}

// Handles one pair; Linked tells the procedure which state the pair should have. No transaction is
// opened here, so several pairs that belong together should go through SaveInOutTariffTypeLinks.
void TdmTariffTypes::SaveInOutTariffTypeLink(int InTariffTypeId, int OutTariffTypeId, bool Linked)
{
    db::StoredProc& sp = *spSaveInOutTariffTypeLink;
    sp.ParamByName(TariffTypesParam::ProcInTariffTypeId).SetAsInteger(InTariffTypeId);
    sp.ParamByName(TariffTypesParam::ProcOutTariffTypeId).SetAsInteger(OutTariffTypeId);
    sp.ParamByName(TariffTypesParam::ProcLinked).SetAsBoolean(Linked);
    sp.ExecProc();
}

void TdmTariffTypes::SaveInOutTariffTypeLinks(const QList<IInOutTariffLinkPtr>& Links)
{
    // If the third of three links throws, the first two are undone with it. The links are sent in
    // list order, so when a pair occurs twice the later entry is executed last.
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        for (const IInOutTariffLinkPtr& link : Links)
            SaveInOutTariffTypeLink(link->getInTariffTypeId(), link->getOutTariffTypeId(), link->getLinked());
    });
}

void TdmTariffTypes::UpdateTariffTypePreferredCallType(int TariffTypeID, int CallTypeID)
{
    db::StoredProc& sp = *spUpdateTariffTypePreferredCallType;
    dbproc::SetDBIntParamValue(sp.ParamByName(TariffTypesParam::ProcTariffTypeID), TariffTypeID);
    dbproc::SetDBIntParamValue(sp.ParamByName(TariffTypesParam::ProcCallTypeID), CallTypeID);
    sp.ExecProc();
}

// Looks up the ID first and then loads by ID, so the object is filled in the same way as by any
// other load. Without a single match the object is left untouched and nothing is raised, so a
// caller has to check the object itself.
void TdmTariffTypes::LoadTariffTypeByDescription(IOrvoTariffType& TariffType, const QString& Description)
{
    db::Query& q = *qryGetTariffTypeByDescription;
    q.ParamByName(TariffTypesParam::Description).SetAsString(Description);
    dbproc::RefreshIt(q, false);
    // -1 stands for "not found" until exactly one row has answered.
    int id = -1;
    {
        // The inner block closes the lookup before Load runs its own query.
        TariffTypesCloser closer(q);
        // Two rows count as no match, just like none: an ambiguous description must not pick an
        // arbitrary tariff type.
        if (q.RecordCount() == 1)
            id = q.FieldByName(QStringLiteral("TariffTypeID")).AsInteger();
    }
    if (id != -1)
        TariffType.Load(id);
}

int TdmTariffTypes::GetFilterServiceID() const
{
    return dbproc::GetDBIntParamValue(qryViewTariffTypes->ParamByName(TariffTypesParam::ServiceID));
}

void TdmTariffTypes::SetFilterServiceID(int Value)
{
    db::Param& p = qryViewTariffTypes->ParamByName(TariffTypesParam::ServiceID);
    // Null is tested first, so a null parameter is overwritten whatever the new value is, 0 and -1
    // included. An equal value is not written again.
    if (p.IsNull() || p.AsInteger() != Value)
        p.SetAsInteger(Value);
}

bool TdmTariffTypes::GetActiveOnly() const
{
    const db::Param& p = qryViewTariffTypes->ParamByName(TariffTypesParam::ActiveOnly);
    // A filter that was never set, or was cleared by GetEntities, reads as false.
    return !p.IsNull() && p.AsBoolean();
}

// Sets the flag on both the search and the PTT query, so the two agree even before SetPttParams
// copies it again.
void TdmTariffTypes::SetActiveOnly(bool Value)
{
    qryViewTariffTypes->ParamByName(TariffTypesParam::ActiveOnly).SetAsBoolean(Value);
    qryViewTariffTypesForPTT->ParamByName(TariffTypesParam::ActiveTariffTypesOnly).SetAsBoolean(Value);
}

int TdmTariffTypes::GetVASTariffTypeGroupFilter() const
{
    return dbproc::GetDBIntParamValue(qryViewTariffTypes->ParamByName(TariffTypesParam::VASTariffTypeGroup));
}

// -1 is written as the number -1 and not as null; only the prepaid filter has a setter that clears
// its parameter.
void TdmTariffTypes::SetVASTariffTypeGroupFilter(int Value)
{
    db::Param& p = qryViewTariffTypes->ParamByName(TariffTypesParam::VASTariffTypeGroup);
    if (p.IsNull() || p.AsInteger() != Value)
        p.SetAsInteger(Value);
}

// One nullable boolean holds three states: null is None, true is Prepaid and false is PostPaid.
TPrepaidFilter TdmTariffTypes::GetPrepaidFilter() const
{
    const db::Param& p = qryViewTariffTypes->ParamByName(TariffTypesParam::PrepaidFilter);
    if (p.IsNull())
        return TPrepaidFilter::None;
    return p.AsBoolean() ? TPrepaidFilter::Prepaid : TPrepaidFilter::PostPaid;
}

void TdmTariffTypes::SetPrepaidFilter(TPrepaidFilter Value)
{
    db::Param& p = qryViewTariffTypes->ParamByName(TariffTypesParam::PrepaidFilter);
    // None has to clear the parameter; writing false instead would restrict the search to
    // post-paid tariff types.
    if (Value == TPrepaidFilter::None)
        p.Clear();
    else
        p.SetAsBoolean(Value == TPrepaidFilter::Prepaid);
}

int TdmTariffTypes::GetInTariffTypeFilterId() const
{
    return dbproc::GetDBIntParamValue(qryViewTariffTypes->ParamByName(TariffTypesParam::InTariffTypeFilterId));
}

void TdmTariffTypes::SetInTariffTypeFilterId(int Value)
{
    db::Param& p = qryViewTariffTypes->ParamByName(TariffTypesParam::InTariffTypeFilterId);
    // Same rule as the service filter: a null parameter takes any value, an equal one is left
    // alone.
    if (p.IsNull() || p.AsInteger() != Value)
        p.SetAsInteger(Value);
}
