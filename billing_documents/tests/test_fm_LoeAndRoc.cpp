// The LOE and ROC window on a fresh database: the billing run's gate, the
// request built from ticked rows, and Execute handing it to the server.
#include "billing_documents/rocloe/fm_LoeAndRoc.h"
#include "billing/rocloe/fr_CustLOE.h"
#include "billing/rocloe/fr_CustROC.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "parties/un_PartiesInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/ui/ModalResponder.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The customer's details as a server sends them with both disconnection
// bounds (no billing run of the engine sets a latest date yet); puts the
// engine's procedure back at the end.
class ServerWithDisconBounds {
public:
    // Copies the engine's definition before replacing it. The procedure must already be
    // registered, because the result of FindProcedure is dereferenced at once.
    ServerWithDisconBounds(const char* Min, const char* Max)
        : FSaved(*dbengine::FindProcedure(QStringLiteral("dbo.spGetCustInfoForRemainderOfContractInvoicing")))
    {
        using namespace dbengine::proc;
        // The bounds are copied into the lambda, which runs long after the constructor has
        // returned. Min is bound twice, as the default disconnection date and as the earliest one.
        const QVariant min = QString::fromLatin1(Min), max = QString::fromLatin1(Max);
        // Name and parameters are taken from the saved definition, so callers reach the
        // replacement exactly as they reached the engine's own procedure.
        dbengine::RegisterProcedure(FSaved.Name, FSaved.Params, [min, max](dbengine::ProcContext& c) {
            c.Select(QStringLiteral("select c.AcctNo, c.AcctName, '' as CPAConsumerType, '' as CompanyType, null as WriteOffAcctCustID, "
                                    "'' as WriteOffAcct, null as ServicesLossOfEquipmentStockId, '' as ServicesLossOfEquipmentContractStockDescr, "
                                    "null as DefaultLoeReasonId, null as ServicesRemainderOfContractStockId, "
                                    "'' as ServicesRemainderOfContractStockDescr, ? as ContractDisconDefaultDT, ? as ContractDisconMinDT, "
                                    "? as ContractDisconMaxDT, 0 as IsCPA from dbo.Customer c where c.CustID = ?"),
                     {min, min, max, c.Arg(QStringLiteral("@custID"))},
                     {IntColumn("WriteOffAcctCustID"), IntColumn("ServicesLossOfEquipmentStockId"), IntColumn("DefaultLoeReasonId"),
                      IntColumn("ServicesRemainderOfContractStockId"), DateColumn("ContractDisconDefaultDT"),
                      DateColumn("ContractDisconMinDT"), DateColumn("ContractDisconMaxDT"), BitColumn("IsCPA")});
        });
    }
    ~ServerWithDisconBounds() { dbengine::RegisterProcedure(FSaved); }
    // A copy would put the procedure back when it was destroyed, while the first object still
    // relied on the replacement.
    ServerWithDisconBounds(const ServerWithDisconBounds&) = delete;
    ServerWithDisconBounds& operator=(const ServerWithDisconBounds&) = delete;

private:
    dbengine::ProcedureDef FSaved;
};

