#pragma once
// The base of every report: a window that is never shown, owning one banded
// report and the data interface that loads its rows. Print loads the data
// once, prepares the layout once, sends the report to its destination
// (screen, printer, file in one of five formats, e-mail, fax) and writes one
// audit entry per output.
//
//   class TrptThings : public TrptBasic {
//   public:
//       TrptBasicDef GetDefinition() const override { return {[] { return std::make_unique<TOrvoThings>(); }}; }
//       ...  // bands and objects on Report() in the constructor
//   };
//   auto* r = TfmBasic::Create<TrptThings>();
//   r->Destination = TOrvoReportDestination::rdFile;
//   r->fileFormat = TOrvoReportFileFormat::ffPDF;
//   r->Print();   // r->FileName names the PDF
#include "reporting/data/dm_Report.h"
#include "shell/base/fm_Basic.h"
#include "shell/preview/fm_CustomPreview.h"
#include "tasks_comms/fax/un_OrvoFax.h"
#include "tasks_comms/mail/un_MailMessage.h"
#include "tasks_comms/mail/un_SmtpClient.h"
#include "core/domain/un_OrvoID.h"
#include "core/functions/un_utils.h"
#include "core/types/un_Types.h"
#include "platform/report/report_PrinterSetup.h"
#include "platform/report/report_Report.h"
#include <QColor>
#include <QPointer>
#include <functional>
#include <memory>

class QIODevice;
class TrptBasic;

namespace report {
class PrinterDevice;
class DataSetPipeline;
} // namespace report

struct TrptBasicDef {
    TOrvoReportInterfaceClass DataModuleClass;
};

// What a report needs of the batcher that holds it.
// Installed by: the report batchers (set as a report's Batcher).
class IOrvoReportBatcher {
public:
    virtual ~IOrvoReportBatcher() = default;
    virtual void SetupReport(TrptBasic& Report) = 0;
    virtual bool HoldsReport(const TrptBasic& Report) const = 0;
    // Takes the report out of the batch (the batch releases the report form,
    // later: the call may come from the report's own preview as it closes).
    virtual void Remove(TrptBasic& Report) = 0;
    virtual bool IsScreenBatcher() const = 0;
    // The print job the batch's reports print into; null when none is open.
    virtual report::PrinterDevice* PrintJob() = 0;
    // The addresses the batch's one message goes to; empty when the batch sends none.
    virtual QStringList BatchRecipients() const { return {}; }
    // Keeps the audit of a report printed into the open job until the print
    // system takes that job (a refused job leaves no audit); false: none held.
    virtual bool HoldAudit(std::function<void()> Audit)
    {
        (void)Audit;
        return false;
    }
};

class TrptBasic : public TfmBasic, public IPreviewReportOwner {
    Q_OBJECT
public:
    explicit TrptBasic(QWidget* AOwner = nullptr);
    ~TrptBasic() override;
    // Pictures that reports name are the program's named pictures (or, failing
    // that, a picture file of that name): installed once, by the first report.
    static void UseNamedPictures();

    virtual TrptBasicDef GetDefinition() const = 0;

    // The one entry point of output.
    void Print();
    void RemoveFromBatcher() override;
    // The report's CSV text, two-byte (UTF-16LE) characters.
    void GetCSVTextStream(QIODevice& Stream) override;
    // Loads the data and renders through a named device ("PDF", "TextFile",
    // "XlsxData", "XlsxReport") into a free temporary file named after FileName.
    void printToPpReportDevice(const QString& DeviceName);
    // The engine's export-file dialog: the user names a file and picks its
    // kind (PDF, text file, spreadsheet data or report), and the report is
    // written there through that device; FileName then names the file. False
    // when the user cancels.
    bool ActivateExportDialog();
    // Shows, for a click on an object drawn in this report's preview, what
    // drew it (the report's own preview, not a PDF: DoPreviewAsPDF false).
    void SetupDebugDrawCommandClick(bool Enable);
    bool GetDebugDrawCommandClick() const { return FDebugDrawCommandClick; }
    // One colour on the brushes and pens of report objects and the background
    // of texts (never their font); "Cannot set color property of a <class>"
    // for an object that has none.
    static void SetColour(const QColor& Colour, const std::vector<report::ReportObject*>& Objects);
    // The PDF title: the caption of the title band's first label.
    QString PdfTitle();

    // ---- state
    virtual report::Report& GetReport() { return FReport; }
    report::Report& Report() { return GetReport(); }
    TOrvoReportInterface& DataInterface();
    TOrvoReportDestination Destination = TOrvoReportDestination::rdScreen;
    TOrvoReportFileFormat fileFormat = TOrvoReportFileFormat::ffTXT;
    QString FileName;
    bool Batch = false;
    IOrvoReportBatcher* GetBatcher() const { return FBatcher; }
    void SetBatcher(IOrvoReportBatcher* Value);
    bool GetSilentExceptions() const;
    void SetSilentExceptions(bool Value);
    bool IsLoaded = false;
    virtual QString GetReportTitle() const { return FReportTitle; }
    virtual void SetReportTitle(const QString& Value);
    virtual QString GetAuditDescription() const { return QStringLiteral("(None)"); }
    QString GetFooterNote() const;
    void SetFooterNote(const QString& Value);
    QChar TextQualifier = u'"';
    TMailMessage& Email() { return FEmail; }
    TSmtpClient& SMTPClient() { return FSMTPClient; }
    TOrvoFaxInfo& FaxInfo();
    TFaxObject FaxObject;
    IOrvoPersistentObjectPtr GetCompanyFrom();
    bool DoPreviewAsPDF = true;
    bool ModalPreview = false;
    std::function<void(TrptBasic&)> OnPrinterSetup;
    // The page count of the last two-pass run; -1 for a one-pass report.
    int GetPageCount() const;
    int ID = -1;
    int BillID = -1;
    // The report's own printer set-up (copied from the shared one).
    report::PrinterSetup& PrinterSetup() { return FPrinterSetup; }
    // Dots per inch of the PDF outputs.
    int PdfResolution = 600;
    // Printing to the printer goes through a PDF first ("Via PDF").
    bool DoPrintToPrinterViaPDF = false;

