// The stock a service requires and a service's default charges. The required
// stock arrives as one text "id/min/max,id/min/max"; each number is parsed as
// an integer and bound, and a malformed entry is refused.
#include "ServiceStockDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/catalogue/ServicesDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

// Registers two procedures that read and two that save. Each body binds its values by position, so
// a value list must keep the order of the question marks in its SQL. Both saving procedures call
// RequireSaveServiceRight before they touch a table.
void RegisterServiceStockProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewRequiredStockForService"), {Int("@ServiceID")}, [](ProcContext& c) {
        // The left join keeps a required stock row whose stock type is no longer in dbo.Stock; it
        // comes back with a null Stock instead of vanishing from the list.
        c.Select(QStringLiteral("select r.StockID, s.description as Stock, r.MinRequired, r.MaxAllowed from dbo.ServiceRequiredStock r "
                                "left join dbo.Stock s on s.stockID = r.StockID where r.ServiceID = ? order by s.description"),
                 {c.Arg(QStringLiteral("@ServiceID"))}, {TextColumn("Stock")});
    });

    // Replaces the whole required stock of one service: the list is parsed and checked in full,
    // the old rows are deleted, then the new ones are inserted. What the list leaves out is
    // therefore removed.
    RegisterProcedure(QStringLiteral("dbo.spSaveServiceRequiredStockList"), {Int("@ServiceID"), Text("@StockList", 8000)},
                      [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          struct Entry {
                              int Stock, Min, Max;
                          };
                          std::vector<Entry> entries;
                          // A null list is read as empty text, which gives no entries, so the save
                          // then clears the service's required stock.
                          const QString text = c.IsNull(QStringLiteral("@StockList")) ? QString() : c.ArgStr(QStringLiteral("@StockList"));
                          // Empty parts are skipped, so stray commas do no harm: "5/1/3,,7/0/2,"
                          // gives the two entries 5/1/3 and 7/0/2.
                          for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                              const QStringList numbers = part.split(QLatin1Char('/'));
                              // Empty numbers are not skipped by the split, so "5//3" still counts
                              // as three parts, while "5/1" counts as two and is refused. The
                              // indexing below relies on RaiseError not returning.
                              if (numbers.size() != 3)
                                  c.RaiseError(QStringLiteral("Invalid required stock entry '%1'.").arg(part));
                              entries.push_back({TextToInt(numbers[0]), TextToInt(numbers[1]), TextToInt(numbers[2])});
                              if (entries.back().Stock < 1)
                                  c.RaiseError(QStringLiteral("Please choose a stock type."));
                              // Equal bounds pass: 7/2/2 asks for exactly two, while 7/3/2 is
                              // refused.
                              if (entries.back().Min > entries.back().Max)
                                  c.RaiseError(QStringLiteral("Min Required may not be above Max Allowed."));
                          }
                          const QVariant service = c.Arg(QStringLiteral("@ServiceID"));
                          // The delete comes after the parsing loop, so a refused entry leaves the
                          // stored rows as they were.
                          c.Exec(QStringLiteral("delete from dbo.ServiceRequiredStock where ServiceID = ?"), {service});
                          for (const Entry& e : entries)
                              c.Exec(QStringLiteral("insert or replace into dbo.ServiceRequiredStock (ServiceID, StockID, MinRequired, "
                                                    "MaxAllowed) values (?, ?, ?, ?)"),
                                     {service, e.Stock, e.Min, e.Max});
                      });

    // Every charge (a stock item with a charge type), ticked when offered
    // for the service; inactive charges only when asked for.
    RegisterProcedure(QStringLiteral("dbo.spViewOutServiceCharges"),
                      {Int("@OutServiceId"), Bit("@IncludeInactiveServices").Opt(false)}, [](ProcContext& c) {
                          // An explicit null counts as false, the same as leaving the argument
                          // out.
                          const bool inactive = !c.IsNull(QStringLiteral("@IncludeInactiveServices"))
                              && c.ArgBool(QStringLiteral("@IncludeInactiveServices"));
                          const QVariant service = c.Arg(QStringLiteral("@OutServiceId"));
                          // The inner join on ChargeType limits the list to stock that has a
                          // charge type. The service is tested in the left join's condition and
                          // not in the where clause, so charges the service doesn't offer stay in
                          // the list with Selected 0. An inactive charge that is already linked is
                          // shown even when inactive ones were not asked for, so it can still be
                          // unticked.
                          c.Select(QStringLiteral("select ? as serviceId, (select Description from dbo.Service where ServiceID = ?) "
                                                  "as service, t.chargeTypeID as ChargeTypeId, t.description as ChargeType, "
                                                  "s.stockID as ChargeId, s.description as Charge, "
                                                  "case when sc.StockID is null then 0 else 1 end as Selected, "
                                                  "coalesce(sc.DefaultChecked, 0) as DefaultChecked, "
                                                  "coalesce(sc.IsManagementFee, 0) as IsManagementFee from dbo.Stock s "
                                                  "join dbo.ChargeType t on t.chargeTypeID = s.chargeTypeID "
                                                  "left join dbo.ServiceCharge sc on sc.StockID = s.stockID and sc.ServiceID = ? "
                                                  "where (? = 1 or s.isActive = 1 or sc.StockID is not null) "
                                                  "order by t.description, s.description"),
                                   {service, service, service, inactive ? 1 : 0},
                                   {IntColumn("serviceId"), TextColumn("service"), BitColumn("Selected"), BitColumn("DefaultChecked"),
                                    BitColumn("IsManagementFee")});
                      });

    // Saves one row of the list that spViewOutServiceCharges returns: a link row in
    // dbo.ServiceCharge stands for a ticked charge, and no row for an unticked one.
    RegisterProcedure(QStringLiteral("dbo.spUpdateServiceCharge"),
                      {Int("@ServiceId"), Int("@stockId"), Bit("@defaultChecked"), Bit("@IsManagementFee"), Bit("@Selected")},
                      [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          const QVariant service = c.Arg(QStringLiteral("@ServiceId"));
                          const QVariant stock = c.Arg(QStringLiteral("@stockId"));
                          // Unticking deletes the link together with its two flags, so
                          // @defaultChecked and @IsManagementFee are not read here. Unticking a
                          // charge that has no link deletes nothing and is no error.
                          if (!c.ArgBool(QStringLiteral("@Selected"))) {
                              c.Exec(QStringLiteral("delete from dbo.ServiceCharge where ServiceID = ? and StockID = ?"), {service, stock});
                              return;
                          }
                          // One statement serves both a newly ticked charge and a change of flags
                          // on a linked one, because a row that clashes on the table's key is
                          // replaced. The bits are bound as 1 or 0, which is what the view's
                          // coalesce to 0 expects.
                          c.Exec(QStringLiteral("insert or replace into dbo.ServiceCharge (ServiceID, StockID, DefaultChecked, "
                                                "IsManagementFee) values (?, ?, ?, ?)"),
                                 {service, stock, c.ArgBool(QStringLiteral("@defaultChecked")) ? 1 : 0,
                                  c.ArgBool(QStringLiteral("@IsManagementFee")) ? 1 : 0});
                      });
}
