#pragma once
// "View Inventory Transactions": every inventory transaction, searchable by
// number or account; Edit opens the transaction, Add a new one.
#include "shell/base/fm_DBSearchableSelect.h"

class TfmViewInventoryTrans : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewInventoryTrans(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

protected:
    void AfterConstruction() override;
};
