#pragma once
// Picker of a service of any direction and status, from the lookup
// registry's cache (never the database): "<all>" among the services unless
// IncludeAllServices is cleared, sorted by description without regard to
// case; the first entry chosen unless SelectNothing is set. The inbound,
// outbound and switchable pickers override the direction and the status.
#include "un_ServiceHelper.h"
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectAnyService : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectAnyService(QWidget* AOwner = nullptr);

    bool GetIncludeAllServices() const { return FIncludeAllServices; }
    // Reloads the list.
    void SetIncludeAllServices(bool Value);
    bool GetSelectNothing() const { return FSelectNothing; }
    void SetSelectNothing(bool Value) { FSelectNothing = Value; }

    virtual TServiceType serviceType() const { return TServiceType::stAll; }
    virtual int GetServiceActiveStatus() const { return ServiceStatusAll; }
    void LoadItems() override;

private:
    bool FIncludeAllServices = true;
    bool FSelectNothing = false;
};
