// What every customer document prints, read from its pages: the headings and
// labels its layout gives each page that holds rows, and on its first page the
// account number and name of the customer it was asked for. Each document is
// made as the report printer makes it, as the console asks the reporting
// service for it (its PDF read back) and, for the renewal form, as the report
// module's entry queues it, for three customers of the sample and each service
// they have calls on, in every itemised layout the service takes.
#include "PageCheck.h"
#include "billing/un_BillingInit.h"
#include "billing_documents/itemised/rpt_ItemisedBill.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "custbills/un_CustBillsInit.h"
#include "inventory/un_InventoryInit.h"
#include "SampleDocumentsFixture.h"
#include "reporting/tests/report_test.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/custconsole/fm_CustOrCustGroupReports.h"
#include "billing_documents/itemisedframes/fr_RPTItemisedBill.h"
#include "core/controls/un_RadioGroup.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include "reports/printer/un_ReportRenderer.h"
#include "reports/renewaldocs/fm_RPTCustContractRenewals.h"
#include "reports/renewaldocs/rpt_CustContractRenewals.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/un_ReportsInit.h"
#include "testing/SampleFixture.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <deque>
#include <iostream>
#include <map>
#include <set>
#include <typeinfo>

namespace {

// A text each printing of a group's header or footer carries.
struct TGroupText {
    const char* Group;
    report::BandKind Band;
    const char* Text;   // found in one of the band's texts
};

// What a document's layout prints on each page that holds rows, and in each group.
struct TContentRow {
    const char* Layout;   // the report class, as the report printer makes it
    QStringList OnEveryPage;
    std::vector<TGroupText> InEveryGroup = {};
    // Where the customer's account number and name print: the first page, or somewhere in the document.
    bool CustomerOnFirstPage = true;
};

const QStringList DetailedHeadings{"Date", "Time", "Number Dialled", "Destination", "Usage", "Charge"};
const QStringList ComparativeHeadings{"Date", "Time", "Destination", "Number Dialled", "Usage", "Charge", "Equiv PTT", "Savings", "%"};
const QStringList SummaryHeadings{"Line No", "Number of calls", "Usage", "Charge"};
// A summary by grouping leaves its line column's heading empty; by extension it reads "Extension".
const QStringList EntityHeadings{"Number of calls", "Usage", "Charge"};
const QStringList ExtensionHeadings{"Extension", "Number of calls", "Usage", "Charge"};

// One row per layout (" by extension": asked for by extension); the layouts
// whose headings are not listed are held to their customer only.
const std::vector<TContentRow>& ContentTable()
{
    static const std::vector<TContentRow> rows{
        {"TrptItemisedBillDetailed", DetailedHeadings,
         {{"ppGroup1", report::BandKind::GroupHeader, "Line:"}, {"ppGroup1", report::BandKind::GroupFooter, "Total Due for Line:"}}},
        {"TrptItemisedBillDetailedEntity", DetailedHeadings},
        {"TrptItemisedBillDetailedEntity by extension", DetailedHeadings},
        {"TrptItemisedBillComparative", ComparativeHeadings,
         {{"grpLineNo", report::BandKind::GroupHeader, "Detail for "}, {"grpLineNo", report::BandKind::GroupFooter, "Total for "}}},
        {"TrptItemisedBillComparativeEntity", ComparativeHeadings},
        {"TrptItemisedBillComparativeEntity by extension", ComparativeHeadings},
        // "Sim S/N" shows once a row with a line number prints, in this layout only.
        {"TrptItemisedBillSummary", SummaryHeadings + QStringList{"Sim S/N"}, {{"ppGroup2", report::BandKind::GroupFooter, " Total"}}},
        {"TrptItemisedBillSummaryEntity", EntityHeadings},
        {"TrptItemisedBillSummaryEntity by extension", ExtensionHeadings},
        {"TrptItemisedBillComparativeSummary", SummaryHeadings + QStringList{"Equiv PTT", "Savings", "%"}},
        {"TrptItemisedBillComparativeSummaryEntity", EntityHeadings + QStringList{"Equiv PTT", "Savings", "%"}},
        {"TrptItemisedBillComparativeSummaryEntity by extension", ExtensionHeadings + QStringList{"Equiv PTT", "Savings", "%"}},
        {"TrptItemisedBillSMSSummary", SummaryHeadings},
        {"TrptItemisedBillSMSSummaryEntity", EntityHeadings},
        {"TrptItemisedBillSMSSummaryEntity by extension", ExtensionHeadings},
        {"TrptItemisedBillPrepaidSMSSummary", SummaryHeadings},
        {"TrptItemisedBillPrepaidSMSSummaryEntity", EntityHeadings},
        {"TrptItemisedBillPrepaidSMSSummaryEntity by extension", ExtensionHeadings},
        {"TrptItemisedBillSMSDetailed", {}},
        {"TrptItemisedBillSMSDetailedEntity", {}},
        {"TrptItemisedBillSMSDetailedEntity by extension", {}},
        {"TrptItemisedBillPrepaidSMSDetailed", {}},
        {"TrptItemisedBillPrepaidSMSDetailedEntity", {}},
        {"TrptItemisedBillPrepaidSMSDetailedEntity by extension", {}},
        {"TrptItemisedBillVelioDetailed", {}},
        {"TrptItemisedBillVelioDetailedEntity", {}},
        {"TrptItemisedBillVelioDetailedEntity by extension", {}},
        {"TrptItemisedBillVelioSummary", {}},
        {"TrptItemisedBillVelioSummaryEntity", {}},
        {"TrptItemisedBillVelioSummaryEntity by extension", {}},
        {"TrptCountryUsage", {"Call Count", "Usage", "Charge", "Equ PTT Charge", "Savings"}},
        {"TrptTopCallsReport", {"Rank", "Number", "Destination", "Calls", "Usage (mins)", "Total :", "Bill Total :", "Excluding VAT."}},
        {"TrptCallProfilingCallDurations", {"Billing Period", "No of Calls", "Minutes", "Ave Call Duration"}},
        {"TrptCustomerSavingsAnalysis", {"Billing Period", "No of Calls", "Usage (Mins)", "Monthly Savings %"}},
        // The renewal form names its customer in its title and its account number in the office-use line.
        {"TRptCustContractRenewals", {"Initial here", "Contract Addition / Renewal / Tariff Change"}, {}, false},
    };
    return rows;
}

const TContentRow* RowOf(const QString& Layout)
{
    for (const TContentRow& r : ContentTable())
        if (Layout == QLatin1String(r.Layout))
            return &r;
    return nullptr;
}

// The class name of a report without the compiler's decoration.
QString ClassOf(const TrptBasic& Report)
{
    QString name = QString::fromLatin1(typeid(Report).name());
    name.remove(QRegularExpression(QStringLiteral("^[0-9]+")));
    return name;
}

// The texts of a page, each with its lines joined: "No of\nCalls" reads "No of Calls".
QStringList TextsOn(const report::Page& Page)
{
    QStringList out;
    for (const report::DrawCommand& c : Page.commands)
        if ((c.kind == report::DrawKind::Text || c.kind == report::DrawKind::RichText) && !c.text.trimmed().isEmpty())
            out << c.text.simplified();
    return out;
}

class EveryDocumentContent : public rpttest::SampleDocumentsTest {};

TEST_F(EveryDocumentContent, EachDocumentPrintsItsHeadingsOnEveryPageAndItsCustomerOnTheFirst)
{
    // Three customers (the sample's first and the next two with calls), each service they have calls on.
    struct TService {
        int CustID, AcctTypeID, ServiceID, GroupID, LastRun;
        QString AcctNo, AcctName, ServiceDesc;
    };
    std::vector<TService> services;
    {
        auto q = Open(QStringLiteral(
            "select cu.CustID, cu.AccountTypeID, l.OUTServiceID, s.GroupID, max(c.AccID), cu.AcctNo, cu.AcctName, s.Description "
            "from dbo.Calls c join dbo.AccountCode a on a.accID = c.AccID and a.closedOff = 1 "
            "join dbo.LinkService l on l.INServiceID = c.InServiceID join dbo.Service s on s.serviceID = l.OUTServiceID "
            "join dbo.Customer cu on cu.CustID = c.CustID "
            "group by cu.CustID, cu.AccountTypeID, l.OUTServiceID, s.GroupID, cu.AcctNo, cu.AcctName, s.Description "
            "order by case when cu.AcctNo = '%1' then 0 else 1 end, cu.AcctNo, s.Description").arg(orvosample::SampleFirstAcctNo));
        QStringList customers;
        for (q->First(); !q->Eof(); q->Next()) {
            const QString acct = q->Fields(5).AsString();
            if (!customers.contains(acct) && customers.size() == 3)
                break;
            if (!customers.contains(acct))
                customers << acct;
            services.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger(), q->Fields(3).AsInteger(),
                                q->Fields(4).AsInteger(), acct, q->Fields(6).AsString(), q->Fields(7).AsString()});
        }
    }
    ASSERT_GE(services.size(), 3u);
    QString runs;
    {
        auto q = Open(QStringLiteral("select accID from dbo.AccountCode where closedOff = 1 order by accID"));
        for (q->First(); !q->Eof(); q->Next())
            runs += (runs.isEmpty() ? QString() : QStringLiteral(",")) + q->Fields(0).AsString();
    }

    struct TMade {
        QString Name;
        TrptBasic* Report;
        const TService* For;
        bool ByExtension = false;
    };
    std::vector<TMade> made;
    // The itemised choices the printer made a layout for, to choose again on the customer console.
    struct TChoice {
        const TService* For;
        bool Comparative, Summary;
        int GroupBy;   // 0 line, 1 grouping, 2 extension
        QString Layout;
    };
    std::vector<TChoice> chosen;
    // The console's requests of the same documents, each with the layout the printer made for it.
    struct TAsked {
        QString Name, Layout;
        TReportRenderRequest Request;
        const TService* For;
    };
    std::vector<TAsked> asked;
    const auto ask = [&](const QString& Name, const TService& For, int Type, QMap<QString, QString> Query) {
        TReportRenderRequest r;
        r.ReportTypeID = Type;
        r.CustID = For.CustID;
        r.Query = std::move(Query);
        r.FormatCode = 1;
        r.Query.insert(QStringLiteral("ServiceId"), QString::number(For.ServiceID));
        asked.push_back({Name, ClassOf(*made.back().Report) + (made.back().ByExtension ? QStringLiteral(" by extension") : QString()), r, &For});
    };
    for (const TService& s : services) {
        const QString of = QStringLiteral(" (%1, %2)").arg(s.AcctNo, s.ServiceDesc);
        std::set<std::pair<const void*, bool>> layouts;
        for (const bool comparative : {false, true})
            for (const bool summary : {false, true})
                for (const int groupBy : {0, 1, 2}) {   // line, grouping, extension
                    const bool byLine = groupBy == 0, byExtension = groupBy == 2;
                    TItemisedBillRequest r;
                    r.CustID = s.CustID;
                    r.AcctTypeID = s.AcctTypeID;
                    r.ServiceID = s.ServiceID;
                    r.ServiceGroupID = s.GroupID;
                    r.ServiceDesc = s.ServiceDesc;
                    r.AccountCodeID = s.LastRun;
                    r.PrintCallDestination = true;
                    r.Comparative = comparative;
                    r.Summary = summary;
                    r.GroupedByLineNo = byLine;
                    r.Extension = byExtension;
                    const void* layout = Printer->ItemisedBillMap().GetItemisedBillClass(ItemisedBillPropertiesOf(r));
                    if (!layout || !layouts.insert({layout, byExtension}).second)
                        continue;
                    try {
                        made.push_back({QStringLiteral("itemised bill") + of, Printer->PrepareItemisedBill(r), &s, byExtension});
                        chosen.push_back({&s, comparative, summary, groupBy,
                                          ClassOf(*made.back().Report) + (byExtension ? QStringLiteral(" by extension") : QString())});
                        ask(QStringLiteral("itemised bill") + of, s, 2,
                            {{QStringLiteral("AccId"), QString::number(s.LastRun)},
                             {QStringLiteral("summary"), summary ? QStringLiteral("true") : QStringLiteral("false")},
                             {QStringLiteral("comparative"), comparative ? QStringLiteral("true") : QStringLiteral("false")},
                             {QStringLiteral("groupedBy"), byLine ? QStringLiteral("LineNo") : byExtension ? QStringLiteral("Extension") : QStringLiteral("Grouping")}});
                    } catch (const std::exception&) {
                        // A layout the service does not take (a comparative bill of text messages) is refused.
                    }
                }
        const auto usage = [&s](auto& Request) {
            Request.CustID = s.CustID;
            Request.OUTserviceID = s.ServiceID;
            if constexpr (requires { Request.ServiceDesc; })
                Request.ServiceDesc = s.ServiceDesc;
        };
        TRouteUsageSummaryRequest route;
        usage(route);
        route.AccountCodeID = s.LastRun;
        made.push_back({QStringLiteral("route usage summary") + of, Printer->PrepareRouteUsageSummary(route), &s});
        ask(QStringLiteral("route usage summary") + of, s, 5, {{QStringLiteral("AccId"), QString::number(s.LastRun)}});
        TTopCallsRequest top;
        usage(top);
        top.AccountCodeID = s.LastRun;
        made.push_back({QStringLiteral("top calls") + of, Printer->PrepareTopCalls(top), &s});
        ask(QStringLiteral("top calls") + of, s, 10, {{QStringLiteral("AccId"), QString::number(s.LastRun)}});
        TCallProfilingRequest profiling;
        usage(profiling);
        profiling.AccIDs = runs;
        made.push_back({QStringLiteral("call profiling") + of, Printer->PrepareCallProfilingCallDurations(profiling), &s});
        TSavingsAnalysisRequest savings;
        usage(savings);
        auto q = Open(QStringLiteral("select accID, Description from dbo.AccountCode where closedOff = 1 order by accID"));
        for (q->First(); !q->Eof(); q->Next())
            savings.AccountCodes.Add(q->Fields(1).AsString(), q->Fields(0).AsInteger());
        made.push_back({QStringLiteral("savings analysis") + of, Printer->PrepareSavingsAnalysis(savings), &s});
        ask(QStringLiteral("billing analysis") + of, s, 9, {{QStringLiteral("AccIdList"), runs}});
    }

    // The report module's road: the renewal form's entry run for each customer and service, one
    // document per customer it finds (a customer without renewals in the range gets none).
    std::deque<TService> owners;   // the customer each queued document was made for (kept in place)
    {
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptCustContractRenewals"));
        ASSERT_TRUE(fill);
        TOrvoCustomBatcher& batcher = Printer->GetScreenBatcher();
        for (const TService& s : services) {
            std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
            auto* f = dynamic_cast<TfmRPTCustContractRenewals*>(form.get());
            ASSERT_TRUE(f);
            f->ForOneService(s.CustID, s.ServiceID);
            const int before = batcher.Reports().Count();
            fill->Run(form.get(), batcher);
            for (int i = before; i < batcher.Reports().Count(); ++i) {
                auto* renewal = dynamic_cast<TRptCustContractRenewals*>(batcher.Reports().GetReport(i));
                ASSERT_TRUE(renewal);
                TService owner = s;
                owner.CustID = renewal->GetCustID();
                owner.AcctNo = Db().ExecSQLScalar(QStringLiteral("select AcctNo from dbo.Customer where CustID = :c"), {owner.CustID}).toString();
                owner.AcctName = Db().ExecSQLScalar(QStringLiteral("select AcctName from dbo.Customer where CustID = :c"), {owner.CustID}).toString();
                owners.push_back(owner);
                made.push_back({QStringLiteral("contract renewals from the report module (%1, %2)").arg(owner.AcctNo, s.ServiceDesc), renewal, &owners.back()});
            }
        }
    }

    QStringList table;
    // A road's result, held to its row.
    const auto judge = [&](const QString& Name, const QString& Road, const QStringList& Missing) {
        EXPECT_TRUE(Missing.isEmpty()) << (Name + Road).toStdString() << " misses:\n" << Missing.join(QLatin1Char('\n')).toStdString();
    };

    for (const TMade& m : made) {
        const QString layout = ClassOf(*m.Report) + (m.ByExtension ? QStringLiteral(" by extension") : QString());
        const QString name = m.Name + QStringLiteral(" ") + layout;
        SCOPED_TRACE(name.toStdString());
        const TContentRow* row = RowOf(layout);
        pagecheck::Printed printed;
        try {
            printed = pagecheck::Print(*m.Report);
        } catch (const EEmptyReport&) {
            table << name + QStringLiteral(": empty");
            continue;
        }
        // The pages that hold rows.
        std::set<int> withRows;
        for (const report::BandPlacement& b : printed.bands)
            if (b.band->Kind() == report::BandKind::Detail && b.endCommand > b.firstCommand)
                withRows.insert(b.pageIndex);
        if (!row) {
            ADD_FAILURE() << name.toStdString() << ": no row of the content table for its layout";
            continue;
        }
        QStringList missing;
        if (printed.doc.PageCount() > 0) {
            QStringList texts;
            for (int page = 0; page < (row->CustomerOnFirstPage ? 1 : printed.doc.PageCount()); ++page)
                texts << TextsOn(printed.doc.pages[size_t(page)]);
            const QString all = texts.join(u'\n');
            const QString where = row->CustomerOnFirstPage ? QStringLiteral("page 1") : QStringLiteral("the document");
            if (!all.contains(m.For->AcctNo))
                missing << where + QStringLiteral(": the account number ") + m.For->AcctNo;
            if (!all.contains(m.For->AcctName))
                missing << where + QStringLiteral(": the account name ") + m.For->AcctName;
        }
        for (const int page : withRows) {
            const QStringList texts = TextsOn(printed.doc.pages[size_t(page)]);
            for (const QString& t : row->OnEveryPage)
                if (!texts.contains(t))
                    missing << QStringLiteral("page %1: \"%2\"").arg(page + 1).arg(t);
        }
        // Each group's header or footer, each time it prints.
        for (const TGroupText& g : row->InEveryGroup) {
            int printedBands = 0, without = 0;
            for (const report::BandPlacement& b : printed.bands) {
                if (b.band->Kind() != g.Band || !b.band->GetGroup() || b.band->GetGroup()->name != QLatin1String(g.Group))
                    continue;
                ++printedBands;
                bool found = false;
                const report::Page& page = printed.doc.pages[size_t(b.pageIndex)];
                for (size_t i = b.firstCommand; i < b.endCommand && i < page.commands.size() && !found; ++i)
                    found = page.commands[i].text.contains(QString::fromLatin1(g.Text));
                without += !found;
            }
            if (without > 0)
                missing << QStringLiteral("%1 of %2 %3 %4 without \"%5\"")
                               .arg(without).arg(printedBands)
                               .arg(QString::fromLatin1(g.Group), g.Band == report::BandKind::GroupHeader ? QStringLiteral("headers") : QStringLiteral("footers"),
                                    QString::fromLatin1(g.Text));
        }
        table << QStringLiteral("%1: %2 pages, %3 with rows, %4 texts missing").arg(name).arg(printed.doc.PageCount()).arg(withRows.size()).arg(missing.size());
        judge(name, QString(), missing);
    }
    // A PDF's first page holds the first rows: its headings and the customer.
    const auto missingFromPdf = [](const QString& Pdf, const TService& For, const TContentRow& Row, int* Pages) {
        const QStringList pages = rpttest::RunTool(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).split(u'\f');
        *Pages = int(pages.size()) - (pages.size() > 1 && pages.back().trimmed().isEmpty() ? 1 : 0);
        const QString first = pages.front().simplified();
        QStringList missing;
        for (const QString& t : QStringList{For.AcctNo, For.AcctName} + Row.OnEveryPage)
            if (!first.contains(QRegularExpression(QStringLiteral("(^| )%1( |$)").arg(QRegularExpression::escape(t)))))
                missing << QStringLiteral("page 1: \"%1\"").arg(t);
        return missing;
    };
    // The console's road: the reporting service's PDF, read back page by page.
    const QString folder = QDir::temp().filePath(QStringLiteral("orvo_content_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    for (const TAsked& a : asked) {
        const QString name = a.Name + QStringLiteral(" ") + a.Layout + QStringLiteral(" through the console");
        SCOPED_TRACE(name.toStdString());
        const TContentRow* row = RowOf(a.Layout);
        ASSERT_TRUE(row) << a.Layout.toStdString();
        const TReportRenderResult d = TOrvoReportRenderer::Render(a.Request);
        if (d.Status == 204) {
            table << name + QStringLiteral(": no data");
            continue;
        }
        if (d.Status != 200) {
            // The console is refused what the service does not make (a comparative bill of text messages).
            table << name + QStringLiteral(": refused (") + d.Error + u')';
            continue;
        }
        const QString pdf = folder + QStringLiteral("/document.pdf");
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d.Body);
        f.close();
        // ORVO_CONTENT_PDFS=<folder> keeps every document the console was given, to look at.
        if (const QString keep = qEnvironmentVariable("ORVO_CONTENT_PDFS"); !keep.isEmpty())
            QFile::copy(pdf, keep + u'/' + QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")) + QStringLiteral(".pdf"));
        int pages = 0;
        const QStringList missing = missingFromPdf(pdf, *a.For, *row, &pages);
        table << QStringLiteral("%1: %2 pages, %3 texts missing").arg(name).arg(pages).arg(missing.size());
        judge(name, QStringLiteral(" through the console"), missing);
    }
    // The window's road: the customer console, the bill's options chosen as a user chooses them,
    // queued and shown; the PDF it opens read back.
    for (const TChoice& c : chosen) {
        const QString name = QStringLiteral("itemised bill (%1, %2) %3 from the customer console").arg(c.For->AcctNo, c.For->ServiceDesc, c.Layout);
        SCOPED_TRACE(name.toStdString());
        const TContentRow* row = RowOf(c.Layout);
        ASSERT_TRUE(row);
        std::unique_ptr<TfmCustOrCustGroupReports> console(TfmBasic::Create<TfmCustOrCustGroupReports>());
        console->SetCustID(c.For->CustID);
        const int type = console->cboReportType->findData(2);
        ASSERT_GE(type, 0);
        console->cboReportType->setCurrentIndex(type);
        auto* frame = qobject_cast<TfrRPTItemisedBill*>(console->PropertiesFrame());
        ASSERT_TRUE(frame);
        frame->SetServiceID(c.For->ServiceID);
        frame->SetAccountCodeID(c.For->LastRun);
        if (frame->chkItemisedSummaryOnly->isChecked() != c.Summary)
            frame->chkItemisedSummaryOnly->click();
        if (frame->chkComparative->isChecked() != c.Comparative)
            frame->chkComparative->click();
        if (!frame->chkCallDestination->isChecked())
            frame->chkCallDestination->click();
        frame->rgGroupByItemisedBill->ButtonGroup()->button(c.GroupBy == 0 ? 1 : c.GroupBy == 1 ? 0 : 2)->click();
        const qsizetype before = Opened.size();
        console->actQueue->trigger();
        console->actGo->trigger();
        ASSERT_EQ(Opened.size(), before + 1) << "the console showed no document";
        int pages = 0;
        const QStringList missing = missingFromPdf(Opened.back(), *c.For, *row, &pages);
        table << QStringLiteral("%1: %2 pages, %3 texts missing").arg(name).arg(pages).arg(missing.size());
        judge(name, QStringLiteral(" from the customer console"), missing);
    }
    QDir(folder).removeRecursively();

    std::cout << table.join(QLatin1Char('\n')).toStdString() << std::endl;
}

} // namespace
