#pragma once
// The editor of one PTT: its name and its country.
//
// Countries are kept by a part of the catalogue built later, which installs
// the two seams; until then the country is shown by ID only and its button
// is disabled:
//   TfmPTT::CountryDescription = [](int CountryID) { ...load the country...; return description; };
//   TfmPTT::PickCountry = [](int& CountryID) { ...show the country list modally...; return ok; };
#include "un_PTTs.h"
#include "shell/base/fm_BasicDBEdit.h"

#include <functional>

class QLineEdit;
class TkvxLabelEditButtonXID;

class TfmPTT : public TfmBasicDBEdit, public virtual IOrvoPTT {
    Q_OBJECT
public:
    explicit TfmPTT(QWidget* AOwner = nullptr);

    // The description of a country by ID; its errors (an unknown country) pass through.
    // Installed by: the catalogue's Init (countries).
    static inline std::function<QString(int CountryID)> CountryDescription;
    // Shows the country list modally; true with the chosen ID on OK.
    // Installed by: the catalogue's Init (countries).
    static inline std::function<bool(int& CountryID)> PickCountry;

    QLineEdit* edtDescription = nullptr;
    TkvxLabelEditButtonXID* lebCountry = nullptr;
    TSecureAction* actShowCountry = nullptr;
    TSecureAction* actHelp = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    int GetCountryID() const override;
    // The same ID again does nothing; -1 clears the box.
    void SetCountryID(int Value) override;

protected:
    void AfterConstruction() override;

private:
    void ShowCountry();
};
