// Procedures of permissions, user groups, user groupings and customer view
// permissions, as the shell's data modules call them.
#include "ShellDatabase.h"
#include "ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

#include <functional>
#include <optional>
#include <QRegularExpression>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The rights of the windows that offer these writes: the group access rights
// window, the grouping manager, the groups of a user, the customers a user
// may see.
constexpr int GroupAccessRightsPermission = 8;
constexpr int ManageUserGroupingPermission = 99;
constexpr int UserGroupsPermission = 38;
constexpr int UserPermissionsPermission = 40;

// Asked at the very start of spSetGroupViewPermissions, before any lookup or write, so that a
// refused call leaves the tables as they were.
void RequireGroupRightsPermission(ProcContext& c)
{
    RequireSessionViewPermission(c, GroupAccessRightsPermission,
                                 QStringLiteral("You do not have permission to change the rights of user groups."));
}

// Guards both ways into the customer view tables: spUpdateViewPerm_Cust and
// spUpdateViewPerm_Contact call it directly, and a grouping linked through ViewPermCust or
// ViewPermContact reaches it by RequireLinkRight.
void RequireCustomerViewsPermission(ProcContext& c)
{
    RequireSessionViewPermission(c, UserPermissionsPermission,
                                 QStringLiteral("You do not have permission to change which customers users may see."));
}

// Asks for the same permission as RequireGroupRightsPermission and differs in the message alone.
// spUpdateContactPermGroup calls it directly and groupings over GroupContactControlContact call it
// through RequireLinkRight, so keep both paths on the same right.
void RequireGroupMembersPermission(ProcContext& c)
{
    RequireSessionViewPermission(c, GroupAccessRightsPermission,
                                 QStringLiteral("You do not have permission to change the members of user groups."));
}

// A column the grouping needs, as the catalogue spells it; raises 207 when the table lacks it.
QString ShellGroupingColumn(const QStringList& columns, const QString& table, const QString& name)
{
    const QString column = FindColumn(columns, name);
    if (column.isEmpty())
        RaiseSqlError(207, QStringLiteral("Invalid column name '%1' in table '%2'.").arg(name.trimmed(), table),
                      db::ErrorKind::ObjectNotFound);
    // The catalogue's spelling is returned, not the caller's, because FindShellGrouping compares
    // the key with the column list by a case-sensitive comparison.
    return column;
}

// A grouping's tables and columns, checked against the catalogue and quoted.
struct TShellGrouping {
    // These names are already quoted, and both tables carry the "dbo." prefix, so callers splice
    // them into SQL with arg() as they stand. IDs still travel as ? parameters.
    QString GroupTable, GroupKey, GroupDescription, GroupOffice;   // GroupOffice empty: groups of every office
    // LinkGroup is the link table's column with the same name as the group table's key, and
    // LinkContact is its ContactID column; together they identify one membership.
    QString LinkTable, LinkGroup, LinkContact;
    // A link table that hands out rights (user group members, customer
    // views) is changed only with the right of the window that administers it.
    std::function<void(ProcContext&)> RequireLinkRight;
};

// None when the grouping does not exist.
std::optional<TShellGrouping> FindShellGrouping(ProcContext& c, const QVariant& groupingID)
{
    // The row holds table and column names as data. An identifier cannot be bound to a ?, so each
    // name is looked up in the catalogue and quoted before it goes into SQL text.
    const db::RowStore row = c.Query(QStringLiteral("select GroupTableName, PrimaryKeyName, LinkTableName, LinkPrimaryKey "
                                                    "from dbo.UserGrouping where UserGroupingID = ?"),
                                     {groupingID});
    // Only a missing grouping row gives an empty result. A row that names a column its table does
    // not have raises error 207 instead, for lists as well as for writes.
    if (row.RowCount() == 0)
        return std::nullopt;
    TShellGrouping g;
    const QString groupTable = CatalogTable(c, row.Value(0, 0).toString());
    const QStringList groupCols = CatalogColumns(c, groupTable);
    const QString key = ShellGroupingColumn(groupCols, groupTable, row.Value(0, 1).toString());
    // Picks the column shown as the group's label. With columns GroupID, Title, OfficeID and key
    // GroupID there is no Description, so the loop skips the key and takes Title.
    QString descr = FindColumn(groupCols, QStringLiteral("Description"));
    if (descr.isEmpty())   // else the first column after the key
        for (const QString& col : groupCols)
            if (col != key) {
                descr = col;
                break;
            }
    // A table whose only column is the key uses the key as its label. GroupDescription is
    // therefore never left empty, which would break the select lists built from it.
    if (descr.isEmpty())
        descr = key;
    // Unlike the key, this column is optional, so it is searched with FindColumn, which gives an
    // empty name here instead of raising.
    const QString office = FindColumn(groupCols, QStringLiteral("OfficeID"));
    const QString linkTable = CatalogTable(c, row.Value(0, 2).toString());
    const QStringList linkCols = CatalogColumns(c, linkTable);
    // Called for its check alone: it raises 207 when the link table lacks the column stored in
    // LinkPrimaryKey. The name itself is not kept in the struct.
    ShellGroupingColumn(linkCols, linkTable, row.Value(0, 3).toString());
    // The link table has to repeat the name of the group key: a group table keyed by GroupID needs
    // a GroupID column in its link table, or the grouping raises 207.
    const QString linkGroup = ShellGroupingColumn(linkCols, linkTable, key);
    const QString linkContact = ShellGroupingColumn(linkCols, linkTable, QStringLiteral("ContactID"));
    // Quoting comes after all lookups and comparisons, which work on the plain catalogue names.
    // The local variables stay unquoted for the link table test below.
    g.GroupTable = QStringLiteral("dbo.") + QuotedName(groupTable);
    g.GroupKey = QuotedName(key);
    g.GroupDescription = QuotedName(descr);
    g.GroupOffice = office.isEmpty() ? QString() : QuotedName(office);
    g.LinkTable = QStringLiteral("dbo.") + QuotedName(linkTable);
    g.LinkGroup = QuotedName(linkGroup);
    g.LinkContact = QuotedName(linkContact);
    // The right follows from the link table, not from the grouping's ID, so any grouping row that
    // points at one of these tables gets the check. For other link tables RequireLinkRight stays
    // empty and the calling procedure's own check is the only one.
    if (linkTable.compare(QLatin1String("GroupContactControlContact"), Qt::CaseInsensitive) == 0)
        g.RequireLinkRight = RequireGroupMembersPermission;
    else if (linkTable.compare(QLatin1String("ViewPermCust"), Qt::CaseInsensitive) == 0
             || linkTable.compare(QLatin1String("ViewPermContact"), Qt::CaseInsensitive) == 0)
        g.RequireLinkRight = RequireCustomerViewsPermission;
    return g;
}

