// Procedures of the stock catalogue's lookups and links: the reasons for a
// move of items, the stock groups, the stock classifications with their
// links to stock types, the hold and reorder levels of a stock type per
// office, and the customers an item was allocated to on hardware contracts.
//
// Rules the server keeps: a classification holds any number of stock types
// and a stock type sits in any number of classifications; a level with no ID
// and both levels given is inserted, a level with an ID is updated, and both
// levels null remove it (nothing to remove when it has no ID).
#include "InventoryRecordsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Refuses an ID that has no row in the given table. Table and Key are put into the SQL text, since
// identifiers can't be bound, so they must come from constants in the code and never from an
// argument. The ID itself is bound.
void CatalogueRequireRow(ProcContext& c, const QString& Table, const QString& Key, const QVariant& ID, const QString& What)
{
    // A comparison with null is never true in SQL, so a null ID finds no row and is refused too,
    // for example with "Office (null) does not exist." An ID of 12 would read "Stock type 12 does
    // not exist."
    RequireRow(c, QStringLiteral("select 1 from dbo.%1 where %2 = ?").arg(Table, Key), {ID}, QStringLiteral("%1 %2 does not exist.").arg(What, ID.isNull() ? QStringLiteral("(null)") : ID.toString()));
}

// Registers the reasons for item moves: one by ID, a searchable list, and the way back from a
// description to its ID.
void RegisterReasonProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetInventoryTranEntryDesc"), {Int("@DescID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select DescID, Description from dbo.InventoryTranEntryDesc where DescID = ?"),
                 {c.Arg(QStringLiteral("@DescID"))});
    });
    // The ID as second sort key gives reasons with the same description a fixed order.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewInventoryTranEntryDescs"),
                        .Select = QStringLiteral("select DescID, Description from dbo.InventoryTranEntryDesc where 1 = 1"),
                        .Columns = {{QStringLiteral("DescID"), QStringLiteral("DescID")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description, DescID"),
                        .DefaultColumn = QStringLiteral("Description")});
    // Both names answer the same question: the reason of that description
    // (matched without regard to case, as the server's collation does), or null.
    const auto reasonOfDescription = [](ProcContext& c) {
        // Descriptions may repeat, so the lowest ID is taken: if reasons 4 and 9 share a
        // description, the answer is 4 on each call.
        c.SetOutput(QStringLiteral("@DescID"),
                    c.Scalar(QStringLiteral("select DescID from dbo.InventoryTranEntryDesc where Description = ? order by DescID limit 1"),
                             {c.Arg(QStringLiteral("@Description"))}));
    };
    // The lambda captures nothing, so one body can be registered under both names. @DescID is an
    // optional output, so a caller need not pass a value for it.
    for (const QString& name : {QStringLiteral("dbo.spGetInventoryTranEntryDescID"), QStringLiteral("dbo.spGetInventoryTranEntryDescIdFromDesc")})
        RegisterProcedure(name, {Text("@Description", 50), Int("@DescID").Output().Opt()}, reasonOfDescription);
}

// Registers the lookup of one stock group and the searchable list of groups. The argument is
// called @StockGroupID, though the column it is matched with is GroupID.
void RegisterStockGroupProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetStockGroup"), {Int("@StockGroupID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select GroupID, Description, Tagged from dbo.GroupStock where GroupID = ?"),
                 {c.Arg(QStringLiteral("@StockGroupID"))});
    });
    // Tagged is returned with each group but isn't among the listed search columns; only GroupID
    // and Description are.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewStockGroups"),
                        .Select = QStringLiteral("select GroupID, Description, Tagged from dbo.GroupStock where 1 = 1"),
                        .Columns = {{QStringLiteral("GroupID"), QStringLiteral("GroupID")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description, GroupID"),
                        .DefaultColumn = QStringLiteral("Description")});
}

