#pragma once
// The call-by-call itemised bills: one line per call under a line (or
// grouping, or extension) heading with its totals, the free-usage legend and
// the account total; each writes its own text file and CSV.
//
//   TrptItemisedBillDetailed                 normal service, by line
//     TrptItemisedBillDetailedEntity         by grouping or extension
//     TrptItemisedBillSMSDetailed            SMS service: messages instead of durations
//       TrptItemisedBillPrepaidSMSDetailed   prepaid SMS: amounts in credits
//       TrptItemisedBillSMSDetailedEntity
//         TrptItemisedBillPrepaidSMSDetailedEntity
//     TrptItemisedBillVelioDetailed          the KVT style: extensions and user names
//       TrptItemisedBillVelioDetailedEntity
#include "rpt_ItemisedBill.h"

class TrptItemisedBillDetailedRoot : public TrptItemisedBill {
    Q_OBJECT
public:
    explicit TrptItemisedBillDetailedRoot(QWidget* AOwner = nullptr);

    void PrepareReport() override;

protected:
    void UpdateCountryCaptions() override;
    void ppRegionColumnHeadingsPrint(report::ReportObject& Region);
    // Summarised data usage is left out of the page.
    virtual void FReportDetailBandBeforePrint(report::Band& Band);
    // Summarised data prints as its total (usage and charge) in the place of its rows: the footer of a
    // group inside the layout's groups that breaks on the line and the call type. Called once the
    // layout has added its own groups.
    void AddDataTotals(double UsageLeft, double UsageWidth, double ChargeLeft, double ChargeWidth);
    void SetLightBackground(const QColor& Value) override;

    report::Label* rblTotalDue = nullptr;
    report::Calc* ppDBCalcItemisedBillDetailedTotalDue = nullptr;
    report::Group* grpCallType = nullptr;
    report::Shape* ppShapeDataTotal = nullptr;
    report::Label* lblDataTotal = nullptr;
    report::Calc* dbcDataUsage = nullptr;
    report::Variable* ppvDataUsage = nullptr;
    report::Calc* dbcDataCharge = nullptr;
};

class TrptItemisedBillDetailed : public TrptItemisedBillDetailedRoot {
    Q_OBJECT
public:
    explicit TrptItemisedBillDetailed(QWidget* AOwner = nullptr);
    ~TrptItemisedBillDetailed() override;
    static const TOrvoItemisedBillProperties& GetProperties();

    void PrepareReport() override;
    CallTypeGroup GetCallTypeGroup() override;
    void printToTXT() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;

    // The texts of the current row as the page prints them.
    QString PrintedLineText() { return ppDBTextCallsFor->Text(); }
    QString PrintedLineNo() { return dbtLineNo->Text(); }
    QString PrintedCharge();

protected:
    // What the header of the text file says after "Itemised Bill Totals".
    struct TTextTotals {
        qint64 Rows = 0;
        qint64 Usage = 0;
        rtl::Currency Amount;
    };
    virtual std::vector<int> TextTabStops() const { return {20, 34, 49, 63, 73, 81}; }
    // TextTabStops, taken once a file (the detail lines are made row by row).
    const std::vector<int>& TextStops();
    virtual void AddTextHeading(TLineFormatter& Line);
    virtual void AddTextTotals(QStringList& Lines, const TTextTotals& Totals);
    virtual QString TextDetail(TLineFormatter& Line);
    // The CSV's columns after the account columns of a group bill.
    virtual QStringList CSVHeadings() const;
    virtual QStringList CSVValues();

    virtual void FReportBeforePrint();
    void SetLightBackground(const QColor& Value) override;
    virtual void ppDBTextCallsForGetText(QString& Text);
    void ppDBTextFreeCallAsteriskGetText(QString& Text);
    // "*" for free voice, "**" for a free SMS, else empty.
    QString FreeUsageMark();
    virtual void ppLabelDurationGetText(QString& Text);
    virtual void ppvDurationTotalCalc(QString& Text);
    virtual void dbcCallCostCustPerAccessNoCalc(QString& Text);
    void ppGroupHeaderBand2BeforePrint(report::Band& Band);
    void ppMemoFreeCallsPrint(report::ReportObject& Memo);
    // The current row's column values.
    qint64 RowUsage();
    QString RowDateTime();
    QString RowMessages();
    QString RowUsageText(bool Trim);

