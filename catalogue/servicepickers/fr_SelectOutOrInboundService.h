#pragma once
// Picker of a service whose direction ("Service": "Outbound" or "Inbound")
// and status ("Status": "All", "Active", "Inactive") the user chooses; the
// list is loaded again at each change. ServiceTypes restricts which
// directions may be chosen.
#include "fr_SelectAnyService.h"
#include "core/types/un_Types.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

class TfrSelectOutOrInboundService : public TfrSelectAnyService {
    Q_OBJECT
public:
    explicit TfrSelectOutOrInboundService(QWidget* AOwner = nullptr);

    QGroupBox* gbService = nullptr;
    QRadioButton* rbOutbound = nullptr;
    QRadioButton* rbInbound = nullptr;
    QGroupBox* rgStatus = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbActive = nullptr;
    QRadioButton* rbInactive = nullptr;

    TServiceType serviceType() const override;
    // The chosen "Status" entry's index.
    int GetServiceActiveStatus() const override;
    // The directions whose buttons are enabled.
    TOrvoServiceTypeSet GetServiceTypes() const;
    void SetServiceTypes(const TOrvoServiceTypeSet& Value);

private:
    QButtonGroup* FStatus = nullptr;
};
