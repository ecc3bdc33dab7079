#pragma once
// The "Renewals" tab of the contract form: the contract's renewals newest
// first with the activation last, adding one renewal at a time, editing a
// renewal or the activation through the renewal dialog, marking the newest
// renewal for deletion, and the completed months of every row. Changes stay
// in the contract's renewal list until the contract form saves.
//
// The contract form hosts it through one entry point:
//   auto* fr = TfrContractTerms::Create<TfrContractTerms>(renewalsPage);
//   fr->SetContract(contract);   // the form, as IOrvoContract
//   fr->ShowRenewals();          // whenever the form gets a renewal list
//   fr->EndDealsheetEdit(true);  // when the form closes
#include "contracts/renewals/un_ContractRenewalItem.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/fr_basic.h"

#include <memory>

class IOrvoContract;
class QMenu;
class TElXTreeManagePopup;
class TSecureAction;
class TContractTermElXTreeItem;

// The row adapter: the renewal's values, each written into its cell as set.
class TContractTermElXTree : public TBaseContractRenewalItem<TContractTermElXTreeItem> {
public:
    explicit TContractTermElXTree(TContractTermElXTreeItem* AOwner);
    void SetCompletedMonths(float Value) override;
    void SetContractTermDescription(const QString& Value) override;
    void SetDealSheetDescription(const QString& Value) override;
    void SetModified(bool Value) override;
    void SetMustDelete(bool Value) override;

protected:
    void CreateDates() override;
};

class TContractTermElXTreeItem : public ui::GridRow {
public:
    static constexpr int ColDescription = 0, ColDate = 1, ColSignedDate = 2, ColSalesDate = 3, ColTerm = 4,
                         ColExpiryDate = 5, ColCompletedMonths = 6, ColDealSheet = 7, ColModified = 8,
                         ColDelete = 9;
    TContractTermElXTreeItem();
    IContractRenewalItemPtr Intf() const { return FIntf; }

private:
    std::shared_ptr<TContractTermElXTree> FIntf;
};

class TfrContractTerms : public TfrBasic {
    Q_OBJECT
public:
    // Kinds of the selected row.
    enum TRenewalKind { rkNone = 0, rkActivation = 1, rkUnsaved = 2, rkSavedUnmodified = 3, rkSavedModified = 4 };
    static constexpr int EditLastRenewalSecurityID = 413;
    static constexpr int DeleteLastRenewalSecurityID = 490;
    static constexpr int EditRenewalSecurityID = 486;

    explicit TfrContractTerms(QWidget* AOwner = nullptr);

    void SetContract(IOrvoContract* Value) { FContract = Value; }
    void ShowRenewals();
    int GetSelectedRenewalType() const;
    static QString RenewalKindName(int Kind);
    void EndDealsheetEdit(bool Cancel);
    void CheckViewPerm() override;
    // Action states from the selection and the rows.
    void UpdateActions();
    // From the server's day; only the grid shows them.
    void RecalcCompletedMonths();

    TContractTermElXTreeItem* Row(int Index) const;
    int RowCount() const;

    ui::GridTreeControl* ElXTreeRenewals = nullptr;
    QMenu* puRenewal = nullptr;
    // The grid's standard commands under the pop-up's last item.
    QAction* miTree = nullptr;
    TElXTreeManagePopup* ElXTreeManagePopup = nullptr;
    TSecureAction* secaAddRenewal = nullptr;
    TSecureAction* secaEditUnsavedLastRenewal = nullptr;
    TSecureAction* secaEditLastRenewal = nullptr;
    TSecureAction* secaDeleteLastRenewal = nullptr;
    TSecureAction* secaEditRenewal = nullptr;

private:
    void AddRenewal();
    void EditRenewal();
    void EditLastRenewal();
    void DeleteLastRenewal();
    void DoubleClicked();
    TContractTermElXTreeItem* SelectableSelectedRow() const;
    static bool MayUse(const TSecureAction* Action);
    bool MayEditRenewal() const;
    void UpdateDeleteColumn();
    void Colour(TContractTermElXTreeItem* Row);

    IOrvoContract* FContract = nullptr;
};
