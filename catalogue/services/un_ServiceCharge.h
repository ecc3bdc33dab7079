#pragma once
// One default charge of an outbound service: a charge (a stock item) of a
// charge type, whether it is offered for the service, ticked by default on
// new customers or contracts, and a management fee. The charges frame of the
// service form and the service record hold lists of them.
#include "core/domain/un_Identity.h"

class IServiceCharge : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{6A1E2F43-2C0B-4E6B-8D1F-3B7A9C4E5D23}")};
    virtual int getServiceId() const = 0;
    virtual void setServiceId(int Value) = 0;
    virtual int getChargeTypeId() const = 0;
    virtual void setChargeTypeId(int Value) = 0;
    virtual int getChargeId() const = 0;
    virtual void setChargeId(int Value) = 0;
    virtual QString getService() const = 0;
    virtual void setService(const QString& Value) = 0;
    virtual QString getChargeType() const = 0;
    virtual void setChargeType(const QString& Value) = 0;
    virtual QString getCharge() const = 0;
    virtual void setCharge(const QString& Value) = 0;
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool Value) = 0;
    virtual bool isDefaultChecked() const = 0;
    virtual void setDefaultChecked(bool Value) = 0;
    virtual bool getIsManagementFee() const = 0;
    virtual void setIsManagementFee(bool Value) = 0;
};
using IServiceChargePtr = std::shared_ptr<IServiceCharge>;

class TServiceCharge : public TInterfacedObject, public virtual IServiceCharge, public virtual IInterfaceCopier {
public:
    int getServiceId() const override { return FServiceId; }
    void setServiceId(int Value) override { FServiceId = Value; }
    int getChargeTypeId() const override { return FChargeTypeId; }
    void setChargeTypeId(int Value) override { FChargeTypeId = Value; }
    int getChargeId() const override { return FChargeId; }
    void setChargeId(int Value) override { FChargeId = Value; }
    QString getService() const override { return FService; }
    void setService(const QString& Value) override { FService = Value; }
    QString getChargeType() const override { return FChargeType; }
    void setChargeType(const QString& Value) override { FChargeType = Value; }
    QString getCharge() const override { return FCharge; }
    void setCharge(const QString& Value) override { FCharge = Value; }
    bool isSelected() const override { return FSelected; }
    void setSelected(bool Value) override { FSelected = Value; }
    bool isDefaultChecked() const override { return FDefaultChecked; }
    void setDefaultChecked(bool Value) override { FDefaultChecked = Value; }
    bool getIsManagementFee() const override { return FIsManagementFee; }
    void setIsManagementFee(bool Value) override { FIsManagementFee = Value; }
    // Charge, ChargeId, ChargeType, ChargeTypeId, DefaultChecked,
    // IsManagementFee, Selected, Service, ServiceId.
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

private:
    int FServiceId = 0, FChargeTypeId = 0, FChargeId = 0;
    QString FService, FChargeType, FCharge;
    bool FSelected = false, FDefaultChecked = false, FIsManagementFee = false;
};
