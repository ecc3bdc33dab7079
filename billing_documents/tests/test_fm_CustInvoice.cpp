// The invoice and credit-note forms on real widgets: captions, lines and
// totals, the previews' states and rights, the reporting service's preview
// through its seam, and the Bills tab opening the form by bill type.
#include "InvoiceFixture.h"
#include "billing_documents/invoice/fm_CustInvoice.h"
#include "billing_documents/rocloe/fm_LoeAndRoc.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "core/functions/un_functions.h"
#include "custbills/invoices/un_InvoiceList.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "testing/ScopedHook.h"
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>

using namespace invtest;

namespace {

// Opens the invoice and credit-note forms the way the tests need them: created, given a data mode
// and customer, and loaded. The tests then read the widgets directly or run the form's actions.
class InvoiceFormTest : public InvoiceTest {
protected:
    // F is the form class, so invoices and credit notes go through the same steps. BillID is used
    // only for a stored document; the caller owns the form.
    template <class F> std::unique_ptr<F> OpenForm(TUpdateKind Mode, int BillID = -1)
    {
        std::unique_ptr<F> form(TfmBasic::Create<F>());
        form->DataModule()->SetDataMode(Mode);
        form->SetCustomerID(ibtest::Acme);
        if (Mode != TUpdateKind::ukInsert)
            form->SetID(BillID);
        // Must come last, as it acts on the mode, the customer and the ID set above. Setting them
        // later would leave the form loaded for something else.
        form->DoDataModeAction();
        return form;
    }
};

// Who holds which security IDs, for one test.
struct TInvoiceFormRights {
    // The present check is saved in the initialiser, before the body replaces it. The list is
    // shared by the whole program, so without the destructor the rights of one test would leak
    // into the next.
    explicit TInvoiceFormRights(std::function<bool(int)> Check) : Saved(TSecureAction::GetSecureActionList()->GetPermissionCheck())
    {
        TSecureAction::GetSecureActionList()->SetPermissionCheck(std::move(Check));
    }
    ~TInvoiceFormRights() { TSecureAction::GetSecureActionList()->SetPermissionCheck(Saved); }
    TSecureActionList::TPermissionCheck Saved;
    // Routes the permission hook to the list whose check was replaced above. It returns false for
    // an object that is no TSecureAction, and true once the permission has been applied.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> Apply{fn::ViewPermHooks.ApplyToAction, [](QObject& Object) {
        auto* action = qobject_cast<TSecureAction*>(&Object);
        if (!action)
            return false;
        TSecureAction::GetSecureActionList()->ApplyPermission(*action);
        return true;
    }};
};

