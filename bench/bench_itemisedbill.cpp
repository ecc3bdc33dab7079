// A 100,000-call itemised bill (the detailed layout of one customer's billing
// run over 20 lines) to PDF through the report's Print, paired with the
// engine drawing the same lines straight from a memory table (the same bands,
// texts and line groups, no handlers) and writing the PDF; then the same
// bill's text file, paired with the same lines formatted and written by plain
// code. The bill is loaded once; each side times its own rendering and writing.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_itemisedbill && QT_QPA_PLATFORM=offscreen build-rel/bench/bench_itemisedbill
#include "bench/un_Paired.h"
#include "billing_documents/itemised/rpt_ItemisedBillDetailed.h"
#include "billing/un_BillingInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/system/un_Paths.h"
#include "customers/un_CustomersInit.h"
#include "database/BackOfficeDatabase.h"
#include "parties/un_PartiesInit.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Devices.h"
#include "platform/rtl/Format.h"
#include "reporting/text/un_ReportText.h"
#include "shell/users/un_ShellUsersInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "testing/FreshDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Calls = 100000;
constexpr int Lines = 20;

struct Session {
    QTemporaryDir Root;
    std::unique_ptr<orvotest::ScopedFreshDatabase> Db;
    Session()
    {
        RegisterBackOfficeDatabase();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterCustomersDomainClasses();
        RegisterCatalogueDomainClasses();
        RegisterBillingDomainClasses();
        TOrvoPaths::SetRootForTests(Root.path());
        Db = std::make_unique<orvotest::ScopedFreshDatabase>();
        db::Connection& c = Db->Session();
        for (const char* sql : {
                 "insert into dbo.Country (countryID, description, currencyCode) values (901, 'Home', 'ZAR')",
                 "insert into dbo.company (companyID, CompanyName, DisplayAs, CountryID) values (901, 'Bench Telecom', 'Bench', 901)",
                 "insert into dbo.office (officeID, description, PostalAddress) values (901, 'Head office', 'PO Box 1')",
                 "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CountryID, Address1, City) values "
                 "(901, 'Big Spender', 'BIG001', 901, 901, 901, '1 Long Road', 'Town')",
                 "insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (910, 'Cellular', 1, 901, 1)",
                 "insert into dbo.AccountCode (accID, description, shortDesc) values (907, 'November 2026', '2026/11')",
                 "insert into dbo.Location (LocID, Location) values (901, 'Johannesburg'), (902, 'Cape Town'), (903, 'Durban')"})
            c.ExecSQL(QString::fromLatin1(sql));
        for (int l = 1; l <= Lines; ++l) {
            c.ExecSQL(QStringLiteral("insert into dbo.Line (LineID, ServiceID, LineNo) values (%1, 910, '08200000%2')").arg(9000 + l).arg(l, 2, 10, QLatin1Char('0')));
            c.ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (%1, 901, 910, '2026-01-01T00:00:00.000')").arg(9000 + l));
            c.ExecSQL(QStringLiteral("insert into dbo.ContractLease (Id, ContractID, ActiveDate, Description, LineID) values "
                                     "(%1, %1, '2026-01-01T00:00:00.000', 'Line %2', %1)")
                          .arg(9000 + l)
                          .arg(l));
        }
        // Mostly voice, every tenth an SMS, every fiftieth a data session.
        c.ExecSQL(QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < %1) "
            "insert into dbo.Calls (InServiceID, CompanyID, OfficeID, LineID, CustID, AccID, LineNo, CallFrom, CallTo, CallDateTime, "
            "ReceivedDate, LocID, Duration, KiloBytes, SmsParts, CustomerCost, ComparisonCost, RateStatus) "
            "select 99, 901, 901, 9001 + i % %2, 901, 907, '08200000' || substr('0' || (i % %2 + 1), -2), 'x' || (i % %2 + 1), "
            "'011' || substr('0000000' || (i * 7919 % 9999991), -7), "
            "strftime('%Y-%m-%dT%H:%M:%S.000', '2026-11-01T00:00:00', '+' || (i * 25) || ' seconds'), "
            "strftime('%Y-%m-%dT%H:%M:%S.000', '2026-11-02T00:00:00'), 901 + i % 3, "
            "case when i % 50 = 0 then 0 when i % 10 = 0 then 60 else i % 900 + 5 end, case when i % 50 = 0 then 300 + i % 4000 else 0 end, "
            "case when i % 10 = 0 and i % 50 <> 0 then 1 else 0 end, (i % 500) / 97.0, (i % 500) / 80.0, 1 from n")
                      .arg(Calls)
                      .arg(Lines)
                      .replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
};

Session& TheSession()
{
    static Session* s = new Session();
    return *s;
}

