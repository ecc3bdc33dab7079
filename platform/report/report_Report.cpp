#include "report_Report.h"
#include "report_Fonts.h"
#include "report_Paint.h"
#include "platform/rtl/Exception.h"
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <map>

namespace report {

QSizeF PageSetup::SheetSizeMm() const {
    return orientation == Orientation::Portrait ? QSizeF(paperWidthMm, paperHeightMm) : QSizeF(paperHeightMm, paperWidthMm);
}

// ---- band, group, report

Band::Band(Report& owner, BandKind kind, Group* group) : fReport(owner), fKind(kind), fGroup(group) {}
Band::~Band() = default;

void AttachReportTree(ReportObject& o, Report& report) {
    if (auto* sub = dynamic_cast<SubReport*>(&o)) sub->Child().fParent = &report;
    if (auto* region = dynamic_cast<Region*>(&o))
        for (const auto& c : region->Children()) AttachReportTree(*c, report);
}

void Band::Adopt(std::unique_ptr<ReportObject> object) {
    object->fBand = this;
    AttachReportTree(*object, fReport);
    fObjects.push_back(std::move(object));
}

static void Collect(const std::vector<std::unique_ptr<ReportObject>>& list, std::vector<ReportObject*>& out) {
    for (const auto& o : list) {
        out.push_back(o.get());
        if (auto* r = dynamic_cast<Region*>(o.get())) Collect(r->Children(), out);
    }
}

std::vector<ReportObject*> Band::AllObjects() const {
    std::vector<ReportObject*> out;
    Collect(fObjects, out);
    return out;
}

ReportObject* Band::Find(const QString& objectName) const {
    for (ReportObject* o : AllObjects())
        if (o->name.compare(objectName, Qt::CaseInsensitive) == 0) return o;
    return nullptr;
}

Group::Group(Report& owner, QString groupName)
    : name(std::move(groupName)), fReport(owner), fHeader(owner, BandKind::GroupHeader, this),
      fFooter(owner, BandKind::GroupFooter, this) {}

Report::Report()
    : fTitle(*this, BandKind::Title), fPageHeader(*this, BandKind::PageHeader), fDetail(*this, BandKind::Detail),
      fPageFooter(*this, BandKind::PageFooter), fSummary(*this, BandKind::Summary) {
    fDetail.height = 5;
}
Report::~Report() = default;

Group& Report::AddGroup(const QString& groupName, int position) {
    auto g = std::make_unique<Group>(*this, groupName);
    Group& ref = *g;
    if (position < 0 || position >= int(fGroups.size())) fGroups.push_back(std::move(g));
    else fGroups.insert(fGroups.begin() + position, std::move(g));
    return ref;
}

Group* Report::FindGroup(const QString& groupName) const {
    for (const auto& g : fGroups)
        if (g->name.compare(groupName, Qt::CaseInsensitive) == 0) return g.get();
    return nullptr;
}

std::vector<Band*> Report::Bands() {
    std::vector<Band*> out{&fTitle, &fPageHeader};
    for (auto& g : fGroups) out.push_back(&g->Header());
    out.push_back(&fDetail);
    for (auto it = fGroups.rbegin(); it != fGroups.rend(); ++it) out.push_back(&(*it)->Footer());
    out.push_back(&fPageFooter);
    out.push_back(&fSummary);
    return out;
}

ReportObject* Report::FindObject(const QString& objectName) {
    for (Band* b : Bands())
        if (ReportObject* o = b->Find(objectName)) return o;
    return nullptr;
}

// ---- layout of one band

namespace {

struct Atom {
    double top = 0, height = 0;           // band-relative mm
    std::vector<DrawCommand> cmds;        // band-relative rects
    const void* mergeKey = nullptr;       // rich-text lines of one object join on a page
    bool fill = false;                    // follows the band height on every fragment
    DataText* suppressOwner = nullptr;    // repeat suppression, decided where the text lands
};

struct BandLayout {
    Band* band = nullptr;
    bool printed = false;
    double height = 0;
    std::vector<Atom> atoms;
    std::vector<std::pair<SubReport*, double>> subs;
};

struct Item {
    ReportObject* obj;
    double top, designHeight, height;
    std::vector<Atom> atoms;              // relative to the item's top
    bool grows = false;
};

double LineHeightMm(const FontSpec& f) { return MeasureMetrics(f).height() * MmPerMeasurePx; }

QStringList WrapLines(const FontSpec& f, const QString& text, double widthMm, bool wrap, int alignment) {
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    if (!wrap) return paragraphs;
    for (const QString& para : paragraphs) {
        if (para.isEmpty()) out << QString();
        else out << WrapTextLines(f, para, widthMm, alignment);
    }
    return out;
}

DrawCommand TextCommand(const ReportObject& o, const QString& text, const QRectF& r, bool wrap) {
    DrawCommand c;
    c.kind = DrawKind::Text;
    c.objectName = o.name;
    c.rect = r;
    c.text = MapSymbolText(o.font.family, text);
    c.font = o.font;
    c.alignment = o.alignment;
    c.wordWrap = wrap;
    return c;
}

DrawCommand BackCommand(const ReportObject& o, const QRectF& r) {
    DrawCommand c;
    c.kind = DrawKind::Rect;
    c.objectName = o.name;
    c.rect = r;
    c.brushColor = o.backColor;
    c.penVisible = false;
    return c;
}

Atom SingleAtom(double h, DrawCommand&& cmd) {
    Atom a;
    a.height = h;
    a.cmds.push_back(std::move(cmd));
    return a;
}

Atom SingleAtom(double h, std::vector<DrawCommand> cmds) {
    Atom a;
    a.height = h;
    a.cmds = std::move(cmds);
    return a;
}

} // namespace

// ---- the engine

class Engine {
public:
    Engine(Report& root, const PageSink* sink) : fRoot(root), fSink(sink) {}
    Document Run();

private:
    struct BodyState {
        Report* report;
        std::vector<Calc*> calcs;
        std::vector<Variable*> variables;
    };

