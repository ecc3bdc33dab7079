/*
 * Shows one rating-option pair in a combo box and two radio buttons and reads the user's choice
 * back. SetRatingOptions copies a pair into FRatingOptions and then selects the matching controls;
 * GetRatingOptions goes the other way and refreshes that same member from the controls before
 * returning it. Setting the direction rebuilds the list and drops the selection, so it has to come
 * before the pair is set, and Validate belongs before the read.
 */
#include "fr_TariffTypeRatingOptions.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using TRateOption = TOrvoTariffTypeRateOption;

TfrTariffTypeRatingOptions::TfrTariffTypeRatingOptions(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frTariffTypeRatingOptions"));
    using namespace ui::layout;
    Column{Group{&gbxRatingOptions, "gbxRatingOptions", "<Filled in at run-time>",
                 Column{Combo{&cboRateOption, "cboRateOption"},
                        Row{Label{&lblRounding, "lblRounding", "Rounding:"}, Check<QRadioButton>{&rbFRound, "rbFRound", "FRound"}.Checked(),
                            Check<QRadioButton>{&rbRound, "rbRound", "Round"}, Stretch()}}}}
        .Margins(0)
        .AttachTo(this);
    // FIsInbound is still false here, so a new frame starts with the five outbound options.
    FillRateOptions();
}

QString TfrTariffTypeRatingOptions::GetCaption() const { return gbxRatingOptions->title(); }
void TfrTariffTypeRatingOptions::SetCaption(const QString& Value) { gbxRatingOptions->setTitle(Value); }

void TfrTariffTypeRatingOptions::SetIsInbound(bool Value)
{
    FIsInbound = Value;
    FillRateOptions();
}

void TfrTariffTypeRatingOptions::FillRateOptions()
{
    // Inbound rating offers the non-prepaid option, outbound the supplier
    // cost, prepaid and NSB options.
    QList<TRateOption> options{TRateOption::roDontRate};
    if (FIsInbound)
        options << TRateOption::roNonPrepaidOnly;
    else
        options << TRateOption::roUseSupplierCost << TRateOption::roPrepaidOnly << TRateOption::roNSB;
    options << TRateOption::roAll;
    cboRateOption->clear();
    for (TRateOption option : options)
        cboRateOption->addItem(TariffTypeRateOptionText(option), int(option));
    // Qt selects the first item added to an empty combo box. Without this reset a fresh list would
    // show "Don't rate" as if it had been chosen, and Validate would pass.
    cboRateOption->setCurrentIndex(-1);
}

TOrvoTariffTypeRatingOptions& TfrTariffTypeRatingOptions::GetRatingOptions() const
{
    UpdateRatingOptions();
    return FRatingOptions;
}

void TfrTariffTypeRatingOptions::SetRatingOptions(const TOrvoTariffTypeRatingOptions& Value)
{
    FRatingOptions.AssignFrom(Value);
    // The item data is the ordinal, not the stored ID: roAll is looked up as 5, though its ID is
    // 3. On an inbound list findData gives -1 for roPrepaidOnly, which clears the selection.
    cboRateOption->setCurrentIndex(cboRateOption->findData(int(FRatingOptions.GetRateOption())));
    switch (FRatingOptions.GetRoundingType()) {
    case TOrvoTariffTypeRoundingType::rtRound:
        rbRound->setChecked(true);
        return;
    case TOrvoTariffTypeRoundingType::rtFRound:
        rbFRound->setChecked(true);
        return;
    }
    throw EOrvoException(QStringLiteral("TfrTariffTypeRatingOptions.GetRoundingType: Unknown rounding type."));
}

void TfrTariffTypeRatingOptions::UpdateRatingOptions() const
{
    const int index = cboRateOption->currentIndex();
    // No selection is not an error here but becomes roUseSupplierCost, even inbound, where the
    // list lacks it; Validate is what refuses it.
    FRatingOptions.SetRateOption(index < 0 ? TRateOption::roUseSupplierCost : TRateOption(cboRateOption->itemData(index).toInt()));
    if (rbFRound->isChecked())
        FRatingOptions.SetRoundingType(TOrvoTariffTypeRoundingType::rtFRound);
    else if (rbRound->isChecked())
        FRatingOptions.SetRoundingType(TOrvoTariffTypeRoundingType::rtRound);
    else
        throw EOrvoException(QStringLiteral("TfrTariffTypeRatingOptions.UpdateRatingOptions: No rounding type selected."));
}

void TfrTariffTypeRatingOptions::Validate() const
{
    if (cboRateOption->currentIndex() < 0)
        throw EOrvoException(QStringLiteral("\"Rate Option\" must be selected."));
}
