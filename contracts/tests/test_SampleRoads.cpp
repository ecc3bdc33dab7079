// The sample back office as a user walks it, acting as its administrator: a
// sample contract shows its line allocations and is saved again; the bulk SIM
// window, in closed user group mode, allocates the SIM card waiting in stock
// to the contract signed this month.
#include "catalogue/un_CatalogueInit.h"
#include "contracts/allocations/fr_LineAllocations.h"
#include "contracts/bulksim/fm_LineAllocationsToContracts.h"
#include "contracts/contractform/fm_Contract.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "contracts/un_ContractsInit.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/un_CustomersInit.h"
#include "inventory/un_InventoryInit.h"
#include "parties/un_PartiesInit.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_MessageList.h"
#include "shell/users/un_ShellUsersInit.h"
#include "shell/users/un_Users.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/SampleFixture.h"
#include "testing/ScopedFakeClasses.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets its own database, user and permission set, while the domain classes are
// registered once for the suite. Both tests drive real windows through their public controls and
// then read the tables with SQL, so what counts is what was stored, not what the window reports.
class SampleRoadsTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        // Runs before the first test's SetUp, so the classes are known by the time a user, a
        // contract or a SIM card is asked for.
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterCatalogueDomainClasses();
        RegisterCustomersDomainClasses();
        RegisterInventoryDomainClasses();
        RegisterContractsDomainClasses();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Defaults, globals and the registry are shared by the whole process and outlive a test.
        // They are dropped before the user is loaded, so nothing kept there by an earlier test
        // carries over into this one.
        FinalizeDefaultsUnit();
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        // Earlier suites may map the user to a stand-in: this one needs the real class.
        FRealUser = std::make_unique<orvotest::ScopedFakeClasses>(
            std::vector<TOrvoInterfaceImplementationMapItem>{{OrvoClassOf<TOrvoUser>(), IOrvoUser::IID}});
        // The user is known before the sample loads, so that every connection
        // the windows open acts for him.
        Admin = People().AddPerson({.LastName = QStringLiteral("Admin"), .Login = QStringLiteral("admin"), .CustID = 1, .OfficeID = 1});
        // The membership is stored before the user is loaded and before the rights are refreshed
        // below, so both steps find it in place.
        People().AddToGroup(1, Admin);
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(Admin);
        TdmOrvo& session = OrvoGlobals().DBOrvo().DataModule();
        // The session's own connection is given the user's contact ID by hand, ahead of the sample
        // load on the next line.
        session.SetupConnectionContactID(session.DatabaseConnection());
        orvotest::LoadSampleAsAdministrator(Db());
        // As the main window does after the log-in: the user's rights.
        InitializePermissionSet();
        // The order matters: the permission set comes first, its view permissions are refreshed
        // next, and only then are they applied to the secure actions. A window created later
        // brings new actions, which is why the bulk SIM test applies the permissions again.
        UGViewPerm().RefreshViewPermissions();
        TSecureAction::GetSecureActionList()->ApplyPermissions();
    }
    // Undoes SetUp from the inside out: the globals and the registry go while the real user class
    // is still mapped, then the mapping ends, and the base fixture closes last.
    void TearDown() override
    {
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        FRealUser.reset();
        OrvoDbTest::TearDown();
    }
    // Held by pointer so that the mapping starts in SetUp and ends in TearDown at a chosen moment,
    // not with the fixture's construction and destruction.
    std::unique_ptr<orvotest::ScopedFakeClasses> FRealUser;
    // The ASSERT_GT(..., 0) checks rely on a min() that finds no row reading as 0 here.
    int Scalar(const QString& Sql) { return Db().ExecSQLScalar(Sql).toInt(); }
    int Admin = -1;
};

// Opens the contract in its real form, looks for the line number among the allocations, presses
// Save and changes nothing. The stored reason for signing and the single line must survive that
// save.
TEST_F(SampleRoadsTest, ASampleContractShowsItsLineAllocationsAndIsSavedAgain)
{
    // The first customer's cellular contract and its line.
    const int contract = Scalar(QStringLiteral(
        "select min(k.ContractID) from dbo.Contract k join dbo.Customer c on c.CustID = k.CustID join dbo.ContractLease l on "
        "l.ContractID = k.ContractID and l.LineID is not null where c.AcctNo = 'SMP001'"));
    // Stops the test when the sample holds no such contract; the form would otherwise be opened
    // for an ID that does not exist.
    ASSERT_GT(contract, 0);
    const QString lineNo = Db().ExecSQLScalar(QStringLiteral("select n.LineNo from dbo.ContractLease l join dbo.Line n on n.LineID = l.LineID "
                                                             "where l.ContractID = %1").arg(contract)).toString();
    // The dialog blocks its caller while it is open, so what to do in it has to be queued before
    // EditContractInForm is called; the lambda then runs while the form is showing.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContract>([&](TfmContract& f) {
        // The frame is reached through a more general type, so the cast also proves which frame
        // the service brought up. A failed ASSERT here leaves only the lambda: the checks after
        // EditContractInForm still run.
        auto* lines = dynamic_cast<TfrLineAllocations*>(f.AllocationFrame());
        ASSERT_TRUE(lines) << "the contract's service allocates lines";
        QStringList shown;
        // Gathers the text of every column of the top-level rows, so the check does not depend on
        // which column holds the line number, and a failure prints all that was shown.
        for (int i = 0; i < lines->lvContractLeases->topLevelItemCount(); ++i)
            for (int c = 0; c < lines->lvContractLeases->columnCount(); ++c)
                shown << lines->lvContractLeases->topLevelItem(i)->text(c);
        EXPECT_TRUE(shown.contains(lineNo)) << shown.join(QStringLiteral(" | ")).toStdString();
        // Asks whether the label would show within the form, whatever the state of the form's own
        // window.
        EXPECT_FALSE(f.lblNoAllocationWarning->isVisibleTo(&f));
        EXPECT_TRUE(uitest::Press(f, QStringLiteral("Save")));
    });
    EXPECT_TRUE(EditContractInForm(contract));
    EXPECT_TRUE(modal.Done());
    // Saved as it was: its reason for signing and its line.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select s.description from dbo.Contract k join dbo.ContractUpdateSubType s on "
                                                "s.contractUpdateSubTypeID = k.NewLineTypeID where k.ContractID = %1").arg(contract))
                  .toString(),
              QStringLiteral("New connection"));
    // Exactly 1 catches both a lease row lost by the save and one written twice.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.ContractLease where ContractID = %1 and LineID is not null").arg(contract)), 1);
}