    report::Group* ppgLineNo = nullptr;
    report::Group* ppGroup1 = nullptr;
    report::Label* ppLabelCallsFor = nullptr;
    report::DataText* ppDBTextCallsFor = nullptr;
    report::DataText* dbtDate = nullptr;
    report::DataText* dbtTime = nullptr;
    report::DataText* dbtCallTo = nullptr;
    report::DataText* dbtCallDest = nullptr;
    report::Label* ppLabelDuration = nullptr;
    report::DataText* dbtCallCostCust = nullptr;
    report::DataText* ppDBTextFreeCallAsterisk = nullptr;
    report::Label* ppLabelCallsForTotal = nullptr;
    report::DataText* dbtLineNo = nullptr;
    report::Calc* dbcDurationTotal = nullptr;
    report::Variable* ppvDurationTotal = nullptr;
    report::Calc* dbcCallCostCustPerAccessNo = nullptr;
    report::Memo* ppMemoFreeCalls = nullptr;
    report::Shape* ppShapeLineHeader = nullptr;
    report::Shape* ppShapeAccountHeader = nullptr;
    report::Shape* ppShapeLineFooter = nullptr;
    bool FFreeCallsExists = false;
    bool FFreeSMSsExists = false;

    // The view dataset's columns the handlers read on every row.
    struct TColumns;
    TColumns& Cols();

private:
    std::unique_ptr<TColumns> FCols;
    std::vector<int> FTextStops;
};

class TrptItemisedBillDetailedEntity : public TrptItemisedBillDetailed {
    Q_OBJECT
public:
    explicit TrptItemisedBillDetailedEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();
    void LoadData() override;

protected:
    std::vector<int> TextTabStops() const override { return {20, 51, 66, 80, 97, 114}; }
    void AddTextHeading(TLineFormatter& Line) override;
    void AddTextTotals(QStringList& Lines, const TTextTotals& Totals) override;
    QString TextDetail(TLineFormatter& Line) override;
    void FReportBeforePrint() override;
    void ppDBTextCallsForGetText(QString&) override {}

private:
    // A bill by extension heads and totals each extension.
    void ApplyExtensionGrouping();
};

class TrptItemisedBillSMSDetailed : public TrptItemisedBillDetailed {
    Q_OBJECT
public:
    explicit TrptItemisedBillSMSDetailed(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    void AddTextHeading(TLineFormatter& Line) override;
    void AddTextTotals(QStringList& Lines, const TTextTotals& Totals) override;
    QString TextDetail(TLineFormatter& Line) override;
    void ppDBTextCallsForGetText(QString& Text) override;
    void dbcCallCostCustPerAccessNoCalc(QString& Text) override;
    // The SMS text files' headings and totals: messages, the amount, the service.
    static QStringList MessageHeadings();
    void AddMessageTotals(QStringList& Lines, const TTextTotals& Totals, const QString& Amount) const;
    static QString CreditsAmount(const TTextTotals& Totals);

    report::Variable* ppvMessagesTotal = nullptr;
};

class TrptItemisedBillPrepaidSMSDetailed : public TrptItemisedBillSMSDetailed {
    Q_OBJECT
public:
    explicit TrptItemisedBillPrepaidSMSDetailed(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    void UpdateCountryCaptions() override;
    void AddTextHeading(TLineFormatter& Line) override;
    void AddTextTotals(QStringList& Lines, const TTextTotals& Totals) override;
    QString TextDetail(TLineFormatter& Line) override;
};

class TrptItemisedBillSMSDetailedEntity : public TrptItemisedBillSMSDetailed {
    Q_OBJECT
public:
    explicit TrptItemisedBillSMSDetailedEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

    void LoadData() override;

protected:
    std::vector<int> TextTabStops() const override { return {20, 51, 66, 80, 97, 114}; }
    void AddTextHeading(TLineFormatter& Line) override;
    void AddTextTotals(QStringList& Lines, const TTextTotals& Totals) override;
    QString TextDetail(TLineFormatter& Line) override;
    QStringList CSVHeadings() const override;
    QStringList CSVValues() override;
    void ppDBTextCallsForGetText(QString& Text) override;
    QString GroupingText();
};

class TrptItemisedBillPrepaidSMSDetailedEntity : public TrptItemisedBillSMSDetailedEntity {
    Q_OBJECT
public:
    explicit TrptItemisedBillPrepaidSMSDetailedEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();
    void LoadData() override;

protected:
    void UpdateCountryCaptions() override;
    void AddTextTotals(QStringList& Lines, const TTextTotals& Totals) override;
    QString TextDetail(TLineFormatter& Line) override;
};

class TrptItemisedBillVelioDetailed : public TrptItemisedBillDetailed {
    Q_OBJECT
public:
    explicit TrptItemisedBillVelioDetailed(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    std::vector<int> TextTabStops() const override { return {16, 33, 60, 80}; }
    void AddTextHeading(TLineFormatter& Line) override;
    void AddTextTotals(QStringList& Lines, const TTextTotals& Totals) override;
    QString TextDetail(TLineFormatter& Line) override;

    report::DataText* dbtCallFrom = nullptr;
    report::DataText* dbtCallDate = nullptr;
};

class TrptItemisedBillVelioDetailedEntity : public TrptItemisedBillVelioDetailed {
    Q_OBJECT
public:
    explicit TrptItemisedBillVelioDetailedEntity(QWidget* AOwner = nullptr);
    static const TOrvoItemisedBillProperties& GetProperties();

protected:
    void ppDBTextCallsForGetText(QString&) override {}
};
