// Contract tariff periods: a new period, the list's chain rules (earliest
// activation, latest disconnection with the 9999 sentinel, latest period,
// disconnect-all), copying between implementations, and a period shown as a
// row of the tariff tree.
#include "contracts/periods/un_ContractTariffTypeElXTreeItem.h"
#include "contracts/periods/un_ContractTariffTypes.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_GridTree.h"
#include "testing/QtPrint.h"
#include "period_helpers.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using rtl::TDateTime;
using periodtest::At;
using periodtest::NullDate;

// Exercises contract tariff periods in three settings: single periods, lists of them, and a period
// owned by a row of the tariff tree. ListOf turns spans into a list of periods, where a span
// without an end becomes an open period with a null disconnection. The list tests then ask for
// dates, the latest period and gaps, or close and copy the periods. The tree tests change the
// period behind a row and read the row's cells, which show the period's current values without a
// separate refresh.
struct Span {
    TDateTime Start;
    std::optional<TDateTime> End;
};

std::shared_ptr<TOrvoContractTariffTypeList> ListOf(const std::vector<Span>& Spans)
{
    auto list = std::make_shared<TOrvoContractTariffTypeList>();
    // IDs run from 100 in the order of the spans, so a test can tell from the ID which span a
    // period came from and whether the list's order changed.
    int id = 100;
    for (const Span& s : Spans) {
        auto period = std::make_shared<TOrvoContractTariffTypeItem>();
        period->SetContractOutTariffTypeId(id++);
        period->SetActiveDate(s.Start);
        period->SetDisconDate(NullDate(s.End));
        list->Add(period);
    }
    return list;
}

// The upsell is a tenth of the rate, so a route with rate 85 has upsell 8.5. The copy test relies
// on that value.
std::shared_ptr<TOrvoRateItem> Route(int ID, const char* Name, double Rate, bool Checked)
{
    auto route = std::make_shared<TOrvoRateItem>();
    route->SetCommsRoutingId(ID);
    route->SetRoute(QString::fromUtf8(Name));
    route->SetRate(Rate);
    route->SetUpsell(Rate / 10);
    route->SetChecked(Checked);
    return route;
}

TEST(ContractTariffType, ANewPeriodHasNoIDsNoDisconnectionAndNoRoutes)
{
    TOrvoContractTariffTypeItem period;
    EXPECT_EQ(period.GetContractOutTariffTypeId(), -1);
    EXPECT_EQ(period.GetTariffTypeID(), -1);
    EXPECT_TRUE(period.GetDisconDate()->GetIsNull());
    EXPECT_EQ(period.GetRateList()->GetCount(), 0);
    // A period made on its own is its own owner. One that belongs to a tree row reports a null
    // owner once that row is gone.
    EXPECT_EQ(period.GetOwner(), &period);
}