    void RunPass(int pass);
    void RunBody(Report& r, bool isRoot);
    void RunRecords(Report& r, BodyState& st);
    void StartPage(bool first);
    void EndPage(bool last);
    void NewPage();
    void CheckCancel();
    double SheetBottom() const { return fSheet.height() - fRoot.page.marginBottomMm; }
    // Draw commands are built only where a page is printed: not while a group
    // is measured, nor in the counting pass of a two-pass report.
    bool Drawing() const { return !fMeasuring && !fCounting; }

    BandLayout Layout(Band& b);
    // A band's height where nothing in it can run a handler or grow; -1 otherwise.
    static double FixedHeight(const Band& b);
    // Whether a band keeps its design height whatever its handlers do: it does
    // not stretch and holds only texts, shapes and lines.
    static bool HandlersKeepHeight(const Band& b);
    // Runs a band's handlers as its layout would, without laying it out;
    // whether the band prints.
    bool RunHandlers(Band& b);
    void LayoutObject(ReportObject& o, std::vector<Item>& items, BandLayout& out);
    // Whether the band printed (its BeforePrint left it visible).
    bool PrintBand(Band& b, bool isDetail = false);
    void Place(BandLayout& L, double x0);
    // Each atom goes out once: its commands are moved to the page (those that fill the band height are copied per fragment).
    void EmitAtoms(BandLayout& L, bool* done, double from, double to, double x0, bool forced);
    void RecordDataRow(Band& b);
    using DataColumnKey = std::pair<int, int>; // left edge in half millimetres, place among objects at that edge
    struct DataColumn {
        DataColumnKey key;
        bool namedByDetail = false;
    };

    QString BreakValue(Group& g, Report& r);
    void EndGroup(Group& g, BodyState& st);
    void FinishCalc(Calc& c, bool reset);
    void LoadLookAhead(Calc& c);
    double MeasureGroup(Report& r, int level);
    double MeasureGroupStart(Report& r, int level);
    static bool HeadingFrom(Report& r, size_t level);

    Report& fRoot;
    const PageSink* fSink;
    Document fDoc;
    std::vector<DataColumn> fDataColumns; // of fDoc.dataHeader, by left edge
    Page fScratch;                        // the one page of a streamed or counting pass
    int fPages = 0;
    size_t fLastCommands = 0;
    bool fCounting = false;
    QSizeF fSheet;
    Page* fPage = nullptr;
    double fY = 0, fContentBottom = 0;
    bool fPageHasBody = false;
    bool fMeasuring = false;
    bool fInColumns = false;
    int fColumn = 0;
    double fColumnTop = 0, fColumnMaxY = 0, fColumnWidth = 0;
    std::map<const Calc*, std::vector<QVariant>> fFinals;
    std::map<const Calc*, int> fInstance;
    std::vector<Group*> fOpenGroups;      // root groups whose header printed, for reprinting
    std::vector<DataText*> fDataTexts;    // of the root's bands
    int fRecordsSinceEvents = 0;
};

void Engine::CheckCancel() {
    if (fRoot.processEvents && ++fRecordsSinceEvents >= 50) {
        fRecordsSinceEvents = 0;
        QCoreApplication::processEvents();
    }
    if (fRoot.fCancelled) throw rtl::EAbort(QStringLiteral("Report cancelled"));
}

Document Engine::Run() {
    fRoot.fCancelled = false;
    if (!fRoot.fFixedPrintDateTime) fRoot.fPrintDateTime = rtl::Now();
    if (fRoot.BeforePrint) fRoot.BeforePrint(fRoot);
    fRoot.fPageCount = -1;
    if (fRoot.twoPass) {
        fCounting = true;
        RunPass(1);
        fCounting = false;
        fRoot.fPageCount = fPages;
        fDoc = Document();
        fDataColumns.clear();
        RunPass(2);
    } else {
        RunPass(1);
    }
    fRoot.fPageCount = fPages;
    fDoc.title = fRoot.title;
    if (fRoot.AfterPrint) fRoot.AfterPrint(fRoot);
    return std::move(fDoc);
}

void Engine::RunPass(int pass) {
    fRoot.fPass = pass;
    fRoot.fPageNo = 0;
    fPages = 0;
    fLastCommands = 0;
    fSheet = fRoot.page.SheetSizeMm();
    fInstance.clear();
    if (pass == 1) fFinals.clear();
    fOpenGroups.clear();
    if (fRoot.OnStartPass) fRoot.OnStartPass(fRoot, pass);
    // Each page starts their repeat suppression afresh: found once a pass, not at every page.
    fDataTexts.clear();
    for (Band* b : fRoot.Bands())
        for (ReportObject* o : b->AllObjects())
            if (auto* dt = dynamic_cast<DataText*>(o)) fDataTexts.push_back(dt);
    RunBody(fRoot, true);
}

void Engine::StartPage(bool first) {
    CheckCancel();
    // A landscape switch made by a hook takes effect from the next page on.
    fSheet = fRoot.page.SheetSizeMm();
    if (fSink || fCounting) {
        fPage = &fScratch;
        fPage->commands.clear();          // keeps its room for the next page
    } else {
        // A page draws about as much as the one before: room for that at once.
        fPage = &fDoc.pages.emplace_back();
        fPage->commands.reserve(fLastCommands);
    }
    ++fPages;
    fPage->sizeMm = fSheet;
    ++fRoot.fPageNo;
    fY = fRoot.page.marginTopMm;
    fPageHasBody = false;
    fInColumns = false;
    fContentBottom = SheetBottom();
    Band& footer = fRoot.PageFooter();
    if (footer.visible && (!first || footer.printOnFirstPage)) fContentBottom -= footer.height;
    for (DataText* dt : fDataTexts) dt->hasLastPrinted = false;
    if (fRoot.OnStartPage) fRoot.OnStartPage(fRoot);
    if (first) {
        PrintBand(fRoot.Title());
        if (fRoot.Title().newPageAfter && fPageHasBody) { NewPage(); return; }
    }
    Band& header = fRoot.PageHeader();
    if (!first || header.printOnFirstPage) PrintBand(header);
    for (Group* g : fOpenGroups)
        if (g->reprintHeaderOnNewPage) PrintBand(g->Header());
    fPageHasBody = false;
}

void Engine::EndPage(bool last) {
    Band& footer = fRoot.PageFooter();
    const bool first = fRoot.fPageNo == 1;
    if (footer.visible && (!first || footer.printOnFirstPage) && (!last || footer.printOnLastPage)) {
        BandLayout L = Layout(footer);
        if (L.printed) {
            const double saveBottom = fContentBottom;
            fY = SheetBottom() - footer.height;
            fContentBottom = SheetBottom() + 1e6;   // the footer never breaks the page
            Place(L, fRoot.page.marginLeftMm);
            fContentBottom = saveBottom;
        }
    }
    if (fRoot.OnEndPage) fRoot.OnEndPage(fRoot);
    fLastCommands = fPage->commands.size();
    if (fSink && !fCounting) (*fSink)(*fPage);
}

void Engine::NewPage() {
    EndPage(false);
    StartPage(false);
}

BandLayout Engine::Layout(Band& b) {
    BandLayout L;
    L.band = &b;
    if (b.BeforePrint) b.BeforePrint(b);
    if (!b.visible) return L;
    L.printed = true;
    std::vector<Item> items;
    items.reserve(b.Objects().size());
    for (const auto& o : b.Objects()) LayoutObject(*o, items, L);
    const auto above = [](const Item& a, const Item& c) { return a.top < c.top; };
    if (!std::is_sorted(items.begin(), items.end(), above)) std::stable_sort(items.begin(), items.end(), above);
    // Objects move down only below one that grows.
    const bool grows = std::any_of(items.begin(), items.end(), [](const Item& it) { return it.grows; });
    std::vector<double> shift(grows ? items.size() : 0, 0.0);
    double bottom = b.height;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!grows) {
            bottom = std::max(bottom, items[i].top + items[i].height);
            continue;
        }
        if (items[i].obj->shiftWithStretch)
            for (size_t j = 0; j < i; ++j)
                if (items[j].grows && items[j].top + items[j].designHeight <= items[i].top + 1e-6)
                    shift[i] = std::max(shift[i], shift[j] + items[j].height - items[j].designHeight);
        bottom = std::max(bottom, items[i].top + shift[i] + items[i].height);
    }
    L.height = b.stretch ? bottom : b.height;
    L.atoms.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        const double dy = it.top + (grows ? shift[i] : 0.0);
        if (it.obj->stretchWithBand) {
            for (Atom& a : it.atoms) {
                a.fill = true;
                a.top = dy;
                a.height = std::max(0.0, L.height - dy);
                for (DrawCommand& c : a.cmds) c.rect = QRectF(c.rect.left(), dy, c.rect.width(), a.height);
                L.atoms.push_back(std::move(a));
            }
            continue;
        }
        for (Atom& a : it.atoms) {
            a.top += dy;
            for (DrawCommand& c : a.cmds) c.rect.translate(0, dy);
            L.atoms.push_back(std::move(a));
        }
    }
    for (auto& s : L.subs) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].obj == s.first) s.second = items[i].top + (grows ? shift[i] : 0.0);
    }
    return L;
}

