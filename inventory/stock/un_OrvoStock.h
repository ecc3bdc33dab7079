/*
 * Declares the stock type as an interface, IOrvoStock, and its implementation, TOrvoStock. Prices,
 * flags and codes are read and written as named fields through the base class, while the
 * programming notes, suppliers and office levels live in members of the object. CopyOrvoStock
 * works on the interface alone, and TOrvoStock uses it for its own copying. The list getters give
 * access to the object's own lists, whereas the setters copy into them.
 */
#pragma once
// The stock type: an entry of the stock catalogue (a kind of device, SIM card
// or accessory) with its prices, group, outbound service, handling flags,
// IMEI count, serial-number mask, programming notes, hardware suppliers and
// hold and reorder levels per office. Saved with its suppliers and levels as
// one unit.
//
//   auto stock = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStock>();   // VAT ticked
//   stock->SetDescription("Handset X"); stock->SetGroupID(2); stock->Save();
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"
#include "inventory/stock/un_StockOfficeLevels.h"
#include "parties/custgroups/un_OrvoCust.h"
#include "platform/rtl/Currency.h"

// A hardware supplier of a stock type: an account identified by its number.
using TOrvoSupplier = TOrvoCust;

// A new property needs its accessor pair here, an implementation in TOrvoStock and a line in
// CopyOrvoStock; without that line copies silently lose the value.
class IOrvoStock : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{8405288B-1FD7-4EE9-997A-A39E400F662C}")};
    virtual bool GetAllocatable() const = 0;
    virtual void SetAllocatable(bool Value) = 0;
    virtual bool getAutoSerialNo() const = 0;
    virtual void setAutoSerialNo(bool Value) = 0;
    virtual rtl::Currency GetCommission() const = 0;
    virtual void SetCommission(rtl::Currency Value) = 0;
    virtual bool GetCommissionable() const = 0;
    virtual void SetCommissionable(bool Value) = 0;
    // Typed as Currency like the money amounts, so points need not be whole numbers.
    virtual rtl::Currency GetSalesPoints() const = 0;
    virtual void SetSalesPoints(rtl::Currency Value) = 0;
    virtual rtl::Currency GetCostPrice() const = 0;
    virtual void SetCostPrice(rtl::Currency Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    // Reads -1 while no group is chosen, which Validate refuses.
    virtual int GetGroupID() const = 0;
    virtual void SetGroupID(int Value) = 0;
    virtual int GetLeadTime() const = 0;
    virtual void SetLeadTime(int Value) = 0;
    virtual bool GetObsolete() const = 0;
    virtual void SetObsolete(bool Value) = 0;
    virtual int GetOutServiceID() const = 0;
    virtual void SetOutServiceID(int Value) = 0;
    virtual rtl::Currency GetPrice() const = 0;
    virtual void SetPrice(rtl::Currency Value) = 0;
    virtual QString GetSerialNoPattern() const = 0;
    virtual void SetSerialNoPattern(const QString& Value) = 0;
    virtual QString GetSerialNoPatternDescription() const = 0;
    virtual void SetSerialNoPatternDescription(const QString& Value) = 0;
    // IOrvoCust entries; setting empties the list and adds every entry.
    virtual IListPtr GetSuppliers() const = 0;
    virtual void SetSuppliers(const IListPtr& Value) = 0;
    // The levels per office; setting makes the list a copy of Value, selection flags included.
    virtual TStockOfficeLevelList& GetStockOfficeLevels() const = 0;
    virtual void SetStockOfficeLevels(const TStockOfficeLevelList& Value) = 0;
    virtual bool GetVAT() const = 0;
    virtual void SetVAT(bool Value) = 0;
    virtual QString GetProgrammingInformation() const = 0;
    virtual void SetProgrammingInformation(const QString& Value) = 0;
    virtual bool GetMandatoryIMEI() const = 0;
    virtual void SetMandatoryIMEI(bool Value) = 0;
    // Stored under the field name IMEIcount, which differs from the property name.
    virtual int GetNoOfIMEI() const = 0;
    virtual void SetNoOfIMEI(int Value) = 0;
    virtual bool GetTrackable() const = 0;
    virtual void SetTrackable(bool Value) = 0;
    virtual rtl::Currency GetVoicePathSVC() const = 0;
    virtual void SetVoicePathSVC(rtl::Currency Value) = 0;
    virtual rtl::Currency GetVoicePathRVC() const = 0;
    virtual void SetVoicePathRVC(rtl::Currency Value) = 0;
    virtual bool GetProrata() const = 0;
    virtual void SetProrata(bool Value) = 0;
    // Stored under the field name OnceOffCharge, without the Is of the property.
    virtual bool GetIsOnceOffCharge() const = 0;
    virtual void SetIsOnceOffCharge(bool Value) = 0;
    virtual QString GetStockCode() const = 0;
    virtual void SetStockCode(const QString& Value) = 0;
};
using IOrvoStockPtr = std::shared_ptr<IOrvoStock>;

