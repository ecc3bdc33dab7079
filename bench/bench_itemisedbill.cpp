// A 100,000-call itemised bill (the detailed layout of one customer's billing
// run over 20 lines) to PDF through the report's Print, paired with plain code
// drawing the same lines and pages straight onto QPdfWriter from the same rows;
// then the same bill's text file, paired with plain code writing the same bytes
// (checked before the pairs run). The bill is loaded once; each side times its
// own rendering and writing. Then the peak memory of one print to PDF, in a
// process of its own.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_itemisedbill && QT_QPA_PLATFORM=offscreen build-rel/bench/bench_itemisedbill
#include "bench/un_DirectPdf.h"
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
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "reporting/text/un_ReportText.h"
#include "shell/users/un_ShellUsersInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "testing/FreshDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const int Calls = bench::Size(100000, 2000);
constexpr int Lines = 20;

struct Session {
    QTemporaryDir Root;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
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
        FRootToken = TOrvoPaths::SetRootForTests(Root.path());
        Db = std::make_unique<orvotest::ScopedFreshDatabase>();
        db::Connection& c = Db->Session();
        for (const char* sql : {
                 "insert into dbo.Country (countryID, description, currencyCode) values (901, 'Home', 'ZAR')",
                 // A dark blue banner with white headings over light blue rows.
                 "insert into dbo.company (companyID, CompanyName, DisplayAs, CountryID, BillingDarkColour, BillingLightColour, "
                 "TitleFontColour) values (901, 'Bench Telecom', 'Bench', 901, 6241823, 15787740, 16777215)",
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

// The columns of a call both raw sides read.
struct CallFields {
    explicit CallFields(db::DataSet& Calls)
        : At(Calls.FieldByName(QStringLiteral("CallDateTime"))), No(Calls.FieldByName(QStringLiteral("LineNo"))),
          Descr(Calls.FieldByName(QStringLiteral("LineDescr"))), To(Calls.FieldByName(QStringLiteral("CallTo"))),
          Dest(Calls.FieldByName(QStringLiteral("CallDest"))), Usage(Calls.FieldByName(QStringLiteral("BilledCallDuration"))),
          Type(Calls.FieldByName(QStringLiteral("CallTypeID"))), Cost(Calls.FieldByName(QStringLiteral("CallCost_Cust")))
    {
    }
    db::Field &At, &No, &Descr, &To, &Dest, &Usage, &Type, &Cost;
};

// The text file by plain code: the same totals summed, the header and footer
// lines as they stand (the bill's letterhead), and every detail line written
// byte by byte into one buffer from the same rows.
struct RawText {
    QByteArray Header, Footer;
};

void Pad(QByteArray& Out, const char* Text, int Size, int Width, bool Right)
{
    const int n = std::min(Size, Width);
    if (Right && Size < Width)
        Out.append(Width - Size, ' ');
    Out.append(Text, n);
    if (!Right && Size < Width)
        Out.append(Width - Size, ' ');
}

void Pad(QByteArray& Out, const QString& Text, int Width, bool Right)
{
    char buf[128];
    const int size = int(std::min<qsizetype>(Text.size(), qsizetype(sizeof buf)));
    for (int i = 0; i < size; ++i)
        buf[i] = char(Text[i].unicode());   // the rows are ASCII (the check below would say otherwise)
    Pad(Out, buf, size, Width, Right);
}

// "#0,.#" with a unit: thousands grouped, one decimal when there is one.
int Grouped(char* Buf, double V, const char* Unit)
{
    const qint64 tenths = std::llround(V * 10);
    QByteArray digits = QByteArray::number(tenths / 10);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ',');
    if (tenths % 10)
        digits += '.' + QByteArray::number(tenths % 10);
    return std::snprintf(Buf, 32, "%s %s", digits.constData(), Unit);
}

// The usage column: data in kB, MB or GB, messages as a count, voice as m:ss or h:mm:ss.
int UsageText(char* Buf, int Type, qint64 Amount)
{
    if (Type == 2) {
        if (Amount == 0)
            return 0;
        if (Amount < 1024)
            return Grouped(Buf, double(Amount), "kB");
        if (Amount < 1024 * 1024)
            return Grouped(Buf, double(Amount) / 1024, "MB");
        return Grouped(Buf, double(Amount) / (1024 * 1024), "GB");
    }
    if (Type == 3) {   // thousands grouped, as a line's total of messages can reach them
        QByteArray digits = QByteArray::number(Amount < 60 ? Amount : qint64(std::nearbyint(double(Amount) / 60.0)));
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, ',');
        return std::snprintf(Buf, 32, "%s", digits.constData());
    }
    const int h = int(Amount / 3600), m = int(Amount % 3600 / 60), sec = int(Amount % 60);
    return h > 0 ? std::snprintf(Buf, 32, "%d:%02d:%02d", h, m, sec) : std::snprintf(Buf, 32, "%d:%02d", m, sec);
}

void WriteRawText(db::DataSet& Calls, const RawText& Fixed, const QString& FileName)
{
    const CallFields cols(Calls);
    db::Field &at = cols.At, &line = cols.No, &to = cols.To, &dest = cols.Dest, &usage = cols.Usage, &type = cols.Type, &cost = cols.Cost;
    qint64 seconds = 0;
    rtl::Currency amount;
    for (Calls.First(); !Calls.Eof(); Calls.Next()) {
        seconds += usage.AsLargeInt();
        amount = amount + cost.AsCurrency();
    }
    benchmark::DoNotOptimize(seconds);
    benchmark::DoNotOptimize(amount);
    QByteArray out;
    out.reserve(Fixed.Header.size() + Calls.RecordCount() * 84 + Fixed.Footer.size());
    out += Fixed.Header;
    char buf[64];
    for (Calls.First(); !Calls.Eof(); Calls.Next()) {
        const rtl::TSystemTime t = rtl::DecodeDateTime(at.AsDateTime());
        Pad(out, buf, std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second), 20,
            false);
        const QString no = line.AsString();
        const qsizetype blank = no.indexOf(QLatin1Char(' '));
        Pad(out, blank < 0 ? no : no.left(blank), 14, false);
        Pad(out, to.AsString(), 15, false);
        Pad(out, dest.AsString(), 14, false);
        Pad(out, buf, UsageText(buf, type.AsInteger(), usage.AsLargeInt()), 10, true);
        const qint64 raw = cost.AsCurrency().Raw();
        const qint64 cents = raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
        const QString money = bench::Amount2(cents);
        Pad(out, money, 8, true);
        out += "\r\n";
    }
    out += Fixed.Footer;
    QFile f(FileName);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(out);
}

