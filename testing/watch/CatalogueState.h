/*
 * Registers the catalogue's process-wide hooks with the state watch, after those of the layer it
 * builds on. One call of Catalogue() covers both, since Parties() brings in its own prerequisites
 * in turn.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of catalogue/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PartiesState.h"
#include "catalogue/discountoverrides/fm_EditCustTariffMaxDiscountOverride.h"
#include "catalogue/ptts/fm_PTT.h"
#include "catalogue/services/un_ServiceFormSeams.h"

namespace orvotest::watch {

// Nothing here guards against a second run: Billing() and Inventory() each call this function and
// Parties() as well, so the same names reach WatchHook repeatedly.
inline void Catalogue()
{
    Parties();
    WatchHook("TfmEditCustTariffMaxDiscountOverride::PickTariffType", TfmEditCustTariffMaxDiscountOverride::PickTariffType);
    WatchHook("TServiceFormSeams::ExcludedUpdateTypesFrame", TServiceFormSeams::ExcludedUpdateTypesFrame);
    WatchHook("TServiceFormSeams::AllowChangeContractToFrame", TServiceFormSeams::AllowChangeContractToFrame);
    WatchHook("TServiceFormSeams::ChargesFrame", TServiceFormSeams::ChargesFrame);
    WatchHook("TServiceFormSeams::StockByClassification", TServiceFormSeams::StockByClassification);
    WatchHook("TServiceFormSeams::EditServiceStock", TServiceFormSeams::EditServiceStock);
    WatchHook("TfmPTT::CountryDescription", TfmPTT::CountryDescription);
    WatchHook("TfmPTT::PickCountry", TfmPTT::PickCountry);
}

} // namespace orvotest::watch