// One open period makes the whole result null, wherever it stands in the list and even if a closed
// one starts later. With closed periods alone the latest end wins, whatever their order.
TEST(ContractTariffTypeList, LatestDisconnectionIsNullWhileAnyPeriodIsOpen)
{
    struct Case {
        const char* Name;
        std::vector<Span> Spans;
        std::optional<TDateTime> Latest;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"two closed", {{At(2024, 1, 1), At(2024, 1, 31)}, {At(2024, 2, 1), At(2024, 3, 31)}}, At(2024, 3, 31)},
        {"closed out of order", {{At(2024, 2, 1), At(2024, 3, 31)}, {At(2024, 1, 1), At(2024, 1, 31)}}, At(2024, 3, 31)},
        {"open before a later closed one", {{At(2024, 1, 1), {}}, {At(2024, 2, 1), At(2024, 12, 31)}}, {}},
        {"open last", {{At(2024, 1, 1), At(2024, 1, 31)}, {At(2024, 2, 1), {}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // CalcLatestDisconDate writes into the date it is given. Starting from a filled date shows
        // that it sets null itself, also for an empty list.
        auto result = NullDate(At(2000, 1, 1));
        ListOf(c.Spans)->CalcLatestDisconDate(result);
        EXPECT_EQ(result->GetIsNull(), !c.Latest.has_value());
        if (c.Latest)
            EXPECT_EQ(result->GetDateTime(), *c.Latest);
    }
}

// The search for the smallest date starts from 9999-12-31 23:59:59, and an empty list returns that
// start value. Callers have to expect it as "no period".
TEST(ContractTariffTypeList, EarliestActivationStartsFromTheLatestDateTimeAndLosesMilliseconds)
{
    struct Case {
        const char* Name;
        std::vector<Span> Spans;
        TDateTime Earliest;
    };
    // In the second case the smallest start is neither first nor last in the list, and its
    // 08:00:00.750 comes back as 08:00:00.
    const Case cases[] = {
        {"empty", {}, At(9999, 12, 31, 23, 59, 59)},
        {"smallest wins", {{At(2024, 3, 1), {}}, {At(2024, 1, 1, 8, 0, 0, 750), {}}, {At(2024, 2, 1), {}}},
         At(2024, 1, 1, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ListOf(c.Spans)->CalcEarliestActiveDate(), c.Earliest);
    }
}

// The second and third periods, with IDs 101 and 102, both start on 1 May, and the earlier one in
// the list is kept. A later period replaces it only if it starts strictly later. An empty list
// gives a null pointer, which callers must check.
TEST(ContractTariffTypeList, LatestPeriodIsTheFirstOfEqualActivations)
{
    EXPECT_EQ(ListOf({})->GetLatestTariffType(), nullptr);
    auto list = ListOf({{At(2024, 1, 1), {}}, {At(2024, 5, 1), {}}, {At(2024, 5, 1), {}}, {At(2024, 2, 1), {}}});
    EXPECT_EQ(list->GetLatestTariffType()->GetContractOutTariffTypeId(), 101);
}

// The closed period must keep its end in January; overwriting it with 30 June would make it
// overlap the period that follows.
TEST(ContractTariffTypeList, DisconnectAllClosesOnlyTheOpenPeriods)
{
    auto list = ListOf({{At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59)}, {At(2024, 2, 1), {}}});
    list->DisconnectAll(At(2024, 6, 30, 12));
    EXPECT_EQ(list->Get(0)->GetDisconDate()->GetDateTime(), At(2024, 1, 31, 23, 59, 59));
    EXPECT_FALSE(list->Get(1)->GetDisconDate()->GetIsNull());
    EXPECT_EQ(list->Get(1)->GetDisconDate()->GetDateTime(), At(2024, 6, 30, 12));
}

// The first list has its newest period first and the later ones their oldest first, so the check
// cannot depend on the list being sorted one way. It must not sort the list itself either, which
// the ID at index 0 confirms.
TEST(ContractTariffTypeList, TheChainCheckReadsAsTheLinesOneAndKeepsTheOrder)
{
    // The older period ends on 1 February and the newer starts on 3 February, which leaves the
    // gap. The message names the two periods by their start dates, the newer one first.
    auto list = ListOf({{At(2024, 2, 3), {}}, {At(2024, 1, 1), At(2024, 2, 1)}});
    try {
        list->CheckOverlapsAndGaps();
        // By default FAIL() records the failure and returns from the test without throwing, so the
        // handler below does not swallow it.
        FAIL() << "a gap passed";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Tariff @2024/02/03 & 2024/01/01: Gap in dates"));
    }
    EXPECT_EQ(list->Get(0)->GetContractOutTariffTypeId(), 100);
    // With the 400 milliseconds cleared the period ends at 23:59:59, and a next start one second
    // later, at midnight, counts as joined.
    auto chain = ListOf({{At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59, 400)}, {At(2024, 2, 1), {}}});
    EXPECT_NO_THROW(chain->CheckOverlapsAndGaps()) << "the milliseconds are cleared";
    // A contract's period ending in the day's last millisecond meets midnight, as a line's does.
    auto lastMilliSecond = ListOf({{At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59, 999)}, {At(2024, 2, 1), {}}});
    EXPECT_NO_THROW(lastMilliSecond->CheckOverlapsAndGaps());
}

