// "PABXs for a Customer" (technicians): the suppliers with the customer's
// technicians ticked, a save that rewrites every listed link one statement
// at a time, the customer form's way in and the main-menu row.
#include "customers_fixture.h"
#include "pabx_fixture.h"
#include "testing/ErrorText.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"
#include "customers/list/fr_CustID.h"
#include "customers/pabx/fm_CustPABXTechnicians.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_MasterDetail.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace {

// Suppliers Switch Supply (10: Tau Ann 501, Ray Bo 502) and Volt Ways (12:
// Vee Cy 503). Acme (20) is served by Tau Ann; Beta (21) by Vee Cy.
class CustPABXTechniciansTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, UOwnerID) values "
                                    "(10, 'Switch Supply', 'SS1', 1, 1, 77), (12, 'Volt Ways', 'VW1', 1, 1, 77), "
                                    "(20, 'Acme', 'AC100', 1, 1, 77), (21, 'Beta', 'BT200', 1, 1, 77)"));
        // Switch Supply and Volt Ways get this type link, while Acme and Beta do not. That is what
        // sets the suppliers apart here: all four are plain rows of dbo.Customer, yet the tests
        // expect two master rows.
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (10, 3), (12, 3)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName, FirstName) values "
                                    "(501, 10, 'Tau', 'Ann'), (502, 10, 'Ray', 'Bo'), (503, 12, 'Vee', 'Cy')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustPABXTechnician (CustID, TechID) values (20, 501), (21, 503)"));
        Dialog.reset(TfmBasic::Create<TfmCustPABXTechnicians>());
    }
    void TearDown() override
    {
        // The dialog is destroyed while the base fixture is still up.
        Dialog.reset();
        CustomerTest::TearDown();
    }
    // Returns the technician IDs as text, in ID order. There is no join to dbo.CustContact, so a
    // link is still listed after its contact has been deleted; the failing save below depends on
    // that.
    QStringList Linked(int CustID)
    {
        QStringList techs;
        auto q = Open(QStringLiteral("select TechID from dbo.CustPABXTechnician where CustID = %1 order by TechID").arg(CustID));
        for (q->First(); !q->Eof(); q->Next())
            techs << q->Fields(0).AsString();
        return techs;
    }
    QStringList Shown() const { return ShownDetails(*Dialog->frMasterDetail); }
    void Tick(int Row, bool On) { TickDetail(*Dialog->frMasterDetail, Row, On); }
    std::unique_ptr<TfmCustPABXTechnicians> Dialog;
};

TEST_F(CustPABXTechniciansTest, ACustomerShowsTheSuppliersWithItsTechniciansTicked)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("PABXs for a Customer"));
    Dialog->SetCustID(20);
    EXPECT_EQ(Dialog->frCustID->edtAcctNo->text(), QStringLiteral("AC100"));
    EXPECT_EQ(Dialog->SelectionAtLoad().Count(), 1);
    ASSERT_EQ(Dialog->frMasterDetail->sgMaster->rowCount(), 2);
    EXPECT_EQ(Dialog->frMasterDetail->sgMaster->item(0, 1)->text(), QStringLiteral("Switch Supply"));
    // Rows are ordered by name, not by ID: Ray Bo (502) is row 0 and Tau Ann (501) is row 1. The
    // row numbers passed to Tick in the other tests follow from this.
    EXPECT_EQ(Shown(), (QStringList{"Ray, Bo", "Tau, Ann*"}));
    Dialog->frMasterDetail->ChooseMaster(1);
    EXPECT_EQ(Shown(), QStringList{"Vee, Cy"});
}

TEST_F(CustPABXTechniciansTest, TickingAndSavingLinksTheTickedAndUnlinksTheRestOfTheShownSuppliers)
{
    Dialog->SetCustID(20);
    Tick(0, true);    // Ray Bo on
    Tick(1, false);   // Tau Ann off
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCustPABXTechnicians>([](TfmCustPABXTechnicians& d) { d.actSave->Execute(); });
    // ShowModal returns mrOk because the responder executes the save action, so the links below
    // are those written through the dialog's own button.
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(Linked(20), QStringList{"502"});
    EXPECT_EQ(Linked(21), QStringList{"503"}) << "another customer's links stay";
}

TEST_F(CustPABXTechniciansTest, SavingWithoutChangesRewritesTheLinksOfTheShownSuppliersOnly)
{
    // Loads Beta while 503 is its one link. The link to 502 is added afterwards, so the dialog's
    // ticks do not know of it.
    Dialog->SetCustID(21);
    // Linked behind the dialog's back: Switch Supply is shown with Ray Bo unticked.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustPABXTechnician (CustID, TechID) values (21, 502)"));
    EXPECT_EQ(Shown(), (QStringList{"Ray, Bo", "Tau, Ann"}));
    // A save that sent just the differences would find none here and leave 502 in place. This one
    // writes every row of a supplier that was shown, so Ray Bo's unticked row removes 502. Link
    // 503 belongs to Volt Ways, whose rows were not listed, and is left alone.
    Dialog->Save();
    EXPECT_EQ(Linked(21), QStringList{"503"}) << "the shown supplier's unticked link is removed; Volt Ways was never shown";
}

TEST_F(CustPABXTechniciansTest, AFailingLinkStopsTheSaveAndTheLinksWrittenBeforeItStay)
{
    Dialog->SetCustID(20);
    // Rows are saved from the top: 502 in row 0 is linked, then 501 in row 1 is linked again
    // although its tick did not change. That second link is what fails once the contact is
    // deleted.
    Tick(0, true);   // Ray Bo, linked first; Tau Ann stays ticked
    Db().ExecSQL(QStringLiteral("delete from dbo.CustContact where contactID = 501"));
    EXPECT_EQ(orvotest::ErrorOf([&] { Dialog->Save(); }), QStringLiteral("Technician 501 does not exist."));
    // No transaction surrounds the statements, unlike the save of the customer's models, so 502
    // stays. The old link to 501 is still there too, since the failing statement did not take it
    // away.
    EXPECT_EQ(Linked(20), (QStringList{"501", "502"})) << "Ray Bo's link was written before the failure";
}

TEST_F(CustPABXTechniciansTest, TheCustomerFormOpensItForItsCustomerWhichCannotBeChanged)
{
    uitest::ModalResponder modal;
    // These checks run while the dialog is open, inside the call at the end of the test.
    // Cancelling is needed to let that call return, and its result is passed back to the caller as
    // mrCancel.
    modal.ExpectDialog<TfmCustPABXTechnicians>([](TfmCustPABXTechnicians& d) {
        EXPECT_EQ(d.GetCustID(), 21);
        EXPECT_FALSE(d.GetCanChangeCustID());
        d.actCancel->Execute();
    });
    EXPECT_EQ(ShowCustPABXTechniciansForCustomer(21), ui::ModalResult::mrCancel);
}

class CustPABXTechsMenuTest : public orvotest::MenuRowTest {
protected:
    // Runs once for the suite, before its first test, because the domain class registrations serve
    // every test in it.
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
    }
};

TEST_F(CustPABXTechsMenuTest, TheMenuRowOpensTheDialogAsAChildUnderItsSecurityID)
{
    // Both customer PABX dialogs carry the same caption, so the class name and the security ID 138
    // are what tell this row from the one for models.
    ExpectRowsOpenTheirWindows({{"actMaintCustPABXTechs", 138, "TfmCustPABXTechnicians", "PABXs for a Customer"}});
}

} // namespace
