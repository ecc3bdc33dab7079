/*
 * Shows one tariff's two supplier discounts as text and turns the text back into amounts on Save.
 * Reading goes through the tariff domain object, while writing goes through a data module that
 * lives only for the call. SetTariffID must come before Save, because the ID it keeps selects the
 * tariff to write.
 */
#include "fm_TariffSupplierDiscounts.h"
#include "dm_TariffsForTariffType.h"
#include "un_Tariffs.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QLineEdit>
#include <QToolBar>

namespace {

// A text that is no number counts as -1, so it fails the range check.
rtl::Currency DiscountOf(const QLineEdit& Box, const QString& Caption)
{
    double value = 0;
    if (!rtl::TryStrToFloat(Box.text(), value))
        value = -1;
    // Rounding comes before the range check, so the check applies to the amount that would be
    // stored. Exactly 0 and 100 pass.
    const rtl::Currency discount = rtl::Currency::FromDoubleHalfAway(value);
    if (discount < rtl::Currency(0) || discount > rtl::Currency(100))
        throw EOrvoException(QStringLiteral("%1 must be between 0.00 and 100.00%").arg(Caption));
    return discount;
}

} // namespace

TfmTariffSupplierDiscounts::TfmTariffSupplierDiscounts(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmTariffSupplierDiscounts"));
    setWindowTitle(QStringLiteral("Tariff Supplier discounts"));
    // Only Save and Cancel.
    for (QAction* action : tbMain->actions()) {
        // Qt returns the actions as a copied list, so removing from the tool bar inside the loop
        // is harmless.
        QWidget* button = tbMain->widgetForAction(action);
        if (button != tbtSave && button != tbtCancel)
            tbMain->removeAction(action);
    }

    using namespace ui::layout;
    Form{{"Calls discount:", Row{Edit{&ledCallsDiscount, "ledCallsDiscount"}, "%"}},
         {"Subs discount:", Row{Edit{&ledSubsDiscount, "ledSubsDiscount"}, "%"}}}
        .AddTo(MainLayout());
}

void TfmTariffSupplierDiscounts::SetTariffID(int Value)
{
    // The ID is kept before the load, so it is already the new one if the load raises.
    FTariffID = Value;
    auto tariff = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariff>();
    tariff->Load(Value);
    ledCallsDiscount->setText(rtl::FormatCurr(QStringLiteral("##0.00"), tariff->GetSupplierCallDiscount()));
    ledSubsDiscount->setText(rtl::FormatCurr(QStringLiteral("##0.00"), tariff->GetSupplierSubsDiscount()));
}

void TfmTariffSupplierDiscounts::Save()
{
    const rtl::Currency calls = DiscountOf(*ledCallsDiscount, QStringLiteral("Calls discount"));
    const rtl::Currency subs = DiscountOf(*ledSubsDiscount, QStringLiteral("Subs discount"));
    TdmTariffsForTariffType dm;
    // Both amounts have the same type, so the compiler would not notice if they were swapped.
    dm.UpdateTariffSupplierDiscounts(FTariffID, subs, calls);
    // Runs last, so an error in the update leaves the form open.
    TfmBasicEdit::Save();
}
