/*
 * Turns the pages of a finished or still growing document into PDF, plain text or a print job. The
 * page writers take pages through Add and end with Finish; a writer destroyed before that discards
 * its output. The printer device nests two levels: a job, and documents inside it, where a
 * document opens and closes a job of its own if none is running. Painters start with the first
 * sheet rather than with the job, so page size and settings must be in place by then. Failures
 * surface as exceptions.
 */
#include "report_Devices.h"
#include "report_Paint.h"
#include "platform/report/report_Printers.h"
#include "platform/rtl/Exception.h"
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <utility>

namespace report {

namespace {
QPageSize PageSizeOf(const QSizeF& mm) {
    // ExactMatch keeps the size as given; a fuzzy match would turn a sheet a fraction of a
    // millimetre off A4 into A4 itself.
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
QString XmlEscape(const QString& s) { return s.toHtmlEscaped(); }
} // namespace

QByteArray PdfXmpMetadata(const PdfSettings& s) {
    // The three values go into one arg call, which substitutes in a single pass, so a title
    // containing "%2" is not filled with the author. Escaping comes first because a bare & or <
    // would break the XML. The creator serves as both CreatorTool and Producer.
    const QString xmp = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "</rdf:Description>\n"
        "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
        "<xmp:CreatorTool>%3</xmp:CreatorTool>\n"
        "</rdf:Description>\n"
        "<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n"
        "<pdf:Producer>%3</pdf:Producer>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>").arg(XmlEscape(s.title), XmlEscape(s.author), XmlEscape(s.creator));
    return xmp.toUtf8();
}

void ExportPdf(const Document& doc, const QString& fileName, const PdfSettings& settings) {
    PdfPageWriter pdf(fileName, settings);
    for (const Page& p : doc.pages) pdf.Add(p);
    pdf.Finish();
}

PdfPageWriter::PdfPageWriter(QString fileName, PdfSettings settings) : fFileName(std::move(fileName)), fSettings(std::move(settings)) {
    // Opening for writing creates the file or empties an existing one, so an unwritable path fails
    // before pages are generated. The probe closes on leaving the constructor, and Open then
    // writes to the same path.
    QFile probe(fFileName);
    if (!probe.open(QIODevice::WriteOnly))
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\": %2").arg(fFileName, probe.errorString()));
}

PdfPageWriter::~PdfPageWriter() {
    if (fFinished) return;
    // The painter must end and go before the writer it paints on; after that the file is closed
    // and can be removed.
    if (fPainter) fPainter->end();
    fPainter.reset();
    fWriter.reset();
    QFile::remove(fFileName);
}

void PdfPageWriter::Open(const QSizeF& firstSizeMm) {
    fWriter = std::make_unique<QPdfWriter>(fFileName);
    fWriter->setResolution(fSettings.resolution);
    fWriter->setTitle(fSettings.title);
    fWriter->setCreator(fSettings.creator);
    fWriter->setDocumentXmpMetadata(PdfXmpMetadata(fSettings));
    fWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
    // The size has to be set before begin(), which starts the first page with it. Later sheets get
    // theirs in Add, ahead of newPage().
    fWriter->setPageSize(PageSizeOf(firstSizeMm));
    fPainter = std::make_unique<QPainter>();
    if (!fPainter->begin(fWriter.get())) {
        // An inactive painter must not stay behind: Add and Finish take a non-null fPainter as
        // proof that the PDF is open.
        fPainter.reset();
        throw rtl::EStreamError(QStringLiteral("Cannot write PDF \"%1\"").arg(fFileName));
    }
}

void PdfPageWriter::Add(const Page& page) {
    if (fFinished) throw rtl::EInvalidOperation(QStringLiteral("The PDF is finished"));
    if (!fPainter) Open(page.sizeMm);
    else {
        // Mostly the sheet of the page before: a page size is looked up among the named ones.
        if (page.sizeMm != fSheetMm) fWriter->setPageSize(PageSizeOf(page.sizeMm));
        // The new size applies to the page begun here, so setPageSize has to precede it.
        fWriter->newPage();
    }
    fSheetMm = page.sizeMm;
    // Page coordinates are millimetres, hence dots per inch divided by 25.4: at 600 dpi one
    // millimetre is about 23.6 dots.
    PaintPage(*fPainter, page, fSettings.resolution / 25.4);
    ++fPages;
}

