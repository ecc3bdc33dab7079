#pragma once
// Picker of an active outbound service (see TfrSelectAnyService).
#include "fr_SelectAnyService.h"

class TfrSelectOutService : public TfrSelectAnyService {
    Q_OBJECT
public:
    explicit TfrSelectOutService(QWidget* AOwner = nullptr);
    TServiceType serviceType() const override { return TServiceType::stOutbound; }
    int GetServiceActiveStatus() const override { return ServiceStatusActive; }
};
