#pragma once
// What the two "PABXs for a Customer" dialogs share: the entries a customer
// was linked to when loaded become the ticks their master/detail frame
// starts from.
class TfrMasterDetail;
class TOrvoItemList;

// Replaces the frame's initial ticks by the linked entries and initialises it
// again (the detail lists of a previous customer are dropped).
void SetInitialDetailSelection(TfrMasterDetail& Frame, const TOrvoItemList& Linked);
