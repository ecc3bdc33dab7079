// The reports of a service as a list: copied from another list item by item,
// shown in a check list and read back from it with its ticks and IDs.
#include "catalogue/services/un_ReportServiceList.h"
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// The values follow from the position, so two lists filled with the same arguments are equal. IDs
// run from 1 and even positions are ticked: a Count of 3 gives reports 1, 2 and 3 with ticks on
// the first and third.
void FillReports(TOrvoReportServiceList& List, int Count, int ServiceID)
{
    for (int i = 0; i < Count; ++i) {
        TOrvoReportServiceItem* r = List.AddReport();
        r->SetReportID(i + 1);
        r->SetReportName(QStringLiteral("Report %1").arg(i + 1));
        r->SetServiceID(ServiceID);
        r->SetSelected(i % 2 == 0);
    }
}

void ExpectSameReports(const TOrvoReportServiceList& Actual, const TOrvoReportServiceList& Expected)
{
    // A failed ASSERT leaves this helper, so the loop below cannot index past the end of a shorter
    // Actual.
    ASSERT_EQ(Actual.Count(), Expected.Count());
    for (int i = 0; i < Expected.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Actual.Report(i)->GetReportID(), Expected.Report(i)->GetReportID());
        EXPECT_EQ(Actual.Report(i)->GetReportName(), Expected.Report(i)->GetReportName());
        EXPECT_EQ(Actual.Report(i)->GetServiceID(), Expected.Report(i)->GetServiceID());
        EXPECT_EQ(Actual.Report(i)->GetSelected(), Expected.Report(i)->GetSelected());
    }
}

} // namespace

TEST(ReportServiceList, AssigningAListShrinksOrGrowsToItAndCopiesEachItem)
{
    const struct {
        // The pairs cover a target that must shrink (3 onto 5), grow (5 onto 3), become empty (0
        // onto 2) and keep its length.
        int Source, Target;
    } cases[] = {{3, 5}, {5, 3}, {0, 2}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Source << " onto " << c.Target);
        TOrvoReportServiceList source, target;
        // The two lists get different service IDs because their report IDs and names coincide. An
        // item that was not copied would still carry 41.
        FillReports(source, c.Source, 40);
        FillReports(target, c.Target, 41);
        target.Assign(source);
        ExpectSameReports(target, source);
    }
}

TEST(ReportServiceList, AnItemTakesNothingFromAnItemOfAnotherKind)
{
    TOrvoReportServiceItem item;
    item.SetReportID(2);
    item.SetReportName(QStringLiteral("Statement"));
    item.SetServiceID(40);
    TOrvoItem plain;
    plain.SetID(9);
    plain.SetDescription(QStringLiteral("other"));
    plain.SetSelected(true);
    item.Assign(plain);
    EXPECT_EQ(item.GetReportID(), 2);
    EXPECT_EQ(item.GetReportName(), QStringLiteral("Statement"));
    EXPECT_EQ(item.GetServiceID(), 40);
    EXPECT_FALSE(item.GetSelected());
}

TEST(ReportServiceList, TheCheckListShowsTheReportsAndGivesThemBackWithItsTicks)
{
    TOrvoReportServiceList reports;
    FillReports(reports, 3, 40);
    QListWidget box;
    // This row must be gone after AssignTo, which is why the count below is 3 and not 4.
    box.addItem(QStringLiteral("stale"));
    reports.AssignTo(box);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.item(1)->text(), QStringLiteral("Report 2"));
    EXPECT_EQ(box.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(box.item(1)->checkState(), Qt::Unchecked);

    // The filled ticks are on, off, on. Swapping the first two makes them off, on, on, so the
    // result differs from what the list held before.
    box.item(0)->setCheckState(Qt::Unchecked);
    box.item(1)->setCheckState(Qt::Checked);
    // Read back into the very list the box shows.
    reports.Assign(box);
    TOrvoReportServiceList expected;
    FillReports(expected, 3, 40);
    expected.Report(0)->SetSelected(false);
    expected.Report(1)->SetSelected(true);
    ExpectSameReports(reports, expected);
}
