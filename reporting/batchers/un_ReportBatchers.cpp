/*
 * Runs queued reports one after another to the screen, to shared print jobs or into one e-mail.
 * Execute frames each run: CheckCanStart, DoBeforeExecute, the subclass's DoExecute, then
 * DoAfterExecute, with SilentExceptions deciding whether an error ends in OnError or reaches the
 * caller. The screen and print loops take reports off the list as they go, while the e-mail loop
 * leaves them there for the follow-up task. Print batches open and close through StartBatch and
 * EndBatch, which also decide when held audits run.
 */
#include "un_ReportBatchers.h"
#include "platform/report/report_Printers.h"
#include <algorithm>
#include "reporting/bases/rpt_Customer.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/system/un_Paths.h"
#include "core/system/un_TempFileDeleter.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"
#include "shell/users/un_Users.h"
#include "tasks_comms/mail/un_MailText.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "platform/rtl/Exception.h"
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

// ---- the list

TOrvoReportList::~TOrvoReportList() { Clear(); }

// The report is already in the list when OnAddReport fires, but its batcher and silent flag are
// set only afterwards, so a handler must not count on them.
TrptBasic* TOrvoReportList::Add(const std::function<TrptBasic*()>& ReportClass)
{
    TrptBasic* report = ReportClass();
    FReports.emplace_back(report);
    if (OnAddReport)
        OnAddReport(*this);
    report->SetBatcher(&FOwner);
    report->SetSilentExceptions(FOwner.SilentExceptions);
    return report;
}

int TOrvoReportList::IndexOf(const TrptBasic* Report) const
{
    for (std::size_t i = 0; i < FReports.size(); ++i)
        if (FReports[i].data() == Report)
            return int(i);
    return -1;
}