double Engine::FixedHeight(const Band& b) {
    double bottom = b.height;
    for (const auto& p : b.Objects()) {
        const ReportObject& o = *p;
        if (o.OnPrint) return -1;
        switch (o.Kind()) {
        case ObjectKind::Label: case ObjectKind::DataText: case ObjectKind::SystemVariable:
        case ObjectKind::Calc: case ObjectKind::Variable: {
            const auto& t = static_cast<const TextObject&>(o);
            if (t.stretch || t.OnGetText) return -1;
            break;
        }
        case ObjectKind::Shape: case ObjectKind::Line: break;
        default: return -1;
        }
        if (b.stretch && o.visible) bottom = std::max(bottom, o.top + o.height);
    }
    return bottom;
}

bool Engine::HandlersKeepHeight(const Band& b) {
    if (b.stretch) return false;
    for (const auto& p : b.Objects()) {
        switch (p->Kind()) {
        case ObjectKind::Label: case ObjectKind::DataText: case ObjectKind::SystemVariable:
        case ObjectKind::Calc: case ObjectKind::Variable: case ObjectKind::Shape: case ObjectKind::Line: break;
        default: return false;
        }
    }
    return true;
}

bool Engine::RunHandlers(Band& b) {
    if (b.BeforePrint) b.BeforePrint(b);
    if (!b.visible) return false;
    for (const auto& p : b.Objects()) {
        ReportObject& o = *p;
        if (o.OnPrint) o.OnPrint(o);
        if (!o.visible || o.Kind() == ObjectKind::Shape || o.Kind() == ObjectKind::Line) continue;
        // The text's handler runs as on a printed page; the text itself sizes nothing here.
        if (const auto& t = static_cast<const TextObject&>(o); t.OnGetText) (void)t.Text();
    }
    return true;
}

