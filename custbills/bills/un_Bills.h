#pragma once
// The front callers use for bills: a customer's bill list (by account code
// or all), the outstanding balance, the bills a payment or an adjustment may
// take its amounts from, and the save of several payments in one transaction.
//
//   TOrvoBills bills;
//   bills.SetCustID(custID);
//   bills.SetAccID(-1);                  // every account code
//   bills.LoadViewDataSet();
//   grid->SetDataSet(bills.DataSetViewCustBills());
#include "dm_Bills.h"
#include "core/data/un_DataInterface.h"

class IList;


class TOrvoBills : public TDataInterface {
public:
    TOrvoBills() : TDataInterface(std::make_unique<TdmBills>()) {}

    // The bill list's parameters; -1 is sent as null.
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    int GetAccID() const { return FAccID; }
    void SetAccID(int Value);
    db::DataSet* DataSetViewCustBills() const { return Bills().qryViewCustBills; }
    // BillID of the list's current row; -1 when it has none.
    int SelectedCustBill() const;

    // What the customer owes now (the sum of every signed bill).
    rtl::Currency GetOutstandingBalance(int CustID);

    void LoadFinancialSummary(int AccID, const QString& IncludeStr);
    void LoadFinancialSummaryOptions();
    db::DataSet* DataSetFinancialSummary() const { return Bills().qryViewFinancialSummary; }
    db::DataSet* DatasetFinancialSummaryOptions() const { return Bills().qryViewFinancialSummaryOptions; }

    void LoadBillTransactionTypes(int CustID, TOrvoTransPaymentTypes TransactionType);
    db::DataSet* DataSetViewTransactionTypes() const { return Bills().qryViewTransactionTypes; }

    // Saves every payment of the list in list order, in one transaction: the
    // first failure rolls all of them back.
    void SavePayments(IList& Payments);

    TOrvoInvoices* GetInvoicesToBeSaved() const { return Bills().InvoicesToBeSaved; }
    void SetInvoicesToBeSaved(TOrvoInvoices* Value) { Bills().InvoicesToBeSaved = Value; }

private:
    TdmBills& Bills() const { return Module<TdmBills>(); }
    int FCustID = -1;
    int FAccID = -1;
};
