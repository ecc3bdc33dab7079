// Get and view procedures of the lookup tables, and the four procedures of
// the common-tables editor, which reach a table only through its catalogue row.
#include "LookupsDatabase.h"
#include "ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Builds the select text once, at registration. Table and column names cannot be bound as
// parameters, so they are pasted in and must be names fixed in this code, while the ID is bound at
// each call. For Priority the text becomes "select PriorityID, description from dbo.Priority where
// PriorityID = ?". The lambda holds copies of the text and the parameter name because it runs long
// after this function has returned.
void RegisterLookupGet(const QString& name, const QString& param, const QString& table, const QString& idColumn,
                       const QString& descriptionColumn)
{
    const QString sql = QStringLiteral("select %1, %2 from dbo.%3 where %1 = ?").arg(idColumn, descriptionColumn, table);
    RegisterProcedure(name, {Int(param)},
                      [sql, param](ProcContext& c) { c.Select(sql, {c.Arg(param)}); });
}

// The catalogue row's table and columns as the schema names them; a row
// naming anything the schema does not have is refused.
struct TLookupsCatalogued {
    // The names come from the schema and not from the catalogue row's own text. Callers still pass
    // them through QuotedName before putting them into a statement.
    QString Table, IdColumn, DescriptionColumn;
};

// Reads the ID from @IdDescrTableId, so each procedure that calls this must declare that
// parameter. The table is resolved before the columns because its column list is what the two
// column names are checked against.
TLookupsCatalogued LookupsCatalogued(ProcContext& c)
{
    const db::RowStore row = c.Query(QStringLiteral("select TableName, IdentityColName, DescriptionColName "
                                                    "from dbo.IdDescrTable where id = ?"),
                                     {c.Arg(QStringLiteral("@IdDescrTableId"))});
    // Row 0 is read straight after this, so an ID without a catalogue row has to be stopped here.
    if (row.RowCount() == 0)
        c.RaiseError(QStringLiteral("Unknown ID/description table %1.").arg(c.ArgInt(QStringLiteral("@IdDescrTableId"))));
    TLookupsCatalogued result{CatalogTable(c, row.Value(0, 0).toString()), {}, {}};
    const QStringList columns = CatalogColumns(c, result.Table);
    // 1 and 2 are the positions of IdentityColName and DescriptionColName in the select above;
    // changing the order of its columns would swap the ID and the description.
    for (int col : {1, 2}) {
        const QString wanted = row.Value(0, col).toString();
        const QString found = FindColumn(columns, wanted);
        if (found.isEmpty())
            RaiseSqlError(207, QStringLiteral("Invalid column name '%1'.").arg(wanted), db::ErrorKind::ObjectNotFound);
        (col == 1 ? result.IdColumn : result.DescriptionColumn) = found;
    }
    return result;
}

// The right needed to change data through the common-tables editor, for adding and renaming as
// well as deleting.
constexpr int EditUtilityDataPermission = 459;

// The update and delete procedures call this first, so a user without the right is refused before
// the catalogue or the table is read.
void RequireEditUtilityData(ProcContext& c)
{
    RequireSessionViewPermission(c, EditUtilityDataPermission, QStringLiteral("You do not have permission to edit utility data."));
}

// The rows a new database holds because the program writes or finds them
// (by ID, or by description where their ID is the users' to choose): no one
// deletes or renames them through the common tables.
struct TLookupsFixedRows {
    // A row is fixed when its ID or its description is listed. An entry with both lists empty has
    // a meaning of its own: it fixes the whole table, so an empty entry must not be used as a
    // placeholder.
    const char* Table;
    std::initializer_list<int> Ids;
    std::initializer_list<const char*> Descriptions;
};
// Add an entry when code starts to rely on a particular row. {"Priority", {8, 17}, {}} protects
// two IDs whatever their text says, while {"TaskCategory", {}, {"System"}} protects the row with
// that description whatever its ID is.
constexpr TLookupsFixedRows LookupsFixedRows[] = {
    {"TaskStatus", {1, 2, 3, 4, 5}, {}},
    {"Priority", {8, 17}, {}},
    {"TaskCategory", {}, {"System"}},
    {"TaskSubCategory", {8}, {}},
    {"ContractUpdateType", {1, 3, 7}, {}},
    {"CustCategoryStatus", {}, {"Disconnected"}},
    {"ChargeInterestType", {2}, {}},
    {"BankAccountType", {1}, {}},
    {"ContractTerm", {1, 2, 3, 4}, {}},
    {"AttachmentType", {19, 27}, {}},
    {"HuntGroupCancelStatus", {1}, {}},
    {"ViewPermission", {}, {}},   // every row: each is a right a command checks
};

