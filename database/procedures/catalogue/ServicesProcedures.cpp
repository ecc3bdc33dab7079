// Procedures of the service record and of the questions about services.
// Each save procedure of a child list replaces what is stored for the
// service; IDs in list texts are parsed as integers and bound.
#include "ServicesDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

// The shared gate of the service saves, used by the link procedures as well. Each save calls it as
// its first step, before it reads its arguments or touches a table; a new save procedure should do
// the same. The number 33 is the right named in the header.
void RequireSaveServiceRight(ProcContext& c)
{
    constexpr int SaveServicePermission = 33;
    RequireSessionViewPermission(c, SaveServicePermission, QStringLiteral("You do not have permission to save services."));
}

namespace {

// The columns spGetService returns. Besides the ID and the columns spSaveService writes, they hold
// alertableBillingDropMaxPercent and the five password columns, which have save procedures of
// their own below. A column added to the service form has to be added here and to the save that
// writes it.
const QString ServiceRowColumns = QStringLiteral(
    "ServiceID, Description, GroupID, CompanyID, AutoLineNo, Billable, BillInArrears, Blocked, isActive, ProRataItemisedBill, "
    "ProRataMinMonthlyCharge, alertableBillingDropMaxPercent, AllowSLA, DefaultContractLeasecount, cug, commissionable, "
    "NoOfSipTrunc, AllocateType, AutoPassword, PasswordType, MinPasswordLength, MaxPasswordLength, SendPasswordEmailAddr");

// The columns spSaveService writes, in its parameter order after @ServiceID.
const QStringList ServiceSavedColumns = {
    QStringLiteral("Description"), QStringLiteral("CompanyID"), QStringLiteral("autoLineNo"), QStringLiteral("billable"),
    QStringLiteral("BillInArrears"), QStringLiteral("IsActive"), QStringLiteral("Blocked"), QStringLiteral("ProRataItemisedBill"),
    QStringLiteral("ProRataMinMonthlyCharge"), QStringLiteral("AllowSLA"), QStringLiteral("GroupID"),
    QStringLiteral("DefaultContractLeasecount"), QStringLiteral("cug"), QStringLiteral("commissionable"),
    QStringLiteral("NoOfSipTrunc"), QStringLiteral("AllocateType")};

// Checks that the service named by an argument exists before a save goes on. The parameter name
// can be passed because some procedures spell it @ServiceId and not @ServiceID.
void RequireService(ProcContext& c, const QString& param = QStringLiteral("@ServiceID"))
{
    // In SQL a comparison with null is not true, so a null ID finds no row just like an unknown
    // one. The message then reads "Service NULL does not exist." and not a sentence with a gap in
    // it.
    RequireRow(c, QStringLiteral("select 1 from dbo.Service where ServiceID = ?"), {c.Arg(param)}, QStringLiteral("Service %1 does not exist.")
                         .arg(c.IsNull(param) ? QStringLiteral("NULL") : c.Arg(param).toString()));
}

// Turns a bit argument into null, 1 or 0 for binding. ArgBool alone gives just true or false, so
// the null test comes first to keep "not set" apart from "off".
QVariant BitOf(ProcContext& c, const QString& param)
{
    return c.IsNull(param) ? QVariant() : QVariant(c.ArgBool(param) ? 1 : 0);
}

// Registers the read of the service row, its main save, two smaller saves that each write their
// own columns of the same row, and the list of password types.
void RegisterServiceRow()
{
    RegisterProcedure(QStringLiteral("dbo.spGetService"), {Int("@ServiceID")}, [](ProcContext& c) {
        // Just the fixed column list is pasted into the SQL; the ID is bound. An unknown ID gives
        // an empty result.
        c.Select(QStringLiteral("select %1 from dbo.Service where ServiceID = ?").arg(ServiceRowColumns),
                 {c.Arg(QStringLiteral("@ServiceID"))});
    });

    // One procedure both creates and changes a service. @ServiceID decides which, and as an output
    // parameter it carries the new ID back after an insert.
    RegisterProcedure(
        QStringLiteral("dbo.spSaveService"),
        {Int("@ServiceID").Output(), Text("@Description", 50), Int("@CompanyID"), Bit("@autoLineNo"), Bit("@billable"),
         Bit("@BillInArrears"), Bit("@IsActive"), Bit("@Blocked"), Bit("@ProRataItemisedBill"), Bit("@ProRataMinMonthlyCharge"),
         Bit("@AllowSLA"), Int("@GroupID"), Int("@DefaultContractLeasecount"), Bit("@cug"), Bit("@commissionable"),
         Int("@NoOfSipTrunc"), Int("@AllocateType")},
        [](ProcContext& c) {
            // The right is asked for before the description is checked, so it comes first for new
            // and existing services alike.
            RequireSaveServiceRight(c);
            QVariantList values;
            // The parameter name is the column name with @ in front, so "Description" reads
            // @Description. A column added to ServiceSavedColumns therefore needs a parameter of
            // the same name in the list above. The values end up in column order, which both
            // statements below rely on.
            for (const QString& column : ServiceSavedColumns)
                values << c.Arg(QLatin1Char('@') + column);
            // Null, empty and blank texts are all refused, before either statement runs: "   "
            // trims to nothing. The trimming serves this test alone, as the value to be stored was
            // already taken from the argument unchanged.
            if (c.IsNull(QStringLiteral("@Description")) || c.ArgStr(QStringLiteral("@Description")).trimmed().isEmpty())
                c.RaiseError(QStringLiteral("A service must have a description."));
            // Without a usable ID the service is new and gets inserted; with one, the existing row
            // is updated.
            if (!HasId(c, QStringLiteral("@ServiceID"))) {
                // Column names and placeholders both come from ServiceSavedColumns, so their
                // numbers agree: 16 columns, 16 placeholders and 16 values.
                c.Exec(QStringLiteral("insert into dbo.Service (%1) values (%2)")
                           .arg(ServiceSavedColumns.join(QStringLiteral(", ")), Placeholders(ServiceSavedColumns.size())),
                       values);
                // Read straight after the insert, before another statement can insert a row and
                // replace the last identity.
                c.SetOutput(QStringLiteral("@ServiceID"), c.LastIdentity());
                // Leaves before the update path, which would look up the caller's original ID.
                return;
            }
            // An update that matches no row succeeds without changing anything, so a wrong ID has
            // to be caught here.
            RequireService(c);
            QStringList sets;
            // Gives "Description = ?", "CompanyID = ?" and so on, in the order in which the values
            // were collected.
            for (const QString& column : ServiceSavedColumns)
                sets << column + QStringLiteral(" = ?");
            // The placeholder of the where clause comes after those of the set list, so the ID
            // must be the last value, the 17th. It is added on this path alone, because the insert
            // takes exactly one value for each saved column.
            values << c.Arg(QStringLiteral("@ServiceID"));
            c.Exec(QStringLiteral("update dbo.Service set %1 where ServiceID = ?").arg(sets.join(QStringLiteral(", "))), values);
        });

    // Writes one column that spSaveService leaves alone, so saving the service row does not reset
    // the percentage. Parameter and column differ in name: @AlertableBillingDropPercent goes to
    // alertableBillingDropMaxPercent.
    RegisterProcedure(QStringLiteral("dbo.spSaveAlertableBillingDropPercent"),
                      {Int("@ServiceID"), Int("@AlertableBillingDropPercent")}, [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          // The service must already exist, so for a new one spSaveService has to
                          // run first and supply the ID.
                          RequireService(c);
                          c.Exec(QStringLiteral("update dbo.Service set alertableBillingDropMaxPercent = ? where ServiceID = ?"),
                                 {c.Arg(QStringLiteral("@AlertableBillingDropPercent")), c.Arg(QStringLiteral("@ServiceID"))});
                      });

    // Writes the five password columns together and no others. As they are not in
    // ServiceSavedColumns, this save and spSaveService can run one after the other without
    // overwriting each other's values.
    RegisterProcedure(QStringLiteral("dbo.spSaveServicePasswordOptions"),
                      {Int("@ServiceID"), Bit("@AutoPassword"), Int("@PasswordType"), Int("@MinPasswordLength"),
                       Int("@MaxPasswordLength"), Text("@SendPasswordEmailAddr", 100)},
                      [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          RequireService(c);
                          // The values stand in the order of the placeholders, with the ID last
                          // for the where clause. @AutoPassword goes through BitOf and is stored
                          // as null, 0 or 1.
                          c.Exec(QStringLiteral("update dbo.Service set AutoPassword = ?, PasswordType = ?, MinPasswordLength = ?, "
                                                "MaxPasswordLength = ?, SendPasswordEmailAddr = ? where ServiceID = ?"),
                                 {BitOf(c, QStringLiteral("@AutoPassword")), c.Arg(QStringLiteral("@PasswordType")),
                                  c.Arg(QStringLiteral("@MinPasswordLength")), c.Arg(QStringLiteral("@MaxPasswordLength")),
                                  c.Arg(QStringLiteral("@SendPasswordEmailAddr")), c.Arg(QStringLiteral("@ServiceID"))});
                      });

    // Takes no arguments and asks for no right, as it just reads the list of types.
    RegisterProcedure(QStringLiteral("dbo.spViewServicePasswordTypes"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select id, Description from dbo.ServicePasswordType order by id"));
    });
}

// Registers a view and a save for each of three child lists. The save of the stock list takes the
// whole list and replaces it; the saves for companies and alert filters take one entry per call
// and set or clear that entry alone.
void RegisterServiceChildLists()
{
    // The stock types of the service's LCR units (any stock type may be one).
    RegisterProcedure(QStringLiteral("dbo.spViewServiceAutomatedLCRStockUnits"), {Int("@ServiceID")}, [](ProcContext& c) {
        // The left join keeps an entry whose StockID has no row in dbo.Stock. Its Description is
        // then null, and SQLite sorts nulls first, so such entries head the list.
        c.Select(QStringLiteral("select l.StockID as stockID, s.description as Description from dbo.ServiceAutomatedLCRStock l "
                                "left join dbo.Stock s on s.stockID = l.StockID where l.ServiceID = ? order by s.description"),
                 {c.Arg(QStringLiteral("@ServiceID"))}, {TextColumn("Description")});
    });
    RegisterProcedure(QStringLiteral("dbo.spUpdateServiceAutomatedLCRStockList"), {Int("@ServiceID"), Memo("@StockList")},
                      [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          // The list is parsed before the delete below, so the new IDs are in hand
                          // before the stored ones go.
                          const QVariantList stock = IdListArg(c, QStringLiteral("@StockList"));
                          RequireService(c);
                          const QVariant service = c.Arg(QStringLiteral("@ServiceID"));
                          // Clearing first is what removes units that are no longer in the list.
                          // With 4 and 7 stored and "7,9" saved, both old rows go and 7 and 9 are
                          // inserted. If the list yields no IDs, the loop does not run and the
                          // service is left with none.
                          c.Exec(QStringLiteral("delete from dbo.ServiceAutomatedLCRStock where ServiceID = ?"), {service});
                          for (const QVariant& id : stock)
                              c.Exec(QStringLiteral("insert or ignore into dbo.ServiceAutomatedLCRStock (ServiceID, StockID) "
                                                    "values (?, ?)"),
                                     {service, id});
                      });

    // Every company, ticked when the service applies to it.
    RegisterProcedure(QStringLiteral("dbo.spViewServiceCompanies"), {Int("@ServiceId")}, [](ProcContext& c) {
        // The service test belongs to the join condition. In a where clause it would drop the
        // companies without a link, and the client could not offer them for ticking. An unmatched
        // company has a null l.CompanyID and so gets Selected 0.
        c.Select(QStringLiteral("select c.companyID as CompanyId, c.CompanyName as Company, "
                                "case when l.CompanyID is null then 0 else 1 end as Selected from dbo.company c "
                                "left join dbo.ServiceCompany l on l.CompanyID = c.companyID and l.ServiceID = ? "
                                "order by c.CompanyName"),
                 {c.Arg(QStringLiteral("@ServiceId"))}, {BitColumn("Selected")});
    });
    // Saves one tick of the company list, so ticking three companies takes three calls.
    RegisterProcedure(QStringLiteral("dbo.spSaveServiceCompany"), {Int("@ServiceId"), Int("@CompanyId"), Bit("@selected")},
                      [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          // The name is passed because this procedure declares @ServiceId, not the
                          // default @ServiceID.
                          RequireService(c, QStringLiteral("@ServiceId"));
                          const QVariant company = c.Arg(QStringLiteral("@CompanyId"));
                          // The company is checked whether it is being ticked or unticked, so both
                          // need an existing company. A null ID matches no row and is named as
                          // NULL in the message, as in RequireService.
                          RequireRow(c, QStringLiteral("select 1 from dbo.company where companyID = ?"), {company}, QStringLiteral("Company %1 does not exist.")
                                               .arg(c.IsNull(QStringLiteral("@CompanyId")) ? QStringLiteral("NULL")
                                                                                             : company.toString()));
                          const QVariant service = c.Arg(QStringLiteral("@ServiceId"));
                          // A tick is a stored row and no tick is the absence of one. Clearing a
                          // tick that is not set deletes nothing and raises no error.
                          if (c.ArgBool(QStringLiteral("@selected")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.ServiceCompany (ServiceID, CompanyID) values (?, ?)"),
                                     {service, company});
                          else
                              c.Exec(QStringLiteral("delete from dbo.ServiceCompany where ServiceID = ? and CompanyID = ?"),
                                     {service, company});
                      });

    // Every sub-category in use, ticked when disabled for the service.
    RegisterProcedure(QStringLiteral("dbo.spGetCustServiceAlertFilters"), {Int("@ServiceID")}, [](ProcContext& c) {
        // As in the company list, the service test sits in the join so that sub-categories without
        // a filter row still appear, with Disabled 0. A null deprecated flag counts as in use. A
        // filter row stored for a deprecated sub-category is not listed.
        c.Select(QStringLiteral("select t.TaskSubCategoryID, t.description as Description, "
                                "case when f.TaskSubCategoryID is null then 0 else 1 end as Disabled from dbo.TaskSubCategory t "
                                "left join dbo.ServiceAlertFilter f on f.TaskSubCategoryID = t.TaskSubCategoryID "
                                "and f.ServiceID = ? where coalesce(t.deprecated, 0) = 0 order by t.description"),
                 {c.Arg(QStringLiteral("@ServiceID"))}, {BitColumn("Disabled")});
    });
    RegisterProcedure(QStringLiteral("dbo.spUpdateServiceAlertFilter"),
                      {Int("@ServiceID"), Int("@TaskSubCategoryID"), Bit("@Disabled")}, [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          RequireService(c);
                          // Bound by both statements below, which name the service first and the
                          // sub-category second.
                          const QVariantList key = {c.Arg(QStringLiteral("@ServiceID")), c.Arg(QStringLiteral("@TaskSubCategoryID"))};
                          // A stored row means that the sub-category is switched off, so @Disabled
                          // true inserts and false deletes. A service without rows has every
                          // sub-category enabled.
                          if (c.ArgBool(QStringLiteral("@Disabled")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.ServiceAlertFilter (ServiceID, TaskSubCategoryID) "
                                                    "values (?, ?)"),
                                     key);
                          else
                              c.Exec(QStringLiteral("delete from dbo.ServiceAlertFilter where ServiceID = ? and TaskSubCategoryID = ?"),
                                     key);
                      });
}

// Registers the reads that answer questions about services: the searchable list, the links in both
// directions and two single settings. None of them writes or asks for the save right.
void RegisterServiceQuestions()
{
    // In display order; @isActive true lists active services only, false or
    // null every one; @companyId -1 or null every company. Contract types
    // are not kept here: @ContractTypeID does not narrow the list.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewServices"),
                        .Select = QStringLiteral("select s.ServiceID, s.Description as ServiceDesc, coalesce(s.isActive, 0) as isActive, "
                                                 "coalesce(s.AllocateType, 0) as AllocateType, g.description as GroupDesc "
                                                 "from dbo.Service s left join dbo.GroupService g on g.GroupID = s.GroupID where 1 = 1"),
                        .Columns = {{QStringLiteral("ServiceDesc"), QStringLiteral("s.Description")},
                                    {QStringLiteral("GroupDesc"), QStringLiteral("g.description")}},
                        .OrderBy = QStringLiteral("order by s.Description"),
                        .Types = {BitColumn("isActive"), IntColumn("AllocateType"), TextColumn("GroupDesc")},
                        .Extra = {Bit("@IsInbound").Opt(), Int("@ContractTypeID").Opt(), Bit("@isActive").Opt(), Int("@companyId").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // Null leaves the list alone, but false does restrict it, to services
                            // that are not inbound. A service without a group has a null g.inbound
                            // from the left join and counts as 0: it is listed for false and left
                            // out for true.
                            if (!c.IsNull(QStringLiteral("@IsInbound"))) {
                                sql += QStringLiteral(" and coalesce(g.inbound, 0) = ?");
                                // Each clause with a placeholder adds its value at once, so that
                                // the values stay in the order of the question marks.
                                values << (c.ArgBool(QStringLiteral("@IsInbound")) ? 1 : 0);
                            }
                            // Unlike @IsInbound, false here adds no clause. The 1 is written into
                            // the SQL, so there is no value to bind.
                            if (!c.IsNull(QStringLiteral("@isActive")) && c.ArgBool(QStringLiteral("@isActive")))
                                sql += QStringLiteral(" and coalesce(s.isActive, 0) = 1");
                            // HasId covers both ways of asking for every company, so -1 is not
                            // compared with s.CompanyID, where it would be taken for a real ID.
                            if (HasId(c, QStringLiteral("@companyId"))) {
                                sql += QStringLiteral(" and s.CompanyID = ?");
                                values << c.Arg(QStringLiteral("@companyId"));
                            }
                        }});

