#pragma once
// A plain grid-tree row that can implement interfaces while the tree owns it
// (no reference counting: what a row hands out must not outlive it).
#include "core/domain/un_Interfaces.h"
#include "platform/ui/ui_GridTree.h"

class TBaseInterfacedElXTreeItem : public ui::GridRow, public virtual IInterface {
};
