// Procedures of the CDR export FTP destinations. A contact or customer group
// ID of 0 or below (the client's -1) is stored as null. Deleting a
// destination takes its service rows with it, so none is left pointing at a
// missing destination.
#include "CdrExportFtpDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// " and contactID = ?" for each owner given.
QString OwnerFilter(ProcContext& c, const QString& contactArg, const QString& groupArg, const QString& alias,
                    QVariantList& values)
{
    QString sql;
    const QVariant contact = PositiveIdOrNull(c, contactArg);
    const QVariant group = PositiveIdOrNull(c, groupArg);
    if (!contact.isNull()) {
        sql += QStringLiteral(" and %1contactID = ?").arg(alias);
        values << contact;
    }
    if (!group.isNull()) {
        sql += QStringLiteral(" and %1custGroupID = ?").arg(alias);
        values << group;
    }
    return sql;
}

void CheckDestinationExists(ProcContext& c, const QVariant& id)
{
    RequireRow(c, QStringLiteral("select 1 from dbo.CdrToCustContactFTP where ID = ?"), {id}, QStringLiteral("The FTP destination %1 does not exist.").arg(id.toString()));
}

} // namespace

void RegisterCdrExportFtpProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewCdrToCustContactFTP"), {Int("@contactID").Opt(), Int("@custGroupID").Opt()},
                      [](ProcContext& c) {
                          QVariantList values;
                          const QString filter = OwnerFilter(c, QStringLiteral("@contactID"), QStringLiteral("@custGroupID"), {}, values);
                          if (filter.isEmpty()) {
                              c.Select(QStringLiteral("select ID, ftpAddress, ftpPort, ftpUsername, ftpPassword, ftpFolder, ftpActiveMode "
                                                      "from dbo.CdrToCustContactFTP where 1 = 0"));
                              return;
                          }
                          c.Select(QStringLiteral("select ID, ftpAddress, ftpPort, ftpUsername, ftpPassword, ftpFolder, ftpActiveMode "
                                                  "from dbo.CdrToCustContactFTP where 1 = 1") +
                                       filter + QStringLiteral(" order by ID"),
                                   values);
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewServiceCdrToCustContactFTP"), {Int("@CdrToCustContactFTP")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select sc.Id, sc.outServiceID, s.Description as outService, sc.Recon, sc.Daily "
                                "from dbo.ServiceCdrToCustContactFTP sc left join dbo.Service s on s.serviceID = sc.outServiceID "
                                "where sc.cdrToCustContactFTPId = ? order by s.Description, sc.Id"),
                 {c.Arg(QStringLiteral("@CdrToCustContactFTP"))}, {TextColumn("outService")});
    });

    // The outbound services (a service without a group counts as outbound)
    // that no destination of the person or group exports yet.
    RegisterProcedure(QStringLiteral("dbo.spViewUnassignedServicesForCdrToCustContactFTP"),
                      {Int("@contactID").Opt(), Int("@CustGroupID").Opt()}, [](ProcContext& c) {
                          QVariantList values;
                          const QString filter = OwnerFilter(c, QStringLiteral("@contactID"), QStringLiteral("@CustGroupID"),
                                                             QStringLiteral("f."), values);
                          QString sql = QStringLiteral(
                              "select s.serviceID as outServiceID, s.Description as outService from dbo.Service s "
                              "left join dbo.GroupService g on g.GroupID = s.GroupID where coalesce(g.inbound, 0) = 0");
                          if (!filter.isEmpty())
                              sql += QStringLiteral(" and s.serviceID not in (select sc.outServiceID from dbo.ServiceCdrToCustContactFTP sc "
                                                    "join dbo.CdrToCustContactFTP f on f.ID = sc.cdrToCustContactFTPId where 1 = 1") +
                                     filter + QStringLiteral(")");
                          c.Select(sql + QStringLiteral(" order by s.Description"), values, {TextColumn("outService")});
                      });

    const std::vector<ProcParam> destinationValues{Int("@contactID").Opt(),   Int("@custGroupID").Opt(), Text("@ftpAddress", 50).Opt(),
                                                   Int("@ftpPort").Opt(),     Text("@ftpUsername", 50).Opt(), Text("@ftpPassword", 400).Opt(),
                                                   Text("@ftpFolder", 50).Opt(), Bit("@ftpActiveMode").Opt()};
    auto values = [](ProcContext& c) {
        return QVariantList{PositiveIdOrNull(c, QStringLiteral("@contactID")), PositiveIdOrNull(c, QStringLiteral("@custGroupID")),
                            c.Arg(QStringLiteral("@ftpAddress")),           c.Arg(QStringLiteral("@ftpPort")),
                            c.Arg(QStringLiteral("@ftpUsername")),          c.Arg(QStringLiteral("@ftpPassword")),
                            c.Arg(QStringLiteral("@ftpFolder")),            c.ArgBool(QStringLiteral("@ftpActiveMode")) ? 1 : 0};
    };

    std::vector<ProcParam> insertParams = destinationValues;
    insertParams.push_back(Int("@id").Output().Opt());
    RegisterProcedure(QStringLiteral("dbo.spInsertCdrToCustContactFTP"), insertParams, [values](ProcContext& c) {
        c.Exec(QStringLiteral("insert into dbo.CdrToCustContactFTP (contactID, custGroupID, ftpAddress, ftpPort, ftpUsername, "
                              "ftpPassword, ftpFolder, ftpActiveMode) values (?, ?, ?, ?, ?, ?, ?, ?)"),
               values(c));
        c.SetOutput(QStringLiteral("@id"), c.LastIdentity());
    });

    std::vector<ProcParam> updateParams{Int("@id")};
    updateParams.insert(updateParams.end(), destinationValues.begin(), destinationValues.end());
    updateParams.push_back(Text("@outServiceIDs", 4000).Opt());
    RegisterProcedure(QStringLiteral("dbo.spUpdateCdrToCustContactFTP"), updateParams, [values](ProcContext& c) {
        const QVariant id = c.Arg(QStringLiteral("@id"));
        CheckDestinationExists(c, id);
        QVariantList v = values(c);
        v << id;
        c.Exec(QStringLiteral("update dbo.CdrToCustContactFTP set contactID = ?, custGroupID = ?, ftpAddress = ?, ftpPort = ?, "
                              "ftpUsername = ?, ftpPassword = ?, ftpFolder = ?, ftpActiveMode = ? where ID = ?"),
               v);
    });

    RegisterProcedure(QStringLiteral("dbo.spDeleteCdrToCustContactFTP"), {Int("@id")}, [](ProcContext& c) {
        const QVariant id = c.Arg(QStringLiteral("@id"));
        c.Exec(QStringLiteral("delete from dbo.ServiceCdrToCustContactFTP where cdrToCustContactFTPId = ?"), {id});
        c.Exec(QStringLiteral("delete from dbo.CdrToCustContactFTP where ID = ?"), {id});
    });

    RegisterProcedure(QStringLiteral("dbo.spInsertServiceCdrToCustContactFTP"),
                      {Int("@cdrToCustContactFTPId"), Int("@outServiceId"), Bit("@recon").Opt(false), Bit("@daily").Opt(false),
                       Int("@id").Output().Opt()},
                      [](ProcContext& c) {
                          const QVariant destination = c.Arg(QStringLiteral("@cdrToCustContactFTPId"));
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
                          CheckDestinationExists(c, destination);
                          c.Exec(QStringLiteral("update dbo.ServiceCdrToCustContactFTP set cdrToCustContactFTPId = ?, outServiceID = ?, "
                                                "Recon = ?, Daily = ? where Id = ?"),
                                 {destination, c.Arg(QStringLiteral("@outServiceId")), c.ArgBool(QStringLiteral("@recon")) ? 1 : 0,
                                  c.ArgBool(QStringLiteral("@daily")) ? 1 : 0, c.Arg(QStringLiteral("@id"))});
                      });

    RegisterProcedure(QStringLiteral("dbo.spDeleteServiceCdrToCustContactFTP"), {Int("@id")}, [](ProcContext& c) {
        c.Exec(QStringLiteral("delete from dbo.ServiceCdrToCustContactFTP where Id = ?"), {c.Arg(QStringLiteral("@id"))});
    });
}
