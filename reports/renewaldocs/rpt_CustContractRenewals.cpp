/*
 * Builds and prints the contract renewal document of one customer, which can also be turned into a
 * tariff change form. The constructor wraps the data sets in pipelines and lays out the page once.
 * Most sections hang as child reports in the summary band of the section before them, so
 * contracts, additions, contacts, billing options, equipment, debit order and terms follow one
 * another at whatever length the data gives them. Captions that depend on the company, the country
 * or the loaded rows start empty and are filled by later overrides or by handlers that run while
 * printing. Pointers to those objects are therefore kept as members. For destinations other than
 * the screen, a history task recording the output can be written.
 */
#include "rpt_CustContractRenewals.h"
#include "reports/layout/un_BandLayout.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_Paths.h"
#include "customers/record/un_Customers.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Paint.h"
#include "platform/report/report_Pipeline.h"
#include "platform/report/report_Report.h"
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace renewaldoc {

using report::Band;
using report::CheckMark;
using report::CheckStyle;
using report::FontSpec;
using report::Line;
using report::Label;
using report::Pipeline;
using report::RichText;
using report::SubReport;

// Usable width in millimetres. Right-hand columns are laid out to end exactly on it, for example
// 140 + 44.6, 150 + 34.6 and 135 + 49.6, so changing it means revisiting those literals too.
constexpr double PageWidth = 184.6;
const FontSpec Body{QStringLiteral("Arial"), 8};
const FontSpec Bold{QStringLiteral("Arial"), 8, true};
const FontSpec Heading{QStringLiteral("Arial"), 10, true};
// A stored terms document shorter than this holds no text worth printing.
constexpr int MinTermsBytes = 15;

// A band that carries one part (a child report over Pipeline) below its own objects.
SubReport& Part(Band& Host, const QString& Name, Pipeline* P, double Top = 0)
{
    // The host must stretch because the part starts with height 0 and takes its room from what the
    // child prints. Top is where the part begins in the host; callers whose band already holds
    // objects pass that band's height, so the height has to be final before this call.
    Host.stretch = true;
    SubReport& s = Host.Add<SubReport>(Name);
    s.SetBounds(0, Top, PageWidth, 0);
    s.Child().SetPipeline(P);
    s.Child().Detail().height = 0;
    return s;
}

// A caption one text line (4 mm) high. The reference returned lets callers set a name, height or
// alignment afterwards, or keep the label to fill in later.
Label& Lbl(Band& B, const QString& Caption, double Left, double Top, double Width, const FontSpec& Font = Body)
{
    return PlaceLabel(B, Caption, {Left, Top, Width, 4}, Font);
}

// A thin line to write on. Top is the position of the line itself, so callers add about 4 mm to
// the top of the caption it belongs to.
Line& Rule(Band& B, double Left, double Top, double Width)
{
    Line& l = B.Add<Line>();
    l.SetBounds(Left, Top, Width, 0.3);
    return l;
}

// A tick box and the gap before its caption.
constexpr double TickRoom = 4;
// The footer's line of the service and "Initial here".
constexpr double FooterLineHeight = 4.5;
// What a caption's text takes on the page, with a little to spare.
double TextWidth(const FontSpec& Font, const QString& Text)
{
    // Trailing blanks in the text count towards the width, so the blank ending each contact tick
    // caption adds to the space reserved for it.
    return report::MeasureMetrics(Font).horizontalAdvance(Text) * report::MmPerMeasurePx + 0.5;
}

// With a null pipeline and an empty field the box is bound to no data and is there to be ticked by
// hand; the "Renew?" column and the blank contact entries use it that way.
CheckMark& Tick(Band& B, const QString& Name, Pipeline* P, const QString& Field, double Left, double Top)
{
    CheckMark& c = B.Add<CheckMark>(Name);
    c.SetBounds(Left, Top, 3.5, 3.5);
    c.style = CheckStyle::CheckBox;
    c.pipeline = P;
    c.fieldName = Field;
    return c;
}

// A text whose "<Field>" tags are filled from the customer's details.
RichText& Merged(Band& B, const QString& Name, const QString& Text, Pipeline* Detail, double Top, double Height = 8)
{
    RichText& t = B.Add<RichText>(Name);
    t.SetBounds(0, Top, PageWidth, Height);
    t.font = Body;
    t.SetPlainText(Text);
    t.mergeTags = true;
    t.pipeline = Detail;
    return t;
}

// Only the family is set in the format that is merged, so the other character properties survive:
// a bold 10 point run in Times becomes a bold 10 point run in Arial. The result is a complete HTML
// document, even when a fragment was passed in.
QString ForceFontFamily(const QString& Html, const QString& Family)
{
    QTextDocument doc;
    doc.setHtml(Html);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFontFamilies({Family});
    all.mergeCharFormat(f);
    return doc.toHtml();
}

// "Ticked above" refers to the "Renew?" boxes, which are drawn only in the renewals variant of the
// contract list.
const QString RenewalsAgreement = QStringLiteral(
    "<AcctName> hereby applies to renew the contracts ticked above for a further period on the tariffs shown, "
    "on the terms and conditions herein.");
// "Written beside them" refers to the ruled "New Tariff" column, which takes the place of the
// expiry date and tick box in the tariff variant.
const QString TariffAgreement = QStringLiteral(
    "<AcctName> hereby applies to change the tariffs of the contracts above to the new tariffs written beside them, "
    "from the next billing period, on the terms and conditions herein.");
// "The account above" means the bank and account blanks that BuildDebitOrder draws directly over
// this text; keep the two in that order.
const QString DebitOrderText = QStringLiteral(
    "I/We hereby authorise <CompanyName> to debit the account above with all amounts due in terms of this application, "
    "monthly, until cancelled in writing.");
const QString ServiceChargesText = QStringLiteral(
    "Service charges: a monthly service charge applies to every contract renewed or added, as per the current price list "
    "of <CompanyName>.");
const QString WarrantyText = QStringLiteral(
    "The Subscriber hereby applies to <CompanyName> (trading as <CompanyDisplayAs>) for the services above and warrants "
    "that the details given are true and correct.");
// Stays in the document unless PrepareReport finds stored terms long enough to replace it.
const QString DefaultTerms = QStringLiteral(
    "Terms and Conditions\n\nThe services are supplied by <CompanyName> on its standard terms and conditions, a copy of "
    "which is available on request.");

} // namespace renewaldoc