// Throws on a bad index. The entries are QPointers, so a report destroyed elsewhere keeps its
// place in the list and comes back as null.
TrptBasic* TOrvoReportList::GetReport(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw rtl::EArgumentOutOfRangeException(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FReports[std::size_t(Index)].data();
}

void TOrvoReportList::Delete(int Index)
{
    if (Index >= 0 && Index < Count()) {
        // Copied out before the erase, which destroys the list's own pointer; the copy turns null
        // if the report is destroyed meanwhile.
        QPointer<TrptBasic> report = FReports[std::size_t(Index)];
        FReports.erase(FReports.begin() + Index);
        if (report) {
            // The report may be on its own call stack (its preview closing).
            report->SetBatcher(nullptr);
            report->deleteLater();
        }
    }
    // Fires for an index outside the list too, so a handler cannot take it as proof that a report
    // went.
    if (OnDeleteReport)
        OnDeleteReport(*this);
}

void TOrvoReportList::Remove(TrptBasic& Report)
{
    const int i = IndexOf(&Report);
    if (i >= 0)
        Delete(i);
}

void TOrvoReportList::Clear()
{
    // Each Delete(0) erases one entry, even one whose report is already gone, so the loop ends.
    while (Count() > 0)
        Delete(0);
}

// ---- the base batcher

TOrvoCustomBatcher::TOrvoCustomBatcher() : FReports(*this) { FReports.OnDeleteReport = [](TOrvoReportList&) {}; }

TOrvoCustomBatcher::TOrvoCustomBatcher(bool FreeOnEmpty) : TOrvoCustomBatcher() { FFreeOnEmpty = FreeOnEmpty; }

// OnFree runs while the reports are still listed, so its handler can look at them one last time.
TOrvoCustomBatcher::~TOrvoCustomBatcher()
{
    if (OnFree)
        OnFree(*this);
    FReports.Clear();
}

void TOrvoCustomBatcher::Clear() { FReports.Clear(); }

// Only raises a flag. The print and e-mail loops look at it before each report, so a report
// already printing finishes first.
void TOrvoCustomBatcher::Abort()
{
    FAborted = true;
    FIsExecuting = false;
}

void TOrvoCustomBatcher::DoBeforeExecute()
{
    if (OnBeforeExecute)
        OnBeforeExecute(*this);
}

void TOrvoCustomBatcher::DoAfterExecute()
{
    if (OnAfterExecute)
        OnAfterExecute(*this);
}

void TOrvoCustomBatcher::Execute()
{
    // The wait cursor needs a QApplication; under a plain QCoreApplication the cursor calls are
    // skipped.
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard is set before anything can throw, so a refused start also restores the cursor and
    // clears the executing flag.
    const auto restore = qScopeGuard([&] {
        FIsExecuting = false;
        if (cursor)
            QApplication::restoreOverrideCursor();
    });
    FIsExecuting = true;
    // A run that cannot start says so, also to a batcher that keeps its errors quiet.
    CheckCanStart();
    // The first matching handler wins, so EPrintRefused has to come before std::exception, or a
    // silent batcher would swallow the refusal. An exception from DoExecute also skips
    // DoAfterExecute.
    try {
        DoBeforeExecute();
        DoExecute();
        DoAfterExecute();
    } catch (const report::EPrintRefused& e) {
        // Nothing of the job was printed: said also by a batcher that keeps its errors quiet.
        if (SilentExceptions)
            Error(e);
        throw;
    } catch (const std::exception& e) {
        // With SilentExceptions set, Execute returns normally after an error and the caller learns
        // of it only through OnError.
        if (!SilentExceptions)
            throw;
        Error(e);
    }
}

void TOrvoCustomBatcher::ReportComplete(TrptBasic& Report, bool NoData)
{
    if (OnReportComplete)
        OnReportComplete(*this, Report, NoData);
}

void TOrvoCustomBatcher::ReportError(TrptBasic& Report, const std::exception& E)
{
    if (OnReportError)
        OnReportError(*this, Report, E);
}

void TOrvoCustomBatcher::Error(const std::exception& E)
{
    if (OnError)
        OnError(*this, E);
}

// ---- print batching

TOrvoCustomPrintBatcher::TOrvoCustomPrintBatcher() = default;

// This is where the numbering starts over; without it a second Execute carries on from the last
// batch number.
void TOrvoCustomPrintBatcher::Clear()
{
    TOrvoCustomBatcher::Clear();
    BatchNumber = 0;
}

// OnBatchStart fires before the number goes up, so the handler of the first batch still sees
// BatchNumber 0.
void TOrvoCustomPrintBatcher::StartBatch()
{
    if (OnBatchStart)
        OnBatchStart(*this);
    FInBatch = true;
    ++BatchNumber;
    Counter = 0;
}

void TOrvoCustomPrintBatcher::EndBatch()
{
    // The end of the job ends a batch the limit has not already ended: one
    // end per start.
    if (!FInBatch)
        return;
    // InBatch() is still true while the handler runs.
    if (OnBatchEnd)
        OnBatchEnd(*this);
    FInBatch = false;
}

// ---- screen

void TOrvoScreenBatcher::StartJob()
{
    TotalPages = 0;
    StartBatch();
}

// Works on the first entry until the list is empty. The count taken before Print shows afterwards
// whether the report removed itself, so that the next report is not deleted in its place.
void TOrvoScreenBatcher::DoExecute()
{
    while (Reports().Count() > 0) {
        CurrentReport = Reports().GetReport(0);
        const int count = Reports().Count();
        try {
            CurrentReport->Batch = true;
            CurrentReport->Destination = TOrvoReportDestination::rdScreen;
            CurrentReport->Print();
            // A previewed PDF leaves the list by itself; one that did not preview goes too.
            if (Reports().Count() == count && Reports().GetReport(0) == CurrentReport)
                Reports().Delete(0);
        } catch (const EEmptyReport&) {
            if (Reports().Count() == count)
                Reports().Delete(0);
        } catch (...) {
            if (Reports().Count() == count)
                Reports().Delete(0);
            throw;
        }
    }
    CurrentReport = nullptr;
}

// Unlike the parent's loop, this one keeps printed reports in the list, because their windows stay
// open, and uses FShown to pass over them in a later run.
void TOrvoRBScreenBatcher::DoExecute()
{
    // Reports destroyed since the last run left null pointers here. As QPointers they cannot match
    // a new report that happens to get the same address.
    std::erase_if(FShown, [](const QPointer<TrptBasic>& r) { return r.isNull(); });
    int i = 0;
    while (i < Reports().Count()) {
        CurrentReport = Reports().GetReport(i);
        if (std::find(FShown.begin(), FShown.end(), CurrentReport) != FShown.end()) {
            ++i;
            continue;
        }
        FShown.emplace_back(CurrentReport);
        try {
            CurrentReport->Batch = true;
            CurrentReport->Destination = TOrvoReportDestination::rdScreen;
            CurrentReport->Print();
            ++i;
        } catch (const EEmptyReport&) {
            // The index stays put, since the next report moves into the freed place: if the second
            // of three is empty, the third is then found at index 1.
            Reports().Delete(i);
        } catch (...) {
            Reports().Delete(i);
            throw;
        }
    }
    CurrentReport = nullptr;
}

// ---- printer

TOrvoPrintBatcher::TOrvoPrintBatcher() : FDevice(std::make_unique<report::PrinterDevice>()) { SetupDevice(); }

// A job still open at this point was not finished by EndBatch, so it is dropped rather than sent.
TOrvoPrintBatcher::~TOrvoPrintBatcher()
{
    if (FDevice->JobActive())
        FDevice->Abort();
}

void TOrvoPrintBatcher::SetupDevice()
{
    const report::PrinterSetup& setup = report::SharedPrinterSetup();
    setup.ApplyTo(FDevice->Printer());
    FDevice->SetCopies(setup.Copies);
    FDevice->SetDuplex(setup.Duplex);
}

// An empty list needs no printer, and neither does a run whose PrintToFileHook can supply output
// files.
void TOrvoPrintBatcher::CheckCanStart()
{
    // Without a printer the reports stay queued, none begun.
    if (Reports().Count() > 0 && !TrptBasic::PrintToFileHook)
        report::RequirePrinter();
}

void TOrvoPrintBatcher::DoBeforeExecute()
{
    TOrvoCustomPrintBatcher::DoBeforeExecute();
    // The shared setup is read again after the OnBeforeExecute handler, so changes made since
    // construction or by that handler apply to this run.
    SetupDevice();
}

void TOrvoPrintBatcher::StartJob()
{
    TotalPages = 0;
    StartBatch();
}

// The base call comes first because it raises BatchNumber, which goes into the job name. With
// BatchStart "A" and BatchEnd "F", the second job is called "Batch job A - F - 2".
void TOrvoPrintBatcher::StartBatch()
{
    TOrvoCustomPrintBatcher::StartBatch();
    FFirstReport = true;
    const QString name = FSingleReport ? BatchName : QStringLiteral("%1 - %2").arg(BatchName).arg(BatchNumber);
    const QString printer = report::SharedPrinterSetup().PrinterName;
    // An empty answer from the hook means the job goes to the printer after all.
    const QString file = TrptBasic::PrintToFileHook ? TrptBasic::PrintToFileHook(printer) : QString();
    if (file.isEmpty())
        FDevice->SetPrinterName(printer);
    else
        FDevice->SetOutputFileName(file);
    FDevice->StartJob(name);
    FJobName = name;
}

// Closes the device job along with the batch. Calling it again is harmless: the base does nothing
// outside a batch, and without an active job this part returns too.
void TOrvoPrintBatcher::EndBatch()
{
    TOrvoCustomPrintBatcher::EndBatch();
    if (!FDevice->JobActive())
        return;
    // The held audits leave the member before the outcome is known, so those of an aborted job are
    // dropped and cannot slip into the next one.
    std::vector<std::function<void()>> audits = std::exchange(FHeldAudits, {});
    // A batch of nothing but empty reports has no pages and is aborted, so no blank job reaches
    // the printer.
    if (FDevice->PagesPrinted() == 0 || Aborted())
        FDevice->Abort();
    else {
        FDevice->EndJob();
        JobsSent << FJobName;
        for (const std::function<void()>& audit : audits)
            audit();
    }
}

// Keeps the audit until EndBatch has ended the job. False means that no job is open and the audit
// was not kept; an empty function is accepted but not stored.
bool TOrvoPrintBatcher::HoldAudit(std::function<void()> Audit)
{
    if (!FDevice->JobActive())
        return false;
    if (Audit)
        FHeldAudits.push_back(std::move(Audit));
    return true;
}

// Prints the list from the front, removing each report once its outcome is told. The one-report
// case is settled before the loop, because the list shrinks while it runs.
void TOrvoPrintBatcher::DoExecute()
{
    if (Reports().Count() == 0)
        return;
    FSingleReport = Reports().Count() == 1;
    BatchName = Reports().Count() == 1 ? Reports().GetReport(0)->GetReportTitle()
                                       : QStringLiteral("Batch job ") + BatchStart + QStringLiteral(" - ") + BatchEnd;
    StartJob();
    while (Reports().Count() > 0) {
        // EndJob leads to EndBatch, which sees the flag and aborts the open job. The remaining
        // reports stay in the list.
        if (Aborted()) {
            EndJob();
            return;
        }
        CurrentReport = Reports().GetReport(0);
        // The previous report may have filled its batch; the next job is opened only when there is
        // another report for it.
        if (!InBatch())
            StartBatch();
        TrptBasic& r = *CurrentReport;
        try {
            r.Batch = true;
            r.Destination = TOrvoReportDestination::rdPrinter;
            r.SetSilentExceptions(SilentExceptions);
            // The report takes its settings from the job's own printer, so that it is laid out for
            // the device it shares.
            r.OnPrinterSetup = [this](TrptBasic& Report) {
                Report.PrinterSetup() = report::PrinterSetup::FromPrinter(FDevice->Printer());
            };
            r.Print();
            const int pages = qMax(0, r.GetPageCount());
            TotalPages += pages;
            // Every report starts on a sheet of its own when printing on both sides.
            if (pages % 2 == 1) {
                FDevice->PrintBlankPage();
                ++TotalPages;
            }
            // The blank page counts towards TotalPages but not towards the limit: a three-page
            // report adds 4 to TotalPages and 3 to Counter.
            Counter += Batch == TOrvoBatch::ByPages ? pages : 1;
            FFirstReport = false;
            if (OnPrintReport)
                OnPrintReport(*this);
            // The outcome is told while the report is still listed. Remove only schedules its
            // deletion, so r stays valid for the rest of this pass.
            ReportComplete(r, false);
            Reports().Remove(r);
        } catch (const EEmptyReport&) {
            ReportComplete(r, true);
            Reports().Remove(r);
        } catch (const std::exception& e) {
            ReportError(r, e);
            Reports().Remove(r);
            Error(e);
            if (!SilentExceptions) {
                // Ends the job instead of aborting it: if pages were printed and nobody called
                // Abort, they are sent and their audits run.
                EndJob();
                CurrentReport = nullptr;
                throw;
            }
        }
        // Checked between reports, so a report is not split over two jobs. With a limit of 10
        // pages and reports of 4 pages each, the counter goes 4, 8, 12 and the job ends after the
        // third.
        if (Counter >= BatchLimit)
            EndBatch();
    }
    CurrentReport = nullptr;
    // Ends the last batch, if the limit has not done so already.
    EndJob();
}

// ---- e-mail

TOrvoEmailBatcher::TOrvoEmailBatcher() = default;

TOrvoEmailBatcher::~TOrvoEmailBatcher() { UnlockFiles(); }

// Built on first use and then kept, so recipients or a subject set by the caller before Execute
// are still there when the message goes out.
TMailMessage& TOrvoEmailBatcher::Email()
{
    if (!FEmail) {
        FEmail = std::make_unique<TMailMessage>();
        QString company;
        if (auto c = std::dynamic_pointer_cast<IOrvoCompany>(OrvoGlobals().GetCurrentUserCompany()))
            company = c->GetDisplayAs();
        FEmail->Subject = QStringLiteral("%1 Billing").arg(company);
        FEmail->Headers.append({QStringLiteral("Organization"), company});
    }
    return *FEmail;
}

// Also built once. The host comes from the office of the current user; without a user it is not
// set here.
TSmtpClient& TOrvoEmailBatcher::SMTP()
{
    if (!FSMTP) {
        FSMTP = std::make_unique<TSmtpClient>();
        FSMTP->MailAgent = QStringLiteral("TheOrvo");
        auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser());
        if (user) {
            auto office = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoOffice>();
            office->Load(user->GetOfficeID());
            FSMTP->Host = office->getSMTPURL();
        }
        FSMTP->LoadSettings();
    }
    return *FSMTP;
}

