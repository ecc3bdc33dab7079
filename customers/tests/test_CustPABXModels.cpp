// "PABXs for a Customer": the manufacturers with the customer's models
// ticked, a save of only what changed in one transaction, and the main-menu
// row that opens the dialog.
#include "customers_fixture.h"
#include "pabx_fixture.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/list/fr_CustID.h"
#include "customers/pabx/fm_CustPABXModels.h"
#include "parties/custpabx/un_CustPABX.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_MasterDetail.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace customerstest;

namespace {

// Ardent (1) makes A1 (11) and A2 (12), Kestrel (2) makes K1 (21) and K2 (22).
// Acme (10) runs A1 and K1; Beta (11) runs K2.
class CustPABXModelsTest : public CustomerTest {
protected:
    // The customers, models and links are written before the dialog is created, so they are in
    // place whatever moment the dialog picks to read them. The base SetUp runs first, because the
    // inserts go through the database it provides.
    void SetUp() override
    {
        CustomerTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXManufacturer (ID, Description) values (1, 'Ardent'), (2, 'Kestrel')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXModel (ID, Description, PABXID) values "
                                    "(11, 'A1', 1), (12, 'A2', 1), (21, 'K1', 2), (22, 'K2', 2)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, UOwnerID) values "
                                    "(10, 'Acme', 'AC100', 1, 1, 77), (11, 'Beta', 'BT200', 1, 1, 77)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustPABXModel (CustID, PABXModelID) values (10, 11), (10, 21), (11, 22)"));
        Dialog.reset(TfmBasic::Create<TfmCustPABXModels>());
    }
    // The dialog goes before the base TearDown, so it does not outlive what the base class set up
    // for it.
    void TearDown() override
    {
        Dialog.reset();
        CustomerTest::TearDown();
    }
    // Reads the stored links straight from the tables, not through the dialog, so a check after a
    // save sees what was written. Sorting by description keeps the expected lists independent of
    // insert order. The inner join leaves out a link whose model row is gone.
    QStringList Linked(int CustID)
    {
        QStringList models;
        auto q = Open(QStringLiteral("select m.Description from dbo.CustPABXModel l join dbo.PABXModel m on m.ID = l.PABXModelID "
                                     "where l.CustID = %1 order by m.Description").arg(CustID));
        for (q->First(); !q->Eof(); q->Next())
            models << q->Fields(0).AsString();
        return models;
    }
    // A star after a name in the returned list marks a ticked row, as in "A1*".
    QStringList Shown() const { return ShownDetails(*Dialog->frMasterDetail); }
    void Tick(int Row, bool On) { TickDetail(*Dialog->frMasterDetail, Row, On); }
    std::unique_ptr<TfmCustPABXModels> Dialog;
};

TEST_F(CustPABXModelsTest, ACustomerShowsTheFirstManufacturerWithItsModelsTicked)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("PABXs for a Customer"));
    EXPECT_TRUE(Dialog->GetCanChangeCustID());
    Dialog->SetCustID(10);
    EXPECT_EQ(Dialog->frCustID->edtAcctNo->text(), QStringLiteral("AC100"));
    ASSERT_EQ(Dialog->frMasterDetail->sgMaster->rowCount(), 2);
    EXPECT_EQ(Dialog->frMasterDetail->sgMaster->item(0, 1)->text(), QStringLiteral("Ardent"));
    EXPECT_EQ(Shown(), (QStringList{"A1*", "A2"}));
    // The two are A1 and K1: the customer's models count across all manufacturers, although the
    // detail list shows Ardent's alone.
    EXPECT_EQ(Dialog->CustomerModels().Count(), 2);
    Dialog->frMasterDetail->ChooseMaster(1);
    EXPECT_EQ(Shown(), (QStringList{"K1*", "K2"}));

    // The switch is set on the dialog and read back from its customer frame, which shows that the
    // dialog hands it on.
    Dialog->SetCanChangeCustID(false);
    EXPECT_FALSE(Dialog->frCustID->GetCanChangeCustID());
}

