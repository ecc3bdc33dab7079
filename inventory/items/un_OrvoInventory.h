#pragma once
// The inventory item: its row through spGetInventory, the checks before a
// save, and the save that writes the row and, for a new item, its opening
// transaction from the supplier to the initial branch in one unit of work.
//
//   auto item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
//   item->SetSerialNo("SN1"); item->SetStockID(3); ...
//   item->SetSupplierCustID(supplier); item->SetInitialBranchCustID(branch);
//   item->Save();   // the row and transaction "supplier -> branch", reason 4
#include "un_IOrvoInventory.h"
#include "dm_InventoryIMEIs.h"
#include <optional>

class TdmInventories;

class TOrvoInventory : public TOrvoID, public virtual IOrvoInventory {
public:
    TOrvoInventory();
    QString ClassName() const override { return QStringLiteral("TOrvoInventory"); }

    QString getAccount() const override { return GetFieldStr(QStringLiteral("Account")); }
    void setAccount(const QString& Value) override { SetFieldStr(QStringLiteral("Account"), Value); }
    int GetCompanyID() const override { return GetFieldInt(QStringLiteral("CompanyID")); }
    void SetCompanyID(int Value) override { SetFieldInt(QStringLiteral("CompanyID"), Value); }
    int GetCurrentCustID() const override { return GetFieldInt(QStringLiteral("CurrentCustID")); }
    int GetEntityID() const override { return GetFieldInt(QStringLiteral("EntityID")); }
    void SetEntityID(int Value) override { SetFieldInt(QStringLiteral("EntityID"), Value); }
    QString GetHTbarcodeNumber() const override { return GetFieldStr(QStringLiteral("HTbarcodeNumber")); }
    void SetHTbarcodeNumber(const QString& Value) override { SetFieldStr(QStringLiteral("HTbarcodeNumber"), Value); }
    QString GetIMEI() const override { return GetFieldStr(QStringLiteral("IMEI")); }
    void SetIMEI(const QString& Value) override { SetFieldStr(QStringLiteral("IMEI"), Value); }
    QString GetIMSI() const override { return GetFieldStr(QStringLiteral("imsi")); }
    void SetIMSI(const QString& Value) override { SetFieldStr(QStringLiteral("imsi"), Value); }
    QString GetSerialNo() const override { return GetFieldStr(QStringLiteral("SerialNo")); }
    void SetSerialNo(const QString& Value) override { SetFieldStr(QStringLiteral("SerialNo"), Value); }
    int GetStockID() const override { return GetFieldInt(QStringLiteral("StockID")); }
    void SetStockID(int Value) override { SetFieldInt(QStringLiteral("StockID"), Value); }
    bool getFaulty() const override { return GetFieldBool(QStringLiteral("faulty")); }
    void setFaulty(bool Value) override { SetFieldBool(QStringLiteral("faulty"), Value); }
    bool getInTransit() const override { return GetFieldBool(QStringLiteral("InTransit")); }
    void setInTransit(bool Value) override { SetFieldBool(QStringLiteral("InTransit"), Value); }
    QString getInvoiceNo() const override { return GetFieldStr(QStringLiteral("InvoiceNo")); }
    void SetInvoiceNo(const QString& Value) override { SetFieldStr(QStringLiteral("InvoiceNo"), Value); }
    QString getMiscNumber() const override { return GetFieldStr(QStringLiteral("miscNumber")); }
    void SetMiscNumber(const QString& Value) override { SetFieldStr(QStringLiteral("miscNumber"), Value); }
    QString GetProvisioningGrouping() const override { return GetFieldStr(QStringLiteral("ProvisioningGrouping")); }
    void SetProvisioningGrouping(const QString& Value) override { SetFieldStr(QStringLiteral("ProvisioningGrouping"), Value); }
    // 0 is kept as null; null reads 0.
    int GetProvisioningPosition() const override;
    void SetProvisioningPosition(int Value) override;
    rtl::Currency getActualCost() const override;
    void SetActualCost(rtl::Currency Value) override;
    INullDateTimePtr getPurchaseDate() const override { return GetFieldNullDate(QStringLiteral("PurchaseDate")); }
    void SetPurchaseDate(const INullDateTimePtr& Value) override { SetFieldNullDate(QStringLiteral("PurchaseDate"), Value); }
    // A stored SIM code reads as SimCodeMask (the clear codes come only
    // through TOrvoInventories::RevealPinAndPuk); a new value is sealed on save.
    QString GetPin1() const override { return SimCode(QStringLiteral("Pin1")); }
    void SetPin1(const QString& Value) override { SetFieldStr(QStringLiteral("Pin1"), Value); }
    QString GetPuk1() const override { return SimCode(QStringLiteral("Puk1")); }
    void SetPuk1(const QString& Value) override { SetFieldStr(QStringLiteral("Puk1"), Value); }
    QString GetPin2() const override { return SimCode(QStringLiteral("Pin2")); }
    void SetPin2(const QString& Value) override { SetFieldStr(QStringLiteral("Pin2"), Value); }
    QString GetPuk2() const override { return SimCode(QStringLiteral("Puk2")); }
    void SetPuk2(const QString& Value) override { SetFieldStr(QStringLiteral("Puk2"), Value); }

    int GetLineID() const override { return FLineID; }
    void SetLineID(int Value) override { FLineID = Value; }
    void SetInitialBranchCustID(int Value) override { FInitialBranchCustID = Value; }
    void SetSupplierCustID(int Value) override { FSupplierCustID = Value; }
    int GetInitialBranchCustID() const { return FInitialBranchCustID; }
    int GetSupplierCustID() const { return FSupplierCustID; }

    // With no line set, the save takes away the line the item is tied to.
    void SetRemoveLine(bool Value) { FRemoveLine = Value; }
    // Per-channel IMEI rows written with the item, in its unit of work.
    void SetPendingIMEIs(std::optional<std::vector<TIMEIrec>> Value) { FPendingIMEIs = std::move(Value); }

    void LoadFromSerialNo(const QString& SerialNo) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;
    void Save() override;

private:
    TdmInventories& Dm() const;
    QString SimCode(const QString& Field) const;
    int FLineID = -1;
    int FInitialBranchCustID = -1;
    int FSupplierCustID = -1;
    std::optional<std::vector<TIMEIrec>> FPendingIMEIs;
    bool FRemoveLine = false;
};
