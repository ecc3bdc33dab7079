/*
 * Runs the database side of persons: one row to edit, a list per customer, and many single calls
 * to server procedures. The constructor declares the statements with their parameters, and the
 * other methods fill those parameters, execute and read the result, so the statements are shared
 * state that keeps its last values between calls. Loading extends the base load with telephone
 * numbers and FTP addresses, and the hook after a save writes these back together with the
 * accounts-manager flag. The list settings have no fields of their own and live in the parameters
 * of the view query.
 */
#include "dm_CustContacts.h"
#include "un_CustContact.h"
#include "un_CustContacts.h"
#include "un_PersonSeams.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/Connection.h"
#include "platform/rtl/StringList.h"
#include "shell/users/un_Users.h"
#include <algorithm>

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace CustContactsParam {
// The constructor declares parameters with these constants and the methods look them up with the
// same ones, so the two spellings cannot drift apart. Some differ only in case, such as contactid
// and ContactID, or officeID and OfficeId; each statement must be addressed with the constant it
// was declared with.
const QString CustContactID = QStringLiteral("CustContactID");
const QString CustID = QStringLiteral("CustID");
const QString ActiveOnly = QStringLiteral("ActiveOnly");
const QString ShowDepartments = QStringLiteral("ShowDepartments");
const QString contactid = QStringLiteral("contactid");
const QString count = QStringLiteral("count");
const QString IsCustomerAccountsManager = QStringLiteral("IsCustomerAccountsManager");
const QString ContactID = QStringLiteral("ContactID");
const QString FirstName = QStringLiteral("FirstName");
const QString LastName = QStringLiteral("LastName");
const QString CustRoleID = QStringLiteral("CustRoleID");
const QString OfficeId = QStringLiteral("OfficeId");
const QString DeptId = QStringLiteral("DeptId");
const QString ForThisOwnerContactID = QStringLiteral("ForThisOwnerContactID");
const QString companyID = QStringLiteral("companyID");
const QString OptInFilter = QStringLiteral("OptInFilter");
const QString login = QStringLiteral("login");
const QString IsUnique = QStringLiteral("IsUnique");
const QString rootlogin = QStringLiteral("rootlogin");
const QString sendEmail = QStringLiteral("sendEmail");
const QString CustContactCustRoleID = QStringLiteral("CustContactCustRoleID");
const QString Selected = QStringLiteral("Selected");
const QString fromContactID = QStringLiteral("fromContactID");
const QString toContactID = QStringLiteral("toContactID");
const QString transferingContactID = QStringLiteral("transferingContactID");
const QString officeID = QStringLiteral("officeID");
const QString taskSubCategoryID = QStringLiteral("taskSubCategoryID");
const QString taskID = QStringLiteral("taskID");
const QString taskSubCategoryIDs = QStringLiteral("taskSubCategoryIDs");
const QString taskIDs = QStringLiteral("taskIDs");
const QString DestContactID = QStringLiteral("DestContactID");
const QString SrcContactID = QStringLiteral("SrcContactID");
const QString RemoveExtras = QStringLiteral("RemoveExtras");
} // namespace CustContactsParam

