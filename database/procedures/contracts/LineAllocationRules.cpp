#include "LineAllocationRules.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;

QString LineAllocatedAt(const QString& LineColumn)
{
    return QStringLiteral("exists (select 1 from dbo.ContractLease u where u.LineID = %1 and (u.DisconDate is null or u.DisconDate > ?))")
        .arg(LineColumn);
}

void RaiseLineAllocated(ProcContext& c, const QVariant& Line)
{
    // The user knows a line by its number; a line without one by its ID.
    const QVariant number = c.Scalar(QStringLiteral("select LineNo from dbo.Line where LineID = ?"), {Line});
    const QString name = number.isNull() || number.toString().trimmed().isEmpty() ? Line.toString() : number.toString().trimmed();
    c.RaiseError(QStringLiteral("Line %1 is already allocated.").arg(name));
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
        RaiseLineAllocated(c, Line);
}