    // Lists the outbound services of an inbound one by matching one side of the link and joining
    // on the other. For a link with INServiceID 3 and OUTServiceID 7, asking for 3 returns service
    // 7.
    RegisterProcedure(QStringLiteral("dbo.spViewServiceOUTbound"), {Int("@InServiceID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select s.ServiceID as ID, s.Description as description from dbo.LinkService l "
                                "join dbo.Service s on s.ServiceID = l.OUTServiceID where l.INServiceID = ? order by s.Description"),
                 {c.Arg(QStringLiteral("@InServiceID"))});
    });
    // The same table read the other way round: for that link, asking for outbound service 7
    // returns service 3.
    RegisterProcedure(QStringLiteral("dbo.spViewServiceINbound"), {Int("@OUTServiceID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select s.ServiceID as ID, s.Description as description from dbo.LinkService l "
                                "join dbo.Service s on s.ServiceID = l.INServiceID where l.OUTServiceID = ? order by s.Description"),
                 {c.Arg(QStringLiteral("@OUTServiceID"))});
    });
    // A service whose AutoLineNo is null answers 0, while an unknown service gives no row at all.
    RegisterProcedure(QStringLiteral("dbo.spGetAutoLineNo"), {Int("@ServiceID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select coalesce(AutoLineNo, 0) as AutoLineNo from dbo.Service where ServiceID = ?"),
                 {c.Arg(QStringLiteral("@ServiceID"))}, {BitColumn("AutoLineNo")});
    });
    // A missing service allows nothing.
    RegisterProcedure(QStringLiteral("dbo.spGetServiceAllowSoftLock"), {Int("@ServiceID"), Bit("@Allow").Output().Opt()},
                      [](ProcContext& c) {
                          // Coalesce turns a null setting into 0, but it can't help when no row
                          // matches, which the tests below deal with.
                          const QVariant allow = c.Scalar(QStringLiteral("select coalesce(AllowSoftLock, 0) from dbo.Service "
                                                                         "where ServiceID = ?"),
                                                          {c.Arg(QStringLiteral("@ServiceID"))});
                          // The value must be present before its number counts, so a missing
                          // service gives false just like a stored 0 or null. Other numbers than 0
                          // give true.
                          c.SetOutput(QStringLiteral("@Allow"), allow.isValid() && !allow.isNull() && allow.toInt() != 0);
                      });
}

} // namespace

// The single entry point of this file; the three functions it calls are local to it. A new group
// of procedures has to be called from here to be registered.
void RegisterServicesProcedures()
{
    RegisterServiceRow();
    RegisterServiceChildLists();
    RegisterServiceQuestions();
}
