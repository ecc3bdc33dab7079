/*
 * Forwards each call about viewer and viewed-person pairs to the data module that the constructor
 * creates and hands to TDataInterface. No ID is checked and no error is caught here, so callers
 * meet whatever the module raises.
 */
#include "un_TaskViewPermissions.h"
#include "dm_TaskViewPermissions.h"

#include <memory>

TOrvoTaskViewPermissions::TOrvoTaskViewPermissions() : TDataInterface(std::make_unique<TdmTaskViewPermissions>()) {}

TdmTaskViewPermissions& TOrvoTaskViewPermissions::Dm() const { return Module<TdmTaskViewPermissions>(); }

void TOrvoTaskViewPermissions::LoadContactsWithTaskViewPerms(TOrvoIDStringList& List) { Dm().LoadContactsWithTaskViewPerms(List); }

void TOrvoTaskViewPermissions::LoadContactTaskViewPermissions(int ContactID, TOrvoIDStringList& List)
{
    Dm().LoadContactTaskViewPermissions(ContactID, List);
}

// Both arguments are plain ints, so the compiler accepts them swapped.
void TOrvoTaskViewPermissions::AddContactTaskViewPermission(int ContactID, int ContactIDViewed)
{
    Dm().AddContactTaskViewPermission(ContactID, ContactIDViewed);
}

void TOrvoTaskViewPermissions::DeleteContactTaskViewPermission(int ContactID, int ContactIDViewed)
{
    Dm().DeleteContactTaskViewPermission(ContactID, ContactIDViewed);
}