TEST_F(InvoiceFormTest, AStoredInvoiceShowsItsNumberLinesAndTotal)
{
    auto f = OpenForm<TfmCustInvoice>(TUpdateKind::ukModify, 10);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer: Invoice: INV/10"));
    EXPECT_EQ(f->dbgInvoice->GetDataSet()->RecordCount(), 4);
    EXPECT_EQ(f->lvTotal->topLevelItem(0)->text(0), QStringLiteral("Totals"));
    // The total includes VAT: 1300 + 195 = 1495.
    EXPECT_EQ(f->lvTotal->topLevelItem(0)->text(1), QStringLiteral("1,495.00"));
    EXPECT_EQ(f->GetAmountExcl(), rtl::Currency(1300));
    EXPECT_EQ(f->GetVAT(), rtl::Currency(195));
    // A stored invoice hides the Vatable column; a new one shows it, as the insert test checks.
    EXPECT_FALSE(f->dbgInvoice->ColumnVisible(f->dbgInvoice->ColumnOfField(QStringLiteral("Vatable"))));
    EXPECT_EQ(f->GetInvoices()->Count(), 4);
    for (TSecureAction* a : {f->actPreview, f->actPreviewByGrouping, f->secaPreviewOldFormat})
        EXPECT_TRUE(a->GetEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(f->actAddInvoice->GetVisible());
    EXPECT_FALSE(f->actSave->GetEnabled());
    EXPECT_EQ(f->cbxReportDestination->currentText(), QStringLiteral("PDF"));
}

TEST_F(InvoiceFormTest, ACreditNoteShowsNegativeAmounts)
{
    auto f = OpenForm<TfmCustCreditNote>(TUpdateKind::ukModify, 11);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer: Credit Note: CN/11"));
    // The sign belongs to the document type: a credit note's total is shown below zero.
    EXPECT_EQ(f->lvTotal->topLevelItem(0)->text(1), QStringLiteral("-115.00"));
}

TEST_F(InvoiceFormTest, ANewInvoiceOffersNoPreviewAndShowsTheVatColumn)
{
    auto f = OpenForm<TfmCustInvoice>(TUpdateKind::ukInsert);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer: Invoice"));
    for (TSecureAction* a : {f->actPreview, f->actPreviewByGrouping, f->secaPreviewOldFormat})
        EXPECT_FALSE(a->GetEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f->dbgInvoice->ColumnVisible(f->dbgInvoice->ColumnOfField(QStringLiteral("Vatable"))));
    EXPECT_EQ(f->dbgInvoice->GetDataSet()->RecordCount(), 0);
}

TEST_F(InvoiceFormTest, PreviewAsksTheReportingServiceInTheChosenFormat)
{
    auto f = OpenForm<TfmCustInvoice>(TUpdateKind::ukModify, 10);
    {
        // Without a hook the preview only tells the user that the service is unavailable. The
        // block ends this responder before the seam is replaced.
        uitest::ModalResponder modal;
        modal.ExpectMessage(ReportingServiceUnavailableText, ui::ModalResult::mrOk);
        f->actPreview->Execute();
    }
    QStringList asked;
    // Records what the form asks for instead of calling a service. The lambda writes to asked by
    // reference, so asked is declared first and outlives the hook.
    orvotest::ScopedHook view(TInvoiceFormSeams::ViewInvoice, [&](int, int Bill, int Code, const QString& InvNo, const QString& Service,
                                                                    const QString& Month, const QString& Format) {
        asked << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(Bill).arg(Code).arg(InvNo, Service, Month, Format);
    });
    // Index 2 is XLSX and index 1 is TXT; PDF is preselected. The format is read when the action
    // runs, so the choice has to be made before each Execute.
    f->cbxReportDestination->setCurrentIndex(2);
    f->actPreview->Execute();
    f->cbxReportDestination->setCurrentIndex(1);
    f->actPreviewByGrouping->Execute();
    // The two previews differ in the code they send: 4 for the plain one and 2 for the one by
    // grouping.
    EXPECT_EQ(asked, (QStringList{"10|4|INV/10|Cellular|November 2026|XLSX", "10|2|INV/10|Cellular|November 2026|TXT"}));
}

TEST_F(InvoiceFormTest, PreviewOldFormatIsShownOnlyWithItsRight)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held);
        // Every right but 455 is granted in both rounds, so only that one can change the button.
        // The rights are declared before the form and so are still in place while it is destroyed.
        TInvoiceFormRights rights([held](int ID) { return ID != 455 || held; });
        auto f = OpenForm<TfmCustInvoice>(TUpdateKind::ukModify, 10);
        f->CheckViewPerm();
        // isVisibleTo asks whether the button would show if the form did, so the form need not be
        // on screen.
        EXPECT_EQ(f->tbtPreviewOldFmt->isVisibleTo(f.get()), held);
    }
}

TEST_F(InvoiceFormTest, PreviewOldFormatShowsTheTaxInvoiceAsPdf)
{
    auto f = OpenForm<TfmCustInvoice>(TUpdateKind::ukModify, 10);
    f->secaPreviewOldFormat->Execute();
    // Asserted, not expected, because the next line reads the first entry.
    ASSERT_EQ(Opened.size(), 1);
    // The "-" makes pdftotext write the text to its standard output, where it can be searched.
    EXPECT_TRUE(rpttest::RunTool(QStringLiteral("pdftotext"), {Opened[0], QStringLiteral("-")}).contains(QStringLiteral("Tax Invoice")));
}

TEST_F(InvoiceFormTest, TheBillsTabOpensInvoicesAndCreditNotesByTheirForms)
{
    // The Init fills other seams too; they stay as the other tests expect them.
    orvotest::ScopedHook invoices(TInvoiceFormSeams::ViewInvoice, TInvoiceFormSeams::ViewInvoice);
    // Hooking the seam with its own present value changes nothing now, but puts that value back at
    // the end, after the registration below has overwritten it.
    orvotest::ScopedHook refresh(TfmLoeAndRoc::RefreshWorkbench, TfmLoeAndRoc::RefreshWorkbench);
    RegisterBillingDocumentsForms();
    for (const QString& name : {CustTabNames::BillInvoice, CustTabNames::BillCreditNote}) {
        ASSERT_TRUE(TfmMain::IsFormClassRegistered(name)) << name.toStdString();
        std::unique_ptr<QWidget> w(TfmMain::CreateRegisteredForm(name));
        // The tab name has to equal the form's class name, since the name is the key the form is
        // created by.
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), name);
        // The registry is shared too, so each class is taken out again once it has been checked.
        TfmMain::UnregisterFormClass(name);
    }
}

} // namespace
