#pragma once
// Ticks any number of companies in a grid of the orphaned-calls console's
// companies: enabled ones ticked, "Disconnected?" showing "Yes" for the
// others. The pop-up "Select.." holds "Show active companies only"; while it
// is checked a click hides the ticked items (not the disconnected ones), as
// the hosts rely on, and nothing is hidden after loading although it starts
// checked. The list the host reads takes every ticked item, hidden ones too.
//
//   auto* fr = TfrBasic::Create<TfrSelectCompaniesEx>(this);
//   QString ids = fr->GetCompanyList();      // "3,5,8"; empty when none
#include "shell/trees/fr_OrvoBaseElXTree.h"

class QAction;

class TfrSelectCompaniesEx : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    explicit TfrSelectCompaniesEx(QWidget* AOwner = nullptr);

    QMenu* miSelect = nullptr;
    QAction* miShowActiveCompaniesOnly = nullptr;
    QAction* miToggle = nullptr;
    QAction* miNone = nullptr;

    // The IDs of all ticked items in list order, joined by ",".
    QString GetCompanyList() const;
    // What a click on "Show active companies only" runs after its check changed.
    void ShowActiveCompaniesOnlyClick();

protected:
    void DoLoadData() override;
    void DoAfterConstruction() override;

private:
    void SetAllChecks(const std::function<bool(bool Checked)>& NewState);
};
