#pragma once
// "Office": the editor of one of the reseller's branches over its controls
// as an IOrvoOffice, so that the office's copy procedure moves every
// property between the record and the form; the record saves the row, its
// company links and its regional stock account in one transaction. Saving
// needs permission 72.
//
// The account and branch numbers take digits only, the e-mail address and
// the two URLs lower-case letters, digits and "-.;@_" only, the blue-chip
// threshold digits and "." (copy, paste, cut and backspace always pass;
// pasted text is not filtered).
//
//   std::unique_ptr<TfmOffice> f(TfmBasic::Create<TfmOffice>());
//   f->DataModule()->SetDataMode(TUpdateKind::ukModify);
//   f->SetID(officeID);
//   if (f->ShowModal() == ui::ModalResult::mrOk) ... saved
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/offices/un_Offices.h"
#include "shell/base/fm_BasicDBEdit.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TfrSelectFromComboBox;

class TfmOffice : public TfmBasicDBEdit, public virtual IOrvoOffice {
    Q_OBJECT
public:
    explicit TfmOffice(QWidget* AOwner = nullptr);
    ~TfmOffice() override;

    QLineEdit* edtDescription = nullptr;
    QGroupBox* gbxStatementMessage = nullptr;
    QPlainTextEdit* memStatementMessage = nullptr;
    QTabWidget* pcOffice = nullptr;
    QWidget* tsBankInfo = nullptr;
    QWidget* tsCompanies = nullptr;
    QWidget* tsOtherInfo = nullptr;
    QWidget* tsMainStockAccount = nullptr;
    QGroupBox* gbxBank = nullptr;
    QLineEdit* edtBankName = nullptr;
    QLineEdit* edtBankAcctNo = nullptr;
    QLineEdit* edtBankBranchName = nullptr;
    QLineEdit* edtBankBranchNo = nullptr;
    QLineEdit* edtBankAcctName = nullptr;
    // None until billing installs its picker.
    TfrSelectFromComboBox* frSelectBankAccountType = nullptr;
    QListWidget* lvCompanies = nullptr;
    QMenu* pmCompanies = nullptr;
    QLineEdit* edtEmailAddr = nullptr;
    QLineEdit* edtUpdateURL = nullptr;
    QLineEdit* edtSMTPURL = nullptr;
    QLineEdit* edtBlueChipThreshold = nullptr;
    QLabel* lblZeroMeansNA = nullptr;
    QGroupBox* gbxPostalAddress = nullptr;
    QPlainTextEdit* memPostalAddress = nullptr;
    QLineEdit* edtTelNo = nullptr;
    QToolButton* btnTelNo = nullptr;
    QLineEdit* edtFaxNo = nullptr;
    QToolButton* btnFaxNo = nullptr;
    QLineEdit* edtRegionalStockAccount = nullptr;
    QToolButton* btnSelectStockAccount = nullptr;
    QToolButton* btnClearStockAccount = nullptr;

    TSecureAction* secInsertCompany = nullptr;
    TSecureAction* secRemoveCompany = nullptr;
    TSecureAction* secaSelectOfficeStockAccount = nullptr;
    TSecureAction* secaClearRegionStockAccount = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    // The base copy, then every office property.
    void Copy_(const IOrvoPersistentObject& Src) override;

    QString GetBankAcctName() const override;
    void SetBankAcctName(const QString& Value) override;
    QString GetBankAcctNo() const override;
    void SetBankAcctNo(const QString& Value) override;
    // The picker's selected type; an ID it does not offer selects none.
    int GetBankAcctType() const override;
    void SetBankAcctType(int Value) override;
    QString GetBankBranchName() const override;
    void SetBankBranchName(const QString& Value) override;
    QString GetBankBranchNo() const override;
    void SetBankBranchNo(const QString& Value) override;
    QString GetBankName() const override;
    void SetBankName(const QString& Value) override;
    // Rebuilt from the list's entries at every call; owned by the form.
    TOrvoCompanyList& GetCompanies() const override;
    void SetCompanies(const TOrvoCompanyList& Value) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    QString GetEmailAddr() const override;
    void SetEmailAddr(const QString& Value) override;
    QString GetFaxNo() const override;
    void SetFaxNo(const QString& Value) override;
    // Trims every line of the memo in place first.
    QString GetPostalAddress() const override;
    void SetPostalAddress(const QString& Value) override;
    QString GetStatementMessage() const override;
    void SetStatementMessage(const QString& Value) override;
    QString GetTelNo() const override;
    void SetTelNo(const QString& Value) override;
    QString getUpdateURL() const override;
    void setUpdateURL(const QString& Value) override;
    QString getSMTPURL() const override;
    void setSMTPURL(const QString& Value) override;
    // The box read as a number and kept to four decimals; shown as "%10.2f".
    rtl::Currency GetBlueChipThreshold() const override;
    void SetBlueChipThreshold(rtl::Currency Value) override;
    int GetRegionalStockAccountCustID() const override { return FRegionalStockAccountCustID; }
    // A new ID other than -1 shows "<account name>(<account number>)"; -1
    // shows "<not selected>".
    void SetRegionalStockAccountCustID(int Value) override;

    // Opens the company list; adds the chosen company unless listed already.
    void InsertCompany();
    void RemoveCompany();
    void SelectStockAccount();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void EnterNumber(QLineEdit& Field);

    mutable std::unique_ptr<TOrvoCompanyList> FCompanies;
    int FRegionalStockAccountCustID = -2;   // any ID differs at the first setting
    int FBankAcctType = -1;                 // held while there is no picker
};
