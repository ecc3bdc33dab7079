#pragma once
// Base row and cell of every grid-tree frame, and a nullable date shown in a
// cell in one of three formats.
#include "core/domain/un_NullDateTime.h"
#include "platform/ui/ui_GridTree.h"
#include <QPointer>

class TElXOrvoBaseElXTreeCell;

// Rows can implement interfaces while the tree owns them: an interface got
// from a row (dynamic_cast) must not outlive the row.
class TOrvoBaseElXTreeItem : public ui::GridRow, public virtual IInterface {
public:
    TOrvoBaseElXTreeItem();
    // Recalculates the row's values (quote and charge rows).
    virtual void CalculateItem() {}
    // Enables or disables the row's cells from the row's state.
    virtual void UpdateCellsEnabled() {}
    virtual QString GetCellText(int Index) const { return CellText(Index); }
    virtual void SetCellText(int Index, const QString& Text) { Cell(Index).SetText(Text); }
    TElXOrvoBaseElXTreeCell& BaseCell(int Index);

protected:
    std::unique_ptr<ui::GridCell> CreateCell(int Column) override;
};
// Makes rows of a grid-tree's row class.
using TOrvoBaseElXTreeItemClass = std::function<std::unique_ptr<ui::GridRow>()>;
template <class T> TOrvoBaseElXTreeItemClass ElXTreeItemClassOf()
{
    return [] { return std::unique_ptr<ui::GridRow>(std::make_unique<T>()); };
}

class TElXOrvoBaseElXTreeCell : public ui::GridCell {
public:
    TElXOrvoBaseElXTreeCell();
    ~TElXOrvoBaseElXTreeCell() override;

    // Copying a cell down the selection writes only into enabled cells.
    // Setting it greys the cell's background (whatever the value).
    bool GetEnabled() const { return Enabled(); }
    void SetEnabled(bool Value);   // also the grid cell's own enabled state
    // The in-cell check box or button (a cell that has one).
    bool GetControlEnabled() const;
    void SetControlEnabled(bool Value);
    // A widget shown over the cell, owned by the cell.
    QWidget* GetExtraControl() const { return FExtraControl; }
    void SetExtraControl(QWidget* Value);
    // Places the extra control on the cell's rectangle (a negative height
    // becomes MaxHeight) and shows it.
    void ShowExtraControl(int MaxHeight);
    void HideExtraControl();

private:
    QPointer<QWidget> FExtraControl;
};

// The cell's own subclass of the grid-tree cell, for checked casts.
TElXOrvoBaseElXTreeCell& BaseCellOf(ui::GridCell& Cell);   // rtl::EInvalidCast otherwise

namespace un_ElXTreeHelperClasses {

class TElXTreeCellNullDateTime : public TBaseNullDateTime {
public:
    enum class Fmt { full, dateOnly, autoCompact };
    TElXTreeCellNullDateTime(ui::GridCell* AElXTreeCell, Fmt AFmt);
    using TBaseNullDateTime::SetDateTime;
    void Assign(const INullDateTimePtr& Source) override;
    bool GetIsNull() const override { return FIsNull; }
    void SetIsNull(bool Value) override;
    rtl::TDateTime GetDateTime() const override { return FDateTime; }
    void SetDateTime(rtl::TDateTime Value) override;
    ui::GridCell* GetElXTreeCell() const { return FElXTreeCell; }

private:
    void ShowText();
    ui::GridCell* FElXTreeCell;
    bool FIsNull = true;
    rtl::TDateTime FDateTime = 0.0;
    Fmt FFmt;
};

} // namespace un_ElXTreeHelperClasses
