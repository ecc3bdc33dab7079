#pragma once
// "Customer Group": the editor of one group. The form is the group's
// interface over its controls: the description, the parent picked from the
// group list ("..."), company and office, the member accounts ("Accounts")
// and, once usage monitoring registers it, the CDR-export FTP destinations
// ("Cdr Export"). A saved group tells the customer services workbench.
#include "un_CustGroups.h"
#include "shell/base/fm_BasicDBEdit.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class TfrCustGroupCustomers;
class TkvxLabelEditButtonXID;

class TfmCustGroup : public TfmBasicDBEdit, public virtual IOrvoCustGroup {
    Q_OBJECT
public:
    explicit TfmCustGroup(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    TkvxLabelEditButtonXID* kvxParent = nullptr;
    QComboBox* cboCompany = nullptr;
    QComboBox* cboOffice = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsAccounts = nullptr;
    TfrCustGroupCustomers* frCustGroupCustomers = nullptr;
    // The "Cdr Export" page, null until usage monitoring registers it.
    QWidget* frCdrExportFtpSettings = nullptr;
    TSecureAction* actSelectParent = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void InitControls() override;
    void SetID(int Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // The base save, then the workbench is told.
    void Save() override;

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    int GetParentGroupID() const override;
    // -1 clears the parent; any other ID shows that group's description
    // (EDataSetIsEmpty for a group that does not exist).
    void SetParentGroupID(int Value) override;
    // -1 when nothing is chosen; an ID the list does not hold raises.
    int GetCompanyID() const override;
    void SetCompanyID(int Value) override;
    IListPtr GetCustomers() const override;
    void SetCustomers(const IListPtr& Value) override;
    int GetOfficeID() const override;
    void SetOfficeID(int Value) override;
    IOwnedItemListPtr GetCdrFTPAddresses() const override;
    void SetCdrFTPAddresses(const IOwnedItemListPtr& Value) override;

private:
    void SelectParent();
    void LoadOffices();

    mutable IOwnedItemListPtr FCdrFTPAddresses;   // while there is no page
};
