// Procedures of the tariff types, the PTTs and the VAS tariff type groups.
// Rows are written back by the client's generic save, so the get procedures
// return the table's own columns, the ID first.
#include "TariffTypesDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// PreferredCallTypeID is not in this list; it has its own save,
// spUpdateTariffTypePreferredCallType, under a separate right. The aliases set the spelling the
// client receives, such as PrePaid for the column Prepaid.
const QString TariffTypeRowColumns = QStringLiteral(
    "tariffTypeID as TariffTypeID, description, pttId, IsActive, IsDiscountTariff, DefaultFactor, SalesPoints, "
    "StdContractMonths, BillingPeriodStartDay, VASTariffTypeGroupID, PublishToWebsite, CmpLossAlertPercent, "
    "AllowedRouterCodes, Prepaid as PrePaid, MaximumDiscount, CHKRateOptionID, CHKRoundingTypeID, CUSTRateOptionID, "
    "CUSTRoundingTypeID");

// Begins with " and", so it can be appended only to a statement that already has a where clause,
// and before any order by. The statement must also call dbo.TariffType t. A null IsActive counts
// as inactive.
const QString ActiveOnlySql = QStringLiteral(" and coalesce(t.IsActive, 0) = 1");

// Treats a null argument as false, so an optional switch that was not given behaves as if it were
// off.
bool ArgTrue(ProcContext& c, const QString& name) { return !c.IsNull(name) && c.ArgBool(name); }