void Engine::LayoutObject(ReportObject& o, std::vector<Item>& items, BandLayout& out) {
    if (o.OnPrint) o.OnPrint(o);
    if (!o.visible) return;
    Item it{&o, o.top, o.height, o.height, {}, false};
    const QRectF local(o.left, 0, o.width, o.height);
    switch (o.Kind()) {
    case ObjectKind::Label: case ObjectKind::DataText: case ObjectKind::SystemVariable:
    case ObjectKind::Calc: case ObjectKind::Variable: {
        auto& t = static_cast<TextObject&>(o);
        // A page that is only counted or measured needs the text where it sizes
        // the object; a handler of the text runs as on a printed page.
        const bool needText = Drawing() || t.autoSize || t.stretch || t.OnGetText;
        const QString text = needText ? t.Text() : QString();
        QRectF r = local;
        if (t.autoSize) {
            const double w = TextExtentMm(t.font, text);
            if (t.alignment & Qt::AlignRight) r.setLeft(r.right() - w);
            else if (t.alignment & Qt::AlignHCenter) r = QRectF(r.center().x() - w / 2, 0, w, r.height());
            else r.setWidth(w);
        }
        if (t.stretch && t.wordWrap) {
            // Measured as it is painted, on every device.
            it.height = std::max(o.height, TextHeightMm(t.font, MapSymbolText(t.font.family, text), r.width(), t.alignment));
            it.grows = true;
            r.setHeight(it.height);
        }
        std::vector<DrawCommand> cmds;
        if (!o.transparent && Drawing()) {
            cmds.reserve(2);   // the text follows its background
            cmds.push_back(BackCommand(o, r));
        }
        if (Drawing() || t.stretch) cmds.push_back(TextCommand(o, text, r, t.wordWrap));
        it.atoms.push_back(SingleAtom(r.height(), std::move(cmds)));
        if (o.Kind() == ObjectKind::DataText && static_cast<DataText&>(o).suppressRepeatedValues)
            it.atoms.back().suppressOwner = &static_cast<DataText&>(o);
        break;
    }
    case ObjectKind::Memo: case ObjectKind::DataMemo: {
        auto& t = static_cast<TextObject&>(o);
        const QStringList lines = WrapLines(t.font, t.Text(), o.width, t.wordWrap, t.alignment);
        const double lh = LineHeightMm(t.font);
        double y = 0;
        for (const QString& line : lines) {
            if (!t.stretch && y + lh > o.height + 1e-6) break;
            Atom a;
            a.top = y;
            a.height = lh;
            if (!line.isEmpty()) a.cmds.push_back(TextCommand(o, line, QRectF(o.left, y, o.width, lh), false));
            it.atoms.push_back(std::move(a));
            y += lh;
        }
        if (t.stretch) { it.height = std::max(o.height, y); it.grows = true; }
        if (!o.transparent) {
            Atom back = SingleAtom(it.height, {BackCommand(o, QRectF(o.left, 0, o.width, it.height))});
            it.atoms.insert(it.atoms.begin(), std::move(back));
        }
        break;
    }
    case ObjectKind::RichText: {
        auto& rt = static_cast<RichText&>(o);
        const QString html = rt.CurrentHtml();
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(MeasureDevice());
        doc.setDocumentMargin(0);
        SetRichTextHtml(doc, html, o.font);
        doc.setTextWidth(o.width / MmPerMeasurePx);
        auto* layout = doc.documentLayout();
        double docBottom = 0;
        for (QTextBlock blk = doc.begin(); blk.isValid(); blk = blk.next()) {
            const QRectF br = layout->blockBoundingRect(blk);
            QTextLayout* tl = blk.layout();
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                const double top = (br.top() + line.y()) * MmPerMeasurePx;
                const double h = line.height() * MmPerMeasurePx;
                if (!rt.stretch && top + h > o.height + 1e-6) break;
                Atom a;
                a.top = top;
                a.height = h;
                a.mergeKey = &o;
                DrawCommand c;
                c.kind = DrawKind::RichText;
                c.objectName = o.name;
                c.font = o.font;
                c.rect = QRectF(o.left, top, o.width, h);
                c.html = html;
                c.clipTopMm = top;
                c.text = blk.text().mid(line.textStart(), line.textLength());
                a.cmds.push_back(std::move(c));
                it.atoms.push_back(std::move(a));
                docBottom = std::max(docBottom, top + h);
            }
        }
        if (rt.stretch) { it.height = std::max(o.height, docBottom); it.grows = true; }
        break;
    }
    case ObjectKind::Image: {
        auto& im = static_cast<Image&>(o);
        if (!im.resourceName.isEmpty() && im.image.isNull()) im.LoadResource();
        if (im.image.isNull()) break;
        QSizeF size;
        if (im.stretch) {
            size = QSizeF(o.width, o.height);
            if (im.keepAspect) size = QSizeF(im.image.size()).scaled(size, Qt::KeepAspectRatio);
        } else {
            const double dpmX = im.image.dotsPerMeterX() > 0 ? im.image.dotsPerMeterX() : 3780;
            const double dpmY = im.image.dotsPerMeterY() > 0 ? im.image.dotsPerMeterY() : 3780;
            size = QSizeF(im.image.width() * 1000.0 / dpmX, im.image.height() * 1000.0 / dpmY);
        }
        auto place = [](ImageAlign a, double start, double avail, double len) {
            return a == ImageAlign::Near ? start : a == ImageAlign::Center ? start + (avail - len) / 2 : start + avail - len;
        };
        DrawCommand c;
        c.kind = DrawKind::Image;
        c.objectName = o.name;
        c.rect = QRectF(place(im.hAlign, o.left, o.width, size.width()), place(im.vAlign, 0, o.height, size.height()),
                        size.width(), size.height());
        c.image = im.image;
        c.hyperlink = im.hyperlink;
        it.atoms.push_back(SingleAtom(o.height, std::move(c)));
        break;
    }
    case ObjectKind::Shape: {
        auto& s = static_cast<Shape&>(o);
        if (!Drawing() || (!s.penVisible && !s.brushColor.isValid())) {
            it.atoms.push_back(SingleAtom(o.height, std::vector<DrawCommand>{}));   // nothing to see: its room only
            break;
        }
        DrawCommand c;
        c.objectName = o.name;
        c.kind = s.shape == ShapeKind::RoundRect ? DrawKind::RoundRect
               : (s.shape == ShapeKind::Ellipse || s.shape == ShapeKind::Circle) ? DrawKind::Ellipse : DrawKind::Rect;
        QRectF r = local;
        if (s.shape == ShapeKind::Square || s.shape == ShapeKind::Circle) {
            const double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        c.rect = r;
        c.brushColor = s.brushColor;
        c.penColor = s.penColor;
        c.penVisible = s.penVisible;
        c.penWidthMm = s.penWidthMm;
        c.cornerMm = s.cornerMm;
        it.atoms.push_back(SingleAtom(o.height, std::move(c)));
        break;
    }
    case ObjectKind::Line: {
        auto& l = static_cast<Line&>(o);
        DrawCommand c;
        c.kind = DrawKind::Line;
        c.objectName = o.name;
        c.penColor = l.penColor;
        c.penWidthMm = l.penWidthMm;
        switch (l.position) {
        case LinePosition::Top: c.rect = QRectF(o.left, 0, o.width, 0); break;
        case LinePosition::Bottom: c.rect = QRectF(o.left, o.height, o.width, 0); break;
        case LinePosition::Left: c.rect = QRectF(o.left, 0, 0, o.height); break;
        case LinePosition::Right: c.rect = QRectF(o.left + o.width, 0, 0, o.height); break;
        }
        it.atoms.push_back(SingleAtom(o.height, std::move(c)));
        break;
    }
    case ObjectKind::Region: {
        auto& rg = static_cast<Region&>(o);
        if (rg.brushColor.isValid() || rg.penVisible) {
            DrawCommand c;
            c.kind = DrawKind::Rect;
            c.objectName = o.name;
            c.rect = local;
            c.brushColor = rg.brushColor;
            c.penColor = rg.penColor;
            c.penVisible = rg.penVisible;
            c.penWidthMm = rg.penWidthMm;
            it.atoms.push_back(SingleAtom(o.height, std::move(c)));
        }
        items.push_back(std::move(it));
        for (const auto& child : rg.Children()) LayoutObject(*child, items, out);
        return;
    }
    case ObjectKind::CheckMark: {
        auto& cm = static_cast<CheckMark&>(o);
        const QString sym = cm.Symbol();
        if (sym.isEmpty()) break;
        DrawCommand c = TextCommand(o, sym, local, false);
        c.font.family = SymbolFallbackFamily();
        c.font.color = cm.color;
        c.alignment = Qt::AlignCenter;
        it.atoms.push_back(SingleAtom(o.height, std::move(c)));
        break;
    }
    case ObjectKind::TableGrid: {
        auto& g = static_cast<TableGrid&>(o);
        double y = 0;
        for (int r = 0; r < g.RowCount(); ++r) {
            Atom a;
            a.top = y;
            a.height = g.rowHeights[size_t(r)];
            double x = o.left;
            for (int c = 0; c < g.ColumnCount(); ++c) {
                TableCell cell = g.Cell(r, c);
                if (g.OnCell) g.OnCell(r, c, cell);
                const QRectF cr(x, y, g.columnWidths[size_t(c)], a.height);
                if (cell.brushColor.isValid()) {
                    DrawCommand b;
                    b.kind = DrawKind::Rect;
                    b.objectName = o.name;
                    b.rect = cr;
                    b.brushColor = cell.brushColor;
                    b.penVisible = false;
                    a.cmds.push_back(b);
                }
                if (!cell.text.isEmpty()) {
                    DrawCommand t;
                    t.kind = DrawKind::Text;
                    t.objectName = o.name;
                    t.rect = cr.adjusted(0.5, 0, -0.5, 0);
                    t.text = cell.text;
                    t.font = cell.font;
                    t.alignment = cell.alignment;
                    a.cmds.push_back(t);
                }
                auto border = [&](bool on, QPointF p1, QPointF p2) {
                    if (!on) return;
                    DrawCommand l;
                    l.kind = DrawKind::Line;
                    l.objectName = o.name;
                    l.rect = QRectF(p1, p2);
                    l.penColor = cell.borderColor;
                    l.penWidthMm = cell.borderWidthMm;
                    a.cmds.push_back(l);
                };
                border(cell.borderTop, cr.topLeft(), cr.topRight());
                border(cell.borderBottom, cr.bottomLeft(), cr.bottomRight());
                border(cell.borderLeft, cr.topLeft(), cr.bottomLeft());
                border(cell.borderRight, cr.topRight(), cr.bottomRight());
                x += g.columnWidths[size_t(c)];
            }
            y += a.height;
            it.atoms.push_back(std::move(a));
        }
        it.height = std::max(o.height, y);
        it.grows = true;
        break;
    }
    case ObjectKind::SubReport:
        out.subs.emplace_back(static_cast<SubReport*>(&o), o.top);
        it.height = 0;
        it.designHeight = 0;
        break;
    case ObjectKind::Chart: {
        if (!Drawing()) {
            it.atoms.push_back(SingleAtom(o.height, std::vector<DrawCommand>{}));   // breaks the page where the drawing would
            break;
        }
        DrawCommand c;
        c.kind = DrawKind::Picture;
        c.objectName = o.name;
        c.rect = local;
        c.svg = static_cast<Chart&>(o).Render();
        it.atoms.push_back(SingleAtom(o.height, std::move(c)));
        break;
    }
    }
    items.push_back(std::move(it));
}

