// The line record on a fresh database: a new line's dates, the validation
// rules in their order with their exact texts, the number guard, the save of
// the row with everything on it (and its rollback), and the read-back.
#include "catalogue/servicegroups/un_ServiceGroups.h"
#include "contracts/lines/dm_Lines.h"
#include "contracts/lines/un_OrvoLine.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/Format.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "period_helpers.h"

#include <gtest/gtest.h>
#include <functional>
#include "held_rights.h"

namespace {

using periodtest::At;
using periodtest::NullDate;
using orvotest::ErrorOf;

// These IDs match the rows that SetUp inserts. Services 5 and 9 differ from 1 in their data, by an
// outbound group and by AutoLineNo. Services 130 and 48 differ from it in nothing but ID and
// description, so the exceptions tested for them hang on the IDs themselves and the numbers cannot
// be changed freely.
constexpr int FixedService = 1;     // inbound
constexpr int OutboundService = 5;
constexpr int AutoNumberedService = 9;
constexpr int AnyCharsService = 130;
constexpr int NoPeriodsService = 48;

// The fixed moment that both clocks return. A new line's dates (2024/06/15 00:00:00) and the
// last-modified stamp (10:00:00 that day) are derived from it.
rtl::TDateTime Now() { return At(2024, 6, 15, 10, 0, 0); }

// Adds a period directly to the line's own list. The ID of -1 makes it new, so saving the line
// inserts it; an empty End leaves it open.
void AddPeriod(IOrvoLine& Line, int TariffTypeID, rtl::TDateTime Start, std::optional<rtl::TDateTime> End)
{
    TOrvoLineTariffTypeItem* p = Line.GetLineTariffTypes().AddPeriod();
    p->SetID(-1);
    p->SetTariffTypeID(TariffTypeID);
    p->SetActiveDate(Start);
    p->SetDisconDate(NullDate(End));
}

// Gives a test the services, tariff types and statuses a line can refer to, and fixes the time.
// Most tests start from ValidLine and change one thing, so that an error can be traced to that
// change. The parameterised fixtures below build on this class.
class LineTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        // A service's direction is its group's, read through the factory (for
        // this test: the fixture puts the factory back after it).
        TOrvoDomainObjectFactory::RegisterClass<IOrvoServiceGroup, TOrvoServiceGroup>();
        // The session and the database engine have a clock each. Both get the same time, so a date
        // agrees whichever of them supplied it.
        TOrvoDefaults::SetServerClock(Now);
        dbengine::SetServerClock(Now);
        Db().ExecSQL("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Feeds', 1), (2, 'Sales', 0)");
        Db().ExecSQL("insert into dbo.Service (serviceID, Description, GroupID, AutoLineNo) values "
                     "(1, 'Fixed lines', 1, 0), (5, 'Fixed sales', 2, 0), (9, 'Numbered', 1, 1), (130, 'Any', 1, 0), "
                     "(48, 'Bare', 1, 0)");
        Db().ExecSQL("insert into dbo.TariffType (tariffTypeID, description) values (11, 'Standard'), (12, 'Business')");
        // Statuses 1 and 2 are the ones that exist. Tests use 77 as a status that does not.
        Db().ExecSQL("insert into dbo.LineFutureStatus (ID, description) values (1, 'Pending Cancellation'), (2, 'Pre-Allocated')");
        // A fresh installation holds status 1 already.
        Db().ExecSQL("delete from dbo.HuntGroupCancelStatus");
        Db().ExecSQL("insert into dbo.HuntGroupCancelStatus (Id, Description, seq) values (1, 'Requested', 1)");
    }
    void TearDown() override
    {
        // Both clocks outlive the fixture and have to be given back, or later tests would run in
        // June 2024.
        TOrvoDefaults::SetServerClock({});
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    int Scalar(const QString& SQL) { return Db().ExecSQLScalar(SQL).toInt(); }

    // A line that passes: fixed service, received and active 2024/01/01, one open period.
    static std::shared_ptr<TOrvoLine> ValidLine()
    {
        auto line = std::make_shared<TOrvoLine>();
        line->SetServiceID(FixedService);
        line->SetLineNo("0215550001");
        // Receipt, activation and the start of the period fall on the same instant. Moving one of
        // them by a second is therefore enough to break a rule, as several cases below do.
        line->SetReceivedDate(At(2024, 1, 1));
        line->SetActiveDate(NullDate(At(2024, 1, 1)));
        AddPeriod(*line, 11, At(2024, 1, 1), {});
        return line;
    }
};

