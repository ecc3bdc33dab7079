#pragma once
// A bill is one transaction on a customer's account (one row of dbo.Bill):
// an invoice, a credit note, a payment or an adjustment. Each kind fixes its
// transaction code (AccTransID) and the sign its amounts are stored with;
// callers pass magnitudes or signed values alike:
//
//   auto payment = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustPayment>();
//   payment->SetCustID(custID);
//   payment->SetPaymentType(TOrvoCustPaymentType::Cheque);   // AccTransID 47
//   payment->SetReference("CHQ 1001");
//   payment->SetAmountExcl(250);                             // stored as -250.00
//   payment->Save();
//
// The workbench lists a customer's bills through TOrvoBills (un_Bills.h)
// and opens a bill's form by its BillTypeID.
#include "core/data/dm_Data.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"

#include <memory>

// Names of the bills' statement parameters (the list object binds them too).
namespace BillsParam {
inline const QString BillID = QStringLiteral("BillID");
inline const QString CustID = QStringLiteral("CustID");
inline const QString AccID = QStringLiteral("AccID");
inline const QString IncludeStr = QStringLiteral("IncludeStr");
inline const QString TransType = QStringLiteral("TransType");
} // namespace BillsParam

class TOrvoInvoiceList;
class TOrvoInvoices;
using TOrvoInvoiceListPtr = std::shared_ptr<TOrvoInvoiceList>;

// The kinds of bill as dbo.Bill.BillTypeID stores them.
namespace BillTypeIDs {
inline constexpr int Adjustment = 1;
inline constexpr int Invoice = 2;
inline constexpr int Payment = 3;
inline constexpr int CreditNote = 4;
} // namespace BillTypeIDs

// The transaction codes of invoices and credit notes.
namespace AccTransIDs {
inline constexpr int Invoice = 5;
inline constexpr int CreditNote = 81;
} // namespace AccTransIDs

// The adjustment and payment types with their stand-alone converters
// (CustAdjustmentTypeToInt, IntToCustPaymentType, ...) are core's
// (core/types/un_Types.h); the records word their own conversion errors.

class IOrvoBill : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{32FEAD6B-9B96-4301-AC53-F6FE8421B71C}")};
    virtual int GetAccID() const = 0;
    virtual void SetAccID(int Value) = 0;
    virtual rtl::Currency GetAmountExcl() const = 0;
    virtual void SetAmountExcl(rtl::Currency Value) = 0;
    virtual rtl::Currency GetAmountIncl() const = 0;
    virtual INullDateTimePtr GetDueDate() const = 0;
    virtual void SetDueDate(const INullDateTimePtr& Value) = 0;
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual bool GetHistory() const = 0;
    virtual void SetHistory(bool Value) = 0;
    virtual QString GetInvNo() const = 0;
    virtual void SetInvNo(const QString& Value) = 0;
    virtual QString GetReference() const = 0;
    virtual void SetReference(const QString& Value) = 0;
    virtual int GetServiceID() const = 0;
    virtual void SetServiceID(int Value) = 0;
    virtual rtl::TDateTime GetTransactionDate() const = 0;
    virtual rtl::Currency GetVAT() const = 0;
    virtual void SetVAT(rtl::Currency Value) = 0;
};
using IOrvoBillPtr = std::shared_ptr<IOrvoBill>;

// The item lines of an invoice or a credit note (made empty on first use).
class IOrvoBillWithLines : public virtual IOrvoBill {
public:
    virtual TOrvoInvoiceListPtr GetInvoices() = 0;
    virtual void SetInvoices(const TOrvoInvoiceListPtr& Value) = 0;
};

class IOrvoCustInvoice : public virtual IOrvoBillWithLines {
public:
    static inline const QUuid IID{QStringLiteral("{BE9907A7-B114-4635-927D-F220C25BC6DC}")};
};
using IOrvoCustInvoicePtr = std::shared_ptr<IOrvoCustInvoice>;