void Engine::EmitAtoms(BandLayout& L, bool* done, double from, double to, double x0, bool forced) {
    const double dy = fY - from;
    const size_t firstCommand = fPage->commands.size();
    const Atom* mergeOpen = nullptr;
    DrawCommand* merged = nullptr;
    for (size_t i = 0; i < L.atoms.size(); ++i) {
        Atom& a = L.atoms[i];
        if (a.fill) {
            const double top = std::max(a.top, from), bottom = std::min(a.top + a.height, to);
            if (bottom <= top || !Drawing()) continue;
            for (DrawCommand c : a.cmds) {
                c.rect = QRectF(c.rect.left() + x0, top + dy, c.rect.width(), bottom - top);
                fPage->commands.push_back(std::move(c));
            }
            continue;
        }
        if (done[i]) continue;
        const bool fits = a.top + a.height <= to + 1e-6 || (forced && a.top < to);
        if (!fits) continue;
        done[i] = true;
        if (!Drawing()) continue;
        for (DrawCommand& src : a.cmds) {
            if (a.mergeKey && merged && mergeOpen && mergeOpen->mergeKey == a.mergeKey) {
                const QRectF r = src.rect.translated(x0, dy);
                merged->rect = merged->rect.united(r);
                merged->text += u'\n' + src.text;
                continue;
            }
            // Moved straight into the page: a command is large (an image among its members).
            fPage->commands.push_back(std::move(src));
            DrawCommand& c = fPage->commands.back();
            c.rect.translate(x0, dy);
            if (a.suppressOwner && c.kind == DrawKind::Text) {
                DataText* dt = a.suppressOwner;
                const bool repeat = dt->hasLastPrinted && dt->lastPrinted == c.text;
                dt->lastPrinted = c.text;
                dt->hasLastPrinted = true;
                if (repeat) c.text.clear();
            }
            if (a.mergeKey) { merged = &c; mergeOpen = &a; }
            else { merged = nullptr; mergeOpen = nullptr; }
        }
    }
    if (Drawing() && fRoot.OnBandPlaced && L.band) {
        // Only the detail band is laid out in columns.
        const double width = fInColumns && L.band->Kind() == BandKind::Detail ? fColumnWidth : fRoot.page.PrintableWidthMm();
        fRoot.OnBandPlaced({L.band, fPages - 1, QRectF(x0, fY, width, to - from), firstCommand, fPage->commands.size()});
    }
}

