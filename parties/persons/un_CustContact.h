#pragma once
// A person (one row of dbo.CustContact): a customer's contact or one of the
// reseller's staff. The interface, its copy procedure and the record; the data
// module is in dm_CustContacts.h. Persons are deactivated, never deleted.
//
//   auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
//   person->SetCustID(custID); person->SetLastName("Lee");
//   person->GetTelephoneNos()->Add(number);   // saved with the person
//   person->Save();   // validates; row, numbers, FTP destinations, flag and
//                     // (for a new person) the view permission in one transaction
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"
#include "parties/telephones/un_CustContactTelephoneNos.h"
#include <QByteArray>
#include <cstdint>

class IOrvoCustContact : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{0F5CDBD0-3228-45E0-90D7-93037DBA9CEB}")};
    virtual bool GetActive() const = 0;
    virtual void SetActive(bool Value) = 0;
    virtual bool getAllowOwnedCustomers() const = 0;
    virtual void setAllowOwnedCustomers(bool Value) = 0;
    virtual INullDateTimePtr GetBirthday() const = 0;
    virtual void SetBirthday(const INullDateTimePtr& Value) = 0;
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual QString GetEMailAddr() const = 0;
    virtual void SetEMailAddr(const QString& Value) = 0;
    virtual QString GetCSMQueueEmail() const = 0;
    virtual void SetCSMQueueEmail(const QString& Value) = 0;
    virtual QString GetFirstName() const = 0;
    virtual void SetFirstName(const QString& Value) = 0;
    // 0 male, 1 female, -1 unknown.
    virtual std::int8_t GetGender() const = 0;
    virtual void SetGender(std::int8_t Value) = 0;
    virtual bool GetReceiveNotifications() const = 0;
    virtual void SetReceiveNotifications(bool Value) = 0;
    virtual int GetJobTitleID() const = 0;
    virtual void SetJobTitleID(int Value) = 0;
    virtual QString GetLastName() const = 0;
    virtual void SetLastName(const QString& Value) = 0;
    virtual QString getLoginName() const = 0;
    virtual void setLoginName(const QString& Value) = 0;
    // -1 log-in allowed, 3 log-in disabled.
    virtual int GetLoginStatusID() const = 0;
    virtual void SetLoginStatusID(int Value) = 0;
    virtual QString GetLoginStatus() const = 0;
    virtual void SetLoginStatus(const QString& Value) = 0;
    virtual QString GetLoginStatusExplanation() const = 0;
    virtual void SetLoginStatusExplanation(const QString& Value) = 0;
    virtual QString GetNote() const = 0;
    virtual void SetNote(const QString& Value) = 0;
    virtual int GetPersonTitleID() const = 0;
    virtual void SetPersonTitleID(int Value) = 0;
    virtual bool GetReceivePromotions() const = 0;
    virtual void SetReceivePromotions(bool Value) = 0;
    // IOrvoCustContactTelephoneNo elements, shared with whoever set them.
    virtual IListPtr GetTelephoneNos() const = 0;
    virtual void SetTelephoneNos(const IListPtr& Value) = 0;
    virtual QString GetIDNo() const = 0;
    virtual void SetIDNo(const QString& Value) = 0;
    // 1 is the 13-digit national identity number; -1 none.
    virtual std::int8_t GetIdNoType() const = 0;
    virtual void SetIdNoType(std::int8_t Value) = 0;
    virtual bool GetPublishToWebSite() const = 0;
    virtual void SetPublishToWebSite(bool Value) = 0;
    // The stored JPEG image; the stream is emptied first. No stream clears it.
    virtual void GetPicture(QByteArray& Stream) const = 0;
    virtual void SetPicture(const QByteArray* Stream) = 0;
    // CDR-export FTP destinations; setting copies them.
    virtual IOwnedItemListPtr GetCdrFTPAddresses() const = 0;
    virtual void SetCdrFTPAddresses(const IOwnedItemListPtr& Value) = 0;
    // Null: the flag does not apply to this person.
    virtual TNullBoolean GetIsCustomerAccountsManager() const = 0;
    virtual void SetIsCustomerAccountsManager(TNullBoolean Value) = 0;
    virtual bool isSuppressFromIntranet() const = 0;
    virtual void setSuppressFromIntranet(bool Value) = 0;
    virtual bool GetSendSMSdebitOrderNotifications() const = 0;
    virtual void SetSendSMSdebitOrderNotifications(bool Value) = 0;
    virtual bool GetZipBilling() const = 0;
    virtual void SetZipBilling(bool Value) = 0;
    virtual INullDateTimePtr GetLastLoggedInDate() const = 0;
    virtual void SetLastLoggedInDate(const INullDateTimePtr& Value) = 0;
    virtual bool GetMainContact() const = 0;
    virtual void SetMainContact(bool Value) = 0;
    virtual bool GetTechnicalContact() const = 0;
    virtual void SetTechnicalContact(bool Value) = 0;
    virtual bool GetAccountContact() const = 0;
    virtual void SetAccountContact(bool Value) = 0;
};
using IOrvoCustContactPtr = std::shared_ptr<IOrvoCustContact>;