// Clearing the list makes a second call do nothing, which matters because several exits and the
// destructor all call this.
void TOrvoEmailBatcher::UnlockFiles()
{
    for (const QString& f : FLocked)
        GetFileLocker().RemoveFile(f);
    FLocked.clear();
}

// Runs for each report, so a header already present is overwritten instead of added twice. An
// empty address is written as well, which replaces one left from an earlier call.
void TOrvoEmailBatcher::SetReceipts(const QString& SenderName, const QString& SenderAddress)
{
    QString address;
    switch (RequestReceipts) {
    case RequestEmailReceipts::sender: address = SenderAddress; break;
    case RequestEmailReceipts::deliveryReports:
        GetOrvoDefaults()->GetDefaultValue(QStringLiteral("C_EMAIL_DeliveryReports"), address, QString());
        address = address.trimmed();
        Q_UNUSED(SenderName);
        break;
    case RequestEmailReceipts::None: break;
    }
    // A receipt address from the settings is checked like any other address.
    if (!address.isEmpty())
        mailtext::ParseAddress(address);
    TMailMessage& m = Email();
    for (const QString& h : ReceiptHeaders) {
        bool found = false;
        for (auto& [name, value] : m.Headers)
            if (name == h) {
                value = address;
                found = true;
            }
        if (!found)
            m.Headers.append({h, address});
    }
}

