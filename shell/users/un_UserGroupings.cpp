#include "un_UserGroupings.h"
#include "dm_UserGroupings.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_ItemList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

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
    if (const auto* src = dynamic_cast<const IOrvoUserGrouping*>(&Source))
        CopyOrvoUserGrouping(*src, *this);
}

// ---- front

TOrvoUserGroupings::TOrvoUserGroupings() : TDataInterface(std::make_unique<TdmUserGroupings>()) {}

TdmUserGroupings& TOrvoUserGroupings::Dm() const { return Module<TdmUserGroupings>(); }

void TOrvoUserGroupings::RefreshUserGroups(int UserGroupingID) { Dm().RefreshUserGroups(UserGroupingID, -1); }

db::DataSet* TOrvoUserGroupings::GetUserGroups() const { return Dm().qryGetUserGroups; }

void TOrvoUserGroupings::GetUserGroups(int UserGroupingID, TOrvoItemList& List, int OfficeID)
{
    Dm().GetUserGroups(UserGroupingID, List, OfficeID);
}

void TOrvoUserGroupings::GetUserGroups(int UserGroupingID, IOwnedItemList& List, int OfficeID)
{
    List.Clear();
    TOrvoItemList groups;
    Dm().GetUserGroups(UserGroupingID, groups, OfficeID);
    for (const TOrvoItem* group : groups) {
        const auto item = std::dynamic_pointer_cast<IIdentityDescription>(List.Add());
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

TdmUserGroupings::TdmUserGroupings()
{
    const QString drmq = QStringLiteral("DRMQ");
    qryGetUserGroup = AddQuery(QStringLiteral("qryGetUserGroup"),
                               QStringLiteral("EXEC dbo.spGetUserGrouping @UserGroupingID = :UserGroupingID"), drmq);
    qryGetUserGroup->ParamByName(QStringLiteral("UserGroupingID")).SetDataType(FieldType::Integer);
    qryGetUserGroup->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.UserGrouping");
    qryGetUserGroup->GetUpdateOptions().CheckReadOnly = false;

    qryViewUserGroups = AddQuery(QStringLiteral("qryViewUserGroups"),
                                 QStringLiteral("EXEC dbo.spViewUserGroupings @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                 drmq);
    for (const char* name : {"SearchColumn", "SearchText"})
        qryViewUserGroups->ParamByName(QString::fromLatin1(name)).SetAsString(QString());

    qryGetUserGroups = AddQuery(QStringLiteral("qryGetUserGroups"),
                                QStringLiteral("EXEC dbo.spViewUserGroupsAll @Option = :UserGroupingID, @OfficeID = :OfficeID"), drmq);
    qryGetUserGroups->ParamByName(QStringLiteral("UserGroupingID")).SetDataType(FieldType::Integer);
    qryGetUserGroups->ParamByName(QStringLiteral("OfficeID")).SetDataType(FieldType::Integer);

    spUpdateUserGroups = AddStoredProc(QStringLiteral("spUpdateUserGroups"), QStringLiteral("dbo.spUpdateUserGroups"));
    spUpdateUserGroups->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spUpdateUserGroups->Params().Add(QStringLiteral("@UserGroupingID"), FieldType::Integer);
    spUpdateUserGroups->Params().Add(QStringLiteral("@UserID"), FieldType::Integer);
    spUpdateUserGroups->Params().Add(QStringLiteral("@GroupID"), FieldType::Integer);
    spUpdateUserGroups->Params().Add(QStringLiteral("@InGroup"), FieldType::Boolean);
}

TdmDataDef TdmUserGroupings::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoUserGrouping>()); }, QStringLiteral("UserGrouping")};
}

void TdmUserGroupings::RefreshUserGroups(int UserGroupingID, int OfficeID)
{
    qryGetUserGroups->ParamByName(QStringLiteral("UserGroupingID")).SetAsInteger(UserGroupingID);
    qryGetUserGroups->ParamByName(QStringLiteral("OfficeID")).SetAsInteger(OfficeID);
    dbproc::RefreshIt(*qryGetUserGroups, false);
}

void TdmUserGroupings::GetUserGroups(int UserGroupingID, TOrvoItemList& List, int OfficeID)
{
    struct TCloser {
        db::DataSet& DS;
        ~TCloser() { DS.Close(); }
    } closer{*qryGetUserGroups};
    RefreshUserGroups(UserGroupingID, OfficeID);
    List.Clear();
    for (qryGetUserGroups->First(); !qryGetUserGroups->Eof(); qryGetUserGroups->Next()) {
        TOrvoItem* item = List.Add();
        item->SetID(qryGetUserGroups->FieldByName(QStringLiteral("GroupID")).AsInteger());
        item->SetDescription(qryGetUserGroups->FieldByName(QStringLiteral("Description")).AsString());
    }
}

void TdmUserGroupings::UpdateGroup(int UserGroupingID, const TOrvoItemList& Persons, int GroupID)
{
    for (const TOrvoItem* person : Persons)
        UpdateUsersGroup(UserGroupingID, person->GetID(), person->GetSelected(), GroupID);
}

void TdmUserGroupings::UpdateUsersGroup(int UserGroupingID, int ContactID, bool InGroup, int GroupID)
{
    spUpdateUserGroups->ParamByName(QStringLiteral("@UserGroupingID")).SetAsInteger(UserGroupingID);
    spUpdateUserGroups->ParamByName(QStringLiteral("@UserID")).SetAsInteger(ContactID);
    spUpdateUserGroups->ParamByName(QStringLiteral("@GroupID")).SetAsInteger(GroupID);
    spUpdateUserGroups->ParamByName(QStringLiteral("@InGroup")).SetAsBoolean(InGroup);
    dbproc::RefreshIt(*spUpdateUserGroups, false);
}

db::DataSet* TdmUserGroupings::GetDataSet() { return qryGetUserGroup; }
db::DataSet* TdmUserGroupings::GetViewDataset() { return qryViewUserGroups; }
