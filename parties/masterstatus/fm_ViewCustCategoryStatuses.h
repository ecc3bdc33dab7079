#pragma once
// "View Customer Category Status": the master statuses on the tab
// "Statuses" and, on "User Groups", the groups paired with the current row.
// The pairs are read again at every refresh; the statuses and groups the
// window's matrix holds stay as first read.
#include "un_CustCatStatGroupMatrix.h"
#include "shell/lookups/fm_Lookup.h"

class QTreeWidget;

class TfmViewCustCategoryStatuses : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewCustCategoryStatuses(QWidget* AOwner = nullptr);
    ~TfmViewCustCategoryStatuses() override;

    QWidget* tsUserGroups = nullptr;
    QTreeWidget* lvUserGroups = nullptr;

    void RefreshData() override;
    TOrvoCustCatStatGroupMatrix& Matrix();

protected:
    void AfterConstruction() override;

private:
    void ShowGroupsOfCurrentRow();

    std::unique_ptr<TOrvoCustCatStatGroupMatrix> FMatrix;
    int FViewObserver = 0;
};
