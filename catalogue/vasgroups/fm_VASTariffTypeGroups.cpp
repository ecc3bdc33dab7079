/*
 * Sets up the editor and the list window for VAS tariff type groups by handing descriptions to the
 * generic lookup forms. The list names the editor class it opens, and both name the same data
 * interface, so they work on the same records.
 */
#include "fm_VASTariffTypeGroups.h"

#include <QLineEdit>

TfmVASTariffTypeGroup::TfmVASTariffTypeGroup(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("VAS Tariff Type Group"), QStringLiteral("Description:"),
                     DataInterfaceClassOf<TOrvoVASCountractOutTariffTypeGroups>(), IOrvoVASContractOutTariffTypeGroup::IID},
                    AOwner)
{
    // The base constructor has already built edtDescription, so it can be renamed here;
    // eDescription() returns this same box.
    setObjectName(QStringLiteral("fmVASTariffTypeGroup"));
    edtDescription->setObjectName(QStringLiteral("eDescription"));
}

// The list commands carry no security IDs of their own.
TfmViewVASTariffTypeGroup::TfmViewVASTariffTypeGroup(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View VAS Tariff TypeGroup"), DataInterfaceClassOf<TOrvoVASCountractOutTariffTypeGroups>(),
                     FormDBEditClassOf<TfmVASTariffTypeGroup>(), QStringLiteral("VASTariffTypeGroupID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewVASTariffTypeGroup"));
}
