/*
 * Builds and runs the adjustment screen on top of the common bill form. The edit boxes themselves
 * hold the amounts: the getters parse them and the setters write them, so there is no second copy
 * to keep in step. InitControls loads the type codes by which a chosen button becomes a type.
 * DoDataModeAction then prepares a new bill or locks a stored one; on a new bill, editing an
 * amount or picking a type leads through Recalculate to ShowNewBalance. A debit rejection also
 * goes through ListDebits, which takes the amounts from a chosen payment.
 */
#include "fm_CustAdjustment.h"
#include "un_BillFormRules.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "custbills/billpicker/fm_ViewBillTransactionTypes.h"
#include "custbills/bills/un_BillAmounts.h"
#include "core/controls/un_RadioGroup.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
} // namespace

TfmCustAdjustment::TfmCustAdjustment(QWidget* AOwner) : TfmCustBill(AOwner)
{
    setObjectName(QStringLiteral("fmCustAdjustment"));
    setWindowTitle(QStringLiteral("Customer Billing Adjustment"));
    actListDebits = NewSecureAction(ActionList1, "actListDebits", QStringLiteral("&List Debits"), QStringLiteral("Display debit listing"),
                                    [this] { ListDebits(); });
    tbMain->addSeparator();
    tbMain->addAction(actListDebits);

    rgAdjustment = new TRadioGroup(this);
    rgAdjustment->setObjectName(QStringLiteral("rgAdjustment"));
    rgAdjustment->setTitle(QStringLiteral(" Adjustment Type "));
    // These captions remain only if InitControls loads no types; otherwise the loaded list is
    // assigned over them. FAdjustmentTypes is still empty here, so they have no codes behind them
    // yet.
    for (const char* item : {"Credit", "Debit", "Debit Rejected"})
        rgAdjustment->Items().Add(QString::fromLatin1(item));
    rgAdjustment->ItemsChanged();
    using namespace ui::layout;
    Column{rgAdjustment,
           Row{Column{"Amount (Ex Vat):", Edit{&edtAmountExcl, "edtAmountExcl"}}, "+", Column{"% VAT", Edit{&edtVatPercent, "edtVatPercent"}},
               "=", Column{"Incl. VAT:", Edit{&edtAmountIncl, "edtAmountIncl"}}},
           Form{{Label{&lblBalance, "lblBalance", "Balance:"}, Edit{&edtBalance, "edtBalance"}},
                {Widget{&bvlBalance, "bvlBalance"}.Setup([](QFrame& f) { f.setFrameShape(QFrame::HLine); })},
                {Label{&lblNewBalance, "lblNewBalance", "New Balance:"}, Edit{&edtNewBalance, "edtNewBalance"}},
                {Widget{&bvlNewBalance, "bvlNewBalance"}.Setup([](QFrame& f) { f.setFrameShape(QFrame::HLine); })}}}
        .AddTo(KindLayout());
    for (QLineEdit* e : {edtAmountExcl, edtVatPercent, edtAmountIncl, edtBalance, edtNewBalance})
        MakeMoneyEdit(e);
    edtBalance->setReadOnly(true);
    edtNewBalance->setReadOnly(true);
    // Qt emits editingFinished on Return or loss of focus, not when code sets the text, so the
    // values Recalculate writes back do not start it again. Changing the percentage keeps the
    // excluding amount and moves the including one.
    ui::Connect(edtAmountExcl, &QLineEdit::editingFinished, this, [this] { Recalculate(false); });
    ui::Connect(edtVatPercent, &QLineEdit::editingFinished, this, [this] { Recalculate(false); });
    ui::Connect(edtAmountIncl, &QLineEdit::editingFinished, this, [this] { Recalculate(true); });
    ui::Connect(rgAdjustment->ButtonGroup(), &QButtonGroup::buttonClicked, this, [this](QAbstractButton*) { AdjustmentTypeClick(); });
}

TfmBasicDBEditDef TfmCustAdjustment::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoBills>(), IOrvoCustAdjustment::IID};
}

