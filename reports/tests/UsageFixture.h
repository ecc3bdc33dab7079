#pragma once
// The itemised bill's calls of customer 34 (and the group 60 with 36) for the
// usage documents, with locations grouped by country (type 1 "Country":
// Johannesburg and Cape Town are South Africa) and by province (type 2
// "Province": Cape Town alone), originating areas on the calls, and the
// October run 8 with a call of its own.
#include "billing_documents/tests/ItemisedBillFixture.h"
#include "platform/report/report_Report.h"
#include <QPainter>
#include <QSvgRenderer>

namespace usagetest {

// The first page of a prepared report draws the globe, by its name, centred
// in the chart's rectangle and fitted to its height, before the chart, whose
// drawing leaves its background clear so that the globe shows through.
inline void ExpectGlobeBehindTheChart(report::Report& Report)
{
    const report::Document doc = Report.Generate();
    ASSERT_GE(doc.PageCount(), 1);
    const std::vector<report::DrawCommand>& cmds = doc.pages[0].commands;
    const auto named = [&](const char* Name) {
        return std::find_if(cmds.begin(), cmds.end(), [&](const report::DrawCommand& c) { return c.objectName == QLatin1String(Name); });
    };
    const auto globe = named("ppChartBackImage"), chart = named("ppChart");
    ASSERT_NE(globe, cmds.end());
    ASSERT_NE(chart, cmds.end());
    EXPECT_LT(globe - cmds.begin(), chart - cmds.begin());
    EXPECT_EQ(globe->kind, report::DrawKind::Image);
    EXPECT_EQ(chart->kind, report::DrawKind::Picture);
    EXPECT_FALSE(globe->image.isNull());
    EXPECT_EQ(globe->image, report::ResolveImage(QStringLiteral("Globe")));
    EXPECT_EQ(globe->image, report::ResolveImage(QStringLiteral("GLOBE")));
    EXPECT_NEAR(globe->rect.center().x(), chart->rect.center().x(), 1e-6);
    EXPECT_NEAR(globe->rect.center().y(), chart->rect.center().y(), 1e-6);
    EXPECT_NEAR(globe->rect.height(), chart->rect.height(), 1e-6);
    EXPECT_LT(globe->rect.width(), chart->rect.width());
    // A corner of the chart's drawing, outside its plot, is see-through.
    QSvgRenderer svg(chart->svg);
    ASSERT_TRUE(svg.isValid());
    QImage drawn(svg.defaultSize(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    svg.render(&p);
    p.end();
    EXPECT_EQ(qAlpha(drawn.pixel(2, 2)), 0);
}

using ibtest::Acme;
using ibtest::Group;
using ibtest::November;
using ibtest::Service;
inline constexpr int October = 8;

class UsageTest : public ibtest::ItemisedBillTest {
protected:
    void SetUp() override
    {
        ibtest::ItemisedBillTest::SetUp();
        Exec("insert or ignore into dbo.GroupService (GroupID, description, inbound) values (9002, 'Customer lines', 0)");
        Exec("insert into dbo.Location (LocID, Location) values (80, 'South Africa'), (83, 'Western Cape')");
        Exec("insert into dbo.LocationGroupType (ID, Description) values (1, 'Country'), (2, 'Province')");
        Exec("insert into dbo.LocationGroup (LocGroupID, GroupTypeID, LocID) values (80, 1, 81), (80, 1, 82), (83, 2, 82)");
        Exec("update dbo.Calls set LocationFrom = case when LineID = 601 then 'Gauteng' else 'Coast' end");
        Exec("update dbo.AccountCode set billingDate = case accID when 7 then '2026-11-30T00:00:00.000' "
             "when 8 then '2026-10-31T00:00:00.000' else null end");
    }
    // A report of T for the November run of customer 34 (or the group).
    template <class T> std::unique_ptr<T> Usage(bool ForGroup = false)
    {
        std::unique_ptr<T> r(TfmBasic::Create<T>());
        if (ForGroup)
            r->SetCustGroupID(Group);
        else
            r->SetCustomerID(Acme);
        r->SetServiceID(Service);
        r->ServiceName = QStringLiteral("Cellular");
        r->SetSilentExceptions(true);
        return r;
    }
    template <class T> void ExpectGolden(T& Report, TOrvoReportFileFormat Format, const char* Name)
    {
        const QString golden = QString::fromLatin1(Name);
        Report.FileName.clear();
        const QByteArray out = Output(Report, Format, golden);
        EXPECT_EQ(out.toStdString(), Golden(golden).toStdString()) << Name;
    }
    template <class T> QString PdfText(T& Report)
    {
        Report.Destination = TOrvoReportDestination::rdFile;
        Report.fileFormat = TOrvoReportFileFormat::ffPDF;
        Report.Print();
        return rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Report.FileName, QStringLiteral("-")});
    }
};

} // namespace usagetest
