#include "dm_Users.h"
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
using db::ParamDirection;

TdmUsers::TdmUsers()
{
    const QString drmq = QStringLiteral("DRMQ");
    qryViewContacts = AddQuery(QStringLiteral("qryViewContacts"),
                               QStringLiteral("EXEC dbo.spViewContacts @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                              "@ContactsFiltered = :ContactsFiltered, @OfficeID = :OfficeID, @DeptGroups = :DeptGroups, "
                                              "@FilterCanOwnCustomer = :FilterCanOwnCustomer, @CustID = :CustID, "
                                              "@ActiveDRMQOnly = :ActiveDRMQOnly"),
                               drmq);
    for (const char* name : {"SearchColumn", "SearchText", "DeptGroups"})
        qryViewContacts->ParamByName(QString::fromLatin1(name)).SetDataType(FieldType::WideString);
    qryViewContacts->ParamByName(QStringLiteral("SearchColumn")).SetAsString(QString());
    for (const char* name : {"ContactsFiltered", "FilterCanOwnCustomer", "ActiveDRMQOnly"})
        qryViewContacts->ParamByName(QString::fromLatin1(name)).SetDataType(FieldType::Boolean);
    for (const char* name : {"OfficeID", "CustID"})
        qryViewContacts->ParamByName(QString::fromLatin1(name)).SetDataType(FieldType::Integer);

    qryGetContact = AddQuery(QStringLiteral("qryGetContact"), QStringLiteral("EXEC dbo.spGetCustContact @CustContactID = :ContactID"), drmq);
    qryGetContact->ParamByName(QStringLiteral("ContactID")).SetDataType(FieldType::Integer);
    qryGetContact->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.CustContact");
    qryGetContact->GetUpdateOptions().CheckReadOnly = false;

    qryViewContactPermissions = AddQuery(QStringLiteral("qryViewContactPermissions"),
                                         QStringLiteral("EXEC dbo.spViewContactsPermForContact @contactID = :ContactID"), drmq);
    qryViewContactPermissions->ParamByName(QStringLiteral("ContactID")).SetDataType(FieldType::Integer);

    spUpdateViewPermCust = AddStoredProc(QStringLiteral("spUpdateViewPermCust"), QStringLiteral("dbo.spUpdateViewPerm_Cust"));
    spUpdateViewPermCust->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spUpdateViewPermCust->Params().Add(QStringLiteral("@ContactID"), FieldType::Integer);
    spUpdateViewPermCust->Params().Add(QStringLiteral("@CustID"), FieldType::Integer);
    spUpdateViewPermCust->Params().Add(QStringLiteral("@CanView"), FieldType::Boolean);

    spUpdateViewPermContact = AddStoredProc(QStringLiteral("spUpdateViewPermContact"), QStringLiteral("dbo.spUpdateViewPerm_Contact"));
    spUpdateViewPermContact->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spUpdateViewPermContact->Params().Add(QStringLiteral("@ContactIDFrom"), FieldType::Integer);
    spUpdateViewPermContact->Params().Add(QStringLiteral("@ContactIDTo"), FieldType::Integer);
    spUpdateViewPermContact->Params().Add(QStringLiteral("@CanView"), FieldType::Boolean);

    qryViewUserGroups = AddQuery(QStringLiteral("qryViewUserGroups"), QStringLiteral("EXEC dbo.spViewUserGroupings"), drmq);

    qryViewGroupsForContact = AddQuery(QStringLiteral("qryViewGroupsForContact"),
                                       QStringLiteral("EXEC dbo.spViewGroupsForContact @Option = :Option, @ContactID = :ContactID"), drmq);
    qryViewGroupsForContact->ParamByName(QStringLiteral("Option")).SetDataType(FieldType::Integer);
    qryViewGroupsForContact->ParamByName(QStringLiteral("ContactID")).SetDataType(FieldType::Integer);

    spUpdateGroupsForUser = AddStoredProc(QStringLiteral("spUpdateGroupsForUser"), QStringLiteral("dbo.spUpdateGroupsForContact"));
    spUpdateGroupsForUser->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spUpdateGroupsForUser->Params().Add(QStringLiteral("@Option"), FieldType::Integer);
    spUpdateGroupsForUser->Params().Add(QStringLiteral("@ContactID"), FieldType::Integer);
    spUpdateGroupsForUser->Params().Add(QStringLiteral("@GroupID"), FieldType::Integer);
    spUpdateGroupsForUser->Params().Add(QStringLiteral("@Selected"), FieldType::Boolean);

    qryViewUsersForGroup = AddQuery(QStringLiteral("qryViewUsersForGroup"),
                                    QStringLiteral("EXEC dbo.spViewUsersForGroup @Option = :Option, @GroupID = :GroupID"), drmq);
    qryViewUsersForGroup->ParamByName(QStringLiteral("Option")).SetDataType(FieldType::Integer);
    qryViewUsersForGroup->ParamByName(QStringLiteral("GroupID")).SetDataType(FieldType::Integer);
}

