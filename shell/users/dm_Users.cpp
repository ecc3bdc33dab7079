/*
 * Reads the user list, and reads and changes users' group memberships and view permissions.
 * Filters of the user list are kept mainly in the parameters of qryViewContacts, which the setters
 * write and GetEntities uses. Group ticks make a round trip: ViewGroupsForUser loads them into
 * FUserGroupList and the tree, and SaveGroupsForUser compares the tree with that list and sends
 * the differences. Two more pairs depend on order: RefreshViewUsersForGroup goes before
 * GetUsersForGroupList, and SetViewPermissionUserID before ViewPermissions.
 */
#include "dm_Users.h"
#include "core/data/un_ParamNames.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "un_UserPermissions.h"
#include "un_Users.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include <QTreeWidget>

using db::FieldType;

// Parameters set after their statements are declared.
namespace UsersParam {
// The statement texts below repeat these names as placeholders, so both have to be changed
// together.
const QString DeptGroups = QStringLiteral("DeptGroups");
const QString FilterCanOwnCustomer = QStringLiteral("FilterCanOwnCustomer");
const QString ActiveDRMQOnly = QStringLiteral("ActiveDRMQOnly");
const QString CanView = QStringLiteral("CanView");
const QString ContactIDFrom = QStringLiteral("ContactIDFrom");
const QString ContactIDTo = QStringLiteral("ContactIDTo");
const QString Option = QStringLiteral("Option");
const QString GroupID = QStringLiteral("GroupID");
const QString Selected = QStringLiteral("Selected");
} // namespace UsersParam

TdmUsers::TdmUsers()
{
    // The setters each write one parameter and leave the others as they were, so a filter that was
    // set once also counts for later reads until it is set again.
    qryViewContacts = AddQuery(QStringLiteral("qryViewContacts"),
                               QStringLiteral("EXEC dbo.spViewContacts @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                              "@ContactsFiltered = :ContactsFiltered, @OfficeID = :OfficeID, @DeptGroups = :DeptGroups, "
                                              "@FilterCanOwnCustomer = :FilterCanOwnCustomer, @CustID = :CustID, "
                                              "@ActiveDRMQOnly = :ActiveDRMQOnly"),
                               {SearchColumnParam,
                                {SearchTextParam.Name, FieldType::WideString},   // null until set
                                {"ContactsFiltered", FieldType::Boolean},
                                {ParamName::OfficeID, FieldType::Integer},
                                {UsersParam::DeptGroups, FieldType::WideString},
                                {UsersParam::FilterCanOwnCustomer, FieldType::Boolean},
                                {ParamName::CustID, FieldType::Integer},
                                {UsersParam::ActiveDRMQOnly, FieldType::Boolean}});

    // The procedure calls its parameter @CustContactID, but the placeholder is ContactID as in the
    // other statements, and that is the name to set it by.
    qryGetContact = AddQuery(QStringLiteral("qryGetContact"), QStringLiteral("EXEC dbo.spGetCustContact @CustContactID = :ContactID"),
                             {{ParamName::ContactID, FieldType::Integer}});
    // The row comes from a procedure, so the table that its edits go to is named here.
    qryGetContact->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.CustContact");
    qryGetContact->GetUpdateOptions().CheckReadOnly = false;

    qryViewContactPermissions = AddQuery(QStringLiteral("qryViewContactPermissions"),
                                         QStringLiteral("EXEC dbo.spViewContactsPermForContact @contactID = :ContactID"),
                                         {{ParamName::ContactID, FieldType::Integer}});

    spUpdateViewPermCust = AddStoredProc(QStringLiteral("spUpdateViewPermCust"), QStringLiteral("dbo.spUpdateViewPerm_Cust"),
                                         {db::ReturnValue,
                                          {ParamName::ContactID, FieldType::Integer},
                                          {ParamName::CustID, FieldType::Integer},
                                          {UsersParam::CanView, FieldType::Boolean}});

    spUpdateViewPermContact = AddStoredProc(QStringLiteral("spUpdateViewPermContact"), QStringLiteral("dbo.spUpdateViewPerm_Contact"),
                                            {db::ReturnValue,
                                             {UsersParam::ContactIDFrom, FieldType::Integer},
                                             {UsersParam::ContactIDTo, FieldType::Integer},
                                             {UsersParam::CanView, FieldType::Boolean}});

    qryViewUserGroups = AddQuery(QStringLiteral("qryViewUserGroups"), QStringLiteral("EXEC dbo.spViewUserGroupings"));

    // Option carries the ID of the user grouping, here as well as in spUpdateGroupsForUser and
    // qryViewUsersForGroup.
    qryViewGroupsForContact = AddQuery(QStringLiteral("qryViewGroupsForContact"),
                                       QStringLiteral("EXEC dbo.spViewGroupsForContact @Option = :Option, @ContactID = :ContactID"),
                                       {{UsersParam::Option, FieldType::Integer}, {ParamName::ContactID, FieldType::Integer}});

    spUpdateGroupsForUser = AddStoredProc(QStringLiteral("spUpdateGroupsForUser"), QStringLiteral("dbo.spUpdateGroupsForContact"),
                                          {db::ReturnValue,
                                           {UsersParam::Option, FieldType::Integer},
                                           {ParamName::ContactID, FieldType::Integer},
                                           {UsersParam::GroupID, FieldType::Integer},
                                           {UsersParam::Selected, FieldType::Boolean}});

    qryViewUsersForGroup = AddQuery(QStringLiteral("qryViewUsersForGroup"),
                                    QStringLiteral("EXEC dbo.spViewUsersForGroup @Option = :Option, @GroupID = :GroupID"),
                                    {{UsersParam::Option, FieldType::Integer}, {UsersParam::GroupID, FieldType::Integer}});
}

