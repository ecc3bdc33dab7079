#pragma once
// Start-up registration of the usage and CDR monitoring subsystem.

// Domain classes with the domain object factory.
void RegisterMonitoringDomainClasses();
