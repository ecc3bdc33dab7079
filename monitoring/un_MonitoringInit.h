#pragma once
// Start-up registration of the usage and CDR monitoring subsystem.

// Domain classes with the domain object factory; the person's CDR-export FTP
// destinations.
void RegisterMonitoringDomainClasses();
// The data modules the developer bench inspects.
void RegisterMonitoringBenchClasses();
