// The payment and adjustment forms, the bill transaction picker and the
// workbench's Bills tab over a fresh database, with the dialogs answered.
#include "BillsFixture.h"
#include "custbills/billforms/fm_CustAdjustment.h"
#include "custbills/billforms/fm_CustPayment.h"
#include "custbills/billforms/un_BillFormRules.h"
#include "custbills/billpicker/fm_ViewBillTransactionTypes.h"
#include "custbills/billstab/fr_CustBills.h"
#include "billing/accountcodes/fr_SelectAccountCode.h"
#include "core/controls/un_RadioGroup.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives customer 40 two bills in the current run, whose signed totals make the 135.00 the balance
// boxes start from: 217.39 + 32.61 = 250.00 for the invoice and -100 - 15 = -115.00 for the debit
// order.
class BillFormsTest : public BillsTest {
protected:
    void SetUp() override
    {
        BillsTest::SetUp();
        // An invoice of 250.00 owed, and a debit order of 115.00 paid.
        Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, Description, Reference, TransactionDate) values "
             "(1, 40, 56, 5, 2, 217.39, 32.61, 'June invoice', 'INV1', '2026-06-01'), "
             "(2, 40, 56, 48, 3, -100, -15, 'Debit order', 'DO-7', '2026-06-05')");
    }
    // Brings a form up without showing it. The mode, the customer and, for a stored bill, the ID
    // are set before DoDataModeAction, which acts on them. A mode other than ukInsert needs a
    // BillID, since the default of -1 matches no bill. The caller owns the form.
    template <class F> std::unique_ptr<F> Open(TUpdateKind Mode, int BillID = -1)
    {
        std::unique_ptr<F> form(TfmBasic::Create<F>());
        form->DataModule()->SetDataMode(Mode);
        form->SetCustomerID(CustID);
        if (Mode != TUpdateKind::ukInsert)
            form->SetID(BillID);
        form->DoDataModeAction();
        return form;
    }
    // setText does not emit editingFinished, so the signal is raised by hand to stand for the user
    // leaving the box; without it the handlers tied to that signal would not run.
    static void Type(QLineEdit* Edit, const char* Text)
    {
        Edit->setText(QString::fromLatin1(Text));
        Q_EMIT Edit->editingFinished();
    }
};