class IOrvoCustCreditNote : public virtual IOrvoBillWithLines {
public:
    static inline const QUuid IID{QStringLiteral("{545CDAF4-A96E-4D8A-A8A3-7238C60D33EF}")};
};
using IOrvoCustCreditNotePtr = std::shared_ptr<IOrvoCustCreditNote>;

class IOrvoCustPayment : public virtual IOrvoBill {
public:
    static inline const QUuid IID{QStringLiteral("{8DB3E6A8-5567-4986-9811-3C08F2A24230}")};
    virtual TOrvoCustPaymentType GetPaymentType() const = 0;
    virtual void SetPaymentType(TOrvoCustPaymentType Value) = 0;
    virtual void SetTransactionDate(rtl::TDateTime Value) = 0;
};
using IOrvoCustPaymentPtr = std::shared_ptr<IOrvoCustPayment>;

class IOrvoCustAdjustment : public virtual IOrvoBill {
public:
    static inline const QUuid IID{QStringLiteral("{4591BB1F-A322-4E2E-9E07-A0A0F7690378}")};
    virtual TOrvoCustAdjustmentType GetAdjustmentType() const = 0;
    virtual void SetAdjustmentType(TOrvoCustAdjustmentType Value) = 0;
    virtual void SetTransactionDate(rtl::TDateTime Value) = 0;
};
using IOrvoCustAdjustmentPtr = std::shared_ptr<IOrvoCustAdjustment>;

// The interface copiers. Payments and adjustments also copy their
// reference, so that a stored one shows it in its form.
void CopyOrvoBill(const IOrvoBill& Source, IOrvoBill& Destination);
void CopyOrvoCustInvoice(IOrvoCustInvoice& Source, IOrvoCustInvoice& Destination);
void CopyOrvoCustCreditNote(IOrvoCustCreditNote& Source, IOrvoCustCreditNote& Destination);
void CopyOrvoCustPayment(const IOrvoCustPayment& Source, IOrvoCustPayment& Destination);
void CopyOrvoCustAdjustment(const IOrvoCustAdjustment& Source, IOrvoCustAdjustment& Destination);

class TOrvoBill : public TOrvoID, public virtual IOrvoBill {
public:
    TOrvoBill();

    int GetAccID() const override;
    void SetAccID(int Value) override { SetFieldInt(QStringLiteral("AccID"), Value); }
    rtl::Currency GetAmountExcl() const override { return GetFieldCurr(QStringLiteral("Amount")); }
    void SetAmountExcl(rtl::Currency Value) override { UpdateAmounts(true, Value); }
    rtl::Currency GetAmountIncl() const override { return GetAmountExcl() + GetVAT(); }
    ORVO_FIELD_NULLDATE(DueDate, "DueDate")
    ORVO_FIELD_INT(CustID, "CustID")
    ORVO_FIELD_STR(Description, "Description")
    ORVO_FIELD_BOOL(History, "History")
    ORVO_FIELD_STR(InvNo, "InvNo")
    ORVO_FIELD_STR(Reference, "Reference")
    int GetServiceID() const override;
    void SetServiceID(int Value) override;
    ORVO_FIELD_GET_DATETIME(TransactionDate, "TransactionDate")
    rtl::Currency GetVAT() const override { return GetFieldCurr(QStringLiteral("VAT")); }
    void SetVAT(rtl::Currency Value) override { UpdateAmounts(false, Value); }

    // Stores both amounts again, rounded to cents, with the kind's sign;
    // Value is the new excluding amount (IsAmountExcl) or the new VAT.
    void UpdateAmounts(bool IsAmountExcl, rtl::Currency Value);
    // "GetAccTransID cannot be empty." without a transaction code.
    void Validate() override;
    void Copy_(const IOrvoPersistentObject& Source) override;

protected:
    // How the kind signs its amounts.
    enum class TKind { Plain, Invoice, CreditNote, Payment, PositivePayment, Adjustment };
    explicit TOrvoBill(TKind Kind);

