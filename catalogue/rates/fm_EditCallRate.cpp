/*
 * Shows a rate and an upsell in two edit boxes, which are the only place the values are kept:
 * setters format an amount into text and getters parse it back. The buttons just close the dialog
 * with a result.
 */
#include "fm_EditCallRate.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// Money boxes with "." as the separator, whatever the workstation's locale.
void MoneyBox(QLineEdit& Box)
{
    // The box owns the validator and deletes it. Four decimals match the longest text MoneyText
    // produces: 12.5 shows as "12.50" and 12.3456 in full.
    auto* validator = new QDoubleValidator(-1e12, 1e12, 4, &Box);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    Box.setValidator(validator);
    Box.setAlignment(Qt::AlignRight);
}

// Two decimals at least; the third and fourth only when the value has them,
// so that OK never rounds a rate away.
QString MoneyText(rtl::Currency Value) { return rtl::FormatCurr(QStringLiteral("0.00##"), Value); }

// Blank or unreadable text counts as 0 and raises no error.
rtl::Currency MoneyOf(const QLineEdit& Box) { return rtl::StrToCurrDef(Box.text().trimmed(), rtl::Currency(0)); }

} // namespace

TfmEditCallRate::TfmEditCallRate(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEditCallRate"));
    setWindowTitle(QStringLiteral("Edit Call Rate"));
    using namespace ui::layout;
    Column{Form{{"Rate (c):", Edit{&edtRate, "edtRate"}.Setup(MoneyBox)}, {"Upsell (c):", Edit{&edtUpsell, "edtUpsell"}.Setup(MoneyBox)}},
           Row{Stretch(), Button{&btnOK, "btnOK", QStringLiteral("OK"), [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default(),
               Button{&btnCancel, "btnCancel", QStringLiteral("Cancel"), [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // Starts both boxes at "0.00", so they are not blank if the caller sets nothing.
    SetRate(rtl::Currency(0));
    SetUpsell(rtl::Currency(0));
}

// Reads the box as it stands, also after Cancel, so the caller has to look at the modal result
// before using the value.
rtl::Currency TfmEditCallRate::GetRate() const { return MoneyOf(*edtRate); }
void TfmEditCallRate::SetRate(rtl::Currency Value) { edtRate->setText(MoneyText(Value)); }
rtl::Currency TfmEditCallRate::GetUpsell() const { return MoneyOf(*edtUpsell); }
void TfmEditCallRate::SetUpsell(rtl::Currency Value) { edtUpsell->setText(MoneyText(Value)); }
