#pragma once
// "View Companies": the reseller's companies, filtered by their enabled flag
// with a three-state box ("Enabled only" when the window opens, "Disabled
// only", "Enabled and Disabled"); a click changes the caption at once and the
// filter at the next refresh. Editing and adding need permission 25. Also
// the company picker of the office form (its ID and name).
#include "parties/companies/un_Companies.h"
#include "shell/base/fm_DBSearchableSelect.h"

#include <QCheckBox>

// A click steps unchecked, checked, grayed, unchecked again.
class TEnabledFilterCheckBox : public QCheckBox {
protected:
    void nextCheckState() override;
};

class TfmViewCompanies : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewCompanies(QWidget* AOwner = nullptr);

    TEnabledFilterCheckBox* chkEnabledFilter = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    // The grid's columns without "Enabled".
    void InitSearchColumns() override;
    // The filter box's state, then the inherited refresh.
    void RefreshData() override;

private:
    void UpdateEnabledFilterCaption();
};
