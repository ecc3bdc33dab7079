/*
 * Loads the signed-in user's permission IDs into a map, answers permission checks from it, and
 * reads and edits the permissions and members of user groups. The constructor declares the
 * statements and starts a timer; each timeout runs RefreshViewPermissions, which replaces the map
 * and has the windows check again. HasViewPermission looks only at the map, so it needs no
 * database call and denies IDs above zero until a first refresh. The methods for the current group
 * take it from the current row of qryViewUserControlGroups, so that list must be open and on the
 * wanted row first.
 */
#include "dm_UserGroupPermissions.h"
#include "core/data/un_ParamNames.h"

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
#include "platform/ui/ui_Boundary.h"

#include <QCoreApplication>
#include <QTimer>

using db::FieldType;

namespace {

// The text a running client looks for in a database error to start its
// forced update (the database embeds it in the message it raises).
const QString GUgpForceUpdateMarker =
    QStringLiteral("ORVO_FORCE_UPDATE: {5B0C4E7A-2F7D-4B8E-9E61-3C1A7D2F4B90}");

} // namespace

// Parameters set after their statements are declared.
namespace UgpParam {
// The statement texts in the constructor spell these names out again as placeholders, so a change
// here needs the same change there.
const QString HasViewPermission = QStringLiteral("HasViewPermission");
const QString PersonFilter = QStringLiteral("PersonFilter");
const QString GroupID = QStringLiteral("GroupID");
const QString DescrMask = QStringLiteral("DescrMask");
const QString FieldToFilter = QStringLiteral("FieldToFilter");
const QString ViewPermissionID = QStringLiteral("ViewPermissionID");
// dbo.spSetGroupViewPermissions
const QString SetGroupId = QStringLiteral("GroupId");
const QString SetViewPermID = QStringLiteral("ViewPermID");
const QString SetSelected = QStringLiteral("Selected");
// dbo.spUpdateContactPermGroup, whose names are in lower case
const QString MemberGroupID = QStringLiteral("groupID");
const QString MemberDelete = QStringLiteral("delete");
} // namespace UgpParam

