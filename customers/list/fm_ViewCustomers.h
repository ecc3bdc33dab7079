#pragma once
// "View Customers": the customer list, and the customer picker of the whole
// system. Callers preset its filters, show it modally and read the chosen
// customer:
//
//   std::unique_ptr<TfmViewCustomers> f(TfmBasic::Create<TfmViewCustomers>());
//   f->SetFilterCustTypeID(5);                       // stock accounts only
//   f->SetFilterCompanyID(companyID);
//   f->SetAllowEditCompany(false);
//   if (f->ShowModal() == ui::ModalResult::mrOk)
//       use(f->GetSelectedID(), f->GetSelectedText(), f->SelectedAcctNo());
//
// A search text without "%" is sent with "%" on both sides; the search column
// "A/c Name OR A/c No" (chosen at first) looks in the name and the number.
#include "parties/custgroups/un_CustGroupSeams.h"
#include "shell/base/fm_DBSearchableSelect.h"

class TfrSelectCompanyIncludeSelectAll;
class TOrvoCustomers;

class TfmViewCustomers : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewCustomers(QWidget* AOwner = nullptr);

    // The customer edit window, which Edit and Add open; without it the list
    // has no Edit and Add.
    // Installed by: the customers' Init (customers/form/fm_Customer).
    static inline TFormDBEditClass CustomerEditFormClass;

    // The search column of the name-or-number entry.
    static inline const QString AcctNameNoCaption = QStringLiteral("A/c Name OR A/c No");
    static inline const QString AcctNameNoColumn = QStringLiteral("acctNameNo");

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void InitSearchColumns() override;
    QString GetDBSearchColumn() const override;
    // The company of the picker goes to the list's filter first.
    void RefreshData() override;

    TOrvoCustomers& Customers() const;

    int GetFilterContactID() const;
    void SetFilterContactID(int Value);
    int GetFilterUserID() const;
    void SetFilterUserID(int Value);
    int GetFilterUserColID() const;
    void SetFilterUserColID(int Value);
    // The company picker's choice; an ID it does not hold raises
    // EItemNotFoundException with "(id=%d)". -1 chooses "<all>".
    int GetFilterCompanyID();
    void SetFilterCompanyID(int Value);
    bool GetAllowEditCompany() const { return FAllowEditCompany; }
    // The company picker is read-only while false.
    void SetAllowEditCompany(bool Value);
    int GetFilterOfficeID() const;
    void SetFilterOfficeID(int Value);
    int GetFilterCustTypeID() const;
    void SetFilterCustTypeID(int Value);
    int GetFilterCountryID() const;
    void SetFilterCountryID(int Value);

    // Fields of the current row ("" or -1 without one).
    QString SelectedAcctNo() const;
    int SelectedCustCategoryStatusID() const;
    int SelectedCustOfficeID() const;

    TfrSelectCompanyIncludeSelectAll* frSelectCompany = nullptr;

private:
    bool FAllowEditCompany = true;
};

// The seams of the account selector and the user-permission window: the
// chosen customer on OK, or (name, ID) of each chosen customer of a person's
// ownership.
bool PickCustomerFromCustomerList(int& CustID);
bool PickCustomersOfUserFromCustomerList(int UserContactID, TOrvoIDStringList& Chosen);
// The customer group's accounts: number and name of each chosen customer.
bool PickCustomerAccountsFromCustomerList(QList<TCustGroupSeams::TPickedAccount>& Accounts);
