// The contract activity reports: contracts sold or activated in a period with
// their value and sales points (the activation details and its variant over
// the active date alone), and contracts disconnected in a period with their
// reasons and average volume.
//
// A contract's type and its disconnection reason are contract update
// sub-types (NewLineTypeID, DisconTypeID). Its owner is the contract's
// OwnerContactID: internal sales staff work at an office, dealers do not.
// Its value is the monthly rental of its tariff type's newest tariff over
// its term's months; its sales points are its tariff type's factor.
#include "ReportingDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The name as one SQL expression. Each half is coalesced because joining text to null gives null
// in SQLite; a contact with only the last name 'Lee' gives ' Lee', which trim cuts to 'Lee', and a
// left join that found no contact gives an empty string. The alias goes straight into the SQL
// text, so it has to be one the joins define.
QString PersonName(const char* Alias)
{
    return QStringLiteral("trim(coalesce(%1.FirstName, '') || ' ' || coalesce(%1.LastName, ''))").arg(QLatin1String(Alias));
}

// " and <column> = ?" for each ID filter that names a row.
void AddIdFilters(ProcContext& c, const std::vector<std::pair<const char*, const char*>>& Filters, QString& Where,
                  QVariantList& Values)
{
    // Text and value are added in the same pass, because the placeholders are bound by position
    // and have to stay in step with Values. The column names are pasted in as SQL and must be
    // fixed text; only the ID travels as a bound value.
    for (const auto& [param, column] : Filters)
        if (HasId(c, QLatin1String(param))) {
            Where += QStringLiteral(" and %1 = ?").arg(QLatin1String(column));
            Values << c.ArgInt(QLatin1String(param));
        }
}

// @OwnerFilter: 0 internal sales staff, 1 dealers, anything else everyone.
void AddOwnerFilter(ProcContext& c, QString& Where)
{
    if (c.IsNull(QStringLiteral("@OwnerFilter")))
        return;
    switch (c.ArgInt(QStringLiteral("@OwnerFilter"))) {
    case 0:
        Where += QStringLiteral(" and ow.OfficeID is not null");
        break;
    case 1:
        // The owner is left-joined, so a contract without one has nulls in both ow columns. The
        // contactID test keeps such contracts from passing as dealers' contracts; case 0 needs no
        // such test, since a non-null OfficeID already proves that an owner was found.
        Where += QStringLiteral(" and ow.contactID is not null and ow.OfficeID is null");
        break;
    default:
        break;
    }
}

// " and date(<column>) between date(?) and date(?)" for the bounds given.
QString DayRange(ProcContext& c, const QString& Column, const char* From, const char* To, QVariantList& Values)
{
    // Both sides are cut to the day, so a sale at 17:00 on 31 March still passes an end of 31
    // March. With a bound given, a null column fails the comparison and its contract drops out;
    // with no bounds the result is empty and such contracts stay.
    QString where;
    if (!c.IsNull(QLatin1String(From))) {
        where += QStringLiteral(" and date(%1) >= date(?)").arg(Column);
        Values << c.Arg(QLatin1String(From));
    }
    if (!c.IsNull(QLatin1String(To))) {
        where += QStringLiteral(" and date(%1) <= date(?)").arg(Column);
        Values << c.Arg(QLatin1String(To));
    }
    return where;
}

// Whole months from the activation to the disconnection (or today).
const char* ContractLifeSql = "cast((julianday(coalesce(c.DisconDate, ?)) - julianday(c.ActiveDate)) / 30.4375 as integer)";

// The tariff is picked by a limit 1 subselect so that a contract keeps one row: joined directly,
// three tariff rows would list it three times. The highest ID breaks a tie on activeDate.
// Everything but the customer is left-joined, so a contract lacking a term, owner or tariff is
// still reported. The text ends in a space because a where clause or more joins follow it.
const char* ContractJoins =
    "from dbo.Contract c join dbo.Customer cu on cu.CustID = c.CustID "
    "left join dbo.Service s on s.serviceID = c.OutServiceID "
    "left join dbo.office o on o.officeID = cu.OfficeID "
    "left join dbo.CustContact ow on ow.contactID = c.OwnerContactID "
    "left join dbo.office ro on ro.officeID = ow.OfficeID "
    "left join dbo.CustContact sp on sp.contactID = cu.UServiceID "
    "left join dbo.ContractUpdateSubType nt on nt.contractUpdateSubTypeID = c.NewLineTypeID "
    "left join dbo.ContractUpdateSubType dt on dt.contractUpdateSubTypeID = c.DisconTypeID "
    "left join dbo.ContractTerm term on term.id = c.termId "
    "left join dbo.ContractOutTariffType ctt on ctt.ID = (select t.ID from dbo.ContractOutTariffType t "
    "where t.contractID = c.ContractID order by t.activeDate desc, t.ID desc limit 1) "
    "left join dbo.TariffType tt on tt.tariffTypeID = ctt.tariffTypeID ";

