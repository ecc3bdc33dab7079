#pragma once
// The customer form's "Profile" page: industry and sub-industry, primary
// segment, property type and years there, the SOFS quotation reference, the
// business, volume and strategy profiles with the call frequency, the sales
// indicator, and the PBX models, extensions and technicians beside the site
// information. The form keeps its record's other rules; the page holds what
// is its own: the industry pick, the PBX lists and the values of its controls.
//
//   frProfile->CustID = [this] { return GetID(); };
//   frProfile->LoadPbxLists();
#include "core/types/un_Types.h"
#include "shell/base/fr_basic.h"
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrSiteInformation;

class TfrCustomerProfile : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustomerProfile(QWidget* AOwner = nullptr);

    // The customer the PBX lists belong to (<= 0 while it is new: empty lists).
    std::function<int()> CustID;
    // "..." beside the industry (the form's secure action); "X" of the sales indicator.
    std::function<void()> OnEditIndustry, OnClearSalesIndicator;

    void LoadPbxLists();
    // The model's own form; the list shows what it saved.
    void EditPbxModel(QTreeWidgetItem* Item);
    void ManagePbxModels();
    void ManagePbxTechnicians();
    // The industry picker, starting on the current sub-industry.
    void EditIndustry();

    int GetSubIndustryId() const { return FSubIndustryID; }
    // Shows the industry and sub-industry of the sub-industry (-1: none).
    void SetSubIndustryId(int Value);
    TNullBoolean GetPrimSegInternat() const;
    void SetPrimSegInternat(TNullBoolean Value);
    std::uint8_t GetPropTypeId() const;
    void SetPropTypeId(std::uint8_t Value);
    // -1 while the box shows nothing.
    double GetYearsAtProp() const;
    void SetYearsAtProp(double Value);

    QLineEdit* edtIndustry = nullptr;
    QLineEdit* edtSubIndustry = nullptr;
    QComboBox* cboPrimSeg = nullptr;
    QComboBox* cboPropType = nullptr;
    QDoubleSpinBox* speYearsAtProp = nullptr;
    QLineEdit* edtSofsRef = nullptr;
    QComboBox* cboBusiness = nullptr;
    QComboBox* cboVolume = nullptr;
    QSpinBox* speCallFreq = nullptr;
    QCheckBox* chkCallFreqOverride = nullptr;
    QComboBox* cboStrategy = nullptr;
    QComboBox* cboSalesIndicator = nullptr;
    QToolButton* btnClearSalesIndicator = nullptr;
    QTreeWidget* lvPbxModels = nullptr;
    QSpinBox* speExtensions = nullptr;
    QTreeWidget* lvPbxTechs = nullptr;
    QLabel* imgBVInfo = nullptr;
    TfrSiteInformation* frSiteInformation = nullptr;

private:
    int CurrentCustID() const { return CustID ? CustID() : -1; }
    void ShowIndustryTips();
    int FSubIndustryID = -1;
};
