#pragma once
// A person's typed telephone number (one row of dbo.CustContactTelephoneType),
// its copy procedure, and the typed list of them a person holds.
//
//   auto no = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContactTelephoneNo>();
//   no->SetCustContactID(personID); no->SetNumber("+27 (11) 5551234"); no->SetTelephoneTypeID(2);
//   no->Save();     // inserts; the object takes the new ID
//   no->Delete();   // removes the row (nothing for a number never saved)
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"

class IOrvoCustContactTelephoneNo : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{1B56D2C7-193B-4E71-9D48-2ACB947F9C31}")};
    virtual int GetCustContactID() const = 0;
    virtual void SetCustContactID(int Value) = 0;
    virtual QString GetNumber() const = 0;
    virtual void SetNumber(const QString& Value) = 0;
    virtual int GetTelephoneTypeID() const = 0;
    virtual void SetTelephoneTypeID(int Value) = 0;
};
using IOrvoCustContactTelephoneNoPtr = std::shared_ptr<IOrvoCustContactTelephoneNo>;

// CustContactID, Number, TelephoneTypeID.
void CopyOrvoCustContactTelephoneNo(const IOrvoCustContactTelephoneNo& Source, IOrvoCustContactTelephoneNo& Destination);

// The number is stored as given, never normalised; its ID is the row's
// CustContactTelephoneTypeID.
class TOrvoCustContactTelephoneNo : public TOrvoID, public virtual IOrvoCustContactTelephoneNo {
public:
    TOrvoCustContactTelephoneNo();
    ORVO_FIELD_INT(CustContactID, "ContactID")
    ORVO_FIELD_STR(Number, "Number")
    ORVO_FIELD_INT(TelephoneTypeID, "TelephoneTypeID")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class IOrvoCustContactTelephoneNoListIterator : public virtual IIterator {
public:
    static inline const QUuid IID{QStringLiteral("{B07D13A9-6E42-4C58-8F1A-93D5E2C76A10}")};
    virtual IOrvoCustContactTelephoneNoPtr CurrentCustContactTelephoneNo() = 0;
};
using IOrvoCustContactTelephoneNoListIteratorPtr = std::shared_ptr<IOrvoCustContactTelephoneNoListIterator>;

class TOrvoCustContactTelephoneNoListIterator : public TOrvoVanillaIterator, public virtual IOrvoCustContactTelephoneNoListIterator {
public:
    using TOrvoVanillaIterator::TOrvoVanillaIterator;
    IOrvoCustContactTelephoneNoPtr CurrentCustContactTelephoneNo() override;
};

// Holds persons' telephone numbers only.
class TOrvoCustContactTelephoneNoList : public TOrvoVanillaList {
public:
    // ETypeMismatch "Cannot add a non-CustContactTelephoneNo to a
    // TOrvoCustContactTelephoneNoList" for anything else; the list stays as it was.
    void Add(const IInterfacePtr& Intf) override;
    IIteratorPtr CreateIterator() override;
};
