/*
 * Shows one page of a generated document in a scroll area, with paging, zooming and clicks on
 * drawn items. Page and zoom changes set the widget's state and then go through UpdateView, which
 * gives the child view a pointer to the current page and a scale in pixels per millimetre. The
 * child paints with that scale and uses it to turn clicks back into millimetres. The pointer
 * refers into the stored document, so replacing the document must be followed by UpdateView before
 * the next paint.
 */
#include "report_Preview.h"
#include "report_Paint.h"
#include "report_Report.h"
#include "platform/rtl/Exception.h"
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {

// Paints at the zoom: fonts are sized in points on the device, so the page is
// painted at the device's own millimetre and scaled, text with the rest.
void PaintScaled(QPainter& p, const Page& page, double pxPerMm, int dpi) {
    const double devicePxPerMm = dpi / 25.4;
    // At 96 dpi the device has about 3.78 pixels per millimetre; a requested 7.56 gives a scale of
    // 2, doubling text and shapes alike.
    p.scale(pxPerMm / devicePxPerMm, pxPerMm / devicePxPerMm);
    PaintPage(p, page, devicePxPerMm);
}

} // namespace

class PageView : public QWidget {
public:
    using QWidget::QWidget;
    const Page* page = nullptr;
    double pxPerMm = 1;
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!page) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        PaintScaled(p, *page, pxPerMm, logicalDpiX());
    }
    std::function<void(QPointF pointMm)> onClick;
    void mousePressEvent(QMouseEvent* e) override {
        // Pixels become page millimetres, independent of zoom: at 3.78 pixels per millimetre, a
        // click at x = 378 is 100 mm.
        if (e->button() == Qt::LeftButton && onClick) onClick(e->position() / pxPerMm);
        QWidget::mousePressEvent(e);
    }
};

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent), fScroll(new QScrollArea(this)), fView(new PageView) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(fScroll);
    fScroll->setAlignment(Qt::AlignCenter);
    fScroll->setBackgroundRole(QPalette::Dark);
    fScroll->setWidget(fView);
    fScroll->setWidgetResizable(false);
    fView->onClick = [this](QPointF pointMm) {
        if (const DrawCommand* c = CommandAt(pointMm)) Q_EMIT DrawCommandClicked(fPage, *c);
    };
}

const DrawCommand* PreviewWidget::CommandAt(QPointF pointMm) const {
    if (fPage <= 0) return nullptr;
    const std::vector<DrawCommand>& cmds = fDoc.pages[size_t(fPage - 1)].commands;
    // Later commands count as lying on top, so the search runs from the end and the first hit
    // wins.
    for (auto it = cmds.rbegin(); it != cmds.rend(); ++it) {
        QRectF r = it->rect.normalized();
        // Lines have no area: they take half a millimetre on each side.
        if (r.width() < 1e-6 || r.height() < 1e-6) r.adjust(-0.5, -0.5, 0.5, 0.5);
        if (r.contains(pointMm)) return &*it;
    }
    return nullptr;
}

PreviewWidget::~PreviewWidget() = default;

void PreviewWidget::SetDocument(Document doc) {
    fDoc = std::move(doc);
    // Zero marks an empty document; page numbers start at 1, hence the minus one at each access to
    // the pages.
    fPage = fDoc.PageCount() > 0 ? 1 : 0;
    UpdateView();
    Q_EMIT PageChanged(fPage);
}

bool PreviewWidget::Generate(Report& report) {
    // Events are processed during generation, so a click could start a second run from inside the
    // first; this refuses it.
    if (fGenerating) throw rtl::EInvalidOperation(QStringLiteral("Report already printing"));
    fGenerating = &report;
    const bool saveEvents = report.processEvents;
    report.processEvents = true;
    try {
        Document d = report.Generate();
        report.processEvents = saveEvents;
        // Cleared before SetDocument, so that slots reacting to its signals see generation as
        // finished.
        fGenerating = nullptr;
        SetDocument(std::move(d));
        return true;
    } catch (const rtl::EAbort&) {
        report.processEvents = saveEvents;
        fGenerating = nullptr;
        // Cancelling leaves the preview empty, whereas any other exception keeps the document
        // shown before.
        SetDocument(Document());
        return false;
    } catch (...) {
        report.processEvents = saveEvents;
        fGenerating = nullptr;
        throw;
    }
}

