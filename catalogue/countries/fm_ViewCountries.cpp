/*
 * Shows the searchable country list and picker, with the VAT column painted by a delegate of its
 * own. The definition methods tell the base form which data interface, editor, key and columns to
 * use. Painting and CellText both take the VAT text from VatText, so what is drawn and what is
 * reported cannot drift apart.
 */
#include "fm_ViewCountries.h"
#include "fm_Country.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"

#include <QApplication>
#include <QPainter>
#include "platform/ui/ui_ItemViews.h"
#include <QStyledItemDelegate>

namespace {

constexpr int CountriesSecurityID = 24;
// Serves both as the grid column's field name and as the name the delegate looks for, so the
// column and its drawing stay tied together.
const QString VatPercentField = QStringLiteral("vatPercent");
constexpr int VatRightMargin = 2;

// Draws the VAT column itself; every other column the standard way.
class TCountryVatDelegate : public ui::TextCellDelegate {
public:
    explicit TCountryVatDelegate(ui::DataGrid* Grid) : ui::TextCellDelegate(Grid), FGrid(Grid) {}

    bool IsVat(const QModelIndex& Index) const
    {
        // Goes by the field name, not a fixed column number, so the VAT is still found if the
        // columns are put in another order.
        return FGrid->ColumnFieldName(Index.column()).compare(VatPercentField, Qt::CaseInsensitive) == 0;
    }

    static QString VatText(const QModelIndex& Index)
    {
        // The edit role is read to get the value itself, which is then formatted here: 17.5 gives
        // 17.50, and null gives an empty text, not 0.00.
        const QVariant value = Index.data(Qt::EditRole);
        return db::VarIsNull(value) ? QString() : rtl::FormatCurr(QStringLiteral("#,##0.00"), db::VarToCurrency(value));
    }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        if (!IsVat(Index)) {
            ui::TextCellDelegate::paint(Painter, Option, Index);
            return;
        }
        // Works on a copy, as the option passed in is const; initStyleOption fills it with the
        // cell's text, font and state.
        QStyleOptionViewItem cell(Option);
        initStyleOption(&cell, Index);
        const QString text = VatText(Index);
        // With the text removed, the style draws just the background and selection. Left in, the
        // text would appear twice, once from the style and once from drawText below.
        cell.text.clear();
        QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, Painter, cell.widget);
        // The pen and font are changed for this cell, so the painter's state is saved and put back
        // for the cells drawn after it.
        Painter->save();
        const bool selected = cell.state & QStyle::State_Selected;
        Painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->setFont(cell.font);
        // Moving the right edge in by the margin makes right-aligned text end 2 pixels before it:
        // in a cell 100 wide, at 98.
        Painter->drawText(cell.rect.adjusted(0, 0, -VatRightMargin, 0), int(Qt::AlignRight | Qt::AlignVCenter), text);
        Painter->restore();
    }

private:
    ui::DataGrid* FGrid;
};

} // namespace

TfmViewCountries::TfmViewCountries(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewCountries"));
    setWindowTitle(QStringLiteral("View Countries"));
    actEditRec->SetSecurityID(CountriesSecurityID);
    actInsertRec->SetSecurityID(CountriesSecurityID);
    // The delegate serves the whole grid and passes columns other than the VAT to its base class.
    dbgView->setItemDelegate(new TCountryVatDelegate(dbgView));
}

TfmDBSearchableDef TfmViewCountries::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCountries>(), FormDBEditClassOf<TfmCountry>(), QStringLiteral("ID")};
}

TfmDBSearchableSelectDef TfmViewCountries::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewCountries::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 235},
            {QStringLiteral("CurrencyCode"), QStringLiteral("Currency Code"), 90},
            {QStringLiteral("CurrencyDesc"), QStringLiteral("Currency Description"), 143},
            {VatPercentField, QStringLiteral("VAT"), 100}};
}

QString TfmViewCountries::CellText(int Row, const QString& FieldName) const
{
    // A field that is not in the grid gives a negative column and so an empty text.
    const int column = dbgView->ColumnOfField(FieldName);
    if (column < 0 || !dbgView->model())
        return QString();
    const QModelIndex index = dbgView->model()->index(Row, column);
    // The cast also yields null if another delegate has been set; the cell then falls back to its
    // display text.
    if (const auto* vat = dynamic_cast<const TCountryVatDelegate*>(dbgView->itemDelegate()); vat && vat->IsVat(index))
        return TCountryVatDelegate::VatText(index);
    return index.data(Qt::DisplayRole).toString();
}