// First prints each report to a file and attaches it, then sends one message for all. A report
// counts as complete only after the send, except an empty one, which is told at once.
void TOrvoEmailBatcher::DoExecute()
{
    if (Reports().Count() == 0)
        return;
    TMailMessage& m = Email();
    FSent.clear();
    for (int i = 0; i < Reports().Count(); ++i) {
        // Lets pending events through, so that a user's Abort can arrive between two reports.
        QCoreApplication::processEvents();
        if (Aborted()) {
            m.Attachments.clear();
            UnlockFiles();
            return;
        }
        CurrentReport = Reports().GetReport(i);
        TrptBasic& r = *CurrentReport;
        try {
            r.Destination = TOrvoReportDestination::rdEmail;
            r.Batch = true;
            r.SetSilentExceptions(SilentExceptions);
            r.Print();
            // Only files the locker accepted are noted, so UnlockFiles does not release an entry
            // this batch did not add.
            if (GetFileLocker().AddFile(r.FileName))
                FLocked << r.FileName;
            QString company;
            if (auto c = std::dynamic_pointer_cast<IOrvoCompany>(r.GetCompanyFrom()))
                company = c->GetDisplayAs();
            const QString senderName = company + QStringLiteral(" Billing");
            // The batch leaves from the address the report would leave from.
            QString address = FSenderAddress;
            // The first report with a From address settles the sender; FSenderAddress then serves
            // the later reports and runs.
            if (address.isEmpty() && !r.Email().From.isEmpty())
                address = mailtext::ParseAddress(r.Email().From).Address;
            if (address.isEmpty())
                throw EOrvoException(QStringLiteral("TOrvoEmailBatcher.Send: No From address specified for email - contact IT support."));
            FSenderAddress = address;
            m.From = senderName + QStringLiteral(" <") + address + QLatin1Char('>');
            SetReceipts(senderName, address);
            // Attached last, so a report that fails on its address or receipts is not part of the
            // message.
            m.Attachments << r.FileName;
            FSent.emplace_back(&r);
        } catch (const EEmptyReport&) {
            ReportComplete(r, true);
        } catch (const std::exception& e) {
            ReportError(r, e);
            Error(e);
            if (!SilentExceptions) {
                UnlockFiles();
                m.Attachments.clear();
                throw;
            }
        }
        if (OnEmailReport)
            OnEmailReport(*this);
    }
    if (m.Attachments.isEmpty())
        return;
    // Added after the test for an empty list, so this extra file does not cause a message when no
    // report produced one.
    if (!Attachment.isEmpty())
        m.Attachments << Attachment;
    // The handler still sees the separate files, as zipping comes later.
    if (BeforeSendEmail)
        BeforeSendEmail(*this);
    QString zip;
    // Runs on success and failure alike. It holds zip by reference, so it removes the file only
    // once a name has been assigned below.
    const auto cleanUp = qScopeGuard([&] {
        if (!zip.isEmpty())
            QFile::remove(zip);
        m.Attachments.clear();
        UnlockFiles();
    });
    if (ZipBilling) {
        QString name;
        // CurrentReport is still the last report of the loop, so the archive is named after that
        // one, for a customer report with its number added, as in "Name_1042".
        if (auto c = std::dynamic_pointer_cast<IOrvoCompany>(CurrentReport->GetCompanyFrom()))
            name = c->GetDisplayAs();
        if (auto* customer = dynamic_cast<TrptCustomer*>(CurrentReport))
            name += QLatin1Char('_') + QString::number(customer->GetCustomerID());
        zip = fn::GetTmpFileName(TOrvoPaths::UserTempFolder(), fn::FixFilenameIllegalChars(name), QStringLiteral(".zip"));
        OrvoCompressionUtils::zipUpFiles(zip, m.Attachments);
        m.Attachments = {zip};
        fn::DeleteFileOnReboot(zip);
    }
    try {
        const QByteArray data = mailtext::Compose(m, SMTP().MailAgent);
        SMTP().Send(mailtext::EnvelopeSender(m), mailtext::EnvelopeRecipients(m), data);
        ++EmailCount;
    } catch (const std::exception& e) {
        // One failed send fails every report in it. The pointers are checked because a handler may
        // have destroyed a report by now.
        for (const auto& r : FSent)
            if (r)
                ReportError(*r, e);
        throw;
    }
    for (const auto& r : FSent)
        if (r)
            ReportComplete(*r, false);
    if (OnEmail)
        OnEmail(*this);
}