void PreviewWidget::CancelGenerating() {
    if (fGenerating) fGenerating->Cancel();
}

void PreviewWidget::FirstPage() { GotoPage(1); }
void PreviewWidget::PriorPage() { GotoPage(fPage - 1); }
void PreviewWidget::NextPage() { GotoPage(fPage + 1); }
void PreviewWidget::LastPage() { GotoPage(fDoc.PageCount()); }

void PreviewWidget::GotoPage(int pageNo) {
    if (fDoc.PageCount() == 0) return;
    const int p = std::clamp(pageNo, 1, fDoc.PageCount());
    // No repaint or signal when the page stays the same, as with NextPage on the last page.
    if (p == fPage) return;
    fPage = p;
    UpdateView();
    Q_EMIT PageChanged(fPage);
}

void PreviewWidget::Zoom100Percent() { fMode = ZoomMode::Percent; fPercent = 100; UpdateView(); }
void PreviewWidget::ZoomWholePage() { fMode = ZoomMode::WholePage; UpdateView(); }
void PreviewWidget::ZoomPageWidth() { fMode = ZoomMode::PageWidth; UpdateView(); }

static int RoundToTens(int percent) {
    return int(std::nearbyint(percent / 10.0)) * 10;   // halves to even under the default rounding mode
}

// From 87 percent the zoom rounds to 90 and goes to 100; ZoomOut from there gives 80.
void PreviewWidget::ZoomIn() { SetZoomPercentage(RoundToTens(ZoomPercent()) + 10); }
void PreviewWidget::ZoomOut() { SetZoomPercentage(RoundToTens(ZoomPercent()) - 10); }

void PreviewWidget::SetZoomPercentage(int percent) {
    fMode = ZoomMode::Percent;
    fPercent = std::max(20, percent);
    UpdateView();
}

int PreviewWidget::ZoomPercent() const {
    if (fMode == ZoomMode::Percent) return fPercent;
    const QSizeF sheet = fPage > 0 ? fDoc.pages[size_t(fPage - 1)].sizeMm : QSizeF(210, 297);
    const double screenPxPerMm = logicalDpiX() / 25.4;
    // Leaves 8 pixels of the viewport free in each direction, so a fitted page does not fill it to
    // the edge.
    const QSize avail = fScroll->viewport()->size() - QSize(8, 8);
    double k = avail.width() / sheet.width();
    if (fMode == ZoomMode::WholePage) k = std::min(k, avail.height() / sheet.height());
    // For page width at 96 dpi, a viewport 802 pixels wide leaves 794; over 210 mm that is 3.78
    // pixels per millimetre, or 100 percent.
    return std::max(1, int(std::lround(k / screenPxPerMm * 100)));
}

void PreviewWidget::UpdateView() {
    const double k = logicalDpiX() / 25.4 * ZoomPercent() / 100.0;
    fView->page = fPage > 0 ? &fDoc.pages[size_t(fPage - 1)] : nullptr;
    fView->pxPerMm = k;
    const QSizeF sheet = fView->page ? fView->page->sizeMm : QSizeF(210, 297);
    fView->resize(int(sheet.width() * k), int(sheet.height() * k));
    fView->update();
    Q_EMIT ZoomChanged(ZoomPercent());
}

void PreviewWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only the fitted modes depend on the viewport size; a fixed percentage stays as it is.
    if (fMode != ZoomMode::Percent) UpdateView();
}

QImage PreviewWidget::RenderCurrentPage() const {
    QImage img(fView->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is filled even when there is no page to paint.
    img.fill(Qt::white);
    if (fView->page) {
        QPainter p(&img);
        // Uses the image's own resolution, not the screen's, because point-sized fonts are
        // resolved against the device being painted.
        PaintScaled(p, *fView->page, fView->pxPerMm, img.logicalDpiX());
    }
    return img;
}

} // namespace report
