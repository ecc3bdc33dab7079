#pragma once
// Entry points of the dialogs that act on one stored contract: the moves to
// another account, the clone into new groupings and the change of service.
// Each returns true when the caller should refresh what shows the contract.
// The forms are also registered by class name ("TfmMoveContract",
// "TfmMoveZavContract", "TfmCloneContract", "TfmChangeContractService").
//
//   if (MoveContractWithDialog(contractID)) refresh();
#include <functional>

// The contact ID the moves are recorded under: the signed-in user's unless a
// test puts another in place.
int ContractMoveContactID();
struct TContractMoveSeams {
    static inline std::function<int()> CurrentContactID;
};

// Raises EOrvoException before any dialog shows when the contract's customer
// has no registration number.
bool MoveContractWithDialog(int ContractID);
bool MoveZavContractWithDialog(int ContractID);
// Refresh after the dialog whatever its result.
bool CloneContractWithDialog(int ContractID);
bool ChangeContractServiceWithDialog(int ContractID);

void RegisterContractMoveForms();
