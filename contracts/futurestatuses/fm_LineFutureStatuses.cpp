/*
 * Sets up the future status editor and the status list, which names that editor as its edit form,
 * by handing titles, columns and one shared data interface class to their lookup bases.
 */
#include "fm_LineFutureStatuses.h"
#include "shell/base/un_SecureAction.h"

namespace {
// Used by the editor's save and the list's insert, so both ask for the same right.
constexpr int NewFutureStatusSecurityID = 344;
}

TfmLineFutureStatus::TfmLineFutureStatus(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Line Future Status"), QStringLiteral("Description:"), DataInterfaceClassOf<TOrvoLineFutureStatuses>(),
                     ILineFutureStatus::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmLineFutureStatus"));
    actSave->SetSecurityID(NewFutureStatusSecurityID);
}

TfmViewLineFutureStatuses::TfmViewLineFutureStatuses(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("Line future statuses"), DataInterfaceClassOf<TOrvoLineFutureStatuses>(),
                     FormDBEditClassOf<TfmLineFutureStatus>(), QStringLiteral("ID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewLineFutureStatuses"));
    actInsertRec->SetSecurityID(NewFutureStatusSecurityID);
}