void PdfPageWriter::Finish() {
    if (fFinished) return;
    if (!fPainter) Open(QSizeF(210, 297));
    fPainter->end();
    fPainter.reset();
    fWriter.reset();
    // Set last, so that an exception from Open leaves the writer unfinished and the destructor
    // removes the file.
    fFinished = true;
}

void AppendPageText(const Page& page, QByteArray& out) {
    std::vector<const DrawCommand*> texts;
    for (const auto& c : page.commands)
        if (c.kind == DrawKind::Text || c.kind == DrawKind::RichText) texts.push_back(&c);
    // Tops within 0.01 mm count as one line and are ordered by left edge; texts at the same place
    // keep their drawing order.
    std::stable_sort(texts.begin(), texts.end(), [](auto a, auto b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    double lineTop = -1;
    bool open = false;
    for (const DrawCommand* c : texts) {
        // The break is written before the first text of the next line, and the last line is closed
        // after the loop. "A" and "B" at top 5 with "C" at top 9 give A, tab, B, tab, CR LF, C,
        // tab, CR LF. A page without texts adds nothing.
        if (open && std::abs(c->rect.top() - lineTop) > 0.01) out += "\r\n";
        lineTop = c->rect.top();
        open = true;
        QString t = c->text;
        // A line feed inside a text would look like the end of a line.
        t.replace(u'\n', u' ');
        out += t.toUtf8();
        out += '\t';
    }
    if (open) out += "\r\n";
}

QByteArray ExportText(const Document& doc) {
    QByteArray out;
    for (const Page& page : doc.pages) AppendPageText(page, out);
    return out;
}

void ExportTextFile(const Document& doc, const QString& fileName) {
    TextPageWriter text(fileName);
    for (const Page& p : doc.pages) text.Add(p);
    text.Finish();
}

namespace {
constexpr qsizetype TextChunk = 1 << 16;   // written in pieces of about this size
}

TextPageWriter::TextPageWriter(const QString& fileName) : fFile(std::make_unique<QSaveFile>(fileName)) {
    if (!fFile->open(QIODevice::WriteOnly)) Fail();
    fBuffer.reserve(TextChunk * 2);
}

TextPageWriter::~TextPageWriter() {
    // A successful commit has closed the file already, so this concerns unfinished writers: what
    // was written is dropped and the target file stays as it was.
    if (fFile && fFile->isOpen()) fFile->cancelWriting();
}

void TextPageWriter::Fail() {
    // Read first, because cancelWriting replaces the error text with its own.
    const QString reason = fFile->errorString();
    if (fFile->isOpen()) fFile->cancelWriting();
    throw rtl::EStreamError(QStringLiteral("Cannot write file \"%1\": %2").arg(fFile->fileName(), reason));
}

void TextPageWriter::Add(const Page& page) {
    AppendPageText(page, fBuffer);
    // Pages collect until 65536 bytes are reached; the rest waits for Finish. A short write counts
    // as a failure.
    if (fBuffer.size() < TextChunk) return;
    if (fFile->write(fBuffer) != fBuffer.size()) Fail();
    fBuffer.clear();
}

void TextPageWriter::Finish() {
    if (!fBuffer.isEmpty() && fFile->write(fBuffer) != fBuffer.size()) Fail();
    fBuffer.clear();
    if (!fFile->commit()) Fail();
}

// ---- printer

PrinterDevice::PrinterDevice() : fPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Coordinates then start at the paper's edge instead of the printable area, as they do in the
    // PDF.
    fPrinter->setFullPage(true);
}

PrinterDevice::~PrinterDevice() {
    if (fActive) Abort();
}

void PrinterDevice::SetPrinterName(const QString& name) {
    const QString wanted = name.isEmpty() ? report::ResolvePrinterName(QString()) : name;
    fPrinter->setPrinterName(wanted);
    // Qt keeps its own choice for a name the system does not know: a job then would print elsewhere.
    fMissingPrinter = fPrinter->printerName() == wanted ? QString() : wanted;
    // StartJob compares against this. If "Office" is unknown and Qt stays on "Lobby", the job is
    // refused while "Lobby" is still set, but goes ahead once another printer is picked.
    fKeptPrinter = fPrinter->printerName();
}
void PrinterDevice::SetCopies(int copies) { fPrinter->setCopyCount(std::max(1, copies)); }
void PrinterDevice::SetDuplex(QPrinter::DuplexMode duplex) { fPrinter->setDuplex(duplex); }
void PrinterDevice::SetOutputFileName(const QString& pdfFileName) {
    // Output to a file needs no printer, so an earlier unknown name no longer matters.
    fMissingPrinter.clear();
    fPrinter->setOutputFormat(QPrinter::PdfFormat);
    fPrinter->setOutputFileName(pdfFileName);
}

void PrinterDevice::StartJob(const QString& documentName) {
    if (fActive) throw rtl::EInvalidOperation(QStringLiteral("A print job is already open"));
    // A job for a printer of the system needs one to be set up.
    if (fPrinter->outputFileName().isEmpty()) report::RequirePrinter();
    // Unless a printer was chosen since (the print dialog), a name the system did not know fails the job.
    if (fPrinter->outputFormat() == QPrinter::NativeFormat && !fMissingPrinter.isEmpty() &&
        fPrinter->printerName() == fKeptPrinter)
        throw EPrintRefused(fMissingPrinter, QStringLiteral("The printer or class does not exist."));
    fPrinter->setDocName(documentName);
    fPages = 0;
    fActive = true;
    fOwnJob = false;
}

void PrinterDevice::NextSheet(const QSizeF& sizeMm) {
    // Size and margins come before begin() or newPage(), since they shape the sheet those calls
    // start.
    fPrinter->setPageSize(PageSizeOf(sizeMm));
    fPrinter->setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!fPainter) {
        fPainter = std::make_unique<QPainter>();
        if (!fPainter->begin(fPrinter.get())) {
            fPainter.reset();
            // No job came about, so the device is free for another StartJob and the destructor has
            // nothing to abort.
            fActive = false;
            throw rtl::Exception(QStringLiteral("Cannot start printing on \"%1\"").arg(fPrinter->printerName()));
        }
    } else if (!fPrinter->newPage()) {
        throw rtl::Exception(QStringLiteral("Printing on \"%1\" failed").arg(fPrinter->printerName()));
    }
    ++fPages;
}

