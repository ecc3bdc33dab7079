#pragma once
// Base of the small send dialogs that are filled from a customer (the e-mail
// and fax dialogs): FillDetails takes the recipient details from the
// customer, Validate raises a domain error while the input is incomplete.
#include "shell/base/fm_Basic.h"

class TfmBasicCustDetail : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmBasicCustDetail(QWidget* AOwner = nullptr);
    // Embedded in AParent (the send dialog's client panel).
    TfmBasicCustDetail(QWidget* AOwner, QWidget* AParent);

    virtual void FillDetails(int CustID) { Q_UNUSED(CustID); }
    virtual void Validate() {}
};
