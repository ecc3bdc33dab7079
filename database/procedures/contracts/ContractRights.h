#pragma once
// The rights the contract and line writes check, from the session's user, in
// the write's transaction. A procedure serves every command that reaches it,
// so a write behind several commands admits the holder of any of them.
#include <QVariant>

namespace dbengine { class ProcContext; }

// The contract form's Save and Clone Contract; the line form's Save.
inline constexpr int ContractSavePermission = 101;
inline constexpr int CloneContractPermission = 198;
inline constexpr int LineSavePermission = 53;

// The contract form's Save, and Clone Contract, which saves its copies the
// same way: a contract and everything written with it.
void RequireContractSaveRight(dbengine::ProcContext& c);

// The line form's Save: a line and what is written with it.
void RequireLineSaveRight(dbengine::ProcContext& c);

// SessionUserOrNull: with the shell's permission helpers.
#include "database/procedures/shell/ViewPermissionProcedures.h"