// The pipelines must exist before the Build methods run, since those store raw pointers to them in
// the fields, tick boxes and child reports. The members own the pipelines, so they have to live as
// long as the layout does. The main report runs over the customer's details; the other pipelines
// drive child reports.
TRptCustContractRenewals::TRptCustContractRenewals(QWidget* AOwner) : TrptExternal(AOwner)
{
    using namespace report;
    setObjectName(QStringLiteral("RptCustContractRenewals"));
    TOrvoRptCustContractRenewals& data = Data();
    FDetail = std::make_unique<DataSetPipeline>(data.CustomerDetail(), QStringLiteral("plCustDetail"));
    FRenewals = std::make_unique<DataSetPipeline>(data.Renewals(), QStringLiteral("plRenewals"));
    FContacts = std::make_unique<DataSetPipeline>(data.Contacts(), QStringLiteral("plContacts"));
    FOptions = std::make_unique<DataSetPipeline>(data.ReportOptions(), QStringLiteral("plReportOptions"));
    FEquipment = std::make_unique<DataSetPipeline>(data.Equipment(), QStringLiteral("plEquipment"));
    Report().SetPipeline(FDetail.get());
    PdfResolution = 300;
    SetReportTitle(QStringLiteral("Contract Renewals / Additions"));
    SetFooterNote(CustContractRenewalsText::FooterNote);
    BuildTitle();
    BuildContractParts();
    BuildFooter();
}

TRptCustContractRenewals::~TRptCustContractRenewals() = default;

// Hands over a factory instead of an object: each call of it makes a new data object, owned by
// whoever receives the pointer.
TrptBasicDef TRptCustContractRenewals::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoRptCustContractRenewals>()); }};
}

// The number is kept twice: the data object gets it for its own use, while FCustID serves
// LoadData, the output file name and the audit task. Set it before loading, or the company would
// be taken from the wrong customer.
void TRptCustContractRenewals::SetCustID(int Value)
{
    FCustID = Value;
    Data().SetCustID(Value);
}

// Report and data object each hold this flag, so it must be changed through here to keep them the
// same.
void TRptCustContractRenewals::SetFilterDateRange(bool Value)
{
    FFilterDateRange = Value;
    Data().SetFilterDateRange(Value);
}

void TRptCustContractRenewals::BuildTitle()
{
    using namespace report;
    using namespace renewaldoc;
    report::Report& r = Report();
    Band& title = r.Title();
    title.height = 46;
    title.stretch = true;
    // A second pass finds the customer's row read to its end.
    title.BeforePrint = [this](Band&) { FDetail->First(); };
    // Ends at 36 mm, just above the service caption at 38. That caption is left empty here,
    // because the service is known only once PrepareReport can read the renewals.
    Merged(title, QStringLiteral("rtTitle"),
           QStringLiteral("<FullAcctName>\nhereby irrevocably applies to <CompanyName> for the following:"), FDetail.get(), 27, 9);
    lblService = &Lbl(title, {}, 0, 38, PageWidth, {QStringLiteral("Arial"), 14, true});
    lblService->name = QStringLiteral("lblService");
    lblService->alignment = Qt::AlignHCenter | Qt::AlignTop;
    lblService->height = 6;
    // The document has no column headings of its own.
    ppRegionColumnHeadings->visible = false;
    r.PageHeader().height = 0;
    ppShapeDetailBackground->visible = false;
}