// Records a task when an extra attachment went out. EmailCount shows that a message was really
// sent, and the first customer report in the list supplies the customer.
void TOrvoEmailBatcher::DoAfterExecute()
{
    TOrvoCustomBatcher::DoAfterExecute();
    if (Attachment.isEmpty() || EmailCount == 0)
        return;
    TrptCustomer* first = nullptr;
    for (int i = 0; i < Reports().Count() && !first; ++i)
        first = dynamic_cast<TrptCustomer*>(Reports().GetReport(i));
    if (!first)
        return;
    // -2 marks the subcategory as not looked up yet; the value found is kept for later runs.
    if (FTaskSubCategory == -2)
        FTaskSubCategory = GetOrvoDefaults()->TaskSubCategoryReportDone();
    auto user = OrvoGlobals().DBOrvo().getCurrentUser();
    const IOrvoTaskPtr task = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTask>();
    task->SetCreatorID(user->GetID());
    task->SetOwnerID(user->GetID());
    task->SetCreatorNote(QStringLiteral("Attachement: %1 To: %2").arg(Attachment, Email().Recipients.join(QLatin1Char(';'))));
    task->SetCustomerID(first->GetCustomerID());
    task->SetPriorityID(8);
    task->SetStatusID(4);
    task->SetSubCategoryID(FTaskSubCategory);
    task->SetSubject(QStringLiteral("Batch Emailing, Attachment emailed"));
    task->Save();
}
