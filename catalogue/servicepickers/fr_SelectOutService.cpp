#include "fr_SelectOutService.h"

#include <QLabel>

// Sets the name and caption; the header's overrides choose active outbound services.
TfrSelectOutService::TfrSelectOutService(QWidget* AOwner) : TfrSelectAnyService(AOwner)
{
    setObjectName(QStringLiteral("frSelectOutService"));
    lblCaption->setText(QStringLiteral("Outbound Service: "));
}