// Lays out both variants of the contract list over the same renewals rows and leaves the tariff
// one hidden; ChangeToTariffChangeReport swaps their visibility. Everything else in the document
// is shared by the two variants.
void TRptCustContractRenewals::BuildContractParts()
{
    using namespace report;
    using namespace renewaldoc;
    report::Report& r = Report();
    r.Detail().height = 0;
    // Fills one child report with heading, columns, rows and closing agreement. Tariff chooses
    // between a line for the new tariff and the expiry date with its tick box. The agreement text
    // is returned so that the caller can keep it; only the renewals one is kept.
    const auto contracts = [this](SubReport& Sub, const QString& Caption, const QStringList& Headings, bool Tariff) -> RichText& {
        report::Report& c = Sub.Child();
        Band& title = c.Title();
        title.height = 12;
        FHeadings.push_back(&Lbl(title, Caption, 0, 1, 80, Heading));
        // The columns: name, tariff, then the expiry date and the tick, or the new tariff's line.
        const double lefts[] = {0, 70, 140, 165};
        // One entry fewer than the left positions, because the last heading takes its width from
        // the page instead. With four headings the last gets 184.6 - 165 = 19.6 mm; with three it
        // gets 184.6 - 140 = 44.6 mm. A fifth heading would run past both arrays.
        const double widths[] = {68, 68, 24};
        for (int i = 0; i < Headings.size(); ++i) {
            // The last column reaches the page's right edge.
            const double width = i + 1 < Headings.size() ? widths[i] : PageWidth - lefts[i];
            Lbl(title, Headings[i], lefts[i], 7, width, Bold);
        }
        Band& detail = c.Detail();
        detail.height = 5;
        detail.stretch = true;
        DataText& name = PlaceField(detail, FRenewals.get(), QStringLiteral("GrpDescr"), {lefts[0], 0.5, widths[0], 4}, Body);
        DataText& tariff = PlaceField(detail, FRenewals.get(), QStringLiteral("Tariff"), {lefts[1], 0.5, widths[1], 4}, Body);
        // Long names and tariffs wrap and grow downwards, and the stretching detail band grows
        // with them, so the next contract is not printed over them.
        for (DataText* t : {&name, &tariff})
            t->wordWrap = t->stretch = true;
        // Runs from 140 to 184 mm, stopping 0.6 mm short of the page's right edge.
        if (Tariff)
            Rule(detail, lefts[2], 4.5, PageWidth - lefts[2] - 0.6);
        else {
            PlaceField(detail, FRenewals.get(), QStringLiteral("ExpiryDate"), {lefts[2], 0.5, widths[2], 4}, Body,
                       QStringLiteral("yyyy/mm/dd"));
            Tick(detail, QStringLiteral("chkRenew"), nullptr, {}, lefts[3] + 2, 0.5);
        }
        Band& summary = c.Summary();
        summary.height = 12;
        return Merged(summary, Tariff ? QStringLiteral("rtTariffAgreement") : QStringLiteral("rtRenewalsAgreement"),
                      Tariff ? TariffAgreement : RenewalsAgreement, FDetail.get(), 2);
    };
    srTariffChanges = &Part(r.Detail(), QStringLiteral("srTariffChanges"), FRenewals.get());
    srTariffChanges->visible = false;
    contracts(*srTariffChanges, QStringLiteral("Tariff Changes:"),
              {QStringLiteral("Name"), QStringLiteral("Current Tariff"), QStringLiteral("New Tariff")}, true);
    srRenewals = &Part(r.Detail(), QStringLiteral("srRenewals"), FRenewals.get(), 0.1);
    FRenewalsAgreement = &contracts(*srRenewals, QStringLiteral("Renewals:"),
                                    {QStringLiteral("Name"), QStringLiteral("Tariff"), QStringLiteral("Expiry Date"), QStringLiteral("Renew?")},
                                    false);

    // The rest follows the contracts while the customer's row is current.
    Group& customer = r.AddGroup(QStringLiteral("grpCustomer"));
    // The group footer closes when the customer changes, which puts the additions and all the
    // parts nested below them after that customer's contract list.
    customer.breakField = QStringLiteral("CustID");
    srAdditions = &Part(customer.Footer(), QStringLiteral("srAdditions"), nullptr);
    BuildAdditions(srAdditions->Child());
}

// Lays out the additions, the subscriber's addresses and the registration numbers, then hangs the
// contacts in the summary. The parameter has the same name as the helper that creates child
// reports and hides it here, which is why BuildContacts, and not this method, adds the next part.
void TRptCustContractRenewals::BuildAdditions(report::Report& Part)
{
    using namespace report;
    using namespace renewaldoc;
    Band& b = Part.Title();
    b.height = 104;
    b.stretch = true;
    FHeadings.push_back(&Lbl(b, QStringLiteral("Additions:"), 0, 1, 80, Heading));
    Merged(b, QStringLiteral("rtAdditions"),
           QStringLiteral("Please supply <AcctName> with ____ additional contracts for an initial period of _____ (_______________) "
                          "months, on the terms and conditions herein."),
           FDetail.get(), 7);
    lblOverflowCaption = &Lbl(b, {}, 0, 17, 120, Bold);
    lblOverflowCaption->name = QStringLiteral("lblOverflowCaption");
    lblOverflowNote = &Lbl(b, {}, 120, 17, 64.6);
    lblOverflowNote->name = QStringLiteral("lblOverflowNote");
    // The first caption is empty on purpose of layout: UpdateCountryCaptions writes the main
    // cellular supplier into it.
    const QStringList networks{QString(), QStringLiteral("MTN"), QStringLiteral("Cell C"), QStringLiteral("National > 50kms")};
    for (int i = 0; i < networks.size(); ++i) {
        // Four columns 46 mm apart start at 0, 46, 92 and 138; the last caption ends at 182,
        // inside the page width. Each writing line starts 8 mm in, after the currency.
        const double left = i * 46;
        Label& caption = Lbl(b, networks[i], left, 23, 44, Bold);
        caption.name = QStringLiteral("lblNetwork%1").arg(i + 1);
        Label& currency = Lbl(b, {}, left, 29, 8);
        currency.name = QStringLiteral("lblNetworkCurrency%1").arg(i + 1);
        // The three lists run in step, one entry per network, so that UpdateCountryCaptions can
        // hide a whole column by index. The currency label also goes into CurrencyLabels, which is
        // what gives it its text.
        OverflowCaptions.push_back(&caption);
        OverflowCurrencies.push_back(&currency);
        CurrencyLabels.push_back(&currency);
        OverflowLines.push_back(&Rule(b, left + 8, 33, 34));
    }
    Lbl(b, QStringLiteral("PABX Trunk Ports Available:  Analogue:_________   ISDN PRI: _________  ISDN BRI: __________ "), 0, 37,
        PageWidth);

    FHeadings.push_back(&Lbl(b, QStringLiteral("Subscriber Details:"), 0, 45, 80, Heading));
    Lbl(b, QStringLiteral("Physical Address:"), 0, 51, 80, Bold);
    Lbl(b, QStringLiteral("Billing (Postal) Address:"), 95, 51, 80, Bold);
    for (const auto& [field, left] : {std::pair{"PhysicalAddress", 0.0}, std::pair{"PostalAddress", 95.0}}) {
        DataMemo& m = b.Add<DataMemo>(QStringLiteral("dbm") + QString::fromLatin1(field));
        m.SetBounds(left, 56, 89, 20);
        m.pipeline = FDetail.get();
        m.fieldName = QString::fromLatin1(field);
        m.font = Body;
    }
    // A value, or a line to write it on when there is none.
    const auto valueOrLine = [&](const QString& Caption, const QString& Field, double Left) {
        Lbl(b, Caption, Left, 79, 16, Bold);
        PlaceField(b, FDetail.get(), Field, {Left + 16, 79, 70, 4}, Body);
        Rule(b, Left + 16, 83, 70).OnPrint = [this, Field](ReportObject& o) { o.visible = DetailText(Field).trimmed().isEmpty(); };
    };
    valueOrLine(QStringLiteral("Vat No: "), QStringLiteral("VatRegNo"), 0);
    valueOrLine(QStringLiteral("Reg No:"), QStringLiteral("RegNo"), 95);
    BuildContacts(Part.Summary());
}

