/*
 * Shows one call day in a dialog and lets the user set its completion, completion date and reason,
 * with the controls serving as the storage for these three. A caller assigns a day into
 * StatItem(); its values go into the controls, then SourceAssigned keeps the source day, fills in
 * the service and applies the locks. That Assign has to come before the dialog is shown, since the
 * constructor sets no locks. After OK the caller assigns StatItem() back, and the getters read the
 * edited values from the controls.
 */
#include "fm_InBoundCDRStatItem.h"
#include "core/session/un_Default.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

// Complete and Reason live in their controls, CompleteDT in the picker; the
// figures are kept and shown; the rest stays in memory.
class TfmInBoundCDRStatItem::TStatItem : public TOrvoInServicesCDRStatItemMemory {
public:
    explicit TStatItem(TfmInBoundCDRStatItem& Form) : FForm(Form) {}

    void Assign(const IOrvoServiceCDRStatBasePtr& Source) override
    {
        // The base copy comes first, so the locks are set after the values are in. A source that
        // is not a day item becomes a null pointer in the cast, which SourceAssigned treats as no
        // day.
        TOrvoInServicesCDRStatItemMemory::Assign(Source);
        FForm.SourceAssigned(std::dynamic_pointer_cast<IOrvoInServicesCDRStatItem>(Source));
    }
    bool GetComplete() const override { return FForm.chkComplete->isChecked(); }
    void SetComplete(bool Value) override
    {
        TOrvoInServicesCDRStatItemMemory::SetComplete(Value);
        FForm.chkComplete->setChecked(Value);
    }
    INullDateTimePtr GetCompleteDT() const override { return FForm.FCompleteDT; }
    void SetCompleteDT(const INullDateTimePtr& Value) override
    {
        // A null pointer and a null date both clear the picker. The value is written into the
        // existing FCompleteDT, which must not be swapped for another object because it is bound
        // to the picker.
        if (Value && !Value->GetIsNull())
            FForm.FCompleteDT->SetDateTime(false, Value->GetDateTime());
        else
            FForm.FCompleteDT->SetIsNull(true);
        FForm.ShowCompleteDTFormat();
    }
    QString GetReason() const override { return FForm.edtReason->text(); }
    void SetReason(const QString& Value) override
    {
        TOrvoInServicesCDRStatItemMemory::SetReason(Value);
        FForm.edtReason->setText(Value);
    }
    void SetCallDate(rtl::TDateTime Value) override
    {
        TOrvoInServicesCDRStatItemMemory::SetCallDate(Value);
        FForm.edtCallDate->setText(rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), Value));
    }
    void SetUsageMinutes(double Value) override
    {
        TOrvoInServicesCDRStatItemMemory::SetUsageMinutes(Value);
        FForm.edtUsageMinutes->setText(rtl::FloatToStr(Value));
    }
    void SetUsagePercentage(double Value) override
    {
        TOrvoInServicesCDRStatItemMemory::SetUsagePercentage(Value);
        FForm.edtUsagePercentage->setText(rtl::FloatToStr(Value));
    }
    void SetRatedPercent(int Value) override
    {
        TOrvoInServicesCDRStatItemMemory::SetRatedPercent(Value);
        FForm.edtRatedPercent->setText(QString::number(Value));
    }

private:
    TfmInBoundCDRStatItem& FForm;
};

