#pragma once
// "View Contract Update Types": every contract update sub-type with its
// category, narrowed by "Category Filter:" ("<all>" at start); add, edit
// and view open "Contract Update Type".
#include "shell/base/fm_DBSearchableSelect.h"

class QComboBox;
class QLabel;

class TfmViewContractUpdateTypes : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewContractUpdateTypes(QWidget* AOwner = nullptr);

    QLabel* lblCategoryFilter = nullptr;
    QComboBox* cboCategoryFilter = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

protected:
    void AfterConstruction() override;
    void InitRefreshData() override;
};
