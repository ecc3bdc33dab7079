#pragma once
// "Inventory Items to be written off": the main window's one write-off list.
// Windows that offer "Add to Write Off List" add items to it (with an action
// to run after a successful write-off, typically their Refresh); the user
// picks a reason, writes a note and writes off, or restores, the whole list
// in one call.
//
//   TfmInventoryCart::ShowCart()->AddInventoryItems(entries, actRefresh);
#include "dm_InventoyCart.h"
#include "core/controls/un_ResourceHelper.h"
#include "inventory/transactions/un_IOrvoInventoryTran.h"
#include "shell/base/fm_ControlBar.h"
#include <QPointer>
#include <memory>
#include <vector>

class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class TfrSelectFromComboBox;
class TSecureAction;

class TfmInventoryCart : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmInventoryCart(QWidget* AOwner = nullptr);
    ~TfmInventoryCart() override;

    static inline const QString NotePlaceholder = QStringLiteral("< Text required (at least 10 character) >");
    // The list's hint for the note: what the write-off rule needs.
    static inline const QString NoteHint = QStringLiteral("A note of more than 10 characters is required.");
    static constexpr int WrittenOffStatusID = 2;

    // The main window's write-off list, made and shown when there is none.
    static TfmInventoryCart* ShowCart();

    void AddInventoryItem(int InventoryID, QAction* ActionToExecuteOnSuccess = nullptr);
    void AddInventoryItem(const IOrvoInventoryItemDetailPtr& Detail, QAction* ActionToExecuteOnSuccess = nullptr);
    void AddInventoryItems(const TInventoryTranItemEntries& Items, QAction* ActionToExecuteOnSuccess = nullptr);
    void AddInventoryItems(const std::vector<int>& InventoryIDs);

    // The listed items' IDs in row order, joined with ",".
    QString InventoryIDs() const;
    // The accounts the rows show, in row order: the server writes off only items still there.
    QString ListedCustIDs() const;
    void UpdateActions();

    QObject* ActionList1 = nullptr;
    QTreeWidget* tvItems = nullptr;
    TfrSelectFromComboBox* frReason = nullptr;
    QGroupBox* gbxNote = nullptr;
    QPlainTextEdit* mmoNote = nullptr;
    QToolBar* tbMain = nullptr;
    QMenu* pmItems = nullptr;
    TSecureAction* secaAdd = nullptr;
    TSecureAction* secaRemoveItem = nullptr;
    TSecureAction* secaWriteOff = nullptr;
    TSecureAction* secaRestoreWrittenOff = nullptr;
    TSecureAction* secaClear = nullptr;
    TSecureAction* secaCancel = nullptr;

protected:
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void AddRow(const IOrvoInventoryItemDetail& Detail);
    void RememberAction(QAction* Action);
    void NoteEntered();
    bool AllRows(bool WrittenOff) const;
    bool NoteIsLongEnough() const;
    int ReasonID() const;
    void WriteOff();
    void Restore();
    void RunActionsOnSuccess();
    void RemoveSelected();
    std::unique_ptr<TdmInventoyCart> FData;
    std::vector<QPointer<QAction>> FActionsOnSuccess;
    bool FNoteEdited = false;
    TImageList ImageList;
};