// The statement pointers are null until this body assigns them, and the other methods use them
// without a check, so a new statement has to be added here before a method can rely on it.
TdmCustContacts::TdmCustContacts()
{
    using namespace CustContactsParam;
    dsrcCustContacts.Name = QStringLiteral("dsrcCustContacts");
    qryGetCustContact = AddQuery(QStringLiteral("qryGetCustContact"),
                                 QStringLiteral("exec dbo.spGetCustContact @CustContactID = :CustContactID"),
                                 {{CustContactID, FieldType::Integer}});
    // The row comes from a procedure call, which does not name a table to write to, so the target
    // table and its key are given here. The key is also marked as generated by the server, which
    // is why a new person has no usable ID until its row has been inserted.
    qryGetCustContact->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.CustContact");
    qryGetCustContact->GetUpdateOptions().KeyFields = QStringLiteral("contactID");
    qryGetCustContact->GetUpdateOptions().AutoIncFields = QStringLiteral("contactID");
    qryGetCustContact->GetUpdateOptions().CheckReadOnly = false;
    // The three parameters are the list settings behind CustID, ActiveOnly and ShowDepartments.
    // GetViewDataset hands out this same query, so whoever shows the list and GetCustomerContacts
    // work on one cursor.
    qryViewCustContact = AddQuery(QStringLiteral("qryViewCustContact"),
                                  QStringLiteral("exec dbo.spViewCustContacts @CustID = :CustID, @activeOnly = :ActiveOnly, "
                                                 "@ShowDepartments = :ShowDepartments"),
                                  {{CustID, FieldType::Integer}, {ActiveOnly, FieldType::Boolean}, {ShowDepartments, FieldType::Boolean}});
    qryViewTelephoneNumbers = AddQuery(QStringLiteral("qryViewTelephoneNumbers"),
                                       QStringLiteral("exec dbo.spViewCustContactTelNos @CustContactID = :CustContactID"),
                                       {{CustContactID, FieldType::Integer}});
    // A working copy for the person form: never applied.
    qryViewTelephoneNumbers->SetCachedUpdates(true);
    // The row's own constraint: no number row without its number.
    qryViewTelephoneNumbers->BeforePost = [](db::DataSet& ds) {
        // Raising here stops the post, so the row stays in edit state and the user can still
        // supply the number.
        if (ds.FieldByName(QStringLiteral("Number")).AsString().isEmpty())
            throw EOrvoException(QStringLiteral("Number may not be blank."));
    };
    // The count comes back through an input-output parameter and not as a result set, so it is
    // read from the parameter after the call.
    spGetOwnedCustomerCount = AddStoredProc(QStringLiteral("spGetOwnedCustomerCount"), QStringLiteral("dbo.spGetOwnedCustomerCount"),
                                            {db::ReturnValue, {contactid, FieldType::Integer},
                                             {count, FieldType::Integer, ParamDirection::InputOutput}});
    spSaveContactIsCustomerAccountsManager =
        AddStoredProc(QStringLiteral("spSaveContactIsCustomerAccountsManager"), QStringLiteral("dbo.spSaveContactIsCustomerAccountsManager"),
                      {db::ReturnValue, {ContactID, FieldType::Integer}, {IsCustomerAccountsManager, FieldType::Boolean}});

    // CustContactID is the answer here, passed back by the procedure, while the queries above take
    // a parameter of the same name as input.
    spGetCustContactFirstMainID =
        AddStoredProc(QStringLiteral("spGetCustContactFirstMainID"), QStringLiteral("dbo.spGetCustContactFirstMainID"),
                      {db::ReturnValue, {CustID, FieldType::Integer}, {CustContactID, FieldType::Integer, ParamDirection::InputOutput}});
    // Both names come back as text, so their parameters carry a size: up to 100 characters each.
    spGetContactName = AddStoredProc(QStringLiteral("spGetContactName"), QStringLiteral("dbo.spGetContactName"),
                                     {db::ReturnValue, {ContactID, FieldType::Integer},
                                      {FirstName, FieldType::WideString, ParamDirection::InputOutput, 100},
                                      {LastName, FieldType::WideString, ParamDirection::InputOutput, 100}});
    qryGetContactsForCustRole = AddQuery(QStringLiteral("qryGetContactsForCustRole"),
                                         QStringLiteral("exec dbo.spGetContactsForCustRole @CustRoleID = :CustRoleID, @custID = :CustID"),
                                         {{CustRoleID, FieldType::Integer}, {CustID, FieldType::Integer}});
    qryViewCustContactsForOfficeDepts =
        AddQuery(QStringLiteral("qryViewCustContactsForOfficeDepts"),
                 QStringLiteral("exec dbo.spViewCustContactsForOfficeDepts @OfficeId = :OfficeId, @DeptId = :DeptId, "
                                "@ForThisOwnerContactID = :ForThisOwnerContactID, @companyID = :companyID"),
                 {{OfficeId, FieldType::Integer}, {DeptId, FieldType::Integer}, {ForThisOwnerContactID, FieldType::Integer},
                  {companyID, FieldType::Integer}});
    qryGetCustContactForCommsConsole =
        AddQuery(QStringLiteral("qryGetCustContactForCommsConsole"),
                 QStringLiteral("exec dbo.spGetCustContactForCommsConsole @CustID = :CustID, @ContactID = :ContactID, "
                                "@OptInFilter = :OptInFilter"),
                 {{CustID, FieldType::Integer}, {ContactID, FieldType::Integer}, {OptInFilter, FieldType::Boolean}});
    spGetIsUniqueCustContactLogin =
        AddStoredProc(QStringLiteral("spGetIsUniqueCustContactLogin"), QStringLiteral("dbo.spGetIsUniqueCustContactLogin"),
                      {db::ReturnValue, {ContactID, FieldType::Integer}, {login, FieldType::WideString, ParamDirection::Input, 50},
                       {IsUnique, FieldType::Boolean, ParamDirection::InputOutput}});
    qryGetUniqueLogin = AddQuery(QStringLiteral("qryGetUniqueLogin"), QStringLiteral("exec dbo.spGetUniqueLogin @rootlogin = :rootlogin"),
                                 {{rootlogin, FieldType::WideString}});
    spSendPasswordToContact =
        AddStoredProc(QStringLiteral("spSendPasswordToContact"), QStringLiteral("dbo.spSendPasswordToContact"),
                      {db::ReturnValue, {contactid, FieldType::Integer}, {login, FieldType::WideString, ParamDirection::Input, 50},
                       {sendEmail, FieldType::Boolean}});
    spSaveCustContactLinkCustRole =
        AddStoredProc(QStringLiteral("spSaveCustContactLinkCustRole"), QStringLiteral("dbo.spSaveCustContactLinkCustRole"),
                      {db::ReturnValue, {CustContactCustRoleID, FieldType::Integer}, {ContactID, FieldType::Integer},
                       {Selected, FieldType::Boolean}});
    // This procedure takes one subcategory and one task as integers, whereas the counting
    // procedure below takes both as text lists of up to 4000 characters. That is why the two
    // calling methods fill similar arguments in different ways.
    spContactTaskReassign = AddStoredProc(QStringLiteral("spContactTaskReassign"), QStringLiteral("dbo.spContactTaskReassign"),
                                          {db::ReturnValue, {fromContactID, FieldType::Integer}, {toContactID, FieldType::Integer},
                                           {transferingContactID, FieldType::Integer}, {companyID, FieldType::Integer},
                                           {officeID, FieldType::Integer}, {taskSubCategoryID, FieldType::Integer},
                                           {taskID, FieldType::Integer}});
    spCountContactTaskReassign =
        AddStoredProc(QStringLiteral("spCountContactTaskReassign"), QStringLiteral("dbo.spCountContactTaskReassign"),
                      {db::ReturnValue, {fromContactID, FieldType::Integer}, {companyID, FieldType::Integer},
                       {officeID, FieldType::Integer}, {taskSubCategoryIDs, FieldType::WideString, ParamDirection::Input, 4000},
                       {taskIDs, FieldType::WideString, ParamDirection::Input, 4000},
                       {count, FieldType::Integer, ParamDirection::InputOutput}});
    // This procedure and the next declare the same three parameters, destination first. Both
    // contact IDs are plain integers, so swapping them would compile and copy in the wrong
    // direction.
    spCopyAccessGroupsBetweenUsers =
        AddStoredProc(QStringLiteral("spCopyAccessGroupsBetweenUsers"), QStringLiteral("dbo.spCopyAccessGroupsBetweenUsers"),
                      {db::ReturnValue, {DestContactID, FieldType::Integer}, {SrcContactID, FieldType::Integer},
                       {RemoveExtras, FieldType::Boolean}});
    spCopyAccountViewPermissionsBetweenUsers =
        AddStoredProc(QStringLiteral("spCopyAccountViewPermissionsBetweenUsers"),
                      QStringLiteral("dbo.spCopyAccountViewPermissionsBetweenUsers"),
                      {db::ReturnValue, {DestContactID, FieldType::Integer}, {SrcContactID, FieldType::Integer},
                       {RemoveExtras, FieldType::Boolean}});

    // The setters write into parameters of qryViewCustContact, so they can run only after that
    // query has been added above. The list starts with no customer chosen and with inactive
    // persons not filtered out.
    SetCustID(-1);
    SetActiveOnly(false);
    SetShowDepartments(true);
}

