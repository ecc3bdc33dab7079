/*
 * Keeps a status in named dataset fields and gives the lookup base the statements that read it.
 * Copying goes through IOrvoStatusCust, so a record can take its values from the edit window as
 * well as from another record.
 */
#include "un_StatusCusts.h"
#include "core/lists/un_IDStringList.h"

void CopyOrvoStatusCust(const IOrvoStatusCust& Source, IOrvoStatusCust& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetPopupMessage(Source.GetPopupMessage());
}

TOrvoStatusCust::TOrvoStatusCust()
    : TOrvoLookupID(DataModuleClassOf<TdmStatusCusts>(), {QStringLiteral("Description"), true, QString()})
{
}

// Trimmed on reading too, so blanks around a message already in the column do not reach the
// caller.
QString TOrvoStatusCust::GetPopupMessage() const { return GetFieldStr(QStringLiteral("OrvoPopupMessage")).trimmed(); }
void TOrvoStatusCust::SetPopupMessage(const QString& Value) { SetFieldStr(QStringLiteral("OrvoPopupMessage"), Value.trimmed()); }

void TOrvoStatusCust::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // With any other kind of source, only the base's copy takes place.
    if (const auto* src = dynamic_cast<const IOrvoStatusCust*>(&Source))
        CopyOrvoStatusCust(*src, *this);
}

TdmStatusCusts::TdmStatusCusts()
    : TdmLookup({LookupClassOf<TOrvoStatusCust>(), QStringLiteral("StatusCust"),
                 QStringLiteral("exec dbo.spGetStatusCust @StatusCustID = :StatusCustID"), QStringLiteral("StatusCustID"),
                 QStringLiteral("exec dbo.spViewStatusCusts @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmStatusCusts")})
{
}

void TOrvoStatusCusts::GetStatusCusts(TOrvoIDStringList& List) { GetEntities(List); }

void TOrvoStatusCusts::GetStatusCusts(TOrvoItemList& List) { GetEntities(List); }