TEST_F(CustPABXModelsTest, SaveSendsOnlyTheModelsTickedOrUntickedAgainstTheCustomersModels)
{
    Dialog->SetCustID(10);
    EXPECT_TRUE(Dialog->GetChanges().empty()) << "nothing changed: nothing is sent";
    // A1 was linked and is now off, which gives {11, false}. A2 was not linked and is now on,
    // which gives {12, true}. K1 and K2 end as they were stored and add no entry, even though
    // Kestrel was shown and K2's row was touched.
    Tick(0, false);   // A1 off
    Tick(1, true);    // A2 on
    Dialog->frMasterDetail->ChooseMaster(1);
    Tick(1, false);   // K2 stays off: the customer never had it
    EXPECT_EQ(Dialog->GetChanges(), (std::vector<TCustPABXModelChange>{{11, false}, {12, true}}));

    // The answer is registered before ShowModal, since that call does not return until the dialog
    // is closed.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCustPABXModels>([](TfmCustPABXModels& d) { d.actSave->Execute(); });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(Linked(10), (QStringList{"A2", "K1"}));
    EXPECT_EQ(Linked(11), (QStringList{"K2"}));
}

TEST_F(CustPABXModelsTest, AFailedLinkLeavesEveryLinkOfTheSaveUnwritten)
{
    Dialog->SetCustID(10);
    Tick(0, false);   // unlink A1 first
    Tick(1, true);    // then link A2, which is gone by the time of the save
    // The model disappears after the ticks are made, so the save still sends {12, true} and fails
    // on it. The change for 11 comes first, which means the unlink of A1 has already run when the
    // error is raised.
    Db().ExecSQL(QStringLiteral("delete from dbo.PABXModel where ID = 12"));
    EXPECT_EQ(orvotest::ErrorOf([&] { Dialog->Save(); }), QStringLiteral("PABX model 12 does not exist."));
    EXPECT_EQ(Linked(10), (QStringList{"A1", "K1"})) << "the unlink was rolled back";
    // The failed save must also end its transaction; one left open would swallow whatever is
    // written next on this connection.
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(CustPABXModelsTest, ChangingTheCustomerDropsTheTicksMadeForThePreviousOne)
{
    Dialog->SetCustID(10);
    Dialog->frMasterDetail->ChooseMaster(1);
    Tick(1, true);   // K2 for Acme
    // The new customer brings the master list back to its first row, so Ardent's models are shown,
    // without stars because Beta has neither of them.
    Dialog->SetCustID(11);
    EXPECT_EQ(Shown(), (QStringList{"A1", "A2"}));
    EXPECT_TRUE(Dialog->GetChanges().empty()) << "Kestrel is not shown again for Beta";
    // Had the K2 tick been kept for Acme, this save would add K2 to the first list below.
    Dialog->Save();
    EXPECT_EQ(Linked(10), (QStringList{"A1", "K1"}));
    EXPECT_EQ(Linked(11), (QStringList{"K2"}));
}

TEST_F(CustPABXModelsTest, TheCustomerIsPickedThroughViewCustomers)
{
    RegisterCustomersDomainClasses();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        // Refresh comes between the search text and Select, so that the selection is made from the
        // rows found for Beta.
        d.SetSearchColumn(QStringLiteral("A/c Name"));
        d.cboSearchText->setEditText(QStringLiteral("Beta"));
        d.actRefresh->Execute();
        d.actSelect->Execute();
    });
    // The click opens the modal list and returns once the responder has closed it, so the picked
    // customer can be checked on the next line.
    Dialog->frCustID->lebAcctName->ButtonClick();
    EXPECT_EQ(Dialog->GetCustID(), 11);
    Dialog->frMasterDetail->ChooseMaster(1);
    // The star on K2 shows that the pick loaded Beta's links too and did not merely change the ID.
    EXPECT_EQ(Shown(), (QStringList{"K1", "K2*"}));
}

class CustPABXMenuTest : public orvotest::MenuRowTest {
protected:
    // GoogleTest calls this once before the first test of the suite, so the registrations are
    // shared by its tests.
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
    }
};

TEST_F(CustPABXMenuTest, TheMenuRowOpensTheDialogAsAChildUnderItsSecurityID)
{
    // The row gives the action, its security ID, the class of the window and the caption expected
    // on it.
    ExpectRowsOpenTheirWindows({{"actMaintCustPABXModels", 137, "TfmCustPABXModels", "PABXs for a Customer"}});
}

} // namespace
