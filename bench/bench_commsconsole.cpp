// The communications console over 10,000 contacts (2,500 customers of four
// contacts each, every contact with an e-mail address, a cell and a fax
// number): the window made, filtered and its customer tree painted, paired
// with the raw customer and contact query shown in a bare Qt tree; the
// e-mail verification dialog over all contacts (every address checked and
// its row coloured) painted, paired with the same check and rows done raw
// from the contacts held in plain memory in a bare dialog and tree; and the
// e-mail loop to a recording SMTP
// server (aiosmtpd, testing/SmtpRecorder.h) per 1,000 messages with its
// history tasks, paired with 1,000 plain SMTP conversations on a socket.
// Paired as in un_Paired.h; target for the two screens: a ratio within 1.5.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_commsconsole && build-rel/bench/bench_commsconsole
#include "bench/un_Paired.h"
#include "commsconsole/frames/fr_CommsConsoleEmail.h"
#include "commsconsole/window/fm_CommsConsole.h"
#include "commsconsole/window/fm_CommsConsoleVerification.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/system/un_EmailUtils.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "database/BackOfficeDatabase.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/FreshDatabase.h"
#include "testing/SmtpRecorder.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include "un_RawDatabase.h"
#include "un_RawTree.h"
#include <arpa/inet.h>
#include <sqlite3.h>

#include <memory>

namespace {

const int Customers = bench::Size(2500, 50), ContactsEach = 4;
// Customers of the e-mail loop: 1,000 messages.
const int MailCustomers = bench::Size(250, 10);

// Ended after the benchmarks, so that the server does not outlive them.
std::unique_ptr<smtptest::TSmtpRecorder>& RecorderHolder()
{
    static std::unique_ptr<smtptest::TSmtpRecorder> r;
    return r;
}

smtptest::TSmtpRecorder& Recorder()
{
    if (!RecorderHolder())
        RecorderHolder() = std::make_unique<smtptest::TSmtpRecorder>();
    return *RecorderHolder();
}

orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* db = [] {
        RegisterBackOfficeDatabase();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterCatalogueDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterCustomersDomainClasses();
        auto* d = new orvotest::ScopedFreshDatabase();
        db::Connection& s = d->Session();
        smtptest::SendThroughLoopback(s, Recorder().Port());
        const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        s.ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, DisplayAs, EnquiriesEmailAddr) values "
                                 "(31, 'Orvo Telecom (Pty) Ltd', 'Orvo Telecom', 'help@orvo.test')"));
        s.ExecSQL(QStringLiteral("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, CheckCustData) values (1, 'ACTIVE', 0)"));
        s.ExecSQL(QStringLiteral("insert or replace into dbo.TelephoneType (TelephoneTypeID, description) values (5, 'Cell'), (90, 'Fax')"));
        s.ExecSQL(n.arg(Customers) + QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID) "
                                                    "select 1000 + i, 'Customer ' || printf('%05d', i), 'AC' || i, 31, 901, 1 from n"));
        s.ExecSQL(n.arg(Customers * ContactsEach) +
                  QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, EMailAddr, receivePromotions, Active, "
                                 "MainContact, AccountingContact) select 100000 + i, 1000 + (i + 3) / 4, 'Person', 'Number ' || i, "
                                 "'person' || i || '@customer.test', 1, 1, i % 4 = 1, i % 4 = 2 from n"));
        s.ExecSQL(n.arg(Customers * ContactsEach) +
                  QStringLiteral("insert into dbo.CustContactTelephoneType (ContactID, Number, TelephoneTypeID) "
                                 "select 100000 + i, '+27 82 ' || printf('%07d', i), 5 from n union all "
                                 "select 100000 + i, '+27 11 ' || printf('%07d', i), 90 from n"));
        // The user is a person of the company's own customer.
        s.ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID) values (40, 'Orvo Home', 'ORV000', 31, 901)"));
        s.ExecSQL(QStringLiteral("update dbo.CustContact set CustID = 40 where contactID = 10"));
        s.ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('CustHistSubCatIDReportDone', '61')"));
        // The user may see every customer.
        s.ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, 10)"));
        s.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 10"));
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
        InitializePermissionSet();
        return d;
    }();
    return db;
}