// A database with one customer, 11, who has one contract with a monthly charge of 99.50 and no
// expiry date. Billing has not been done in this state; a test that needs the lists open calls
// BillingDone before Open.
class LoeAndRocWindowTest : public OrvoDbTest {
protected:
    // Runs once for all tests of the class, since the domain classes are registered for the
    // process and not for each database.
    static void SetUpTestSuite()
    {
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Fixes the server's day at 15 June 2024, so that the notice period and the billing run
        // dates below give the same result whenever the test runs.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (11, 'Alpha', 'A100')");
        Exec("insert into dbo.Service (serviceID, Description, BillInArrears) values (5, 'Cellular', 0)");
        Exec("insert into dbo.Stock (stockID, description, OnceOffCharge) values (1, 'Monthly fee', 0)");
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, ExpiryDate) values "
             "(100, 11, 5, '2023-01-01', null)");
        // The only charge of the contract: quantity 1 at 99.5. The totals of 99.50 in the tests
        // come from this row.
        Exec("insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (100, 1, 1, 99.5)");
        Exec("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description) values (4, 3, 'Early cancel')");
        Exec("insert into dbo.RocBillReason (id, Description) values (1, 'Waived')");
    }
    void TearDown() override
    {
        // An empty function gives the server its own clock back, so that later tests do not stay
        // in June 2024.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // Opens the gate for the window: a run with both a start and a done date. It must be called
    // before Open, because the window reads the state while loading.
    void BillingDone()
    {
        Exec("insert into dbo.AccountCode (accID, description) values (1, 'June')");
        Exec("insert into dbo.BillingRun (accID, billingStartedDT, billingDoneDT) values (1, '2024-06-01 08:00:00', '2024-06-02 08:00:00')");
    }
    std::unique_ptr<TfmLoeAndRoc> Open()
    {
        std::unique_ptr<TfmLoeAndRoc> w(TfmBasic::Create<TfmLoeAndRoc>());
        // Loads customer 11, the one SetUp inserts; without it the window would have no contracts
        // to list.
        w->ClearAndLoad(11);
        return w;
    }
};

TEST_F(LoeAndRocWindowTest, BeforeBillingTheListsAreDisabledAndExecuteHasNothingToProcess)
{
    auto w = Open();
    EXPECT_EQ(w->lblWarning->text(), "ROC and LOE may only be done after billing");
    EXPECT_FALSE(w->frROC->isEnabled());
    EXPECT_FALSE(w->frLOE->isEnabled());
    // The action itself stays enabled before billing. What stops the user is the error on Execute,
    // as no row can be ticked in the disabled lists.
    EXPECT_TRUE(w->secaExecute->isEnabled());
    EXPECT_EQ(orvotest::ErrorOf([&] { w->secaExecute->Execute(); }), "No ROC or LOE to process.");
}

TEST_F(LoeAndRocWindowTest, ACancelledRowGoesToTheServerAfterTheWarningIsAnswered)
{
    BillingDone();
    // The server acts for the session's user, who holds the window's right.
    Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (31, 'Ann', 'Admin')");
    // As with other rights, the way from the user goes through a group: contact 31 is in group 42,
    // and group 42 holds 428.
    Exec("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (428, 'ROC / LOE Invoicing')");
    Exec("insert into dbo.GroupContactControl (GroupID, Description) values (42, 'ROC and LOE')");
    Exec("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (42, 31)");
    Exec("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (42, 428)");
    // The window's own connection tells the server the logged-in user.
    struct TLoggedIn {
        // Set on construction and put back to -1 on destruction, so the shared user is reset even
        // when an assertion leaves the test early. It has to be in place before the window opens
        // and executes.
        TLoggedIn() { OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(31); }
        ~TLoggedIn() { OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(-1); }
    } loggedIn;
    auto w = Open();
    ASSERT_TRUE(w->frROC->isEnabled());
    // Asserted because the next line takes the first row.
    ASSERT_EQ(w->frROC->Rows().size(), 1u);
    TElXTreeItemRoc* row = w->frROC->Rows()[0];
    // No expiry: the 30-day notice is charged.
    EXPECT_EQ(row->RemainingMonths, 0);
    row->SetCancel(true);
    // Ticking alone is not enough here: the row is calculated afterwards, and then starts as not
    // billed. That is why the reason for not billing is the first thing asked for.
    row->CalculateItem();
    EXPECT_EQ(row->BillRocId(), TRocBill::No);
    EXPECT_EQ(row->BillRocsCombo()->count(), 2);
    // The checks come in a fixed order: first the reason for not billing, then the one for
    // disconnecting. Each is met in turn to reach the next.
    EXPECT_EQ(orvotest::ErrorOf([&] { w->BuildRequestXml(); }), "ROC: No Bill Reason MUST be selected.");
    w->frROC->cbBillReason->setCurrentIndex(0);
    EXPECT_EQ(orvotest::ErrorOf([&] { w->BuildRequestXml(); }), "ROC: Discon Reason MUST be selected.");
    w->frROC->cbDisconReason->setCurrentIndex(0);
    // Switching the row to Yes brings its charge into the total: one month of notice at 99.50.
    w->frROC->SetAllBill(TRocBill::Yes);
    EXPECT_EQ(w->frROC->edtTotal->text(), "99.50");
    const QString xml = w->BuildRequestXml();
    EXPECT_TRUE(xml.contains("charge=\"99.50\" monthsCharged=\"1\" monthlyCharge=\"99.50\"")) << xml.toStdString();
    // No equipment row was ticked, so the request has no loe element at all.
    EXPECT_FALSE(xml.contains("<loe"));
    uitest::ModalResponder modal;
    // Execute asks before it sends anything; the Yes given here lets the request go to the server.
    modal.ExpectMessage({}, ui::ModalResult::mrYes);
    w->secaExecute->Execute();
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.QueuedLoeRocInvoice where Price = 99.5").toInt(), 1);
    // The server does both parts of the work: it queues the invoice and gives the contract its
    // disconnection date.
    EXPECT_FALSE(Db().ExecSQLScalar("select DisconDate from dbo.Contract where ContractID = 100").isNull());
}

