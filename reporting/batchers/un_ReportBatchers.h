#pragma once
// Batchers run a list of reports to one kind of output, one after the other,
// and tell each outcome through events instead of stopping at the first
// empty or failing report: the screen (PDF or preview window), shared print
// jobs split by pages or reports, and one e-mail message for the lot.
//
//   TOrvoPrintBatcher b;
//   for (int id : customers) b.Reports().Add<TrptStatement>()->SetCustomerID(id);
//   b.Execute();
#include "reporting/base/rpt_Basic.h"
#include "platform/report/report_Devices.h"
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class TOrvoCustomBatcher;

// The reports of a batcher; deleting one releases its form after the
// current event, since the call may come from the report itself.
class TOrvoReportList {
public:
    explicit TOrvoReportList(TOrvoCustomBatcher& Owner) : FOwner(Owner) {}
    ~TOrvoReportList();
    TOrvoReportList(const TOrvoReportList&) = delete;
    TOrvoReportList& operator=(const TOrvoReportList&) = delete;

    template <class T> T* Add() { return static_cast<T*>(Add([] { return static_cast<TrptBasic*>(TfmBasic::Create<T>()); })); }
    TrptBasic* Add(const std::function<TrptBasic*()>& ReportClass);
    void Remove(TrptBasic& Report);
    void Clear();
    int Count() const { return int(FReports.size()); }
    void Delete(int Index);
    int IndexOf(const TrptBasic* Report) const;
    // "List index out of bounds (%d)" outside the list.
    TrptBasic* GetReport(int Index) const;

    std::function<void(TOrvoReportList&)> OnAddReport;
    std::function<void(TOrvoReportList&)> OnDeleteReport;

private:
    TOrvoCustomBatcher& FOwner;
    std::vector<QPointer<TrptBasic>> FReports;
};

class TOrvoCustomBatcher : public IOrvoReportBatcher {
public:
    TOrvoCustomBatcher();
    TOrvoCustomBatcher(bool FreeOnEmpty);
    ~TOrvoCustomBatcher() override;

    TOrvoReportList& Reports() { return FReports; }
    bool SilentExceptions = false;
    bool Aborted() const { return FAborted; }
    bool IsExecuting() const { return FIsExecuting; }
    bool FreeOnEmpty() const { return FFreeOnEmpty; }

    void Execute();
    void Abort();
    virtual void Clear();

    std::function<void(TOrvoCustomBatcher&)> OnBeforeExecute, OnAfterExecute, OnFree;
    std::function<void(TOrvoCustomBatcher&, const std::exception&)> OnError;
    std::function<void(TOrvoCustomBatcher&, TrptBasic&, bool NoData)> OnReportComplete;
    std::function<void(TOrvoCustomBatcher&, TrptBasic&, const std::exception&)> OnReportError;

    // ---- IOrvoReportBatcher
    void SetupReport(TrptBasic&) override {}
    bool HoldsReport(const TrptBasic& Report) const override { return FReports.IndexOf(&Report) >= 0; }
    void Remove(TrptBasic& Report) override { FReports.Remove(Report); }
    bool IsScreenBatcher() const override { return false; }
    report::PrinterDevice* PrintJob() override { return nullptr; }

protected:
    virtual void DoAfterExecute();
    // Refuses a run before anything of it starts.
    virtual void CheckCanStart() {}
    virtual void DoBeforeExecute();
    virtual void DoExecute() = 0;
    void ReportComplete(TrptBasic& Report, bool NoData);
    void ReportError(TrptBasic& Report, const std::exception& E);
    void Error(const std::exception& E);

private:
    TOrvoReportList FReports;
    bool FAborted = false;
    bool FIsExecuting = false;
    bool FFreeOnEmpty = false;
};


class TOrvoCustomPrintBatcher : public TOrvoCustomBatcher {
public:
    TOrvoCustomPrintBatcher();
    explicit TOrvoCustomPrintBatcher(bool FreeOnEmpty) : TOrvoCustomBatcher(FreeOnEmpty) {}
    TOrvoBatch Batch = TOrvoBatch::ByPages;
    int BatchLimit = 1;
    QString BatchName;
    int BatchNumber = 0;
    int Counter = 0;
    int TotalPages = 0;
    bool InBatch() const { return FInBatch; }
    void Clear() override;
    std::function<void(TOrvoCustomBatcher&)> OnBatchStart, OnBatchEnd, OnPrintReport;

protected:
    virtual void EndBatch();
    virtual void EndJob() = 0;
    virtual void StartBatch();
    virtual void StartJob() = 0;

private:
    bool FInBatch = false;
};