void Engine::Place(BandLayout& L, double x0) {
    // A band has a few atoms: their marks on the stack (Place runs again inside NewPage).
    QVarLengthArray<bool, 64> done(qsizetype(L.atoms.size()), false);
    double start = 0;
    const double freshSpace = fContentBottom - fRoot.page.marginTopMm;
    for (;;) {
        const double space = fContentBottom - fY;
        if (L.height - start <= space + 1e-6) {
            EmitAtoms(L, done.data(), start, L.height, x0, true);
            fY += L.height - start;
            break;
        }
        if (start == 0 && fPageHasBody && L.height <= freshSpace) {
            NewPage();
            continue;
        }
        double cut = start + space;
        for (size_t i = 0; i < L.atoms.size(); ++i) {
            const Atom& a = L.atoms[i];
            if (done[i] || a.fill) continue;
            if (a.top < cut - 1e-6 && a.top + a.height > cut + 1e-6 && a.top > start + 1e-6) cut = std::min(cut, a.top);
        }
        const bool forced = cut <= start + 1e-6;
        if (forced) cut = start + std::max(space, 1.0);
        EmitAtoms(L, done.data(), start, cut, x0, forced && !fPageHasBody);
        fPageHasBody = true;
        NewPage();
        start = cut;
    }
    fPageHasBody = true;
}

void Engine::RecordDataRow(Band& b) {
    if (!Drawing() || fSink || &b.GetReport() != &fRoot) return;
    const bool detail = b.Kind() == BandKind::Detail;
    std::vector<ReportObject*> objs;
    for (ReportObject* o : b.AllObjects())
        if ((o->Kind() == ObjectKind::DataText || o->Kind() == ObjectKind::Calc || o->Kind() == ObjectKind::Variable
             || (!detail && o->Kind() == ObjectKind::Label))
            && o->EffectivelyVisible())
            objs.push_back(o);
    std::stable_sort(objs.begin(), objs.end(), [](auto a, auto c) { return a->left < c->left; });
    // Cells go to the column of their left edge (to half a millimetre), so that a
    // total row lines up with the detail rows whatever prints first.
    QVariantList row(fDoc.dataHeader.size());
    std::map<int, int> seen; // left edge -> objects at it so far in this row
    for (ReportObject* o : objs) {
        QString name = o->name;
        QVariant value;
        if (auto* dt = dynamic_cast<DataText*>(o)) {
            if (!dt->fieldName.isEmpty()) name = dt->fieldName;
            value = dt->Value();
        } else if (auto* c = dynamic_cast<Calc*>(o)) {
            if (!c->fieldName.isEmpty()) name = c->fieldName;
            value = c->Value();
        } else if (auto* v = dynamic_cast<Variable*>(o)) {
            // A variable that prints through its text hook holds no value: its text is what the page shows.
            value = v->value.isValid() || !v->OnGetText ? v->value : QVariant(v->Text());
        } else {
            value = static_cast<TextObject*>(o)->Text();
        }
        const DataColumnKey key{qRound(o->left * 2), seen[qRound(o->left * 2)]++};
        auto at = std::lower_bound(fDataColumns.begin(), fDataColumns.end(), key,
                                   [](const DataColumn& c, const DataColumnKey& k) { return c.key < k; });
        const int index = int(at - fDataColumns.begin());
        if (at == fDataColumns.end() || at->key != key) {
            fDataColumns.insert(at, DataColumn{key, detail});
            fDoc.dataHeader.insert(index, name);
            for (QVariantList& r : fDoc.dataRows) r.insert(index, QVariant());
            row.insert(index, QVariant());
        } else if (detail && !at->namedByDetail) {
            // The detail's field names the column a total row opened.
            at->namedByDetail = true;
            fDoc.dataHeader[index] = name;
        }
        row[index] = value;
    }
    fDoc.dataRows.push_back(std::move(row));
}