TfmInBoundCDRStatItem::TfmInBoundCDRStatItem(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmInBoundCDRStatItem"));
    setWindowTitle(QStringLiteral("CDR Import Stat"));
    using namespace ui::layout;
    Form{{"Inbound Service", Edit{&edtInService, "edtInService"}.ReadOnly().MinWidth(220)},
         {"Call Date: ", Edit{&edtCallDate, "edtCallDate"}.ReadOnly()},
         {Row{Check{&chkComplete, "chkComplete", "Complete?", [this] { CompleteClicked(); }},
              Widget{&dtpCompleteDT, "dtpCompleteDT"},
              ToolButton{&btnClearCompleteDT, "btnClearCompleteDT", "X", [this] { ClearCompleteDT(); }}, Stretch()}},
         {"Reason:", Edit{&edtReason, "edtReason"}.MaxLength(100)},
         {"Usage", Row{Edit{&edtUsagePercentage, "edtUsagePercentage"}.ReadOnly(), "%",
                       Edit{&edtUsageMinutes, "edtUsageMinutes"}.ReadOnly(), "minutes"}},
         {Row{Edit{&edtRatedPercent, "edtRatedPercent"}.ReadOnly(), "% of calls are rated", Stretch()}}}
        .Margins(8)
        .AddTo(MainLayout());
    dtpCompleteDT->SetDisplayFormat(CompleteDTFormat);
    // The wrapper needs the picker that the layout above has created, and the handler connected
    // next reads the wrapper, so this order has to stay.
    FCompleteDT = std::make_shared<TElDTPNullDateTime>(dtpCompleteDT);
    ui::Connect(dtpCompleteDT, &ui::NullDateTimePicker::changed, this, [this] { ShowCompleteDTFormat(); });
    btnClearCompleteDT->setVisible(false);
    ui::Connect(edtReason, &QLineEdit::textChanged, this, [this] { UpdateSave(); });

    actSave->SetSecurityID(secEditCDRStat);
    HidePreview();
    secAllowEditCompleteDate = NewSecureAction(ActionList1, "secAllowEditCompleteData", "Allow changes to complete date", {},
                                               secAllowEditCompleteData);
    secAllowEditCompleteDate->setCheckable(true);
    secAllowEditCompleteDate->OnExecute = [this](TSecureAction&) { AllowEditToggled(); };
    pumMain = new QMenu(this);
    pumMain->setObjectName(QStringLiteral("pumMain"));
    pumMain->addAction(secAllowEditCompleteDate);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumMain->popup(mapToGlobal(At)); });

    FStatItem = std::make_shared<TStatItem>(*this);
    ShowCompleteDTFormat();
    // No text change has been signalled yet, so Save is set by hand: with the reason still empty
    // it starts disabled.
    UpdateSave();
}

TfmInBoundCDRStatItem::~TfmInBoundCDRStatItem() = default;

IOrvoInServicesCDRStatItemPtr TfmInBoundCDRStatItem::StatItem() const { return FStatItem; }

void TfmInBoundCDRStatItem::SourceAssigned(const IOrvoInServicesCDRStatItemPtr& Source)
{
    FSourceDay = Source;
    const IOrvoInServicesCDRStatPtr service = Source ? CDRStatItemService(*Source) : nullptr;
    SetID(service ? service->GetInServiceID() : -1);
    edtInService->setText(service ? service->GetInService() : QString());
    // A newly assigned day starts with the unlock off. ApplyLocks is called directly because
    // unticking an action that is already unticked signals nothing, while the new day may need
    // other locks.
    secAllowEditCompleteDate->setChecked(false);
    ApplyLocks();
}

// The completion follows the box only while the source day was not complete.
void TfmInBoundCDRStatItem::CompleteClicked()
{
    if (FSourceDay && FSourceDay->GetComplete())
        return;
    // The first argument is the null flag, hence the negation: ticking passes false and stores the
    // server's current time, unticking passes true and clears the date.
    FCompleteDT->SetDateTime(!chkComplete->isChecked(), TOrvoDefaults::ServerDateTime());
    ShowCompleteDTFormat();
}

void TfmInBoundCDRStatItem::ClearCompleteDT()
{
    FCompleteDT->SetIsNull(true);
    ShowCompleteDTFormat();
}

void TfmInBoundCDRStatItem::ShowCompleteDTFormat()
{
    dtpCompleteDT->SetDisplayFormat(FCompleteDT->GetIsNull() ? NullDTFormat : CompleteDTFormat);
}

void TfmInBoundCDRStatItem::AllowEditToggled()
{
    ApplyLocks();
}

void TfmInBoundCDRStatItem::ApplyLocks()
{
    const bool allow = secAllowEditCompleteDate->isChecked();
    // Judged by the source day, not by the box, so ticking "Complete?" on an open day does not
    // lock the box against unticking.
    const bool wasComplete = FSourceDay && FSourceDay->GetComplete();
    dtpCompleteDT->setEnabled(allow);
    btnClearCompleteDT->setEnabled(allow);
    btnClearCompleteDT->setVisible(allow);
    // For a day that was complete, with the unlock off, this is false || !true, so box and reason
    // are locked; the unlock turns it true. The date itself needs the unlock even on an open day.
    const bool editable = allow || !wasComplete;
    edtReason->setReadOnly(!editable);
    chkComplete->setEnabled(editable);
}

void TfmInBoundCDRStatItem::UpdateSave()
{
    // A reason of blanks counts as empty and keeps Save disabled.
    actSave->SetEnabled(!edtReason->text().trimmed().isEmpty());
}