// Registers the classifications and their links to stock types. In the search view each column
// entry pairs the name a caller uses with the column in the SQL. ID and stockClassificationID both
// lead to the same column, so a caller may use either name although the result only shows ID.
void RegisterClassificationProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetStockClassification"), {Int("@StockClassificationID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select stockClassificationID, description, Note from dbo.StockClassification "
                                "where stockClassificationID = ?"),
                 {c.Arg(QStringLiteral("@StockClassificationID"))});
    });
    // The lookup registry reads the first two columns as ID and description.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewStockClassifications"),
                        .Select = QStringLiteral("select stockClassificationID as ID, description as Description, Note "
                                                 "from dbo.StockClassification where 1 = 1"),
                        .Columns = {{QStringLiteral("ID"), QStringLiteral("stockClassificationID")},
                                    {QStringLiteral("stockClassificationID"), QStringLiteral("stockClassificationID")},
                                    {QStringLiteral("Description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description, stockClassificationID"),
                        .Types = {IntColumn("ID"), TextColumn("Description")},
                        .DefaultColumn = QStringLiteral("Description")});

    // Makes the body for two procedures that run the same query and differ only in the name of
    // their argument.
    const auto stockOfClassification = [](const QString& Param) {
        // Param is captured by value because the returned lambda runs long after this call has
        // ended; a captured reference would dangle by then.
        return [Param](ProcContext& c) {
            // The inner join leaves out a link whose stock type has no row in dbo.Stock.
            c.Select(QStringLiteral("select s.stockID, s.description as Description from dbo.StockClassificationLink l "
                                    "join dbo.Stock s on s.stockID = l.StockID where l.stockClassificationID = ? "
                                    "order by s.description, s.stockID"),
                     {c.Arg(Param)}, {IntColumn("stockID"), TextColumn("Description")});
        };
    };
    // The name given to stockOfClassification must match the argument declared in the same
    // registration, since the body reads its ID by that name.
    RegisterProcedure(QStringLiteral("dbo.spViewStockByClassification"), {Int("@StockClassificationID")},
                      stockOfClassification(QStringLiteral("@StockClassificationID")));
    RegisterProcedure(QStringLiteral("dbo.spViewStockForClassification"), {Int("@ClassificationID")},
                      stockOfClassification(QStringLiteral("@ClassificationID")));

    // "Add Stock" and "Remove Stock" of the window Maintenance > Stock Module >
    // Stock Classification opens.
    constexpr int StockClassificationPermission = 190;
    // The two procedures below capture by copy, so each holds its own copy of this text after the
    // registering function has returned.
    const QString classificationRefusal = QStringLiteral("You do not have permission to change the stock of classifications.");
    // Links a stock type to a classification. The permission is checked first, so a session
    // without it learns nothing about which IDs exist.
    RegisterProcedure(QStringLiteral("dbo.spAddStockClassification"), {Int("@StockID"), Int("@ClassificationID")}, [=](ProcContext& c) {
        RequireSessionViewPermission(c, StockClassificationPermission, classificationRefusal);
        const QVariant stock = c.Arg(QStringLiteral("@StockID"));
        const QVariant classification = c.Arg(QStringLiteral("@ClassificationID"));
        // Both ends are checked before the insert, so no link is written for a stock type or
        // classification that isn't stored. A null argument fails here as well.
        CatalogueRequireRow(c, QStringLiteral("Stock"), QStringLiteral("stockID"), stock, QStringLiteral("Stock type"));
        CatalogueRequireRow(c, QStringLiteral("StockClassification"), QStringLiteral("stockClassificationID"), classification,
                            QStringLiteral("Stock classification"));
        // A link that already exists is ignored rather than reported, so adding the same pair
        // twice leaves one link.
        c.Exec(QStringLiteral("insert or ignore into dbo.StockClassificationLink (StockID, stockClassificationID) values (?, ?)"),
               {stock, classification});
    });
    // Removes only the link; the stock type and the classification stay. Unlike the adding
    // procedure it checks no rows, so a pair that isn't linked deletes nothing and passes quietly.
    RegisterProcedure(QStringLiteral("dbo.spDeleteStockClassification"), {Int("@StockID"), Int("@ClassificationID")}, [=](ProcContext& c) {
        RequireSessionViewPermission(c, StockClassificationPermission, classificationRefusal);
        c.Exec(QStringLiteral("delete from dbo.StockClassificationLink where StockID = ? and stockClassificationID = ?"),
               {c.Arg(QStringLiteral("@StockID")), c.Arg(QStringLiteral("@ClassificationID"))});
    });
}

