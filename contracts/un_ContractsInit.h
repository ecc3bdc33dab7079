#pragma once
// Start-up registration of the contracts and lines subsystem.

// Domain classes with the domain object factory.
void RegisterContractsDomainClasses();
// The windows the main menu opens ("Line Allocation Exclusions").
void RegisterContractsForms();
// The item form's line choice: where the chosen line already carries items, asks whether to
// look at them on the line form and then whether to go on; false when the user backs out.
bool ConfirmLineWithItems(int LineID);
// The data modules the developer bench inspects.
void RegisterContractsBenchClasses();
