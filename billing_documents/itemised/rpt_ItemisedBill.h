#pragma once
// The base of every itemised bill layout: a customer-or-group document over
// TOrvoItemisedBill. It passes the bill's parameters through to the data
// interface, shows the period, closes with the billing message, keeps the
// call type of the group being printed for the layouts' band handlers, and
// formats charges and durations the same way for pages and text files.
//
//   auto* bill = TfmBasic::Create<TrptItemisedBillDetailed>();
//   bill->SetCustomerID(34);
//   bill->SetServiceID(5100);
//   bill->SetAccountCodeID(7);
//   bill->Destination = TOrvoReportDestination::rdFile;
//   bill->fileFormat = TOrvoReportFileFormat::ffTXT;
//   bill->Print();
#include "dm_ItemisedBill.h"
#include "reporting/base/un_CustReportTypes.h"
#include "reporting/bases/rpt_Customer.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "platform/report/report_Pipeline.h"
#include "core/functions/un_utils.h"
#include "reporting/text/un_ReportTextWriter.h"
#include <functional>
#include <initializer_list>
#include <vector>

class TrptItemisedBill : public TrptCustomerOrCustGroup {
    Q_OBJECT
public:
    explicit TrptItemisedBill(QWidget* AOwner = nullptr);
    ~TrptItemisedBill() override;

    TrptBasicDef GetDefinition() const override;
    TOrvoItemisedBill& Bill() { return static_cast<TOrvoItemisedBill&>(DataInterface()); }
    const TOrvoItemisedBill& Bill() const { return const_cast<TrptItemisedBill*>(this)->Bill(); }

    // ---- parameters (those of the data interface unless said otherwise)
    int GetAccountCodeID() const { return Bill().GetAccountCodeID(); }
    void SetAccountCodeID(int Value) { Bill().SetAccountCodeID(Value); }
    // The period text last shown in the period label.
    QString GetDateRange() const { return FDateRange; }
    bool GetIsExtension() const { return Bill().GetIsExtension(); }
    void SetIsExtension(bool Value) { Bill().SetIsExtension(Value); }
    INullDateTimePtr GetFromDate() const { return Bill().GetFromDate(); }
    void SetFromDate(const INullDateTimePtr& Value) { Bill().SetFromDate(Value); }
    INullDateTimePtr GetToDate() const { return Bill().GetToDate(); }
    void SetToDate(const INullDateTimePtr& Value) { Bill().SetToDate(Value); }
    TOrvoGenerationOption GetOption() const { return Bill().GetOption(); }
    void SetOption(TOrvoGenerationOption Value) { Bill().SetOption(Value); }
    bool GetPrintDestination() const { return Bill().GetPrintDestination(); }
    void SetPrintDestination(bool Value) { Bill().SetPrintDestination(Value); }
    bool GetDontSummarizeData() const { return Bill().GetDontSummarizeData(); }
    void SetDontSummarizeData(bool Value) { Bill().SetDontSummarizeData(Value); }
    bool GetExludeZeroRated() const { return Bill().GetExludeZeroRated(); }
    void SetExludeZeroRated(bool Value) { Bill().SetExludeZeroRated(Value); }
    TCallsViewToUse GetCallsViewToUse() const { return Bill().GetCallsViewToUse(); }
    void SetCallsViewToUse(TCallsViewToUse Value) { Bill().SetCallsViewToUse(Value); }
    bool ShowCallTimeSeconds = true;
    bool CallCost4Decimals = false;
    int GetCustGroupID() const override { return Bill().GetCustGroupID(); }
    void SetCustGroupID(int Value) override { Bill().SetCustGroupID(Value); }
    int GetServiceID() const override { return FServiceID; }
    void SetServiceID(int Value) override;
    // The line allocations chosen for the bill (copied to the interface at load).
    TOrvoLineAllocationList& GetLineAllocations();

    // ---- formats the layouts share
    QString GetCallCostFormat() const;
    // Seconds as decimal minutes, "#,##0.00".
    static QString FormatSecondsAsMinutes(qint64 Seconds);
    // The call type group of the view dataset's current row (CallTypeID 1 voice, 2 data, 3 SMS).
    virtual CallTypeGroup GetCallTypeGroup();
    // The stored group, first taking the current row's when none is stored or it differs.
    CallTypeGroup GetCurrentGroupingCallType();
    void SetCurrentGroupingCallType(CallTypeGroup Value) { FCurrentGroupingCallType = Value; }
    // The caption of the period label ("Period: ...").
    QString GetPeriodCaption() const { return lblDateRange->caption; }

