/*
 * Routes the program's permission questions to one global permission set. InitializePermissionSet
 * plugs a maker for the set into the global variables and check functions into the secure action
 * list and fn's hooks; UGViewPerm runs it and then fetches the set. The installed checks come back
 * through UGViewPerm, so installing them does not create the set, but the first question about a
 * real ID does. The set itself holds no permission data: its methods forward to the data module it
 * was built with.
 */
#include "un_UserViewPermissionsGroups.h"

#include "shell/frames/un_DbGridColumnSelector.h"
#include "dm_UserGroupPermissions.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_functions.h"

#include <QWidget>

namespace {

// Not owned. The constructor and destructor of TUgvpGlobalSet keep it up to date, which lets
// UGViewPermExists answer without creating anything.
TOrvoUserViewPermissionsGroups* GUgvpInstance = nullptr;

} // namespace

// ---- TOrvoUserViewPermissionsGroup

TOrvoUserViewPermissionsGroup::TOrvoUserViewPermissionsGroup()
    : TOrvoID(DataModuleClassOf<TdmUserGroupPermissions>())
{
}

// The description is copied through the interface, so another implementation of it can be the
// source; an object without that interface contributes its base part alone.
void TOrvoUserViewPermissionsGroup::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoUserViewPermissionsGroup*>(&Source))
        SetDescription(src->GetDescription());
}

// ---- TOrvoUserViewPermissionsGroups

TOrvoUserViewPermissionsGroups::TOrvoUserViewPermissionsGroups()
    : TDataInterface(std::make_unique<TdmUserGroupPermissions>())
{
}

TdmUserGroupPermissions& TOrvoUserViewPermissionsGroups::Dm() const { return Module<TdmUserGroupPermissions>(); }

bool TOrvoUserViewPermissionsGroups::HasViewPermission(int PermId) const { return Dm().HasViewPermission(PermId); }
void TOrvoUserViewPermissionsGroups::RefreshViewPermissions() { Dm().RefreshViewPermissions(); }
QString TOrvoUserViewPermissionsGroups::GetViewPermDescription(int ViewPermissionID)
{
    return Dm().GetViewPermDescription(ViewPermissionID);
}
void TOrvoUserViewPermissionsGroups::GetGroupViewPermissions(TOrvoItemList& PermList, int GroupID, int AFilterField,
                                                             const QString& DescrMask)
{
    Dm().GetGroupViewPermissions(PermList, GroupID, AFilterField, DescrMask);
}
void TOrvoUserViewPermissionsGroups::GetCurGroupViewPermissions(TOrvoItemList& PermList, const QString& DescrMask,
                                                                int AFilterField)
{
    Dm().GetCurGroupViewPermissions(PermList, DescrMask, AFilterField);
}
void TOrvoUserViewPermissionsGroups::SaveCurGroupViewPermissions(const TOrvoItemList& PermList)
{
    Dm().SaveCurGroupViewPermissions(PermList);
}
void TOrvoUserViewPermissionsGroups::GetCurGroupMembers(TOrvoItemList& MemberList, const QString& APersonFilter)
{
    Dm().GetCurGroupMembers(MemberList, APersonFilter);
}
void TOrvoUserViewPermissionsGroups::AddContactToGroup(int ContactID, int GroupID)
{
    Dm().AddContactToGroup(ContactID, GroupID);
}
void TOrvoUserViewPermissionsGroups::RemoveContactFromGroup(int ContactID, int GroupID)
{
    Dm().RemoveContactFromGroup(ContactID, GroupID);
}
void TOrvoUserViewPermissionsGroups::SetHasViewPermissionFilter(const QString& Value)
{
    Dm().SetHasViewPermissionFilter(Value);
}
QString TOrvoUserViewPermissionsGroups::GetPersonFilter() const { return Dm().FPersonFilter; }
// Writes the data module's field directly; nothing is reloaded here.
void TOrvoUserViewPermissionsGroups::SetPersonFilter(const QString& Value) { Dm().FPersonFilter = Value; }
int TOrvoUserViewPermissionsGroups::CurrentGroupID() const { return Dm().CurrentGroupID(); }

// ---- the global instance

namespace {

// Tracks the instance the global variables hold.
class TUgvpGlobalSet : public TOrvoUserViewPermissionsGroups {
public:
    TUgvpGlobalSet() { GUgvpInstance = this; }
    ~TUgvpGlobalSet() override
    {
        // If a second set was built before this one goes away, the pointer already names the newer
        // one and must stay.
        if (GUgvpInstance == this)
            GUgvpInstance = nullptr;
    }
};

bool UgvpHasViewPermission(int SecurityID)
{
    // Answered before the set is touched, so asking about 0 or -1 neither creates it nor needs the
    // database.
    if (SecurityID < 1)
        return true;
    return UGViewPerm().HasViewPermission(SecurityID);
}

} // namespace

void InitializePermissionSet()
{
    // Each piece is installed where it is missing, on every call: a unit's
    // restart brings a new action list, and a hook a caller set for a while
    // (a test's) is left to it and comes back when it is empty again.
    if (!TOrvoGlobalVariables::UGViewPermClass)
        TOrvoGlobalVariables::UGViewPermClass = [] { return std::make_unique<TUgvpGlobalSet>(); };
    // Without an action list this step is skipped; a later call installs the check once a list
    // exists.
    if (TSecureActionList* list = TSecureAction::GetSecureActionList(); list && !list->GetPermissionCheck())
        list->SetPermissionCheck(UgvpHasViewPermission);
    if (!fn::ViewPermHooks.HasViewPermission)
        fn::ViewPermHooks.HasViewPermission = UgvpHasViewPermission;
    if (!fn::ViewPermHooks.ApplyToAction)
        fn::ViewPermHooks.ApplyToAction = [](QObject& Object) {
            auto* action = qobject_cast<TSecureAction*>(&Object);
            // False tells the caller that the object is not a secure action and was left alone;
            // true means its allowed state has been set.
            if (!action)
                return false;
            // An ID of -1 allows the action without asking the permission check.
            const int id = action->GetSecurityID();
            action->SetAllowEnabled(id == -1 || UgvpHasViewPermission(id));
            return true;
        };
    if (!fn::ViewPermHooks.ApplyToAllActions)
        fn::ViewPermHooks.ApplyToAllActions = [] {
            // The list is looked up at the time of the call, not captured, so the hook still works
            // after the list has been replaced.
            if (TSecureActionList* list = TSecureAction::GetSecureActionList())
                list->ApplyPermissions();
        };
    // The grids' column chooser offers "Show Column Info" to programmers.
    if (!TDbGridColumnSelector::UserIsOrvoProgrammer)
        TDbGridColumnSelector::UserIsOrvoProgrammer = [] { return fn::UserIsOrvoProgrammer(); };
}

TOrvoUserViewPermissionsGroups& UGViewPerm()
{
    // Must come first: it supplies the maker that the global variables use for the set. There is
    // no endless recursion with the checks, because this step just stores functions and calls none
    // of them.
    InitializePermissionSet();
    // The cast is unchecked, so a maker that a caller puts into UGViewPermClass must also return a
    // TOrvoUserViewPermissionsGroups.
    return static_cast<TOrvoUserViewPermissionsGroups&>(OrvoGlobals().UGViewPerm());
}

bool UGViewPermExists() { return GUgvpInstance != nullptr; }
