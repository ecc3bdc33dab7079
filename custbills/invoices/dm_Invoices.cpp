/*
 * Keeps a bill's item lines in a cached list and holds their price, VAT and total consistent. New
 * lines and changes to the VAT flag end in a Post, whose BeforePost hook fixes the signs and
 * recomputes the line from the current customer's rate. The customer and the kind of bill
 * therefore have to be set before lines are added. Totals of a new bill are summed from the cached
 * list, those of a stored bill come from the server.
 */
#include "dm_Invoices.h"
#include "un_Invoices.h"
#include "custbills/bills/un_BillAmounts.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "customers/front/un_OrvoCustomers.h"
#include "inventory/stock/un_OrvoStock.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"

namespace InvoicesParam {
const QString InvoiceID = QStringLiteral("InvoiceID");
const QString BillID = QStringLiteral("BillID");
const QString InvoiceNo = QStringLiteral("InvoiceNo");
} // namespace InvoicesParam

namespace InvoiceFields {
const QString InvoiceID = QStringLiteral("InvoiceID");
const QString StockID = QStringLiteral("StockID");
const QString StockDescr = QStringLiteral("StockDescr");
const QString Qty = QStringLiteral("Qty");
const QString Price = QStringLiteral("Price");
const QString VAT = QStringLiteral("VAT");
const QString Vatable = QStringLiteral("Vatable");
const QString Total = QStringLiteral("Total");
} // namespace InvoiceFields

// The ID is not copied here, nor are the list's VAT flag and line total, which the interface does
// not carry.
void CopyOrvoInvoice(const IOrvoInvoice& Source, IOrvoInvoice& Destination)
{
    Destination.SetBillID(Source.GetBillID());
    Destination.SetDesc2(Source.GetDesc2());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetPrice(Source.GetPrice());
    Destination.SetStockID(Source.GetStockID());
    Destination.SetQty(Source.GetQty());
    Destination.SetVAT(Source.GetVAT());
}

// Rounding is symmetric, so invoices and credit notes match: at 15 percent, 0.10 gives 0.02 and
// -0.10 gives -0.02.
rtl::Currency InvoiceUnitVat(rtl::Currency Price, rtl::Currency VatPercent, bool Vatable)
{
    return Vatable ? PercentOf(Price, VatPercent) : rtl::Currency();
}

TOrvoInvoice::TOrvoInvoice() : TOrvoID(DataModuleClassOf<TdmInvoices>()) {}

void TOrvoInvoice::Validate()
{
    TOrvoID::Validate();
    // SetQty drops the sign, so zero is the one quantity left to reject.
    if (GetQty() == 0)
        throw EOrvoException(QStringLiteral("Qty cannot be zero"));
}

void TOrvoInvoice::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not an invoice gets only the base class copy.
    if (const auto* src = dynamic_cast<const IOrvoInvoice*>(&Source))
        CopyOrvoInvoice(*src, *this);
}

TdmInvoices::TdmInvoices()
{
    using namespace InvoicesParam;
    using db::FieldType;
    qryGetBillInvoice = AddQuery(QStringLiteral("qryGetBillInvoice"), QStringLiteral("exec dbo.spGetBillInvoice @InvoiceID = :InvoiceID"),
                                 {{InvoiceID, FieldType::Integer, -1}});
    // The rows come from a stored procedure, so the table and key for writing them back are named
    // explicitly.
    qryGetBillInvoice->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Invoice");
    qryGetBillInvoice->GetUpdateOptions().KeyFields = InvoiceID;
    qryGetBillInvoice->GetUpdateOptions().AutoIncFields = InvoiceID;
    qryGetBillInvoice->SetCachedUpdates(true);
    qryViewInvoicesForBill = AddQuery(QStringLiteral("qryViewInvoicesForBill"), QStringLiteral("exec dbo.spViewInvoicesForBill @BillID = :BillID"),
                                      {{BillID, FieldType::Integer, -1}});
    // Appended and edited lines stay in the cache until the bill is saved.
    qryViewInvoicesForBill->SetCachedUpdates(true);
    // Each Post on this list passes through the line rule, so code that edits a line need not
    // repeat it.
    qryViewInvoicesForBill->BeforePost = [this](db::DataSet& Lines) { ApplyLineRule(Lines); };
    qryViewBillInvTotals = AddQuery(QStringLiteral("qryViewBillInvTotals"), QStringLiteral("exec dbo.spBillInvTotals @BillID = :BillID"),
                                    {{BillID, FieldType::Integer, -1}});
    qryGetInvoicesForBill = AddQuery(QStringLiteral("qryGetInvoicesForBill"), QStringLiteral("exec dbo.spGetInvoicesForBill @billID = :billID"),
                                     {{BillID, FieldType::Integer, -1}});
    qryGetInvoicesForBill->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Invoice");
    qryGetBillForInvoice = AddQuery(QStringLiteral("qryGetBillForInvoice"), QStringLiteral("exec dbo.spGetBillForInvoice @InvoiceNo = :InvoiceNo"),
                                    {{InvoiceNo, FieldType::WideString, QString()}});
}

