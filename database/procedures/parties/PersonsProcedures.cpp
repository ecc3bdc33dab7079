/*
 * Answers the queries and makes the changes that concern persons: log-in look-ups, contact and
 * recipient lists, customer roles, and the copying of rights between users.
 * RegisterPersonsProcedures gives the engine named procedures, each a lambda that reads its
 * arguments from the ProcContext and hands back rows, output parameters or an error through it.
 * The helpers before it build SQL fragments for names, numbers and greetings that are spliced into
 * the statements, while argument values are bound as parameters. Nothing is kept in memory between
 * calls, and the procedures that write rows check the session's view permission first.
 */
#include "PersonsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Sending to contacts who have not opted in to promotions.
constexpr int OptInDeselectPermission = 541;
// The person form's copy commands, and the group access rights window's.
constexpr int CopyAccessGroupsPermission = 387;
constexpr int CopyAccountViewsPermission = 487;
// Holding this right lifts the limit on copying groups to oneself in
// RequireNoRightsGainedByOneself.
constexpr int PersonsGroupRightsPermission = 8;

// The first of a person's numbers of the telephone types the condition names.
QString PersonsNumberSql(const QString& person, const QString& typeCondition)
{
    // A subquery that yields one value: the number with the lowest CustContactTelephoneTypeID, or
    // null when the person has none that fits. The left join keeps numbers whose type has no row
    // in TelephoneType, which a condition on n.TelephoneTypeID can still match. Both arguments
    // become part of the SQL text instead of being bound, so callers pass fixed fragments and the
    // person's column.
    return QStringLiteral("(select n.Number from dbo.CustContactTelephoneType n left join dbo.TelephoneType t "
                          "on t.TelephoneTypeID = n.TelephoneTypeID where n.ContactID = %1 and (%2) "
                          "order by n.CustContactTelephoneTypeID limit 1)")
        .arg(person, typeCondition);
}

// How a letter greets the person: title, first name and surname, those that are set.
QString SalutationSql(const QString& p)
{
    // Each of the first two parts carries its own trailing space, so a null part turns null
    // together with its space and coalesce drops both. Title "Mr", no first name and surname
    // "Smith" give "Mr " + "" + "Smith", which is "Mr Smith". The trim removes the space left at
    // the end when the surname is missing.
    return QStringLiteral("trim(coalesce((select pt.Description from dbo.PersonTitle pt where pt.ID = %1.PersonTitleID) || ' ', '') "
                          "|| coalesce(%1.FirstName || ' ', '') || coalesce(%1.LastName, ''))")
        .arg(p);
}

// Inserts the source's rows for the destination; with RemoveExtras the
// destination's rows the source lacks go.
void CopyPersonRows(ProcContext& c, const QString& table, const QString& person, const QString& value)
{
    // Both statements below take the destination first and the source second, so one order of
    // binding serves them both.
    const QVariant dest = c.Arg(QStringLiteral("@DestContactID")), src = c.Arg(QStringLiteral("@SrcContactID"));
    // Removes just the rows the source lacks, so shared rows stay in place. With groups 1 and 2 at
    // the destination and 2 and 3 at the source, this deletes 1 and the insert below adds 3,
    // leaving 2 and 3. A source without rows empties the destination, because nothing is then in
    // the inner list.
    if (c.ArgBool(QStringLiteral("@RemoveExtras")))
        c.Exec(QStringLiteral("delete from dbo.%1 where %2 = ? and %3 not in (select %3 from dbo.%1 where %2 = ?)")
                   .arg(table, person, value),
               {dest, src});
    // Writes the destination's ID beside each value of the source. "or ignore" passes over a row
    // that a uniqueness constraint rejects, so a value both persons already have does not stop the
    // copy.
    c.Exec(QStringLiteral("insert or ignore into dbo.%1 (%2, %3) select ?, %3 from dbo.%1 where %2 = ?").arg(table, person, value),
           {dest, src});
}

