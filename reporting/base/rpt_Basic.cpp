/*
 * Takes a report from its data to a preview, printer, file, fax or e-mail. Print() is the hub: it
 * loads and prepares once through EnsureLoaded, then Destination picks the route; PrintTo sets
 * destination and format for a single run. Fax goes through PrintToPrinter and e-mail through
 * PrintToFile. Pages are either streamed to a sink (RenderTo) or kept whole in FDocument (Render);
 * both answer false and set FReportCancel when a run is cancelled. The audit entry follows the
 * output, unless a batch holds it back.
 */
#include "rpt_Basic.h"
#include <utility>
#include "reporting/text/un_ReportText.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/domain/un_AuditEntries.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Interfaces.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_Paths.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"
#include "parties/persons/un_CustContact.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/users/un_Users.h"
#include "tasks_comms/mail/un_MailText.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Printers.h"
#include "platform/report/report_Devices.h"
#include "platform/report/report_Preview.h"
#include "platform/report/report_Xlsx.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QPointer>
#include <QScopeGuard>

namespace {

// The file name with its last extension replaced (Ext with its dot).
QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    const QFileInfo info(FileName);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;
    // The folder is cut from the original string, so a dot in a folder name is left alone:
    // "/tmp/a.b/Report.txt" with ".pdf" gives "/tmp/a.b/Report.pdf". A name without a dot just
    // gets Ext appended.
    const QString folder = FileName.left(FileName.size() - name.size());
    return folder + base + Ext;
}

const QString FooterFont = QStringLiteral("Helvetica LT Std");

} // namespace

