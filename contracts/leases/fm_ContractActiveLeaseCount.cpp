/*
 * Lets the user enter one activation moment and a lease count, and hands them back as an entry the
 * dialog owns. The constructor fills in defaults, and SetContractActiveLeaseCount replaces them
 * with an existing entry. Save checks the input and closes with mrOk without touching the entry;
 * the caller must then call GetContractActiveLeaseCount, which copies the controls into it. A
 * count of -1 stands for "not applicable" between entry and check box.
 */
#include "fm_ContractActiveLeaseCount.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolBar>

TfmContractActiveLeaseCount::TfmContractActiveLeaseCount(QWidget* AOwner)
    : TfmControlBar(AOwner), FPrevActiveDate(CreateNullDateTime())
{
    setObjectName(QStringLiteral("fmContractActiveLeaseCount"));
    setWindowTitle(QStringLiteral("Contract Active Lease Count"));
    actSave = NewSecureAction(this, "actSave", QStringLiteral("&Save"), {}, [this] { Save(); });
    actCancel = NewSecureAction(this, "actCancel", QStringLiteral("&Cancel"), {},
                                [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    ResourceHelper::AddActionImages(ImageList)(actSave, QStringLiteral("Save"))(actCancel, QStringLiteral("Cancel"));

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(actSave);
    tbMain->addSeparator();
    tbMain->addAction(actCancel);
    ControlBarLayout()->addWidget(tbMain);

    using namespace ui::layout;
    Form{{"Active:", Widget{&dtpActive, "dtpActive"}.Setup([](QDateTimeEdit& Picker) {
              Picker.setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
              Picker.setCalendarPopup(true);
          })},
         {"Active Lease Count:", Edit{&edtActiveLeaseCount, "edtActiveLeaseCount"}},
         {Check{&chkNotApplicable, "chkNotApplicable", "Not applicable?"}}}
        .AddTo(MainLayout());
    // Digits only; the clipboard keys stay, and a pasted non-digit is refused.
    edtActiveLeaseCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtActiveLeaseCount));
    edtActiveLeaseCount->setText(QStringLiteral("1"));
    // Fires only when the tick changes, so ShowNotApplicable also sets the enabled state itself.
    ui::Connect(chkNotApplicable, &QCheckBox::toggled, this, [this](bool On) { edtActiveLeaseCount->setEnabled(!On); });
    dtpActive->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

// The pointer is to the dialog's own member, so it is valid only while the dialog lives and the
// caller has to copy the entry before that.
TOrvoContractActiveLeaseCount* TfmContractActiveLeaseCount::GetContractActiveLeaseCount()
{
    FEntry.SetActiveDate(PickedActiveDate());
    FEntry.SetActiveLeaseCount(chkNotApplicable->isChecked() ? -1 : edtActiveLeaseCount->text().toInt());
    return &FEntry;
}

void TfmContractActiveLeaseCount::SetContractActiveLeaseCount(const TOrvoContractActiveLeaseCount& Value)
{
    FEntry.Assign(Value);
    dtpActive->setDateTime(rtl::ToQDateTime(Value.GetActiveDate()));
    // This comes before the count is written, because for -1 it puts "1" in the edit.
    ShowNotApplicable(Value.GetActiveLeaseCount() == -1);
    if (Value.GetActiveLeaseCount() != -1)
        edtActiveLeaseCount->setText(QString::number(Value.GetActiveLeaseCount()));
}

// The text goes back to "1" so that unticking the box leaves a usable number rather than an empty
// edit or -1, which the validator would refuse.
void TfmContractActiveLeaseCount::ShowNotApplicable(bool NotApplicable)
{
    chkNotApplicable->setChecked(NotApplicable);
    edtActiveLeaseCount->setEnabled(!NotApplicable);
    if (NotApplicable)
        edtActiveLeaseCount->setText(QStringLiteral("1"));
}

rtl::TDateTime TfmContractActiveLeaseCount::PickedActiveDate() const
{
    QDateTime picked = dtpActive->dateTime();
    // Drops the milliseconds, which the picker doesn't show: 10:00:00.400 becomes 10:00:00, so
    // comparison and stored value match what the user sees.
    picked.setTime(QTime(picked.time().hour(), picked.time().minute(), picked.time().second()));
    return rtl::FromQDateTime(picked);
}

void TfmContractActiveLeaseCount::Save()
{
    // An equal moment is refused too. After 2024/01/01 00:00:00 the earliest accepted is 00:00:01,
    // which lets the older entry end one second before and still not end before it starts.
    if (!FPrevActiveDate->GetIsNull() && rtl::CompareDateTime(FPrevActiveDate->GetDateTime(), PickedActiveDate()) >= 0)
        throw EOrvoException(QStringLiteral("Activation date must be greater than the previous activation date."));
    // An empty count would not convert after OK; refused here so the list stays as it was.
    if (!chkNotApplicable->isChecked() && edtActiveLeaseCount->text().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("Please enter the active lease count."));
    CloseWithResult(ui::ModalResult::mrOk);
}
