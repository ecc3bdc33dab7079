/*
 * Keeps user groupings, and reads and changes the groups and members within them. The front
 * forwards its calls to the data module, which runs the stored procedures. One query for the
 * groups is shared: RefreshUserGroups leaves its rows for a caller to read through the dataset,
 * while the calls that fill a list close it when they finish. Membership is written one person at
 * a time through a single stored procedure.
 */
#include "un_UserGroupings.h"
#include "core/data/un_ParamNames.h"
#include "dm_UserGroupings.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_ItemList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;

void CopyOrvoUserGrouping(const IOrvoUserGrouping& Source, IOrvoUserGrouping& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetGroupTable(Source.GetGroupTable());
    Destination.SetLinkPrimaryKey(Source.GetLinkPrimaryKey());
    Destination.SetLinkTable(Source.GetLinkTable());
    Destination.SetPrimaryKey(Source.GetPrimaryKey());
}

TOrvoUserGrouping::TOrvoUserGrouping() : TOrvoID(DataModuleClassOf<TdmUserGroupings>()) {}

void TOrvoUserGrouping::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not a grouping passes on only what the base copies; the five fields here
    // then keep their values.
    if (const auto* src = dynamic_cast<const IOrvoUserGrouping*>(&Source))
        CopyOrvoUserGrouping(*src, *this);
}

// ---- front

TOrvoUserGroupings::TOrvoUserGroupings() : TDataInterface(std::make_unique<TdmUserGroupings>()) {}

// Relies on the constructor above having created exactly this module type.
TdmUserGroupings& TOrvoUserGroupings::Dm() const { return Module<TdmUserGroupings>(); }

// Passes -1 as the office ID. The rows are then read through GetUserGroups() without arguments.
void TOrvoUserGroupings::RefreshUserGroups(int UserGroupingID) { Dm().RefreshUserGroups(UserGroupingID, -1); }

// Hands out the module's own query, not a copy. The next refresh replaces its rows, and a call
// that fills a list closes it, so finish reading before making either.
db::DataSet* TOrvoUserGroupings::GetUserGroups() const { return Dm().qryGetUserGroups; }

void TOrvoUserGroupings::GetUserGroups(int UserGroupingID, TOrvoItemList& List, int OfficeID)
{
    Dm().GetUserGroups(UserGroupingID, List, OfficeID);
}

// The module fills only a TOrvoItemList, so the groups are read into a local one and then carried
// over. List is cleared first, so a failed read leaves it empty.
void TOrvoUserGroupings::GetUserGroups(int UserGroupingID, IOwnedItemList& List, int OfficeID)
{
    List.Clear();
    TOrvoItemList groups;
    Dm().GetUserGroups(UserGroupingID, groups, OfficeID);
    for (const TOrvoItem* group : groups) {
        const auto item = std::dynamic_pointer_cast<IIdentityDescription>(List.Add());
        // The list decides what kind of item Add makes. One without an ID and a description raises
        // an error instead of being skipped, and the items added so far stay in the list.
        if (!item)
            RaiseIntfCastError();
        item->setId(group->GetID());
        item->setDescription(group->GetDescription());
    }
}

void TOrvoUserGroupings::UpdateGroup(int UserGroupingID, const TOrvoItemList& Persons, int GroupID)
{
    Dm().UpdateGroup(UserGroupingID, Persons, GroupID);
}

void TOrvoUserGroupings::UpdateUsersGroup(int UserGroupingID, int ContactID, bool InGroup, int GroupID)
{
    Dm().UpdateUsersGroup(UserGroupingID, ContactID, InGroup, GroupID);
}

// ---- data module

// Parameters set after their statements are declared.
namespace GroupingsParam {
// The same constants serve the declarations and the later ParamByName calls. Each must also match
// the name after the colon in the SQL text.
const QString UserGroupingID = QStringLiteral("UserGroupingID");
const QString UserID = QStringLiteral("UserID");
const QString GroupID = QStringLiteral("GroupID");
const QString InGroup = QStringLiteral("InGroup");
} // namespace GroupingsParam

