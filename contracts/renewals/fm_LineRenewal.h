#pragma once
// "Add Line Renewal": asks for the date a line's renewal runs from. The line
// form adds the date to the line's renewals on OK; the contract renewal
// dialog builds on it.
//
//   std::unique_ptr<TfmLineRenewal> f(TfmBasic::Create<TfmLineRenewal>());
//   f->SetRenewalDate(TOrvoDefaults::ServerDateTime());
//   if (ui::ShowModal(*f) == ui::ModalResult::mrOk) add(f->GetRenewalDate());
#include "platform/rtl/DateTime.h"
#include "shell/base/fm_BasicEdit.h"

class QLabel;
namespace ui { class NullDateTimePicker; }

class TfmLineRenewal : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmLineRenewal(QWidget* AOwner = nullptr);

    rtl::TDateTime GetRenewalDate() const;
    void SetRenewalDate(rtl::TDateTime Value);

    QLabel* lblRenewalDate = nullptr;
    ui::NullDateTimePicker* dtpRenewalDate = nullptr;
};