// The copy is made through a list, since AssignFrom creates the new items itself. The source's
// values differ from the defaults, so a value that is not copied shows up as 0.
TEST(ContractTariffType, AssignCopiesTheInterfaceValuesButNotTheSavedDiscountsOrCallRates)
{
    TOrvoContractTariffTypeItem source;
    source.SetContractOutTariffTypeId(9);
    source.SetTariffTypeID(33);
    source.SetTariffTypeDescription(QStringLiteral("Business 200"));
    source.SetActiveDate(At(2024, 1, 1));
    source.SetDisconDate(NullDate(At(2024, 12, 31)));
    source.SetDiscountApplyToItemised(true);
    source.SetLastModifiedBy(QStringLiteral("Smith, Ann"));
    source.SetLastModifiedByDate(NullDate(At(2024, 1, 2)));
    source.SetPackageDiscount(5);
    source.SetUsageDiscount(7.5);
    source.SetMgtFeeDiscount(2);
    source.SetTariffTypeMaximumDiscount(100);
    source.SetCallRateApplicable(true);
    source.SetSavedPackageDiscount(5);
    source.SetSavedUsageDiscount(7.5);
    source.SetSavedMgtFeeDiscount(2);
    source.SetCallRateMobile(0.85);
    source.GetRateList()->Add(Route(1, "Mobile", 85, true));
    source.GetRateList()->Add(Route(2, "Fixed", 40, false));

    // An aliasing shared_ptr with an empty owner: it points at the period on the stack but never
    // deletes it. This holds only while source outlives the list, as it does here because it is
    // declared first.
    auto sourcePtr = std::shared_ptr<IOrvoContractTariffTypeItem>(std::shared_ptr<void>(), &source);
    auto list = std::make_shared<TOrvoContractTariffTypeList>();
    list->Add(sourcePtr);
    TOrvoContractTariffTypeList copies;
    copies.AssignFrom(list);
    ASSERT_EQ(copies.GetCount(), 1);
    // The cast gives null if the list made items of another class, and the assertion after it ends
    // the test before the pointer is used.
    auto copy = std::dynamic_pointer_cast<TOrvoContractTariffTypeItem>(copies.Get(0));
    ASSERT_NE(copy, nullptr) << "AssignFrom makes plain items";
    EXPECT_EQ(copy->GetContractOutTariffTypeId(), 9);
    EXPECT_EQ(copy->GetTariffTypeID(), 33);
    EXPECT_EQ(copy->GetTariffTypeDescription(), QStringLiteral("Business 200"));
    EXPECT_EQ(copy->GetDisconDate()->GetDateTime(), At(2024, 12, 31));
    EXPECT_TRUE(copy->GetDiscountApplyToItemised());
    EXPECT_EQ(copy->GetLastModifiedBy(), QStringLiteral("Smith, Ann"));
    EXPECT_EQ(copy->GetLastModifiedByDate()->GetDateTime(), At(2024, 1, 2));
    EXPECT_EQ(copy->GetUsageDiscount(), rtl::Currency(7.5));
    EXPECT_EQ(copy->GetTariffTypeMaximumDiscount(), rtl::Currency(100));
    // The flag is copied but the rate is not, so the copy says that call rates apply while its
    // mobile rate is 0.
    EXPECT_TRUE(copy->GetCallRateApplicable());
    EXPECT_EQ(copy->GetSavedPackageDiscount(), rtl::Currency(0));
    EXPECT_EQ(copy->GetSavedUsageDiscount(), rtl::Currency(0));
    EXPECT_EQ(copy->GetSavedMgtFeeDiscount(), rtl::Currency(0));
    EXPECT_EQ(copy->GetCallRateMobile(), rtl::Currency(0));

    ASSERT_EQ(copy->GetRateList()->GetCount(), 2);
    EXPECT_EQ(copy->GetRateList()->Get(1)->GetRoute(), QStringLiteral("Fixed"));
    EXPECT_FALSE(copy->GetRateList()->Get(1)->GetChecked());
    EXPECT_EQ(copy->GetRateList()->Get(0)->GetUpsell(), rtl::Currency(8.5));
    EXPECT_NE(copy->GetRateList()->Get(0), source.GetRateList()->Get(0)) << "routes are copied, not shared";
    // Changing the date object in place, not through the setter, would reach the copy too if both
    // held the same object.
    source.GetDisconDate()->SetIsNull(true);
    EXPECT_FALSE(copy->GetDisconDate()->GetIsNull()) << "the disconnection is copied, not shared";
}

class TariffTreeRowTest : public ::testing::Test {
protected:
    // The factory must be in place before AddRow, because AddRow uses it to make the row. That is
    // what makes the static_cast to the tariff row valid.
    void SetUp() override
    {
        for (const QString& title : ContractTariffTypeColumnTitles())
            Tree.AddColumn(ui::GridColumn{title});
        Tree.RowFactory = [] { return std::unique_ptr<ui::GridRow>(new TOrvoContractTariffTypeElXTreeItem); };
        Row = static_cast<TOrvoContractTariffTypeElXTreeItem*>(Tree.AddRow());
    }
    // Reads the row's 11 cells from left to right; the expected list in the test has one entry for
    // each.
    QStringList Cells() const
    {
        QStringList cells;
        for (int i = 0; i < 11; ++i)
            cells << Row->CellText(i);
        return cells;
    }
    ui::GridTreeControl Tree;
    // The tree owns the row, so this pointer is valid only until the tree is cleared.
    TOrvoContractTariffTypeElXTreeItem* Row = nullptr;
};

