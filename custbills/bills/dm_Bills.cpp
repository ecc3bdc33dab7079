/*
 * Holds the bill records and the data module that stores them. A record writes its fields through
 * setters; amount, VAT and transaction code changes all meet in UpdateAmounts, which gives both
 * amounts the sign of the record's kind. On saving, BeforeSave stamps the row with its BillTypeID,
 * and AfterSave stores new item lines once the bill has its ID. The Copy_ methods work through
 * interfaces, so any object that implements them, a form included, can be the source.
 */
#include "dm_Bills.h"
#include "un_BillAmounts.h"
#include "custbills/invoices/dm_Invoices.h"
#include "custbills/invoices/un_InvoiceList.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/rtl/Exception.h"


namespace {

// The records word their conversion errors unlike the stand-alone
// converters of core: the code is not quoted, and the payment's begins in
// lower case.
template <class F> auto Converted(F&& Convert, const QString& Message)
{
    // Only a conversion error is reworded; other exceptions pass through unchanged.
    try {
        return Convert();
    } catch (const rtl::EConvertError&) {
        throw rtl::EConvertError(Message);
    }
}

} // namespace


void CopyOrvoBill(const IOrvoBill& Source, IOrvoBill& Destination)
{
    Destination.SetAccID(Source.GetAccID());
    Destination.SetAmountExcl(Source.GetAmountExcl());
    Destination.SetDueDate(Source.GetDueDate());
    Destination.SetCustID(Source.GetCustID());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetHistory(Source.GetHistory());
    Destination.SetInvNo(Source.GetInvNo());
    Destination.SetServiceID(Source.GetServiceID());
    Destination.SetVAT(Source.GetVAT());
}

// The list itself is not duplicated: between two of the records below, both bills then hold the
// same list, and a line added through one shows in the other. Source is not const because
// GetInvoices may have to create the list.
void CopyOrvoCustInvoice(IOrvoCustInvoice& Source, IOrvoCustInvoice& Destination) { Destination.SetInvoices(Source.GetInvoices()); }

void CopyOrvoCustCreditNote(IOrvoCustCreditNote& Source, IOrvoCustCreditNote& Destination)
{
    Destination.SetInvoices(Source.GetInvoices());
}

void CopyOrvoCustPayment(const IOrvoCustPayment& Source, IOrvoCustPayment& Destination)
{
    Destination.SetPaymentType(Source.GetPaymentType());
    Destination.SetTransactionDate(Source.GetTransactionDate());
}

void CopyOrvoCustAdjustment(const IOrvoCustAdjustment& Source, IOrvoCustAdjustment& Destination)
{
    // Must follow CopyOrvoBill, because setting the type signs the amounts again. A debit of
    // 100.00 copied into a new adjustment, which starts as a credit, is first stored as -100.00
    // and turns back to 100.00 here.
    Destination.SetAdjustmentType(Source.GetAdjustmentType());
    Destination.SetTransactionDate(Source.GetTransactionDate());
}

// ---- TOrvoBill

TOrvoBill::TOrvoBill() : TOrvoBill(TKind::Plain) {}

// FKind is set before the body runs, as the setters called here already need it in UpdateAmounts.
// The transaction code given here is only a start: the constructors of the specific kinds replace
// it with their own.
TOrvoBill::TOrvoBill(TKind Kind) : TOrvoID(DataModuleClassOf<TdmBills>()), FKind(Kind)
{
    SetAccID(GetOrvoDefaults()->DefaultAccountCodeID());
    SetBillTransactionDate(TOrvoDefaults::ServerDateTime());
    SetDueDate(nullptr);
    SetAccTransID(43);
    SetAmountExcl(0);
    SetCustID(-1);
    SetHistory(false);
    SetFieldInt(QStringLiteral("ServiceID"), -1);
    SetVAT(0);
}

int TOrvoBill::GetAccID() const
{
    const int id = GetFieldInt(QStringLiteral("AccID"));
    // A stored 0 is reported as -1, so callers have one value to test for no account.
    return id == 0 ? -1 : id;
}