TdmDataDef TdmInvoices::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoInvoice>()); }, QStringLiteral("Invoice")};
}

void TdmInvoices::SetBillID(int Value)
{
    // Only the parameter changes here; the rows already loaded stay until the list is refreshed.
    FBillID = Value;
    qryViewInvoicesForBill->ParamByName(InvoicesParam::BillID).SetAsInteger(Value);
}

void TdmInvoices::SetCustomerID(int Value)
{
    // The rate is looked up only when the customer changes. Lines already in the list keep their
    // VAT until they are next recomputed.
    if (Value == FCustomerID)
        return;
    FCustomerID = Value;
    FVatPercent = Value == -1 ? rtl::Currency() : TOrvoCustomers().GetVatPercentForCustomer(Value);
}

// The number has no field of its own; the query parameter holds it.
QString TdmInvoices::GetInvoiceNumber() const { return qryGetBillForInvoice->ParamByName(InvoicesParam::InvoiceNo).AsString(); }

void TdmInvoices::SetInvoiceNumber(const QString& Value)
{
    qryGetBillForInvoice->ParamByName(InvoicesParam::InvoiceNo).SetAsString(Value);
}

void TdmInvoices::RefreshInvoicesForBill()
{
    qryViewInvoicesForBill->ParamByName(InvoicesParam::BillID).SetAsInteger(FBillID);
    dbproc::RefreshIt(*qryViewInvoicesForBill, true);
}

// The row must already be in edit or insert state. VAT is rounded per unit and then multiplied:
// price 0.10 at 15 percent with quantity 3 gives (0.10 + 0.02) × 3 = 0.36, whereas rounding on the
// whole line would give 0.35.
void TdmInvoices::RecomputeLine(db::DataSet& Lines)
{
    using namespace InvoiceFields;
    const rtl::Currency price = Lines.FieldByName(Price).AsCurrency();
    const rtl::Currency vat = InvoiceUnitVat(price, FVatPercent, Lines.FieldByName(Vatable).AsBoolean());
    Lines.FieldByName(VAT).SetAsCurrency(vat);
    Lines.FieldByName(Total).SetAsCurrency((price + vat) * Lines.FieldByName(Qty).AsInteger());
}

// The sign of a line lives in its price and VAT, not in its quantity. On a credit note at 15
// percent, a VAT-able line with price 100 and quantity -2 becomes price -100, VAT -15, quantity 2
// and total -230. Taking magnitudes first means that posting the same line twice does not flip it
// back.
void TdmInvoices::ApplyLineRule(db::DataSet& Lines)
{
    using namespace InvoiceFields;
    const bool credit = InvoiceType == TOrvoInvoiceType::itCreditNote;
    const rtl::Currency price = Abs(Lines.FieldByName(Price).AsCurrency());
    const rtl::Currency vat = Abs(Lines.FieldByName(VAT).AsCurrency());
    const int qty = Lines.FieldByName(Qty).AsInteger();
    Lines.FieldByName(Price).SetAsCurrency(credit ? -price : price);
    Lines.FieldByName(VAT).SetAsCurrency(credit ? -vat : vat);
    Lines.FieldByName(Qty).SetAsInteger(qty < 0 ? -qty : qty);
    // Comes last, because it works from the signed price and the positive quantity.
    RecomputeLine(Lines);
}

