// The workbench's Carrier Search tab through its widgets: the services
// refilled on loading with none chosen (so no search), the search sent with
// the date or the chosen account code, and the result rows.
#include "core/registry/un_Registry.h"
#include "customers_fixture.h"
#include "customers/workbench/carriersearch/fr_CarrierSearch.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/session/un_Default.h"
#include "core/system/un_Paths.h"
#include "dbengine/ProcToolkit.h"
#include "platform/rtl/DateTime.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace carriersearchtest {

// Drives the search frame through its widgets and checks both ends: the arguments that reach the
// search procedure and the rows that come back. The procedure registered for the suite appends its
// arguments to Searches and answers with one call. SetUp empties that shared list, fixes the
// server's clock and inserts customers, contracts and account codes before it creates the frame,
// because the frame takes its date and its account code when created. A search needs a customer
// loaded first and then a service picked.
constexpr int Acme = 40;
constexpr int Fibre = 30;
constexpr int Voice = 31;

// What the stand-in of the call search was given, one entry per run.
QList<QVariantList> Searches;

class CarrierSearchTest : public CustomerTest {
protected:
    // The calls live in the usage subsystem's tables; a stand-in answers
    // with one call and notes its arguments.
    static void SetUpTestSuite()
    {
        CustomerTest::SetUpTestSuite();
        using namespace dbengine::proc;
        dbengine::RegisterProcedure(
            QStringLiteral("dbo.spViewCallsByRouteAndSupplier"),
            {Int("@custId"), Int("@OUTserviceid"), DateTime("@date"), Text("@to", 50), Int("@accID")}, [](dbengine::ProcContext& c) {
                // The order matters to the tests, which read entries by position: 0 customer, 1
                // service, 2 date, 3 number called, 4 account code.
                Searches.append({c.Arg(QStringLiteral("@custId")), c.Arg(QStringLiteral("@OUTserviceid")),
                                 rtl::ToQDate(c.ArgDate(QStringLiteral("@date"))), c.Arg(QStringLiteral("@to")),
                                 c.Arg(QStringLiteral("@accID"))});
                // @to comes back as CallTo, so the number shown in the result row proves that the
                // typed text made the whole trip.
                c.Select(QStringLiteral("select '0821110000' as LineNo, '2026/03/02 10:00:00' as CallDateTime, '0821110000' as CallFrom, "
                                        "? as CallTo, 'SIM lines' as inServiceDescription, 1234.5 as CallCost"),
                         {c.Arg(QStringLiteral("@to"))},
                         {TextColumn("LineNo"), TextColumn("CallDateTime"), TextColumn("CallFrom"), TextColumn("CallTo"),
                          TextColumn("inServiceDescription"), FloatColumn("CallCost")});
            });
    }
    void SetUp() override
    {
        CustomerTest::SetUp();
        // The list is shared by the suite and would otherwise still hold the previous test's
        // searches.
        Searches.clear();
        // With the clock on 16 December 2026 the frame starts on that date and with account code
        // 55, December 2026.
        TOrvoDefaults::SetServerClock([] { return rtl::EncodeDate(2026, 12, 16) + rtl::EncodeTime(10, 0, 0, 0); });
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID) values "
                                    "(40, 'Acme', 'AC400', 1, 1, 1), (41, 'Other', 'OT410', 1, 1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (30, 'Fibre'), (31, 'Voice'), (32, 'Data')"));
        // Acme has service 31 on two contracts and 30 on one, so its list must show two services,
        // not three. Service 32 belongs to the other customer and must not appear.
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values "
                                    "(1, 40, 31), (2, 40, 30), (3, 40, 31), (4, 41, 32)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.AccountCodeGroup (groupID, Description) values (1, '2026')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description) values "
                                    "(54, 1, 'November 2026'), (55, 1, 'December 2026')"));
        // Account codes cached by an earlier window would hide these.
        TOrvoRegistry::FreeInstance();
        // Created last, since the clock, the account codes and the emptied registry must be in
        // place by then.
        frame.reset(TfrBasic::Create<TfrCarrierSearch>());
    }
    // The frame goes before the database it works on. Freeing the registry and handing back an
    // empty clock keep this test's account codes and date from reaching the next one.
    void TearDown() override
    {
        frame.reset();
        TOrvoRegistry::FreeInstance();
        TOrvoDefaults::SetServerClock({});
        CustomerTest::TearDown();
    }
    // findData gives -1 for a service not in the list, which would leave the box without a choice.
    void PickService(int ServiceID) { frame->cboService->setCurrentIndex(frame->cboService->findData(ServiceID)); }

    std::unique_ptr<TfrCarrierSearch> frame;
};