void TrptBasic::UseNamedPictures()
{
    // The static's initialiser runs once per process, so constructing further reports does not
    // install the resolver again.
    static const bool installed = [] {
        report::SetImageResolver([](const QString& Name) {
            static QHash<QString, QImage> cache;   // one shared image per name: devices draw it once
            if (auto it = cache.constFind(Name); it != cache.constEnd())
                return *it;
            QImage img;
            try {
                ResourceHelper::LoadGraphicFromResource(img, Name);
            } catch (const EResNotFound&) {
                // A name that is no resource may still be the path of a picture file; if it is
                // neither, the image stays null.
                if (QFileInfo(Name).isFile())
                    img.load(Name);
            }
            // Only a picture that was found is kept. A missing one is looked up again next time,
            // so a file that appears later is still picked up.
            if (!img.isNull())
                cache.insert(Name, img);
            return img;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {

// The engine's file devices as the export dialog offers them: the first is the default.
struct TExportKind {
    // Filter is both the text shown in the dialog and the key by which the chosen kind is found
    // again. Device must be a name RenderToDevice accepts, or the export throws. Ext is added only
    // to a file name typed without a suffix.
    const char* Filter;
    const char* Device;
    const char* Ext;
};
constexpr TExportKind ExportKinds[] = {{"PDF Files (*.pdf)", "PDF", ".pdf"},
                                       {"Text Files (*.txt)", "TextFile", ".txt"},
                                       {"Excel Data Files (*.xlsx)", "XlsxData", ".xlsx"},
                                       {"Excel Report Files (*.xlsx)", "XlsxReport", ".xlsx"}};

} // namespace

TrptBasic::TrptBasic(QWidget* AOwner) : TfmBasic(AOwner)
{
    UseNamedPictures();
    setObjectName(QStringLiteral("rptBasic"));
    // The base layout every report starts from.
    FReport.name = QStringLiteral("FReport");
    // The total in "Page 10 of 12" is known only after a full pass. GetPageCount also depends on
    // this and answers -1 for a single-pass report.
    FReport.twoPass = true;
    FReport.page.documentName = QStringLiteral("Report");
    FReport.Title().height = 0;
    FReport.PageHeader().height = 0;
    FReport.Summary().height = 0;
    report::Band& detail = FReport.Detail();
    detail.height = 12.435;
    ppShapeDetailBackground = &detail.Add<report::Shape>(QStringLiteral("ppShapeDetailBackground"));
    ppShapeDetailBackground->SetBounds(0, 0, 184.6, 12.435);
    ppShapeDetailBackground->brushColor = QColor();
    ppShapeDetailBackground->penColor = Qt::white;
    ppShapeDetailBackground->penVisible = false;
    ppShapeDetailBackground->stretchWithBand = true;
    report::Band& footer = FReport.PageFooter();
    footer.height = 2.91;
    const report::FontSpec font{FooterFont, 7, true};
    ppSystemVariablePageNumber = &footer.Add<report::SystemVariable>(QStringLiteral("ppSystemVariablePageNumber"));
    ppSystemVariablePageNumber->variable = report::SystemVariableKind::PageSetDesc;
    // The box ends at 170.572 + 12.785 = 183.357, inside the detail shape's width of 184.6. The
    // footer note ends at 166.952, which leaves 3.62 between the two before the number grows to
    // the left.
    ppSystemVariablePageNumber->SetBounds(170.572, 0, 12.785, 2.91);
    ppSystemVariablePageNumber->alignment = Qt::AlignRight | Qt::AlignBottom;
    // "Page 10 of 12" is wider than the box: it grows to the left.
    ppSystemVariablePageNumber->autoSize = true;
    ppSystemVariablePageNumber->font = font;
    lblReportFooterNote = &footer.Add<report::Label>(QStringLiteral("lblReportFooterNote"));
    lblReportFooterNote->SetBounds(0, 0, 166.952, 2.91);
    lblReportFooterNote->font = font;
    // On the page number's line: the band is lower than the font's line, and a text set from the top loses its descenders.
    lblReportFooterNote->alignment = Qt::AlignLeft | Qt::AlignBottom;
    footer.BeforePrint = [this](report::Band& b) { ppFooterBandBeforePrint(b); };

    // The message leaves from the current user.
    try {
        // With a full name the sender reads "name <address>", without one it is the bare address.
        // With no user or no address FEmail.From stays as it was. An error here is only logged, so
        // that a report which is never mailed can still be built.
        if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser())) {
            const QString addr = user->GetEmailAddress().trimmed();
            if (!addr.isEmpty())
                FEmail.From = user->GetFullName().trimmed().isEmpty() ? addr : user->GetFullName().trimmed() + QStringLiteral(" <") + addr + QLatin1Char('>');
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "report sender:" << EOrvoException::ExceptionMessage(e);
    }
    FSavedPaperName = FReport.page.paperName;
}

TrptBasic::~TrptBasic()
{
    // An open preview shows this report: it goes first.
    for (const QPointer<TfmCustomPreview>& preview : FPreviews)
        delete preview.data();
    // The helpers are released before the batcher is told. Previews the user has closed are null
    // in the list above, and deleting null does nothing.
    FDataInterface.reset();
    FFaxInfo.reset();
    FaxObject.reset();
    try {
        // An exception leaving a destructor would end the program, so whatever the batcher throws
        // is swallowed here.
        RemoveFromBatcher();
    } catch (...) {
    }
}

void TrptBasic::AfterConstruction()
{
    TfmBasic::AfterConstruction();
    // Creating the data interface waits until construction is over: while TrptBasic's constructor
    // runs, the object is not yet the derived report, and a derived GetDefinition could not be
    // reached. A report that names no data interface therefore fails here and not at its first
    // print.
    DataInterface();
}

TOrvoReportInterface& TrptBasic::DataInterface()
{
    // Created on first use and owned by the report from then on; later calls return the same
    // object, so settings made on it before loading are still there when LoadData runs.
    if (!FDataInterface) {
        const TrptBasicDef def = GetDefinition();
        if (!def.DataModuleClass)
            throw EOrvoException(QStringLiteral("%1 names no report data interface").arg(OrvoClassName(typeid(*this))));
        FDataInterface = def.DataModuleClass();
    }
    return *FDataInterface;
}

void TrptBasic::SetBatcher(IOrvoReportBatcher* Value)
{
    // The pointer is stored first, so the report is already attached while SetupReport works on
    // it. Null only detaches and calls nothing on the previous batcher.
    FBatcher = Value;
    if (FBatcher)
        FBatcher->SetupReport(*this);
}

bool TrptBasic::GetSilentExceptions() const
{
    // Reading the flag may have to create the data interface first, which is why const is cast
    // away.
    return const_cast<TrptBasic*>(this)->DataInterface().GetSilentExceptions();
}
void TrptBasic::SetSilentExceptions(bool Value) { DataInterface().SetSilentExceptions(Value); }

void TrptBasic::SetReportTitle(const QString& Value)
{
    FReportTitle = Value;
    // When the title is shown in the footer it replaces a note set earlier through SetFooterNote;
    // a note set after the title stays.
    if (ShowTitleInFooter())
        SetFooterNote(Value);
}

QString TrptBasic::GetFooterNote() const { return lblReportFooterNote->caption; }
void TrptBasic::SetFooterNote(const QString& Value) { lblReportFooterNote->caption = Value; }

TOrvoFaxInfo& TrptBasic::FaxInfo()
{
    if (!FFaxInfo)
        FFaxInfo = std::make_unique<TOrvoFaxInfo>();
    return *FFaxInfo;
}

IOrvoPersistentObjectPtr TrptBasic::GetCompanyFrom()
{
    if (!FCompanyFrom) {
        // The report gets a company object of its own, filled from the current user's company, and
        // keeps it for later calls. Without a current company it is left as the factory made it.
        auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
        if (auto current = std::dynamic_pointer_cast<IOrvoCompany>(OrvoGlobals().GetCurrentUserCompany()))
            company->Copy_(*current);
        FCompanyFrom = company;
    }
    return FCompanyFrom;
}

int TrptBasic::GetPageCount() const { return FReport.twoPass ? FReport.PageCount() : -1; }

QString TrptBasic::PdfTitle()
{
    // The first label in the title band wins, even with an empty caption; the report title serves
    // only when the band has no label. Captions may be filled during generation, so callers ask
    // for this once pages exist.
    for (report::ReportObject* o : GetReport().Title().AllObjects())
        if (auto* l = dynamic_cast<report::Label*>(o))
            return l->caption;
    return GetReportTitle();
}

// ---- Print

void TrptBasic::EnsureLoaded()
{
    // Loading and preparing run once per report object.
    if (!IsLoaded) {
        LoadData();
        PrepareReport();
    }
}

void TrptBasic::Print()
{
    // The pages live only while they are written.
    const auto release = qScopeGuard([this] { FDocument = report::Document(); });
    // Without a printer a print says so before it reads or renders anything.
    if (PrintsToAPrinterOfItsOwn())
        report::RequirePrinter();
    // Loading comes before the switch because the output routes rely on rows, pipeline and printer
    // set-up being ready. It does nothing if the report was loaded earlier, for instance by
    // PrintTo.
    EnsureLoaded();
    switch (Destination) {
    case TOrvoReportDestination::rdEmail: PrintToEmail(); break;
    case TOrvoReportDestination::rdFax: PrintToFax(); break;
    case TOrvoReportDestination::rdScreen: PrintToScreen(); break;
    case TOrvoReportDestination::rdFile: PrintToFile(); break;
    // rdPrinter lands here, as does a value without a case of its own.
    default: PrintToPrinter(); break;
    }
    // Pages in a batch's job are printed only once the print system takes the job.
    const bool inBatchJob = Batch && FBatcher && !FBatcher->IsScreenBatcher() && FBatcher->PrintJob() &&
                            Destination == TOrvoReportDestination::rdPrinter;
    // HoldAudit is asked only for pages in a batch's job. If the batch declines by answering
    // false, or there is no such job, the entry is written at once.
    if (!inBatchJob || !FBatcher->HoldAudit(PrintAuditWriter()))
        AuditPrint();
}

void TrptBasic::LoadBasesWithDataRead(const std::function<void()>& BasesLoad)
{
    // Tells LoadData that the rows have already been read, so a base class's load can do the rest
    // of its work without a second read. LoadData clears the flag when it uses it; it is cleared
    // here too, on success and on failure, so that a BasesLoad which never reaches LoadData cannot
    // make a later load skip its data.
    FDataInterfaceLoaded = true;
    try {
        BasesLoad();
    } catch (...) {
        FDataInterfaceLoaded = false;
        throw;
    }
    FDataInterfaceLoaded = false;
}

void TrptBasic::LoadData()
{
    // Reads and clears the flag in one step, so a skipped read counts for this call only.
    if (!std::exchange(FDataInterfaceLoaded, false)) {
        // A report reads its rows in order: past this much a large result waits in a temporary file.
        const db::RowStore::SpillScope spill(std::size_t(8) << 20);
        // The spill limit of 8 << 20 = 8,388,608 holds for this call only: the scope object ends
        // with the block.
        DataInterface().Load();
    }
    report::Report& r = GetReport();
    // A pipeline the report has already set is kept. Otherwise one is built over the view dataset;
    // FPipeline owns it while the report holds just the raw pointer, so it must live as long as
    // the report uses it.
    if (!r.GetPipeline() && DataInterface().ViewDataset()) {
        FPipeline = std::make_unique<report::DataSetPipeline>(*DataInterface().ViewDataset(), QStringLiteral("plView"));
        r.SetPipeline(FPipeline.get());
    }
    IsLoaded = true;
}

void TrptBasic::PrepareReport()
{
    // Reports leave the program without links.
    for (report::Band* b : GetReport().Bands())
        for (report::ReportObject* o : b->AllObjects())
            if (auto* img = dynamic_cast<report::Image*>(o))
                img->hyperlink.clear();
    ApplyPrinterSetup();
}

void TrptBasic::ApplyPrinterSetup()
{
    const report::PrinterSetup& shared = report::SharedPrinterSetup();
    // The shared set-up is copied first and OnPrinterSetup runs last, so what the hook changes is
    // not overwritten. Calling this again discards changes made to FPrinterSetup in between.
    FPrinterSetup = shared;
    GetReport().page.printerName = shared.PrinterName;
    GetReport().page.copies = shared.Copies;
    GetReport().page.duplex = shared.Duplex;
    if (OnPrinterSetup)
        OnPrinterSetup(*this);
}

std::function<void()> TrptBasic::PrintAuditWriter()
{
    // Destination, title and description are copied into the function and the report itself is not
    // captured. A batch can thus run it later, when the report has changed or is gone, and still
    // record what held at the time of the call. A failing audit is only logged, since the output
    // has been made by then.
    return [destination = Destination, title = GetReportTitle(), description = GetAuditDescription()] {
        try {
            TOrvoAuditEntries audit;
            audit.AuditReportDone(destination, title, description);
        } catch (const std::exception& e) {
            qWarning().noquote() << "report audit:" << EOrvoException::ExceptionMessage(e);
        }
    };
}

void TrptBasic::AuditPrint()
{
    if (const std::function<void()> write = PrintAuditWriter())
        write();
}

// The largest unit comes first, so file names that differ only in this stamp sort by time.
QString TrptBasic::GetTimeStamp() { return rtl::FormatDateTime(QStringLiteral("yyyymmddhhnnss"), TOrvoDefaults::ServerDateTime()); }

bool TrptBasic::Render()
{
    FReportCancel = false;
    try {
        // Keeps all pages in memory, for output that needs the complete document: the Excel
        // exports and the archive. Only EAbort counts as a cancel; other exceptions pass to the
        // caller. Whoever calls this must see to it that FDocument is emptied afterwards.
        FDocument = GetReport().Generate();
    } catch (const rtl::EAbort&) {
        FReportCancel = true;
        return false;
    }
    FDocument.title = PdfTitle();
    return true;
}

bool TrptBasic::RenderTo(const report::PageSink& Sink)
{
    FReportCancel = false;
    try {
        // Pages go to Sink as they are made and FDocument is not touched, so a long report need
        // not be held in memory. When this answers false, Sink may already have received some
        // pages, and the caller has to discard or close what it wrote.
        GetReport().Generate(Sink);
    } catch (const rtl::EAbort&) {
        FReportCancel = true;
        return false;
    }
    return true;
}

bool TrptBasic::RenderPdf(const QString& AFileName, int* APages)
{
    // The file is written page by page. A cancelled run returns before Finish and leaves APages
    // unchanged; removing the unfinished file is up to the caller.
    report::PdfSettings s;
    s.creator = QStringLiteral("O.R.V.O");
    s.resolution = PdfResolution;
    s.author = QStringLiteral("O.R.V.O class( %1 )").arg(OrvoClassName(typeid(*this)));
    report::PdfPageWriter pdf(AFileName, s);
    // The title band's caption is final once the first page is out.
    if (!RenderTo([&](const report::Page& Page) {
            if (pdf.PageCount() == 0)
                pdf.Settings().title = PdfTitle();
            pdf.Add(Page);
        }))
        return false;
    // A report without pages never entered the sink, so its title is still to be set before the
    // file is finished.
    if (pdf.PageCount() == 0)
        pdf.Settings().title = PdfTitle();
    pdf.Finish();
    if (APages)
        *APages = pdf.PageCount();
    return true;
}

void TrptBasic::EnsureFileName()
{
    // Output files are named after the report in the user's temporary folder.
    if (FileName.isEmpty()) {
        // Only the title is cleaned of characters a file name may not hold; the folder must keep
        // its separators. "Sales" as PDF gives "Sales_", the time stamp and ".pdf" in the
        // temporary folder. A name that is already set is left alone.
        const QString title = GetReportTitle().isEmpty() ? QStringLiteral("Report") : GetReportTitle();
        FileName = TOrvoPaths::UserTempFolder() + QLatin1Char('/') + fn::FixFilenameIllegalChars(title) + QLatin1Char('_') +
                   GetTimeStamp() + GetFileExtension();
    }
}

// ---- files

QString TrptBasic::GetFileExtension() const
{
    switch (fileFormat) {
    case TOrvoReportFileFormat::ffTXT: return QStringLiteral(".txt");
    case TOrvoReportFileFormat::ffPDF: return QStringLiteral(".pdf");
    case TOrvoReportFileFormat::ffCSV: return QStringLiteral(".csv");
    case TOrvoReportFileFormat::ffXSLData:
    case TOrvoReportFileFormat::ffXSLReport: return QStringLiteral(".xlsx");
    }
    return {};
}

void TrptBasic::PrintToFile()
{
    // A PDF is named in printToPDF, which passes its name through GetTmpFileName; the other
    // formats need FileName settled before they start.
    if (fileFormat != TOrvoReportFileFormat::ffPDF)
        EnsureFileName();
    switch (fileFormat) {
    case TOrvoReportFileFormat::ffTXT: printToTXT(); return;
    case TOrvoReportFileFormat::ffPDF: printToPDF(); return;
    case TOrvoReportFileFormat::ffCSV: printToCSV(); return;
    case TOrvoReportFileFormat::ffXSLData: printToXLSData(); return;
    case TOrvoReportFileFormat::ffXSLReport: printToXLSReport(); return;
    }
    // Reached only when fileFormat holds a value outside the cases above, since they all return.
    throw EOrvoException(QStringLiteral("TrptBasic.PrintToFile: Unknown TOrvoReportFileFormat."));
}

void TrptBasic::printToPDF()
{
    // FileName takes over the name that was really used, because PrintToEmail attaches and later
    // deletes the file by it.
    FileName = fn::GetTmpFileName(ChangeFileExt(FileName.isEmpty() ? GetReportTitle() : FileName, QStringLiteral(".pdf")));
    if (!RenderPdf(FileName))
        QFile::remove(FileName);
}

void TrptBasic::PreviewAsPDF()
{
    // The name stays local: unlike printToPDF, showing a report leaves FileName as the caller set
    // it.
    const QString pdf = fn::GetTmpFileName(ChangeFileExt(FileName.isEmpty() ? GetReportTitle() : FileName, QStringLiteral(".pdf")));
    if (!RenderPdf(pdf)) {
        QFile::remove(pdf);
        return;
    }
    if (OpenPdfHook)
        OpenPdfHook(pdf);
    else
        TShellOpen::OpenURL(pdf);
    // The report leaves its batch only after the PDF was handed over for viewing; a cancelled
    // rendering returns earlier and stays in the batch.
    RemoveFromBatcher();
}

void TrptBasic::printToXLSData()
{
    // PrintToFile has settled the name already, and then this changes nothing; it matters when the
    // method is called directly. A cancelled rendering writes no workbook.
    EnsureFileName();
    if (Render())
        report::ExportXlsxData(FDocument, FileName);
}

void TrptBasic::printToXLSReport()
{
    EnsureFileName();
    if (Render())
        report::ExportXlsxReport(FDocument, FileName);
}

void TrptBasic::printToTXT() { throw EOrvoException(QStringLiteral("Print to text not implemented!")); }

void TrptBasic::WriteCSVLines(const std::function<void(const QString&)>& Line)
{
    if (!GetAllowCSV())
        throw EOrvoException(QStringLiteral("CSV format not implemented for this report"));
    // The export moves the dataset's cursor, which a running generation reads from as well, so the
    // two must not overlap. FPrinting also stops a second CSV export begun from within the first;
    // the guard below clears it on every way out.
    if (FPrinting || GetReport().Generating())
        throw EOrvoException(QStringLiteral("Report already printing"));
    FPrinting = true;
    const auto done = qScopeGuard([this] { FPrinting = false; });
    TLineFormatter formatter;
    WriteCSVHeader(formatter);
    Line(formatter.GetCSVLine() + QStringLiteral("\r\n"));
    db::DataSet* ds = DataInterface().ViewDataset();
    // Closing and opening again runs the dataset anew, so the export starts at the first row
    // wherever an earlier print left the cursor. With no rows only the header line is written.
    ds->Close();
    ds->Open();
    ds->First();
    while (!ds->Eof()) {
        WriteCSVLine(formatter);
        Line(formatter.GetCSVLine() + QStringLiteral("\r\n"));
        ds->Next();
    }
}

void TrptBasic::printToCSV()
{
    EnsureFileName();
    // Checked before the file is opened: opening truncates, and a report that has no CSV must not
    // empty an existing file.
    if (!GetAllowCSV())
        throw EOrvoException(QStringLiteral("CSV format not implemented for this report"));
    QFile f(FileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, f.errorString()));
    WriteCSVLines([&](const QString& l) {
        // Lengths are compared in converted bytes, not characters. A short write, as on a full
        // disk, is raised as an error instead of leaving a file that looks complete.
        const QByteArray b = AnsiBytes(l);
        if (f.write(b) != b.size())
            throw rtl::EStreamError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, f.errorString()));
    });
}