sqlite3* RawHandle()
{
    static sqlite3* const h = OpenRawDatabaseAttached(Database()->DatabaseName());
    return h;
}

// The customers with their contacts, as the console's two procedures give them.
const char* const RawCustomersSql =
    "select cu.AcctName, ms.description, o.description, p.LastName || ', ' || p.FirstName, p.EMailAddr, "
    "(select n.Number from CustContactTelephoneType n where n.ContactID = p.contactID and n.TelephoneTypeID = 5 "
    "order by n.CustContactTelephoneTypeID limit 1), "
    "(select n.Number from CustContactTelephoneType n join TelephoneType t on t.TelephoneTypeID = n.TelephoneTypeID "
    "where n.ContactID = p.contactID and t.description like '%fax%' order by n.CustContactTelephoneTypeID limit 1), "
    "case when p.Active then 'Yes' else 'No' end from Customer cu left join office o on o.officeID = cu.OfficeID "
    "left join CustCategoryStatus ms on ms.custCategoryStatusID = cu.MasterStatusID "
    "join CustContact p on p.CustID = cu.CustID where p.receivePromotions = 1 and p.Active = 1 "
    "order by cu.AcctName, cu.CustID, 4";

int RawScreen(const char* Sql, int Columns, int GroupColumns)
{
    QTreeWidget tree;
    tree.setColumnCount(Columns);
    tree.setUniformRowHeights(true);
    tree.resize(1280, 800);
    tree.show();
    const int rows = FillRawTree(RawHandle(), Sql, tree, GroupColumns);
    tree.viewport()->repaint();
    return rows;
}

std::unique_ptr<TfmCommsConsole> FilteredConsole()
{
    std::unique_ptr<TfmCommsConsole> f(TfmBasic::Create<TfmCommsConsole>());
    f->resize(1280, 800);
    f->show();
    f->SetOwner(-1, QString());
    f->SetServiceState(2);
    f->btnFilter->setChecked(true);
    return f;
}

