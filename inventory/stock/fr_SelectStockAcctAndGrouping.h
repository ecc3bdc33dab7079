#pragma once
// The stock accounts open to the current user for a customer's office, each
// with its groupings and a last row "<new entity>" (tag -2) whose text the
// user overwrites with the name of a new grouping. The line allocation form
// shows it when a disconnected line's SIM card goes back to stock.
//
//   frame->Load(custID);            // once per customer
//   frame->ValidateOther();         // a new grouping needs a name
//   int entity = frame->GetEntityID();          // -1 unless a grouping row is chosen
//   int account = frame->GetSelectedStockCustID();
#include "shell/trees/fr_OrvoBaseELTree.h"

class TfrSelectStockAcctAndGrouping : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    static constexpr int NewEntityTag = -2;

    explicit TfrSelectStockAcctAndGrouping(QWidget* AOwner = nullptr);

    // Fills the tree for the customer; nothing when it was loaded for that customer.
    void Load(int CustID);
    // The chosen grouping row's tag (-2 for "<new entity>"), else -1.
    int GetEntityID() const;
    // The chosen grouping row's text, else empty.
    QString GetEntityDescr() const;
    // The account of the chosen grouping row, else -1.
    int GetSelectedStockCustID() const;
    // "Please select a name for the new entity" for a "<new entity>" row left empty.
    void ValidateOther() const;
    int GetLoadedCustID() const { return FLoadedCustID; }

private:
    ui::TreeItem* ChosenGrouping() const;
    void AddNewEntityRow(ui::TreeItem* Account);
    int FLoadedCustID = -1;
};