void TfmCustAdjustment::InitControls()
{
    TfmCustBill::InitControls();
    // The list ties the buttons to their type codes, and reading or setting the type goes through
    // it, so it must be filled before either is done.
    TOrvoAccountCodes().GetCustAdjustmentTypes(FAdjustmentTypes);
    if (FAdjustmentTypes.Count() > 0)
        FAdjustmentTypes.AssignTo(*rgAdjustment);
    rgAdjustment->SetItemIndex(0);
    // Room for the buttons in three columns.
    rgAdjustment->setMinimumHeight(17 * (rgAdjustment->Items().Count() / 2 + 1) + 20);
}

rtl::Currency TfmCustAdjustment::GetAmountExcl() const { return fn::GetEditAmount(edtAmountExcl); }
void TfmCustAdjustment::SetAmountExcl(rtl::Currency Value) { fn::SetEditAmount(edtAmountExcl, Value); }
rtl::Currency TfmCustAdjustment::GetAmountIncl() const { return fn::GetEditAmount(edtAmountIncl); }
// VAT is kept as the gap between the two amounts: with 100.00 excluding, a VAT of 15.00 writes
// 115.00 as the including amount. The excluding amount must be set first, and changing it alone
// later changes what GetVAT returns.
void TfmCustAdjustment::SetVAT(rtl::Currency Value) { fn::SetEditAmount(edtAmountIncl, GetAmountExcl() + Value); }
rtl::Currency TfmCustAdjustment::GetVatPercent() const { return fn::GetEditAmount(edtVatPercent); }

TOrvoCustAdjustmentType TfmCustAdjustment::GetAdjustmentType() const
{
    return IntToCustAdjustmentType(fn::IDFromRadioGroup(rgAdjustment, FAdjustmentTypes));
}

void TfmCustAdjustment::SetAdjustmentType(TOrvoCustAdjustmentType Value)
{
    fn::SetRadioGroupID(rgAdjustment, FAdjustmentTypes, CustAdjustmentTypeToInt(Value));
}

void TfmCustAdjustment::Copy_(const IOrvoPersistentObject& Source)
{
    TfmCustBill::Copy_(Source);
    // A source that is not an adjustment gets just the base copy.
    if (const auto* src = dynamic_cast<const IOrvoCustAdjustment*>(&Source)) {
        CopyOrvoCustAdjustment(*src, *this);
        // The copy leaves the reference out; the form still shows it.
        SetReference(src->GetReference());
    }
}

void TfmCustAdjustment::DoDataModeAction()
{
    TfmCustBill::DoDataModeAction();
    const bool inserting = IsInserting();
    if (!inserting)
        actListDebits->SetEnabled(false);
    if (inserting) {
        fn::SetEditAmount(edtVatPercent, rtl::Currency());
        // The balance has to be in its box before AdjustmentTypeClick runs, because that call
        // reaches ShowNewBalance, which reads it from there.
        fn::SetEditAmount(edtBalance, OutstandingBalance());
        AdjustmentTypeClick();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{cboService, edtDescription, rgAdjustment, edtAmountExcl, edtVatPercent, edtAmountIncl})
            w->setEnabled(false);
        actUndo->SetEnabled(false);
        // The Balance box is filled for a new bill only, so a stored one hides these rows.
        for (QWidget* w : std::initializer_list<QWidget*>{lblBalance, edtBalance, lblNewBalance, edtNewBalance, bvlBalance, bvlNewBalance})
            w->setVisible(false);
        // The percentage is worked back from the two amounts: 100.00 and 115.00 stand for 15
        // percent.
        fn::SetEditAmount(edtVatPercent, AdjustmentPercent(GetAmountExcl(), GetAmountIncl(), GetVatRate()));
    }
    Recalculate(true);
}