// Copies each stock property through the getters and setters, the supplier and office-level
// contents included. The ID is not among them, so Dest keeps its own identity.
void CopyOrvoStock(const IOrvoStock& Source, IOrvoStock& Dest);

// Only the constructor, in the source file, names the data module, so this header does without
// including dm_Stocks.h.
class TdmStocks;

class TOrvoStock : public TOrvoID, public virtual IOrvoStock {
public:
    TOrvoStock();
    QString ClassName() const override { return QStringLiteral("TOrvoStock"); }

    // In these macros the first argument forms the accessor names and the second is the field
    // name. The two must be kept apart when renaming: IsOnceOffCharge maps to OnceOffCharge.
    ORVO_FIELD_BOOL(Allocatable, "Allocatable")
    bool getAutoSerialNo() const override { return GetFieldBool(QStringLiteral("autoSerialNo")); }
    // This pair keeps the interface's lower-case get and set, so a rename has to reach the
    // interface and CopyOrvoStock as well.
    void setAutoSerialNo(bool Value) override { SetFieldBool(QStringLiteral("autoSerialNo"), Value); }
    ORVO_FIELD_CURR(Commission, "Commission")
    ORVO_FIELD_BOOL(Commissionable, "Commissionable")
    ORVO_FIELD_CURR(SalesPoints, "SalesPoints")
    ORVO_FIELD_CURR(CostPrice, "CostPrice")
    ORVO_FIELD_STR_ASIS(Description, "Description")
    ORVO_FIELD_INT(GroupID, "GroupID")
    ORVO_FIELD_INT(LeadTime, "LeadTime")
    ORVO_FIELD_BOOL(Obsolete, "Obsolete")
    ORVO_FIELD_INT(OutServiceID, "OutServiceID")
    ORVO_FIELD_CURR(Price, "Price")
    ORVO_FIELD_STR(SerialNoPattern, "SerialNoPattern")
    ORVO_FIELD_STR(SerialNoPatternDescription, "SerialNoPatternDescription")
    ORVO_FIELD_BOOL(VAT, "VAT")
    ORVO_FIELD_BOOL(MandatoryIMEI, "MandatoryIMEI")
    ORVO_FIELD_BOOL(Trackable, "Trackable")
    ORVO_FIELD_CURR(VoicePathSVC, "VoicePathSVC")
    ORVO_FIELD_CURR(VoicePathRVC, "VoicePathRVC")
    ORVO_FIELD_BOOL(Prorata, "Prorata")
    ORVO_FIELD_BOOL(IsOnceOffCharge, "OnceOffCharge")
    // The IMEI count; null reads 0.
    int GetNoOfIMEI() const override;
    // Skips the write when a saved row already reads the same count; a new row is written
    // regardless.
    void SetNoOfIMEI(int Value) override;
    QString GetStockCode() const override { return GetFieldStr(QStringLiteral("StockCode")); }
    // Trimmed; blank clears the field.
    void SetStockCode(const QString& Value) override { SetFieldStr(QStringLiteral("StockCode"), Value.trimmed()); }

    // Held in a member, not in a row field, so setting the notes leaves the row's fields
    // untouched.
    QString GetProgrammingInformation() const override { return FProgrammingInformation; }
    void SetProgrammingInformation(const QString& Value) override { FProgrammingInformation = Value; }
    // Returns the object's own list, never null and created on first use. Entries added through
    // the returned pointer change this stock type without a call to SetSuppliers.
    IListPtr GetSuppliers() const override;
    void SetSuppliers(const IListPtr& Value) override;
    // Gives a writable reference even from a const object, so a caller who only means to read must
    // take care not to change the levels. The reference is valid only as long as the stock object
    // lives.
    TStockOfficeLevelList& GetStockOfficeLevels() const override { return FStockOfficeLevels; }
    // Does nothing when handed the object's own list, as happens when the result of
    // GetStockOfficeLevels is passed straight back.
    void SetStockOfficeLevels(const TStockOfficeLevelList& Value) override;

    // Runs the base copy first, then the stock properties if the source implements IOrvoStock.
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;

private:
    QString FProgrammingInformation;
    // Mutable because the const getter creates the list; empty until then, so code inside the
    // class should go through GetSuppliers.
    mutable IListPtr FSuppliers;
    // Mutable because the const getter returns it as a non-const reference.
    mutable TStockOfficeLevelList FStockOfficeLevels;
};
