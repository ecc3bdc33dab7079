/*
 * Runs the reads behind the rates viewer and location picker without keeping state between calls.
 * Some build a data module that lives for just the one call; others pass a statement straight to
 * dbproc with a bare list of values. The description alone is read through a domain object from
 * the factory.
 */
#include "un_RatesModuleUtils.h"
#include "dm_RatesModule.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "core/domain/un_DomainObjectFactory.h"

TContractOutTariffTypeRec& TRatesModuleUtils::GetContractOutTariffType(int ContractOutTariffTypeID, TContractOutTariffTypeRec& Rec)
{
    TdmRatesModule dm;
    return dm.GetContractOutTariffType(ContractOutTariffTypeID, Rec);
}

TResultset TRatesModuleUtils::GetLocations(const QString& SearchText, TLocSearchCol SearchCol, int Offset, int Limit)
{
    // The values carry no names, so their order has to follow the placeholders; the search column
    // travels as the enum's integer.
    return dbproc::QueryDatabaseToVariantArray(QStringLiteral("exec dbo.spGetLocations :SearchText, :SearchCol, :offset, :limit"),
                                               {SearchText, int(SearchCol), Offset, Limit});
}

TResultset TRatesModuleUtils::GetPTT(int PTTID)
{
    return dbproc::QueryDatabaseToVariantArray(QStringLiteral("exec dbo.spGetPTT :PTTID"), {PTTID});
}

TResultset TRatesModuleUtils::GetRateSetsForRateSetType(int RateSetTypeID)
{
    TdmRatesModule dm;
    return dm.GetRateSetsForRateSetType(RateSetTypeID);
}

TResultset TRatesModuleUtils::GetRateSetTypesForTariffType(int TariffTypeID)
{
    return dbproc::QueryDatabaseToVariantArray(QStringLiteral("exec dbo.spGetRateSetTypesForTariffType :TariffTypeID"), {TariffTypeID});
}

TResultset TRatesModuleUtils::GetRatesForRateset(int RateSetID, int LocIDFrom, int LocIDTo)
{
    TdmRatesModule dm;
    return dm.GetRatesForRateset(RateSetID, LocIDFrom, LocIDTo);
}

QString TRatesModuleUtils::GetTariffType(int TariffTypeID)
{
    // Load comes before GetDescription, because the description belongs to the loaded tariff type.
    auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariffType>();
    type->Load(TariffTypeID);
    return type->GetDescription();
}
