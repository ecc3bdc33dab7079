#pragma once
// The subsystems above the shell (parties to reports) in the program's units.

class TUnitLifecycle;

// Every unit of the program in start-up order: the drivers and the database
// first, the shell's units (the subsystems' select-entity unit at its place
// among them), then the subsystems' classes and windows.
void AddProgramUnits(TUnitLifecycle& AUnits);

// The classes and windows of the subsystems (what the unit "subsystem
// classes" registers; the benchmarks call it too).
void RegisterSubsystemClasses();
