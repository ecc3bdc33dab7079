// SIM swop and SIM-and-line replace: what the two dialogs show and the one
// request each makes.
//
// A SIM is on a line when its item names the line; the line's contract is the
// one with an open lease of the line. A swop gives the line another SIM from
// a stock account, of a type the line's service requires; a replace gives the
// contract a SIM that is already on a line no contract holds, and returns the
// replaced SIM to a stock account's grouping. Each moves the SIMs through a
// numbered transaction and closes and opens the leases at the given time.
#include "InventoryRecordsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace inventory_sim {

// AtStock spells the same 5 out in its SQL text, along with the written-off status 2, so a change
// to either constant has to be made there as well.
constexpr int StockAccountType = 5;

const QString FstMessage = QStringLiteral("A line without a Trigger Number may NOT be allocated to an FST contract.");
// Takes the contract's OutServiceID, not the service of the line. A contract without one is read
// as 0 and so is not FST.
bool IsFstService(int OutServiceID) { return OutServiceID == 213 || OutServiceID == 214; }

// Gives the select for one SIM by its InventoryID. The left joins return the row even when the SIM
// is on no line, or its line on no contract; those columns are then null. A line may have several
// leases over time, so the join takes only the open one with the highest Id, which prevents
// repeated rows. With open leases 12 and 15 on the line, the contract comes from 15.
QString SimInfoSelect(bool WithOutService)
{
    return QStringLiteral("select cu.AcctName as SimAccount, i.CurrentCustID as SimCustId, lc.AcctName as LineAccount, "
                          "k.CustID as LineCustId, k.ContractID as ContractId, i.LineID as LineId, l.LineNo as Line, "
                          "i.SerialNo as Sim, i.InventoryID as InventoryId, l.ServiceID as InServiceID%1 "
                          "from dbo.Inventory i left join dbo.Customer cu on cu.CustID = i.CurrentCustID "
                          "left join dbo.Line l on l.LineID = i.LineID "
                          "left join dbo.ContractLease cl on cl.Id = (select max(x.Id) from dbo.ContractLease x "
                          "where x.LineID = i.LineID and x.DisconDate is null) "
                          "left join dbo.Contract k on k.ContractID = cl.ContractID left join dbo.Customer lc on lc.CustID = k.CustID "
                          "where i.InventoryID = ?")
        .arg(WithOutService ? QStringLiteral(", k.OutServiceID as OutServiceID, l.TriggerNo as triggerNo") : QString());
}

// Serves both forms of SimInfoSelect: the swop form selects the first ten of these columns, the
// replace form all twelve.
const ColumnTypes SimInfoTypes{TextColumn("SimAccount"), IntColumn("SimCustId"), TextColumn("LineAccount"), IntColumn("LineCustId"),
                               IntColumn("ContractId"), IntColumn("LineId"), TextColumn("Line"), TextColumn("Sim"),
                               IntColumn("InventoryId"), IntColumn("InServiceID"), IntColumn("OutServiceID"), TextColumn("triggerNo")};

// Items at a stock account, not in transit, not written off.
const QString AtStock = QStringLiteral(
    "coalesce(i.InTransit, 0) = 0 and coalesce(i.WriteOffStatusID, 0) <> 2 and exists (select 1 from dbo.customerLinkCustType t "
    "where t.custID = i.CurrentCustID and t.custTypeID = 5)");

// One row: the count of matches, with the match itself when there is one.
void SelectSingleMatch(ProcContext& c, const QString& From, const QVariantList& Values, const QString& Extra, const ColumnTypes& ExtraTypes)
{
    // From must start at "from" and refer to the item as i, the stock as s and the account as cu,
    // because the select further down uses those aliases. It is run twice when there is a single
    // match, first for the count and then for the row.
    const int matches = c.Scalar(QStringLiteral("select count(*) ") + From, Values).toInt();
    ColumnTypes types{IntColumn("Matches"), IntColumn("InventoryID"), TextColumn("SerialNo"), IntColumn("StockId"),
                      TextColumn("StockDescr"), TextColumn("SimLocation"), IntColumn("SimLocCustId")};
    types.insert(types.end(), ExtraTypes.begin(), ExtraTypes.end());
    if (matches == 1) {
        // The count goes first because its ? stands in the select list, ahead of the ? marks in
        // From.
        QVariantList values{matches};
        values << Values;
        // Extra replaces %1 before From is joined on, so From's own text is never searched for a
        // placeholder. Extra has to begin with a comma, and its columns must agree with
        // ExtraTypes.
        c.Select(QStringLiteral("select ? as Matches, i.InventoryID, i.SerialNo, i.StockID as StockId, s.description as StockDescr, "
                                "cu.AcctName as SimLocation, i.CurrentCustID as SimLocCustId%1 ")
                         .arg(Extra)
                     + From,
                 values, types);
        return;
    }
    // For no match or several, the row keeps the same columns with nulls, so the caller can read
    // them without a special case. Three matches give Matches 3 and a null InventoryID: the caller
    // learns that the filter is too wide, but not which items it hit.
    QString nulls;
    for (const auto& t : types)
        if (t.first != QStringLiteral("Matches"))
            nulls += QStringLiteral(", null as ") + t.first;
    c.Select(QStringLiteral("select ? as Matches") + nulls, {matches}, types);
}