void BM_PairConsoleFilter(benchmark::State& state)
{
    Database();
    int contacts = 0;
    bench::RunPaired(
        state, "comms console filtered to its customer tree",
        [&] {
            std::unique_ptr<TfmCommsConsole> f = FilteredConsole();
            f->pcMain->setCurrentIndex(2);
            f->tvCustomers->viewport()->repaint();
            contacts = 0;
            for (int i = 0; i < f->CustList().Count(); ++i)
                contacts += f->CustList().GetCustomer(i)->GetContactList().Count();
            f.reset();
            // Closing is done when the event loop has deleted what the window left to it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&] {
            benchmark::DoNotOptimize(RawScreen(RawCustomersSql, 8, 1));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    const int rawRows = RawScreen(RawCustomersSql, 8, 1);
    state.counters["contacts"] = contacts;
    state.counters["raw_rows"] = rawRows;
    bench::SameRows("comms console filtered to its customer tree", contacts, rawRows);
}
BENCHMARK(BM_PairConsoleFilter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// A recipient as a bare client holds it for the verification.
struct TRawRecipient {
    QString ContactID, Name, Customer, Address;
};

// The raw verification's rows: the recipients with the result of each check,
// coloured by it, in a bare Qt view.
class TRawVerification : public QAbstractTableModel {
public:
    TRawVerification(const std::vector<TRawRecipient>& Recipients, const QRegularExpression& Pattern)
        : FRecipients(Recipients), FPattern(Pattern)
    {
    }
    // Every address checked with the pattern, the rows shown afresh.
    void Check()
    {
        beginResetModel();
        FValid.assign(FRecipients.size(), false);
        for (std::size_t i = 0; i < FRecipients.size(); ++i)
            FValid[i] = FPattern.match(FRecipients[i].Address).hasMatch();
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return int(FValid.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 4; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        const TRawRecipient& r = FRecipients[std::size_t(i.row())];
        if (role == Qt::ForegroundRole)
            return FValid[std::size_t(i.row())] ? QColor(0, 128, 0) : QColor(255, 0, 0);
        if (role != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case 0: return r.ContactID;
        case 1: return r.Name;
        case 2: return r.Customer;
        default: return r.Address;
        }
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override
    {
        static const char* const captions[] = {"Cust ID", "Name", "Customer", "Email Address"};
        return O == Qt::Horizontal && Role == Qt::DisplayRole ? QVariant(QString::fromLatin1(captions[Section])) : QVariant();
    }

private:
    const std::vector<TRawRecipient>& FRecipients;
    const QRegularExpression& FPattern;
    std::vector<bool> FValid;
};

// The verification done raw: a bare dialog with the same controls and a
// view over the contacts held in plain memory, every address checked with
// the same pattern, the count beneath, shown and painted; the number of rows.
int RawVerification(const std::vector<TRawRecipient>& Recipients, const QRegularExpression& Pattern)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog's controls: which rows to show, print, send and cancel.
    auto* bar = new QHBoxLayout();
    bar->addWidget(new QLabel(QStringLiteral("Recipients:"), &dialog));
    for (const char* text : {"All", "Valid", "Invalid"})
        bar->addWidget(new QRadioButton(QString::fromLatin1(text), &dialog));
    bar->addStretch();
    for (const char* text : {"Print", "Send to Valid", "Cancel"})
        bar->addWidget(new QPushButton(QString::fromLatin1(text), &dialog));
    layout->addLayout(bar);
    TRawVerification model(Recipients, Pattern);
    auto* view = new QTreeView(&dialog);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setModel(&model);
    layout->addWidget(view, 1);
    auto* status = new QLabel(&dialog);
    layout->addWidget(status);
    model.Check();
    status->setText(QStringLiteral("Email Addresses: ") + QString::number(model.rowCount()));
    dialog.resize(1280, 800);
    dialog.show();
    view->viewport()->repaint();
    const int rows = model.rowCount();
    view->setModel(nullptr);
    return rows;
}

void BM_PairConsoleVerification(benchmark::State& state)
{
    Database();
    // What the windows of an earlier benchmark left to their deferred deletion goes first, as an event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::unique_ptr<TfmCommsConsole> console = FilteredConsole();
    // What the verification is given, held plainly for the raw side.
    std::vector<TRawRecipient> recipients;
    for (int i = 0; i < console->CustList().Count(); ++i) {
        TOrvoCommsConsoleCustItem& cust = *console->CustList().GetCustomer(i);
        if (!cust.GetSelected())
            continue;
        for (int j = 0; j < cust.GetContactList().Count(); ++j) {
            const TOrvoCommsConsoleContactItem& c = *cust.GetContactList().GetContact(j);
            if (c.GetSelected())
                recipients.push_back({QString::number(c.ContactID), c.ToName, cust.AcctName, c.EmailAddress});
        }
    }
    const QRegularExpression pattern(OrvoEmailPattern(), QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    pattern.optimize();
    int rows = 0, rawRows = 0;
    bench::RunPaired(
        state, "comms console e-mail verification",
        [&] {
            {
                TfmCommsConsoleVerification d(TOrvoCommsConsoleAction::Email, console->CustList());
                d.resize(1280, 800);
                d.show();
                d.tvVerification->viewport()->repaint();
                rows = d.tvVerification->TopCount();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&] {
            rawRows = RawVerification(bench::BreakRaw() ? std::vector<TRawRecipient>() : recipients, pattern);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    state.counters["rows"] = rows;
    state.counters["raw_rows"] = rawRows;
    bench::SameRows("comms console e-mail verification", rows, rawRows);
}
BENCHMARK(BM_PairConsoleVerification)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// ---- the e-mail loop

// One plain SMTP conversation on a blocking socket, as a bare client holds it.
class TRawSmtp {
public:
    explicit TRawSmtp(int Port) : FPort(Port) {}
    void Send(const QByteArray& From, const QByteArray& To, const QByteArray& Message)
    {
        if (bench::BreakRaw())
            return;
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(FPort));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        Reply();
        Command("EHLO bench\r\n");
        Command("MAIL FROM:<" + From + ">\r\n");
        Command("RCPT TO:<" + To + ">\r\n");
        Command("DATA\r\n");
        Command(Message + "\r\n.\r\n");
        Command("QUIT\r\n");
        ::close(FSocket);
    }

private:
    void Command(const QByteArray& Line)
    {
        ::send(FSocket, Line.constData(), size_t(Line.size()), 0);
        Reply();
    }
    // Up to the last line of a reply ("250 ..." after any "250-...").
    void Reply()
    {
        QByteArray got;
        char buf[512];
        for (;;) {
            const int eol = got.lastIndexOf("\r\n", got.size() - 3);
            const int start = eol < 0 ? 0 : eol + 2;
            if (got.endsWith("\r\n") && got.size() - start >= 4 && got[start + 3] == ' ')
                return;
            const ssize_t n = ::recv(FSocket, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            got.append(buf, int(n));
        }
    }
    int FPort;
    int FSocket = -1;
};

void BM_PairEmailLoop(benchmark::State& state)
{
    Database();
    std::unique_ptr<TfmCommsConsole> console = FilteredConsole();
    TOrvoCommsConsoleCustList list;
    for (int i = 0; i < MailCustomers; ++i)
        static_cast<TOrvoCommsConsoleCustItem*>(list.Add())->Assign(*console->CustList().GetCustomer(i));
    std::unique_ptr<TfrCommsConsoleEmail> fr(TfrBasic::Create<TfrCommsConsoleEmail>());
    fr->IsFiltered = true;
    fr->SetSubject(QStringLiteral("New prices"));
    fr->SetBodyText({QStringLiteral("Dear customer,"), QStringLiteral("our prices change in May.")});
    QList<QByteArray> addresses;
    for (int i = 0; i < list.Count(); ++i)
        for (int j = 0; j < list.GetCustomer(i)->GetContactList().Count(); ++j)
            addresses << list.GetCustomer(i)->GetContactList().GetContact(j)->EmailAddress.toUtf8();
    const QByteArray message = "From: Orvo Telecom <help@orvo.test>\r\nSubject: New prices\r\nMIME-Version: 1.0\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\n\r\nDear customer,\r\nour prices change in May.";
    TRawSmtp raw(Recorder().Port());
    bench::RunPaired(
        state, "comms console e-mail loop, 1,000 messages",
        [&] {
            fr->Execute(list, QString());
            Recorder().Clear();
        },
        [&] {
            for (const QByteArray& to : addresses)
                raw.Send("help@orvo.test", to, "To: <" + to + ">\r\n" + message);
            Recorder().Clear();
        });
    state.counters["messages"] = double(addresses.size());
    // Both sides once more, untimed, their messages counted in the inbox.
    const auto accepted = [] {
        const int n = int(Recorder().Messages().size());
        Recorder().Clear();
        return n;
    };
    Recorder().Clear();
    fr->Execute(list, QString());
    const int sent = accepted();
    for (const QByteArray& to : addresses)
        raw.Send("help@orvo.test", to, "To: <" + to + ">\r\n" + message);
    bench::SameRows("comms console e-mail loop, 1,000 messages", sent, accepted());
    const bench::PairResult& p = bench::PairResults()["comms console e-mail loop, 1,000 messages"];
    state.counters["stack_ms_per_1000"] = p.StackMs * 1000.0 / double(addresses.size());
    state.counters["raw_ms_per_1000"] = p.RawMs * 1000.0 / double(addresses.size());
}
BENCHMARK(BM_PairEmailLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWidgetBenchmarks(argc, argv, [] { return -1; }, [] { RecorderHolder().reset(); });
}