TEST_F(LineTest, ANewLineWasReceivedAndActivatedTodayByTheServerAndIsNotDisconnected)
{
    TOrvoLine line;
    EXPECT_EQ(line.GetID(), -1);
    // The clock says 10:00, but a new line starts at midnight of that day.
    EXPECT_EQ(line.GetReceivedDate(), At(2024, 6, 15));
    EXPECT_EQ(line.GetActiveDate()->GetAsString(), "2024/06/15 00:00:00");
    EXPECT_TRUE(line.GetDisconDate()->GetIsNull());
    EXPECT_EQ(line.GetServiceID(), -1);
    EXPECT_EQ(line.GetStatusID(), -1);
    EXPECT_EQ(line.GetForwardedAfterSeconds(), -1);
    EXPECT_EQ(line.GetOrvoHuntGroupCancel(), nullptr);
}

// ---- validation

struct ValidationCase {
    const char* Name;
    // Applied to a line that passes, so the message found comes from this change.
    std::function<void(TOrvoLine&)> Change;
    QString Message;   // "no error" when the line passes
};

// Joins the database fixture with a parameter, so that each case gets a fresh database and a line
// of its own.
class LineValidationTest : public LineTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(LineValidationTest, TheLineRulesRunInOrderWithTheirTexts)
{
    auto line = ValidLine();
    GetParam().Change(*line);
    // Validate is called directly and nothing is saved, so a message here comes from the rules and
    // not from a write.
    EXPECT_EQ(ErrorOf([&] { line->Validate(); }), GetParam().Message);
}

// The text ErrorOf returns when nothing was thrown, which lets passing and failing cases share one
// comparison.
const QString NoError = QStringLiteral("no error");
void Number(TOrvoLine& L, const char* N) { L.SetLineNo(QString::fromUtf8(N)); }

