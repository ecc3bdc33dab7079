#pragma once
// Start-up registration of the parties subsystem.

class TUnitLifecycle;

// Domain classes with the domain object factory; the company-office matrix
// class of the global variables.
void RegisterPartiesDomainClasses();
// The windows the main menu opens ("Profile  Data Types", "Customer Category
// Status", "Customer Status", "Account Types"), and the telephone-number
// entry of the trigger-number dialog.
void RegisterPartiesForms();
// The subsystem's modules of the program's start-up and shutdown list: the
// shared "<Other>" grouping entry of every grouping picker.
void AddPartiesUnits(TUnitLifecycle& AUnits);
// The data modules the developer bench inspects.
void RegisterPartiesBenchClasses();
