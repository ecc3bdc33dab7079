// The period checker and the line and VAS period lists: the chain at
// one-second resolution with its messages, the per-group VAS rule, and the
// list-view exchange.
#include "contracts/periods/un_DateRangeList.h"
#include "contracts/periods/un_OrvoLineTariffTypeList.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"
#include "testing/QtPrint.h"
#include "testing/CaseNames.h"
#include "period_helpers.h"

#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using rtl::TDateTime;
using periodtest::At;
using periodtest::NullDate;

// Builds small sets of dated periods and checks which of them the chain and group rules accept,
// and with what message. A period without an End is open, and Group matters to the VAS cases
// alone. The line and VAS lists are filled item by item, then their check runs inside MessageOf,
// which turns a raised EOrvoException into text to compare. TDateRangeList is also driven
// directly, to pin down its unit, rounding, clearing of milliseconds and sorting. The last tests
// pass periods through a QTreeWidget or from item to item and look at what survives.
struct Period {
    TDateTime Start;
    std::optional<TDateTime> End;
    int Group = 1;
};

// Adds the periods in the order given, so that a case can hand the check an unsorted list. An
// absent End becomes a null disconnection date. Group is not passed on, since line periods form
// one chain.
void Fill(TOrvoLineTariffTypeList& List, const std::vector<Period>& Periods)
{
    for (const Period& p : Periods) {
        TOrvoLineTariffTypeItem* item = List.AddPeriod();
        item->SetActiveDate(p.Start);
        item->SetDisconDate(NullDate(p.End));
    }
}

// The message of the check, empty when it passes.
template <class F> QString MessageOf(F&& Check)
{
    // EOrvoException alone becomes a message. Another exception type passes through and fails the
    // test, so a conversion error cannot be mistaken for a rule that fired.
    try {
        Check();
    } catch (const EOrvoException& e) {
        return e.Message();
    }
    return {};
}

// An empty Message means that the periods must be accepted; otherwise the whole text is compared,
// dates included.
struct ChainCase {
    const char* Name;
    std::vector<Period> Periods;
    const char* Message;
};

class ChainTest : public ::testing::TestWithParam<ChainCase> {};

// Neighbours by start date must be exactly one second apart, from the earlier end to the later
// start. 23:59:59 to midnight passes, 10:29:58 to 10:30:00 is two seconds and a gap, 10:30 to
// 10:30 is zero and an overlap.
TEST_P(ChainTest, LinePeriodsAreCheckedAsOneChainWithTheCompactDatesInTheMessage)
{
    TOrvoLineTariffTypeList periods;
    Fill(periods, GetParam().Periods);
    // Messages about a pair name the later start first. Their dates are shortened: midnight drops
    // the time and zero seconds drop the seconds, so 10:30:00 reads 10:30 while 08:15:07 stays
    // whole.
    EXPECT_EQ(MessageOf([&] { periods.CheckOverlapsAndGaps(); }), QString::fromUtf8(GetParam().Message));
}