    // ---- what the layouts' text files and CSVs share
    // One line of the totals: five blanks, the label padded to Width, the value.
    static QString TotalsLine(const QString& Label, const QString& Value, int Width = 10);
    // The texts at their tab stops, right-aligned from RightFrom (-1: the last two).
    static void AddColumns(TLineFormatter& Line, const std::vector<int>& Stops, const QStringList& Texts, int RightFrom = -1);
    // The line AddColumns and GetLine make, built at once (each text padded or
    // cut to its column, the last two and those from RightFrom on to the right).
    static QString ColumnsLine(const std::vector<int>& Stops, std::initializer_list<QString> Texts, int RightFrom = -1);
    // The part of a text before its first blank.
    static QString FirstWord(const QString& Text);
    // An unbound field prints nothing.
    static QString Printed(report::DataText& Text);
    // A printed amount read back, its thousands separators removed.
    static long double PrintedAmount(const QString& Text);

    // ---- the framework's steps
    bool GetShowMessage() const override;
    void SetShowMessage(bool) override {}
    QString GetDeliveryDescription() const override;
    QString GetTimeStamp() override;
    void LoadData() override;
    void PrepareReport() override;
    int GetReportOptionID() const override { return 2; }
    int BillReportType() const override { return CustReportNumber(TCustReportType::ItemisedBill); }
    bool GetAllowCSV() const override { return true; }

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_itemised"); }
    bool UseGroupBands() const override { return GetCustGroupID() > 0; }
    report::Pipeline* GetGroupPipeline() override { return ppDBPipelineCallsPerCust.get(); }
    void ApplyCompanyDetails() override;
    void ShowCustomerDetails() override;
    void DoServiceLoaded() override;
    // The detail band's handler of the summary layouts.
    void ppDetailBandBeforePrint(report::Band& Band);
    // The view dataset's column of that name.
    db::Field& Column(const QString& Name);
    // Whether the data the page is being drawn at holds a row still to print.
    bool RowsLeftToPrint();
    // Group bills name each row's account first, in CSV only.
    void AddCSVAccount(TLineFormatter& Line, const QStringList& Values);
    void AddCSVAccountHeadings(TLineFormatter& Line);
    void AddCSVAccountValues(TLineFormatter& Line);
    // The banner, the office address, the title centred in TitleWidth and the customer's address, each block closed by an empty line.
    void AddTextLetterhead(QStringList& Header, int TitleWidth);
    void WriteTextFile(const QStringList& Header, const QStringList& Detail, const QStringList& Footer);
    // The same file with the detail lines written as `Detail` makes them, none kept.
    void WriteTextFile(const QStringList& Header, const std::function<void(TReportTextWriter& Out)>& Detail,
                       const QStringList& Footer);
    // What the summaries' text files say after "Itemised Bill Totals".
    struct TSummaryTotals {
        qint64 Calls = 0;
        long double Amount = 0;   // the printed charges read back
        qint64 Usage = 0;         // the rounded usages
    };
    // "Count:", "Amount:" (the currency code and the amount in that format, " (excl VAT)") and "Duration:".
    QStringList SummaryTotalsLines(const TSummaryTotals& Totals, const QString& AmountFormat) const;
    // A summary's text file: the letterhead, "Itemised Bill Totals" and the totals its rows add up, the
    // headings between rules, a line per row and the end mark.
    struct TSummaryTextLayout {
        int TitleWidth = 81;
        int RuleWidth = 79;
        std::vector<int> Stops;
        int RightFrom = 1;
        QStringList Headings;
        std::function<QStringList()> RowTexts;
        std::function<QString()> PrintedCharge;
        std::function<qint64()> RowUsage;
        std::function<QStringList(const TSummaryTotals&)> Totals;
    };
    void WriteSummaryTextFile(const TSummaryTextLayout& Layout);
    // The current row's Usage rounded to a whole number.
    qint64 RoundedUsage();
    // The account code of the billing period, loaded once.
    IOrvoAccountCode& AccountCode();

    report::Label* lblDateRange = nullptr;
    report::Memo* ppMemoItemisedBillMessage = nullptr;
    report::Group* grpDummy = nullptr;
    // The report's pipeline over the view dataset, made at the first load.
    std::unique_ptr<report::DataSetPipeline> ppDBPipelineCallsPerCust;

private:
    QString PeriodText();
    QString FDateRange;
    CallTypeGroup FCurrentGroupingCallType = CallTypeGroup::NotSet;
    std::unique_ptr<TOrvoLineAllocationList> FLineAllocations;
    IOrvoAccountCodePtr FAccountCode;
    int FServiceID = -1;
};