QByteArray ReadAll(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_ItemisedBillToText(benchmark::State& state)
{
    Session& s = TheSession();
    auto bill = LoadedBill();
    db::DataSet& calls = *bill->Bill().ViewDataset();
    // The bill's own file gives the raw side its fixed lines and the bytes it must match.
    bill->FileName = s.Root.filePath(QStringLiteral("bill.txt"));
    bill->Print();
    const QByteArray expected = ReadAll(bill->FileName);
    RawText fixed;
    {
        const QList<QByteArray> lines = expected.split('\n');   // the last piece is empty
        const qsizetype detail = calls.RecordCount(), header = lines.size() - 1 - detail - 2;
        for (qsizetype i = 0; i < header; ++i)
            fixed.Header += lines[i] + '\n';
        for (qsizetype i = header + detail; i < lines.size() - 1; ++i)
            fixed.Footer += lines[i] + '\n';
    }
    WriteRawText(calls, fixed, s.Root.filePath(QStringLiteral("raw.txt")));
    const QByteArray raw = ReadAll(s.Root.filePath(QStringLiteral("raw.txt")));
    if (raw != expected) {
        qsizetype at = 0;
        while (at < raw.size() && at < expected.size() && raw[at] == expected[at])
            ++at;
        std::printf("raw text differs at byte %lld: bill |%s| raw |%s|\n", static_cast<long long>(at), expected.mid(std::max<qsizetype>(0, at - 60), 120).constData(),
                    raw.mid(std::max<qsizetype>(0, at - 60), 120).constData());
        state.SkipWithError("the raw text is not the bill's");
        return;
    }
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
            const double t = Timed([&] { WriteRawText(calls, fixed, file); });
            QFile::remove(file);
            return t;
        });
    state.counters["bytes"] = double(expected.size());
}
BENCHMARK(BM_ItemisedBillToText)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// The bill's pages drawn by hand from the same rows: the letterhead of the
// first page as it stands, then the headings bar, the line headers and
// footers with their totals, one shaded line a call, the account total and
// "Page N of M" (the count from a first pass of the same arithmetic).
struct Drawn {
    QRectF Rect;   // mm
    const QFont* Font;   // null: a shaded shape of Colour
    int Flags;
    QString Text;
    QColor Colour;
};

