/*
 * Collects the choices for a daily usage run and copies them into the report. The constructor only
 * builds controls and connects them; AfterConstruction then requests the lists and sets the
 * starting values. The customer lives in FCustID, with the edit box as its display, while company,
 * office, user and service live in their combo boxes, where index -1 means nothing chosen and is
 * turned into ID -1. SetViewFor keeps the choices consistent with the view, and ApplyTo checks
 * them before it writes anything to the report.
 */
#include "fm_RPTDailyUsage.h"
#include "rpt_DailyUsage.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "parties/pickers/fr_SelectOffice.h"
#include "platform/ui/ui_Modal.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "platform/ui/ui_Boundary.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The account code the form starts at.
constexpr int StartAccountCodeID = 55;

// The button is a child of Parent, which deletes it; callers keep a plain pointer.
QToolButton* ClearButton(QWidget* Parent, const char* Name)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(QStringLiteral("X"));
    return b;
}

// Index -1 is Qt's "no current item", which the ID getters report as -1. A change made in code
// does not emit activated, so clearing the user box does not set off its handler.
void ClearCombo(QComboBox& Combo) { Combo.setCurrentIndex(-1); }

} // namespace

TfmRPTDailyUsage::TfmRPTDailyUsage(QWidget* AOwner) : TfmRPTAccDateRangeService(AOwner)
{
    setObjectName(QStringLiteral("fmRPTDailyUsage"));
    auto* grid = new QGridLayout;
    fraCompany = TfrBasic::Create<TfrSelectCompanyIncludeSelectAll>(this);
    fraCompany->setObjectName(QStringLiteral("fraCompany"));
    fraOffice = TfrBasic::Create<TfrSelectOffice>(this);
    fraOffice->setObjectName(QStringLiteral("fraOffice"));
    btnClearCompany = ClearButton(this, "btnClearCompany");
    btnClearOffice = ClearButton(this, "btnClearOffice");
    lebCustomer = new TkvxLabelEditButtonX(this);
    lebCustomer->setObjectName(QStringLiteral("lebCustomer"));
    lebCustomer->LabelControl().SetCaption(QStringLiteral("Customer:"));
    lebCustomer->ButtonControl().SetCaption(QStringLiteral("..."));
    // Typing is blocked so that the text cannot drift from FCustID; both change together in
    // SetCustID.
    lebCustomer->Edit()->setReadOnly(true);
    btnClearCustomer = ClearButton(this, "btnClearCustomer");
    auto* lblUser = new QLabel(QStringLiteral("User:"), this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    cboUser = new QComboBox(this);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    btnClearUser = ClearButton(this, "btnClearUser");
    grid->addWidget(fraCompany, 1, 0);
    grid->addWidget(btnClearCompany, 1, 1);
    grid->addWidget(fraOffice, 2, 0);
    grid->addWidget(btnClearOffice, 2, 1);
    grid->addWidget(lebCustomer, 3, 0);
    grid->addWidget(btnClearCustomer, 3, 1);
    auto* user = new QHBoxLayout;
    user->addWidget(lblUser);
    user->addWidget(cboUser, 1);
    grid->addLayout(user, 4, 0);
    grid->addWidget(btnClearUser, 4, 1);
    // The rows are appended to the vertical layout that the base form has set up, so they appear
    // after whatever it already holds.
    if (auto* l = qobject_cast<QVBoxLayout*>(layout()))
        l->addLayout(grid);

    lebCustomer->OnButtonClick = [this](QObject*) { SelectCustomer(); };
    ui::Connect(btnClearCustomer, &QToolButton::clicked, this, [this] { SetCustID(-1); });
    ui::Connect(btnClearCompany, &QToolButton::clicked, this, [this] { ClearCombo(*fraCompany->FComboBox); });
    ui::Connect(btnClearOffice, &QToolButton::clicked, this, [this] { ClearCombo(*fraOffice->FComboBox); });
    ui::Connect(btnClearUser, &QToolButton::clicked, this, [this] { ClearCombo(*cboUser); });
    // The activated signal comes from a user's pick only, so SetViewFor can clear this box without
    // calling itself again. qOverload selects the int version of the signal where Qt offers
    // several.
    ui::Connect(cboUser, qOverload<int>(&QComboBox::activated), this, [this](int) { SetViewFor(TOrvoDailyUsageOption::duoUser); });
}

void TfmRPTDailyUsage::AfterConstruction()
{
    TfmRPTAccDateRangeService::AfterConstruction();
    // A database without that billing run starts with none instead of failing to open.
    try {
        // Only the empty data set is handled; any other failure still leaves AfterConstruction as
        // an exception.
        SetAccountID(StartAccountCodeID);
    } catch (const EDataSetIsEmpty&) {
        SetAccountID(-1);
    }
    fraCompany->GetItems();
    fraOffice->GetItems();
    frSelectOutOrInboundService->GetItems();
    // Comes after the GetItems call, so an entry selected while the list was set up does not
    // remain and the form opens with no company.
    ClearCombo(*fraCompany->FComboBox);
    ClearCombo(*cboUser);
    // SetCustID returns early when the value is unchanged, and the field already starts at -1.
    // Putting 0 here first makes the next call go through and write "<all>"; without it the box
    // would stay blank.
    FCustID = 0;
    SetCustID(-1);
}

// The index is tested first so that a cleared box gives -1, whatever ID the list itself still
// regards as selected.
int TfmRPTDailyUsage::GetCompanyID() { return fraCompany->FComboBox->currentIndex() < 0 ? -1 : fraCompany->GetItems()->GetSelectedID(); }

void TfmRPTDailyUsage::SetCompanyID(int Value)
{
    // SelectID needs a second argument for the item; its content is not used here.
    IIdentityDescriptionPtr item;
    fraCompany->GetItems()->SelectID(Value, item);
}

int TfmRPTDailyUsage::GetOfficeID() { return fraOffice->FComboBox->currentIndex() < 0 ? -1 : fraOffice->GetItems()->GetSelectedID(); }

void TfmRPTDailyUsage::SetOfficeID(int Value)
{
    IIdentityDescriptionPtr item;
    fraOffice->GetItems()->SelectID(Value, item);
}

int TfmRPTDailyUsage::GetUserID() const
{
    return cboUser->currentIndex() < 0 ? -1 : cboUser->currentData().toInt();
}

void TfmRPTDailyUsage::SetCustID(int Value)
{
    // Picking the same customer again ends here and saves another load.
    if (Value == FCustID)
        return;
    FCustID = Value;
    if (Value == -1) {
        lebCustomer->Edit()->setText(QStringLiteral("<all>"));
        return;
    }
    // Reached for real IDs only, since -1 has no customer to load. A name of Smith Ltd with number
    // 1001 is displayed as "Smith Ltd (1001)".
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(Value);
    lebCustomer->Edit()->setText(customer->GetAcctName() + QStringLiteral(" (") + customer->GetAcctNo() + QLatin1Char(')'));
}

void TfmRPTDailyUsage::SetViewFor(TOrvoDailyUsageOption Value)
{
    FViewFor = Value;
    // The two branches exclude each other. With duoUser, for instance, the company index becomes
    // -1 and GetCompanyID returns -1, so ApplyTo will then insist on a service or a customer.
    if (Value != TOrvoDailyUsageOption::duoCompany) {
        ClearCombo(*fraCompany->FComboBox);
        return;
    }
    ClearCombo(*frSelectOutOrInboundService->FComboBox);
    ClearCombo(*cboUser);
}

void TfmRPTDailyUsage::SelectCustomer()
{
    // The dialog has no parent and belongs to the unique_ptr, so the selected ID must be read
    // before this method returns. Cancelling leaves the current customer as it was.
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    SetCustID(list->GetSelectedID());
}

void TfmRPTDailyUsage::ApplyTo(TrptDailyUsage& Report)
{
    // The index test is made here because GetServiceID is inherited, whereas GetCompanyID and the
    // other combo getters of this form carry their own.
    const int service = frSelectOutOrInboundService->FComboBox->currentIndex() < 0 ? -1 : GetServiceID();
    // An office or a user alone is not enough: with user 12 chosen and the other three at -1 this
    // throws. It runs ahead of the setters, so a refused run leaves the report unchanged.
    if (GetCompanyID() == -1 && service == -1 && GetCustID() == -1)
        throw EOrvoException(QStringLiteral("Please specify at least one of a company, a service or a customer."));
    Report.SetAccountID(GetAccountID());
    Report.SetOption(GetSelection());
    Report.SetStartDate(GetStartDate());
    Report.SetEndDate(GetEndDate());
    Report.SetServiceID(service);
    Report.SetCompanyID(GetCompanyID());
    Report.SetOfficeID(GetOfficeID());
    Report.SetUserID(GetUserID());
    Report.SetViewFor(GetViewFor());
    Report.SetCustID(GetCustID());
}
