#pragma once
// The profile data value form of a customer: the types offered are those
// that apply to customers.
#include "fm_ProfileData.h"

class TfmCustProfileData : public TfmProfileData, public virtual IOrvoCustProfileDataItem {
    Q_OBJECT
public:
    explicit TfmCustProfileData(QWidget* AOwner = nullptr);

    TfmBasicDBEditDef GetDefinition() const override;
    bool GetForCust() const override { return true; }
    // The edited value's own CustID; the form keeps no copy.
    int GetCustID() const override;
    void SetCustID(int Value) override;
};
