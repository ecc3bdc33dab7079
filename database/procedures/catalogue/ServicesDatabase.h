#pragma once
// Services: the service row and its save, the child lists kept in their own
// tables (automated LCR units, applicable companies, disabled alert
// sub-categories), the password options, links to other services, and the
// questions the client asks about services.
void RegisterServicesDatabasePart();

// Parts of it, called by RegisterServicesDatabasePart.
void RegisterServicesSchema();
void RegisterServicesProcedures();

namespace dbengine { class ProcContext; }
// The service form's Save right (33), which every write of a service's save asks for.
void RequireSaveServiceRight(dbengine::ProcContext& c);