// The variant for writes: an unknown grouping is an error here, while the list procedures call
// FindShellGrouping themselves and answer with no rows.
TShellGrouping ShellGrouping(ProcContext& c, const QVariant& groupingID)
{
    std::optional<TShellGrouping> g = FindShellGrouping(c, groupingID);
    if (!g)
        c.RaiseError(QStringLiteral("User grouping %1 does not exist.").arg(groupingID.toString()));
    // This relies on RaiseError leaving the function by an exception, since dereferencing an empty
    // optional is undefined.
    return *g;
}

// A grouping over the user groups or the customer views hands out rights, so
// its members are the administering window's to change, whichever window
// offers them.
void ShellSetMembership(ProcContext& c, const TShellGrouping& g, const QVariant& contactID, const QVariant& groupID, bool member)
{
    // An empty std::function tests as false, and calling it would throw, hence the test. This
    // right comes on top of the one the procedure has already asked for: spUpdateUserGroups on a
    // grouping over GroupContactControlContact needs permission 99 and permission 8.
    if (g.RequireLinkRight)
        g.RequireLinkRight(c);
    if (member) {
        // The count makes adding a present member do nothing. "insert or ignore" would depend on a
        // unique key over both columns, which a link table named in UserGrouping need not have.
        if (c.Scalar(QStringLiteral("select count(*) from %1 where %2 = ? and %3 = ?").arg(g.LinkTable, g.LinkGroup, g.LinkContact),
                     {groupID, contactID})
                .toInt()
            == 0)
            c.Exec(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(g.LinkTable, g.LinkGroup, g.LinkContact),
                   {groupID, contactID});
    } else {
        // Removing someone who is not a member matches no row and is no error; if the pair is
        // stored more than once, all its rows go.
        c.Exec(QStringLiteral("delete from %1 where %2 = ? and %3 = ?").arg(g.LinkTable, g.LinkGroup, g.LinkContact),
               {groupID, contactID});
    }
}

// Persons who count as users: active, with a log-in name.
const char* const ShellIsUser = "(p.Active = 1 and coalesce(trim(p.login), '') <> '')";

// The shell's lists take longer search texts than the common 50/100.
constexpr int ShellSearchColumnSize = 100;
constexpr int ShellSearchTextSize = 210;

// One type list shared by the person and group lists, built on first use. Many results have only a
// few of these columns, so an entry without its column must do no harm, and changing an entry
// affects every list that passes it.
const ColumnTypes& ShellPersonTypes()
{
    static const ColumnTypes t{TextColumn("FullName"), TextColumn("Name"),         TextColumn("ContactName"),
                               IntColumn("Selected"),  IntColumn("ContactID"),    IntColumn("CustID"),
                               TextColumn("AcctName"), TextColumn("acctNo"),      TextColumn("Manufacturer"),
                               TextColumn("Model"),    TextColumn("SerialNo"),    DateColumn("LastRebooted"),
                               IntColumn("GroupID"),   TextColumn("Description")};
    return t;
}

// The lists of a grouping that does not exist are empty (writes still raise).
void ShellNoRows(ProcContext& c, const QString& columns)
{
    // The text lands right after "0 as", so it must begin with a bare column name: "GroupID, '' as
    // Description" becomes "select 0 as GroupID, '' as Description where 1 = 0". The caller still
    // gets the column names, with no rows.
    c.Select(QStringLiteral("select 0 as %1 where 1 = 0").arg(columns), {}, ShellPersonTypes());
}