void TfmCustAdjustment::Recalculate(bool FromIncl)
{
    // An ID other than -1 marks a stored bill. Its amounts must stay as they were loaded;
    // reworking them from a rounded percentage could shift them by a cent.
    if (GetID() != -1)
        return;
    // At 15 percent, 100.00 excluding gives 115.00 including, and 115.00 including gives 100.00
    // excluding.
    const TAdjustmentAmounts amounts =
        FromIncl ? AdjustmentFromIncl(GetAmountIncl(), GetVatPercent()) : AdjustmentFromExcl(GetAmountExcl(), GetVatPercent());
    fn::SetEditAmount(edtVatPercent, GetVatPercent());
    fn::SetEditAmount(edtAmountExcl, amounts.Excl);
    fn::SetEditAmount(edtAmountIncl, amounts.Incl);
    ShowNewBalance();
}

void TfmCustAdjustment::ShowNewBalance()
{
    // A credit lowers what the customer owes; a debit or a rejection raises it.
    const int code = fn::IDFromRadioGroup(rgAdjustment, FAdjustmentTypes);
    const rtl::Currency incl = GetAmountIncl();
    // Any code other than the credit one takes the negative sign, so debits and rejections share a
    // path. With a balance of 500.00 and 115.00 including, a credit shows 385.00 and a debit
    // 615.00.
    const bool credit = code == CustAdjustmentTypeToInt(TOrvoCustAdjustmentType::Credit);
    fn::SetEditAmount(edtNewBalance, NewBalance(fn::GetEditAmount(edtBalance), credit ? incl : -incl));
}

void TfmCustAdjustment::AdjustmentTypeClick()
{
    if (!IsInserting())
        return;
    const bool rejection = fn::IDFromRadioGroup(rgAdjustment, FAdjustmentTypes) == CustAdjustmentTypeToInt(TOrvoCustAdjustmentType::RD);
    actListDebits->SetEnabled(rejection);
    dtpTransDate->setEnabled(rejection);
    // Done before the debits are listed, so that New Balance already follows the new type even if
    // the user cancels the picker.
    Recalculate(true);
    if (!rejection) {
        // An earlier rejection may have locked these boxes in ListDebits, so the other types
        // unlock them again.
        for (QLineEdit* e : {edtAmountExcl, edtVatPercent, edtAmountIncl})
            e->setEnabled(true);
        return;
    }
    try {
        ListDebits();
    } catch (const ENoDebitRejections&) {
        // Steps back to the button before the rejection, for example from index 2 to 1, and turns
        // off the action and date enabled above. The exception is passed on so that the caller
        // still learns there was nothing to reject.
        rgAdjustment->SetItemIndex(rgAdjustment->ItemIndex() - 1);
        actListDebits->SetEnabled(false);
        dtpTransDate->setEnabled(false);
        setFocus();
        throw;
    }
}

// Also runs straight from the toolbar action. The type is stepped back only when the call comes
// through AdjustmentTypeClick, which catches the exception.
void TfmCustAdjustment::ListDebits()
{
    std::unique_ptr<TfmViewBillTransactionTypes> picker(TfmBasic::Create<TfmViewBillTransactionTypes>());
    picker->FCustID = GetCustomerID();
    picker->FTransType = TOrvoTransPaymentTypes::tltDirectDebits;
    if (!picker->RefreshData())
        throw ENoDebitRejections();
    // Cancelling leaves the amounts and the chosen type as they are.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    auto debit = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustPayment>();
    debit->Load(picker->FSelectedBillID);
    // The sign is dropped, so a debit held as -115.00 appears as 115.00; ShowNewBalance decides
    // the direction from the type.
    const rtl::Currency excl = Abs(debit->GetAmountExcl());
    const rtl::Currency incl = Abs(debit->GetAmountIncl());
    SetAmountExcl(excl);
    fn::SetEditAmount(edtAmountIncl, incl);
    fn::SetEditAmount(edtVatPercent, Abs(AdjustmentPercent(excl, incl, GetVatRate())));
    for (QLineEdit* e : {edtAmountExcl, edtVatPercent, edtAmountIncl})
        e->setEnabled(false);
    // Recalculate is not used here, since it would rework the debit's own amounts from the rounded
    // percentage.
    ShowNewBalance();
}
