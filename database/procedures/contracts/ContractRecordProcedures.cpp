// The contract row and what is written with it: charges, the active-lease
// limit history, tariff periods with their call-rate routes, value-added
// service periods, the CDR-extension flag, moves and the billing status.
// A tariff period written without an ID answers the new ID, so that routes
// sent in the same save reach the period just stored.
#include "ContractsDatabase.h"
#include "ContractRights.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/billing/RocLoeDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Only spGetContract uses this list. The insert and the update also write blockChurn and
// dealSheetId, which are not returned here, so a caller cannot take their stored values from that
// procedure.
const QString ContractColumns = QStringLiteral(
    "ContractID, ActiveDate, AdditionalDisconReason, BPSalesRep, ComparativeTariffTypeID, ComparativeGroupTariffTypeID, "
    "CustID, DisconDate, DisconSalesDate, EntityID, ExpiryDate, FutureCancellationDate, LateDisconTypeID, NewLineTypeID, "
    "DisconTypeID, OutServiceID, OwnerContactID, RetentionContactId, SalesDate, SignedDate, termId, TrialDate");

// Builds the parameter list for both the insert and the update, so a value added to ContractValues
// needs its parameter here only once. @contractid is an output because the insert answers the new
// ID in it, and optional because a new contract has none yet; the update reads it as its key and
// checks it with RequireContract.
std::vector<ProcParam> ContractParams(bool Insert)
{
    std::vector<ProcParam> params = {
        Int("@contractid").Output().Opt(), Int("@custid").Opt(), Int("@outServiceid").Opt(),
        Text("@additionaldisconreason", 200).Opt(), DateTime("@trialDate").Opt(), DateTime("@signedDate").Opt(),
        DateTime("@disconDate").Opt(), Int("@entityID").Opt(), Int("@comparativeTariffTypeID").Opt(),
        Int("@lastModifiedByContactID").Opt(), Int("@NewLineTypeID").Opt(), Int("@DisconTypeID").Opt(),
        DateTime("@DisconSalesDate").Opt(), Bit("@blockChurn").Opt(false), Int("@ownerContactID").Opt(), Int("@termId").Opt(),
        Text("@BPSalesRep", 50).Opt(), DateTime("@FutureCancellationDate").Opt(), Int("@RetentionContactID").Opt(),
        Int("@LateDisconTypeID").Opt(), DateTime("@activeDate").Opt(), Int("@dealSheetId").Opt()};
    // Only the insert declares @SalesDate. It has no pair in ContractValues either, so the insert
    // adds that column by hand and the update has no way to change it.
    if (Insert)
        params.push_back(DateTime("@SalesDate").Opt());
    return params;
}

// Column = parameter pairs the insert and the update share.
const std::vector<std::pair<const char*, const char*>> ContractValues = {
    {"CustID", "@custid"}, {"OutServiceID", "@outServiceid"}, {"AdditionalDisconReason", "@additionaldisconreason"},
    {"TrialDate", "@trialDate"}, {"SignedDate", "@signedDate"}, {"DisconDate", "@disconDate"}, {"EntityID", "@entityID"},
    {"ComparativeTariffTypeID", "@comparativeTariffTypeID"},
    {"NewLineTypeID", "@NewLineTypeID"}, {"DisconTypeID", "@DisconTypeID"}, {"DisconSalesDate", "@DisconSalesDate"},
    {"blockChurn", "@blockChurn"}, {"OwnerContactID", "@ownerContactID"}, {"termId", "@termId"},
    {"BPSalesRep", "@BPSalesRep"}, {"FutureCancellationDate", "@FutureCancellationDate"},
    {"RetentionContactId", "@RetentionContactID"}, {"LateDisconTypeID", "@LateDisconTypeID"}, {"dealSheetId", "@dealSheetId"}};

// How a value is written: a blank reason is none, and the deal sheet, which
// the contract form never sends, stays as it is when it comes as NULL.
QString ContractValueSql(const char* Column, bool Update = true)
{
    // nullif turns an exactly empty string into NULL and leaves other text as it is.
    if (qstrcmp(Column, "AdditionalDisconReason") == 0)
        return QStringLiteral("nullif(?, '')");
    // With 7 stored, a NULL leaves 7 and a 9 stores 9, so the update cannot clear the deal sheet.
    // An insert has no stored row for coalesce to fall back on, so there the plain placeholder is
    // used.
    if (Update && qstrcmp(Column, "dealSheetId") == 0)
        return QStringLiteral("coalesce(?, dealSheetId)");
    // Each form this function returns holds exactly one question mark. The insert and the update
    // append one value per pair and rely on that to keep placeholders and values in step.
    return QStringLiteral("?");
}

