// Procedures of the rate tables the rates viewer shows, and the contract
// tariff period it takes its VAT rate from. Server rules: the rate set in
// force on the server's day comes first, the others follow newest first; the
// VAT rate of a contract tariff period is that of its tariff type's PTT's
// country (null when none is known).
#include "RatingLocationsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterRatesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetRateSetTypesForTariffType"), {Int("@TariffTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select r.RateSetTypeID as id, r.Type as type, r.Description as description, r.Active as active, "
                                "r.Discount as discount, p.description as PTT, r.RateOption, r.RateStatusOverride "
                                "from dbo.RateSetType r left join dbo.PTT p on p.pttID = r.PttID where r.TariffTypeID = ? "
                                "order by r.Type, r.RateSetTypeID"),
                 {c.Arg(QStringLiteral("@TariffTypeID"))}, {TextColumn("PTT")});
    });

    // By position: 0 ID, 3 start, 4 end, 5 minimum charge, 6 and 7 units,
    // 8 and 9 rates, 11 the time group type's name.
    RegisterProcedure(QStringLiteral("dbo.spGetRateSetsForRateSetType"), {Int("@RateSetTypeID")}, [](ProcContext& c) {
        const QString today = rtl::ToQDate(ServerNow()).toString(Qt::ISODate);
        c.Select(QStringLiteral("select RateSetID, RateSetTypeID, Description, StartDate, EndDate, MinimumCharge, Unit1, Unit2, "
                                "Rate1, Rate2, TimeGroupTypeID, TimeGroupType, AllowRepliesCharge from dbo.RateSet "
                                "where RateSetTypeID = ? order by case when date(StartDate) <= ? and "
                                "(EndDate is null or date(EndDate) >= ?) then 0 else 1 end, StartDate desc, RateSetID desc"),
                 {c.Arg(QStringLiteral("@RateSetTypeID")), today, today});
    });

    // A location of -1 (or null) does not filter.
    RegisterProcedure(QStringLiteral("dbo.spGetRatesForRateSet"), {Int("@RateSetID"), Int("@locIDFrom").Opt(), Int("@locIDTo").Opt()},
                      [](ProcContext& c) {
                          QString sql = QStringLiteral(
                              "select lf.Location as LocFrom, r.RateID, lt.Location as LocTo, r.RateBand, r.Unit1, r.Unit2, r.Rate1, "
                              "r.Rate2, r.RatePerMinExcl from dbo.Rate r left join dbo.Location lf on lf.LocID = r.LocIDFrom "
                              "left join dbo.Location lt on lt.LocID = r.LocIDTo where r.RateSetID = ?");
                          QVariantList values{c.Arg(QStringLiteral("@RateSetID"))};
                          if (HasId(c, QStringLiteral("@locIDFrom"))) {
                              sql += QStringLiteral(" and r.LocIDFrom = ?");
                              values << c.Arg(QStringLiteral("@locIDFrom"));
                          }
                          if (HasId(c, QStringLiteral("@locIDTo"))) {
                              sql += QStringLiteral(" and r.LocIDTo = ?");
                              values << c.Arg(QStringLiteral("@locIDTo"));
                          }
                          c.Select(sql + QStringLiteral(" order by lf.Location, lt.Location, r.RateID"), values,
                                   {TextColumn("LocFrom"), TextColumn("LocTo"), FloatColumn("RatePerMinExcl")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetContractOutTariffType"), {Int("@Id")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select t.ID, t.contractID, t.tariffTypeID, t.activeDate, t.disconDate, t.discountApplyToItemised, "
                                "t.packageDiscount, t.usageDiscount, t.tariffTypeIdAlternate, t.usageDiscountAlternative, "
                                "t.channelManagementFeeDiscount, co.vatPercent from dbo.ContractOutTariffType t "
                                "left join dbo.TariffType tt on tt.tariffTypeID = t.tariffTypeID "
                                "left join dbo.PTT p on p.pttID = tt.pttId left join dbo.Country co on co.countryID = p.CountryID "
                                "where t.ID = ?"),
                 {c.Arg(QStringLiteral("@Id"))}, {{QStringLiteral("vatPercent"), db::FieldType::Currency}});
    });
}
