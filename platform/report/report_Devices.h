#pragma once
// Devices that render the page model: PDF, printer, text file.
#include "report_Page.h"
#include <QPrinter>
#include <memory>

class QPainter;

namespace report {

struct PdfSettings {
    QString title;
    QString author;      // written through XMP metadata (Qt has no author entry)
    QString creator;
    int resolution = 600;
};
// Writes the document as PDF. Raises rtl::EStreamError when the file cannot be written.
void ExportPdf(const Document& doc, const QString& fileName, const PdfSettings& settings);
// The XMP packet ExportPdf embeds.
QByteArray PdfXmpMetadata(const PdfSettings& settings);

// Text device: every printed text followed by a tab, CR LF at the end of each line;
// texts on one line are those with the same top, left to right. UTF-8.
QByteArray ExportText(const Document& doc);
void ExportTextFile(const Document& doc, const QString& fileName);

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
    void PrintBlankPage();
    void EndJob();                                       // sends the job (aborts it when nothing printed)
    void Abort();
    bool JobActive() const { return fActive; }
    int PagesPrinted() const { return fPages; }

private:
    void NextSheet(const QSizeF& sizeMm);
    std::unique_ptr<QPrinter> fPrinter;
    std::unique_ptr<QPainter> fPainter;
    bool fActive = false;
    bool fOwnJob = false;
    int fPages = 0;
};

} // namespace report
