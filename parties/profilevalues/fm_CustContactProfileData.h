#pragma once
// The profile data value form of a person: the types offered are those that
// apply to persons, and the person is named above the value.
#include "fm_ProfileData.h"

class QLabel;
class QLineEdit;

class TfmCustContactProfileData : public TfmProfileData, public virtual IOrvoCustContactProfileDataItem {
    Q_OBJECT
public:
    explicit TfmCustContactProfileData(QWidget* AOwner = nullptr);

    QWidget* pnlContact = nullptr;
    QLabel* lblContactName = nullptr;
    QLineEdit* edtContactName = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    // The base action, then the person shown as "last name,first name".
    void DoDataModeAction() override;
    bool GetForContact() const override { return true; }
    // The edited value's own CustContactID; the form keeps no copy.
    int GetCustContactID() const override;
    void SetCustContactID(int Value) override;
};
