/*
 * Implements the base preview window: a dialog around one report viewer, shown maximised in the
 * main window's MDI area unless the preview is modal. A document arrives either through
 * AttachReport followed by GenerateReport, or ready-made through ShowDocument; once it is in the
 * viewer, AfterGenerate runs the two hooks. Print and save commands go to the report owner when
 * there is one, and otherwise work on the viewer's document. The save commands share dlgSave, so
 * its set-up and chosen name carry over unless a command restores them. The functions at the end
 * keep the factory that decides which preview class is created.
 */
#include "fm_CustomPreview.h"
#include "shell/base/un_SecureAction.h"
#include "platform/report/report_Devices.h"
#include "platform/report/report_Preview.h"
#include "platform/report/report_Report.h"
#include "platform/report/report_Xlsx.h"
#include "platform/ui/ui_Boundary.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Restores the save dialog's set-up when it leaves scope, also on failure.
class SaveDialogRestorer {
public:
    // Copies the whole set-up, chosen file name included, so a command must use dlgSave.FileName
    // before this object leaves scope.
    explicit SaveDialogRestorer(TPreviewSaveDialog& d) : FDialog(d), FSaved(d) {}
    ~SaveDialogRestorer() { FDialog = FSaved; }
    SaveDialogRestorer(const SaveDialogRestorer&) = delete;
    SaveDialogRestorer& operator=(const SaveDialogRestorer&) = delete;

private:
    TPreviewSaveDialog& FDialog;
    TPreviewSaveDialog FSaved;
};

// Holds a flag true for one scope, also when the work throws. It ends by writing false, not the
// earlier value, so two of them must not nest on the same flag.
class GeneratingFlag {
public:
    explicit GeneratingFlag(bool& f) : FFlag(f) { FFlag = true; }
    ~GeneratingFlag() { FFlag = false; }
    GeneratingFlag(const GeneratingFlag&) = delete;
    GeneratingFlag& operator=(const GeneratingFlag&) = delete;

private:
    bool& FFlag;
};

// The slot is a local static, built on first use, so a unit may register its class during start-up
// whatever the order of static initialisation.
TPreviewFormClass& PreviewFormClassSlot()
{
    static TPreviewFormClass slot;
    return slot;
}

} // namespace