int TOrvoBill::GetServiceID() const
{
    const int id = GetFieldInt(QStringLiteral("ServiceID"));
    return id == 0 ? -1 : id;
}

void TOrvoBill::SetServiceID(int Value) { SetFieldInt(QStringLiteral("ServiceID"), Value); }

void TOrvoBill::SetAccTransID(int Value)
{
    // The code is written first because UpdateAmounts reads it back to find an adjustment's sign.
    // Passing the stored amount changes no magnitude beyond rounding, but signs amount and VAT
    // again.
    SetFieldInt(QStringLiteral("AccTransID"), Value);
    UpdateAmounts(true, GetFieldCurr(QStringLiteral("Amount")));
}

// Tells a new bill from a stored one, so that the reference checks below do not stop an older bill
// without a reference from being saved.
bool TOrvoBill::Inserting() const { return GetDataModule()->GetDataMode() == TUpdateKind::ukInsert; }

void TOrvoBill::UpdateAmounts(bool IsAmountExcl, rtl::Currency Value)
{
    // One amount comes from Value and the other from the row; both lose their sign before the
    // kind's sign is applied. For a credit adjustment holding -100.00, SetVAT(15) gives 100 and
    // 15, stored as -100.00 and -15.00.
    const rtl::Currency amount = fn::RoundUp(Abs(IsAmountExcl ? Value : GetFieldCurr(QStringLiteral("Amount"))));
    const rtl::Currency vat = fn::RoundUp(Abs(IsAmountExcl ? GetFieldCurr(QStringLiteral("VAT")) : Value));
    int sign = 0;
    switch (FKind) {
    case TKind::Adjustment:
        // Only a credit is negative; each other adjustment code counts as positive.
        sign = GetAccTransID() == CustAdjustmentTypeToInt(TOrvoCustAdjustmentType::Credit) ? -1 : 1;
        break;
    case TKind::PositivePayment:
    case TKind::Invoice:
        sign = 1;
        break;
    case TKind::Payment:
    case TKind::CreditNote:
        sign = -1;
        break;
    case TKind::Plain:
        // A plain bill has no sign rule: the method leaves the row as it is, and Value is not
        // stored.
        return;
    }
    SetFieldCurr(QStringLiteral("Amount"), sign < 0 ? -amount : amount);
    SetFieldCurr(QStringLiteral("VAT"), sign < 0 ? -vat : vat);
}

void TOrvoBill::Validate()
{
    TOrvoID::Validate();
    if (GetAccTransID() == -1)
        throw ECannotBeEmpty(QStringLiteral("GetAccTransID"));
}

void TOrvoBill::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source of another kind still gives its common bill fields; the overrides below add what
    // belongs to their own kind.
    if (const auto* src = dynamic_cast<const IOrvoBill*>(&Source))
        CopyOrvoBill(*src, *this);
}

TOrvoInvoiceListPtr TOrvoBillLines::Lines()
{
    // Also covers a list set to null, so callers can use the result without a test.
    if (!FLines)
        FLines = std::make_shared<TOrvoInvoiceList>();
    return FLines;
}

// ---- the kinds

TOrvoCustInvoice::TOrvoCustInvoice() : TOrvoBill(TKind::Invoice) { SetAccTransID(AccTransIDs::Invoice); }

void TOrvoCustInvoice::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoBill::Copy_(Source);
    // The cast removes const only because GetInvoices may create the source's list.
    if (auto* src = dynamic_cast<IOrvoCustInvoice*>(const_cast<IOrvoPersistentObject*>(&Source)))
        CopyOrvoCustInvoice(*src, *this);
}

void TOrvoCustInvoice::Save()
{
    const INullDateTimePtr due = GetDueDate();
    // A due date can be missing in two ways, as no object or as an object holding null. Both are
    // filled before the base Save, so that the date is written with the bill.
    if (!due || due->GetIsNull()) {
        auto date = std::make_shared<TNullDateTime>();
        date->SetDateTime(false, GetTransactionDate());
        SetDueDate(date);
    }
    TOrvoBill::Save();
}

