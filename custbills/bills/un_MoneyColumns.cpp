/*
 * Turns cell values into money text and paints them through an item delegate. The text and the red
 * colour both start from the same conversion, so they agree on the amount.
 */
#include "un_MoneyColumns.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_DataGrid.h"

#include <QBrush>

namespace {

// Text that does not parse becomes zero; types other than Currency and string go through double.
rtl::Currency MoneyOf(const QVariant& Value)
{
    if (Value.userType() == qMetaTypeId<rtl::Currency>())
        return Value.value<rtl::Currency>();
    if (Value.userType() == QMetaType::QString)
        return rtl::StrToCurrDef(Value.toString(), rtl::Currency());
    return rtl::Currency(Value.toDouble());
}

} // namespace

QString MoneyCellText(const QVariant& Value)
{
    if (!Value.isValid() || Value.isNull())
        return {};
    return rtl::FormatFloat(QStringLiteral("#,##0.00"), MoneyOf(Value).ToExtended());
}

QString TMoneyCellDelegate::displayText(const QVariant& Value, const QLocale&) const { return MoneyCellText(Value); }

void TMoneyCellDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const
{
    QStyledItemDelegate::initStyleOption(Option, Index);
    // Set after the base call, which fills the option from the model and would overwrite the
    // alignment.
    Option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const QVariant value = Index.data(Qt::DisplayRole);
    if (FRedWhenNegative && value.isValid() && MoneyOf(value) < rtl::Currency())
        Option->palette.setBrush(QPalette::Text, QBrush(Qt::red));
}

void ShowMoneyColumns(ui::DataGrid& Grid, const QStringList& Fields, bool RedWhenNegative)
{
    auto* delegate = new TMoneyCellDelegate(RedWhenNegative, &Grid);
    // A field the grid has no column for is skipped.
    for (const QString& field : Fields)
        if (const int column = Grid.ColumnOfField(field); column >= 0)
            Grid.setItemDelegateForColumn(column, delegate);
}
