#pragma once
// "Country": the editor of one country. The VAT box shows the percentage with
// two decimals; a text that is not a number stops the save with the number
// reader's error.
#include "un_Countries.h"
#include "shell/base/fm_BasicDBEdit.h"

class QLineEdit;

class TfmCountry : public TfmBasicDBEdit, public virtual IOrvoCountry {
    Q_OBJECT
public:
    explicit TfmCountry(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QLineEdit* edtCurrencyDesc = nullptr;
    QLineEdit* edtCurrencyCode = nullptr;
    QLineEdit* edtVatPercent = nullptr;
    QLineEdit* edtMainComparativeTelecomSupplier = nullptr;
    QLineEdit* edtMainCellularTelecomSupplier = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Source) override;

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    QString GetCurrencyCode() const override;
    void SetCurrencyCode(const QString& Value) override;
    QString GetCurrencyDesc() const override;
    void SetCurrencyDesc(const QString& Value) override;
    // EConvertError for a text that is not a number.
    rtl::Currency GetVatPercent() const override;
    void SetVatPercent(rtl::Currency Value) override;
    QString GetMainComparativeTelecomSupplier() const override;
    void SetMainComparativeTelecomSupplier(const QString& Value) override;
    QString GetMainCellularTelecomSupplier() const override;
    void SetMainCellularTelecomSupplier(const QString& Value) override;
};
