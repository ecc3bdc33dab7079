#pragma once
// The comparative itemised bills: each charge beside what the same usage
// would have cost at the comparison tariff ("Equiv PTT"), with the saving,
// the saving as a percentage, and the premium the customer would have paid
// without least-cost routing.
//
//   TrptItemisedBillComparative                  call by call, by line
//     TrptItemisedBillComparativeEntity          by grouping or extension
//   TrptItemisedBillComparativeSummary           by line and call type
//     TrptItemisedBillComparativeSummaryEntity
#include "rpt_ItemisedBillDetailed.h"
#include <optional>

// The saving as a whole percentage of the comparison cost; none when there is no comparison cost.
std::optional<qint64> SavingPercentage(long double Savings, long double Comparison);
// What the customer would have paid more without least-cost routing, as a whole percentage of what
// it paid (the comparison less the saving); 0 when there is no saving or no comparison cost, none when
// it paid nothing.
std::optional<qint64> PremiumPercentage(long double Savings, long double Comparison);

class TrptItemisedBillComparative : public TrptItemisedBillDetailedRoot {
    Q_OBJECT
public:
    explicit TrptItemisedBillComparative(QWidget* AOwner = nullptr);
    ~TrptItemisedBillComparative() override;
    static const TOrvoItemisedBillProperties& GetProperties();

    void PrepareReport() override;
    void printToTXT() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;

    // The totals of the summary regions, over every row.
    struct TRegionTotals {
        qint64 Usage = 0;
        rtl::Currency Charge;
    };
    struct TBillTotals {
        TRegionTotals Voice, Data, SMS, Other;   // Voice: every row that is not data
        rtl::Currency Comparison, Savings;
    };
    const TBillTotals& Totals() const { return FTotals; }

    // Under the totals bar the regions shown, Voice, Data, SMS, Other, one below the other, the last
    // followed by its bottom offset; then the billing message.
    static constexpr double RegionsGap = 0.5;   // between the totals bar and the first region
    static constexpr double LastRegionBottomOffset = 1;

    report::Group* grpLineNo = nullptr;
    report::Group* grpCallFrom = nullptr;
    report::DataText* ppDBTextLineNo = nullptr;
    report::DataText* dbtDate = nullptr;
    report::DataText* dbtTime = nullptr;
    report::DataText* dbtCallDest = nullptr;
    report::DataText* dbtCallTo = nullptr;
    report::Label* ppLabelDuration = nullptr;
    report::DataText* dbtCallCostCust = nullptr;
    report::DataText* dbtCallCostCmp = nullptr;
    report::DataText* dbtSavings = nullptr;
    report::DataText* dbtPercentage = nullptr;
    report::Label* lblPercentage = nullptr;
    report::DataText* dbtLineTotal = nullptr;
    report::Variable* ppvLineUsage = nullptr;
    report::Calc* dbcLineCharge = nullptr;
    report::Calc* dbcLineCharge2 = nullptr;
    report::Calc* dbcLineComparison = nullptr;
    report::Calc* dbcLineSavings = nullptr;
    report::Calc* dbcLineUsage = nullptr;
    report::Label* lblLinePercentage = nullptr;
    report::Label* lblLinePercent = nullptr;
    report::Region* ppRegionVoice = nullptr;
    report::Region* ppRegionData = nullptr;
    report::Region* ppRegionSMS = nullptr;
    report::Region* ppRegionOther = nullptr;
    report::Label* lblPercentageTotal = nullptr;
    report::Label* lblPercentTotal = nullptr;
    report::Label* lblPremium = nullptr;
    report::Label* lblPremiumPercent = nullptr;

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_itemised_compararative"); }
    void FReportDetailBandBeforePrint(report::Band& Band) override;
    // The line group's value: LineNo here, the grouping or extension in the entity layout.
    virtual QString LineValue();
    virtual void ppDBTextLineNoGetText(QString& Text);
    virtual void dbtLineTotalGetText(QString& Text);
    void LineFooterBeforePrint(report::Band& Band);
    void SummaryBeforePrint(report::Band& Band);

