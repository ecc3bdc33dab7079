#pragma once
// Preview widget: shows the pages of a generated document.
#include "report_Page.h"
#include <QWidget>

class QScrollArea;

namespace report {

class Report;
class PageView;

enum class ZoomMode { Percent, WholePage, PageWidth };

class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

    void SetDocument(Document doc);
    const Document& GetDocument() const { return fDoc; }
    // Generates the report into the preview; the UI stays alive so that
    // CancelGenerating can stop it. Returns false when cancelled.
    bool Generate(Report& report);
    void CancelGenerating();
    bool IsGenerating() const { return fGenerating != nullptr; }

    int PageCount() const { return fDoc.PageCount(); }
    int CurrentPage() const { return fPage; }          // 1-based; 0 without pages
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int pageNo);                         // clamped to the document

    void Zoom100Percent();
    void ZoomWholePage();
    void ZoomPageWidth();
    void ZoomIn();                                     // +10, from the zoom rounded to tens
    void ZoomOut();                                    // -10, not below 20
    void SetZoomPercentage(int percent);               // at least 20
    ZoomMode GetZoomMode() const { return fMode; }
    int ZoomPercent() const;                           // the effective zoom

    // The current page as drawn (for tests and thumbnails).
    QImage RenderCurrentPage() const;
    // The topmost command drawn at a point (mm) of the current page; null where nothing is.
    const DrawCommand* CommandAt(QPointF pointMm) const;

Q_SIGNALS:
    void PageChanged(int pageNo);
    void ZoomChanged(int percent);
    // A left click on something drawn on the current page.
    void DrawCommandClicked(int pageNo, const report::DrawCommand& command);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void UpdateView();
    Document fDoc;
    int fPage = 0;
    ZoomMode fMode = ZoomMode::WholePage;
    int fPercent = 100;
    QScrollArea* fScroll;
    PageView* fView;
    Report* fGenerating = nullptr;
};

} // namespace report
