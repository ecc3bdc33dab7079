// Procedures of the stock types: the row and its save, the lists by group,
// hardware suppliers, the merge of stock types, and the
// stock accounts of a customer's office with their groupings.
//
// Rules the server keeps: a stock type is inserted when @StockID names no
// stored one; the supplier list is a comma-separated list of quoted account
// numbers, parsed here and bound (a quote inside a number is written twice);
// stock accounts (account type 5) belong to an office, whose main one is the
// office's regional stock account.
#include "InventoryRecordsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Bound as custTypeID in spViewHardwareSuppliers, to pick the customers who are linked to that
// type.
constexpr int HardwareSupplierType = 2;
constexpr int StockAccountType = 5;
// Checked before saving a stock type, saving its suppliers and merging types.
// spUpdateStockOfficeLevel keeps its own constant with the same value, so a change here must be
// made there too.
constexpr int EditStockPermission = 68;

// Trims a text argument and turns blank text into null, so that the column holds either real text
// or null: "  AB " becomes "AB", and "   " becomes null. The null test comes first, so the text of
// a null argument is never read.
QVariant StockBlankAsNull(ProcContext& c, const QString& Name)
{
    return c.IsNull(Name) || c.ArgStr(Name).trimmed().isEmpty() ? QVariant() : QVariant(c.ArgStr(Name).trimmed());
}

// Keeps three states apart: null when the argument is not given, otherwise 1 or 0. The search
// filters need this, since a false flag asks for rows with 0 while a null one asks for no
// condition.
QVariant StockFlagOrNull(ProcContext& c, const QString& Name)
{
    return c.IsNull(Name) ? QVariant() : QVariant(c.ArgBool(Name) ? 1 : 0);
}

