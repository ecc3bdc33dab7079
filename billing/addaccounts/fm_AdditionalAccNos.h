#pragma once
// The entry dialog "Additional customer a/c no's": service, account number,
// user name and password of one additional account of a customer. "&OK"
// (security 74) is usable only while a service is chosen and the account
// number is not blank; it closes the dialog and saves nothing: the caller
// takes the values from the getters into its list.
//
// The password is write-only: the box never shows a stored password (a
// stored one shows as a mask in the box's placeholder), and leaving it empty
// keeps the password given to SetPassword.
//
//   auto* dlg = TfmBasic::Create<TfmAdditionalAccNos>();
//   dlg->DataModule()->SetDataMode(TUpdateKind::ukInsert);   // the values come from the list
//   dlg->SetCustomerID(custID);
//   dlg->SetServiceID(entry->GetServiceId()); dlg->SetAcctNo(...); dlg->SetPassword(entry->GetPassword());
//   if (dlg->ShowModal() == ui::ModalResult::mrOk) entry->SetPassword(dlg->GetPassword()); ...
//   delete dlg;
#include "un_AdditionalAccounts.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/fm_BasicDBEdit.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class TfmAdditionalAccNos : public TfmBasicDBEdit, public virtual IOrvoAdditionalAccount {
    Q_OBJECT
public:
    explicit TfmAdditionalAccNos(QWidget* AOwner = nullptr);
    ~TfmAdditionalAccNos() override;

    // Header: the customer's account number and name.
    QWidget* pnlTop = nullptr;
    QLineEdit* edtAccountNo = nullptr;
    QLineEdit* edtAccountName = nullptr;

    QLabel* lblService = nullptr;
    QComboBox* cboService = nullptr;
    QLabel* lblAcctNo = nullptr;
    QLineEdit* edtAcctNo = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* edtPassword = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    // The base copy, then the record's fields.
    void Copy_(const IOrvoPersistentObject& Src) override;
    // The active inbound services of every company.
    void InitControls() override;
    // The data mode's action, then the OK rule.
    void DoDataModeAction() override;
    // OK: closes with OK while the OK rule holds; stores nothing.
    void Save() override;
    // Enables "&OK" by the rule above.
    void UpdateOKState();

    QString GetAcctNo() const override;
    void SetAcctNo(const QString& Value) override;
    // The form's customer.
    int GetCustID() const override { return FCustID; }
    void SetCustID(int Value) override { FCustID = Value; }
    int GetCustomerID() const { return FCustID; }
    void SetCustomerID(int Value) { FCustID = Value; }
    // -1 when no service is chosen; an ID not offered chooses none.
    int GetServiceID() const override;
    void SetServiceID(int Value) override;
    // What was typed, or the stored password when nothing was.
    QString GetPassword() const override;
    void SetPassword(const QString& Value) override;
    QString GetUserName() const override;
    void SetUserName(const QString& Value) override;

    // The customer's account number and name for the header; the header is
    // hidden when there is no loader or it finds neither.
    // Installed by: the customers' Init (customers/un_CustomersInit.cpp).
    static inline std::function<void(int CustID, QString& AcctNo, QString& AcctName)> LoadCustomerHeader;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TOrvoIDStringList FServices;
    int FCustID = -1;
    QString FStoredPassword;
};