// Builds an SQL expression for "LastName, FirstName". The second argument of trim is a set of
// characters, so commas and spaces go from both ends: with no first name 'A, ' becomes 'A', and
// with neither name ', ' becomes an empty string rather than NULL. The alias goes into the SQL
// text as it stands, so it must be a fixed table alias of the query.
QString FullName(const char* Alias)
{
    return QStringLiteral("trim(coalesce(%1.LastName, '') || ', ' || coalesce(%1.FirstName, ''), ', ')").arg(QLatin1String(Alias));
}

// A discount not given is none, as the contract form sends it (a NULL reads as -1 elsewhere).
QVariant Discount(ProcContext& c, const char* Param)
{
    const QString name = QLatin1String(Param);
    // Only a NULL is replaced by the default Currency; a discount that was sent, zero included,
    // passes through unchanged.
    return c.IsNull(name) ? QVariant::fromValue(rtl::Currency()) : c.Arg(name);
}

// Stops a procedure whose contract ID is NULL or has no row. Without it an update would match
// nothing and end without an error, and a child row could be written for a contract that is not
// there. Callers go straight on after this call, so they depend on RaiseError not returning.
void RequireContract(ProcContext& c, const QString& Param)
{
    // The NULL test comes first, so the count runs only with a real ID. The message makes the same
    // distinction and says "Contract NULL" instead of turning a missing ID into a number.
    if (c.IsNull(Param) ||
        !c.Scalar(QStringLiteral("select count(*) from dbo.Contract where ContractID = ?"), {c.ArgInt(Param)}).toInt())
        c.RaiseError(QStringLiteral("Contract %1 does not exist.").arg(c.IsNull(Param) ? QStringLiteral("NULL") : QString::number(c.ArgInt(Param))));
}

} // namespace