// The definition carries a function and not an object, so each call of it makes a fresh, empty
// person, handed out through the general persistent-object interface.
TdmDataDef TdmCustContacts::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoCustContact>()); }, QStringLiteral("CustContact")};
}

// AfterSave is the path that stores this field. Taking it off the list would make the row update
// try to write it too.
QStringList TdmCustContacts::GetFieldsExcludedFromUpdate() const { return {CustContactsParam::IsCustomerAccountsManager}; }

// The base load must come first, because the steps after it use the ID that the object holds once
// its row is read. An object that is not a person makes the reference cast throw std::bad_cast,
// and by then the base part has already been loaded.
void TdmCustContacts::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    auto& person = dynamic_cast<IOrvoCustContact&>(Object);
    const int contactID = person.GetID();
    const IListPtr numbers = person.GetTelephoneNos();
    // Emptying the list first keeps a second load of the same object from doubling its numbers.
    numbers->Clear();
    qryViewTelephoneNumbers->ParamByName(CustContactsParam::CustContactID).SetAsInteger(contactID);
    dbproc::RefreshIt(*qryViewTelephoneNumbers, false);
    // Only the IDs are gathered in this pass. The query is closed before the first number is
    // loaded, so no loading happens while its cursor is being walked. A person without numbers
    // gives an empty list and the second loop does nothing.
    QList<int> ids;
    for (qryViewTelephoneNumbers->First(); !qryViewTelephoneNumbers->Eof(); qryViewTelephoneNumbers->Next())
        ids << qryViewTelephoneNumbers->FieldByName(QStringLiteral("CustContactTelephoneTypeID")).AsInteger();
    qryViewTelephoneNumbers->Close();
    // Each number is its stored row, so that saving it updates that row.
    for (const int id : ids) {
        // Numbers are created through the factory by interface, so this module does not depend on
        // the class that implements them.
        auto number = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContactTelephoneNo>();
        number->Load(id);
        numbers->Add(number);
    }
    // The hook is optional. When it is not set, the address list is left as it stands after the
    // base load.
    if (TPersonSeams::CdrFtp.Load)
        TPersonSeams::CdrFtp.Load(contactID, *person.GetCdrFTPAddresses());
}

