/*
 * Describes two thresholds as paired getters and setters, numbered 1 and 2, with no storage of its
 * own. The copy function reads one implementation through its const getters and writes another
 * through its setters, so neither side has to know the other's class. The two sets are
 * independent: nothing here orders the amounts or links one threshold to the other.
 */
#pragma once
// The two spend thresholds of a line allocation, as one interface over the
// allocation's fields and the threshold frame's controls. Thresholds travel
// between objects only through CopyLineAllocationThreshold.
#include "core/domain/un_Interfaces.h"
#include "core/domain/un_NullDateTime.h"
#include "platform/rtl/Currency.h"
#include <QString>
#include <QUuid>

// Virtual inheritance gives a class that combines several such interfaces a single IInterface
// base.
class ILineAllocationThreshold : public virtual IInterface {
public:
    // Being static inline, the ID is defined once for the whole program although the header is
    // included in many places.
    static inline const QUuid IID{QStringLiteral("{1C7D72D7-9A95-407D-83B2-5D1C5B667A4A}")};
    virtual rtl::Currency GetThresholdAmount1() const = 0;
    virtual rtl::Currency GetThresholdAmount2() const = 0;
    virtual int GetThresholdContactID1() const = 0;
    virtual int GetThresholdContactID2() const = 0;
    virtual int GetThresholdID1() const = 0;
    virtual int GetThresholdID2() const = 0;
    virtual void SetThresholdAmount1(rtl::Currency Value) = 0;
    virtual void SetThresholdAmount2(rtl::Currency Value) = 0;
    virtual void SetThresholdContactID1(int Value) = 0;
    virtual void SetThresholdContactID2(int Value) = 0;
    virtual void SetThresholdID1(int Value) = 0;
    virtual void SetThresholdID2(int Value) = 0;
    virtual QString GetThresholdContact1() const = 0;
    virtual QString GetThresholdContact2() const = 0;
    virtual bool GetThresholdDelete1() const = 0;
    virtual bool GetThresholdDelete2() const = 0;
    virtual void SetThresholdContact1(const QString& Value) = 0;
    virtual void SetThresholdContact2(const QString& Value) = 0;
    virtual void SetThresholdDelete1(bool Value) = 0;
    virtual void SetThresholdDelete2(bool Value) = 0;
    // The date travels as a pointer to a holder, which can itself be null-valued. An
    // implementation that stored the pointer would share the date with the source of a copy.
    virtual void SetThresholdLastUpdated1(const INullDateTimePtr& Value) = 0;
    virtual INullDateTimePtr GetThresholdLastUpdated1() const = 0;
    virtual void SetThresholdLastUpdated2(const INullDateTimePtr& Value) = 0;
    virtual INullDateTimePtr GetThresholdLastUpdated2() const = 0;
    virtual bool GetSoftLock1() const = 0;
    virtual bool GetSoftLock2() const = 0;
    virtual void SetSoftLock1(bool Value) = 0;
    virtual void SetSoftLock2(bool Value) = 0;
};
using ILineAllocationThresholdPtr = std::shared_ptr<ILineAllocationThreshold>;

// Every threshold value of Source into Destination.
void CopyLineAllocationThreshold(const ILineAllocationThreshold& Source, ILineAllocationThreshold& Destination);