// Registers the view of a stock type's levels per office and the procedure that inserts, updates
// or removes one of them.
void RegisterOfficeLevelProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewStockOfficeLevels"), {Int("@stockId")}, [](ProcContext& c) {
        // The left joins keep a level whose office or company isn't found, for instance one saved
        // without a company; its name then comes back as null.
        c.Select(QStringLiteral("select l.ID, l.StockID, l.OfficeID, o.description as OfficeDesc, l.CompanyID, "
                                "co.CompanyName as CompanyDesc, l.HoldLevel, l.ReorderLevel from dbo.StockOfficeLevel l "
                                "left join dbo.office o on o.officeID = l.OfficeID left join dbo.company co on co.companyID = l.CompanyID "
                                "where l.StockID = ? order by co.CompanyName, o.description, l.ID"),
                 {c.Arg(QStringLiteral("@stockId"))},
                 {IntColumn("ID"), IntColumn("StockID"), IntColumn("OfficeID"), TextColumn("OfficeDesc"), IntColumn("CompanyID"),
                  TextColumn("CompanyDesc"), IntColumn("HoldLevel"), IntColumn("ReorderLevel")});
    });

    // One procedure covers three actions, chosen by which arguments are null. All arguments are
    // optional in the signature so that a removal can be sent with little more than an ID; the
    // ones a save needs are checked in the body.
    RegisterProcedure(QStringLiteral("dbo.spUpdateStockOfficeLevel"),
                      {Int("@id").Opt(), Int("@stockId").Opt(), Int("@officeId").Opt(), Int("@companyId").Opt(), Int("@holdLevel").Opt(),
                       Int("@reorderLevel").Opt()},
                      [](ProcContext& c) {
                          // The levels are saved with the stock type's form.
                          constexpr int EditStockPermission = 68;
                          RequireSessionViewPermission(c, EditStockPermission, QStringLiteral("You do not have permission to edit stock types."));
                          // A null here means that the level isn't stored yet. It decides below
                          // between delete and nothing, and between insert and update.
                          const QVariant id = IdOrNull(c, QStringLiteral("@id"));
                          const QVariant hold = c.Arg(QStringLiteral("@holdLevel"));
                          const QVariant reorder = c.Arg(QStringLiteral("@reorderLevel"));
                          // This is settled before the stock type and office are checked, so a
                          // level can be removed without naming either. With ID 7 and both levels
                          // null, row 7 is deleted; without an ID there is nothing to do. An ID
                          // with no row is passed over here, while the update below refuses it.
                          if (hold.isNull() && reorder.isNull()) {
                              if (!id.isNull())
                                  c.Exec(QStringLiteral("delete from dbo.StockOfficeLevel where ID = ?"), {id});
                              return;
                          }
                          const QVariant stock = IdOrNull(c, QStringLiteral("@stockId"));
                          const QVariant office = IdOrNull(c, QStringLiteral("@officeId"));
                          // The stock type and the office are optional in the signature but
                          // required for a save: a missing one is null and is refused here. The
                          // company is not checked and may stay null.
                          CatalogueRequireRow(c, QStringLiteral("Stock"), QStringLiteral("stockID"), stock, QStringLiteral("Stock type"));
                          CatalogueRequireRow(c, QStringLiteral("office"), QStringLiteral("officeID"), office, QStringLiteral("Office"));
                          // When just one level is given, the other is stored as 0: hold 5 with a
                          // null reorder level is saved as 5 and 0. The order of the values must
                          // match both the insert's column list and the update's set list, as both
                          // use it.
                          const QVariantList values{stock, office, IdOrNull(c, QStringLiteral("@companyId")),
                                                    hold.isNull() ? QVariant(0) : hold, reorder.isNull() ? QVariant(0) : reorder};
                          if (id.isNull()) {
                              c.Exec(QStringLiteral("insert into dbo.StockOfficeLevel (StockID, OfficeID, CompanyID, HoldLevel, ReorderLevel) "
                                                    "values (?, ?, ?, ?, ?)"),
                                     values);
                              return;
                          }
                          // The update takes the same five values and one more, the ID, which must
                          // come last because its question mark is in the where clause.
                          QVariantList update = values;
                          update << id;
                          // Exec's result is used as the number of rows updated. Zero means that
                          // the ID names no stored level, and the save is then refused instead of
                          // being turned into an insert.
                          if (c.Exec(QStringLiteral("update dbo.StockOfficeLevel set StockID = ?, OfficeID = ?, CompanyID = ?, HoldLevel = ?, "
                                                    "ReorderLevel = ? where ID = ?"),
                                     update)
                              == 0)
                              c.RaiseError(QStringLiteral("Stock level %1 does not exist.").arg(id.toInt()));
                      });
}

} // namespace

// The only entry point of these procedures: the helpers it calls are in the unnamed namespace and
// can't be reached from elsewhere.
void RegisterStockCatalogueProcedures()
{
    RegisterReasonProcedures();
    RegisterStockGroupProcedures();
    RegisterClassificationProcedures();
    RegisterOfficeLevelProcedures();

    // Every hardware-contract allocation of the item, oldest first.
    RegisterProcedure(QStringLiteral("dbo.spViewCustomersByInventory"), {Int("@inventoryId")}, [](ProcContext& c) {
        // A customer appears once for each allocation of the item, so a customer who had it twice
        // is listed twice. The inner joins leave out a lease whose contract or customer has no
        // row. The lease ID settles the order of allocations with the same start date.
        c.Select(QStringLiteral("select cu.AcctNo, cu.AcctName, l.ActiveDate, l.DisconDate from dbo.ContractLease l "
                                "join dbo.Contract ct on ct.ContractID = l.ContractID join dbo.Customer cu on cu.CustID = ct.CustID "
                                "where l.InventoryID = ? order by l.ActiveDate, l.Id"),
                 {c.Arg(QStringLiteral("@inventoryId"))},
                 {TextColumn("AcctNo"), TextColumn("AcctName"), DateColumn("ActiveDate"), DateColumn("DisconDate")});
    });
}
