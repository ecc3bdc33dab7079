#pragma once
// Start-up registration of the parties subsystem.

// Domain classes with the domain object factory.
void RegisterPartiesDomainClasses();
// The windows the main menu opens ("Profile  Data Types", "Customer Category
// Status", "Customer Status", "Account Types").
void RegisterPartiesForms();