TdmUsers::~TdmUsers() = default;

TdmDataDef TdmUsers::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoUser>()); }, QStringLiteral("Users")};
}

db::DataSet* TdmUsers::GetDataSet() { return qryGetContact; }
db::DataSet* TdmUsers::GetViewDataset() { return qryViewContacts; }

bool TdmUsers::GetFilterCanOwnCustomer() const
{
    const db::Param& p = qryViewContacts->ParamByName(QStringLiteral("FilterCanOwnCustomer"));
    return !p.IsNull() && p.AsBoolean();
}

void TdmUsers::SetFilterCanOwnCustomer(bool Value) { qryViewContacts->ParamByName(QStringLiteral("FilterCanOwnCustomer")).SetAsBoolean(Value); }

void TdmUsers::SetDeptGroups(const QString& Value) { qryViewContacts->ParamByName(QStringLiteral("DeptGroups")).SetAsString(Value); }

void TdmUsers::SetCustID(int Value)
{
    FCustID = Value;
    dbproc::SetDBIntParamValue(qryViewContacts->ParamByName(QStringLiteral("CustID")), Value);
}

void TdmUsers::SetActiveVoskQelContactsOnly(bool Value)
{
    qryViewContacts->ParamByName(QStringLiteral("ActiveDRMQOnly")).SetAsBoolean(Value);
}

void TdmUsers::GetEntities(TOrvoIDStringList& List)
{
    SetSearchParams();
    SetFilterCanOwnCustomer(GetFilterCanOwnCustomer());
    dbproc::SetDBIntParamValue(qryViewContacts->ParamByName(QStringLiteral("OfficeID")), FOfficeID);
    dbproc::SetDBIntParamValue(qryViewContacts->ParamByName(QStringLiteral("CustID")), FCustID);
    dbproc::GetIDListFromDB(List, *qryViewContacts, 2, 1);
}

void TdmUsers::GetUserGroupList(TOrvoIDStringList& List) { dbproc::GetIDListFromDB(List, *qryViewUserGroups, 1, 0); }

void TdmUsers::ViewGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control)
{
    if (!FUserGroupList)
        FUserGroupList = std::make_unique<TOrvoItemList>();
    else
        FUserGroupList->Clear();
    qryViewGroupsForContact->ParamByName(QStringLiteral("Option")).SetAsInteger(UserGroupingID);
    qryViewGroupsForContact->ParamByName(QStringLiteral("ContactID")).SetAsInteger(ContactID);
    dbproc::RefreshIt(*qryViewGroupsForContact, false);
    for (qryViewGroupsForContact->First(); !qryViewGroupsForContact->Eof(); qryViewGroupsForContact->Next()) {
        TOrvoItem* item = FUserGroupList->Add();
        item->SetID(qryViewGroupsForContact->Fields(0).AsInteger());
        item->SetDescription(qryViewGroupsForContact->Fields(1).AsString());
        item->SetSelected(qryViewGroupsForContact->Fields(2).AsInteger() == 1);
    }
    if (auto* listView = qobject_cast<QTreeWidget*>(&Control))
        FUserGroupList->AssignTo(*listView);
}

