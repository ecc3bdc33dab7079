/*
 * Feeds the status editor and the group matrix from stored procedures, and writes a status's
 * ticked groups back. The constructor declares the lookup's own two queries and three more
 * statements for the groups; the methods then set parameters by the shared names and run them.
 * Reading opens a query, copies its rows into the caller's list and closes it again, also when a
 * row fails. Writing is one call that passes the group IDs as a single text.
 */
#include "dm_CustCategoryStatuses.h"
#include "un_CustCategoryStatuses.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace {
// The server's parameter: a longer list is refused rather than cut short.
constexpr int CustCatStatGroupIDListSize = 1000;
} // namespace

// Parameters set after their statements are declared.
namespace CustCategoryStatusesParam {
const QString CustCatStatID = QStringLiteral("CustCatStatID");
const QString GroupIDList = QStringLiteral("GroupIDList");
} // namespace CustCategoryStatusesParam

TdmCustCategoryStatuses::TdmCustCategoryStatuses()
    : TdmLookup({LookupClassOf<TOrvoCustCategoryStatus>(), QStringLiteral("CustCategoryStatus"),
                 QStringLiteral("exec dbo.spGetCustCategoryStatus @ID = :ID"), QStringLiteral("ID"),
                 QStringLiteral("exec dbo.spViewCustCategoryStatuses @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmCustCategoryStatuses")})
{
    qryGetAllCustCatStatGroups =
        AddQuery(QStringLiteral("qryGetAllCustCatStatGroups"), QStringLiteral("exec dbo.spGetAllCustCatStatGroups"));
    qryGetCustCatStatGroups = AddQuery(QStringLiteral("qryGetCustCatStatGroups"),
                                       QStringLiteral("exec dbo.spGetCustCatStatGroups @CustCatStatID = :CustCatStatID"),
                                       {{CustCategoryStatusesParam::CustCatStatID, FieldType::Integer}});
    // GroupIDList is declared with the same size that AfterSave checks against, so the two must
    // change together.
    spSetCustCatStatGroups =
        AddStoredProc(QStringLiteral("spSetCustCatStatGroups"), QStringLiteral("dbo.spSetCustCatStatGroups"),
                      {db::ReturnValue,
                       {CustCategoryStatusesParam::CustCatStatID, FieldType::Integer},
                       {CustCategoryStatusesParam::GroupIDList, FieldType::WideString, ParamDirection::Input, CustCatStatGroupIDListSize}});
}

// The groups are asked for with the ID the object holds after the base load, so the row has to be
// read first. An object that is not an IOrvoCustCategoryStatus makes the reference cast throw
// std::bad_cast.
void TdmCustCategoryStatuses::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmLookup::Load(ID, Object);
    GetCustCatStatGroups(Object.GetID(), dynamic_cast<IOrvoCustCategoryStatus&>(Object).GetGroups());
}

void TdmCustCategoryStatuses::AfterSave(IOrvoPersistentObject& Object)
{
    TdmLookup::AfterSave(Object);
    // The length is checked before the procedure runs: a text of exactly 1000 characters passes,
    // one of 1001 throws and the groups are not written.
    const QString groups = dynamic_cast<IOrvoCustCategoryStatus&>(Object).GetGroups().GetIDsAsString(true);
    if (groups.size() > CustCatStatGroupIDListSize)
        throw EOrvoException(QStringLiteral("Too many user groups are ticked: the list of their IDs may hold at most %1 characters.")
                                 .arg(CustCatStatGroupIDListSize));
    spSetCustCatStatGroups->ParamByName(CustCategoryStatusesParam::CustCatStatID).SetAsInteger(Object.GetID());
    spSetCustCatStatGroups->ParamByName(CustCategoryStatusesParam::GroupIDList).SetAsString(groups);
    spSetCustCatStatGroups->ExecProc();
}

void TdmCustCategoryStatuses::GetCustCategoryStatuses(TOrvoItemList& List) { GetEntities(List); }

void TdmCustCategoryStatuses::GetCustCatStatsGroups(TOrvoCustCatStatsGroupsList& List)
{
    List.Clear();
    db::Query& q = *qryGetAllCustCatStatGroups;
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            // The cast is unchecked; it holds because TOrvoCustCatStatsGroupsList is constructed
            // with TOrvoCustCatStatGroup as its item class.
            auto* pair = static_cast<TOrvoCustCatStatGroup*>(List.Add());
            pair->SetCustCatStatID(q.FieldByName(QStringLiteral("CustCatStatID")).AsInteger());
            pair->SetGroupID(q.FieldByName(QStringLiteral("GroupID")).AsInteger());
        }
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

void TdmCustCategoryStatuses::GetCustCatStatGroups(int CustCatStatID, TOrvoItemList& Groups)
{
    db::Query& q = *qryGetCustCatStatGroups;
    q.ParamByName(CustCategoryStatusesParam::CustCatStatID).SetAsInteger(CustCatStatID);
    dbproc::RefreshIt(q, false);
    // Clearing waits until the query has run, so a failing refresh leaves the caller's groups as
    // they were. A failure while rows are being read leaves the ones added so far.
    Groups.Clear();
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            TOrvoItem* group = Groups.Add();
            group->SetID(q.FieldByName(QStringLiteral("GroupID")).AsInteger());
            group->SetDescription(q.FieldByName(QStringLiteral("description")).AsString());
            group->SetSelected(dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("Selected"))));
        }
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}