    int GetAccTransID() const { return GetFieldInt(QStringLiteral("AccTransID")); }
    // Re-signs the stored amounts for the new code.
    void SetAccTransID(int Value);
    void SetBillTransactionDate(rtl::TDateTime Value) { SetFieldDateTime(QStringLiteral("TransactionDate"), Value); }
    bool Inserting() const;

private:
    TKind FKind;
};

// Items of an invoice or credit note, made on first use.
class TOrvoBillLines {
public:
    TOrvoInvoiceListPtr Lines();
    void SetLines(const TOrvoInvoiceListPtr& Value) { FLines = Value; }

private:
    TOrvoInvoiceListPtr FLines;
};

class TOrvoCustInvoice : public TOrvoBill, public virtual IOrvoCustInvoice {
public:
    TOrvoCustInvoice();
    TOrvoInvoiceListPtr GetInvoices() override { return FLines.Lines(); }
    void SetInvoices(const TOrvoInvoiceListPtr& Value) override { FLines.SetLines(Value); }
    void Copy_(const IOrvoPersistentObject& Source) override;
    // Without a due date the transaction date is the due date.
    void Save() override;

private:
    TOrvoBillLines FLines;
};

class TOrvoCustCreditNote : public TOrvoBill, public virtual IOrvoCustCreditNote {
public:
    TOrvoCustCreditNote();
    TOrvoInvoiceListPtr GetInvoices() override { return FLines.Lines(); }
    void SetInvoices(const TOrvoInvoiceListPtr& Value) override { FLines.SetLines(Value); }
    void Copy_(const IOrvoPersistentObject& Source) override;

private:
    TOrvoBillLines FLines;
};

class TOrvoCustPayment : public TOrvoBill, public virtual IOrvoCustPayment {
public:
    TOrvoCustPayment();
    // A payment has no service: -1, and writing it is ignored.
    int GetServiceID() const override { return -1; }
    void SetServiceID(int) override {}
    // Codes outside the table raise "cannot convert Integer <code> to TOrvoCustPaymentType".
    TOrvoCustPaymentType GetPaymentType() const override;
    void SetPaymentType(TOrvoCustPaymentType Value) override;
    void SetTransactionDate(rtl::TDateTime Value) override { SetBillTransactionDate(Value); }
    // A new payment needs a reference: "Reference cannot be empty.".
    void Validate() override;
    void Copy_(const IOrvoPersistentObject& Source) override;

protected:
    explicit TOrvoCustPayment(TKind Kind);
};

// A payment stored with positive amounts.
class TOrvoCustPositivePayment : public TOrvoCustPayment {
public:
    TOrvoCustPositivePayment();
};

class TOrvoCustAdjustment : public TOrvoBill, public virtual IOrvoCustAdjustment {
public:
    TOrvoCustAdjustment();
    int GetServiceID() const override { return -1; }
    void SetServiceID(int) override {}
    // Credit is stored negative, Debit and RD positive.
    TOrvoCustAdjustmentType GetAdjustmentType() const override;
    void SetAdjustmentType(TOrvoCustAdjustmentType Value) override;
    void SetTransactionDate(rtl::TDateTime Value) override { SetBillTransactionDate(Value); }
    // A new adjustment needs a reference: "Please enter a reference no.".
    void Validate() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmBills : public TdmData {
public:
    TdmBills();

    db::Query* qryGetCustBill = nullptr;
    db::Query* qryViewCustBills = nullptr;
    db::Query* qryOutstandingBalance = nullptr;
    db::Query* qryViewFinancialSummary = nullptr;
    db::Query* qryViewFinancialSummaryOptions = nullptr;
    db::Query* qryViewTransactionTypes = nullptr;

    // Kept for the invoice form; the module does not use it.
    TOrvoInvoices* InvoicesToBeSaved = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmBills"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustBill; }
    db::DataSet* GetViewDataset() override { return qryViewCustBills; }
    // BillTypeID by the kind of the object.
    void BeforeSave(IOrvoPersistentObject& Object) override;
    // The new lines of an invoice or credit note, under the bill's ID.
    void AfterSave(IOrvoPersistentObject& Object) override;

    void LoadCustDirectDebits(int CustID, int TransactionType);
};