// An open period may only come last: followed by another it has no end to measure from, which
// gives the message without dates. With equal starts the closed period is taken first, so its end
// 2024/01/05 is measured against the open one's start 2024/01/01, and the message does carry
// dates. A period may end in the very second it starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainTest,
    ::testing::Values(
        ChainCase{"empty", {}, ""},
        ChainCase{"single open", {{At(2024, 1, 1), {}}}, ""},
        ChainCase{"end equals start", {{At(2024, 1, 1, 10), At(2024, 1, 1, 10)}}, ""},
        ChainCase{"end before start",
                  {{At(2024, 2, 1, 10, 30), At(2024, 1, 31, 8, 15, 7)}},
                  "Tariff @ 2024/02/01 10:30 - 2024/01/31 08:15:07: end Date must be at or after Start Date"},
        ChainCase{"next start one second after the end",
                  {{At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59)}, {At(2024, 2, 1), {}}}, ""},
        ChainCase{"given out of order",
                  {{At(2024, 2, 1), {}}, {At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59)}}, ""},
        ChainCase{"next start a day after the end",
                  {{At(2024, 1, 1), At(2024, 2, 2, 0, 0, 0)}, {At(2024, 2, 3), {}}},
                  "Tariff @2024/02/03 & 2024/01/01: Gap in dates"},
        ChainCase{"two seconds later",
                  {{At(2024, 1, 1), At(2024, 2, 1, 10, 29, 58)}, {At(2024, 2, 1, 10, 30), {}}},
                  "Tariff @2024/02/01 10:30 & 2024/01/01: Gap in dates"},
        ChainCase{"same second",
                  {{At(2024, 1, 1, 8, 0, 5), At(2024, 2, 1, 10, 30)}, {At(2024, 2, 1, 10, 30), {}}},
                  "Tariff @2024/02/01 10:30 & 2024/01/01 08:00:05: overlapping dates"},
        ChainCase{"next start before the end",
                  {{At(2024, 1, 1), At(2024, 3, 1)}, {At(2024, 2, 1), {}}},
                  "Tariff @2024/02/01 & 2024/01/01: overlapping dates"},
        ChainCase{"two open periods", {{At(2024, 1, 1), {}}, {At(2024, 2, 1), {}}}, "Tariff Overlapping Dates"},
        ChainCase{"open period followed by a closed one",
                  {{At(2024, 1, 1), {}}, {At(2024, 2, 1), At(2024, 3, 1)}}, "Tariff Overlapping Dates"},
        ChainCase{"same start, closed one first",
                  {{At(2024, 1, 1), {}}, {At(2024, 1, 1), At(2024, 1, 5)}},
                  "Tariff @2024/01/01 & 2024/01/01: overlapping dates"}),
    orvotest::CaseName());

// A pair passes when the rounded number of minutes is 1. 84 s is 1.4 and 36 s is 0.6, both giving
// 1; 90 s is 1.5 and 150 s is 2.5, both giving 2 and a gap; -24 s is -0.4, giving 0 and an
// overlap. The 30 s case tells the roundings apart: 0.5 goes to 0, where rounding halves up would
// give 1 and pass.
TEST(DateRangeList, DifferencesAreRoundedToWholeUnitsHalvesToEven)
{
    // Minutes, since the dates themselves are kept to the second.
    struct Case {
        int GapSeconds;
        const char* Outcome;
    };
    const Case cases[] = {
        {84, ""},
        {90, "Gap in dates"},
        {30, "overlapping dates"},
        {36, ""},
        {150, "Gap in dates"},
        {-24, "overlapping dates"},
    };
    const TDateTime end = At(2024, 1, 31, 23, 59);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.GapSeconds);
        TDateRangeList ranges;
        ranges.SetResolution(TDayDateTimeUnit::dtuMin);
        auto* first = static_cast<TDateRangeItem*>(ranges.Add());
        first->SetStartDate(At(2024, 1, 1));
        first->SetEndDate(NullDate(end));
        auto* second = static_cast<TDateRangeItem*>(ranges.Add());
        // The second range gets no end, so the distance from the first end to this start is what
        // decides the case.
        second->SetStartDate(rtl::IncSecond(end, c.GapSeconds));
        const QString message = MessageOf([&] { ranges.CheckContinous(QStringLiteral("Tariff")); });
        // The comparison by ending skips the dates in front of the outcome. An empty outcome needs
        // its own branch, because every string ends with the empty one and a wrong message would
        // pass.
        EXPECT_TRUE(QString::fromUtf8(c.Outcome).isEmpty() ? message.isEmpty() : message.endsWith(QString::fromUtf8(c.Outcome)))
            << message.toStdString();
    }
}

