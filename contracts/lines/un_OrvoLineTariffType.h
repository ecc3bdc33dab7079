#pragma once
// One stored tariff period of a line as a domain object (the light lists of
// periods are contracts/periods/un_OrvoLineTariffTypeList.h). Its disconnection
// keeps the time of day: the chain of a line's periods is checked to the second.
//
//   auto period = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLineTariffType>();
//   period->Load(periodID);
//   period->GetDisconDate()->GetAsString();   // "2024/03/05 23:59:59"
#include "core/domain/un_OrvoID.h"

class IOrvoLineTariffType : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{57DCFEA7-EAF1-4607-A7E0-AAF5282B6C5B}")};
    virtual rtl::TDateTime GetActiveDate() const = 0;
    virtual void SetActiveDate(rtl::TDateTime Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual INullDateTimePtr GetDisconDate() const = 0;
    virtual void SetDisconDate(const INullDateTimePtr& Value) = 0;
    virtual int GetLineID() const = 0;
    virtual void SetLineID(int Value) = 0;
    virtual int GetTariffTypeID() const = 0;
    virtual void SetTariffTypeID(int Value) = 0;
};
using IOrvoLineTariffTypePtr = std::shared_ptr<IOrvoLineTariffType>;

// ActiveDate, DisconDate, LineID, TariffTypeID.
void CopyOrvoLineTariffType(const IOrvoLineTariffType& Source, IOrvoLineTariffType& Destination);

class TOrvoLineTariffType : public TOrvoID, public virtual IOrvoLineTariffType {
public:
    TOrvoLineTariffType();

    void Copy_(const IOrvoPersistentObject& Source) override;

    ORVO_FIELD_DATETIME(ActiveDate, "ActiveDate")
    ORVO_FIELD_GET_STR(Description, "Description")
    // Null clears the column; a date keeps its time of day.
    ORVO_FIELD_NULLDATE(DisconDate, "DisconDate")
    ORVO_FIELD_GET_INT(LineID, "LineID")
    // -1: ECannotBeEmpty "Line cannot be empty.".
    void SetLineID(int Value) override;
    ORVO_FIELD_GET_INT(TariffTypeID, "TariffTypeID")
    // -1: ECannotBeEmpty "Tariff Type cannot be empty.".
    void SetTariffTypeID(int Value) override;
};
