#pragma once
// The customer-group tree of one office, as the customer services workbench
// embeds it: a root "Groups" whose children are fetched level by level as
// nodes are expanded, each node once per refresh, for the office held at the
// time of expanding.
//
//   frame->SetOnGroupIDChange([&](int ID) { ... });
//   frame->SetOfficeID(officeID);      // a different office refreshes the tree
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <functional>
#include <memory>

class TdmCustGroups;

class TfrViewCustGroups : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    using TGroupIDChangeEvent = std::function<void(int NewID)>;

    explicit TfrViewCustGroups(QWidget* AOwner = nullptr);
    ~TfrViewCustGroups() override;

    int GetOfficeID() const { return FOfficeID; }
    // A value different from the current one is kept and the tree refreshed.
    void SetOfficeID(int Value);
    // The selected node's group; -1 for none and for the root.
    int SelectedCustGroupID() const;
    // No node at all: not refreshed yet.
    bool IsEmpty() const;
    void SetOnGroupIDChange(TGroupIDChangeEvent Value) { FOnGroupIDChange = std::move(Value); }

    // Loads the children of a node still showing its forced expand button.
    void ElTreeItemExpanding(ui::TreeItem* Item);
    TdmCustGroups& Dm();

protected:
    // Empties the tree and shows only the root.
    void LoadData() override;

private:
    int FOfficeID = -1;
    std::unique_ptr<TdmCustGroups> FdmCustGroups;
    TGroupIDChangeEvent FOnGroupIDChange;
};
