/*
 * Supplies the record classes and data modules of the two lookup tables. Each record names its
 * data module and each module names its record class, table and stored procedures; the lookup base
 * classes do the rest. Only the bank needs its own copying, as it has a field besides the
 * description.
 */
#include "un_Banks.h"
#include "platform/data/DataSet.h"

// Works on the interface, so either side may be a record or the bank window.
void CopyOrvoBank(const IOrvoBank& Source, IOrvoBank& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetUniversalBranchCode(Source.GetUniversalBranchCode());
}

TOrvoBank::TOrvoBank() : TOrvoLookupID(DataModuleClassOf<TdmBanks>(), {QStringLiteral("description"), true, QString()}) {}

void TOrvoBank::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // The description is copied here too, since the call above goes to TOrvoID and not to the
    // lookup class.
    if (const auto* src = dynamic_cast<const IOrvoBank*>(&Source))
        CopyOrvoBank(*src, *this);
}

TdmBanks::TdmBanks()
    : TdmLookup({LookupClassOf<TOrvoBank>(), QStringLiteral("Bank"), QStringLiteral("exec dbo.spGetBank @id= :id"),
                 QStringLiteral("id"),
                 QStringLiteral("exec dbo.spViewBanks @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmBanks")})
{
    qryGet->GetUpdateOptions().EnableDelete = false;
}

TOrvoBankAccountType::TOrvoBankAccountType()
    : TOrvoLookupID(DataModuleClassOf<TdmBankAccountTypes>(), {QStringLiteral("description"), true, QString()})
{
}

TdmBankAccountTypes::TdmBankAccountTypes()
    : TdmLookup({LookupClassOf<TOrvoBankAccountType>(), QStringLiteral("BankAccountType"),
                 QStringLiteral("exec dbo.spGetBankAccountType @id= :id"), QStringLiteral("id"),
                 QStringLiteral("exec dbo.spViewBankAccountTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmBankAccountTypes")})
{
    qryGet->GetUpdateOptions().EnableDelete = false;
}
