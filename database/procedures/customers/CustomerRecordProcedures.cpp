// Procedures of the customer record: the row, its child collections, the
// business-partner agreement, clone and mass updates (delete and merge are
// CustomerMergeProcedures.cpp).
#include "CustomerRecordDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Kept outside the unnamed namespace because the merge procedures in another file call it as well.
// It writes nothing, so callers can run it ahead of their first change and leave the data
// untouched when the customer is unknown.
void RequireCustomer(ProcContext& c, int custID)
{
    // With custID 999 and no such row, the caller's procedure ends with "Unknown customer 999."
    RequireRow(c, QStringLiteral("select 1 from dbo.Customer where CustID = ?"), {custID}, QStringLiteral("Unknown customer %1.").arg(custID));
}

namespace {

// The row under the names the client reads; each name that is a column of
// dbo.Customer keeps its origin, so the client's generated update writes it.
const QString CustomerRowSql = QStringLiteral(
    "select cu.CustID as custID, cu.AcctName as acctName, cu.AcctNo as acctNo, cu.AccountTypeID,"
    " cu.ChargeInterestID as ChargeInterestTypeID, cu.CompanyID, cu.OfficeID as officeID, cu.CountryID,"
    " cu.MasterStatusID as CustCategoryStatusID, cu.Address1, cu.Address2, cu.Address3, cu.City, cu.Zip,"
    " cu.StreetAddress1, cu.StreetAddress2, cu.StreetAddress3, cu.StreetCity, cu.StreetZip, cu.StreetCountryID,"
    " cu.TradingAs, cu.RegNo, cu.VATRegNo, cu.Reference as reference, cu.URL, cu.Note, cu.FreqCSCalls,"
    " cu.FreqCSCallsOverride, cu.VatExempt as VATExempt, cu.ProfileBusinessID as ProfileBusID,"
    " cu.ProfileVolumeID as ProfileVolID, cu.ProfileStrategyID as StrategyID, cu.UDebtCollectorID as debtContactID,"
    " cu.UOwnerID as ownerContactID, cu.UServiceID as serviceContactID, cu.UTechID as techContactID, cu.MasterTelNo,"
    " cu.DebitOrderSettlementDiscount as debitOrderSettlementDiscount, cu.DebitOrderDayOfMonth as DebitOrderDate,"
    " cu.SVAStatusID as SVAstatusID, sva.Description as SVAStatus, cu.CPAConsumerTypeID,"
    " cpa.Description as CPAConsumerType, cu.BRMcontactID, cu.SalesAdminContactID, cu.CompanyTypeId as companyTypeId,"
    " cu.BankId as bankId, cu.BankBranchNo as bankBranchNo, cu.BankAccountType as bankAccountType,"
    " cu.BankAccountNo as BankAcctNo, cu.NotifyNonBrmChanges, cu.EngagementDate as DscEngagementDate,"
    " cu.EngagementDateApplicable, cu.BpManualVetting, si.id as SalesIndicatorId, si.Description as SalesIndicatorDescription,"
    " si.Colour as SalesIndicatorColour, %1 as SalesIndicatorFromOwner, cu.SubIndustryId, cu.PrimSegInternat,"
    " cu.PropTypeId, cu.YearsAtProp, cu.SofsQuotationRefNo, cu.ExtensionCount,"
    " (select count(*) from dbo.CustContact p where p.CustID = cu.CustID) as ContactCount,"
    " case when bp.CustID is null then 0 else 1 end as HasBpAgreementDate, bp.SignedDate as BpSignedDate,"
    " bp.TermInMonths as BpTerm, bp.RenewalDate as BpRenewalDate "
    "from dbo.Customer cu left join dbo.SVAStatus sva on sva.id = cu.SVAStatusID"
    " left join dbo.CPAConsumerType cpa on cpa.id = cu.CPAConsumerTypeID"
    " %2 left join dbo.BpAgreement bp on bp.CustID = cu.CustID "
    "where cu.CustID = ?");

// Relationship rows with the other party's account number and name.
QString RelationshipSql(const QString& otherParty, const QString& where)
{
    // The alias o is whichever party the caller names, while s is the slave in both views. Left
    // joins keep a row whose master is null, the mark of an ended payment; its AcctNo and AcctName
    // then come back null. Both arguments are spliced in as SQL text, so pass column names and
    // conditions written in code, with user values bound through the question mark inside the
    // condition.
    return QStringLiteral("select r.ID, r.SlaveCustID, r.MasterCustID, r.ModifiedByID, r.Timestamped, o.AcctNo, o.AcctName,"
                          " s.CompanyID as SlaveCustCompanyID from dbo.CustAccountRelationship r"
                          " left join dbo.Customer o on o.CustID = r.%1"
                          " left join dbo.Customer s on s.CustID = r.SlaveCustID where %2")
        .arg(otherParty, where);
}

// Shared by both relationship views, so that the client gets SlaveCustCompanyID with the same type
// from either.
const ColumnTypes RelationshipColumns{IntColumn(QStringLiteral("SlaveCustCompanyID"))};

// Procedures that read or write the customer's own row, and the business-partner agreement held
// beside it. The writers here ask for the form's save right before they touch the data.
void RegisterRowProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCustomer"), {Int("@custId")}, [](ProcContext& c) {
        // The two SQL pieces belong together: the first reads the alias sic, which the second one
        // joins in. An unknown ID gives an empty result, not an error. The three listed columns
        // are computed expressions, which carry no declared type in SQLite, so their types are
        // named here.
        c.Select(CustomerRowSql.arg(CustomerSalesIndicatorFromOwnerSql(), CustomerSalesIndicatorJoinsSql()), {c.Arg(QStringLiteral("@custId"))},
                 {BitColumn(QStringLiteral("SalesIndicatorFromOwner")), IntColumn(QStringLiteral("ContactCount")),
                  BitColumn(QStringLiteral("HasBpAgreementDate"))});
    });

    // The override is the account number itself; a blank one gives the
    // customer its default number, its own ID.
    RegisterProcedure(QStringLiteral("dbo.spUpdateCustomerOverrideAcctNo"),
                      {Int("@custID"), Text("@OverrideAcctNo", 30).Opt()}, [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          const int custID = c.ArgInt(QStringLiteral("@custID"));
                          const QString no = c.ArgStr(QStringLiteral("@OverrideAcctNo"));
                          // Trimming serves just to test for blankness; a number that is not blank
                          // is stored as it was passed. For customer 42, three spaces store "42",
                          // while "A7" stores "A7".
                          c.Exec(QStringLiteral("update dbo.Customer set AcctNo = ? where CustID = ?"),
                                 {no.trimmed().isEmpty() ? QString::number(custID) : no, custID});
                      });

    RegisterProcedure(QStringLiteral("dbo.spSaveBpManualVetting"), {Int("@CustID"), Bit("@Checked")}, [](ProcContext& c) {
        RequireCustomerFormSaveRight(c);
        // The flag is written as 1 or 0, which is the form the customer row hands back as
        // BpManualVetting.
        c.Exec(QStringLiteral("update dbo.Customer set BpManualVetting = ? where CustID = ?"),
               {c.ArgBool(QStringLiteral("@Checked")) ? 1 : 0, c.ArgInt(QStringLiteral("@CustID"))});
    });

    // -1 or null clears the indicator; an unknown one is refused.
    RegisterProcedure(QStringLiteral("dbo.spSaveCustSalesIndicator"), {Int("@CustID"), Int("@SalesIndicatorId").Opt()},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          // A cleared indicator travels on as a null, which skips the lookup below
                          // and is then written to the column.
                          const QVariant indicator = IdOrNull(c, QStringLiteral("@SalesIndicatorId"));
                          // The lookup runs before the update, so a refused indicator leaves the
                          // old one in place. If 9 is passed and SalesIndicator has no row 9, the
                          // count is 0 and the call ends with "Unknown sales indicator 9."
                          if (!indicator.isNull()
                              && c.Scalar(QStringLiteral("select count(*) from dbo.SalesIndicator where id = ?"), {indicator}).toInt() == 0)
                              c.RaiseError(QStringLiteral("Unknown sales indicator %1.").arg(indicator.toInt()));
                          c.Exec(QStringLiteral("update dbo.Customer set SalesIndicatorId = ? where CustID = ?"),
                                 {indicator, c.ArgInt(QStringLiteral("@CustID"))});
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetBpAgreementDates"), {Int("@custID")}, [](ProcContext& c) {
        // The aliases match those of spGetCustomer, so either result can fill the same fields.
        // They differ when there is no agreement: this one returns no row, while spGetCustomer
        // returns the customer with HasBpAgreementDate 0 and null dates. Keep the two lists in
        // step.
        c.Select(QStringLiteral("select SignedDate as BpSignedDate, TermInMonths as BpTerm, RenewalDate as BpRenewalDate "
                                "from dbo.BpAgreement where CustID = ?"),
                 {c.ArgInt(QStringLiteral("@custID"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spSaveBpAgreementDates"),
                      {Int("@custId"), DateTime("@signed").Opt(), Int("@termInMonths").Opt(), DateTime("@renewal").Opt(),
                       Bit("@delete")},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          const int cust = c.ArgInt(QStringLiteral("@custId"));
                          // The old agreement goes first in both cases, so a save replaces it and
                          // a delete simply stops here. Without this step a second save would add
                          // a second row, and the join in spGetCustomer would then return the
                          // customer twice.
                          c.Exec(QStringLiteral("delete from dbo.BpAgreement where CustID = ?"), {cust});
                          // The dates and the term are taken by name from the procedure's own
                          // arguments; the customer alone is bound by position. Optional values
                          // left out are stored as null, not carried over from the row just
                          // deleted.
                          if (!c.ArgBool(QStringLiteral("@delete")))
                              c.Exec(QStringLiteral("insert into dbo.BpAgreement (CustID, SignedDate, TermInMonths, RenewalDate) "
                                                    "values (?, @signed, @termInMonths, @renewal)"),
                                     {cust});
                      });

    // A status whose groups are linked may be chosen only by a member of one
    // of them; a status without groups by anyone.
    RegisterProcedure(QStringLiteral("dbo.spCustCheckMasterStatusChange"),
                      {Int("@custID"), Int("@NewMasterStatusID"), Text("@Message", 500).Output().Opt()},
                      [](ProcContext& c) {
                          // This procedure answers a question and changes nothing: it neither
                          // raises an error nor writes the status. The caller has to read @Message
                          // and treat a text in it as a refusal.
                          const int status = c.ArgInt(QStringLiteral("@NewMasterStatusID"));
                          // Membership is tested for the contact of the current session, not for
                          // anyone belonging to the customer.
                          const int contact = c.GetSession().ContextContactId();
                          // One linked group is enough to restrict the status. Without this
                          // separate count, a status that has no groups would look the same as one
                          // whose groups the user is not in, since both give no membership.
                          const bool restricted =
                              c.Scalar(QStringLiteral("select count(*) from dbo.CustCatStatGroup where CustCatStatID = ?"), {status}).toInt() > 0;
                          // Membership in a single linked group suffices. If the status is linked
                          // to groups 3 and 7 and the user is in 7, the join finds one row, member
                          // is true and the message stays empty.
                          const bool member =
                              c.Scalar(QStringLiteral("select count(*) from dbo.CustCatStatGroup g join dbo.GroupContactControlContact m "
                                                      "on m.GroupID = g.GroupID where g.CustCatStatID = ? and m.ContactID = ?"),
                                       {status, contact})
                                  .toInt()
                              > 0;
                          // Stays empty when the change is allowed, and is handed back in that
                          // case too.
                          QString message;
                          if (restricted && !member)
                              message = QStringLiteral("You are not in a user group allowed to change the master status to \"%1\".")
                                            .arg(c.Scalar(QStringLiteral("select description from dbo.CustCategoryStatus "
                                                                         "where custCategoryStatusID = ?"),
                                                          {status})
                                                     .toString());
                          c.SetOutput(QStringLiteral("@Message"), message);
                      });
}

// Procedures for the lists kept beside the customer row: payment relationships, statuses, account
// types and task filters. The views return the lists for display, and the updates change one entry
// per call.
void RegisterCollectionProcedures()
{
    // The accounts the customer pays for now: the latest row of each slave
    // whose payer is this customer.
    RegisterProcedure(QStringLiteral("dbo.spViewMasterCustAccountRelationship"), {Int("@MasterCustID").Opt()},
                      [](ProcContext& c) {
                          // The inner query picks the newest row of each slave whoever its master
                          // is, and only then is the master compared. Say slave 20 has row 5 with
                          // master 10 and a later row 8 with a null master: row 8 is the latest,
                          // so 20 is no longer listed for 10. Equal times are settled by the
                          // higher ID. A null @MasterCustID matches nothing, as SQL equality with
                          // null is not true.
                          c.Select(RelationshipSql(QStringLiteral("SlaveCustID"),
                                                   QStringLiteral("r.MasterCustID = ? and r.ID = (select l.ID from "
                                                                  "dbo.CustAccountRelationship l where l.SlaveCustID = r.SlaveCustID "
                                                                  "order by l.Timestamped desc, l.ID desc limit 1) order by o.AcctNo")),
                                   {IdOrNull(c, QStringLiteral("@MasterCustID"))}, RelationshipColumns);
                      });

    // Who paid for the customer over time, newest first, with the payer's number and name.
    RegisterProcedure(QStringLiteral("dbo.spViewSlaveCustAccountRelationship"), {Int("@slaveCustId").Opt()},
                      [](ProcContext& c) {
                          // The sort is the same as the one that picks the latest row in
                          // spViewMasterCustAccountRelationship, so the first row here is the
                          // current state. Change both together, or the two views can disagree
                          // about who pays. Rows with a null master are included and show when a
                          // payment ended.
                          c.Select(RelationshipSql(QStringLiteral("MasterCustID"),
                                                   QStringLiteral("r.SlaveCustID = ? order by r.Timestamped desc, r.ID desc")),
                                   {IdOrNull(c, QStringLiteral("@slaveCustId"))}, RelationshipColumns);
                      });

    // A new history row when @id is null (a null master ends the payment at
    // that time); otherwise that row is changed. @modifiedById is kept for the
    // client; the session's user is the one who changed it.
    RegisterProcedure(QStringLiteral("dbo.spUpdateCustAccountRelationship"),
                      {Int("@id").Opt(), Int("@slaveCustID"), Int("@masterCustID").Opt(), DateTime("@timestamped").Opt(),
                       Int("@modifiedById").Opt()},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          if (c.IsNull(QStringLiteral("@slaveCustID")))
                              c.RaiseError(QStringLiteral("A relationship needs the customer whose bills are paid."));
                          // The null test comes first because a missing master is a valid request,
                          // namely to end the payment. A customer paying for itself would show up
                          // in its own list of paid accounts.
                          if (!c.IsNull(QStringLiteral("@masterCustID"))
                              && c.ArgInt(QStringLiteral("@masterCustID")) == c.ArgInt(QStringLiteral("@slaveCustID")))
                              c.RaiseError(QStringLiteral("An account cannot pay for itself."));
                          // The database clock fills in a missing time for a change as well as for
                          // a new row. Changing an old row without passing its time therefore
                          // moves it to now, which can make it the latest row and so the one that
                          // decides who pays.
                          const QVariant when = c.IsNull(QStringLiteral("@timestamped")) ? QVariant(c.Scalar(QStringLiteral("select getdate()")))
                                                                                         : c.Arg(QStringLiteral("@timestamped"));
                          // Adding a row keeps the earlier ones as history. If customer 20 is paid
                          // for by 10 and a row with a null master is added, 20 leaves the list of
                          // 10, but spViewSlaveCustAccountRelationship still shows the earlier
                          // row.
                          if (c.IsNull(QStringLiteral("@id")))
                              c.Exec(QStringLiteral("insert into dbo.CustAccountRelationship (SlaveCustID, MasterCustID, ModifiedByID, Timestamped) "
                                                    "values (@slaveCustID, @masterCustID, ?, ?)"),
                                     {SessionUserOrNull(c), when});
                          else
                              c.Exec(QStringLiteral("update dbo.CustAccountRelationship set SlaveCustID = @slaveCustID, "
                                                    "MasterCustID = @masterCustID, ModifiedByID = ?, Timestamped = ? "
                                                    "where ID = @id"),
                                     {SessionUserOrNull(c), when});
                      });

    // Every status, ticked when the customer holds it.
    RegisterProcedure(QStringLiteral("dbo.spViewCustStatus"), {Int("@CustID")}, [](ProcContext& c) {
        // The customer is compared inside the join condition. Moved to the where clause, it would
        // drop the statuses the customer does not hold, and the list could no longer offer them
        // unticked.
        c.Select(QStringLiteral("select s.statusCustID as StatusCustID, s.description as Description,"
                                " case when l.CustID is null then 0 else 1 end as Selected, l.Timestamped "
                                "from dbo.StatusCust s left join dbo.CustLinkStatus l on l.StatusCustID = s.statusCustID"
                                " and l.CustID = ? order by s.description"),
                 {c.ArgInt(QStringLiteral("@CustID"))}, {IntColumn(QStringLiteral("Selected")), DateColumn(QStringLiteral("Timestamped"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateCustStatus"), {Int("@CustID"), Int("@StatusCustID"), Bit("@Selected")},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          // Checked for both ticking and unticking, so that clearing a status of
                          // an unknown customer is reported and does not pass as a delete of no
                          // rows.
                          RequireCustomer(c, c.ArgInt(QStringLiteral("@CustID")));
                          // A row that collides with an existing key is skipped, so ticking a held
                          // status again leaves its first Timestamped alone. Unticking and ticking
                          // again writes a new time.
                          if (c.ArgBool(QStringLiteral("@Selected")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.CustLinkStatus (CustID, StatusCustID, Timestamped) "
                                                    "values (@CustID, @StatusCustID, getdate())"));
                          else
                              c.Exec(QStringLiteral("delete from dbo.CustLinkStatus where CustID = @CustID and StatusCustID = @StatusCustID"));
                      });

    // Every account type, ticked when the customer holds it.
    RegisterProcedure(QStringLiteral("dbo.spViewCustomerCustTypes"), {Int("@CustID")}, [](ProcContext& c) {
        // Follows the same pattern as spViewCustStatus: the customer sits in the join, so types it
        // does not hold still appear. EngamentDateApplicable is a constant 0 here, given to the
        // client as a bit.
        c.Select(QStringLiteral("select t.custTypeID as CustTypeID, t.description as Description,"
                                " case when l.custID is null then 0 else 1 end as Selected, 0 as EngamentDateApplicable "
                                "from dbo.CustType t left join dbo.customerLinkCustType l on l.custTypeID = t.custTypeID"
                                " and l.custID = ? order by t.description"),
                 {c.ArgInt(QStringLiteral("@CustID"))},
                 {IntColumn(QStringLiteral("Selected")), BitColumn(QStringLiteral("EngamentDateApplicable"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateCustType"), {Int("@CustID"), Int("@CustTypeID"), Bit("@Selected")},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          RequireCustomer(c, c.ArgInt(QStringLiteral("@CustID")));
                          // Works like spUpdateCustStatus but stores no time, so a repeated tick
                          // has nothing to overwrite.
                          if (c.ArgBool(QStringLiteral("@Selected")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.customerLinkCustType (custID, custTypeID) "
                                                    "values (@CustID, @CustTypeID)"));
                          else
                              c.Exec(QStringLiteral("delete from dbo.customerLinkCustType where custID = @CustID and custTypeID = @CustTypeID"));
                      });

    // One filter per task sub-category in use; enabled unless the customer switched it off.
    RegisterProcedure(QStringLiteral("dbo.spViewCustTaskFilters"), {Int("@CustID")}, [](ProcContext& c) {
        // A missing filter row counts as enabled, so a new sub-category starts switched on for
        // existing customers without a write. A stored 0 stays 0, because coalesce replaces nulls
        // alone. Deprecated sub-categories are hidden here, though their stored filters remain.
        c.Select(QStringLiteral("select s.description as Description, s.TaskSubCategoryID, coalesce(f.Enabled, 1) as Enabled "
                                "from dbo.TaskSubCategory s left join dbo.CustTaskFilter f on f.TaskSubCategoryID = s.TaskSubCategoryID"
                                " and f.CustID = ? where s.deprecated = 0 order by s.description"),
                 {c.ArgInt(QStringLiteral("@CustID"))}, {BitColumn(QStringLiteral("Enabled"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateCustTaskFilter"), {Int("@CustID"), Int("@TaskSubCategoryID"), Bit("@Enabled")},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          // Switching a filter back on stores a 1 and does not remove the row. The
                          // replace depends on a unique key over customer and sub-category;
                          // without one, repeated saves would add rows and the view would list the
                          // sub-category more than once.
                          c.Exec(QStringLiteral("insert or replace into dbo.CustTaskFilter (CustID, TaskSubCategoryID, Enabled) "
                                                "values (?, ?, ?)"),
                                 {c.ArgInt(QStringLiteral("@CustID")), c.ArgInt(QStringLiteral("@TaskSubCategoryID")),
                                  c.ArgBool(QStringLiteral("@Enabled")) ? 1 : 0});
                      });
}

// Columns of a table but its key, for copying rows.
QString ColumnsBut(ProcContext& c, const QString& table, const QString& key)
{
    // The names come from the catalogue, so a column added to the table later is copied without a
    // change here. For columns contactID, CustID and login with the key contactID, the result is
    // "CustID","login". The quotes matter: spCloneCustomer searches the text for quoted names.
    QStringList names;
    for (const QString& column : CatalogColumns(c, table))
        if (column.compare(key, Qt::CaseInsensitive) != 0)
            names << QuotedName(column);
    return names.join(QLatin1Char(','));
}

// The workbench's Clone Account and mass update of the people responsible,
// and the mass update's permission to change stock-account owners.
constexpr int ClonePermission = 367;
constexpr int MassUpdatePeoplePermission = 206;
// Asked for in addition to the mass-update right, and only when the caller sets
// @allowChangeStockAcctOwner.
constexpr int ChangeStockAcctOwnerPermission = 275;

// These procedures act on whole accounts and have view permissions of their own; the right to save
// the customer form is not enough for them.
void RegisterAccountProcedures()
{
    // A new account with the row, account types and statuses of the given
    // one, and copies of its persons with the billing reports they receive for
    // it; the account number is left to the new ID.
    RegisterProcedure(QStringLiteral("dbo.spCloneCustomer"), {Int("@CustIDtoClone"), Int("@ClonedCustID").Output().Opt()},
                      [](ProcContext& c) {
                          RequireSessionViewPermission(c, ClonePermission, QStringLiteral("You do not have permission to clone customers."));
                          const int source = c.ArgInt(QStringLiteral("@CustIDtoClone"));
                          // Checked before the first insert, since copying from an unknown ID
                          // would insert no row and leave LastIdentity without a meaning for this
                          // clone.
                          RequireCustomer(c, source);
                          const QString columns = ColumnsBut(c, QStringLiteral("Customer"), QStringLiteral("CustID"));
                          // The same column list serves the insert and the select, so values line
                          // up whatever the catalogue's order. CustID is left out, which lets the
                          // database assign the new ID.
                          c.Exec(QStringLiteral("insert into dbo.Customer (%1) select %1 from dbo.Customer where CustID = ?").arg(columns), {source});
                          // Read at once, because the inserts further down produce identities of
                          // their own.
                          const qint64 clone = c.LastIdentity();
                          // The copied row still carries the source's account number and creation
                          // time, so both are reset. Other columns, such as the owner and the
                          // master status, stay as copied.
                          c.Exec(QStringLiteral("update dbo.Customer set AcctNo = null, CreatedDT = getdate() where CustID = ?"), {clone});
                          c.Exec(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) "
                                                "select ?, custTypeID from dbo.customerLinkCustType where custID = ?"),
                                 {clone, source});
                          // The statuses are dated now, as the clone has held them only from this
                          // moment.
                          c.Exec(QStringLiteral("insert into dbo.CustLinkStatus (CustID, StatusCustID, Timestamped) "
                                                "select ?, StatusCustID, getdate() from dbo.CustLinkStatus where CustID = ?"),
                                 {clone, source});
                          // The text is used twice: as it stands for the insert's columns, and
                          // with two names swapped for the select. The swap matches case and
                          // includes the quotes, so "CustID" and "login" must be spelled so in the
                          // catalogue, while a longer name that contains one of them is left
                          // alone.
                          const QString personColumns = ColumnsBut(c, QStringLiteral("CustContact"), QStringLiteral("contactID"));
                          // A log-in name belongs to one person: the copies get none.
                          const QString selected = QString(personColumns)
                                                       .replace(QStringLiteral("\"CustID\""), QStringLiteral("?"))
                                                       .replace(QStringLiteral("\"login\""), QStringLiteral("null"));
                          // One person at a time, so that each copy also receives the
                          // billing reports its original receives for this account.
                          const db::RowStore people = c.Query(
                              QStringLiteral("select contactID from dbo.CustContact where CustID = ? order by contactID"), {source});
                          for (int r = 0; r < people.RowCount(); ++r) {
                              const qint64 person = people.Int(r, 0);
                              // The first bound value fills the question mark standing in for
                              // CustID, the second the where clause. The order holds because the
                              // select list comes first in the statement.
                              c.Exec(QStringLiteral("insert into dbo.CustContact (%1) select %2 from dbo.CustContact where contactID = ?")
                                         .arg(personColumns, selected),
                                     {clone, person});
                              // Taken before the recipient rows are inserted, as that insert could
                              // move the last identity away from the person.
                              const qint64 copy = c.LastIdentity();
                              // Both person and account are matched, so reports the person
                              // receives for other accounts are not copied. If person 31 of
                              // account 10 receives reports for 10 and 12, and the clone is 50
                              // with copy 77, the one for 10 is written as contact 77, customer
                              // 50, and the one for 12 is left out.
                              c.Exec(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, OutServiceID, CustReportTypeID, ReportFormatID) "
                                                    "select ?, ?, OutServiceID, CustReportTypeID, ReportFormatID from dbo.BillingReportRecipient "
                                                    "where ContactID = ? and CustID = ?"),
                                     {copy, clone, person, source});
                          }
                          c.SetOutput(QStringLiteral("@ClonedCustID"), int(clone));
                      });

    // The person takes the chosen roles on every listed account; owner
    // changes reach the accounts those pay for when asked, and stock accounts
    // (account type 5) keep their owner unless allowed.
    RegisterProcedure(QStringLiteral("dbo.spCustMassUpdates"),
                      {Memo("@CustIDs"), Int("@ContactID"), Bit("@ChangeOwner"), Bit("@ChangeServicer"), Bit("@ChangeOps"),
                       Bit("@ChangeDebtCollector"), Bit("@ChangeBRM"), Bit("@ChangeSalesAdmin"), Bit("@CascadeOwnerChanges"),
                       Bit("@allowChangeStockAcctOwner")},
                      [](ProcContext& c) {
                          // Both permissions are settled before the first update, so a refusal
                          // cannot leave some roles changed and others not.
                          RequireSessionViewPermission(c, MassUpdatePeoplePermission,
                                                       QStringLiteral("You do not have permission to change the people of customers."));
                          if (c.ArgBool(QStringLiteral("@allowChangeStockAcctOwner")))
                              RequireSessionViewPermission(c, ChangeStockAcctOwnerPermission,
                                                           QStringLiteral("You do not have permission to change the owners of stock accounts."));
                          QVariantList ids = IdListArg(c, QStringLiteral("@CustIDs"));
                          // An empty list ends quietly. The check comes after the permissions, so
                          // a user without the right is refused even when nothing is listed.
                          if (ids.isEmpty())
                              return;
                          // A null contact is written like any other value and so clears the
                          // chosen roles.
                          const QVariant contact = IdOrNull(c, QStringLiteral("@ContactID"));
                          // One placeholder per listed account. Three accounts give three
                          // placeholders, and each role update then binds four values: the
                          // contact, followed by the three IDs.
                          const QString in = QStringLiteral(" where CustID in (%1)").arg(Placeholders(ids.size()));
                          // Pairs each flag with the column it changes. The column names are
                          // spliced into the SQL, so they must remain fixed text. The owner is
                          // missing on purpose from this table, as cascading and the stock-account
                          // rule apply to it alone.
                          const std::pair<const char*, const char*> roles[] = {
                              {"@ChangeServicer", "UServiceID"}, {"@ChangeOps", "UTechID"}, {"@ChangeDebtCollector", "UDebtCollectorID"},
                              {"@ChangeBRM", "BRMcontactID"}, {"@ChangeSalesAdmin", "SalesAdminContactID"}};
                          // Roles whose flag is off keep their present person. The contact is
                          // bound ahead of the IDs because the set clause precedes the where
                          // clause.
                          for (const auto& [flag, column] : roles)
                              if (c.ArgBool(QLatin1String(flag)))
                                  c.Exec(QStringLiteral("update dbo.Customer set %1 = ?").arg(QLatin1String(column)) + in,
                                         QVariantList{contact} + ids);
                          // The other roles are already written by now. Leaving here also skips
                          // @CascadeOwnerChanges, which has an effect on the owner alone.
                          if (!c.ArgBool(QStringLiteral("@ChangeOwner")))
                              return;
                          // A separate list, so that paid-for accounts added below widen the owner
                          // change.
                          QVariantList owned = ids;
                          if (c.ArgBool(QStringLiteral("@CascadeOwnerChanges"))) {
                              // Uses the latest-row rule of spViewMasterCustAccountRelationship,
                              // so former payments do not count. If 10 is listed, pays for 20 now
                              // and paid for 21 until a later row ended it, the owner change
                              // reaches 10 and 20. It goes one level down: accounts that 20 pays
                              // for are not followed.
                              const db::RowStore slaves = c.Query(
                                  QStringLiteral("select r.SlaveCustID from dbo.CustAccountRelationship r where r.MasterCustID in (%1) "
                                                 "and r.ID = (select l.ID from dbo.CustAccountRelationship l where l.SlaveCustID = r.SlaveCustID "
                                                 "order by l.Timestamped desc, l.ID desc limit 1)")
                                      .arg(Placeholders(ids.size())),
                                  ids);
                              // An account both listed and paid for appears twice, which does no
                              // harm inside an "in" list.
                              for (int row = 0; row < slaves.RowCount(); ++row)
                                  owned << slaves.Value(row, 0);
                          }
                          // The placeholders must be counted from the widened list. Two listed
                          // accounts and one they pay for need three, and the contact makes four
                          // bound values.
                          QString sql = QStringLiteral("update dbo.Customer set UOwnerID = ? where CustID in (%1)").arg(Placeholders(owned.size()));
                          // The condition is tested per customer row, so it covers listed and
                          // cascaded accounts alike. Stock accounts are passed over without an
                          // error while the rest are updated.
                          if (!c.ArgBool(QStringLiteral("@allowChangeStockAcctOwner")))
                              sql += QStringLiteral(" and not exists (select 1 from dbo.customerLinkCustType t "
                                                    "where t.custID = Customer.CustID and t.custTypeID = 5)");
                          c.Exec(sql, QVariantList{contact} + owned);
                      });
}

} // namespace

// The caller's query must name the customer row cu and leave the aliases sio, sic and si free.
// Joins are left joins, so a customer without an owner or an indicator still gives a row.
QString CustomerSalesIndicatorJoinsSql()
{
    // The alias sic is filled when the owner is a person of another account and the customer holds
    // no type with AcctOwnerFlag 1. Say customer 10 has an owner who belongs to account 3: sic is
    // row 3 and its indicator is used. If account 3 has none, the result is null and the
    // customer's own indicator is not tried. With sic empty, the customer's own indicator applies.
    return QStringLiteral(
        "left join dbo.CustContact sio on sio.contactID = cu.UOwnerID "
        "left join dbo.Customer sic on sic.CustID = sio.CustID and sic.CustID <> cu.CustID and not exists ("
        "select 1 from dbo.customerLinkCustType sit join dbo.CustType sict on sict.custTypeID = sit.custTypeID "
        "where sit.custID = cu.CustID and sict.AcctOwnerFlag = 1) "
        "left join dbo.SalesIndicator si on si.id = case when sic.CustID is null then cu.SalesIndicatorId else sic.SalesIndicatorId end ");
}

// Makes the same test on sic as the last join, so the flag agrees with the account the indicator
// was taken from. It can be 1 while the indicator itself is null.
QString CustomerSalesIndicatorFromOwnerSql() { return QStringLiteral("case when sic.CustID is null then 0 else 1 end"); }

bool HoldsCustomerFormRight(ProcContext& c)
{
    constexpr int EditCustomer = 1, AddCustomer = 2, FindCustomer = 52, AddPotentialCustomer = 104, EditPotentialCustomer = 105,
                  CommunicationsConsole = 179;
    // One of these rights is enough, and the search stops at the first one held. Adding a right
    // here opens the saves guarded by RequireCustomerFormSaveRight as well, so it is more than a
    // matter of showing the form.
    for (const int right : {EditCustomer, AddCustomer, EditPotentialCustomer, AddPotentialCustomer, FindCustomer, CommunicationsConsole})
        if (SessionHoldsViewPermission(c, right))
            return true;
    return false;
}

// Call it ahead of the first write in a procedure that saves part of the customer form. Callers do
// not test a result; the raised error is what stops them.
void RequireCustomerFormSaveRight(ProcContext& c)
{
    if (!HoldsCustomerFormRight(c))
        c.RaiseError(QStringLiteral("You do not have permission to save customers."));
}

// Also brings in the delete and merge procedures, so RegisterCustomerRecordDatabasePart needs this
// one call once the schema is registered.
void RegisterCustomerRecordProcedures()
{
    RegisterRowProcedures();
    RegisterCollectionProcedures();
    RegisterAccountProcedures();
    RegisterCustomerMergeProcedures();
}
