// A renewal's expiry is kept by the server: the renewal day moved on by the
// term's months. The client's list shows the newest renewal first; only the
// newest may be deleted, so that no term is left without its successor.
#include "RenewalsDatabase.h"
#include "database/engine/ProcToolkit.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

QVariant ExpiryOf(ProcContext& c)
{
    if (c.IsNull(QStringLiteral("@RenewalDate")) || c.IsNull(QStringLiteral("@termId")))
        return {};
    const int months = c.Scalar(QStringLiteral("select months from dbo.ContractTerm where id = ?"),
                                {c.ArgInt(QStringLiteral("@termId"))})
                           .toInt();
    if (months <= 0)
        return {};
    return QVariant::fromValue(rtl::IncMonth(rtl::DateOf(c.ArgDate(QStringLiteral("@RenewalDate"))), months));
}

// -1 and 0 stand for none.
QVariant PositiveIdOrNull(ProcContext& c, const QString& name)
{
    if (c.IsNull(name) || c.ArgInt(name) <= 0)
        return {};
    return c.ArgInt(name);
}

} // namespace

void RegisterContractRenewalsProcedures()
{
    // Completed months of a term: from its renewal to the newer renewal's
    // date (now for the newest), in months of 365.25 / 12 days, cut down to
    // a quarter and kept within the term.
    RegisterProcedure(QStringLiteral("dbo.spViewContractRenewalsForOrvo"), {Int("@ContractID")}, [](ProcContext& c) {
        c.Select(QStringLiteral(
                     "select r.ContractRenewalID, r.RenewalDate as ActiveOrRenewalDate, r.SignedDate, r.SalesDate, r.ExpiryDate, "
                     "case when r.RenewalDate is null then 0 else min(coalesce(t.months, 0), max(0, "
                     "cast((julianday(coalesce(lag(r.RenewalDate) over w, ?)) - julianday(r.RenewalDate)) / 30.4375 * 4 as integer) "
                     "/ 4.0)) end as CompletedMonths, "
                     "r.ContractTermId, t.description as ContractTermDescription, coalesce(t.months, 0) as ContractTermMonths, "
                     "d.description as DealSheetDescription, r.DealSheetId, "
                     "case when row_number() over w = 1 then 1 else 0 end as MayDelete "
                     "from dbo.ContractRenewal r left join dbo.ContractTerm t on t.id = r.ContractTermId "
                     "left join dbo.DealSheet d on d.id = r.DealSheetId where r.ContractID = ? "
                     "window w as (order by r.RenewalDate desc, r.ContractRenewalID desc) "
                     "order by r.RenewalDate desc, r.ContractRenewalID desc"),
                 {QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@ContractID"))},
                 {FloatColumn("CompletedMonths"), IntColumn("ContractTermMonths"), TextColumn("ContractTermDescription"),
                  TextColumn("DealSheetDescription"), BitColumn("MayDelete")});
    });

    // No ID inserts; 0 is the contract's activation row, whose values the
    // client writes on the contract row itself.
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractRenewals"),
                      {Int("@contractRenewalId").Opt(), Int("@ContractID"), DateTime("@RenewalDate").Opt(),
                       DateTime("@SignedDate").Opt(), DateTime("@SalesDate").Opt(), Int("@termId").Opt(),
                       Int("@dealSheetId").Opt(), Bit("@mustDelete").Opt()},
                      [](ProcContext& c) {
                          const QVariantList values = {c.Arg(QStringLiteral("@RenewalDate")), c.Arg(QStringLiteral("@SignedDate")),
                                                       c.Arg(QStringLiteral("@SalesDate")), ExpiryOf(c),
                                                       PositiveIdOrNull(c, QStringLiteral("@termId")),
                                                       PositiveIdOrNull(c, QStringLiteral("@dealSheetId"))};
                          if (c.IsNull(QStringLiteral("@contractRenewalId"))) {
                              c.Exec(QStringLiteral("insert into dbo.ContractRenewal (RenewalDate, SignedDate, SalesDate, "
                                                    "ExpiryDate, ContractTermId, DealSheetId, ContractID) values (?, ?, ?, ?, ?, ?, ?)"),
                                     QVariantList(values) << c.Arg(QStringLiteral("@ContractID")));
                              return;
                          }
                          const int id = c.ArgInt(QStringLiteral("@contractRenewalId"));
                          if (id == 0)
                              return;
                          const qint64 changed =
                              c.Exec(QStringLiteral("update dbo.ContractRenewal set RenewalDate = ?, SignedDate = ?, SalesDate = ?, "
                                                    "ExpiryDate = ?, ContractTermId = ?, DealSheetId = ? "
                                                    "where ContractRenewalID = ? and ContractID = ?"),
                                     QVariantList(values) << id << c.Arg(QStringLiteral("@ContractID")));
                          if (changed == 0)
                              c.RaiseError(QStringLiteral("The renewal %1 of contract %2 does not exist.")
                                               .arg(id)
                                               .arg(c.ArgInt(QStringLiteral("@ContractID"))));
                      });

    RegisterProcedure(QStringLiteral("dbo.spDeleteContractRenewal"), {Int("@contracRenewalId")}, [](ProcContext& c) {
        c.Exec(QStringLiteral("delete from dbo.ContractRenewal where ContractRenewalID = ?"), {c.Arg(QStringLiteral("@contracRenewalId"))});
    });

    // The active terms, and any term the contract's renewals already use.
    RegisterProcedure(QStringLiteral("dbo.spViewSelectableContractTermsForCustOrContract"),
                      {Int("@custID").Opt(), Int("@contractID").Opt()}, [](ProcContext& c) {
                          c.Select(QStringLiteral("select id, description, months from dbo.ContractTerm t where t.isActive = 1 "
                                                  "or exists (select 1 from dbo.ContractRenewal r where r.ContractTermId = t.id "
                                                  "and r.ContractID = ?) order by months, description"),
                                   {c.Arg(QStringLiteral("@contractID"))});
                      });

    // The first row stands for no deal sheet; then every deal sheet by name.
    RegisterProcedure(QStringLiteral("dbo.spViewDealSheetsSelectableForContract"), {Int("@contractID").Opt()}, [](ProcContext& c) {
        c.Select(QStringLiteral("select id, description from (select -1 as id, '' as description, 0 as ord "
                                "union all select id, description, 1 from dbo.DealSheet) order by ord, description"),
                 {}, {IntColumn("id"), TextColumn("description")});
    });

    // 1 the customers' owners, 2 the offices, 3 the customers' service
    // persons; 0 and 4 (no filter) list nothing.
    RegisterProcedure(QStringLiteral("dbo.spGetContractSearchSelectionList"), {Int("@Option")}, [](ProcContext& c) {
        const auto person = [](const char* column) {
            return QStringLiteral("select p.contactID as ID, trim(coalesce(p.LastName, '') || ', ' || coalesce(p.FirstName, ''), ', ') "
                                  "as Description from dbo.CustContact p where p.contactID in "
                                  "(select %1 from dbo.Customer) order by 2")
                .arg(QLatin1String(column));
        };
        switch (c.ArgInt(QStringLiteral("@Option"))) {
        case 1:
            c.Select(person("UOwnerID"), {}, {TextColumn("Description")});
            break;
        case 2:
            c.Select(QStringLiteral("select officeID as ID, description as Description from dbo.office order by description"));
            break;
        case 3:
            c.Select(person("UServiceID"), {}, {TextColumn("Description")});
            break;
        default:
            c.Select(QStringLiteral("select 0 as ID, '' as Description where 0 = 1"), {},
                     {IntColumn("ID"), TextColumn("Description")});
        }
    });
}