void TrptBasic::GetCSVTextStream(QIODevice& Stream)
{
    // A report without CSV skips the load, so the refusal from WriteCSVLines comes without reading
    // any data.
    if (GetAllowCSV())
        EnsureLoaded();
    WriteCSVLines([&](const QString& l) {
        QByteArray b;
        b.reserve(l.size() * 2);
        for (QChar c : l) {
            // Text goes out as UTF-16 with the low byte first and no byte order mark: "A" (0x0041)
            // becomes 41 00 and the euro sign (0x20AC) becomes AC 20. A character outside the
            // basic plane is two QChars and so takes four bytes.
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        }
        Stream.write(b);
    });
}

void TrptBasic::printToPpReportDevice(const QString& DeviceName)
{
    const auto release = qScopeGuard([this] { FDocument = report::Document(); });
    EnsureLoaded();
    // The device name itself serves as the extension: title "Sales" on device "XlsxData" asks for
    // "Sales.XlsxData".
    const QString target = fn::GetTmpFileName(ChangeFileExt(FileName.isEmpty() ? GetReportTitle() : FileName,
                                                             QLatin1Char('.') + DeviceName));
    FileName = target;
    try {
        RenderToDevice(DeviceName, target);
    } catch (...) {
        // Cleans up after an exception; a cancelled run is cleaned up by RenderToDevice itself.
        QFile::remove(target);
        throw;
    }
}