TdmUserGroupPermissions::TdmUserGroupPermissions()
{
    qryGetUserViewPermissions = AddQuery(QStringLiteral("qryGetUserViewPermissions"),
                                         QStringLiteral("exec dbo.spGetUserViewPermissions @UserId = :ContactID"),
                                         {{ParamName::ContactID, FieldType::Integer}});

    qryViewUserControlGroups = AddQuery(
        QStringLiteral("qryViewUserControlGroups"),
        QStringLiteral("exec dbo.spViewUserControlGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                       "@HasViewPermission = :HasViewPermission, @PersonFilter = :PersonFilter"),
        {SearchColumnParam,
         SearchTextParam,
         {UgpParam::HasViewPermission, FieldType::WideString, QString()},
         {UgpParam::PersonFilter, FieldType::WideString, QString()}});

    qryUserViewPermGroup = AddQuery(QStringLiteral("qryUserViewPermGroup"),
                                    QStringLiteral("exec dbo.spGetUserViewPermGroup @GroupId = :GroupId"),
                                    {{"GroupId", FieldType::Integer}});
    // The row is read through a procedure, so the table that its updates go to is named here.
    qryUserViewPermGroup->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.GroupContactControl");
    qryUserViewPermGroup->GetUpdateOptions().CheckReadOnly = false;

    qryGetGroupViewPermissions = AddQuery(
        QStringLiteral("qryGetGroupViewPermissions"),
        QStringLiteral("exec dbo.spGetGroupViewPermissions @GroupID = :GroupID, @DescrMask = :DescrMask, "
                       "@FieldToFilter = :FieldToFilter"),
        {{UgpParam::GroupID, FieldType::Integer},
         {UgpParam::DescrMask, FieldType::WideString, QString()},
         {UgpParam::FieldToFilter, FieldType::Integer}});

    // On the session's main connection, so that the save's transaction holds it.
    spSetGroupViewPermissions = AddStoredProc(QStringLiteral("spSetGroupViewPermissions"),
                                              QStringLiteral("dbo.spSetGroupViewPermissions"),
                                              {db::ReturnValue,
                                               {UgpParam::SetGroupId, FieldType::Integer},
                                               {UgpParam::SetViewPermID, FieldType::Integer},
                                               {UgpParam::SetSelected, FieldType::Boolean}});

    qryViewMemberContactsForViewPermGroup = AddQuery(
        QStringLiteral("qryViewMemberContactsForViewPermGroup"),
        QStringLiteral("exec dbo.spViewMemberContactsForViewPermGroup @GroupID = :GroupID, @PersonFilter = :PersonFilter"),
        {{UgpParam::GroupID, FieldType::Integer}, {UgpParam::PersonFilter, FieldType::WideString, QString()}});

    spUpdateContactPermGroup = AddStoredProc(QStringLiteral("spUpdateContactPermGroup"),
                                             QStringLiteral("dbo.spUpdateContactPermGroup"),
                                             {db::ReturnValue,
                                              {ParamName::ContactID, FieldType::Integer},
                                              {UgpParam::MemberGroupID, FieldType::Integer},
                                              {UgpParam::MemberDelete, FieldType::Boolean}});

    qryGetViewPermDescription =
        AddQuery(QStringLiteral("qryGetViewPermDescription"),
                 QStringLiteral("select * from dbo.ViewPermission where ViewPermissionID = :ViewPermissionID"),
                 {{UgpParam::ViewPermissionID, FieldType::Integer}});

    // Needs the UI thread's event loop; without an application (tools, some
    // tests) there is no periodic reload.
    timerRefreshViewPermissions = new QTimer(QCoreApplication::instance());
    FTimerGuard = timerRefreshViewPermissions;
    timerRefreshViewPermissions->setInterval(900000);
    // The lambda holds this, so the timer must not outlive the module; the destructor deletes it
    // for that reason.
    ui::Connect(timerRefreshViewPermissions, &QTimer::timeout, [this] { timerRefreshViewPermissionsTimer(); });
    timerRefreshViewPermissions->start();
}

TdmUserGroupPermissions::~TdmUserGroupPermissions()
{
    // Deleting a null guard does nothing. When there was no application at creation the timer has
    // no parent, and this is the one place that frees it.
    delete FTimerGuard.data();
}

TdmDataDef TdmUserGroupPermissions::GetDataDef() const
{
    return {OrvoClassOf<TOrvoUserViewPermissionsGroup>(), QString()};
}

db::DataSet* TdmUserGroupPermissions::GetDataSet() { return qryUserViewPermGroup; }
db::DataSet* TdmUserGroupPermissions::GetViewDataset() { return qryViewUserControlGroups; }

// A change to FPersonFilter has no effect on the query until this runs, while
// SetHasViewPermissionFilter also writes its parameter at once.
void TdmUserGroupPermissions::SetSearchParams()
{
    TdmData::SetSearchParams();
    qryViewUserControlGroups->ParamByName(UgpParam::HasViewPermission).SetAsString(FHasViewPermission);
    qryViewUserControlGroups->ParamByName(UgpParam::PersonFilter).SetAsString(FPersonFilter);
}

void TdmUserGroupPermissions::LoadViewDataSet()
{
    TdmData::LoadViewDataSet();
}

// An ID below 1 means that no permission is needed, and it passes even with an empty map. ID 0 in
// the map grants everything: with {0}, HasViewPermission(57) is true; with {5, 9} it is false,
// while 9 and -1 still give true.
bool TdmUserGroupPermissions::HasViewPermission(int PermId) const
{
    if (PermId < 1)
        return true;
    return FViewPermissions.contains(PermId) || FViewPermissions.contains(0);
}

void TdmUserGroupPermissions::RefreshViewPermissions()
{
    db::Query& q = *qryGetUserViewPermissions;
    // Also ends a result left open when an earlier refresh threw in the loop below.
    q.Close();
    const int contactID = CurrentUserIDProvider ? CurrentUserIDProvider()
                                                : OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
    q.ParamByName(ParamName::ContactID).SetAsInteger(contactID);
    try {
        q.Open();
    } catch (const db::EDatabaseError& e) {
        const bool forced = IsForceUpdateMessage ? IsForceUpdateMessage(e.Message())
                                                 : e.Message().contains(GUgpForceUpdateMarker);
        // Any other database error goes on to the caller, with the map untouched and no window
        // check. After starting a forced update the method carries on below.
        if (!forced)
            throw;
        if (ForceUpdate)
            ForceUpdate();
        else
            fn::ForceOrvoUpdate(false);
    }
    if (q.Active()) {
        // The new map is built aside and moved in after the last row, so an exception on the way
        // leaves the old one in force. With the IDs 3, 7, 3 the third row throws and nothing from
        // this read is taken over.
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
        // Reached when the query did not open but the method went on, as it can after starting a
        // forced update. IDs above zero are then denied until a later refresh succeeds.
        FViewPermissions.clear();
    }
    // Comes after the map is replaced, so that the windows are checked against the new set.
    TfmBasic::CheckViewPermAll();
}

void TdmUserGroupPermissions::timerRefreshViewPermissionsTimer()
{
    // Stopped so that a timeout cannot start a second reload inside this one if the work lets the
    // event loop run. The next interval then counts from the end of the work, not from its start.
    timerRefreshViewPermissions->stop();
    // The restart sits in a destructor so that it also happens when the reload throws; otherwise
    // one failed query would end the periodic reload. The QPointer covers a timer that is deleted
    // during the work.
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

// An ID without a row gives an empty result, not an error.
QString TdmUserGroupPermissions::GetViewPermDescription(int ViewPermissionID)
{
    db::Query& q = *qryGetViewPermDescription;
    q.Close();
    q.ParamByName(UgpParam::ViewPermissionID).SetAsInteger(ViewPermissionID);
    q.Open();
    QString result;
    if (!q.IsEmpty())
        result = q.FieldByName(QStringLiteral("Description")).AsString();
    q.Close();
    return result;
}

// The list is emptied before the query runs, so an error in Open leaves it empty instead of
// showing another group's rows. The field references are taken once and follow the query's current
// row through the loop.
void TdmUserGroupPermissions::GetGroupViewPermissions(TOrvoItemList& PermList, int GroupID, int AFilterField,
                                                      const QString& DescrMask)
{
    PermList.Clear();
    db::Query& q = *qryGetGroupViewPermissions;
    q.Close();
    q.ParamByName(UgpParam::GroupID).SetAsInteger(GroupID);
    q.ParamByName(UgpParam::DescrMask).SetAsString(DescrMask);
    q.ParamByName(UgpParam::FieldToFilter).SetAsInteger(AFilterField);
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
        // PermList creates the items, so their class depends on the list passed in. For items of
        // another class the test-database flag is dropped and the rest is still filled.
        if (auto* perm = dynamic_cast<TOrvoViewPermItem*>(item))
            perm->SetTestDatabaseOnly(dbproc::GetDBFieldAsBoolean(testOnly));
    }
    q.Close();
}

// -1 covers a closed group list and an empty one alike; a caller that has to tell them apart
// checks Active() itself.
int TdmUserGroupPermissions::CurrentGroupID() const
{
    const db::Query& q = *qryViewUserControlGroups;
    if (!q.Active() || q.IsEmpty())
        return -1;
    return q.FieldByName(QStringLiteral("GroupId")).AsInteger();
}

// A closed group list just empties PermList. An open list without rows still runs the query, with
// -1 as the group.
void TdmUserGroupPermissions::GetCurGroupViewPermissions(TOrvoItemList& PermList, const QString& DescrMask,
                                                         int AFilterField)
{
    if (!qryViewUserControlGroups->Active()) {
        PermList.Clear();
        return;
    }
    GetGroupViewPermissions(PermList, CurrentGroupID(), AFilterField, DescrMask);
}

// Sends every item of PermList, ticked or not: three items with two ticked make three calls, two
// with Selected true and one with false. Permissions that are not in the list are not sent, so a
// list loaded with a mask saves its own rows only.
void TdmUserGroupPermissions::SaveCurGroupViewPermissions(const TOrvoItemList& PermList)
{
    // Read once before the loop, so that all items go to the same group. Without a current group
    // the method returns with nothing saved and no error.
    const int group = CurrentGroupID();
    if (group == -1)
        return;
    db::StoredProc& sp = *spSetGroupViewPermissions;
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        for (int i = 0; i < PermList.Count(); ++i) {
            const TOrvoItem* item = PermList.GetItem(i);
            sp.ParamByName(UgpParam::SetGroupId).SetAsInteger(group);
            sp.ParamByName(UgpParam::SetViewPermID).SetAsInteger(item->GetID());
            sp.ParamByName(UgpParam::SetSelected).SetAsBoolean(item->GetSelected());
            sp.ExecProc();
        }
    });
}