// The activation type a contract's type counts as: New, Additional, Renewal, Purchase, else Other.
const char* ActivationKindSql =
    "case lower(coalesce(nt.description, '')) when 'new' then 'New' when 'additional' then 'Additional' "
    "when 'renewal' then 'Renewal' when 'renewals' then 'Renewal' when 'purchase' then 'Purchase' "
    "when 'purchases' then 'Purchase' else 'Other' end";

// One handler serves both names it is registered under, so the dates that count depend on the
// @DateRangeType the caller sends and not on the procedure's name.
void RegisterActivationDetails(const QString& Name)
{
    RegisterProcedure(
        Name,
        {DateTime("@SalesStartDate").Opt(), DateTime("@SalesEndDate").Opt(), DateTime("@ActiveStartDate").Opt(),
         DateTime("@ActiveEndDate").Opt(), Int("@OwnerID").Opt(), Int("@OfficeID").Opt(), Int("@OUTServiceID").Opt(),
         Int("@DisconWindow").Opt(), Int("@OwnerFilter").Opt(), Int("@ServicePersonID").Opt(), Bit("@New").Opt(false),
         Bit("@Additional").Opt(false), Bit("@Renewal").Opt(false), Bit("@Other").Opt(false), Bit("@Purchases").Opt(false),
         Bit("@IgnoreZeroSalesPoints").Opt(false), Int("@DateRangeType").Opt(0)},
        [](ProcContext& c) {
            const QVariant now = QVariant::fromValue(ServerNow());
            QVariantList values;
            QString where = QStringLiteral("where 1 = 1");
            // 0 the sales date, 1 both dates, 2 the active date.
            const int rangeType = c.IsNull(QStringLiteral("@DateRangeType")) ? 0 : c.ArgInt(QStringLiteral("@DateRangeType"));
            // A range type of 1 passes both tests, and the sales and active conditions are then
            // joined by and. Numbers other than 0 and 2 act as 1.
            if (rangeType != 2)
                where += DayRange(c, QStringLiteral("c.SalesDate"), "@SalesStartDate", "@SalesEndDate", values);
            if (rangeType != 0)
                where += DayRange(c, QStringLiteral("c.ActiveDate"), "@ActiveStartDate", "@ActiveEndDate", values);
            AddIdFilters(c, {{"@OwnerID", "c.OwnerContactID"}, {"@OfficeID", "cu.OfficeID"}, {"@OUTServiceID", "c.OutServiceID"},
                             {"@ServicePersonID", "cu.UServiceID"}},
                         where, values);
            AddOwnerFilter(c, where);
            QStringList kinds;
            const std::pair<const char*, const char*> flags[] = {{"@New", "New"}, {"@Additional", "Additional"}, {"@Renewal", "Renewal"},
                                                                 {"@Other", "Other"}, {"@Purchases", "Purchase"}};
            // The kind has to be spelled exactly as ActivationKindSql returns it, which is why
            // @Purchases maps to Purchase. Ticking @New and @Other gives in (?, ?) with the values
            // New and Other.
            for (const auto& [flag, kind] : flags)
                if (c.ArgBool(QLatin1String(flag)))
                    kinds << QString::fromLatin1(kind);
            // No type ticked: every type.
            if (!kinds.isEmpty()) {
                where += QStringLiteral(" and %1 in (%2)").arg(QLatin1String(ActivationKindSql), Placeholders(kinds.size()));
                for (const QString& k : kinds)
                    values << k;
            }
            // The coalesce makes this drop a contract with no tariff type too, whose factor would
            // be null.
            if (c.ArgBool(QStringLiteral("@IgnoreZeroSalesPoints")))
                where += QStringLiteral(" and coalesce(tt.DefaultFactor, 0) <> 0");
            // A disconnection counts against the sale only inside the window (months after activation); a
            // negative or missing window counts every one.
            const int window = c.IsNull(QStringLiteral("@DisconWindow")) ? -1 : c.ArgInt(QStringLiteral("@DisconWindow"));
            // The select list comes before the where clause in the SQL, so its six values go in
            // front: two windows for DisconReason, now for ContractLife and again for
            // ContractLifeStr, then two windows for DisconDate. A new placeholder in the select
            // list needs its value at the matching place here.
            values = QVariantList{window, window, now, now, window, window} + values;
            // With a window of 3, a contract active from 10 January counts a disconnection up to
            // 10 April; one on 11 April leaves the row in the report but blanks its reason and
            // date. A window of -1 makes the first test true, which settles the or whatever the
            // date modifier yields.
            const QString inWindow = QStringLiteral("(c.DisconDate is not null and (? < 0 or julianday(c.DisconDate) <= "
                                                    "julianday(c.ActiveDate, '+' || ? || ' months')))");
            // One arg call fills %3 and %4 in both their places. ContractLife runs to the real
            // disconnection date even where the window hides it, and the cast drops the fraction:
            // 100 days / 30.4375 is 3.28, so 3 months. ContractValue multiplies the newest
            // tariff's rental by the term: 50.00 over 24 months is 1200.00, and a missing tariff
            // or term makes it 0.
            const QString sql =
                QStringLiteral(
                    "select * from (select c.ContractID, coalesce(nt.description, '') as Type, c.ActiveDate as NewLineDate, "
                    "coalesce(s.Description, '') as ServiceName, coalesce(o.description, '') as OfficeName, "
                    "coalesce(ro.description, '') as RegionName, %1 as OwnerName, coalesce(cu.AcctName, '') as AccountName, "
                    "coalesce(cu.TradingAs, '') as TradingAs, c.SalesDate, 1 as Weight, c.SignedDate, "
                    "case when %3 then coalesce(dt.description, '') else '' end as DisconReason, "
                    "%4 as ContractLife, cast(%4 as text) || ' months' as ContractLifeStr, "
                    "case when %3 then c.DisconDate end as DisconDate, c.ExpiryDate, "
                    "coalesce(tt.DefaultFactor, 0) as SalesPoints, coalesce(tt.description, '') as TariffType, %2 as ServicePerson, "
                    "1 as Qty, coalesce((select tf.MonthlyRental from dbo.Tariff tf where tf.TariffTypeID = tt.tariffTypeID "
                    "order by tf.StartDate desc, tf.TariffID desc limit 1), 0) * coalesce(term.months, 0) as ContractValue "
                    "%5 %6) x ")
                    .arg(PersonName("ow"), PersonName("sp"), inWindow, QLatin1String(ContractLifeSql), QLatin1String(ContractJoins), where);
            // The outer select repeats ContractValue under a second name, and ContractID ends the
            // sort to settle ties. A renamed column has to change in the inner select, in this
            // list and in the column types.
            c.Select(QStringLiteral("select ContractID, Type, NewLineDate, ServiceName, OfficeName, RegionName, OwnerName, AccountName, "
                                    "TradingAs, SalesDate, Weight, SignedDate, DisconReason, ContractLife, ContractLifeStr, DisconDate, "
                                    "ExpiryDate, SalesPoints, TariffType, ServicePerson, Qty, ContractValue, "
                                    "ContractValue as ContractValueTyped from (%1) "
                                    "order by OfficeName, ServiceName, OwnerName, Type, AccountName, ContractID")
                         .arg(sql),
                     values,
                     {IntColumn("ContractID"), TextColumn("Type"), DateColumn("NewLineDate"), TextColumn("ServiceName"),
                      TextColumn("OfficeName"), TextColumn("RegionName"), TextColumn("OwnerName"), TextColumn("AccountName"),
                      TextColumn("TradingAs"), DateColumn("SalesDate"), IntColumn("Weight"), DateColumn("SignedDate"),
                      TextColumn("DisconReason"), IntColumn("ContractLife"), TextColumn("ContractLifeStr"), DateColumn("DisconDate"),
                      DateColumn("ExpiryDate"), FloatColumn("SalesPoints"), TextColumn("TariffType"), TextColumn("ServicePerson"),
                      IntColumn("Qty"), {QStringLiteral("ContractValue"), db::FieldType::Currency},
                      {QStringLiteral("ContractValueTyped"), db::FieldType::Currency}});
        });
}

