#pragma once
// Devices that render the page model: PDF, printer, text file.
#include "report_Page.h"
#include <QPrinter>
#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace report {

struct PdfSettings {
    QString title;
    QString author;      // written through XMP metadata (Qt has no author entry)
    QString creator;
    int resolution = 600;
};
// Writes the document as PDF. Raises rtl::EStreamError when the file cannot be written.
void ExportPdf(const Document& doc, const QString& fileName, const PdfSettings& settings);

// A PDF written page by page as the pages come (Report::Generate with a sink).
// The file is checked when the writer is made and opened with the first page,
// so the settings (the title) may change until then. A writer destroyed
// before Finish leaves no file.
class PdfPageWriter {
public:
    PdfPageWriter(QString fileName, PdfSettings settings);   // rtl::EStreamError when the file cannot be made
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;
    PdfSettings& Settings() { return fSettings; }
    void Add(const Page& page);
    // Ends the document; one without pages is a blank A4 sheet.
    void Finish();
    int PageCount() const { return fPages; }

private:
    void Open(const QSizeF& firstSizeMm);
    QString fFileName;
    PdfSettings fSettings;
    std::unique_ptr<QPdfWriter> fWriter;
    std::unique_ptr<QPainter> fPainter;
    int fPages = 0;
    QSizeF fSheetMm;   // of the last page added
    bool fFinished = false;
};
// The XMP packet ExportPdf embeds.
QByteArray PdfXmpMetadata(const PdfSettings& settings);

// Text device: every printed text followed by a tab, CR LF at the end of each line;
// texts on one line are those with the same top, left to right. UTF-8.
QByteArray ExportText(const Document& doc);
void AppendPageText(const Page& page, QByteArray& out);
void ExportTextFile(const Document& doc, const QString& fileName);

// The text device page by page; the file appears complete at Finish, never in part.
class TextPageWriter {
public:
    explicit TextPageWriter(const QString& fileName);   // rtl::EStreamError when the file cannot be made
    ~TextPageWriter();
    void Add(const Page& page);
    void Finish();

private:
    void Fail();
    std::unique_ptr<QSaveFile> fFile;
    QByteArray fBuffer;
};

// Printer device. One job can hold several documents (stacked reports).
class PrinterDevice {
public:
    PrinterDevice();
    ~PrinterDevice();
    QPrinter& Printer() { return *fPrinter; }
    void SetPrinterName(const QString& name);            // empty: default printer
    void SetCopies(int copies);
    void SetDuplex(QPrinter::DuplexMode duplex);
    void SetOutputFileName(const QString& pdfFileName);  // print to a PDF file instead of a printer
    // After each document with an odd page count a blank page follows (duplex stacks).
    bool blankPageAfterOddCount = false;

    void StartJob(const QString& documentName);
    void PrintDocument(const Document& doc);             // starts a job of its own when none is open
    // A document page by page: BeginDocument, PrintPage for each, EndDocument
    // (the blank page after an odd count, and the end of the document's own job).
    void BeginDocument(const QString& title);
    void PrintPage(const Page& page);
    void EndDocument();
    void PrintBlankPage();
    void EndJob();                                       // sends the job (aborts it when nothing printed)
    void Abort();
    bool JobActive() const { return fActive; }
    int PagesPrinted() const { return fPages; }

private:
    void NextSheet(const QSizeF& sizeMm);
    std::unique_ptr<QPrinter> fPrinter;
    std::unique_ptr<QPainter> fPainter;
    QString fMissingPrinter;   // a name asked for that the system does not know
    QString fKeptPrinter;      // the printer Qt kept instead
    bool fActive = false;
    bool fOwnJob = false;
    bool fDocumentJob = false;
    int fPages = 0;
    int fDocumentPages = 0;
};

} // namespace report
