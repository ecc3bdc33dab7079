#pragma once
// "Inventory Transaction": moves items from a source account to a destination
// account, or shows a stored transaction whose items in transit the receiving
// office clears. The form is an IOrvoInventoryTran over its controls, so the
// record and the form copy onto each other. Before a new transaction may be
// saved the form runs the checks of un_InventoryTranRules and shows the first
// failure in red; the server checks the same move again when it is saved.
//
//   std::unique_ptr<TfmInventoryTran> f(TfmBasic::Create<TfmInventoryTran>());
//   f->ShowInMode(TUpdateKind::ukInsert, -1, [&] { f->SetSrcCustID(branch); });
#include "dm_InventoryTransfer.h"
#include "inventory/transactions/dm_InventoryTrans.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "shell/base/fm_BasicDBEdit.h"
#include "core/lists/un_IDStringList.h"
#include <functional>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrSelectEntity;

// What the transfer form needs of later subsystems.
struct TInventoryTranSeams {
    // Prints the transaction note ("Delivery Note" or "Return Note") of the
    // transaction number: on screen (as PDF or in the preview window) or to
    // the default printer (through PDF or direct).
    // Installed by: the reports' init when the inventory transaction report
    // registers; until then Preview and Save & Print stay hidden.
    static inline std::function<void(const QString& TransactionNo, const QString& Title, bool ToPrinter, bool ViaPdf)> PrintNote;
};

class TfmInventoryTran : public TfmBasicDBEdit, public virtual IOrvoInventoryTran {
    Q_OBJECT
public:
    explicit TfmInventoryTran(QWidget* AOwner = nullptr);
    ~TfmInventoryTran() override;

    // Grid columns.
    enum { colNo, colAccount, colSerialNo, colDescription, colReason, colType, colDestGrouping, colHardwareContract, colInTransit, colFaulty };

    TfmBasicDBEditDef GetDefinition() const override;
    void InitControls() override;
    void DoDataModeAction() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Save() override;

    // IOrvoInventoryTran over the controls.
    int GetDestCustID() const override { return FDest.CustID; }
    void SetDestCustID(int Value) override;
    const TInventoryTranItemEntries& GetEntries() const override { return FEntries; }
    void SetEntries(const TInventoryTranItemEntries& Value) override;
    int GetSrcCustID() const override { return FSource.CustID; }
    void SetSrcCustID(int Value) override;
    rtl::TDateTime GetTimestamped() const override { return FTimestamped; }
    QString GetTransactionNo() const override;
    void SetTransactionNo(const QString& Value) override;
    int GetUserID() const override { return FUserID; }
    void SetUserID(int Value) override;
    IInventoryTranItemEntryPtr AddEntry() override;

    // Adds an entry for the item (replacing an earlier one of the same item) and selects its row.
    IInventoryTranItemEntryPtr AddNewEntry(int InventoryID, const QString& Account, const QString& SerialNo, int ReasonID,
                                           const QString& Reason, const QString& StockDescr, int DestGroupingID,
                                           const QString& DestGrouping, bool InTransit, bool Allocatable, bool Faulty);
    void DoDataBaseValidation();
    // The checks and every action's state.
    void UpdateActions();
    // The first failing check, as the red label shows it.
    QString ErrorText() const { return FErrorText; }
    bool IsInterOffice() const;
    // The search box's lines, as the timer or the drop-down's closing runs them.
    void ProcessSearchLines();
    QString SearchMessage() const;
    // Ticks or unticks a row's In Transit box as a click does.
    void SetRowInTransit(int Row, bool Value);
    void SetRowFaulty(int Row, bool Value);
    bool RowInTransitEnabled(int Row) const;

    QLineEdit* edtTransactionNo = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblTimestampedCaption = nullptr;
    QLabel* lblTimestamped = nullptr;
    QToolButton* btnSource = nullptr;
    QToolButton* btnDest = nullptr;
    QLineEdit* edtSource = nullptr;
    QLabel* lblSourceKind = nullptr;
    QLabel* lblSourceDealer = nullptr;
    QLineEdit* edtDest = nullptr;
    QLabel* lblDestKind = nullptr;
    QLabel* lblDestDealer = nullptr;
    QLabel* lblInterOffice = nullptr;
    QLabel* lblError = nullptr;
    TfrSelectEntity* frDefaultGrouping = nullptr;
    QPlainTextEdit* memSearch = nullptr;
    QLabel* lblSearchError = nullptr;
    QComboBox* cboScreenView = nullptr;
    QComboBox* cboPrintOption = nullptr;
    QTreeWidget* elXtItems = nullptr;
    QTimer* tmrSearch = nullptr;
    QTimer* tmrSearchMessage = nullptr;

    TSecureAction* actAddEntry = nullptr;
    TSecureAction* secaAddSerialNums = nullptr;
    TSecureAction* secaImportCSV = nullptr;
    TSecureAction* actDeleteEntry = nullptr;
    TSecureAction* actClearEntries = nullptr;
    TSecureAction* actEditEntry = nullptr;
    TSecureAction* actSelectAll = nullptr;
    TSecureAction* secInTransitFlags = nullptr;
    TSecureAction* secSetAllInTransit = nullptr;
    TSecureAction* secClearAllInTransit = nullptr;
    TSecureAction* actGetSrcAcct = nullptr;
    TSecureAction* actGetDestAcct = nullptr;
    TSecureAction* secaSaveAndPrint = nullptr;
    TSecureAction* actDeliveryNote = nullptr;
    TSecureAction* actReturnNote = nullptr;
    TSecureAction* secAllowFromAnyOffice = nullptr;
    TSecureAction* secaAllowMoveWrittenOff = nullptr;

private:
    bool IsNew() const;
    InventoryTranRules::TTransferState State() const;
    void ShowAccount(const TTransferAccountInfo& A, QLineEdit& Edit, QLabel& Kind);
    void ReloadDealerRelationship();
    void AfterAccountPicked();
    void PickSource();
    void PickDest();
    void PickItems();
    void PasteSerialNumbers();
    void EditDestination();
    void DeleteSelected();
    void ClearEntries();
    void SetAllInTransit(bool Value);
    void SaveAndPrint();
    void PrintNote(const QString& Title, bool ToPrinter);
    void AppendRow(const IInventoryTranItemEntryPtr& Entry);
    void RedrawRow(int Row);
    void RedrawRows();
    void SearchChanged();
    void ShowSearchMessage(const QString& Message);
    int DefaultGroupingID() const;
    QString DefaultGroupingText() const;
    TOrvoInventoryTrans& Front();

    TdmInventoryTransfer FTransfer;
    TInventoryTranItemEntries FEntries;
    // Stored entries that were in transit when the transaction was loaded.
    std::set<int> FStoredInTransit;
    TTransferAccountInfo FSource;
    TTransferAccountInfo FDest;
    int FUserID = -1;
    int FUserOffice = -1;
    rtl::TDateTime FTimestamped = 0;
    std::uint8_t FDealerRelationship = 0;
    QString FDatabaseValidation;
    QString FErrorText;
    QString FSearchMessage;
    int FDefaultReasonID = -1;
    QString FDefaultReason;
    TOrvoIDStringList FReasons;
    TCustEntityAndContractList FHardwareContracts;
    QString FReportTitle = QStringLiteral("Delivery Note");
    bool FUpdating = false;
    bool FSearching = false;
};

// Opens a stored transaction modally; true when it closes with OK.
bool OpenInventoryTransaction(int InvTranID);
// Opens a new transaction from the account modally; true when it was saved.
bool NewInventoryTransaction(int SourceCustID, const TInventoryTranItemEntries& Entries = {});