// Returns a null value when nothing is open, because max over no rows is null. Column goes
// straight into the SQL text, so it must be a column name fixed in code and never a caller's
// argument.
QVariant OpenLease(ProcContext& c, const QString& Column, const QVariant& ID)
{
    return c.Scalar(QStringLiteral("select max(Id) from dbo.ContractLease where %1 = ? and DisconDate is null").arg(Column), {ID});
}

// DisconDate takes the time given by the caller, while LastModifiedDate records when the change
// was really made. A closed lease stays in the table as history and is no longer found by the
// searches for a null DisconDate.
void CloseLease(ProcContext& c, const QVariant& LeaseID, const QVariant& When)
{
    c.Exec(QStringLiteral("update dbo.ContractLease set DisconDate = ?, LastModifiedDate = getdate(), LastModifiedByContactID = ? "
                          "where Id = ?"),
           {When, c.GetSession().ContextContactId(), LeaseID});
}

// Leaves DisconDate out of the insert. Column decides whether the lease is for a line (LineID) or
// for a SIM (InventoryID); one row names only one of them, which is why a contract can hold
// separate leases for a line and its SIM. Callers pass the same When as to CloseLease, so a change
// at 10:00 ends the old lease and starts the new one at 10:00.
void OpenNewLease(ProcContext& c, const QVariant& Contract, const QString& Column, const QVariant& ID, const QVariant& When)
{
    c.Exec(QStringLiteral("insert into dbo.ContractLease (ContractID, ActiveDate, %1, LastModifiedDate, LastModifiedByContactID) "
                          "values (?, ?, ?, getdate(), ?)")
               .arg(Column),
           {Contract, When, ID, c.GetSession().ContextContactId()});
}

// The contract's customer and grouping.
std::pair<QVariant, QVariant> ContractHolder(ProcContext& c, const QVariant& Contract)
{
    // The rows are read right after the check, so this relies on RaiseError not returning. The
    // grouping may be null; the customer and grouping together are where a SIM given to the
    // contract is moved.
    const db::RowStore row = c.Query(QStringLiteral("select CustID, EntityID from dbo.Contract where ContractID = ?"), {Contract});
    if (row.RowCount() == 0)
        c.RaiseError(QStringLiteral("Contract %1 does not exist.").arg(Contract.toString()));
    return {row.Value(0, 0), row.Value(0, 1)};
}

// The SIM is on the line, and the line leased to the contract.
void RequireSimOnContractLine(ProcContext& c, const QVariant& Sim, const QVariant& Line, const QVariant& Contract)
{
    // A null line matches nothing in SQL, so a SIM that is on no line is refused here too.
    RequireRow(c, QStringLiteral("select 1 from dbo.Inventory where InventoryID = ? and LineID = ?"), {Sim, Line},
               QStringLiteral("SIM %1 is not on line %2.").arg(Sim.toString(), Line.toString()));
    RequireRow(c, QStringLiteral("select 1 from dbo.ContractLease where LineID = ? and ContractID = ? and DisconDate is null"), {Line, Contract},
               QStringLiteral("Line %1 is not allocated to contract %2.").arg(Line.toString(), Contract.toString()));
}

// Moves the SIM's own lease on the contract, when it has one, to the other SIM.
void MoveSimLease(ProcContext& c, const QVariant& Contract, const QVariant& OldSim, const QVariant& NewSim, const QVariant& When)
{
    // Looks for a lease that names the SIM itself. The lease of the line is a separate row and is
    // not touched here.
    const QVariant lease = c.Scalar(QStringLiteral("select max(Id) from dbo.ContractLease where InventoryID = ? and ContractID = ? "
                                                   "and DisconDate is null"),
                                    {OldSim, Contract});
    // A contract may hold only the line, with no lease for the SIM. In that case none is created
    // for the new SIM either.
    if (lease.isNull())
        return;
    CloseLease(c, lease, When);
    OpenNewLease(c, Contract, QStringLiteral("InventoryID"), NewSim, When);
}

} // namespace inventory_sim

