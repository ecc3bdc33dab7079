#pragma once
// The first and last name of whoever created, entered or changed a record.
#include "un_Interfaces.h"
#include <QString>
#include <memory>

class IOrvoName : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{BAE05C4F-AFB0-4EB7-A5E6-AB0936886B78}")};
    virtual void Assign(const IOrvoName& Source) = 0;
    virtual QString GetFirstName() const = 0;
    virtual void SetFirstName(const QString& Value) = 0;
    virtual QString GetLastName() const = 0;
    virtual void SetLastName(const QString& Value) = 0;
    // "Last, First" when both are given, else whichever is not empty.
    virtual QString GetFullName() const = 0;
};
using IOrvoNamePtr = std::shared_ptr<IOrvoName>;

class TOrvoName : public TInterfacedObject, public virtual IOrvoName {
public:
    void Assign(const IOrvoName& Source) override;
    QString GetFirstName() const override { return FFirstName; }
    void SetFirstName(const QString& Value) override { FFirstName = Value; }
    QString GetLastName() const override { return FLastName; }
    void SetLastName(const QString& Value) override { FLastName = Value; }
    QString GetFullName() const override;

private:
    QString FFirstName;
    QString FLastName;
};