bool TrptBasic::RenderToDevice(const QString& DeviceName, const QString& Target)
{
    const auto is = [&](const char* Name) { return DeviceName.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; };
    // Unknown names are refused before anything is rendered or written. Upper and lower case are
    // not told apart, and the branches below can rely on one of these four names.
    if (!is("PDF") && !is("TextFile") && !is("XlsxData") && !is("XlsxReport"))
        throw EOrvoException(QStringLiteral("Unknown report device \"%1\"").arg(DeviceName));
    bool done = false;
    if (is("PDF"))
        done = RenderPdf(Target);
    else if (is("TextFile")) {
        report::TextPageWriter text(Target);
        done = RenderTo([&](const report::Page& Page) { text.Add(Page); });
        if (done)
            text.Finish();
    } else if ((done = Render())) {
        // Only the two Excel devices are left at this point. They work on the complete document,
        // while PDF and text are written page by page.
        if (is("XlsxData"))
            report::ExportXlsxData(FDocument, Target);
        else
            report::ExportXlsxReport(FDocument, Target);
    }
    if (!done)
        QFile::remove(Target);
    return done;
}

bool TrptBasic::ActivateExportDialog()
{
    const auto release = qScopeGuard([this] { FDocument = report::Document(); });
    // No data is said before a file is asked for.
    EnsureLoaded();
    QStringList filters;
    // The filters are added in the order of ExportKinds, so a position in this list is also an
    // index into that table.
    for (const TExportKind& k : ExportKinds)
        filters << QString::fromLatin1(k.Filter);
    QString selected = filters.first();
    const QString title = GetReportTitle().isEmpty() ? QStringLiteral("Report") : GetReportTitle();
    const QString proposed = FileName.isEmpty()
                                 ? TOrvoPaths::UserTempFolder() + QLatin1Char('/') + fn::FixFilenameIllegalChars(title) + QStringLiteral(".pdf")
                                 : FileName;
    QString target = ui::GetSaveFileName(this, QStringLiteral("Export to File"), proposed, filters.join(QStringLiteral(";;")), &selected);
    if (target.isEmpty())
        return false;
    // "Text Files (*.txt)" is found at 1 and picks the TextFile entry. If the dialog returns a
    // filter that is not in the list, indexOf gives -1, which max turns into 0, the PDF entry.
    const TExportKind& kind = ExportKinds[std::max<qsizetype>(0, filters.indexOf(selected))];
    if (QFileInfo(target).suffix().isEmpty())
        target += QString::fromLatin1(kind.Ext);
    // FileName changes only after a successful export. Closing the dialog and cancelling the
    // rendering both answer false and keep the earlier name.
    if (!RenderToDevice(QString::fromLatin1(kind.Device), target))
        return false;
    FileName = target;
    // Audited as any file the report writes.
    const TOrvoReportDestination destination = std::exchange(Destination, TOrvoReportDestination::rdFile);
    const auto restore = qScopeGuard([&] { Destination = destination; });
    AuditPrint();
    return true;
}

