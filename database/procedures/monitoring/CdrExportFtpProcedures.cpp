// Procedures of the CDR export FTP destinations. A contact or customer group
// ID of 0 or below (the client's -1) is stored as null. Deleting a
// destination takes its service rows with it, so none is left pointing at a
// missing destination.
#include "CdrExportFtpDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// " and contactID = ?" for each owner given.
QString OwnerFilter(ProcContext& c, const QString& contactArg, const QString& groupArg, const QString& alias,
                    QVariantList& values)
{
    // Builds the owner part of a where clause and appends the matching values to the caller's
    // list. Two owners are joined with "and", so a row must match both. The result is empty when
    // neither ID is positive, and the callers test for that.
    QString sql;
    // Contact 12 with group -1 gives " and contactID = ?" and the single value 12.
    const QVariant contact = PositiveIdOrNull(c, contactArg);
    const QVariant group = PositiveIdOrNull(c, groupArg);
    if (!contact.isNull()) {
        // The alias carries its own dot, so "f." makes "f.contactID" and an empty alias leaves the
        // bare column name. Text and value are added in the same branch, which keeps the
        // placeholders and the values in step.
        sql += QStringLiteral(" and %1contactID = ?").arg(alias);
        values << contact;
    }
    if (!group.isNull()) {
        sql += QStringLiteral(" and %1custGroupID = ?").arg(alias);
        values << group;
    }
    return sql;
}

// Turns an unknown ID into a clear error. Without it an update of a missing destination would
// match no row and look like a success. Callers run it after the rights check, so a session
// without rights is refused before it learns whether the ID exists.
void CheckDestinationExists(ProcContext& c, const QVariant& id)
{
    RequireRow(c, QStringLiteral("select 1 from dbo.CdrToCustContactFTP where ID = ?"), {id}, QStringLiteral("The FTP destination %1 does not exist.").arg(id.toString()));
}

// A person's destinations are saved by the person form's Save on its "CDR
// Export" tab; a customer group's by the group form, which opens from
// "Customer Groups" and from the customer group picker of the "Inventory"
// report's parameters. A destination of neither is open to either.
constexpr int PersonSavePermission = 107;
constexpr int PersonCdrExportTabPermission = 213;
constexpr int CustomerGroupsPermission = 192;
constexpr int InventoryReportPermission = 193;

// A person's destination needs both permissions, the form's Save and the tab, because the change
// is made on that tab and stored by that Save.
bool HoldsPersonDestinationRights(ProcContext& c)
{
    return SessionHoldsViewPermission(c, PersonSavePermission) && SessionHoldsViewPermission(c, PersonCdrExportTabPermission);
}
// One of the two is enough here, as either place leads to the same group form.
bool HoldsGroupDestinationRights(ProcContext& c)
{
    return SessionHoldsViewPermission(c, CustomerGroupsPermission) || SessionHoldsViewPermission(c, InventoryReportPermission);
}

// Accepts owner values from the procedure's arguments as well as from stored columns. An invalid,
// null, zero or negative value means that owner is absent. A destination with both owners has to
// pass both checks.
void RequireOwnerRights(ProcContext& c, const QVariant& Contact, const QVariant& Group)
{
    const bool person = Contact.isValid() && !Contact.isNull() && Contact.toInt() > 0;
    const bool group = Group.isValid() && !Group.isNull() && Group.toInt() > 0;
    if (person && !HoldsPersonDestinationRights(c))
        c.RaiseError(QStringLiteral("You do not have permission to change a person's CDR export destinations."));
    if (group && !HoldsGroupDestinationRights(c))
        c.RaiseError(QStringLiteral("You do not have permission to change a customer group's CDR export destinations."));
    // Without an owner, either set of rights will do: a session holding just 192 passes, while one
    // holding just 107 fails, since 213 is missing from the person pair.
    if (!person && !group && !HoldsPersonDestinationRights(c) && !HoldsGroupDestinationRights(c))
        c.RaiseError(QStringLiteral("You do not have permission to change CDR export destinations."));
}

