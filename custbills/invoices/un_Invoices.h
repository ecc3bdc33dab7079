#pragma once
// The front of a bill's item lines, for the bill forms and their grid:
//
//   TOrvoInvoices lines;
//   lines.SetCustomerID(custID);                 // the VAT rate
//   lines.SetInvoiceType(TOrvoInvoiceType::itCreditNote);
//   lines.RefreshInvoicesForBill();              // a new bill: empty
//   lines.NewInvoice(stockID, "Handset");
//   TCustBillInvoiceTotals totals = lines.GetBillInvTotals();
#include "dm_Invoices.h"
#include "core/data/un_DataInterface.h"

class TOrvoIDStringList;

class TOrvoInvoices : public TDataInterface {
public:
    TOrvoInvoices() : TDataInterface(std::make_unique<TdmInvoices>()) {}

    int GetBillID() const { return Lines().GetBillID(); }
    void SetBillID(int Value) { Lines().SetBillID(Value); }
    int GetCustomerID() const { return Lines().GetCustomerID(); }
    void SetCustomerID(int Value) { Lines().SetCustomerID(Value); }
    TOrvoInvoiceType GetInvoiceType() const { return Lines().InvoiceType; }
    void SetInvoiceType(TOrvoInvoiceType Value) { Lines().InvoiceType = Value; }
    QString GetInvoiceNumber() const { return Lines().GetInvoiceNumber(); }
    void SetInvoiceNumber(const QString& Value) { Lines().SetInvoiceNumber(Value); }

    db::DataSet* InvoicesForBillDataset() const { return Lines().qryViewInvoicesForBill; }
    void RefreshInvoicesForBill() { Lines().RefreshInvoicesForBill(); }
    void NewInvoice(int StockID, const QString& StockDescr) { Lines().NewInvoice(StockID, StockDescr); }
    // One line per entry (object ID = stock ID, text = description), in list order.
    void NewInvoices(const TOrvoIDStringList& List);
    void DeleteCurrentInvoice() { Lines().DeleteCurrentInvoice(); }
    // The flag has no effect.
    void CalcCurrentItemTotal(bool = false) { Lines().CalcCurrentItemTotal(); }
    void ToggleVatable() { Lines().ToggleVatable(); }
    TCustBillInvoiceTotals GetBillInvTotals() { return Lines().GetBillInvTotals(); }
    db::DataSet* BillQuery() const { return Lines().qryGetBillForInvoice; }
    db::DataSet* InvoicesQuery() const { return Lines().qryGetInvoicesForBill; }

private:
    TdmInvoices& Lines() const { return Module<TdmInvoices>(); }
};
