#pragma once
// The tax invoice's data: the bill found by its invoice number and the bill's
// lines (the view dataset), grouped by their description.
//
//   un_Invoice::TOrvoInvoice inv;
//   inv.SetInvoiceNumber("INV/10");
//   inv.Load();   // EEmptyReport for an unknown number, or an interest-charged invoice not to be printed
#include "reporting/data/dm_Report.h"

namespace db {
class Query;
}

class TdmInvoice : public TdmReport {
public:
    TdmInvoice();
    ~TdmInvoice() override;

    QString GetReportName() const override { return QStringLiteral("Invoice"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    // Stock types with a meaning of their own on an invoice.
    static constexpr int InterestChargeStockID = 220;
    static constexpr int CallChargeStockID = 13;

    db::Query* qryGetBillForInvoice = nullptr;
    db::Query* qryGetInvoicesForBillEntity = nullptr;
    QString InvoiceNumber;
    bool IncludeArhcived = false;
    bool PrintIfInterestCharged = false;
    int CustomerID = -1;
    int BillTypeID = -1;
    int ServiceID = -1;
    QString ServiceDesc;
    bool HasCallChargeItems = false;
};

// The item-line record of bills has the same name; this one is the report's.
namespace un_Invoice {

class TOrvoInvoice : public TOrvoReportInterface {
public:
    TOrvoInvoice() : TOrvoReportInterface(std::make_unique<TdmInvoice>()) {}

    QString GetInvoiceNumber() const { return M().InvoiceNumber; }
    void SetInvoiceNumber(const QString& Value) { M().InvoiceNumber = Value; }
    bool GetIncludeArhcived() const { return M().IncludeArhcived; }
    void SetIncludeArhcived(bool Value) { M().IncludeArhcived = Value; }
    bool GetPrintIfInterestCharged() const { return M().PrintIfInterestCharged; }
    void SetPrintIfInterestCharged(bool Value) { M().PrintIfInterestCharged = Value; }
    int GetCustomerID() const { return M().CustomerID; }
    int GetBillTypeID() const { return M().BillTypeID; }
    int GetServiceID() const { return M().ServiceID; }
    QString GetServiceDesc() const { return M().ServiceDesc; }
    bool GetHasCallChargeItems() const { return M().HasCallChargeItems; }
    db::DataSet* BillQuery() const;
    db::DataSet* InvoicesQuery() const;

private:
    TdmInvoice& M() const { return Module<TdmInvoice>(); }
};

} // namespace un_Invoice
