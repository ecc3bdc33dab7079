#pragma once
// The modal dialog "Contract Active Lease Counts": the dated history of a
// contract's active-lease limit, newest first. It edits its own copy of the
// list; the caller copies the list back when the dialog closes with OK.
#include "un_ContractActiveLeaseCount.h"
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_ControlBar.h"

class QToolBar;
class QTreeWidget;
class TSecureAction;

class TfmContractActiveLeaseCounts : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmContractActiveLeaseCounts(QWidget* AOwner = nullptr);

    QTreeWidget* lvCounts = nullptr;
    QToolBar* tbMain = nullptr;
    TSecureAction* actAdd = nullptr;
    TSecureAction* actEdit = nullptr;
    TSecureAction* actDelete = nullptr;
    TSecureAction* actSave = nullptr;
    TSecureAction* actCancel = nullptr;
    TImageList ImageList;

    TOrvoContractActiveLeaseCountList& GetContractActiveLeaseCounts() { return FCounts; }
    // Copies Value into the dialog's own list and shows it.
    void SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value);
    int GetContractId() const { return FContractId; }
    void SetContractId(int Value) { FContractId = Value; }

private:
    void ShowCounts();
    void UpdateActions();
    int SelectedIndex() const;
    // Index -1 edits a new entry.
    void EditEntry(int Index);
    void DeleteEntry();

    TOrvoContractActiveLeaseCountList FCounts;
    int FContractId = -1;
};
