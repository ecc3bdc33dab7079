#include "LineAllocationRules.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;

QString LineAllocatedAt(const QString& LineColumn)
{
    return QStringLiteral("exists (select 1 from dbo.ContractLease u where u.LineID = %1 and (u.DisconDate is null or u.DisconDate > ?))")
        .arg(LineColumn);
}

void RefuseOverlappingLineAllocation(ProcContext& c, const QVariant& Line, const QVariant& Contract, const QVariant& Active,
                                     const QVariant& Discon, const QVariant& ExceptLease)
{
    if (Line.isNull() || Active.isNull())
        return;
    const QVariant overlapping = c.Scalar(
        QStringLiteral("select count(*) from dbo.ContractLease u where u.LineID = ? and u.ContractID <> ? and u.Id <> ? "
                       "and (u.DisconDate is null or datetime(u.DisconDate) > datetime(?)) "
                       "and (? is null or datetime(u.ActiveDate) < datetime(?))"),
        {Line, Contract.isNull() ? QVariant(-1) : Contract, ExceptLease.isNull() ? QVariant(-1) : ExceptLease, Active, Discon, Discon});
    if (overlapping.toInt() > 0)
        c.RaiseError(QStringLiteral("Line %1 is already allocated.").arg(Line.toString()));
}
