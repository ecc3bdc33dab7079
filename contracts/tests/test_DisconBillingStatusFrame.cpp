// The billing status frame of a disconnection through its real widgets: the
// status texts of each state, the hidden frame, the test tab by right 450,
// the load from the server with and without a test date, and the messages
// the contract form shows and raises beside the disconnection date.
#include "contracts/billingview/fr_ContractDisconBillingStatus.h"
#include "contract_fixture.h"
#include "held_rights.h"
#include "dbengine/ProcToolkit.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "testing/QtPrint.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

using namespace contracttest;

// Drives the billing status frame with real widgets and compares its texts, tabs and messages with
// the status put in. Each test gets one frame from Frame(), filled by AssignFrom with a status
// made by Status(), or by TContractDisconnectableStatus::Load through a replaced stored procedure.
// Held must be set before Frame() is called, because the frame's permission check runs there. What
// a box shows and the value behind it are checked separately, since the two can differ.
class DisconBillingStatusFrameTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        // FRights is made over Held while that set is still empty. Tests fill Held later, in their
        // own body, so the rights have to be read from the set itself and not from a copy taken
        // here.
        ContractDbTest::SetUp();
        FRights = std::make_unique<contractstest::THeldRights>(Held);
    }
    void TearDown() override
    {
        // Deleting the host deletes the frame as its child widget, while the rights and the
        // database still exist. FHost is null in a test that made no frame, and deleting null does
        // nothing.
        delete FHost;
        FRights.reset();
        ContractDbTest::TearDown();
    }
    // Made without owner and placed by its host, as the contract form does.
    TfrContractDisconBillingStatus& Frame()
    {
        auto* frame = TfrBasic::Create<TfrContractDisconBillingStatus>();
        frame->CheckViewPerm();
        FHost = new QWidget;
        // The frame is put into the host before the host is shown, so both appear together; a
        // widget added to a visible parent stays hidden until it is shown itself. From here on the
        // host owns the frame. FHost remembers a single host, so call Frame() once per test.
        frame->setParent(FHost);
        FHost->show();
        return *frame;
    }
    // Reads the text of the editor and not the date, because "Not allowed" appears in the text
    // alone.
    static QString Shown(ui::NullDateTimePicker* Box) { return Box->Edit()->text(); }
    // The status name carries the number of Id, so the tab title proves which status was assigned.
    // The start of billing is fixed and its end is null; without MinDiscon the minimum date is
    // null too.
    static TContractDisconnectableStatus Status(TBillingStatus Id, std::optional<rtl::TDateTime> MinDiscon, bool Applicable = true)
    {
        TContractDisconnectableStatus s;
        s.SetbillingStatusId(Id);
        s.SetbillingStatus(QStringLiteral("Billing run %1").arg(int(Id)));
        s.SetMinDisconDate(NullDate(MinDiscon));
        s.SetAccShortDesc(QStringLiteral("Jun"));
        s.SetAccountCode(QStringLiteral("2406"));
        s.SetbillingStartedDT(NullDate(At(2024, 6, 1, 8, 30, 0)));
        s.SetbillingDoneDT(NullDate({}));
        s.Setapplicable(Applicable);
        return s;
    }

    // Declared before FRights, so it is destroyed after it.
    std::set<int> Held;
    QWidget* FHost = nullptr;

private:
    std::unique_ptr<contractstest::THeldRights> FRights;
};

