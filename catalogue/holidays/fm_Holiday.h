#pragma once
// "Holiday": the editor of one holiday. The name is chosen from the holiday
// names ("..." opens their list as a picker); the date is kept as a whole day
// both ways; the countries are two ticks, South Africa first.
#include "un_Holidays.h"
#include "shell/base/fm_BasicDBEdit.h"

class QDateEdit;
class QListWidget;
class TkvxLabelEditButtonXID;

class TfmHoliday : public TfmBasicDBEdit, public virtual IOrvoHoliday {
    Q_OBJECT
public:
    explicit TfmHoliday(QWidget* AOwner = nullptr);

    TkvxLabelEditButtonXID* lebDescription = nullptr;
    QDateEdit* dtpDate = nullptr;
    QListWidget* clbCountries = nullptr;
    TSecureAction* actSelectDescription = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Source) override;

    rtl::TDateTime GetDate() const override;
    void SetDate(rtl::TDateTime Value) override;
    int GetHolidayDescriptionID() const override;
    void SetHolidayDescriptionID(int Value) override;
    QString GetHolidayDescription() const override;
    void SetHolidayDescription(const QString& Value) override;
    THolidayCountrySet GetCountries() const override;
    void SetCountries(THolidayCountrySet Value) override;

private:
    // Opens the holiday names as a picker; OK takes the chosen name.
    void SelectDescription();
};
