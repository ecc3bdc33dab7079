#pragma once
// Ticks any number of companies in a tree of every company: enabled ones
// ticked, disabled ones in grey. While "Show active companies only" (pop-up
// "Select..", checked at first) is on, the grey ones are hidden, and the
// list the host reads leaves hidden items out.
//
//   auto* fr = TfrBasic::Create<TfrSelectCompanies>(this);
//   QString ids = fr->GetCompanyList();      // "3,5,8"; empty when none
#include "shell/trees/fr_OrvoBaseELTree.h"

class QAction;

class TfrSelectCompanies : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrSelectCompanies(QWidget* AOwner = nullptr);

    QMenu* miSelect = nullptr;
    QAction* miShowActiveCompaniesOnly = nullptr;
    QAction* miAll = nullptr;
    QAction* miToggle = nullptr;
    QAction* miNone = nullptr;

    // The IDs of the items ticked and not hidden, in list order, joined by ",".
    QString GetCompanyList() const;
    // Hides the disabled companies while the option is checked, else shows all.
    void ApplyShowActiveCompaniesOnly();

protected:
    void LoadData() override;
    void DoAfterConstruction() override;

private:
    void SetAllChecks(const std::function<bool(bool Checked)>& NewState);
};
