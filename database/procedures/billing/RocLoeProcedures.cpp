// Remainder of contract and loss of equipment. The lists offer a customer's
// contract charges (one row per contract, lease and charge) and the items it
// holds; a request cancels contracts, queues the remainder and loss invoices
// and writes items off into a grouping of the office's stock account, in the
// caller's transaction; the quote variant stores one quote per service
// instead. Both act for the session's user, who must hold the window's right
// (428); the quote needs right 462 as well, the queued-invoice list right
// 441. Requests are refused unless the customer's billing run is done. The
// amounts are the user's (the window lets them be overridden), never
// negative; every processed request is audited with the session's user.
// A cancelled contract closes its open leases and tariff periods with it, and
// may not end before it began; once no contract of the customer is left
// without a disconnection, the account is disconnected too: it takes the
// master status "Disconnected", which the user's groups must allow.
#include "RocLoeDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/inventory/InventoryRecordsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <vector>

using namespace dbengine;
using namespace dbengine::proc;

namespace rocloeproc {

// These are permission IDs that RequireRocLoeRight hands to HoldsViewPermission. The quote
// procedure asks for this one and GenerateQuotePermission, one after the other.
constexpr int RocLoeWindowPermission = 428;
constexpr int GenerateQuotePermission = 462;
constexpr int QueuedInvoicesPermission = 441;
// Raised for each billing state but 3, so an unknown state is refused just like a run still in
// progress.
const QString AfterBillingOnly = QStringLiteral("ROC and LOE may only be done after billing");
// This text and LoeStockDescription each do two jobs: they find a stock row by its description,
// and they are stored as the description of queued invoices and quote lines. Changing one changes
// the lookup as well as what is written.
const QString RocStockDescription = QStringLiteral("Remainder of Contract");
const QString LoeStockDescription = QStringLiteral("Loss of Equipment");
// Matched without regard to case; where no master status has this description, the account keeps
// the status it has.
const QString DisconnectedMasterStatus = QStringLiteral("Disconnected");

// Cancel and BillRoc are independent: a contract may be cancelled without a bill or billed without
// being cancelled. A ContractLeaseId or ChargeStockId of 0 or less means none.
struct TRocItem {
    int ServiceId = -1, ContractId = -1, ContractLeaseId = -1, MonthsCharged = 0, ChargeStockId = -1;
    bool Cancel = false, BillRoc = false, PerMonth = false;
    rtl::Currency Charge, MonthlyCharge;
};

// BillLoe and WriteOff are independent too: an item may be billed and stay with the customer, or
// be written off without a bill.
struct TLoeItem {
    int ServiceId = -1, InventoryId = -1;
    bool BillLoe = false, WriteOff = false;
    rtl::Currency Charge;
};

// The parsed request, before any check against the database. HasLoe and HasRoc let the parser
// refuse a second part of the same kind. DisconDateTime stays unset without a roc part, which is
// harmless because only roc items can ask for a cancellation.
struct TRequest {
    int CustId = -1;
    bool HasLoe = false, HasRoc = false;
    int LoeReasonId = -1, WriteOffDestCustId = -1;
    QString WriteOffEntityName;
    int RocReasonId = -1, DisconReasonId = -1;
    QVariant DisconDateTime;
    std::vector<TRocItem> Roc;
    std::vector<TLoeItem> Loe;
};

// A customer's contracts and items are far fewer than this; an item is some
// 200 characters.
const DocumentBound RequestBound{QStringLiteral("The ROC and LOE request"), 4000000, 20000};

// The noreturn mark lets functions with a result end in a refusal without a return statement. It
// also binds RaiseError to leave by an exception, since coming back from here would be undefined
// behaviour.
[[noreturn]] void Refuse(ProcContext& c, const QString& Message) { c.RaiseError(Message); }

// Only a missing attribute is refused here; an empty one is returned as it is and left to the
// caller. An empty writeoffEntityName therefore parses, and CheckRequest refuses it only if an
// item is to be written off.
QString Attr(ProcContext& c, const QXmlStreamAttributes& A, const QString& Element, const QString& Name)
{
    if (!A.hasAttribute(Name))
        Refuse(c, QStringLiteral("The ROC and LOE request's <%1> has no %2 attribute.").arg(Element, Name));
    return A.value(Name).toString();
}

// Two tests are needed: the pattern bars forms such as "+5" or " 5", which toInt would accept, and
// toInt catches what the pattern lets through but an int can't hold, such as 9999999999. In both
// cases ok stays or becomes false.
int IntAttr(ProcContext& c, const QXmlStreamAttributes& A, const QString& Element, const QString& Name)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]{1,10}$"));
    const QString text = Attr(c, A, Element, Name);
    bool ok = false;
    const int value = integer.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok)
        Refuse(c, QStringLiteral("The ROC and LOE request's %1 attribute of <%2> is not an integer: \"%3\".").arg(Name, Element, text));
    return value;
}

// Only the exact lower-case words pass; "True" or "1" is refused rather than read as false.
bool BoolAttr(ProcContext& c, const QXmlStreamAttributes& A, const QString& Element, const QString& Name)
{
    const QString text = Attr(c, A, Element, Name);
    if (text != QLatin1String("true") && text != QLatin1String("false"))
        Refuse(c, QStringLiteral("The ROC and LOE request's %1 attribute of <%2> must be true or false: \"%3\".").arg(Name, Element, text));
    return text == QLatin1String("true");
}

// Exactly two decimals after a point are required, so "12.50" passes while "12.5" and "12,50" do
// not. A minus sign is still accepted here; CheckRequest is what refuses a negative charge.
rtl::Currency MoneyAttr(ProcContext& c, const QXmlStreamAttributes& A, const QString& Element, const QString& Name)
{
    static const QRegularExpression amount(QStringLiteral("^-?[0-9]{1,12}\\.[0-9]{2}$"));
    const QString text = Attr(c, A, Element, Name);
    if (!amount.match(text).hasMatch())
        Refuse(c, QStringLiteral("The ROC and LOE request's %1 attribute of <%2> is not an amount: \"%3\".").arg(Name, Element, text));
    return rtl::StrToCurr(text);
}

