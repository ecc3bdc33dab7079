// The itemised bill's options frame and its line allocation list, through
// their widgets, with the permissions of the user replaced for each test.
#include "ItemisedBillFixture.h"
#include "PageModel.h"
#include "billing_documents/itemisedframes/fr_LineAllocationsForItemisedBill.h"
#include "billing_documents/itemisedframes/fr_RPTItemisedBill.h"
#include "billing_documents/itemised/rpt_ItemisedBillComparative.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/controls/un_RadioGroup.h"
#include "core/functions/un_functions.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ScopedHook.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <set>

using namespace ibtest;

namespace {

// Drives the itemised bill's options frame through its real widgets and checks what its getters
// then report to the console. Held is the set of permission IDs the user has, and the hook looks
// it up whenever a permission is asked for. A test that needs other rights therefore changes Held
// before it calls Frame(), which creates a new frame owned by the caller. Customer, service and
// grouping are then set on that frame, and they decide which boxes are enabled, ticked or shown.
class ItemisedBillFrameTest : public ItemisedBillTest {
protected:
    std::set<int> Held{304};
    // The lambda reads Held at the time of the question, so a later assignment to Held takes
    // effect without a new hook. IDs below 1 count as granted, whatever Held contains.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return id < 1 || Held.count(id) > 0; }};
    std::unique_ptr<TfrRPTItemisedBill> Frame() { return std::unique_ptr<TfrRPTItemisedBill>(TfrBasic::Create<TfrRPTItemisedBill>()); }
    // Clicks the button instead of setting the index, so that the frame's own handlers run. Index
    // follows the items: 0 is "Grouping", 1 "Line No" and 2 "Extension".
    static void GroupBy(TfrRPTItemisedBill& F, int Index) { F.rgGroupByItemisedBill->ButtonGroup()->buttons().at(Index)->click(); }
};

} // namespace

TEST_F(ItemisedBillFrameTest, TheOptionsStartAsTheConsoleExpects)
{
    auto f = Frame();
    EXPECT_EQ(f->gbItemisedOptions->title(), QStringLiteral(" Options "));
    EXPECT_EQ(f->rgGroupByItemisedBill->Items().ToQStringList(), (QStringList{"\"Grouping\"", "Line No", "Extension"}));
    EXPECT_TRUE(f->GetPrintCallDestination());
    EXPECT_FALSE(f->GetSummary());
    EXPECT_FALSE(f->GetComparative());
    EXPECT_FALSE(f->GetGroupedByLineNo());
    EXPECT_FALSE(f->GetExtension());
    EXPECT_FALSE(f->GetShowCallTimeSeconds());
    EXPECT_EQ(f->cboDontSummarizeData->text(), QStringLiteral("Don't summarize \"data calls\""));
    EXPECT_EQ(f->GetCallsViewToUse(), TCallsViewToUse::callsNormal);
    EXPECT_EQ(f->secaUseAllCallsView->text(), QStringLiteral("Use \"All Calls\" view. (Advanced users only!)"));
    EXPECT_EQ(f->speAddAccountCodes->maximum(), 120);
    // No customer, no service: no account type, no service group, not valid.
    EXPECT_EQ(f->GetAccountTypeID(), -1);
    EXPECT_EQ(f->GetGroupServiceID(), -1);
    EXPECT_FALSE(f->IsValid());
    // The first click ticks "summary only" and hides the data call option, the second unticks it
    // and brings the option back. isHidden is asked, not isVisible, because a widget in a window
    // that was never shown is not visible in any case.
    f->chkItemisedSummaryOnly->click();
    EXPECT_TRUE(f->cboDontSummarizeData->isHidden());
    f->chkItemisedSummaryOnly->click();
    EXPECT_FALSE(f->cboDontSummarizeData->isHidden());
}

TEST_F(ItemisedBillFrameTest, TheCallsViewsAndAccountCodeBatchNeedPermission304)
{
    // Permission 304 alone shows the calls view and the account code controls. The test button
    // appears in the case that adds 524 and stays hidden with 304 alone.
    const struct {
        std::set<int> Held;
        bool Shown, TestShown;
    } cases[] = {{{304}, true, false}, {{}, false, false}, {{304, 524}, true, true}};
    for (const auto& c : cases) {
        // Set before the frame is created, since the widgets are checked straight after creation.
        Held = c.Held;
        auto f = Frame();
        for (QWidget* w : std::initializer_list<QWidget*>{f->lblCallsTableToUse, f->cboCallsViewToUse, f->sbtAddAccountCodes, f->speAddAccountCodes})
            EXPECT_EQ(!w->isHidden(), c.Shown) << w->objectName().toStdString();
        EXPECT_EQ(!f->btnAddForTest->isHidden(), c.TestShown);
        if (c.Shown) {
            // The third entry is the widest view tried here. Without permission 304 the box is
            // hidden and the getter stays on callsNormal.
            f->cboCallsViewToUse->setCurrentIndex(2);
            EXPECT_EQ(f->GetCallsViewToUse(), TCallsViewToUse::CallsLiveArchiveAll);
        } else
            EXPECT_EQ(f->GetCallsViewToUse(), TCallsViewToUse::callsNormal);
    }
}

