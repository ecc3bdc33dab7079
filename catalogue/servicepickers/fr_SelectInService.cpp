#include "fr_SelectInService.h"

#include <QLabel>

// Sets the name and caption; the header's overrides choose active inbound services.
TfrSelectInService::TfrSelectInService(QWidget* AOwner) : TfrSelectAnyService(AOwner)
{
    setObjectName(QStringLiteral("frSelectInService"));
    lblCaption->setText(QStringLiteral("Inbound Service: "));
}
