#pragma once
// The item lines of an invoice or a credit note (rows of dbo.Invoice): one
// stock item with a quantity, a unit price and the VAT of one unit. The
// data module keeps the lines of one bill in a cached list (nothing reaches
// the server until the bill is saved), prices new lines from the stock
// catalogue, works out VAT at the customer's rate and totals the bill; the
// front TOrvoInvoices (un_Invoices.h) is what the bill forms use.
#include "core/data/dm_Data.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"

#include <memory>


class IOrvoInvoice : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{DD940AA7-4C63-4A5B-889B-73940DA1D71B}")};
    virtual int GetBillID() const = 0;
    virtual void SetBillID(int Value) = 0;
    virtual QString GetDesc2() const = 0;
    virtual void SetDesc2(const QString& Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual rtl::Currency GetPrice() const = 0;
    virtual void SetPrice(rtl::Currency Value) = 0;
    virtual int GetQty() const = 0;
    virtual void SetQty(int Value) = 0;
    virtual int GetStockID() const = 0;
    virtual void SetStockID(int Value) = 0;
    virtual rtl::Currency GetVAT() const = 0;
    virtual void SetVAT(rtl::Currency Value) = 0;
};
using IOrvoInvoicePtr = std::shared_ptr<IOrvoInvoice>;

void CopyOrvoInvoice(const IOrvoInvoice& Source, IOrvoInvoice& Destination);

// The VAT of one unit: the price's percentage in cents (halves away from
// zero) when the line is VAT-able, else 0.
rtl::Currency InvoiceUnitVat(rtl::Currency Price, rtl::Currency VatPercent, bool Vatable);

class TOrvoInvoice : public TOrvoID, public virtual IOrvoInvoice {
public:
    TOrvoInvoice();
    ORVO_FIELD_INT(BillID, "BillID")
    ORVO_FIELD_STR(Desc2, "Desc2")
    ORVO_FIELD_STR(Description, "Description")
    ORVO_FIELD_CURR(Price, "Price")
    int GetQty() const override { return GetFieldInt(QStringLiteral("Qty")); }
    // Stored as its magnitude.
    void SetQty(int Value) override { SetFieldInt(QStringLiteral("Qty"), Value < 0 ? -Value : Value); }
    ORVO_FIELD_INT(StockID, "StockID")
    ORVO_FIELD_CURR(VAT, "VAT")
    // "Qty cannot be zero".
    void Validate() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmInvoices : public TdmData {
public:
    TdmInvoices();

    db::Query* qryGetBillInvoice = nullptr;
    db::Query* qryViewInvoicesForBill = nullptr;
    db::Query* qryViewBillInvTotals = nullptr;
    db::Query* qryGetInvoicesForBill = nullptr;
    db::Query* qryGetBillForInvoice = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmInvoices"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetBillInvoice; }
    db::DataSet* GetViewDataset() override { return qryViewInvoicesForBill; }

    int GetBillID() const { return FBillID; }
    void SetBillID(int Value);
    int GetCustomerID() const { return FCustomerID; }
    // The customer's VAT percentage becomes the lines' rate (0 for customer -1).
    void SetCustomerID(int Value);
    rtl::Currency GetVatPercent() const { return FVatPercent; }
    TOrvoInvoiceType InvoiceType = TOrvoInvoiceType::itInvoice;
    QString GetInvoiceNumber() const;
    void SetInvoiceNumber(const QString& Value);

    void RefreshInvoicesForBill();
    // Appends one line of the stock item: quantity 1, the stock's price and VAT flag.
    void NewInvoice(int StockID, const QString& StockDescr);
    // "Attempted to Delete a commited invoice" unless the bill is new.
    void DeleteCurrentInvoice();
    void CalcCurrentItemTotal();
    void ToggleVatable();
    TCustBillInvoiceTotals GetBillInvTotals();

private:
    // Signs by the kind of bill, then the line's VAT and total again.
    void ApplyLineRule(db::DataSet& Lines);
    void RecomputeLine(db::DataSet& Lines);

    int FBillID = -1;
    int FCustomerID = -1;
    rtl::Currency FVatPercent;
};
