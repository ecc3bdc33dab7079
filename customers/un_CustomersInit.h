#pragma once
// Start-up registration of the customers subsystem.

// Domain classes with the domain object factory.
void RegisterCustomersDomainClasses();
// The data modules the developer bench inspects.
void RegisterCustomersBenchClasses();