// Each report to a PDF opened in the viewer; a previewed report leaves the list.
class TOrvoScreenBatcher : public TOrvoCustomPrintBatcher {
public:
    TOrvoScreenBatcher() = default;
    explicit TOrvoScreenBatcher(bool FreeOnEmpty) : TOrvoCustomPrintBatcher(FreeOnEmpty) {}
    TrptBasic* CurrentReport = nullptr;
    void SetupReport(TrptBasic& Report) override { Report.DoPreviewAsPDF = true; }
    bool IsScreenBatcher() const override { return true; }

protected:
    void DoExecute() override;
    void StartJob() override;
    void EndJob() override { EndBatch(); }
};

// Each report in a preview window of its own; closing one removes its report.
// A report already in a window is not shown again by a later run.
class TOrvoRBScreenBatcher : public TOrvoScreenBatcher {
public:
    void SetupReport(TrptBasic& Report) override { Report.DoPreviewAsPDF = false; }

protected:
    void DoExecute() override;

private:
    std::vector<QPointer<TrptBasic>> FShown;
};

// Reports stacked into shared print jobs, a new job when the batch limit is
// reached; a blank page after an odd page count keeps duplex sheets apart.
class TOrvoPrintBatcher : public TOrvoCustomPrintBatcher {
public:
    TOrvoPrintBatcher();
    ~TOrvoPrintBatcher() override;
    TrptBasic* CurrentReport = nullptr;
    report::PrinterDevice& PrinterDevice() { return *FDevice; }
    QString BatchStart, BatchEnd;
    report::PrinterDevice* PrintJob() override { return FDevice->JobActive() ? FDevice.get() : nullptr; }
    bool HoldAudit(std::function<void()> Audit) override;
    // The document names of the jobs sent so far (and aborted ones are not listed).
    QStringList JobsSent;

protected:
    void CheckCanStart() override;
    void DoBeforeExecute() override;
    void DoExecute() override;
    void StartBatch() override;
    void EndBatch() override;
    void StartJob() override;
    void EndJob() override { EndBatch(); }

private:
    void SetupDevice();
    std::unique_ptr<report::PrinterDevice> FDevice;
    bool FFirstReport = true;
    QString FJobName;
    std::vector<std::function<void()>> FHeldAudits;
    // The job of a one-report batch is named after the report alone.
    bool FSingleReport = false;
};


// One message for the whole batch, its report files zipped into one
// attachment unless told otherwise.
class TOrvoEmailBatcher : public TOrvoCustomBatcher {
public:
    TOrvoEmailBatcher();
    ~TOrvoEmailBatcher() override;
    TMailMessage& Email();
    TSmtpClient& SMTP();
    QString Attachment;
    int EmailCount = 0;
    bool ZipBilling = true;
    RequestEmailReceipts RequestReceipts = RequestEmailReceipts::None;
    TrptBasic* CurrentReport = nullptr;
    std::function<void(TOrvoCustomBatcher&)> OnEmail, OnEmailReport, BeforeSendEmail;
    QStringList BatchRecipients() const override { return FEmail ? FEmail->Recipients : QStringList(); }

    static inline const QStringList ReceiptHeaders{QStringLiteral("Disposition-Notification-To"), QStringLiteral("X-Confirm-Reading-To"),
                                                   QStringLiteral("Read-Receipt-To"), QStringLiteral("Return-Receipt-To")};

protected:
    void DoExecute() override;
    void DoAfterExecute() override;

private:
    void SetReceipts(const QString& SenderName, const QString& SenderAddress);
    void UnlockFiles();
    std::unique_ptr<TMailMessage> FEmail;
    std::unique_ptr<TSmtpClient> FSMTP;
    std::vector<QPointer<TrptBasic>> FSent;
    QStringList FLocked;
    QString FSenderAddress;
    int FTaskSubCategory = -2;
};
