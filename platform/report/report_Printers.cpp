#include "report_Printers.h"
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <dlfcn.h>

namespace report {

namespace {

// libcups as Qt's print support loads it; its last answer is kept per thread.
struct Cups {
    struct Dest {
        char* name;
        char* instance;
        int is_default;
        int num_options;
        void* options;
    };
    using GetDests = int (*)(Dest**);
    using FreeDests = void (*)(int, Dest*);
    using LastError = int (*)();
    using LastErrorString = const char* (*)();
    using Server = const char* (*)();
    using Port = int (*)();
    using Connect = void* (*)(const char*, int, void*, int, int, int, int, int*);
    using Close = void (*)(void*);
    using PrintFile = int (*)(const char*, const char*, const char*, int, void*);
    GetDests getDests = nullptr;
    PrintFile printFile = nullptr;
    FreeDests freeDests = nullptr;
    LastError lastError = nullptr;
    LastErrorString lastErrorString = nullptr;
    Server server = nullptr;
    Port port = nullptr;
    Connect connect = nullptr;
    Close close = nullptr;
    bool ok = false;

    Cups()
    {
        void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!lib)
            return;
        getDests = reinterpret_cast<GetDests>(dlsym(lib, "cupsGetDests"));
        freeDests = reinterpret_cast<FreeDests>(dlsym(lib, "cupsFreeDests"));
        lastError = reinterpret_cast<LastError>(dlsym(lib, "cupsLastError"));
        lastErrorString = reinterpret_cast<LastErrorString>(dlsym(lib, "cupsLastErrorString"));
        server = reinterpret_cast<Server>(dlsym(lib, "cupsServer"));
        port = reinterpret_cast<Port>(dlsym(lib, "ippPort"));
        connect = reinterpret_cast<Connect>(dlsym(lib, "httpConnect2"));
        close = reinterpret_cast<Close>(dlsym(lib, "httpClose"));
        printFile = reinterpret_cast<PrintFile>(dlsym(lib, "cupsPrintFile"));
        ok = getDests && freeDests && lastError && lastErrorString && server && port && connect && close && printFile;
    }
};

const Cups& TheCups()
{
    static const Cups cups;
    return cups;
}

// IPP status codes from 0x0400 on are refusals (client and server errors).
constexpr int FirstErrorStatus = 0x0400;

QString Sentence(QString Text)
{
    Text = Text.trimmed();
    if (!Text.isEmpty() && !Text.endsWith(QLatin1Char('.')))
        Text += QLatin1Char('.');
    return Text;
}

} // namespace

EPrintRefused::EPrintRefused(const QString& APrinter, const QString& AReason, const QString& ADocument)
    : rtl::Exception(PrintRefusedText(APrinter, AReason, ADocument)), Printer(APrinter), Reason(AReason)
{
}

QString PrintRefusedText(const QString& Printer, const QString& Reason, const QString& Document)
{
    const QString what = Document.isEmpty() ? QString() : Document + QLatin1Char(' ');
    return QStringLiteral("Printing %1on \"%2\" failed: %3 Nothing was printed.").arg(what, Printer, Sentence(Reason));
}

QString PrintedText(const QString& Printer, int Pages)
{
    if (Pages <= 0)
        return QStringLiteral("Printed on \"%1\".").arg(Printer);
    return Pages == 1 ? QStringLiteral("Printed 1 page on \"%1\".").arg(Printer)
                      : QStringLiteral("Printed %1 pages on \"%2\".").arg(Pages).arg(Printer);
}

QStringList PrinterNames()
{
    return PrinterNamesSource ? PrinterNamesSource() : QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    if (PrinterNamesSource)
        return PrinterNamesSource().value(0);
    return QPrinterInfo::defaultPrinterName();
}

QString ResolvePrinterName(const QString& Name)
{
    if (!Name.isEmpty())
        return Name;
    const QStringList names = PrinterNames();
    const QString fallback = DefaultPrinterName();
    return names.contains(fallback) ? fallback : names.value(0);
}

