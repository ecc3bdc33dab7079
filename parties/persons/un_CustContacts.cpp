/*
 * Forwards questions and commands about persons to a data module that the constructor creates and
 * hands to the base class. The customer, the active-only flag and the departments flag are held in
 * that module, not here, so a value set through this object stays in force for its later calls.
 * Reading the selected person is the one place with logic of its own, as it must cope with a list
 * that is closed or empty.
 */
#include "un_CustContacts.h"
#include "dm_CustContacts.h"

// Each object gets its own module, so two of them can hold different list parameters without
// disturbing each other.
TOrvoCustContacts::TOrvoCustContacts() : TDataInterface(std::make_unique<TdmCustContacts>()) {}

// Const, yet it returns a modifiable module, so the const getters can reach the queries. The type
// named here must match the one created in the constructor.
TdmCustContacts& TOrvoCustContacts::Dm() const { return Module<TdmCustContacts>(); }

int TOrvoCustContacts::GetCustID() const { return Dm().GetCustID(); }
void TOrvoCustContacts::SetCustID(int Value) { Dm().SetCustID(Value); }
bool TOrvoCustContacts::GetActiveOnly() const { return Dm().GetActiveOnly(); }
void TOrvoCustContacts::SetActiveOnly(bool Value) { Dm().SetActiveOnly(Value); }
bool TOrvoCustContacts::GetShowDepartments() const { return Dm().GetShowDepartments(); }
void TOrvoCustContacts::SetShowDepartments(bool Value) { Dm().SetShowDepartments(Value); }

int TOrvoCustContacts::GetSelectedCustContactID() const
{
    db::Query& q = *Dm().qryViewCustContact;
    // A closed or empty query has no current row to read, so this test must precede the field
    // access. Otherwise the answer follows the query's cursor and changes as the user moves
    // through the list.
    if (!q.Active() || q.IsEmpty())
        return -1;
    return q.FieldByName(QStringLiteral("ContactID")).AsInteger();
}

// The dataset belongs to the module: callers must not delete it, nor use it after this object is
// gone.
db::DataSet* TOrvoCustContacts::GetTelephoneNumbersDataset() const { return Dm().qryViewTelephoneNumbers; }

void TOrvoCustContacts::GetCustomerContacts(int CustID, TOrvoIDStringList& List) { Dm().GetCustomerContacts(CustID, List); }
int TOrvoCustContacts::GetFirstMainContactForCust(int CustID) { return Dm().GetFirstMainContactForCust(CustID); }
QString TOrvoCustContacts::GetContactName(int ContactID) { return Dm().GetContactName(ContactID); }
void TOrvoCustContacts::GetContactsForCustRole(int CustRoleID, rtl::TStringList& List, int CustID)
{
    Dm().GetContactsForCustRole(CustRoleID, List, CustID);
}
void TOrvoCustContacts::RetrieveContacts(TOrvoIDStringList& List, const TOrvoContactFilter& Filter, int OwnerContactID)
{
    Dm().RetrieveContacts(List, Filter, OwnerContactID);
}
// Item is filled in place, and its two numbers keep their earlier content when the person has
// none. Use a fresh row per person, or one person's number can carry over to the next.
void TOrvoCustContacts::GetCustContactForCommsConsole(int ContactID, TCustContactCommsRow& Item, bool OptIn)
{
    Dm().GetCustContactForCommsConsole(ContactID, Item, OptIn);
}
bool TOrvoCustContacts::IsValidCustContactLogin(int ContactID, const QString& Login)
{
    return Dm().IsValidCustContactLogin(ContactID, Login);
}
QString TOrvoCustContacts::GetUniqueLogin(const QString& RootLogin) { return Dm().GetUniqueLogin(RootLogin); }
void TOrvoCustContacts::SendPasswordToContact(int ContactID) { Dm().SendPasswordToContact(ContactID); }
void TOrvoCustContacts::SaveCustContactLinkCustRole(int CustRoleID, int ContactID, bool Selected)
{
    Dm().SaveCustContactLinkCustRole(CustRoleID, ContactID, Selected);
}
// The person transferring the tasks comes last here but second in the counting method below. All
// parameters are plain integers, so the compiler will not notice a swap.
void TOrvoCustContacts::ReassignContactsIncompleteTasks(int FromContactID, int ToContactID, int TaskID, int TaskSubCategoryID,
                                                        int OfficeID, int CompanyID, int TransferringContactID)
{
    Dm().ReassignContactsIncompleteTasks(FromContactID, ToContactID, TaskID, TaskSubCategoryID, OfficeID, CompanyID,
                                         TransferringContactID);
}
int TOrvoCustContacts::CalculateNoTasksForReassignContactsIncompleteTasks(int FromContactID, int TransferringContactID, int TaskID,
                                                                          int TaskSubCategoryID, int OfficeID, int CompanyID)
{
    return Dm().CalculateNoTasksForReassignContactsIncompleteTasks(FromContactID, TransferringContactID, TaskID, TaskSubCategoryID,
                                                                   OfficeID, CompanyID);
}
// The destination comes before the source, here and in the next method; swapped IDs would compile
// and change the wrong user's rights.
void TOrvoCustContacts::CopyAccessGroupsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras)
{
    Dm().CopyAccessGroupsBetweenUsers(DestContactID, SrcContactID, RemoveExtras);
}
void TOrvoCustContacts::CopyAccountViewPermissionsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras)
{
    Dm().CopyAccountViewPermissionsBetweenUsers(DestContactID, SrcContactID, RemoveExtras);
}
void TOrvoCustContacts::RefreshTelephoneNumbersDataset(int ContactID) { Dm().RefreshTelephoneNumbersDataset(ContactID); }
void TOrvoCustContacts::LinkDetail(db::DataSet* DataSet, db::DataSource* DataSource) { Dm().LinkDetail(DataSet, DataSource); }