// Registers the reads of tariff types, the searchable list with its filters, and the two saves
// made outside the client's generic save: the in-out link and the preferred call type.
void RegisterTariffTypeProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetTariffType"), {Int("@TariffTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select %1 from dbo.TariffType where tariffTypeID = ?").arg(TariffTypeRowColumns),
                 {c.Arg(QStringLiteral("@TariffTypeID"))});
    });

    // Returns every ID with exactly this description, lowest first, so a caller that takes the
    // first row gets the same one each time. An unknown description gives no row.
    RegisterProcedure(QStringLiteral("dbo.spGetTariffTypeByDescription"), {Text("@Description", 50)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select tariffTypeID as TariffTypeID from dbo.TariffType where description = ? order by tariffTypeID"),
                 {c.Arg(QStringLiteral("@Description"))});
    });

    // Null filters do not restrict the list; -1 names no service, no group and
    // no inbound tariff type. A service takes the tariff types linked to it.
    // @FullTariffsOnly, which the client never sets, has no rule to narrow by.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewTariffTypes"),
                        .Select = QStringLiteral("select t.tariffTypeID, t.description, t.pttId, p.description as ptt, t.IsActive, "
                                                 "t.Prepaid, t.VASTariffTypeGroupID, t.PreferredCallTypeID, "
                                                 "ct.Description as PreferredCallType "
                                                 "from dbo.TariffType t left join dbo.PTT p on p.pttID = t.pttId "
                                                 "left join dbo.CallType ct on ct.CallTypeID = t.PreferredCallTypeID where 1 = 1"),
                        .Columns = {{QStringLiteral("tariffTypeID"), QStringLiteral("t.tariffTypeID")},
                                    {QStringLiteral("description"), QStringLiteral("t.description")},
                                    {QStringLiteral("ptt"), QStringLiteral("p.description")}},
                        .OrderBy = QStringLiteral("order by t.description"),
                        .Types = {TextColumn("ptt"), TextColumn("PreferredCallType")},
                        .Extra = {Int("@ServiceID").Opt(), Bit("@FullTariffsOnly").Opt(), Bit("@ActiveOnly").Opt(),
                                  Int("@VASTariffTypeGroup").Opt(), Bit("@PrepaidFilter").Opt(), Int("@InTariffTypeFilterId").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // The filters below are joined with "and", so a tariff type must pass
                            // all those that are set. This one has no placeholder and adds no
                            // value.
                            if (ArgTrue(c, QStringLiteral("@ActiveOnly")))
                                sql += ActiveOnlySql;
                            // A subquery and not a join, so that the links can't make a tariff
                            // type appear more than once.
                            if (HasId(c, QStringLiteral("@ServiceID"))) {
                                sql += QStringLiteral(" and t.tariffTypeID in (select TariffTypeID from dbo.ServiceTariffType where serviceId = ?)");
                                values << c.Arg(QStringLiteral("@ServiceID"));
                            }
                            // Null, false and true are three different requests here: all tariff
                            // types, those not prepaid, and the prepaid ones. ArgTrue would merge
                            // the first two, so the null test is written out. A null Prepaid
                            // column counts as not prepaid.
                            if (!c.IsNull(QStringLiteral("@PrepaidFilter"))) {
                                sql += QStringLiteral(" and coalesce(t.Prepaid, 0) = ?");
                                values << (c.ArgBool(QStringLiteral("@PrepaidFilter")) ? 1 : 0);
                            }
                            // The value goes in after those of the filters above. With service 5,
                            // prepaid true and group 2 the values are 5, 1 and 2, in the order of
                            // the question marks.
                            if (HasId(c, QStringLiteral("@VASTariffTypeGroup"))) {
                                sql += QStringLiteral(" and t.VASTariffTypeGroupID = ?");
                                values << c.Arg(QStringLiteral("@VASTariffTypeGroup"));
                            }
                            // Narrows the list to the outbound tariff types linked to the given
                            // inbound one. The link runs one way: the argument is compared with
                            // InTariffTypeId, and the IDs kept are from OutTariffTypeId.
                            if (HasId(c, QStringLiteral("@InTariffTypeFilterId"))) {
                                sql += QStringLiteral(" and t.tariffTypeID in (select OutTariffTypeId from dbo.InOutTariffTypeLink "
                                                      "where InTariffTypeId = ?)");
                                values << c.Arg(QStringLiteral("@InTariffTypeFilterId"));
                            }
                        }});

    // Lists the tariff types of one PTT, inactive ones included unless @ActiveTariffTypesOnly is
    // true.
    RegisterProcedure(QStringLiteral("dbo.spViewTariffTypesForPTT"), {Int("@PTTID"), Bit("@ActiveTariffTypesOnly").Opt()},
                      [](ProcContext& c) {
                          QString sql = QStringLiteral("select t.tariffTypeID as TariffTypeID, t.description as Description "
                                                       "from dbo.TariffType t where t.pttId = ?");
                          if (ArgTrue(c, QStringLiteral("@ActiveTariffTypesOnly")))
                              sql += ActiveOnlySql;
                          // The sort order is added last because ActiveOnlySql extends the where
                          // clause and would be a syntax error after an order by.
                          c.Select(sql + QStringLiteral(" order by t.description"), {c.Arg(QStringLiteral("@PTTID"))});
                      });

    // The outbound side of one inbound tariff type's links, built like the list above. The inner
    // join leaves out a link whose outbound tariff type has no row.
    RegisterProcedure(QStringLiteral("dbo.spViewOutTariffTypesForInTariffType"), {Int("@InTariffTypeId"), Bit("@ActiveOnly").Opt()},
                      [](ProcContext& c) {
                          // The alias t is required by ActiveOnlySql, and the where clause has to
                          // be open at the end for it.
                          QString sql = QStringLiteral("select t.tariffTypeID as TariffTypeID, t.description as Description "
                                                       "from dbo.InOutTariffTypeLink l join dbo.TariffType t "
                                                       "on t.tariffTypeID = l.OutTariffTypeId where l.InTariffTypeId = ?");
                          if (ArgTrue(c, QStringLiteral("@ActiveOnly")))
                              sql += ActiveOnlySql;
                          c.Select(sql + QStringLiteral(" order by t.description"), {c.Arg(QStringLiteral("@InTariffTypeId"))});
                      });

    // Linking twice or unlinking what is not linked changes nothing.
    RegisterProcedure(QStringLiteral("dbo.spSaveInOutTariffTypeLink"),
                      {Int("@InTariffTypeId"), Int("@OutTariffTypeId"), Bit("@Linked")}, [](ProcContext& c) {
                          // Linking has a right of its own, asked for before the IDs are looked
                          // up, for linking and unlinking alike.
                          constexpr int LinkInOutTariffsPermission = 252;
                          RequireSessionViewPermission(c, LinkInOutTariffsPermission,
                                                       QStringLiteral("You do not have permission to link in-out tariffs."));
                          // Inbound first, the order in which both the insert and the delete name
                          // their columns.
                          const QVariantList ids{c.Arg(QStringLiteral("@InTariffTypeId")), c.Arg(QStringLiteral("@OutTariffTypeId"))};
                          // Checks both ends, the inbound one first, so the message names the
                          // first ID that is missing. If 3 exists and 8 does not, linking them
                          // reports "Tariff type 8 does not exist." The count query returns a row
                          // even when nothing matches, so a missing tariff type shows as 0.
                          // Unlinking goes through the same check.
                          for (const QString& name : {QStringLiteral("@InTariffTypeId"), QStringLiteral("@OutTariffTypeId")})
                              if (c.Scalar(QStringLiteral("select count(*) from dbo.TariffType where tariffTypeID = ?"),
                                           {c.Arg(name)})
                                      .toInt() == 0)
                                  c.RaiseError(QStringLiteral("Tariff type %1 does not exist.").arg(c.ArgInt(name)));
                          // The stored row is the link itself, so true inserts the pair and false
                          // deletes it.
                          if (c.ArgBool(QStringLiteral("@Linked")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.InOutTariffTypeLink (InTariffTypeId, OutTariffTypeId) "
                                                    "values (?, ?)"),
                                     ids);
                          else
                              c.Exec(QStringLiteral("delete from dbo.InOutTariffTypeLink where InTariffTypeId = ? and OutTariffTypeId = ?"),
                                     ids);
                          // Set at the end, after the link was written or removed.
                          c.SetReturnValue(0);
                      });

    // A null call type clears the preferred call type.
    RegisterProcedure(QStringLiteral("dbo.spUpdateTariffTypePreferredCallType"), {Int("@TariffTypeID"), Int("@CallTypeID").Opt()},
                      [](ProcContext& c) {
                          // Separate from the right for linking tariffs, so a user may hold one
                          // without the other.
                          constexpr int EditPreferredCallTypePermission = 296;
                          RequireSessionViewPermission(c, EditPreferredCallTypePermission,
                                                       QStringLiteral("You do not have permission to change the main call type of tariff types."));
                          // Touches just this one column. The call type is bound first and the
                          // tariff type second, the reverse of the parameter list, because the set
                          // clause precedes the where clause.
                          c.Exec(QStringLiteral("update dbo.TariffType set PreferredCallTypeID = ? where tariffTypeID = ?"),
                                 {c.Arg(QStringLiteral("@CallTypeID")), c.Arg(QStringLiteral("@TariffTypeID"))});
                          c.SetReturnValue(0);
                      });
}