// The cases sit on both sides of a limit where there is one. A number has 3 to 20 characters once
// outer blanks are gone: "12" is too short, " 123 " passes, and 21 digits are too long. It
// consists of digits or is a full dotted address of four parts, unless its service takes any
// characters, and even then the length counts. CaseName builds the test names from Name, so a name
// must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineValidationTest,
    ::testing::Values(
        ValidationCase{"valid", [](TOrvoLine&) {}, NoError},
        ValidationCase{"no_service", [](TOrvoLine& L) { L.SetServiceID(-1); }, "Please specify a service."},
        ValidationCase{"outbound_service", [](TOrvoLine& L) { L.SetServiceID(OutboundService); },
                       "A Line cannot be associated with an outbound service"},
        ValidationCase{"empty_number", [](TOrvoLine& L) { Number(L, "   "); }, "Line No cannot be empty."},
        ValidationCase{"two_digits", [](TOrvoLine& L) { Number(L, "12"); }, "The length of Line number \"12\" is too short."},
        ValidationCase{"three_digits", [](TOrvoLine& L) { Number(L, "123"); }, NoError},
        ValidationCase{"three_digits_between_blanks", [](TOrvoLine& L) { Number(L, " 123 "); }, NoError},
        ValidationCase{"twenty_digits", [](TOrvoLine& L) { Number(L, "12345678901234567890"); }, NoError},
        ValidationCase{"twenty_one_digits", [](TOrvoLine& L) { Number(L, "123456789012345678901"); },
                       "The length of Line number \"123456789012345678901\" is too long."},
        ValidationCase{"ipv4", [](TOrvoLine& L) { Number(L, "10.0.0.1"); }, NoError},
        ValidationCase{"three_dotted_numbers", [](TOrvoLine& L) { Number(L, "10.0.1"); },
                       "Line No with value \"10.0.1\" is not a valid line number."},
        ValidationCase{"digits_and_a_letter", [](TOrvoLine& L) { Number(L, "0215a50001"); },
                       "Line No with value \"0215a50001\" is not a valid line number."},
        ValidationCase{"any_characters_on_their_service",
                       [](TOrvoLine& L) { L.SetServiceID(AnyCharsService); Number(L, "sip:ab-12"); }, NoError},
        ValidationCase{"any_characters_still_have_a_length",
                       [](TOrvoLine& L) { L.SetServiceID(AnyCharsService); Number(L, "ab"); },
                       "The length of Line number \"ab\" is too short."},
        ValidationCase{"automatic_number_may_be_empty",
                       [](TOrvoLine& L) { L.SetServiceID(AutoNumberedService); Number(L, ""); }, NoError},
        ValidationCase{"discon_without_activation",
                       [](TOrvoLine& L) { L.SetActiveDate(NullDate({})); L.SetDisconDate(NullDate(At(2024, 2, 1))); },
                       "Activation date cannot be empty, since disconnection date is not empty."},
        ValidationCase{"activation_before_receipt", [](TOrvoLine& L) { L.SetReceivedDate(At(2024, 1, 2)); },
                       "The Activation Date date \"" + rtl::DateTimeToStr(At(2024, 1, 1)) +
                           "\" must be greater or equal to the Received Date date \"" + rtl::DateTimeToStr(At(2024, 1, 2)) + "\"."},
        ValidationCase{"discon_equal_to_activation", [](TOrvoLine& L) { L.SetDisconDate(NullDate(At(2024, 1, 1))); }, NoError},
        ValidationCase{"discon_a_second_before_activation",
                       [](TOrvoLine& L) {
                           L.SetActiveDate(NullDate(At(2024, 1, 1, 0, 0, 1)));
                           // The period moves along with the activation, so that coverage still
                           // holds and the disconnection, now one second too early, is the only
                           // rule broken.
                           L.GetLineTariffTypes().Period(0)->SetActiveDate(At(2024, 1, 1, 0, 0, 1));
                           L.SetDisconDate(NullDate(At(2024, 1, 1)));
                       },
                       "The Disconnection Date date \"" + rtl::DateTimeToStr(At(2024, 1, 1)) +
                           "\" must be greater or equal to the Activation Date date \"" +
                           rtl::DateTimeToStr(At(2024, 1, 1, 0, 0, 1)) + "\"."},
        ValidationCase{"trigger_starting_with_0", [](TOrvoLine& L) { L.SetTriggerNo("0821234567"); },
                       "\"Trigger No: 0821234567: is an invalid telephone number.\""},
        ValidationCase{"trigger_with_a_blank_before_its_0", [](TOrvoLine& L) { L.SetTriggerNo(" 0821234567"); },
                       "\"Trigger No:  0821234567: is an invalid telephone number.\""},
        ValidationCase{"trigger_too_short", [](TOrvoLine& L) { L.SetTriggerNo("+123456"); },
                       "\"Trigger No: +123456: is an invalid telephone number.\""},
        ValidationCase{"valid_trigger", [](TOrvoLine& L) { L.SetTriggerNo("+27821234567"); }, NoError},
        ValidationCase{"phone_serial_with_a_letter", [](TOrvoLine& L) { L.SetPhoneSerialNo("12a"); },
                       "Phone Serial No with value \"12a\" is not numeric."},
        ValidationCase{"sim_with_a_letter", [](TOrvoLine& L) { L.SetSimCardNo("8927x"); },
                       "SimCard No with value \"8927x\" is not numeric."},
        ValidationCase{"no_periods", [](TOrvoLine& L) { L.GetLineTariffTypes().Clear(); }, "No Tariff type(s) selected"},
        ValidationCase{"no_periods_on_the_service_that_needs_none",
                       [](TOrvoLine& L) { L.SetServiceID(NoPeriodsService); L.GetLineTariffTypes().Clear(); }, NoError},
        ValidationCase{"periods_with_a_gap",
                       [](TOrvoLine& L) {
                           // The first period ends with January and the second starts on 1 March,
                           // which leaves February uncovered. The message names the later period
                           // first.
                           L.GetLineTariffTypes().Period(0)->SetDisconDate(NullDate(At(2024, 1, 31, 23, 59, 59)));
                           AddPeriod(L, 12, At(2024, 3, 1), {});
                       },
                       "Tariff @2024/03/01 & 2024/01/01: Gap in dates"},
        ValidationCase{"periods_starting_a_second_late",
                       [](TOrvoLine& L) { L.GetLineTariffTypes().Period(0)->SetActiveDate(At(2024, 1, 1, 0, 0, 1)); },
                       "Tariff Types does not cover the active to discon date range "},
        ValidationCase{"open_period_on_a_disconnected_line",
                       [](TOrvoLine& L) { L.SetDisconDate(NullDate(At(2024, 5, 31, 23, 59, 59))); }, NoError},
        ValidationCase{"last_period_ending_after_the_disconnection",
                       [](TOrvoLine& L) {
                           // The line ends at 23:59:59 on 31 May and its period at 00:00:00 on 1
                           // June, one second beyond it. An open period on a disconnected line
                           // passes, but a closed one may not outlast the line.
                           L.SetDisconDate(NullDate(At(2024, 5, 31, 23, 59, 59)));
                           L.GetLineTariffTypes().Period(0)->SetDisconDate(NullDate(At(2024, 6, 1)));
                       },
                       "Tariff Types does not cover the active to discon date range "},
        ValidationCase{"closed_periods_on_an_open_line",
                       [](TOrvoLine& L) { L.GetLineTariffTypes().Period(0)->SetDisconDate(NullDate(At(2024, 5, 31))); },
                       "Tariff Types does not cover the active to discon date range "}),
    orvotest::CaseName());