// The longer format is tried first, and a text with only a date becomes midnight at the start of
// that day.
QVariant DateTimeAttr(ProcContext& c, const QXmlStreamAttributes& A, const QString& Element, const QString& Name)
{
    const QString text = Attr(c, A, Element, Name);
    for (const char* format : {"yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
        if (dt.isValid())
            return QVariant::fromValue(rtl::FromQDateTime(dt));
    }
    Refuse(c, QStringLiteral("The ROC and LOE request's %1 attribute of <%2> is not a date and time: \"%3\".").arg(Name, Element, text));
}

// Walks the XML once, with parent telling which part the reader is in, and refuses whatever does
// not belong at that place. It checks form only; whether the IDs belong to the customer is left to
// CheckRequest, which must run before the result is acted on.
TRequest ParseRequest(ProcContext& c, const QString& Text)
{
    // The length is checked before the reader starts, so an oversized text costs no parsing.
    RequestBound.CheckSize(c, Text);
    TRequest r;
    QXmlStreamReader xml(Text);
    QString parent;   // "loe" or "roc" while inside one
    bool seenRoot = false;
    // Items of both parts share this one count, so the bound holds for the request as a whole.
    qsizetype items = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // A typed grouping name comes escaped; declared entities are never needed.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            Refuse(c, QStringLiteral("The ROC and LOE request may not declare entities."));
        // Closing an item leaves parent alone, so the next item still belongs to the same part;
        // only the end of loe or roc itself clears it and allows the other part to start.
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == parent)
                parent.clear();
            continue;
        }
        // Text, white space and comments between elements are passed over.
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const QXmlStreamAttributes a = xml.attributes();
        // The first element opened has to be the root, which supplies the customer. A root met
        // again deeper down falls through to the refusal at the end of the chain.
        if (!seenRoot) {
            if (name != QLatin1String("root"))
                Refuse(c, QStringLiteral("The ROC and LOE request's root element must be <root>, not <%1>.").arg(name));
            r.CustId = IntAttr(c, a, name, QStringLiteral("custId"));
            seenRoot = true;
        } else if (parent.isEmpty() && name == QLatin1String("loe") && !r.HasLoe) {
            r.HasLoe = true;
            parent = name;
            r.LoeReasonId = IntAttr(c, a, name, QStringLiteral("reasonId"));
            r.WriteOffDestCustId = IntAttr(c, a, name, QStringLiteral("writeoffDestCustId"));
            // Trimming turns a name of blanks into an empty one, which CheckRequest then refuses
            // for a write-off.
            r.WriteOffEntityName = Attr(c, a, name, QStringLiteral("writeoffEntityName")).trimmed();
        } else if (parent.isEmpty() && name == QLatin1String("roc") && !r.HasRoc) {
            r.HasRoc = true;
            parent = name;
            r.RocReasonId = IntAttr(c, a, name, QStringLiteral("reasonId"));
            r.DisconReasonId = IntAttr(c, a, name, QStringLiteral("disconReasonId"));
            r.DisconDateTime = DateTimeAttr(c, a, name, QStringLiteral("disconDateTime"));
        } else if (name == QLatin1String("item") && parent == QLatin1String("loe")) {
            TLoeItem i;
            i.ServiceId = IntAttr(c, a, name, QStringLiteral("serviceId"));
            i.InventoryId = IntAttr(c, a, name, QStringLiteral("inventoryId"));
            i.BillLoe = BoolAttr(c, a, name, QStringLiteral("billLOE"));
            i.WriteOff = BoolAttr(c, a, name, QStringLiteral("writeOff"));
            i.Charge = MoneyAttr(c, a, name, QStringLiteral("charge"));
            r.Loe.push_back(i);
            // Checked after each item, so the list stops growing as soon as the bound is passed.
            RequestBound.CheckItems(c, ++items);
        } else if (name == QLatin1String("item") && parent == QLatin1String("roc")) {
            TRocItem i;
            i.ServiceId = IntAttr(c, a, name, QStringLiteral("serviceId"));
            i.ContractId = IntAttr(c, a, name, QStringLiteral("contractId"));
            i.ContractLeaseId = IntAttr(c, a, name, QStringLiteral("contractLeaseId"));
            i.Cancel = BoolAttr(c, a, name, QStringLiteral("cancel"));
            i.BillRoc = BoolAttr(c, a, name, QStringLiteral("billROC"));
            i.Charge = MoneyAttr(c, a, name, QStringLiteral("charge"));
            i.MonthsCharged = IntAttr(c, a, name, QStringLiteral("monthsCharged"));
            i.MonthlyCharge = MoneyAttr(c, a, name, QStringLiteral("monthlyCharge"));
            i.ChargeStockId = IntAttr(c, a, name, QStringLiteral("chargeStockId"));
            i.PerMonth = BoolAttr(c, a, name, QStringLiteral("perMonth"));
            r.Roc.push_back(i);
            RequestBound.CheckItems(c, ++items);
        } else {
            // Reached by an unknown element, an item outside both parts, one part inside the
            // other, or a part given twice.
            Refuse(c, QStringLiteral("The ROC and LOE request may not hold <%1> there.").arg(name));
        }
    }
    // The reader also ends the loop when it meets an error, so a malformed or cut-off text is
    // noticed only here. Without this test the items read up to that point would pass for a
    // complete request.
    if (xml.hasError())
        Refuse(c, QStringLiteral("The ROC and LOE request is not well-formed: %1").arg(xml.errorString()));
    if (!seenRoot)
        Refuse(c, QStringLiteral("The ROC and LOE request is empty."));
    return r;
}

// A value may be missing in two ways, as an invalid QVariant or as a typed null, and both count as
// none.
bool HasValue(const QVariant& V) { return V.isValid() && !V.isNull(); }

