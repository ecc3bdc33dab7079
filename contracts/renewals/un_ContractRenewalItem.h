#pragma once
// One renewal of a contract as one interface over several storages: plain
// fields, an item of the contract's renewal list, a row of the Renewals tab,
// the controls of the renewal dialog. Values move between them only through
// Assign (CopyContractRenewalItem), never field by field.
//
//   TContractRenewalItem snapshot;            // plain values, dates null
//   snapshot.Assign(*listItem->GetIntf());    // what the dialog opened with
//   ...
//   if (!snapshot.IsEqual(*dialogValues)) ... // the user changed something
//
// Descendants that keep the values elsewhere override the accessors and
// CreateDates; a descendant's constructor calls CreateDates again to bind its
// own date objects (the base constructor makes plain ones).
#include "core/domain/un_Interfaces.h"
#include "core/domain/un_NullDateTime.h"
#include <QString>
#include <QUuid>
#include <memory>

class IContractRenewalItem : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{6078F170-54FC-4127-84A6-478870694519}")};
    // -1 = not stored yet; 0 = the contract's activation row.
    virtual int GetRenewalId() const = 0;
    virtual void SetRenewalId(int Value) = 0;
    virtual float GetCompletedMonths() const = 0;
    virtual QString GetContractTermDescription() const = 0;
    // -1 = none.
    virtual int GetContractTermId() const = 0;
    virtual int GetContractTermMonths() const = 0;
    // The date getters give the implementation's own date objects: changing
    // the object changes the renewal. The setters copy the value in.
    virtual INullDateTimePtr GetExpiryDate() const = 0;
    virtual INullDateTimePtr GetRenewalDate() const = 0;
    virtual INullDateTimePtr GetSalesDate() const = 0;
    virtual INullDateTimePtr GetSignedDate() const = 0;
    virtual QString GetDealSheetDescription() const = 0;
    virtual void SetCompletedMonths(float Value) = 0;
    virtual void SetContractTermDescription(const QString& Value) = 0;
    virtual void SetContractTermMonths(int Value) = 0;
    virtual void SetContractTermId(int Value) = 0;
    virtual void SetExpiryDate(const INullDateTimePtr& Value) = 0;
    virtual void SetRenewalDate(const INullDateTimePtr& Value) = 0;
    virtual void SetSalesDate(const INullDateTimePtr& Value) = 0;
    virtual void SetSignedDate(const INullDateTimePtr& Value) = 0;
    virtual void SetDealSheetDescription(const QString& Value) = 0;
    // -1 = none.
    virtual int GetDealSheetId() const = 0;
    virtual void SetDealSheetId(int Value) = 0;
    virtual bool GetModified() const = 0;
    virtual void SetModified(bool Value) = 0;
    // Copies every value of Source into this one (CopyContractRenewalItem).
    virtual void Assign(const IContractRenewalItem& Source) = 0;
    // Expiry = the renewal date's day moved on by the term's months (the day
    // clamped to a shorter month's end); null without a date or months.
    virtual void CalculateExpiryDate() = 0;
    // IDs, term months and the four dates; not the descriptions, the
    // completed months or the flags.
    virtual bool IsEqual(const IContractRenewalItem& Other) const = 0;
    virtual bool GetMustDelete() const = 0;
    virtual void SetMustDelete(bool Value) = 0;
    virtual bool GetMayDelete() const = 0;
    virtual void SetMayDelete(bool Value) = 0;
};
using IContractRenewalItemPtr = std::shared_ptr<IContractRenewalItem>;

// In this order: RenewalId, CompletedMonths, ContractTermDescription,
// ContractTermMonths, ContractTermId, ExpiryDate, RenewalDate, SalesDate,
// SignedDate, DealSheetDescription, DealSheetId, Modified, MustDelete,
// MayDelete. The term ID comes after its description and months, so an
// adapter that selects the term in a picker sees the final values.
void CopyContractRenewalItem(const IContractRenewalItem& Source, IContractRenewalItem& Destination);

