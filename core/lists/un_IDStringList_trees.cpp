// TOrvoIDStringList onto the tree control and its items.
#include "un_IDStringList.h"
#include "platform/ui/ui_TreeControl.h"

namespace {

// The destructor ends the update even when an exception leaves the scope. A null tree is allowed,
// and then neither call is made.
class TTreeUpdateBracket {
public:
    explicit TTreeUpdateBracket(ui::TreeControl* T) : FT(T) { if (FT) FT->BeginUpdate(); }
    ~TTreeUpdateBracket() { if (FT) FT->EndUpdate(); }
private:
    ui::TreeControl* FT;
};

} // namespace

void TOrvoIDStringList::AssignTo(ui::TreeControl& Dest) const
{
    TTreeUpdateBracket bracket(&Dest);
    Dest.Clear();
    for (int i = 0; i < Count(); ++i) {
        ui::TreeItem* item = Dest.AddItem(nullptr);
        item->SetText(FStringList->Strings(i));
        item->SetData(GetObjectID(i));
    }
}

void TOrvoIDStringList::AssignTo(ui::TreeItem& Dest) const
{
    ui::TreeControl* tree = Dest.Tree();
    TTreeUpdateBracket bracket(tree);
    // ChildCount is read anew each round, so every removal has to take the child out of Dest for
    // the loop to end.
    while (Dest.ChildCount() > 0) {
        ui::TreeItem* child = Dest.Child(Dest.ChildCount() - 1);
        if (tree)
            tree->DeleteItem(child);
        else
            delete child;
    }
    for (int i = 0; i < Count(); ++i) {
        ui::TreeItem* item = tree ? tree->AddItem(&Dest) : new ui::TreeItem;
        // Without a tree the new item has no parent yet, so it is attached here by hand.
        if (!tree)
            Dest.addChild(item);
        item->SetText(FStringList->Strings(i));
        item->SetData(GetObjectID(i));
    }
}
