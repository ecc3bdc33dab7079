/*
 * Loads a tax invoice in two steps: the invoice number finds the bill, and the bill's ID then
 * fetches its lines. DoLoad drives both queries, copies the bill's header values into the module's
 * fields and checks the lines for two special stock types. It ends by throwing when there is
 * nothing to print, so callers must expect an exception as well as data. The TOrvoInvoice
 * accessors expose the same two queries to the report.
 */
#include "dm_Invoice.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"

namespace InvoiceParam {
// These names must match the :names inside the two SQL texts below, including the lower-case b of
// billID.
const QString InvoiceNo = QStringLiteral("InvoiceNo");
const QString IncludeArchived = QStringLiteral("IncludeArchived");
const QString BillID = QStringLiteral("billID");
} // namespace InvoiceParam

// Both queries run on the session connection.
TdmInvoice::TdmInvoice()
{
    using db::FieldType;
    qryGetBillForInvoice = AddQuery(QStringLiteral("qryGetBillForInvoice"),
                                    QStringLiteral("exec dbo.spGetBillForInvoice @InvoiceNo = :InvoiceNo, @IncludeArchived = :IncludeArchived"),
                                    {{InvoiceParam::InvoiceNo, FieldType::WideString}, {InvoiceParam::IncludeArchived, FieldType::Boolean}});
    qryGetInvoicesForBillEntity =
        AddQuery(QStringLiteral("qryGetInvoicesForBillEntity"),
                 QStringLiteral("exec dbo.spGetInvoicesForBillEntity @billID = :billID, @IncludeArchived = :IncludeArchived"),
                 {{InvoiceParam::BillID, FieldType::Integer}, {InvoiceParam::IncludeArchived, FieldType::Boolean}});
}

TdmInvoice::~TdmInvoice() = default;

// The lines are the view dataset; the bill query stays a separate lookup that supplies header
// values.
db::DataSet* TdmInvoice::GetViewDataset() { return qryGetInvoicesForBillEntity; }

void TdmInvoice::DoLoad()
{
    qryGetBillForInvoice->ParamByName(InvoiceParam::InvoiceNo).SetAsString(InvoiceNumber);
    qryGetBillForInvoice->ParamByName(InvoiceParam::IncludeArchived).SetAsBoolean(IncludeArhcived);
    dbproc::RefreshIt(*qryGetBillForInvoice, false);
    // An unknown number is no document: without this a "???" page of bill 0 came out.
    if (!qryGetBillForInvoice->Active() || qryGetBillForInvoice->IsEmpty())
        throw EReportDatasetEmpty(GetReportName());
    // A null ID becomes -1, the same value the module's ID fields start with, so null and not yet
    // loaded look alike to readers.
    const auto id = [this](const char* Name) {
        const db::Field& f = qryGetBillForInvoice->FieldByName(QString::fromLatin1(Name));
        return f.IsNull() ? -1 : f.AsInteger();
    };
    CustomerID = id("CustID");
    BillTypeID = id("BillTypeID");
    ServiceID = id("ServiceID");
    ServiceDesc = qryGetBillForInvoice->FieldByName(QStringLiteral("ServiceDesc")).AsString();
    // The bill ID comes from the first query, so this must follow its refresh and precede the base
    // load, after which the lines are read.
    qryGetInvoicesForBillEntity->ParamByName(InvoiceParam::BillID).SetAsInteger(id("BillID"));
    qryGetInvoicesForBillEntity->ParamByName(InvoiceParam::IncludeArchived).SetAsBoolean(IncludeArhcived);
    TdmReport::DoLoad();
    bool interest = false;
    db::Field& stock = qryGetInvoicesForBillEntity->FieldByName(QStringLiteral("StockID"));
    // One walk over the lines answers both questions. A line with stock 220 sets interest, and one
    // with stock 13 sets HasCallChargeItems.
    for (qryGetInvoicesForBillEntity->First(); !qryGetInvoicesForBillEntity->Eof(); qryGetInvoicesForBillEntity->Next()) {
        interest = interest || stock.AsInteger() == InterestChargeStockID;
        HasCallChargeItems = HasCallChargeItems || stock.AsInteger() == CallChargeStockID;
    }
    // The walk leaves the cursor past the last line, so it is put back for whoever reads the lines
    // next.
    qryGetInvoicesForBillEntity->First();
    if (interest && !PrintIfInterestCharged)
        throw EReportDatasetEmpty(QStringLiteral("Invoice with Interest Charged item not printed."));
}

namespace un_Invoice {
// Converting db::Query to its base DataSet needs the full class, which the header only
// forward-declares.
db::DataSet* TOrvoInvoice::BillQuery() const { return M().qryGetBillForInvoice; }
db::DataSet* TOrvoInvoice::InvoicesQuery() const { return M().qryGetInvoicesForBillEntity; }
} // namespace un_Invoice