TEST_F(DisconBillingStatusFrameTest, StartsOnTheStatusTabWithEveryBoxNone)
{
    TfrContractDisconBillingStatus& f = Frame();
    EXPECT_EQ(f.pcStatus->currentWidget(), f.tsStatus);
    EXPECT_EQ(f.pcStatus->tabText(0), QStringLiteral("Billing Status: <none>"));
    for (ui::NullDateTimePicker* box : {f.dtpStarted, f.dtpDone, f.dtpMinDiscon}) {
        EXPECT_EQ(Shown(box), QStringLiteral("<none>")) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_FALSE(f.edAcctCode->isEnabled());
}

struct TStateCase {
    const char* Name;
    TBillingStatus Id;
    std::optional<rtl::TDateTime> MinDiscon;
    const char* MinDisconShown;
};

TEST_F(DisconBillingStatusFrameTest, EachBillingStateShowsItsTextsInTheBoxes)
{
    const TStateCase cases[] = {
        {"before the run", TBillingStatus::bsBefore, At(2024, 5, 31, 23, 59, 59), "2024/05/31 23:59:59"},
        {"billing in progress", TBillingStatus::bsInProgress, At(2024, 6, 30), "Not allowed"},
        {"in progress without a date", TBillingStatus::bsInProgress, std::nullopt, "Not allowed"},
        {"after the run", TBillingStatus::bsAfter, At(2024, 6, 30), "2024/06/30 00:00:00"},
        {"after the run without a date", TBillingStatus::bsAfter, std::nullopt, "<none>"},
    };
    TfrContractDisconBillingStatus& f = Frame();
    // One frame goes through all the states, so each assignment must also wipe what the one before
    // left. The fourth case has to replace "Not allowed" with a date, and the fifth has to drop
    // that date again.
    for (const TStateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        f.AssignFrom(Status(c.Id, c.MinDiscon));
        EXPECT_FALSE(f.isHidden());
        EXPECT_TRUE(f.Getapplicable());
        EXPECT_EQ(f.pcStatus->tabText(0), QStringLiteral("Billing Status: Billing run %1").arg(int(c.Id)));
        EXPECT_EQ(Shown(f.dtpMinDiscon), QString::fromLatin1(c.MinDisconShown));
        EXPECT_EQ(Shown(f.dtpStarted), QStringLiteral("2024/06/01 08:30:00"));
        EXPECT_EQ(Shown(f.dtpDone), QStringLiteral("<none>"));
        EXPECT_EQ(f.edAcctCode->text(), QStringLiteral("2406"));
        EXPECT_EQ(f.GetAccShortDesc(), QStringLiteral("Jun"));
        // "Not allowed" is only what the box shows: the date stays the value.
        EXPECT_EQ(f.GetMinDisconDate()->GetIsNull(), !c.MinDiscon.has_value());
        // An empty optional has no value to read, so the dates are compared only when the case has
        // one.
        if (c.MinDiscon)
            EXPECT_EQ(f.GetMinDisconDate()->GetDateTime(), *c.MinDiscon);
    }
}

TEST_F(DisconBillingStatusFrameTest, AStatusThatDoesNotApplyHidesTheWholeFrame)
{
    TfrContractDisconBillingStatus& f = Frame();
    f.AssignFrom(Status(TBillingStatus::bsInProgress, At(2024, 6, 30), false));
    EXPECT_TRUE(f.isHidden());
    EXPECT_FALSE(f.Getapplicable());
    // Hiding is not final: the next status that applies must bring the same frame back.
    f.AssignFrom(Status(TBillingStatus::bsAfter, At(2024, 6, 30)));
    EXPECT_FALSE(f.isHidden());
}

// The frame keeps one date object and hands out that same object before and after the setter. The
// setter copies the value into it; if it took over the caller's pointer, making given null would
// empty the frame's date too.
TEST_F(DisconBillingStatusFrameTest, TheGettersGiveTheBoundValuesAndTheSettersCopyIntoThem)
{
    TfrContractDisconBillingStatus& f = Frame();
    const INullDateTimePtr bound = f.GetMinDisconDate();
    const INullDateTimePtr given = NullDate(At(2024, 7, 1, 12, 0, 0));
    f.SetMinDisconDate(given);
    EXPECT_EQ(f.GetMinDisconDate(), bound);
    EXPECT_NE(bound, given);
    EXPECT_EQ(Shown(f.dtpMinDiscon), QStringLiteral("2024/07/01 12:00:00"));
    given->SetIsNull(true);
    EXPECT_FALSE(bound->GetIsNull());
}

TEST_F(DisconBillingStatusFrameTest, WithoutRight450TheTestTabIsHiddenAndTheStatusIsAskedForNow)
{
    TfrContractDisconBillingStatus& f = Frame();
    EXPECT_FALSE(f.pcStatus->isTabVisible(f.pcStatus->indexOf(f.tsTest)));
    // A null as-on date is what the procedure takes as a question about the present, so without
    // the right the load stays on the current moment.
    EXPECT_TRUE(f.GetAsOnDT()->GetIsNull());
}

TEST_F(DisconBillingStatusFrameTest, WithRight450TheTestTabStartsAtTheServersNowUnticked)
{
    Held = {450};
    TfrContractDisconBillingStatus& f = Frame();
    EXPECT_TRUE(f.pcStatus->isTabVisible(f.pcStatus->indexOf(f.tsTest)));
    EXPECT_EQ(f.pcStatus->tabText(f.pcStatus->indexOf(f.tsTest)), QStringLiteral("Test for other dates"));
    // The box already holds a time, but unticked it counts as no date. One click makes that time
    // the as-on date, without anything being typed.
    EXPECT_TRUE(f.GetAsOnDT()->GetIsNull());
    f.dtpAsOn->CheckBox()->click();
    EXPECT_FALSE(f.GetAsOnDT()->GetIsNull());
    EXPECT_EQ(f.GetAsOnDT()->GetDateTime(), Now());
}

// The server's answer, with the as-on date it was asked about.
class StatusProcedure {
public:
    // Copies the registered definition and exchanges its Body alone, so the rest stays that of the
    // real procedure. The procedure must be registered beforehand, as the lookup is dereferenced
    // at once. Body captures this, so the object must not be copied or moved while it is
    // registered.
    StatusProcedure()
    {
        FOriginal = *dbengine::FindProcedure(QStringLiteral("dbo.spGetContractDisconnectableStatus"));
        dbengine::ProcedureDef def = FOriginal;
        def.Body = [this](dbengine::ProcContext& c) {
            // AskedAsOn changes only when a date comes in. After a call without one it still holds
            // the earlier date, so look at AskedNow first.
            AskedNow = c.IsNull(QStringLiteral("@AsOnDateTime"));
            if (!AskedNow)
                AskedAsOn = c.ArgDate(QStringLiteral("@AsOnDateTime"));
            AskedCustomer = c.Arg(QStringLiteral("@CustId"));
            // The answer is the same whatever was asked: status 2, which the frame reads as
            // bsInProgress. Dates are written as text literals, so the column list states which
            // columns are numbers, dates or a bit.
            c.Select(QStringLiteral("select 2 as billingStatusId, 'In progress' as billingStatus, '2024-06-30 00:00:00' as MinDisconDate, "
                                    "'Jun' as AccShortDesc, '2406' as AccountCode, '2024-06-15 08:00:00' as billingStartedDT, "
                                    "null as billingDoneDT, 1 as applicable"),
                     {}, {dbengine::proc::IntColumn("billingStatusId"), dbengine::proc::DateColumn("MinDisconDate"),
                          dbengine::proc::DateColumn("billingStartedDT"), dbengine::proc::DateColumn("billingDoneDT"),
                          dbengine::proc::BitColumn("applicable")});
        };
        dbengine::RegisterProcedure(def);
    }
    // Restores the saved definition for later tests; the replaced Body would otherwise point to a
    // destroyed object.
    ~StatusProcedure() { dbengine::RegisterProcedure(FOriginal); }
    bool AskedNow = false;
    rtl::TDateTime AskedAsOn = 0;
    QVariant AskedCustomer;

private:
    dbengine::ProcedureDef FOriginal;
};

TEST_F(DisconBillingStatusFrameTest, TheServersStatusLoadsIntoTheFrameAsOnTheTickedTestDate)
{
    Held = {450};
    StatusProcedure server;
    TfrContractDisconBillingStatus& f = Frame();
    // The frame itself is the object that Load fills, and it also supplies the as-on date. Right
    // 450 alone changes nothing here: as long as the box is unticked, the question is about now.
    TContractDisconnectableStatus::Load(f, -1, Customer, -1, f.GetAsOnDT());
    EXPECT_TRUE(server.AskedNow);
    EXPECT_EQ(server.AskedCustomer.toInt(), Customer);
    EXPECT_EQ(f.pcStatus->tabText(0), QStringLiteral("Billing Status: In progress"));
    EXPECT_EQ(Shown(f.dtpMinDiscon), QStringLiteral("Not allowed"));
    EXPECT_EQ(Shown(f.dtpStarted), QStringLiteral("2024/06/15 08:00:00"));
    EXPECT_EQ(Shown(f.dtpDone), QStringLiteral("<none>"));
    EXPECT_EQ(f.GetbillingStatusId(), TBillingStatus::bsInProgress);

    // Ticked, the test date goes with the next load and stays as set.
    f.dtpAsOn->CheckBox()->click();
    f.dtpAsOn->SetDateTime(QDateTime(QDate(2024, 5, 20), QTime(9, 15, 0)));
    TContractDisconnectableStatus::Load(f, -1, Customer, -1, f.GetAsOnDT());
    EXPECT_FALSE(server.AskedNow);
    EXPECT_EQ(server.AskedAsOn, At(2024, 5, 20, 9, 15, 0));
    EXPECT_EQ(f.GetAsOnDT()->GetDateTime(), At(2024, 5, 20, 9, 15, 0));
}

// Short is the text expected when the last argument of DisconnectMessage is true, Long when it is
// false. Both are empty when nothing stands against the date.
struct TMessageCase {
    const char* Name;
    TBillingStatus Id;
    std::optional<rtl::TDateTime> MinDiscon;
    bool Applicable;
    std::optional<rtl::TDateTime> Discon;
    bool DisconSaved;
    const char* Short;
    const char* Long;
};

TEST_F(DisconBillingStatusFrameTest, TheDisconnectionMessagesFollowTheStatus)
{
    const rtl::TDateTime june15 = At(2024, 6, 15, 10, 0, 0);
    // The last three cases keep billing in progress, which would give a message, and silence it by
    // one condition each: the status does not apply, the date is already saved, or there is no
    // disconnection date.
    const TMessageCase cases[] = {
        {"billing in progress", TBillingStatus::bsInProgress, At(2024, 6, 30), true, june15, false, "Not Allowed",
         "Contract may NOT be disconnected while billing is in progress"},
        {"before the minimum", TBillingStatus::bsAfter, At(2024, 6, 30), true, june15, false, "Invalid backdate!",
         "Contract Discon date may not be before 2024/06/30"},
        {"minimum with a time", TBillingStatus::bsAfter, At(2024, 6, 30, 14, 30, 0), true, june15, false, "Invalid backdate!",
         "Contract Discon date may not be before 2024/06/30 14:30"},
        {"on the minimum", TBillingStatus::bsAfter, june15, true, june15, false, "", ""},
        {"no minimum", TBillingStatus::bsBefore, std::nullopt, true, june15, false, "", ""},
        {"not applicable", TBillingStatus::bsInProgress, At(2024, 6, 30), false, june15, false, "", ""},
        {"date already saved", TBillingStatus::bsInProgress, At(2024, 6, 30), true, june15, true, "", ""},
        {"not disconnected", TBillingStatus::bsInProgress, At(2024, 6, 30), true, std::nullopt, false, "", ""},
    };
    TfrContractDisconBillingStatus& f = Frame();
    for (const TMessageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        f.AssignFrom(Status(c.Id, c.MinDiscon, c.Applicable));
        // The minimum itself is allowed: 2024/06/15 10:00 against the same moment gives no
        // message, against 2024/06/30 it is a backdate. The long text leaves out a midnight time
        // but shows 14:30.
        EXPECT_EQ(f.DisconnectMessage(NullDate(c.Discon), c.DisconSaved, true), QString::fromLatin1(c.Short));
        EXPECT_EQ(f.DisconnectMessage(NullDate(c.Discon), c.DisconSaved, false), QString::fromLatin1(c.Long));
    }
}

} // namespace
