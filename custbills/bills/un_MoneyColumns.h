#pragma once
// Money cells of the bill grids: right-aligned, vertically centred,
// "#,##0.00", and (where asked) red when negative.
//
//   ShowMoneyColumns(*grid, {"Amount", "VAT", "Total"}, true);
#include <QStringList>
#include "platform/ui/ui_ItemViews.h"
#include <QStyledItemDelegate>

namespace ui { class DataGrid; }

class TMoneyCellDelegate : public ui::TextCellDelegate {
    Q_OBJECT
public:
    TMoneyCellDelegate(bool RedWhenNegative, QObject* Parent) : ui::TextCellDelegate(Parent), FRedWhenNegative(RedWhenNegative) {}
    QString displayText(const QVariant& Value, const QLocale& Locale) const override;
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;

private:
    bool FRedWhenNegative;
};

// The text of a money cell: the value rounded to four decimals, "#,##0.00".
QString MoneyCellText(const QVariant& Value);
// Sets the delegate on the grid's columns of these fields (after SetDataSet).
void ShowMoneyColumns(ui::DataGrid& Grid, const QStringList& Fields, bool RedWhenNegative);