// Calls the function directly and needs no database. At least eight characters must be digits or
// plus signs: "+1234567" has eight and passes, "+123456" has seven and fails. In "27-11-555-12"
// the nine digits count and the dashes are passed over.
TEST(LineTriggerNumber, TheTelephoneNumberRuleCountsDigitsAndPlusSignsAnywhereAndRefusesALeading0)
{
    struct {
        const char* Number;
        bool Valid;
    } cases[] = {
        {"+1234567", true},           // eight counted characters
        {"12345678", true},
        {"+123456", false},
        {"1234567", false},
        {"0115551234", false},        // leading 0
        {"", false},
        {"+27 11 555 1234", true},    // blanks and dashes are not counted, and allowed
        {"27-11-555-12", true},
        {"ext 1234567", false},       // seven digits
        {" 0115551234", true},        // the function sees a blank first: the line trims before asking
    };
    // Prints the number on failure, since the cases share one line of code.
    for (const auto& c : cases)
        EXPECT_EQ(fn::IsValidTelephoneNo(QString::fromUtf8(c.Number)), c.Valid) << c.Number;
}

// The guard compares the new text with the stored number. Setting the same number again is
// allowed, so code that writes back unchanged values does not fail.
TEST_F(LineTest, AStoredLineKeepsItsNumber)
{
    auto line = ValidLine();
    line->Save();
    // The number it was saved with, not the empty one it was created with.
    EXPECT_EQ(ErrorOf([&] { line->SetLineNo("0215550001"); }), "no error");
    EXPECT_EQ(ErrorOf([&] { line->SetLineNo("0215550003"); }), "It is not permitted to modify a Line's number");
    TOrvoLine stored;
    // The guard has to hold for a line read from the database as well as for the object that was
    // just saved.
    stored.Load(line->GetID());
    EXPECT_EQ(ErrorOf([&] { stored.SetLineNo("0215550001"); }), "no error");
    EXPECT_EQ(ErrorOf([&] { stored.SetLineNo("0215550002"); }), "It is not permitted to modify a Line's number");
    EXPECT_EQ(stored.GetLineNo(), "0215550001");
}

TEST_F(LineTest, OnlyAStoredLineWithATriggerNumberIsSentToTheDuplicateCheck)
{
    // Another line that is in use and has the trigger number in its normalised form, ready to
    // clash.
    Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo, TriggerNo, NormalisedTriggerNo) "
                 "values (50, 1, '0215559999', '+27821234567', '+27821234567')");
    auto line = ValidLine();
    line->SetTriggerNo("+27821234567");
    EXPECT_EQ(ErrorOf([&] { line->Validate(); }), "no error");   // new: not checked
    // Cleared so that the line can be stored first. The number is then set again on a line that
    // has an ID, which is what brings the duplicate check into play.
    line->SetTriggerNo("");
    line->Save();
    line->SetTriggerNo("+27821234567");
    EXPECT_EQ(ErrorOf([&] { line->Validate(); }), "Trigger No +27821234567 is already in use on line 0215559999.");
    Db().ExecSQL("update dbo.Line set DisconDate = '2024-01-31 23:59:59' where LineID = 50");
    EXPECT_EQ(ErrorOf([&] { line->Validate(); }), "no error");
}

// ---- save and load

