#pragma once
// The data module of the rates viewer: the rate sets of a rate set type, the
// rates of a rate set between two locations, and the contract tariff period
// whose VAT rate the viewer uses. Nothing here writes.
#include "core/data/dm_Basic.h"
#include "core/data/un_dbProcedures.h"
#include "core/types/un_Types.h"

class TdmRatesModule : public TdmBasic {
public:
    TdmRatesModule();

    db::Query* const qryGetRateSetsForRateSetType;
    db::Query* const qryGetRatesForRateset;
    db::Query* const qryGetContractOutTariffType;

    // All rows by column, then by row.
    TResultset GetRateSetsForRateSetType(int RateSetTypeID);
    // -1 for a location leaves it open.
    TResultset GetRatesForRateset(int RateSetID, int LocIDFrom, int LocIDTo);
    // Fills Rec from the first row: null integers 0 and unreadable ones -1,
    // null numbers -1 and unreadable ones 0, except the VAT rate, where null
    // means no VAT (0); dates as "yyyy/mm/dd", empty when null; an unreadable
    // flag false. No row leaves Rec as it was.
    TContractOutTariffTypeRec& GetContractOutTariffType(int ID, TContractOutTariffTypeRec& Rec);
};
