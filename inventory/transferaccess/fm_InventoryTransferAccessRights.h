#pragma once
// "Inventory Transfer Access Rights": the transfer rights of every account in
// their frame, with Save while any user row is modified.
#include "shell/base/fm_UtilViewControlBar.h"

class TfrInventoryTransferAccessRights;

class TfmInventoryTransferAccessRights : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmInventoryTransferAccessRights(QWidget* AOwner = nullptr);
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    TfrInventoryTransferAccessRights* frInventoryTransferAccessRights = nullptr;
    TSecureAction* secaSave = nullptr;

protected:
    void AfterConstruction() override;
};