void PrinterDevice::PrintDocument(const Document& doc) {
    BeginDocument(doc.title);
    for (const Page& p : doc.pages) PrintPage(p);
    EndDocument();
}

void PrinterDevice::BeginDocument(const QString& title) {
    // Inside a job opened by the caller this is false, and EndDocument leaves that job open for
    // the next document.
    fDocumentJob = !fActive;
    if (fDocumentJob) StartJob(title.isEmpty() ? QStringLiteral("Report") : title);
    fDocumentPages = 0;
}

void PrinterDevice::PrintPage(const Page& page) {
    NextSheet(page.sizeMm);
    PaintPage(*fPainter, page, fPrinter->resolution() / 25.4);
    ++fDocumentPages;
}

void PrinterDevice::EndDocument() {
    // Three pages get a fourth, blank one, so the next document in a duplex stack starts on a
    // front side. The blank sheet counts in fPages but not in fDocumentPages.
    if (blankPageAfterOddCount && fDocumentPages % 2 == 1) PrintBlankPage();
    if (std::exchange(fDocumentJob, false)) EndJob();
}

void PrinterDevice::PrintBlankPage() {
    // Repeats the sheet size currently set, which after a page is that page's own.
    NextSheet(QSizeF(fPrinter->pageLayout().fullRect(QPageLayout::Millimeter).size()));
}

void PrinterDevice::EndJob() {
    if (!fActive) return;
    // Cleared before the steps that can throw, so the destructor does not abort a job already
    // handed over.
    fActive = false;
    if (!fPainter) return;   // nothing printed: no document reaches the printer
    const bool toPrinter = fPrinter->outputFormat() == QPrinter::NativeFormat;
    // Created before the painter ends, which hands over the job, and checked after it. The job is
    // announced only once Check has returned.
    const PrintAnswer answer(fPrinter->printerName());
    fPainter->end();
    fPainter.reset();
    if (!toPrinter) return;
    answer.Check();
    AnnouncePrintTaken(fPrinter->printerName(), fPages);
}

void PrinterDevice::Abort() {
    fActive = false;
    if (fPainter) {
        // Aborting has to come before end(), which would otherwise complete the job normally.
        fPrinter->abort();
        fPainter->end();
        fPainter.reset();
        // A file printer keeps what it wrote; an aborted job must leave no document.
        if (fPrinter->outputFormat() == QPrinter::PdfFormat && !fPrinter->outputFileName().isEmpty())
            QFile::remove(fPrinter->outputFileName());
    }
}

} // namespace report
