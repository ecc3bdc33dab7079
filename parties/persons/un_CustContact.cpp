/*
 * Holds a person as a record whose simple properties are fields of the base class, while telephone
 * numbers and FTP destinations live in lists created on first use. Forms and records exchange
 * persons through the copy procedure, which works on the interface alone. Removing a number takes
 * it off one list and, if it was stored, queues it on another for the next save. Save validates
 * first, hands the record to the data module, and then either forgets the removed numbers or
 * rebuilds the list as it was before the attempt.
 */
#include "un_CustContact.h"
#include "dm_CustContacts.h"
#include "un_PersonSeams.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/system/un_EmailUtils.h"
#include "core/types/un_Types.h"
#include "platform/rtl/Format.h"
#include <vector>

// A property added to the interface must be added here as well, or copies between form and record
// will silently lack it. The ID is not among these properties.
void CopyOrvoCustContact(const IOrvoCustContact& Source, IOrvoCustContact& Destination)
{
    Destination.SetActive(Source.GetActive());
    Destination.setAllowOwnedCustomers(Source.getAllowOwnedCustomers());
    Destination.SetBirthday(Source.GetBirthday());
    Destination.SetCustID(Source.GetCustID());
    Destination.SetEMailAddr(Source.GetEMailAddr());
    Destination.SetCSMQueueEmail(Source.GetCSMQueueEmail());
    Destination.SetFirstName(Source.GetFirstName());
    Destination.SetGender(Source.GetGender());
    Destination.SetReceiveNotifications(Source.GetReceiveNotifications());
    Destination.SetJobTitleID(Source.GetJobTitleID());
    Destination.SetLastName(Source.GetLastName());
    Destination.setLoginName(Source.getLoginName());
    Destination.SetLoginStatusID(Source.GetLoginStatusID());
    Destination.SetLoginStatus(Source.GetLoginStatus());
    Destination.SetLoginStatusExplanation(Source.GetLoginStatusExplanation());
    Destination.SetNote(Source.GetNote());
    Destination.SetPersonTitleID(Source.GetPersonTitleID());
    Destination.SetReceivePromotions(Source.GetReceivePromotions());
    // With a TOrvoCustContact as destination, the list is refilled but its elements are shared:
    // editing a number through one person changes it for the other.
    Destination.SetTelephoneNos(Source.GetTelephoneNos());
    Destination.SetIDNo(Source.GetIDNo());
    Destination.SetIdNoType(Source.GetIdNoType());
    Destination.SetPublishToWebSite(Source.GetPublishToWebSite());
    Destination.SetIsCustomerAccountsManager(Source.GetIsCustomerAccountsManager());
    Destination.setSuppressFromIntranet(Source.isSuppressFromIntranet());
    Destination.SetSendSMSdebitOrderNotifications(Source.GetSendSMSdebitOrderNotifications());
    QByteArray picture;
    Source.GetPicture(picture);
    // An empty picture is passed as no stream, so the destination's picture is cleared instead of
    // being set to an empty image.
    Destination.SetPicture(picture.isEmpty() ? nullptr : &picture);
    Destination.SetCdrFTPAddresses(Source.GetCdrFTPAddresses());
    Destination.SetZipBilling(Source.GetZipBilling());
    Destination.SetLastLoggedInDate(Source.GetLastLoggedInDate());
    Destination.SetMainContact(Source.GetMainContact());
    Destination.SetTechnicalContact(Source.GetTechnicalContact());
    Destination.SetAccountContact(Source.GetAccountContact());
}

TOrvoCustContact::TOrvoCustContact() : TOrvoID(DataModuleClassOf<TdmCustContacts>()) { SetZipBilling(true); }

std::int8_t TOrvoCustContact::GetGender() const
{
    // Text other than M or F, in either case, reads as -1.
    const QString g = GetFieldStr(QStringLiteral("Gender")).toUpper();
    if (g == QLatin1String("M"))
        return 0;
    if (g == QLatin1String("F"))
        return 1;
    return -1;
}

