#pragma once
// The rates viewer window over the rates frame, shown modally by the contract
// tariff-type dialog for its tariff type and tariff period:
//
//   TfmRatesModule::Execute(TariffTypeID, ContractOutTariffTypeID);
#include "shell/base/fm_UtilViewControlBar.h"

class QStatusBar;
class TfrRatesModule;

class TfmRatesModule : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmRatesModule(QWidget* AOwner = nullptr);

    TfrRatesModule* frRatesModule = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Loads the frame and names the tariff type in the caption.
    void Load(int TariffTypeID, int ContractOutTariffTypeID = -1);
    // Makes, loads and shows the viewer modally, and frees it.
    static void Execute(int TariffTypeID, int ContractOutTariffTypeID = -1);
};