// ---- screen and printer

void TrptBasic::PrintToScreen()
{
    if (DoPreviewAsPDF) {
        PreviewAsPDF();
        return;
    }
    QPointer<TfmCustomPreview> preview = CreatePreviewForm();
    ui::Connect(preview->Viewer(), &report::PreviewWidget::DrawCommandClicked, this,
                [this](int, const report::DrawCommand& Command) { DrawCommandClick(Command); });
    if (ModalPreview) {
        preview->AttachReport(&GetReport(), this, ModalPreview);
        // The modal preview is owned here and is deleted when the block ends, whether it was shown
        // or its generation did not succeed.
        std::unique_ptr<TfmCustomPreview> owned(preview.data());
        if (owned->GenerateReport())
            ui::ShowModal(*owned);
        return;
    }
    // A non-modal preview goes with the report form. It belongs to the form
    // until the main window's MDI area takes it (attaching shows it there),
    // so it is never taken out of its child window again.
    preview->setParent(this, preview->windowFlags());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // A preview deletes itself on closing, which turns its QPointer null; such entries are dropped
    // before the new one is added. The destructor uses this list to delete previews that are still
    // open.
    std::erase_if(FPreviews, [](const QPointer<TfmCustomPreview>& p) { return p.isNull(); });
    FPreviews.push_back(preview);
    preview->AttachReport(&GetReport(), this, ModalPreview);
    // The preview was never shown, so no closing will delete it. Its entry in FPreviews turns null
    // by itself.
    if (!preview->GenerateReport()) {
        delete preview.data();
        return;
    }
    preview->ShowAsMDIChild();
}

