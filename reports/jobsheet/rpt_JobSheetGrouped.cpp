/*
 * Lays out a two-part job sheet as bands and nested sub-reports, then fills it for one task. The
 * constructor wraps the data module's queries in pipelines, makes the task row drive the main
 * report and builds both parts; objects whose content is known only later are kept in members. The
 * task ID has to be set before printing. PrepareReport then picks the logo from the task row,
 * refreshes the client's details and copies the PABX lists into memos. Both parts read the same
 * task pipeline, so it is rewound where the groupings start, and the same hook turns on the
 * confidential notice.
 */
#include "rpt_JobSheetGrouped.h"
#include "reports/layout/un_BandLayout.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Pipeline.h"
#include "platform/report/report_Report.h"

// A named namespace: a unity batch must not see report:: names at file scope.
namespace jobsheet {

using namespace report;

// The characters in JobSheetSymbol show as symbols only in this face; in a text font the tariff
// symbol would print as a plain bracket.
const QString SymbolFace = QStringLiteral("Wingdings");
// Usable width in millimetres. Right-hand columns are sized to end on it: a field at 92 that is
// 92.6 wide ends at 184.6.
constexpr double PageWidth = 184.6;
// Height of one line of 9 point text. The groupings detail also uses it as the top of its second
// line, so a change here moves the SIM row.
constexpr double LineHeight = 4.5;

FontSpec SheetFont(bool Bold = false) { return FontSpec{QStringLiteral("Arial"), 9, Bold}; }

// The box is one line high whatever the font, so a caller that enlarges the font through the
// returned reference must raise the height too, as the 18 point sheet title does with 9 mm.
Label& Lbl(Band& b, const QString& caption, double l, double t, double w, bool bold = false)
{
    return PlaceLabel(b, caption, {l, t, w, LineHeight}, SheetFont(bold));
}

// The box is 5 mm wide and the text beside it starts 6 mm from the symbol's left edge: in the
// legend, the symbol at 15 has its caption at 21.
Label& Symbol(Band& b, const QString& name, const QString& character, double l, double t)
{
    Label& o = PlaceLabel(b, character, {l, t, 5, LineHeight}, FontSpec{SymbolFace, 10});
    o.name = name;
    return o;
}

// The pipeline is passed for each field because a band may show a field of a pipeline other than
// its own, as the equipment rows do with the task's currency code.
DataText& Fld(Band& b, Pipeline* p, const QString& field, double l, double t, double w, const QString& format = {})
{
    return PlaceField(b, p, field, {l, t, w, LineHeight}, SheetFont(), format);
}

// A write-in line.
Line& Rule(Band& b, double l, double t, double w)
{
    // Callers place a rule about 4 mm below the top of the label it belongs to, near the foot of
    // the text: the label "Name: " at 25 has its rule at 29.
    Line& o = b.Add<Line>();
    o.SetBounds(l, t, w, 0.5);
    o.position = LinePosition::Top;
    o.penWidthMm = 0.2;
    return o;
}

// A memo that starts one line high and grows with its text. The band must be set to stretch as
// well, which the callers do. Trimming happens as the text is fetched for printing, so the field's
// value in the dataset stays as it was.
DataMemo& TrimmedMemo(Band& b, Pipeline* p, const QString& field, double l, double t, double w)
{
    DataMemo& o = b.Add<DataMemo>(QStringLiteral("dbm") + field);
    o.SetBounds(l, t, w, LineHeight);
    o.font = SheetFont();
    o.pipeline = p;
    o.fieldName = field;
    o.stretch = true;
    o.OnGetText = [](QString& text) { text = TrimOuterEmptyLines(text); };
    return o;
}

// A band that carries one sub-report and nothing else.
SubReport& SubBand(Band& b, const QString& name, Pipeline* p)
{
    // The band has no height of its own, so a sub-report that prints nothing leaves no gap.
    b.height = 0;
    SubReport& s = b.Add<SubReport>(name);
    s.SetBounds(0, 0, PageWidth, 0);
    s.Child().SetPipeline(p);
    // The child's detail starts flat as well; each caller that wants rows or a page to print sets
    // the height afterwards.
    s.Child().Detail().height = 0;
    return s;
}

// Tests the text form of the value, so it serves dates as well as strings; a value that converts
// to nothing or only to blanks counts as no text.
bool HasText(Pipeline& p, const char* field) { return !p.Value(QString::fromLatin1(field)).toString().trimmed().isEmpty(); }

} // namespace jobsheet

