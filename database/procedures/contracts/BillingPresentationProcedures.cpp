// A customer's billing presentation on the server: its services (usage-tracking
// records), the groupings under a service, the contracts of a grouping or of
// an expiry date, the inventory of a grouping or of the customer, the finds of
// the tree's search, and the emptiness checks of groupings and services. A
// contract counts as disconnected once its disconnection date has passed on
// the server's clock.
#include "BillingPresentationDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The text of the latest tariff period's type of contract k.
const QString BPMasterTariff = QStringLiteral(
    "coalesce((select t.description from dbo.ContractOutTariffType cot join dbo.TariffType t on t.tariffTypeID = cot.tariffTypeID "
    "where cot.contractID = k.ContractID order by cot.activeDate desc, cot.ID desc limit 1), '')");

// The usage-tracking record standing for contract k's service.
const QString BPServiceOfContract = QStringLiteral(
    "(select u.ID from dbo.CustomerTracking_Usage u where u.CustID = k.CustID and u.ServiceID = k.OutServiceID)");

// The right to edit a customer's services, which deleting one also takes.
constexpr int BPEditServicePermission = 195;

// The three finds of the tree's search share these types, so each of their selects has to give its
// columns exactly these four aliases. ServiceID in such a row carries the ID of the usage-tracking
// record, taken from BPServiceOfContract, and not the contract's OutServiceID.
const ColumnTypes BPSearchTypes = {IntColumn("ServiceID"), IntColumn("GroupingID"), IntColumn("ContractID"), IntColumn("InventoryID")};

// The item rows of the tree; `where` filters dbo.Inventory i.
void SelectBPInventory(ProcContext& c, const QString& where, const QVariantList& values)
{
    // The filter is glued on behind "and", so it must be one condition: an "or" at its top level
    // would let written-off items back in unless bracketed. The fixed text has no placeholders of
    // its own, which lets the caller number its values from ?1. An item without a write-off status
    // counts as 0 and stays, while status 2 drops out. The allocating person comes from the
    // transaction with the highest InvTranID among the item's entries; an item without entries is
    // still listed, with null names.
    c.Select(QStringLiteral(
                 "select i.InventoryID as inventoryID, st.description as inventorydescription, i.SerialNo as serialNo, "
                 "i.IMEI as imei, i.Timestamped as allocatedDate, p.FirstName as allocatedByFirstName, "
                 "p.LastName as allocatedByLastName, coalesce(st.Allocatable, 0) as Allocatable, i.HTbarcodeNumber, "
                 "case when i.LineID is null then 0 else 1 end as AllowSimSwop, e.Description as Grouping, "
                 "i.ProvisioningGrouping, i.ProvisioningPosition, i.InTransit, i.faulty as Faulty "
                 "from dbo.Inventory i left join dbo.Stock st on st.stockID = i.StockID "
                 "left join dbo.CustomerEntity e on e.ID = i.EntityID "
                 "left join dbo.InventoryTran lt on lt.InvTranID = (select max(te.InvTranID) from dbo.InventoryTranEntry te "
                 " where te.InventoryID = i.InventoryID) "
                 "left join dbo.CustContact p on p.contactID = lt.contactID "
                 "where coalesce(i.WriteOffStatusID, 0) <> 2 and ")
                 + where + QStringLiteral(" order by st.description, i.SerialNo, i.InventoryID"),
             values,
             {TextColumn("inventorydescription"), TextColumn("allocatedByFirstName"), TextColumn("allocatedByLastName"),
              BitColumn("Allocatable"), BitColumn("AllowSimSwop"), TextColumn("Grouping"), IntColumn("ProvisioningPosition")});
}

// Shared by the emptiness checks of groupings and services. The statement must return a single
// count and take the one key as its only value, though it may use that value more than once by
// writing ?1.
void BPIsEmpty(ProcContext& c, const QString& sql, const QString& key)
{
    // A count of 0 sets the output to true and a count of 3 sets it to false. A key that matches
    // no record also counts 0, so it is reported as empty.
    c.SetOutput(QStringLiteral("@IsEmpty"), c.Scalar(sql, {c.Arg(key)}).toInt() == 0);
}

