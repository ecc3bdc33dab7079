#include "dm_UserGroupPermissions.h"

#include "shell/base/fm_Basic.h"
#include "core/session/un_Global.h"
#include "core/lists/un_ItemList.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Orvo.h"
#include "core/types/un_Types.h"
#include "un_UserViewPermissionsGroups.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QTimer>

using db::FieldType;
using db::ParamDirection;

namespace {

// The text a running client looks for in a database error to start its
// forced update (the database embeds it in the message it raises).
const QString GUgpForceUpdateMarker =
    QStringLiteral("ORVO_FORCE_UPDATE: {5B0C4E7A-2F7D-4B8E-9E61-3C1A7D2F4B90}");

void UgpSetText(db::Query& Q, const char* Name, const QString& Value)
{
    Q.ParamByName(QString::fromLatin1(Name)).SetAsString(Value);
}

} // namespace

TdmUserGroupPermissions::TdmUserGroupPermissions()
{
    const QString drmq = QStringLiteral("DRMQ");
    qryGetUserViewPermissions = AddQuery(QStringLiteral("qryGetUserViewPermissions"),
                                         QStringLiteral("exec dbo.spGetUserViewPermissions @UserId = :ContactID"), drmq);
    qryGetUserViewPermissions->ParamByName(QStringLiteral("ContactID")).SetDataType(FieldType::Integer);

    qryViewUserControlGroups = AddQuery(
        QStringLiteral("qryViewUserControlGroups"),
        QStringLiteral("exec dbo.spViewUserControlGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                       "@HasViewPermission = :HasViewPermission, @PersonFilter = :PersonFilter"),
        drmq);
    for (const char* name : {"SearchColumn", "SearchText", "HasViewPermission", "PersonFilter"})
        UgpSetText(*qryViewUserControlGroups, name, QString());

    qryUserViewPermGroup = AddQuery(QStringLiteral("qryUserViewPermGroup"),
                                    QStringLiteral("exec dbo.spGetUserViewPermGroup @GroupId = :GroupId"), drmq);
    qryUserViewPermGroup->ParamByName(QStringLiteral("GroupId")).SetDataType(FieldType::Integer);
    qryUserViewPermGroup->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.GroupContactControl");
    qryUserViewPermGroup->GetUpdateOptions().CheckReadOnly = false;

    qryGetGroupViewPermissions = AddQuery(
        QStringLiteral("qryGetGroupViewPermissions"),
        QStringLiteral("exec dbo.spGetGroupViewPermissions @GroupID = :GroupID, @DescrMask = :DescrMask, "
                       "@FieldToFilter = :FieldToFilter"),
        drmq);
    qryGetGroupViewPermissions->ParamByName(QStringLiteral("GroupID")).SetDataType(FieldType::Integer);
    UgpSetText(*qryGetGroupViewPermissions, "DescrMask", QString());
    qryGetGroupViewPermissions->ParamByName(QStringLiteral("FieldToFilter")).SetDataType(FieldType::Integer);

    // On the session's main connection, so that the save's transaction holds it.
    spSetGroupViewPermissions = AddStoredProc(QStringLiteral("spSetGroupViewPermissions"),
                                              QStringLiteral("dbo.spSetGroupViewPermissions"));
    spSetGroupViewPermissions->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spSetGroupViewPermissions->Params().Add(QStringLiteral("@GroupId"), FieldType::Integer, ParamDirection::Input);
    spSetGroupViewPermissions->Params().Add(QStringLiteral("@ViewPermID"), FieldType::Integer, ParamDirection::Input);
    spSetGroupViewPermissions->Params().Add(QStringLiteral("@Selected"), FieldType::Boolean, ParamDirection::Input);

    qryViewMemberContactsForViewPermGroup = AddQuery(
        QStringLiteral("qryViewMemberContactsForViewPermGroup"),
        QStringLiteral("exec dbo.spViewMemberContactsForViewPermGroup @GroupID = :GroupID, @PersonFilter = :PersonFilter"),
        drmq);
    qryViewMemberContactsForViewPermGroup->ParamByName(QStringLiteral("GroupID")).SetDataType(FieldType::Integer);
    UgpSetText(*qryViewMemberContactsForViewPermGroup, "PersonFilter", QString());

    spUpdateContactPermGroup = AddStoredProc(QStringLiteral("spUpdateContactPermGroup"),
                                             QStringLiteral("dbo.spUpdateContactPermGroup"), drmq);
    spUpdateContactPermGroup->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spUpdateContactPermGroup->Params().Add(QStringLiteral("@contactID"), FieldType::Integer, ParamDirection::Input);
    spUpdateContactPermGroup->Params().Add(QStringLiteral("@groupID"), FieldType::Integer, ParamDirection::Input);
    spUpdateContactPermGroup->Params().Add(QStringLiteral("@delete"), FieldType::Boolean, ParamDirection::Input);

    qryGetViewPermDescription =
        AddQuery(QStringLiteral("qryGetViewPermDescription"),
                 QStringLiteral("select * from dbo.ViewPermission where ViewPermissionID = :ViewPermissionID"), drmq);
    qryGetViewPermDescription->ParamByName(QStringLiteral("ViewPermissionID")).SetDataType(FieldType::Integer);

    // Needs the UI thread's event loop; without an application (tools, some
    // tests) there is no periodic reload.
    timerRefreshViewPermissions = new QTimer(QCoreApplication::instance());
    FTimerGuard = timerRefreshViewPermissions;
    timerRefreshViewPermissions->setInterval(900000);
    QObject::connect(timerRefreshViewPermissions, &QTimer::timeout, [this] { timerRefreshViewPermissionsTimer(); });
    timerRefreshViewPermissions->start();
}

TdmUserGroupPermissions::~TdmUserGroupPermissions()
{
    delete FTimerGuard.data();
}

TdmDataDef TdmUserGroupPermissions::GetDataDef() const
{
    return {OrvoClassOf<TOrvoUserViewPermissionsGroup>(), QString()};
}

db::DataSet* TdmUserGroupPermissions::GetDataSet() { return qryUserViewPermGroup; }
db::DataSet* TdmUserGroupPermissions::GetViewDataset() { return qryViewUserControlGroups; }

void TdmUserGroupPermissions::SetSearchParams()
{
    TdmData::SetSearchParams();
    UgpSetText(*qryViewUserControlGroups, "HasViewPermission", FHasViewPermission);
    UgpSetText(*qryViewUserControlGroups, "PersonFilter", FPersonFilter);
}

void TdmUserGroupPermissions::LoadViewDataSet()
{
    TdmData::LoadViewDataSet();
}

bool TdmUserGroupPermissions::HasViewPermission(int PermId) const
{
    if (PermId < 1)
        return true;
    return FViewPermissions.contains(PermId) || FViewPermissions.contains(0);
}

void TdmUserGroupPermissions::RefreshViewPermissions()
{
    db::Query& q = *qryGetUserViewPermissions;
    q.Close();
    const int contactID = CurrentUserIDProvider ? CurrentUserIDProvider()
                                                : OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
    q.ParamByName(QStringLiteral("ContactID")).SetAsInteger(contactID);
    try {
        q.Open();
    } catch (const db::EDatabaseError& e) {
        const bool forced = IsForceUpdateMessage ? IsForceUpdateMessage(e.Message())
                                                 : e.Message().contains(GUgpForceUpdateMarker);
        if (!forced)
            throw;
        if (ForceUpdate)
            ForceUpdate();
        else
            fn::ForceOrvoUpdate(false);
    }
    if (q.Active()) {
        QHash<int, QString> perms;
        perms.reserve(q.RecordCount());
        db::Field& id = q.FieldByName(QStringLiteral("ViewPermissionID"));
        db::Field& desc = q.FieldByName(QStringLiteral("Description"));
        for (q.First(); !q.Eof(); q.Next()) {
            const int key = id.AsInteger();
            // The procedure returns each ID once; a repeat is a fault of the data.
            if (perms.contains(key))
                throw rtl::EListError(QStringLiteral("Duplicates not allowed"));
            perms.insert(key, desc.AsString());
        }
        q.Close();
        FViewPermissions = std::move(perms);
    } else {
        FViewPermissions.clear();
    }
    TfmBasic::CheckViewPermAll();
}

void TdmUserGroupPermissions::timerRefreshViewPermissionsTimer()
{
    timerRefreshViewPermissions->stop();
    struct Restart {
        QPointer<QTimer> T;
        ~Restart()
        {
            if (T)
                T->start();
        }
    } restart{FTimerGuard};
    RefreshViewPermissions();
    fn::CheckGlobalViewPerms();
}

QString TdmUserGroupPermissions::GetViewPermDescription(int ViewPermissionID)
{
    db::Query& q = *qryGetViewPermDescription;
    q.Close();
    q.ParamByName(QStringLiteral("ViewPermissionID")).SetAsInteger(ViewPermissionID);
    q.Open();
    QString result;
    if (!q.IsEmpty())
        result = q.FieldByName(QStringLiteral("Description")).AsString();
    q.Close();
    return result;
}

void TdmUserGroupPermissions::GetGroupViewPermissions(TOrvoItemList& PermList, int GroupID, int AFilterField,
                                                      const QString& DescrMask)
{
    PermList.Clear();
    db::Query& q = *qryGetGroupViewPermissions;
    q.Close();
    q.ParamByName(QStringLiteral("GroupID")).SetAsInteger(GroupID);
    q.ParamByName(QStringLiteral("DescrMask")).SetAsString(DescrMask);
    q.ParamByName(QStringLiteral("FieldToFilter")).SetAsInteger(AFilterField);
    q.Open();
    db::Field& id = q.FieldByName(QStringLiteral("ViewPermissionID"));
    db::Field& desc = q.FieldByName(QStringLiteral("description"));
    db::Field& selected = q.FieldByName(QStringLiteral("Selected"));
    db::Field& testOnly = q.FieldByName(QStringLiteral("TestDatabaseOnly"));
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoItem* item = PermList.Add();
        item->SetID(id.AsInteger());
        item->SetDescription(desc.AsString());
        item->SetSelected(selected.AsInteger() != 0);
        if (auto* perm = dynamic_cast<TOrvoViewPermItem*>(item))
            perm->SetTestDatabaseOnly(dbproc::GetDBFieldAsBoolean(testOnly));
    }
    q.Close();
}