// The pipelines have to exist before the two Build methods run, because those hand raw pointers to
// them to the bands and to the print handlers. The sheet owns the pipelines as members, so the
// pointers stay good as long as it lives.
TrptJobSheetGrouped::TrptJobSheetGrouped(QWidget* AOwner) : TrptBasic(AOwner)
{
    using namespace jobsheet;
    setObjectName(QStringLiteral("rptJobSheetGrouped"));
    TdmJobSheet& dm = JobSheet().Dm();
    FTask = std::make_unique<DataSetPipeline>(*dm.qryTaskAndCust, QStringLiteral("plTask"));
    FGroupings = std::make_unique<DataSetPipeline>(*dm.qryReadEntities, QStringLiteral("plGroupings"));
    FNotes = std::make_unique<DataSetPipeline>(*dm.qryViewTaskNotesForJobSheetTask, QStringLiteral("plTaskNotes"));
    FEquipment = std::make_unique<DataSetPipeline>(*dm.qryViewQXOwnedEquipmentAtCust, QStringLiteral("plEquipment"));
    FVisits = std::make_unique<DataSetPipeline>(*dm.qryViewCustLastNSiteVisits, QStringLiteral("plSiteVisits"));
    FNetworks = std::make_unique<DataSetPipeline>(*dm.qryViewNetworksForJobsheet, QStringLiteral("plNetworks"));
    Report().SetPipeline(FTask.get());
    FileName = QStringLiteral("JobSheet");
    SetReportTitle(QStringLiteral("Job Sheet"));
    BuildPartOne();
    BuildGroupings();
}

// Defaulted here and not in the header, where DataSetPipeline is only forward declared: destroying
// the unique_ptr members needs the complete type.
TrptJobSheetGrouped::~TrptJobSheetGrouped() = default;

// Supplies the factory for the sheet's data interface. JobSheet() casts to this exact class
// without a check, so the two must change together.
TrptBasicDef TrptJobSheetGrouped::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoJobSheetInterface>()); }};
}

TOrvoJobSheetInterface& TrptJobSheetGrouped::JobSheet() { return static_cast<TOrvoJobSheetInterface&>(DataInterface()); }

// The cast is needed only because JobSheet() is not const; nothing is modified.
int TrptJobSheetGrouped::GetTaskID() const { return const_cast<TrptJobSheetGrouped*>(this)->JobSheet().GetTaskID(); }

// The footer number is a plain label and not a field, so it is written here together with the ID.
// Setting the ID on the interface directly would leave the old caption in the footer.
void TrptJobSheetGrouped::SetTaskID(int Value)
{
    using namespace jobsheet;
    JobSheet().SetTaskID(Value);
    pplJobNo->caption = QString::number(Value);
}

