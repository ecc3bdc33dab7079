#pragma once
// The preview window base of the report framework: the viewer, paging, zoom
// and the outputs that go through the report form owning the previewed
// report (so that they are audited like any other output). The shell's
// report preview derives from it; the report forms implement
// IPreviewReportOwner.
#include "platform/report/report_Page.h"
#include <QDialog>
#include <QPrinter>
#include <QString>
#include <functional>

class QIODevice;
class QVBoxLayout;
class QWidget;

namespace report {
class PreviewWidget;
class Report;
} // namespace report

enum class TReportDestination { rdScreen, rdPrinter, rdFile, rdEmail, rdFax, rdArchive };
enum class TReportFileFormat { ffDefault, ffText, ffPDF, ffXSLReport, ffXSLData, ffCSV };

// What the preview needs of the report form that owns the previewed report.
class IPreviewReportOwner {
public:
    virtual ~IPreviewReportOwner() = default;
    virtual QString ReportTitle() const = 0;
    virtual QString GetFileName() const = 0;
    virtual void SetFileName(const QString& Value) = 0;
    virtual bool GetDoPrintToPrinterViaPDF() const = 0;
    virtual void SetDoPrintToPrinterViaPDF(bool Value) = 0;
    virtual bool AllowCSV() const = 0;
    // Header line and one line per record, each ended by CR LF.
    virtual void GetCSVTextStream(QIODevice& Stream) = 0;
    // Customer documents are sent through their own routes.
    virtual bool IsCustomerReport() const = 0;
    // Sets the destination (and file format) and prints; a printer run may
    // be told to print simplex.
    virtual void PrintTo(TReportDestination Destination, TReportFileFormat Format, bool Simplex) = 0;
    // The send dialogs belong to the report form's transports.
    virtual void EmailReport() = 0;
    virtual void FaxReport() = 0;
    // Releases the report form (and with it a non-modal preview).
    virtual void RemoveFromBatcher() = 0;
};

// The save dialog's set-up; saved and restored around each special use.
struct TPreviewSaveDialog {
    QString Title = QStringLiteral("Save Report");
    QString DefaultExt = QStringLiteral("RAF");
    QString Filter = QStringLiteral("Archived Reports (*.RAF)|*.raf|All Files (*.*)|*.*");
    QString FileName;
    QString InitialDir;
    bool operator==(const TPreviewSaveDialog&) const = default;
};

class TfmCustomPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfmCustomPreview(QWidget* AOwner = nullptr);
    ~TfmCustomPreview() override;

    // The previewer's report-attach step. The owner is the report form when
    // the report belongs to one (may be null); the report is not owned.
    void AttachReport(report::Report* AReport, IPreviewReportOwner* AOwner = nullptr, bool AModalPreview = false);
    // Generates the attached report into the viewer and raises the two
    // after-generation events. False when cancelled.
    bool GenerateReport();
    // Shows an already generated document (a saved report file, a batch).
    void ShowDocument(report::Document ADocument, IPreviewReportOwner* AOwner = nullptr, bool AModalPreview = false);

    report::Report* GetReport() const { return FReport; }
    IPreviewReportOwner* GetReportOwner() const { return FReportOwner; }
    bool GetModalPreview() const { return FModalPreview; }
    report::PreviewWidget* Viewer() const { return vwViewer; }
    const report::Document& Document() const;
    bool IsGenerating() const { return FGenerating; }

    virtual void ShowAsMDIChild();
    virtual void FaxReport();
    virtual void FirstPage();
    virtual void GotoPage(int APageNo);
    virtual void LastPage();
    virtual void LoadReport();
    virtual void EmailReport();
    virtual QWidget* GetMainForm() const { return nullptr; }
    virtual void NextPage();
    virtual bool ExecuteOpenDialog();
    virtual void PrintReport();
    virtual void SaveAsText();
    virtual void PrinterSetup();
    virtual void PriorPage();
    virtual void SaveToArchive();
    virtual void CancelReport();
    virtual void Zoom100Percent();
    virtual void ZoomWholePage();
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual void ZoomPageWidth();
    virtual void SetZoomPercentage(int APercent);
    virtual void Init() {}

    void SaveAsExcelReport();
    static QString GetDefaultPrinterName();

    // The preview's own printer set-up (printer name, duplex).
    QString PrinterName;
    QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;

    TPreviewSaveDialog dlgSave;
    // Runs the save dialog; the chosen name (with the default extension when
    // it has none) becomes dlgSave.FileName. False on cancel.
    bool ExecuteSaveDialog();

    std::function<void()> FOnAfterGenerate1;
    std::function<void()> FOnAfterGenerate2;

protected:
    // Runs the preview's own event handlers inside ui::GuardedEvent.
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The area above the viewer where descendants put their bars.
    QVBoxLayout* TopLayout() const { return FTopLayout; }
    QWidget* pnlViewer = nullptr;
    report::PreviewWidget* vwViewer = nullptr;
    report::Report* FReport = nullptr;
    IPreviewReportOwner* FReportOwner = nullptr;
    bool FModalPreview = false;
    bool FGenerating = false;   // an e-mail, fax or print started here runs
    // Applies the user's permissions to the window's secure actions.
    void CheckViewPerms();
    // Called when the viewer starts and ends generating.
    virtual void ViewerBusy(bool) {}

private:
    void AfterGenerate();
    QVBoxLayout* FTopLayout = nullptr;
};

// The form class the report engine opens for its screen previews.
using TPreviewFormClass = std::function<TfmCustomPreview*()>;
void RegisterPreviewFormClass(TPreviewFormClass AClass);
void UnRegisterPreviewFormClass();
bool PreviewFormClassRegistered();
// A new preview of the registered class (the base without registration).
TfmCustomPreview* CreatePreviewForm();
