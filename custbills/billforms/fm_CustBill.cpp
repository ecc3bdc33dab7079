/*
 * Provides what the bill forms share: the common controls, the service list, the customer's
 * balance and the set-up of money boxes. Derived constructors add their own controls to
 * KindLayout, which sits below the common ones. InitControls, Copy_ and DoDataModeAction first run
 * the base form's step and then the bill's part, and derived forms build on the result in the same
 * way. The service list and the TOrvoBills object are created on first need and kept for the life
 * of the form.
 */
#include "fm_CustBill.h"
#include "un_BillFormRules.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfmCustBill::TfmCustBill(QWidget* AOwner) : TfmBasicDBEditCust(AOwner)
{
    setObjectName(QStringLiteral("fmCustBill"));
    setWindowTitle(QStringLiteral("Bill"));
    // Read once per form, so a later change of the setting does not reach a form that is already
    // open.
    FVatRate = GetOrvoDefaults()->VATPercent();
    // One filter serves the money boxes of the form, and Qt deletes it with its parent. It must
    // exist before a derived constructor calls MakeMoneyEdit.
    FMoneyKeys = new TMoneyKeyFilter(this);

    using namespace ui::layout;
    Column{Form{{Label{&lblTransDate, "lblTransDate", "Transaction Date & Time:"},
                 Widget{&dtpTransDate, "dtpTransDate"}.Hint(QStringLiteral("Date the transaction has occurred")).Setup([](ui::NullDateTimePicker& p) {
                     p.SetDisplayFormat(BillFormTexts::DateFormat);
                     p.SetShowCheckBox(false);
                 })},
                {"Description:", Edit{&edtDescription, "edtDescription"}},
                {"Service:", Combo{&cboService, "cboService"}},
                {"Reference:", Edit{&edtReference, "edtReference"}}}}
        .AddTo(MainLayout());
    FKindLayout = new QVBoxLayout;
    FKindLayout->setContentsMargins(0, 0, 0, 0);
    MainLayout()->addLayout(FKindLayout);
    // DoDataModeAction here leaves this state alone; a derived form enables the date where its
    // kind allows one to be entered.
    dtpTransDate->setEnabled(false);
    // These forms show bills; they do not store them.
    actSave->SetEnabled(false);
}

TfmCustBill::~TfmCustBill() = default;

TOrvoBills& TfmCustBill::Bills()
{
    if (!FBills)
        FBills = std::make_unique<TOrvoBills>();
    return *FBills;
}

rtl::Currency TfmCustBill::OutstandingBalance()
{
    // Without a customer the balance is a default amount and Bills is not asked.
    return GetCustomerID() > 0 ? Bills().GetOutstandingBalance(GetCustomerID()) : rtl::Currency();
}

bool TfmCustBill::IsInserting() { return DataModule()->GetDataMode() == TUpdateKind::ukInsert; }

void TfmCustBill::MakeMoneyEdit(QLineEdit* Edit)
{
    Edit->installEventFilter(FMoneyKeys);
    Edit->setAlignment(Qt::AlignRight);
    fn::SetEditAmount(Edit, rtl::Currency());
}

INullDateTimePtr TfmCustBill::GetDueDate() const
{
    // Created on the first read, even through a const form, so callers never get a null pointer.
    if (!FDueDate)
        FDueDate = std::make_shared<TNullDateTime>();
    return FDueDate;
}

// Assigns into the form's own object instead of replacing the pointer, so a pointer handed out
// earlier still refers to the form's due date.
void TfmCustBill::SetDueDate(const INullDateTimePtr& Value) { GetDueDate()->Assign(Value); }

void TfmCustBill::SetCustID(int Value)
{
    SetCustomerID(Value);
    // Reloading selects the first service again, so the service has to be set after the customer.
    LoadServices();
}

QString TfmCustBill::GetDescription() const { return edtDescription->text(); }
void TfmCustBill::SetDescription(const QString& Value) { edtDescription->setText(Value); }
QString TfmCustBill::GetReference() const { return edtReference->text(); }
void TfmCustBill::SetReference(const QString& Value) { edtReference->setText(Value); }

int TfmCustBill::GetServiceID() const
{
    const int index = cboService->currentIndex();
    // Gives -1 when nothing is selected, no list is loaded or the index lies past its end, such as
    // index 3 in a list of three.
    return index < 0 || !FServiceIDStrList || index >= FServiceIDStrList->Count() ? -1 : FServiceIDStrList->GetObjectID(index);
}

void TfmCustBill::SetServiceID(int Value)
{
    if (!FServiceIDStrList)
        LoadServices();
    cboService->setCurrentIndex(FServiceIDStrList->GetIndexOfID(Value));
}

rtl::TDateTime TfmCustBill::GetTransactionDate() const { return rtl::FromQDateTime(dtpTransDate->DateTime()); }

void TfmCustBill::SetTransactionDateShown(rtl::TDateTime Value) { dtpTransDate->SetDateTime(rtl::ToQDateTime(Value)); }

void TfmCustBill::LoadServices()
{
    if (!FServiceIDStrList)
        FServiceIDStrList = std::make_unique<TOrvoIDStringList>();
    TOrvoServices().GetServices(false, *FServiceIDStrList, true, -1);
    FServiceIDStrList->AssignTo(*cboService);
    cboService->setCurrentIndex(FServiceIDStrList->Count() > 0 ? 0 : -1);
}

void TfmCustBill::InitControls()
{
    TfmBasicDBEditCust::InitControls();
    LoadServices();
}

void TfmCustBill::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEditCust::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoBill*>(&Source)) {
        CopyOrvoBill(*src, *this);
        // The date is put straight into the picker, as this class has a public getter for it but
        // no setter.
        SetTransactionDateShown(src->GetTransactionDate());
    }
}

void TfmCustBill::DoDataModeAction()
{
    TfmBasicDBEditCust::DoDataModeAction();
    // Loads only when the list is missing or empty, because LoadServices would reset the service
    // already chosen.
    if (!FServiceIDStrList || FServiceIDStrList->Count() == 0)
        LoadServices();
    // The cast gives null when there is no entity or it is not a bill, and the date shown then
    // stays.
    if (const auto bill = std::dynamic_pointer_cast<IOrvoBill>(GetEntity()))
        SetTransactionDateShown(bill->GetTransactionDate());
    const bool inserting = IsInserting();
    for (QWidget* w : std::initializer_list<QWidget*>{cboService, edtReference, edtDescription})
        w->setEnabled(inserting);
    // Repeated after the base action, so Save ends up disabled whatever that action did to it.
    actSave->SetEnabled(false);
}
