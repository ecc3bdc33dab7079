#pragma once
// Ticks up to twelve of a customer's billing runs (the runs a savings
// analysis compares), newest first with the first five ticked. Once twelve
// are ticked the other rows' boxes are disabled until one is cleared. The
// pop-up "Select.." holds "Toggle" and "None (clear)".
//
//   auto* fr = TfrBasic::Create<TfrSelectAccountCodesEx>(this);
//   fr->LoadForCust(custID);
//   QString ids = fr->GetAccIdListStr();    // "3,7,12": ascending; empty when none
#include "shell/trees/fr_OrvoBaseElXTree.h"

#include <QList>

class QAction;

class TfrSelectAccountCodesEx : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    static constexpr int MaxSelected = 12;
    static constexpr int InitiallyTicked = 5;

    explicit TfrSelectAccountCodesEx(QWidget* AOwner = nullptr);

    QMenu* miSelect = nullptr;
    QAction* miToggle = nullptr;
    QAction* miNone = nullptr;

    // Customer 0 or below lists nothing.
    void LoadForCust(int CustID);
    // The ticked IDs in row order.
    QList<int> GetAccIdList() const;
    // The ticked IDs ascending, joined by ",".
    QString GetAccIdListStr() const;
    // The ticked descriptions in row order, joined by ",".
    QString GetAccountCodeList() const;
    // Enables every row's box while fewer than twelve are ticked, else only the ticked ones'.
    void UpdateCheckBoxes();

protected:
    void DoLoadData() override;

private:
    void SetAllChecks(const std::function<bool(bool Checked)>& NewState);
};