int TdmUserGroupPermissions::CurrentGroupID() const
{
    const db::Query& q = *qryViewUserControlGroups;
    if (!q.Active() || q.IsEmpty())
        return -1;
    return q.FieldByName(QStringLiteral("GroupId")).AsInteger();
}

void TdmUserGroupPermissions::GetCurGroupViewPermissions(TOrvoItemList& PermList, const QString& DescrMask,
                                                         int AFilterField)
{
    if (!qryViewUserControlGroups->Active()) {
        PermList.Clear();
        return;
    }
    GetGroupViewPermissions(PermList, CurrentGroupID(), AFilterField, DescrMask);
}

void TdmUserGroupPermissions::SaveCurGroupViewPermissions(const TOrvoItemList& PermList)
{
    const int group = CurrentGroupID();
    if (group == -1)
        return;
    db::StoredProc& sp = *spSetGroupViewPermissions;
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        for (int i = 0; i < PermList.Count(); ++i) {
            const TOrvoItem* item = PermList.GetItem(i);
            sp.ParamByName(QStringLiteral("@GroupId")).SetAsInteger(group);
            sp.ParamByName(QStringLiteral("@ViewPermID")).SetAsInteger(item->GetID());
            sp.ParamByName(QStringLiteral("@Selected")).SetAsBoolean(item->GetSelected());
            sp.ExecProc();
        }
    });
}