bool HasPrinter() { return !PrinterNames().isEmpty(); }

bool PrintSystemRunning()
{
    if (PrinterNamesSource)
        return true;
    const Cups& cups = TheCups();
    if (!cups.ok)
        return false;
    // Encryption "if requested", blocking, five seconds at most.
    void* http = cups.connect(cups.server(), cups.port(), nullptr, 0, 0, 1, 5000, nullptr);
    if (!http)
        return false;
    cups.close(http);
    return true;
}

void RequirePrinter()
{
    if (HasPrinter())
        return;
    throw ENoPrinter(PrintSystemRunning() ? NoPrinterText : PrintSystemStoppedText);
}

namespace {

// Why the last request of this thread was refused, in the print system's words where they say something.
QString RefusalReason(const Cups& Cups, const QString& Printer, int Status)
{
    const char* said = Cups.lastErrorString();
    const QString why = said ? QString::fromLocal8Bit(said) : QStringLiteral("IPP status 0x%1").arg(Status, 4, 16, QLatin1Char('0'));
    // libcups answers a queue that is gone with the socket's errno; the scheduler's own words say more.
    if (!PrinterNames().contains(Printer))
        return QStringLiteral("The printer or class does not exist.");
    if (!PrintSystemRunning())
        return QStringLiteral("the print system is not running.");
    return why;
}

} // namespace

void PrintFile(const QString& FileName, const QString& Printer)
{
    // What the status bar said of an earlier job no longer holds.
    AnnounceStatus({});
    RequirePrinter();
    const QString printer = ResolvePrinterName(Printer);
    const QString document = QFileInfo(FileName).fileName();
    const Cups& cups = TheCups();
    if (!cups.ok)
        throw EPrintRefused(printer, QStringLiteral("the print system's library (libcups) cannot be loaded."), document);
    // The job carries no options of its own: the queue's defaults print it.
    const int job = cups.printFile(printer.toLocal8Bit().constData(), QFile::encodeName(QFileInfo(FileName).absoluteFilePath()).constData(),
                                   document.toUtf8().constData(), 0, nullptr);
    if (job <= 0)
        throw EPrintRefused(printer, RefusalReason(cups, printer, cups.lastError()), document);
}

PrintAnswer::PrintAnswer(QString APrinter) : FPrinter(std::move(APrinter))
{
    AnnounceStatus({});
    // A successful listing leaves "ok" as this thread's last answer, so what
    // Check reads is the submission's own.
    const Cups& cups = TheCups();
    if (!cups.ok)
        return;
    Cups::Dest* dests = nullptr;
    const int count = cups.getDests(&dests);
    cups.freeDests(count, dests);
}

void PrintAnswer::Check() const
{
    const Cups& cups = TheCups();
    if (!cups.ok)
        return;
    const int status = cups.lastError();
    if (status < FirstErrorStatus)
        return;
    throw EPrintRefused(FPrinter, RefusalReason(cups, FPrinter, status));
}

namespace {
StatusListener* Innermost = nullptr;
}

StatusListener::StatusListener(std::function<void(const StatusNote& Note)> AHeard) : FHeard(std::move(AHeard)), FOuter(Innermost)
{
    Innermost = this;
}

StatusListener::~StatusListener()
{
    // Listeners end in the reverse order of their start; one ending early leaves its outer one in place.
    for (StatusListener** at = &Innermost; *at; at = &(*at)->FOuter)
        if (*at == this) {
            *at = FOuter;
            break;
        }
}

void AnnounceStatus(const StatusNote& Note)
{
    if (Innermost && Innermost->FHeard)
        Innermost->FHeard(Note);
}

void AnnouncePrintTaken(const QString& Printer, int Pages) { AnnounceStatus({PrintedText(Printer, Pages), Printer, Pages}); }

} // namespace report
