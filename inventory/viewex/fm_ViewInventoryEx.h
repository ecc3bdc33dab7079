#pragma once
// "Extended View Inventories": items found across accounts by account,
// grouping, stock description and a pasted list of serial numbers, with
// three-way flag filters; the items found are then changed all at once
// (faulty, in transit, grouping, stock type), sent to a transaction or to the
// write-off list. Every change ends with a refresh.
#include "dm_ViewInventoryEx.h"
#include "platform/ui/ui_GridTree.h"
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
class TElXTreeManagePopup;
class TSecureAction;

// One result row: its IDs (-1 until set), its number and its flags; setting
// a flag writes "False" or "True" into its cell, the number its text.
class TInventoryExELxi : public ui::GridRow {
public:
    int CustID = -1;
    int StockID = -1;
    int GroupingId = -1;
    int InventoryId = -1;
    int RowNo() const { return FRowNo; }
    void SetRowNo(int Value);
    bool InTransit() const { return FInTransit; }
    void SetInTransit(bool Value);
    bool Faulty() const { return FFaulty; }
    void SetFaulty(bool Value);
    bool Allocatable() const { return FAllocatable; }
    void SetAllocatable(bool Value);
    bool Trackable() const { return FTrackable; }
    void SetTrackable(bool Value);
    bool WrittenOff() const { return FWrittenOff; }
    void SetWrittenOff(bool Value);

private:
    int FRowNo = 0;
    bool FInTransit = false, FFaulty = false, FAllocatable = false, FTrackable = false, FWrittenOff = false;
};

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
    // The result, with the standard "List" commands in its pop-up and its first column fixed.
    ui::GridTreeControl* tvItems = nullptr;
    QMenu* pmMassUpdates = nullptr;
    TElXTreeManagePopup* ListPopup = nullptr;
    TInventoryExELxi* Item(int Row) const;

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