// Contracts disconnected in the period; with a window of 0 or more months only
// those disconnected within that many months of their activation. The
// average volume is the contract's lines' rated calls per month of its life.
void RegisterDisconnectionDetails()
{
    RegisterProcedure(
        QStringLiteral("dbo.spViewContractDisconnectionDetailsForReport"),
        {DateTime("@StartDate").Opt(), DateTime("@EndDate").Opt(), Int("@OwnerID").Opt(), Int("@OfficeID").Opt(),
         Int("@OUTServiceID").Opt(), Int("@DisconWindow").Opt(), Int("@ServicePersonID").Opt(), Int("@OwnerFilter").Opt()},
        [](ProcContext& c) {
            const QVariant now = QVariant::fromValue(ServerNow());
            // These bind the two copies of ContractLifeSql in the select list, so they come before
            // the filters' values. The where clause demands a DisconDate, so the coalesce never
            // falls back to them, yet the placeholders still need values.
            QVariantList values{now, now};
            QString where = QStringLiteral("where c.DisconDate is not null");
            where += DayRange(c, QStringLiteral("c.DisconDate"), "@StartDate", "@EndDate", values);
            AddIdFilters(c, {{"@OwnerID", "c.OwnerContactID"}, {"@OfficeID", "cu.OfficeID"}, {"@OUTServiceID", "c.OutServiceID"},
                             {"@ServicePersonID", "cu.UServiceID"}},
                         where, values);
            AddOwnerFilter(c, where);
            // Here the window removes rows, where the activation report only blanks the reason and
            // date. A null or negative window adds nothing.
            if (!c.IsNull(QStringLiteral("@DisconWindow")) && c.ArgInt(QStringLiteral("@DisconWindow")) >= 0) {
                where += QStringLiteral(" and julianday(c.DisconDate) <= julianday(c.ActiveDate, '+' || ? || ' months')");
                values << c.ArgInt(QStringLiteral("@DisconWindow"));
            }
            // AveVolume divides the rated calls by whole months of life, and max(1, ...) stops a
            // division by zero: 300 calls over 100 days give 300 / 3 = 100, while a contract that
            // lasted 20 days has 0 months and divides by 1. The * 1.0 keeps the fraction that
            // integer division would lose. BV joins the first letters of the two profile
            // descriptions, with nothing for a missing one.
            c.Select(
                QStringLiteral(
                    "select c.ContractID, coalesce(s.Description, '') as ServiceDescription, coalesce(o.description, '') as OfficeDescription, "
                    "%1 as Name, coalesce(cu.AcctName, '') as AcctName, coalesce(dt.description, '') as SubTypeDescription, "
                    "coalesce(c.AdditionalDisconReason, '') as AdditionalDisconReason, c.ActiveDate, c.DisconDate, "
                    "cast(%2 as text) as ContractUsagePeriod, coalesce(term.months, 0) as ContractPeriod, "
                    "coalesce((select count(*) from dbo.Calls k join dbo.ContractLease l on l.LineID = k.LineID "
                    "where l.ContractID = c.ContractID and k.RateStatus = 1), 0) * 1.0 / max(1, %3) as AveVolume, "
                    "coalesce(substr(pb.Description, 1, 1), '') || coalesce(substr(pv.description, 1, 1), '') as BV, "
                    "coalesce(tt.description, '') as TariffType "
                    "%4 left join dbo.CustProfileBusiness pb on pb.ID = cu.ProfileBusinessID "
                    "left join dbo.CustProfileVolume pv on pv.ID = cu.ProfileVolumeID %5 "
                    "order by ServiceDescription, SubTypeDescription, OfficeDescription, AcctName, c.ContractID")
                    .arg(PersonName("ow"), QLatin1String(ContractLifeSql), QLatin1String(ContractLifeSql), QLatin1String(ContractJoins), where),
                values,
                {IntColumn("ContractID"), TextColumn("ServiceDescription"), TextColumn("OfficeDescription"), TextColumn("Name"),
                 TextColumn("AcctName"), TextColumn("SubTypeDescription"), TextColumn("AdditionalDisconReason"), DateColumn("ActiveDate"),
                 DateColumn("DisconDate"), TextColumn("ContractUsagePeriod"), IntColumn("ContractPeriod"), FloatColumn("AveVolume"),
                 TextColumn("BV"), TextColumn("TariffType")});
        });
}

} // namespace

void RegisterContractReportProcedures()
{
    RegisterActivationDetails(QStringLiteral("dbo.spViewContractAdditionDetailsForReport"));
    RegisterActivationDetails(QStringLiteral("dbo.spViewZNFActivationDetailsForReport"));
    RegisterDisconnectionDetails();
}