// The order matters: the row must exist before its ID can be given to the numbers, removed numbers
// are deleted before the remaining ones are saved, and the view permission comes last. An
// exception in one step skips the steps after it.
void TdmCustContacts::AfterSave(IOrvoPersistentObject& Object)
{
    auto& person = dynamic_cast<IOrvoCustContact&>(Object);
    // Taken before the base call so that the answer describes the save that has just happened,
    // whatever that call does to the mode. It decides at the end whether a view permission is
    // written.
    const bool inserted = GetDataMode() == TUpdateKind::ukInsert;
    // Runs inside the save's transaction: numbers, FTP destinations, flag and
    // view permission go with the row or not at all.
    TdmData::AfterSave(Object);
    const int contactID = person.GetID();
    // The pointer form of the cast yields null for an object that does not keep track of removals,
    // and then nothing is deleted. The reference cast above is stricter, since a person is
    // required.
    if (auto* removal = dynamic_cast<IOrvoCustContactTelephoneNoRemoval*>(&Object)) {
        const IListPtr removed = removal->GetRemovedTelephoneNos();
        for (int i = 0; i < removed->Count(); ++i)
            std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(removed->Item(i))->Delete();
    }
    // A number still holding -1 has no owner yet, as when it was entered for a person not yet
    // saved. If the new row got ID 57, such a number is given 57 before its own save, while a
    // number that already has an owner keeps it.
    const IListPtr numbers = person.GetTelephoneNos();
    for (int i = 0; i < numbers->Count(); ++i) {
        const auto number = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(numbers->Item(i));
        if (number->GetCustContactID() == -1)
            number->SetCustContactID(contactID);
        number->Save();
    }
    // Skipped when no hook is set, in the same way as in Load, so addresses are neither read nor
    // written without one.
    if (TPersonSeams::CdrFtp.Save)
        TPersonSeams::CdrFtp.Save(contactID, *person.GetCdrFTPAddresses());

    // The flag is sent on every save, insert or update, because the row update leaves it out.
    db::StoredProc& sp = *spSaveContactIsCustomerAccountsManager;
    sp.ParamByName(CustContactsParam::ContactID).SetAsInteger(contactID);
    dbproc::SetDbParamValue(sp.ParamByName(CustContactsParam::IsCustomerAccountsManager), person.GetIsCustomerAccountsManager());
    dbproc::RefreshIt(sp, false);

    // Only a new person gets the permission. Later saves leave the view permissions alone, even
    // when the person's customer has been changed.
    if (inserted) {
        TOrvoUsers users;
        users.UpdateViewPermCust(contactID, person.GetCustID(), true);
    }
}

