#pragma once
// The editor of one rating-option pair of a tariff type: the rate option
// list (three options inbound, five outbound) and the rounding type.
//
//   auto* fr = TfrBasic::Create<TfrTariffTypeRatingOptions>(parent);
//   fr->SetCaption("Inbound (\"Check\" cost)");
//   fr->SetIsInbound(true);
//   fr->SetRatingOptions(type->GetCHKRatingOptions());
//   fr->Validate();                               // a rate option must be chosen
//   type->SetCHKRatingOptions(fr->GetRatingOptions());
#include "un_TariffTypes.h"
#include "shell/base/fr_basic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class TfrTariffTypeRatingOptions : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrTariffTypeRatingOptions(QWidget* AOwner = nullptr);

    QGroupBox* gbxRatingOptions = nullptr;
    QComboBox* cboRateOption = nullptr;
    QLabel* lblRounding = nullptr;
    QRadioButton* rbFRound = nullptr;
    QRadioButton* rbRound = nullptr;

    QString GetCaption() const;
    void SetCaption(const QString& Value);
    // "CHK" or "CUST"; kept for the caller.
    QString GetRateType() const { return FRateType; }
    void SetRateType(const QString& Value) { FRateType = Value; }
    bool GetIsInbound() const { return FIsInbound; }
    // Rebuilds the rate option list for the direction.
    void SetIsInbound(bool Value);
    // The frame's own pair, first taken from the controls.
    TOrvoTariffTypeRatingOptions& GetRatingOptions() const;
    // Copies the pair in and shows it; a rate option the list lacks selects nothing.
    void SetRatingOptions(const TOrvoTariffTypeRatingOptions& Value);
    // EOrvoException "\"Rate Option\" must be selected." when none is.
    void Validate() const;
    // The controls into the frame's pair.
    void UpdateRatingOptions() const;

private:
    void FillRateOptions();

    QString FRateType;
    bool FIsInbound = false;
    mutable TOrvoTariffTypeRatingOptions FRatingOptions;
};
