/*
 * Pairs a data module, which keeps a report's parameters in public fields beside its result query,
 * with an interface class that keeps no copy of them. The interface reaches its module through
 * Module<T>() at each call, so a value set on it is at once the value in the module, and
 * parameters must be set before loading. What a family of reports shares comes from the base
 * classes; the classes here add what is particular to one report.
 */
#pragma once
// The data of the financial reports: each data module runs one procedure on
// the session's connection with its family's parameters and its own, and the
// report interface of the same name reads and writes them.
//
//   TOrvoOutstandingBalance p;
//   p.SetCompanyID(-1);
//   p.SetBalanceOperator(TRelationalOperator::relNotEqual);
//   p.Load();   // EEmptyReport when no account qualifies
#include "reporting/data/dm_Report.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_RelationalOperators.h"
#include "core/types/un_Types.h"

namespace db {
// Queries appear here as pointers alone, so this declaration is enough and users of the header
// need not include the query class.
class Query;
}

// ---- financial summary

class TdmFinancialSummary : public TdmAccountID {
public:
    TdmFinancialSummary();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Financial Summary"); }
    void DoLoad() override;
    void LoadFinancialSummaryOptions();

    // The form sets this true on its Billing Month page, which holds the account panel, and false
    // on its Date Range page.
    bool UseAccID = true;
    rtl::TDateTime DateTimeFrom = 0, DateTimeTo = 0;
    // False takes the range as transaction dates, true as entered dates, after the form's two
    // radio buttons.
    bool DateTimeIsEnteredDate = false;
    int CompanyID = -1;
    TOrvoIDStringList Offices;
    // One record for an account ticked on the form, with its AccID and whether to show detail.
    TOrvoFinancialSummaryRecList TransactionList;
    db::Query* qryViewFinancialSummary = nullptr;
    // Apart from the report's own query: this one supplies the accounts, with AccID and
    // Description, that the form offers for ticking.
    db::Query* qryViewFinancialSummaryOptions = nullptr;
};

class TOrvoFinancialSummary : public TOrvoAccountIDInterface {
public:
    TOrvoFinancialSummary();
    void SetUseAccID(bool Value) { M().UseAccID = Value; }
    bool GetUseAccID() const { return M().UseAccID; }
    void SetDateTimeFrom(rtl::TDateTime Value) { M().DateTimeFrom = Value; }
    rtl::TDateTime GetDateTimeFrom() const { return M().DateTimeFrom; }
    void SetDateTimeTo(rtl::TDateTime Value) { M().DateTimeTo = Value; }
    rtl::TDateTime GetDateTimeTo() const { return M().DateTimeTo; }
    bool GetDateTimeIsEnteredDate() const { return M().DateTimeIsEnteredDate; }
    void SetDateTimeIsEnteredDate(bool Value) { M().DateTimeIsEnteredDate = Value; }
    int GetCompanyID() const { return M().CompanyID; }
    void SetCompanyID(int Value) { M().CompanyID = Value; }
    const TOrvoIDStringList& GetOffices() const { return M().Offices; }
    // The list is assigned into the module's own, not kept by reference.
    void SetOffices(const TOrvoIDStringList& Value) { M().Offices.Assign(Value); }
    const TOrvoFinancialSummaryRecList& GetTransactionList() const { return M().TransactionList; }
    void SetTransactionList(const TOrvoFinancialSummaryRecList& Value) { M().TransactionList.Assign(Value); }
    // Call LoadFinancialSummaryOptions first, as the form's constructor does, then walk this
    // dataset.
    db::DataSet* DatasetFinancialSummaryOptions() const;
    void LoadFinancialSummaryOptions() { M().LoadFinancialSummaryOptions(); }

private:
    // Const, yet it gives a module that can be changed, so the const getters and the setters can
    // share it. A const interface object does not make its parameters read-only.
    TdmFinancialSummary& M() const { return Module<TdmFinancialSummary>(); }
};

// ---- outstanding balance

class TdmOutstandingBalance : public TdmReport {
public:
    TdmOutstandingBalance();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Outstanding Balance Report"); }
    void DoLoad() override;
    INullDateTimePtr GetTransactionDate();
    void SetTransactionDate(const INullDateTimePtr& Value);

    int CompanyID = 0;
    TOrvoIDStringList Offices;
    TOrvoIDStringList AccountTypeIDs;
    // Operator and value form one condition on the balance: relNotEqual with 0, the pair the form
    // starts with, asks for balances other than 0.
    TRelationalOperator BalanceOperator = TRelationalOperator::relEqual;
    rtl::Currency BalanceValue;
    bool GroupByAgent = false;
    TOrvoOutstandingBalanceOption Option = TOrvoOutstandingBalanceOption::oboDebtCollector;
    // These start at 0, whereas the form gives -1 for a person not chosen or for "<all>", so a
    // caller should set the three of them explicitly.
    int UserID = 0, DebtCollectorID = 0, ServicerID = 0;
    // Chosen master statuses (ID and description).
    TOrvoIDStringList CustCategoryStatusIDs;
    db::Query* qryViewOutstandingBalanceDetail = nullptr;

private:
    INullDateTimePtr FTransactionDate;
};

class TOrvoOutstandingBalance : public TOrvoReportInterface {
public:
    TOrvoOutstandingBalance();
    // Gives out the module itself, so callers work on its fields directly instead of through a
    // forwarding pair for each.
    TdmOutstandingBalance& Params() const { return Module<TdmOutstandingBalance>(); }
};

// ---- billing for a user, commissions, agent commission summary

class TdmBillingForUser : public TdmAccService {
public:
    TdmBillingForUser();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Billing Summary For A User"); }
    void DoLoad() override;
    // -1 stands for no user; the form shows an empty name for it.
    int UserID = -1;
    db::Query* qryView = nullptr;
};

class TOrvoBillingForUser : public TOrvoAccServiceInterface {
public:
    TOrvoBillingForUser();
    int GetUserID() const { return Module<TdmBillingForUser>().UserID; }
    void SetUserID(int Value) { Module<TdmBillingForUser>().UserID = Value; }
};

// Declares no parameter and no DoLoad of its own, so both come from TdmAccountID; a new parameter
// here would need both a field and an accessor in TOrvoCommissions.
class TdmCommissions : public TdmAccountID {
public:
    TdmCommissions();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Commission Summary"); }
    db::Query* qryView = nullptr;
};

class TOrvoCommissions : public TOrvoAccountIDInterface {
public:
    TOrvoCommissions();
};

class TdmAgentCommissionSummary : public TdmAccService {
public:
    TdmAgentCommissionSummary();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Agent Commission Summary"); }
    db::Query* qryView = nullptr;
};

class TOrvoAgentCommissionSummary : public TOrvoAccServiceInterface {
public:
    TOrvoAgentCommissionSummary();
};

// ---- detailed sales

class TdmDetailedSales : public TdmOfficeOwnerDateRange {
public:
    TdmDetailedSales();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Detailed Sales Report."); }
    db::Query* qryView = nullptr;
};

class TOrvoDetailedSales : public TOrvoOfficeOwnerDateRangeInterface {
public:
    TOrvoDetailedSales();
};
