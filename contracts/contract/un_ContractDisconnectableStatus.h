#pragma once
// Whether a contract may be disconnected as far as the billing run of its
// account goes: the run's state, the earliest disconnection date it allows
// and the run's texts. One interface over plain fields and the contract
// form's billing status frame; values move only through
// CopyContractDisconnectableStatus.
#include "core/domain/un_Interfaces.h"
#include "core/domain/un_NullDateTime.h"
#include <QString>
#include <QUuid>

// Ordinals 0 to 3 are the server's billing status IDs.
enum class TBillingStatus { bsUnknown, bsBefore, bsInProgress, bsAfter };

class IContractDisconnectableStatus : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{29483434-DBA9-4A9B-B31F-6D1EC3266923}")};
    virtual void AssignFrom(const IContractDisconnectableStatus& Source) = 0;
    virtual void SetbillingDoneDT(const INullDateTimePtr& Value) = 0;
    virtual void SetbillingStartedDT(const INullDateTimePtr& Value) = 0;
    virtual void SetMinDisconDate(const INullDateTimePtr& Value) = 0;
    virtual INullDateTimePtr GetbillingDoneDT() const = 0;
    virtual INullDateTimePtr GetbillingStartedDT() const = 0;
    virtual INullDateTimePtr GetMinDisconDate() const = 0;
    virtual QString GetAccountCode() const = 0;
    virtual QString GetAccShortDesc() const = 0;
    virtual bool Getapplicable() const = 0;
    virtual QString GetbillingStatus() const = 0;
    virtual TBillingStatus GetbillingStatusId() const = 0;
    virtual void SetAccountCode(const QString& Value) = 0;
    virtual void SetAccShortDesc(const QString& Value) = 0;
    virtual void Setapplicable(bool Value) = 0;
    virtual void SetbillingStatusId(TBillingStatus Value) = 0;
    virtual void SetbillingStatus(const QString& Value) = 0;
};
using IContractDisconnectableStatusPtr = std::shared_ptr<IContractDisconnectableStatus>;

void CopyContractDisconnectableStatus(const IContractDisconnectableStatus& Source,
                                      IContractDisconnectableStatus& Destination);

// The values in fields; the dates are created null on first read.
class TContractDisconnectableStatus : public TInterfacedObject, public virtual IContractDisconnectableStatus {
public:
    // Fills Status (any implementation) from the server; a null AsOnDT asks about now.
    static void Load(IContractDisconnectableStatus& Status, int CompanyID, int CustID, int ContractID, const INullDateTimePtr& AsOnDT);
    void AssignFrom(const IContractDisconnectableStatus& Source) override { CopyContractDisconnectableStatus(Source, *this); }
    void SetbillingDoneDT(const INullDateTimePtr& Value) override { GetbillingDoneDT()->Assign(Value); }
    void SetbillingStartedDT(const INullDateTimePtr& Value) override { GetbillingStartedDT()->Assign(Value); }
    void SetMinDisconDate(const INullDateTimePtr& Value) override { GetMinDisconDate()->Assign(Value); }
    INullDateTimePtr GetbillingDoneDT() const override { return Holder(FbillingDoneDT); }
    INullDateTimePtr GetbillingStartedDT() const override { return Holder(FbillingStartedDT); }
    INullDateTimePtr GetMinDisconDate() const override { return Holder(FMinDisconDate); }
    QString GetAccountCode() const override { return FAccountCode; }
    QString GetAccShortDesc() const override { return FAccShortDesc; }
    bool Getapplicable() const override { return Fapplicable; }
    QString GetbillingStatus() const override { return FbillingStatus; }
    TBillingStatus GetbillingStatusId() const override { return FbillingStatusId; }
    void SetAccountCode(const QString& Value) override { FAccountCode = Value; }
    void SetAccShortDesc(const QString& Value) override { FAccShortDesc = Value; }
    void Setapplicable(bool Value) override { Fapplicable = Value; }
    void SetbillingStatusId(TBillingStatus Value) override { FbillingStatusId = Value; }
    void SetbillingStatus(const QString& Value) override { FbillingStatus = Value; }

private:
    static INullDateTimePtr Holder(INullDateTimePtr& Date);

    mutable INullDateTimePtr FbillingDoneDT;
    mutable INullDateTimePtr FbillingStartedDT;
    mutable INullDateTimePtr FMinDisconDate;
    QString FAccountCode;
    QString FAccShortDesc;
    bool Fapplicable = false;
    QString FbillingStatus;
    TBillingStatus FbillingStatusId = TBillingStatus::bsUnknown;
};