// Defined in this file because the two lists made with make_unique need their complete types where
// they are deleted.
TdmUsers::~TdmUsers() = default;

TdmDataDef TdmUsers::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoUser>()); }, QStringLiteral("Users")};
}

db::DataSet* TdmUsers::GetDataSet() { return qryGetContact; }
db::DataSet* TdmUsers::GetViewDataset() { return qryViewContacts; }

// The parameter itself is the store for this filter; there is no field beside it. One that was
// never set is null and reads as false.
bool TdmUsers::GetFilterCanOwnCustomer() const
{
    const db::Param& p = qryViewContacts->ParamByName(UsersParam::FilterCanOwnCustomer);
    return !p.IsNull() && p.AsBoolean();
}

void TdmUsers::SetFilterCanOwnCustomer(bool Value) { qryViewContacts->ParamByName(UsersParam::FilterCanOwnCustomer).SetAsBoolean(Value); }

void TdmUsers::SetDeptGroups(const QString& Value) { qryViewContacts->ParamByName(UsersParam::DeptGroups).SetAsString(Value); }

// Kept in the field too, because GetEntities writes the parameter again from FCustID and would
// undo a value set in the parameter alone.
void TdmUsers::SetCustID(int Value)
{
    FCustID = Value;
    dbproc::SetDBIntParamValue(qryViewContacts->ParamByName(ParamName::CustID), Value);
}

void TdmUsers::SetActiveVoskQelContactsOnly(bool Value)
{
    qryViewContacts->ParamByName(UsersParam::ActiveDRMQOnly).SetAsBoolean(Value);
}

// Brings the parameters up to date before the query is read, so FOfficeID and FCustID count as
// they stand at the time of this call. The department and active-only filters are not touched by
// the lines here and keep what their setters wrote.
void TdmUsers::GetEntities(TOrvoIDStringList& List)
{
    SetSearchParams();
    // Not a no-op: a null parameter reads as false and is written back as false, so the procedure
    // gets a definite value even when the filter was never set.
    SetFilterCanOwnCustomer(GetFilterCanOwnCustomer());
    dbproc::SetDBIntParamValue(qryViewContacts->ParamByName(ParamName::OfficeID), FOfficeID);
    dbproc::SetDBIntParamValue(qryViewContacts->ParamByName(ParamName::CustID), FCustID);
    dbproc::GetIDListFromDB(List, *qryViewContacts, 2, 1);
}

