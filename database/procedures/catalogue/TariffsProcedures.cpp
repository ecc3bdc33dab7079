// Procedures of the tariffs, their supplier discounts and the customers'
// maximum-discount overrides. Tariff rows are written back by the client's
// generic save, so the get procedure returns the table's own columns, the ID
// first; the overrides are written by the client's own statements.
#include "TariffsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Shared by spGetTariff and spViewTariffDetails, so a column added here appears in both the single
// row and the list of a tariff type.
const QString TariffRowColumns = QStringLiteral(
    "TariffID, StartDate, EndDate, FreeMinutes, MinMonthlyCharge, MinUsageDiscount, MonthlyRental, SetupCost, TariffTypeID, "
    "channelManagementFee, maxChannelManagementFeeDisc, supplierCallDiscount, supplierSubsDiscount");

// Registers the reads of tariffs, by ID, by search, by tariff type and by date, and the save of
// the supplier discounts.
void RegisterTariffProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetTariff"), {Int("@TariffID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select %1 from dbo.Tariff where TariffID = ?").arg(TariffRowColumns), {c.Arg(QStringLiteral("@TariffID"))});
    });

    // The left join keeps a tariff whose tariff type has no row, with a null TariffType. Tariffs
    // of one type come in the order they start.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewTariffs"),
                        .Select = QStringLiteral("select f.TariffID, f.TariffTypeID, t.description as TariffType, f.StartDate, f.EndDate "
                                                 "from dbo.Tariff f left join dbo.TariffType t on t.tariffTypeID = f.TariffTypeID "
                                                 "where 1 = 1"),
                        .Columns = {{QStringLiteral("TariffID"), QStringLiteral("f.TariffID")},
                                    {QStringLiteral("TariffType"), QStringLiteral("t.description")}},
                        .OrderBy = QStringLiteral("order by t.description, f.StartDate"),
                        .Types = {TextColumn("TariffType")}});

    // Lists past, current and future tariffs alike. TariffID settles the order of tariffs with the
    // same start, so the list does not shift between calls.
    RegisterProcedure(QStringLiteral("dbo.spViewTariffDetails"), {Int("@TariffTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select %1 from dbo.Tariff where TariffTypeID = ? order by StartDate, TariffID").arg(TariffRowColumns),
                 {c.Arg(QStringLiteral("@TariffTypeID"))});
    });

    // In force on a day: started on or before it and not ended before it. Of
    // overlapping tariffs the one started last wins, then the newest row.
    RegisterProcedure(QStringLiteral("dbo.spGetTariffFromTariffTypeAndDate"), {Int("@tariffTypeId"), DateTime("@date")},
                      [](ProcContext& c) {
                          // Drops the time of day and gives year-month-day text, the same form
                          // SQLite's date() returns. In that form comparing texts is comparing
                          // days, so a tariff that ends on the 15th still counts at any hour of
                          // the 15th.
                          const QString day = rtl::ToQDate(c.ArgDate(QStringLiteral("@date"))).toString(Qt::ISODate);
                          // A null EndDate means open-ended. Say one tariff starts on the 1st and
                          // another on the 10th, both open-ended: the 15th matches both and the
                          // later start comes first, while the 9th matches just the first. The
                          // limit keeps one row, and a day without a tariff gives none. The day is
                          // bound twice, once for each date test.
                          c.Select(QStringLiteral("select TariffID as ID, EndDate, FreeMinutes, MinMonthlyCharge, "
                                                  "MinUsageDiscount as minUsageDiscount, MonthlyRental as monthlyRental, "
                                                  "StartDate as startDate, TariffTypeID as tariffTypeId, channelManagementFee as "
                                                  "ChannelManagementFee, maxChannelManagementFeeDisc from dbo.Tariff "
                                                  "where TariffTypeID = ? and date(StartDate) <= ? "
                                                  "and (EndDate is null or date(EndDate) >= ?) "
                                                  "order by StartDate desc, TariffID desc limit 1"),
                                   {c.Arg(QStringLiteral("@tariffTypeId")), day, day});
                      });

    // Reads just the discounts with the dates they apply to, in the same order as
    // spViewTariffDetails.
    RegisterProcedure(QStringLiteral("dbo.spViewTariffTypeSupplierDiscounts"), {Int("@TariffTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select TariffID, StartDate, EndDate, supplierCallDiscount, supplierSubsDiscount from dbo.Tariff "
                                "where TariffTypeID = ? order by StartDate, TariffID"),
                 {c.Arg(QStringLiteral("@TariffTypeID"))});
    });

    // Null stands for no discount and is stored as null.
    RegisterProcedure(QStringLiteral("dbo.spUpdateTariffSupplierDiscounts"),
                      {Int("@TariffID"), Money("@supplierCallDiscount").Opt(), Money("@supplierSubsDiscount").Opt()}, [](ProcContext& c) {
                          // Supplier discounts have their own right, asked for before the row is
                          // touched.
                          constexpr int EditSupplierDiscountsPermission = 335;
                          RequireSessionViewPermission(c, EditSupplierDiscountsPermission,
                                                       QStringLiteral("You do not have permission to edit tariff supplier discounts."));
                          // The update doubles as the existence check: 0 changed rows means that
                          // no tariff has this ID. SQLite counts matched rows even when the values
                          // stay the same, so saving unchanged discounts is not mistaken for a
                          // missing tariff. Both discounts are written each time, so leaving one
                          // out clears it.
                          if (c.Exec(QStringLiteral("update dbo.Tariff set supplierCallDiscount = ?, supplierSubsDiscount = ? "
                                                    "where TariffID = ?"),
                                     {c.Arg(QStringLiteral("@supplierCallDiscount")), c.Arg(QStringLiteral("@supplierSubsDiscount")),
                                      c.Arg(QStringLiteral("@TariffID"))}) == 0)
                              c.RaiseError(QStringLiteral("Tariff %1 does not exist.").arg(c.ArgInt(QStringLiteral("@TariffID"))));
                          // Reached after a row was updated.
                          c.SetReturnValue(0);
                      });
}

// Registers the one read of the overrides.
void RegisterOverrideProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewCustTariffDiscountOverrides"), {Int("@custID")}, [](ProcContext& c) {
        // Shows the customer's own maximum next to the general one of the tariff type. Just the
        // tariff types with an override for this customer are listed, and the inner join needs the
        // tariff type to exist. Both maximums are declared as currency for the client.
        c.Select(QStringLiteral("select o.tariffTypeID as TariffTypeID, t.description as TariffType, "
                                "t.MaximumDiscount as TariffTypeMaxDiscount, o.maximumDiscount as CustMaxDiscountForTariff "
                                "from dbo.CustTariffTypeMaxDiscount o join dbo.TariffType t on t.tariffTypeID = o.tariffTypeID "
                                "where o.custID = ? order by t.description"),
                 {c.Arg(QStringLiteral("@custID"))},
                 {TextColumn("TariffType"), {QStringLiteral("TariffTypeMaxDiscount"), db::FieldType::Currency},
                  {QStringLiteral("CustMaxDiscountForTariff"), db::FieldType::Currency}});
    });
}

} // namespace

// The single entry point of this file, as both functions it calls are local to it.
void RegisterTariffsProcedures()
{
    RegisterTariffProcedures();
    RegisterOverrideProcedures();
}
