#pragma once
// One additional account number as a stored row of dbo.Import_Cust: the
// domain object, its data module (get, and the list of a customer's rows
// through the usual search) and its data-access object.
//
//   auto account = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAdditionalAccount>();
//   account->Load(ID);
//   account->SetUserName(QStringLiteral("ops"));
//   account->Save();
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"

class IOrvoAdditionalAccount : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{A7B238D8-F3FB-48D2-8280-FCE240B3D980}")};
    virtual QString GetAcctNo() const = 0;
    virtual void SetAcctNo(const QString& Value) = 0;
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual int GetServiceID() const = 0;
    virtual void SetServiceID(int Value) = 0;
    virtual QString GetPassword() const = 0;
    virtual void SetPassword(const QString& Value) = 0;
    virtual QString GetUserName() const = 0;
    virtual void SetUserName(const QString& Value) = 0;
};
using IOrvoAdditionalAccountPtr = std::shared_ptr<IOrvoAdditionalAccount>;

// Account number, customer, service, password and user name.
void CopyOrvoAdditionalAccount(const IOrvoAdditionalAccount& Source, IOrvoAdditionalAccount& Destination);

class TOrvoAdditionalAccount : public TOrvoID, public virtual IOrvoAdditionalAccount {
public:
    TOrvoAdditionalAccount();
    ORVO_FIELD_STR(AcctNo, "AcctNo")
    ORVO_FIELD_INT(CustID, "CustID")
    ORVO_FIELD_INT(ServiceID, "ServiceID")
    // The service's log-in password is replayed to the service: kept as typed,
    // sealed in the row.
    QString GetPassword() const override;
    void SetPassword(const QString& Value) override;
    ORVO_FIELD_STR_ASIS(UserName, "UserName")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmAdditionalAccounts : public TdmData {
public:
    TdmAdditionalAccounts();

    db::Query* qryGet = nullptr;
    db::Query* qryView = nullptr;
    // The customer the list shows; -1: every customer's.
    int CustID = -1;

    QString ClassName() const override { return QStringLiteral("TdmAdditionalAccounts"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    void SetSearchParams() override;
};

class TOrvoAdditionalAccounts : public TDataInterface {
public:
    TOrvoAdditionalAccounts() : TDataInterface(std::make_unique<TdmAdditionalAccounts>()) {}
    int GetCustID() const { return Module<TdmAdditionalAccounts>().CustID; }
    void SetCustID(int Value) { Module<TdmAdditionalAccounts>().CustID = Value; }
};
