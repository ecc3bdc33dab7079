#pragma once
// "Tariff Type: Preferred Call Type": chooses the main call type of one
// tariff type, "<unspecified>" (-1) for none. The dialog only edits the
// value; the caller writes it on OK.
#include "shell/base/fm_BasicEdit.h"

class QLineEdit;
class TfrSelectFromComboBox;

class TfmEditTariffTypePreferredCallType : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmEditTariffTypePreferredCallType(QWidget* AOwner = nullptr);

    QLineEdit* edtTariffType = nullptr;
    TfrSelectFromComboBox* frSelectFromComboBox = nullptr;

    int GetTariffTypeID() const { return FTariffTypeID; }
    // A different ID loads that tariff type and shows its description.
    void SetTariffTypeID(int Value);
    // -1 for "<unspecified>" or no entry.
    int GetCallTypeID();
    // An ID not listed selects no entry.
    void SetCallTypeID(int Value);

protected:
    void AfterConstruction() override;

private:
    int FTariffTypeID = -1;
};
