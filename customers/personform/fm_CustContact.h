#pragma once
// "Person": creates and edits one person, a customer's contact or one of the
// reseller's staff. The form is the person over its controls (IOrvoCustContact),
// so record and form exchange their state with CopyOrvoCustContact. Besides the
// person's fields it edits the telephone numbers (kept in the front's cached
// dataset until the save), the picture, the CDR-export FTP destinations, the
// report subscriptions and the customer-role links, and offers log-in
// administration and the copying of rights from another user. Saved names, ID
// number and gender, the e-mail addresses and the customer are locked in edit
// mode until unlocked by permission.
//
//   std::unique_ptr<TfmCustContact> f(TfmBasic::Create<TfmCustContact>());
//   f->DataModule()->SetDataMode(TUpdateKind::ukInsert);   // a new person
//   f->SetCustID(custID);
//   // or, for a stored person: f->SetID(contactID);
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->GetID());
#include "customers/bases/fm_BasicDBEditCust.h"
#include "core/lists/un_IDStringList.h"
#include "parties/persons/un_CustContact.h"

#include <QByteArray>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TElDTPNullDateTime;
class TOrvoCustContacts;
class TfrSelectPersonIdentityNumberType;
namespace ui {
class DataGrid;
class NullDateTimePicker;
}

class TfmCustContact : public TfmBasicDBEditCust, public virtual IOrvoCustContact {
    Q_OBJECT
public:
    explicit TfmCustContact(QWidget* AOwner = nullptr);
    ~TfmCustContact() override;

    // Largest picture file accepted, in bytes.
    static constexpr qint64 MaxPictureSize = 102400;

