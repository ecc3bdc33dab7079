#pragma once
// "Telephone Number Entry": the one place a telephone number is typed as
// country code, area code and number, checked while the user types. Callers
// open it modally from the "..." of a number field and take back TelNo in the
// display form "+27 (11) 1234567" on OK:
//
//   std::unique_ptr<TfmTelephoneNoEntry> entry(TfmBasic::Create<TfmTelephoneNoEntry>());
//   entry->SetTelNo(current);
//   entry->SetRequiredDigitCount(11);        // trigger numbers of lines
//   entry->SetCompulsaryCountryCode("27");
//   if (ui::ShowModal(*entry) == ui::ModalResult::mrOk) current = entry->GetTelNo();
//
// TOutput is the checker; the customer form also uses it alone, with a name
// that prefixes its messages.
#include "shell/base/fm_BasicEdit.h"
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QTimer;
class TkvxLabelEditButtonXID;

class TOutput {
public:
    // PhoneErrorDescr names the number in messages ("Master Tel Number").
    explicit TOutput(const QString& PhoneErrorDescr = {});

    // Stored decorated: "+" code, " (" code ") ", the number as given.
    void SetCountryCode(const QString& Value) { FCountryCode = QStringLiteral("+") + Value; }
    void SetAreaCode(const QString& Value) { FAreaCode = QStringLiteral(" (") + Value + QStringLiteral(") "); }
    void SetNumber(const QString& Value) { FNumber = Value; }
    // Digits of the whole number; 0 or less: any.
    void SetRequiredDigitCount(int Value) { FRequiredDigitCount = Value; }
    int GetRequiredDigitCount() const { return FRequiredDigitCount; }
    // Without "+"; empty: any.
    void SetCompalsaryCountryCode(const QString& Value) { FCompalsaryCountryCode = Value; }
    QString GetCompalsaryCountryCode() const { return FCompalsaryCountryCode; }

    QString GetOutput() const { return FCountryCode + FAreaCode + FNumber; }
    // The first message, empty when the entry is acceptable.
    QString GetIsValid() const;
    // EOrvoException with that message when there is one.
    void Validate() const;

private:
    QString FCountryCode;
    QString FAreaCode;
    QString FNumber;
    QString FPhoneErrorDescr;
    int FRequiredDigitCount = 0;
    QString FCompalsaryCountryCode;
};

class TfmTelephoneNoEntry : public TfmBasicEdit {
    Q_OBJECT
public:
    // Country 27 "South Africa", any digit count.
    explicit TfmTelephoneNoEntry(QWidget* AOwner = nullptr);
    ~TfmTelephoneNoEntry() override;

    QLabel* lblOutput = nullptr;
    TkvxLabelEditButtonXID* lebCountryCode = nullptr;
    QLabel* lblAreaCode = nullptr;
    QLineEdit* edtAreaCode = nullptr;
    QLabel* lblNumber = nullptr;
    QLineEdit* edtNumber = nullptr;
    QLabel* lblIncorrectDigitCount = nullptr;
    QTimer* tmrInitialCheck = nullptr;

    QString GetTelNo() const;
    // A number in the display form fills the three fields (the country name
    // looked up by its code); any other text goes into the number field.
    void SetTelNo(const QString& Value);
    int GetRequiredDigitCount() const;
    void SetRequiredDigitCount(int Value);
    QString GetCompulsaryCountryCode() const;
    void SetCompulsaryCountryCode(const QString& Value);

    // Refuses what the message shows; closes with OK otherwise.
    void Save() override;
    TOutput& Output() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetCountry(int DiallingCode, const QString& CountryName);
    void PickCountry();
    void EditChanged(QLineEdit* Edit);
    void Render();

    mutable std::unique_ptr<TOutput> FOutput;
};
