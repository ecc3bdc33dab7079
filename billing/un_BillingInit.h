#pragma once
// Start-up registration of the billing subsystem.

// Domain classes with the domain object factory.
void RegisterBillingDomainClasses();

// The lookup windows the main menu opens by class name.
void RegisterBillingForms();
// The data modules the developer bench inspects.
void RegisterBillingBenchClasses();