TEST(BillFormRules, TheAdjustmentWorksItsAmountsOutBothWaysInCents)
{
    const TAdjustmentAmounts fromExcl = AdjustmentFromExcl(100, 15);
    EXPECT_EQ(fromExcl.Vat, rtl::Currency(15));
    EXPECT_EQ(fromExcl.Incl, rtl::Currency(115));
    const TAdjustmentAmounts fromIncl = AdjustmentFromIncl(115, 15);
    EXPECT_EQ(fromIncl.Excl, rtl::Currency(100));
    EXPECT_EQ(fromIncl.Vat, rtl::Currency(15));
    EXPECT_EQ(AdjustmentFromIncl(Money("99.99"), 15).Excl, Money("86.95"));
    // A rate of -100 % makes the divisor 1 + rate / 100 zero. The result is a zero amount, not a
    // division error.
    EXPECT_EQ(AdjustmentFromIncl(10, -100).Incl, rtl::Currency());
    // The rate is worked back from the two amounts: (-115 + 100) / -100 = 0.15, so 15 and not the
    // fallback of 14. With both amounts zero there is nothing to divide by and the fallback comes
    // back.
    EXPECT_EQ(AdjustmentPercent(-100, -115, 14), rtl::Currency(15));
    EXPECT_EQ(AdjustmentPercent(0, 0, 14), rtl::Currency(14));
    // Beside digits and the point, the filter lets through backspace and the control characters
    // that Ctrl+C, Ctrl+V and Ctrl+X send as key text; refusing them would break editing and the
    // clipboard in a money box.
    for (QChar c : QStringLiteral("0123456789.\b\x03\x16\x18"))
        EXPECT_TRUE(TMoneyKeyFilter::Accepts(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("-+,a \x01"))
        EXPECT_FALSE(TMoneyKeyFilter::Accepts(c)) << int(c.unicode());
}

TEST_F(BillFormsTest, ANewAdjustmentWorksFromTheExcludingAndFromTheIncludingAmount)
{
    auto form = Open<TfmCustAdjustment>(TUpdateKind::ukInsert);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer Billing Adjustment"));
    EXPECT_EQ(form->edtVatPercent->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->edtBalance->text(), QStringLiteral("135.00"));   // 250.00 invoiced, 115.00 paid
    Type(form->edtVatPercent, "15");
    Type(form->edtAmountExcl, "100");
    EXPECT_EQ(form->edtAmountIncl->text(), QStringLiteral("115.00"));
    EXPECT_EQ(form->GetVAT(), rtl::Currency(15));
    EXPECT_EQ(form->edtNewBalance->text(), QStringLiteral("20.00"));   // a credit lowers the balance
    Type(form->edtAmountIncl, "230");
    EXPECT_EQ(form->edtAmountExcl->text(), QStringLiteral("200.00"));
    EXPECT_FALSE(form->actSave->GetEnabled());
}

// A new user clicks into a money box or tabs to it, or presses Ctrl+A there,
// and types: the value is replaced, not typed into.
TEST_F(BillFormsTest, TypingIntoAMoneyBoxAfterAClickATabOrCtrlAReplacesItsValue)
{
    enum class Entry { Click, Tab, CtrlA };
    // Adjusting is a pointer to member, so a row can name the box before any form exists. Payment
    // rows leave it null because they go to edtLessPayment, and it must not be followed for them.
    const struct {
        const char* Case;
        Entry How;
        bool Payment;
        QLineEdit* TfmCustAdjustment::*Adjusting;
    } cases[] = {
        {"adjustment amount, click", Entry::Click, false, &TfmCustAdjustment::edtAmountExcl},
        {"adjustment amount, Ctrl+A", Entry::CtrlA, false, &TfmCustAdjustment::edtAmountExcl},
        {"adjustment amount, Tab", Entry::Tab, false, &TfmCustAdjustment::edtAmountExcl},
        {"VAT percentage, click", Entry::Click, false, &TfmCustAdjustment::edtVatPercent},
        {"amount incl. VAT, Ctrl+A", Entry::CtrlA, false, &TfmCustAdjustment::edtAmountIncl},
        {"payment amount, click", Entry::Click, true, nullptr},
        {"payment amount, Ctrl+A", Entry::CtrlA, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Each case gets its own form, so the box starts at 0.00 again. edit points into the form
        // without owning it, and stays valid over the move because only the ownership changes
        // hands, not the widget's place in memory.
        std::unique_ptr<TfmCustBill> form;
        QLineEdit* edit = nullptr;
        if (c.Payment) {
            auto payment = Open<TfmCustPayment>(TUpdateKind::ukInsert);
            edit = payment->edtLessPayment;
            form = std::move(payment);
        } else {
            auto adjustment = Open<TfmCustAdjustment>(TUpdateKind::ukInsert);
            edit = (*adjustment).*c.Adjusting;
            form = std::move(adjustment);
        }
        form->show();
        // A widget reports focus only inside the active window, so the form has to be shown and
        // activated before any click or key is sent.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(edit->isEnabled());
        ASSERT_EQ(edit->text(), QStringLiteral("0.00"));
        switch (c.How) {
        case Entry::Click:
            // The click lands three pixels from the left edge, where a plain click would leave the
            // caret before the old digits and the typing would give 1000.00 instead of 100.
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
            break;
        case Entry::Tab: {
            // Looks for the stop from which a single Tab reaches the box, as the chain also holds
            // widgets that Tab passes over, such as disabled or hidden ones. The chain is
            // circular, so the search comes round to the box itself at the latest if nothing else
            // qualifies.
            QWidget* before = edit->previousInFocusChain();
            while (!(before->focusPolicy() & Qt::TabFocus) || !before->isEnabled() || !before->isVisible())
                before = before->previousInFocusChain();
            before->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            break;
        }
        case Entry::CtrlA:
            // Moving the cursor drops whatever selection gaining focus made, so the selection that
            // the typing replaces has to come from Ctrl+A alone.
            edit->setFocus(Qt::OtherFocusReason);
            edit->setCursorPosition(0);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            break;
        }
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("100"));
        EXPECT_EQ(edit->text(), QStringLiteral("100"));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->hide();
    }
}

TEST_F(BillFormsTest, TheVatFollowsAnAmountTypedOverTheOldOne)
{
    auto form = Open<TfmCustAdjustment>(TUpdateKind::ukInsert);
    form->show();
    QApplication::setActiveWindow(form.get());
    Type(form->edtVatPercent, "15");
    form->edtAmountExcl->setFocus(Qt::OtherFocusReason);
    form->edtAmountExcl->setCursorPosition(0);
    QTest::keyClick(form->edtAmountExcl, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->edtAmountExcl, QStringLiteral("100"));
    QTest::keyClick(form->edtAmountExcl, Qt::Key_Tab);
    EXPECT_EQ(form->edtAmountExcl->text(), QStringLiteral("100.00"));
    EXPECT_EQ(form->edtAmountIncl->text(), QStringLiteral("115.00"));
    EXPECT_EQ(form->GetVAT(), rtl::Currency(15));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->hide();
}

TEST_F(BillFormsTest, AStoredAdjustmentShowsThePercentageItsAmountsCarryAndItsReference)
{
    Exec("insert into dbo.Bill (BillID, CustID, AccTransID, BillTypeID, Amount, VAT, Reference) values "
         "(5, 40, 43, 1, -100, -15, 'ADJ-5'), (6, 40, 44, 1, 0, 0, 'ADJ-6')");
    auto stored = Open<TfmCustAdjustment>(TUpdateKind::ukModify, 5);
    EXPECT_EQ(stored->edtVatPercent->text(), QStringLiteral("15.00"));
    EXPECT_EQ(stored->edtReference->text(), QStringLiteral("ADJ-5"));
    EXPECT_FALSE(stored->edtAmountExcl->isEnabled());
    // isHidden tells that the box was hidden explicitly. isVisible would be no use here, because
    // the form has not been shown and its child widgets are invisible whatever their own state.
    EXPECT_TRUE(stored->edtBalance->isHidden());
    EXPECT_FALSE(stored->actListDebits->GetEnabled());
    EXPECT_FALSE(stored->actSave->GetEnabled());
    auto zero = Open<TfmCustAdjustment>(TUpdateKind::ukModify, 6);
    EXPECT_EQ(zero->edtVatPercent->text(), QStringLiteral("15.00"));   // the default rate
    EXPECT_EQ(zero->GetAdjustmentType(), TOrvoCustAdjustmentType::Debit);
}

TEST_F(BillFormsTest, DebitRejectedTakesTheChosenDebitOrGoesBackToDebitWhenThereIsNone)
{
    auto form = Open<TfmCustAdjustment>(TUpdateKind::ukInsert);
    {
        // The responder has to be in place before the click, because the picker is modal and
        // AdjustmentTypeClick does not return until it closes. The block ends the responder's life
        // before the next form is tried, where no dialog is expected.
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmViewBillTransactionTypes>([](TfmViewBillTransactionTypes& picker) {
            EXPECT_EQ(picker.dbgView->GetDataSet()->RecordCount(), 1);
            picker.actSelect->Execute();
        });
        form->rgAdjustment->SetItemIndex(2);
        form->AdjustmentTypeClick();
    }
    EXPECT_EQ(form->edtAmountExcl->text(), QStringLiteral("100.00"));
    EXPECT_EQ(form->edtAmountIncl->text(), QStringLiteral("115.00"));
    EXPECT_EQ(form->edtVatPercent->text(), QStringLiteral("15.00"));
    EXPECT_FALSE(form->edtAmountIncl->isEnabled());

    // A bill of code 45 that carries the debit order's reference, DO-7, uses that debit up, so a
    // new form finds none to offer: it raises the error, and the choice moves from index 2 back to
    // 1, the debit.
    Exec("insert into dbo.Bill (CustID, AccTransID, BillTypeID, Amount, Reference) values (40, 45, 1, 115, 'DO-7')");
    auto next = Open<TfmCustAdjustment>(TUpdateKind::ukInsert);
    next->rgAdjustment->SetItemIndex(2);
    EXPECT_EQ(orvotest::ErrorOf([&] { next->AdjustmentTypeClick(); }), QStringLiteral("There are no debits to post for rejection."));
    EXPECT_EQ(next->rgAdjustment->ItemIndex(), 1);
}

TEST_F(BillFormsTest, PayAllPaysTheOutstandingBalanceAndListInvoicesTakesAnInvoicesAmounts)
{
    auto form = Open<TfmCustPayment>(TUpdateKind::ukInsert);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer Billing Payment"));
    EXPECT_EQ(form->edtBalance->text(), QStringLiteral("135.00"));
    EXPECT_EQ(form->GetPaymentType(), TOrvoCustPaymentType::BankTransfer);
    Type(form->edtLessPayment, "100");
    EXPECT_EQ(form->edtNewBalance->text(), QStringLiteral("35.00"));
    form->actPayAll->Execute();
    EXPECT_EQ(form->edtLessPayment->text(), QStringLiteral("135.00"));
    EXPECT_EQ(form->edtNewBalance->text(), QStringLiteral("0.00"));
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmViewBillTransactionTypes>([](TfmViewBillTransactionTypes& picker) { picker.actSelect->Execute(); });
        form->ListInvoices();
    }
    // The payment takes over the picked invoice's excluding amount and VAT separately, 217.39 and
    // 32.61, and the box shows the excluding part rather than the 250.00 owed.
    EXPECT_EQ(form->edtLessPayment->text(), QStringLiteral("217.39"));
    EXPECT_EQ(form->GetVAT(), Money("32.61"));
    EXPECT_FALSE(form->actSave->GetEnabled());

    Exec("delete from dbo.Bill where BillTypeID = 2");
    EXPECT_EQ(orvotest::ErrorOf([&] { form->ListInvoices(); }), QStringLiteral("There are no invoices available."));
}

