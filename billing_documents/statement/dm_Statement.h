#pragma once
// The statement of account's data: one customer's account transactions (the
// view dataset) and the ageing of their balance. The option and the
// print-from date choose which transactions the server lists.
//
//   TOrvoStatement s;
//   s.SetCustomerID(34);
//   s.SetPrintIfZeroBalance(false);
//   s.Load();     // EEmptyReport without rows, or when they add up to zero or less
#include "reporting/data/dm_Report.h"
#include "core/types/un_Types.h"

namespace db {
class Query;
}

class TdmStatement : public TdmReport {
public:
    TdmStatement();
    ~TdmStatement() override;

    QString GetReportName() const override { return QStringLiteral("Statement"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;
    // The adapter over the statement query's "@PrintFromDate".
    INullDateTimePtr GetPrintFrom();

    db::Query* qryStatementDetail = nullptr;
    db::Query* qryViewBalances = nullptr;
    int CustomerID = -1;
    TOrvoStatementOption Option = TOrvoStatementOption::soPrintCurrent;
    bool PrintIfZeroBalance = true;

private:
    INullDateTimePtr FPrintFrom;
};

class TOrvoStatement : public TOrvoReportInterface {
public:
    TOrvoStatement() : TOrvoReportInterface(std::make_unique<TdmStatement>()) {}

    int GetCustomerID() const { return M().CustomerID; }
    void SetCustomerID(int Value) { M().CustomerID = Value; }
    TOrvoStatementOption GetOption() const { return M().Option; }
    void SetOption(TOrvoStatementOption Value) { M().Option = Value; }
    INullDateTimePtr GetPrintFrom() const { return M().GetPrintFrom(); }
    void SetPrintFrom(const INullDateTimePtr& Value) { M().GetPrintFrom()->Assign(Value); }
    bool GetPrintIfZeroBalance() const { return M().PrintIfZeroBalance; }
    void SetPrintIfZeroBalance(bool Value) { M().PrintIfZeroBalance = Value; }
    db::DataSet* BalanceDataset() const;
    db::DataSet* StatementQuery() const;

private:
    TdmStatement& M() const { return Module<TdmStatement>(); }
};
