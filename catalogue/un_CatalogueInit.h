#pragma once
// Start-up registration of the service catalogue subsystem.

// Domain classes with the domain object factory.
void RegisterCatalogueDomainClasses();
// The windows the main menu opens ("Holiday Module > Descriptions").
void RegisterCatalogueForms();
// The data modules the developer bench inspects.
void RegisterCatalogueBenchClasses();