bool Engine::PrintBand(Band& b, bool isDetail) {
    const bool columns = isDetail && b.columnCount > 1;
    if (!columns && fInColumns) {
        fY = std::max(fY, fColumnMaxY);
        fInColumns = false;
    }
    // Not drawn: a band whose height is known without a layout takes it where
    // it fits; laid out only where it may break over the page.
    if (!Drawing() && !columns) {
        const auto fits = [&](double h) { return fMeasuring || h <= fContentBottom - fY + 1e-6; };
        const auto take = [&](double h) {
            fY += h;
            if (fMeasuring) return;
            fPageHasBody = true;
            if (b.AfterPrint) b.AfterPrint(b);
        };
        // Nothing in it can grow or run a handler.
        if (const double h = b.BeforePrint ? -1 : FixedHeight(b); h >= 0 && fits(h)) {
            if (!b.visible) return false;
            take(h);
            return true;
        }
        // Its handlers cannot change its height: they run, then it takes it.
        if (HandlersKeepHeight(b) && fits(b.height)) {
            if (!RunHandlers(b)) return false;
            take(b.height);
            return true;
        }
    }
    BandLayout L = Layout(b);
    if (!L.printed) return false;
    if (fMeasuring) {
        fY += L.height;
        return true;
    }
    double x0 = fRoot.page.marginLeftMm;
    if (columns) {
        const double cw = b.columnWidthMm > 0 ? b.columnWidthMm
                        : (fRoot.page.PrintableWidthMm() - b.columnSpacingMm * (b.columnCount - 1)) / b.columnCount;
        if (!fInColumns) {
            fInColumns = true;
            fColumn = 0;
            fColumnTop = fColumnMaxY = fY;
        }
        if (fY + L.height > fContentBottom + 1e-6) {
            if (fColumn + 1 < b.columnCount) {
                ++fColumn;
                fY = fColumnTop;
            } else {
                NewPage();
                fInColumns = true;
                fColumn = 0;
                fColumnTop = fColumnMaxY = fY;
            }
        }
        x0 += fColumn * (cw + b.columnSpacingMm);
        fColumnWidth = cw;
    }
    // Pages are told apart by number: a streamed or counting pass reuses one page.
    const int startPage = fPages;
    const double startY = fY;
    Place(L, x0);
    if (columns) fColumnMaxY = std::max(fColumnMaxY, fY);
    if (isDetail || b.dataRow) RecordDataRow(b);
    // Sub-reports continue the page flow below the band's own objects.
    std::stable_sort(L.subs.begin(), L.subs.end(), [](auto& a, auto& c) { return a.second < c.second; });
    for (auto& [sub, top] : L.subs) {
        if (sub->newPage) NewPage();
        else if (fPages == startPage) fY = startY + top;
        const double bandEnd = startY + L.height;
        const int before = fPages;
        if (sub->OnStart) sub->OnStart(*sub);
        RunBody(sub->Child(), false);
        if (fPages == before && fPages == startPage) fY = std::max(fY, bandEnd);
    }
    if (b.AfterPrint) b.AfterPrint(b);
    return true;
}

QString Engine::BreakValue(Group& g, Report& r) {
    QString v;
    if (g.breakObject) v = g.breakObject->Text();
    else if (!g.breakField.isEmpty()) {
        Pipeline* p = g.pipeline ? g.pipeline : r.GetPipeline();
        if (p && !p->Eof()) v = FormatValue(g.fBreakRef.Value(*p, g.breakField), {});
    }
    if (g.OnGetBreakValue) g.OnGetBreakValue(g, v);
    return v;
}

void Engine::LoadLookAhead(Calc& c) {
    if (!c.lookAhead) return;
    const auto it = fFinals.find(&c);
    const int n = fInstance[&c];
    c.hasLookAheadValue = it != fFinals.end() && n < int(it->second.size());
    if (c.hasLookAheadValue) c.lookAheadValue = it->second[size_t(n)];
}

void Engine::FinishCalc(Calc& c, bool reset) {
    if (fRoot.fPass == 1) fFinals[&c].push_back(c.RunningValue());
    ++fInstance[&c];
    if (reset) c.Reset();
    LoadLookAhead(c);
}

void Engine::EndGroup(Group& g, BodyState& st) {
    for (Calc* c : st.calcs)
        if (c->resetGroup == &g) FinishCalc(*c, true);
    for (Variable* v : st.variables)
        if (v->resetGroup == &g) v->value = v->initialValue;
}

double Engine::MeasureGroup(Report& r, int level) {
    Pipeline* p = r.GetPipeline();
    const int bm = p->Bookmark();
    const bool saveMeasuring = fMeasuring;
    const double saveY = fY;
    fMeasuring = true;
    fY = 0;
    const auto& groups = r.Groups();
    std::vector<QString> keys;
    for (int i = 0; i <= level; ++i) keys.push_back(BreakValue(*groups[size_t(i)], r));
    for (size_t i = size_t(level); i < groups.size(); ++i) PrintBand(groups[i]->Header());
    while (!p->Eof()) {
        bool same = true;
        for (int i = 0; i <= level && same; ++i) same = BreakValue(*groups[size_t(i)], r) == keys[size_t(i)];
        if (!same) break;
        PrintBand(r.Detail(), true);
        p->Next();
    }
    for (size_t i = groups.size(); i-- > size_t(level);) PrintBand(groups[i]->Footer());
    const double h = fY;
    p->GotoBookmark(bm);
    fY = saveY;
    fMeasuring = saveMeasuring;
    return h;
}

// Whether a group starting at Level prints a heading: a header that is empty
// and stays so (no objects, no height, no handler to change it) shows nothing.
bool Engine::HeadingFrom(Report& r, size_t level) {
    const auto& groups = r.Groups();
    for (size_t i = level; i < groups.size(); ++i) {
        const Band& h = groups[i]->Header();
        if (h.height > 0 || !h.Objects().empty() || h.BeforePrint) return true;
    }
    return false;
}