// The rights over the destination's owner as stored; one that is not there
// has no owner.
void RequireStoredOwnerRights(ProcContext& c, const QVariant& Destination)
{
    // Reads the owner from the table and not from the caller, so a procedure cannot be steered by
    // the owner IDs it is passed. The column order of the select must stay contactID, then
    // custGroupID, because the values are read by position.
    const db::RowStore row =
        c.Query(QStringLiteral("select contactID, custGroupID from dbo.CdrToCustContactFTP where ID = ?"), {Destination});
    if (row.RowCount() > 0)
        RequireOwnerRights(c, row.Value(0, 0), row.Value(0, 1));
    else
        RequireOwnerRights(c, QVariant(), QVariant());
}

// The same for a service row, through the destination it is stored under.
void RequireServiceOwnerRights(ProcContext& c, const QVariant& Service)
{
    // The service row leads to its destination and that one to the owner. If the destination ID is
    // null, the owner lookup matches no row, because "=" is not true for null in SQL, and the rule
    // for destinations without an owner applies.
    RequireStoredOwnerRights(c, c.Scalar(QStringLiteral("select cdrToCustContactFTPId from dbo.ServiceCdrToCustContactFTP where Id = ?"), {Service}));
}

} // namespace

// The procedures that insert, update or delete check the owner's rights before their first write.
// The two tables are linked by cdrToCustContactFTPId, which holds the ID of the destination.
void RegisterCdrExportFtpProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewCdrToCustContactFTP"), {Int("@contactID").Opt(), Int("@custGroupID").Opt()},
                      [](ProcContext& c) {
                          QVariantList values;
                          const QString filter = OwnerFilter(c, QStringLiteral("@contactID"), QStringLiteral("@custGroupID"), {}, values);
                          // With no owner given, the "where 1 = 0" query returns the same columns
                          // and no rows. Falling through would drop the owner condition and list
                          // the destinations of all owners.
                          if (filter.isEmpty()) {
                              c.Select(QStringLiteral("select ID, ftpAddress, ftpPort, ftpUsername, ftpPassword, ftpFolder, ftpActiveMode "
                                                      "from dbo.CdrToCustContactFTP where 1 = 0"));
                              return;
                          }
                          // The "1 = 1" is there so that the filter, which starts with " and", can
                          // be appended as it is.
                          c.Select(QStringLiteral("select ID, ftpAddress, ftpPort, ftpUsername, ftpPassword, ftpFolder, ftpActiveMode "
                                                  "from dbo.CdrToCustContactFTP where 1 = 1") +
                                       filter + QStringLiteral(" order by ID"),
                                   values);
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewServiceCdrToCustContactFTP"), {Int("@CdrToCustContactFTP")}, [](ProcContext& c) {
        // The left join keeps a service row whose service is not in dbo.Service; its outService is
        // then null. The row ID settles the order of equal descriptions.
        c.Select(QStringLiteral("select sc.Id, sc.outServiceID, s.Description as outService, sc.Recon, sc.Daily "
                                "from dbo.ServiceCdrToCustContactFTP sc left join dbo.Service s on s.serviceID = sc.outServiceID "
                                "where sc.cdrToCustContactFTPId = ? order by s.Description, sc.Id"),
                 {c.Arg(QStringLiteral("@CdrToCustContactFTP"))}, {TextColumn("outService")});
    });

    // The outbound services (a service without a group counts as outbound)
    // that no destination of the person or group exports yet.
    RegisterProcedure(QStringLiteral("dbo.spViewUnassignedServicesForCdrToCustContactFTP"),
                      {Int("@contactID").Opt(), Int("@CustGroupID").Opt()}, [](ProcContext& c) {
                          // The filter goes inside the subquery, where the destination table is
                          // called f, hence the "f." alias.
                          QVariantList values;
                          const QString filter = OwnerFilter(c, QStringLiteral("@contactID"), QStringLiteral("@CustGroupID"),
                                                             QStringLiteral("f."), values);
                          // A service without a group gets a null g.inbound from the left join,
                          // and coalesce turns that into 0, which is outbound.
                          QString sql = QStringLiteral(
                              "select s.serviceID as outServiceID, s.Description as outService from dbo.Service s "
                              "left join dbo.GroupService g on g.GroupID = s.GroupID where coalesce(g.inbound, 0) = 0");
                          // If contact 12 has two destinations, one exporting service 3 and the
                          // other service 5, both services are left out. Without an owner the
                          // exclusion is skipped and the outbound services are listed in full.
                          if (!filter.isEmpty())
                              sql += QStringLiteral(" and s.serviceID not in (select sc.outServiceID from dbo.ServiceCdrToCustContactFTP sc "
                                                    "join dbo.CdrToCustContactFTP f on f.ID = sc.cdrToCustContactFTPId where 1 = 1") +
                                     filter + QStringLiteral(")");
                          c.Select(sql + QStringLiteral(" order by s.Description"), values, {TextColumn("outService")});
                      });

    // Shared by the insert and update procedures, so that both take the same destination
    // arguments.
    const std::vector<ProcParam> destinationValues{Int("@contactID").Opt(),   Int("@custGroupID").Opt(), Text("@ftpAddress", 50).Opt(),
                                                   Int("@ftpPort").Opt(),     Text("@ftpUsername", 50).Opt(), Text("@ftpPassword", 400).Opt(),
                                                   Text("@ftpFolder", 50).Opt(), Bit("@ftpActiveMode").Opt()};
    // The order of this list must match the column list of the insert and the set list of the
    // update, since the values are bound by position. The procedures capture the lambda by copy
    // because this local is gone once registration returns.
    auto values = [](ProcContext& c) {
        return QVariantList{PositiveIdOrNull(c, QStringLiteral("@contactID")), PositiveIdOrNull(c, QStringLiteral("@custGroupID")),
                            c.Arg(QStringLiteral("@ftpAddress")),           c.Arg(QStringLiteral("@ftpPort")),
                            c.Arg(QStringLiteral("@ftpUsername")),          c.Arg(QStringLiteral("@ftpPassword")),
                            c.Arg(QStringLiteral("@ftpFolder")),            c.ArgBool(QStringLiteral("@ftpActiveMode")) ? 1 : 0};
    };

    // Works on a copy, so the output parameter @id does not get into the shared list that the
    // update uses.
    std::vector<ProcParam> insertParams = destinationValues;
    insertParams.push_back(Int("@id").Output().Opt());
    RegisterProcedure(QStringLiteral("dbo.spInsertCdrToCustContactFTP"), insertParams, [values](ProcContext& c) {
        RequireOwnerRights(c, PositiveIdOrNull(c, QStringLiteral("@contactID")), PositiveIdOrNull(c, QStringLiteral("@custGroupID")));
        c.Exec(QStringLiteral("insert into dbo.CdrToCustContactFTP (contactID, custGroupID, ftpAddress, ftpPort, ftpUsername, "
                              "ftpPassword, ftpFolder, ftpActiveMode) values (?, ?, ?, ?, ?, ?, ?, ?)"),
               values(c));
        // Has to follow the insert directly, as another insert in between would change the last
        // identity.
        c.SetOutput(QStringLiteral("@id"), c.LastIdentity());
    });

    std::vector<ProcParam> updateParams{Int("@id")};
    updateParams.insert(updateParams.end(), destinationValues.begin(), destinationValues.end());
    updateParams.push_back(Text("@outServiceIDs", 4000).Opt());
    RegisterProcedure(QStringLiteral("dbo.spUpdateCdrToCustContactFTP"), updateParams, [values](ProcContext& c) {
        const QVariant id = c.Arg(QStringLiteral("@id"));
        // Checks the new owner here and the stored owner on the next line, so a destination can be
        // moved neither to nor away from an owner the session may not change. Moving one from
        // contact 12 to group 4 takes 107 and 213 plus either 192 or 193.
        RequireOwnerRights(c, PositiveIdOrNull(c, QStringLiteral("@contactID")), PositiveIdOrNull(c, QStringLiteral("@custGroupID")));
        RequireStoredOwnerRights(c, id);
        CheckDestinationExists(c, id);
        QVariantList v = values(c);
        // The ID becomes the ninth value, for the "where ID = ?" that ends the statement.
        v << id;
        c.Exec(QStringLiteral("update dbo.CdrToCustContactFTP set contactID = ?, custGroupID = ?, ftpAddress = ?, ftpPort = ?, "
                              "ftpUsername = ?, ftpPassword = ?, ftpFolder = ?, ftpActiveMode = ? where ID = ?"),
               v);
    });

    RegisterProcedure(QStringLiteral("dbo.spDeleteCdrToCustContactFTP"), {Int("@id")}, [](ProcContext& c) {
        const QVariant id = c.Arg(QStringLiteral("@id"));
        // The owner must be read before the deletes, while the row still exists. An unknown ID
        // raises no "does not exist" error: the session still needs one set of rights, and then
        // both deletes match nothing.
        RequireStoredOwnerRights(c, id);
        // Service rows go first, so that even between the two statements none refers to a deleted
        // destination.
        c.Exec(QStringLiteral("delete from dbo.ServiceCdrToCustContactFTP where cdrToCustContactFTPId = ?"), {id});
        c.Exec(QStringLiteral("delete from dbo.CdrToCustContactFTP where ID = ?"), {id});
    });

    RegisterProcedure(QStringLiteral("dbo.spInsertServiceCdrToCustContactFTP"),
                      {Int("@cdrToCustContactFTPId"), Int("@outServiceId"), Bit("@recon").Opt(false), Bit("@daily").Opt(false),
                       Int("@id").Output().Opt()},
                      [](ProcContext& c) {
                          const QVariant destination = c.Arg(QStringLiteral("@cdrToCustContactFTPId"));
                          // A service row has no owner of its own, so the rights come from the
                          // destination it is being added to.
                          RequireStoredOwnerRights(c, destination);
                          CheckDestinationExists(c, destination);
                          c.Exec(QStringLiteral("insert into dbo.ServiceCdrToCustContactFTP (cdrToCustContactFTPId, outServiceID, Recon, "
                                                "Daily) values (?, ?, ?, ?)"),
                                 {destination, c.Arg(QStringLiteral("@outServiceId")), c.ArgBool(QStringLiteral("@recon")) ? 1 : 0,
                                  c.ArgBool(QStringLiteral("@daily")) ? 1 : 0});
                          c.SetOutput(QStringLiteral("@id"), c.LastIdentity());
                      });

    RegisterProcedure(QStringLiteral("dbo.spUpdateServiceCdrToCustContactFTP"),
                      {Int("@id"), Int("@cdrToCustContactFTPId"), Int("@outServiceId"), Bit("@recon").Opt(false), Bit("@daily").Opt(false)},
                      [](ProcContext& c) {
                          const QVariant destination = c.Arg(QStringLiteral("@cdrToCustContactFTPId"));
                          // An update can move the service row to another destination. The rights
                          // are therefore checked on the target and, on the next line, on the
                          // destination the row is stored under now.
                          RequireStoredOwnerRights(c, destination);
                          RequireServiceOwnerRights(c, c.Arg(QStringLiteral("@id")));
                          // Just the target is checked for existence; an unknown service row ID
                          // makes the update match no row.
                          CheckDestinationExists(c, destination);
                          c.Exec(QStringLiteral("update dbo.ServiceCdrToCustContactFTP set cdrToCustContactFTPId = ?, outServiceID = ?, "
                                                "Recon = ?, Daily = ? where Id = ?"),
                                 {destination, c.Arg(QStringLiteral("@outServiceId")), c.ArgBool(QStringLiteral("@recon")) ? 1 : 0,
                                  c.ArgBool(QStringLiteral("@daily")) ? 1 : 0, c.Arg(QStringLiteral("@id"))});
                      });

    RegisterProcedure(QStringLiteral("dbo.spDeleteServiceCdrToCustContactFTP"), {Int("@id")}, [](ProcContext& c) {
        // The path to the owner runs through this row, so the check has to come before the delete.
        RequireServiceOwnerRights(c, c.Arg(QStringLiteral("@id")));
        c.Exec(QStringLiteral("delete from dbo.ServiceCdrToCustContactFTP where Id = ?"), {c.Arg(QStringLiteral("@id"))});
    });
}
