#pragma once
// Start-up registration of the parties subsystem.

// Domain classes with the domain object factory.
void RegisterPartiesDomainClasses();
// The windows the main menu opens ("Profile  Data Types").
void RegisterPartiesForms();
