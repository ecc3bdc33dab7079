#pragma once
// The front every other part of the system asks about persons through: the
// persons of a customer, main contacts, names, staff by office, company and
// department, role holders, log-in checks, password reset, role links, task
// reassignment and copying rights between users. Each call runs one statement
// of its private TdmCustContacts.
//
//   TOrvoCustContacts people;
//   TOrvoContactFilter filter;
//   filter.SetOfficeID(officeID);
//   filter.SetDepartmentFilter(TOrvoDepartmentFilter::dfTechnician);
//   people.RetrieveContacts(list, filter, -1);
#include "core/data/un_DataInterface.h"
#include <QString>

class TOrvoIDStringList;
class TdmCustContacts;
namespace db { class DataSet; class DataSource; }
namespace rtl { class TStringList; }

enum class TOrvoDepartmentFilter { dfNone, dfCustomerServices, dfDebtCollector, dfTechnician };

// Which persons a staff list holds; -1 is any office or company.
class TOrvoContactFilter {
public:
    int GetOfficeID() const { return FOfficeID; }
    void SetOfficeID(int Value) { FOfficeID = Value; }
    int GetCompanyID() const { return FCompanyID; }
    void SetCompanyID(int Value) { FCompanyID = Value; }
    TOrvoDepartmentFilter GetDepartmentFilter() const { return FDepartmentFilter; }
    void SetDepartmentFilter(TOrvoDepartmentFilter Value) { FDepartmentFilter = Value; }

private:
    int FOfficeID = -1;
    int FCompanyID = -1;
    TOrvoDepartmentFilter FDepartmentFilter = TOrvoDepartmentFilter::dfNone;
};

// One recipient row of the communications console, as the person query fills
// it; the console copies it into its own item.
struct TCustContactCommsRow {
    QString CellNo;        // "+" and digits; kept when the person has none
    QString ContactFaxNo;  // likewise
    QString ToName;
    QString EmailAddress;
    bool Main = false;
    bool Accounting = false;
    bool Billing = false;
    bool Active = false;
    bool Selected = false;
};

class TOrvoCustContacts : public TDataInterface {
public:
    TOrvoCustContacts();

    // Parameters of the person list.
    int GetCustID() const;
    void SetCustID(int Value);
    bool GetActiveOnly() const;
    void SetActiveOnly(bool Value);
    bool GetShowDepartments() const;
    void SetShowDepartments(bool Value);
    // The ContactID of the list's current row, -1 when it has none.
    int GetSelectedCustContactID() const;
    db::DataSet* GetTelephoneNumbersDataset() const;

    // The list emptied, then (full name, ID) of every person of the customer
    // under the current ActiveOnly and ShowDepartments.
    void GetCustomerContacts(int CustID, TOrvoIDStringList& List);
    // -1 when the customer has no main contact.
    int GetFirstMainContactForCust(int CustID);
    // "Surname, First name", or the surname alone.
    QString GetContactName(int ContactID);
    void GetContactsForCustRole(int CustRoleID, rtl::TStringList& List, int CustID);
    // EOrvoException "TdmCustContacts.RetrieveContacts: Unknown TOrvoDepartmentFilter"
    // for a department outside the enumeration.
    void RetrieveContacts(TOrvoIDStringList& List, const TOrvoContactFilter& Filter, int OwnerContactID);
    void GetCustContactForCommsConsole(int ContactID, TCustContactCommsRow& Item, bool OptIn);
    // True when no other person uses the log-in name.
    bool IsValidCustContactLogin(int ContactID, const QString& Login);
    QString GetUniqueLogin(const QString& RootLogin);
    // Asks the server to e-mail the person how to change the password. A
    // failure passes to the caller, who tells the user.
    void SendPasswordToContact(int ContactID);
    void SaveCustContactLinkCustRole(int CustRoleID, int ContactID, bool Selected);
    void ReassignContactsIncompleteTasks(int FromContactID, int ToContactID, int TaskID, int TaskSubCategoryID, int OfficeID,
                                         int CompanyID, int TransferringContactID);
    int CalculateNoTasksForReassignContactsIncompleteTasks(int FromContactID, int TransferringContactID, int TaskID,
                                                           int TaskSubCategoryID, int OfficeID, int CompanyID);
    // The same person on both sides is refused before anything is sent.
    void CopyAccessGroupsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras);
    void CopyAccountViewPermissionsBetweenUsers(int DestContactID, int SrcContactID, bool RemoveExtras);
    void RefreshTelephoneNumbersDataset(int ContactID);
    // Binds the data source to the dataset (nothing when no source is given)
    // and makes the dataset a detail of the module's own data source, which
    // shows no dataset: callers set the detail's person themselves.
    void LinkDetail(db::DataSet* DataSet, db::DataSource* DataSource);

private:
    TdmCustContacts& Dm() const;
};
