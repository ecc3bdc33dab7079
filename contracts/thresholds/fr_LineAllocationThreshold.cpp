/*
 * Edits the two notification thresholds of a line allocation, each a row with amount, person,
 * notified date, soft lock and delete mark. The rows sit in FRows, so the numbered accessors and
 * the handlers share code by row index, 0 for the first threshold and 1 for the second. Choosing a
 * person drives which controls of the row are enabled. The customer has to be set before the
 * persons, because setting it refills both lists and clears the choice.
 */
#include "fr_LineAllocationThreshold.h"
#include "core/controls/un_ControlData.h"
#include "core/lists/un_IDStringList.h"
#include "parties/persons/un_CustContacts.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// A null pointer that still has the type QLabel**, for captions no code needs to reach later.
QLabel** NoLabel() { return static_cast<QLabel**>(nullptr); }

// The range must be set, as a QDoubleSpinBox otherwise stops at 99.99. Negative amounts can be
// typed here; refusing them is left to the dialog's check on saving.
void SetupAmount(QDoubleSpinBox& Edit)
{
    Edit.setDecimals(2);
    Edit.setRange(-999999999.99, 999999999.99);
    Edit.setButtonSymbols(QAbstractSpinBox::NoButtons);
    Edit.setAlignment(Qt::AlignRight);
}

} // namespace

TfrLineAllocationThreshold::TfrLineAllocationThreshold(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frLineAllocationThreshold"));
    using namespace ui::layout;
    ui::layout::Grid{{Space(0), Label{NoLabel(), "lblThreshold", "Threshold"}, Label{NoLabel(), "lblPerson", "Person"},
          Label{NoLabel(), "lblNotifiedDate", "Notified Date"}, Label{NoLabel(), "lblSoftLock", "Soft Lock?"},
          Label{NoLabel(), "lblDelete", "Delete?"}},
         {"1:", Widget{&elceThreshold1, "elceThreshold1"}.Setup(SetupAmount), Combo{&elcboPerson1, "elcboPerson1"}.MinWidth(200),
          Edit{&edtModified1, "edtModified1"}.ReadOnly(), Check{&chkSoftLock1, "chkSoftLock1", QString()},
          Check{&chkDelete1, "chkDelete1", QString()}},
         {"2:", Widget{&elceThreshold2, "elceThreshold2"}.Setup(SetupAmount), Combo{&elcboPerson2, "elcboPerson2"}.MinWidth(200),
          Edit{&edtModified2, "edtModified2"}.ReadOnly(), Check{&chkSoftLock2, "chkSoftLock2", QString()},
          Check{&chkDelete2, "chkDelete2", QString()}}}
        .AttachTo(this);
    // Filled only after the layout is attached, since the layout sets the widget pointers through
    // the addresses it was given.
    FRows[0] = {elceThreshold1, elcboPerson1, edtModified1, chkSoftLock1, chkDelete1};
    FRows[1] = {elceThreshold2, elcboPerson2, edtModified2, chkSoftLock2, chkDelete2};
    for (int row = 0; row < 2; ++row) {
        TRow& r = FRows[row];
        // Starts disabled in both rows. PersonChanged enables it again only for row 1, so the
        // first threshold's box stays off for good.
        r.SoftLock->setEnabled(false);
        ui::Connect(r.Person, &QComboBox::currentIndexChanged, this, [this, row] { PersonChanged(row); });
        // Listens to clicked, which setChecked does not emit, so loading a delete mark from code
        // never empties a row.
        ui::Connect(r.Delete, &QCheckBox::clicked, this, [this, row] { DeleteClicked(row); });
        // No signal has fired yet, so the first enabled state is set by hand.
        PersonChanged(row);
    }
}

TfrLineAllocationThreshold::~TfrLineAllocationThreshold() = default;

// Setting the same customer again returns at once and keeps the chosen persons. An ID of 0 or less
// leaves both lists empty.
void TfrLineAllocationThreshold::SetCustID(int Value)
{
    if (Value == FCustID)
        return;
    FCustID = Value;
    TOrvoIDStringList contacts;
    if (Value > 0) {
        TOrvoCustContacts people;
        people.SetActiveOnly(true);
        people.GetCustomerContacts(Value, contacts);
    }
    for (TRow& r : FRows) {
        contacts.AssignTo(*r.Person);
        // A combo box selects its first entry when filled, which would name a person nobody chose.
        r.Person->setCurrentIndex(-1);
    }
}

// Turns the spin box's double into a currency value rounded to cents, so that the dialog compares
// the amounts as shown.
rtl::Currency TfrLineAllocationThreshold::Amount(int Row) const
{
    return rtl::Currency::FromDoubleHalfAway(FRows[Row].Amount->value()).RoundHalfAway(2);
}

