#pragma once
// Data module of persons: the one-person row with its telephone numbers,
// CDR-export FTP destinations and the customer-accounts-manager flag (loaded
// and saved with the person), and the person queries the front
// TOrvoCustContacts forwards (lists, names, staff by office and department,
// log-ins, roles, task reassignment, copying rights between users).
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include <QString>

class TOrvoIDStringList;
class TOrvoContactFilter;
#include <QStringList>
struct TCustContactCommsRow;
namespace rtl { class TStringList; }

class TdmCustContacts : public TdmData {
public:
    // The list shows departments from the start.
    TdmCustContacts();

    db::Query* qryGetCustContact = nullptr;
    db::Query* qryViewCustContact = nullptr;
    db::Query* qryViewTelephoneNumbers = nullptr;
    db::StoredProc* spGetOwnedCustomerCount = nullptr;
    db::StoredProc* spSaveContactIsCustomerAccountsManager = nullptr;
    db::StoredProc* spGetCustContactFirstMainID = nullptr;
    db::StoredProc* spGetContactName = nullptr;
    db::Query* qryGetContactsForCustRole = nullptr;
    db::Query* qryViewCustContactsForOfficeDepts = nullptr;
    db::Query* qryGetCustContactForCommsConsole = nullptr;
    db::StoredProc* spGetIsUniqueCustContactLogin = nullptr;
    db::Query* qryGetUniqueLogin = nullptr;
    db::StoredProc* spSendPasswordToContact = nullptr;
    db::StoredProc* spSaveCustContactLinkCustRole = nullptr;
    db::StoredProc* spContactTaskReassign = nullptr;
    db::StoredProc* spCountContactTaskReassign = nullptr;
    db::StoredProc* spCopyAccessGroupsBetweenUsers = nullptr;
    db::StoredProc* spCopyAccountViewPermissionsBetweenUsers = nullptr;
    // Bound to no dataset: the master of the details linked to it, whose
    // parameters are their callers' to set.
    db::DataSource dsrcCustContacts;

    QString ClassName() const override { return QStringLiteral("TdmCustContacts"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustContact; }
    db::DataSet* GetViewDataset() override { return qryViewCustContact; }
    // Written by its own procedure after the row.
    QStringList GetFieldsExcludedFromUpdate() const override;
    // The person list has no search column and text.
    void SetSearchParams() override {}
    // The row, then the telephone numbers and the FTP destinations.
    void Load(int ID, IOrvoPersistentObject& Object) override;
    // Inside the save's transaction: removed numbers deleted, the numbers
    // saved, FTP destinations, the flag, and for a new person the view
    // permission on its own customer.
    void AfterSave(IOrvoPersistentObject& Object) override;

    // List parameters.
    int GetCustID() const;
    void SetCustID(int Value);
    bool GetActiveOnly() const;
    void SetActiveOnly(bool Value);
    bool GetShowDepartments() const;
    void SetShowDepartments(bool Value);

    int GetOwnedCustomerCount(int ContactID);
    void GetCustomerContacts(int CustID, TOrvoIDStringList& List);
    int GetFirstMainContactForCust(int CustID);
    QString GetContactName(int ContactID);
    void GetContactsForCustRole(int CustRoleID, rtl::TStringList& List, int CustID);
    void RetrieveContacts(TOrvoIDStringList& List, const TOrvoContactFilter& Filter, int OwnerContactID);
    void GetCustContactForCommsConsole(int ContactID, TCustContactCommsRow& Item, bool OptIn);
    bool IsValidCustContactLogin(int ContactID, const QString& Login);
    QString GetUniqueLogin(const QString& RootLogin);
    // Raises what the server raised.
    void SendPasswordToContact(int ContactID);
    void SaveCustContactLinkCustRole(int CustRoleID, int ContactID, bool Selected);
    void ReassignContactsIncompleteTasks(int FromContactID, int ToContactID, int TaskID, int TaskSubCategoryID, int OfficeID,
                                         int CompanyID, int TransferringContactID);
    int CalculateNoTasksForReassignContactsIncompleteTasks(int FromContactID, int TransferringContactID, int TaskID,
                                                           int TaskSubCategoryID, int OfficeID, int CompanyID);
    void CopyAccessGroupsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras);
    void CopyAccountViewPermissionsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras);
    // The data source shows DataSet (nothing when no source is given); the
    // dataset becomes a detail of the module's own data source.
    void LinkDetail(db::DataSet* DataSet, db::DataSource* DataSource);
    void RefreshTelephoneNumbersDataset(int ContactID);
};