QStringList TrptBasic::PrinterNames() const
{
    QStringList names = report::PrinterNames();
    // The fax capture printer counts as available even if the system does not list it, which lets
    // SelectPrinter accept it while a fax object is set.
    if (FaxObject && !names.contains(FaxObject->CapturePrinterName()))
        names << FaxObject->CapturePrinterName();
    return names;
}

void TrptBasic::SelectPrinter(const QString& Name, const QString& Refusal)
{
    // An unknown name is refused before anything changes. The two places that hold the printer
    // name are set together and must stay equal.
    if (!PrinterNames().contains(Name))
        throw EOrvoException(Refusal);
    FPrinterSetup.PrinterName = Name;
    GetReport().page.printerName = Name;
}

bool TrptBasic::PrintsToAPrinterOfItsOwn() const
{
    switch (Destination) {
    case TOrvoReportDestination::rdEmail:
    case TOrvoReportDestination::rdFax:
    case TOrvoReportDestination::rdScreen:
    case TOrvoReportDestination::rdFile: return false;
    default: break;
    }
    // A batch with an open job supplies the printer, and with PrintToFileHook set the output may
    // go to a file, so Print() must not insist on a printer in either case.
    if (Batch && FBatcher && !FBatcher->IsScreenBatcher() && FBatcher->PrintJob())
        return false;
    return !PrintToFileHook;
}

void TrptBasic::PrintToPrinter()
{
    const QString documentName = QStringLiteral("Report: ") + GetReportTitle();
    GetReport().page.documentName = documentName;
    // Pages go to the printer as they are made. A run cancelled in a batch's
    // job ends its document there; a job of its own is aborted.
    if (Batch && FBatcher && !FBatcher->IsScreenBatcher() && FBatcher->PrintJob()) {
        report::PrinterDevice& job = *FBatcher->PrintJob();
        job.BeginDocument(documentName);
        RenderTo([&](const report::Page& Page) { job.PrintPage(Page); });
        job.EndDocument();
        return;
    }
    const QString printer = FPrinterSetup.PrinterName;
    QString outputFile;
    // A running fax capture comes before PrintToFileHook, but only while the capture printer is
    // the one selected. A non-empty outputFile sends the pages to that file instead of a printer.
    if (FaxObject && FaxObject->Capturing() && printer == FaxObject->CapturePrinterName())
        outputFile = FaxObject->CaptureFileName();
    else if (PrintToFileHook)
        outputFile = PrintToFileHook(printer);
    // An output file takes precedence over printing by way of a PDF. The printer is checked again
    // here because Print() skips its check when PrintToFileHook is set, yet the hook may return an
    // empty name.
    if (outputFile.isEmpty() && DoPrintToPrinterViaPDF) {
        // "Print as PDF": the printer gets a PDF rendering of the pages.
        report::RequirePrinter();
        const QString pdf = fn::GetTmpFileName(ChangeFileExt(documentName, QStringLiteral(".pdf")));
        // Set up before rendering, so the temporary file goes after a print, a cancel or an
        // exception alike.
        const auto remove = qScopeGuard([&pdf] { QFile::remove(pdf); });
        const QString target = report::ResolvePrinterName(printer);
        int pages = 0;
        if (RenderPdf(pdf, &pages)) {
            fn::PrintDocument(pdf, target);
            report::AnnouncePrintTaken(target, pages);
        }
        return;
    }
    report::PrinterDevice device;
    // The whole set-up is applied first, so the name, copies and duplex set below have the last
    // word.
    FPrinterSetup.ApplyTo(device.Printer());
    if (outputFile.isEmpty())
        device.SetPrinterName(printer);
    else
        device.SetOutputFileName(outputFile);
    device.SetCopies(FPrinterSetup.Copies);
    device.SetDuplex(FPrinterSetup.Duplex);
    device.StartJob(documentName);
    device.BeginDocument(documentName);
    if (!RenderTo([&](const report::Page& Page) { device.PrintPage(Page); })) {
        // Some pages may have been handed over already, so the job is aborted and must not reach
        // EndDocument or EndJob.
        device.Abort();
        return;
    }
    device.EndDocument();
    device.EndJob();
}

// ---- fax

void TrptBasic::PrintToFax()
{
    if (Batch) {
        // In a batch the fax object has to be supplied from outside and is not initialised here. A
        // single fax creates one if needed and initialises it from FaxInfo on each run.
        if (!FaxObject)
            throw EOrvoException(QStringLiteral("Attempt to fax a report failed because TrptBasic.FaxObj property was not set"));
    } else {
        if (!FaxObject)
            FaxObject = CreateFaxObject();
        InitFaxObject(FaxObject, FaxInfo());
    }
    // Remembered before the switch to the fax printer. If SelectPrinter refuses, nothing has
    // changed yet and there is nothing to restore.
    const QString remembered = FPrinterSetup.PrinterName;
    const QString faxPrinter = GetOrvoDefaults()->DefaultFaxPrinterSearchString();
    SelectPrinter(faxPrinter, QStringLiteral("Faxing will only work if there is a printer driver called \"%1\"").arg(faxPrinter));
    auto restore = [&] {
        // An empty name is put back without a look in the list, where it would not be found. False
        // means the earlier printer no longer exists; the fax printer then stays selected.
        if (remembered.isEmpty() || PrinterNames().contains(remembered)) {
            FPrinterSetup.PrinterName = remembered;
            GetReport().page.printerName = remembered;
            return true;
        }
        return false;
    };
    try {
        // The two try blocks undo different things: the inner one ends the capture when printing
        // fails, the outer one puts the printer name back for an error at any step, sending
        // included.
        StartFaxPrintCapture(FaxObject);
        try {
            PrintToPrinter();
        } catch (...) {
            EndFaxPrintCapture(FaxObject);
            throw;
        }
        if (FReportCancel)
            EndFaxPrintCapture(FaxObject);
        else {
            // The capture may end only after the printed fax has arrived. A cancelled run skips
            // the wait, as no complete print will come.
            WaitForFaxPrint(FaxObject);
            EndFaxPrintCapture(FaxObject);
            // A report in a batch leaves its pages in the fax object and does not send it. A
            // single fax is sent only if the capture produced an attachment.
            if (!Batch && GetFaxAttachmentCount(FaxObject) > 0)
                SendFaxObject(FaxObject);
        }
    } catch (...) {
        // The result is ignored on purpose: the error that led here should reach the caller, not
        // one about the printer name.
        restore();
        throw;
    }
    if (!restore())
        throw EOrvoException(QStringLiteral("Could not set printer name back to '") + remembered + QLatin1Char('\''));
}

