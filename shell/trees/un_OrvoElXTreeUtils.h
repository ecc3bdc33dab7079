#pragma once
// The grid-tree as tab-separated text (for the clipboard), the block of
// selected cells, a child by tag, own colours, and a nullable date in a cell.
#include "core/domain/un_NullDateTime.h"
#include "platform/ui/ui_GridTree.h"

namespace rtl { class TStringList; }

// Rows in tree order (hidden ones left out), visible columns only; a tree that
// shows check boxes on its rows gets "Checked" and "Check Enabled" in front.
void ElXTreeToTabbedLines(ui::GridTreeControl* Tree, rtl::TStringList& Lines, bool IncludeHeaders, bool SelectedOnly);
void CopyElXTreeRowsToClipboard(ui::GridTreeControl* Tree, bool IncludeHeaders, bool SelectedOnly);
// The rectangle of rows and cells that holds every selected cell, unselected
// ones as empty fields; empty without a selected cell.
void ElXTreeSelectedCellsToLines(ui::GridTreeControl* Tree, rtl::TStringList& Lines);
void CopyElXTreeSelectedCellsToClipboard(ui::GridTreeControl* Tree);

ui::GridRow* FindElXTreeChildByTag(ui::GridRow* Item, int Tag);
// Own colours: black text on white.
ui::GridRow* ResetElXTreeItemColors(ui::GridRow* Item);

// Fields joined with a tab, quoted where a blank, a control character or a
// double quote needs it; one empty field is written as "".
QString ElXTreeDelimitedLine(const QStringList& Fields);
// Fields joined with a tab, quoted only for a double quote or a tab.
QString ElXTreeStrictDelimitedLine(const QStringList& Fields);

namespace un_OrvoElXTreeUtils {

// Shows the compact text of the value in the cell (empty when null).
class TElXTreeCellNullDateTime : public TNullDateTime {
public:
    explicit TElXTreeCellNullDateTime(ui::GridCell* ACell) : FCell(ACell) {}
    using TNullDateTime::SetDateTime;
    void Assign(const INullDateTimePtr& Source) override;
    void SetIsNull(bool Value) override;
    void SetDateTime(rtl::TDateTime Value) override;
    ui::GridCell* GetElXTreeCell() const { return FCell; }

private:
    void ShowText();
    ui::GridCell* FCell;
};

} // namespace un_OrvoElXTreeUtils