// Prints one entry per contact, then two blank entries for new contacts, then hangs the billing
// options below them.
void TRptCustContractRenewals::BuildContacts(report::Band& Host)
{
    using namespace report;
    using namespace renewaldoc;
    SubReport& sub = Part(Host, QStringLiteral("srContacts"), FContacts.get());
    report::Report& c = sub.Child();
    Band& title = c.Title();
    title.height = 12;
    FHeadings.push_back(&Lbl(title, QStringLiteral("Subscriber Contact Persons:"), 0, 1, 100, Heading));
    const QStringList headings{QStringLiteral("Name:"), QStringLiteral("Position:"), QStringLiteral("Contact No:"),
                               QStringLiteral("Mobile:"), QStringLiteral("Email:")};
    const double lefts[] = {0, 40, 75, 105, 135};
    const double widths[] = {39, 34, 29, 29, 49.6};
    for (int i = 0; i < headings.size(); ++i)
        Lbl(title, headings[i], lefts[i], 7, widths[i], Bold);
    // Captions and field names are matched by position, so an entry added to or moved in one list
    // needs the same change in the other.
    const QStringList ticks{QStringLiteral("Main Contact "), QStringLiteral("Accounting Contact "), QStringLiteral("Technical Contact "),
                            QStringLiteral("Web Access "), QStringLiteral("Receive Billing "), QStringLiteral("Receive Debit Notification ")};
    const QStringList tickFields{QStringLiteral("MainContact"), QStringLiteral("AccountingContact"), QStringLiteral("TechContact"),
                                 QStringLiteral("sysLogin"), QStringLiteral("getBilling"), QStringLiteral("GetNotifications")};
    // The six boxes share the width by their captions' lengths, so that every caption prints whole.
    std::vector<double> tickWidths;
    double used = 0;
    for (const QString& t : ticks) {
        tickWidths.push_back(TextWidth(Body, t));
        used += TickRoom + tickWidths.back();
    }
    // What the boxes and captions leave over is divided among the five gaps: with 154.6 mm used,
    // 30 mm remain and each gap is 6 mm. If the captions ever need more than the page width the
    // gap stays at 0, so the boxes do not slide back over the captions before them.
    const double tickGap = std::max(0.0, (PageWidth - used) / double(ticks.size() - 1));
    // One entry: the values (or writing lines) and the six tick boxes.
    const auto entry = [&](Band& B, Pipeline* P) {
        const QStringList fields{QStringLiteral("FullName"), QStringLiteral("JobTitle"), QStringLiteral("ContactNo"),
                                 QStringLiteral("Mobile"), QStringLiteral("Email")};
        for (int i = 0; i < fields.size(); ++i) {
            if (P)
                PlaceField(B, P, fields[i], {lefts[i], B.height, widths[i], 4}, Body);
            else
                Rule(B, lefts[i], B.height + 4, widths[i] - 2);
        }
        double left = 0;
        for (int i = 0; i < ticks.size(); ++i) {
            Tick(B, QStringLiteral("chk") + tickFields[i] + (P ? QString() : QStringLiteral("New")), P, P ? tickFields[i] : QString(),
                 left, B.height + 5);
            Lbl(B, ticks[i], left + TickRoom, B.height + 5, tickWidths[size_t(i)]);
            left += TickRoom + tickWidths[size_t(i)] + tickGap;
        }
        B.height += 11;
    };
    // Breaking on the contact's key makes each contact a group of its own, which keepTogether then
    // asks the report to hold on one page.
    Group& contact = c.AddGroup(QStringLiteral("grpContact"));
    contact.breakField = QStringLiteral("ContactID");
    contact.keepTogether = true;
    Band& detail = c.Detail();
    // Must be zeroed before the entry is added, because the entry is placed at the band's height;
    // any height left over would push it down.
    detail.height = 0;
    entry(detail, FContacts.get());
    Band& summary = c.Summary();
    summary.height = 0;
    entry(summary, nullptr);
    entry(summary, nullptr);
    // Comes after both blank entries, which have brought the summary's height to 22 mm;
    // BuildOptions starts its part there.
    BuildOptions(summary);
}

// Prints the billing formats as tick boxes in columns, one detail per row of the options data. The
// column count and the caption widths set here are provisional; PrepareReport replaces them when
// the number of formats is known.
void TRptCustContractRenewals::BuildOptions(report::Band& Host)
{
    using namespace report;
    using namespace renewaldoc;
    srReportOptions = &Part(Host, QStringLiteral("srReportOptions"), FOptions.get(), Host.height);
    report::Report& o = srReportOptions->Child();
    o.Title().height = 8;
    FHeadings.push_back(&Lbl(o.Title(), QStringLiteral("Monthly Billing Presentation Details:"), 0, 1, 120, Heading));
    Band& detail = o.Detail();
    detail.height = 9;
    // The captions wrap within their column (its width is known once the formats are counted).
    detail.stretch = true;
    dbtOptionHeading = &PlaceField(detail, FOptions.get(), QStringLiteral("Option"), {0, 0, 24, 4}, Bold);
    // Rows that share an option show its name once as a heading, with their types listed under it.
    dbtOptionHeading->suppressRepeatedValues = true;
    Tick(detail, QStringLiteral("chkChecked"), FOptions.get(), QStringLiteral("Checked"), 0, 4.5);
    dbtOptionType = &PlaceField(detail, FOptions.get(), QStringLiteral("Type"), {TickRoom, 4.5, 20, 4}, Body);
    for (DataText* t : {dbtOptionHeading, dbtOptionType})
        t->wordWrap = t->stretch = true;
    // Room under a caption that wrapped, before the next column heading.
    Shape& gap = detail.Add<Shape>(QStringLiteral("shpOptionGap"));
    gap.SetBounds(0, 8.5, 1, 1);
    gap.penVisible = false;
    BuildEquipment(o.Summary());
}

