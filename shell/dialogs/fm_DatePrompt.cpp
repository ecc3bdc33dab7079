#include "fm_DatePrompt.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

// The copy lives with the date functions of the core, which parse with it.
const rtl::TFormatSettings& DatePromptFormatSettings() { return fn::DateTextFormatSettings(); }

void CopyProcessFormatSettingsToDatePrompt() { fn::TakeDateTextFormatSettings(); }

TfmDatePrompt::TfmDatePrompt(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmDatePrompt"));
    setWindowTitle(QStringLiteral("Select Date:"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    lblPrompt = new QLabel(QStringLiteral("Please select date:"), this);
    dtpDate = new QDateTimeEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setMinimumDate(QDate(1901, 1, 1));
    dtpDate->setMaximumDate(QDate(4637, 11, 25));
    lblPrompt->setBuddy(dtpDate);

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ControlBarLayout()->addWidget(tbMain);
    actSelect = new TSecureAction(QStringLiteral("&Select"), this);
    actSelect->setObjectName(QStringLiteral("actSelect"));
    actSelect->OnExecute = [this](TSecureAction&) { SetModalResult(ui::ModalResult::mrOk); };
    actCancel = new TSecureAction(QStringLiteral("&Cancel"), this);
    actCancel->setObjectName(QStringLiteral("actCancel"));
    actCancel->OnExecute = [this](TSecureAction&) { SetModalResult(ui::ModalResult::mrCancel); };
    tbMain->addAction(actSelect);
    tbMain->addAction(actCancel);

    auto* body = new QVBoxLayout;
    body->addWidget(lblPrompt);
    body->addWidget(dtpDate);
    MainLayout()->addLayout(body);
}

void TfmDatePrompt::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actSelect, QStringLiteral("Select"))(actCancel, QStringLiteral("Cancel"));
}

rtl::TDateTime TfmDatePrompt::GetDate() const { return rtl::FromQDate(dtpDate->date()); }

void TfmDatePrompt::SetDate(rtl::TDateTime Value)
{
    dtpDate->setDateTime(QDateTime(rtl::ToQDate(Value), QTime(0, 0)));
}

QString TfmDatePrompt::GetPrompt() const { return lblPrompt->text(); }
void TfmDatePrompt::SetPrompt(const QString& Value) { lblPrompt->setText(Value); }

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