double Engine::MeasureGroupStart(Report& r, int level) {
    Pipeline* p = r.GetPipeline();
    const int bm = p->Bookmark();
    const bool saveMeasuring = fMeasuring, saveInColumns = fInColumns;
    const double saveY = fY, saveColumnTop = fColumnTop, saveColumnMaxY = fColumnMaxY;
    const int saveColumn = fColumn;
    fMeasuring = true;
    fY = 0;
    const auto& groups = r.Groups();
    std::vector<QString> keys;
    for (const auto& g : groups) keys.push_back(BreakValue(*g, r));
    for (size_t i = size_t(level); i < groups.size(); ++i) PrintBand(groups[i]->Header());
    bool rowPrinted = false;
    while (!p->Eof() && !rowPrinted) {
        bool same = true;
        for (size_t i = 0; i < groups.size() && same; ++i) same = BreakValue(*groups[i], r) == keys[i];
        if (!same) break;
        rowPrinted = PrintBand(r.Detail(), true);
        p->Next();
    }
    // A group whose rows all stay hidden shows its totals in their place.
    if (!rowPrinted) PrintBand(groups.back()->Footer());
    const double h = fY;
    p->GotoBookmark(bm);
    fY = saveY;
    fMeasuring = saveMeasuring;
    fInColumns = saveInColumns;
    fColumn = saveColumn;
    fColumnTop = saveColumnTop;
    fColumnMaxY = saveColumnMaxY;
    return h;
}

void Engine::RunRecords(Report& r, BodyState& st) {
    Pipeline* p = r.GetPipeline();
    const auto& groups = r.Groups();
    const size_t n = groups.size();
    for (auto& g : groups) g->fOccurrence = 0;
    if (!p) {
        PrintBand(r.Detail(), true);
        return;
    }
    p->Open();
    p->First();
    bool first = true;
    int prevBm = 0;
    std::vector<QString> keys(n);
    while (!p->Eof()) {
        CheckCancel();
        int breakLevel = -1;
        for (size_t i = 0; i < n; ++i) {
            keys[i] = BreakValue(*groups[i], r);
            if (breakLevel < 0 && (first || keys[i] != groups[i]->fCurrent)) breakLevel = int(i);
        }
        if (breakLevel >= 0) {
            if (!first) {
                const int bm = p->Bookmark();
                p->GotoBookmark(prevBm);
                for (size_t i = n; i-- > size_t(breakLevel);) {
                    PrintBand(groups[i]->Footer());
                    EndGroup(*groups[i], st);
                    if (&r == &fRoot) std::erase(fOpenGroups, groups[i].get());
                }
                p->GotoBookmark(bm);
            }
            for (size_t i = size_t(breakLevel); i < n; ++i) {
                Group& g = *groups[i];
                g.fCurrent = keys[i];
                ++g.fOccurrence;
                for (ReportObject* o : r.Detail().AllObjects())
                    if (auto* dt = dynamic_cast<DataText*>(o)) dt->hasLastPrinted = false;
                if (g.newPage && fPageHasBody) NewPage();
                else if (g.keepTogether && fPageHasBody) {
                    const double h = MeasureGroup(r, int(i));
                    if (fY + h > fContentBottom && h <= fContentBottom - fRoot.page.marginTopMm) NewPage();
                }
                // A group heading never stays at a page's foot without a row of its group.
                if (fPageHasBody && HeadingFrom(r, i)) {
                    const double y = fInColumns ? std::max(fY, fColumnMaxY) : fY;
                    const double h = MeasureGroupStart(r, int(i));
                    if (y + h > fContentBottom + 1e-6 && h <= fContentBottom - fRoot.page.marginTopMm) NewPage();
                }
                PrintBand(g.Header());
                if (&r == &fRoot) fOpenGroups.push_back(&g);
            }
        }
        for (Calc* c : st.calcs) {
            Pipeline* cp = c->pipeline ? c->pipeline : p;
            c->Accumulate(c->calc == CalcKind::Count || c->fieldName.isEmpty() ? QVariant(1) : c->FieldValue(*cp));
        }
        for (Variable* v : st.variables)
            if (v->OnCalc) v->OnCalc(*v, v->value);
        PrintBand(r.Detail(), true);
        prevBm = p->Bookmark();
        p->Next();
        first = false;
    }
    if (!first) {
        const int bm = p->Bookmark();
        p->GotoBookmark(prevBm);
        for (size_t i = n; i-- > 0;) {
            PrintBand(groups[i]->Footer());
            EndGroup(*groups[i], st);
            if (&r == &fRoot) std::erase(fOpenGroups, groups[i].get());
        }
        p->GotoBookmark(bm);
    }
}

void Engine::RunBody(Report& r, bool isRoot) {
    BodyState st{&r, {}, {}};
    for (Band* b : r.Bands())
        for (ReportObject* o : b->AllObjects()) {
            if (auto* c = dynamic_cast<Calc*>(o)) { c->Reset(); LoadLookAhead(*c); st.calcs.push_back(c); }
            else if (auto* v = dynamic_cast<Variable*>(o)) { v->value = v->initialValue; st.variables.push_back(v); }
        }
    // The first page's bands see the first record, as every later page sees the
    // record it is drawn at (not where the counting pass left the data).
    if (Pipeline* p = r.GetPipeline()) {
        p->Open();
        p->First();
    }
    if (isRoot) StartPage(true);
    else PrintBand(r.Title());
    RunRecords(r, st);
    PrintBand(r.Summary());
    for (Calc* c : st.calcs)
        if (!c->resetGroup) FinishCalc(*c, false);   // keeps its value for callers after the run
    if (isRoot) {
        if (fInColumns) fY = std::max(fY, fColumnMaxY);
        EndPage(true);
    }
}

Document Report::Generate() { return Run(nullptr); }

Document Report::Generate(const PageSink& sink) { return Run(&sink); }

Document Report::Run(const PageSink* sink) {
    if (fParent) throw rtl::EInvalidOperation(QStringLiteral("A sub-report is generated by its parent report"));
    if (fEngine) throw rtl::EInvalidOperation(QStringLiteral("Report already printing"));
    Engine engine(*this, sink);
    fEngine = &engine;
    try {
        Document d = engine.Run();
        fEngine = nullptr;
        return d;
    } catch (...) {
        fEngine = nullptr;
        throw;
    }
}

} // namespace report
