#pragma once
// Picker of an active inbound service (see TfrSelectAnyService).
#include "fr_SelectAnyService.h"

class TfrSelectInService : public TfrSelectAnyService {
    Q_OBJECT
public:
    explicit TfrSelectInService(QWidget* AOwner = nullptr);
    TServiceType serviceType() const override { return TServiceType::stInbound; }
    int GetServiceActiveStatus() const override { return ServiceStatusActive; }
};
