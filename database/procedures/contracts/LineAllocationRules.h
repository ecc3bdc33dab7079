#pragma once
// What the line allocations of dbo.ContractLease forbid, shared by the lease
// writes, the bulk allocation and the line list.
#include <QString>
#include <QVariant>

namespace dbengine { class ProcContext; }

// "exists (...)": the line in LineColumn has an allocation not disconnected by
// the time bound as the condition's one parameter (one that starts later
// counts too).
QString LineAllocatedAt(const QString& LineColumn);

// Raises "Line %1 is already allocated." with the line's number (its ID when
// it has none).
[[noreturn]] void RaiseLineAllocated(dbengine::ProcContext& c, const QVariant& Line);

// Refuses, with that message, an allocation of Line from
// Active until Discon (null: open-ended) on Contract while an allocation of the
// line on another contract is open in that stretch. ExceptLease (the row being
// rewritten) is left out. Whole seconds are compared, and a stretch may start
// the second the other one ends: a line moved after its disconnection.
void RefuseOverlappingLineAllocation(dbengine::ProcContext& c, const QVariant& Line, const QVariant& Contract, const QVariant& Active,
                                     const QVariant& Discon, const QVariant& ExceptLease = {});