// Refuses `action` ("deleted", "renamed") on a fixed row of the catalogued table.
void RefuseFixedRow(ProcContext& c, const TLookupsCatalogued& t, int id, const QString& action)
{
    // A table that is not in the list passes without a query. Names are compared without regard to
    // case, so an entry need not repeat the schema's spelling exactly.
    for (const TLookupsFixedRows& fixed : LookupsFixedRows) {
        if (t.Table.compare(QLatin1String(fixed.Table), Qt::CaseInsensitive) != 0)
            continue;
        // This reads the description stored now, not the new one a rename brings. It therefore has
        // to run before the row is changed or deleted, and it serves both the match by description
        // and the error text.
        const QVariant description = c.Scalar(QStringLiteral("select %1 from dbo.%2 where %3 = ?")
                                                  .arg(QuotedName(t.DescriptionColumn), QuotedName(t.Table), QuotedName(t.IdColumn)),
                                              {id});
        // Starts as true only for an entry that fixes the whole table, and then only if the row
        // has a description. For ViewPermission both lists are empty, so any described row is
        // refused; for Priority it starts as false and the loops below decide.
        bool isFixed = fixed.Ids.size() == 0 && fixed.Descriptions.size() == 0 && !description.isNull();
        // The result is only ever switched on, so one match is enough: Priority row 17 fails
        // against 8, matches 17 and stays fixed.
        for (const int fixedId : fixed.Ids)
            isFixed = isFixed || fixedId == id;
        for (const char* name : fixed.Descriptions)
            isFixed = isFixed || description.toString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        // The message names the row by its description and falls back to the ID when there is
        // none, as can happen with a listed ID.
        if (isFixed)
            c.RaiseError(QStringLiteral("\"%1\" is a fixed row the program needs: it cannot be %2.")
                             .arg(description.isNull() ? QString::number(id) : description.toString(), action));
    }
}

} // namespace

