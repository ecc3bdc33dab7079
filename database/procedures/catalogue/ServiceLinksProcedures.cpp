// Adding a pair that is already linked, or removing one that is not, changes
// nothing: the table holds each pair once. The tariff types of one service
// come by description.
#include "ServiceLinksDatabase.h"
#include "ServicesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Builds a where condition that keeps the inbound services linked to one outbound service. The
// column name is pasted into the SQL, so it must be fixed text from the code, while the outbound
// ID stays a placeholder that the caller binds at that position. With "s.ServiceID" the result
// starts "s.ServiceID in (select INServiceID".
QString InServiceOfOutService(const QString& InServiceColumn)
{
    return QStringLiteral("%1 in (select INServiceID from dbo.LinkService where OUTServiceID = ?)").arg(InServiceColumn);
}

void RegisterServiceLinksProcedures()
{
    // Each call links or unlinks one pair, chosen by @inserted.
    RegisterProcedure(QStringLiteral("dbo.spUpdateLinkService"), {Int("@OUTserviceID"), Int("@INserviceID"), Bit("@inserted")},
                      [](ProcContext& c) {
                          // Saved from the services view, which the same right opens.
                          RequireSaveServiceRight(c);
                          // The order follows the placeholders of both statements, inbound first,
                          // which is the reverse of the parameter list. With @OUTserviceID 7 and
                          // @INserviceID 3 the pair is (3, 7).
                          const QVariantList pair = {c.Arg(QStringLiteral("@INserviceID")), c.Arg(QStringLiteral("@OUTserviceID"))};
                          if (c.ArgBool(QStringLiteral("@inserted")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.LinkService (INServiceID, OUTServiceID) values (?, ?)"),
                                     pair);
                          else
                              c.Exec(QStringLiteral("delete from dbo.LinkService where INServiceID = ? and OUTServiceID = ?"), pair);
                      });

    RegisterProcedure(QStringLiteral("dbo.spUpdateServiceTariffType"), {Int("@ServiceID"), Int("@TariffTypeID"), Bit("@inserted")},
                      [](ProcContext& c) {
                          RequireSaveServiceRight(c);
                          // Insert and delete name their columns in this same order, so one list
                          // serves both.
                          const QVariantList pair = {c.Arg(QStringLiteral("@ServiceID")), c.Arg(QStringLiteral("@TariffTypeID"))};
                          if (c.ArgBool(QStringLiteral("@inserted")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.ServiceTariffType (serviceId, TariffTypeID) values (?, ?)"),
                                     pair);
                          else
                              c.Exec(QStringLiteral("delete from dbo.ServiceTariffType where serviceId = ? and TariffTypeID = ?"), pair);
                      });

    // The inner join leaves out a link whose tariff type has no row. A null IsActive is reported
    // as 0.
    RegisterProcedure(QStringLiteral("dbo.ViewTariffTypesForService"), {Int("@ServiceID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select t.description as Description, t.tariffTypeID as TariffTypeID, "
                                "coalesce(t.IsActive, 0) as IsActive from dbo.ServiceTariffType st "
                                "join dbo.TariffType t on t.tariffTypeID = st.TariffTypeID where st.serviceId = ? "
                                "order by t.description"),
                 {c.Arg(QStringLiteral("@ServiceID"))}, {BitColumn("IsActive")});
    });
}
