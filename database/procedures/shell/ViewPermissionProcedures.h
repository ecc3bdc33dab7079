#pragma once
// The view permission record's get and list procedures (dbo.spGetViewPermission,
// dbo.spViewViewPermissions). Registering twice does nothing.
void RegisterViewPermissionProcedures();
