#pragma once
// Identity values (ID, description, checked flag) and the copier protocol that
// every value type follows: a value hands out an IInterfaceCopier that copies
// one instance of its interface onto another.
#include "un_Interfaces.h"
#include <QString>

class IInterfaceCopier : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{D231469B-145B-4FCB-AE42-FEEE9DD1F782}")};
    virtual void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) = 0;
};
using IInterfaceCopierPtr = std::shared_ptr<IInterfaceCopier>;

class IIdentity : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{065E5341-3593-4128-84AA-B4BEDE795EA0}")};
    virtual int getId() const = 0;
    virtual void setId(int Value) = 0;
};
using IIdentityPtr = std::shared_ptr<IIdentity>;

class IIdentityDescription : public virtual IIdentity {
public:
    static inline const QUuid IID{QStringLiteral("{1F8F12AB-25AC-4530-9AEB-3A88390A94A8}")};
    virtual QString getDescription() const = 0;
    virtual void setDescription(const QString& Value) = 0;
    virtual void setIdDescription(int ID, const QString& Description) = 0;
};
using IIdentityDescriptionPtr = std::shared_ptr<IIdentityDescription>;

class IIdentityDescriptionCheckable : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{B9881405-F74E-421D-9192-C50BA6F416C7}")};
    virtual bool getChecked() const = 0;
    virtual void setChecked(bool Value) = 0;
};
using IIdentityDescriptionCheckablePtr = std::shared_ptr<IIdentityDescriptionCheckable>;

// Copiers hold no state: one copier copies any pair of instances.
class TInterfaceCopier : public TInterfacedObject, public virtual IInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override = 0;
};

class TIdentityInterfaceCopier : public TInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TIdentityDescriptionInterfaceCopier : public TIdentityInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TIdentityDescriptionCheckableInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// Raises ENullPointerException "<Who>.copy : source interface" (or destination)
// when either side is missing. Shared by every copier of the system.
void CheckCopierArguments(const QString& Who, const IInterfacePtr& Source, const IInterfacePtr& Destination);

// Values implement IInterfaceCopier by delegating to their copier object,
// which is created on first request and kept for the value's lifetime.
class TIdentity : public TInterfacedObject, public virtual IIdentity, public virtual IInterfaceCopier {
public:
    TIdentity() = default;
    explicit TIdentity(int ID);

    int getId() const override { return FId; }
    void setId(int Value) override { FId = Value; }

    virtual IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

protected:
    IInterfaceCopierPtr FInterfaceCopier;

private:
    int FId = 0;
};

class TIdentityDescription : public TIdentity, public virtual IIdentityDescription {
public:
    TIdentityDescription() = default;
    explicit TIdentityDescription(int ID) : TIdentity(ID) {}
    TIdentityDescription(int ID, const QString& Description);

    QString getDescription() const override { return FDescription; }
    void setDescription(const QString& Value) override { FDescription = Value; }
    void setIdDescription(int ID, const QString& Description) override;
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FDescription;
};

class TIdentityDescriptionCheckable : public TIdentityDescription, public virtual IIdentityDescriptionCheckable {
public:
    using TIdentityDescription::TIdentityDescription;

    bool getChecked() const override { return FChecked; }
    void setChecked(bool Value) override { FChecked = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    bool FChecked = false;
};

// Sort comparisons for lists of identity values.
int CompareIdentitiesByID(const IInterfacePtr& Item1, const IInterfacePtr& Item2);
// Case-insensitive under the user's locale.
int CompareIdentityDescriptionsByDescription(const IInterfacePtr& Item1, const IInterfacePtr& Item2);