TEST_F(BillFormsTest, AStoredPaymentShowsItsReferenceWithEveryInputDisabledAndNoBalances)
{
    Exec("insert into dbo.Bill (BillID, CustID, AccTransID, BillTypeID, Amount, VAT, Reference) values (7, 40, 47, 3, -80, 0, 'CHQ 9')");
    auto form = Open<TfmCustPayment>(TUpdateKind::ukModify, 7);
    EXPECT_EQ(form->edtReference->text(), QStringLiteral("CHQ 9"));
    EXPECT_EQ(form->GetPaymentType(), TOrvoCustPaymentType::Cheque);
    for (QWidget* w : std::initializer_list<QWidget*>{form->cboService, form->edtDescription, form->edtLessPayment, form->rgPaymentTypes,
                                                      form->edtReference})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->edtBalance->isHidden());
    EXPECT_TRUE(form->btnPayAll->isHidden());
    EXPECT_FALSE(form->actListInvoices->GetEnabled());
    EXPECT_FALSE(form->actSave->GetEnabled());
}

TEST_F(BillFormsTest, AStoredPaymentOfEveryCodeOpensAndADebitOrderOpensWithNoTypeChosen)
{
    // ItemIndex is the button's position in the radio group. Code 48, the debit order, has no
    // payment type, so its row expects -1 and has no button text to compare.
    const struct {
        int AccTransID;
        int ItemIndex;   // -1: no payment-type button is checked
        const char* Button;
    } payments[] = {{50, 0, "Bank Transfer"}, {46, 1, "Cash"},           {47, 2, "Cheque"},
                    {49, 3, "Direct Deposit"}, {51, 4, "Postal Order"}, {165, 5, "Credit Card (VCS)"},
                    {211, 6, "Split Bank Transfer"}, {48, -1, ""}};
    for (const auto& p : payments) {
        SCOPED_TRACE(p.AccTransID);
        // Rewrites the code of the one stored debit order instead of adding bills, so reference
        // and amount stay the same and only the type differs between cases. A new form is needed
        // each time to read the row again.
        Db().ExecSQL(QStringLiteral("update dbo.Bill set AccTransID = %1 where BillID = 2").arg(p.AccTransID));
        auto form = Open<TfmCustPayment>(TUpdateKind::ukModify, 2);
        EXPECT_EQ(form->edtReference->text(), QStringLiteral("DO-7"));
        EXPECT_EQ(form->edtLessPayment->text(), QStringLiteral("-100.00"));   // the stored, signed amount
        EXPECT_EQ(form->rgPaymentTypes->ItemIndex(), p.ItemIndex);
        if (p.ItemIndex >= 0)
            EXPECT_EQ(form->rgPaymentTypes->Items().Strings(p.ItemIndex), QString::fromLatin1(p.Button));
        EXPECT_FALSE(form->actSave->GetEnabled());
    }
    // Every adjustment code opens too.
    for (int code : {43, 44, 45}) {
        SCOPED_TRACE(code);
        // %1 stands in the text twice and one arg call fills both, so the code also serves as the
        // bill's ID, which Open is given below.
        Db().ExecSQL(QStringLiteral("insert into dbo.Bill (BillID, CustID, AccTransID, BillTypeID, Amount, VAT, Reference) "
                                    "values (%1, 40, %1, 1, 10, 0, 'ADJ')")
                         .arg(code));
        auto form = Open<TfmCustAdjustment>(TUpdateKind::ukModify, code);
        EXPECT_EQ(form->edtReference->text(), QStringLiteral("ADJ"));
    }
}