// Uses the first format that DateTimeAttr reads, so messages show dates the way the request writes
// them.
QString DateTimeText(const QVariant& V) { return rtl::ToQDateTime(V.value<rtl::TDateTime>()).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

// The picker offers only dates inside these; the engine holds the request to them too.
void CheckDisconDate(ProcContext& c, const TRequest& r, const TDisconDateBounds& Bounds)
{
    const rtl::TDateTime discon = r.DisconDateTime.value<rtl::TDateTime>();
    // A bound without a value is not applied, and a date equal to a bound is allowed. If the run
    // ended on 2 March at 06:00:00, a disconnection at that very second passes, while a plain 2
    // March means midnight and is refused.
    if (HasValue(Bounds.Min) && rtl::CompareDateTime(discon, Bounds.Min.value<rtl::TDateTime>()) < 0)
        Refuse(c, QStringLiteral("ROC: The Discon Date %1 may not be before the Min Discon Date %2.")
                      .arg(DateTimeText(r.DisconDateTime), DateTimeText(Bounds.Min)));
    if (HasValue(Bounds.Max) && rtl::CompareDateTime(discon, Bounds.Max.value<rtl::TDateTime>()) > 0)
        Refuse(c, QStringLiteral("ROC: The Discon Date %1 may not be after the Max Discon Date %2.")
                      .arg(DateTimeText(r.DisconDateTime), DateTimeText(Bounds.Max)));
}

// A contract ends no earlier than it began.
void CheckDisconDateAfterActivation(ProcContext& c, const TRequest& r)
{
    const rtl::TDateTime discon = r.DisconDateTime.value<rtl::TDateTime>();
    // Contracts that are only billed keep their dates, so only cancelled ones are looked at.
    for (const TRocItem& i : r.Roc) {
        if (!i.Cancel)
            continue;
        const db::RowStore row = c.Query(QStringLiteral("select ActiveDate from dbo.Contract where ContractID = ?"), {i.ContractId},
                                         {DateColumn("ActiveDate")});
        // A contract with no activation date has nothing to compare with and passes.
        const QVariant active = row.RowCount() == 0 ? QVariant() : row.Value(0, 0);
        if (HasValue(active) && rtl::CompareDateTime(discon, active.value<rtl::TDateTime>()) < 0)
            Refuse(c, QStringLiteral("ROC: The Discon Date %1 may not be before the activation %2 of contract %3.")
                          .arg(DateTimeText(r.DisconDateTime), DateTimeText(active))
                          .arg(i.ContractId));
    }
}

// Written-off items go to the office's write-off stock account, the one the
// customer information names, and to no other.
void CheckWriteOffDestination(ProcContext& c, const TRequest& r)
{
    // The inner join drops a customer without an office, so that case ends in the same refusal as
    // an office with no stock account.
    const QVariant office = c.Scalar(QStringLiteral("select o.RegionalStockAccountCustID from dbo.Customer c "
                                                    "join dbo.office o on o.officeID = c.OfficeID where c.CustID = ?"),
                                     {r.CustId});
    if (!HasValue(office))
        Refuse(c, QStringLiteral("LOE: The office of customer %1 has no write-off stock account.").arg(r.CustId));
    // The destination in the request serves only as a cross-check against the office's account. A
    // customer whose office changed after the window was opened is refused here, instead of its
    // items moving to the former office's account.
    if (office.toInt() != r.WriteOffDestCustId)
        Refuse(c, QStringLiteral("LOE: Items may only be written off to the office's write-off stock account %1, not to account %2.")
                      .arg(office.toInt())
                      .arg(r.WriteOffDestCustId));
}

// Everything the request names must be the customer's, and the run done.
void CheckRequest(ProcContext& c, const TRequest& r)
{
    // Comes first, so an unknown customer gets its own message instead of the one about billing.
    RequireRow(c, QStringLiteral("select 1 from dbo.Customer where CustID = ?"), {r.CustId},
               QStringLiteral("Customer %1 does not exist.").arg(r.CustId));
    // The state is taken at the server's time, and the same run supplies the earliest
    // disconnection date further down.
    const TBillingRunState run = CustomerBillingRunState(c, r.CustId, QVariant::fromValue(ServerNow()));
    if (run.StatusID != 3)
        Refuse(c, AfterBillingOnly);
    // Remembers whether at least one item cancels, because the date rules matter only then; a
    // request that only bills is not held to them.
    bool cancels = false;
    for (const TRocItem& i : r.Roc) {
        cancels = cancels || i.Cancel;
        // Matching contract and customer together stops a request for one customer from touching
        // another's contract.
        RequireRow(c, QStringLiteral("select 1 from dbo.Contract where ContractID = ? and CustID = ?"), {i.ContractId, r.CustId},
                   QStringLiteral("Contract %1 is not a contract of customer %2.").arg(i.ContractId).arg(r.CustId));
        // A contract without a lease is listed too, with no lease ID, so 0 or less is accepted as
        // "no lease".
        if (i.ContractLeaseId > 0)
            RequireRow(c, QStringLiteral("select 1 from dbo.ContractLease where Id = ? and ContractID = ?"), {i.ContractLeaseId, i.ContractId},
                       QStringLiteral("Contract lease %1 is not a lease of contract %2.").arg(i.ContractLeaseId).arg(i.ContractId));
        if (i.Charge < rtl::Currency(0))
            Refuse(c, QStringLiteral("ROC: The charge of contract %1 may not be negative.").arg(i.ContractId));
        if (i.Cancel && r.DisconReasonId < 1)
            Refuse(c, QStringLiteral("ROC: Discon Reason MUST be selected."));
        // The reason explains a bill of nothing: BillRoc with a charge of 0.00 needs one, while a
        // charge of 50.00 does not. The loss items below differ, as BillLoe needs a reason
        // whatever the charge.
        if (i.BillRoc && i.Charge == rtl::Currency(0) && r.RocReasonId < 1)
            Refuse(c, QStringLiteral("ROC: No Bill Reason MUST be selected."));
    }
    if (cancels) {
        // The dates are checked after the loop, once each contract is known to be the customer's.
        CheckDisconDate(c, r, DisconDateBounds(run));
        CheckDisconDateAfterActivation(c, r);
    }
    bool writeOff = false;
    for (const TLoeItem& i : r.Loe) {
        // The current holder is compared, so an item that has moved to another account since the
        // window was opened is refused.
        RequireRow(c, QStringLiteral("select 1 from dbo.Inventory where InventoryID = ? and CurrentCustID = ?"), {i.InventoryId, r.CustId},
                   QStringLiteral("Inventory item %1 is not held by customer %2.").arg(i.InventoryId).arg(r.CustId));
        if (i.Charge < rtl::Currency(0))
            Refuse(c, QStringLiteral("LOE: The charge of item %1 (S/N %2) may not be negative.")
                          .arg(i.InventoryId)
                          .arg(c.Scalar(QStringLiteral("select SerialNo from dbo.Inventory where InventoryID = ?"), {i.InventoryId}).toString()));
        if (i.BillLoe && r.LoeReasonId < 1)
            Refuse(c, QStringLiteral("LOE Reason MUST be selected."));
        writeOff = writeOff || i.WriteOff;
    }
    // The grouping and destination matter only if something is written off; otherwise whatever the
    // request says about them is ignored.
    if (writeOff) {
        if (r.WriteOffEntityName.isEmpty())
            Refuse(c, QStringLiteral("LOE: A Grouping MUST be selected."));
        CheckWriteOffDestination(c, r);
    }
}

// The contact to record as the user. A session without one (0 or less) gives null rather than an
// ID that belongs to nobody.
QVariant Acting(ProcContext& c)
{
    const int contact = c.GetSession().ContextContactId();
    return contact > 0 ? QVariant(contact) : QVariant();
}

// Turns the request's -1 or 0 for "none" into null before it is stored.
QVariant IdOrNone(int Id) { return Id > 0 ? QVariant(Id) : QVariant(); }

// Several stock rows may share the description, and min settles on the lowest ID. With no match,
// min over no rows yields null, and the invoice is queued without a stock item.
QVariant StockByDescription(ProcContext& c, const QString& Description)
{
    return c.Scalar(QStringLiteral("select min(stockID) from dbo.Stock where description = ?"), {Description});
}

// Builds the second text line from whatever is known. For contract 57 on line L12, charged per
// month for 6 months, it reads "Contract 57, line L12: 6 months at" and the monthly charge; a
// once-off charge ends after the line.
QString RocDesc2(ProcContext& c, const TRocItem& i)
{
    // Without a lease, or with a lease on no line, this comes back empty and the text leaves the
    // line out.
    const QString line = c.Scalar(QStringLiteral("select l.LineNo from dbo.ContractLease cl join dbo.Line l on l.LineID = cl.LineID "
                                                 "where cl.Id = ?"),
                                  {i.ContractLeaseId})
                             .toString();
    QString text = QStringLiteral("Contract %1").arg(i.ContractId);
    if (!line.isEmpty())
        text += QStringLiteral(", line %1").arg(line);
    if (i.PerMonth)
        text += QStringLiteral(": %1 months at %2").arg(i.MonthsCharged).arg(rtl::CurrToStr(i.MonthlyCharge));
    return text;
}

// Joins the stock description and serial number; trimming removes the blank that is left when
// either is missing.
QString LoeDesc2(ProcContext& c, const TLoeItem& i)
{
    const db::RowStore rows = c.Query(QStringLiteral("select s.description, i.SerialNo from dbo.Inventory i "
                                                     "left join dbo.Stock s on s.stockID = i.StockID where i.InventoryID = ?"),
                                      {i.InventoryId});
    return rows.RowCount() == 0 ? QString()
                                : QStringLiteral("%1 %2").arg(rows.Value(0, 0).toString(), rows.Value(0, 1).toString()).trimmed();
}

// A loss is queued against the lost item's own stock, not against the general loss stock.
QVariant ItemStock(ProcContext& c, int InventoryId)
{
    return c.Scalar(QStringLiteral("select StockID from dbo.Inventory where InventoryID = ?"), {InventoryId});
}

// Groupings of the account with the same name settle on the lowest ID. When none is found, a new
// one is inserted and its identity is read at once, before another insert could take its place.
QVariant FindOrAddGrouping(ProcContext& c, int CustID, const QString& Description)
{
    const QVariant id = c.Scalar(QStringLiteral("select min(ID) from dbo.CustomerEntity where CustID = ? and Description = ?"),
                                 {CustID, Description});
    if (id.isValid() && !id.isNull())
        return id;
    c.Exec(QStringLiteral("insert into dbo.CustomerEntity (CustID, Description) values (?, ?)"), {CustID, Description.left(50)});
    return c.LastIdentity();
}

// Both kinds of invoice go through here: a remainder passes its contract and no item, a loss
// passes its item and no contract. A service or reason ID of 0 or less is stored as null, which
// can happen for a remainder with a charge, since no reason is demanded there.
void Queue(ProcContext& c, const TRequest& r, const QString& ChargeFor, int ServiceId, const QVariant& Stock, const QVariant& Contract,
           const QVariant& Item, rtl::Currency Price, const QString& Description, const QString& Desc2, int Reason)
{
    c.Exec(QStringLiteral("insert into dbo.QueuedLoeRocInvoice (CustID, ServiceID, ChargeFor, StockID, ContractID, InventoryID, Price, "
                          "Description, Desc2, ReasonID, contactID, timeStamped) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {r.CustId, IdOrNone(ServiceId), ChargeFor, Stock, Contract, Item, QVariant::fromValue(Price), Description, Desc2,
            IdOrNone(Reason), Acting(c), QVariant::fromValue(ServerNow())});
}

// An earlier disconnection stays; what is still open afterwards closes at the
// contract's date, as the contract form closes its leases and tariff periods.
void DisconnectContract(ProcContext& c, const TRequest& r, int ContractId)
{
    // One time for the contract update and those that follow, so their modification stamps agree.
    const QVariant now = QVariant::fromValue(ServerNow());
    // The last condition keeps an earlier end: a contract closed on 10 May stays so when 30 June
    // is requested, while an open one or one ending in July takes 30 June. A second call for the
    // same contract and date changes nothing, which matters because a contract can appear in
    // several items.
    c.Exec(QStringLiteral("update dbo.Contract set DisconDate = ?, DisconTypeID = ?, lastModifiedByContactID = ?, "
                          "lastModifiedDate = ? where ContractID = ? and (DisconDate is null or DisconDate > ?)"),
           {r.DisconDateTime, r.DisconReasonId, Acting(c), now, ContractId, r.DisconDateTime});
    // Reads the date back from the contract instead of using the requested one, so the update
    // above must run first. In the example of 10 May and 30 June, leases still open would close on
    // 10 May with their contract.
    const QString discon = QStringLiteral("(select DisconDate from dbo.Contract where ContractID = ?3)");
    // The parameters are numbered because the contract ID is used three times, twice of them
    // inside the inserted date query; plain question marks would need it bound for each use.
    c.Exec(QStringLiteral("update dbo.ContractLease set DisconDate = %1, LastModifiedDate = ?1, LastModifiedByContactID = ?2 "
                          "where ContractID = ?3 and (DisconDate is null or DisconDate > %1)")
               .arg(discon),
           {now, Acting(c), ContractId});
    // Both tables name these columns alike, so one statement serves the two; a table added here
    // must do the same.
    for (const char* periods : {"ContractOutTariffType", "ContractOutTariffTypeVAS"})
        c.Exec(QStringLiteral("update dbo.%1 set disconDate = %2, lastModifiedDate = ?1, lastModifiedByContactID = ?2 "
                              "where contractID = ?3 and (disconDate is null or disconDate > %2)")
                   .arg(QLatin1String(periods), discon),
               {now, Acting(c), ContractId});
}

// Only once nothing of the customer is left running: a customer keeping a
// contract is still billed for it.
void DisconnectAccountWhenNothingIsLeft(ProcContext& c, int CustId)
{
    // Only a contract without a disconnection date counts as running. One that has just been given
    // a date no longer counts, even if that date lies ahead.
    if (c.Scalar(QStringLiteral("select count(*) from dbo.Contract where CustID = ? and DisconDate is null"), {CustId}).toInt() > 0)
        return;
    const QVariant status = c.Scalar(QStringLiteral("select min(custCategoryStatusID) from dbo.CustCategoryStatus "
                                                    "where description = ? collate nocase"),
                                     {DisconnectedMasterStatus});
    // An account that already has the status is left alone, so the group rule below can't refuse a
    // change that isn't needed.
    if (!HasValue(status)
        || c.Scalar(QStringLiteral("select count(*) from dbo.Customer where CustID = ? and MasterStatusID = ?"), {CustId, status}).toInt() > 0)
        return;
    // A status with user groups linked is set only by their members.
    const db::RowStore groups =
        c.Query(QStringLiteral("select count(*), coalesce(sum(case when exists (select 1 from dbo.GroupContactControlContact m "
                               "where m.GroupID = g.GroupID and m.ContactID = ?) then 1 else 0 end), 0) "
                               "from dbo.CustCatStatGroup g where g.CustCatStatID = ?"),
                {c.GetSession().ContextContactId(), status});
    // The first value counts the groups linked to the status, the second those the user belongs
    // to. With 3 and 1 the change is allowed, with 3 and 0 it is refused, and with no linked
    // groups anyone may make it. A refusal here comes after contracts and invoices were written,
    // so undoing them rests on the caller's transaction.
    if (groups.Value(0, 0).toInt() > 0 && groups.Value(0, 1).toInt() == 0)
        Refuse(c, QStringLiteral("You are not in a user group allowed to change the master status to \"%1\".")
                      .arg(c.Scalar(QStringLiteral("select description from dbo.CustCategoryStatus where custCategoryStatusID = ?"), {status})
                               .toString()));
    c.Exec(QStringLiteral("update dbo.Customer set MasterStatusID = ? where CustID = ?"), {status, CustId});
}

// Expects a request that CheckRequest has passed, as it repeats none of those checks. Contracts
// come first, then losses and write-offs, and the account itself last; an error at any point
// leaves the earlier writes for the caller's transaction to undo.
void Process(ProcContext& c, const TRequest& r, const QString& Text)
{
    // What was sent, amounts and all, by whom: kept with the request's effects.
    c.Exec(QStringLiteral("insert into dbo.RocLoeRequestAudit (CustID, contactId, xmlStr, Timestamped) values (?, ?, ?, ?)"),
           {r.CustId, Acting(c), Text, QVariant::fromValue(ServerNow())});
    bool cancelled = false;
    for (const TRocItem& i : r.Roc) {
        if (i.Cancel) {
            // The lists show a contract once for each lease and charge, so this may run several
            // times for one contract; the repeats have no effect.
            DisconnectContract(c, r, i.ContractId);
            cancelled = true;
        }
        // A charge of zero queues no invoice, even with BillRoc set; the reason given for it then
        // survives only in the audited text.
        if (i.BillRoc && i.Charge > rtl::Currency(0)) {
            // The contract's own charge stock is preferred, and the general remainder stock stands
            // in where the request names none.
            const QVariant stock = i.ChargeStockId > 0 ? QVariant(i.ChargeStockId) : StockByDescription(c, RocStockDescription);
            Queue(c, r, QStringLiteral("ROC"), i.ServiceId, stock, i.ContractId, {}, i.Charge, RocStockDescription, RocDesc2(c, i),
                  r.RocReasonId);
        }
    }
    // Found or added at the first written-off item and reused for the rest, so a request without
    // write-offs creates no grouping.
    QVariant grouping;
    for (const TLoeItem& i : r.Loe) {
        if (i.BillLoe && i.Charge > rtl::Currency(0))
            Queue(c, r, QStringLiteral("LOE"), i.ServiceId, ItemStock(c, i.InventoryId), {}, i.InventoryId, i.Charge, LoeStockDescription,
                  LoeDesc2(c, i), r.LoeReasonId);
        if (i.WriteOff) {
            if (!grouping.isValid())
                grouping = FindOrAddGrouping(c, r.WriteOffDestCustId, r.WriteOffEntityName);
            // Hands the item to the office's stock account under the chosen grouping; CheckRequest
            // has already matched that account with the customer's office.
            InventoryRecordMove(c, i.InventoryId, r.WriteOffDestCustId, grouping);
        }
    }
    // Waits until each contract in the request is handled, because the test counts the contracts
    // still open. For a customer with two contracts, both cancelled here, a test after the first
    // would still find one running.
    if (cancelled)
        DisconnectAccountWhenNothingIsLeft(c, r.CustId);
}

// Gives a percentage such as 15, not a fraction such as 0.15; StoreQuotes divides by 100.
QVariant VatPercent(ProcContext& c, int CustID)
{
    // An exempt customer gets 0 whatever the general rate is.
    const QVariant exempt = c.Scalar(QStringLiteral("select coalesce(VatExempt, 0) from dbo.Customer where CustID = ?"), {CustID});
    if (exempt.toInt() != 0)
        return 0.0;
    bool ok = false;
    const double rate =
        c.Scalar(QStringLiteral("select Value from dbo.Defaults where description = 'VATRate' collate nocase")).toString().trimmed().toDouble(&ok);
    return ok ? rate : 0.0;
}

// Group is stored as the item's description and Desc2 as its detail line; Price is without VAT.
struct TQuoteLine {
    QString Group, Desc2;
    rtl::Currency Price;
};

// One quote per service, in the order the services first appear.
void StoreQuotes(ProcContext& c, const TRequest& r)
{
    // The hash keeps no order, so this list remembers in which order the services turned up and
    // drives the loop that writes the quotes.
    std::vector<int> services;
    QHash<int, std::vector<TQuoteLine>> lines;
    // Has to look for the service before it adds the line, since the index operator creates the
    // entry and the service would then never be listed.
    auto add = [&](int Service, TQuoteLine Line) {
        if (!lines.contains(Service))
            services.push_back(Service);
        lines[Service].push_back(std::move(Line));
    };
    // Uses the same condition as Process, so a quote holds the charges that processing the request
    // would queue. Remainder lines come before loss lines within a service.
    for (const TRocItem& i : r.Roc)
        if (i.BillRoc && i.Charge > rtl::Currency(0))
            add(i.ServiceId, {RocStockDescription, RocDesc2(c, i), i.Charge});
    for (const TLoeItem& i : r.Loe)
        if (i.BillLoe && i.Charge > rtl::Currency(0))
            add(i.ServiceId, {LoeStockDescription, LoeDesc2(c, i), i.Charge});
    const rtl::Currency rate(VatPercent(c, r.CustId).toDouble());
    const rtl::TDateTime now = ServerNow();
    // Added before the loop, so a request with nothing to bill still returns a result set, only
    // without rows.
    db::RowStore& out = c.AddResultSet({ResultColumn(QStringLiteral("QuoteId"), db::FieldType::Integer),
                                        ResultColumn(QStringLiteral("QuoteNo"), db::FieldType::WideString, 20),
                                        ResultColumn(QStringLiteral("Service"), db::FieldType::WideString, 50)});
    for (int service : services) {
        const QString serviceName =
            c.Scalar(QStringLiteral("select Description from dbo.Service where serviceID = ?"), {service}).toString();
        // The expiry is 30 days after the quote date, both without a time: a quote of 10 March
        // expires on 9 April. The number is missing at this point, as it depends on the new row's
        // ID.
        c.Exec(QStringLiteral("insert into dbo.Quote (CustID, ServiceID, QuoteNoLabel, Description, QuoteDate, ExpiryDate, contactID, "
                              "TimeStamped) values (?, ?, 'Quote No', ?, ?, ?, ?, ?)"),
               {r.CustId, IdOrNone(service), QStringLiteral("%1 quotation").arg(serviceName).trimmed(),
                QVariant::fromValue(rtl::DateOf(now)), QVariant::fromValue(rtl::IncDay(rtl::DateOf(now), 30)), Acting(c),
                QVariant::fromValue(now)});
        // Read straight after the insert, before the item inserts below produce identities of
        // their own.
        const qint64 quote = c.LastIdentity();
        const QString number = QString::number(quote);
        // The quote number is the row's own ID as text, so quote 412 gets the number "412" and two
        // quotes can't share one.
        c.Exec(QStringLiteral("update dbo.Quote set QuoteNo = ? where id = ?"), {number, quote});
        for (const TQuoteLine& l : lines[service]) {
            // VAT is rounded for each line, with halves going away from zero. At 15 percent a
            // price of 100.10 gives 15.015, stored as 15.02, and a total of 115.12. The total adds
            // the rounded VAT, so price and VAT on a line add up to it exactly.
            const rtl::Currency vat = (l.Price * rate / rtl::Currency(100)).RoundHalfAway(2);
            c.Exec(QStringLiteral("insert into dbo.QuoteItem (QuoteID, Description, desc2, qty, price, VAT, Total) values (?, ?, ?, 1, ?, ?, ?)"),
                   {quote, l.Group, l.Desc2, QVariant::fromValue(l.Price), QVariant::fromValue(vat), QVariant::fromValue(l.Price + vat)});
        }
        const int row = out.AppendRow();
        out.SetValue(row, 0, quote);
        out.SetValue(row, 1, number);
        out.SetValue(row, 2, serviceName);
    }
}

// The contact comes from the session, so nothing in the request can claim another user's right.
void RequireRocLoeRight(ProcContext& c, int Permission, const QString& What)
{
    if (!HoldsViewPermission(c, c.GetSession().ContextContactId(), Permission))
        Refuse(c, QStringLiteral("You do not have permission to %1.").arg(What));
}

// A session that acts for nobody holds no right, so it is refused here too.
void RequireRequestRight(ProcContext& c)
{
    RequireRocLoeRight(c, RocLoeWindowPermission, QStringLiteral("process ROC and LOE requests"));
}

} // namespace rocloeproc

