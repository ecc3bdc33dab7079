#pragma once
// The check tree through which a report chooses its stock: a root "All
// Stock", one row per stock group (tag = group ID) and, loaded when a group
// is first expanded, its stock types (tag = stock ID). Checking a row checks
// its branch; a parent shows grayed while its children differ.
//
//   TStockSelectionFilter f = frame->GetStockSelectionFilter();
//   if (f.AllStockSelectedState == SelectedSummary::Some) use(f.SelectedStockGroupIDs, f.SelectedStockIDs);
#include "core/types/un_Types.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

inline const QString AllStockRowText = QStringLiteral("All Stock");

class TfrSelectStockByGroup : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrSelectStockByGroup(QWidget* AOwner = nullptr);

    // None, All or Some from the root; only for Some the checked groups and
    // the checked stock types of grayed groups, in tree order.
    TStockSelectionFilter GetStockSelectionFilter() const;
    // One line per row that is not unchecked and whose parent is not
    // checked: two tabs per level, then its text; lines joined by CR LF.
    QString GetFilterAsString() const;

protected:
    void DoAfterConstruction() override;

private:
    void BuildTree();
    void LoadGroup(ui::TreeItem* Group);
};
