#pragma once
// Start-up registration of the contracts and lines subsystem.

// Domain classes with the domain object factory.
void RegisterContractsDomainClasses();
// The windows the main menu opens ("Line Allocation Exclusions").
void RegisterContractsForms();