// Lists the equipment with its insurance values and a total, then hangs the debit order below the
// closing note.
void TRptCustContractRenewals::BuildEquipment(report::Band& Host)
{
    using namespace report;
    using namespace renewaldoc;
    SubReport& sub = Part(Host, QStringLiteral("srEquipment"), FEquipment.get());
    report::Report& e = sub.Child();
    Band& title = e.Title();
    title.height = 12;
    FHeadings.push_back(&Lbl(title, QStringLiteral("Equipment currently at Subscriber Premises:"), 0, 1, 120, Heading));
    Lbl(title, QStringLiteral("Description"), 0, 7, 80, Bold);
    Lbl(title, QStringLiteral("S/N"), 82, 7, 50, Bold);
    Lbl(title, QStringLiteral("Insurance Value"), 140, 7, 44.6, Bold).alignment = Qt::AlignRight | Qt::AlignTop;
    Band& detail = e.Detail();
    detail.height = 4.5;
    PlaceField(detail, FEquipment.get(), QStringLiteral("description"), {0, 0, 80, 4}, Body);
    PlaceField(detail, FEquipment.get(), QStringLiteral("serialNo"), {82, 0, 56, 4}, Body);
    // The currency stands in a label of its own, left of the amount, so the figures can be
    // right-aligned under their heading. UpdateCountryCaptions fills it through CurrencyLabels.
    Label& currency = Lbl(detail, {}, 140, 0, 10);
    currency.name = QStringLiteral("lblEquipmentCurrency");
    CurrencyLabels.push_back(&currency);
    PlaceField(detail, FEquipment.get(), QStringLiteral("InsuranceValue"), {150, 0, 34.6, 4}, Body, QStringLiteral("0.00"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    Band& summary = e.Summary();
    summary.height = 12;
    Lbl(summary, QStringLiteral("Total: "), 120, 1, 20, Bold);
    Label& totalCurrency = Lbl(summary, {}, 140, 1, 10, Bold);
    totalCurrency.name = QStringLiteral("lblEquipmentTotalCurrency");
    CurrencyLabels.push_back(&totalCurrency);
    // Sums the same field of the same pipeline as the rows above, and uses their left edge, width
    // and format so that the total lines up with them.
    Calc& total = summary.Add<Calc>(QStringLiteral("dbcEquipmentTotal"));
    total.SetBounds(150, 1, 34.6, 4);
    total.calc = CalcKind::Sum;
    total.fieldName = QStringLiteral("InsuranceValue");
    total.pipeline = FEquipment.get();
    total.displayFormat = QStringLiteral("0.00");
    total.font = Bold;
    total.alignment = Qt::AlignRight | Qt::AlignTop;
    Lbl(summary, QStringLiteral("Please note that insurance of this equipment is the Subscriber's responsibility."), 0, 6, PageWidth);
    // The summary already has its height of 12 mm at this point, which places the debit order
    // clear of the insurance note at 6 mm.
    BuildDebitOrder(summary);
}

// Lays out the signing pages from the debit order to the acceptance block, then the terms. The
// variable top walks down the band, and each block advances it by its own height, so inserting a
// block moves everything after it. The walk starts at 8 mm and ends at 188, giving the band a
// height of 194.
void TRptCustContractRenewals::BuildDebitOrder(report::Band& Host)
{
    using namespace report;
    using namespace renewaldoc;
    srDebitOrder = &Part(Host, QStringLiteral("srDebitOrder"), nullptr, Host.height);
    srDebitOrder->newPage = true;
    Band& b = srDebitOrder->Child().Title();
    b.height = 0;
    b.stretch = true;
    FHeadings.push_back(&Lbl(b, QStringLiteral("Debit Order Authorization:"), 0, 1, 100, Heading));
    double top = 8;
    for (const char* blank : {"Bank:", "Branch:", "Branch Code:", "Account Number:"}) {
        Lbl(b, QString::fromLatin1(blank), 0, top, 30, Bold);
        Rule(b, 30, top + 4, 90);
        top += 6;
    }
    Merged(b, QStringLiteral("rtDebitOrder"), DebitOrderText, FDetail.get(), top, 8);
    top += 10;
    for (const char* blank : {"Name:", "Position:", "Signature:"}) {
        Lbl(b, QString::fromLatin1(blank), 0, top, 30, Bold);
        Rule(b, 30, top + 4, 90);
        top += 6;
    }
    top += 4;
    FHeadings.push_back(
        &Lbl(b, QStringLiteral("Additional Requests: [provided same do not conflict with the terms hereof]"), 0, top, PageWidth, Heading));
    top += 7;
    // Three empty lines across the full page width for requests written by hand.
    for (int i = 0; i < 3; ++i) {
        Rule(b, 0, top + 4, PageWidth);
        top += 6;
    }
    top += 4;
    // The text sits in a region so that PrepareReport can show or hide it as a block. Its own
    // position is relative to the region, hence the zeros.
    rgnServiceCharges = &b.Add<Region>(QStringLiteral("rgnServiceCharges"));
    rgnServiceCharges->SetBounds(0, top, PageWidth, 10);
    RichText& charges = rgnServiceCharges->Add<RichText>(QStringLiteral("rtServiceCharges"));
    charges.SetBounds(0, 0, PageWidth, 8);
    charges.font = Body;
    charges.SetPlainText(ServiceChargesText);
    charges.mergeTags = true;
    charges.pipeline = FDetail.get();
    top += 11;
    Merged(b, QStringLiteral("rtWarranty"), WarrantyText, FDetail.get(), top, 8);
    top += 10;
    Lbl(b, QStringLiteral("Thus done and signed at ______________________ on this the ______ day of ___________, 20______"), 0, top,
        PageWidth);
    top += 7;
    lblOnBehalfOf = &Lbl(b, {}, 0, top, 120, Bold);
    lblOnBehalfOf->name = QStringLiteral("lblOnBehalfOf");
    // Read while printing, not here: the layout is built in the constructor, when the caption
    // could not yet name the customer who is loaded later. The acceptance and office lines below
    // work the same way.
    lblOnBehalfOf->OnGetText = [this](QString& Text) { Text = QStringLiteral("For and on behalf of ") + DetailText(QStringLiteral("AcctName")) + u':'; };
    Label& stamp = Lbl(b, QStringLiteral("Place Company Stamp here"), 135, top, 49.6);
    stamp.height = 24;
    stamp.alignment = Qt::AlignCenter;
    // The frame has the same bounds as the centred caption. At 24 mm it spans from the "on behalf
    // of" line to the end of the three signing lines beside it (6 + 3 x 6).
    Shape& box = b.Add<Shape>(QStringLiteral("shpStamp"));
    box.SetBounds(135, top, 49.6, 24);
    top += 6;
    for (const char* blank : {"Name:", "Position:", "Signature:"}) {
        Lbl(b, QString::fromLatin1(blank), 0, top, 25, Bold);
        Rule(b, 25, top + 4, 95);
        top += 6;
    }
    Lbl(b, QStringLiteral("(Who hereby warrants that he/she is duly authorized to sign for and on behalf of the Subscriber)     "), 0, top,
        PageWidth);
    top += 5;
    Lbl(b, QStringLiteral("Note: Please attach a copy of ID if not original signatory.  "), 0, top, PageWidth);
    top += 8;
    Label& accepted = Lbl(b, {}, 0, top, 120, Bold);
    accepted.name = QStringLiteral("lblAcceptedBy");
    accepted.OnGetText = [this](QString& Text) { Text = QStringLiteral("Accepted by ") + DetailText(QStringLiteral("CompanyName")) + u':'; };
    // Stays without a picture until ApplyCompanyDetails copies the letterhead into it.
    imgAcceptLogo = &b.Add<Image>(QStringLiteral("imgAcceptLogo"));
    imgAcceptLogo->SetBounds(135, top, 49.6, 16);
    imgAcceptLogo->stretch = true;
    top += 6;
    for (const char* blank : {"Name:", "Position:", "Signature:"}) {
        Lbl(b, QString::fromLatin1(blank), 0, top, 25, Bold);
        Rule(b, 25, top + 4, 95);
        top += 6;
    }
    top += 6;
    Label& office = Lbl(b, {}, 0, top, PageWidth);
    office.name = QStringLiteral("lblOfficeUse");
    office.OnGetText = [this](QString& Text) {
        Text = QStringLiteral("For office use: %1   Account No: %2   Consultant: %3")
                   .arg(DetailText(QStringLiteral("CompanyDisplayAs")), DetailText(QStringLiteral("AcctNo")),
                        DetailText(QStringLiteral("Servicer")));
    };
    // Taken from the final position so that the band covers everything placed above, however many
    // blanks were added.
    b.height = top + 6;

    // The terms hang in the debit order's summary and start a new page, which makes them the last
    // part of the document.
    srTerms = &Part(srDebitOrder->Child().Summary(), QStringLiteral("srTerms"), nullptr);
    srTerms->newPage = true;
    Band& terms = srTerms->Child().Title();
    terms.height = 10;
    terms.stretch = true;
    rtTermsAndConditions = &Merged(terms, QStringLiteral("rtTermsAndConditions"), DefaultTerms, FDetail.get(), 0, 10);
}

// Adds the service and the "Initial here" line to the page footer, and postpones their final
// placing until the report is about to print, when the positions of the logo and the other footer
// objects are known.
void TRptCustContractRenewals::BuildFooter()
{
    using namespace report;
    using namespace renewaldoc;
    Band& footer = Report().PageFooter();
    Label& initial = Lbl(footer, QStringLiteral("Initial here"), 140, 0, 44.6, {QStringLiteral("Arial"), 6, true});
    initial.name = QStringLiteral("lblInitialHere");
    initial.alignment = Qt::AlignRight | Qt::AlignTop;
    Line& initialLine = Rule(footer, 164, 3.5, 20.6);
    lblFooterService = &Lbl(footer, {}, 0, 0, 100, {QStringLiteral("Arial"), 6, true});
    lblFooterService->name = QStringLiteral("lblFooterService");
    // Once the base has arranged its footer (it closes the room above its logo), the service and
    // "Initial here" take a line of their own at the footer's top, clear of the page's last rows.
    const std::vector<ReportObject*> own{&initial, &initialLine, lblFooterService};
    // The handler already installed is copied and called first by the new one. Replacing it
    // outright would lose the base's arrangement, on which the measurements below depend.
    const auto arranged = Report().BeforePrint;
    Report().BeforePrint = [this, arranged, own, &footer, &initialLine](report::Report& Rep) {
        if (arranged)
            arranged(Rep);
        // Finds the upper edge of the existing footer content; the "powered by" label counts only
        // while it is visible.
        double top = rptFooterImage->top;
        if (ppLabelPoweredBy->visible)
            top = std::min(top, ppLabelPoweredBy->top);
        // The distance that brings that edge to 4.5 mm. With the edge at 1 the other objects move
        // down 3.5 mm and the footer grows by as much; with the edge at 6 they move up 1.5 mm and
        // it shrinks. An edge already at 4.5 gives 0, so a repeated run does not push the content
        // further down.
        const double room = FooterLineHeight - top;
        for (const auto& o : footer.Objects())
            if (std::find(own.begin(), own.end(), o.get()) == own.end())
                o->top += room;
        footer.height += room;
        // The objects skipped by the shift get fixed places: the writing line at 3.5 mm, the two
        // captions at the top of the footer.
        for (ReportObject* o : own)
            o->top = o == &initialLine ? 3.5 : 0;
    };
}

// Reads a field of the current customer row as text. A closed or empty data set gives an empty
// text, so the print handlers can call it without checking first.
QString TRptCustContractRenewals::DetailText(const QString& Field)
{
    db::DataSet& d = Data().CustomerDetail();
    if (!d.Active() || d.IsEmpty())
        return {};
    return d.FieldByName(Field).AsString();
}

// Turns the document into the tariff change form by changing its title and swapping the two
// contract lists. Call it before ApplyCompanyDetails, because the file name built there depends on
// FTariffChange and is not rebuilt once set.
void TRptCustContractRenewals::ChangeToTariffChangeReport()
{
    FTariffChange = true;
    SetReportTitle(QStringLiteral("Tariff Change"));
    srRenewals->visible = false;
    srTariffChanges->visible = true;
}

// The company follows from the customer, so the customer is loaded first and its company number
// set before the base loads the rest. The copy is skipped when the cast gives null, that is when
// there is no sender or it is not an IOrvoCompany.
void TRptCustContractRenewals::LoadData()
{
    auto customer = rptlook::NewObject<IOrvoCustomer>();
    customer->Load(FCustID);
    SetCompanyID(customer->GetCompanyID());
    if (auto from = std::dynamic_pointer_cast<IOrvoCompany>(GetCompanyFrom()))
        from->Copy_(Company());
    TrptExternal::LoadData();
}

// Lets the base apply the company first, then overrides the logo setting and fills what belongs to
// this document.
void TRptCustContractRenewals::ApplyCompanyDetails()
{
    using namespace report;
    TrptExternal::ApplyCompanyDetails();
    LowerFooterLogo = false;
    // The acceptance block carries the letterhead in black and white.
    if (!rptStatementImage->image.isNull())
        imgAcceptLogo->image = rptStatementImage->image.convertToFormat(QImage::Format_Grayscale8);
    // A file name chosen beforehand is kept, as is the one made by an earlier call. Otherwise, for
    // customer 34, the name starts with Contract_Renewals_34_ or Tariff_Changes_34_, followed by
    // the time stamp and extension. The time stamp helps to tell repeated runs for one customer
    // apart.
    if (FileName.isEmpty())
        FileName = TOrvoPaths::UserTempFolder() + QLatin1Char('/') +
                   (FTariffChange ? QStringLiteral("Tariff_Changes_") : QStringLiteral("Contract_Renewals_")) + QString::number(FCustID) +
                   QLatin1Char('_') + GetTimeStamp() + GetFileExtension();
}

// Fills the captions that the layout left empty because they depend on the company's country: the
// currency labels of the overflow columns and the equipment list, the first network and the
// overflow texts.
void TRptCustContractRenewals::UpdateCountryCaptions()
{
    using namespace report;
    using namespace renewaldoc;
    for (Label* l : CurrencyLabels)
        l->caption = GetCurrency();
    OverflowCaptions.front()->caption = GetMainCellularTelecomSupplier();
    lblOverflowCaption->caption =
        QStringLiteral("Additional Information: Current %1 \"Overflow\" (Excl): ").arg(GetMainComparativeTelecomSupplier());
    lblOverflowNote->caption = QStringLiteral("  * Note Attach a copy of latest %1 bill    ").arg(GetMainComparativeTelecomSupplier());
    // Company 8 quotes a single network.
    const bool single = GetCompanyID() == 8;
    // Starts at 1 so that the first network always stays. Visibility is assigned in both cases, so
    // columns hidden for one company come back for another.
    for (size_t i = 1; i < OverflowCaptions.size(); ++i)
        OverflowCaptions[i]->visible = OverflowCurrencies[i]->visible = OverflowLines[i]->visible = !single;
    // The agreement text uses the plain body font, so the remaining network caption loses its
    // bold.
    if (single)
        OverflowCaptions.front()->font = OverflowCurrencies.front()->font = FRenewalsAgreement->font;
}

void TRptCustContractRenewals::SetDarkBackground(const QColor& Value)
{
    using namespace report;
    using namespace renewaldoc;
    TrptExternal::SetDarkBackground(Value);
    // The headings are printed in the company's colour on the white page.
    std::vector<ReportObject*> headings(FHeadings.begin(), FHeadings.end());
    // The service caption is not in FHeadings, which collects the section headings as they are
    // built, so it is added here to get the same colour. An invalid colour leaves the fonts as
    // they are.
    headings.push_back(lblService);
    if (Value.isValid())
        for (ReportObject* h : headings)
            h->font.color = rptlook::ReadableOn(Value, Qt::white);
}

// Finishes the parts of the layout that depend on the loaded rows, so the data must be loaded
// before it runs.
void TRptCustContractRenewals::PrepareReport()
{
    using namespace renewaldoc;
    TrptExternal::PrepareReport();
    TOrvoRptCustContractRenewals& data = Data();
    report::Band& options = srReportOptions->Child().Detail();
    // At least one column, since the count is the divisor on the next line. With 4 formats and a
    // spacing of 2 mm, each column is (184.6 - 6) / 4 = 44.65 mm wide; the heading then gets 43.65
    // mm and the type caption, which starts after the tick box, 39.65.
    options.columnCount = std::max(1, data.GetReportFormatCount());
    const double column = (PageWidth - options.columnSpacingMm * (options.columnCount - 1)) / options.columnCount;
    dbtOptionHeading->width = column - 1;
    dbtOptionType->width = column - TickRoom - 1;
    db::DataSet& detail = data.CustomerDetail();
    const QByteArray terms = detail.IsEmpty() ? QByteArray() : detail.FieldByName(QStringLiteral("TermsAndConditions")).AsBytes();
    // Stored terms of exactly 15 bytes are still passed over. In that case, or without a customer
    // row, the default terms remain.
    if (terms.size() > MinTermsBytes)
        rtTermsAndConditions->SetRtf(terms);
    // Without a customer row the charges are hidden; testing for that first avoids reading a field
    // of an empty data set.
    rgnServiceCharges->visible = !detail.IsEmpty() && detail.FieldByName(QStringLiteral("DoShowServiceCharges")).AsBoolean();
    db::DataSet& renewals = data.Renewals();
    // The captions name one service for the whole document, taken from the first row, so the data
    // set is moved there before it is read.
    renewals.First();
    lblService->caption = renewals.FieldByName(QStringLiteral("PrefixedService")).AsString();
    lblFooterService->caption = renewals.FieldByName(QStringLiteral("Service")).AsString();
}

// Plain text output is refused with an exception, so callers must be ready to catch it.
void TRptCustContractRenewals::printToTXT() { throw EOrvoException(CustContractRenewalsText::NotImplemented); }

void TRptCustContractRenewals::printToPDF()
{
    using namespace renewaldoc;
    // Stored terms may bring fonts of their own, so before a PDF is made their text is put into
    // the family of the terms object. This must come before the base call that produces the
    // output. The object keeps the changed text afterwards.
    rtTermsAndConditions->SetHtml(ForceFontFamily(rtTermsAndConditions->Html(), rtTermsAndConditions->font.family));
    TrptExternal::printToPDF();
}

// The verb for the audit task's subject, as in "Report Emailed: Contract Renewals / Additions".
// Destinations not listed count as printed.
QString TRptCustContractRenewals::DestinationWord(TOrvoReportDestination Destination)
{
    switch (Destination) {
    case TOrvoReportDestination::rdEmail: return QStringLiteral("Emailed");
    case TOrvoReportDestination::rdFax: return QStringLiteral("Faxed");
    case TOrvoReportDestination::rdScreen: return QStringLiteral("Viewed");
    case TOrvoReportDestination::rdFile: return QStringLiteral("Saved to Text File");
    default: return QStringLiteral("Printed");
    }
}

// Describes where the output went, for the note of the audit task. Screen and file give an empty
// text.
QString TRptCustContractRenewals::DestinationDescription()
{
    switch (Destination) {
    case TOrvoReportDestination::rdEmail: {
        // In a batch the recipients belong to the batcher, not to this report's own e-mail. A
        // batcher of another kind, or none at all, makes the cast give null, and the note stays
        // empty.
        if (Batch || GetBatcher()) {
            if (!dynamic_cast<TOrvoEmailBatcher*>(GetBatcher()))
                return {};
            return QStringLiteral("TO: ") + GetBatcher()->BatchRecipients().join(QLatin1Char(';'));
        }
        return QStringLiteral("TO: ") + Email().Recipients.join(QLatin1Char(';'));
    }
    case TOrvoReportDestination::rdFax: {
        QStringList numbers;
        const TOrvoFaxRecipientList& list = FaxInfo().GetRecipientList();
        for (int i = 0; i < list.Count(); ++i)
            numbers << list.Items(i).FaxNo;
        return QStringLiteral("TO: ") + numbers.join(QStringLiteral("; "));
    }
    case TOrvoReportDestination::rdScreen:
    case TOrvoReportDestination::rdFile: return {};
    default: {
        // "Default" is a placeholder in the printer setup; it is replaced by the system's default
        // printer name, so that the note tells which printer was meant.
        const QString name = PrinterSetup().PrinterName;
        return QStringLiteral("TO: ") + (name == QLatin1String("Default") ? QPrinterInfo::defaultPrinterName() : name);
    }
    }
}

// The value -2 marks a category not looked up yet. A failed lookup is stored as -1, so the error
// does not stop the report and the lookup is not tried again on later calls.
int TRptCustContractRenewals::TaskSubCategory()
{
    if (FTaskSubCategory == -2) {
        try {
            FTaskSubCategory = GetOrvoDefaults()->TaskSubCategoryReportDone();
        } catch (const std::exception&) {
            FTaskSubCategory = -1;
        }
    }
    return FTaskSubCategory;
}

// Returns a function that records the output as a task, or an empty one for the screen, so callers
// must test it before calling.
std::function<void()> TRptCustContractRenewals::PrintAuditWriter()
{
    if (Destination == TOrvoReportDestination::rdScreen)
        return {};
    // Note, subject and category are worked out now and copied, and the function does not hold
    // this report. It can therefore run after the destination has changed or the report is gone.
    // The current user, by contrast, is looked up when it runs.
    return [custID = FCustID, note = DestinationDescription(), subCategory = TaskSubCategory(),
            subject = QStringLiteral("Report ") + DestinationWord(Destination) + QStringLiteral(": ") + GetReportTitle()] {
        const int user = OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
        const IOrvoTaskPtr task = rptlook::NewObject<IOrvoTask>();
        task->SetCustomerID(custID);
        task->SetCreatorID(user);
        task->SetOwnerID(user);
        task->SetCreatorNote(note);
        // With no due date, the history priority and the status complete, the task records
        // something done and does not ask for work.
        task->SetDueDT(nullptr);
        task->SetPriorityID(TaskPriority::HistoryItem);
        task->SetStatusID(TaskStatus::Complete);
        task->SetSubCategoryID(subCategory);
        task->SetSubject(subject);
        task->Save();
    };
}