// The simple tables each get a pair: a get that returns one row by ID and a view that lists the
// table. Sub-categories and geocoding are written out because they return more than an ID and a
// description.
void RegisterLookupsProcedures()
{
    RegisterLookupGet(QStringLiteral("dbo.spGetJobTitle"), QStringLiteral("@JobTitleID"), QStringLiteral("JobTitle"),
                      QStringLiteral("JobTitleID"), QStringLiteral("description"));
    RegisterIdDescriptionView(QStringLiteral("dbo.spViewJobTitles"), QStringLiteral("JobTitle"), QStringLiteral("JobTitleID"));
    // Here the parameter is plain @ID, unlike the others, which carry the table's name. The name
    // given is both declared and looked up, so callers must use this exact spelling.
    RegisterLookupGet(QStringLiteral("dbo.spGetPersonTitle"), QStringLiteral("@ID"), QStringLiteral("PersonTitle"), QStringLiteral("ID"),
                      QStringLiteral("Description"));
    RegisterIdDescriptionView(QStringLiteral("dbo.spViewPersonTitle"), QStringLiteral("PersonTitle"), QStringLiteral("ID"));
    RegisterLookupGet(QStringLiteral("dbo.spGetPriority"), QStringLiteral("@PriorityID"), QStringLiteral("Priority"),
                      QStringLiteral("PriorityID"), QStringLiteral("description"));
    RegisterIdDescriptionView(QStringLiteral("dbo.spViewPriorities"), QStringLiteral("Priority"), QStringLiteral("PriorityID"));
    RegisterLookupGet(QStringLiteral("dbo.spGetTaskCategory"), QStringLiteral("@TaskCategoryID"), QStringLiteral("TaskCategory"),
                      QStringLiteral("TaskCategoryID"), QStringLiteral("description"));
    RegisterIdDescriptionView(QStringLiteral("dbo.spViewTaskCategories"), QStringLiteral("TaskCategory"), QStringLiteral("TaskCategoryID"));
    RegisterLookupGet(QStringLiteral("dbo.spGetTaskStatus"), QStringLiteral("@TaskStatusID"), QStringLiteral("TaskStatus"),
                      QStringLiteral("TaskStatusID"), QStringLiteral("description"));
    RegisterIdDescriptionView(QStringLiteral("dbo.spViewTaskStatuses"), QStringLiteral("TaskStatus"), QStringLiteral("TaskStatusID"));

    // The parameter name does not follow the key column TaskSubCategoryID. The declaration and the
    // lookup inside the lambda have to keep the same spelling.
    RegisterProcedure(QStringLiteral("dbo.spGetTaskSubCategory"), {Int("@CustHistSubCatID")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select TaskSubCategoryID, taskCategoryId, description, systemUse, deprecated "
                                                  "from dbo.TaskSubCategory where TaskSubCategoryID = ?"),
                                   {c.Arg(QStringLiteral("@CustHistSubCatID"))});
                      });
    // An unset or -1 category lists every category; without @ViewSystemUse the
    // system's own sub-categories stay hidden. Deprecated filter: 0 or unset
    // all, 1 the ones still in use, 2 those and the retired ones that still
    // name an open task (issued, not complete, not archived).
    RegisterSearchView(
        {.Name = QStringLiteral("dbo.spViewTaskSubCategories"),
         .Select = QStringLiteral("select TSC.TaskSubCategoryID, TSC.description, TSC.taskCategoryId, TC.description as CatDesc, "
                                  "TSC.systemUse, TSC.deprecated as Deprecated from dbo.TaskSubCategory TSC "
                                  "left join dbo.TaskCategory TC on TC.TaskCategoryID = TSC.taskCategoryId where 1 = 1"),
         .Columns = {{QStringLiteral("TSC.Description"), QStringLiteral("TSC.description")},
                     {QStringLiteral("TC.Description"), QStringLiteral("TC.description")}},
         .OrderBy = QStringLiteral("order by TSC.description"),
         .Types = {TextColumn("CatDesc"), BitColumn("Deprecated")},
         .Extra = {Int("@TaskCategoryID").Opt(), Bit("@ViewSystemUse").Opt(false), Int("@DeprecatedFilter").Opt()},
         .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
             // Each condition starts with " and", which works because the select ends in "where 1
             // = 1". A value must be appended together with its question mark, in the same order,
             // or the bindings shift.
             if (HasId(c, QStringLiteral("@TaskCategoryID"))) {
                 sql += QStringLiteral(" and TSC.taskCategoryId = ?");
                 values << c.ArgInt(QStringLiteral("@TaskCategoryID"));
             }
             // A null parameter counts as false, and a sub-category whose systemUse is null counts
             // as not belonging to the system, so it stays listed.
             if (c.IsNull(QStringLiteral("@ViewSystemUse")) || !c.ArgBool(QStringLiteral("@ViewSystemUse")))
                 sql += QStringLiteral(" and coalesce(TSC.systemUse, 0) = 0");
             const int deprecated = c.IsNull(QStringLiteral("@DeprecatedFilter")) ? 0 : c.ArgInt(QStringLiteral("@DeprecatedFilter"));
             // A retired sub-category named by an unarchived task in status 2 is hidden by filter
             // 1 but listed by filter 2. Values above 2 act like 2, and negative ones add no
             // condition, like 0.
             if (deprecated == 1)
                 sql += QStringLiteral(" and coalesce(TSC.deprecated, 0) = 0");
             else if (deprecated >= 2)
                 sql += QStringLiteral(" and (coalesce(TSC.deprecated, 0) = 0 or exists (select 1 from dbo.Task t "
                                       "where t.TaskSubCategoryID = TSC.TaskSubCategoryID and t.StatusID in (1, 2, 3) and t.Archived = 0))");
         }});

    RegisterProcedure(QStringLiteral("dbo.spGetCustomerGeocoding"), {Int("@CustID")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select CustID, Latitude, Longitude from dbo.CustomerGeocoding where CustID = ?"),
                                   {c.Arg(QStringLiteral("@CustID"))}, {FloatColumn("Latitude"), FloatColumn("Longitude")});
                      });
}

