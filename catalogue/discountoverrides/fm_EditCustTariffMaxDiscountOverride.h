#pragma once
// "Tariff max discount override for customer.": the tariff type and the
// customer's maximum discount for it. Save is enabled once a tariff type is
// chosen.
//
// The tariff type button opens the tariff type picker through a seam; while
// none is installed the button stays disabled:
//   TfmEditCustTariffMaxDiscountOverride::PickTariffType = [](int& ID, QString& Description) { ...; return ok; };
#include "shell/base/fm_Basic.h"
#include "platform/rtl/Currency.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QObject;
class TkvxLabelEditButtonXID;
class TSecureAction;

class TfmEditCustTariffMaxDiscountOverride : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmEditCustTariffMaxDiscountOverride(QWidget* AOwner = nullptr);

    // Shows the tariff type picker with no filters modally; true with the
    // chosen tariff type on OK.
    // Installed by: the catalogue's forms step (RegisterCatalogueForms: "View Tariff Types").
    static inline std::function<bool(int& TariffTypeID, QString& Description)> PickTariffType;

    int GetTariffTypeIDOutbound() const;
    // Save is enabled exactly when the ID is not -1.
    void SetTariffTypeIDOutbound(int Value);
    QString GetTariffTypeOutbound() const;
    void SetTariffTypeOutbound(const QString& Value);
    // The box's text as money: rtl::EConvertError for text that is no number.
    rtl::Currency GetMaxDiscountOverride() const;
    void SetMaxDiscountOverride(rtl::Currency Value);
    bool GetAllowChangeTariffType() const { return FAllowChangeTariffType; }
    void SetAllowChangeTariffType(bool Value);

    TkvxLabelEditButtonXID* lebTariffType = nullptr;
    QLineEdit* edtPackageDiscount = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* secaSelectTariffType = nullptr;
    TSecureAction* secaSave = nullptr;

private:
    void SelectTariffType();
    bool FAllowChangeTariffType = true;
};