TEST_F(BillFormsTest, ThePickerOfACustomerWithoutBillsOfTheKindHasSelectDisabledAndEscKeepsTheChoice)
{
    std::unique_ptr<TfmViewBillTransactionTypes> picker(TfmBasic::Create<TfmViewBillTransactionTypes>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("View Billing Transaction Types"));
    // The customer and the kind are plain fields that RefreshData works from, so they have to be
    // set first. It returns whether any bill was found: customer 41 has none, customer 40 has the
    // debit order.
    picker->FCustID = 41;
    picker->FTransType = TOrvoTransPaymentTypes::tltDirectDebits;
    EXPECT_FALSE(picker->RefreshData());
    EXPECT_FALSE(picker->actSelect->GetEnabled());
    picker->FCustID = CustID;
    EXPECT_TRUE(picker->RefreshData());
    EXPECT_EQ(picker->dbgView->ColumnTitle(picker->dbgView->ColumnOfField(QStringLiteral("ServiceDesc"))), QStringLiteral("Service"));
    // 99 belongs to no bill; it marks a choice made before the dialog, so finding it unchanged
    // afterwards shows that Esc left the choice alone.
    picker->FSelectedBillID = 99;
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewBillTransactionTypes>([](TfmViewBillTransactionTypes& shown) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        shown.FormKeyDown(&esc);
    });
    EXPECT_EQ(picker->ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(picker->FSelectedBillID, 99);
}

