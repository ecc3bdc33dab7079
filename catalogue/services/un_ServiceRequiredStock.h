#pragma once
// The stock types an inbound service's lines may carry, each with the minimum
// an installation requires and the maximum it allows. The inventory
// subsystem owns these values; the service record reaches them only through
// the two interfaces, so the inventory library can take them over unchanged.
#include "core/domain/un_Interfaces.h"
#include <QString>
#include <QUuid>
#include <memory>
#include <vector>

class IOrvoServiceRequiredStock : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{6A1E2F43-2C0B-4E6B-8D1F-3B7A9C4E5D21}")};
    virtual int GetStockID() const = 0;
    virtual void SetStockID(int Value) = 0;
    virtual QString GetStockDescr() const = 0;
    virtual void SetStockDescr(const QString& Value) = 0;
    virtual int GetMinRequired() const = 0;
    virtual void SetMinRequired(int Value) = 0;
    virtual int GetMaxAllowed() const = 0;
    virtual void SetMaxAllowed(int Value) = 0;
    // Stock ID, description, minimum and maximum.
    virtual void Assign(const IOrvoServiceRequiredStock& Source) = 0;
};
using IOrvoServiceRequiredStockPtr = std::shared_ptr<IOrvoServiceRequiredStock>;

class IOrvoServiceRequiredStockList : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{6A1E2F43-2C0B-4E6B-8D1F-3B7A9C4E5D22}")};
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual void Delete(int Index) = 0;
    virtual IOrvoServiceRequiredStockPtr GetItem(int Index) const = 0;
    // A new empty entry, already appended.
    virtual IOrvoServiceRequiredStockPtr Add() = 0;
    // Clears the list, then a copy of every entry of Source in order.
    virtual void Assign(const IOrvoServiceRequiredStockList& Source) = 0;
};
using IOrvoServiceRequiredStockListPtr = std::shared_ptr<IOrvoServiceRequiredStockList>;

class TOrvoServiceRequiredStock : public TInterfacedObject, public virtual IOrvoServiceRequiredStock {
public:
    int GetStockID() const override { return FStockID; }
    void SetStockID(int Value) override { FStockID = Value; }
    QString GetStockDescr() const override { return FStockDescr; }
    void SetStockDescr(const QString& Value) override { FStockDescr = Value; }
    int GetMinRequired() const override { return FMinRequired; }
    void SetMinRequired(int Value) override { FMinRequired = Value; }
    int GetMaxAllowed() const override { return FMaxAllowed; }
    void SetMaxAllowed(int Value) override { FMaxAllowed = Value; }
    void Assign(const IOrvoServiceRequiredStock& Source) override;

private:
    int FStockID = 0;
    QString FStockDescr;
    int FMinRequired = 0;
    int FMaxAllowed = 0;
};

// An index outside the list raises EOrvoListError.
class TOrvoServiceRequiredStockList : public TInterfacedObject, public virtual IOrvoServiceRequiredStockList {
public:
    void Clear() override { FItems.clear(); }
    int Count() const override { return int(FItems.size()); }
    void Delete(int Index) override;
    IOrvoServiceRequiredStockPtr GetItem(int Index) const override;
    IOrvoServiceRequiredStockPtr Add() override;
    void Assign(const IOrvoServiceRequiredStockList& Source) override;

private:
    void CheckIndex(int Index) const;
    std::vector<IOrvoServiceRequiredStockPtr> FItems;
};