// Copying groups onto oneself gives nothing beyond what one holds, unless one
// may change group rights anyway: a group of the source's carrying a right
// (or every right) the acting user lacks is refused.
void RequireNoRightsGainedByOneself(ProcContext& c)
{
    // The test concerns only an acting user who copies to himself and may not change group rights;
    // in the other cases the function returns without a query.
    const int acting = c.GetSession().ContextContactId();
    if (c.ArgInt(QStringLiteral("@DestContactID")) != acting || HoldsViewPermission(c, acting, PersonsGroupRightsPermission))
        return;
    // Counts the source's group rights that no group of the acting user covers. A right is covered
    // by the same ViewPermissionID or by 0, which stands for every right. If the source's groups
    // carry 5 and 0 and the acting user holds 5 and 7, right 5 is covered but 0 is not, so the
    // count is 1 and the copy is refused.
    const bool gains = c.Scalar(QStringLiteral("select count(*) from dbo.GroupViewPermission gv "
                                               "join dbo.GroupContactControlContact m on m.GroupID = gv.GroupID "
                                               "where m.ContactID = @SrcContactID and not exists (select 1 "
                                               "from dbo.GroupViewPermission h join dbo.GroupContactControlContact hm "
                                               "on hm.GroupID = h.GroupID where hm.ContactID = ? "
                                               "and h.ViewPermissionID in (gv.ViewPermissionID, 0))"),
                                {acting})
                           .toInt()
        > 0;
    // The callers copy straight after this function and get no result to test, so they rely on
    // RaiseError ending the procedure.
    if (gains)
        c.RaiseError(QStringLiteral("You cannot give yourself rights you do not hold."));
}

} // namespace

// Builds one statement from the caller's condition and adds the filters as fixed text, so `values`
// has to match the markers in `condition` alone, in their order. The condition stands in
// parentheses, which keeps an "or" inside it from reaching past the filters added after it. The
// arg() call with several arguments fills the markers in one pass, so percent signs inside a
// fragment, as in '%fax%', are not read as markers.
void SelectCommsConsoleContacts(ProcContext& c, const QString& condition, const QVariantList& values, bool wholeList,
                                const QString& orderBy, bool withCustID)
{
    // The cell number is of type 5, the fax number of a type named as a fax.
    QString sql = QStringLiteral("select p.contactID as ContactID, %1 as CellNo, %2 as ContactFaxNo, %3 as FullName, "
                                 "p.EMailAddr as EmailAddr, p.MainContact as IsMain, p.AccountingContact as IsAccounting, "
                                 "0 as IsBilling, p.Active, %4 as salutation%5 from dbo.CustContact p where (%6)")
                      .arg(PersonsNumberSql(QStringLiteral("p.contactID"), QStringLiteral("n.TelephoneTypeID = 5")),
                           PersonsNumberSql(QStringLiteral("p.contactID"), QStringLiteral("t.description like '%fax%'")),
                           ShellFullNameSql(QStringLiteral("p")), SalutationSql(QStringLiteral("p")),
                           withCustID ? QStringLiteral(", p.CustID") : QString(), condition);
    // With the opt-in filter on, the permission is not looked up, since the list then holds only
    // persons who receive promotions. Without it, the refusal needs a whole list, an acting person
    // with an ID above 0 and a missing permission, all three together.
    if (c.ArgBool(QStringLiteral("@OptInFilter")))
        sql += QStringLiteral(" and p.receivePromotions = 1");
    // A whole list, opted in or not, is for those allowed to send to contacts
    // who have not opted in.
    else if (const int acting = c.GetSession().ContextContactId();
             wholeList && acting > 0 && !HoldsViewPermission(c, acting, OptInDeselectPermission))
        c.RaiseError(QStringLiteral("You may not send to contacts who have not opted in to receive promotions."));
    if (c.ArgBool(QStringLiteral("@ActiveRecipientsOnly")))
        sql += QStringLiteral(" and p.Active = 1");
    // IsBilling is the constant 0 in the statement; naming it as a BitColumn marks it as a flag
    // and not a number.
    c.Select(sql + QLatin1Char(' ') + orderBy, values,
             {TextColumn("CellNo"), TextColumn("ContactFaxNo"), TextColumn("FullName"), BitColumn("IsBilling"), TextColumn("salutation")});
}