// The values are copied into the period the row already has; the row does not take over the one
// passed in.
TEST_F(TariffTreeRowTest, AssigningAPeriodIntoARowShowsItsValuesInTheCells)
{
    auto period = std::make_shared<TOrvoContractTariffTypeItem>();
    period->SetTariffTypeDescription(QStringLiteral("Business 200"));
    period->SetActiveDate(At(2024, 2, 1));
    period->SetDisconDate(NullDate(At(2024, 12, 31, 23, 59, 59)));
    period->SetPackageDiscount(5);
    period->SetUsageDiscount(7.25);
    period->SetMgtFeeDiscount(0);
    period->SetLastModifiedBy(QStringLiteral("Smith, Ann"));
    period->SetLastModifiedByDate(NullDate(At(2024, 1, 5, 9, 30)));
    Row->ContractTariffType()->Assign(period);
    // Two cells stay empty because the period's call rates were not marked as applicable. A
    // management fee discount of 0, by contrast, shows as "0.00".
    EXPECT_EQ(Cells(), (QStringList{QStringLiteral("Business 200"), QStringLiteral("2024/02/01 00:00:00"),
                                    QStringLiteral("2024/12/31 23:59:59"), QStringLiteral("Invoice"),
                                    QStringLiteral("5.00"), QStringLiteral("7.25"), QStringLiteral("0.00"), QString(),
                                    QString(), QStringLiteral("2024/01/05 09:30:00"), QStringLiteral("Smith, Ann")}));
    EXPECT_EQ(Row->DataInterfaceAs<IOrvoContractTariffTypeItem>(), Row->ContractTariffType());
}

// The rates are held in whole currency units and shown times 100: 12.345 becomes "1,234.5 cents"
// and 0.5 becomes "50 cents". While the flag is off the cell stays empty even though a rate is
// set.
TEST_F(TariffTreeRowTest, CallRatesShowInCentsOnlyWhileTheyApply)
{
    auto& period = *Row->ContractTariffType();
    period.SetCallRateMobile(rtl::Currency(12.345));
    period.SetCallRateFixed(rtl::Currency(0.5));
    EXPECT_EQ(Row->CellText(int(TContractTariffTypeCell::MobileRate)), QString());
    period.SetCallRateApplicable(true);
    EXPECT_EQ(Row->CellText(int(TContractTariffTypeCell::MobileRate)), QStringLiteral("1,234.5 cents"));
    EXPECT_EQ(Row->CellText(int(TContractTariffTypeCell::FixedRate)), QStringLiteral("50 cents"));
    period.SetDiscountApplyToItemised(true);
    EXPECT_EQ(Row->CellText(int(TContractTariffTypeCell::DiscountTarget)), QStringLiteral("Itemised Bill"));
}

TEST_F(TariffTreeRowTest, TheRowsDisconnectionIsWhatItsCellShows)
{
    auto& period = *Row->ContractTariffType();
    period.SetDisconDate(NullDate(At(2024, 3, 1, 10, 30)));
    EXPECT_EQ(Row->CellText(int(TContractTariffTypeCell::Disconnection)), QStringLiteral("2024/03/01 10:30:00"));
    // The change is made on the date object itself, without a setter on the period, and the cell
    // still follows because it reads the live value.
    period.GetDisconDate()->SetIsNull(true);
    EXPECT_EQ(Row->CellText(int(TContractTariffTypeCell::Disconnection)), QString());

    auto list = std::make_shared<TOrvoContractTariffTypeList>();
    // The list holds the row's own period and not a copy, so closing it through the list changes
    // the cell. The period was set to open just before, as DisconnectAll leaves closed ones alone.
    list->Add(Row->ContractTariffType());
    list->DisconnectAll(At(2024, 4, 30, 23, 59, 59));
    EXPECT_EQ(Row->CellText(int(TContractTariffTypeCell::Disconnection)), QStringLiteral("2024/04/30 23:59:59"));
}

// The local pointer shares ownership of the period, which lets it outlive the row and still be
// read and changed.
TEST_F(TariffTreeRowTest, APeriodHeldAfterItsRowIsGoneKeepsItsValues)
{
    auto period = Row->ContractTariffType();
    period->SetDisconDate(NullDate(At(2024, 3, 1)));
    period->SetTariffTypeDescription(QStringLiteral("Kept"));
    // This destroys the row, so Row must not be used from here on. The period drops its link to
    // the row and reports a null owner instead of a dangling one.
    Tree.Clear();
    EXPECT_EQ(period->GetOwner(), nullptr);
    EXPECT_EQ(period->GetDisconDate()->GetDateTime(), At(2024, 3, 1));
    period->SetUsageDiscount(3);
    EXPECT_EQ(period->GetTariffTypeDescription(), QStringLiteral("Kept"));
}

} // namespace

namespace {

// A copy that empties its target before reading the source would lose everything when both are the
// same list. SetRateList and AssignFrom each have to cope with that, and callers may pass back
// what a getter gave them.
TEST(ContractTariffType, AssigningAListOntoItselfKeepsItsContents)
{
    TOrvoContractTariffTypeItem period;
    period.GetRateList()->Add(Route(1, "Mobile", 85, true));
    period.SetRateList(period.GetRateList());
    EXPECT_EQ(period.GetRateList()->GetCount(), 1);

    auto list = ListOf({{periodtest::At(2024, 1, 1), {}}});
    list->AssignFrom(list);
    EXPECT_EQ(list->GetCount(), 1);
}

} // namespace
