/*
 * Configures the generic lookup edit form and lookup list for PABX manufacturers. Both windows use
 * TOrvoPABXManufacturers for their data, and the list names TfmPABXManufacturer as its edit form;
 * behaviour beyond these settings comes from the base classes.
 */
#include "fm_PABXManufacturers.h"

TfmPABXManufacturer::TfmPABXManufacturer(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("PABX Manufacturer"), QStringLiteral("Description:"), DataInterfaceClassOf<TOrvoPABXManufacturers>(),
                     IOrvoPABXManufacturer::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmPABXManufacturer"));
}

TfmViewPABXManufacturers::TfmViewPABXManufacturers(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View PABX Manufacturers"), DataInterfaceClassOf<TOrvoPABXManufacturers>(),
                     FormDBEditClassOf<TfmPABXManufacturer>(), QStringLiteral("ID"),
                     {{QStringLiteral("description"), QStringLiteral("Description"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewPABXManufacturers"));
}