struct RawPdf {
    std::vector<Drawn> Letterhead;
    double BodyTop = 0;   // where the first page's lines start
    double Bottom = 0;    // where the page footer starts
    Drawn Note, PageNo;   // the footer's note and page number (its box ends where this one ends)
};

int DirectBillPdf(db::DataSet& Calls, const RawPdf& Fixed, const QString& File, bench::DrawMode Mode,
                  std::vector<bench::DirectText>* Record = nullptr)
{
    static const QFont plain = report::MakeFont({QStringLiteral("Arial"), 8, false});
    static const QFont bold = report::MakeFont({QStringLiteral("Arial"), 8, true});
    static const QFont brand = report::MakeFont({QStringLiteral("Helvetica LT Std"), 7, true});
    // The bench company's colours: a dark banner with white headings, light rows.
    const QColor dark(0x1F, 0x3E, 0x5F), shade(0xDC, 0xE6, 0xF0), heading(Qt::white), ink(Qt::black);
    constexpr double left = 12.7, width = 184.6, top = 15.556, line = 4.233, band = 5;
    const double bottom = Fixed.Bottom;
    constexpr int L = Qt::AlignLeft | Qt::AlignTop, R = Qt::AlignRight | Qt::AlignTop;
    const CallFields cols(Calls);
    db::Field &at = cols.At, &no = cols.No, &descr = cols.Descr, &to = cols.To, &dest = cols.Dest, &usage = cols.Usage, &type = cols.Type, &cost = cols.Cost;
    std::unique_ptr<bench::DirectPdf> pdf;
    int page = 1, pages = 0;
    double y = Fixed.BodyTop;
    char buf[64];
    const auto cents = [](const rtl::Currency& c) {
        const qint64 raw = c.Raw();
        return raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
    };
    const auto text = [&](const QFont& f, double x, double w, double h, const QString& t, int flags) {
        pdf->Font(f);
        pdf->Text(x, y + 0.3, w, h, t, flags);
    };
    const auto footer = [&] {
        if (!pdf)
            return;
        pdf->Font(brand);
        const QString number = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
        const QRectF& at = Fixed.PageNo.Rect;
        const double w = pdf->ExtentMm(number);   // the box is as wide as its text
        pdf->Text(at.right() - w, at.top(), w, at.height(), number, Fixed.PageNo.Flags);
        pdf->Text(Fixed.Note.Rect.left(), Fixed.Note.Rect.top(), Fixed.Note.Rect.width(), Fixed.Note.Rect.height(), Fixed.Note.Text,
                  Fixed.Note.Flags);
    };
    const auto room = [&](double h) {
        if (y + h <= bottom + 1e-6)
            return;
        footer();
        ++page;
        y = top;
        if (!pdf)
            return;
        pdf->NewPage();
        pdf->Fill(left, 10, width, 5.556, dark);
        pdf->Font(bold);
        pdf->Color(heading);
        const struct { double X, W; const char* T; int F; } heads[] = {{13.7, 12, "Date", L}, {26.7, 12, "Time", L}, {42.7, 38, "Number Dialled", L},
                                                                       {82.7, 50, "Destination", L}, {137.7, 25, "Usage", R}, {164.7, 23, "Charge", R}};
        for (const auto& h : heads)
            pdf->Text(h.X, 10.8, h.W, 4, QString::fromLatin1(h.T), h.F);
        pdf->Color(ink);
    };
    // Pass one counts the pages, pass two draws them.
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) {
            pages = page;
            page = 1;
            y = Fixed.BodyTop;
            pdf = std::make_unique<bench::DirectPdf>(File, QStringLiteral("Itemised Calls"), Mode, Record);
            for (const Drawn& d : Fixed.Letterhead) {
                if (!d.Font) {
                    pdf->Fill(d.Rect.left(), d.Rect.top(), d.Rect.width(), d.Rect.height(), d.Colour);
                    continue;
                }
                pdf->Font(*d.Font);
                pdf->Color(d.Colour);
                pdf->Text(d.Rect.left(), d.Rect.top(), d.Rect.width(), d.Rect.height(), d.Text, d.Flags);
            }
            pdf->Color(ink);
        }
        QString current;
        qint64 lineUsage = 0;
        int lastType = 1;   // the line's total is shown in the unit of its last call, as the bill shows it
        rtl::Currency lineCost, total;
        const auto lineFooter = [&] {
            room(band);
            if (pdf) {
                pdf->Fill(left, y, width, band, shade);
                text(bold, 13.7, 34, 3.8, QStringLiteral("Total Due for Line:"), L);
                text(bold, 48.7, 80, 3.8, current.section(QLatin1Char(' '), 0, 0), L);
                text(plain, 137.7, 25, 3.8, QString::fromLatin1(buf, UsageText(buf, lastType, lineUsage)), R);
                text(bold, 164.7, 23, 3.8, bench::Amount2(cents(lineCost)), R);
            }
            y += band;
        };
        for (Calls.First(); !Calls.Eof(); Calls.Next()) {
            const QString lineText = no.AsString() + QStringLiteral(" - ") + descr.AsString();
            if (lineText != current) {
                if (!current.isEmpty())
                    lineFooter();
                current = lineText;
                lineUsage = 0;
                lineCost = rtl::Currency();
                room(band);
                if (pdf) {
                    pdf->Fill(left, y, width, band, shade);
                    text(bold, 13.7, 24, 3.8, QStringLiteral("Line:"), L);
                    text(bold, 38.7, 140, 3.8, lineText, L);
                }
                y += band;
            }
            const qint64 used = usage.AsLargeInt();
            const rtl::Currency charge = cost.AsCurrency();
            lineUsage += used;
            lastType = type.AsInteger();
            lineCost = lineCost + charge;
            total = total + charge;
            room(line);
            if (pdf) {
                const rtl::TSystemTime t = rtl::DecodeDateTime(at.AsDateTime());
                pdf->Fill(left, y, width, line, shade);
                text(plain, 13.7, 12, 3.8, QString::fromLatin1(buf, std::snprintf(buf, sizeof buf, "%02d/%02d", t.Day, t.Month)), L);
                text(plain, 26.7, 12, 3.8, QString::fromLatin1(buf, std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second)), R);
                text(plain, 42.7, 38, 3.8, to.AsString(), L);
                text(plain, 82.7, 53, 3.8, dest.AsString(), L);
                text(plain, 137.7, 25, 3.8, QString::fromLatin1(buf, UsageText(buf, type.AsInteger(), used)), R);
                text(plain, 164.7, 23, 3.8, bench::Amount2(cents(charge)), R);
            }
            y += line;
        }
        if (!current.isEmpty())
            lineFooter();
        room(20);
        if (pdf) {
            pdf->Fill(left, y, width, 6, shade);
            pdf->Font(bold);
            pdf->Text(92.7, y + 1, 70, 4, QStringLiteral("Account Total (ZAR):"), R);
            pdf->Text(164.7, y + 1, 23, 4, bench::Amount2(cents(total)), R);
            pdf->Font(plain);
            pdf->Text(left, y + 13.556, width, 3.145,
                      QStringLiteral("This statement includes all calls charged for in this billing cycle, and may include usage not charged for in prior months' bills."),
                      Qt::AlignHCenter | Qt::AlignTop);
            pdf->Text(left, y + 16.701, width, 3.145, QStringLiteral("All usage is VAT exclusive."), Qt::AlignHCenter | Qt::AlignTop);
        }
        y += 20;
        footer();
    }
    return pages;
}