TEST_F(LineTest, ASavedLineReadsBackWithItsPeriodsRenewalsStatusAndCancellationRecord)
{
    auto line = ValidLine();
    // Typed with blanks. The text is kept as entered, while the normalised form is stored without
    // them as +27821234567.
    line->SetTriggerNo("+27 82 123 4567");
    line->SetNote("first line\r\nsecond");
    line->SetSimCardNo("8927000001");
    line->SetExpiryDate(NullDate(At(2026, 1, 1)));
    line->SetPorted(true);
    line->SetNetworkCreditLimit(rtl::Currency(250));
    line->SetGrouping("Branch");
    // An empty forwarding number and a delay of 0 both mean none. They are stored as null, and the
    // delay reads back as -1.
    line->SetCallForwardedTo("");
    line->SetForwardedAfterSeconds(0);
    line->SetStatusID(2);
    // Add returns the general item type; the cast gives access to the renewal date.
    auto* renewal = static_cast<TOrvoLineRenewalItem*>(line->GetLineRenewals().Add());
    renewal->SetRenewalDate(At(2024, 3, 1));
    auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
    cancel->SetExcelSpreadsheetName("Hunt_Group_Cancellation_HG1_20240615-100000.xlsx");
    cancel->SetStatusID(1);
    cancel->SetRefNo("R-1");
    line->SetOrvoHuntGroupCancel(cancel);
    cancel->SetRefNo("changed after");   // the line keeps its own copy
    line->Save();
    ASSERT_GT(line->GetID(), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.Line where CallForwardedTo is null and ForwardedAfterSeconds is null"), 1);

    // A new object, so that what it holds can have come from the database alone. Names such as
    // "Pre-Allocated" and "Standard" were never set on the line and are looked up from the IDs.
    TOrvoLine back;
    back.Load(line->GetID());
    EXPECT_EQ(back.GetLineNo(), "0215550001");
    EXPECT_EQ(back.GetServiceID(), FixedService);
    EXPECT_EQ(back.GetTriggerNo(), "+27 82 123 4567");
    EXPECT_EQ(back.GetNormalisedTriggerNo(), "+27821234567");
    EXPECT_EQ(back.GetNote(), "first line\r\nsecond");
    EXPECT_EQ(back.GetExpiryDate()->GetAsString(), "2026/01/01 00:00:00");
    EXPECT_TRUE(back.GetDisconDate()->GetIsNull());
    EXPECT_TRUE(back.GetPorted());
    EXPECT_EQ(back.GetNetworkCreditLimit(), rtl::Currency(250));
    EXPECT_EQ(back.GetForwardedAfterSeconds(), -1);
    EXPECT_EQ(back.GetStatusID(), 2);
    EXPECT_EQ(back.GetStatus(), "Pre-Allocated");
    // Nobody set this date: it is the fixed clock's time at the save.
    EXPECT_EQ(back.GetlastModifiedDate()->GetAsString(), "2024/06/15 10:00:00");
    ASSERT_EQ(back.GetLineTariffTypes().Count(), 1);
    EXPECT_EQ(back.GetLineTariffTypes().Period(0)->GetDescription(), "Standard");
    ASSERT_EQ(back.GetLineRenewals().Count(), 1);
    EXPECT_TRUE(back.GetLineRenewals().GetItem(0)->GetSelected());
    ASSERT_NE(back.GetOrvoHuntGroupCancel(), nullptr);
    EXPECT_EQ(back.GetOrvoHuntGroupCancel()->GetRefNo(), "R-1");
    EXPECT_EQ(back.GetOrvoHuntGroupCancel()->GetStatusID(), 1);

    // A stored renewal is not added again; a cleared status is stored as none.
    back.SetStatusID(-1);
    // Saves a loaded line whose list still holds the stored renewal. One renewal row afterwards
    // shows that it was recognised and not inserted again.
    back.Save();
    EXPECT_EQ(Scalar("select count(*) from dbo.LineRenewal"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.Line where LineFutureStatusID is null"), 1);
}

TEST_F(LineTest, TheFrontFindsALineByNumberAndServiceAndItsCancellationRecord)
{
    auto line = ValidLine();
    line->Save();
    TOrvoLines lines;
    EXPECT_EQ(lines.GetLineID("0215550001", "Fixed lines"), line->GetID());
    // The number exists and so does the service, but not together, so the answer is -1 and not an
    // error.
    EXPECT_EQ(lines.GetLineID("0215550001", "Any"), -1);
    // A line without a cancellation record gives a null pointer, which callers have to check for.
    EXPECT_EQ(lines.GetLineHuntGroupCancel(line->GetID()), nullptr);

    auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
    cancel->SetRefNo("R-9");
    line->SetOrvoHuntGroupCancel(cancel);
    // Writes the cancellation record for a stored line without a call to Save on the line itself.
    lines.SaveHuntGroupCancel(*line);
    const IOrvoHuntGroupCancelPtr stored = lines.GetLineHuntGroupCancel(line->GetID());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetRefNo(), "R-9");
    // No status was set, and that comes back as -1.
    EXPECT_EQ(stored->GetStatusID(), -1);
}

// Break spoils one part of a line that could otherwise be saved; Message is the error the save
// must pass on.
struct RollbackCase {
    const char* Name;
    std::function<void(TOrvoLine&)> Break;
    const char* Message;
};

// Gives each way of failing its own database, so that the absolute row counts hold.
class LineRollbackTest : public LineTest, public ::testing::WithParamInterface<RollbackCase> {};

TEST_P(LineRollbackTest, AFailingSaveLeavesTheRowPeriodsRenewalsStatusAndCancellationAsTheyWere)
{
    auto line = ValidLine();
    line->SetNote("before");
    line->Save();
    const int id = line->GetID();

    line->SetNote("after");
    // Closes the first period on 31 May at 23:59:59, and the next line opens a second one at
    // midnight on 1 June. The periods still cover the line, so the save gets past validation and
    // fails later, among the writes.
    line->GetLineTariffTypes().Period(0)->SetDisconDate(NullDate(At(2024, 5, 31, 23, 59, 59)));
    AddPeriod(*line, 12, At(2024, 6, 1), {});
    static_cast<TOrvoLineRenewalItem*>(line->GetLineRenewals().Add())->SetRenewalDate(At(2024, 6, 1));
    line->SetStatusID(1);
    auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
    cancel->SetStatusID(1);
    line->SetOrvoHuntGroupCancel(cancel);
    // Comes last, so that every kind of change is already waiting when the save fails and the
    // counts below can show that none of them stayed.
    GetParam().Break(*line);

    EXPECT_EQ(ErrorOf([&] { line->Save(); }), GetParam().Message);
    // The line was stored before, so it keeps its ID; a failed first save, tested further down,
    // resets it to -1.
    EXPECT_EQ(line->GetID(), id);
    EXPECT_EQ(Scalar("select count(*) from dbo.Line where Note = 'before'"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.LineTariffType"), 1);
    // The stored period is still open: closing it was undone together with the second period.
    EXPECT_EQ(Scalar("select count(*) from dbo.LineTariffType where DisconDate is null"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.LineRenewal"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.Line where LineFutureStatusID is null"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.HuntGroupCancel"), 0);
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(line->GetNote(), "after");   // the object keeps what it was given
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRollbackTest,
    ::testing::Values(
        RollbackCase{"a_period", [](TOrvoLine& L) { L.GetLineTariffTypes().Period(1)->SetID(99); },
                     "Line tariff type 99 does not exist on line 1."},
        RollbackCase{"the_status", [](TOrvoLine& L) { L.SetStatusID(77); }, "Line future status 77 does not exist."},
        RollbackCase{"the_cancellation_record",
                     [](TOrvoLine& L) {
                         // Replaces the good record set by the test with one whose status is
                         // missing from the table, where SetUp left status 1 alone.
                         auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
                         cancel->SetStatusID(5);
                         L.SetOrvoHuntGroupCancel(cancel);
                     },
                     "Hunt group cancellation status 5 does not exist."}),
    orvotest::CaseName());

TEST_F(LineTest, ANewLineWhoseSaveFailsIsNewAgainAndNothingIsStored)
{
    auto line = ValidLine();
    line->SetStatusID(77);
    EXPECT_EQ(ErrorOf([&] { line->Save(); }), "Line future status 77 does not exist.");
    // The ID must go back to -1. If the object kept the one from the undone insert, the next Save
    // would try to update a row that does not exist.
    EXPECT_EQ(line->GetID(), -1);
    EXPECT_EQ(Scalar("select count(*) from dbo.Line"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.LineTariffType"), 0);
    line->SetStatusID(1);
    // The same object is saved again after its status is corrected, which shows that a failed save
    // leaves it usable.
    line->Save();
    EXPECT_GT(line->GetID(), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.Line where LineFutureStatusID = 1"), 1);
}

TEST_F(LineTest, AnAutomaticallyNumberedLineTakesItsNumberFromTheServer)
{
    auto line = ValidLine();
    line->SetServiceID(AutoNumberedService);
    // An empty number passes because service 9 has AutoLineNo set; on service 1 it would be
    // refused.
    line->SetLineNo("");
    line->Save();
    TOrvoLine back;
    back.Load(line->GetID());
    // The number is read from the stored row and equals the line's ID written as text.
    EXPECT_EQ(back.GetLineNo(), QString::number(line->GetID()));
}

} // namespace
