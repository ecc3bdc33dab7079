#pragma once
// The mail outbox: messages written inside a business transaction and sent
// by the client only after it committed (a rollback takes them with it).
void RegisterMailOutboxDatabasePart();

// Parts of it, called by RegisterMailOutboxDatabasePart.
void RegisterMailOutboxSchema();
void RegisterMailOutboxProcedures();