// Reads straight from the query parameter, so the getter reports what the next refresh will ask
// for, which can differ from the rows at present in an open list.
int TdmCustContacts::GetCustID() const
{
    return dbproc::GetDBIntParamValue(qryViewCustContact->ParamByName(CustContactsParam::CustID));
}
void TdmCustContacts::SetCustID(int Value)
{
    // A value of -1 means no customer and goes out as null. Setting it does not run the list
    // again; a refresh has to follow.
    dbproc::SetDBIntParamValue(qryViewCustContact->ParamByName(CustContactsParam::CustID), Value);
}
bool TdmCustContacts::GetActiveOnly() const { return qryViewCustContact->ParamByName(CustContactsParam::ActiveOnly).AsBoolean(); }
void TdmCustContacts::SetActiveOnly(bool Value) { qryViewCustContact->ParamByName(CustContactsParam::ActiveOnly).SetAsBoolean(Value); }
bool TdmCustContacts::GetShowDepartments() const
{
    return qryViewCustContact->ParamByName(CustContactsParam::ShowDepartments).AsBoolean();
}
// Like the other two list settings, this changes the parameter alone, and an open list shows the
// effect after its next refresh.
void TdmCustContacts::SetShowDepartments(bool Value)
{
    qryViewCustContact->ParamByName(CustContactsParam::ShowDepartments).SetAsBoolean(Value);
}

// The parameter is cleared before the call because it travels both ways; otherwise the count of
// the previous person would be sent in and could be read back as this one's.
int TdmCustContacts::GetOwnedCustomerCount(int ContactID)
{
    db::StoredProc& sp = *spGetOwnedCustomerCount;
    sp.ParamByName(CustContactsParam::contactid).SetAsInteger(ContactID);
    sp.ParamByName(CustContactsParam::count).Clear();
    dbproc::RefreshIt(sp, false);
    // A negative reading, which stands for no value, is raised to 0: -1 becomes 0 and 3 stays 3.
    // Callers can therefore treat the result as a plain count.
    return std::max(0, dbproc::GetDBIntParamValue(sp.ParamByName(CustContactsParam::count)));
}

void TdmCustContacts::GetCustomerContacts(int CustID, TOrvoIDStringList& List)
{
    // Every person of the customer, whatever row the list stood on, and only
    // those: the list is emptied first.
    List.Clear();
    // The customer set here remains in the list settings after the method returns, so GetCustID
    // reports it from then on.
    SetCustID(CustID);
    db::Query& q = *qryViewCustContact;
    // Remembers whether the query was closed, so that it is left as it was found: a closed query
    // is opened for the loop and closed again, while an open one stays open with its cursor moved
    // to the end.
    const bool opened = !q.Active();
    if (opened)
        dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("FullName")).AsString(), q.FieldByName(QStringLiteral("ContactID")).AsInteger());
    if (opened)
        q.Close();
}

// The answer is a contact ID read through the integer helper, which also copes with a parameter
// the server left null.
int TdmCustContacts::GetFirstMainContactForCust(int CustID)
{
    db::StoredProc& sp = *spGetCustContactFirstMainID;
    sp.ParamByName(CustContactsParam::CustID).SetAsInteger(CustID);
    sp.ParamByName(CustContactsParam::CustContactID).Clear();
    dbproc::RefreshIt(sp, false);
    return dbproc::GetDBIntParamValue(sp.ParamByName(CustContactsParam::CustContactID));
}

// Both parts are cleared first, so a person with no first name cannot inherit the one from the
// previous call.
QString TdmCustContacts::GetContactName(int ContactID)
{
    db::StoredProc& sp = *spGetContactName;
    sp.ParamByName(CustContactsParam::ContactID).SetAsInteger(ContactID);
    sp.ParamByName(CustContactsParam::FirstName).Clear();
    sp.ParamByName(CustContactsParam::LastName).Clear();
    dbproc::RefreshIt(sp, false);
    const QString first = sp.ParamByName(CustContactsParam::FirstName).AsString();
    const QString last = sp.ParamByName(CustContactsParam::LastName).AsString();
    // The last name goes first: "Ann" and "Lee" give "Lee, Ann". With an empty first name the
    // result is "Lee", without a dangling comma.
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}

