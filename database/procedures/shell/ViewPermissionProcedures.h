#pragma once
#include <QString>
#include <QVariant>
#include <initializer_list>

// The view permission record's get and list procedures (dbo.spGetViewPermission,
// dbo.spViewViewPermissions). Registering twice does nothing.
void RegisterViewPermissionProcedures();

namespace dbengine { class ProcContext; }
// Whether the person holds the right, or every right (0, the administrators').
bool HoldsViewPermission(dbengine::ProcContext& c, int ContactID, int PermissionID);

// The person the session acts for, as a "who acted" column stores him: null
// for a session acting for nobody. A caller's user parameter is not asked.
QVariant SessionUserOrNull(dbengine::ProcContext& c);

// Whether the session's acting user (spSetUserContactIdToContextInfo) holds
// the right; a session acting for nobody holds none.
bool SessionHoldsViewPermission(dbengine::ProcContext& c, int PermissionID);
// Raises the refusal unless the session's acting user holds the right. Run it
// in the procedure that writes, so the check shares the write's transaction.
void RequireSessionViewPermission(dbengine::ProcContext& c, int PermissionID, const QString& Refusal);
// The same for a write several commands reach: any one of their rights will do.
void RequireAnySessionViewPermission(dbengine::ProcContext& c, std::initializer_list<int> PermissionIDs, const QString& Refusal);
