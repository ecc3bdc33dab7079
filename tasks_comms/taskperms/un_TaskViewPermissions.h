#pragma once
// Who may see whose task boxes in the task manager: the data interface over
// the pairs (viewer, viewed person) kept in the database.
//
//   TOrvoTaskViewPermissions perms;
//   TOrvoIDStringList viewed;
//   perms.LoadContactTaskViewPermissions(me, viewed);
#include "core/data/un_DataInterface.h"

class TOrvoIDStringList;
class TdmTaskViewPermissions;

class TOrvoTaskViewPermissions : public TDataInterface {
public:
    TOrvoTaskViewPermissions();

    // Every viewer (name, ID) in the order returned.
    void LoadContactsWithTaskViewPerms(TOrvoIDStringList& List);
    // The persons whose tasks ContactID may view.
    void LoadContactTaskViewPermissions(int ContactID, TOrvoIDStringList& List);
    void AddContactTaskViewPermission(int ContactID, int ContactIDViewed);
    void DeleteContactTaskViewPermission(int ContactID, int ContactIDViewed);

private:
    TdmTaskViewPermissions& Dm() const;
};