// The list is emptied first, so it ends up holding just this role's contacts, or nothing when the
// query has no rows. A CustID of -1 is passed as null.
void TdmCustContacts::GetContactsForCustRole(int CustRoleID, rtl::TStringList& List, int CustID)
{
    List.Clear();
    db::Query& q = *qryGetContactsForCustRole;
    q.ParamByName(CustContactsParam::CustRoleID).SetAsInteger(CustRoleID);
    dbproc::SetDBIntParamValue(q.ParamByName(CustContactsParam::CustID), CustID);
    dbproc::RefreshIt(q, false);
    // The contact ID travels in the object slot of each entry as a number. It points to nothing,
    // so it must be converted back to an integer and not used or freed as an object.
    for (q.First(); !q.Eof(); q.Next())
        List.AddObject(q.FieldByName(QStringLiteral("FullName")).AsString(),
                       rtl::TStringList::ObjectSlot(q.FieldByName(QStringLiteral("contactID")).AsInteger()));
    q.Close();
}

// Turns the filter into the four parameters of one query. Office, company, department and owner
// each go through the helper that sends -1 as null, so an unset criterion reaches the server as
// null and not as an ID.
void TdmCustContacts::RetrieveContacts(TOrvoIDStringList& List, const TOrvoContactFilter& Filter, int OwnerContactID)
{
    int dept = -1;
    // Each filter value maps to a fixed department ID, so dfTechnician sends 2 and dfNone keeps
    // -1, which is sent as null. A value added to the enumeration needs a case here; until it has
    // one the method throws before it touches the query or the list.
    switch (Filter.GetDepartmentFilter()) {
    case TOrvoDepartmentFilter::dfNone: dept = -1; break;
    case TOrvoDepartmentFilter::dfCustomerServices: dept = 6; break;
    case TOrvoDepartmentFilter::dfDebtCollector: dept = 3; break;
    case TOrvoDepartmentFilter::dfTechnician: dept = 2; break;
    default: throw EOrvoException(QStringLiteral("TdmCustContacts.RetrieveContacts: Unknown TOrvoDepartmentFilter"));
    }
    db::Query& q = *qryViewCustContactsForOfficeDepts;
    dbproc::SetDBIntParamValue(q.ParamByName(CustContactsParam::OfficeId), Filter.GetOfficeID());
    dbproc::SetDBIntParamValue(q.ParamByName(CustContactsParam::DeptId), dept);
    dbproc::SetDBIntParamValue(q.ParamByName(CustContactsParam::ForThisOwnerContactID), OwnerContactID);
    dbproc::SetDBIntParamValue(q.ParamByName(CustContactsParam::companyID), Filter.GetCompanyID());
    // The query is handed over with its parameters set and is neither opened nor closed here,
    // unlike in the other list methods.
    dbproc::GetIDListFromDB(List, q, 1, 0);
}

// Fills the caller's row in place. When the server returns no row, the names, numbers and flags
// keep what the caller had put there, and only the selection mark is set.
void TdmCustContacts::GetCustContactForCommsConsole(int ContactID, TCustContactCommsRow& Item, bool OptIn)
{
    db::Query& q = *qryGetCustContactForCommsConsole;
    // -1 is sent as -1: the server reads it as "any customer".
    q.ParamByName(CustContactsParam::CustID).SetAsInteger(-1);
    q.ParamByName(CustContactsParam::ContactID).SetAsInteger(ContactID);
    q.ParamByName(CustContactsParam::OptInFilter).SetAsBoolean(OptIn);
    dbproc::RefreshIt(q, false);
    if (!q.IsEmpty()) {
        // An empty number is not formatted and does not overwrite the field, so a value already in
        // the row survives. The fax number follows the same rule, while name and e-mail are
        // overwritten even when empty.
        const QString cell = q.FieldByName(QStringLiteral("CellNo")).AsString();
        if (!cell.isEmpty())
            Item.CellNo = fn::FormatTelephoneNo(cell);
        const QString fax = q.FieldByName(QStringLiteral("ContactFaxNo")).AsString();
        if (!fax.isEmpty())
            Item.ContactFaxNo = fn::FormatTelephoneNo(fax);
        Item.ToName = q.FieldByName(QStringLiteral("FullName")).AsString();
        Item.EmailAddress = q.FieldByName(QStringLiteral("EmailAddr")).AsString();
        Item.Main = dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("IsMain")));
        Item.Accounting = dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("IsAccounting")));
        Item.Billing = dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("IsBilling")));
        Item.Active = dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("Active")));
    }
    q.Close();
    // Set outside the test for a row, so the entry is marked as selected even if the contact was
    // not found.
    Item.Selected = true;
}