std::unique_ptr<TrptItemisedBillDetailed> LoadedBill()
{
    std::unique_ptr<TrptItemisedBillDetailed> r(TfmBasic::Create<TrptItemisedBillDetailed>());
    r->SetAccountCodeID(907);
    r->SetCustomerID(901);
    r->SetServiceID(910);
    r->SetDontSummarizeData(true);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffTXT;
    r->Print();   // loads the calls and prepares the layout once
    QFile::remove(r->FileName);
    return r;
}

template <class F> double Timed(F&& Work)
{
    const auto t0 = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The bill's bands over a memory table of the values it prints (times and
// charges formatted by the engine's display formats): the same lines drawn
// by the engine with none of the bill's handlers on the way.
struct RawLayout {
    report::MemoryPipeline Rows{{"Line", "Date", "Time", "CallTo", "Dest", "Usage", "Charge", "Total"}};
    report::Report R;
    explicit RawLayout(db::DataSet& Calls)
    {
        for (Calls.First(); !Calls.Eof(); Calls.Next()) {
            const rtl::TDateTime at = Calls.FieldByName(QStringLiteral("CallDateTime")).AsDateTime();
            const int type = Calls.FieldByName(QStringLiteral("CallTypeID")).AsInteger();
            const CallTypeGroup group = type == 2 ? CallTypeGroup::Data : type == 3 ? CallTypeGroup::SMS : CallTypeGroup::Voice;
            const rtl::Currency cost = Calls.FieldByName(QStringLiteral("CallCost_Cust")).AsCurrency();
            Rows.AddRow({Calls.FieldByName(QStringLiteral("LineNo")).AsString() + QStringLiteral(" - ") +
                             Calls.FieldByName(QStringLiteral("LineDescr")).AsString(),
                         QVariant::fromValue(at), QVariant::fromValue(at), Calls.FieldByName(QStringLiteral("CallTo")).AsString(),
                         Calls.FieldByName(QStringLiteral("CallDest")).AsString(),
                         FormatUsage(group, false, true, Calls.FieldByName(QStringLiteral("BilledCallDuration")).AsLargeInt()),
                         QVariant::fromValue(cost), QVariant::fromValue(cost)});
        }
        R.SetPipeline(&Rows);
        R.Title().height = 65;
        R.Detail().height = 4.233;
        // The row's background, as every customer document colours it (brush and pen).
        auto& back = R.Detail().Add<report::Shape>(QStringLiteral("Back"));
        back.SetBounds(0, 0, 184.6, 4.233);
        TrptBasic::SetColour(Qt::white, {&back});
        back.stretchWithBand = true;
        report::Group& g = R.AddGroup(QStringLiteral("grpLine"));
        g.breakField = QStringLiteral("Line");
        g.Header().height = 5;
        g.Footer().height = 5;
        auto& head = g.Header().Add<report::DataText>(QStringLiteral("Line"));
        head.fieldName = QStringLiteral("Line");
        head.SetBounds(26, 0.3, 140, 3.8);
        auto& caption = g.Header().Add<report::Label>(QStringLiteral("Caption"));
        caption.caption = QStringLiteral("Line:");
        caption.SetBounds(1, 0.3, 24, 3.8);
        auto& total = g.Footer().Add<report::Calc>(QStringLiteral("Total"));
        total.fieldName = QStringLiteral("Total");
        total.resetGroup = &g;
        total.displayFormat = QStringLiteral("#,##0.00");
        total.SetBounds(152, 0.3, 23, 3.8);
        const struct {
            const char *Field, *Format;
            double Left, Width;
            bool Right;
        } columns[] = {{"Date", "dd/mm", 1, 12, false}, {"Time", "hh:mm:ss", 14, 12, true}, {"CallTo", "", 30, 38, false},
                       {"Dest", "", 70, 53, false},     {"Usage", "", 125, 25, true},       {"Charge", "#,##0.00", 152, 23, true}};
        for (const auto& c : columns) {
            auto& t = R.Detail().Add<report::DataText>(QString::fromLatin1(c.Field));
            t.fieldName = QString::fromLatin1(c.Field);
            t.displayFormat = QString::fromLatin1(c.Format);
            t.SetBounds(c.Left, 0.3, c.Width, 3.8);
            t.font = {QStringLiteral("Arial"), 8, false};
            if (c.Right)
                t.alignment = Qt::AlignRight | Qt::AlignTop;
        }
        R.PageFooter().height = 19.579;
        // The footer of every report: its note and the page number in the brand font.
        const report::FontSpec brand{QStringLiteral("Helvetica LT Std"), 7, true};
        auto& page = R.PageFooter().Add<report::SystemVariable>(QStringLiteral("Page"));
        page.variable = report::SystemVariableKind::PageSetDesc;
        page.SetBounds(170.572, 16.404, 12.785, 2.91);
        page.alignment = Qt::AlignRight | Qt::AlignBottom;
        page.font = brand;
        auto& note = R.PageFooter().Add<report::Label>(QStringLiteral("Note"));
        note.caption = QStringLiteral("Itemised Calls: Cellular");
        note.SetBounds(0, 16.404, 166.952, 2.91);
        note.font = brand;
        // The column headings bar of every page.
        R.PageHeader().height = 9;
        auto& bar = R.PageHeader().Add<report::Region>(QStringLiteral("Headings"));
        bar.SetBounds(0, 0, 184.6, 9);
        bar.brushColor = QColor(0xA0, 0xA0, 0xA4);
        for (const char* h : {"Date", "Time", "Number Dialled", "Destination", "Usage", "Charge"}) {
            auto& l = bar.Add<report::Label>(QString::fromLatin1(h));
            l.caption = QString::fromLatin1(h);
            l.font = {QStringLiteral("Arial"), 8, true};
            l.SetBounds(bar.Children().size() * 28.0, 2.5, 26, 4);
        }
    }
};

void BM_ItemisedBillToPdf(benchmark::State& state)
{
    Session& s = TheSession();
    auto bill = LoadedBill();
    bill->fileFormat = TOrvoReportFileFormat::ffPDF;
    RawLayout raw(*bill->Bill().ViewDataset());
    int n = 0, pages = 0;
    bench::RunPaired(
        state, "Itemised bill of 100,000 calls to PDF",
        [&] {
            bill->FileName = QStringLiteral("Itemised Calls.pdf");
            const double t = Timed([&] { bill->Print(); });
            pages = bill->GetPageCount();
            QFile::remove(bill->FileName);
            return t;
        },
        [&] {
            const QString file = s.Root.filePath(QStringLiteral("direct-%1.pdf").arg(++n));
            const double t = Timed([&] {
                const report::Document d = raw.R.Generate();
                report::ExportPdf(d, file, {QStringLiteral("Itemised Calls"), QStringLiteral("bench"), QStringLiteral("O.R.V.O")});
            });
            QFile::remove(file);
            return t;
        });
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ItemisedBillToPdf)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// The text file's detail lines formatted by plain code from the same rows.
void WriteRawText(db::DataSet& Calls, const QString& FileName)
{
    QFile f(FileName);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray out;
    db::Field& at = Calls.FieldByName(QStringLiteral("CallDateTime"));
    db::Field& line = Calls.FieldByName(QStringLiteral("LineNo"));
    db::Field& to = Calls.FieldByName(QStringLiteral("CallTo"));
    db::Field& dest = Calls.FieldByName(QStringLiteral("CallDest"));
    db::Field& usage = Calls.FieldByName(QStringLiteral("BilledCallDuration"));
    db::Field& type = Calls.FieldByName(QStringLiteral("CallTypeID"));
    db::Field& cost = Calls.FieldByName(QStringLiteral("CallCost_Cust"));
    for (Calls.First(); !Calls.Eof(); Calls.Next()) {
        const int t = type.AsInteger();
        const CallTypeGroup group = t == 2 ? CallTypeGroup::Data : t == 3 ? CallTypeGroup::SMS : CallTypeGroup::Voice;
        const QString row = rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), at.AsDateTime()).leftJustified(20, u' ', true) +
                            line.AsString().section(QLatin1Char(' '), 0, 0).leftJustified(14, u' ', true) +
                            to.AsString().leftJustified(15, u' ', true) + dest.AsString().leftJustified(14, u' ', true) +
                            FormatUsage(group, false, true, usage.AsLargeInt()).rightJustified(10, u' ', true) +
                            rtl::FormatCurr(QStringLiteral("#,##0.00"), cost.AsCurrency()).rightJustified(8, u' ', true);
        out += AnsiBytes(row);
        out += "\r\n";
    }
    f.write(out);
}

void BM_ItemisedBillToText(benchmark::State& state)
{
    Session& s = TheSession();
    auto bill = LoadedBill();
    db::DataSet& calls = *bill->Bill().ViewDataset();
    int n = 0;
    bench::RunPaired(
        state, "Itemised bill of 100,000 calls to text",
        [&] {
            bill->FileName = s.Root.filePath(QStringLiteral("bill.txt"));
            const double t = Timed([&] { bill->Print(); });
            QFile::remove(bill->FileName);
            return t;
        },
        [&] {
            const QString file = s.Root.filePath(QStringLiteral("raw-%1.txt").arg(++n));
            const double t = Timed([&] { WriteRawText(calls, file); });
            QFile::remove(file);
            return t;
        });
}
BENCHMARK(BM_ItemisedBillToText)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