TEST_F(BillFormsTest, TheBillsTabListsTheCustomersBillsAndOpensAPaymentAndAnAdjustmentInTheirForms)
{
    TCustWorkbenchFrames::TFactory make = TCustWorkbenchFrames::Find(CustTabNames::Bills);
    ASSERT_TRUE(make);
    QWidget page;
    // The frame gets page as its parent and is owned by the unique_ptr too. Being declared later
    // it is destroyed first, which takes it off the page's children and keeps it from being
    // deleted twice.
    std::unique_ptr<TfrCustInfo> frame(make(&page));
    auto* bills = dynamic_cast<TfrCustBills*>(frame.get());
    ASSERT_NE(bills, nullptr);
    EXPECT_EQ(bills->frSelectAccountCode->GetItems()->GetSelectedID(), 56);
    Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, Reference, TransactionDate) values "
         "(3, 40, 56, 47, 3, -20, 0, 'CHQ 3', '2026-06-07'), (4, 40, 54, 5, 2, 10, 0, 'May', '2026-05-07')");
    bills->Load(CustID);
    db::DataSet* list = bills->dbgBills->GetDataSet();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RecordCount(), 3);   // of the current run only
    EXPECT_EQ(bills->dbgBills->ColumnTitle(bills->dbgBills->ColumnOfField(QStringLiteral("Description"))), QStringLiteral("Legend"));
    EXPECT_TRUE(bills->dbgBills->isColumnHidden(bills->dbgBills->ColumnOfField(QStringLiteral("BillTypeID"))));

    // The tab's Edit opens the current bill's form by its type; its Payment command a new one.
    const struct {
        const char* Class;
        int BillID;
        ICustWorkbenchItems::TItemMode Mode;
        const char* Reference;
    } opened[] = {{"TfmCustPayment", 3, ICustWorkbenchItems::TItemMode::Edit, "CHQ 3"},
                  {"TfmCustAdjustment", -1, ICustWorkbenchItems::TItemMode::Insert, ""},
                  {"TfmCustPayment", -1, ICustWorkbenchItems::TItemMode::Insert, ""}};
    for (const auto& o : opened) {
        SCOPED_TRACE(o.Class);
        // Puts the list back on bill 3 for each case: Edit must pick up that ID, while Insert must
        // ignore it and come up as -1 with an empty reference.
        list->Locate(QStringLiteral("BillID"), 3);
        std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QString::fromLatin1(o.Class)));
        auto* form = dynamic_cast<TfmCustBill*>(made.get());
        ASSERT_NE(form, nullptr);
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmCustBill>([&](TfmCustBill& shown) {
            EXPECT_EQ(shown.GetID(), o.BillID);
            EXPECT_EQ(shown.edtReference->text(), QString::fromLatin1(o.Reference));
            EXPECT_EQ(shown.edtAccountNo->text(), QStringLiteral("AC400"));
            EXPECT_FALSE(shown.actSave->GetEnabled());
            shown.reject();
        });
        // The call blocks until the handler above rejects the dialog, and the rejection is what
        // makes it return false. The last argument gives the form its customer.
        EXPECT_FALSE(RunTabItemForm(*form, CustID, list, o.Mode, [&] { form->SetCustomerID(CustID); }));
    }
    bills->Clear();
    EXPECT_EQ(bills->dbgBills->GetDataSet(), nullptr);
}

} // namespace