// Registers the reads and writes over permissions, groups and group members. The two writes,
// spSetGroupViewPermissions and spUpdateContactPermGroup, ask for the session's right before they
// touch a table.
void RegisterPermissionProcedures()
{
    // The current user's permission set: every permission of his groups, once.
    RegisterProcedure(QStringLiteral("dbo.spGetUserViewPermissions"), {Int("@UserId")}, [](ProcContext& c) {
        // The nested "in" is what keeps each permission single: a user in groups 3 and 5 that both
        // hold permission 40 gets one row, where a plain join would give two.
        c.Select(QStringLiteral("select v.ViewPermissionID, v.Description from dbo.ViewPermission v "
                                "where v.ViewPermissionID in (select gv.ViewPermissionID from dbo.GroupViewPermission gv "
                                "join dbo.GroupContactControlContact m on m.GroupID = gv.GroupID where m.ContactID = @UserId) "
                                "order by v.ViewPermissionID"));
    });

    // A text without a search column looks in the description.
    RegisterSearchView(
        {.Name = QStringLiteral("dbo.spViewUserControlGroups"),
         .Select = QStringLiteral("select g.GroupID as GroupId, g.Description, g.EMailAddr from dbo.GroupContactControl g where 1 = 1"),
         .Columns = {{QStringLiteral("Description"), QStringLiteral("g.Description")},
                     {QStringLiteral("GroupId"), QStringLiteral("g.GroupID")},
                     {QStringLiteral("EMailAddr"), QStringLiteral("g.EMailAddr")}},
         .OrderBy = QStringLiteral("order by g.Description"),
         .Types = {IntColumn("GroupId")},
         .Extra = {Text("@HasViewPermission", 255).Opt(QString()), Text("@PersonFilter", 255).Opt(QString())},
         .Filter =
             [](ProcContext& c, QString& sql, QVariantList& values) {
                 // The base select ends in "where 1 = 1", so each filter can simply append text
                 // that starts with "and". A blank argument adds nothing.
                 const QString perm = c.ArgStr(QStringLiteral("@HasViewPermission")).trimmed();
                 if (!perm.isEmpty()) {
                     // The text is tried as a description pattern and as a whole ID. By the ID
                     // test, 40 finds permission 40 but neither 140 nor 400.
                     sql += QStringLiteral(" and g.GroupID in (select gv.GroupID from dbo.GroupViewPermission gv "
                                           "join dbo.ViewPermission v on v.ViewPermissionID = gv.ViewPermissionID "
                                           "where v.Description like ? or cast(v.ViewPermissionID as text) = ?)");
                     // Values are matched to the ? marks by position, so they must be appended in
                     // the order in which the marks were added to the SQL.
                     values << LikePattern(perm) << perm;
                 }
                 const QString person = c.ArgStr(QStringLiteral("@PersonFilter")).trimmed();
                 if (!person.isEmpty()) {
                     // Groups are chosen through their members' IDs, so a group is listed once
                     // even when several of its members match the name or log-in.
                     sql += QStringLiteral(" and g.GroupID in (select m.GroupID from dbo.GroupContactControlContact m "
                                           "join dbo.CustContact p on p.contactID = m.ContactID "
                                           "where %1 like ? or p.login like ?)")
                                .arg(ShellFullNameSql(QStringLiteral("p")));
                     // The same pattern goes in twice because the name test and the log-in test
                     // each have a ? of their own.
                     values << LikePattern(person) << LikePattern(person);
                 }
             },
         .ColumnSize = ShellSearchColumnSize,
         .TextSize = ShellSearchTextSize,
         .DefaultColumn = QStringLiteral("Description")});

    RegisterProcedure(QStringLiteral("dbo.spGetUserViewPermGroup"), {Int("@GroupId")}, [](ProcContext& c) {
        // Reads the same row as spGetGroupContactControl but returns it under the names GroupId
        // and description; the types below are keyed to exactly these aliases.
        c.Select(QStringLiteral("select GroupID as GroupId, Description as description, EMailAddr "
                                "from dbo.GroupContactControl where GroupID = @GroupId"),
                 {}, {IntColumn("GroupId"), TextColumn("description")});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetGroupContactControl"), {Int("@GroupID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select GroupID, Description, EMailAddr from dbo.GroupContactControl where GroupID = @GroupID"));
    });

    // Every permission the mask matches, ticked when the group holds it.
    // Field 0 matches the description, 1 the security ID: a mask that is a
    // number once its wildcards are taken off (the window sends 39 as "39%")
    // names that one ID; any other mask is matched against the ID's digits.
    RegisterProcedure(QStringLiteral("dbo.spGetGroupViewPermissions"),
                      {Int("@GroupID"), Text("@DescrMask", 255).Opt(QString()), Int("@FieldToFilter").Opt()},
                      [](ProcContext& c) {
                          QString mask = c.ArgStr(QStringLiteral("@DescrMask"));
                          // An empty mask turns into "%", so it lists everything with either
                          // field. For the ID field, "%" without its wildcards is an empty text,
                          // which is no number, so it ends in the "like" branch and matches every
                          // ID.
                          if (mask.isEmpty())
                              mask = QStringLiteral("%");
                          // The mask is bound as it came, not through LikePattern, so the
                          // wildcards are the caller's business: "View" without a "%" matches only
                          // that whole description.
                          QString where = QStringLiteral("v.Description like ?");
                          QVariant match = mask;
                          if (c.ArgInt(QStringLiteral("@FieldToFilter")) == 1) {
                              bool number = false;
                              // Works on a copy, because remove() changes the string in place and
                              // the "like" branch still needs the mask with its wildcards. "39%"
                              // becomes 39 and is compared as a number, so 390 is not listed;
                              // "3x%" fails toInt and stays a pattern.
                              const int id = QString(mask).remove(QLatin1Char('%')).remove(QLatin1Char('_')).trimmed().toInt(&number);
                              where = number ? QStringLiteral("v.ViewPermissionID = ?") : QStringLiteral("cast(v.ViewPermissionID as text) like ?");
                              // Replaces the text by an integer, so that the value fits the "="
                              // comparison with the ID column chosen above.
                              if (number)
                                  match = id;
                          }
                          // The group condition belongs in the "on" clause: in the "where" it
                          // would drop the permissions the group lacks, which have to appear with
                          // Selected 0. Its ? also comes first in the text, so @GroupID is bound
                          // before the mask.
                          c.Select(QStringLiteral("select v.ViewPermissionID, v.Description as description, "
                                                  "case when gv.GroupID is null then 0 else 1 end as Selected, v.TestDatabaseOnly "
                                                  "from dbo.ViewPermission v left join dbo.GroupViewPermission gv "
                                                  "on gv.ViewPermissionID = v.ViewPermissionID and gv.GroupID = ? "
                                                  "where %1 order by v.Description, v.ViewPermissionID")
                                       .arg(where),
                                   {c.Arg(QStringLiteral("@GroupID")), match},
                                   {TextColumn("description"), IntColumn("Selected"), BitColumn("TestDatabaseOnly")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spSetGroupViewPermissions"),
                      {Int("@GroupId"), Int("@ViewPermID"), Bit("@Selected")}, [](ProcContext& c) {
                          RequireGroupRightsPermission(c);
                          // The group has to exist for a removal as well as for a grant.
                          RequireRow(c, QStringLiteral("select 1 from dbo.GroupContactControl where GroupID = @GroupId"), {}, QStringLiteral("User group %1 does not exist.").arg(c.ArgInt(QStringLiteral("@GroupId"))));
                          if (c.ArgBool(QStringLiteral("@Selected"))) {
                              // Only a grant checks that the permission exists, so a row left
                              // behind by a permission that is gone can still be removed.
                              RequireRow(c, QStringLiteral("select 1 from dbo.ViewPermission where ViewPermissionID = @ViewPermID"), {}, QStringLiteral("View permission %1 does not exist.").arg(c.ArgInt(QStringLiteral("@ViewPermID"))));
                              // "insert or ignore" skips a row that would break a uniqueness rule,
                              // so with a unique key over the pair a repeated grant changes
                              // nothing.
                              c.Exec(QStringLiteral("insert or ignore into dbo.GroupViewPermission (GroupID, ViewPermissionID) "
                                                    "values (@GroupId, @ViewPermID)"));
                          } else {
                              c.Exec(QStringLiteral("delete from dbo.GroupViewPermission where GroupID = @GroupId and ViewPermissionID = @ViewPermID"));
                          }
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewMemberContactsForViewPermGroup"),
                      {Int("@GroupID"), Text("@PersonFilter", 255).Opt(QString())}, [](ProcContext& c) {
                          // The inner join means that a membership whose contact has no
                          // CustContact row is not listed.
                          QString sql = QStringLiteral("select p.contactID, %1 as ContactName from dbo.GroupContactControlContact m "
                                                       "join dbo.CustContact p on p.contactID = m.ContactID where m.GroupID = ?")
                                            .arg(ShellFullNameSql(QStringLiteral("p")));
                          // The group's ? stands first in the SQL, so its value must lead the
                          // list; the person patterns are added after it.
                          QVariantList values{c.Arg(QStringLiteral("@GroupID"))};
                          const QString person = c.ArgStr(QStringLiteral("@PersonFilter")).trimmed();
                          if (!person.isEmpty()) {
                              // The brackets matter: "and" binds tighter than "or", so without
                              // them a log-in match would bring in members of every other group.
                              sql += QStringLiteral(" and (%1 like ? or p.login like ?)").arg(ShellFullNameSql(QStringLiteral("p")));
                              values << LikePattern(person) << LikePattern(person);
                          }
                          // Sorts by the second column, the computed name, so putting a column in
                          // front of it would change the order of the list.
                          c.Select(sql + QStringLiteral(" order by 2"), values, ShellPersonTypes());
                      });

    RegisterProcedure(QStringLiteral("dbo.spUpdateContactPermGroup"),
                      {Int("@contactID"), Int("@groupID"), Bit("@delete")}, [](ProcContext& c) {
                          RequireGroupMembersPermission(c);
                          if (c.ArgBool(QStringLiteral("@delete"))) {
                              // A removal returns before the check that the group exists, so
                              // memberships of a group that is gone can still be cleared.
                              c.Exec(QStringLiteral("delete from dbo.GroupContactControlContact where GroupID = @groupID and ContactID = @contactID"));
                              return;
                          }
                          RequireRow(c, QStringLiteral("select 1 from dbo.GroupContactControl where GroupID = @groupID"), {}, QStringLiteral("User group %1 does not exist.").arg(c.ArgInt(QStringLiteral("@groupID"))));
                          c.Exec(QStringLiteral("insert or ignore into dbo.GroupContactControlContact (GroupID, ContactID) "
                                                "values (@groupID, @contactID)"));
                      });
}

// Registers the person list and the customer grants. spUpdateViewPerm_Cust and
// spUpdateViewPerm_Contact write the grants, spViewContactsPermForContact lists them, and
// fnCanContactViewCust evaluates them through ShellViewableCustomerCondition.
void RegisterUserProcedures()
{
    // The person list. Filters: office, departments (IDs separated by commas),
    // persons who may own customers, one customer, active users only.
    RegisterSearchView(
        {.Name = QStringLiteral("dbo.spViewContacts"),
         // The workstation of the person's latest log-on.
         .Select = QStringLiteral("select p.CustID, p.contactID as ContactID, %1 as FullName, p.login as Login, "
                                  "cu.AcctName as acctName, cu.AcctNo as acctNo, p.EMailAddr as EmailAddr, ci.Manufacturer, ci.Model, "
                                  "ci.SerialNo, ci.LastRebooted, p.FirstName, p.LastName "
                                  "from dbo.CustContact p left join dbo.Customer cu on cu.CustID = p.CustID "
                                  "left join (select l.contactID, max(l.OrvoComputerInfoLogID) as LastID "
                                  "from dbo.OrvoComputerInfoLog l group by l.contactID) last on last.contactID = p.contactID "
                                  "left join dbo.OrvoComputerInfoLog ci on ci.OrvoComputerInfoLogID = last.LastID where 1 = 1")
                       .arg(ShellFullNameSql(QStringLiteral("p"))),
         .Columns = {{QStringLiteral("ContactID"), QStringLiteral("p.contactID")},
                     {QStringLiteral("FullName"), ShellFullNameSql(QStringLiteral("p"))},
                     {QStringLiteral("Login"), QStringLiteral("p.login")},
                     {QStringLiteral("acctName"), QStringLiteral("cu.AcctName")},
                     {QStringLiteral("acctNo"), QStringLiteral("cu.AcctNo")},
                     {QStringLiteral("EmailAddr"), QStringLiteral("p.EMailAddr")},
                     {QStringLiteral("Manufacturer"), QStringLiteral("ci.Manufacturer")},
                     {QStringLiteral("Model"), QStringLiteral("ci.Model")},
                     {QStringLiteral("SerialNo"), QStringLiteral("ci.SerialNo")},
                     {QStringLiteral("LastRebooted"), QStringLiteral("ci.LastRebooted")},
                     {QStringLiteral("FirstName"), QStringLiteral("p.FirstName")},
                     {QStringLiteral("LastName"), QStringLiteral("p.LastName")}},
         .OrderBy = QStringLiteral("order by 3, 2"),
         .Types = ShellPersonTypes(),
         .Extra = {Bit("@ContactsFiltered").Opt(), Int("@OfficeID").Opt(), Text("@DeptGroups", 4000).Opt(QString()),
                   Bit("@FilterCanOwnCustomer").Opt(), Int("@CustID").Opt(), Bit("@ActiveDRMQOnly").Opt()},
         .Filter =
             [](ProcContext& c, QString& sql, QVariantList& values) {
                 // The filters are joined by "and", so each one set narrows the list further.
                 // Every value is appended directly after its ? so that SQL and values stay in
                 // step.
                 if (HasId(c, QStringLiteral("@OfficeID"))) {
                     sql += QStringLiteral(" and p.OfficeID = ?");
                     values << c.ArgInt(QStringLiteral("@OfficeID"));
                 }
                 // "%" (what a list sends for "any") means no department filter.
                 const QVariantList depts = c.ArgStr(QStringLiteral("@DeptGroups")).trimmed() == QLatin1String("%")
                                                ? QVariantList()
                                                : IdListArg(c, QStringLiteral("@DeptGroups"));
                 // No IDs means no condition at all; an empty "in" list would match nobody.
                 if (!depts.isEmpty()) {
                     // One ? is needed for each ID. The subquery keeps a person who belongs to two
                     // of the chosen departments on a single row.
                     sql += QStringLiteral(" and p.contactID in (select d.ContactID from dbo.DeptContact d where d.DeptID in (%1))")
                                .arg(Placeholders(depts.size()));
                     // Streaming one list into another appends its elements, so each ID fills a
                     // placeholder of its own.
                     values << depts;
                 }
                 if (c.ArgBool(QStringLiteral("@FilterCanOwnCustomer")))
                     sql += QStringLiteral(" and p.allowOwnedCustomers = 1");
                 if (HasId(c, QStringLiteral("@CustID"))) {
                     sql += QStringLiteral(" and p.CustID = ?");
                     values << c.ArgInt(QStringLiteral("@CustID"));
                 }
                 // ShellIsUser is written for the alias p, which a select using it must give to
                 // CustContact.
                 if (c.ArgBool(QStringLiteral("@ActiveDRMQOnly")))
                     sql += QStringLiteral(" and ") + QLatin1String(ShellIsUser);
             },
         .ColumnSize = ShellSearchColumnSize,
         .TextSize = ShellSearchTextSize});

    // The stored customer grants of one primary user: a row with CustID -1
    // for every user whose customers he may all see, then one row per chosen
    // customer under its owner; rows of one viewable user follow one another.
    RegisterProcedure(QStringLiteral("dbo.spViewContactsPermForContact"), {Int("@contactID")}, [](ProcContext& c) {
        // The two halves share their columns. If the contact may see all customers of user 12, the
        // first gives (12, -1, null, name); a single grant for customer 300 owned by 12 gives (12,
        // 300, account, name). Within a user -1 sorts before positive customer IDs, so the "all"
        // row leads. A customer without an owner is listed under ContactID -1 with an empty name.
        c.Select(QStringLiteral("select ContactID, CustID, AcctName, FullName from ("
                                "select v.ViewContactID as ContactID, -1 as CustID, null as AcctName, %1 as FullName "
                                "from dbo.ViewPermContact v left join dbo.CustContact p on p.contactID = v.ViewContactID "
                                "where v.ContactID = @contactID "
                                "union all "
                                "select coalesce(cu.UOwnerID, -1), vc.CustID, cu.AcctName, %1 "
                                "from dbo.ViewPermCust vc left join dbo.Customer cu on cu.CustID = vc.CustID "
                                "left join dbo.CustContact p on p.contactID = cu.UOwnerID where vc.ContactID = @contactID) "
                                "order by FullName, ContactID, CustID")
                     .arg(ShellFullNameSql(QStringLiteral("p"))),
                 {}, ShellPersonTypes());
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateViewPerm_Cust"),
                      {Int("@ContactID"), Int("@CustID"), Bit("@CanView")}, [](ProcContext& c) {
                          // A new person's view of his own customer comes with his
                          // insert, whoever may insert him.
                          const bool ownCustomer = c.ArgBool(QStringLiteral("@CanView"))
                              && c.Scalar(QStringLiteral("select count(*) from dbo.CustContact where contactID = @ContactID "
                                                         "and CustID = @CustID")).toInt() > 0;
                          // Only a grant for the customer in the person's own CustContact row goes
                          // without the right. With contact 12 on customer 5, granting 5 passes,
                          // while granting 6 needs the right, and so does withdrawing 5, because
                          // the test above is false whenever @CanView is off.
                          if (!ownCustomer)
                              RequireCustomerViewsPermission(c);
                          if (c.ArgBool(QStringLiteral("@CanView")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.ViewPermCust (ContactID, CustID) values (@ContactID, @CustID)"));
                          else
                              c.Exec(QStringLiteral("delete from dbo.ViewPermCust where ContactID = @ContactID and CustID = @CustID"));
                      });

    // Grants or revokes all customers of one user; the chosen-customer grants
    // are rows of their own and stay as they are.
    RegisterProcedure(QStringLiteral("dbo.spUpdateViewPerm_Contact"),
                      {Int("@ContactIDFrom"), Int("@ContactIDTo"), Bit("@CanView")}, [](ProcContext& c) {
                          RequireCustomerViewsPermission(c);
                          // "From" is the person who gains the view and "To" the owner whose
                          // customers become visible: From 12 and To 15 lets 12 see what 15 owns,
                          // not the reverse.
                          if (c.ArgBool(QStringLiteral("@CanView")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.ViewPermContact (ContactID, ViewContactID) "
                                                    "values (@ContactIDFrom, @ContactIDTo)"));
                          else
                              c.Exec(QStringLiteral("delete from dbo.ViewPermContact where ContactID = @ContactIDFrom "
                                                    "and ViewContactID = @ContactIDTo"));
                      });

    // The arguments are the contact first and the customer second, the opposite of the parameter
    // order of ShellViewableCustomerCondition.
    RegisterScalarFunction(QStringLiteral("dbo.fnCanContactViewCust"), 2, [](Session& s, const QVariantList& args) {
        // The one-row subselect x binds each argument once and gives it a column name. The
        // condition repeats both expressions, so passing plain ? marks would take a value for
        // every repetition.
        const db::RowStore r = s.Query(QStringLiteral("select %1 from (select ? as ContactID, ? as CustID) x")
                                           .arg(ShellViewableCustomerCondition(QStringLiteral("x.CustID"), QStringLiteral("x.ContactID"))),
                                       {args.value(0), args.value(1)});
        // No row, null or 0 all count as "may not see"; only a nonzero result is a yes.
        return QVariant(r.RowCount() > 0 && r.Value(0, 0).toInt() != 0);
    });
}

// The lists resolve their grouping with FindShellGrouping and fall back to ShellNoRows; the two
// writes resolve it with ShellGrouping and both end in ShellSetMembership. The SQL is built per
// call, as each grouping has its own tables.
void RegisterGroupingProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetUserGrouping"), {Int("@UserGroupingID")}, [](ProcContext& c) {
        // Returns the names as stored in the row, without the catalogue check and quoting that
        // FindShellGrouping applies.
        c.Select(QStringLiteral("select UserGroupingID, Description, GroupTableName, PrimaryKeyName, LinkTableName, LinkPrimaryKey "
                                "from dbo.UserGrouping where UserGroupingID = @UserGroupingID"));
    });

    RegisterSearchView({.Name = QStringLiteral("dbo.spViewUserGroupings"),
                        .Select = QStringLiteral("select UserGroupingID, Description from dbo.UserGrouping where 1 = 1"),
                        .Columns = {{QStringLiteral("UserGroupingID"), QStringLiteral("UserGroupingID")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description"),
                        .ColumnSize = ShellSearchColumnSize,
                        .TextSize = ShellSearchTextSize});

    // The groups of a grouping; an office other than -1 keeps the groups of
    // that office and those of no office.
    RegisterProcedure(QStringLiteral("dbo.spViewUserGroupsAll"), {Int("@Option"), Int("@OfficeID").Opt()}, [](ProcContext& c) {
        const std::optional<TShellGrouping> found = FindShellGrouping(c, c.Arg(QStringLiteral("@Option")));
        if (!found)
            return ShellNoRows(c, QStringLiteral("GroupID, '' as Description"));
        const TShellGrouping& g = *found;
        // The aliases give every grouping the same result columns, whatever its table calls them.
        QString sql = QStringLiteral("select %1 as GroupID, %2 as Description from %3").arg(g.GroupKey, g.GroupDescription, g.GroupTable);
        QVariantList values;
        // The filter needs both an office column in the group table and an office ID in the call;
        // a grouping without that column lists its groups for every office.
        if (!g.GroupOffice.isEmpty() && HasId(c, QStringLiteral("@OfficeID"))) {
            // This "or" is the whole "where" clause and so needs no brackets; a further condition
            // joined by "and" would require them.
            sql += QStringLiteral(" where %1 is null or %1 = ?").arg(g.GroupOffice);
            values << c.ArgInt(QStringLiteral("@OfficeID"));
        }
        // Sorts by position, label first and then key, so that groups with equal labels keep a
        // fixed order.
        c.Select(sql + QStringLiteral(" order by 2, 1"), values, ShellPersonTypes());
    });

    RegisterProcedure(QStringLiteral("dbo.spViewGroupsForContact"), {Int("@Option"), Int("@ContactID")}, [](ProcContext& c) {
        const std::optional<TShellGrouping> found = FindShellGrouping(c, c.Arg(QStringLiteral("@Option")));
        if (!found)
            return ShellNoRows(c, QStringLiteral("GroupID, '' as Description, 0 as Selected"));
        const TShellGrouping& g = *found;
        // The prefixes g and l are needed because the link table's group column has the same name
        // as the group key. "exists" keeps each group on one row, even if a membership is stored
        // twice.
        c.Select(QStringLiteral("select g.%1 as GroupID, g.%2 as Description, "
                                "case when exists (select 1 from %4 l where l.%5 = g.%1 and l.%6 = ?) then 1 else 0 end as Selected "
                                "from %3 g order by 2, 1")
                     .arg(g.GroupKey, g.GroupDescription, g.GroupTable, g.LinkTable, g.LinkGroup, g.LinkContact),
                 {c.Arg(QStringLiteral("@ContactID"))}, ShellPersonTypes());
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateGroupsForContact"),
                      {Int("@Option"), Int("@ContactID"), Int("@GroupID"), Bit("@Selected")}, [](ProcContext& c) {
                          // Checked before the grouping is resolved. spUpdateUserGroups makes the
                          // same change to the tables but asks for ManageUserGroupingPermission
                          // instead.
                          RequireSessionViewPermission(c, UserGroupsPermission,
                                                       QStringLiteral("You do not have permission to change the groups of users."));
                          const TShellGrouping g = ShellGrouping(c, c.Arg(QStringLiteral("@Option")));
                          // For a grouping over GroupContactControlContact this call also asks for
                          // permission 8, so the caller then needs 38 and 8 together.
                          ShellSetMembership(c, g, c.Arg(QStringLiteral("@ContactID")), c.Arg(QStringLiteral("@GroupID")),
                                             c.ArgBool(QStringLiteral("@Selected")));
                      });

    RegisterProcedure(QStringLiteral("dbo.spUpdateUserGroups"),
                      {Int("@UserGroupingID"), Int("@UserID"), Int("@GroupID"), Bit("@InGroup")}, [](ProcContext& c) {
                          RequireSessionViewPermission(c, ManageUserGroupingPermission,
                                                       QStringLiteral("You do not have permission to manage user groupings."));
                          const TShellGrouping g = ShellGrouping(c, c.Arg(QStringLiteral("@UserGroupingID")));
                          // @UserID is the contact and @GroupID the group. ShellSetMembership
                          // takes the contact first, and since both are plain QVariants, a swap
                          // would compile unnoticed.
                          ShellSetMembership(c, g, c.Arg(QStringLiteral("@UserID")), c.Arg(QStringLiteral("@GroupID")),
                                             c.ArgBool(QStringLiteral("@InGroup")));
                      });

    // The users with their membership of one group; members who are no
    // longer active users are listed too, so that they can be removed.
    RegisterProcedure(QStringLiteral("dbo.spViewUsersForGroup"), {Int("@Option"), Int("@GroupID")}, [](ProcContext& c) {
        const std::optional<TShellGrouping> found = FindShellGrouping(c, c.Arg(QStringLiteral("@Option")));
        if (!found)
            return ShellNoRows(c, QStringLiteral("ContactID, '' as Name, 0 as Selected"));
        const TShellGrouping& g = *found;
        // The membership test occurs twice, once to fill Selected and once to keep members who
        // fail ShellIsUser, so @GroupID is bound twice. A person who left but is still a member
        // shows with Selected 1 and drops off the list once removed.
        c.Select(QStringLiteral("select p.contactID as ContactID, %1 as Name, "
                                "case when exists (select 1 from %2 l where l.%3 = ? and l.%4 = p.contactID) then 1 else 0 end as Selected "
                                "from dbo.CustContact p where %5 or exists (select 1 from %2 l where l.%3 = ? and l.%4 = p.contactID) "
                                "order by 2, 1")
                     .arg(ShellFullNameSql(QStringLiteral("p")), g.LinkTable, g.LinkGroup, g.LinkContact, QLatin1String(ShellIsUser)),
                 {c.Arg(QStringLiteral("@GroupID")), c.Arg(QStringLiteral("@GroupID"))}, ShellPersonTypes());
    });
}

// Sets up the first user in a fixed order: check the name, refuse if a log-in exists, find the
// group, insert the person, then the membership. What admits the call is the absence of stored
// log-in names, not a session right, as nobody could hold one yet.
void RegisterFirstAdministratorProcedure()
{
    // The first user of a fresh installation: refused once any user exists.
    RegisterProcedure(QStringLiteral("dbo.spCreateFirstAdministrator"),
                      {Text("@Login", 50), Int("@contactID").Output().Opt()},
                      [](ProcContext& c) {
                          // Trimmed before the test, so blanks around the name are dropped rather
                          // than refused.
                          const QString login = c.ArgStr(QStringLiteral("@Login")).trimmed();
                          static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._@-]{0,49}$"));
                          // The pattern wants a letter or digit first and at most 49 more
                          // characters, 50 in all, like the size of @Login. "admin.1" passes;
                          // "_admin" and an empty name do not.
                          if (!valid.match(login).hasMatch())
                              c.RaiseError(QStringLiteral("Invalid log-in name '%1'.").arg(login));
                          // Persons without a log-in name do not count, so existing contacts do
                          // not block the call; an inactive person with a log-in does.
                          if (c.Scalar(QStringLiteral("select count(*) from dbo.CustContact where coalesce(trim(login), '') <> ''")).toInt() > 0)
                              c.RaiseError(QStringLiteral("The first administrator exists already."));
                          // min() over no rows still returns a row, holding null, which the next
                          // test looks for. If several groups hold the permission, the one with
                          // the lowest ID is used.
                          const QVariant group = c.Scalar(QStringLiteral("select min(GroupID) from dbo.GroupViewPermission where ViewPermissionID = 0"));
                          if (group.isNull())
                              c.RaiseError(QStringLiteral("No user group holds view permission 0."));
                          // On a fresh installation the first office and customer are the house ones.
                          const QVariant office = c.Scalar(QStringLiteral("select min(officeID) from dbo.office"));
                          const QVariant cust = c.Scalar(QStringLiteral("select min(CustID) from dbo.Customer"));
                          // The log-in also serves as the last name, so ShellFullNameSql has
                          // something to show. Active 1 together with a log-in is what ShellIsUser
                          // asks for, and allowOwnedCustomers 1 lets @FilterCanOwnCustomer find
                          // him.
                          c.Exec(QStringLiteral("insert into dbo.CustContact (CustID, OfficeID, LastName, login, Active, allowOwnedCustomers, "
                                                "passWordChangedDT) values (?, ?, ?, ?, 1, 1, getdate())"),
                                 {cust, office, login, login});
                          // Read before the next insert, which could replace the last identity
                          // with that of the membership row.
                          const qint64 id = c.LastIdentity();
                          // Written directly, because spUpdateContactPermGroup would demand a
                          // right that no user has before this row exists. The contact is new, so
                          // the pair cannot be there already.
                          c.Exec(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (?, ?)"), {group, id});
                          c.SetOutput(QStringLiteral("@contactID"), int(id));
                          // Reached only when no check has raised.
                          c.SetReturnValue(0);
                      });
}

} // namespace

// The alias goes into the SQL as plain text, so pass a fixed alias such as "p", not input from a
// user.
QString ShellFullNameSql(const QString& alias)
{
    const QString l = alias + QStringLiteral(".LastName"), f = alias + QStringLiteral(".FirstName");
    // Last "Doe" and first "Jane" give "Doe, Jane"; either one alone stands without a comma;
    // neither gives an empty text, never null. The outer brackets let callers put "like ?" or an
    // alias straight after it.
    return QStringLiteral("(case when coalesce(%1, '') <> '' and coalesce(%2, '') <> '' then %1 || ', ' || %2 "
                          "when coalesce(%1, '') <> '' then %1 else coalesce(%2, '') end)")
        .arg(l, f);
}

// Any one of the three tests is enough. For customer 300 owned by 15, contact 12 passes by a group
// holding permission 0, by a ViewPermCust row (12, 300), or by a ViewPermContact row (12, 15). A
// customer with no owner cannot pass the ownership test, as a comparison with null is not true.
QString ShellViewableCustomerCondition(const QString& custID, const QString& contactID)
{
    // custID is inserted twice and contactID four times, so a "?" passed as contactID needs its
    // value bound four times in a row. The expressions must not use the aliases vm, vg, vc, vo or
    // vp, which the subqueries would take for their own.
    return QStringLiteral(
               "(exists (select 1 from dbo.GroupContactControlContact vm join dbo.GroupViewPermission vg on vg.GroupID = vm.GroupID "
               "where vm.ContactID = %2 and vg.ViewPermissionID = 0) "
               "or exists (select 1 from dbo.ViewPermCust vc where vc.ContactID = %2 and vc.CustID = %1) "
               "or exists (select 1 from dbo.Customer vo where vo.CustID = %1 and (vo.UOwnerID = %2 "
               "or vo.UOwnerID in (select vp.ViewContactID from dbo.ViewPermContact vp where vp.ContactID = %2))))")
        .arg(custID, contactID);
}

// The procedure bodies registered here capture nothing: what a call needs comes from its
// ProcContext or Session, so no state is carried from one call to the next.
void RegisterShellProcedures()
{
    RegisterPermissionProcedures();
    RegisterUserProcedures();
    RegisterGroupingProcedures();
    RegisterFirstAdministratorProcedure();
}