// Looks first for the newest run already started at AsOn, and only when there is none asks whether
// runs exist at all and whether one lies ahead. The early return in that case leaves the dates and
// account fields unset.
TBillingRunState CustomerBillingRunState(ProcContext& c, const QVariant& CustID, const QVariant& AsOn)
{
    TBillingRunState s;
    // Shared by the three queries below. It holds one placeholder, the customer, so that value has
    // to be bound ahead of those added after it. A run without a company applies to each company.
    const QString runs = QStringLiteral("from dbo.BillingRun r left join dbo.AccountCode a on a.accID = r.accID "
                                        "where (r.CompanyID is null or r.CompanyID = (select CompanyID from dbo.Customer where CustID = ?)) ");
    // Of runs started at the same moment, the one with the highest ID counts as the newest.
    const db::RowStore started =
        c.Query(QStringLiteral("select r.accID, r.billingStartedDT, r.billingDoneDT, a.shortDesc, a.description ") + runs +
                    QStringLiteral("and r.billingStartedDT <= ? order by r.billingStartedDT desc, r.ID desc limit 1"),
                {CustID, AsOn}, {DateColumn("billingStartedDT"), DateColumn("billingDoneDT")});
    if (started.RowCount() == 0) {
        // Counts runs at any time, so Known can be true although none has started yet.
        s.Known = c.Scalar(QStringLiteral("select count(*) ") + runs, {CustID}).toInt() > 0;
        if (s.Known && c.Scalar(QStringLiteral("select count(*) ") + runs + QStringLiteral("and r.billingStartedDT > ?"), {CustID, AsOn}).toInt() > 0) {
            s.StatusID = 1;
            s.Status = QStringLiteral("Before billing");
        } else {
            s.Status = QStringLiteral("Unknown");
        }
        return s;
    }
    // The positions follow the select list above; a column added there in the middle would shift
    // them.
    const std::vector<QVariant> row = started.RowValues(0);
    s.Known = true;
    s.AccID = row[0];
    s.StartedDT = row[1];
    s.DoneDT = row[2];
    s.AccShortDesc = row[3].toString();
    s.AccountCode = row[4].toString();
    // A run finished after AsOn still counts as in progress at AsOn. For a run from 1 March 08:00
    // to 2 March 06:00, asking for 1 March 12:00 gives state 2, and asking for 3 March gives state
    // 3 with 2 March 06:00 as the earliest disconnection.
    const bool done = !row[2].isNull() && row[2].value<rtl::TDateTime>() <= AsOn.value<rtl::TDateTime>();
    s.StatusID = done ? 3 : 2;
    s.Status = done ? QStringLiteral("After billing") : QStringLiteral("Billing in progress");
    // Left null for an unfinished run, so DisconDateBounds then sets no lower limit; CheckRequest
    // has refused such a state before it looks at dates.
    if (done)
        s.MinDisconDate = row[2];
    return s;
}

