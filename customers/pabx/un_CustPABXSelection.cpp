/*
 * Rebuilds the frame's initial ticks as new items holding each linked entry's ID and description,
 * then initialises the frame last, so it starts from them.
 */
#include "un_CustPABXSelection.h"
#include "core/lists/un_ItemList.h"
#include "shell/frames/fr_MasterDetail.h"

void SetInitialDetailSelection(TfrMasterDetail& Frame, const TOrvoItemList& Linked)
{
    TOrvoItemList& initial = Frame.InitialDetailSelected();
    initial.Clear();
    for (const TOrvoItem* linked : Linked) {
        TOrvoItem* item = initial.Add();
        item->SetID(linked->GetID());
        item->SetDescription(linked->GetDescription());
    }
    Frame.Initialise();
}
