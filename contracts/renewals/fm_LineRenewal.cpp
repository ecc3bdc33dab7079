/*
 * Shows a one-field form whose date picker is the only store of the renewal date; the getter and
 * setter just convert between the picker's QDateTime and rtl::TDateTime.
 */
#include "fm_LineRenewal.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"

#include <QLabel>

TfmLineRenewal::TfmLineRenewal(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmLineRenewal"));
    setWindowTitle(QStringLiteral("Add Line Renewal"));
    using namespace ui::layout;
    // Form fills lblRenewalDate and dtpRenewalDate through the addresses given here; both are null
    // until then, and the two accessors use the picker unchecked.
    Form{{Label{&lblRenewalDate, "lblRenewalDate", "Renewal Date:"},
          Widget{&dtpRenewalDate, "dtpRenewalDate"}.Setup([](ui::NullDateTimePicker& Picker) {
              Picker.SetShowCheckBox(false);
              Picker.SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
              Picker.setToolTip(QStringLiteral("Activation date of line"));
          })}}
        .AddTo(MainLayout());
}

rtl::TDateTime TfmLineRenewal::GetRenewalDate() const { return rtl::FromQDateTime(dtpRenewalDate->DateTime()); }

void TfmLineRenewal::SetRenewalDate(rtl::TDateTime Value) { dtpRenewalDate->SetDateTime(rtl::ToQDateTime(Value)); }