// The first three cases would turn out differently on the raw dates. 23:59:59.999 to midnight is
// 0.001 s, which would round to 0 and overlap; cleared, it is 23:59:59 to 00:00:00, one second.
// 10:00:00.200 to 10:00:00.900 is 0.7 s, which would round to 1 and pass; cleared, both are
// 10:00:00 and overlap.
TEST(DateRangeList, MillisecondsAreClearedSoThatPeriodsMeetToTheSecond)
{
    struct Case {
        const char* Name;
        TDateTime End;
        TDateTime NextStart;
        const char* Outcome;
    };
    const Case cases[] = {
        {"a day's last millisecond, then midnight", At(2024, 1, 31, 23, 59, 59, 999), At(2024, 2, 1), ""},
        {"one millisecond, then the next second", At(2024, 1, 31, 23, 59, 59, 999), At(2024, 2, 1, 0, 0, 0, 1), ""},
        {"within one second", At(2024, 2, 1, 10, 0, 0, 200), At(2024, 2, 1, 10, 0, 0, 900), "overlapping dates"},
        {"half a second over a whole one", At(2024, 2, 1, 10, 0, 0, 900), At(2024, 2, 1, 10, 0, 2, 400), "Gap in dates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDateRangeList ranges;
        auto* first = static_cast<TDateRangeItem*>(ranges.Add());
        first->SetStartDate(At(2024, 1, 1, 0, 0, 0, 500));
        first->SetEndDate(NullDate(c.End));
        auto* second = static_cast<TDateRangeItem*>(ranges.Add());
        second->SetStartDate(c.NextStart);
        // The dates read back cleared before a check has run, so the clearing does not depend on
        // the check.
        EXPECT_EQ(first->GetStartDate(), At(2024, 1, 1));
        EXPECT_EQ(rtl::MilliSecondOf(first->GetEndDate()->GetDateTime()), 0);
        const QString message = MessageOf([&] { ranges.CheckContinous(QStringLiteral("Tariff")); });
        EXPECT_TRUE(QString::fromUtf8(c.Outcome).isEmpty() ? message.isEmpty() : message.endsWith(QString::fromUtf8(c.Outcome)))
            << message.toStdString();
        // The VAS rule reads the same dates.
        const QString vas = MessageOf([&] { ranges.CheckVASGroups(QStringLiteral("VAS Tariffs")); });
        // Gaps are allowed under the VAS rule, so the two-second case passes here although the
        // chain check rejects it.
        EXPECT_EQ(vas.isEmpty(), QString::fromUtf8(c.Outcome) != QStringLiteral("overlapping dates")) << vas.toStdString();
    }
}

// One rounded unit is the permitted step, whatever the unit. In days, 2024/01/31 to 2024/02/01 is
// 1 and passes; in the default seconds the same pair would be 86400 apart and a gap.
TEST(DateRangeList, ResolutionIsSecondsAndAnotherUnitMeasuresTheDistance)
{
    TDateRangeList ranges;
    EXPECT_EQ(ranges.GetResolution(), TDayDateTimeUnit::dtuSec);
    ranges.SetResolution(TDayDateTimeUnit::dtuDay);
    auto* first = static_cast<TDateRangeItem*>(ranges.Add());
    first->SetStartDate(At(2024, 1, 1));
    first->SetEndDate(NullDate(At(2024, 1, 31)));
    static_cast<TDateRangeItem*>(ranges.Add())->SetStartDate(At(2024, 2, 1));
    EXPECT_NO_THROW(ranges.CheckContinous(QStringLiteral("Days")));
}

TEST(DateRangeList, SortingMovesTheIDsWithTheirDates)
{
    TDateRangeList ranges;
    const TDateTime starts[] = {At(2024, 3, 1), At(2024, 1, 1), At(2024, 2, 1)};
    for (int i = 0; i < 3; ++i) {
        auto* r = static_cast<TDateRangeItem*>(ranges.Add());
        r->SetID(i);
        r->SetStartDate(starts[i]);
    }
    // The check sorts the list itself before it raises, and the new order stays. The starts in
    // March, January and February carry the IDs 0, 1 and 2, so they come out as 1, 2, 0. All three
    // ranges are open and in the same default group, which makes the overlap certain.
    EXPECT_EQ(MessageOf([&] { ranges.CheckVASGroups(QStringLiteral("X")); }), QStringLiteral("Overlapping X Dates"));
    EXPECT_EQ(ranges.Range(0)->GetID(), 1);
    EXPECT_EQ(ranges.Range(1)->GetID(), 2);
    EXPECT_EQ(ranges.Range(2)->GetID(), 0);
}

TEST(LineTariffTypeList, TheCheckLeavesTheCallersOrderAlone)
{
    TOrvoLineTariffTypeList periods;
    Fill(periods, {{At(2024, 2, 1), {}}, {At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59)}});
    // These periods pass only when January is looked at before February, yet February must still
    // be the first item afterwards. Callers can keep using their indexes across this check, unlike
    // those of a TDateRangeList after CheckVASGroups.
    periods.CheckOverlapsAndGaps();
    EXPECT_EQ(periods.Period(0)->GetActiveDate(), At(2024, 2, 1));
}