void TdmUsers::SaveGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control)
{
    auto* listView = qobject_cast<QTreeWidget*>(&Control);
    if (!listView)
        throw EOrvoException(QStringLiteral("Saving only works with TListView's"));
    spUpdateGroupsForUser->ParamByName(QStringLiteral("@Option")).SetAsInteger(UserGroupingID);
    spUpdateGroupsForUser->ParamByName(QStringLiteral("@ContactID")).SetAsInteger(ContactID);
    const int loaded = FUserGroupList ? FUserGroupList->Count() : 0;
    for (int i = 0; i < listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = listView->topLevelItem(i);
        const bool ticked = row->checkState(0) == Qt::Checked;
        // A row the loaded list does not know counts as unticked before.
        const bool before = i < loaded && FUserGroupList->GetItem(i)->GetSelected();
        if (ticked == before)
            continue;
        spUpdateGroupsForUser->ParamByName(QStringLiteral("@GroupID")).SetAsInteger(row->data(0, OrvoIDRole).toInt());
        spUpdateGroupsForUser->ParamByName(QStringLiteral("@Selected")).SetAsBoolean(ticked);
        dbproc::RefreshIt(*spUpdateGroupsForUser, false);
    }
}

void TdmUsers::RefreshViewUsersForGroup(int UserGroupingID, int GroupID)
{
    qryViewUsersForGroup->ParamByName(QStringLiteral("Option")).SetAsInteger(UserGroupingID);
    qryViewUsersForGroup->ParamByName(QStringLiteral("GroupID")).SetAsInteger(GroupID);
    dbproc::RefreshIt(*qryViewUsersForGroup, false);
}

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

int TdmUsers::GetViewPermissionUserID() const
{
    return dbproc::GetDBIntParamValue(qryViewContactPermissions->ParamByName(QStringLiteral("ContactID")));
}

void TdmUsers::SetViewPermissionUserID(int Value)
{
    qryViewContactPermissions->ParamByName(QStringLiteral("ContactID")).SetAsInteger(Value);
}

TUserPermissionsList& TdmUsers::ViewPermissions()
{
    if (!FUserPerm) {
        FUserPerm = std::make_unique<TUserPermissionsList>();
        FUserPerm->DataModule = this;
    }
    FUserPerm->Clear();
    dbproc::RefreshIt(*qryViewContactPermissions, false);
    for (qryViewContactPermissions->First(); !qryViewContactPermissions->Eof(); qryViewContactPermissions->Next()) {
        auto* item = static_cast<TUserPermissions*>(FUserPerm->Add());
        const db::Field& user = qryViewContactPermissions->FieldByName(QStringLiteral("ContactID"));
        const db::Field& cust = qryViewContactPermissions->FieldByName(QStringLiteral("CustID"));
        item->SetUserID(user.IsNull() ? -1 : user.AsInteger());
        item->SetCustID(cust.IsNull() ? -1 : cust.AsInteger());
        item->SetAcctName(qryViewContactPermissions->FieldByName(QStringLiteral("AcctName")).AsString());
        item->SetFullName(qryViewContactPermissions->FieldByName(QStringLiteral("FullName")).AsString());
    }
    qryViewContactPermissions->Close();
    return *FUserPerm;
}

void TdmUsers::UpdateViewPermCust(int ContactID, int CustID, bool CanView)
{
    spUpdateViewPermCust->ParamByName(QStringLiteral("@ContactID")).SetAsInteger(ContactID);
    spUpdateViewPermCust->ParamByName(QStringLiteral("@CustID")).SetAsInteger(CustID);
    spUpdateViewPermCust->ParamByName(QStringLiteral("@CanView")).SetAsBoolean(CanView);
    dbproc::RefreshIt(*spUpdateViewPermCust, false);
}

void TdmUsers::UpdateViewPermUser(int ContactIDFrom, int ContactIDTo, bool CanView)
{
    spUpdateViewPermContact->ParamByName(QStringLiteral("@ContactIDFrom")).SetAsInteger(ContactIDFrom);
    spUpdateViewPermContact->ParamByName(QStringLiteral("@ContactIDTo")).SetAsInteger(ContactIDTo);
    spUpdateViewPermContact->ParamByName(QStringLiteral("@CanView")).SetAsBoolean(CanView);
    dbproc::RefreshIt(*spUpdateViewPermContact, false);
}
