#pragma once
// The tasks subsystem's part of the back-office database: tasks, their notes,
// the customers they are linked to, and the procedures of the task record,
// the task notes, the counters, history items, bulk operations and the
// hand-over of a person's tasks, and the technicians' job history and
// bandwidth records the technician console reads.
// Call before the first connection opens; calling it again is harmless.
void RegisterTasksDatabase();

// Parts of it, called by RegisterTasksDatabase.
void RegisterTasksSchema();
void RegisterTasksProcedures();
void RegisterTaskNotesProcedures();
void RegisterTaskTransferProcedures();
void RegisterTaskViewPermissionsSchema();
void RegisterTaskViewPermissionsProcedures();
void RegisterTechnicianConsoleSchema();
void RegisterTechnicianConsoleProcedures();
