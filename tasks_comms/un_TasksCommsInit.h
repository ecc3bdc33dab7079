#pragma once
// Start-up registration of the tasks and communications subsystem.

// Domain classes with the domain object factory (tasks, task notes) and the
// main window's task counter.
void RegisterTasksCommsDomainClasses();

// Windows the main window opens by class name (task view permissions).
void RegisterTasksCommsForms();
// The data modules the developer bench inspects.
void RegisterTasksCommsBenchClasses();
