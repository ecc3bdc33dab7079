#pragma once
// Light references to customer accounts (account number and name, the
// customer's ID where known) and the list that holds only them: what a
// customer group keeps of its members, and what stock suppliers carry.
//
//   auto members = std::make_shared<TOrvoCustList>();
//   auto cust = std::make_shared<TOrvoCust>();
//   cust->SetAccountNo("A100"); cust->SetAccountName("Acme");
//   members->Add(cust);
#include "core/domain/un_Interfaces.h"
#include "core/lists/un_OrvoLists.h"
#include <QString>
#include <QUuid>
#include <memory>

class IOrvoCust : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{6F2D7A41-0C8B-4E55-9B1E-3A7C2D94F018}")};
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual QString GetAccountName() const = 0;
    virtual void SetAccountName(const QString& Value) = 0;
    virtual QString GetAccountNo() const = 0;
    virtual void SetAccountNo(const QString& Value) = 0;
};
using IOrvoCustPtr = std::shared_ptr<IOrvoCust>;

class IOrvoCustListIterator : public virtual IIterator {
public:
    static inline const QUuid IID{QStringLiteral("{C5EF5EE9-63F6-43B1-9C6B-9A2B17DD0BCE}")};
    virtual IOrvoCustPtr CurrentCust() = 0;
};
using IOrvoCustListIteratorPtr = std::shared_ptr<IOrvoCustListIterator>;

class TOrvoCustListIterator : public TOrvoVanillaIterator, public virtual IOrvoCustListIterator {
public:
    using TOrvoVanillaIterator::TOrvoVanillaIterator;
    IOrvoCustPtr CurrentCust() override;
};

// Holds customer references only.
class TOrvoCustList : public TOrvoVanillaList {
public:
    // ETypeMismatch "Cannot add a non-Cust to a TOrvoCustList" for anything
    // else; the list stays as it was.
    void Add(const IInterfacePtr& Intf) override;
    IIteratorPtr CreateIterator() override;
};

// Plain fields, no database access; CustID is 0 until a caller sets it.
class TOrvoCust : public TInterfacedObject, public virtual IOrvoCust {
public:
    int GetCustID() const override { return FCustID; }
    void SetCustID(int Value) override { FCustID = Value; }
    QString GetAccountName() const override { return FAccountName; }
    void SetAccountName(const QString& Value) override { FAccountName = Value; }
    QString GetAccountNo() const override { return FAccountNo; }
    void SetAccountNo(const QString& Value) override { FAccountNo = Value; }

private:
    int FCustID = 0;
    QString FAccountName;
    QString FAccountNo;
};