TOrvoCustCreditNote::TOrvoCustCreditNote() : TOrvoBill(TKind::CreditNote) { SetAccTransID(AccTransIDs::CreditNote); }

void TOrvoCustCreditNote::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoBill::Copy_(Source);
    if (auto* src = dynamic_cast<IOrvoCustCreditNote*>(const_cast<IOrvoPersistentObject*>(&Source)))
        CopyOrvoCustCreditNote(*src, *this);
}

TOrvoCustPayment::TOrvoCustPayment() : TOrvoCustPayment(TKind::Payment) {}

TOrvoCustPayment::TOrvoCustPayment(TKind Kind) : TOrvoBill(Kind)
{
    SetPaymentType(TOrvoCustPaymentType::BankTransfer);
    // Calls the base version by name, since the payment's own SetServiceID ignores writes.
    TOrvoBill::SetServiceID(-1);
}

TOrvoCustPaymentType TOrvoCustPayment::GetPaymentType() const
{
    const int code = GetAccTransID();
    return Converted([code] { return IntToCustPaymentType(code); },
                     QStringLiteral("cannot convert Integer %1 to TOrvoCustPaymentType").arg(code));
}

void TOrvoCustPayment::SetPaymentType(TOrvoCustPaymentType Value)
{
    SetAccTransID(Converted([Value] { return CustPaymentTypeToInt(Value); },
                            QStringLiteral("cannot convert unknown TOrvoCustPaymentType to Integer")));
}

void TOrvoCustPayment::Validate()
{
    TOrvoBill::Validate();
    // A reference of blanks alone counts as empty.
    if (Inserting() && GetReference().trimmed().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Reference"));
}

void TOrvoCustPayment::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoBill::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustPayment*>(&Source))
        CopyOrvoCustPayment(*src, *this);
}

// Differs from a payment only in its sign. It is still an IOrvoCustPayment, so BeforeSave stores
// it with the payment's BillTypeID.
TOrvoCustPositivePayment::TOrvoCustPositivePayment() : TOrvoCustPayment(TKind::PositivePayment) {}

TOrvoCustAdjustment::TOrvoCustAdjustment() : TOrvoBill(TKind::Adjustment)
{
    // Until another type is set, amounts given to a new adjustment are stored negative.
    SetAdjustmentType(TOrvoCustAdjustmentType::Credit);
    TOrvoBill::SetServiceID(-1);
}

TOrvoCustAdjustmentType TOrvoCustAdjustment::GetAdjustmentType() const
{
    const int code = GetAccTransID();
    return Converted([code] { return IntToCustAdjustmentType(code); },
                     QStringLiteral("Cannot convert Integer %1 to TOrvoCustAdjustmentType").arg(code));
}

void TOrvoCustAdjustment::SetAdjustmentType(TOrvoCustAdjustmentType Value)
{
    SetAccTransID(Converted([Value] { return CustAdjustmentTypeToInt(Value); },
                            QStringLiteral("Cannot convert unknown TOrvoCustAdjustmentType to Integer")));
}

void TOrvoCustAdjustment::Validate()
{
    TOrvoBill::Validate();
    // Same condition as for a payment, but with its own exception type and text.
    if (Inserting() && GetReference().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("Please enter a reference no."));
}

void TOrvoCustAdjustment::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoBill::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustAdjustment*>(&Source))
        CopyOrvoCustAdjustment(*src, *this);
}

// ---- TdmBills