void TdmUsers::GetUserGroupList(TOrvoIDStringList& List) { dbproc::GetIDListFromDB(List, *qryViewUserGroups, 1, 0); }

// Fills FUserGroupList with one item for each group and keeps it after the call, as the state that
// SaveGroupsForUser compares with. The list is reused, so loading another user or grouping
// replaces that state.
void TdmUsers::ViewGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control)
{
    if (!FUserGroupList)
        FUserGroupList = std::make_unique<TOrvoItemList>();
    else
        FUserGroupList->Clear();
    qryViewGroupsForContact->ParamByName(UsersParam::Option).SetAsInteger(UserGroupingID);
    qryViewGroupsForContact->ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
    dbproc::RefreshIt(*qryViewGroupsForContact, false);
    for (qryViewGroupsForContact->First(); !qryViewGroupsForContact->Eof(); qryViewGroupsForContact->Next()) {
        TOrvoItem* item = FUserGroupList->Add();
        // Columns are read by position: 0 is the ID, 1 the description, 2 the tick. A change in
        // the procedure's column order would go unnoticed here.
        item->SetID(qryViewGroupsForContact->Fields(0).AsInteger());
        item->SetDescription(qryViewGroupsForContact->Fields(1).AsString());
        // Only the value 1 ticks the group.
        item->SetSelected(qryViewGroupsForContact->Fields(2).AsInteger() == 1);
    }
    // With another kind of control the list is still loaded but nothing is shown, and there is no
    // error; SaveGroupsForUser throws in that case.
    if (auto* listView = qobject_cast<QTreeWidget*>(&Control))
        FUserGroupList->AssignTo(*listView);
}

// Sends only the rows whose tick differs from the loaded state. If rows 0 to 2 were loaded as
// ticked, unticked, unticked and now stand at unticked, unticked, ticked, row 0 is sent with
// Selected false, row 2 with true, and row 1 is skipped. UserGroupingID and ContactID must be
// those of the last ViewGroupsForUser call, since the comparison uses its list.
void TdmUsers::SaveGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control)
{
    auto* listView = qobject_cast<QTreeWidget*>(&Control);
    if (!listView)
        throw EOrvoException(QStringLiteral("Saving only works with TListView's"));
    // The grouping and the user are the same for all rows, so they are set once; the loop changes
    // the group and the tick.
    spUpdateGroupsForUser->ParamByName(UsersParam::Option).SetAsInteger(UserGroupingID);
    spUpdateGroupsForUser->ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
    // Without an earlier load this is 0, so all rows count as unticked before and just the ticked
    // ones are sent.
    const int loaded = FUserGroupList ? FUserGroupList->Count() : 0;
    for (int i = 0; i < listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = listView->topLevelItem(i);
        // Tree rows and list items are paired by position, so the tree has to keep the order in
        // which the list filled it.
        const bool ticked = row->checkState(0) == Qt::Checked;
        // A row the loaded list does not know counts as unticked before.
        const bool before = i < loaded && FUserGroupList->GetItem(i)->GetSelected();
        if (ticked == before)
            continue;
        // The group's ID comes from the row's own data, so a row beyond the loaded list can be
        // sent too.
        spUpdateGroupsForUser->ParamByName(UsersParam::GroupID).SetAsInteger(row->data(0, OrvoIDRole).toInt());
        spUpdateGroupsForUser->ParamByName(UsersParam::Selected).SetAsBoolean(ticked);
        dbproc::RefreshIt(*spUpdateGroupsForUser, false);
    }
}

// Leaves the result open for GetUsersForGroupList, which has no parameters for the grouping or
// group and reads whatever was loaded here last.
void TdmUsers::RefreshViewUsersForGroup(int UserGroupingID, int GroupID)
{
    qryViewUsersForGroup->ParamByName(UsersParam::Option).SetAsInteger(UserGroupingID);
    qryViewUsersForGroup->ParamByName(UsersParam::GroupID).SetAsInteger(GroupID);
    dbproc::RefreshIt(*qryViewUsersForGroup, false);
}

