/*
 * Lets the user pick one date in a small modal dialog, and passes the core's date-text format
 * settings through two free functions. PromptForDate is the usual way in: it creates the form,
 * sets today, shows it and copies the date out on Select. The two toolbar actions only set the
 * modal result, which ends ShowModal and decides whether the caller's date changes.
 */
#include "fm_DatePrompt.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QToolBar>

// The copy lives with the date functions of the core, which parse with it.
const rtl::TFormatSettings& DatePromptFormatSettings() { return fn::DateTextFormatSettings(); }

void CopyProcessFormatSettingsToDatePrompt() { fn::TakeDateTextFormatSettings(); }

TfmDatePrompt::TfmDatePrompt(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmDatePrompt"));
    setWindowTitle(QStringLiteral("Select Date:"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ControlBarLayout()->addWidget(tbMain);
    actSelect = NewSecureAction(this, "actSelect", "&Select", {}, [this] { SetModalResult(ui::ModalResult::mrOk); });
    actCancel = NewSecureAction(this, "actCancel", "&Cancel", {}, [this] { SetModalResult(ui::ModalResult::mrCancel); });
    tbMain->addAction(actSelect);
    tbMain->addAction(actCancel);

    using namespace ui::layout;
    // The label gets the address of dtpDate, not its value, because the picker does not exist yet
    // when the label is described.
    Column{Label{&lblPrompt, nullptr, "Please select date:"}.Buddy(&dtpDate),
           DateEdit{&dtpDate, "dtpDate"}
               .DisplayFormat("yyyy/MM/dd")
               .Range(QDate(1901, 1, 1), QDate(4637, 11, 25))
               .Setup([](QDateTimeEdit& Date) { Date.setCalendarPopup(true); })}
        .AddTo(MainLayout());
}

void TfmDatePrompt::AfterConstruction()
{
    // The base class goes first; the images are then attached to the actions that the constructor
    // made.
    TfmControlBar::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actSelect, QStringLiteral("Select"))(actCancel, QStringLiteral("Cancel"));
}

rtl::TDateTime TfmDatePrompt::GetDate() const { return rtl::FromQDate(dtpDate->date()); }

void TfmDatePrompt::SetDate(rtl::TDateTime Value)
{
    // The time is set to midnight, so only the date part of Value counts.
    dtpDate->setDateTime(QDateTime(rtl::ToQDate(Value), QTime(0, 0)));
}

QString TfmDatePrompt::GetPrompt() const { return lblPrompt->text(); }
void TfmDatePrompt::SetPrompt(const QString& Value) { lblPrompt->setText(Value); }

// ADate is output only: its incoming value is not shown, and after Cancel it is left as it was.
bool TfmDatePrompt::PromptForDate(const QString& Caption, rtl::TDateTime& ADate)
{
    std::unique_ptr<TfmDatePrompt> form(TfmBasic::Create<TfmDatePrompt>());
    form->setWindowTitle(Caption);
    form->SetDate(rtl::FromQDate(QDate::currentDate()));
    if (form->ShowModal() != ui::ModalResult::mrOk)
        return false;
    ADate = form->GetDate();
    return true;
}
