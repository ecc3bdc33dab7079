#pragma once
// The windows of the reasons for move: the edit form "Inventory Transaction
// Entry Description" and the list "View Inventory Transaction Entry
// Descriptions", which also serves as a picker.
#include "un_InventoryTranEntryDescs.h"
#include "shell/lookups/fm_Lookup.h"

class TfmInventoryTranEntryDesc : public TfmLookupEdit, public virtual IOrvoInventoryTranEntryDesc {
    Q_OBJECT
public:
    explicit TfmInventoryTranEntryDesc(QWidget* AOwner = nullptr);
    // Loads the window's record with the reason of that description, if any.
    void LoadFromDescription(const QString& Description) override;
};

class TfmViewInventoryTranEntryDescs : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewInventoryTranEntryDescs(QWidget* AOwner = nullptr);
};