void TdmUserGroupPermissions::GetCurGroupMembers(TOrvoItemList& MemberList, const QString& APersonFilter)
{
    MemberList.Clear();
    if (!qryViewUserControlGroups->Active())
        return;
    db::Query& q = *qryViewMemberContactsForViewPermGroup;
    q.Close();
    q.ParamByName(QStringLiteral("GroupID")).SetAsInteger(CurrentGroupID());
    q.ParamByName(QStringLiteral("PersonFilter")).SetAsString(APersonFilter);
    q.Open();
    db::Field& id = q.FieldByName(QStringLiteral("contactID"));
    db::Field& name = q.FieldByName(QStringLiteral("ContactName"));
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoItem* item = MemberList.Add();
        item->SetID(id.AsInteger());
        item->SetDescription(name.AsString());
    }
    q.Close();
}

void TdmUserGroupPermissions::UpdateContactPermGroup(int ContactID, int GroupID, bool ADelete)
{
    db::StoredProc& sp = *spUpdateContactPermGroup;
    sp.ParamByName(QStringLiteral("@contactID")).SetAsInteger(ContactID);
    sp.ParamByName(QStringLiteral("@groupID")).SetAsInteger(GroupID);
    sp.ParamByName(QStringLiteral("@delete")).SetAsBoolean(ADelete);
    sp.ExecProc();
}

void TdmUserGroupPermissions::AddContactToGroup(int ContactID, int GroupID)
{
    UpdateContactPermGroup(ContactID, GroupID, false);
}

void TdmUserGroupPermissions::RemoveContactFromGroup(int ContactID, int GroupID)
{
    UpdateContactPermGroup(ContactID, GroupID, true);
}

void TdmUserGroupPermissions::SetHasViewPermissionFilter(const QString& Value)
{
    FHasViewPermission = Value;
    dbproc::PutParam(*qryViewUserControlGroups)(QStringLiteral("HasViewPermission"), Value);
}
