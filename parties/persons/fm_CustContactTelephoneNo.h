#pragma once
// "Contact Telephone Number": one telephone number of a person (person,
// number, type) for the person form, which takes the values on OK; the
// dialog writes nothing itself. Its "..." opens the telephone number entry.
#include "parties/telephones/un_CustContactTelephoneNos.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/fm_BasicEdit.h"
#include <memory>

class QComboBox;
class QLabel;
class TkvxLabelEditButtonX;
class TkvxLabelEditButtonXID;

class TfmCustContactTelephoneNo : public TfmBasicEdit, public virtual IOrvoCustContactTelephoneNo {
    Q_OBJECT
public:
    explicit TfmCustContactTelephoneNo(QWidget* AOwner = nullptr);
    ~TfmCustContactTelephoneNo() override;

    TkvxLabelEditButtonXID* lebCustContact = nullptr;
    TkvxLabelEditButtonX* edtNumber = nullptr;
    QLabel* lblTelephoneTypes = nullptr;
    QComboBox* cboTelephoneTypes = nullptr;

    int GetCustContactID() const override;
    // -1 clears the field; another ID shows that person as "Surname, First name".
    void SetCustContactID(int Value) override;
    QString GetNumber() const override;
    void SetNumber(const QString& Value) override;
    // -1 when no type is selected; an ID not listed selects none.
    int GetTelephoneTypeID() const override;
    void SetTelephoneTypeID(int Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // EOrvoException "Please enter a phone number." for fewer than 8 characters.
    void Save() override;

    // "..." of the number: the entry dialog with the current text.
    void EditNumber();

protected:
    void AfterConstruction() override;

private:
    TOrvoIDStringList& TelephoneTypes() const;
    mutable std::unique_ptr<TOrvoIDStringList> FTelephoneTypes;
};
