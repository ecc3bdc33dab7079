#pragma once
// "Tariff Type": one tariff type with every attribute and both rating-option
// pairs. A stored tariff type is shown read-only (every input and Save
// disabled); opened to insert, the inputs and Save are enabled so that a new
// one can be typed in.
#include "un_TariffTypes.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/fm_BasicDBEdit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TfrTariffTypeRatingOptions;
class TkvxLabelEditButtonXID;

class TfmTariffType : public TfmBasicDBEdit, public virtual IOrvoTariffType {
    Q_OBJECT
public:
    explicit TfmTariffType(QWidget* AOwner = nullptr);
    ~TfmTariffType() override;

    TkvxLabelEditButtonXID* lebPTT = nullptr;
    QLineEdit* edtDescription = nullptr;
    QComboBox* cbTariffTypeGroup = nullptr;
    QLineEdit* meSalesPoints = nullptr;
    QLineEdit* edtDefaultFactor = nullptr;
    QCheckBox* chkDiscountTariff = nullptr;
    QCheckBox* chkActive = nullptr;
    QSpinBox* speContractMonths = nullptr;
    QCheckBox* chkPublishToWebsite = nullptr;
    QCheckBox* chkPrepaid = nullptr;
    QLineEdit* ledMaximumDiscount = nullptr;
    QGroupBox* gbxRatingOptions = nullptr;
    TfrTariffTypeRatingOptions* frRatingOptionsInbound = nullptr;
    TfrTariffTypeRatingOptions* frRatingOptionsOutbound = nullptr;
    QSpinBox* speCmpLossPercent = nullptr;
    QLineEdit* edtAllowedRouterCodes = nullptr;
    TSecureAction* actGetPTT = nullptr;
    TSecureAction* actHelp = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // Both rating-option frames must have a rate option, inbound first.
    void Save() override;
    // The mode's action, then the inputs and Save enabled for an insert only.
    void DoDataModeAction() override;

    int GetBillingPeriodStartDay() const override { return FBillingPeriodStartDay; }
    void SetBillingPeriodStartDay(int Value) override { FBillingPeriodStartDay = Value; }
    TOrvoTariffTypeRatingOptions& GetCHKRatingOptions() const override;
    void SetCHKRatingOptions(const TOrvoTariffTypeRatingOptions& Value) override;
    TOrvoTariffTypeRatingOptions& GetCUSTRatingOptions() const override;
    void SetCUSTRatingOptions(const TOrvoTariffTypeRatingOptions& Value) override;
    rtl::Currency GetDefaultFactor() const override;
    void SetDefaultFactor(rtl::Currency Value) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    bool GetIsActive() const override;
    void SetIsActive(bool Value) override;
    bool GetIsDiscountTariff() const override;
    void SetIsDiscountTariff(bool Value) override;
    // -1 while the box names no PTT.
    int GetPTTID() const override;
    // Loads the PTT to show its name; the same ID again does nothing, -1 (or
    // the 0 of a null column) clears the box.
    void SetPTTID(int Value) override;
    bool GetPublishToWebsite() const override;
    void SetPublishToWebsite(bool Value) override;
    rtl::Currency GetSalesPoints() const override;
    void SetSalesPoints(rtl::Currency Value) override;
    int GetStdContractMonths() const override;
    void SetStdContractMonths(int Value) override;
    // -1 with no entry selected; an ID not listed selects none.
    int GetVASTariffTypeGroup() const override;
    void SetVASTariffTypeGroup(int Value) override;
    qint8 GetCmpLossAlertPercent() const override;
    void SetCmpLossAlertPercent(qint8 Value) override;
    QString GetAllowedRouterCodes() const override;
    void SetAllowedRouterCodes(const QString& Value) override;
    bool GetPrepaid() const override;
    void SetPrepaid(bool Value) override;
    // An empty box is 100.00 (no maximum), shown as empty.
    rtl::Currency GetMaximumDiscount() const override;
    void SetMaximumDiscount(rtl::Currency Value) override;
    void LoadByDescription(const QString& Description) override;

    // The VAS groups offered, read once when the form is built.
    TOrvoIDStringList& VASGroups();

protected:
    // A new tariff type starts active.
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetInputsEnabled(bool Value);
    void GetPTT();
    void NormaliseDefaultFactor();

    int FBillingPeriodStartDay = 1;
    std::unique_ptr<TOrvoIDStringList> FVASGroups;
};
