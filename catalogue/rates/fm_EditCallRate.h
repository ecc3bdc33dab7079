#pragma once
// The small dialog of one call-rate row's rate and upsell, in cents, for the
// contract tariff-type dialog; it checks nothing itself.
//
//   std::unique_ptr<TfmEditCallRate> d(TfmBasic::Create<TfmEditCallRate>());
//   d->SetRate(row.Rate); d->SetUpsell(row.Upsell);
//   if (d->ShowModal() == ui::ModalResult::mrOk) { row.Rate = d->GetRate(); row.Upsell = d->GetUpsell(); }
#include "platform/rtl/Currency.h"
#include "shell/base/fm_Basic.h"

class QLineEdit;
class QPushButton;

class TfmEditCallRate : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmEditCallRate(QWidget* AOwner = nullptr);

    rtl::Currency GetRate() const;
    void SetRate(rtl::Currency Value);
    rtl::Currency GetUpsell() const;
    void SetUpsell(rtl::Currency Value);

    QLineEdit* edtRate = nullptr;
    QLineEdit* edtUpsell = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
