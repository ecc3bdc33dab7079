#pragma once
// The statement of account: one customer's account transactions, the ageing
// of the balance into 30-day buckets, the total now due and how to pay.
//
//   auto* s = TfmBasic::Create<TrptStatement>();
//   s->SetCustomerID(34);
//   s->SetPrintIfZeroBalance(false);
//   s->Destination = TOrvoReportDestination::rdFile;
//   s->fileFormat = TOrvoReportFileFormat::ffTXT;
//   s->Print();
#include "dm_Statement.h"
#include "reporting/base/un_CustReportTypes.h"
#include "reporting/bases/rpt_Customer.h"
#include "platform/report/report_Pipeline.h"
#include <array>

class TrptStatement_Base : public TrptCustomer {
    Q_OBJECT
public:
    explicit TrptStatement_Base(QWidget* AOwner = nullptr);
    ~TrptStatement_Base() override;

    TrptBasicDef GetDefinition() const override;
    TOrvoStatement& Statement() { return static_cast<TOrvoStatement&>(DataInterface()); }
    const TOrvoStatement& Statement() const { return const_cast<TrptStatement_Base*>(this)->Statement(); }

    TOrvoStatementOption GetOption() const { return Statement().GetOption(); }
    void SetOption(TOrvoStatementOption Value) { Statement().SetOption(Value); }
    INullDateTimePtr GetPrintFrom() const { return Statement().GetPrintFrom(); }
    void SetPrintFrom(const INullDateTimePtr& Value) { Statement().SetPrintFrom(Value); }
    bool GetPrintIfZeroBalance() const { return Statement().GetPrintIfZeroBalance(); }
    void SetPrintIfZeroBalance(bool Value) { Statement().SetPrintIfZeroBalance(Value); }
    // The request's choice: true leaves the bank deposit slip off the printed statement.
    bool GetExcludeBankDepositSlip() const { return FExcludeBankDepositSlip; }
    void SetExcludeBankDepositSlip(bool Value) { FExcludeBankDepositSlip = Value; }
    // The lines of the statement-message memo.
    QStringList GetStatementMsg() const { return ppMemoStatementMsg->lines; }
    void SetStatementMsg(const QString& Value);

    bool GetShowMessage() const override { return false; }
    void SetShowMessage(bool) override {}
    QString GetDeliveryDescription() const override;
    void LoadData() override;
    void PrepareReport() override;
    void printToTXT() override;
    int GetReportOptionID() const override { return 3; }
    int BillReportType() const override { return CustReportNumber(TCustReportType::Statement); }

    // The ageing boxes, left to right: 180+, 150, 120, 90, 60, 30 days, Current, Total Now Due.
    static constexpr int AgeingBoxCount = 8;
    std::array<report::Shape*, AgeingBoxCount> AgeingBoxes{};
    std::array<report::Label*, AgeingBoxCount> AgeingAmounts{};
    report::Label* lblTotal = nullptr;
    report::Region* ppRegionMemoExtraMessage = nullptr;
    report::Memo* ppMemoExtraMSG = nullptr;
    report::Memo* ppMemoStatementMsg = nullptr;
    report::Memo* ppMemoBank = nullptr;
    report::Memo* ppMemoBank2 = nullptr;

    // The bank deposit slip below the banking details: the company's bank
    // account, the customer's reference and the amount due, with the bank's
    // logo and the company's own lines for the slip.
    enum TDepositSlipField { dsBank, dsBranch, dsBranchCode, dsAccountName, dsAccountNumber, dsReference, dsAmount, DepositSlipFieldCount };
    report::Region* ppRegionDepositSlip = nullptr;
    report::Image* imgDepositSlipBankLogo = nullptr;
    report::Memo* ppMemoDepositSlipInfo = nullptr;
    std::array<report::Label*, DepositSlipFieldCount> DepositSlipCaptions{};
    std::array<report::Label*, DepositSlipFieldCount> DepositSlipValues{};

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_statement"); }
    void ApplyCompanyDetails() override;
    void UpdateCountryCaptions() override;
    void ShowCustomerDetails() override { TrptCustomer::ShowCustomerDetails(); }
    void LoadOfficeAddress() override { TrptCustomer::LoadOfficeAddress(); }
    void SetDarkBackground(const QColor& Value) override;
    void SetLightBackground(const QColor& Value) override;
    void SetTitleFontColour(const QColor& Value) override;
    // The print event of the date label: the statement date of the current row.
    void lblDatePrint(report::ReportObject& Label);

    std::unique_ptr<report::DataSetPipeline> ppDBPipelineStatement;
    std::unique_ptr<report::DataSetPipeline> ppDBPipelineBalances;

private:
    bool FExcludeBankDepositSlip = false;
};

class TrptStatement : public TrptStatement_Base {
    Q_OBJECT
public:
    explicit TrptStatement(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
};
