#pragma once
// "Mass updates assocated poeple / users": chooses a person and the customer
// roles that person takes over on the customers selected in the workbench's
// list. The dialog changes nothing: the caller reads the choices on OK and
// runs the update through the customers front.
//
//   std::unique_ptr<TfmCustMassUpdates> f(TfmBasic::Create<TfmCustMassUpdates>());
//   if (f->ShowModal() == ui::ModalResult::mrOk)
//       TOrvoCustomers().CustMassUpdates(ids, f->GetContactID(), f->ChangeOwner(), ...);
//
// BRM and Sales Admin have no people list of their own: for them the person
// is picked with the users picker, as for Owner.
#include "shell/base/fm_BasicEdit.h"

class QCheckBox;
class TfrPeopleFilter;
class TSecureAction;
namespace ui {
class TreeControl;
}

class TfmCustMassUpdates : public TfmBasicEdit {
    Q_OBJECT
public:
    // The roles: positions in the role list less one, and the tree's items.
    enum TRole { roleOwner, roleServicer, roleOps, roleDebtCollector, roleBRM, roleSalesAdmin };

    explicit TfmCustMassUpdates(QWidget* AOwner = nullptr);
    ~TfmCustMassUpdates() override;

    int GetContactID() const;
    bool ChangeOwner() const { return RoleTicked(roleOwner); }
    bool ChangeServicer() const { return RoleTicked(roleServicer); }
    bool ChangeOps() const { return RoleTicked(roleOps); }
    bool ChangeDebtCollector() const { return RoleTicked(roleDebtCollector); }
    bool ChangeBRM() const { return RoleTicked(roleBRM); }
    bool ChangeSalesAdmin() const { return RoleTicked(roleSalesAdmin); }
    // Each only while its box is shown.
    bool GetCascadeOwnerChanges() const;
    bool GetAllowChangeStockAcctOwner() const;

    // The chosen role's people (the frame's own handling), "Cascade ?" for Owner.
    void RoleChanged();
    // The stock-account box shows only with its permission.
    void CheckViewPerm() override;

    TfrPeopleFilter* frPeopleFilter = nullptr;
    QCheckBox* chkCascade = nullptr;
    QCheckBox* chkAllowChangeStockAcctOwner = nullptr;
    ui::TreeControl* tvRoles = nullptr;
    TSecureAction* secaAllowChangeStockAcctOwner = nullptr;
    TSecureAction* secaUnlockSearchAllButton = nullptr;

private:
    bool RoleTicked(TRole Role) const;
    void UpdateSaveState();
};