// ---- e-mail

QString TrptBasic::SmtpUrl()
{
    // Looked up once per report and then kept; an empty address counts as an answer too and is not
    // looked up again.
    if (!FSMTPUrl) {
        auto& factory = TOrvoDomainObjectFactory::GetInstance();
        auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser());
        if (!user)
            throw ENullPointerException(QStringLiteral("current user"));
        auto person = factory.Create<IOrvoCustContact>();
        // The user's ID is also used as the ID of the contact. If that contact belongs to a
        // customer who is a business partner, the default server applies; everyone else gets the
        // server of their own office.
        person->Load(user->GetID());
        bool partner = false;
        if (person->GetCustID() > 0) {
            auto customer = factory.Create<IOrvoCustomer>();
            customer->Load(person->GetCustID());
            partner = customer->IsBusinessPartner();
        }
        if (partner)
            FSMTPUrl = GetOrvoDefaults()->DefaultSMTPUrl();
        else {
            auto office = factory.Create<IOrvoOffice>();
            office->Load(user->GetOfficeID());
            FSMTPUrl = office->getSMTPURL();
        }
    }
    return *FSMTPUrl;
}

void TrptBasic::PrintToEmail()
{
    PrintToFile();
    // In a batch only the file is made; it stays on disk under FileName and no message is sent
    // from here.
    if (Batch)
        return;
    FSMTPClient.Host = SmtpUrl();
    FSMTPClient.LoadSettings();
    // The sender keeps a blind copy unless already addressed.
    const QString sender = mailtext::EnvelopeSender(FEmail);
    // All three recipient lists are joined, so a sender named in any of them gets no extra blind
    // copy.
    const QString addressed = (FEmail.Recipients + FEmail.BccList + FEmail.CCList).join(QLatin1Char(','));
    if (!sender.isEmpty() && !addressed.contains(sender, Qt::CaseInsensitive))
        FEmail.BccList << sender;
    if (!FEmail.Body.isEmpty())
        FEmail.Body += QStringLiteral("\r\n\r\n") + FEmailFooter;
    else
        FEmail.Body = FEmailFooter;
    // Subject "Invoice" with suffix "March" becomes "Invoice - March". An empty suffix adds no
    // dash, and an empty subject is replaced by the suffix alone.
    if (!FEmail.Subject.isEmpty())
        FEmail.Subject = FEmailSubjectSuffix.isEmpty() ? FEmail.Subject : FEmail.Subject + QStringLiteral(" - ") + FEmailSubjectSuffix;
    else
        FEmail.Subject = FEmailSubjectSuffix;
    FEmail.Attachments = {FileName};
    if (FEmail.Attachments.isEmpty() || FileName.isEmpty())
        throw EOrvoException(QStringLiteral("An attempt was made to send an email with no attachments (TrptBasic.PrintToEmail)."));
    // The message is checked only now that recipients, body, subject and attachment are final, and
    // before anything goes to the server.
    mailtext::CheckMessage(FEmail);
    const QByteArray data = mailtext::Compose(FEmail, FSMTPClient.MailAgent);
    FSMTPClient.Send(mailtext::EnvelopeSender(FEmail), mailtext::EnvelopeRecipients(FEmail), data);
    // Reached only if Send did not throw, so after a failed sending the file is still there.
    if (!QFile::remove(FileName))
        throw EOrvoException(QStringLiteral("error deleting ") + FileName);
}

// ---- batcher and preview

void TrptBasic::RemoveFromBatcher()
{
    IOrvoReportBatcher* batcher = FBatcher;
    if (batcher && batcher->HoldsReport(*this)) {
        // Cleared before Remove is called, so a nested call, such as one from the destructor,
        // finds no batcher and does nothing. The local copy keeps the pointer for the call itself.
        FBatcher = nullptr;
        batcher->Remove(*this);
    }
}