// The first procedure lists the catalogue, and the IDs it returns are what the other three take as
// @IdDescrTableId. Those three resolve the ID through LookupsCatalogued, then paste the quoted
// names into the statement and bind the values, since SQL does not accept a bound table or column
// name.
void RegisterIdDescrTableProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewIdDescrTables"),
                      {Text("@TableNameFilter", 128).Opt(QString()), Text("@DescriptionFilter", 100).Opt(QString()),
                       Text("@ColNameFilter", 128).Opt(QString())},
                      [](ProcContext& c) {
                          // The column filter is bound twice because it may match either column
                          // name. Without the coalesce, a null Description would make its "like"
                          // null and drop the row whatever the filter.
                          c.Select(QStringLiteral("select id, TableName, IdentityColName, DescriptionColName, Description "
                                                  "from dbo.IdDescrTable where TableName like ? and coalesce(Description, '') like ? "
                                                  "and (IdentityColName like ? or DescriptionColName like ?) order by TableName"),
                                   {LikePattern(c.ArgStr(QStringLiteral("@TableNameFilter"))),
                                    LikePattern(c.ArgStr(QStringLiteral("@DescriptionFilter"))),
                                    LikePattern(c.ArgStr(QStringLiteral("@ColNameFilter"))),
                                    LikePattern(c.ArgStr(QStringLiteral("@ColNameFilter")))});
                      });
    RegisterProcedure(QStringLiteral("dbo.spViewIdDescrTableData"), {Int("@IdDescrTableId")},
                      [](ProcContext& c) {
                          const TLookupsCatalogued t = LookupsCatalogued(c);
                          // The aliases give every catalogued table the same two result columns,
                          // whatever its own are called, so one client grid layout fits them all.
                          // Sorting uses the real description column.
                          c.Select(QStringLiteral("select %1 as id, %2 as Description from dbo.%3 order by %2")
                                       .arg(QuotedName(t.IdColumn), QuotedName(t.DescriptionColumn), QuotedName(t.Table)),
                                   {}, {IntColumn("id"), TextColumn("Description")});
                      });
    // Adds and renames through one procedure, with the checks in this order: the right, the
    // catalogue row, the fixed rows, a duplicate description, and only then the write. With @id
    // null and @Value "Urgent", the ID becomes -1, the fixed-row check is skipped, the duplicates
    // are counted and a row is inserted.
    RegisterProcedure(QStringLiteral("dbo.spUpdateIdDescrTableData"),
                      {Int("@IdDescrTableId"), Int("@id"), Text("@Value", 255)},
                      [](ProcContext& c) {
                          RequireEditUtilityData(c);
                          const TLookupsCatalogued t = LookupsCatalogued(c);
                          const QString value = c.ArgStr(QStringLiteral("@Value"));
                          // A null ID is the client's -1: a new row.
                          const int id = c.IsNull(QStringLiteral("@id")) ? -1 : c.ArgInt(QStringLiteral("@id"));
                          // A new row cannot be a fixed one yet, so there is nothing to look up.
                          // Since -1 always means a new row, it cannot be used to address a stored
                          // one.
                          if (id != -1)
                              RefuseFixedRow(c, t, id, QStringLiteral("renamed"));
                          // The row's own ID is left out of the count, so changing only the case
                          // of a description is allowed: renaming row 5 from "urgent" to "Urgent"
                          // does not collide with itself. Another row holding "URGENT" does count,
                          // as the comparison ignores case.
                          const QVariant same = c.Scalar(QStringLiteral("select count(*) from dbo.%1 where %2 = ? collate nocase and %3 <> ?")
                                                             .arg(QuotedName(t.Table), QuotedName(t.DescriptionColumn),
                                                                  QuotedName(t.IdColumn)),
                                                         {value, id});
                          if (same.toInt() > 0)
                              c.RaiseError(QStringLiteral("The description '%1' exists already.").arg(value));
                          // Only the description is supplied, so the table itself must provide the
                          // ID and be able to fill its other columns from defaults or nulls.
                          if (id == -1)
                              c.Exec(QStringLiteral("insert into dbo.%1 (%2) values (?)")
                                         .arg(QuotedName(t.Table), QuotedName(t.DescriptionColumn)),
                                     {value});
                          else {
                              // A row deleted meanwhile is reported, not renamed silently into nothing.
                              const QVariant exists = c.Scalar(QStringLiteral("select count(*) from dbo.%1 where %2 = ?")
                                                                   .arg(QuotedName(t.Table), QuotedName(t.IdColumn)),
                                                               {id});
                              if (exists.toInt() == 0)
                                  c.RaiseError(QStringLiteral("The row %1 no longer exists.").arg(id));
                              c.Exec(QStringLiteral("update dbo.%1 set %2 = ? where %3 = ?")
                                         .arg(QuotedName(t.Table), QuotedName(t.DescriptionColumn), QuotedName(t.IdColumn)),
                                     {value, id});
                          }
                      });
    // Follows the same order as the update: right, catalogue row, fixed rows, write. It has no
    // existence check, because deleting a row that is already gone leaves the table as the user
    // wanted it.
    RegisterProcedure(QStringLiteral("dbo.spDeleteIdDescrTableData"),
                      {Int("@IdDescrTableId"), Int("@id")},
                      [](ProcContext& c) {
                          RequireEditUtilityData(c);
                          const TLookupsCatalogued t = LookupsCatalogued(c);
                          // Must come before the delete, since the match by description reads the
                          // row while it still exists.
                          RefuseFixedRow(c, t, c.ArgInt(QStringLiteral("@id")), QStringLiteral("deleted"));
                          c.Exec(QStringLiteral("delete from dbo.%1 where %2 = ?").arg(QuotedName(t.Table), QuotedName(t.IdColumn)),
                                 {c.ArgInt(QStringLiteral("@id"))});
                      });
}