// The server decides. A ContactID of -1, for a person not yet saved, is sent as null, and the
// answer parameter is cleared so that the verdict on an earlier log-in cannot be taken for this
// one.
bool TdmCustContacts::IsValidCustContactLogin(int ContactID, const QString& Login)
{
    db::StoredProc& sp = *spGetIsUniqueCustContactLogin;
    dbproc::SetDBIntParamValue(sp.ParamByName(CustContactsParam::ContactID), ContactID);
    sp.ParamByName(CustContactsParam::login).SetAsString(Login);
    sp.ParamByName(CustContactsParam::IsUnique).Clear();
    dbproc::RefreshIt(sp, false);
    return sp.ParamByName(CustContactsParam::IsUnique).AsBoolean();
}

QString TdmCustContacts::GetUniqueLogin(const QString& RootLogin)
{
    db::Query& q = *qryGetUniqueLogin;
    q.ParamByName(CustContactsParam::rootlogin).SetAsString(RootLogin);
    dbproc::RefreshIt(q, false);
    // The text is copied out before the query is closed, since its fields cannot be read
    // afterwards. No row gives an empty string, which the caller has to tell apart from a usable
    // log-in.
    const QString result = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("login")).AsString();
    q.Close();
    return result;
}

void TdmCustContacts::SendPasswordToContact(int ContactID)
{
    db::StoredProc& sp = *spSendPasswordToContact;
    sp.ParamByName(CustContactsParam::contactid).SetAsInteger(ContactID);
    // The log-in is sent as null and the procedure gets only the contact to go by. Clearing it
    // also drops a value left from an earlier call.
    sp.ParamByName(CustContactsParam::login).Clear();
    sp.ParamByName(CustContactsParam::sendEmail).SetAsBoolean(true);
    dbproc::RefreshIt(sp, false);
}

// The role ID goes into the parameter named CustContactCustRoleID. Selecting and deselecting use
// this same call and differ only in the flag, and -1 in either ID is sent as null.
void TdmCustContacts::SaveCustContactLinkCustRole(int CustRoleID, int ContactID, bool Selected)
{
    db::StoredProc& sp = *spSaveCustContactLinkCustRole;
    dbproc::SetDBIntParamValue(sp.ParamByName(CustContactsParam::CustContactCustRoleID), CustRoleID);
    dbproc::SetDBIntParamValue(sp.ParamByName(CustContactsParam::ContactID), ContactID);
    sp.ParamByName(CustContactsParam::Selected).SetAsBoolean(Selected);
    dbproc::RefreshIt(sp, false);
}

// Moves unfinished tasks in one server call wrapped in a transaction. With OfficeID -1 and TaskID
// -1, the office goes out as null but the task goes out as -1, so the two kinds of parameter must
// not be set through the same helper.
void TdmCustContacts::ReassignContactsIncompleteTasks(int FromContactID, int ToContactID, int TaskID, int TaskSubCategoryID,
                                                      int OfficeID, int CompanyID, int TransferringContactID)
{
    using namespace CustContactsParam;
    db::StoredProc& sp = *spContactTaskReassign;
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        // Only office and company turn -1 into null; the server reads -1 in the others.
        sp.ParamByName(fromContactID).SetAsInteger(FromContactID);
        // The constant toContactID names the parameter and the argument ToContactID is its value.
        // The pairs in this block differ only in the case of the first letter, so a slip there is
        // easily made.
        sp.ParamByName(toContactID).SetAsInteger(ToContactID);
        sp.ParamByName(transferingContactID).SetAsInteger(TransferringContactID);
        dbproc::SetDBIntParamValue(sp.ParamByName(companyID), CompanyID);
        dbproc::SetDBIntParamValue(sp.ParamByName(officeID), OfficeID);
        sp.ParamByName(taskSubCategoryID).SetAsInteger(TaskSubCategoryID);
        sp.ParamByName(taskID).SetAsInteger(TaskID);
        dbproc::RefreshIt(sp, false);
    });
}