// No run sets a latest date yet.
TDisconDateBounds DisconDateBounds(const TBillingRunState& Run) { return {Run.MinDisconDate, QVariant()}; }

// The view procedures supply what the window shows, and the two processing procedures take the XML
// built from it. Both of those run the same parser and checks and part only at the end, one acting
// on the request and the other storing quotes.
void RegisterRocLoeProcedures()
{
    using namespace rocloeproc;

    RegisterProcedure(
        QStringLiteral("dbo.spGetCustInfoForRemainderOfContractInvoicing"), {Int("@custID")}, [](ProcContext& c) {
            // Uses the same functions as CheckRequest, so the dates offered here follow the rule
            // the request is later held to.
            const TBillingRunState run = CustomerBillingRunState(c, c.Arg(QStringLiteral("@custID")), QVariant::fromValue(ServerNow()));
            const TDisconDateBounds bounds = DisconDateBounds(run);
            const QVariant now = QVariant::fromValue(ServerNow());
            // The values bind by position, so their order must follow the question marks: VAT
            // rate, the loss description twice, the remainder description twice, then the default,
            // earliest and latest dates, and the customer. The default date is the end of the
            // billing run, or the present time when there is no such date.
            c.Select(QStringLiteral(
                         "select c.AcctNo, c.AcctName, ct.Description as CPAConsumerType, k.description as CompanyType, "
                         "c.CPAConsumerTypeID, c.CompanyTypeId, ? as VatRate, o.RegionalStockAccountCustID as WriteOffAcctCustID, "
                         "w.AcctName as WriteOffAcct, (select min(stockID) from dbo.Stock where description = ?) as ServicesLossOfEquipmentStockId, "
                         "? as ServicesLossOfEquipmentContractStockDescr, (select min(id) from dbo.LoeReason) as DefaultLoeReasonId, "
                         "(select min(stockID) from dbo.Stock where description = ?) as ServicesRemainderOfContractStockId, "
                         "? as ServicesRemainderOfContractStockDescr, ? as ContractDisconDefaultDT, ? as ContractDisconMinDT, "
                         "? as ContractDisconMaxDT, coalesce(ct.UseCPA, 0) as IsCPA "
                         "from dbo.Customer c left join dbo.CPAConsumerType ct on ct.id = c.CPAConsumerTypeID "
                         "left join dbo.companyType k on k.id = c.CompanyTypeId left join dbo.office o on o.officeID = c.OfficeID "
                         "left join dbo.Customer w on w.CustID = o.RegionalStockAccountCustID where c.CustID = ?"),
                     {VatPercent(c, c.ArgInt(QStringLiteral("@custID"))), LoeStockDescription, LoeStockDescription, RocStockDescription,
                      RocStockDescription, HasValue(bounds.Min) ? bounds.Min : now, bounds.Min, bounds.Max, c.Arg(QStringLiteral("@custID"))},
                     {FloatColumn("VatRate"), IntColumn("ServicesLossOfEquipmentStockId"), TextColumn("ServicesLossOfEquipmentContractStockDescr"),
                      IntColumn("DefaultLoeReasonId"), IntColumn("ServicesRemainderOfContractStockId"),
                      TextColumn("ServicesRemainderOfContractStockDescr"), DateColumn("ContractDisconDefaultDT"),
                      DateColumn("ContractDisconMinDT"), DateColumn("ContractDisconMaxDT"), BitColumn("IsCPA")});
        });

    // Active contracts with their active leases and charges; a contract
    // without either still shows once.
    RegisterProcedure(
        QStringLiteral("dbo.spViewRemainderOfContractInfo"), {Int("@custID")}, [](ProcContext& c) {
            const QVariant now = QVariant::fromValue(ServerNow());
            // Leases and charges are joined separately, so a contract with two leases and three
            // charges gives six rows. A charge of 150 with quantity 2 shows as 300 a month; a
            // missing quantity counts as 1 and a missing charge as 0. Taking the highest ID among
            // the open tariff periods keeps several of them from multiplying the rows. A contract
            // that already has a future cancellation date is shown with AllowCancel 0.
            c.Select(QStringLiteral(
                         "select k.ActiveDate as Active, k.ContractID as ContractId, ? as DefaultDisconDate, k.ExpiryDate as Expire, "
                         "e.Description as Grouping, ls.Description as InService, l.LineNo, l.LineID as LineId, "
                         "coalesce(ch.Charge, 0) * coalesce(ch.Qty, 1) as MonthlyCharge, ? as MinAllowedDisconnect, "
                         "s.Description as OutService, k.OutServiceID, tt.description as TariffType, tt.tariffTypeID as TariffTypeId, "
                         "t.months as termInMonths, cl.Id as contractLeaseId, ch.StockID as ChargeStockId, st.description as ChargeDescr, "
                         "case when k.FutureCancellationDate is null then 1 else 0 end as AllowCancel, "
                         "case when coalesce(st.OnceOffCharge, 0) = 0 then 1 else 0 end as PerMonth, "
                         "coalesce(s.BillInArrears, 0) as BillInArrears "
                         "from dbo.Contract k left join dbo.Service s on s.serviceID = k.OutServiceID "
                         "left join dbo.CustomerEntity e on e.ID = k.EntityID left join dbo.ContractTerm t on t.id = k.termId "
                         "left join dbo.ContractOutTariffType ot on ot.ID = (select max(x.ID) from dbo.ContractOutTariffType x "
                         "where x.contractID = k.ContractID and (x.disconDate is null or x.disconDate > ?)) "
                         "left join dbo.TariffType tt on tt.tariffTypeID = ot.tariffTypeID "
                         "left join dbo.ContractLease cl on cl.ContractID = k.ContractID and (cl.DisconDate is null or cl.DisconDate > ?) "
                         "left join dbo.Line l on l.LineID = cl.LineID left join dbo.Service ls on ls.serviceID = l.ServiceID "
                         "left join dbo.ContractCharge ch on ch.ContractID = k.ContractID left join dbo.Stock st on st.stockID = ch.StockID "
                         "where k.CustID = ? and (k.DisconDate is null or k.DisconDate > ?) "
                         "order by s.Description, k.ContractID, cl.Id, ch.StockID"),
                     {now, now, now, now, c.Arg(QStringLiteral("@custID")), now},
                     {DateColumn("DefaultDisconDate"), DateColumn("MinAllowedDisconnect"), FloatColumn("MonthlyCharge"), IntColumn("AllowCancel"),
                      IntColumn("PerMonth"), IntColumn("BillInArrears")});
        });

    // The items the customer holds, not written off.
    RegisterProcedure(
        QStringLiteral("dbo.spViewRemainderOfContractInventoryInfo"), {Int("@custID")}, [](ProcContext& c) {
            // The IMEI numbers are counted in a subquery, so an item with two of them stays one
            // row with ImeiCount 2. The left joins keep items that lack a stock row, group,
            // service or grouping.
            c.Select(QStringLiteral(
                         "select coalesce(st.VoicePathSVC, 0) as DefaultSVCAmount, e.Description as Grouping, i.HTbarcodeNumber, "
                         "(select count(*) from dbo.InventoryIMEI m where m.InventoryID = i.InventoryID) as ImeiCount, i.InventoryID, "
                         "i.SerialNo, s.Description as OutService, st.OutServiceID, st.description as StockDescription, "
                         "g.Description as StockGroup, i.StockID as StockId, coalesce(st.Trackable, 0) as Trackable "
                         "from dbo.Inventory i left join dbo.Stock st on st.stockID = i.StockID left join dbo.GroupStock g on g.GroupID = st.GroupID "
                         "left join dbo.Service s on s.serviceID = st.OutServiceID left join dbo.CustomerEntity e on e.ID = i.EntityID "
                         "where i.CurrentCustID = ? and i.WriteOffStatusID is null order by e.Description, st.description, i.SerialNo"),
                     {c.Arg(QStringLiteral("@custID"))},
                     {FloatColumn("DefaultSVCAmount"), IntColumn("ImeiCount"), IntColumn("Trackable")});
        });

    // Kept outside the processing transaction by the client: the row stays
    // when processing fails.
    RegisterProcedure(QStringLiteral("dbo.spAuditRocLoeRequest"), {Memo("@xmlStr"), Int("@contactId").Opt()}, [](ProcContext& c) {
        // The contact recorded is the session's; the @contactId argument is accepted but not read.
        // CustID is left out because the text is stored here without being parsed.
        c.Exec(QStringLiteral("insert into dbo.RocLoeRequestAudit (contactId, xmlStr, Timestamped) values (?, ?, ?)"),
               {Acting(c), c.Arg(QStringLiteral("@xmlStr")), QVariant::fromValue(ServerNow())});
    });

    RegisterProcedure(QStringLiteral("dbo.spProcess_RocAndLoe"), {Memo("@xmlStr").Output()}, [](ProcContext& c) {
        // The right is checked before the text is read, so a user without it learns nothing from
        // the parser's or the checks' messages.
        RequireRequestRight(c);
        const QString text = c.ArgStr(QStringLiteral("@xmlStr"));
        const TRequest r = ParseRequest(c, text);
        CheckRequest(c, r);
        // The text goes along unparsed as well, so the audit row holds exactly what was sent.
        Process(c, r, text);
        // The output parameter gives the request back unchanged.
        c.SetOutput(QStringLiteral("@xmlStr"), c.Arg(QStringLiteral("@xmlStr")));
    });

    RegisterProcedure(QStringLiteral("dbo.spProcess_RocAndLoeQuote"), {Memo("@xmlStr").Output()}, [](ProcContext& c) {
        RequireRequestRight(c);
        // Asked for in addition to the window's right, so holding only the quote right is not
        // enough.
        RequireRocLoeRight(c, GenerateQuotePermission, QStringLiteral("generate ROC and LOE quotes"));
        const TRequest r = ParseRequest(c, c.ArgStr(QStringLiteral("@xmlStr")));
        // Quotes pass the same checks as real requests, so they too are refused until the billing
        // run is done and when an item or contract is not the customer's.
        CheckRequest(c, r);
        // Unlike Process, this closes no contract, moves no item, queues no invoice and writes no
        // audit row.
        StoreQuotes(c, r);
        c.SetOutput(QStringLiteral("@xmlStr"), c.Arg(QStringLiteral("@xmlStr")));
    });

    RegisterProcedure(QStringLiteral("dbo.spViewCustQuotes"), {Int("@custID")}, [](ProcContext& c) {
        // The amounts are per unit, so each is multiplied by its quantity before summing. The left
        // join and coalesce let a quote without items appear with zero totals. Newest quotes come
        // first.
        c.Select(QStringLiteral("select q.id, q.QuoteNo, s.Description as Service, q.Description, q.TimeStamped, q.QuoteDate, q.ExpiryDate, "
                                "coalesce(sum(i.price * i.qty), 0) as Amount, coalesce(sum(i.VAT * i.qty), 0) as VAT, "
                                "coalesce(sum(i.Total * i.qty), 0) as Total "
                                "from dbo.Quote q left join dbo.Service s on s.serviceID = q.ServiceID left join dbo.QuoteItem i on i.QuoteID = q.id "
                                "where q.CustID = ? group by q.id order by q.id desc"),
                 {c.Arg(QStringLiteral("@custID"))},
                 {{QStringLiteral("Amount"), db::FieldType::Currency}, {QStringLiteral("VAT"), db::FieldType::Currency},
                  {QStringLiteral("Total"), db::FieldType::Currency}});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetQuote"), {Int("@QuoteId")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select q.id, q.CustID, q.ServiceID, s.Description as ServiceDesc, q.QuoteNo, q.QuoteNoLabel, q.QuoteDate, "
                                "q.ExpiryDate, q.Message, q.ExtraMessage, q.Description from dbo.Quote q "
                                "left join dbo.Service s on s.serviceID = q.ServiceID where q.id = ?"),
                 {c.Arg(QStringLiteral("@QuoteId"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetQuoteItems"), {Int("@QuoteID")}, [](ProcContext& c) {
        // The ID keeps lines with equal descriptions in the order they were stored.
        c.Select(QStringLiteral("select Description, desc2, qty, price, VAT, Total from dbo.QuoteItem where QuoteID = ? order by Description, id"),
                 {c.Arg(QStringLiteral("@QuoteID"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewQueuedLoeRocInvoices"), {Int("@custID").Opt()}, [](ProcContext& c) {
        // This list shows charges across customers, so it has a right of its own, checked before
        // the query runs.
        RequireRocLoeRight(c, QueuedInvoicesPermission, QStringLiteral("view the queued ROC and LOE invoices"));
        // The customer is bound twice, for the null test and for the comparison. With null the
        // first part is true for each row, and the queue of all customers is listed.
        c.Select(QStringLiteral("select c.AcctNo, c.AcctName, q.ChargeFor, q.id, s.Description as Service, "
                                "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as User, q.timeStamped, q.Price, "
                                "q.Description, q.Desc2 from dbo.QueuedLoeRocInvoice q join dbo.Customer c on c.CustID = q.CustID "
                                "left join dbo.Service s on s.serviceID = q.ServiceID left join dbo.CustContact p on p.contactID = q.contactID "
                                "where (? is null or q.CustID = ?) order by c.AcctNo, q.id"),
                 {IdOrNull(c, QStringLiteral("@custID")), IdOrNull(c, QStringLiteral("@custID"))}, {TextColumn("User")});
    });
}