// 'A1','B''2' -> A1, B'2; anything else is refused.
QStringList ParseQuotedList(ProcContext& c, const QString& Text)
{
    // At the top of the outer loop, i stands at the start of an entry or at the end of the text.
    // Empty text never enters the loop and gives an empty list.
    QStringList result;
    int i = 0;
    const int n = int(Text.size());
    while (i < n) {
        // Each entry must open with a quote, directly after the comma: 'A1', 'B2' with a space
        // after the comma is refused here. Both the parsing and the bounds checks rely on
        // RaiseError not returning.
        if (Text[i] != QLatin1Char('\''))
            c.RaiseError(QStringLiteral("Invalid supplier account list."));
        QString value;
        ++i;
        // Reads one entry up to its closing quote. The loop has no other normal exit, so a text
        // that ends inside an entry, such as 'A1 without a closing quote, is refused by the bounds
        // check instead of being read past its end.
        for (;;) {
            if (i >= n)
                c.RaiseError(QStringLiteral("Invalid supplier account list."));
            if (Text[i] == QLatin1Char('\'')) {
                // Looks one character ahead to tell a doubled quote from a closing one. In 'B''2'
                // the quote after B is followed by another, so a single quote is added and both
                // are skipped; the quote after 2 has none behind it and closes the entry, giving
                // B'2.
                if (i + 1 < n && Text[i + 1] == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += Text[i++];
        }
        // Two quotes with nothing between them give an empty entry, which is added to the list
        // like the others.
        result << value;
        if (i < n) {
            // After an entry only a comma may follow, and something must follow that comma. 'A1',
            // ends with a comma at the last position, so i + 1 equals n and the list is refused.
            if (Text[i] != QLatin1Char(',') || i + 1 == n)
                c.RaiseError(QStringLiteral("Invalid supplier account list."));
            ++i;
        }
    }
    return result;
}

} // namespace

void RegisterStockProcedures()
{
    // Returns one stock type under the names its readers use. The list of types names the result
    // columns, so a column that is renamed or added in the select needs its entry there as well.
    RegisterProcedure(QStringLiteral("dbo.spGetStock"), {Int("@StockID").Opt(-1)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select stockID as StockID, description as Description, StockCode, Price, CostPrice, VAT, Commission, "
                                "Commissionable, SalesPoints, LeadTime, GroupID, OutServiceID, Allocatable, Obsolete, Trackable, Prorata, "
                                "OnceOffCharge, autoSerialNo, MandatoryIMEI, IMEIcount, SerialNoPattern, SerialNoPatternDescription, "
                                "VoicePathSVC, VoicePathRVC, ProgrammingInformation from dbo.Stock where stockID = ?"),
                 {c.Arg(QStringLiteral("@StockID"))},
                 {IntColumn("StockID"), TextColumn("Description"), TextColumn("StockCode"), {QStringLiteral("Price"), db::FieldType::Currency},
                  {QStringLiteral("CostPrice"), db::FieldType::Currency}, BitColumn("VAT"), {QStringLiteral("Commission"), db::FieldType::Currency},
                  BitColumn("Commissionable"), {QStringLiteral("SalesPoints"), db::FieldType::Currency}, IntColumn("LeadTime"),
                  IntColumn("GroupID"), IntColumn("OutServiceID"), BitColumn("Allocatable"), BitColumn("Obsolete"), BitColumn("Trackable"),
                  BitColumn("Prorata"), BitColumn("OnceOffCharge"), BitColumn("autoSerialNo"), BitColumn("MandatoryIMEI"),
                  IntColumn("IMEIcount"), TextColumn("SerialNoPattern"), TextColumn("SerialNoPatternDescription"),
                  {QStringLiteral("VoicePathSVC"), db::FieldType::Currency}, {QStringLiteral("VoicePathRVC"), db::FieldType::Currency},
                  TextColumn("ProgrammingInformation")});
    });

    // Saves a stock type. @StockID works both ways: on entry it names the row to update, on return
    // it holds the ID of the saved row, whether that was updated or inserted.
    RegisterProcedure(
        QStringLiteral("dbo.spUpdateOrInsertStock"),
        {Int("@StockID").Output().Opt(), Text("@Description", 100), Money("@Price").Opt(), Int("@GroupID").Opt(), Bit("@VAT").Opt(true),
         Money("@Commission").Opt(), Bit("@AutoSerialNo").Opt(false), Int("@OutServiceID").Opt(), Bit("@allocatable").Opt(false),
         Money("@CostPrice").Opt(), Text("@SerialNoPattern", 100).Opt(), Text("@SerialNoPatternDescription", 500).Opt(),
         Int("@leadTime").Opt(), Bit("@obsolete").Opt(false), Bit("@commissionable").Opt(false), Money("@salesPoints").Opt(),
         Memo("@ProgrammingInformation").Opt(), Bit("@MandatoryIMEI").Opt(false), Int("@IMEIcount").Opt(), Bit("@Trackable").Opt(false),
         Money("@VoicePathSVC").Opt(), Money("@VoicePathRVC").Opt(), Bit("@prorata").Opt(false), Bit("@onceOffCharge").Opt(false),
         Text("@stockCode", 15).Opt()},
        [](ProcContext& c) {
            RequireSessionViewPermission(c, EditStockPermission, QStringLiteral("You do not have permission to edit stock types."));
            // Blank text has become null by now, so a description made only of spaces is refused
            // as well as a missing one.
            const QVariant description = StockBlankAsNull(c, QStringLiteral("@Description"));
            if (description.isNull())
                c.RaiseError(QStringLiteral("A stock type must have a description."));
            const QVariant id = IdOrNull(c, QStringLiteral("@StockID"));
            // Decides between insert and update by looking for the row, not by the argument alone.
            // An ID without a row leads to an insert, which doesn't use that ID: the new row gets
            // its own, and the caller must go on with the returned one.
            const bool stored =
                !id.isNull() && c.Scalar(QStringLiteral("select count(*) from dbo.Stock where stockID = ?"), {id}).toInt() > 0;
            // Binds a bit as 1 or 0. The defaults in the signature decide for flags left out: @VAT
            // counts as true, the other flags as false.
            const auto flag = [&](const char* name) { return c.ArgBool(QString::fromLatin1(name)) ? 1 : 0; };
            // The values must stand in the same order as the names in columns below, because both
            // the insert and the update pair them by position. A new column has to be added at the
            // same place in both. The update writes each of them, so an argument left out
            // overwrites the stored value with its default.
            QVariantList values{description,
                                c.Arg(QStringLiteral("@Price")),
                                IdOrNull(c, QStringLiteral("@GroupID")),
                                flag("@VAT"),
                                c.Arg(QStringLiteral("@Commission")),
                                flag("@AutoSerialNo"),
                                IdOrNull(c, QStringLiteral("@OutServiceID")),
                                flag("@allocatable"),
                                c.Arg(QStringLiteral("@CostPrice")),
                                StockBlankAsNull(c, QStringLiteral("@SerialNoPattern")),
                                StockBlankAsNull(c, QStringLiteral("@SerialNoPatternDescription")),
                                c.Arg(QStringLiteral("@leadTime")),
                                flag("@obsolete"),
                                flag("@commissionable"),
                                c.Arg(QStringLiteral("@salesPoints")),
                                c.Arg(QStringLiteral("@ProgrammingInformation")),
                                flag("@MandatoryIMEI"),
                                c.Arg(QStringLiteral("@IMEIcount")),
                                flag("@Trackable"),
                                c.Arg(QStringLiteral("@VoicePathSVC")),
                                c.Arg(QStringLiteral("@VoicePathRVC")),
                                flag("@prorata"),
                                flag("@onceOffCharge"),
                                StockBlankAsNull(c, QStringLiteral("@stockCode"))};
            // These names serve the insert as they are and the update after being split at comma
            // and space. That separator must be kept exactly, also where the text runs over a line
            // end; otherwise two names would stay together in one part and the set list would
            // break.
            const QString columns = QStringLiteral(
                "description, Price, GroupID, VAT, Commission, autoSerialNo, OutServiceID, Allocatable, CostPrice, SerialNoPattern, "
                "SerialNoPatternDescription, LeadTime, Obsolete, Commissionable, SalesPoints, ProgrammingInformation, MandatoryIMEI, "
                "IMEIcount, Trackable, VoicePathSVC, VoicePathRVC, Prorata, OnceOffCharge, StockCode");
            if (!stored) {
                c.Exec(QStringLiteral("insert into dbo.Stock (%1) values (%2)").arg(columns, Placeholders(values.size())), values);
                // The identity is read right after the insert, before another statement could
                // change it.
                c.SetOutput(QStringLiteral("@StockID"), c.LastIdentity());
                return;
            }
            QStringList sets;
            // Turns each name into an assignment, so "Price" becomes "Price = ?". That yields as
            // many question marks as there are values, in the same order.
            for (const QString& column : columns.split(QStringLiteral(", ")))
                sets << column + QStringLiteral(" = ?");
            // Added only after the insert branch has returned, since the insert has no place for
            // it. Being last, it binds to the question mark of the where clause.
            values << id;
            c.Exec(QStringLiteral("update dbo.Stock set %1 where stockID = ?").arg(sets.join(QStringLiteral(", "))), values);
            c.SetOutput(QStringLiteral("@StockID"), id);
        });

    // Shared by the two stock searches below. The condition 1 = 1 is true for each row and is
    // there so that a filter can add its own conditions as " and ..." without asking whether it is
    // the first. The left joins keep stock types that have no group or service.
    const QString stockList = QStringLiteral(
        "select s.description as Description, g.Description as StockGroup, sv.Description as OutService, s.Trackable, s.Prorata, "
        "s.Allocatable, s.OnceOffCharge, s.IMEIcount, s.VoicePathSVC, s.VoicePathRVC, s.stockID as StockID, s.StockCode, s.GroupID "
        "from dbo.Stock s left join dbo.GroupStock g on g.GroupID = s.GroupID left join dbo.Service sv on sv.ServiceID = s.OutServiceID "
        "where 1 = 1");
    // The columns are written with the alias s because the stock, its group and its service each
    // have a description; a bare name would be ambiguous in the joined query.
    const SearchColumns stockColumns{{QStringLiteral("Description"), QStringLiteral("s.description")},
                                     {QStringLiteral("StockID"), QStringLiteral("s.stockID")},
                                     {QStringLiteral("StockCode"), QStringLiteral("s.StockCode")}};
    // Types of the result columns, shared by both searches since they return the same select. They
    // are keyed by the result name, such as StockGroup, not by the table's column.
    const ColumnTypes stockTypes{TextColumn("StockGroup"), TextColumn("OutService"), BitColumn("Trackable"), BitColumn("Prorata"),
                                 BitColumn("Allocatable"), BitColumn("OnceOffCharge"), IntColumn("IMEIcount"), IntColumn("StockID"),
                                 IntColumn("GroupID")};
    // A null flag and the group -1 stand for any.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewStockForGroup"),
                        .Select = stockList,
                        .Columns = stockColumns,
                        .OrderBy = QStringLiteral("order by s.description"),
                        .Types = stockTypes,
                        .Extra = {Int("@GroupID").Opt(), Bit("@Trackable").Opt(), Bit("@Prorata").Opt(), Bit("@OnceOffCharge").Opt(),
                                  Bit("@Allocatable").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            if (HasId(c, QStringLiteral("@GroupID"))) {
                                // Each condition is added together with its value, which keeps the
                                // question marks and the values in step. Group 3 with @Trackable
                                // false gives " and s.GroupID = ? and s.Trackable = ?" with the
                                // values 3 and 0.
                                sql += QStringLiteral(" and s.GroupID = ?");
                                values << c.Arg(QStringLiteral("@GroupID"));
                            }
                            // Pairs each flag argument with its column. The column goes into the
                            // SQL text, which is fine only because it comes from this fixed list;
                            // the flag's value is bound.
                            for (const auto& [arg, column] : {std::pair{QStringLiteral("@Trackable"), QStringLiteral("s.Trackable")},
                                                              std::pair{QStringLiteral("@Prorata"), QStringLiteral("s.Prorata")},
                                                              std::pair{QStringLiteral("@OnceOffCharge"), QStringLiteral("s.OnceOffCharge")},
                                                              std::pair{QStringLiteral("@Allocatable"), QStringLiteral("s.Allocatable")}}) {
                                const QVariant flag = StockFlagOrNull(c, arg);
                                if (!flag.isNull()) {
                                    sql += QStringLiteral(" and %1 = ?").arg(column);
                                    values << flag;
                                }
                            }
                        }});
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewStocks"),
                        .Select = stockList,
                        .Columns = stockColumns,
                        .OrderBy = QStringLiteral("order by s.description"),
                        .Types = stockTypes,
                        .Extra = {Int("@OutServiceID").Opt(), Bit("@Trackable").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // Narrows the list to the stock of one service; without a service ID
                            // no condition is added, and stock with any service or none is
                            // returned.
                            if (HasId(c, QStringLiteral("@OutServiceID"))) {
                                sql += QStringLiteral(" and s.OutServiceID = ?");
                                values << c.Arg(QStringLiteral("@OutServiceID"));
                            }
                            const QVariant flag = StockFlagOrNull(c, QStringLiteral("@Trackable"));
                            // The test is for null and not for false: @Trackable false is a real
                            // condition that asks for untracked stock.
                            if (!flag.isNull()) {
                                sql += QStringLiteral(" and s.Trackable = ?");
                                values << flag;
                            }
                        }});

    RegisterProcedure(QStringLiteral("dbo.spGetSuppliersForStock"), {Int("@StockID")}, [](ProcContext& c) {
        // Returns both the customer ID and the account number. The account number is what
        // spUpdateStockSuppliers expects back in its list.
        c.Select(QStringLiteral("select cu.CustID, cu.AcctName, cu.AcctNo from dbo.StockSupplier s join dbo.Customer cu "
                                "on cu.CustID = s.CustID where s.StockID = ? order by cu.AcctName, cu.CustID"),
                 {c.Arg(QStringLiteral("@StockID"))}, {IntColumn("CustID"), TextColumn("AcctName"), TextColumn("AcctNo")});
    });
    RegisterProcedure(QStringLiteral("dbo.spViewHardwareSuppliers"), {}, [](ProcContext& c) {
        // The type is part of the join, so a customer linked to several types is matched only
        // through the link of this one.
        c.Select(QStringLiteral("select cu.CustID, cu.AcctName, cu.AcctNo from dbo.Customer cu join dbo.customerLinkCustType t "
                                "on t.custID = cu.CustID and t.custTypeID = ? order by cu.AcctName, cu.CustID"),
                 {HardwareSupplierType}, {IntColumn("CustID"), TextColumn("AcctName"), TextColumn("AcctNo")});
    });

    // Replaces the suppliers of a stock type by those in the list. Account numbers are resolved to
    // customer IDs first, and only then are the stored rows deleted and written anew.
    RegisterProcedure(QStringLiteral("dbo.spUpdateStockSuppliers"), {Int("@StockID"), Text("@SupplierAcctNoList", 4000).Opt()},
                      [](ProcContext& c) {
                          RequireSessionViewPermission(c, EditStockPermission, QStringLiteral("You do not have permission to edit stock types."));
                          const QVariant stock = c.Arg(QStringLiteral("@StockID"));
                          RequireRow(c, QStringLiteral("select 1 from dbo.Stock where stockID = ?"), {stock}, QStringLiteral("Stock type %1 does not exist.").arg(stock.toString()));
                          // A null list becomes empty text, which parses to no suppliers, so the
                          // stock type ends up without any.
                          const QString text =
                              c.IsNull(QStringLiteral("@SupplierAcctNoList")) ? QString() : c.ArgStr(QStringLiteral("@SupplierAcctNoList"));
                          QVariantList suppliers;
                          for (const QString& acctNo : ParseQuotedList(c, text)) {
                              const QVariant cust = c.Scalar(QStringLiteral("select CustID from dbo.Customer where AcctNo = ?"), {acctNo});
                              // An unknown account stops the save. As this happens before the
                              // delete, one wrong number in the list leaves the stored suppliers
                              // unchanged.
                              if (cust.isNull())
                                  c.RaiseError(QStringLiteral("Supplier account %1 does not exist.").arg(acctNo));
                              suppliers << cust;
                          }
                          c.Exec(QStringLiteral("delete from dbo.StockSupplier where StockID = ?"), {stock});
                          // Ignoring clashes lets the list name the same account twice: the second
                          // insert changes nothing.
                          for (const QVariant& cust : suppliers)
                              c.Exec(QStringLiteral("insert or ignore into dbo.StockSupplier (StockID, CustID) values (?, ?)"), {stock, cust});
                      });

    // The listed types' items, suppliers, classifications, office levels and
    // service rows go to the main type; the listed types go.
    RegisterProcedure(QStringLiteral("dbo.spMergeStockItems"), {Int("@MainStockItemID"), Text("@StockIDs", 8000)}, [](ProcContext& c) {
        // The permission and the main type are checked before anything is moved, so rows are never
        // handed to a stock type that doesn't exist.
        RequireSessionViewPermission(c, EditStockPermission, QStringLiteral("You do not have permission to merge stock types."));
        const QVariant main = c.Arg(QStringLiteral("@MainStockItemID"));
        RequireRow(c, QStringLiteral("select 1 from dbo.Stock where stockID = ?"), {main}, QStringLiteral("Stock type %1 does not exist.").arg(main.toString()));
        QVariantList ids;
        // The main type is dropped from the list if it is named there; otherwise the last delete
        // would remove it along with the others. With main type 5 and the list 5, 8, 9, only 8 and
        // 9 are merged.
        for (const QVariant& id : IdListArg(c, QStringLiteral("@StockIDs")))
            if (id.toInt() != main.toInt())
                ids << id;
        // With no type left to merge, the SQL below would get an empty "in ()" list, so the
        // procedure ends here without a change.
        if (ids.isEmpty())
            return;
        // One question mark for each merged ID, reused in the statements below. The IDs are bound,
        // and only the marks go into the SQL text.
        const QString in = Placeholders(ids.size());
        // The main type comes first, then the merged ones: in each statement that uses values, the
        // first question mark is the new StockID and the rest belong to the "in" list. The deletes
        // have no such first mark and take ids alone.
        QVariantList values{main};
        values << ids;
        c.Exec(QStringLiteral("update dbo.Inventory set StockID = ? where StockID in (%1)").arg(in), values);
        // Copies the suppliers and then deletes the old rows, since a plain update would clash
        // where both types have the same supplier. If types 5 and 8 both have supplier 40, the
        // copy for 5 is ignored and the row of 8 is deleted, leaving one.
        c.Exec(QStringLiteral("insert or ignore into dbo.StockSupplier (StockID, CustID) select ?, CustID from dbo.StockSupplier "
                              "where StockID in (%1)")
                   .arg(in),
               values);
        c.Exec(QStringLiteral("delete from dbo.StockSupplier where StockID in (%1)").arg(in), ids);
        // The links to classifications are treated like the suppliers: copied where the main type
        // lacks them, then deleted from the merged types. The copy must come before the delete,
        // which removes its source rows.
        c.Exec(QStringLiteral("insert or ignore into dbo.StockClassificationLink (StockID, stockClassificationID) "
                              "select ?, stockClassificationID from dbo.StockClassificationLink where StockID in (%1)")
                   .arg(in),
               values);
        c.Exec(QStringLiteral("delete from dbo.StockClassificationLink where StockID in (%1)").arg(in), ids);
        // A service's stock rules and charges follow the type; where the main
        // type already has its own row for a service, that row stays.
        for (const char* table : {"ServiceRequiredStock", "ServiceCharge", "CustOutServiceCharge"}) {
            // Moves the rows that don't clash with one of the main type and leaves the others
            // where they are. The delete on the next line then clears those leftovers, so the
            // order of the two matters. If types 5 and 8 both have a charge row for service 3, the
            // row of 5 is kept with its flags and that of 8 goes.
            c.Exec(QStringLiteral("update or ignore dbo.%1 set StockID = ? where StockID in (%2)").arg(QLatin1String(table), in), values);
            c.Exec(QStringLiteral("delete from dbo.%1 where StockID in (%2)").arg(QLatin1String(table), in), ids);
        }
        c.Exec(QStringLiteral("update dbo.StockOfficeLevel set StockID = ? where StockID in (%1)").arg(in), values);
        // The merged types are deleted last, once the rows above no longer refer to them.
        c.Exec(QStringLiteral("delete from dbo.Stock where stockID in (%1)").arg(in), ids);
    });

    RegisterProcedure(QStringLiteral("dbo.spGetStockAccountForCust"),
                      {Int("@CustID"), Int("@StockCustID").Output().Opt(), Text("@StockOffice", 50).Output().Opt(),
                       Text("@StockAcctNo", 10).Output().Opt(), Text("@StockAcctName", 100).Output().Opt()},
                      [](ProcContext& c) {
                          // Goes from the customer to the office and from there to the office's
                          // regional stock account. The inner join means that a customer without
                          // an office gives no row at all. The left join means that an office
                          // without such an account still gives its description, with the
                          // account's number and name null.
                          const db::RowStore row = c.Query(
                              QStringLiteral("select o.RegionalStockAccountCustID, o.description, s.AcctNo, s.AcctName from dbo.Customer cu "
                                             "join dbo.office o on o.officeID = cu.OfficeID left join dbo.Customer s "
                                             "on s.CustID = o.RegionalStockAccountCustID where cu.CustID = ?"),
                              {c.Arg(QStringLiteral("@CustID"))});
                          // An unknown customer, or one without an office, is not an error: all
                          // four outputs are set to null. They are read by position, so they
                          // depend on the order of the select's columns.
                          const bool found = row.RowCount() > 0;
                          c.SetOutput(QStringLiteral("@StockCustID"), found ? row.Value(0, 0) : QVariant());
                          c.SetOutput(QStringLiteral("@StockOffice"), found ? row.Value(0, 1) : QVariant());
                          c.SetOutput(QStringLiteral("@StockAcctNo"), found ? row.Value(0, 2) : QVariant());
                          c.SetOutput(QStringLiteral("@StockAcctName"), found ? row.Value(0, 3) : QVariant());
                      });

    // The stock accounts of the customer's office, the main one first, each
    // with its groupings one after another (an account without groupings
    // comes once, with a null grouping).
    RegisterProcedure(QStringLiteral("dbo.spGetStockAccountsAndGroupingsForCustOffice"), {Int("@contactID").Opt(), Int("@custID")},
                      [](ProcContext& c) {
                          // Here cu is the customer asked for and s is each stock account in the
                          // same office, found through its link to the stock account type. The
                          // three values bind in the order contact, account type, customer. With a
                          // null contact the comparison with UOwnerID is never true, so
                          // OwnedByCurrentUser is 'No' for each account. The sort puts the main
                          // account first by ranking it 0 and the others 1, and sorting by CustID
                          // before the grouping keeps the rows of one account together.
                          c.Select(QStringLiteral(
                                       "select s.CustID, s.AcctName, s.AcctNo, "
                                       "case when o.RegionalStockAccountCustID = s.CustID then 'Yes' else 'No' end as IsMainStockAcct, "
                                       "case when s.UOwnerID = ? then 'Yes' else 'No' end as OwnedByCurrentUser, "
                                       "g.Description as Grouping, g.ID as GroupingId from dbo.Customer cu "
                                       "join dbo.office o on o.officeID = cu.OfficeID "
                                       "join dbo.Customer s on s.OfficeID = cu.OfficeID "
                                       "join dbo.customerLinkCustType t on t.custID = s.CustID and t.custTypeID = ? "
                                       "left join dbo.CustomerEntity g on g.CustID = s.CustID where cu.CustID = ? "
                                       "order by case when o.RegionalStockAccountCustID = s.CustID then 0 else 1 end, s.AcctName, "
                                       "s.CustID, g.Description, g.ID"),
                                   {IdOrNull(c, QStringLiteral("@contactID")), StockAccountType, c.Arg(QStringLiteral("@custID"))},
                                   {IntColumn("CustID"), TextColumn("AcctName"), TextColumn("AcctNo"), TextColumn("IsMainStockAcct"),
                                    TextColumn("OwnedByCurrentUser"), TextColumn("Grouping"), IntColumn("GroupingId")});
                      });
}