// Registers the reads of the PTTs: one row by its ID and the searchable list with the country's
// name.
void RegisterPttProcedures()
{
    // The aliases fix the spelling the client sees; the country arrives as countryId here and as
    // CountryID in the list below.
    RegisterProcedure(QStringLiteral("dbo.spGetPTT"), {Int("@PTTID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select pttID as PTTID, description, CountryID as countryId from dbo.PTT where pttID = ?"),
                 {c.Arg(QStringLiteral("@PTTID"))});
    });

    // The left join keeps a PTT that has no country, with a null Country. The .Columns entries map
    // the names the client sees to the real columns, which is needed because both tables have a
    // description.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewPTTs"),
                        .Select = QStringLiteral("select p.pttID as PTTID, p.description as Description, c.description as Country, "
                                                 "p.CountryID from dbo.PTT p left join dbo.Country c on c.countryID = p.CountryID "
                                                 "where 1 = 1"),
                        .Columns = {{QStringLiteral("PTTID"), QStringLiteral("p.pttID")},
                                    {QStringLiteral("Description"), QStringLiteral("p.description")},
                                    {QStringLiteral("Country"), QStringLiteral("c.description")}},
                        .OrderBy = QStringLiteral("order by p.description"),
                        .Types = {TextColumn("Country")}});
}

// Registers three reads of the VAS tariff type groups: one by ID, a searchable list, and a plain
// list of all of them.
void RegisterVasGroupProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spVASTariffTypeGroup"), {Int("@VASTariffTypeGroup")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select VASTariffTypeGroupID, Description from dbo.VASTariffTypeGroup where VASTariffTypeGroupID = ?"),
                 {c.Arg(QStringLiteral("@VASTariffTypeGroup"))});
    });

    // One table and no alias, so the client's names and the column names are the same. The "where
    // 1 = 1" gives the search conditions something to follow with "and".
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewVASTariffTypeGroup"),
                        .Select = QStringLiteral("select VASTariffTypeGroupID, Description from dbo.VASTariffTypeGroup where 1 = 1"),
                        .Columns = {{QStringLiteral("VASTariffTypeGroupID"), QStringLiteral("VASTariffTypeGroupID")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description")});

    // The whole list without search arguments. The column is called description here but
    // Description in the searchable list, so the two results are not interchangeable for code that
    // is strict about case.
    RegisterProcedure(QStringLiteral("dbo.spGetVASTariffTypeGroups"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select VASTariffTypeGroupID, Description as description from dbo.VASTariffTypeGroup "
                                "order by Description"));
    });
}

} // namespace

// The single entry point of this file, as the three functions it calls are local to it.
void RegisterTariffTypesProcedures()
{
    RegisterTariffTypeProcedures();
    RegisterPttProcedures();
    RegisterVasGroupProcedures();
}
