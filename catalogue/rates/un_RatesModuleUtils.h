#pragma once
// Class operations of the rates viewer and the location picker: the paged
// location search, PTTs, rate set types, rate sets and rates as result sets
// (by column, then by row), the contract tariff period and a tariff type's
// description.
//
//   const TResultset page = TRatesModuleUtils::GetLocations("Jo", TLocSearchCol::lscName, 41, 40);
//   // page[0] the IDs, page[1] the names, page[2] the parents' names
#include "catalogue/ratinglocations/un_Locations.h"
#include "core/data/un_dbProcedures.h"
#include "core/types/un_Types.h"

class TRatesModuleUtils {
public:
    TRatesModuleUtils() = delete;

    static TContractOutTariffTypeRec& GetContractOutTariffType(int ContractOutTariffTypeID, TContractOutTariffTypeRec& Rec);
    // Offset is the 1-based first row wanted, Limit the most rows wanted.
    static TResultset GetLocations(const QString& SearchText, TLocSearchCol SearchCol, int Offset, int Limit);
    static TResultset GetPTT(int PTTID);
    static TResultset GetRateSetsForRateSetType(int RateSetTypeID);
    static TResultset GetRateSetTypesForTariffType(int TariffTypeID);
    static TResultset GetRatesForRateset(int RateSetID, int LocIDFrom, int LocIDTo);
    // The description; an unknown ID raises EDataSetIsEmpty.
    static QString GetTariffType(int TariffTypeID);
};