    // ---- hooks
    // The PDF viewer a previewed PDF opens in; TShellOpen::OpenURL when not set.
    // Installed by: none in the program; tests replace it.
    static inline std::function<bool(const QString& PdfFile)> OpenPdfHook;
    // Where a print to a printer goes instead of the printer (a PDF file name; empty: the printer).
    // Installed by: none in the program; tests replace it.
    static inline std::function<QString(const QString& PrinterName)> PrintToFileHook;
    // The send dialog of an e-mail or fax from the preview; false when the user cancels.
    // Installed by: the report framework's start-up (reporting/un_ReportingInit.cpp).
    static inline std::function<bool(TrptBasic& Report, TOrvoReportDestination Destination)> SendDialogHook;

    // ---- IPreviewReportOwner
    QString ReportTitle() const override { return GetReportTitle(); }
    QString GetFileName() const override { return FileName; }
    void SetFileName(const QString& Value) override { FileName = Value; }
    bool GetDoPrintToPrinterViaPDF() const override { return DoPrintToPrinterViaPDF; }
    void SetDoPrintToPrinterViaPDF(bool Value) override { DoPrintToPrinterViaPDF = Value; }
    bool AllowCSV() const override { return GetAllowCSV(); }
    bool IsCustomerReport() const override { return false; }
    void PrintTo(TReportDestination ADestination, TReportFileFormat AFormat, bool Simplex) override;
    void EmailReport() override;
    void FaxReport() override;

    // ---- overridable steps
    // Writes the audit of this output now.
    void AuditPrint();
    // The audit of this output with its values taken now; null: none.
    virtual std::function<void()> PrintAuditWriter();
    virtual QString GetTimeStamp();
    virtual void LoadData();
    virtual void PrepareReport();
    virtual void ApplyPrinterSetup();
    virtual void PrintToEmail();
    virtual void PrintToFax();
    virtual void PrintToPrinter();
    virtual void PrintToScreen();
    virtual void printToCSV();
    virtual void printToTXT();
    virtual void printToPDF();
    virtual void printToXLSData();
    virtual void printToXLSReport();
    virtual QString GetFileExtension() const;
    virtual void WriteCSVHeader(TLineFormatter&) {}
    virtual void WriteCSVLine(TLineFormatter&) {}
    virtual bool ShowTitleInFooter() const { return true; }
    virtual bool GetAllowCSV() const { return false; }
    virtual int BillReportType() const { return 0; }
    virtual int GetReportOptionID() const { return -1; }
    void PrintToFile();

    // The printer names the report may select (with the fax server's capture printer).
    QStringList PrinterNames() const;
    // Print() goes to a printer of the system, not to a batch's job or a file.
    bool PrintsToAPrinterOfItsOwn() const;

protected:
    void AfterConstruction() override;
    // The e-mail footer and subject suffix customer reports fill.
    QString FEmailFooter;
    QString FEmailSubjectSuffix;
    // The paper the layout was made for (the printer set-up may change it).
    QString SavedPaperName() const { return FSavedPaperName; }
    // Keeps the page number and footer note on the footer band's last line.
    void ppFooterBandBeforePrint(report::Band& Band);
    report::Label* lblReportFooterNote = nullptr;
    report::SystemVariable* ppSystemVariablePageNumber = nullptr;
    report::Shape* ppShapeDetailBackground = nullptr;
    // For a report that read its data before its bases' step (to learn its customer):
    // runs BasesLoad without reading the data a second time.
    void LoadBasesWithDataRead(const std::function<void()>& BasesLoad);

private:
    bool FDataInterfaceLoaded = false;
    void EnsureLoaded();
    // Renders the report into FDocument; false when the run was cancelled.
    bool Render();
    // Renders page by page into the sink (a PDF, printer or text device); false when cancelled.
    bool RenderTo(const report::PageSink& Sink);
    // The report as a PDF written while it renders; false (and no file) when cancelled.
    bool RenderPdf(const QString& AFileName, int* APages = nullptr);
    QString SmtpUrl();
    void WriteCSVLines(const std::function<void(const QString&)>& Line);
    void EnsureFileName();
    void PreviewAsPDF();
    void SelectPrinter(const QString& Name, const QString& Refusal);
    // Renders through a named device into Target; false (and no file) when cancelled.
    bool RenderToDevice(const QString& DeviceName, const QString& Target);
    void DrawCommandClick(const report::DrawCommand& Command);

    report::Report FReport;
    std::unique_ptr<TOrvoReportInterface> FDataInterface;
    std::unique_ptr<report::DataSetPipeline> FPipeline;
    IOrvoReportBatcher* FBatcher = nullptr;
    QString FReportTitle;
    TMailMessage FEmail;
    TSmtpClient FSMTPClient;
    std::unique_ptr<TOrvoFaxInfo> FFaxInfo;
    IOrvoPersistentObjectPtr FCompanyFrom;
    report::PrinterSetup FPrinterSetup;
    QString FSavedPaperName;
    // The open non-modal previews of this report; they go with it.
    std::vector<QPointer<TfmCustomPreview>> FPreviews;
    std::optional<QString> FSMTPUrl;
    report::Document FDocument;   // the pages of the output under way
    bool FReportCancel = false;
    bool FPrinting = false;
    bool FDebugDrawCommandClick = false;
};
