/*
 * Builds a sales report over rows made up in memory, with layout, amounts and print time fixed so
 * that tests can compare output literally. MakeSales fills the pipeline, and the ExampleReport
 * constructor connects it to the report and lays out the bands from title to summary. The struct
 * owns both the report and the data; the two Calc pointers refer to components inside the report
 * and are valid only as long as it is.
 */
#pragma once
// A small example report the tests generate, preview and print: a sales list
// grouped by region with look-ahead totals, page n of m and a summary.
#include "platform/report/report_Report.h"

namespace reporttest {

// Row i gets region i * 4 / rows, so equal regions stand together, as the group break needs: of 12
// rows, 0 to 2 are East and 9 to 11 West. Amounts cycle from 10.5 to 73.5. With no rows the
// division isn't reached.
inline std::unique_ptr<report::MemoryPipeline> MakeSales(int rows) {
    auto p = std::make_unique<report::MemoryPipeline>(QStringList{"Region", "Customer", "Amount"}, "Sales");
    static const char* regions[] = {"East", "North", "South", "West"};
    for (int i = 0; i < rows; ++i)
        p->AddRow({QString::fromLatin1(regions[i * 4 / rows]), QStringLiteral("Customer %1").arg(i + 1, 4, 10, QChar('0')),
                   double((i % 7) + 1) * 10.5});
    return p;
}

struct ExampleReport {
    report::Report report;
    // The report is given only a raw pointer to this, so the rows must stay alive while it
    // generates.
    std::unique_ptr<report::MemoryPipeline> data;
    report::Calc* groupTotal = nullptr;
    report::Calc* groupLookAhead = nullptr;

    explicit ExampleReport(int rows = 12) : data(MakeSales(rows)) {
        using namespace report;
        report.title = "Sales by region";
        report.SetPipeline(data.get());
        // A fixed time makes the footer stamp the same on each run: 2024/03/05 14:07:09.
        report.SetPrintDateTime(rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));

        auto& t = report.Title();
        t.height = 12;
        auto& title = t.Add<Label>("lblTitle");
        title.caption = "Sales by region";
        title.SetBounds(0, 0, 184.6, 8);
        title.font = {"Arial", 14, true};
        title.alignment = Qt::AlignHCenter | Qt::AlignTop;

        auto& h = report.PageHeader();
        h.height = 6;
        auto& c1 = h.Add<Label>("lblCustomer");
        c1.caption = "Customer";
        c1.SetBounds(10, 0, 60, 5);
        auto& c2 = h.Add<Label>("lblAmount");
        c2.caption = "Amount";
        c2.SetBounds(120, 0, 40, 5);
        c2.alignment = Qt::AlignRight | Qt::AlignTop;

        Group& g = report.AddGroup("grpRegion");
        g.breakField = "Region";
        g.Header().height = 6;
        auto& region = g.Header().Add<DataText>("dbtRegion");
        region.fieldName = "Region";
        region.SetBounds(0, 0, 40, 5);
        region.font.bold = true;
        // Sums the same field over the same group as the footer's Calc, but lookAhead makes the
        // header show the total before the group's rows are printed.
        auto& la = g.Header().Add<Calc>("dbcRegionAhead");
        la.fieldName = "Amount";
        la.resetGroup = &g;
        la.lookAhead = true;
        la.displayFormat = "#,##0.00";
        la.SetBounds(120, 0, 40, 5);
        la.alignment = Qt::AlignRight | Qt::AlignTop;
        groupLookAhead = &la;
        g.Footer().height = 6;
        auto& sum = g.Footer().Add<Calc>("dbcRegionTotal");
        sum.fieldName = "Amount";
        sum.resetGroup = &g;
        sum.displayFormat = "#,##0.00";
        sum.SetBounds(120, 0, 40, 5);
        sum.alignment = Qt::AlignRight | Qt::AlignTop;
        groupTotal = &sum;

        auto& d = report.Detail();
        d.height = 5;
        auto& cust = d.Add<DataText>("dbtCustomer");
        cust.fieldName = "customer";   // field look-up ignores case
        cust.SetBounds(10, 0, 60, 5);
        auto& amt = d.Add<DataText>("dbtAmount");
        amt.fieldName = "Amount";
        amt.displayFormat = "#,##0.00";
        amt.SetBounds(120, 0, 40, 5);
        amt.alignment = Qt::AlignRight | Qt::AlignTop;

        auto& f = report.PageFooter();
        f.height = 5;
        auto& stamp = f.Add<SystemVariable>("ppSystemVariablePrintTimestamp");
        stamp.variable = SystemVariableKind::PrintDateTime;
        // Minutes are "nn" here, because "mm" stands for the month.
        stamp.displayFormat = "yyyy/mm/dd hh:nn:ss";
        stamp.SetBounds(0, 0, 50, 4);
        auto& pg = f.Add<SystemVariable>("ppSystemVariablePageNumber");
        // Prints as "Page 1 of 3", so the page count has to be known before the first page is
        // final.
        pg.variable = SystemVariableKind::PageSetDesc;
        pg.SetBounds(150, 0, 34.6, 4);
        pg.alignment = Qt::AlignRight | Qt::AlignTop;

        auto& s = report.Summary();
        s.height = 6;
        auto& tl = s.Add<Label>("lblTotal");
        tl.caption = "Total:";
        tl.SetBounds(10, 0, 30, 5);
        // Without a resetGroup the sum runs on through the regions and gives the total of the
        // whole report.
        auto& tot = s.Add<Calc>("dbcTotal");
        tot.fieldName = "Amount";
        tot.displayFormat = "#,##0.00";
        tot.SetBounds(120, 0, 40, 5);
        tot.alignment = Qt::AlignRight | Qt::AlignTop;
    }
};

} // namespace reporttest
