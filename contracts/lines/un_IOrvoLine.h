/*
 * Sets out a line's properties as getter and setter pairs, so code can read or fill a line without
 * knowing what stores it. Dates that may be missing travel as INullDateTimePtr and are asked with
 * GetIsNull, while ReceivedDate is a plain date. The renewals and tariff periods are handed out as
 * writable lists, so a change made through the getter reaches the line itself. A property added
 * here also needs its place in CopyOrvoLine, or its value is lost when a line is copied.
 */
#pragma once
// The interface of a line and its copy procedure. The record over a database
// row (un_OrvoLine) and the line form implement it; values pass between them
// only through CopyOrvoLine, property by property in interface order.
#include "contracts/periods/un_OrvoLineTariffTypeList.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include "un_OrvoHuntGroupCancel.h"
#include "platform/rtl/Currency.h"

// The virtual base lets an implementer that also reaches IOrvoPersistentObject virtually through
// another parent hold one such subobject instead of two.
class IOrvoLine : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{332306D2-5DBC-486F-964D-A9DCD1E4388A}")};
    virtual INullDateTimePtr GetActiveDate() const = 0;
    virtual void SetActiveDate(const INullDateTimePtr& Value) = 0;
    virtual QString GetTriggerNo() const = 0;
    virtual void SetTriggerNo(const QString& Value) = 0;
    virtual void SetPorted(bool Value) = 0;
    virtual bool GetPorted() const = 0;
    virtual INullDateTimePtr GetDisconDate() const = 0;
    virtual void SetDisconDate(const INullDateTimePtr& Value) = 0;
    virtual INullDateTimePtr GetExpiryDate() const = 0;
    virtual void SetExpiryDate(const INullDateTimePtr& Value) = 0;
    virtual QString GetLineNo() const = 0;
    virtual void SetLineNo(const QString& Value) = 0;
    virtual QString GetNote() const = 0;
    virtual void SetNote(const QString& Value) = 0;
    virtual QString GetPhoneSerialNo() const = 0;
    virtual void SetPhoneSerialNo(const QString& Value) = 0;
    virtual rtl::TDateTime GetReceivedDate() const = 0;
    virtual void SetReceivedDate(rtl::TDateTime Value) = 0;
    virtual int GetServiceID() const = 0;
    virtual void SetServiceID(int Value) = 0;
    virtual QString GetSimCardNo() const = 0;
    virtual void SetSimCardNo(const QString& Value) = 0;
    virtual INullDateTimePtr GetlastModifiedDate() const = 0;
    virtual void SetlastModifiedDate(const INullDateTimePtr& Value) = 0;
    // TOrvoLine reads 0 here when the column is null, not the -1 used for a missing ID elsewhere.
    virtual int GetlastModifiedByContactID() const = 0;
    virtual void SetlastModifiedByContactID(int Value) = 0;
    // Const applies to the line, not to the list: the reference can be used to edit the renewals
    // in place, without calling the setter.
    virtual TOrvoLineRenewalList& GetLineRenewals() const = 0;
    virtual void SetLineRenewals(const TOrvoLineRenewalList& Value) = 0;
    virtual TOrvoLineTariffTypeList& GetLineTariffTypes() const = 0;
    virtual void SetLineTariffTypes(const TOrvoLineTariffTypeList& Value) = 0;
    // TOrvoLine keeps this and Status in the columns LineFutureStatusID and LineFutureStatus.
    virtual int GetStatusID() const = 0;
    virtual void SetStatusID(int Value) = 0;
    virtual QString GetStatus() const = 0;
    virtual void SetStatus(const QString& Value) = 0;
    virtual rtl::Currency GetNetworkCreditLimit() const = 0;
    virtual void SetNetworkCreditLimit(rtl::Currency Value) = 0;
    virtual QString GetGrouping() const = 0;
    virtual void SetGrouping(const QString& Value) = 0;
    virtual QString GetCrdbPortId() const = 0;
    virtual void SetCrdbPortId(const QString& Value) = 0;
    virtual bool GetSoftLocked() const = 0;
    virtual void SetSoftLocked(bool Value) = 0;
    virtual TNullBoolean GetMnp() const = 0;
    virtual void SetMnp(TNullBoolean Value) = 0;
    virtual QString GetHuntGroupName() const = 0;
    virtual void SetHuntGroupName(const QString& Value) = 0;
    virtual QString GetCallForwardedTo() const = 0;
    virtual void SetCallForwardedTo(const QString& Value) = 0;
    // TOrvoLine returns -1 for a null column, so test for a value above 0 before using it as a
    // delay.
    virtual qint16 GetForwardedAfterSeconds() const = 0;
    virtual void SetForwardedAfterSeconds(qint16 Value) = 0;
    // May be null, so test the pointer before using it.
    virtual IOrvoHuntGroupCancelPtr GetOrvoHuntGroupCancel() const = 0;
    virtual void SetOrvoHuntGroupCancel(const IOrvoHuntGroupCancelPtr& Value) = 0;
    virtual bool GetHuntGroupCancelApply() const = 0;
    virtual void SetHuntGroupCancelApply(bool Value) = 0;
    virtual QString GetNormalisedTriggerNo() const = 0;
    virtual void SetNormalisedTriggerNo(const QString& Value) = 0;
};
using IOrvoLinePtr = std::shared_ptr<IOrvoLine>;

// Every property above, in that order.
void CopyOrvoLine(const IOrvoLine& Source, IOrvoLine& Destination);
