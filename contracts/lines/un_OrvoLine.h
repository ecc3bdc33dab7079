#pragma once
// The line record over its database row, with its tariff periods, renewal
// dates and hunt-group cancellation record. A new line was received and
// activated today (server date), is not disconnected and has ID -1; a stored
// line keeps its number. Validate holds the line rules; Save writes the row
// and everything on it in one transaction.
//
//   auto line = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLine>();
//   line->SetServiceID(inServiceID);
//   line->SetLineNo("0215550001");
//   line->GetLineTariffTypes().AddPeriod()->...;
//   line->Save();
#include "un_IOrvoLine.h"

class TdmLines;

class TOrvoLine : public TOrvoID, public virtual IOrvoLine {
public:
    TOrvoLine();
    ~TOrvoLine() override;

    void Load(int ID) override;
    // A saved line's number is the one it keeps from then on.
    void Save() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;
    // The number the line had when it was loaded.
    QString GetInitialLineNo() const { return FInitialLineNo; }

    ORVO_FIELD_NULLDATE(ActiveDate, "ActiveDate")
    ORVO_FIELD_STR(TriggerNo, "TriggerNo")
    ORVO_FIELD_BOOL(Ported, "Ported")
    ORVO_FIELD_NULLDATE(DisconDate, "DisconDate")
    ORVO_FIELD_NULLDATE(ExpiryDate, "ExpiryDate")
    ORVO_FIELD_GET_STR(LineNo, "LineNo")
    // A stored line's number cannot change: EForbiddenAction
    // "It is not permitted to modify a Line's number".
    void SetLineNo(const QString& Value) override;
    // The text as it stands; blank text writes null.
    ORVO_FIELD_GET_STR(Note, "Note")
    void SetNote(const QString& Value) override;
    ORVO_FIELD_STR(PhoneSerialNo, "PhoneSerialNo")
    ORVO_FIELD_DATETIME(ReceivedDate, "ReceivedDate")
    ORVO_FIELD_INT(ServiceID, "ServiceID")
    ORVO_FIELD_STR(SimCardNo, "SimCardNo")
    ORVO_FIELD_GET_NULLDATE(lastModifiedDate, "lastModifiedDate")
    // The server stamps it.
    void SetlastModifiedDate(const INullDateTimePtr&) override {}
    // Null reads 0; the setter keeps the value aside and never writes the row.
    int GetlastModifiedByContactID() const override;
    void SetlastModifiedByContactID(int Value) override { FlastModifiedByContactID = Value; }
    TOrvoLineRenewalList& GetLineRenewals() const override;
    void SetLineRenewals(const TOrvoLineRenewalList& Value) override;
    TOrvoLineTariffTypeList& GetLineTariffTypes() const override;
    void SetLineTariffTypes(const TOrvoLineTariffTypeList& Value) override;
    ORVO_FIELD_INT(StatusID, "LineFutureStatusID")
    ORVO_FIELD_STR(Status, "LineFutureStatus")
    ORVO_FIELD_CURR(NetworkCreditLimit, "NetworkCreditLimit")
    ORVO_FIELD_STR(Grouping, "grouping")
    ORVO_FIELD_STR(CrdbPortId, "CrdbPortId")
    ORVO_FIELD_BOOL(SoftLocked, "softLocked")
    ORVO_FIELD_NULLBOOL(Mnp, "mnp")
    ORVO_FIELD_STR_ASIS(HuntGroupName, "HuntGroupName")
    ORVO_FIELD_STR(CallForwardedTo, "CallForwardedTo")
    // Null reads -1; 0 or less writes null.
    qint16 GetForwardedAfterSeconds() const override;
    void SetForwardedAfterSeconds(qint16 Value) override;
    IOrvoHuntGroupCancelPtr GetOrvoHuntGroupCancel() const override { return FHuntGroupCancel; }
    // Keeps a copy; nil stays nil.
    void SetOrvoHuntGroupCancel(const IOrvoHuntGroupCancelPtr& Value) override;
    ORVO_FIELD_BOOL(HuntGroupCancelApply, "HuntGroupCancelApply")
    ORVO_FIELD_STR(NormalisedTriggerNo, "NormalisedTriggerNo")

private:
    TdmLines& Dm() const;
    void ValidateLineNo() const;
    void ValidateDates() const;
    void ValidateTariffTypes() const;

    QString FInitialLineNo;
    int FlastModifiedByContactID = 0;
    mutable std::unique_ptr<TOrvoLineRenewalList> FLineRenewals;
    mutable std::unique_ptr<TOrvoLineTariffTypeList> FLineTariffTypes;
    IOrvoHuntGroupCancelPtr FHuntGroupCancel;
};