void RegisterPersonsProcedures()
{
    // The person row; a new person (ID -1) gets the columns and no row.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContact"), {Int("@CustContactID")},
                      [](ProcContext& c) {
                          // @CustContactID is taken from the procedure's own argument by name, so
                          // no list of values is passed. With "select *", a column added to the
                          // table also appears in this result.
                          c.Select(QStringLiteral("select * from dbo.CustContact where contactID = @CustContactID"));
                      });

    // The person behind a log-in name: @contactID is set (NULL when there is
    // none); the return value is 0 when found, 1 otherwise.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactIdFromLogin"),
                      {Text("@login", 100), Int("@contactID").Output()},
                      [](ProcContext& c) {
                          const QString login = c.ArgStr(QStringLiteral("@login"));
                          QVariant id;
                          // A blank name is not looked up, as it could match a person stored with
                          // an empty log-in; the ID then stays null. When several persons share a
                          // name, an active one goes before an inactive one and then the lowest ID
                          // wins: inactive person 3 and active person 9 give 9.
                          if (!login.trimmed().isEmpty())
                              id = c.Scalar(QStringLiteral("select contactID from dbo.CustContact where login = ? "
                                                           "order by Active desc, contactID limit 1"),
                                            {login});
                          c.SetOutput(QStringLiteral("@contactID"), id);
                          // Null covers both a blank name and a name nobody has, so the two cases
                          // return 1 alike.
                          c.SetReturnValue(id.isNull() ? 1 : 0);
                      });

    // The number of customers the person owns.
    RegisterProcedure(QStringLiteral("dbo.spGetOwnedCustomerCount"), {Int("@contactid"), Int("@count").Output().Opt()},
                      [](ProcContext& c) {
                          // A count without grouping yields one row even when nothing matches, so
                          // a person who owns no customer gets 0 and not null.
                          c.SetOutput(QStringLiteral("@count"),
                                      c.Scalar(QStringLiteral("select count(*) from dbo.Customer where UOwnerID = ?"),
                                               {c.Arg(QStringLiteral("@contactid"))}));
                      });
    // Null: the flag does not apply to the person.
    RegisterProcedure(QStringLiteral("dbo.spSaveContactIsCustomerAccountsManager"),
                      {Int("@contactID"), Bit("@IsCustomerAccountsManager").Opt()}, [](ProcContext& c) {
                          // Checked ahead of the update so that a refusal leaves the row as it
                          // was.
                          RequireSessionViewPermission(c, 107, QStringLiteral("You do not have permission to save persons."));
                          // The flag is passed on with Arg, not ArgBool, because a bool could not
                          // carry the null state. An ID that matches no person changes no row and
                          // raises no error.
                          c.Exec(QStringLiteral("update dbo.CustContact set IsCustomerAccountsManager = ? where contactID = ?"),
                                 {c.Arg(QStringLiteral("@IsCustomerAccountsManager")), c.Arg(QStringLiteral("@contactID"))});
                      });

    // The persons of a customer (of every customer for none), by name; the
    // departments only when asked for. BillingRecipient: receives a billing
    // report; isFtp: has a CDR-export FTP destination.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCustContacts"),
        {Int("@CustID").Opt(), Bit("@activeOnly").Opt(false), Bit("@ShowDepartments").Opt(true)}, [](ProcContext& c) {
            const QString fullName = ShellFullNameSql(QStringLiteral("p"));
            // Compares the whole type name, so "Work" does not pick up a "Work Fax" number. The
            // description is placed inside quotes in the SQL text, which suits the fixed names
            // used below.
            auto byType = [](const QString& description) {
                return PersonsNumberSql(QStringLiteral("p.contactID"), QStringLiteral("t.description = '%1'").arg(description));
            };
            // The "case when ?" leaves Department null unless departments are asked for, so the
            // column is there either way and the reader's layout does not change. The left join
            // keeps persons without a job title. "where 1 = 1" lets each filter below begin with
            // "and", whether or not another one precedes it.
            QString sql = QStringLiteral(
                              "select p.contactID as ContactID, %1 as FullName, "
                              "case when ? then (select group_concat(d.Description, ', ') from dbo.DeptContact dc "
                              "join dbo.Department d on d.DeptID = dc.DeptID where dc.ContactID = p.contactID) end as Department, "
                              "j.description as JobTitle, %2 as TelHome, %3 as TelWork, %4 as FaxHome, %5 as FaxWork, "
                              "%6 as Cellphone, "
                              "(select count(*) from dbo.Customer o where o.UOwnerID = p.contactID) as OwnCustomers, "
                              "p.LoginStatus, p.MainContact, p.AccountingContact, p.allowOwnedCustomers as AllowOwnedCustomers, "
                              "p.login as SysLogin, exists (select 1 from dbo.BillingReportRecipient r where r.ContactID = p.contactID) "
                              "as BillingRecipient, exists (select 1 from dbo.CdrToCustContactFTP f where f.contactID = p.contactID) as isFtp, "
                              "p.TechContact "
                              "from dbo.CustContact p left join dbo.JobTitle j on j.JobTitleID = p.JobTitleID where 1 = 1")
                              .arg(fullName, byType(QStringLiteral("Home")), byType(QStringLiteral("Work")),
                                   byType(QStringLiteral("Home Fax")), byType(QStringLiteral("Work Fax")),
                                   PersonsNumberSql(QStringLiteral("p.contactID"), QStringLiteral("n.TelephoneTypeID = 5")));
            // The marker in the select list comes before those of the where clause, so this flag
            // has to stay first. For customer 12 with departments the values are true, 12.
            QVariantList values{c.ArgBool(QStringLiteral("@ShowDepartments"))};
            if (HasId(c, QStringLiteral("@CustID"))) {
                sql += QStringLiteral(" and p.CustID = ?");
                values << c.Arg(QStringLiteral("@CustID"));
            }
            if (c.ArgBool(QStringLiteral("@activeOnly")))
                sql += QStringLiteral(" and p.Active = 1");
            // The numbers refer to the result columns: FullName, then ContactID to settle equal
            // names. Moving a column in the select changes the sort.
            c.Select(sql + QStringLiteral(" order by 2, 1"), values,
                     {TextColumn("FullName"), TextColumn("Department"), TextColumn("TelHome"), TextColumn("TelWork"),
                      TextColumn("FaxHome"), TextColumn("FaxWork"), TextColumn("Cellphone"), IntColumn("OwnCustomers"),
                      BitColumn("BillingRecipient"), BitColumn("isFtp")});
        });

    // The customer's first main contact, active ones first; NULL when none.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactFirstMainID"), {Int("@CustID"), Int("@CustContactID").Output().Opt()},
                      [](ProcContext& c) {
                          // With inactive main contact 5 and active main contact 8 the result is
                          // 8; if both are active it is 5, the lower ID.
                          c.SetOutput(QStringLiteral("@CustContactID"),
                                      c.Scalar(QStringLiteral("select contactID from dbo.CustContact where CustID = ? and MainContact = 1 "
                                                              "order by Active desc, contactID limit 1"),
                                               {c.Arg(QStringLiteral("@CustID"))}));
                      });
    RegisterProcedure(QStringLiteral("dbo.spGetContactName"),
                      {Int("@ContactID"), Text("@FirstName", 100).Output().Opt(), Text("@LastName", 100).Output().Opt()},
                      [](ProcContext& c) {
                          const db::RowStore row = c.Query(QStringLiteral("select FirstName, LastName from dbo.CustContact where contactID = ?"),
                                                             {c.Arg(QStringLiteral("@ContactID"))});
                          // The row may be read only when there is one. For an unknown person both
                          // outputs are set to null explicitly.
                          const bool found = row.RowCount() > 0;
                          c.SetOutput(QStringLiteral("@FirstName"), found ? row.Value(0, 0) : QVariant());
                          c.SetOutput(QStringLiteral("@LastName"), found ? row.Value(0, 1) : QVariant());
                      });

    // A person's names for documents addressed to him; no row for an unknown ID.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactName"), {Int("@ContactID")}, [](ProcContext& c) {
        // Both fragments are built for the alias p, so the alias in the from clause has to stay
        // the same.
        c.Select(QStringLiteral("select p.contactID as ContactID, p.FirstName, p.LastName, %1 as FullName, %2 as salutation "
                                "from dbo.CustContact p where p.contactID = ?")
                     .arg(ShellFullNameSql(QStringLiteral("p")), SalutationSql(QStringLiteral("p"))),
                 {c.Arg(QStringLiteral("@ContactID"))}, {TextColumn("FullName"), TextColumn("salutation")});
    });

    // The active persons linked to the role, and whoever holds the role on
    // the customer now (so a picker can show the current holder).
    RegisterProcedure(QStringLiteral("dbo.spGetContactsForCustRole"), {Int("@CustRoleID"), Int("@custID").Opt()},
                      [](ProcContext& c) {
                          const int role = c.ArgInt(QStringLiteral("@CustRoleID"));
                          // Picks the Customer column that names the present holder: role 1 reads
                          // BRMcontactID and role 2 SalesAdminContactID. A column name cannot be
                          // bound as a parameter, so it is spliced in from these two literals. For
                          // other roles it stays empty and the list holds linked persons only.
                          const QString holder = role == 1   ? QStringLiteral("BRMcontactID")
                                                 : role == 2 ? QStringLiteral("SalesAdminContactID")
                                                             : QString();
                          // Two look-ups by key joined by union: an "or" between them
                          // would read every person.
                          const QString person = QStringLiteral("select %1 as FullName, p.contactID from dbo.CustContact p ")
                                                     .arg(ShellFullNameSql(QStringLiteral("p")));
                          QString sql = person + QStringLiteral("where p.Active = 1 and p.contactID in (select r.ContactID "
                                                                "from dbo.CustContactCustRole r where r.CustRoleID = ?)");
                          QVariantList values{role};
                          // The second look-up has no test for Active, so a holder who has since
                          // become inactive is still listed. The union drops equal rows, so a
                          // holder who is also linked to the role appears once.
                          if (!holder.isEmpty() && HasId(c, QStringLiteral("@custID"))) {
                              sql += QStringLiteral(" union ") + person
                                     + QStringLiteral("where p.contactID = (select %1 from dbo.Customer where CustID = ?)").arg(holder);
                              // Added after the role because its marker stands in the second half:
                              // role 1 and customer 40 bind as 1, 40.
                              values << c.Arg(QStringLiteral("@custID"));
                          }
                          // The sort applies to the whole union, by its first column, FullName.
                          c.Select(sql + QStringLiteral(" order by 1"), values, {TextColumn("FullName")});
                      });
    RegisterProcedure(QStringLiteral("dbo.spSaveCustContactLinkCustRole"),
                      {Int("@CustContactCustRoleID"), Int("@contactID"), Bit("@Selected")}, [](ProcContext& c) {
                          RequireSessionViewPermission(c, 107, QStringLiteral("You do not have permission to save persons."));
                          // @CustContactCustRoleID is stored in and compared with CustRoleID, so
                          // callers pass the ID of a role, not of a link row. Both statements name
                          // the role before the person, so they share this list.
                          const QVariantList key{c.Arg(QStringLiteral("@CustContactCustRoleID")), c.Arg(QStringLiteral("@contactID"))};
                          // Unticking a role the person does not have deletes nothing and raises
                          // no error. Ticking relies on "or ignore" to pass over a link that the
                          // table's uniqueness rules reject.
                          if (c.ArgBool(QStringLiteral("@Selected")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.CustContactCustRole (CustRoleID, ContactID) values (?, ?)"), key);
                          else
                              c.Exec(QStringLiteral("delete from dbo.CustContactCustRole where CustRoleID = ? and ContactID = ?"), key);
                      });

    // Every customer role, ticked where the person may hold it.
    RegisterProcedure(QStringLiteral("dbo.spViewCustContactCustRoles"), {Int("@contactID").Opt()}, [](ProcContext& c) {
        // The roles are the outer table, so one without a link is still listed, with Checked 0. A
        // null @contactID equals no link's ContactID, so every role comes back unticked.
        c.Select(QStringLiteral("select r.CustRoleID as id, r.Description, "
                                "exists (select 1 from dbo.CustContactCustRole l where l.CustRoleID = r.CustRoleID "
                                "and l.ContactID = ?) as Checked from dbo.CustRole r order by r.Description"),
                 {c.Arg(QStringLiteral("@contactID"))}, {BitColumn("Checked")});
    });
    // The computer the person last logged in from: the newest entry of the
    // log-in computer log (TimeStamped when it was written, LastLogged the
    // computer's last start).
    RegisterProcedure(QStringLiteral("dbo.spGetContactComputerInfo"), {Int("@contactID").Opt()}, [](ProcContext& c) {
        // The newest entry is the one with the highest OrvoComputerInfoLogID, not the latest time.
        // Mind the aliases: the result's LastLogged comes from LastRebooted, while the column
        // Logged is returned as TimeStamped.
        c.Select(QStringLiteral("select Logged as TimeStamped, LastRebooted as LastLogged, Manufacturer, Model, SerialNo "
                                "from dbo.OrvoComputerInfoLog where contactID = ? order by OrvoComputerInfoLogID desc limit 1"),
                 {c.Arg(QStringLiteral("@contactID"))}, {DateColumn("TimeStamped"), DateColumn("LastLogged")});
    });

    // Active staff (persons with a log-in) of an office, department and
    // company, each filter left out when NULL; the given owner is always listed.
    RegisterProcedure(QStringLiteral("dbo.spViewCustContactsForOfficeDepts"),
                      {Int("@OfficeId").Opt(), Int("@DeptId").Opt(), Int("@ForThisOwnerContactID").Opt(), Int("@companyID").Opt()},
                      [](ProcContext& c) {
                          // A log-in that is null, empty or only spaces counts as none. Each
                          // filter below appends its text and its value together, which keeps
                          // markers and values in step.
                          QString filter = QStringLiteral("p.Active = 1 and coalesce(trim(p.login), '') <> ''");
                          QVariantList values;
                          if (HasId(c, QStringLiteral("@OfficeId"))) {
                              filter += QStringLiteral(" and p.OfficeID = ?");
                              values << c.Arg(QStringLiteral("@OfficeId"));
                          }
                          // Uses exists and not a join, so a person with several department links
                          // still gives one row.
                          if (HasId(c, QStringLiteral("@DeptId"))) {
                              filter += QStringLiteral(" and exists (select 1 from dbo.DeptContact d where d.ContactID = p.contactID and d.DeptID = ?)");
                              values << c.Arg(QStringLiteral("@DeptId"));
                          }
                          // The company is reached through the person's office, so somebody
                          // without an office belongs to no company here.
                          if (HasId(c, QStringLiteral("@companyID"))) {
                              filter += QStringLiteral(" and p.OfficeID in (select officeID from dbo.CompanyOffice where companyID = ?)");
                              values << c.Arg(QStringLiteral("@companyID"));
                          }
                          QString sql = QStringLiteral("select p.contactID as id, %1 as name from dbo.CustContact p where (%2)")
                                            .arg(ShellFullNameSql(QStringLiteral("p")), filter);
                          // The owner is joined with "or" outside the parenthesised filter, so he
                          // is listed even when inactive, without a log-in or in another office.
                          // His value goes last: office 3, department 7 and owner 20 bind as 3, 7,
                          // 20.
                          if (HasId(c, QStringLiteral("@ForThisOwnerContactID"))) {
                              sql += QStringLiteral(" or p.contactID = ?");
                              values << c.Arg(QStringLiteral("@ForThisOwnerContactID"));
                          }
                          c.Select(sql + QStringLiteral(" order by 2, 1"), values, {TextColumn("name")});
                      });

    // One recipient row, or one customer's recipients.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactForCommsConsole"),
                      {Int("@CustID").Opt(), Int("@ContactID").Opt(), Bit("@OptInFilter").Opt(false),
                       Bit("@ActiveRecipientsOnly").Opt(false)},
                      [](ProcContext& c) {
                          // A condition that is true for each row, so the filters can be added
                          // with "and" in either combination.
                          QString condition = QStringLiteral("1 = 1");
                          QVariantList values;
                          if (HasId(c, QStringLiteral("@CustID"))) {
                              condition += QStringLiteral(" and p.CustID = ?");
                              values << c.Arg(QStringLiteral("@CustID"));
                          }
                          if (HasId(c, QStringLiteral("@ContactID"))) {
                              condition += QStringLiteral(" and p.contactID = ?");
                              values << c.Arg(QStringLiteral("@ContactID"));
                          }
                          // Giving @CustID makes this a whole list for the opt-in rule, even when
                          // @ContactID is given too. Column 4 of the shared select is FullName, so
                          // the sort depends on the column order in SelectCommsConsoleContacts.
                          SelectCommsConsoleContacts(c, condition, values, HasId(c, QStringLiteral("@CustID")),
                                                     QStringLiteral("order by 4"));
                      });

    // Log-in names compare without regard to case; a blank name is never taken.
    RegisterProcedure(QStringLiteral("dbo.spGetIsUniqueCustContactLogin"),
                      {Int("@contactID").Opt(), Text("@login", 50), Bit("@IsUnique").Output().Opt()}, [](ProcContext& c) {
                          const QString login = c.ArgStr(QStringLiteral("@login")).trimmed();
                          // The person's own row is left out, so keeping one's present name counts
                          // as unique. For a new person the ID is null, and "contactID <> null"
                          // would match no row and let a used name pass as free; coalesce puts -1
                          // in its place. A blank name skips the query.
                          const bool taken = !login.isEmpty()
                              && c.Scalar(QStringLiteral("select count(*) from dbo.CustContact where login = ? "
                                                         "and contactID <> coalesce(?, -1)"),
                                          {login, c.Arg(QStringLiteral("@contactID"))})
                                         .toInt() > 0;
                          c.SetOutput(QStringLiteral("@IsUnique"), !taken);
                      });
    // The root itself when free, else the root followed by the first free number.
    RegisterProcedure(QStringLiteral("dbo.spGetUniqueLogin"), {Text("@rootlogin", 50)}, [](ProcContext& c) {
        // Cutting the root to 45 characters leaves room for five digits within the 50 that
        // spGetIsUniqueCustContactLogin accepts.
        const QString root = c.ArgStr(QStringLiteral("@rootlogin")).trimmed().left(45);
        QString login = root;
        // Tries the bare root first and then adds 1, 2 and so on. With "smith" and "smith1" in
        // use, the third query finds "smith2" free. Each attempt starts again from the root, so
        // the digits do not pile up. Nothing is written, so the name is not reserved until a
        // person is saved with it.
        for (int n = 1; c.Scalar(QStringLiteral("select count(*) from dbo.CustContact where login = ?"), {login}).toInt() > 0; ++n)
            login = root + QString::number(n);
        c.Select(QStringLiteral("select ? as login"), {login}, {TextColumn("login")});
    });
    // The embedded database has no mail of its own, so it says so rather than
    // pretending the e-mail went.
    RegisterProcedure(QStringLiteral("dbo.spSendPasswordToContact"),
                      {Int("@contactId"), Text("@login", 50).Opt(), Bit("@sendEmail").Opt(true)}, [](ProcContext& c) {
                          const db::RowStore row =
                              c.Query(QStringLiteral("select login, EMailAddr from dbo.CustContact where contactID = ?"),
                                       {c.Arg(QStringLiteral("@contactId"))});
                          // This test has to come before the values of row 0 are read, since an
                          // unknown ID gives no row.
                          if (row.RowCount() == 0)
                              c.RaiseError(QStringLiteral("The person does not exist."));
                          const QString login = row.Value(0, 0).toString().trimmed(), mail = row.Value(0, 1).toString().trimmed();
                          if (login.isEmpty())
                              c.RaiseError(QStringLiteral("The person has no log-in name."));
                          if (mail.isEmpty())
                              c.RaiseError(QStringLiteral("The person has no e-mail address."));
                          // Reached only after the person, the log-in name and the address have
                          // been checked, so the caller hears of those problems first. With
                          // @sendEmail off the procedure ends here without an error and changes
                          // nothing.
                          if (c.ArgBool(QStringLiteral("@sendEmail")))
                              c.RaiseError(QStringLiteral("Database mail is not set up on this server; the password e-mail was not sent."));
                      });

    // Rights of one user given to another.
    RegisterProcedure(QStringLiteral("dbo.spCopyAccessGroupsBetweenUsers"),
                      {Int("@DestContactID"), Int("@SrcContactID"), Bit("@RemoveExtras").Opt(false)}, [](ProcContext& c) {
                          RequireSessionViewPermission(c, CopyAccessGroupsPermission,
                                                       QStringLiteral("You do not have permission to copy access groups."));
                          // Has to run before the copy: once the rows are in place, the acting
                          // user would already hold the rights being compared.
                          RequireNoRightsGainedByOneself(c);
                          CopyPersonRows(c, QStringLiteral("GroupContactControlContact"), QStringLiteral("ContactID"), QStringLiteral("GroupID"));
                      });
    RegisterProcedure(QStringLiteral("dbo.spCopyAccountViewPermissionsBetweenUsers"),
                      {Int("@DestContactID"), Int("@SrcContactID"), Bit("@RemoveExtras").Opt(false)}, [](ProcContext& c) {
                          RequireSessionViewPermission(c, CopyAccountViewsPermission,
                                                       QStringLiteral("You do not have permission to copy account view permissions."));
                          // Account views are kept in two tables, one by customer and one by
                          // person. @RemoveExtras works on each table by itself, so extras in one
                          // do not depend on the other.
                          CopyPersonRows(c, QStringLiteral("ViewPermCust"), QStringLiteral("ContactID"), QStringLiteral("CustID"));
                          CopyPersonRows(c, QStringLiteral("ViewPermContact"), QStringLiteral("ContactID"), QStringLiteral("ViewContactID"));
                      });

    // E-mail domains whose addresses the person form may not unlock (the rows
    // of dbo.NonUnlockableEmailDomain). Takes a domain or a whole address.
    RegisterScalarFunction(QStringLiteral("dbo.fnIsNonUnlockableEmailDomain"), 1, [](Session& s, const QVariantList& args) {
        QString domain = args.value(0).toString().trimmed();
        // Takes the text after the last "@": "name@domain" gives "domain", and a bare domain has
        // no "@", so it is used whole.
        const int at = domain.lastIndexOf(QLatin1Char('@'));
        if (at >= 0)
            domain = domain.mid(at + 1);
        // Covers a null argument, blank text and an address that ends in "@"; none of them is
        // looked up.
        if (domain.isEmpty())
            return QVariant(false);
        const db::RowStore rows = s.Query(QStringLiteral("select count(*) from dbo.NonUnlockableEmailDomain where Domain = ?"),
                                          {domain});
        return QVariant(rows.RowCount() > 0 && rows.Value(0, 0).toInt() > 0);
    });
}
