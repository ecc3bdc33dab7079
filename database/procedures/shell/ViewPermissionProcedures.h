#pragma once
// The view permission record's get and list procedures (dbo.spGetViewPermission,
// dbo.spViewViewPermissions). Registering twice does nothing.
void RegisterViewPermissionProcedures();

namespace dbengine { class ProcContext; }
// Whether the person holds the right, or every right (0, the administrators').
bool HoldsViewPermission(dbengine::ProcContext& c, int ContactID, int PermissionID);