    // ---- the persistent object
    void CheckViewPerm() override;
    void InitControls() override;
    void SetID(int Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Load(int ID) override;
    TfmBasicDBEditDef GetDefinition() const override;
    void DoDataModeAction() override;
    // The log-in and e-mail checks, the record's save (with the removed
    // numbers), then the report subscriptions and the customer roles.
    void Save() override;
    void SetCustomerID(int Value) override;

    // ---- IOrvoCustContact over the controls
    bool GetActive() const override;
    void SetActive(bool Value) override;
    bool getAllowOwnedCustomers() const override;
    void setAllowOwnedCustomers(bool Value) override;
    INullDateTimePtr GetBirthday() const override;
    void SetBirthday(const INullDateTimePtr& Value) override;
    int GetCustID() const override { return GetCustomerID(); }
    // Also shows "Suppress from Intranet?" for an own branch account and
    // "Publish To Web Site?" for a business partner (neither for -1).
    void SetCustID(int Value) override;
    QString GetEMailAddr() const override;
    void SetEMailAddr(const QString& Value) override;
    QString GetCSMQueueEmail() const override;
    void SetCSMQueueEmail(const QString& Value) override;
    QString GetFirstName() const override;
    void SetFirstName(const QString& Value) override;
    std::int8_t GetGender() const override;
    void SetGender(std::int8_t Value) override;
    bool GetReceiveNotifications() const override;
    void SetReceiveNotifications(bool Value) override;
    int GetJobTitleID() const override;
    void SetJobTitleID(int Value) override;
    QString GetLastName() const override;
    void SetLastName(const QString& Value) override;
    QString getLoginName() const override;
    void setLoginName(const QString& Value) override;
    int GetLoginStatusID() const override { return FLoginStatusID; }
    void SetLoginStatusID(int Value) override;
    QString GetLoginStatus() const override;
    void SetLoginStatus(const QString& Value) override;
    QString GetLoginStatusExplanation() const override;
    void SetLoginStatusExplanation(const QString& Value) override;
    QString GetNote() const override;
    void SetNote(const QString& Value) override;
    int GetPersonTitleID() const override;
    void SetPersonTitleID(int Value) override;
    bool GetReceivePromotions() const override;
    void SetReceivePromotions(bool Value) override;
    // A new list of the grid's rows, each number loaded by its ID (new for -1).
    IListPtr GetTelephoneNos() const override;
    // Replaces the grid's rows (nothing is written).
    void SetTelephoneNos(const IListPtr& Value) override;
    QString GetIDNo() const override;
    void SetIDNo(const QString& Value) override;
    std::int8_t GetIdNoType() const override;
    void SetIdNoType(std::int8_t Value) override;
    bool GetPublishToWebSite() const override;
    void SetPublishToWebSite(bool Value) override;
    void GetPicture(QByteArray& Stream) const override;
    void SetPicture(const QByteArray* Stream) override;
    IOwnedItemListPtr GetCdrFTPAddresses() const override;
    void SetCdrFTPAddresses(const IOwnedItemListPtr& Value) override;
    TNullBoolean GetIsCustomerAccountsManager() const override;
    void SetIsCustomerAccountsManager(TNullBoolean Value) override;
    bool isSuppressFromIntranet() const override;
    void setSuppressFromIntranet(bool Value) override;
    bool GetSendSMSdebitOrderNotifications() const override;
    void SetSendSMSdebitOrderNotifications(bool Value) override;
    bool GetZipBilling() const override;
    void SetZipBilling(bool Value) override;
    INullDateTimePtr GetLastLoggedInDate() const override;
    void SetLastLoggedInDate(const INullDateTimePtr& Value) override;
    bool GetMainContact() const override;
    void SetMainContact(bool Value) override;
    bool GetTechnicalContact() const override;
    void SetTechnicalContact(bool Value) override;
    bool GetAccountContact() const override;
    void SetAccountContact(bool Value) override;

    // ---- commands (also run by their actions)
    // The picture from a JPEG file; EOrvoException "Max picture size is 100kB.
    // Please resize." above MaxPictureSize, the picture unchanged.
    void LoadPictureFile(const QString& FileName);
    // EOrvoException "Cannot determine birthday from ID number!" when the
    // first six characters are no date.
    void CopyBirthdayFromID();
    // Names, ID number and gender locked unless inserting or unlocked; the
    // options that need an active person; the reporting tab's notice.
    void ApplyLockState();
    TOrvoCustContacts& Contacts();

    // header
    QToolButton* btnSelectCustomer = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsReporting = nullptr;
    QWidget* tsCdrExport = nullptr;
    QWidget* tsPicture = nullptr;
    QWidget* tsCustRoles = nullptr;
    QWidget* tsLastLoginComputer = nullptr;
    // General
    QLineEdit* edtPersonID = nullptr;
    QComboBox* cboPersonTitle = nullptr;
    QLineEdit* edtFirstName = nullptr;
    QLineEdit* edtSurname = nullptr;
    QComboBox* cboJobTitle = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtCSMQueueEmail = nullptr;
    QLineEdit* edtIDNo = nullptr;
    TfrSelectPersonIdentityNumberType* frIdType = nullptr;
    ui::NullDateTimePicker* dtpBirthday = nullptr;
    QToolButton* btnCopyFromID = nullptr;
    QComboBox* cboGender = nullptr;
    ui::DataGrid* dbgTelNos = nullptr;
    QMenu* pmTelNos = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QCheckBox* chkActive = nullptr;
    QGroupBox* gbxClientOptions = nullptr;
    QCheckBox* chkMainContact = nullptr;
    QCheckBox* chkAccounting = nullptr;
    QCheckBox* chkTechnical = nullptr;
    QCheckBox* chkReceivePromotions = nullptr;
    QGroupBox* gbxInternalOptions = nullptr;
    QCheckBox* chkAllowOwnedCustomers = nullptr;
    QCheckBox* chkSuppressFromIntranet = nullptr;
    QCheckBox* chkPublishToWebSite = nullptr;
    QCheckBox* chkKeyAccountsManager = nullptr;
    QCheckBox* chkReceivesEmailNotification = nullptr;
    QCheckBox* chkReceivesSMSNotification = nullptr;
    QToolButton* btnCopyAccessGroups = nullptr;
    QCheckBox* chkRemoveGroups = nullptr;
    QToolButton* btnCopyAccountViewPermissions = nullptr;
    QCheckBox* chkRemoveAccounts = nullptr;
    ui::NullDateTimePicker* dtpLastLoggedIn = nullptr;
    QLabel* lblLoginStatus = nullptr;
    QPlainTextEdit* memLoginExplanation = nullptr;
    QLineEdit* edtLogin = nullptr;
    QLabel* lblNonUnlockableEmail = nullptr;
    QLabel* lblReplaceNotice = nullptr;
    // Reporting
    QCheckBox* chkZipBilling = nullptr;
    QLabel* lblReportsNotice = nullptr;
    QWidget* frCustContactReports = nullptr;
    // CDR Export
    QWidget* frCdrExportFtpSettings = nullptr;
    // Picture
    QLabel* imgPicture = nullptr;
    QLabel* lblNoPicture = nullptr;
    // Customer Roles
    QTreeWidget* tvCustRoles = nullptr;
    // Last Login Computer Info
    QLineEdit* edtTimestamp = nullptr;
    QLineEdit* edtLastLogged = nullptr;
    QLineEdit* edtMake = nullptr;
    QLineEdit* edtModel = nullptr;
    QLineEdit* edtSerialNo = nullptr;

    TSecureAction* actInsertTelNumber = nullptr;
    TSecureAction* actEditTelNo = nullptr;
    TSecureAction* actDeleteTelNo = nullptr;
    TSecureAction* actViewJobTitles = nullptr;
    TSecureAction* actViewPersonTitles = nullptr;
    TSecureAction* actSelectCustomer = nullptr;
    TSecureAction* secaChangeCustomer = nullptr;
    TSecureAction* actPublishToWeb = nullptr;
    TSecureAction* actUnlockSavedValues = nullptr;
    TSecureAction* secaUnlockEmailAddr = nullptr;
    TSecureAction* secaUnlockCsmQueuEmail = nullptr;
    TSecureAction* secaCdrExportTab = nullptr;
    TSecureAction* secaChangeCustRoles = nullptr;
    TSecureAction* secaCopyAccessGroups = nullptr;
    TSecureAction* secaCopyAccountViewPermissions = nullptr;
    TSecureAction* secaCopyBirthdayFromID = nullptr;
    TSecureAction* actDisableLogin = nullptr;
    TSecureAction* secaEnableLogin = nullptr;
    TSecureAction* actResetPassword = nullptr;
    TSecureAction* actNewPic = nullptr;
    TSecureAction* actClearPic = nullptr;
    TSecureAction* actSavePic = nullptr;

protected:
    // The base creation, then a new person's defaults: active, log-in
    // allowed, billing attachments zipped, the "General" tab in front.
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The inherited show; a person without a customer keeps the header, whose
    // "..." chooses the customer the person belongs to.
    void showEvent(QShowEvent* event) override;

private:
    void BuildActions();
    QWidget* BuildGeneralPage();
    void ActiveClicked();
    void AccountingClicked();
    void ProposeLogin();
    void UpdateLoginActions();
    void UpdateTelNoActions();
    void UpdateCopyButtons();
    void ApplyEmailLock(QLineEdit* Edit, bool Unlocked);
    bool EmailUnlockable() const;
    bool Inserting();
    bool Allowed(const TSecureAction* Action) const;
    // The telephone-number grid's dataset, opened for the form's ID when closed.
    db::DataSet& TelNos();
    void AppendTelNoRow(int ID, const QString& ANumber, int ATypeID);
    void WriteTelNoRow(int ID, const QString& ANumber, int ATypeID);
    // A number object of the current row: loaded when stored, then the row's values.
    IOrvoCustContactTelephoneNoPtr NumberOfCurrentRow();
    void InsertTelNo();
    void EditTelNo();
    void DeleteTelNo();
    void ShowPicture(const QByteArray& Jpeg);
    void SavePictureAs();
    void SelectCustomer();
    void PickJobTitle();
    void PickPersonTitle();
    void CopyRights(bool AccessGroups);
    void LoadCustRoles();
    void SaveCustRoles();

    std::shared_ptr<TElDTPNullDateTime> FBirthday;
    std::shared_ptr<TElDTPNullDateTime> FLastLoggedInDate;
    IListPtr FDeletedCustContactTelephoneNos;
    mutable IListPtr FTelephoneNos;
    TOrvoIDStringList FJobTitleList;
    TOrvoIDStringList FPersonTitleList;
    int FLoginStatusID = -1;
    bool FIsNonUnlockableEmailDomain = false;
    bool FChangeCustomerUnlocked = false;
    QByteArray FPicture;
    IOwnedItemListPtr FCdrFTPAddresses;
};

// Opens the person form modally for a stored person.
void ShowCustContactEditForm(int ContactID);