TdmUserGroupings::TdmUserGroupings()
{
    qryGetUserGroup = AddQuery(QStringLiteral("qryGetUserGroup"),
                               QStringLiteral("EXEC dbo.spGetUserGrouping @UserGroupingID = :UserGroupingID"),
                               {{GroupingsParam::UserGroupingID, FieldType::Integer}});
    // An EXEC statement names no table, so the one to update is set here.
    qryGetUserGroup->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.UserGrouping");
    qryGetUserGroup->GetUpdateOptions().CheckReadOnly = false;

    qryViewUserGroups = AddQuery(QStringLiteral("qryViewUserGroups"),
                                 QStringLiteral("EXEC dbo.spViewUserGroupings @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                 {SearchColumnParam, SearchTextParam});

    // The procedure calls its first parameter @Option, but it receives the grouping ID.
    qryGetUserGroups = AddQuery(QStringLiteral("qryGetUserGroups"),
                                QStringLiteral("EXEC dbo.spViewUserGroupsAll @Option = :UserGroupingID, @OfficeID = :OfficeID"),
                                {{GroupingsParam::UserGroupingID, FieldType::Integer}, {ParamName::OfficeID, FieldType::Integer}});

    // Apart from the return value, the four parameters are filled by name in UpdateUsersGroup
    // before each run.
    spUpdateUserGroups = AddStoredProc(QStringLiteral("spUpdateUserGroups"), QStringLiteral("dbo.spUpdateUserGroups"),
                                       {db::ReturnValue,
                                        {GroupingsParam::UserGroupingID, FieldType::Integer},
                                        {GroupingsParam::UserID, FieldType::Integer},
                                        {GroupingsParam::GroupID, FieldType::Integer},
                                        {GroupingsParam::InGroup, FieldType::Boolean}});
}

TdmDataDef TdmUserGroupings::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoUserGrouping>()); }, QStringLiteral("UserGrouping")};
}

void TdmUserGroupings::RefreshUserGroups(int UserGroupingID, int OfficeID)
{
    // The query object is reused between calls, so both values are set anew before it runs.
    qryGetUserGroups->ParamByName(GroupingsParam::UserGroupingID).SetAsInteger(UserGroupingID);
    qryGetUserGroups->ParamByName(ParamName::OfficeID).SetAsInteger(OfficeID);
    dbproc::RefreshIt(*qryGetUserGroups, false);
}

void TdmUserGroupings::GetUserGroups(int UserGroupingID, TOrvoItemList& List, int OfficeID)
{
    // Declared ahead of the refresh, so that the query is closed on every way out, also when
    // reading throws.
    struct TCloser {
        db::DataSet& DS;
        ~TCloser() { DS.Close(); }
    } closer{*qryGetUserGroups};
    RefreshUserGroups(UserGroupingID, OfficeID);
    // Cleared only after the query has run, so an error there leaves the caller's list as it was.
    // No rows give an empty list.
    List.Clear();
    for (qryGetUserGroups->First(); !qryGetUserGroups->Eof(); qryGetUserGroups->Next()) {
        TOrvoItem* item = List.Add();
        item->SetID(qryGetUserGroups->FieldByName(QStringLiteral("GroupID")).AsInteger());
        item->SetDescription(qryGetUserGroups->FieldByName(QStringLiteral("Description")).AsString());
    }
}

// Persons carries the wanted state, not just the members. With person 4 selected and person 9 not,
// the calls pass 4 with true and 9 with false; somebody absent from the list is not touched. An
// error stops the loop after the earlier calls have already been made.
void TdmUserGroupings::UpdateGroup(int UserGroupingID, const TOrvoItemList& Persons, int GroupID)
{
    for (const TOrvoItem* person : Persons)
        UpdateUsersGroup(UserGroupingID, person->GetID(), person->GetSelected(), GroupID);
}

void TdmUserGroupings::UpdateUsersGroup(int UserGroupingID, int ContactID, bool InGroup, int GroupID)
{
    // One procedure object serves all calls, so each value is set again; one left out would carry
    // over from the person before.
    spUpdateUserGroups->ParamByName(GroupingsParam::UserGroupingID).SetAsInteger(UserGroupingID);
    spUpdateUserGroups->ParamByName(GroupingsParam::UserID).SetAsInteger(ContactID);
    spUpdateUserGroups->ParamByName(GroupingsParam::GroupID).SetAsInteger(GroupID);
    spUpdateUserGroups->ParamByName(GroupingsParam::InGroup).SetAsBoolean(InGroup);
    dbproc::RefreshIt(*spUpdateUserGroups, false);
}

// The base works with the single grouping and the search list; the query for the groups is neither
// and is reached through the front.
db::DataSet* TdmUserGroupings::GetDataSet() { return qryGetUserGroup; }
db::DataSet* TdmUserGroupings::GetViewDataset() { return qryViewUserGroups; }