    // The text file's and CSV's columns of the current row.
    virtual std::vector<int> TextTabStops() const { return {20, 33, 48, 73, 84, 93, 106, 114, 118}; }
    virtual QString TextLineHeading() const { return QStringLiteral("Line"); }
    virtual QString TextLineValue();
    virtual QString TextCharge(rtl::Currency Charge);
    QStringList RowValues();

private:
    void ComputeTotals();
    void StackSummary();
    report::Region& SummaryRegion(const QString& Name, const QString& Caption, const std::function<QString()>& Usage,
                                  const std::function<rtl::Currency()>& Charge);
    TBillTotals FTotals;
};

class TrptItemisedBillComparativeEntity : public TrptItemisedBillComparative {
    Q_OBJECT
public:
    explicit TrptItemisedBillComparativeEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    QString LineValue() override;
    void ppDBTextLineNoGetText(QString& Text) override;
    void dbtLineTotalGetText(QString& Text) override;
    std::vector<int> TextTabStops() const override { return {21, 51, 67, 87, 97, 106, 121, 129, 133}; }
    QString TextLineHeading() const override;
    QString TextLineValue() override;
    QString TextCharge(rtl::Currency Charge) override;

private:
    QString GroupingColumn() const;
    void ApplyGrouping();
};

class TrptItemisedBillComparativeSummary : public TrptItemisedBill {
    Q_OBJECT
public:
    explicit TrptItemisedBillComparativeSummary(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

    void PrepareReport() override;
    void printToTXT() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;

    report::Label* ppLabelLineNo = nullptr;
    report::Group* ppGroup1 = nullptr;
    report::DataText* dbtLineNo = nullptr;
    report::DataText* dbtNumCalls = nullptr;
    report::Variable* ppvUsage = nullptr;
    report::DataText* dbtCost = nullptr;
    report::DataText* dbtPTTCost = nullptr;
    report::DataText* dbtSavings = nullptr;
    report::DataText* dbtPercentage = nullptr;
    report::Label* lblPercentage = nullptr;
    report::Variable* ppvUsageTotal = nullptr;
    report::Calc* dbcCallTypeCost = nullptr;
    report::Calc* dbcCallTypePTTCost = nullptr;
    report::Calc* dbcCallTypeSavings = nullptr;
    report::Calc* dbcUsageTotal = nullptr;
    report::Calc* dbcAccountCost = nullptr;
    report::Calc* dbcTotalCost = nullptr;
    report::Calc* dbcTotalPTTCost = nullptr;
    report::Calc* dbcTotalSavings = nullptr;
    report::Label* lblPercentageTotal = nullptr;
    report::Label* lblPremiumPercentage = nullptr;

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_itemised_comparative_summary"); }
    virtual std::vector<int> TextTabStops() const { return {16, 27, 44, 57, 71, 82, 85}; }
    virtual int RuleWidth() const { return 85; }
    virtual QString FirstHeading() const { return QStringLiteral("Line"); }
    virtual QString AmountFormat() const { return GetCallCostFormat(); }
    // The printed LineNo here, the grouping or extension in the entity layout.
    virtual QString LineText() { return dbtLineNo->Text().trimmed(); }
    QStringList RowValues();
    QStringList Headings() const;
    // Data rows have no comparison.
    void DataEmpty(report::TextObject& Object, bool ByGrouping);
};

class TrptItemisedBillComparativeSummaryEntity : public TrptItemisedBillComparativeSummary {
    Q_OBJECT
public:
    explicit TrptItemisedBillComparativeSummaryEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    std::vector<int> TextTabStops() const override { return {40, 51, 68, 81, 97, 116, 119}; }
    int RuleWidth() const override { return 119; }
    QString FirstHeading() const override { return GetIsExtension() ? QStringLiteral("Extension") : QString(); }
    QString AmountFormat() const override { return QStringLiteral("#,##0.00"); }
    QString LineText() override;

private:
    void ApplyGrouping();
};
