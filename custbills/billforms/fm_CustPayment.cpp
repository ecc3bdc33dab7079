/*
 * Builds and runs the payment screen on top of the common bill form. The Amount box is the working
 * value: typing, Pay All and List Invoices all change it and end in CalcNewBalance, which sets it
 * against the Balance box. InitControls loads the payment types before a type can be matched to a
 * button. DoDataModeAction fetches the balance for a new payment, or locks the controls and hides
 * the balance for a stored one.
 */
#include "fm_CustPayment.h"
#include "un_BillFormRules.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "custbills/billpicker/fm_ViewBillTransactionTypes.h"
#include "core/controls/un_RadioGroup.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

TfmCustPayment::TfmCustPayment(QWidget* AOwner) : TfmCustBill(AOwner)
{
    setObjectName(QStringLiteral("fmCustPayment"));
    setWindowTitle(QStringLiteral("Customer Billing Payment"));
    actPayAll = NewSecureAction(ActionList1, "actPayAll", QStringLiteral("&Pay All"), QStringLiteral("Pay entire outstanding balance"),
                                [this] { PayAll(); });
    actListInvoices = NewSecureAction(ActionList1, "actListInvoices", QStringLiteral("&List Invoices"), QStringLiteral("List invoices"),
                                      [this] { ListInvoices(); });
    tbMain->addSeparator();
    tbMain->addAction(actListInvoices);

    rgPaymentTypes = new TRadioGroup(this);
    rgPaymentTypes->setObjectName(QStringLiteral("rgPaymentTypes"));
    rgPaymentTypes->setTitle(QStringLiteral(" Payment type "));
    using namespace ui::layout;
    Column{rgPaymentTypes,
           Panel{&pnlBalance, "pnlBalance",
                 Form{{Label{&lblBalance, "lblBalance", "Balance:"}, Edit{&edtBalance, "edtBalance"}},
                      {Widget{&bvlBalance, "bvlBalance"}.Setup([](QFrame& f) { f.setFrameShape(QFrame::HLine); })},
                      {"Amount:", Row{Edit{&edtLessPayment, "edtLessPayment"}, Button{&btnPayAll, "btnPayAll", QStringLiteral("&Pay All")}}},
                      {Widget{&bvlNewBalance, "bvlNewBalance"}.Setup([](QFrame& f) { f.setFrameShape(QFrame::HLine); })},
                      {Label{&lblNewBalance, "lblNewBalance", "New Balance:"}, Edit{&edtNewBalance, "edtNewBalance"}}}}}
        .AddTo(KindLayout());
    // The button goes through the action instead of calling PayAll itself. QAction::trigger does
    // nothing while the action is disabled, so a click obeys the action's state.
    ui::Connect(btnPayAll, &QPushButton::clicked, actPayAll, &QAction::trigger);
    for (QLineEdit* e : {edtBalance, edtLessPayment, edtNewBalance})
        MakeMoneyEdit(e);
    edtBalance->setReadOnly(true);
    edtNewBalance->setReadOnly(true);
    edtNewBalance->setStyleSheet(QStringLiteral("QLineEdit { color: yellow; background-color: green; }"));
    // Fires on Return or loss of focus, not when code sets the text, so methods that fill the box
    // call CalcNewBalance themselves.
    ui::Connect(edtLessPayment, &QLineEdit::editingFinished, this, [this] { CalcNewBalance(); });
}

TfmBasicDBEditDef TfmCustPayment::GetDefinition() const { return {DataInterfaceClassOf<TOrvoBills>(), IOrvoCustPayment::IID}; }

void TfmCustPayment::InitControls()
{
    TfmCustBill::InitControls();
    TOrvoAccountCodes().GetCustPaymentTypes(FPaymentTypes);
    FPaymentTypes.AssignTo(*rgPaymentTypes);
    // With no types loaded there is no button to choose, so the selection is left alone.
    if (FPaymentTypes.Count() > 0)
        rgPaymentTypes->SetItemIndex(0);
}

// The excluding amount lives in the Amount box, so what the user types is at once the bill's
// value.
rtl::Currency TfmCustPayment::GetAmountExcl() const { return fn::GetEditAmount(edtLessPayment); }
void TfmCustPayment::SetAmountExcl(rtl::Currency Value) { fn::SetEditAmount(edtLessPayment, Value); }