namespace {
// SIM Swop and SIM Replace share the billing presentation's right.
void RequireSimChangeRight(ProcContext& c)
{
    constexpr int SimChangePermission = 403;
    // Called first in both changing procedures, before any argument is looked at, so a person
    // without the right learns nothing about contracts or SIMs from the error messages.
    RequireSessionViewPermission(c, SimChangePermission, QStringLiteral("You do not have permission to swop or replace SIMs."));
}
} // namespace

void RegisterInventorySimProcedures()
{
    using namespace inventory_sim;
    // Returns no row when the InventoryID does not exist; the procedure raises no error for it.
    RegisterProcedure(QStringLiteral("dbo.spViewSimSwopInfo"), {Int("@SimInventoryId")}, [](ProcContext& c) {
        c.Select(SimInfoSelect(false), {c.Arg(QStringLiteral("@SimInventoryId"))}, SimInfoTypes);
    });
    RegisterProcedure(QStringLiteral("dbo.spViewSimReplaceInfo"), {Int("@SimInventoryId")}, [](ProcContext& c) {
        c.Select(SimInfoSelect(true), {c.Arg(QStringLiteral("@SimInventoryId"))}, SimInfoTypes);
    });

    // Goes from the contract's service through LinkService to the line services it allows, and
    // from those to the stock types they require. The distinct is needed because two line services
    // may require the same stock type.
    RegisterProcedure(QStringLiteral("dbo.spViewCompatibleSimStockForOutService"), {Int("@OutServiceID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select distinct s.description as Stock, r.StockID as StockId from dbo.ServiceRequiredStock r "
                                "join dbo.LinkService ls on ls.INServiceID = r.ServiceID join dbo.Stock s on s.stockID = r.StockID "
                                "where ls.OUTServiceID = ? order by s.description"),
                 {c.Arg(QStringLiteral("@OutServiceID"))}, {TextColumn("Stock"), IntColumn("StockId")});
    });

    // Finds the new SIM for a swop: on no line, of a stock type the service requires, and at a
    // stock account. dbo.spSwopSim tests the same conditions again before it changes anything, so
    // the two must be kept alike.
    RegisterProcedure(QStringLiteral("dbo.spViewSingleUnlinkedSimForInService"),
                      {Int("@InServiceId"), Text("@SerialNoFilter", 50)}, [](ProcContext& c) {
                          SelectSingleMatch(c,
                                            QStringLiteral("from dbo.Inventory i left join dbo.Stock s on s.stockID = i.StockID "
                                                           "left join dbo.Customer cu on cu.CustID = i.CurrentCustID where i.LineID is null "
                                                           "and i.StockID in (select StockID from dbo.ServiceRequiredStock where ServiceID = ?) "
                                                           "and i.SerialNo like ? and ")
                                                + AtStock,
                                            {c.Arg(QStringLiteral("@InServiceId")), LikePattern(c.ArgStr(QStringLiteral("@SerialNoFilter")))},
                                            {}, {});
                      });

    // Finds the replacement for dbo.spReplaceSimAndLine: a SIM at a stock account, already on a
    // line that has no open lease and whose service is linked to the contract's. The replace
    // repeats these conditions, so a change to one belongs in both.
    RegisterProcedure(QStringLiteral("dbo.spViewSingleUnallocatedLinkedSimForOutService"),
                      {Int("@OutServiceId"), Text("@SerialNoFilter", 50)}, [](ProcContext& c) {
                          // The join to Line is an inner one, which leaves out SIMs on no line;
                          // stock, account and service are left joins, so a missing description
                          // does not hide a match.
                          SelectSingleMatch(
                              c,
                              QStringLiteral("from dbo.Inventory i left join dbo.Stock s on s.stockID = i.StockID "
                                             "left join dbo.Customer cu on cu.CustID = i.CurrentCustID join dbo.Line l on l.LineID = i.LineID "
                                             "left join dbo.Service sv on sv.serviceID = l.ServiceID where not exists (select 1 from "
                                             "dbo.ContractLease x where x.LineID = l.LineID and x.DisconDate is null) "
                                             "and l.ServiceID in (select INServiceID from dbo.LinkService where OUTServiceID = ?) "
                                             "and i.SerialNo like ? and ")
                                  + AtStock,
                              {c.Arg(QStringLiteral("@OutServiceId")), LikePattern(c.ArgStr(QStringLiteral("@SerialNoFilter")))},
                              QStringLiteral(", l.LineID as LineId, l.LineNo, sv.Description as InService, l.TriggerNo as triggerNo"),
                              {IntColumn("LineId"), TextColumn("LineNo"), TextColumn("InService"), TextColumn("triggerNo")});
                      });

    // The stock accounts of the SIM account's office and of the person's.
    RegisterProcedure(QStringLiteral("dbo.spViewStockAccountsForSimDisconTarget"), {Int("@CustId"), Int("@contactID")}, [](ProcContext& c) {
        // With the SIM's account in office 3 and the person in office 7, the stock accounts of
        // both offices are listed. If either id finds no office, the other still counts.
        c.Select(QStringLiteral("select cu.AcctName as Account, cu.CustID as CustId from dbo.Customer cu "
                                "join dbo.customerLinkCustType t on t.custID = cu.CustID and t.custTypeID = ? "
                                "where cu.OfficeID in (select OfficeID from dbo.Customer where CustID = ? "
                                "union select OfficeID from dbo.CustContact where contactID = ?) order by cu.AcctName, cu.CustID"),
                 {StockAccountType, c.Arg(QStringLiteral("@CustId")), c.Arg(QStringLiteral("@contactID"))},
                 {TextColumn("Account"), IntColumn("CustId")});
    });

    // The line stays with the contract and only its SIM changes, so the line's lease is left as it
    // is. The checks come before the first update, so a request they refuse changes nothing.
    RegisterProcedure(QStringLiteral("dbo.spSwopSim"),
                      {Int("@ContractId"), Int("@LineId"), Int("@OldSimId"), Int("@NewSimId"), DateTime("@SwopDT")}, [](ProcContext& c) {
                          RequireSimChangeRight(c);
                          const QVariant contract = c.Arg(QStringLiteral("@ContractId"));
                          const QVariant line = c.Arg(QStringLiteral("@LineId"));
                          const QVariant oldSim = c.Arg(QStringLiteral("@OldSimId"));
                          const QVariant newSim = c.Arg(QStringLiteral("@NewSimId"));
                          const QVariant when = c.Arg(QStringLiteral("@SwopDT"));
                          // The time is written as the end of one lease and the start of the next.
                          // A null DisconDate would mean the old lease is still open.
                          if (when.isNull())
                              c.RaiseError(QStringLiteral("A swop date-time is required."));
                          const auto [cust, entity] = ContractHolder(c, contract);
                          RequireSimOnContractLine(c, oldSim, line, contract);
                          // The stock lookup may be out of date by the time the person confirms,
                          // as another user can take the SIM meanwhile, so its conditions are
                          // tested again against the line's actual service.
                          RequireRow(c,
                                     QStringLiteral("select 1 from dbo.Inventory i where i.InventoryID = ? and i.LineID is null and i.StockID in "
                                                    "(select StockID from dbo.ServiceRequiredStock r join dbo.Line l on l.ServiceID = r.ServiceID "
                                                    "where l.LineID = ?) and ")
                                         + AtStock,
                                     {newSim, line}, QStringLiteral("SIM %1 may not be swopped onto line %2.").arg(newSim.toString(), line.toString()));
                          // The account compared is the customer of the contract, the same one the
                          // new SIM is moved to below.
                          RequireRow(c, QStringLiteral("select 1 from dbo.Inventory where InventoryID = ? and CurrentCustID = ?"), {oldSim, cust},
                                     QStringLiteral("SIM %1 is not at the line's account.").arg(oldSim.toString()));
                          // Taking the old SIM off first means the line never has two SIMs. The
                          // old SIM is not moved here: it stays at the customer's account, on no
                          // line.
                          c.Exec(QStringLiteral("update dbo.Inventory set LineID = null where InventoryID = ?"), {oldSim});
                          // Moves the new SIM from its stock account to the contract's customer
                          // and grouping by way of a numbered transaction, so the move is on
                          // record. Setting the line is a separate update.
                          InventoryRecordMove(c, newSim, cust, entity);
                          c.Exec(QStringLiteral("update dbo.Inventory set LineID = ? where InventoryID = ?"), {line, newSim});
                          // Runs with the same time for closing and opening, and does nothing when
                          // the old SIM had no lease of its own.
                          MoveSimLease(c, contract, oldSim, newSim, when);
                      });

    // Here the contract gets another line together with its SIM, so both the line's lease and the
    // SIM's own lease change. Every check stands before the first write.
    RegisterProcedure(QStringLiteral("dbo.spReplaceSimAndLine"),
                      {Int("@ContractId"), Int("@SimIdToBeReplaced"), Int("@SimIdReplacement"), Int("@SimToBeReplacedDestCustId"),
                       Int("@SimToBeReplacedDestGroupingId"), DateTime("@ReplaceDT"), Text("@TriggerNo", 20).Opt(QString())},
                      [](ProcContext& c) {
                          RequireSimChangeRight(c);
                          const QVariant contract = c.Arg(QStringLiteral("@ContractId"));
                          const QVariant oldSim = c.Arg(QStringLiteral("@SimIdToBeReplaced"));
                          const QVariant newSim = c.Arg(QStringLiteral("@SimIdReplacement"));
                          const QVariant target = c.Arg(QStringLiteral("@SimToBeReplacedDestCustId"));
                          const QVariant grouping = c.Arg(QStringLiteral("@SimToBeReplacedDestGroupingId"));
                          const QVariant when = c.Arg(QStringLiteral("@ReplaceDT"));
                          // Trimming makes a trigger number of spaces count as empty, both for the
                          // FST check and for the value stored on the line.
                          const QString trigger = c.ArgStr(QStringLiteral("@TriggerNo")).trimmed();
                          if (when.isNull())
                              c.RaiseError(QStringLiteral("A replace date is required."));
                          const auto [cust, entity] = ContractHolder(c, contract);
                          // ContractHolder has already shown that the contract exists, so a 0 here
                          // means that it has no OutServiceID.
                          const int outService =
                              c.Scalar(QStringLiteral("select OutServiceID from dbo.Contract where ContractID = ?"), {contract}).toInt();
                          // For an OutServiceID of 213 or 214 an empty or blank @TriggerNo is
                          // refused; for other services it may be left out.
                          if (IsFstService(outService) && trigger.isEmpty())
                              c.RaiseError(FstMessage);
                          // The line is read from the SIM and not passed in, so the caller cannot
                          // name a line that does not belong to it. An unknown SIM or one on no
                          // line gives null, which the next check refuses.
                          const QVariant oldLine = c.Scalar(QStringLiteral("select LineID from dbo.Inventory where InventoryID = ?"), {oldSim});
                          RequireSimOnContractLine(c, oldSim, oldLine, contract);
                          // May be null at this point. The check that follows joins the SIM to its
                          // line and so refuses that case before newLine is used.
                          const QVariant newLine = c.Scalar(QStringLiteral("select LineID from dbo.Inventory where InventoryID = ?"), {newSim});
                          RequireRow(c,
                                     QStringLiteral("select 1 from dbo.Inventory i join dbo.Line l on l.LineID = i.LineID where i.InventoryID = ? "
                                                    "and not exists (select 1 from dbo.ContractLease x where x.LineID = l.LineID and x.DisconDate is null) "
                                                    "and l.ServiceID in (select INServiceID from dbo.LinkService where OUTServiceID = ?) and ")
                                         + AtStock,
                                     {newSim, outService},
                                     QStringLiteral("SIM %1 is not on an unallocated line of the contract's service.").arg(newSim.toString()));
                          // Makes sure of two things with one row: the target is a stock account,
                          // and the grouping belongs to it. A null grouping matches nothing, so
                          // one is required.
                          RequireRow(c,
                                     QStringLiteral("select 1 from dbo.CustomerEntity e join dbo.customerLinkCustType t on t.custID = e.CustID "
                                                    "and t.custTypeID = ? where e.ID = ? and e.CustID = ?"),
                                     {StockAccountType, grouping, target},
                                     QStringLiteral("Grouping %1 is not a grouping of stock account %2.").arg(grouping.toString(), target.toString()));
                          // The earlier check found an open lease for this line, so there is an Id
                          // to close.
                          CloseLease(c, OpenLease(c, QStringLiteral("LineID"), oldLine), when);
                          OpenNewLease(c, contract, QStringLiteral("LineID"), newLine, when);
                          MoveSimLease(c, contract, oldSim, newSim, when);
                          // The handler leaves the LineID of both SIMs alone. The replaced SIM
                          // goes back to stock still on its old line, and since that line's lease
                          // has just been closed, the pair can serve as a replacement later.
                          InventoryRecordMove(c, oldSim, target, grouping);
                          // The new SIM goes to the contract's customer and grouping, as read
                          // before any change was made.
                          InventoryRecordMove(c, newSim, cust, entity);
                          // Only the new line is updated; the old line keeps its trigger number.
                          // An empty trigger is stored as null, which also clears a number the new
                          // line had before.
                          c.Exec(QStringLiteral("update dbo.Line set TriggerNo = ?, lastModifiedDate = getdate(), lastModifiedByContactID = ? "
                                                "where LineID = ?"),
                                 {trigger.isEmpty() ? QVariant() : QVariant(trigger), c.GetSession().ContextContactId(), newLine});
                      });
}
