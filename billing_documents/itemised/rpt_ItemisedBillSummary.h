#pragma once
// The summary itemised bills: one row per line (or grouping, or extension)
// and call type with its calls, usage and charge, totalled per call type and
// for the bill; each writes its own text file and CSV.
//
//   TrptItemisedBillSummary                      normal service, by line (with the SIM serial numbers)
//     TrptItemisedBillSummaryEntity              by grouping or extension
//       TrptItemisedBillSMSSummaryEntity         charges in the cellular format
//         TrptItemisedBillPrepaidSMSSummaryEntity
//     TrptItemisedBillSMSSummary
//       TrptItemisedBillPrepaidSMSSummary
//     TrptItemisedBillVelioSummary               the KVT style: active extensions and months
//       TrptItemisedBillVelioSummaryEntity
#include "rpt_ItemisedBill.h"

class TrptItemisedBillSummary : public TrptItemisedBill {
    Q_OBJECT
public:
    explicit TrptItemisedBillSummary(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

    void PrepareReport() override;
    void printToTXT() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;

    // The current row's charge as the page prints it.
    QString PrintedCharge() { return dbtCost->Text(); }

    report::Label* ppLabelLineNo = nullptr;
    report::Label* ppLabelSimSerialNo = nullptr;
    report::Group* ppGroup1 = nullptr;
    report::Group* ppGroup2 = nullptr;
    report::DataText* ppDBTextEntityDesc = nullptr;
    report::DataText* ppDBTextCallType = nullptr;
    report::DataText* dbtLineNo = nullptr;
    report::DataText* dbtNumCalls = nullptr;
    report::Variable* ppvUsage = nullptr;
    report::DataText* dbtCost = nullptr;
    report::DataText* ppDBTextSimSerialNo = nullptr;
    report::DataText* ppDBTextCallTypeSummary = nullptr;
    report::Calc* ppDBCalc2 = nullptr;
    report::Calc* dbcUsageTotal = nullptr;
    report::Variable* ppvUsageTotal = nullptr;
    report::Calc* ppDBCalc4 = nullptr;
    report::Label* ppLabelTotal = nullptr;
    report::Calc* ppDBCalc1 = nullptr;
    report::Calc* ppDBCalc3 = nullptr;

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_itemised_summary"); }

    virtual int TitleWidth() const { return 81; }
    virtual int RuleWidth() const { return 79; }
    virtual std::vector<int> TextTabStops() const { return {16, 27, 44, 57}; }
    // The column from which the text file's columns are right-aligned.
    virtual int TextRightFrom() const { return 1; }
    virtual QStringList TextHeadings() const { return CSVHeadings(); }
    virtual QStringList TextValues() { return CSVValues(); }
    virtual QStringList CSVHeadings() const;
    virtual QStringList CSVValues();
    virtual QStringList TextTotals(const TSummaryTotals& Totals) { return SummaryTotalsLines(Totals, TextAmountFormat()); }
    virtual QString TextAmountFormat() const { return GetCallCostFormat(); }
    // The three charges of the page in the cellular currency format.
    void ShowChargesInCellularFormat();

    // Voice as decimal minutes, data as a byte size, SMS as a count.
    QString RowUsageText();
    // Only the plain summary by line shows the SIM serial numbers.
    virtual bool ShowsSimSerialNo() const;

    void ppHeaderBand1BeforeGenerate(report::ReportObject& Region);
    void ppDBTextSimSerialNoPrint(report::ReportObject& Text);
    void ppvUsagePrint(QString& Text);
    void ppvUsageTotalGetText(QString& Text);
    void ppDBTextCallTypeSummaryGetText(QString& Text);

private:
    bool FSimSerialNoShown = false;
};

class TrptItemisedBillSummaryEntity : public TrptItemisedBillSummary {
    Q_OBJECT
public:
    explicit TrptItemisedBillSummaryEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    std::vector<int> TextTabStops() const override { return {50, 61, 78, 91}; }
    int RuleWidth() const override { return 91; }
    QStringList CSVHeadings() const override;
    QStringList CSVValues() override;
    QString TextAmountFormat() const override { return QStringLiteral("#,##0.00"); }

private:
    // A bill by extension heads and shows the extensions.
    void ApplyExtensionGrouping();
};

class TrptItemisedBillSMSSummary : public TrptItemisedBillSummary {
    Q_OBJECT
public:
    explicit TrptItemisedBillSMSSummary(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();
};

class TrptItemisedBillSMSSummaryEntity : public TrptItemisedBillSummaryEntity {
    Q_OBJECT
public:
    explicit TrptItemisedBillSMSSummaryEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();
};

// Prepaid SMS differs from SMS only in the style it serves.
class TrptItemisedBillPrepaidSMSSummary : public TrptItemisedBillSMSSummary {
    Q_OBJECT
public:
    using TrptItemisedBillSMSSummary::TrptItemisedBillSMSSummary;
    static const TOrvoItemisedBillProperties& GetProperties();
};

class TrptItemisedBillPrepaidSMSSummaryEntity : public TrptItemisedBillSMSSummaryEntity {
    Q_OBJECT
public:
    using TrptItemisedBillSMSSummaryEntity::TrptItemisedBillSMSSummaryEntity;
    static const TOrvoItemisedBillProperties& GetProperties();
};

class TrptItemisedBillVelioSummary : public TrptItemisedBillSummary {
    Q_OBJECT
public:
    explicit TrptItemisedBillVelioSummary(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    int TitleWidth() const override { return 79; }
    std::vector<int> TextTabStops() const override { return {45, 65, 79}; }
    int TextRightFrom() const override { return 2; }
    QStringList TextHeadings() const override;
    QStringList TextValues() override;
    QStringList TextTotals(const TSummaryTotals& Totals) override;
};

// The entity variant of the KVT style sends the summary by line: the server's grouping is not asked for.
class TrptItemisedBillVelioSummaryEntity : public TrptItemisedBillVelioSummary {
    Q_OBJECT
public:
    explicit TrptItemisedBillVelioSummaryEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();
};