TOrvoCustPaymentType TfmCustPayment::GetPaymentType() const
{
    return IntToCustPaymentType(fn::IDFromRadioGroup(rgPaymentTypes, FPaymentTypes));
}

void TfmCustPayment::SetPaymentType(TOrvoCustPaymentType Value)
{
    fn::SetRadioGroupID(rgPaymentTypes, FPaymentTypes, CustPaymentTypeToInt(Value));
}

void TfmCustPayment::Copy_(const IOrvoPersistentObject& Source)
{
    TfmCustBill::Copy_(Source);
    const auto* src = dynamic_cast<const IOrvoCustPayment*>(&Source);
    // A bill of another kind keeps just what the base copy took over; the type, date and reference
    // below are for payments.
    if (!src) return;
    // A stored code outside the payment types (a debit order, 48) has no
    // button: the bill still opens, with none chosen.
    try {
        SetPaymentType(src->GetPaymentType());
    } catch (const rtl::EConvertError&) {
        // Clearing the choice keeps a button left over from an earlier bill from passing for this
        // one's type.
        rgPaymentTypes->SetItemIndex(-1);
    }
    SetTransactionDate(src->GetTransactionDate());
    SetReference(src->GetReference());
}

void TfmCustPayment::DoDataModeAction()
{
    TfmCustBill::DoDataModeAction();
    if (IsInserting()) {
        // The base constructor disabled the date, and a new payment of whatever type may set it.
        dtpTransDate->setEnabled(true);
        // Has to come before CalcNewBalance at the end, which reads the balance from this box.
        fn::SetEditAmount(edtBalance, OutstandingBalance());
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{cboService, edtDescription, edtLessPayment, rgPaymentTypes, dtpTransDate})
            w->setEnabled(false);
        actUndo->SetEnabled(false);
        // No balance is fetched for a stored payment, so the boxes that would show it are hidden
        // together with Pay All.
        for (QWidget* w : std::initializer_list<QWidget*>{lblBalance, edtBalance, lblNewBalance, edtNewBalance, bvlBalance, bvlNewBalance, btnPayAll})
            w->setVisible(false);
        actListInvoices->SetEnabled(false);
    }
    CalcNewBalance();
}

void TfmCustPayment::CalcNewBalance()
{
    const rtl::Currency amount = fn::GetEditAmount(edtLessPayment);
    // Writes the parsed amount back, so the box shows the number used in the sum and not the text
    // as typed.
    fn::SetEditAmount(edtLessPayment, amount);
    // The amount goes in with its plain sign, as a credit does on the adjustment form, and lowers
    // the balance: 500.00 less a payment of 200.00 shows 300.00.
    fn::SetEditAmount(edtNewBalance, NewBalance(fn::GetEditAmount(edtBalance), amount));
}

void TfmCustPayment::PayAll()
{
    // Takes the balance as shown, not a fresh one from the database. With 500.00 in the Balance
    // box the amount becomes 500.00 and New Balance comes to zero.
    fn::SetEditAmount(edtLessPayment, fn::GetEditAmount(edtBalance));
    CalcNewBalance();
}

void TfmCustPayment::ListInvoices()
{
    std::unique_ptr<TfmViewBillTransactionTypes> picker(TfmBasic::Create<TfmViewBillTransactionTypes>());
    // Customer and transaction type must be set before RefreshData, which loads the list for them.
    picker->FCustID = GetCustomerID();
    picker->FTransType = TOrvoTransPaymentTypes::tltInvoices;
    // An empty list ends in an exception before the dialog opens. It is not caught here, and the
    // form's values are still untouched.
    if (!picker->RefreshData())
        throw ENoInvoices();
    // Cancelling keeps the amount entered so far.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    auto invoice = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustInvoice>();
    // The picker yields just an ID, so the invoice is loaded to get its amounts. The payment's
    // date, service, description and reference stay as entered.
    invoice->Load(picker->FSelectedBillID);
    SetAmountExcl(invoice->GetAmountExcl());
    SetVAT(invoice->GetVAT());
    // Needed because filling the Amount box from code does not raise editingFinished; New Balance
    // would otherwise still show the previous amount's result.
    CalcNewBalance();
}
