#include "fr_RPTProperties.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "reporting/params/fm_RPTParams.h"
#include "core/session/un_Default.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "customers/front/un_OrvoCustomers.h"
#include "parties/custgroups/un_CustGroups.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TfrRPTAccDateRange::TfrRPTAccDateRange(QWidget* AOwner) : TfrRPTProperties(AOwner)
{
    setObjectName(QStringLiteral("frRPTAccDateRange"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    rbAccountCode = new QRadioButton(QStringLiteral("A/c Code"), this);
    rbAccountCode->setObjectName(QStringLiteral("rbAccountCode"));
    rbAccountCode->setChecked(true);
    rbDate = new QRadioButton(QStringLiteral("Date"), this);
    rbDate->setObjectName(QStringLiteral("rbDate"));
    lebAccountCode = new TkvxLabelEditButtonXID(this);
    lebAccountCode->setObjectName(QStringLiteral("lebAccountCode"));
    lebAccountCode->LabelControl().SetCaption(QString());
    lebAccountCode->ButtonControl().SetCaption(QStringLiteral("..."));
    dtpFrom = new ui::NullDateTimePicker(this);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = new ui::NullDateTimePicker(this);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (ui::NullDateTimePicker* p : {dtpFrom, dtpTo}) {
        p->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        p->SetShowCheckBox(false);
        p->SetMinimumDateTime(QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
        p->SetMaximumDateTime(QDateTime(QDate(4637, 11, 25), QTime(0, 0)));
        p->setEnabled(false);
        connect(p, &ui::NullDateTimePicker::changed, this, [this] { Fire(OnDateRangeChange); });
    }
    grid->addWidget(rbAccountCode, 0, 0);
    grid->addWidget(lebAccountCode, 0, 1, 1, 4);
    grid->addWidget(rbDate, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("From:"), this), 1, 1);
    grid->addWidget(dtpFrom, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 3);
    grid->addWidget(dtpTo, 1, 4);
    grid->setColumnStretch(5, 1);
    actSelectAccountCode = TfmBasic::NewSecureAction(this, "actSelectAccountCode", QStringLiteral("..."), QString(),
                                                     [this] { SelectAccountCode(); });
    lebAccountCode->OnButtonClick = [this](QObject*) { actSelectAccountCode->Execute(); };
    connect(rbAccountCode, &QRadioButton::clicked, this, [this] { OptionClick(rbAccountCode); });
    connect(rbDate, &QRadioButton::clicked, this, [this] { OptionClick(rbDate); });

    SetAccountCodeID(GetOrvoDefaults()->DefaultClosedOffAccountCodeID());
    SetToServerMonth(*dtpFrom, *dtpTo);
}

TfrRPTAccDateRange::~TfrRPTAccDateRange() = default;

int TfrRPTAccDateRange::GetAccountCodeID() const
{
    return rbDate->isChecked() ? -1 : lebAccountCode->GetID();
}

void TfrRPTAccDateRange::SetAccountCodeID(int Value)
{
    if (Value != lebAccountCode->GetID()) {
        lebAccountCode->SetID(Value);
        if (Value == -1) {
            lebAccountCode->Edit()->clear();
        } else {
            lebAccountCode->Edit()->setText(AccountCodeDescription(Value));
        }
    }
    Fire(OnAccountCodeChange);
}

INullDateTimePtr TfrRPTAccDateRange::GetFrom()
{
    if (!FFrom)
        FFrom = std::make_shared<TElDTPNullDateTime>(dtpFrom);
    return FFrom;
}

INullDateTimePtr TfrRPTAccDateRange::GetTo()
{
    if (!FTo)
        FTo = std::make_shared<TElDTPNullDateTime>(dtpTo);
    return FTo;
}

bool TfrRPTAccDateRange::GetOption() const
{
    return rbDate->isChecked();
}

void TfrRPTAccDateRange::SetOption(bool Value)
{
    if (Value == GetOption())
        return;
    (Value ? rbDate : rbAccountCode)->setChecked(true);
    Fire(OnOptionChange);
}

void TfrRPTAccDateRange::OptionClick(QRadioButton* Clicked)
{
    const bool byAccount = Clicked == rbAccountCode;
    rbAccountCode->setChecked(byAccount);
    rbDate->setChecked(!byAccount);
    lebAccountCode->setEnabled(byAccount);
    dtpFrom->setEnabled(!byAccount);
    dtpTo->setEnabled(!byAccount);
    Fire(OnOptionChange);
}

void TfrRPTAccDateRange::SelectAccountCode()
{
    std::unique_ptr<TfmViewAccountCodes> list(TfmBasic::Create<TfmViewAccountCodes>());
    if (ui::ShowModal(*list) == ui::ModalResult::mrOk)
        SetAccountCodeID(list->GetSelectedID());
}

// ---- with a service

TfrRPTAccDateRangeService::TfrRPTAccDateRangeService(QWidget* AOwner) : TfrRPTAccDateRange(AOwner)
{
    setObjectName(QStringLiteral("frRPTAccDateRangeService"));
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* lblService = new QLabel(QStringLiteral("Service:"), this);
    lblService->setObjectName(QStringLiteral("lblService"));
    cboService = new QComboBox(this);
    cboService->setObjectName(QStringLiteral("cboService"));
    grid->addWidget(lblService, 2, 0);
    grid->addWidget(cboService, 2, 1, 1, 4);
}

TfrRPTAccDateRangeService::~TfrRPTAccDateRangeService() = default;

TOrvoIDStringList& TfrRPTAccDateRangeService::Services() const
{
    if (!FServices)
        FServices = std::make_unique<TOrvoIDStringList>();
    return *FServices;
}

void TfrRPTAccDateRangeService::SetCustID(int Value)
{
    if (Value == FCustID)
        return;
    FCustID = Value;
    LoadServices();
}

void TfrRPTAccDateRangeService::SetCustGroupID(int Value)
{
    if (Value == FCustGroupID)
        return;
    FCustGroupID = Value;
    LoadServices();
}

void TfrRPTAccDateRangeService::LoadServices()
{
    Services().Clear();
    if (FCustID != -1)
        TOrvoCustomers().GetCustServices(FCustID, Services());
    else if (FCustGroupID != -1)
        TOrvoCustGroups().GetServicesForCustGroup(FCustGroupID, Services());
    Services().AssignTo(*cboService);
    if (Services().Count() == 1)
        cboService->setCurrentIndex(0);
}

int TfrRPTAccDateRangeService::GetServiceID() const
{
    return fn::IDFromComboBox(cboService, Services());
}

void TfrRPTAccDateRangeService::SetServiceID(int Value)
{
    fn::SetComboBoxID(cboService, Services(), Value);
}

QString TfrRPTAccDateRangeService::GetServiceDescription() const
{
    return cboService->currentText();
}

// ---- with archived calls

TfrRPTAccDateRangeServiceArchived::TfrRPTAccDateRangeServiceArchived(QWidget* AOwner) : TfrRPTAccDateRangeService(AOwner)
{
    setObjectName(QStringLiteral("frRPTAccDateRangeServiceArchived"));
    chkIncludeArchived = new QCheckBox(QStringLiteral("Include Archived?"), this);
    chkIncludeArchived->setObjectName(QStringLiteral("chkIncludeArchived"));
    static_cast<QGridLayout*>(layout())->addWidget(chkIncludeArchived, 3, 1, 1, 4);
    secaIncludeArchived = TfmBasic::NewSecureAction(this, "secaIncludeArchived", QStringLiteral("Include Archived?"), QString(), 325);
    connect(secaIncludeArchived, &QAction::enabledChanged, chkIncludeArchived, &QCheckBox::setEnabled);
    chkIncludeArchived->setEnabled(secaIncludeArchived->isEnabled());
}

bool TfrRPTAccDateRangeServiceArchived::GetIncludeArchived() const { return chkIncludeArchived->isChecked(); }
void TfrRPTAccDateRangeServiceArchived::SetIncludeArchived(bool Value) { chkIncludeArchived->setChecked(Value); }
