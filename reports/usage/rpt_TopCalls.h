#pragma once
// The top numbers dialled: the numbers that cost a customer (or a customer
// group) the most on one service over a period, ranked, with their share of
// the bill's calls, minutes and charge. CSV and fixed-width text outputs.
//
//   auto* r = TfmBasic::Create<TrptTopCallsReport>();
//   r->SetCustomerID(34);
//   r->SetServiceID(5100);
//   r->SetAccountID(7);
//   r->Destination = TOrvoReportDestination::rdFile;
//   r->fileFormat = TOrvoReportFileFormat::ffTXT;
//   r->Print();
#include "dm_UsageReports.h"
#include "rpt_UsageDocument.h"
#include "reporting/base/un_CustReportTypes.h"

class TrptTopCallsReport : public TrptPeriodUsageDocument<TOrvoTopCallsReport> {
    Q_OBJECT
public:
    explicit TrptTopCallsReport(QWidget* AOwner = nullptr);

    TrptBasicDef GetDefinition() const override;
    int GetTopN() const { return Params().GetTopN(); }
    void SetTopN(int Value) { Params().SetTopN(Value); }
    bool GetShowMessage() const override;
    void SetShowMessage(bool Value) override;
    // Value / Total x 100; 0 when either is 0.
    static double Percentage(double Value, double Total);

    void LoadData() override;
    void PrepareReport() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;
    void printToTXT() override;
    bool GetAllowCSV() const override { return true; }
    int BillReportType() const override { return CustReportNumber(TCustReportType::TopCalls); }
    int GetReportOptionID() const override { return 10; }

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_top_calls"); }
    report::Pipeline* GetGroupPipeline() override { return Report().GetPipeline(); }
    bool UseGroupBands() const override { return false; }
    void ShowCustomerDetails() override;
    void UpdateCountryCaptions() override;

private:
    // The three whole-unit percentages of the current row, as the files print them.
    struct TRowShares {
        double Calls = 0, Duration = 0, Charge = 0;
    };
    TRowShares FileShares();
    // The eight values of the current row in the CSV and text files.
    QStringList FileValues(const TRowShares& Shares);
    QString TextLine(const QStringList& Values);
    // The whole bill's totals, repeated on every row: kept from the last row
    // printed, for the summary that prints after the rows.
    struct TBillTotals {
        qint64 Calls = 0;
        double Duration = 0;
        rtl::Currency Cost;
    } FBill;
    report::Label* lblChargeHeading = nullptr;
    report::Memo* ppMemoSummaryNote = nullptr;
    report::Label* lblVat = nullptr;
};