// Starts at the first row and does not close the query, so it can be called again for another list
// without a new refresh.
void TdmUsers::GetUsersForGroupList(TOrvoItemList& List)
{
    List.Clear();
    for (qryViewUsersForGroup->First(); !qryViewUsersForGroup->Eof(); qryViewUsersForGroup->Next()) {
        TOrvoItem* item = List.Add();
        item->SetID(qryViewUsersForGroup->Fields(0).AsInteger());
        item->SetDescription(qryViewUsersForGroup->Fields(1).AsString());
        item->SetSelected(qryViewUsersForGroup->Fields(2).AsInteger() == 1);
    }
}

// The query parameter is the only store for this user, so getter and setter both go to it.
int TdmUsers::GetViewPermissionUserID() const
{
    return dbproc::GetDBIntParamValue(qryViewContactPermissions->ParamByName(ParamName::ContactID));
}

// Does not run the query; the new user counts from the next ViewPermissions call.
void TdmUsers::SetViewPermissionUserID(int Value)
{
    qryViewContactPermissions->ParamByName(ParamName::ContactID).SetAsInteger(Value);
}

// Reads the permissions from the database on each call. The list belongs to this module and is
// reused, so a reference from an earlier call shows the new rows, and items taken from it must not
// be kept across calls.
TUserPermissionsList& TdmUsers::ViewPermissions()
{
    if (!FUserPerm) {
        FUserPerm = std::make_unique<TUserPermissionsList>();
        FUserPerm->DataModule = this;
    }
    FUserPerm->Clear();
    dbproc::RefreshIt(*qryViewContactPermissions, false);
    for (qryViewContactPermissions->First(); !qryViewContactPermissions->Eof(); qryViewContactPermissions->Next()) {
        // The cast is unchecked and relies on TUserPermissionsList::Add making TUserPermissions
        // items.
        auto* item = static_cast<TUserPermissions*>(FUserPerm->Add());
        const db::Field& user = qryViewContactPermissions->FieldByName(QStringLiteral("ContactID"));
        const db::Field& cust = qryViewContactPermissions->FieldByName(QStringLiteral("CustID"));
        // A null ID becomes -1, so that it differs from a real 0. A row with a null ContactID and
        // CustID 42 gives user -1 and customer 42.
        item->SetUserID(user.IsNull() ? -1 : user.AsInteger());
        item->SetCustID(cust.IsNull() ? -1 : cust.AsInteger());
        item->SetAcctName(qryViewContactPermissions->FieldByName(QStringLiteral("AcctName")).AsString());
        item->SetFullName(qryViewContactPermissions->FieldByName(QStringLiteral("FullName")).AsString());
    }
    // The values are in the list by now, so the query need not stay open.
    qryViewContactPermissions->Close();
    return *FUserPerm;
}

// One procedure both grants and withdraws, according to CanView. The list returned by
// ViewPermissions is not updated here and shows the change after its next call.
void TdmUsers::UpdateViewPermCust(int ContactID, int CustID, bool CanView)
{
    spUpdateViewPermCust->ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
    spUpdateViewPermCust->ParamByName(ParamName::CustID).SetAsInteger(CustID);
    spUpdateViewPermCust->ParamByName(UsersParam::CanView).SetAsBoolean(CanView);
    dbproc::RefreshIt(*spUpdateViewPermCust, false);
}

// Does for a pair of contacts what UpdateViewPermCust does for a contact and a customer. Both IDs
// are plain integers, so swapped arguments would compile and reverse the pair.
void TdmUsers::UpdateViewPermUser(int ContactIDFrom, int ContactIDTo, bool CanView)
{
    spUpdateViewPermContact->ParamByName(UsersParam::ContactIDFrom).SetAsInteger(ContactIDFrom);
    spUpdateViewPermContact->ParamByName(UsersParam::ContactIDTo).SetAsInteger(ContactIDTo);
    spUpdateViewPermContact->ParamByName(UsersParam::CanView).SetAsBoolean(CanView);
    dbproc::RefreshIt(*spUpdateViewPermContact, false);
}
