#pragma once
// "Extended View Inventories": items found across accounts by account,
// grouping, stock description and a pasted list of serial numbers, with
// three-way flag filters; the items found are then changed all at once
// (faulty, in transit, grouping, stock type), sent to a transaction or to the
// write-off list. Every change ends with a refresh.
#include "dm_ViewInventoryEx.h"
#include "shell/base/fm_Basic.h"
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TSecureAction;

class TfmViewInventoryEx : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmViewInventoryEx(QWidget* AOwner = nullptr);
    ~TfmViewInventoryEx() override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    static constexpr int SecurityID = 511;
    enum TColumn {
        colBlank, colRowNo, colAcctNo, colAcctName, colGrouping, colStockDescr, colSerialNo, colInTransit, colFaulty, colAllocatable,
        colTrackable, colWrittenOff, colWriteOffReason, colWriteOffNote, colTransactionNo, colInvoiceNo, colSupplier
    };

    void Refresh();
    void UpdateActions();
    // Lines trimmed, blank ones dropped, then into the memo at the caret.
    void PasteSerialNumbers(const QString& Text);
    // " (Unchecked)", " (Checked)" or " (Any)" after the box's base caption.
    static void ShowCheckState(QCheckBox& Box);

    const std::vector<int>& CustIDs() const { return FCustIDs; }
    const std::vector<int>& InventoryIDs() const { return FInventoryIDs; }
    const std::vector<int>& GroupingIDs() const { return FGroupingIDs; }

    QComboBox* cboAcctNo = nullptr;
    QComboBox* cboAcctName = nullptr;
    QComboBox* cboGrouping = nullptr;
    QComboBox* cboStockDescr = nullptr;
    QLabel* lblSerialNos = nullptr;
    QPlainTextEdit* mmoSerialNos = nullptr;
    QLabel* lblMaxRows = nullptr;
    QSpinBox* speMaxRows = nullptr;
    QCheckBox* chkInTransit = nullptr;
    QCheckBox* chkFaulty = nullptr;
    QCheckBox* chkAllocatable = nullptr;
    QCheckBox* chkTrackable = nullptr;
    QCheckBox* chkWrittenOff = nullptr;
    QLineEdit* edtCustCount = nullptr;
    QLineEdit* edtInventoryCount = nullptr;
    QLineEdit* edtGroupingCount = nullptr;
    QPushButton* btnRefresh = nullptr;
    QTreeWidget* tvItems = nullptr;
    QMenu* pmMassUpdates = nullptr;

    TSecureAction* actRefresh = nullptr;
    TSecureAction* secaAddToInvTran = nullptr;
    TSecureAction* secaAddToWriteoffList = nullptr;
    TSecureAction* secaChangeFaulty = nullptr;
    TSecureAction* secaChangeFaultyFalse = nullptr;
    TSecureAction* secaChangeFaultyTrue = nullptr;
    TSecureAction* secaChangeGrouping = nullptr;
    TSecureAction* secaChangeInTransit = nullptr;
    TSecureAction* secaChangeInTransitFalse = nullptr;
    TSecureAction* secaChangeInTransitTrue = nullptr;
    TSecureAction* secaChangeStockDescr = nullptr;

private:
    void ChangeFlag(const QString& Name, bool Value);
    void ChangeGrouping();
    void ChangeStockDescr();
    void AddToInvTran();
    void AddToWriteOffList();
    void SerialNosChanged();
    std::unique_ptr<TdmViewInventoryEx> FData;
    std::vector<int> FCustIDs, FInventoryIDs, FGroupingIDs;
};