TEST_F(CarrierSearchTest, LoadingRefillsTheCustomersServicesAndSearchesOnlyOnceOneIsPicked)
{
    EXPECT_EQ(frame->dtpDate->date(), QDate(2026, 12, 16)) << "the server's date";
    EXPECT_EQ(frame->dtpDate->displayFormat(), QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(frame->dtpDate->toolTip(), QStringLiteral("This will search from the first day of the month selected."));
    EXPECT_EQ(frame->cboAccountCode->currentData().toInt(), 55);
    EXPECT_FALSE(frame->actCSGo->isEnabled()) << "no customer";

    frame->Load(Acme);
    ASSERT_EQ(frame->cboService->count(), 2);
    EXPECT_EQ(frame->cboService->itemText(0), QStringLiteral("Fibre"));
    EXPECT_EQ(frame->cboService->itemText(1), QStringLiteral("Voice"));
    // A combo box selects its first item by itself when it is filled, so -1 shows that loading
    // took that choice away again.
    EXPECT_EQ(frame->cboService->currentIndex(), -1);
    EXPECT_TRUE(Searches.isEmpty());
    EXPECT_FALSE(frame->actCSGo->isEnabled());

    PickService(Voice);
    ASSERT_TRUE(frame->actCSGo->isEnabled());
    // Load without an argument refills the list for the customer already loaded.
    frame->Load();
    EXPECT_TRUE(Searches.isEmpty()) << "the refill dropped the choice";
    PickService(Fibre);
    frame->edtCallTo->setText(QStringLiteral("0115550000"));
    frame->actCSGo->Execute();
    ASSERT_EQ(Searches.size(), 1);
    EXPECT_EQ(Searches[0][0].toInt(), Acme);
    EXPECT_EQ(Searches[0][1].toInt(), Fibre);
    ASSERT_EQ(frame->lvResults->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = frame->lvResults->topLevelItem(0);
    const QStringList shown{row->text(0), row->text(1), row->text(2), row->text(3), row->text(4), row->text(5)};
    // The cost 1234.5 is shown with a thousands separator and two decimals.
    EXPECT_EQ(shown, (QStringList{"0821110000", "2026/03/02 10:00:00", "0821110000", "0115550000", "SIM lines", "1,234.50"}));
    // The columns are titled in words, as the program's other call lists are.
    QStringList titles;
    for (int c = 0; c < frame->lvResults->columnCount(); ++c)
        titles << frame->lvResults->headerItem()->text(c);
    EXPECT_EQ(titles, (QStringList{"Line No", "Date / Time", "From", "To", "Inbound Service", "Cost"}));
    // "Save Results to File" writes every row of the list under its header.
    EXPECT_EQ(frame->WriteToFile->GetFileName(), TOrvoPaths::UserTempFolder() + QStringLiteral("/Results.txt"));
    QTemporaryDir dir;
    // Once the default name is checked, the output is redirected so that nothing is written to the
    // user's temp folder.
    frame->WriteToFile->SetFileName(dir.filePath(QStringLiteral("Results.txt")));
    frame->WriteToFile->FillLines();
    QFile written(dir.filePath(QStringLiteral("Results.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Values are quoted, which keeps the comma in "1,234.50" from splitting the column. Lines end
    // in CR LF.
    EXPECT_EQ(QString::fromLatin1(written.readAll()),
              QStringLiteral("\"Line No\",\"Date / Time\",\"From\",\"To\",\"Inbound Service\",\"Cost\"\r\n"
                             "\"0821110000\",\"2026/03/02 10:00:00\",\"0821110000\",\"0115550000\",\"SIM lines\",\"1,234.50\"\r\n"));

    frame->Clear();
    EXPECT_EQ(frame->lvResults->topLevelItemCount(), 0);
    EXPECT_FALSE(frame->actCSGo->isEnabled());
}

TEST_F(CarrierSearchTest, TheSearchSendsTheDateAndTheAccountCodeOnlyFromItsPage)
{
    // The order of the cases matters. The first needs the account code untouched since creation,
    // and the second picks 54 but sends null because the date page is showing. The third sends
    // that same 54 from the account code page.
    const struct {
        const char* Name;
        int Page;
        int AccountCode;   // -1: left as chosen at creation
        QVariant SentAccID;
    } cases[] = {
        {"account code page, code chosen at creation", 1, -1, 55},
        {"date page", 0, 54, QVariant()},
        {"account code page, another code", 1, 54, 54},
    };
    frame->Load(Acme);
    PickService(Voice);
    frame->dtpDate->setDate(QDate(2026, 3, 15));
    for (const auto& c : cases) {
        frame->cboSearchBy->setCurrentIndex(c.Page);
        EXPECT_EQ(frame->pcSearchBy->currentIndex(), c.Page) << c.Name;
        if (c.AccountCode != -1)
            frame->cboAccountCode->setCurrentIndex(frame->cboAccountCode->findData(c.AccountCode));
        // Emptied for each case, so that a size of 1 means this click sent exactly one search.
        Searches.clear();
        frame->actCSGo->Execute();
        ASSERT_EQ(Searches.size(), 1) << c.Name;
        EXPECT_EQ(Searches[0][4], c.SentAccID) << c.Name;
        // The date goes out from both pages, and as the day picked: 15 March is not moved to the
        // first of the month here.
        EXPECT_EQ(Searches[0][2].toDate(), QDate(2026, 3, 15)) << c.Name;
    }
}

} // namespace carriersearchtest