// The telephone numbers the person form removed: taken off the person's
// numbers and deleted inside the person's next save transaction.
class IOrvoCustContactTelephoneNoRemoval : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{A41D7E02-93C6-4B5F-8E2A-6F0B17C9D4E5}")};
    virtual void RemoveTelephoneNo(const IOrvoCustContactTelephoneNoPtr& Number) = 0;
    virtual IListPtr GetRemovedTelephoneNos() const = 0;
};

// Every property of IOrvoCustContact, in the interface's order.
void CopyOrvoCustContact(const IOrvoCustContact& Source, IOrvoCustContact& Destination);

class TOrvoCustContact : public TOrvoID, public virtual IOrvoCustContact, public virtual IOrvoCustContactTelephoneNoRemoval {
public:
    // ZipBilling is on for a new person.
    TOrvoCustContact();

    ORVO_FIELD_BOOL(Active, "Active")
    bool getAllowOwnedCustomers() const override { return GetFieldBool(QStringLiteral("allowOwnedCustomers")); }
    void setAllowOwnedCustomers(bool Value) override { SetFieldBool(QStringLiteral("allowOwnedCustomers"), Value); }
    ORVO_FIELD_NULLDATE(Birthday, "Birthday")
    ORVO_FIELD_INT(CustID, "CustID")
    ORVO_FIELD_STR(EMailAddr, "EMailAddr")
    ORVO_FIELD_STR(CSMQueueEmail, "CSMQueueEmail")
    ORVO_FIELD_STR(FirstName, "FirstName")
    // Stored as "M" or "F" (read in either case), null for unknown.
    std::int8_t GetGender() const override;
    void SetGender(std::int8_t Value) override;
    ORVO_FIELD_BOOL(ReceiveNotifications, "getNotifications")
    ORVO_FIELD_INT(JobTitleID, "JobTitleID")
    ORVO_FIELD_STR(LastName, "LastName")
    // Stored unchanged.
    QString getLoginName() const override { return GetFieldStr(QStringLiteral("login")); }
    void setLoginName(const QString& Value) override { SetFieldStrAsIs(QStringLiteral("login"), Value); }
    ORVO_FIELD_INT(LoginStatusID, "LoginStatusID")
    ORVO_FIELD_STR(LoginStatus, "LoginStatus")
    ORVO_FIELD_STR(LoginStatusExplanation, "LoginStatusExplanation")
    ORVO_FIELD_STR(Note, "Note")
    ORVO_FIELD_INT(PersonTitleID, "PersonTitleID")
    ORVO_FIELD_BOOL(ReceivePromotions, "receivePromotions")
    IListPtr GetTelephoneNos() const override;
    void SetTelephoneNos(const IListPtr& Value) override;
    ORVO_FIELD_STR_ASIS(IDNo, "idNo")
    std::int8_t GetIdNoType() const override { return std::int8_t(GetFieldInt(QStringLiteral("idNoTypeID"))); }
    void SetIdNoType(std::int8_t Value) override { SetFieldInt(QStringLiteral("idNoTypeID"), Value); }
    ORVO_FIELD_BOOL(PublishToWebSite, "publishToWebSite")
    void GetPicture(QByteArray& Stream) const override;
    void SetPicture(const QByteArray* Stream) override;
    IOwnedItemListPtr GetCdrFTPAddresses() const override;
    void SetCdrFTPAddresses(const IOwnedItemListPtr& Value) override;
    ORVO_FIELD_NULLBOOL(IsCustomerAccountsManager, "IsCustomerAccountsManager")
    bool isSuppressFromIntranet() const override { return GetFieldBool(QStringLiteral("suppressFromIntranet")); }
    void setSuppressFromIntranet(bool Value) override { SetFieldBool(QStringLiteral("suppressFromIntranet"), Value); }
    ORVO_FIELD_BOOL(SendSMSdebitOrderNotifications, "SendSMSdebitOrderNotifications")
    ORVO_FIELD_BOOL(ZipBilling, "ZipBilling")
    ORVO_FIELD_NULLDATE(LastLoggedInDate, "lastLoggedInDate")
    ORVO_FIELD_BOOL(MainContact, "MainContact")
    ORVO_FIELD_BOOL(TechnicalContact, "TechContact")
    ORVO_FIELD_BOOL(AccountContact, "AccountingContact")

    // Taken off TelephoneNos; a stored number is deleted by the next save.
    void RemoveTelephoneNo(const IOrvoCustContactTelephoneNoPtr& Number) override;
    IListPtr GetRemovedTelephoneNos() const override;

    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;
    // The removed numbers are forgotten once the save has committed. A save
    // that fails leaves the numbers as they were before it (new ones new
    // again, without the person ID a rolled-back insert gave them).
    void Save() override;

private:
    mutable IListPtr FTelephoneNos;
    mutable IListPtr FRemovedTelephoneNos;
    mutable IOwnedItemListPtr FCdrFTPAddresses;
};