void TdmInvoices::NewInvoice(int StockID, const QString& StockDescr)
{
    using namespace InvoiceFields;
    db::DataSet& lines = *qryViewInvoicesForBill;
    // Append needs an open list, so the first line of a bill loads it.
    if (!lines.Active())
        RefreshInvoicesForBill();
    lines.CheckBrowseMode();
    lines.Append();
    lines.FieldByName(InvoiceID).SetAsInteger(-1);
    // Qualified because the parameter of the same name hides the field constant.
    lines.FieldByName(InvoiceFields::StockID).SetAsInteger(StockID);
    lines.FieldByName(InvoiceFields::StockDescr).SetAsString(StockDescr);
    lines.FieldByName(Qty).SetAsInteger(1);
    auto stock = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStock>();
    stock->Load(StockID);
    // Entered as a positive price even on a credit note; the Post below applies the sign.
    const rtl::Currency price = Abs(stock->GetPrice());
    const rtl::Currency vat = InvoiceUnitVat(price, FVatPercent, stock->GetVAT());
    lines.FieldByName(Price).SetAsCurrency(price);
    lines.FieldByName(Vatable).SetAsBoolean(stock->GetVAT());
    lines.FieldByName(VAT).SetAsCurrency(vat);
    lines.FieldByName(Total).SetAsCurrency(price + vat);
    lines.Post();
}

void TdmInvoices::DeleteCurrentInvoice()
{
    if (GetDataMode() != TUpdateKind::ukInsert)
        throw EOrvoException(QStringLiteral("Attempted to Delete a commited invoice"));
    // With cached updates on, this removes the line from the list only.
    qryViewInvoicesForBill->Delete();
}

void TdmInvoices::CalcCurrentItemTotal()
{
    db::DataSet& lines = *qryViewInvoicesForBill;
    // A row being edited is recomputed in place and left open, so the caller decides when to post.
    // Otherwise the method opens and posts its own edit.
    if (lines.State() == db::DataSetState::Edit || lines.State() == db::DataSetState::Insert) {
        RecomputeLine(lines);
        return;
    }
    lines.Edit();
    RecomputeLine(lines);
    lines.Post();
}

void TdmInvoices::ToggleVatable()
{
    db::DataSet& lines = *qryViewInvoicesForBill;
    lines.Edit();
    db::Field& vatable = lines.FieldByName(InvoiceFields::Vatable);
    // Only the flag is changed here; Post recomputes the rest. At 15 percent, price 100 and
    // quantity 2, switching VAT off takes the total from 230 to 200.
    vatable.SetAsBoolean(!vatable.AsBoolean());
    lines.Post();
}

TCustBillInvoiceTotals TdmInvoices::GetBillInvTotals()
{
    using namespace InvoiceFields;
    TCustBillInvoiceTotals totals;
    if (GetDataMode() == TUpdateKind::ukInsert) {
        db::DataSet& lines = *qryViewInvoicesForBill;
        // A list that is closed or empty returns the totals as they were constructed.
        if (!lines.Active() || lines.IsEmpty())
            return totals;
        lines.CheckBrowseMode();
        const QByteArray at = lines.GetBookmark();
        // Keeps bound controls from following the loop; it is released on return, after the
        // bookmark has restored the current row.
        db::ControlsDisabled quiet(&lines);
        for (lines.First(); !lines.Eof(); lines.Next()) {
            const int qty = lines.FieldByName(Qty).AsInteger();
            totals.TotQty += rtl::Currency(qty);
            // Price and VAT are per unit and need the quantity, while Total already includes it.
            // Quantity 3, price 10.00 and VAT 1.50 add 30.00, 4.50 and 34.50.
            totals.TotPrice += lines.FieldByName(Price).AsCurrency() * qty;
            totals.TotVAT += lines.FieldByName(VAT).AsCurrency() * qty;
            totals.GrandTotal += lines.FieldByName(Total).AsCurrency();
        }
        lines.GotoBookmark(at);
        return totals;
    }
    // For a bill that is not new the server adds up the stored lines of FBillID, whatever the
    // cached list holds.
    db::Query& q = *qryViewBillInvTotals;
    q.Close();
    q.ParamByName(InvoicesParam::BillID).SetAsInteger(FBillID);
    q.Open();
    totals.TotQty = q.FieldByName(QStringLiteral("TotQty")).AsCurrency();
    totals.TotPrice = q.FieldByName(QStringLiteral("TotPrice")).AsCurrency();
    totals.TotVAT = q.FieldByName(QStringLiteral("TotVAT")).AsCurrency();
    totals.GrandTotal = q.FieldByName(QStringLiteral("GrandTotal")).AsCurrency();
    q.Close();
    return totals;
}

// Adds the entries in list order, taking ID and description from the same index. Repeated items
// are not merged here, and an empty list adds nothing.
void TOrvoInvoices::NewInvoices(const TOrvoIDStringList& List)
{
    for (int i = 0; i < List.Count(); ++i)
        NewInvoice(List.GetObjectID(i), List.GetDescriptionValue(i));
}
