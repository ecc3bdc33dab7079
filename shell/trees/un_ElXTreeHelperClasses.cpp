/*
 * Gives grid-tree rows their own cell class and shows a nullable date in a cell. A row creates its
 * cells as base cells, which is what lets BaseCellOf cast them back. A base cell can own one extra
 * widget, which it hands to the tree while shown and takes back when hidden. The date object keeps
 * a value and a null flag and rewrites the cell's text after a change; it does not own the cell,
 * which must outlive it.
 */
#include "un_ElXTreeHelperClasses.h"
#include "platform/rtl/Exception.h"
#include <QColor>
#include <QWidget>

TOrvoBaseElXTreeItem::TOrvoBaseElXTreeItem()
{
    SetParentColors(false);
}

std::unique_ptr<ui::GridCell> TOrvoBaseElXTreeItem::CreateCell(int /*Column*/)
{
    return std::make_unique<TElXOrvoBaseElXTreeCell>();
}

TElXOrvoBaseElXTreeCell& TOrvoBaseElXTreeItem::BaseCell(int Index)
{
    return BaseCellOf(Cell(Index));
}

TElXOrvoBaseElXTreeCell& BaseCellOf(ui::GridCell& Cell)
{
    auto* cell = dynamic_cast<TElXOrvoBaseElXTreeCell*>(&Cell);
    if (!cell)
        throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
    return *cell;
}

// ---- TElXOrvoBaseElXTreeCell

TElXOrvoBaseElXTreeCell::TElXOrvoBaseElXTreeCell()
{
    UseOwnStyle();
}

TElXOrvoBaseElXTreeCell::~TElXOrvoBaseElXTreeCell()
{
    // The QPointer is null if the widget has already been destroyed elsewhere, and deleting null
    // does nothing.
    delete FExtraControl.data();
}

void TElXOrvoBaseElXTreeCell::SetEnabled(bool Value)
{
    ui::GridCell::SetEnabled(Value);
    SetBkColor(QColor(0xF0, 0xF0, 0xF0));   // button face
}

bool TElXOrvoBaseElXTreeCell::GetControlEnabled() const
{
    return HasCheckBox() && CheckBoxEnabled();
}

void TElXOrvoBaseElXTreeCell::SetControlEnabled(bool Value)
{
    if (HasCheckBox())
        SetCheckBoxEnabled(Value);
}

void TElXOrvoBaseElXTreeCell::SetExtraControl(QWidget* Value)
{
    // A replaced widget is deleted, also when Value is null. Passing the current widget again must
    // not delete it, as the same pointer is stored just below.
    if (FExtraControl && FExtraControl != Value)
        delete FExtraControl.data();
    FExtraControl = Value;
}

void TElXOrvoBaseElXTreeCell::ShowExtraControl(int MaxHeight)
{
    if (!FExtraControl)
        return;
    ui::GridTreeControl* tree = Row() ? Row()->Tree() : nullptr;
    if (tree && tree->IndexOf(Row(), Column()).isValid()) {
        // Over the cell as the grid's own cell widget, so it follows scrolling and sorting.
        if (MaxHeight > 0)
            FExtraControl->setMaximumHeight(MaxHeight);
        // On a repeated call the widget already sits on the cell and is not set again.
        if (tree->CellWidget(Row(), Column()) != FExtraControl)
            tree->SetCellWidget(Row(), Column(), FExtraControl);
        FExtraControl->show();
        return;
    }
    FExtraControl->show();
}

void TElXOrvoBaseElXTreeCell::HideExtraControl()
{
    if (!FExtraControl)
        return;
    // The tree gives the widget up before it is hidden, and only if it is this one, so another
    // widget on the cell stays.
    if (ui::GridTreeControl* tree = Row() ? Row()->Tree() : nullptr; tree && tree->CellWidget(Row(), Column()) == FExtraControl)
        tree->TakeCellWidget(Row(), Column());
    FExtraControl->hide();
}

// ---- TElXTreeCellNullDateTime

namespace un_ElXTreeHelperClasses {

TElXTreeCellNullDateTime::TElXTreeCellNullDateTime(ui::GridCell* AElXTreeCell, Fmt AFmt)
    : FElXTreeCell(AElXTreeCell), FFmt(AFmt)
{
}

void TElXTreeCellNullDateTime::Assign(const INullDateTimePtr& Source)
{
    if (!Source) {
        // FIsNull starts as true, so assigning null to a new object leaves the cell's text as it
        // was.
        if (!FIsNull) {
            FIsNull = true;
            ShowText();
        }
        return;
    }
    if (FDateTime == Source->GetDateTime() && FIsNull == Source->GetIsNull())
        return;
    // Both fields are set before the single ShowText, so the cell is not written with a new date
    // and the old null flag.
    FDateTime = Source->GetDateTime();
    FIsNull = Source->GetIsNull();
    ShowText();
}

void TElXTreeCellNullDateTime::SetIsNull(bool Value)
{
    if (Value == FIsNull)
        return;
    FIsNull = Value;
    ShowText();
}

void TElXTreeCellNullDateTime::SetDateTime(rtl::TDateTime Value)
{
    // The null flag is left alone here; only Assign and SetIsNull change it.
    if (Value == FDateTime)
        return;
    FDateTime = Value;
    ShowText();
}

void TElXTreeCellNullDateTime::ShowText()
{
    if (!FElXTreeCell)
        return;
    QString text;
    switch (FFmt) {
    case Fmt::full: text = GetAsString(); break;
    case Fmt::dateOnly: text = GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/mm/dd")); break;
    case Fmt::autoCompact: text = GetAsCompactString(); break;
    }
    FElXTreeCell->SetText(text);
}

} // namespace un_ElXTreeHelperClasses
