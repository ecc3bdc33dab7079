#include "report_Devices.h"
#include "report_Paint.h"
#include "platform/rtl/Exception.h"
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>

namespace report {

namespace {
QPageSize PageSizeOf(const QSizeF& mm) {
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
QString XmlEscape(const QString& s) { return s.toHtmlEscaped(); }
} // namespace

QByteArray PdfXmpMetadata(const PdfSettings& s) {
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
    {
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, probe.errorString()));
    }
    QPdfWriter writer(fileName);
    writer.setResolution(settings.resolution);
    writer.setTitle(settings.title);
    writer.setCreator(settings.creator);
    writer.setDocumentXmpMetadata(PdfXmpMetadata(settings));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QSizeF first = doc.pages.empty() ? QSizeF(210, 297) : doc.pages.front().sizeMm;
    writer.setPageSize(PageSizeOf(first));
    QPainter painter;
    if (!painter.begin(&writer)) throw rtl::EStreamError(QStringLiteral("Cannot write PDF \"%1\"").arg(fileName));
    const double k = settings.resolution / 25.4;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(PageSizeOf(doc.pages[i].sizeMm));
            writer.newPage();
        }
        PaintPage(painter, doc.pages[i], k);
    }
    painter.end();
}

QByteArray ExportText(const Document& doc) {
    QByteArray out;
    for (const Page& page : doc.pages) {
        std::vector<const DrawCommand*> texts;
        for (const auto& c : page.commands)
            if (c.kind == DrawKind::Text || c.kind == DrawKind::RichText) texts.push_back(&c);
        std::stable_sort(texts.begin(), texts.end(), [](auto a, auto b) {
            if (std::abs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        double lineTop = -1;
        bool open = false;
        for (const DrawCommand* c : texts) {
            if (open && std::abs(c->rect.top() - lineTop) > 0.01) out += "\r\n";
            lineTop = c->rect.top();
            open = true;
            QString t = c->text;
            t.replace(u'\n', u' ');
            out += t.toUtf8();
            out += '\t';
        }
        if (open) out += "\r\n";
    }
    return out;
}

void ExportTextFile(const Document& doc, const QString& fileName) {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(ExportText(doc)) < 0 || !f.commit())
        throw rtl::EStreamError(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, f.errorString()));
}

// ---- printer

PrinterDevice::PrinterDevice() : fPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    fPrinter->setFullPage(true);
}

PrinterDevice::~PrinterDevice() {
    if (fActive) Abort();
}

void PrinterDevice::SetPrinterName(const QString& name) {
    fPrinter->setPrinterName(name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name);
}
void PrinterDevice::SetCopies(int copies) { fPrinter->setCopyCount(std::max(1, copies)); }
void PrinterDevice::SetDuplex(QPrinter::DuplexMode duplex) { fPrinter->setDuplex(duplex); }
void PrinterDevice::SetOutputFileName(const QString& pdfFileName) {
    fPrinter->setOutputFormat(QPrinter::PdfFormat);
    fPrinter->setOutputFileName(pdfFileName);
}

void PrinterDevice::StartJob(const QString& documentName) {
    if (fActive) throw rtl::EInvalidOperation(QStringLiteral("A print job is already open"));
    fPrinter->setDocName(documentName);
    fPages = 0;
    fActive = true;
    fOwnJob = false;
}

void PrinterDevice::NextSheet(const QSizeF& sizeMm) {
    fPrinter->setPageSize(PageSizeOf(sizeMm));
    fPrinter->setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!fPainter) {
        fPainter = std::make_unique<QPainter>();
        if (!fPainter->begin(fPrinter.get())) {
            fPainter.reset();
            fActive = false;
            throw rtl::Exception(QStringLiteral("Cannot start printing on \"%1\"").arg(fPrinter->printerName()));
        }
    } else if (!fPrinter->newPage()) {
        throw rtl::Exception(QStringLiteral("Printing on \"%1\" failed").arg(fPrinter->printerName()));
    }
    ++fPages;
}

void PrinterDevice::PrintDocument(const Document& doc) {
    const bool own = !fActive;
    if (own) StartJob(doc.title.isEmpty() ? QStringLiteral("Report") : doc.title);
    const double k = fPrinter->resolution() / 25.4;
    for (const Page& p : doc.pages) {
        NextSheet(p.sizeMm);
        PaintPage(*fPainter, p, k);
    }
    if (blankPageAfterOddCount && doc.PageCount() % 2 == 1) PrintBlankPage();
    if (own) EndJob();
}

void PrinterDevice::PrintBlankPage() {
    NextSheet(QSizeF(fPrinter->pageLayout().fullRect(QPageLayout::Millimeter).size()));
}

void PrinterDevice::EndJob() {
    if (!fActive) return;
    fActive = false;
    if (!fPainter) return;   // nothing printed: no document reaches the printer
    fPainter->end();
    fPainter.reset();
}

void PrinterDevice::Abort() {
    fActive = false;
    if (fPainter) {
        fPrinter->abort();
        fPainter->end();
        fPainter.reset();
        // A file printer keeps what it wrote; an aborted job must leave no document.
        if (fPrinter->outputFormat() == QPrinter::PdfFormat && !fPrinter->outputFileName().isEmpty())
            QFile::remove(fPrinter->outputFileName());
    }
}

} // namespace report