void TOrvoCustContact::SetGender(std::int8_t Value)
{
    SetFieldStr(QStringLiteral("Gender"), Value == 0 ? QStringLiteral("M") : Value == 1 ? QStringLiteral("F") : QString());
}

IListPtr TOrvoCustContact::GetTelephoneNos() const
{
    // The list object stays the same for the person's lifetime. Setting numbers and restoring them
    // after a failed save both refill it, so a caller holding the list keeps seeing the current
    // content.
    if (!FTelephoneNos)
        FTelephoneNos = std::make_shared<TOrvoCustContactTelephoneNoList>();
    return FTelephoneNos;
}

void TOrvoCustContact::SetTelephoneNos(const IListPtr& Value)
{
    const IListPtr own = GetTelephoneNos();
    // Without this test, assigning the person's own list would clear it before it could be copied.
    // A null list simply empties the numbers.
    if (Value == own)
        return;
    own->Clear();
    if (Value)
        for (int i = 0; i < Value->Count(); ++i)
            own->Add(Value->Item(i));
}

void TOrvoCustContact::GetPicture(QByteArray& Stream) const { Stream = FieldByName(QStringLiteral("pic")).AsBytes(); }

void TOrvoCustContact::SetPicture(const QByteArray* Stream)
{
    // A null pointer writes a null value, which is different from passing a pointer to an empty
    // array.
    if (!Stream)
        SetFieldVariant(QStringLiteral("pic"), QVariant());
    else
        SetFieldVariant(QStringLiteral("pic"), *Stream);
}

IOwnedItemListPtr TOrvoCustContact::GetCdrFTPAddresses() const
{
    // The list comes from the registered factory when there is one; otherwise a plain list without
    // an owner stands in.
    if (!FCdrFTPAddresses)
        FCdrFTPAddresses = TPersonSeams::CdrFtp.NewList ? TPersonSeams::CdrFtp.NewList()
                                                        : std::make_shared<TOrvoVanillaOwnedItemList>(nullptr);
    return FCdrFTPAddresses;
}

void TOrvoCustContact::SetCdrFTPAddresses(const IOwnedItemListPtr& Value)
{
    const IOwnedItemListPtr own = GetCdrFTPAddresses();
    if (Value == own)
        return;
    if (!Value)
        own->Clear();
    else if (TPersonSeams::CdrFtp.CopyList)
        TPersonSeams::CdrFtp.CopyList(*Value, *own);
}

void TOrvoCustContact::RemoveTelephoneNo(const IOrvoCustContactTelephoneNoPtr& Number)
{
    if (!Number)
        return;
    GetTelephoneNos()->Remove(Number);
    // ID -1 marks a number that was never stored, so there is nothing to delete and it just leaves
    // the list. A number with ID 57 is queued, and removing it twice still queues it once.
    if (Number->GetID() != -1 && GetRemovedTelephoneNos()->IndexOf(Number) < 0)
        GetRemovedTelephoneNos()->Add(Number);
}

IListPtr TOrvoCustContact::GetRemovedTelephoneNos() const
{
    if (!FRemovedTelephoneNos)
        FRemovedTelephoneNos = std::make_shared<TOrvoCustContactTelephoneNoList>();
    return FRemovedTelephoneNos;
}

void TOrvoCustContact::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustContact*>(&Source))
        CopyOrvoCustContact(*src, *this);
}