TEST_F(ItemisedBillFrameTest, LinesCanBeChosenOnlyByLineOrExtensionOnAService)
{
    auto f = Frame();
    f->SetCustID(Acme);
    f->SetServiceID(Service);
    EXPECT_EQ(f->GetServiceID(), Service);
    // A new frame stands on "Grouping", where picking lines is not offered although customer and
    // service are set. The getter answers null then, not an empty list.
    EXPECT_FALSE(f->chbSelectedLineAllocationsOnly->isEnabled());
    EXPECT_EQ(f->GetSelectedLineAllocations(), nullptr);
    GroupBy(*f, 1);
    ASSERT_TRUE(f->chbSelectedLineAllocationsOnly->isEnabled());
    f->chbSelectedLineAllocationsOnly->click();
    // The list frame has to exist after the click, or the reference taken next would have nothing
    // to refer to.
    ASSERT_NE(f->LineAllocationsFrame(), nullptr);
    QTreeWidget& list = *f->LineAllocationsFrame()->lvLineAllocations;
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("0821110001"));
    EXPECT_EQ(list.topLevelItem(0)->text(3), QStringLiteral("Boss"));
    EXPECT_EQ(list.topLevelItem(0)->text(4), QStringLiteral("2026/01/01 00:00:00"));
    // Ticks the third of the three lines, so the chosen list must hold that line alone, with ID
    // 503.
    list.topLevelItem(2)->setCheckState(0, Qt::Checked);
    TOrvoLineAllocationList* chosen = f->GetSelectedLineAllocations();
    ASSERT_NE(chosen, nullptr);
    ASSERT_EQ(chosen->Count(), 1);
    EXPECT_EQ(chosen->GetItem(0)->GetID(), 503);
    // Back on "Grouping" the list hides and the request carries no lines.
    GroupBy(*f, 0);
    EXPECT_FALSE(f->chbSelectedLineAllocationsOnly->isEnabled());
    // The list frame still exists and is merely hidden, with its third line ticked earlier. The
    // null from the getter shows that an old tick does not reach the request.
    EXPECT_TRUE(f->LineAllocationsFrame()->isHidden());
    EXPECT_EQ(f->GetSelectedLineAllocations(), nullptr);
}

TEST_F(ItemisedBillFrameTest, EachHeadingOfTheLineListNamesItsValue)
{
    std::unique_ptr<TfrLineAllocationsForItemisedBill> lines(TfrBasic::Create<TfrLineAllocationsForItemisedBill>());
    QStringList headings;
    // Reads the headings in column order. The list test above relies on the same positions: 0 is
    // the line number, 3 the description and 4 the activation date.
    for (int c = 0; c < lines->lvLineAllocations->columnCount(); ++c)
        headings << lines->lvLineAllocations->headerItem()->text(c);
    EXPECT_EQ(headings, (QStringList{"Line No.", "Callback No.", "Ported", "Description", "Activation Date", "Disconnection Date",
                                     "Master Tariff", "Supplier Tariff", "Last Modified", "Last Modified By"}));
}

TEST_F(ItemisedBillFrameTest, TheExtensionServiceGroupsByExtension)
{
    // Service 52 is put in group 9002, and the contract that follows ties it to customer 34.
    Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (52, 'Hosted PBX', 9002, 31, 1)");
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (1599, 34, 52, '2026-01-01T00:00:00.000')");
    auto f = Frame();
    f->SetCustID(Acme);
    f->SetServiceID(52);
    EXPECT_TRUE(f->GetExtension());
    // Going back to the fixture's service takes the grouping off "Extension" again. As it is not
    // on "Line No" either, the frame is back on "Grouping".
    f->SetServiceID(Service);
    EXPECT_FALSE(f->GetExtension());
    EXPECT_FALSE(f->GetGroupedByLineNo());
}