TEST(LineTariffTypeList, WrittenDatesLoseTheirMilliseconds)
{
    TOrvoLineTariffTypeItem period;
    EXPECT_EQ(period.GetID(), -1);
    EXPECT_TRUE(period.GetDisconDate()->GetIsNull());
    // Milliseconds are cut off, not rounded: 700 ms must not lift 10:00:00 to 10:00:01.
    period.SetActiveDate(At(2024, 1, 1, 10, 0, 0, 700));
    period.SetDisconDate(NullDate(At(2024, 1, 2, 10, 0, 0, 300)));
    EXPECT_EQ(period.GetActiveDate(), At(2024, 1, 1, 10));
    EXPECT_EQ(period.GetDisconDate()->GetDateTime(), At(2024, 1, 2, 10));
    EXPECT_FALSE(period.GetDisconDate()->GetIsNull());
}

struct VasCase {
    const char* Name;
    std::vector<Period> Periods;
    bool Passes;
};

class VasGroupTest : public ::testing::TestWithParam<VasCase> {};

// Overlaps are looked for group by group, not just between neighbours by date. In the failing case
// of group 7, a period of group 2 starting on 2024/01/20 lies between the two, and the end
// 2024/02/10 must still clash with the start 2024/02/01.
TEST_P(VasGroupTest, VASPeriodsMayNotOverlapWithinTheirGroup)
{
    TOrvoVASContractTariffTypeList periods;
    for (const Period& p : GetParam().Periods) {
        TOrvoVASContractTariffTypeItem* item = periods.AddVASPeriod();
        item->SetActiveDate(p.Start);
        item->SetDisconDate(NullDate(p.End));
        item->SetVASTariffTypeGroup(p.Group);
    }
    // The VAS list raises the same text for an end before its start as for a real overlap, which
    // is why a case needs no more than a pass flag.
    EXPECT_EQ(MessageOf([&] { periods.CheckForGroupOverLaps(); }),
              GetParam().Passes ? QString() : QStringLiteral("A Value Added Service Group may not have overlapping dates."));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VasGroupTest,
    ::testing::Values(
        VasCase{"different groups overlap", {{At(2024, 1, 1), {}, 1}, {At(2024, 1, 10), {}, 2}}, true},
        VasCase{"gap within a group", {{At(2024, 1, 1), At(2024, 1, 5), 1}, {At(2024, 3, 1), {}, 1}}, true},
        VasCase{"contiguous within a group",
                {{At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59), 1}, {At(2024, 2, 1), {}, 1}}, true},
        VasCase{"overlap within a group",
                {{At(2024, 1, 1), At(2024, 2, 10), 7}, {At(2024, 1, 20), {}, 2}, {At(2024, 2, 1), {}, 7}}, false},
        VasCase{"open period followed by another", {{At(2024, 1, 1), {}, 3}, {At(2024, 6, 1), At(2024, 7, 1), 3}}, false},
        VasCase{"end before start", {{At(2024, 2, 1), At(2024, 1, 1), 4}}, false}),
    orvotest::CaseName());

