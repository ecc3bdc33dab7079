#pragma once
// "View Offices": the reseller's branches with their editor; viewing a
// record and saving the results need permission 72. Also a picker of an
// office (its ID and description).
#include "parties/offices/un_Offices.h"
#include "shell/base/fm_DBSearchableSelect.h"

class TfmViewOffices : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewOffices(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