TfmCustomPreview::TfmCustomPreview(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmCustomPreview"));
    // Descendants put their bars into the top layout.
    FTopLayout = new QVBoxLayout;
    FTopLayout->setContentsMargins(0, 0, 0, 0);
    FTopLayout->setSpacing(0);
    using namespace ui::layout;
    // Fills pnlViewer and vwViewer; the other methods use vwViewer without a null check, so this
    // has to run in the constructor.
    Column{FTopLayout,
           Panel{&pnlViewer, "pnlViewer",
                 Widget{&vwViewer, "vwViewer"}.Setup([](report::PreviewWidget& Viewer) { Viewer.ZoomPageWidth(); })}
               .Margins(0)
               .Grow(1)}
        .Margins(0)
        .Spacing(0)
        .AttachTo(this);
    dlgSave.InitialDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

TfmCustomPreview::~TfmCustomPreview() = default;

const report::Document& TfmCustomPreview::Document() const
{
    return vwViewer->GetDocument();
}

// Applies the permissions anew to the secure actions found at any depth below this window. Without
// an action list they stay as they are.
void TfmCustomPreview::CheckViewPerms()
{
    TSecureActionList* list = TSecureAction::GetSecureActionList();
    if (!list) return;
    for (TSecureAction* a : findChildren<TSecureAction*>())
        list->ApplyPermission(*a);
}

// Only stores the report and empties the viewer; GenerateReport does the work later, so the report
// must still exist then. FModalPreview is set before ShowAsMDIChild, which reads it.
void TfmCustomPreview::AttachReport(report::Report* AReport, IPreviewReportOwner* AOwner, bool AModalPreview)
{
    FReport = AReport;
    FReportOwner = AOwner;
    FModalPreview = AModalPreview;
    vwViewer->SetDocument(report::Document());
    ShowAsMDIChild();
}

// Returns false when no report is attached or the viewer did not finish; the hooks are then
// skipped.
bool TfmCustomPreview::GenerateReport()
{
    if (!FReport) return false;
    ViewerBusy(true);
    bool done = false;
    try {
        done = vwViewer->Generate(*FReport);
    } catch (...) {
        // Pairs the busy call above on failure as well; otherwise the window would stay busy after
        // an exception.
        ViewerBusy(false);
        throw;
    }
    // Lifted before AfterGenerate, so the hooks run on a window that is no longer busy.
    ViewerBusy(false);
    if (!done) return false;
    AfterGenerate();
    return true;
}

void TfmCustomPreview::ShowDocument(report::Document ADocument, IPreviewReportOwner* AOwner, bool AModalPreview)
{
    // Dropping the report makes a later GenerateReport return false instead of replacing this
    // document.
    FReport = nullptr;
    FReportOwner = AOwner;
    FModalPreview = AModalPreview;
    ShowAsMDIChild();
    vwViewer->SetDocument(std::move(ADocument));
    AfterGenerate();
}

void TfmCustomPreview::AfterGenerate()
{
    if (FOnAfterGenerate1) FOnAfterGenerate1();
    if (FOnAfterGenerate2) FOnAfterGenerate2();
}

void TfmCustomPreview::ShowAsMDIChild()
{
    QWidget* main = GetMainForm();
    if (!main || FModalPreview) return;
    auto* mw = qobject_cast<QMainWindow*>(main);
    auto* area = mw ? qobject_cast<QMdiArea*>(mw->centralWidget()) : nullptr;
    // The central widget is tried first, then any MDI area deeper in the main window. With
    // neither, the preview is not embedded.
    if (!area) area = main->findChild<QMdiArea*>();
    if (!area) return;
    // Already embedded, as when a second document is opened in the same window: wrapping it again
    // would add another frame.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() == this) return;
    // Painting is held back until the child is maximised, so its small initial size does not flash
    // up.
    main->setUpdatesEnabled(false);
    setSizeGripEnabled(true);
    QMdiSubWindow* sub = area->addSubWindow(this);
    // addSubWindow sets this attribute, and the preview is the frame's child: left on, closing
    // would delete the preview along with the frame.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // The child window's frame goes with the preview it holds.
    ui::Connect(this, &QObject::destroyed, sub, &QObject::deleteLater);
    sub->showMaximized();
    main->setUpdatesEnabled(true);
}

void TfmCustomPreview::FirstPage() { vwViewer->FirstPage(); }
void TfmCustomPreview::PriorPage() { vwViewer->PriorPage(); }
void TfmCustomPreview::NextPage() { vwViewer->NextPage(); }
void TfmCustomPreview::LastPage() { vwViewer->LastPage(); }
void TfmCustomPreview::GotoPage(int APageNo) { vwViewer->GotoPage(APageNo); }
void TfmCustomPreview::Zoom100Percent() { vwViewer->Zoom100Percent(); }
void TfmCustomPreview::ZoomWholePage() { vwViewer->ZoomWholePage(); }
void TfmCustomPreview::ZoomPageWidth() { vwViewer->ZoomPageWidth(); }
void TfmCustomPreview::ZoomIn() { vwViewer->ZoomIn(); }
void TfmCustomPreview::ZoomOut() { vwViewer->ZoomOut(); }
void TfmCustomPreview::SetZoomPercentage(int APercent) { vwViewer->SetZoomPercentage(APercent); }

void TfmCustomPreview::LoadReport()
{
    ui::ShowMessage(QStringLiteral("not implemented: ") + QStringLiteral("load"), this);
}

bool TfmCustomPreview::ExecuteOpenDialog()
{
    const QString name = ui::GetOpenFileName(this, QStringLiteral("Open Archived Report"), dlgSave.InitialDir,
                                             ui::QtFileFilter(QStringLiteral(
                                                 "Archived Reports (*.RAF)|*.RAF|All Files (*.*)|*.*")));
    if (name.isEmpty()) return false;
    // The file is loaded before ShowDocument starts, so a load that throws leaves the current
    // document in place. The null owner makes later print and save commands work on the loaded
    // document.
    ShowDocument(report::Document::LoadFromFile(name), nullptr, FModalPreview);
    return true;
}

bool TfmCustomPreview::ExecuteSaveDialog()
{
    // A relative name is joined to the start folder: "Sales.txt" with "/home/docs" opens at
    // "/home/docs/Sales.txt". An absolute name is kept, and an empty one opens the folder itself.
    QString start = dlgSave.FileName;
    if (!start.isEmpty() && QFileInfo(start).isRelative() && !dlgSave.InitialDir.isEmpty())
        start = dlgSave.InitialDir + QLatin1Char('/') + start;
    else if (start.isEmpty())
        start = dlgSave.InitialDir;
    QString name = ui::GetSaveFileName(this, dlgSave.Title, start, ui::QtFileFilter(dlgSave.Filter));
    if (name.isEmpty()) return false;
    // Only a name without any suffix gets the default one: with "txt", "report" becomes
    // "report.txt", while "report.v2" stays.
    if (QFileInfo(name).suffix().isEmpty() && !dlgSave.DefaultExt.isEmpty())
        name += QLatin1Char('.') + dlgSave.DefaultExt;
    dlgSave.FileName = name;
    return true;
}

void TfmCustomPreview::PrintReport()
{
    GeneratingFlag g(FGenerating);
    // A single page has no reverse side, so it overrides the Duplex setting.
    const bool simplex = Document().PageCount() == 1;
    if (FReportOwner) {
        FReportOwner->PrintTo(TReportDestination::rdPrinter, TReportFileFormat::ffDefault, simplex);
        return;
    }
    report::PrinterDevice dev;
    dev.SetPrinterName(PrinterName);
    dev.SetDuplex(simplex ? QPrinter::DuplexNone : Duplex);
    // The dialog edits the device's own printer, so the choices made there apply to this job;
    // PrinterName and Duplex keep their values.
    QPrintDialog dlg(&dev.Printer(), this);
    if (ui::ShowModal(dlg) != ui::ModalResult::mrOk) return;
    dev.PrintDocument(Document());
    dev.EndJob();
}

void TfmCustomPreview::EmailReport()
{
    GeneratingFlag g(FGenerating);
    if (FReportOwner) FReportOwner->EmailReport();
}

void TfmCustomPreview::FaxReport()
{
    GeneratingFlag g(FGenerating);
    if (FReportOwner) FReportOwner->FaxReport();
}

void TfmCustomPreview::SaveAsText()
{
    // SaveToArchive uses dlgSave as it stands, so the text filter and extension must not outlast
    // this command.
    SaveDialogRestorer keep(dlgSave);
    dlgSave.DefaultExt = QStringLiteral("txt");
    if (FReportOwner) dlgSave.FileName = FReportOwner->GetFileName();
    dlgSave.Filter = QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*");
    if (!ExecuteSaveDialog()) return;
    if (FReportOwner) {
        // PrintTo takes no path, so the owner has to be given the name first.
        FReportOwner->SetFileName(dlgSave.FileName);
        FReportOwner->PrintTo(TReportDestination::rdFile, TReportFileFormat::ffDefault, false);
    } else {
        report::ExportTextFile(Document(), dlgSave.FileName);
    }
}

void TfmCustomPreview::SaveAsExcelReport()
{
    SaveDialogRestorer keep(dlgSave);
    dlgSave.DefaultExt = QStringLiteral("xlsx");
    const QString current = FReportOwner ? FReportOwner->GetFileName() : Document().title;
    // Drops the folder and swaps the last suffix: "out/Sales.v2.txt" is proposed as
    // "Sales.v2.xlsx" in the start folder.
    dlgSave.FileName = current.isEmpty() ? QString() : QFileInfo(current).completeBaseName() + QStringLiteral(".xlsx");
    dlgSave.Filter = QStringLiteral("Excell files (*.xlsx)|*.xlsx");
    if (!ExecuteSaveDialog()) return;
    if (FReportOwner) {
        FReportOwner->SetFileName(dlgSave.FileName);
        FReportOwner->PrintTo(TReportDestination::rdFile, TReportFileFormat::ffXSLReport, false);
    } else {
        report::ExportXlsxReport(Document(), dlgSave.FileName);
    }
}

// Changes dlgSave without restoring it, so the accepted name is proposed again next time.
void TfmCustomPreview::SaveToArchive()
{
    if (!ExecuteSaveDialog()) return;
    if (FReportOwner) {
        FReportOwner->SetFileName(dlgSave.FileName);
        FReportOwner->PrintTo(TReportDestination::rdArchive, TReportFileFormat::ffDefault, false);
    } else
        Document().SaveToFile(dlgSave.FileName);
}

// Works on a temporary printer and copies the choice back only on OK. PrintReport uses it as its
// starting point when there is no owner.
void TfmCustomPreview::PrinterSetup()
{
    QPrinter printer;
    if (!PrinterName.isEmpty()) printer.setPrinterName(PrinterName);
    printer.setDuplex(Duplex);
    QPrintDialog dlg(&printer, this);
    if (ui::ShowModal(dlg) != ui::ModalResult::mrOk) return;
    PrinterName = printer.printerName();
    Duplex = printer.duplex();
}

void TfmCustomPreview::CancelReport()
{
    if (vwViewer->IsGenerating()) vwViewer->CancelGenerating();
}

QString TfmCustomPreview::GetDefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

void TfmCustomPreview::keyPressEvent(QKeyEvent* e)
{
    // Tests only the Ctrl bit, so Ctrl+Shift+End also goes to the last page. Handled keys return
    // at once; the rest keep QDialog's handling.
    if (e->modifiers() & Qt::ControlModifier) {
        switch (e->key()) {
        case Qt::Key_PageUp: PriorPage(); return;
        case Qt::Key_PageDown: NextPage(); return;
        case Qt::Key_End: LastPage(); return;
        case Qt::Key_Home: FirstPage(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}

bool TfmCustomPreview::event(QEvent* e)
{
    // Key and close events are dispatched from here, so their handlers run inside the guard too.
    return ui::GuardedEvent(e, [&] { return QDialog::event(e); });
}

// Refuses to close while the viewer is generating, since GenerateReport is still using it. The
// owner is told last, after the window work, because the preview's life is tied to the report
// form.
void TfmCustomPreview::closeEvent(QCloseEvent* e)
{
    if (vwViewer->IsGenerating()) {
        e->ignore();
        return;
    }
    e->accept();
    if (FModalPreview) return;
    // The window active before the preview comes back as the preview was
    // shown (maximised): left to the area, no window would be active and
    // the others would stay restored to their small size.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        QMdiArea* area = sub->mdiArea();
        // If another window is already active, the activation is left alone.
        if (area && area->activeSubWindow() == sub) {
            const QList<QMdiSubWindow*> byUse = area->subWindowList(QMdiArea::ActivationHistoryOrder);
            // The history lists the latest activated window last, so the search runs backwards:
            // with A, B, preview it picks B, or A when B is hidden.
            for (qsizetype i = byUse.size() - 1; i >= 0; --i)
                if (byUse[i] != sub && byUse[i]->isVisible()) {
                    area->setActiveSubWindow(byUse[i]);
                    break;
                }
        }
    }
    // A non-modal preview lives as long as its report form.
    if (FReportOwner) FReportOwner->RemoveFromBatcher();
}

// There is one slot, so a later registration replaces the earlier one.
void RegisterPreviewFormClass(TPreviewFormClass AClass)
{
    PreviewFormClassSlot() = std::move(AClass);
}

void UnRegisterPreviewFormClass()
{
    PreviewFormClassSlot() = nullptr;
}

bool PreviewFormClassRegistered()
{
    return bool(PreviewFormClassSlot());
}

// Falls back to the plain base window when nothing is registered. That window has no parent, so it
// belongs to the caller until it is embedded.
TfmCustomPreview* CreatePreviewForm()
{
    if (PreviewFormClassSlot()) return PreviewFormClassSlot()();
    return new TfmCustomPreview();
}
