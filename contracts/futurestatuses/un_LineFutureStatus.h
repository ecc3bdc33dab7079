#pragma once
// Line future statuses: the named states a line may be heading for ("Pending
// Cancellation", "Pre-Allocated"). The lookup record with its data module and
// front; a blank description is refused ("Description cannot be empty.").
#include "shell/lookups/un_Lookups.h"

class ILineFutureStatus : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5193B91E-4733-4A5D-B02A-4FF7C7A57313}")};
};
using ILineFutureStatusPtr = std::shared_ptr<ILineFutureStatus>;

// The description.
inline void CopyLineFutureStatus(const ILineFutureStatus& Source, ILineFutureStatus& Destination)
{
    CopyOrvoLookupDescription(Source, Destination);
}

class TOrvoLineFutureStatus : public TOrvoLookupID<ILineFutureStatus> {
public:
    TOrvoLineFutureStatus();
    void setIdDescription(int ID, const QString& Description);
};

class TdmLineFutureStatuses : public TdmLookup {
public:
    TdmLineFutureStatuses();
    db::Query* const qryGetLineFutureStatus;
    db::Query* const qryViewLineFutureStatuses;
};

class TOrvoLineFutureStatuses : public TDataInterface {
public:
    TOrvoLineFutureStatuses() : TDataInterface(std::make_unique<TdmLineFutureStatuses>()) {}
};