// Filters by the argument and not by FPersonFilter, which belongs to the group list. The items get
// an ID and a name; their selected state is not set here.
void TdmUserGroupPermissions::GetCurGroupMembers(TOrvoItemList& MemberList, const QString& APersonFilter)
{
    MemberList.Clear();
    if (!qryViewUserControlGroups->Active())
        return;
    db::Query& q = *qryViewMemberContactsForViewPermGroup;
    q.Close();
    q.ParamByName(UgpParam::GroupID).SetAsInteger(CurrentGroupID());
    q.ParamByName(UgpParam::PersonFilter).SetAsString(APersonFilter);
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

// One procedure serves both directions, and the delete flag chooses between them. A list filled
// earlier by GetCurGroupMembers is not changed by this and has to be read again.
void TdmUserGroupPermissions::UpdateContactPermGroup(int ContactID, int GroupID, bool ADelete)
{
    db::StoredProc& sp = *spUpdateContactPermGroup;
    sp.ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
    sp.ParamByName(UgpParam::MemberGroupID).SetAsInteger(GroupID);
    sp.ParamByName(UgpParam::MemberDelete).SetAsBoolean(ADelete);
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

// The parameter makes the value count for the next opening of the list. The field is needed as
// well, because SetSearchParams writes it to the same parameter and would otherwise put an old
// value back.
void TdmUserGroupPermissions::SetHasViewPermissionFilter(const QString& Value)
{
    FHasViewPermission = Value;
    dbproc::PutParam(*qryViewUserControlGroups)(UgpParam::HasViewPermission, Value);
}
