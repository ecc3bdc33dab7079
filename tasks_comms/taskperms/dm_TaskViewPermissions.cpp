/*
 * Reads and changes, through stored procedures, which person may view whose tasks. The constructor
 * registers two queries and two procedures, and the methods set their parameters and run them
 * through the shared database helpers. Both lists come back as a name with a contact ID.
 */
#include "dm_TaskViewPermissions.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_IDStringList.h"

using db::FieldType;

namespace TaskViewPermissionsParam {
// The query names its parameter without "@" and the stored procedures with it, so the two similar
// names are not interchangeable.
const QString contactID = QStringLiteral("contactID");
const QString contactId = QStringLiteral("@contactId");
const QString contactIdViewed = QStringLiteral("@contactIdViewed");
} // namespace TaskViewPermissionsParam

namespace {
// Result columns of both lists: contactID, contactName.
constexpr int IdColumn = 0;
// Positions, not names: both procedures must return the ID first and the name second.
constexpr int NameColumn = 1;
} // namespace

// The parameters declared here must match the names that the methods below look up.
TdmTaskViewPermissions::TdmTaskViewPermissions()
{
    using namespace TaskViewPermissionsParam;
    qryViewContactTaskViewPermissions =
        AddQuery(QStringLiteral("qryViewContactTaskViewPermissions"),
                 QStringLiteral("exec dbo.spViewContactTaskViewPermissions @contactID = :contactID"),
                 {{contactID, FieldType::Integer}});
    qryViewContactsWithTaskViewPerms = AddQuery(QStringLiteral("qryViewContactsWithTaskViewPerms"),
                                                QStringLiteral("exec dbo.spViewContactsWithTaskViewPerms"), {});
    spAddContactTaskViewPermission =
        AddStoredProc(QStringLiteral("spAddContactTaskViewPermission"), QStringLiteral("dbo.spAddContactTaskViewPermission"),
                      {db::ReturnValue, {contactId, FieldType::Integer}, {contactIdViewed, FieldType::Integer}});
    spDeleteContactTaskViewPermission =
        AddStoredProc(QStringLiteral("spDeleteContactTaskViewPermission"), QStringLiteral("dbo.spDeleteContactTaskViewPermission"),
                      {db::ReturnValue, {contactId, FieldType::Integer}, {contactIdViewed, FieldType::Integer}});
}

void TdmTaskViewPermissions::LoadContactsWithTaskViewPerms(TOrvoIDStringList& List)
{
    dbproc::GetIDListFromDB(List, *qryViewContactsWithTaskViewPerms, NameColumn, IdColumn);
}

// ContactID is the viewer; the list receives the persons he may view. The parameter is set before
// the helper reads the query.
void TdmTaskViewPermissions::LoadContactTaskViewPermissions(int ContactID, TOrvoIDStringList& List)
{
    qryViewContactTaskViewPermissions->ParamByName(TaskViewPermissionsParam::contactID).SetAsInteger(ContactID);
    dbproc::GetIDListFromDB(List, *qryViewContactTaskViewPermissions, NameColumn, IdColumn);
}

// ContactID is the viewer and ContactIDViewed the person whose tasks he sees; swapping them would
// grant the right the other way round. The procedure object is reused, so both parameters are set
// on each call.
void TdmTaskViewPermissions::AddContactTaskViewPermission(int ContactID, int ContactIDViewed)
{
    db::StoredProc& sp = *spAddContactTaskViewPermission;
    sp.ParamByName(TaskViewPermissionsParam::contactId).SetAsInteger(ContactID);
    sp.ParamByName(TaskViewPermissionsParam::contactIdViewed).SetAsInteger(ContactIDViewed);
    dbproc::RefreshIt(sp, false);
}

// Takes the pair in the same order as the add, viewer first.
void TdmTaskViewPermissions::DeleteContactTaskViewPermission(int ContactID, int ContactIDViewed)
{
    db::StoredProc& sp = *spDeleteContactTaskViewPermission;
    sp.ParamByName(TaskViewPermissionsParam::contactId).SetAsInteger(ContactID);
    sp.ParamByName(TaskViewPermissionsParam::contactIdViewed).SetAsInteger(ContactIDViewed);
    dbproc::RefreshIt(sp, false);
}
