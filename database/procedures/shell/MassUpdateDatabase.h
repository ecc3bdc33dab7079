#pragma once
// Mass-update kinds (dbo.MassUpdate) and the procedures they name.
void RegisterMassUpdateDatabasePart();
void RegisterMassUpdateSchema();
void RegisterMassUpdateSeed();
void RegisterMassUpdateProcedures();