TdmBills::TdmBills()
{
    using namespace BillsParam;
    using db::FieldType;
    qryGetCustBill = AddQuery(QStringLiteral("qryGetCustBill"), QStringLiteral("exec dbo.spGetCustBill @BillID = :BillID"),
                              {{BillID, FieldType::Integer, -1}});
    // The row comes from a stored procedure, so the table and key for writing it back are named
    // here.
    qryGetCustBill->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Bill");
    qryGetCustBill->GetUpdateOptions().KeyFields = BillID;
    qryGetCustBill->GetUpdateOptions().AutoIncFields = BillID;
    // The kind's BillTypeID joins the row in the save's before-save step.
    qryGetCustBill->SetCachedUpdates(true);
    qryViewCustBills = AddQuery(QStringLiteral("qryViewCustBills"), QStringLiteral("exec dbo.spViewCustBills @custID = :custID, @AccID = :AccID"),
                                {{CustID, FieldType::Integer}, {AccID, FieldType::Integer}});
    qryOutstandingBalance = AddQuery(QStringLiteral("qryOutstandingBalance"), QStringLiteral("exec dbo.spGetOutstandingBalance @CustID = :CustID"),
                                     {{CustID, FieldType::Integer}});
    qryViewFinancialSummary = AddQuery(QStringLiteral("qryViewFinancialSummary"),
                                       QStringLiteral("exec dbo.spViewFinancialSummaryDetail @AccID = :AccID, @IncludeStr = :IncludeStr"),
                                       {{AccID, FieldType::Integer}, {IncludeStr, FieldType::WideString}});
    qryViewFinancialSummaryOptions = AddQuery(QStringLiteral("qryViewFinancialSummaryOptions"),
                                              QStringLiteral("exec dbo.spViewFinancialSummaryOptions"));
    qryViewTransactionTypes = AddQuery(QStringLiteral("qryViewTransactionTypes"),
                                       QStringLiteral("exec dbo.spViewBillTransactionTypes @CustID = :CustID, @TransactionType = :TransType"),
                                       {{CustID, FieldType::Integer}, {TransType, FieldType::Integer}});
}

TdmDataDef TdmBills::GetDataDef() const
{
    // Objects made from this definition are plain bills, without a sign rule or a BillTypeID of
    // their own.
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoBill>()); }, QStringLiteral("Bill")};
}

void TdmBills::BeforeSave(IOrvoPersistentObject& Object)
{
    TdmData::BeforeSave(Object);
    int type = -1;
    if (dynamic_cast<IOrvoCustInvoice*>(&Object))
        type = BillTypeIDs::Invoice;
    else if (dynamic_cast<IOrvoCustCreditNote*>(&Object))
        type = BillTypeIDs::CreditNote;
    else if (dynamic_cast<IOrvoCustAdjustment*>(&Object))
        type = BillTypeIDs::Adjustment;
    else if (dynamic_cast<IOrvoCustPayment*>(&Object))
        type = BillTypeIDs::Payment;
    // A plain bill matches none of the interfaces, and its row keeps the BillTypeID it has.
    if (type == -1)
        return;
    db::DataSet& row = *qryGetCustBill;
    // The row may not be in an editing state at this point, and a field can only be set in one.
    if (row.State() != db::DataSetState::Edit && row.State() != db::DataSetState::Insert)
        row.Edit();
    row.FieldByName(QStringLiteral("BillTypeID")).SetAsInteger(type);
    // With cached updates on, this Post keeps the change in the data set until the updates are
    // applied.
    row.Post();
}

void TdmBills::AfterSave(IOrvoPersistentObject& Object)
{
    if (auto* bill = dynamic_cast<IOrvoBillWithLines*>(&Object)) {
        const IIteratorPtr it = bill->GetInvoices()->CreateIterator();
        for (it->First(); !it->IsDone(); it->Next()) {
            const IOrvoInvoicePtr line = std::dynamic_pointer_cast<IOrvoInvoice>(it->CurrentItem());
            // Lines with an ID are stored already and are passed over, so changes to them are not
            // saved here.
            if (!line || line->GetID() != -1)
                continue;
            // New lines wait for this step because a new bill gets its ID only when its row is
            // inserted.
            line->SetBillID(Object.GetID());
            line->Save();
        }
    }
    TdmData::AfterSave(Object);
}

void TdmBills::LoadCustDirectDebits(int CustID, int TransactionType)
{
    // Closed first so that opening runs the procedure again with the new values. The transaction
    // type is passed on as given, not fixed to direct debits.
    qryViewTransactionTypes->Close();
    dbproc::SetDBIntParamValue(qryViewTransactionTypes->ParamByName(BillsParam::CustID), CustID);
    qryViewTransactionTypes->ParamByName(BillsParam::TransType).SetAsInteger(TransactionType);
    qryViewTransactionTypes->Open();
}
