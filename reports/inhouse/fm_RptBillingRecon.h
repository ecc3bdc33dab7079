#pragma once
// "Inbound CDR Recon": the reconciliation frame filling the window.
#include "shell/base/fm_Basic.h"

class TfrRptBillingRecon;

class TfmRptBillingRecon : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmRptBillingRecon(QWidget* AOwner = nullptr);
    void Execute();
    TfrRptBillingRecon* frRptBillingRecon = nullptr;
};