// The first rule broken throws, so the user sees one message at a time and the later checks do not
// run.
void TOrvoCustContact::Validate()
{
    TOrvoID::Validate();
    // The cast relies on the constructor naming TdmCustContacts as this record's data module
    // class.
    auto& dm = static_cast<TdmCustContacts&>(*GetDataModule());
    if (GetFirstName().trimmed().isEmpty() && GetLastName().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("You must enter either a first name or a surname."));
    // The count is asked for only when the flag is off, which spares the query for persons who may
    // own customers.
    if (!getAllowOwnedCustomers() && dm.GetOwnedCustomerCount(GetID()) > 0)
        throw EOrvoException(QStringLiteral("The \"Allow owned customers\" field can only be unchecked\r\n"
                                            "if no customers are owned by this contact."));
    if (!GetEMailAddr().isEmpty() && !IsValidEmail(GetEMailAddr()))
        throw EOrvoException(QStringLiteral("You have entered an invalid email address."));
    if (GetCustID() == -1)
        throw EMustBeSelected(QStringLiteral("Customer"));
    // Without a registered lookup the type is -1, and the rule for main contacts below does not
    // apply.
    const int cpaConsumerType =
        TPersonSeams::CustomerCPAConsumerTypeID ? TPersonSeams::CustomerCPAConsumerTypeID(GetCustID()) : -1;

    const INullDateTimePtr birthday = GetBirthday();
    if (GetIdNoType() == 1) {
        TIdNumValidation check;
        ValidateIdNumber(GetIDNo(), check, TOrvoDefaults::ServerToday());
        if (!check.Message.isEmpty())
            throw EOrvoException(check.Message);
        if (GetGender() != std::int8_t(check.Gender))
            throw EOrvoException(QStringLiteral("ID no does not match gender"));
        // This must come before the comparison below, which needs a real date.
        if (birthday->GetIsNull())
            throw EOrvoException(QStringLiteral("Please enter a birthday to match the ID number"));
        // The number starts with the birthday as year, month and day: 5 March 1984 gives "840305",
        // which must equal its first six characters.
        if (rtl::FormatDateTime(QStringLiteral("yymmdd"), birthday->GetDateTime()) != GetIDNo().left(6))
            throw EOrvoException(QStringLiteral("ID number does not match birthday!"));
    }
    // Whatever the kind of ID, a main contact of a customer of type 1 or 3 needs at least 6
    // characters; 5 are refused.
    if (GetMainContact() && (cpaConsumerType == 1 || cpaConsumerType == 3) && GetIDNo().length() < 6)
        throw EOrvoException(QStringLiteral("An ID or passport number MUST be specified"));
    // Measured against the server's clock, so a wrong workstation date does not matter.
    if (!birthday->GetIsNull() && birthday->GetDateTime() > TOrvoDefaults::ServerDateTime())
        throw EOrvoException(QStringLiteral("Birthday may not be in the future"));
}

void TOrvoCustContact::Save()
{
    // The numbers as they were: a save that fails rolls their rows back,
    // while the number objects would keep the IDs and person IDs it gave them.
    struct Kept {
        int ID;
        int CustContactID;
        QString Number;
        int TelephoneTypeID;
    };
    Validate();
    const IListPtr numbers = GetTelephoneNos();
    std::vector<Kept> kept;
    for (int i = 0; i < numbers->Count(); ++i) {
        const auto no = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(numbers->Item(i));
        // The values are copied, not the pointers, because the save may change the number objects
        // themselves.
        kept.push_back({no->GetID(), no->GetCustContactID(), no->GetNumber(), no->GetTelephoneTypeID()});
    }
    try {
        GetDataModule()->Save(*this);
    } catch (...) {
        try {
            std::vector<IInterfacePtr> fresh;
            for (const Kept& k : kept) {
                auto no = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContactTelephoneNo>();
                // A stored number is loaded again and then overwritten with the kept values, so
                // edits not yet saved survive. One kept with ID -1 is not loaded and remains new.
                if (k.ID != -1)
                    no->Load(k.ID);
                no->SetCustContactID(k.CustContactID);
                no->SetNumber(k.Number);
                no->SetTelephoneTypeID(k.TelephoneTypeID);
                fresh.push_back(no);
            }
            // The list is touched only after all replacements exist, so a failing load leaves it
            // whole. The replacements are new objects; pointers to the old ones no longer refer to
            // list members.
            numbers->Clear();
            for (const IInterfacePtr& no : fresh)
                numbers->Add(no);
        } catch (...) {
            // The save's own error is the one to report.
        }
        // The inner handler has ended by now, so this rethrows the exception from the data
        // module's save.
        throw;
    }
    // Reached only after a successful save. After a failure the queue stays, so the next attempt
    // still includes the deletions.
    GetRemovedTelephoneNos()->Clear();
}
