#pragma once
// Entry points of the contract form for its callers (the billing presentation
// tree, the service detail, the contract expiry search and the contract clone).
#include "fm_Contract.h"
#include <memory>

// Loads the contract into the form and shows it modally; true on OK (saved).
bool EditContractInForm(int ContractID);
// A new contract of the customer under the service (and the grouping, -1 for
// none) in insert mode; true on OK (saved).
bool AddContractInForm(int CustID, int EntityID, int OutServiceID);
// The contract loaded into a form that is never shown, to copy from as IOrvoContract.
std::unique_ptr<TfmContract> LoadContractFormForClone(int ContractID);
