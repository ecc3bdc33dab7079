#pragma once
// Start-up registration of the parties subsystem.

// Domain classes with the domain object factory; the company-office matrix
// class of the global variables.
void RegisterPartiesDomainClasses();
// The windows the main menu opens ("Profile  Data Types", "Customer Category
// Status", "Customer Status", "Account Types"), and the telephone-number
// entry of the trigger-number dialog.
void RegisterPartiesForms();