// Used both by the emptiness check of a service and by its delete, so the two agree on what still
// holds a service. There is no test of the disconnection date: a service with two contracts, both
// long disconnected, counts 2 and is therefore neither empty nor deletable.
const QString BPServiceContracts = QStringLiteral(
    "select count(*) from dbo.Contract k join dbo.CustomerTracking_Usage u on u.CustID = k.CustID "
    "and u.ServiceID = k.OutServiceID where u.ID = ?");

} // namespace

// The handlers capture nothing and read their arguments from the context of the running call.
// Where the time matters, ServerNow is bound as a value instead of using an SQL clock function, so
// a statement compares all its rows with one moment. Numbered placeholders such as ?2 are bound
// once however often the text repeats them, so adding a value in the middle of a list means
// renumbering the text.
void RegisterBillingPresentationProcedures()
{
    // One row per usage-tracking record. Without disconnected services a
    // service whose contracts are all disconnected is left out (one without
    // contracts stays); active and signed only: services with such a contract.
    RegisterProcedure(QStringLiteral("dbo.spViewServicesForBillingPresentation"),
                      {Int("@CustID"), Bit("@ShowDisconnectedServices").Opt(false), Bit("@ForActiveAndSignedContractsOnly").Opt(false)},
                      [](ProcContext& c) {
                          // Put into both filters below through %1, with ?2 as the server's time.
                          // A contract whose disconnection date equals that time is already
                          // disconnected, because only a later date passes.
                          const QString live = QStringLiteral("(k.DisconDate is null or k.DisconDate > ?2)");
                          // The two filters must both hold. Take a service with two signed
                          // contracts, both disconnected: it is hidden by default and shown with
                          // @ShowDisconnectedServices, but hidden again when
                          // @ForActiveAndSignedContractsOnly is set as well, since that filter
                          // keeps its own date test. A service without contracts passes the first
                          // filter and fails the second when that one is switched on. The left
                          // joins keep a record whose service or last editor is not found.
                          c.Select(QStringLiteral(
                                       "select u.ID, u.ServiceID, s.Description, u.EstimatedTurnover, u.SignedDate, u.LastModifiedDate, "
                                       "p.FirstName, p.LastName, u.PABXPickupCode, coalesce(s.isActive, 0) as IsActiveService "
                                       "from dbo.CustomerTracking_Usage u left join dbo.Service s on s.ServiceID = u.ServiceID "
                                       "left join dbo.CustContact p on p.contactID = u.LastModifiedByContactID where u.CustID = ?1 "
                                       "and (?3 = 1 or not exists (select 1 from dbo.Contract k where k.CustID = u.CustID and k.OutServiceID = u.ServiceID) "
                                       " or exists (select 1 from dbo.Contract k where k.CustID = u.CustID and k.OutServiceID = u.ServiceID and %1)) "
                                       "and (?4 = 0 or exists (select 1 from dbo.Contract k where k.CustID = u.CustID "
                                       " and k.OutServiceID = u.ServiceID and k.SignedDate is not null and %1)) "
                                       "order by s.Description, u.ID")
                                       .arg(live),
                                   {c.Arg(QStringLiteral("@CustID")), QVariant::fromValue(ServerNow()),
                                    c.ArgBool(QStringLiteral("@ShowDisconnectedServices")) ? 1 : 0,
                                    c.ArgBool(QStringLiteral("@ForActiveAndSignedContractsOnly")) ? 1 : 0},
                                   {TextColumn("Description"), TextColumn("FirstName"), TextColumn("LastName"), BitColumn("IsActiveService")});
                      });

    // The live contracts of the customer (of one service unless null) by
    // expiry date, the contracts without one last; billed in arrears when
    // any of their services is.
    RegisterProcedure(QStringLiteral("dbo.spViewContractExpiryDates"), {Int("@custID"), Int("@serviceid").Opt()}, [](ProcContext& c) {
        // Rows are grouped by the stored expiry value, so two values that differ only in the time
        // of day make two rows. The max turns the flags 0, 0 and 1 of a group into 1, and a
        // contract whose service is not found counts as 0. The leading case expression is needed
        // because SQLite sorts nulls first. A customer without live contracts gets no rows at all.
        c.Select(QStringLiteral("select k.ExpiryDate, count(*) as ContractCount, max(coalesce(s.BillInArrears, 0)) as BillInArrears "
                                "from dbo.Contract k left join dbo.Service s on s.ServiceID = k.OutServiceID "
                                "where k.CustID = ?1 and (?2 is null or k.OutServiceID = ?2) and (k.DisconDate is null or k.DisconDate > ?3) "
                                "group by k.ExpiryDate order by case when k.ExpiryDate is null then 1 else 0 end, k.ExpiryDate"),
                 {c.Arg(QStringLiteral("@custID")), c.Arg(QStringLiteral("@serviceid")), QVariant::fromValue(ServerNow())},
                 {DateColumn("ExpiryDate"), IntColumn("ContractCount"), BitColumn("BillInArrears")});
    });

    // A null expiry date asks for the contracts without one.
    RegisterProcedure(QStringLiteral("dbo.spViewContractsForExpiryDate"),
                      {Int("@CustID"), DateTime("@ExpiryDate").Opt(), Bit("@ShowDisconnectedContracts").Opt(false)}, [](ProcContext& c) {
                          // The dates are compared through julianday, that is as moments and not
                          // as text, so a date written with a midnight time matches the same date
                          // written without one, while another time of day does not match. With ?2
                          // null the julianday comparison is null too and only the contracts
                          // without an expiry date are left; with a date given, those never match.
                          // BPMasterTariff refers to the contract as k, so the query has to keep
                          // that alias.
                          c.Select(QStringLiteral("select k.ContractID as contractID, %1 as masterTariffDesc, k.ActiveDate as activeDate, "
                                                  "k.DisconDate as disconDate, k.lastModifiedDate as lastModified, p.FirstName as firstName, "
                                                  "p.LastName as lastName, k.FutureCancellationDate from dbo.Contract k "
                                                  "left join dbo.CustContact p on p.contactID = k.lastModifiedByContactID "
                                                  "where k.CustID = ?1 and ((?2 is null and k.ExpiryDate is null) or julianday(k.ExpiryDate) = julianday(?2)) "
                                                  "and (?3 = 1 or k.DisconDate is null or k.DisconDate > ?4) order by k.ContractID")
                                       .arg(BPMasterTariff),
                                   {c.Arg(QStringLiteral("@CustID")), c.Arg(QStringLiteral("@ExpiryDate")),
                                    c.ArgBool(QStringLiteral("@ShowDisconnectedContracts")) ? 1 : 0, QVariant::fromValue(ServerNow())},
                                   {TextColumn("masterTariffDesc"), TextColumn("firstName"), TextColumn("lastName")});
                      });

    // The live contracts of a customer's service with their grouping and the
    // latest activation of their leases (the contract's own when it has none)
    // and their deal sheet.
    RegisterProcedure(QStringLiteral("dbo.spViewCustServiceContractsAndCharges"), {Int("@CustID"), Int("@OutServiceID")}, [](ProcContext& c) {
        // The max over no leases is null, which is what makes the coalesce fall back on the
        // contract's own date. With leases activated on 1 March and 1 June the result is 1 June,
        // even if the contract's own date is later. Leases already ended take part as well, since
        // their disconnection is not tested. Contracts without a grouping come first, as the order
        // uses the description before it is turned into an empty text.
        c.Select(QStringLiteral("select k.ContractID, %1 as TariffType, coalesce(e.Description, '') as Grouping, "
                                "coalesce((select max(l.ActiveDate) from dbo.ContractLease l where l.ContractID = k.ContractID), k.ActiveDate) "
                                "as LatestActivationDate, coalesce(d.description, '') as DealSheetDescription from dbo.Contract k "
                                "left join dbo.CustomerEntity e on e.ID = k.EntityID left join dbo.DealSheet d on d.id = k.dealSheetId where k.CustID = ?1 and k.OutServiceID = ?2 "
                                "and (k.DisconDate is null or k.DisconDate > ?3) order by e.Description, k.ContractID")
                     .arg(BPMasterTariff),
                 {c.Arg(QStringLiteral("@CustID")), c.Arg(QStringLiteral("@OutServiceID")), QVariant::fromValue(ServerNow())},
                 {TextColumn("TariffType"), TextColumn("Grouping"), DateColumn("LatestActivationDate"), TextColumn("DealSheetDescription")});
    });

    // @OutServiceID null: every item of the grouping; else the items on a
    // contract of that service, by an allocation of their own or of their line.
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryForBillingPresentation"), {Int("@EntityID"), Int("@OutServiceID").Opt()},
                      [](ProcContext& c) {
                          // An exists is used instead of a join so that an item with several
                          // matching leases is listed once. An item without a line cannot match
                          // through the line, because a null LineID equals nothing. The leases and
                          // contracts are not tested for disconnection, so an item also appears
                          // under a service it was allocated to earlier. The brackets around the
                          // "or" keep the grouping filter in force.
                          SelectBPInventory(c,
                                            QStringLiteral("i.EntityID = ?1 and (?2 is null or exists (select 1 from dbo.ContractLease l "
                                                           "join dbo.Contract k on k.ContractID = l.ContractID where (l.InventoryID = i.InventoryID "
                                                           "or l.LineID = i.LineID) and k.OutServiceID = ?2))"),
                                            {c.Arg(QStringLiteral("@EntityID")), c.Arg(QStringLiteral("@OutServiceID"))});
                      });
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryForCustomer"), {Int("@custId")}, [](ProcContext& c) {
        // Goes by the customer recorded on the item itself, so items in no grouping are listed
        // too.
        SelectBPInventory(c, QStringLiteral("i.CurrentCustID = ?1"), {c.Arg(QStringLiteral("@custId"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryTransForInventory"), {Int("@InventoryID")}, [](ProcContext& c) {
        // Gives one row per entry of the item, oldest transaction first, with the transaction
        // number deciding between equal times. InTransit is the value stored with the entry and
        // not the present one of the item. The people, accounts and descriptions are left joined
        // so that a step of the history is not lost when one of them is absent.
        c.Select(QStringLiteral("select t.InvTranID, t.TransactionNo, p.FirstName, p.LastName, s.AcctName as SrcAcctName, "
                                "d.AcctName as DestAcctName, e.InTransit, coalesce(ed.Description, '') as Description, t.Timestamped "
                                "from dbo.InventoryTranEntry e join dbo.InventoryTran t on t.InvTranID = e.InvTranID "
                                "left join dbo.InventoryTranEntryDesc ed on ed.DescID = e.DescID "
                                "left join dbo.CustContact p on p.contactID = t.contactID "
                                "left join dbo.Customer s on s.CustID = t.SrcCustID left join dbo.Customer d on d.CustID = t.DestCustID "
                                "where e.InventoryID = ? order by t.Timestamped, t.InvTranID"),
                 {c.Arg(QStringLiteral("@InventoryID"))},
                 {TextColumn("FirstName"), TextColumn("LastName"), TextColumn("SrcAcctName"), TextColumn("DestAcctName"),
                  TextColumn("Description"), DateColumn("Timestamped")});
    });

    // ---- the search of the tree: one row per hit, the levels it sits in
    RegisterProcedure(QStringLiteral("dbo.spFindContractsForBillingPresentation"),
                      {Int("@custid"), Text("@refno", 50).Opt(), DateTime("@expirydate").Opt(), Bit("@disconnectedcontracts").Opt(false)},
                      [](ProcContext& c) {
                          // The reference is compared as a like pattern with the contract number
                          // turned into text: "12" finds only contract 12, while "12%" also finds
                          // 120 and 1234, so wildcards have to come from the caller. A criterion
                          // left null drops out. Here a null expiry date therefore means any date,
                          // unlike in spViewContractsForExpiryDate. A contract whose service has
                          // no usage-tracking record is still returned, with a null ServiceID.
                          c.Select(QStringLiteral("select %1 as ServiceID, k.EntityID as GroupingID, k.ContractID, null as InventoryID "
                                                  "from dbo.Contract k where k.CustID = ?1 "
                                                  "and (?2 is null or cast(k.ContractID as text) like ?2) and (?3 is null or julianday(k.ExpiryDate) = julianday(?3)) "
                                                  "and (?4 = 1 or k.DisconDate is null or k.DisconDate > ?5) order by k.ContractID")
                                       .arg(BPServiceOfContract),
                                   {c.Arg(QStringLiteral("@custid")), c.Arg(QStringLiteral("@refno")), c.Arg(QStringLiteral("@expirydate")),
                                    c.ArgBool(QStringLiteral("@disconnectedcontracts")) ? 1 : 0, QVariant::fromValue(ServerNow())},
                                   BPSearchTypes);
                      });
    RegisterProcedure(QStringLiteral("dbo.spFindLineAllocationsForBillingPresentation"),
                      {Int("@custid"), Text("@lineno", 50), Bit("@activeOnly").Opt(false)}, [](ProcContext& c) {
                          // There is one row per lease, so a contract that held the same line
                          // twice is returned twice. @activeOnly looks at the lease's
                          // disconnection and not at the contract's: a running lease on a
                          // disconnected contract is still a hit. InventoryID is null because the
                          // hit leads to the contract, and the column has to be there for
                          // BPSearchTypes.
                          c.Select(QStringLiteral("select %1 as ServiceID, k.EntityID as GroupingID, k.ContractID, null as InventoryID "
                                                  "from dbo.ContractLease l join dbo.Contract k on k.ContractID = l.ContractID "
                                                  "join dbo.Line n on n.LineID = l.LineID where k.CustID = ?1 and n.LineNo like ?2 "
                                                  "and (?3 = 0 or l.DisconDate is null or l.DisconDate > ?4) order by n.LineNo, l.Id")
                                       .arg(BPServiceOfContract),
                                   {c.Arg(QStringLiteral("@custid")), c.ArgStr(QStringLiteral("@lineno")),
                                    c.ArgBool(QStringLiteral("@activeOnly")) ? 1 : 0, QVariant::fromValue(ServerNow())},
                                   BPSearchTypes);
                      });
    // An item on a contract (its own allocation or its line's, the latest)
    // sits under that contract's service; one on none only in its grouping.
    RegisterProcedure(QStringLiteral("dbo.spFindInventoryForBillingPresentation"),
                      {Int("@custid"), Text("@serialno", 50).Opt(), Text("@imei", 20).Opt()}, [](ProcContext& c) {
                          // Joining on the single highest lease Id keeps an item to one row. With
                          // lease 5 for the item itself and lease 9 for its line, lease 9 decides
                          // the contract and so the service. Ended leases count as well. When
                          // there is no lease, k is all null, so ContractID and ServiceID come
                          // back null and only the grouping places the item. With both patterns
                          // null every item of the customer is returned.
                          c.Select(QStringLiteral("select %1 as ServiceID, i.EntityID as GroupingID, k.ContractID, i.InventoryID "
                                                  "from dbo.Inventory i left join dbo.ContractLease l on l.Id = (select max(x.Id) "
                                                  " from dbo.ContractLease x where x.InventoryID = i.InventoryID or x.LineID = i.LineID) "
                                                  "left join dbo.Contract k on k.ContractID = l.ContractID "
                                                  "where i.CurrentCustID = ?1 and (?2 is null or i.SerialNo like ?2) "
                                                  "and (?3 is null or i.IMEI like ?3) order by i.SerialNo, i.InventoryID")
                                       .arg(BPServiceOfContract),
                                   {c.Arg(QStringLiteral("@custid")), c.Arg(QStringLiteral("@serialno")), c.Arg(QStringLiteral("@imei"))},
                                   BPSearchTypes);
                      });

    // ---- emptiness, the delete of a service, bulk line allocation
    RegisterProcedure(QStringLiteral("dbo.spCheckIsEmptyGrouping"), {Int("@EntityID"), Bit("@IsEmpty").Output().Opt()}, [](ProcContext& c) {
        // The two counts are added, so 0 contracts and 3 items make 3 and the grouping is not
        // empty. Disconnected contracts and written-off items are counted too, although the lists
        // may leave them out; a grouping that looks empty in the tree can therefore still be
        // reported as holding something.
        BPIsEmpty(c,
                  QStringLiteral("select (select count(*) from dbo.Contract where EntityID = ?1) + "
                                 "(select count(*) from dbo.Inventory where EntityID = ?1)"),
                  QStringLiteral("@EntityID"));
    });
    // A service is empty while the customer has no contract of it.
    RegisterProcedure(QStringLiteral("dbo.spCheckIsEmptyService"), {Int("@CustomerTracking_UsageID"), Bit("@IsEmpty").Output().Opt()},
                      [](ProcContext& c) { BPIsEmpty(c, BPServiceContracts, QStringLiteral("@CustomerTracking_UsageID")); });
    // Only a user who may edit services deletes one (the right the window checks).
    RegisterProcedure(QStringLiteral("dbo.spDeleteCustomerTrackingUsage"), {Int("@CustomerTracking_UsageID")}, [](ProcContext& c) {
        // Asked before anything is read or deleted, so the refusal does not depend on the state of
        // the service.
        RequireSessionViewPermission(c, BPEditServicePermission, QStringLiteral("You do not have permission to delete a service."));
        const QVariant id = c.Arg(QStringLiteral("@CustomerTracking_UsageID"));
        // The deletes below have no else branch: they rely on RaiseError leaving the handler. A
        // disconnected contract blocks the delete just like a live one.
        if (c.Scalar(BPServiceContracts, {id}).toInt() > 0)
            c.RaiseError(QStringLiteral("The service still holds contracts and cannot be deleted."));
        // The queue rows point to the usage-tracking record, so they go first; in the opposite
        // order they would for a moment refer to a record that no longer exists, which an enforced
        // foreign key would refuse.
        c.Exec(QStringLiteral("delete from dbo.MtnHuntGroupQueue where CustTrackingUsageID = ?"), {id});
        c.Exec(QStringLiteral("delete from dbo.CustomerTracking_Usage where ID = ?"), {id});
    });
    // Lines may be allocated in bulk to a customer with a live contract of a
    // service that allocates lines.
    RegisterProcedure(QStringLiteral("dbo.spCustMayBeAllocateLines"), {Int("@custID"), Bit("@MayAllocate").Output().Opt()}, [](ProcContext& c) {
        // One matching contract is enough: a count of 2 gives true, a count of 0 false. The
        // placeholders are unnumbered here, so the customer and the time must be bound in the
        // order in which the text uses them.
        c.SetOutput(QStringLiteral("@MayAllocate"),
                    c.Scalar(QStringLiteral("select count(*) from dbo.Contract k join dbo.Service s on s.ServiceID = k.OutServiceID "
                                            "where k.CustID = ? and s.AllocateType = 1 and (k.DisconDate is null or k.DisconDate > ?)"),
                             {c.Arg(QStringLiteral("@custID")), QVariant::fromValue(ServerNow())})
                            .toInt()
                        > 0);
    });

    // Without a service: every grouping of the customer. With one: the
    // groupings holding a contract of it, of live contracts unless
    // disconnected groupings are asked for too.
    RegisterProcedure(QStringLiteral("dbo.spViewGroupingsForBillingPresentation"),
                      {Int("@CustID"), Int("@ServiceID").Opt(), Bit("@ShowDisconnectedGroupings").Opt(false)},
                      [](ProcContext& c) {
                          const QVariant now = QVariant::fromValue(ServerNow());
                          // This branch also returns groupings that hold no contract at all, and
                          // it does not look at @ShowDisconnectedGroupings. The return is needed
                          // because the second select would compare the service with null and find
                          // nothing.
                          if (c.IsNull(QStringLiteral("@ServiceID"))) {
                              c.Select(QStringLiteral("select e.ID, e.Description from dbo.CustomerEntity e where e.CustID = ? "
                                                      "order by e.Description, e.ID"),
                                       {c.Arg(QStringLiteral("@CustID"))});
                              return;
                          }
                          // The exists lists a grouping once however many contracts match. Setting
                          // the flag only lifts the date test: a grouping without any contract of
                          // the service stays out. @ServiceID is compared with the contract's
                          // OutServiceID, so it is the ID of the service and not that of the
                          // usage-tracking record which the finds return as ServiceID.
                          c.Select(QStringLiteral("select e.ID, e.Description from dbo.CustomerEntity e where e.CustID = ?1 and exists ("
                                                  "select 1 from dbo.Contract k where k.EntityID = e.ID and k.CustID = e.CustID "
                                                  "and k.OutServiceID = ?2 and (?3 = 1 or k.DisconDate is null or k.DisconDate > ?4)) "
                                                  "order by e.Description, e.ID"),
                                   {c.Arg(QStringLiteral("@CustID")), c.Arg(QStringLiteral("@ServiceID")),
                                    c.ArgBool(QStringLiteral("@ShowDisconnectedGroupings")) ? 1 : 0, now});
                      });

    // @OutServiceID -1 (or null): contracts of any service. Active and signed
    // only: signed, and not disconnected yet.
    RegisterProcedure(QStringLiteral("dbo.spViewContractsForBillingPresentation"),
                      {Int("@groupingID"), Bit("@activeAndSignedOnly").Opt(false), Int("@OutServiceID").Opt(-1)},
                      [](ProcContext& c) {
                          // Read once and bound once as ?4, so the flags and the filter of a row
                          // cannot disagree about a contract that is disconnected at just this
                          // moment.
                          const QVariant now = QVariant::fromValue(ServerNow());
                          // The text tests for -1 to mean any service, so a missing service has to
                          // be turned into -1. A null would make both sides of that "or" null and
                          // leave the list empty.
                          const QVariant service = HasId(c, QStringLiteral("@OutServiceID")) ? c.Arg(QStringLiteral("@OutServiceID")) : QVariant(-1);
                          const QString live = QStringLiteral("(k.DisconDate is null or k.DisconDate > ?4)");
                          // For a contract without a disconnection date the three permissions are
                          // 1 and IsFutureDisconnected is 0, as a comparison with null falls to
                          // the else. With a date of tomorrow all four are 1, with one of
                          // yesterday all four are 0. Contracts of the last kind are listed unless
                          // @activeAndSignedOnly is set. The tariff text follows the same rule as
                          // BPMasterTariff but is written out here, so a change to that rule has
                          // to be made in both places.
                          c.Select(QStringLiteral(
                                       "select k.ContractID as contractID, k.OutServiceID, "
                                       "coalesce((select t.description from dbo.ContractOutTariffType cot "
                                       "join dbo.TariffType t on t.tariffTypeID = cot.tariffTypeID where cot.contractID = k.ContractID "
                                       "order by cot.activeDate desc, cot.ID desc limit 1), '') as masterTariffDesc, "
                                       "k.ActiveDate as activeDate, k.DisconDate as disconDate, k.lastModifiedDate as lastModified, "
                                       "p.FirstName as firstName, p.LastName as lastName, "
                                       "case when %1 then 1 else 0 end as Clonable, "
                                       "case when k.DisconDate > ?4 then 1 else 0 end as IsFutureDisconnected, "
                                       "case when %1 then 1 else 0 end as AllowChangeService, "
                                       "case when %1 then 1 else 0 end as AllowMoveContract, k.FutureCancellationDate "
                                       "from dbo.Contract k left join dbo.CustContact p on p.contactID = k.lastModifiedByContactID "
                                       "where k.EntityID = ?1 and (?3 = -1 or k.OutServiceID = ?3) "
                                       "and (?2 = 0 or (k.SignedDate is not null and %1)) order by k.ContractID")
                                       .arg(live),
                                   {c.Arg(QStringLiteral("@groupingID")), c.ArgBool(QStringLiteral("@activeAndSignedOnly")) ? 1 : 0, service, now},
                                   {TextColumn("masterTariffDesc"), TextColumn("firstName"), TextColumn("lastName"), BitColumn("Clonable"),
                                    BitColumn("IsFutureDisconnected"), BitColumn("AllowChangeService"), BitColumn("AllowMoveContract")});
                      });
}