// Registers each procedure under its dbo name with its parameter list and a handler. The handlers
// capture nothing: what they need comes from the ProcContext of the call, so no state passes from
// one call to the next except through the database. Parameters are looked up by name, so a renamed
// one must change both in the list and in the handler.
void RegisterContractRecordProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetContract"), {Int("@ContractID")}, [](ProcContext& c) {
        // The column list is fixed text and the ID is bound. An unknown ID gives an empty result,
        // not an error.
        c.Select(QStringLiteral("select %1 from dbo.Contract where ContractID = ?").arg(ContractColumns), {c.Arg(QStringLiteral("@ContractID"))});
    });

    // @lastModifiedByContactID is kept for the client; the session's user is the one who acted.
    RegisterProcedure(QStringLiteral("dbo.spInsertContract"), ContractParams(true), [](ProcContext& c) {
        // The right is checked before anything is read or written, and the other procedures here
        // that save contract data start the same way. The two moves have conditions of their own
        // instead.
        RequireContractSaveRight(c);
        // The missing customer is caught before the statement is built and answered with the
        // number and wording SQL Server uses for a NULL in a NOT NULL column, so a client that
        // looks for error 515 recognises it.
        if (c.IsNull(QStringLiteral("@custid")))
            c.RaiseError(QStringLiteral("Cannot insert the value NULL into column 'CustID', table 'dbo.Contract'; column does not allow nulls."), 515);
        // Three lists grow side by side: columns, placeholders and values. They start with the
        // three columns that are not in ContractValues, and their order here must match the first
        // three values below.
        QStringList columns{QStringLiteral("SalesDate"), QStringLiteral("lastModifiedDate"), QStringLiteral("lastModifiedByContactID")};
        QVariantList values{c.Arg(QStringLiteral("@SalesDate")), QVariant::fromValue(ServerNow()), SessionUserOrNull(c)};
        // One plain placeholder for each of the three starting columns. With the 19 pairs of
        // ContractValues the statement ends up with 22 columns, 22 placeholders and 22 values.
        QStringList placeholders(columns.size(), QStringLiteral("?"));
        // Each pass must add exactly one entry to all three lists; a skipped entry would shift the
        // later values into the wrong columns.
        for (const auto& [column, param] : ContractValues) {
            columns << QLatin1String(column);
            // False selects the insert form, in which dealSheetId is a plain placeholder and a
            // NULL is stored as NULL.
            placeholders << ContractValueSql(column, false);
            values << c.Arg(QLatin1String(param));
        }
        // Only column names and placeholders from this code go into the SQL text; what the caller
        // sent is bound. Both texts are filled in by one arg call, so the first cannot disturb the
        // marker of the second.
        c.Exec(QStringLiteral("insert into dbo.Contract (%1) values (%2)").arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
               values);
        // Read straight after the insert, so that it is the ID of this row. A value the caller
        // sent in @contractid is not used for the insert and is overwritten here.
        c.SetOutput(QStringLiteral("@contractid"), c.LastIdentity());
    });

    // The sales date of a stored contract stays as it is.
    RegisterProcedure(QStringLiteral("dbo.spUpdateContract"), ContractParams(false), [](ProcContext& c) {
        RequireContractSaveRight(c);
        // An update with an unknown ID would change no row and report nothing, so the contract is
        // looked up first.
        RequireContract(c, QStringLiteral("@contractid"));
        // These two assignments take the first two values below; the loop then adds an assignment
        // and its value together.
        QStringList sets{QStringLiteral("lastModifiedDate = ?"), QStringLiteral("lastModifiedByContactID = ?")};
        QVariantList values{QVariant::fromValue(ServerNow()), SessionUserOrNull(c)};
        // Every pair is written on each update, whether or not the caller meant to change it. A
        // parameter that arrives as NULL clears its column, dealSheetId excepted, so a caller must
        // send the whole contract and not just the changed fields.
        for (const auto& [column, param] : ContractValues) {
            sets << QStringLiteral("%1 = %2").arg(QLatin1String(column), ContractValueSql(column));
            values << c.Arg(QLatin1String(param));
        }
        // The ID comes last because its placeholder stands in the where clause, after all the
        // assignments: 2 fixed ones, 19 pairs and the key make 22 values.
        values << c.Arg(QStringLiteral("@contractid"));
        c.Exec(QStringLiteral("update dbo.Contract set %1 where ContractID = ?").arg(sets.join(QStringLiteral(", "))), values);
    });

    // A stored contract: its charges, then the service's other charges
    // unticked. A new one (no contract): the service's charges, ticked as the
    // service's defaults say.
    RegisterProcedure(QStringLiteral("dbo.spViewContractCharges"), {Int("@ContractID").Opt(), Int("@OutServiceID").Opt()},
                      [](ProcContext& c) {
                          // Without a contract the ID becomes -1. That makes the test ?1 > 0 in
                          // the query false, so Selected falls through to the service's
                          // DefaultChecked, and the joins on ContractID get a value to compare
                          // with instead of NULL.
                          const QVariant contract = HasId(c, QStringLiteral("@ContractID")) ? c.Arg(QStringLiteral("@ContractID")) : QVariant(-1);
                          // The union gives each stock item once. If the service offers 3 and 5
                          // and the contract holds 5 and 8, the rows are 3, 5 and 8: 5 and 8 are
                          // ticked, 3 is not, and 8 shows although the service does not offer it.
                          // Charge is the contract's own, else the service's default, else 0; a
                          // stored 0 stays 0. With a NULL service only the contract's charges
                          // remain. The numbered placeholders let two values serve all their uses.
                          c.Select(QStringLiteral(
                                       "select s.stockID as StockID, s.description as Description, "
                                       "case when cc.StockID is not null then 1 when ?1 > 0 then 0 else coalesce(sc.DefaultChecked, 0) end as Selected, "
                                       "coalesce(cc.Qty, 1) as Qty, coalesce(cc.Charge, d.DefaultCharge, 0) as Charge, "
                                       "coalesce(d.DefaultCharge, 0) as DefaultCharge, coalesce(d.AllowEdit, 1) as AllowEdit, "
                                       "s.OnceOffCharge as OnceOff, cc.OnceOffCompleted, coalesce(cc.ForDealer, 0) as ForDealer, cc.upsell, "
                                       "%1 as lastModifiedBy, cc.lastModifiedDT, cc.ChargeComments "
                                       // From the service's and the contract's keys, not through the whole catalogue.
                                       "from (select StockID from dbo.ServiceCharge where ServiceID = ?2 "
                                       "union select StockID from dbo.ContractCharge where ContractID = ?1) k "
                                       "join dbo.Stock s on s.stockID = k.StockID "
                                       "left join dbo.ServiceCharge sc on sc.StockID = s.stockID and sc.ServiceID = ?2 "
                                       "left join dbo.ContractCharge cc on cc.StockID = s.stockID and cc.ContractID = ?1 "
                                       "left join dbo.ServiceDefaultCharge d on d.StockID = s.stockID and d.ServiceID = ?2 "
                                       "left join dbo.CustContact p on p.contactID = cc.lastModifiedByContactID "
                                       "order by s.description")
                                       .arg(FullName("p")),
                                   {contract, c.Arg(QStringLiteral("@OutServiceID"))},
                                   {BitColumn("Selected"), IntColumn("Qty"), BitColumn("AllowEdit"), BitColumn("ForDealer"),
                                    TextColumn("lastModifiedBy")});
                      });

    // A ticked charge is stored; an unticked one is removed.
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractCharges"),
                      {Int("@ContractID"), Int("@StockID"), Money("@Charge").Opt(), Int("@Qty").Opt(1), Money("@upsell").Opt(),
                       Bit("@DoUpdateUpsell").Opt(false), Bit("@ForDealer").Opt(false), Bit("@Selected").Opt(false),
                       Bit("@ClearOnceOffCompleted").Opt(false)},
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          RequireContract(c, QStringLiteral("@ContractID"));
                          const QVariant contract = c.Arg(QStringLiteral("@ContractID")), stock = c.Arg(QStringLiteral("@StockID"));
                          // Unticking deletes the whole row, and with it the quantity, upsell,
                          // comments and once-off completion. Ticking the charge again starts a
                          // new row. Deleting a charge that was not stored does nothing.
                          if (!c.ArgBool(QStringLiteral("@Selected"))) {
                              c.Exec(QStringLiteral("delete from dbo.ContractCharge where ContractID = ? and StockID = ?"), {contract, stock});
                              return;
                          }
                          // A session without a contact gives no positive ID; the row then gets
                          // NULL as its modifier, not a zero that matches no contact.
                          const int contact = c.GetSession().ContextContactId();
                          // The row is created if it is missing, and the update below fills it in
                          // both cases. An existing row is kept rather than replaced, because
                          // upsell, OnceOffCompleted and ChargeComments must survive an ordinary
                          // save. The ignore only works with a unique key over ContractID and
                          // StockID.
                          c.Exec(QStringLiteral("insert or ignore into dbo.ContractCharge (ContractID, StockID) values (?, ?)"), {contract, stock});
                          // A NULL charge is stored as NULL, and spViewContractCharges then shows
                          // the service's default: with a default of 30 it shows 30, and it
                          // follows that default when it changes. A NULL quantity reads back as 1.
                          c.Exec(QStringLiteral("update dbo.ContractCharge set Qty = ?, Charge = ?, ForDealer = ?, lastModifiedByContactID = ?, "
                                                "lastModifiedDT = ? where ContractID = ? and StockID = ?"),
                                 {c.Arg(QStringLiteral("@Qty")), c.Arg(QStringLiteral("@Charge")), c.Arg(QStringLiteral("@ForDealer")),
                                  contact > 0 ? QVariant(contact) : QVariant(), QVariant::fromValue(ServerNow()), contract, stock});
                          // Upsell is written only on request, so a caller that does not handle it
                          // leaves the stored value alone. With the flag set, a NULL @upsell
                          // clears it.
                          if (c.ArgBool(QStringLiteral("@DoUpdateUpsell")))
                              c.Exec(QStringLiteral("update dbo.ContractCharge set upsell = ? where ContractID = ? and StockID = ?"),
                                     {c.Arg(QStringLiteral("@upsell")), contract, stock});
                          // An ordinary save keeps the mark that a once-off charge is completed;
                          // only this flag takes it away.
                          if (c.ArgBool(QStringLiteral("@ClearOnceOffCompleted")))
                              c.Exec(QStringLiteral("update dbo.ContractCharge set OnceOffCompleted = null where ContractID = ? and StockID = ?"),
                                     {contract, stock});
                      });

    // Newest first; each entry ends one second before the next newer one starts.
    RegisterProcedure(QStringLiteral("dbo.spViewContractActiveLeaseCounts"), {Int("@contractId")}, [](ProcContext& c) {
        // The end is worked out on reading, not stored. If the next entry starts on 1 May at
        // 00:00:00, this one ends on 30 April at 23:59:59. The newest has no later entry, so min
        // gives NULL and its end stays open. The comparison is strict, so two entries with the
        // same start share the same end, and the higher ID comes first.
        c.Select(QStringLiteral("select a.id, a.ActiveDate, "
                                "(select strftime('%Y-%m-%dT%H:%M:%f', min(n.ActiveDate), '-1 second') from dbo.ContractActiveLeaseCount n "
                                " where n.ContractID = a.ContractID and n.ActiveDate > a.ActiveDate) as DisconDate, "
                                "a.ActiveLeaseCount, p.FirstName as EnteredByFirstName, p.LastName as EnteredByLastName, a.Timestamped "
                                "from dbo.ContractActiveLeaseCount a left join dbo.CustContact p on p.contactID = a.EnteredByContactID "
                                "where a.ContractID = ? order by a.ActiveDate desc, a.id desc"),
                 {c.Arg(QStringLiteral("@contractId"))}, {DateColumn("DisconDate"), TextColumn("EnteredByFirstName"), TextColumn("EnteredByLastName")});
    });
    RegisterProcedure(QStringLiteral("dbo.spInsertContractActiveLeaseCount"),
                      {Int("@contractId"), DateTime("@activeDate"), Int("@activeLeaseCount").Opt()}, [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          RequireContract(c, QStringLiteral("@contractId"));
                          const int contact = c.GetSession().ContextContactId();
                          // Only the start is written. Adding an entry moves the end of the one
                          // before it by itself, because the view derives that end from the next
                          // start.
                          c.Exec(QStringLiteral("insert into dbo.ContractActiveLeaseCount (ContractID, ActiveDate, ActiveLeaseCount, "
                                                "EnteredByContactID, Timestamped) values (?, ?, ?, ?, ?)"),
                                 {c.Arg(QStringLiteral("@contractId")), c.Arg(QStringLiteral("@activeDate")), c.Arg(QStringLiteral("@activeLeaseCount")),
                                  contact > 0 ? QVariant(contact) : QVariant(), QVariant::fromValue(ServerNow())});
                      });
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractActiveLeaseCount"),
                      {Int("@id"), Int("@contractId"), DateTime("@activeDate"), Int("@activeLeaseCount").Opt()}, [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          // Both keys must match, so an ID that belongs to another contract
                          // changes nothing and raises no error. EnteredByContactID and
                          // Timestamped are left alone and keep telling who first entered the
                          // limit and when. A new start date also shifts the end the view derives
                          // for the entry before it.
                          c.Exec(QStringLiteral("update dbo.ContractActiveLeaseCount set ActiveDate = ?, ActiveLeaseCount = ? where id = ? and ContractID = ?"),
                                 {c.Arg(QStringLiteral("@activeDate")), c.Arg(QStringLiteral("@activeLeaseCount")), c.Arg(QStringLiteral("@id")),
                                  c.Arg(QStringLiteral("@contractId"))});
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewContractTariffTypes"), {Int("@ContractID")}, [](ProcContext& c) {
        // CallRateApplicable says whether the tariff type has any route at all, and so whether
        // spViewCottCdrComm can return rows for the period. The left joins keep a period in the
        // list when its tariff type or its modifier is not found.
        c.Select(QStringLiteral("select t.ID, t.tariffTypeID as TariffTypeID, tt.description as TariffTypeDescr, t.activeDate as ActiveDate, "
                                "t.disconDate as DisconDate, p.LastName, p.FirstName, t.lastModifiedDate as LastModifiedByDate, "
                                "t.discountApplyToItemised as DiscountApplyToItemised, t.packageDiscount as PackageDiscount, "
                                "t.usageDiscount as UsageDiscount, t.channelManagementFeeDiscount, tt.MaximumDiscount as maximumDiscount, "
                                "exists (select 1 from dbo.CommsRouting r where r.tariffTypeID = t.tariffTypeID) as CallRateApplicable "
                                "from dbo.ContractOutTariffType t left join dbo.TariffType tt on tt.tariffTypeID = t.tariffTypeID "
                                "left join dbo.CustContact p on p.contactID = t.lastModifiedByContactID "
                                "where t.contractID = ? order by t.activeDate desc"),
                 {c.Arg(QStringLiteral("@ContractID"))}, {TextColumn("LastName"), TextColumn("FirstName"), BitColumn("CallRateApplicable")});
    });

    // -1 (or none) inserts and answers the new ID in @ContractTariffTypeID.
    // Here and for the VAS periods @LastModifiedBy is kept for the client; the
    // session's user is stored as the one who modified.
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractTariffType"),
                      {Int("@ContractID"), Int("@ContractTariffTypeID").Output().Opt(), Int("@TariffTypeID"), DateTime("@ActiveDate"),
                       DateTime("@DisconDate").Opt(), Int("@LastModifiedBy").Opt(), Bit("@DiscountApplyToItemised").Opt(false),
                       Money("@PackageDiscount").Opt(), Money("@UsageDiscount").Opt(), Money("@MgtFeeDiscount").Opt(),
                       Bit("@AllowChangeZavTariffType").Opt()},
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          RequireContract(c, QStringLiteral("@ContractID"));
                          // One list serves both statements below. The first nine values are the
                          // same columns in the same order; the tenth, the contract ID, is the
                          // last column of the insert and the first condition of the update.
                          // Reordering one statement means reordering the other and this list.
                          QVariantList values{c.Arg(QStringLiteral("@TariffTypeID")), c.Arg(QStringLiteral("@ActiveDate")),
                                              c.Arg(QStringLiteral("@DisconDate")), SessionUserOrNull(c),
                                              QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@DiscountApplyToItemised")),
                                              Discount(c, "@PackageDiscount"), Discount(c, "@UsageDiscount"),
                                              Discount(c, "@MgtFeeDiscount"), c.Arg(QStringLiteral("@ContractID"))};
                          // Zero counts as new too, alongside the values HasId does not accept as
                          // an ID, so a form that sends 0 for an unsaved period gets an insert.
                          if (!HasId(c, QStringLiteral("@ContractTariffTypeID")) || c.ArgInt(QStringLiteral("@ContractTariffTypeID")) == 0) {
                              c.Exec(QStringLiteral("insert into dbo.ContractOutTariffType (tariffTypeID, activeDate, disconDate, lastModifiedByContactID, "
                                                    "lastModifiedDate, discountApplyToItemised, packageDiscount, usageDiscount, "
                                                    "channelManagementFeeDiscount, contractID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                     values);
                              // The caller needs this ID for spUpdateCottCdrComm, which refuses
                              // routes for a period that does not exist. The period must therefore
                              // be saved before its routes.
                              c.SetOutput(QStringLiteral("@ContractTariffTypeID"), c.LastIdentity());
                              // The insert ends here; going on would append a key and run the
                              // update as well.
                              return;
                          }
                          // The eleventh value, for the ID condition that only the update has.
                          values << c.Arg(QStringLiteral("@ContractTariffTypeID"));
                          // The contract ID in the condition keeps a period from being changed
                          // through another contract: if the two do not belong together, no row
                          // matches and no error is raised. It also means that a period cannot be
                          // moved to another contract this way.
                          c.Exec(QStringLiteral("update dbo.ContractOutTariffType set tariffTypeID = ?, activeDate = ?, disconDate = ?, "
                                                "lastModifiedByContactID = ?, lastModifiedDate = ?, discountApplyToItemised = ?, packageDiscount = ?, "
                                                "usageDiscount = ?, channelManagementFeeDiscount = ? where contractID = ? and ID = ?"),
                                 values);
                      });

    // Every route of the period's tariff type, the ones in use ticked.
    RegisterProcedure(QStringLiteral("dbo.spViewCottCdrComm"), {Int("@cottId"), Bit("@showUnusedRoutes").Opt(true)}, [](ProcContext& c) {
        // A route counts as used when the period has a row for it in CottCdrComm. If the route's
        // own rate is 1.50 and the period stores 1.20, the answer is 1.20 and ticked; a stored row
        // with a NULL rate is still ticked but shows 1.50. Upsell has no such fallback and stays
        // NULL.
        QString sql = QStringLiteral("select r.commsRoutingId, coalesce(u.rate, r.rate) as rate, u.upsell, "
                                     "case when u.cottId is null then 0 else 1 end as Checked, r.Route "
                                     "from dbo.ContractOutTariffType t join dbo.CommsRouting r on r.tariffTypeID = t.tariffTypeID "
                                     "left join dbo.CottCdrComm u on u.cottId = t.ID and u.commsRoutingId = r.commsRoutingId where t.ID = ?");
        // The condition belongs in the where clause: there it drops the routes for which the left
        // join found no row, while in the join itself it would drop none.
        if (!c.ArgBool(QStringLiteral("@showUnusedRoutes")))
            sql += QStringLiteral(" and u.cottId is not null");
        c.Select(sql + QStringLiteral(" order by r.Route"), {c.Arg(QStringLiteral("@cottId"))}, {BitColumn("Checked")});
    });
    RegisterProcedure(QStringLiteral("dbo.spUpdateCottCdrComm"),
                      {Int("@cottId"), Int("@commsRoutingId"), Money("@rate").Opt(), Money("@Upsell").Opt(), Bit("@Delete").Opt(false)},
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          const QVariant cott = c.Arg(QStringLiteral("@cottId")), route = c.Arg(QStringLiteral("@commsRoutingId"));
                          // A route hangs on a stored period, so the period is checked before the
                          // old row is touched. For a new period this is the ID that
                          // spUpdateContractTariffType answered.
                          if (!c.Scalar(QStringLiteral("select count(*) from dbo.ContractOutTariffType where ID = ?"), {cott}).toInt())
                              c.RaiseError(QStringLiteral("Contract tariff type %1 does not exist.").arg(cott.toString()));
                          // The old row is removed in either case and written anew unless @Delete
                          // is set, which leaves at most one row per period and route. Replacing
                          // is enough here, because the insert sets both values again; a rate or
                          // upsell that is not sent is therefore not carried over.
                          c.Exec(QStringLiteral("delete from dbo.CottCdrComm where cottId = ? and commsRoutingId = ?"), {cott, route});
                          if (!c.ArgBool(QStringLiteral("@Delete")))
                              c.Exec(QStringLiteral("insert into dbo.CottCdrComm (cottId, commsRoutingId, rate, upsell) values (?, ?, ?, ?)"),
                                     {cott, route, c.Arg(QStringLiteral("@rate")), c.Arg(QStringLiteral("@Upsell"))});
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewContractTariffTypesVAS"), {Int("@ContractID")}, [](ProcContext& c) {
        // Oldest first, whereas the ordinary tariff periods come newest first.
        c.Select(QStringLiteral("select v.ID, v.TariffTypeID, tt.description as TariffTypeDescr, v.ActiveDate, v.DisconDate, "
                                "tt.VASTariffTypeGroupID, p.LastName, p.FirstName, v.LastModifiedDate "
                                "from dbo.ContractOutTariffTypeVAS v left join dbo.TariffType tt on tt.tariffTypeID = v.TariffTypeID "
                                "left join dbo.CustContact p on p.contactID = v.LastModifiedByContactID "
                                "where v.ContractID = ? order by v.ActiveDate"),
                 {c.Arg(QStringLiteral("@ContractID"))}, {TextColumn("LastName"), TextColumn("FirstName")});
    });
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractTariffTypeVAS"),
                      {Int("@ContractID"), Int("@ContractTariffTypeID").Opt(), Int("@TariffTypeID"), DateTime("@ActiveDate"),
                       DateTime("@DisconDate").Opt(), Int("@LastModifiedBy").Opt()},
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          RequireContract(c, QStringLiteral("@ContractID"));
                          // Laid out like the list for the tariff periods: five column values,
                          // then the contract ID, which is the last column of the insert and the
                          // first condition of the update.
                          QVariantList values{c.Arg(QStringLiteral("@TariffTypeID")), c.Arg(QStringLiteral("@ActiveDate")),
                                              c.Arg(QStringLiteral("@DisconDate")), SessionUserOrNull(c),
                                              QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@ContractID"))};
                          // As with the tariff periods, a missing ID or a zero means a new period.
                          if (!HasId(c, QStringLiteral("@ContractTariffTypeID")) || c.ArgInt(QStringLiteral("@ContractTariffTypeID")) == 0) {
                              c.Exec(QStringLiteral("insert into dbo.ContractOutTariffTypeVAS (TariffTypeID, ActiveDate, DisconDate, "
                                                    "LastModifiedByContactID, LastModifiedDate, ContractID) values (?, ?, ?, ?, ?, ?)"),
                                     values);
                              // No new ID is answered, since @ContractTariffTypeID is not an
                              // output here. A caller that needs it has to read the periods again.
                              return;
                          }
                          values << c.Arg(QStringLiteral("@ContractTariffTypeID"));
                          // A period ID that belongs to another contract matches no row and is
                          // passed over without an error.
                          c.Exec(QStringLiteral("update dbo.ContractOutTariffTypeVAS set TariffTypeID = ?, ActiveDate = ?, DisconDate = ?, "
                                                "LastModifiedByContactID = ?, LastModifiedDate = ? where ContractID = ? and ID = ?"),
                                 values);
                      });

    // The contract ID comes back null when the contract has no extension data.
    RegisterProcedure(QStringLiteral("dbo.spGetCdrExtensionData"), {Int("@contractId").Output()}, [](ProcContext& c) {
        // The row itself is the flag: a contract has extension data when ContractCdrExtension
        // holds a row for it. The NULL test comes first, so the query runs only with an ID.
        const bool has = !c.IsNull(QStringLiteral("@contractId")) &&
                         c.Scalar(QStringLiteral("select count(*) from dbo.ContractCdrExtension where ContractID = ?"),
                                  {c.ArgInt(QStringLiteral("@contractId"))}).toInt() > 0;
        // @contractId serves as question and answer. When the row exists nothing is set, and the
        // ID the caller sent stands as the answer.
        if (!has)
            c.SetOutput(QStringLiteral("@contractId"), QVariant());
    });
    RegisterProcedure(QStringLiteral("dbo.spAddCdrExtensionData"), {Int("@contractId"), Bit("@add").Opt(false)}, [](ProcContext& c) {
        RequireContractSaveRight(c);
        const QVariant contract = c.Arg(QStringLiteral("@contractId"));
        // Either setting may be sent twice: the ignore skips a contract that already has its row,
        // given a unique key on ContractID, and the delete finds nothing the second time.
        if (c.ArgBool(QStringLiteral("@add")))
            c.Exec(QStringLiteral("insert or ignore into dbo.ContractCdrExtension (ContractID) values (?)"), {contract});
        else
            c.Exec(QStringLiteral("delete from dbo.ContractCdrExtension where ContractID = ?"), {contract});
    });

    // The customer's cap for the tariff type, else the tariff type's own, else 100.
    RegisterProcedure(QStringLiteral("dbo.spGetCustTariffTypeMaxDiscount"),
                      {Int("@custID"), Int("@tariffTypeID"), Money("@maxDiscount").Output().Opt()}, [](ProcContext& c) {
                          // With a customer cap of 15 and a tariff type maximum of 20 the answer
                          // is 15; without the customer's row it is 20; without either it is 100.
                          // A cap stored as NULL falls through in the same way, but a cap of 0
                          // counts and allows no discount.
                          c.SetOutput(QStringLiteral("@maxDiscount"),
                                      c.Scalar(QStringLiteral("select coalesce((select o.maximumDiscount from dbo.CustTariffTypeMaxDiscount o "
                                                              "where o.custID = ?1 and o.tariffTypeID = ?2), "
                                                              "(select t.MaximumDiscount from dbo.TariffType t where t.tariffTypeID = ?2), 100)"),
                                               {c.Arg(QStringLiteral("@custID")), c.Arg(QStringLiteral("@tariffTypeID"))}));
                      });

    // The moves keep @contactId for the client; the session's user is the one who moved.
    RegisterProcedure(QStringLiteral("dbo.spMoveContract"), {Int("@contractId"), Int("@newCustId"), Int("@contactId").Opt()},
                      [](ProcContext& c) {
                          // The billing presentation's Move Contract.
                          constexpr int MoveContractPermission = 427;
                          // A move needs this permission instead of the contract save right, and
                          // it is checked before the contract is looked up.
                          RequireSessionViewPermission(c, MoveContractPermission,
                                                       QStringLiteral("You do not have permission to move contracts."));
                          RequireContract(c, QStringLiteral("@contractId"));
                          // Only the customer and the modification marks change; the contract
                          // keeps its EntityID, which spMoveZavContract sets along with the
                          // customer.
                          c.Exec(QStringLiteral("update dbo.Contract set CustID = ?, lastModifiedByContactID = ?, lastModifiedDate = ? where ContractID = ?"),
                                 {c.Arg(QStringLiteral("@newCustId")), SessionUserOrNull(c), QVariant::fromValue(ServerNow()),
                                  c.Arg(QStringLiteral("@contractId"))});
                      });
    RegisterProcedure(QStringLiteral("dbo.spMoveZavContract"),
                      {Int("@contractId"), Int("@newCustId"), Int("@newEntityId"), DateTime("@MoveDT").Opt(), Int("@contactId").Opt()},
                      [](ProcContext& c) {
                          // The command has no right of its own: it serves only the
                          // contracts it is shown for, into a grouping of the new customer.
                          constexpr int ZavOutServiceID = 52;
                          // Checked first, so that an unknown contract gets its own message and
                          // not the one about the wrong service.
                          RequireContract(c, QStringLiteral("@contractId"));
                          // A contract without a service reads as 0 through toInt, which is not
                          // 52, so it is refused as well.
                          if (c.Scalar(QStringLiteral("select OutServiceID from dbo.Contract where ContractID = ?"),
                                       {c.Arg(QStringLiteral("@contractId"))})
                                  .toInt() != ZavOutServiceID)
                              c.RaiseError(QStringLiteral("Contract %1 is not on service %2: only such a contract moves with \"Move Zav Contract\".")
                                               .arg(c.ArgInt(QStringLiteral("@contractId")))
                                               .arg(ZavOutServiceID));
                          // The grouping must carry the new customer's ID. Looking for the
                          // grouping alone would let the contract end up under one customer with a
                          // grouping of another.
                          if (c.IsNull(QStringLiteral("@newEntityId")) || c.IsNull(QStringLiteral("@newCustId"))
                              || !c.Scalar(QStringLiteral("select count(*) from dbo.CustomerEntity where ID = ? and CustID = ?"),
                                           {c.Arg(QStringLiteral("@newEntityId")), c.Arg(QStringLiteral("@newCustId"))})
                                      .toInt())
                              c.RaiseError(QStringLiteral("The contract can only move into a grouping of the customer it moves to."));
                          // Customer and grouping change in one statement, so the contract is at
                          // no point stored with the new customer and the old grouping.
                          c.Exec(QStringLiteral("update dbo.Contract set CustID = ?, EntityID = ?, lastModifiedByContactID = ?, lastModifiedDate = ? "
                                                "where ContractID = ?"),
                                 {c.Arg(QStringLiteral("@newCustId")), c.Arg(QStringLiteral("@newEntityId")), SessionUserOrNull(c),
                                  QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@contractId"))});
                      });

    // The customer's billing run (the contract's customer when only the
    // contract is given); no row while no billing run is kept at all.
    RegisterProcedure(QStringLiteral("dbo.spGetContractDisconnectableStatus"),
                      {Int("@CompanyId").Opt(), Int("@CustId").Opt(), Int("@contractId").Opt(), DateTime("@AsOnDateTime").Opt()},
                      [](ProcContext& c) {
                          QVariant cust = IdOrNull(c, QStringLiteral("@CustId"));
                          // A customer that was given wins, even when a contract is sent too; the
                          // contract is looked up only to find a missing customer.
                          if (cust.isNull() && HasId(c, QStringLiteral("@contractId")))
                              cust = c.Scalar(QStringLiteral("select CustID from dbo.Contract where ContractID = ?"), {c.Arg(QStringLiteral("@contractId"))});
                          // Without a moment given, the state is taken as of the server's current
                          // time.
                          const QVariant asOn = c.IsNull(QStringLiteral("@AsOnDateTime")) ? QVariant::fromValue(ServerNow())
                                                                                             : c.Arg(QStringLiteral("@AsOnDateTime"));
                          const TBillingRunState run = CustomerBillingRunState(c, cust, asOn);
                          // The state is already worked out, so the query reads no table and only
                          // shapes the values into one row. The last placeholder is the where
                          // condition: Known gives 1 and the row, or 0 and an empty result with
                          // the same columns. The column types are listed by hand because bound
                          // values have no table column to take them from.
                          c.Select(QStringLiteral("select ? as billingStatusId, ? as billingStatus, ? as MinDisconDate, ? as AccShortDesc, "
                                                  "? as AccountCode, ? as billingStartedDT, ? as billingDoneDT, 1 as applicable where ?"),
                                   {run.StatusID, run.Status, run.MinDisconDate, run.AccShortDesc, run.AccountCode, run.StartedDT, run.DoneDT,
                                    run.Known ? 1 : 0},
                                   {IntColumn("billingStatusId"), TextColumn("billingStatus"), DateColumn("MinDisconDate"),
                                    TextColumn("AccShortDesc"), TextColumn("AccountCode"), DateColumn("billingStartedDT"),
                                    DateColumn("billingDoneDT"), BitColumn("applicable")});
                      });
}