// The letterhead of the bill's first page (what it draws above its first
// line) as fixed texts and shapes, where the page footer starts (as the
// layout sets it), and the footer's note and page number as they stand.
RawPdf FixedLetterhead(TrptItemisedBillDetailed& Bill)
{
    static std::vector<std::unique_ptr<QFont>> fonts;
    RawPdf fixed;
    report::Report& r = Bill.Report();
    const report::Document d = r.Generate();
    const report::Page& first = d.pages.front();
    fixed.Bottom = r.page.paperHeightMm - r.page.marginBottomMm - r.PageFooter().height;
    fixed.BodyTop = 297;
    for (const report::DrawCommand& c : first.commands)
        if (c.objectName == QLatin1String("ppShapeLineHeader"))
            fixed.BodyTop = std::min(fixed.BodyTop, c.rect.top());
    for (const report::DrawCommand& c : first.commands) {
        const bool inFooter = c.rect.top() >= fixed.Bottom - 1e-6;
        if (c.rect.top() >= fixed.BodyTop - 1e-6 && !inFooter)
            continue;
        if (c.kind == report::DrawKind::Text) {
            fonts.push_back(std::make_unique<QFont>(report::MakeFont(c.font)));
            const Drawn text{c.rect, fonts.back().get(), c.alignment, c.text, c.font.color};
            if (!inFooter)
                fixed.Letterhead.push_back(text);
            else if (c.text.startsWith(QLatin1String("Page ")))
                fixed.PageNo = text;
            else if (!c.text.isEmpty())
                fixed.Note = text;
        } else if (c.kind == report::DrawKind::Rect && !inFooter) {
            fixed.Letterhead.push_back({c.rect, nullptr, 0, {}, c.brushColor});
        }
    }
    return fixed;
}

