/*
 * Implements the user object, which reads and writes its fields in its data set, and the users
 * front. Copying goes through CopyOrvoUser, so it works between different implementations of the
 * interface. Validate holds the rules a user must meet and reports the first broken one by an
 * exception. The front adds no logic: it creates its own TdmUsers and passes the calls on, so
 * filters and the chosen permission user live in that module and not in the front.
 */
#include "un_Users.h"
#include "dm_Users.h"
#include "core/system/un_EmailUtils.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"

// The ID is not copied here, nor the full name, which is derived from the two names. A new user
// field has to be added here as well, or copies lose it.
void CopyOrvoUser(const IOrvoUser& Source, IOrvoUser& Destination)
{
    Destination.SetEmailAddress(Source.GetEmailAddress());
    Destination.SetFirstName(Source.GetFirstName());
    Destination.SetLastName(Source.GetLastName());
    Destination.SetLoginName(Source.GetLoginName());
    Destination.SetNote(Source.GetNote());
    Destination.SetOfficeID(Source.GetOfficeID());
    Destination.SetPasswordChangedDT(Source.GetPassWordChangedDT());
}

TOrvoUser::TOrvoUser() : TOrvoID(DataModuleClassOf<TdmUsers>())
{
    // Marks the office as not chosen; Validate refuses this value, so a new user cannot pass until
    // an office is set.
    SetOfficeID(-1);
}

// Last name "Doe" and first name "Jane" give "Doe, Jane"; with one of them empty the other stands
// alone without the comma, and two empty names give an empty string.
QString TOrvoUser::GetFullName() const
{
    const QString last = GetLastName(), first = GetFirstName();
    if (last.isEmpty())
        return first;
    if (first.isEmpty())
        return last;
    return last + QStringLiteral(", ") + first;
}

int TOrvoUser::GetOfficeID() const { return GetFieldInt(QStringLiteral("OfficeID")); }

void TOrvoUser::SetOfficeID(int Value) { SetFieldVariant(QStringLiteral("OfficeID"), Value); }

rtl::TDateTime TOrvoUser::GetPassWordChangedDT() const
{
    // A data set without the column and a null value both read as date 0, so the caller needs no
    // check of its own.
    const db::Field* f = GetDataSet()->FindField(QStringLiteral("passWordChangedDT"));
    return f && !f->IsNull() ? f->AsDateTime() : rtl::TDateTime(0);
}

void TOrvoUser::SetPasswordChangedDT(rtl::TDateTime Value) { SetFieldDateTime(QStringLiteral("passWordChangedDT"), Value); }

void TOrvoUser::Copy_(const IOrvoPersistentObject& Source)
{
    // The base part is copied first; the user fields follow if the source is a user at all.
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoUser*>(&Source))
        CopyOrvoUser(*src, *this);
}

void TOrvoUser::Validate()
{
    TOrvoID::Validate();
    const QString email = GetEmailAddress();
    // The address is optional: an empty or blank one passes, anything else must be valid. The
    // check gets the text untrimmed.
    if (!email.trimmed().isEmpty() && !IsValidEmail(email))
        throw EInvalidEMailAddress(email);
    // Trimmed, so a name of blanks counts as missing.
    if (GetLastName().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("User's last name cannot be empty."));
    // Matches the value the constructor sets; other office numbers are not checked here.
    if (GetOfficeID() == -1)
        throw EOrvoException(QStringLiteral("You must set an Office"));
}

// ---- front

TOrvoUsers::TOrvoUsers() : TDataInterface(std::make_unique<TdmUsers>()) {}

// The type asked for must be the one the constructor handed to the base class.
TdmUsers& TOrvoUsers::Dm() const { return Module<TdmUsers>(); }

bool TOrvoUsers::GetFilterCanOwnCustomer() const { return Dm().GetFilterCanOwnCustomer(); }
void TOrvoUsers::SetFilterCanOwnCustomer(bool Value) { Dm().SetFilterCanOwnCustomer(Value); }
void TOrvoUsers::SetDeptGroups(const QString& Value) { Dm().SetDeptGroups(Value); }
void TOrvoUsers::SetOfficeID(int Value) { Dm().SetOfficeID(Value); }
int TOrvoUsers::GetCustID() const { return Dm().GetCustID(); }
void TOrvoUsers::SetCustID(int Value) { Dm().SetCustID(Value); }
void TOrvoUsers::SetActiveVoskQelContactsOnly(bool Value) { Dm().SetActiveVoskQelContactsOnly(Value); }
void TOrvoUsers::GetEntities(TOrvoIDStringList& List) { Dm().GetEntities(List); }
void TOrvoUsers::GetUserGroupList(TOrvoIDStringList& List) { Dm().GetUserGroupList(List); }
void TOrvoUsers::ViewGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control)
{
    Dm().ViewGroupsForUser(UserGroupingID, ContactID, Control);
}
void TOrvoUsers::SaveGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control)
{
    Dm().SaveGroupsForUser(UserGroupingID, ContactID, Control);
}
void TOrvoUsers::RefreshViewUsersForGroup(int UserGroupingID, int GroupID) { Dm().RefreshViewUsersForGroup(UserGroupingID, GroupID); }
void TOrvoUsers::GetUsersForGroupList(TOrvoItemList& List) { Dm().GetUsersForGroupList(List); }
int TOrvoUsers::GetViewPermissionUserID() const { return Dm().GetViewPermissionUserID(); }
void TOrvoUsers::SetViewPermissionUserID(int Value) { Dm().SetViewPermissionUserID(Value); }
TUserPermissionsList& TOrvoUsers::ViewPermissions() { return Dm().ViewPermissions(); }
void TOrvoUsers::UpdateViewPermCust(int ContactID, int CustID, bool CanView) { Dm().UpdateViewPermCust(ContactID, CustID, CanView); }
void TOrvoUsers::UpdateViewPermUser(int ContactIDFrom, int ContactIDTo, bool CanView)
{
    Dm().UpdateViewPermUser(ContactIDFrom, ContactIDTo, CanView);
}