void TfrLineAllocationThreshold::SetAmount(int Row, rtl::Currency Value) { FRows[Row].Amount->setValue(Value.ToDouble()); }

// No choice gives -1, which the dialog's check treats as a threshold without a person.
int TfrLineAllocationThreshold::ContactID(int Row) const
{
    const QComboBox& person = *FRows[Row].Person;
    return person.currentIndex() < 0 ? -1 : person.currentData(OrvoIDRole).toInt();
}

// Any value of 0 or less clears the choice. A contact missing from the active ones is looked up by
// name and added to this row's list only.
void TfrLineAllocationThreshold::SetContactID(int Row, int Value)
{
    QComboBox& person = *FRows[Row].Person;
    if (Value <= 0) {
        person.setCurrentIndex(-1);
    } else {
        int index = person.findData(Value, OrvoIDRole);
        if (index < 0) {
            // A contact no longer active still shows on its stored threshold.
            TOrvoCustContacts people;
            person.addItem(people.GetContactName(Value), Value);
            index = person.count() - 1;
        }
        person.setCurrentIndex(index);
    }
    // The combo box signals only when its index really changes, so the second row's controls are
    // brought up to date here in any case.
    if (Row == 1)
        PersonChanged(Row);
}

QString TfrLineAllocationThreshold::ContactText(int Row) const
{
    const QComboBox& person = *FRows[Row].Person;
    return person.currentIndex() < 0 ? QString() : person.currentText();
}

bool TfrLineAllocationThreshold::GetThresholdDelete1() const { return chkDelete1->isChecked(); }
bool TfrLineAllocationThreshold::GetThresholdDelete2() const { return chkDelete2->isChecked(); }
void TfrLineAllocationThreshold::SetThresholdDelete1(bool Value) { chkDelete1->setChecked(Value); }
void TfrLineAllocationThreshold::SetThresholdDelete2(bool Value) { chkDelete2->setChecked(Value); }
bool TfrLineAllocationThreshold::GetSoftLock1() const { return chkSoftLock1->isChecked(); }
bool TfrLineAllocationThreshold::GetSoftLock2() const { return chkSoftLock2->isChecked(); }
void TfrLineAllocationThreshold::SetSoftLock1(bool Value) { chkSoftLock1->setChecked(Value); }
void TfrLineAllocationThreshold::SetSoftLock2(bool Value) { chkSoftLock2->setChecked(Value); }

// Creates the row's date holder on first use, even from a const getter, and returns that same
// holder from then on.
INullDateTimePtr TfrLineAllocationThreshold::LastUpdated(int Row) const
{
    if (!FRows[Row].LastUpdated)
        FRows[Row].LastUpdated = CreateNullDateTime();
    return FRows[Row].LastUpdated;
}

// The value is assigned into the row's own holder, so a holder handed out earlier stays the
// current one. A null date shows as empty text; 5 March 2024, 2:07:09 pm shows as 2024/03/05
// 14:07:09.
void TfrLineAllocationThreshold::SetLastUpdated(int Row, const INullDateTimePtr& Value)
{
    const INullDateTimePtr holder = LastUpdated(Row);
    holder->Assign(Value);
    FRows[Row].Modified->setText(holder->GetIsNull() ? QString()
                                                     : rtl::ToQDateTime(holder->GetDateTime())
                                                           .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

// Only enables or disables; amount and marks keep their values when the person is cleared.
void TfrLineAllocationThreshold::PersonChanged(int Row)
{
    const TRow& r = FRows[Row];
    const bool chosen = r.Person->currentIndex() >= 0;
    r.Amount->setEnabled(chosen);
    r.Delete->setEnabled(chosen);
    // Only the second threshold may soft-lock the line.
    if (Row == 1)
        r.SoftLock->setEnabled(chosen);
}

// A stored threshold (ID above 0) just keeps its tick, which GetThresholdDelete1 or 2 reports to
// the caller. For one never stored, ticking the box clears the row at once and the tick goes too.
void TfrLineAllocationThreshold::DeleteClicked(int Row)
{
    TRow& r = FRows[Row];
    // A threshold never stored has nothing to delete: its row is emptied.
    if (r.ID > 0 || !r.Delete->isChecked())
        return;
    r.ID = -1;
    SetAmount(Row, 0);
    // Clearing the person disables the row's controls through PersonChanged, but the two boxes
    // below can still be unticked from code, and doing so does not call this handler again.
    SetContactID(Row, -1);
    r.SoftLock->setChecked(false);
    r.Delete->setChecked(false);
    SetLastUpdated(Row, CreateNullDateTime());
}
