#pragma once
// "Comms Console Mk. I": bulk e-mail, SMS, fax and letters to the contacts of
// the customers that twelve criteria (each AND or OR) and a service state
// select. Filter loads the customers into the tree, the recipient type ticks
// the contacts, the channel's frame composes and sends, and the verification
// dialog shows every recipient's address or number before e-mails, faxes and
// SMS go.
//
//   auto* f = TfmBasic::Create<TfmCommsConsole>();   // from the menu row 179
#include "shell/base/fm_ControlBar.h"
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TfmCommsConsoleVerification;
class TfrCommsConsole;
class TfrCommsConsoleEmail;
class TfrCommsConsoleFax;
class TfrCommsConsoleLetter;
class TfrCommsConsoleSMS;
class TSecureAction;
namespace ui {
class TreeControl;
class TreeItem;
} // namespace ui

// One criterion: its combo (or picked field) and its And/Or pair.
struct TCommsConsoleCriterion {
    QString Name;
    QComboBox* Combo = nullptr;
    QLineEdit* Field = nullptr;   // owner, master tariff type, customer
    int FieldID = -1;
    QRadioButton* rbAnd = nullptr;
    QRadioButton* rbOr = nullptr;
    int ID() const;
};

class TfmCommsConsole : public TfmControlBar {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Comms Console Mk. I";
    // The permission to unticks "Send only to those who have opted in ..."; the
    // database refuses the unfiltered contact lists to anybody without it.
    static constexpr int OptInDeselectSecurityID = 541;
    static constexpr int OptInDeselectAuditType = 12;
    // The owner field's "...".
    static constexpr int SelectOwnerSecurityID = 178;
    static constexpr const char* OptInRefusedText = "You may not send to contacts who have not opted in to receive promotions.";
    static const QString OptInWarningText;

    explicit TfmCommsConsole(QWidget* AOwner = nullptr);
    ~TfmCommsConsole() override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    // The customer edit form over a customer item (which takes the form's
    // values after OK) and the person form of a contact; true after OK.
    // Installed by: the console's start-up (un_CommsConsoleInit.cpp); tests replace them.
    static inline std::function<bool(TOrvoCommsConsoleCustItem& Customer)> EditCustomer;
    static inline std::function<bool(int ContactID)> EditContact;

    int OwnerID() const;
    bool Filtered() const;
    TOrvoCustContactType Recipients() const;
    bool OptIn() const;
    bool UseTestEmailAddress() const;
    QString TestEmailAddress() const;
    bool ActiveRecipientsOnly() const;
    QString SendingToStatusBarText() const;
    void SetSendingToStatusBarText(const QString& Value);

    TFilterObj& AndFilter();
    TFilterObj& OrFilter();
    TOrvoCommsConsoleCustList& CustList() { return FCustList; }

    // The steps the controls run.
    void CriteriaChanged();
    void SetFilter(bool Down);
    void ActionChanged();
    void ApplyRecipientType();
    void Go();
    void PreviewAndSend();
    void OptInClicked();
    // Tree: ticks and expansion as the user makes them.
    void CustomerTicked(ui::TreeItem* Row);
    void ContactTicked(ui::TreeItem* Row);
    void ExpandCustomer(ui::TreeItem* Row);
    void RowDoubleClicked(ui::TreeItem* Row);
    // The owner picker and the tariff type picker, shown modally.
    void PickOwner();
    void PickMasterTariffType();
    // Picks for the three fields (ID -1 with an empty text clears).
    void SetOwner(int ID, const QString& Text);
    void SetMasterTariffType(int ID, const QString& Text);
    void SetCustomer(int ID, const QString& Text);
    // Service state: 0 activated, 1 disconnected, 2 all.
    void SetServiceState(int State);

    // The verification dialog for an action over the list; true after "Send to Valid".
    // Installed by: none in the program (the dialog is shown); tests replace it.
    static inline std::function<bool(TfmCommsConsoleVerification& Dialog)> VerifyHook;

    QPushButton* btnGo = nullptr;
    QPushButton* btnFilter = nullptr;
    QPushButton* btnPreviewAndSend = nullptr;
    QPushButton* btnCancel = nullptr;
    QComboBox* cbxAction = nullptr;
    QComboBox* cbxRecipient = nullptr;
    QCheckBox* chkOptIn = nullptr;
    QCheckBox* chkUseTestEmail = nullptr;
    QLineEdit* edtTestEmail = nullptr;
    QCheckBox* chkActiveOnly = nullptr;
    QTabWidget* pcMain = nullptr;
    ui::TreeControl* tvCustomers = nullptr;
    QLabel* lblStatusCaption = nullptr;
    QLabel* lblStatus = nullptr;
    QRadioButton* rbActivated = nullptr;
    QRadioButton* rbDisconnected = nullptr;
    QRadioButton* rbAll = nullptr;
    std::vector<TCommsConsoleCriterion> Criteria;   // in the filter's order
    TCommsConsoleCriterion& Criterion(const QString& Name);
    TfrCommsConsoleEmail* frEmail = nullptr;
    TfrCommsConsoleSMS* frSMS = nullptr;
    TfrCommsConsoleLetter* frLetter = nullptr;
    TfrCommsConsoleFax* frFax = nullptr;
    TSecureAction* secaOptInDeselect = nullptr;
    TSecureAction* secaSelectOwner = nullptr;

protected:
    // A changed letter or fax is saved or dropped first; Cancel keeps the window.
    void closeEvent(QCloseEvent* Event) override;

private:
    // A button's step; its error goes to the window's error display.
    void Run(const std::function<void()>& Step);
    void BuildCriteria(QWidget* Page);
    void FillCriteria();
    void RebuildTree();
    void SyncContactRows(ui::TreeItem* CustRow);
    bool ContactMatches(const TOrvoCommsConsoleContactItem& Contact) const;
    void ResetFrames();
    bool Verify(TOrvoCommsConsoleAction Action);
    void SendWithFrame(TfrCommsConsole& Frame, TOrvoCommsConsoleAction Action);

    std::unique_ptr<TFilterObj> FAndFilter;
    std::unique_ptr<TFilterObj> FOrFilter;
    TOrvoCommsConsoleCustList FCustList;
    int FServiceState = 0;
};
