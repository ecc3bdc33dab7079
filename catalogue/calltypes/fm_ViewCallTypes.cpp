/*
 * Configures the generic lookup form for call types. The constructor hands TfmViewLookup the data
 * interface, the editor form, the key field and three columns with captions and widths, so the
 * list's behaviour comes from that base.
 */
#include "fm_ViewCallTypes.h"
#include "fm_CallType.h"
#include "shell/base/un_SecureAction.h"

TfmViewCallTypes::TfmViewCallTypes(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Call Types"), DataInterfaceClassOf<TOrvoCallTypes>(), FormDBEditClassOf<TfmCallType>(),
                     QStringLiteral("CallTypeID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 142},
                      {QStringLiteral("Group"), QStringLiteral("Group"), 115},
                      {QStringLiteral("RouteCdrType"), QStringLiteral("Route Cdr Type"), 119}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewCallTypes"));
}