// Two columns hold a number behind their text under OrvoIDRole: the item's ID in column 0 and the
// tariff type ID in column 1. A null date is an empty text and comes back as null. Columns 3 and 4
// are for display, as Assign does not read them back.
TEST(VASTariffTypeList, RowsCarryEveryColumnAndReadBackWithoutTheLastModifiedParts)
{
    TOrvoVASContractTariffTypeList periods;
    TOrvoVASContractTariffTypeItem* p = periods.AddVASPeriod();
    p->SetID(12);
    p->SetDescription(QStringLiteral("Music"));
    p->SetTariffTypeID(40);
    p->SetActiveDate(At(2024, 1, 1));
    p->SetVASTariffTypeGroup(3);
    p->SetLastModifiedBy(QStringLiteral(" Smith, Ann "));
    p->SetLastModifiedByDate(NullDate(At(2024, 1, 5, 9, 30)));
    TOrvoVASContractTariffTypeItem* open = periods.AddVASPeriod();
    open->SetDescription(QStringLiteral("Games"));
    open->SetTariffTypeID(41);
    open->SetActiveDate(At(2024, 2, 1, 8));
    open->SetDisconDate(NullDate(At(2024, 3, 1)));

    QTreeWidget view;
    view.setColumnCount(6);
    // This row must be gone after AssignTo, which replaces the rows of the view; if it added to
    // them, there would be three.
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("stale")});
    periods.AssignTo(view);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    QTreeWidgetItem* row = view.topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Music"));
    EXPECT_EQ(row->data(0, OrvoIDRole).toInt(), 12);
    EXPECT_EQ(row->text(1), QStringLiteral("2024/01/01 00:00:00"));
    EXPECT_EQ(row->data(1, OrvoIDRole).toInt(), 40);
    EXPECT_EQ(row->text(2), QString());
    EXPECT_EQ(row->text(3), QStringLiteral("2024/01/05 09:30:00"));
    EXPECT_EQ(row->text(4), QStringLiteral("Smith, Ann"));
    EXPECT_EQ(row->text(5), QStringLiteral("3"));
    EXPECT_EQ(view.topLevelItem(1)->data(0, OrvoIDRole).toInt(), -1);
    EXPECT_EQ(view.topLevelItem(1)->text(2), QStringLiteral("2024/03/01 00:00:00"));

    // The cell is edited to show that Assign takes the group from the text of column 5.
    view.topLevelItem(1)->setText(5, QStringLiteral("9"));
    TOrvoVASContractTariffTypeList back;
    back.Assign(view);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.VASPeriod(0)->GetID(), 12);
    EXPECT_EQ(back.VASPeriod(0)->GetDescription(), QStringLiteral("Music"));
    EXPECT_EQ(back.VASPeriod(0)->GetTariffTypeID(), 40);
    EXPECT_TRUE(back.VASPeriod(0)->GetDisconDate()->GetIsNull());
    EXPECT_TRUE(back.VASPeriod(0)->GetLastModifiedBy().isEmpty());
    EXPECT_TRUE(back.VASPeriod(0)->GetLastModifiedByDate()->GetIsNull());
    EXPECT_EQ(back.VASPeriod(1)->GetActiveDate(), At(2024, 2, 1, 8));
    EXPECT_EQ(back.VASPeriod(1)->GetDisconDate()->GetDateTime(), At(2024, 3, 1));
    EXPECT_EQ(back.VASPeriod(1)->GetVASTariffTypeGroup(), 9);
}

TEST(VASTariffTypeList, AGroupTextThatIsNoNumberRaisesTheConversionError)
{
    QTreeWidget view;
    auto* row = new QTreeWidgetItem(&view);
    row->setText(1, QStringLiteral("2024/01/01 00:00:00"));
    row->setText(5, QStringLiteral("x"));
    TOrvoVASContractTariffTypeList periods;
    // Assign lets the conversion error out instead of falling back to a default group. Column 1
    // holds a valid date, so that the group is the text that fails.
    EXPECT_THROW(periods.Assign(view), rtl::EConvertError);
}

TEST(LineTariffTypeList, AssignFromAnotherListCopiesEverythingButTheDescription)
{
    TOrvoLineTariffTypeItem source;
    source.SetID(5);
    source.SetDescription(QStringLiteral("Basic"));
    source.SetTariffTypeID(7);
    source.SetActiveDate(At(2024, 1, 1));
    source.SetDisconDate(NullDate(At(2024, 2, 1)));
    TOrvoLineTariffTypeItem copy;
    // The source goes in as its base type, and its tariff type and dates must still arrive. The
    // description does not, so code that needs it has to set it on the copy.
    copy.Assign(static_cast<const TOrvoItem&>(source));
    EXPECT_EQ(copy.GetID(), 5);
    EXPECT_EQ(copy.GetTariffTypeID(), 7);
    EXPECT_TRUE(copy.GetDescription().isEmpty());
    EXPECT_EQ(copy.GetDisconDate()->GetDateTime(), At(2024, 2, 1));
    // If both items held the same date object, making it null here would turn the copy into an
    // open period as well.
    source.GetDisconDate()->SetIsNull(true);
    EXPECT_FALSE(copy.GetDisconDate()->GetIsNull()) << "the copy keeps its own date";
}

} // namespace
