// The retention people of a contract (the active people of its customer,
// nothing for a contract not stored) and the comparative tariff types (the
// active ones when asked, a type without the flag counting as active).
#include "ContractFormDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterContractFormProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetRetentionContactList"), {Int("@contractID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as PersonName, "
                                "p.contactID from dbo.Contract k join dbo.CustContact p on p.CustID = k.CustID "
                                "where k.ContractID = ? and p.Active = 1 order by 1, p.contactID"),
                 {c.Arg(QStringLiteral("@contractID"))}, {TextColumn("PersonName"), IntColumn("contactID")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewComparativeTariffTypesCust"), {Int("@custID"), Bit("@IsActive").Opt()},
                      [](ProcContext& c) {
                          const bool activeOnly = !c.IsNull(QStringLiteral("@IsActive")) && c.ArgInt(QStringLiteral("@IsActive")) != 0;
                          c.Select(QStringLiteral("select tariffTypeID as TariffTypeID, description as Description from dbo.TariffType "
                                                  "where ? = 0 or coalesce(IsActive, 1) = 1 order by description, tariffTypeID"),
                                   {activeOnly ? 1 : 0}, {IntColumn("TariffTypeID"), TextColumn("Description")});
                      });
}
