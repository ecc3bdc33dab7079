// The customer's groupings under one outbound service and the contracts of a
// grouping, as the billing presentation tree shows them. A contract counts as
// disconnected once its disconnection date has passed on the server's clock.
#include "BillingPresentationDatabase.h"
#include "database/engine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterBillingPresentationProcedures()
{
    // Without a service: every grouping of the customer. With one: the
    // groupings holding a contract of it, of live contracts unless
    // disconnected groupings are asked for too.
    RegisterProcedure(QStringLiteral("dbo.spViewGroupingsForBillingPresentation"),
                      {Int("@CustID"), Int("@ServiceID").Opt(), Bit("@ShowDisconnectedGroupings").Opt(false)},
                      [](ProcContext& c) {
                          const QVariant now = QVariant::fromValue(ServerNow());
                          if (c.IsNull(QStringLiteral("@ServiceID"))) {
                              c.Select(QStringLiteral("select e.ID, e.Description from dbo.CustomerEntity e where e.CustID = ? "
                                                      "order by e.Description, e.ID"),
                                       {c.Arg(QStringLiteral("@CustID"))});
                              return;
                          }
                          c.Select(QStringLiteral("select e.ID, e.Description from dbo.CustomerEntity e where e.CustID = ?1 and exists ("
                                                  "select 1 from dbo.Contract k where k.EntityID = e.ID and k.CustID = e.CustID "
                                                  "and k.OutServiceID = ?2 and (?3 = 1 or k.DisconDate is null or k.DisconDate > ?4)) "
                                                  "order by e.Description, e.ID"),
                                   {c.Arg(QStringLiteral("@CustID")), c.Arg(QStringLiteral("@ServiceID")),
                                    c.ArgBool(QStringLiteral("@ShowDisconnectedGroupings")) ? 1 : 0, now});
                      });

    // @OutServiceID -1 (or null): contracts of any service. Active and signed
    // only: signed, and not disconnected yet.
    RegisterProcedure(QStringLiteral("dbo.spViewContractsForBillingPresentation"),
                      {Int("@groupingID"), Bit("@activeAndSignedOnly").Opt(false), Int("@OutServiceID").Opt(-1)},
                      [](ProcContext& c) {
                          const QVariant now = QVariant::fromValue(ServerNow());
                          const QVariant service = HasId(c, QStringLiteral("@OutServiceID")) ? c.Arg(QStringLiteral("@OutServiceID")) : QVariant(-1);
                          const QString live = QStringLiteral("(k.DisconDate is null or k.DisconDate > ?4)");
                          c.Select(QStringLiteral(
                                       "select k.ContractID as contractID, k.OutServiceID, "
                                       "coalesce((select t.description from dbo.ContractOutTariffType cot "
                                       "join dbo.TariffType t on t.tariffTypeID = cot.tariffTypeID where cot.contractID = k.ContractID "
                                       "order by cot.activeDate desc, cot.ID desc limit 1), '') as masterTariffDesc, "
                                       "k.ActiveDate as activeDate, k.DisconDate as disconDate, k.lastModifiedDate as lastModified, "
                                       "p.FirstName as firstName, p.LastName as lastName, "
                                       "case when %1 then 1 else 0 end as Clonable, "
                                       "case when k.DisconDate > ?4 then 1 else 0 end as IsFutureDisconnected, "
                                       "case when %1 then 1 else 0 end as AllowChangeService, "
                                       "case when %1 then 1 else 0 end as AllowMoveContract, k.FutureCancellationDate "
                                       "from dbo.Contract k left join dbo.CustContact p on p.contactID = k.lastModifiedByContactID "
                                       "where k.EntityID = ?1 and (?3 = -1 or k.OutServiceID = ?3) "
                                       "and (?2 = 0 or (k.SignedDate is not null and %1)) order by k.ContractID")
                                       .arg(live),
                                   {c.Arg(QStringLiteral("@groupingID")), c.ArgBool(QStringLiteral("@activeAndSignedOnly")) ? 1 : 0, service, now},
                                   {TextColumn("masterTariffDesc"), TextColumn("firstName"), TextColumn("lastName"), BitColumn("Clonable"),
                                    BitColumn("IsFutureDisconnected"), BitColumn("AllowChangeService"), BitColumn("AllowMoveContract")});
                      });
}