// Places part one by nesting four groups on the single task row. The headers give the general
// data, job body, PABX and programming in that order, and the detail band carries the equipment.
// The groups close from the inside out, so the client confirmation in the last group's footer
// comes before the skip page in the footer of the group around it.
void TrptJobSheetGrouped::BuildPartOne()
{
    using namespace jobsheet;
    report::Report& r = Report();
    Pipeline* task = FTask.get();
    r.Detail().height = 0;
    ppShapeDetailBackground->visible = false;

    Band& title = r.Title();
    title.height = 24;
    Label& caption = Lbl(title, QStringLiteral("Job Sheet "), 0, 2, 80, true);
    caption.font.sizePt = 18;
    caption.height = 9;
    ppImageLogo = &title.Add<Image>(QStringLiteral("ppImageLogo"));
    // The box is flush with the right edge, from 137.96 to 184.6, and the far alignment keeps a
    // narrower picture against that edge. The picture itself is chosen in PrepareReport.
    ppImageLogo->SetBounds(PageWidth - 46.64, 0, 46.64, 22);
    ppImageLogo->stretch = true;
    ppImageLogo->hAlign = ImageAlign::Far;

    // Part one is one task row: its sections are the bands of groups on the task.
    std::vector<Group*> groups;
    // The code below reaches these groups by index, 0 to 3 in this order, so a name inserted in
    // the middle shifts every section after it.
    for (const char* name : {"grpGeneral", "grpJobBody", "grpPabx", "grpProgramming"}) {
        Group& g = r.AddGroup(QString::fromLatin1(name));
        g.breakField = QStringLiteral("TaskID");
        groups.push_back(&g);
    }

    Band& general = groups[0]->Header();
    // Room for the last row, which starts at 28 and is 4.5 high, ending at 32.5.
    general.height = 33;
    Lbl(general, QStringLiteral("General Information: "), 0, 0, 80, true);
    // Each width covers caption and field together, with the first 28 mm going to the caption. For
    // "Technician: " at 92 with width 92.6, the caption runs from 92 to 120 and the field from 120
    // to 184.6. Rows with the same top share a line.
    const struct {
        const char* caption;
        const char* field;
        double left, top, width;
        const char* format;
    } rows[] = {{"Client: ", "Client", 0, 6, 184.6, ""},
                {"Address: ", "PhysicalAddress", 0, 11, 184.6, ""},
                {"Job Date & Time: ", "DueDate", 0, 16, 92, "yyyy/mm/dd hh:nn"},
                {"Technician: ", "Technician", 92, 16, 92.6, ""},
                {"Client Contact: ", "ClientContact", 0, 21, 92, ""},
                {"Tel: ", "ContactTel", 92, 21, 92.6, ""}};
    for (const auto& row : rows) {
        Lbl(general, QString::fromLatin1(row.caption), row.left, row.top, 28);
        Fld(general, task, QString::fromLatin1(row.field), row.left + 28, row.top, row.width - 28, QString::fromLatin1(row.format));
    }
    Lbl(general, QStringLiteral("Job: "), 0, 28, 28, true);
    Fld(general, task, QStringLiteral("JobDescription"), 28, 28, PageWidth - 28).font.bold = true;

    Band& body = groups[1]->Header();
    body.height = 8;
    // The memo grows with the job text, the band grows with the memo and the frame follows the
    // band; without any one of the three settings the text would run out of its box.
    body.stretch = true;
    Shape& box = body.Add<Shape>(QStringLiteral("ppShapeJobBody"));
    box.SetBounds(0, 0.5, PageWidth, 7);
    box.stretchWithBand = true;
    TrimmedMemo(body, task, QStringLiteral("JobBody"), 1.5, 1.5, PageWidth - 3);

    Band& pabx = groups[2]->Header();
    pabx.height = 22;
    pabx.stretch = true;
    Lbl(pabx, QStringLiteral("PABX Company: Tech"), 0, 3, 90, true);
    ppMemoPabxTech = &pabx.Add<Memo>(QStringLiteral("ppMemoPabxTech"));
    ppMemoPabxTech->SetBounds(0, 8, PageWidth, LineHeight);
    Lbl(pabx, QStringLiteral("PABX Make: Model"), 0, 13, 90, true);
    ppMemoPabx = &pabx.Add<Memo>(QStringLiteral("ppMemoPabx"));
    ppMemoPabx->SetBounds(0, 18, PageWidth, LineHeight);
    // PrepareReport writes one entry per line, so wrapping is off to keep a long entry on its own
    // line, and the memos stretch to hold however many entries there are.
    for (Memo* m : {ppMemoPabxTech, ppMemoPabx}) {
        m->font = SheetFont();
        m->wordWrap = false;
        m->stretch = true;
    }

    // Runs on the networks pipeline, one detail row per network. The title's headings and the
    // detail's write-in lines share their left positions, 62 and 124, so they have to be moved
    // together.
    SubReport& networks = SubBand(groups[3]->Header(), QStringLiteral("srNetworks"), FNetworks.get());
    report::Report& n = networks.Child();
    n.Title().height = 13;
    Lbl(n.Title(), QStringLiteral("PABX Programming Performed"), 0, 3, 90, true);
    Lbl(n.Title(), QStringLiteral("Calls to Network:"), 0, 8, 60, true);
    Lbl(n.Title(), QStringLiteral("Routed to PABX ports:"), 62, 8, 60, true);
    Lbl(n.Title(), QStringLiteral("Overflow Routes:"), 124, 8, 60, true);
    n.Detail().height = 6;
    // Turns the precedence into a list number: 1 prints as "1.".
    Fld(n.Detail(), FNetworks.get(), QStringLiteral("Precedence"), 0, 0.5, 8).OnGetText = [](QString& text) { text += u'.'; };
    Fld(n.Detail(), FNetworks.get(), QStringLiteral("Network"), 9, 0.5, 51);
    Line& underline = Rule(n.Detail(), 9, 5, 51);
    underline.name = QStringLiteral("ppLineNetwork");
    // The line under the network name depends on the row's ShowUnderline, read as the row prints.
    // The two write-in lines after it appear on every row.
    underline.OnPrint = [p = FNetworks.get()](ReportObject& o) { o.visible = p->Value(QStringLiteral("ShowUnderline")).toBool(); };
    Rule(n.Detail(), 62, 5, 58);
    Rule(n.Detail(), 124, 5, 60.6);
    n.Summary().height = 17;
    Lbl(n.Summary(), QStringLiteral("Comments: "), 0, 2, 20);
    Rule(n.Summary(), 20, 6, PageWidth - 20);
    Lbl(n.Summary(), QStringLiteral("Programming performed by: Name: "), 0, 10, 55);
    Rule(n.Summary(), 55, 14, 70);
    Lbl(n.Summary(), QStringLiteral("Sign:"), 127, 10, 10);
    Rule(n.Summary(), 137, 14, PageWidth - 137);

    // Sits in the main report's detail band, which prints once for the single task row, so the
    // equipment list appears once.
    SubReport& equipment = SubBand(r.Detail(), QStringLiteral("srEquipment"), FEquipment.get());
    report::Report& e = equipment.Child();
    e.Title().height = 16;
    Lbl(e.Title(), QStringLiteral("Equipment currently at Subscriber Premises:"), 0, 2, 120, true);
    // "Insurance" and "Value" are one heading on two lines, at 7 and 11. Both are right-aligned to
    // 184.6, the same edge as the amounts below, which start at 163 and are 21.6 wide.
    const struct {
        const char* caption;
        double left, top, width;
        bool right;
    } headings[] = {{"Equipment Owned By:", 0, 7, 45, false}, {"Description", 46, 7, 70, false}, {"S/N", 117, 7, 35, false},
                    {"Insurance", 153, 7, 31.6, true},      {"Value", 153, 11, 31.6, true}};
    for (const auto& h : headings) {
        Label& l = Lbl(e.Title(), QString::fromLatin1(h.caption), h.left, h.top, h.width);
        l.font.underline = true;
        if (h.right)
            l.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    e.Detail().height = 5;
    Fld(e.Detail(), FEquipment.get(), QStringLiteral("CompanyName"), 0, 0, 45);
    Fld(e.Detail(), FEquipment.get(), QStringLiteral("description"), 46, 0, 70);
    Fld(e.Detail(), FEquipment.get(), QStringLiteral("serialNo"), 117, 0, 35);
    // The currency comes from the task row and not from the equipment, so the same code stands
    // beside every amount.
    Fld(e.Detail(), task, QStringLiteral("currencyCode"), 153, 0, 10);
    Fld(e.Detail(), FEquipment.get(), QStringLiteral("InsuranceValue"), 163, 0, 21.6, QStringLiteral("0.00")).alignment =
        Qt::AlignRight | Qt::AlignTop;
    e.Summary().height = 13;
    Lbl(e.Summary(), QStringLiteral("Total: "), 128, 1, 20).alignment = Qt::AlignRight | Qt::AlignTop;
    Calc& total = e.Summary().Add<Calc>(QStringLiteral("ppCalcInsuranceTotal"));
    total.SetBounds(148, 1, 22, LineHeight);
    total.font = SheetFont();
    total.fieldName = QStringLiteral("InsuranceValue");
    // The total has to run over the equipment pipeline, since the amounts come from there; the
    // main report's own pipeline is the task's.
    total.pipeline = FEquipment.get();
    total.displayFormat = QStringLiteral("0.00");
    total.alignment = Qt::AlignRight | Qt::AlignTop;
    Lbl(e.Summary(), QStringLiteral("(incl.)"), 171, 1, 13.6);
    Lbl(e.Summary(), QStringLiteral("Please note that insurance of this equipment is the Subscriber's responsibility."), 0, 7, PageWidth);

    // As the footer of the innermost group it follows the equipment list in the detail, so the
    // client signs below everything that part one shows.
    Band& confirm = groups[3]->Footer();
    confirm.height = 62;
    Lbl(confirm, QStringLiteral("Client order number: "), 0, 3, 40);
    Rule(confirm, 40, 7, 80);
    Lbl(confirm, QStringLiteral("Client Confirmation: "), 0, 11, 60, true);
    Lbl(confirm, QStringLiteral("The work specified herein has been performed to my satisfaction."), 0, 17, PageWidth);
    Lbl(confirm, QStringLiteral("Name: "), 0, 25, 15);
    Rule(confirm, 15, 29, 75);
    Lbl(confirm, QStringLiteral("Position: "), 95, 25, 18);
    Rule(confirm, 113, 29, PageWidth - 113);
    Lbl(confirm, QStringLiteral("Sign: "), 0, 33, 15);
    Rule(confirm, 15, 37, 75);
    Lbl(confirm, QStringLiteral("Date: "), 95, 33, 12);
    Lbl(confirm, QStringLiteral("_____ / ___ / ___"), 107, 33, 35);
    Lbl(confirm, QStringLiteral("Time: "), 143, 33, 11);
    Lbl(confirm, QStringLiteral("__ __ h __ __"), 154, 33, PageWidth - 154);
    Lbl(confirm, QStringLiteral("Comments: "), 0, 41, 20);
    Rule(confirm, 20, 45, PageWidth - 20);
    Rule(confirm, 0, 51, PageWidth);
    Lbl(confirm, QStringLiteral("Billable hours:"), 0, 55, 30);
    Rule(confirm, 30, 59, 40);

    // Double-sided, part two starts on the front of a sheet: after an odd
    // last page of part one an empty page follows.
    srSkipPage = &SubBand(groups[2]->Footer(), QStringLiteral("srSkipPage"), nullptr);
    srSkipPage->newPage = true;
    srSkipPage->Child().Detail().height = 1;
    srSkipPage->OnPrint = [this](ReportObject& o) {
        // Decided in the first pass and left alone in later ones, so the page count stays the same
        // between passes. If part one ends on page 3, the empty page is 4 and part two starts on
        // 5; if it ends on page 2, nothing is added. The flag is read while printing, so it may be
        // set after the sheet is built.
        if (Report().Pass() == 1)
            o.visible = DoubleSidedPrint && Report().PageNo() % 2 == 1;
    };

    Band& footer = r.PageFooter();
    footer.height = 8.5;
    Lbl(footer, QStringLiteral("Job No.:"), 0, 0, 14).font.sizePt = 8;
    pplJobNo = &Lbl(footer, QStringLiteral("0000000"), 14, 0, 25);
    pplJobNo->name = QStringLiteral("pplJobNo");
    pplJobNo->font.sizePt = 8;
    pplConfidential = &Lbl(footer, QStringLiteral("* CONFIDENTIAL: FOR INTERNAL USE ONLY: DESTROY AFTER USE"), 40, 0, PageWidth - 40, true);
    pplConfidential->name = QStringLiteral("pplConfidential");
    pplConfidential->font.sizePt = 8;
    pplConfidential->alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The notice belongs to the groupings pages only.
    r.OnStartPass = [this](report::Report&, int) { pplConfidential->visible = false; };
}

// Places part two in the main report's summary, so it starts after the last task row. The pieces
// that follow one another are nested: the groupings' summary holds the notes, the notes' summary
// holds the visits, and the visits' summary holds the office check list. Hiding or removing an
// outer summary therefore takes everything inside it along.
void TrptJobSheetGrouped::BuildGroupings()
{
    using namespace jobsheet;
    Pipeline* task = FTask.get();
    Pipeline* items = FGroupings.get();
    srGroupings = &SubBand(Report().Summary(), QStringLiteral("srGroupings"), items);
    srGroupings->newPage = true;
    // Pairs with the main report's start-of-pass handler, which hides the notice again, so part
    // one's footers stay unmarked in every pass.
    srGroupings->OnStart = [this](SubReport&) {
        pplConfidential->visible = true;
        // Part one has read the task row to its end; part two prints it again.
        FTask->First();
    };
    report::Report& g = srGroupings->Child();

    Band& title = g.Title();
    title.height = 26;
    Label& caption = Lbl(title, QStringLiteral("Groupings"), 0, 0, 60, true);
    caption.font.sizePt = 14;
    caption.height = 7;
    Lbl(title, QStringLiteral("Job Sheet"), 0, 8, 20, true);
    // These two fields read the task row and rely on the rewind in the start handler above.
    Fld(title, task, QStringLiteral("Client"), 21, 8, 80).font.bold = true;
    Fld(title, task, QStringLiteral("JobDescription"), 102, 8, PageWidth - 102);
    Lbl(title, QStringLiteral("Legend:"), 0, 14, 14, true);
    // The legend uses the same constants as the detail rows, so a changed symbol stays explained
    // correctly.
    Symbol(title, QStringLiteral("ppLegendTariff"), JobSheetSymbol::Tariff, 15, 14);
    Lbl(title, QStringLiteral("Tariff"), 21, 14, 20);
    Symbol(title, QStringLiteral("ppLegendInventory"), JobSheetSymbol::Inventory, 42, 14);
    Lbl(title, QStringLiteral("Inventory"), 48, 14, 22);
    Symbol(title, QStringLiteral("ppLegendSim"), JobSheetSymbol::SimOfContract, 71, 14);
    Lbl(title, QStringLiteral("Sim associated with Contract"), 77, 14, 70);
    // The headings stand over the detail fields at 6, 103 and 126; the two sets of positions must
    // be kept equal.
    Lbl(title, QStringLiteral("Serial/Line No."), 6, 20, 40, true);
    Lbl(title, QStringLiteral("Free Minutes?"), 103, 20, 22, true);
    Lbl(title, QStringLiteral("Activation/Trans. Date"), 126, 20, 45, true);

    Group& grouping = g.AddGroup(QStringLiteral("grpGrouping"));
    // A new heading starts whenever the ID changes from one row to the next, so the rows of a
    // grouping must arrive together; a grouping split up in the dataset would get its heading
    // twice.
    grouping.breakField = QStringLiteral("ID");
    grouping.keepTogether = true;
    grouping.Header().height = 6;
    Fld(grouping.Header(), items, QStringLiteral("entityDesc"), 0, 1, PageWidth).font.bold = true;

    Band& detail = g.Detail();
    // One line high for the item itself. The SIM objects lie on a second line, from 4.5 to 9 mm,
    // and are hidden on rows that have no SIM values.
    detail.height = LineHeight;
    detail.stretch = true;
    Label& prefix = Symbol(detail, QStringLiteral("ppSymbolItem"), JobSheetSymbol::Tariff, 0, 0);
    Fld(detail, items, QStringLiteral("itemDesc"), 6, 0, 40);
    Fld(detail, items, QStringLiteral("itemDesc2"), 47, 0, 55);
    Fld(detail, items, QStringLiteral("LineFreeMins"), 103, 0, 22);
    Fld(detail, items, QStringLiteral("itemDate"), 126, 0, 28, QStringLiteral("yyyy/mm/dd"));
    Label& check = Lbl(detail, QStringLiteral("[in][out]"), 156, 0, PageWidth - 156);
    check.name = QStringLiteral("ppCheckInOut");
    Label& simSymbol = Symbol(detail, QStringLiteral("ppSymbolSim"), JobSheetSymbol::SimOfContract, 6, LineHeight);
    // Gathers the objects of the second line so that the handler below can show or hide them as
    // one.
    std::vector<ReportObject*> sim{&simSymbol, &Fld(detail, items, QStringLiteral("SimItemDesc"), 12, LineHeight, 35),
                                   &Fld(detail, items, QStringLiteral("SimItemDesc2"), 48, LineHeight, 54),
                                   &Fld(detail, items, QStringLiteral("SimItemDate"), 103, LineHeight, 23, QStringLiteral("yyyy/mm/dd"))};
    Label& timed = Lbl(detail, QStringLiteral("[in][out]    __ __ h __ __ "), 127, LineHeight, PageWidth - 127);
    timed.name = QStringLiteral("ppCheckInOutTimed");
    sim.push_back(&timed);
    // The list of SIM objects is copied into the handler because the local vector ends with this
    // method. The two labels can be held by reference, since they belong to the band and not to
    // this method.
    detail.BeforePrint = [items, &prefix, &check, sim](Band&) {
        // One filled SIM value is enough to print the line, so a SIM with only a date still
        // appears.
        const bool hasSim = HasText(*items, "SimItemDesc") || HasText(*items, "SimItemDesc2") || HasText(*items, "SimItemDate");
        for (ReportObject* o : sim)
            o->visible = hasSim;
        // Kind 1 gets the tariff symbol and no check marks; kind 2 gets the inventory symbol and
        // "[in][out]". Another value, or one that does not convert and so becomes 0, gets the
        // inventory symbol without check marks.
        const int kind = items->Value(QStringLiteral("ItemKind")).toInt();
        check.visible = kind == 2;
        prefix.caption = kind == 1 ? JobSheetSymbol::Tariff : JobSheetSymbol::Inventory;
    };

    Band& summary = g.Summary();
    summary.height = 14;
    summary.stretch = true;
    Lbl(summary, QStringLiteral("Client Note:"), 0, 3, 40, true);
    // The note comes from the task row, not from the groupings pipeline that drives this
    // sub-report.
    TrimmedMemo(summary, task, QStringLiteral("ClientNote"), 0, 8, PageWidth);
    srTaskNotes = &summary.Add<SubReport>(QStringLiteral("srTaskNotes"));
    srTaskNotes->SetBounds(0, 13, PageWidth, 0);

    // The notes' own bands follow IncludeTaskNotes; the visits and the
    // office's check list come after them either way.
    report::Report& notes = srTaskNotes->Child();
    notes.SetPipeline(FNotes.get());
    notes.Title().height = 8;
    Lbl(notes.Title(), QStringLiteral("Notes:"), 0, 3, 40, true);
    notes.Detail().height = 10;
    notes.Detail().stretch = true;
    Lbl(notes.Detail(), QStringLiteral("Created DT: "), 0, 0.5, 20);
    Fld(notes.Detail(), FNotes.get(), QStringLiteral("CreatedDT"), 20, 0.5, 22, QStringLiteral("yyyy-mm-dd"));
    Lbl(notes.Detail(), QStringLiteral("Created By: "), 44, 0.5, 20);
    Fld(notes.Detail(), FNotes.get(), QStringLiteral("CreatorName"), 64, 0.5, 45);
    Lbl(notes.Detail(), QStringLiteral("Subject: "), 110, 0.5, 15);
    Fld(notes.Detail(), FNotes.get(), QStringLiteral("Subject"), 125, 0.5, PageWidth - 125);
    TrimmedMemo(notes.Detail(), FNotes.get(), QStringLiteral("Detail"), 4, 5, PageWidth - 4);
    for (Band* b : {&notes.Title(), &notes.Detail()})
        b->BeforePrint = [this](Band& band) { band.visible = IncludeTaskNotes; };

    // Flat, because it holds only the visits. It stays out of the loop above so that they print
    // even when the notes are switched off.
    notes.Summary().height = 0;
    SubReport& visitsSub = notes.Summary().Add<SubReport>(QStringLiteral("srSiteVisits"));
    visitsSub.SetBounds(0, 0, PageWidth, 0);
    report::Report& visits = visitsSub.Child();
    Pipeline* v = FVisits.get();
    visits.SetPipeline(v);
    visits.Title().height = 9;
    // Fixed text: the number of rows is decided by the query, so a different limit there needs a
    // new caption here.
    Lbl(visits.Title(), QStringLiteral("Last 3 Visits"), 0, 4, 40, true);
    visits.Detail().height = 19;
    visits.Detail().stretch = true;
    Fld(visits.Detail(), v, QStringLiteral("Seq"), 0, 0.5, 8, QStringLiteral("#)")).font.bold = true;
    Lbl(visits.Detail(), QStringLiteral("Subcategory "), 9, 0.5, 20);
    Fld(visits.Detail(), v, QStringLiteral("taskSubCategory"), 29, 0.5, 60);
    Lbl(visits.Detail(), QStringLiteral("Subject "), 90, 0.5, 14);
    Fld(visits.Detail(), v, QStringLiteral("TaskSubject"), 104, 0.5, PageWidth - 104);
    Lbl(visits.Detail(), QStringLiteral("Created"), 9, 5, 13);
    Lbl(visits.Detail(), QStringLiteral("Date"), 22, 5, 8);
    Fld(visits.Detail(), v, QStringLiteral("createdDT"), 30, 5, 20, QStringLiteral("YYYY-MM-DD"));
    Lbl(visits.Detail(), QStringLiteral("By"), 52, 5, 6);
    Fld(visits.Detail(), v, QStringLiteral("CreatedBy"), 58, 5, 45);
    Lbl(visits.Detail(), QStringLiteral("Assigned To"), 105, 5, 20);
    Fld(visits.Detail(), v, QStringLiteral("AssignedTo"), 125, 5, PageWidth - 125);
    Lbl(visits.Detail(), QStringLiteral("Completed"), 9, 9.5, 17);
    Fld(visits.Detail(), v, QStringLiteral("CompleteDT"), 26, 9.5, 20, QStringLiteral("YYYY-MM-DD"));
    TrimmedMemo(visits.Detail(), v, QStringLiteral("CreatorNote"), 9, 14, PageWidth - 9);

    // As the summary of the innermost sub-report, this closes the whole sheet.
    Band& office = visits.Summary();
    office.height = 28;
    Lbl(office, QStringLiteral("Office Use:"), 0, 3, 40, true);
    Lbl(office, QStringLiteral("Received By: "), 0, 9, 25);
    Rule(office, 25, 13, 60);
    Lbl(office, QStringLiteral("No. Of Antennas Returned: "), 90, 9, 45);
    Rule(office, 135, 13, PageWidth - 135);
    Lbl(office, QStringLiteral("Stock Returned OK? "), 0, 16, 35);
    Lbl(office, QStringLiteral("PSU's Returned: "), 90, 16, 30);
    Rule(office, 120, 20, PageWidth - 120);
    Lbl(office, QStringLiteral("CDR Verified? "), 0, 23, 35);
    // The tops match the labels "Stock Returned OK? " and "CDR Verified? ", and 35 is where those
    // 35 mm wide labels end.
    for (double top : {16.0, 23.0}) {
        CheckMark& box = office.Add<CheckMark>();
        box.SetBounds(35, top, 4, 4);
        box.style = CheckStyle::CheckBox;
    }
}

void TrptJobSheetGrouped::PrepareReport()
{
    using namespace jobsheet;
    // The base goes first because the code below reads the logo name from the task row, which must
    // be loaded by then.
    TrptBasic::PrepareReport();
    TdmJobSheet& dm = JobSheet().Dm();
    const QString logo = dm.qryTaskAndCust->FieldByName(QStringLiteral("LogoName")).AsString();
    if (!logo.isEmpty()) {
        ppImageLogo->resourceName = logo;
        // A missing picture leaves the sheet without its logo.
        if (!ppImageLogo->LoadResource())
            ppImageLogo->resourceName.clear();
    }
    // Has to come before the memos are filled, since it is what reads the technicians and PABXs
    // into their lists.
    JobSheet().RefreshDetails();
    // Emptied first, so preparing the same sheet again does not print the entries twice.
    ppMemoPabxTech->lines.clear();
    for (const TJobSheetPabxTech& t : JobSheet().PabxTechnicians())
        ppMemoPabxTech->lines << t.Company + QStringLiteral(": ") + t.Tech + u'\t' + t.TelNos;
    ppMemoPabx->lines.clear();
    for (const TJobSheetPabx& p : JobSheet().Pabxs()) {
        ppMemoPabx->lines << p.Manufacturer + QStringLiteral(": ") + p.Description;
        // Notes go below their PABX, indented by four blanks per line. Windows line ends are
        // reduced to "\n" before the split, or each line would keep a stray carriage return; the
        // replacement works on a copy, leaving the list as read. Empty notes are skipped because
        // splitting an empty string still yields one line.
        if (!p.Notes.isEmpty())
            for (const QString& line : QString(p.Notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'))
                ppMemoPabx->lines << QStringLiteral("    ") + line;
    }
}

void PrintJobSheetForTask(const TJobSheetRequest& Request)
{
    using namespace jobsheet;
    // The sheet is destroyed when this function returns, so the preview has to be modal. The
    // options can be set after creation because the layout's handlers read them only while
    // printing.
    std::unique_ptr<TrptJobSheetGrouped> sheet(TfmBasic::Create<TrptJobSheetGrouped>());
    sheet->DoubleSidedPrint = Request.DoubleSided;
    sheet->DoPreviewAsPDF = Request.PreviewAsPDF;
    sheet->SetTaskID(Request.TaskID);
    sheet->IncludeTaskNotes = Request.IncludeTaskNotes;
    sheet->ModalPreview = true;
    sheet->Destination = TOrvoReportDestination::rdScreen;
    // Only the empty report ends quietly here; other exceptions pass on to the caller.
    try {
        sheet->Print();
    } catch (const EEmptyReport&) {
        // The user was told there is no data.
    }
}

void TrptJobSheetGrouped::printToTXT() { throw EOrvoException(QStringLiteral("This feature is not implemented.")); }
