#pragma once
// Start-up registration of the inventory and stock subsystem.

// Domain classes with the domain object factory.
void RegisterInventoryDomainClasses();
