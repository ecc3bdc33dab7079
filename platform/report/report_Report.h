#pragma once
// The banded report: page setup, bands, groups and the events of generation.
#include "report_Objects.h"
#include "report_Pipeline.h"
#include "platform/rtl/DateTime.h"
#include <QPrinter>

namespace report {

enum class BandKind { Title, PageHeader, Detail, GroupHeader, GroupFooter, PageFooter, Summary };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    QString paperName = QStringLiteral("A4");
    double paperWidthMm = 210, paperHeightMm = 297;   // portrait sizes
    Orientation orientation = Orientation::Portrait;
    double marginTopMm = 10, marginBottomMm = 10, marginLeftMm = 12.7, marginRightMm = 12.7;
    QString printerName;                               // empty: the default printer
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QString documentName = QStringLiteral("Report");
    QSizeF SheetSizeMm() const;                        // after orientation
    double PrintableWidthMm() const { return SheetSizeMm().width() - marginLeftMm - marginRightMm; }
};

class Band {
public:
    Band(Report& owner, BandKind kind, Group* group = nullptr);
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind Kind() const { return fKind; }
    Report& GetReport() const { return fReport; }
    Group* GetGroup() const { return fGroup; }

    QString name;
    double height = 0;                 // mm
    bool stretch = false;              // grows with its stretching objects
    bool visible = true;
    bool printOnFirstPage = true;      // page header and footer
    bool printOnLastPage = true;
    // Detail band columns: filled top to bottom, then left to right.
    int columnCount = 1;
    double columnWidthMm = 0;          // 0: printable width / columnCount
    double columnSpacingMm = 0;
    bool newPageAfter = false;         // title band on a page of its own
    // A band (a total standing for detail rows it keeps off the page) whose
    // printed values the data device takes as a row, as it does a detail's.
    bool dataRow = false;

    std::function<void(Band&)> BeforePrint;     // may hide the band or change objects
    std::function<void(Band&)> AfterPrint;

    template <class T> T& Add(QString objectName = {}) {
        auto o = std::make_unique<T>(std::move(objectName));
        T& ref = *o;
        Adopt(std::move(o));
        return ref;
    }
    void Adopt(std::unique_ptr<ReportObject> object);
    const std::vector<std::unique_ptr<ReportObject>>& Objects() const { return fObjects; }
    // Every object including those inside regions, in placement order.
    std::vector<ReportObject*> AllObjects() const;
    ReportObject* Find(const QString& objectName) const;

private:
    Report& fReport;
    BandKind fKind;
    Group* fGroup;
    std::vector<std::unique_ptr<ReportObject>> fObjects;
};

class Group {
public:
    Group(Report& owner, QString groupName);
    QString name;
    // What the group breaks on: a field, the printed text of an object, or the hook.
    QString breakField;
    Pipeline* pipeline = nullptr;
    TextObject* breakObject = nullptr;
    // Called with the value computed from breakField/breakObject; may replace it
    // (e.g. with CurrentValue() to suppress a break at this level).
    std::function<void(Group&, QString& value)> OnGetBreakValue;
    bool keepTogether = false;         // whole group on one page when it fits on one
    bool newPage = false;              // each group starts on a new page
    bool reprintHeaderOnNewPage = false;

    Band& Header() { return fHeader; }
    Band& Footer() { return fFooter; }
    QString CurrentValue() const { return fCurrent; }
    int Occurrence() const { return fOccurrence; }   // groups started so far in this pass
    Report& GetReport() const { return fReport; }

private:
    friend class Engine;
    Report& fReport;
    Band fHeader, fFooter;
    QString fCurrent;
    FieldRef fBreakRef;
    int fOccurrence = 0;
};

class Engine;
// Takes each finished page of the printed pass; the page is reused for the
// next one once the sink returns.
using PageSink = std::function<void(const Page&)>;
// Where a band landed on a printed page: its area (mm on the sheet) and the
// commands it drew there, [firstCommand, endCommand) of the page's list. A
// band split over pages lands once on each.
struct BandPlacement {
    const Band* band = nullptr;
    int pageIndex = 0;
    QRectF area;
    size_t firstCommand = 0, endCommand = 0;
};
// Links sub-reports under an object to the report that prints them.
void AttachReportTree(ReportObject& object, Report& report);

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    QString title;                     // document title (PDF title, archive)
    PageSetup page;
    bool twoPass = true;               // page counts and look-ahead values need two passes
    bool processEvents = false;        // keep the UI alive while generating (preview cancel)

    void SetPipeline(Pipeline* pipeline) { fPipeline = pipeline; }
    Pipeline* GetPipeline() const { return fPipeline; }

    Band& Title() { return fTitle; }
    Band& PageHeader() { return fPageHeader; }
    Band& Detail() { return fDetail; }
    Band& PageFooter() { return fPageFooter; }
    Band& Summary() { return fSummary; }
    // Groups, outermost first; position -1 appends.
    Group& AddGroup(const QString& groupName, int position = -1);
    const std::vector<std::unique_ptr<Group>>& Groups() const { return fGroups; }
    Group* FindGroup(const QString& groupName) const;
    std::vector<Band*> Bands();                         // title, header, groups..., detail, footer, summary
    ReportObject* FindObject(const QString& objectName);

    // Events of generation.
    std::function<void(Report&)> BeforePrint;           // once, before the first pass
    std::function<void(Report&)> AfterPrint;            // once, after the last pass
    std::function<void(Report&, int pass)> OnStartPass; // pass 1 and (two-pass) 2
    std::function<void(Report&)> OnStartPage;
    std::function<void(Report&)> OnEndPage;
    // Each band of this report and its sub-reports as it lands on a printed page.
    std::function<void(const BandPlacement&)> OnBandPlaced;

    // Generates the page model. Raises rtl::EAbort "Report cancelled" after Cancel().
    Document Generate();
    // Generates the pages one at a time into `sink`, so that memory stays that of
    // one page whatever the page count; a first pass of a two-pass report keeps
    // only counts. The document returned holds the title, no pages and no data rows.
    Document Generate(const PageSink& sink);
    void Cancel() { fCancelled = true; }
    bool Cancelled() const { return fCancelled; }
    bool Generating() const { return fEngine != nullptr; }

    // Run-time state (valid during generation; the last values afterwards).
    int PageNo() const { return fPageNo; }
    int PageCount() const { return fPageCount; }       // -1 while unknown (one pass, or first pass)
    int Pass() const { return fPass; }
    bool IsLastPass() const { return !twoPass || fPass == 2; }
    rtl::TDateTime PrintDateTime() const { return fPrintDateTime; }
    void SetPrintDateTime(rtl::TDateTime dt) { fPrintDateTime = dt; fFixedPrintDateTime = true; }
    Report* Parent() const { return fParent; }
    Report& Root() { return fParent ? fParent->Root() : *this; }
    const Report& Root() const { return fParent ? fParent->Root() : *this; }

private:
    friend class Engine;
    friend class SubReport;
    friend void AttachReportTree(ReportObject&, Report&);
    Document Run(const PageSink* sink);
    Pipeline* fPipeline = nullptr;
    Band fTitle, fPageHeader, fDetail, fPageFooter, fSummary;
    std::vector<std::unique_ptr<Group>> fGroups;
    Report* fParent = nullptr;
    Engine* fEngine = nullptr;
    bool fCancelled = false;
    int fPageNo = 0, fPageCount = -1, fPass = 0;
    rtl::TDateTime fPrintDateTime;
    bool fFixedPrintDateTime = false;
};

} // namespace report