// The values in fields. TBaseContractRenewalItem<> is the plain base;
// TBaseContractRenewalItem<TOwner> binds the values to an owner.
template <class TOwner = void> class TBaseContractRenewalItem;

template <> class TBaseContractRenewalItem<void> : public TInterfacedObject, public virtual IContractRenewalItem {
public:
    TBaseContractRenewalItem();

    int GetRenewalId() const override { return FRenewalId; }
    void SetRenewalId(int Value) override { FRenewalId = Value; }
    float GetCompletedMonths() const override { return FCompletedMonths; }
    QString GetContractTermDescription() const override { return FContractTermDescription; }
    int GetContractTermId() const override { return FContractTermId; }
    int GetContractTermMonths() const override { return FContractTermMonths; }
    INullDateTimePtr GetExpiryDate() const override { return FExpiryDate; }
    INullDateTimePtr GetRenewalDate() const override { return FRenewalDate; }
    INullDateTimePtr GetSalesDate() const override { return FSalesDate; }
    INullDateTimePtr GetSignedDate() const override { return FSignedDate; }
    QString GetDealSheetDescription() const override { return FDealSheetDescription; }
    void SetCompletedMonths(float Value) override { FCompletedMonths = Value; }
    void SetContractTermDescription(const QString& Value) override { FContractTermDescription = Value; }
    void SetContractTermMonths(int Value) override { FContractTermMonths = Value; }
    void SetContractTermId(int Value) override { FContractTermId = Value; }
    void SetExpiryDate(const INullDateTimePtr& Value) override { GetExpiryDate()->Assign(Value); }
    void SetRenewalDate(const INullDateTimePtr& Value) override { GetRenewalDate()->Assign(Value); }
    void SetSalesDate(const INullDateTimePtr& Value) override { GetSalesDate()->Assign(Value); }
    void SetSignedDate(const INullDateTimePtr& Value) override { GetSignedDate()->Assign(Value); }
    void SetDealSheetDescription(const QString& Value) override { FDealSheetDescription = Value; }
    int GetDealSheetId() const override { return FDealSheetId; }
    void SetDealSheetId(int Value) override { FDealSheetId = Value; }
    bool GetModified() const override { return FModified; }
    void SetModified(bool Value) override { FModified = Value; }
    void Assign(const IContractRenewalItem& Source) override;
    void CalculateExpiryDate() override;
    bool IsEqual(const IContractRenewalItem& Other) const override;
    bool GetMustDelete() const override { return FMustDelete; }
    void SetMustDelete(bool Value) override { FMustDelete = Value; }
    bool GetMayDelete() const override { return FMayDelete; }
    void SetMayDelete(bool Value) override { FMayDelete = Value; }

protected:
    // The four date objects; here stand-alone ones, all null.
    virtual void CreateDates();

    int FRenewalId = -1;
    float FCompletedMonths = 0;
    QString FContractTermDescription;
    int FContractTermId = -1;
    int FContractTermMonths = 0;
    QString FDealSheetDescription;
    int FDealSheetId = 0;
    INullDateTimePtr FExpiryDate;
    INullDateTimePtr FRenewalDate;
    INullDateTimePtr FSalesDate;
    INullDateTimePtr FSignedDate;
    bool FModified = false;
    bool FMustDelete = false;
    bool FMayDelete = false;

private:
    void CreatePlainDates();
};

// The plain value object, e.g. the renewal dialog's snapshot.
class TContractRenewalItem : public TBaseContractRenewalItem<> {
public:
    TContractRenewalItem() { CreateDates(); }
};

// Values bound to an owner: a list item, the dialog, a row of the tab.
template <class TOwner> class TBaseContractRenewalItem : public TBaseContractRenewalItem<> {
public:
    explicit TBaseContractRenewalItem(TOwner* AOwner) : FOwner(AOwner)
    {
        SetRenewalId(-1);
        CreateDates();
    }
    TOwner* GetOwner() const { return FOwner; }

protected:
    TOwner* FOwner;
};