TEST_F(ItemisedBillFrameTest, ComparativeFollowsTheCustomersContractsOnTheChosenService)
{
    Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (52, 'Hosted PBX', 9002, 31, 1)");
    // The tariff type on this contract is what makes the frame tick "Comparative" for service 52.
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, ComparativeTariffTypeID) values "
         "(1599, 34, 52, '2026-01-01T00:00:00.000', 77)");
    auto f = Frame();
    f->SetCustID(Acme);
    f->SetServiceID(52);
    EXPECT_TRUE(f->GetComparative()) << "a contract on the service is compared with tariff type 77";
    f->SetServiceID(Service);
    EXPECT_FALSE(f->GetComparative()) << "no contract on the service has a comparative tariff type";
    // Ticked by hand because the step before left it unticked. Otherwise a box left alone could
    // not be told from one that was cleared.
    f->chkComparative->setChecked(true);
    // -1 stands for no customer, so there are no contracts to look at when the service changes.
    f->SetCustID(-1);
    f->SetServiceID(52);
    EXPECT_TRUE(f->GetComparative()) << "without a customer the box is left as it is";
}

TEST_F(ItemisedBillFrameTest, TheAccountCodeButtonAndTheTestBatchReachTheConsole)
{
    // Both rights are needed: 304 shows the account code controls and 524 the test button.
    Held = {304, 524};
    auto f = Frame();
    int added = 0;
    // Adds up the counts instead of storing the last one, so a click that raised the event twice
    // would give 6, not 3.
    f->SetOnAddAccountCodesEvent([&](TfrRPTItemisedBill& Frame) { added += Frame.GetAccountCodeCount(); });
    f->speAddAccountCodes->setValue(3);
    f->sbtAddAccountCodes->click();
    EXPECT_EQ(added, 3);
    QStringList queued;
    f->QueueRequest = [&] {
        // Writes the state of the frame at each queued request as four digits: destination,
        // summary, comparative and the grouping's index. "1112" is all three boxes ticked with
        // "Extension" chosen.
        queued << QStringLiteral("%1%2%3%4").arg(int(f->GetPrintCallDestination())).arg(int(f->GetSummary())).arg(int(f->GetComparative()))
                      .arg(f->rgGroupByItemisedBill->ItemIndex());
    };
    f->btnAddForTest->click();
    // Three boxes with two states and three groupings give 2 x 2 x 2 x 3 = 24 requests. The
    // grouping changes fastest, then the comparative box.
    ASSERT_EQ(queued.size(), 24);
    EXPECT_EQ(queued.mid(0, 4), (QStringList{"0000", "0001", "0002", "0010"}));
    EXPECT_EQ(queued.last(), QStringLiteral("1112"));
}

// "Print Call Destination ?" as the console queues it and the report printer hands it to the layout:
// with it unticked the server sends no destinations, and the column prints empty on the page and in
// the text file.
TEST_F(ItemisedBillFrameTest, PrintCallDestinationDecidesWhetherTheBillSaysWhereEachCallWent)
{
    const struct {
        bool Ticked;
        const char *Detailed, *Comparative;
    } cases[] = {{true, "detailed.txt", "comparative.txt"}, {false, "detailed_no_destination.txt", "comparative_no_destination.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ticked ? "ticked" : "unticked");
        auto f = Frame();
        // The box starts ticked, so a single click gives the unticked case.
        if (!c.Ticked)
            f->chkCallDestination->click();
        ASSERT_EQ(f->GetPrintCallDestination(), c.Ticked);
        // Takes either kind of bill, so the detailed and the comparative layout go through the
        // same checks: text file, delivery text and printed page.
        const auto print = [&](auto Bill, const char* Golden) {
            Bill->SetPrintDestination(f->GetPrintCallDestination());
            // The parameter Golden hides the fixture's method of that name, hence the call through
            // this.
            EXPECT_EQ(Output(*Bill, TOrvoReportFileFormat::ffTXT, QString::fromLatin1(Golden)).toStdString(),
                      this->Golden(QString::fromLatin1(Golden)).toStdString());
            EXPECT_EQ(Bill->GetDeliveryDescription().endsWith(QStringLiteral("\r  Print Call Destination")), c.Ticked);
            Bill->Print();
            QStringList shown = PrintedTexts(Bill->Report().Generate(), QStringLiteral("dbtCallDest"));
            // An unticked bill may still print the column with empty texts. Dropping those leaves
            // an empty list only if no destination was printed.
            shown.removeAll(QString());
            if (c.Ticked)
                EXPECT_EQ(shown.mid(0, 3), (QStringList{"Johannesburg", "Cape Town", "Johannesburg"}));
            else
                EXPECT_TRUE(shown.isEmpty()) << shown.join(u',').toStdString();
        };
        print(Bill<TrptItemisedBillDetailed>(), c.Detailed);
        print(Bill<TrptItemisedBillComparative>(), c.Comparative);
    }
}
