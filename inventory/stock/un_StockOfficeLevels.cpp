/*
 * Copies one office's stock levels between objects and shows them in a grid row, either a Qt tree
 * row or an item of the ui tree control. Each override runs the base version first and then adds
 * its own fields.
 */
#include "un_StockOfficeLevels.h"
#include "platform/ui/ui_TreeControl.h"

#include <QTreeWidgetItem>

void TStockOfficeLevel::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    // A source of another item type passes on only what the base copies; the fields below then
    // keep their old values.
    if (const auto* src = dynamic_cast<const TStockOfficeLevel*>(&Source)) {
        StockID = src->StockID;
        OfficeID = src->OfficeID;
        CompanyID = src->CompanyID;
        HoldLevel = src->HoldLevel;
        ReorderLevel = src->ReorderLevel;
        OfficeDesc = src->OfficeDesc;
        CompanyDesc = src->CompanyDesc;
    }
}

void TStockOfficeLevel::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    Row.setText(0, CompanyDesc);
    Row.setText(1, OfficeDesc);
    Row.setText(2, QString::number(HoldLevel));
    Row.setText(3, QString::number(ReorderLevel));
}

void TStockOfficeLevel::AssignTo(ui::TreeItem& Item) const
{
    TOrvoItem::AssignTo(Item);
    Item.SetText(CompanyDesc);
    Item.SetColumnTexts({OfficeDesc, QString::number(HoldLevel), QString::number(ReorderLevel)});
}
