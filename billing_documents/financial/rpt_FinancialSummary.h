#pragma once
// "Financial Summary Report": the account transactions of a billing run or of
// a date-time range, grouped by kind; a kind chosen as summary prints its
// header and totals without its rows. The text output lists every row.
#include "dm_FinancialReports.h"
#include "reporting/families/rpt_ParamFamilies.h"

// "Transactions  between 2026/03/01 and 2026/03/31 23:59:59" ("Entered" for
// the entered date): each end without its time at midnight, without its
// seconds on a whole minute.
QString FinancialSummaryRangeCaption(bool EnteredDate, rtl::TDateTime From, rtl::TDateTime To);

class TrptFinancialSummary : public TrptAccountID {
    Q_OBJECT
public:
    explicit TrptFinancialSummary(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    bool UseAccID = true;
    rtl::TDateTime DateTimeFrom = 0, DateTimeTo = 0;
    bool IncludeBillDescription = false;
    int GetCompanyID() { return Params().GetCompanyID(); }
    void SetCompanyID(int Value) { Params().SetCompanyID(Value); }
    const TOrvoIDStringList& GetOffices() { return Params().GetOffices(); }
    void SetOffices(const TOrvoIDStringList& Value) { Params().SetOffices(Value); }
    const TOrvoFinancialSummaryRecList& GetTransactionList() { return Params().GetTransactionList(); }
    void SetTransactionList(const TOrvoFinancialSummaryRecList& Value) { Params().SetTransactionList(Value); }
    bool GetDateTimeIsEnteredDate() { return Params().GetDateTimeIsEnteredDate(); }
    void SetDateTimeIsEnteredDate(bool Value) { Params().SetDateTimeIsEnteredDate(Value); }
    void LoadData() override;
    void PrepareReport() override;
    void printToTXT() override;
    // Its caption is the whole period caption, written by PrepareReport.
    void UpdateAccountCaption() override {}
    TOrvoFinancialSummary& Params() { return dynamic_cast<TOrvoFinancialSummary&>(DataInterface()); }
    report::Label& AccountCodeLabel() { return *pplAccountCode; }

private:
    void ppGroupHeaderBand1BeforePrint();
    report::Group* FGroup = nullptr;
    report::Label* FBillDescrHeading = nullptr;
    report::DataText* FBillDescr = nullptr;
};
