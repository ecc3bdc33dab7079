#pragma once
// Start-up registration of the inventory and stock subsystem.

// Domain classes with the domain object factory.
void RegisterInventoryDomainClasses();
// The windows the main menu opens by class name, and the hooks this
// subsystem fills for the service form.
void RegisterInventoryForms();
// The data modules the developer bench inspects.
void RegisterInventoryBenchClasses();
