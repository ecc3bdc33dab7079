/*
 * Copies audit entries and writes new ones. A finished report comes in through AuditReportDone,
 * which turns its destination into an audit type and passes it through InsertAuditEntity to the
 * data module created in the constructor. The two setters hand their values to that same module.
 */
#include "un_AuditEntries.h"
#include "core/data/dm_AuditEntries.h"

// Description and TimeStamped have no setter in the interface, so the destination keeps its own
// values for both.
void CopyOrvoAuditEntry(const IOrvoAuditEntry& Source, IOrvoAuditEntry& Destination)
{
    Destination.SetAuditTypeID(Source.GetAuditTypeID());
    Destination.SetEntityName(Source.GetEntityName());
    Destination.SetUserID(Source.GetUserID());
    Destination.SetWSID(Source.GetWSID());
}

TOrvoAuditEntry::TOrvoAuditEntry() : TOrvoID(DataModuleClassOf<TdmAuditEntries>()) {}

void TOrvoAuditEntry::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // The cast gives null when the source is not an audit entry; then just the base part is
    // copied.
    if (const auto* src = dynamic_cast<const IOrvoAuditEntry*>(&Source))
        CopyOrvoAuditEntry(*src, *this);
}

TOrvoAuditEntries::TOrvoAuditEntries() : TDataInterface(std::make_unique<TdmAuditEntries>()) {}

TdmAuditEntries& TOrvoAuditEntries::Dm() const { return Module<TdmAuditEntries>(); }

void TOrvoAuditEntries::InsertAuditEntity(const QString& ADesc, int AAuditTypeID, const QString& AEntityName)
{
    Dm().InsertAuditEntity(ADesc, AAuditTypeID, AEntityName);
}

int TOrvoAuditEntries::AuditTypeOf(TOrvoReportDestination ADestination)
{
    switch (ADestination) {
    case TOrvoReportDestination::rdEmail: return atReportEmailed;
    case TOrvoReportDestination::rdFax: return atReportFaxed;
    case TOrvoReportDestination::rdPrinter: return atReportPrinted;
    case TOrvoReportDestination::rdScreen: return atReportScreen;
    case TOrvoReportDestination::rdFile: return atReportFile;
    }
    // A destination with no case above counts as printed, so the result is 4.
    return atReportPrinted;
}

void TOrvoAuditEntries::AuditReportDone(TOrvoReportDestination ADestination, const QString& AReportName,
                                        const QString& AAuditDescription)
{
    InsertAuditEntity(AAuditDescription, AuditTypeOf(ADestination), AReportName);
}

void TOrvoAuditEntries::SetCatID(const QString& Value) { Dm().SetCatID(Value); }
void TOrvoAuditEntries::SetTypeID(const QString& Value) { Dm().SetTypeID(Value); }