// The bill to PDF against drawing its texts directly in Mode, once checked to
// draw the bill's texts in the bill's boxes.
void PairBillPdf(benchmark::State& state, const std::string& Label, bench::DrawMode Mode)
{
    Session& s = TheSession();
    auto bill = LoadedBill();
    bill->fileFormat = TOrvoReportFileFormat::ffPDF;
    db::DataSet& calls = *bill->Bill().ViewDataset();
    const RawPdf fixed = FixedLetterhead(*bill);
    if (!bench::DrawsAsPrinted(state, Label, *bill, QStringLiteral("Itemised Calls.pdf"), s.Root.filePath(QStringLiteral("check.pdf")),
                               [&](const QString& file, std::vector<bench::DirectText>* drawn) {
                                   DirectBillPdf(calls, fixed, file, bench::DrawMode::GlyphRuns, drawn);
                               }))
        return;
    int n = 0, pages = 0, directPages = 0;
    bench::RunPaired(
        state, Label,
        [&] {
            bill->FileName = QStringLiteral("Itemised Calls.pdf");
            const double t = Timed([&] { bill->Print(); });
            pages = bill->GetPageCount();
            QFile::remove(bill->FileName);
            return t;
        },
        [&] {
            const QString file = s.Root.filePath(QStringLiteral("direct-%1.pdf").arg(++n));
            const double t = Timed([&] { directPages = DirectBillPdf(calls, fixed, file, Mode); });
            QFile::remove(file);
            return t;
        });
    state.counters["pages"] = pages;
    state.counters["direct_pages"] = directPages;
    bench::SameRows(Label, pages, directPages);   // pages
}

void BM_ItemisedBillToPdf(benchmark::State& state)
{
    PairBillPdf(state, "Itemised bill of 100,000 calls to PDF vs direct glyph runs", bench::DrawMode::GlyphRuns);
}
BENCHMARK(BM_ItemisedBillToPdf)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_ItemisedBillToPdfVsDrawText(benchmark::State& state)
{
    PairBillPdf(state, "Itemised bill of 100,000 calls to PDF vs direct drawText", bench::DrawMode::DrawText);
}
BENCHMARK(BM_ItemisedBillToPdfVsDrawText)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The child: the bill loaded, then one print to PDF; prints "<pages> <peak kB> <baseline kB>".
int MemoryChild()
{
    TheSession();
    auto bill = LoadedBill();
    bill->fileFormat = TOrvoReportFileFormat::ffPDF;
    const long baseline = bench::PeakKb();
    bill->FileName = QStringLiteral("Itemised Calls.pdf");
    bill->Print();
    std::printf("%d %ld %ld\n", bill->GetPageCount(), bench::PeakKb(), baseline);
    QFile::remove(bill->FileName);
    return 0;
}

void PrintMemoryFigure(const char* Self)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(Self), {QStringLiteral("--memory-child")});
    p.waitForFinished(-1);
    const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (v.size() == 3)
        std::printf("peak memory of the %d-call bill to PDF (%d pages): %ld kB (%ld kB with the bill loaded, before it)\n", Calls, v[0].toInt(),
                    v[1].toLong(), v[2].toLong());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWidgetBenchmarks(
        argc, argv,
        [&] {
            for (int i = 1; i < argc; ++i) {
                if (QByteArray(argv[i]) == "--memory-child")
                    return MemoryChild();
            }
            return -1;
        },
        [&] { PrintMemoryFigure(argv[0]); });
}