// Follows one SIM card from the stock customer to the sample customer: the window is given
// customer and service, finds one waiting contract, matches the card by serial number and
// allocates it. The database must then show the line on the contract and the card with the
// customer.
TEST_F(SampleRoadsTest, TheBulkSimWindowInClosedUserGroupModeAllocatesTheSimWaitingInStock)
{
    const int cust = Scalar(QStringLiteral("select CustID from dbo.Customer where AcctNo = 'SMP001'"));
    // The same service ID picks the waiting contract below and is set on the window, so both speak
    // of the same contract.
    const int service = Scalar(QStringLiteral("select min(serviceID) from dbo.Service where cug = 1"));
    // The contract signed this month still waits for its line; its SIM card is in the head office's stock room.
    const int waiting = Scalar(QStringLiteral("select min(k.ContractID) from dbo.Contract k where k.CustID = %1 and k.OutServiceID = %2 "
                                              "and not exists (select 1 from dbo.ContractLease l where l.ContractID = k.ContractID)")
                                   .arg(cust)
                                   .arg(service));
    ASSERT_GT(waiting, 0);
    // The card must already carry a line, because the last check joins ContractLease to Inventory
    // through LineID.
    const QString serial = Db().ExecSQLScalar(QStringLiteral("select i.SerialNo from dbo.Inventory i join dbo.Customer s on s.CustID = "
                                                             "i.CurrentCustID where s.AcctNo like 'STOCK%' and i.LineID is not null "
                                                             "and i.WrittenOffDate is null"))
                               .toString();
    ASSERT_FALSE(serial.isEmpty());
    std::unique_ptr<TfmLineAllocationsToContracts> f(TfmBasic::Create<TfmLineAllocationsToContracts>());
    f->SetCustID(cust);
    f->SetOutServiceID(service);
    f->SetOutService(QStringLiteral("Business Cellular"));
    // The window's actions did not exist when SetUp applied the rights, so they are applied once
    // more now that it has been created.
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    // One closed user group rate set: chosen, and the window is in CUG mode.
    EXPECT_TRUE(f->GetIsCUG());
    ASSERT_EQ(f->ComboBoxEx_CUG->count(), 1);
    EXPECT_EQ(f->ComboBoxEx_CUG->currentText(), QStringLiteral("Business Talk 300 closed user group"));
    EXPECT_GT(f->GetCugRateSetTypeId(), 0);
    EXPECT_EQ(f->LabeledEdit_ContractCount->text(), QStringLiteral("1"));
    // Writes back the date the picker already holds and then marks it as not null, so the
    // allocation has an active date without the test naming one.
    f->ElDateTimePicker_ActiveDT->SetDateTime(f->ElDateTimePicker_ActiveDT->DateTime());
    f->ElDateTimePicker_ActiveDT->SetNull(false);
    // MatchSerialNo takes no argument and works from the serial number set here, so this call has
    // to come first. One row in the tree and no messages mean that the card was accepted.
    f->SetSerialNo(serial);
    f->MatchSerialNo();
    ASSERT_EQ(f->ElXTreeLines->TopCount(), 1);
    EXPECT_EQ(f->frMessageList->Messages(), QStringList());
    uitest::ModalResponder modal;
    // The result of the press is not checked here, since ShowModal returning mrOk below already
    // depends on the allocation having gone through.
    modal.ExpectDialog<TfmLineAllocationsToContracts>([](TfmLineAllocationsToContracts& d) { uitest::Press(d, QStringLiteral("Allocate Line(s)")); });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrOk);
    // One row proves two changes at once: the waiting contract has a lease on the card's line, and
    // the card's current customer is no longer the stock account but the sample customer.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.ContractLease l join dbo.Inventory i on i.LineID = l.LineID where "
                                    "l.ContractID = %1 and i.SerialNo = '%2' and i.CurrentCustID = %3")
                         .arg(waiting)
                         .arg(serial)
                         .arg(cust)),
              1);
}

} // namespace
