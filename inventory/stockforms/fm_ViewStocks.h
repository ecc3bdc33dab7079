#pragma once
// "View Stock Descriptions": the stock list, filtered by group and by the
// four handling flags, and the stock picker of other windows (it returns the
// chosen row's description). A changed filter applies at the next refresh.
#include "shell/base/fm_DBSearchableSelect.h"

class QComboBox;
class QLabel;
class TOrvoStocks;

class TfmViewStocks : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewStocks(QWidget* AOwner = nullptr);

    QLabel* lblGroup = nullptr;
    QComboBox* cboGroup = nullptr;
    QComboBox* cboTrackable = nullptr;
    QComboBox* cboProrata = nullptr;
    QComboBox* cboAllocatable = nullptr;
    QComboBox* cboOnceOffCharge = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

protected:
    void InitRefreshData() override;

private:
    TOrvoStocks& Front() const;
};