// Gives the number of tasks for the same kind of criteria that ReassignContactsIncompleteTasks
// takes. For the count to describe a later reassignment, both have to be called with the same
// contact, task, subcategory, office and company.
int TdmCustContacts::CalculateNoTasksForReassignContactsIncompleteTasks(int FromContactID, int /*TransferringContactID*/, int TaskID,
                                                                        int TaskSubCategoryID, int OfficeID, int CompanyID)
{
    using namespace CustContactsParam;
    db::StoredProc& sp = *spCountContactTaskReassign;
    sp.ParamByName(fromContactID).SetAsInteger(FromContactID);
    dbproc::SetDBIntParamValue(sp.ParamByName(companyID), CompanyID);
    dbproc::SetDBIntParamValue(sp.ParamByName(officeID), OfficeID);
    // The procedure expects lists, so each single ID is sent as a list of one: 7 becomes "7", and
    // -1 becomes the text "-1" and not null.
    sp.ParamByName(taskSubCategoryIDs).SetAsString(QString::number(TaskSubCategoryID));
    sp.ParamByName(taskIDs).SetAsString(QString::number(TaskID));
    sp.ParamByName(count).Clear();
    dbproc::RefreshIt(sp, false);
    return sp.ParamByName(count).AsInteger();
}

// Copying to the same person is refused before a parameter is set or the server is called.
// RemoveExtras is passed on unchanged, and the procedure does the whole copy.
void TdmCustContacts::CopyAccessGroupsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras)
{
    if (DestContactID == SrcContactID)
        throw EOrvoException(QStringLiteral("Cannot copy access groups from a person back to the same person!"));
    db::StoredProc& sp = *spCopyAccessGroupsBetweenUsers;
    sp.ParamByName(CustContactsParam::DestContactID).SetAsInteger(DestContactID);
    sp.ParamByName(CustContactsParam::SrcContactID).SetAsInteger(SrcContactID);
    sp.ParamByName(CustContactsParam::RemoveExtras).SetAsBoolean(RemoveExtras);
    dbproc::RefreshIt(sp, false);
}

// Follows the same steps as the access-group copy but through its own procedure, so copying one
// kind of right leaves the other to a separate call.
void TdmCustContacts::CopyAccountViewPermissionsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras)
{
    if (DestContactID == SrcContactID)
        throw EOrvoException(QStringLiteral("Cannot copy account view persmissions from a person back to the same person!"));
    db::StoredProc& sp = *spCopyAccountViewPermissionsBetweenUsers;
    sp.ParamByName(CustContactsParam::DestContactID).SetAsInteger(DestContactID);
    sp.ParamByName(CustContactsParam::SrcContactID).SetAsInteger(SrcContactID);
    sp.ParamByName(CustContactsParam::RemoveExtras).SetAsBoolean(RemoveExtras);
    dbproc::RefreshIt(sp, false);
}

// Either argument may be null and its step is then skipped. A data source given without a dataset
// is detached from the one it showed. The dataset refers to a data source that is a member of this
// module, so the module has to outlive the datasets linked to it.
void TdmCustContacts::LinkDetail(db::DataSet* DataSet, db::DataSource* DataSource)
{
    if (DataSource)
        DataSource->SetDataSet(DataSet);
    if (DataSet)
        DataSet->SetMasterSource(&dsrcCustContacts);
}

// Leaves the query open for display, unlike Load, which runs the same query and closes it. Loading
// a person through this module therefore ends a display started here, and the numbers must be
// refreshed again.
void TdmCustContacts::RefreshTelephoneNumbersDataset(int ContactID)
{
    qryViewTelephoneNumbers->ParamByName(CustContactsParam::CustContactID).SetAsInteger(ContactID);
    dbproc::RefreshIt(*qryViewTelephoneNumbers, false);
}
