/*
 * Binds the future status record and its data module to the shared lookup classes by passing them
 * the table's names, procedures and description rule.
 */
#include "un_LineFutureStatus.h"

TOrvoLineFutureStatus::TOrvoLineFutureStatus()
    : TOrvoLookupID(DataModuleClassOf<TdmLineFutureStatuses>(), {QStringLiteral("description"), true, QStringLiteral("Description")})
{
}

// Fills both values of a record in one call, with no load from the database.
void TOrvoLineFutureStatus::setIdDescription(int ID, const QString& Description)
{
    SetID(ID);
    SetDescription(Description);
}

// Two blanks after the procedure name, as the statement is stored.
TdmLineFutureStatuses::TdmLineFutureStatuses()
    : TdmLookup({LookupClassOf<TOrvoLineFutureStatus>(), QStringLiteral("LineFutureStatus"),
                 QStringLiteral("exec dbo.spGetLineFutureStatus @ID = :ID"), QStringLiteral("ID"),
                 QStringLiteral("exec dbo.spViewLineFutureStatus  @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmLineFutureStatuses")}),
      qryGetLineFutureStatus(qryGet),
      qryViewLineFutureStatuses(qryView)
{
}