TEST_F(LoeAndRocWindowTest, AYesRowWhoseOverrideIsTypedToZeroAsksForTheBillReasonBeforeTheQuestion)
{
    BillingDone();
    auto w = Open();
    ASSERT_EQ(w->frROC->Rows().size(), 1u);
    TElXTreeItemRoc* row = w->frROC->Rows()[0];
    // Goes through the popup menu's action, found by its text, so the test takes the same path as
    // a user and not SetAllBill directly.
    for (QAction* a : w->frROC->pumBillRoc->actions())
        if (a->text() == QStringLiteral("Set all to \"Yes\""))
            a->trigger();
    ASSERT_EQ(row->BillRocId(), TRocBill::Yes);
    EXPECT_EQ(w->frROC->edtTotal->text(), "99.50");

    // The user types 0.00 over the proposed amount.
    ui::GridTreeControl& grid = *w->frROC->AnElXTree;
    // Opens the cell's editor in place. The typed text reaches the row only when the editor is
    // closed with Return, so setting the text alone would not change OverrideAmount.
    ASSERT_TRUE(grid.EditCell(row, TfrCustROC::colOverride));
    auto* editor = qobject_cast<QLineEdit*>(grid.ActiveEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("0.00"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // Lets work that the grid has queued for after the key press run before the row is read.
    QApplication::processEvents();
    ASSERT_EQ(row->OverrideAmount, rtl::Currency(0));

    {
        // No question may come before the missing reason is named.
        uitest::ModalResponder modal;
        // A row set to Yes with an amount of zero bills nothing, so it needs a reason just as a No
        // row does.
        EXPECT_EQ(orvotest::ErrorOf([&] { w->secaExecute->Execute(); }), "ROC: No Bill Reason MUST be selected.");
    }
    // The error comes before anything is sent, so no invoice is queued.
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.QueuedLoeRocInvoice").toInt(), 0);
    EXPECT_EQ(w->frROC->GetBillReasonId(), -1);
}

TEST_F(LoeAndRocWindowTest, TheLatestDisconnectionDateTheServerSendsBoundsDisconDate)
{
    BillingDone();
    const QDateTime latest(QDate(2024, 6, 30), QTime(23, 59, 59));
    {
        // Must be in place before Open, because the window asks for the customer's details while
        // loading. At the end of the block the engine's procedure is back for the second window.
        ServerWithDisconBounds server("2024-06-02T08:00:00.000", "2024-06-30T23:59:59.000");
        auto w = Open();
        EXPECT_EQ(w->frROC->eldtpDisconDate->maximumDateTime(), latest);
        w->frROC->SetDisconDateTime(rtl::EncodeDateTime(2024, 7, 15, 0, 0, 0, 0));
        // 15 July lies after the bound, so the picker takes the latest date allowed, 30 June
        // 23:59:59, and raises no error.
        EXPECT_EQ(w->frROC->eldtpDisconDate->dateTime(), latest);
    }
    // Without a latest date the picker is open to the end of the calendar.
    auto w = Open();
    EXPECT_EQ(w->frROC->eldtpDisconDate->maximumDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
}

} // namespace