void TrptBasic::PrintTo(TReportDestination ADestination, TReportFileFormat AFormat, bool Simplex)
{
    const TOrvoReportDestination oldDestination = Destination;
    const TOrvoReportFileFormat oldFormat = fileFormat;
    const QPrinter::DuplexMode oldDuplex = FPrinterSetup.Duplex;
    // The overrides hold for this run only. The guard puts back destination, format and duplex on
    // the early return for the archive and after an exception as well.
    const auto restore = qScopeGuard([&] {
        Destination = oldDestination;
        fileFormat = oldFormat;
        FPrinterSetup.Duplex = oldDuplex;
    });
    switch (AFormat) {
    // Keeps the report's own fileFormat, as EmailReport and FaxReport ask for.
    case TReportFileFormat::ffDefault: break;
    case TReportFileFormat::ffText: fileFormat = TOrvoReportFileFormat::ffTXT; break;
    case TReportFileFormat::ffPDF: fileFormat = TOrvoReportFileFormat::ffPDF; break;
    case TReportFileFormat::ffXSLReport: fileFormat = TOrvoReportFileFormat::ffXSLReport; break;
    case TReportFileFormat::ffXSLData: fileFormat = TOrvoReportFileFormat::ffXSLData; break;
    case TReportFileFormat::ffCSV: fileFormat = TOrvoReportFileFormat::ffCSV; break;
    }
    switch (ADestination) {
    case TReportDestination::rdScreen: Destination = TOrvoReportDestination::rdScreen; break;
    case TReportDestination::rdPrinter:
        Destination = TOrvoReportDestination::rdPrinter;
        if (Simplex) {
            // Print() applies the shared set-up once; afterwards the report's own holds.
            EnsureLoaded();
            FPrinterSetup.Duplex = QPrinter::DuplexNone;
        }
        break;
    case TReportDestination::rdFile: Destination = TOrvoReportDestination::rdFile; break;
    case TReportDestination::rdEmail: Destination = TOrvoReportDestination::rdEmail; break;
    case TReportDestination::rdFax: Destination = TOrvoReportDestination::rdFax; break;
    case TReportDestination::rdArchive:
        // The rendered pages, to be opened again later.
        EnsureLoaded();
        // The archive bypasses Print() and saves to FileName as it stands, so the caller must have
        // set it; AFormat has no effect on what is saved. The destination is set to rdFile because
        // the audit entry records it.
        Destination = TOrvoReportDestination::rdFile;
        // A cancelled rendering saves nothing and is not audited.
        if (Render()) {
            FDocument.SaveToFile(FileName);
            FDocument = report::Document();
            AuditPrint();
        }
        return;
    }
    Print();
}

void TrptBasic::EmailReport()
{
    // The hook can stop the sending by answering false; without a hook the report goes out
    // directly. It receives the report itself, so it can fill in the message before PrintTo runs.
    if (SendDialogHook && !SendDialogHook(*this, TOrvoReportDestination::rdEmail))
        return;
    PrintTo(TReportDestination::rdEmail, TReportFileFormat::ffDefault, false);
}

void TrptBasic::FaxReport()
{
    if (SendDialogHook && !SendDialogHook(*this, TOrvoReportDestination::rdFax))
        return;
    PrintTo(TReportDestination::rdFax, TReportFileFormat::ffDefault, false);
}

// ---- debugging a layout

void TrptBasic::SetupDebugDrawCommandClick(bool Enable) { FDebugDrawCommandClick = Enable; }

void TrptBasic::DrawCommandClick(const report::DrawCommand& Command)
{
    // PrintToScreen connects its previews to this method regardless, so the switch is tested at
    // each click and can be turned on while a preview is open.
    if (!FDebugDrawCommandClick)
        return;
    // Commands without an object name, or whose object the report does not know, are passed over
    // silently.
    report::ReportObject* o = Command.objectName.isEmpty() ? nullptr : GetReport().FindObject(Command.objectName);
    if (!o)
        return;
    const QRectF r = Command.rect;
    ui::ShowMessage(rtl::Format(QStringLiteral("Draw command: Name: %s, Class: %s\r\nLeft: %g, Top:%g\r\nWidth: %g, Height: %g\r\n"
                                               "Instance: %p\r\nText: %s"),
                                {o->name, o->KindName(), r.left(), r.top(), r.width(), r.height(),
                                 QVariant::fromValue(static_cast<void*>(o)), Command.text}),
                    this);
}

// ---- layout helpers

void TrptBasic::ppFooterBandBeforePrint(report::Band& Band)
{
    // Both texts are moved to the band's lower edge just before it prints, because its height may
    // differ from the designed one: in a band 10 high, a box of 2.91 starts at 7.09.
    ppSystemVariablePageNumber->top = Band.height - ppSystemVariablePageNumber->height;
    lblReportFooterNote->top = Band.height - lblReportFooterNote->height;
}

void TrptBasic::SetColour(const QColor& Colour, const std::vector<report::ReportObject*>& Objects)
{
    for (report::ReportObject* o : Objects) {
        // A text's colour is its background: its font keeps its own colour, or
        // text given a band's colour would vanish into that band.
        if (auto* t = dynamic_cast<report::TextObject*>(o))
            t->backColor = Colour;
        else if (auto* s = dynamic_cast<report::Shape*>(o)) {
            s->brushColor = Colour;
            s->penColor = Colour;
            s->penVisible = true;
            s->penWidthMm = 0;
        } else if (auto* r = dynamic_cast<report::Region*>(o)) {
            r->brushColor = Colour;
            r->penColor = Colour;
            r->penVisible = true;
            r->penWidthMm = 0;
        } else if (auto* l = dynamic_cast<report::Line*>(o))
            l->penColor = Colour;
        else if (auto* g = dynamic_cast<report::TableGrid*>(o)) {
            // The cells carry brushes of their own, so they are coloured along with the grid,
            // which also has to stop being transparent.
            g->backColor = Colour;
            g->transparent = false;
            for (int r = 0; r < g->RowCount(); ++r)
                for (int c = 0; c < g->ColumnCount(); ++c)
                    g->Cell(r, c).brushColor = Colour;
        } else if (auto* c = dynamic_cast<report::CheckMark*>(o))
            c->color = Colour;
        else
            throw EOrvoException(QStringLiteral("Cannot set color property of a ") + (o ? o->KindName() : QStringLiteral("nil")));
    }
}
