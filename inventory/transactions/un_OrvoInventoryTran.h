#pragma once
// The inventory transaction and its in-memory entry. The header row is saved
// by the generic save into dbo.InventoryTran; its entries are written in the
// same database transaction (one the caller has open on the connection is
// joined), and the server moves each entry's item.
//
//   auto tran = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTran>();
//   tran->SetSrcCustID(branchA); tran->SetDestCustID(branchB);
//   auto e = tran->AddEntry(); e->SetInventoryID(id); e->setReasonID(1); e->setDestGroupingID(g);
//   tran->Save();   // numbered by the server, then header and entries
#include "un_IOrvoInventoryTran.h"
#include "core/domain/un_Identity.h"

class TdmInventoryTrans;

class TInventoryTranItemEntry : public TInterfacedObject, public virtual IInventoryTranItemEntry, public virtual IIdentity {
public:
    // The lease date starts at the server's date-time.
    TInventoryTranItemEntry();
    int GetInvTranEntryID() const override { return FInvTranEntryID; }
    void SetInvTranEntryID(int Value) override { FInvTranEntryID = Value; }
    int GetInventoryID() const override { return FInventoryID; }
    void SetInventoryID(int Value) override { FInventoryID = Value; }
    QString getAccount() const override { return FAccount; }
    void setAccount(const QString& Value) override { FAccount = Value; }
    QString getSerialNo() const override { return FSerialNo; }
    void setSerialNo(const QString& Value) override { FSerialNo = Value; }
    int getReasonID() const override { return FReasonID; }
    void setReasonID(int Value) override { FReasonID = Value; }
    QString getReason() const override { return FReason; }
    void setReason(const QString& Value) override { FReason = Value; }
    QString getStockDescr() const override { return FStockDescr; }
    void setStockDescr(const QString& Value) override { FStockDescr = Value; }
    int getDestGroupingID() const override { return FDestGroupingID; }
    void setDestGroupingID(int Value) override { FDestGroupingID = Value; }
    QString getDestGrouping() const override { return FDestGrouping; }
    void setDestGrouping(const QString& Value) override { FDestGrouping = Value; }
    bool getInTransit() const override { return FInTransit; }
    void setInTransit(bool Value) override { FInTransit = Value; }
    bool getAllocatable() const override { return FAllocatable; }
    void setAllocatable(bool Value) override { FAllocatable = Value; }
    int GetHardwareContractID() const override { return FHardwareContractID; }
    void SetHardwareContractID(int Value) override { FHardwareContractID = Value; }
    rtl::TDateTime getContractLeaseActiveDate() const override { return FContractLeaseActiveDate; }
    void setContractLeaseActiveDate(rtl::TDateTime Value) override { FContractLeaseActiveDate = Value; }
    bool getFaulty() const override { return FFaulty; }
    void setFaulty(bool Value) override { FFaulty = Value; }
    // The item: lists of entries are searched by item.
    int getId() const override { return FInventoryID; }
    void setId(int Value) override { FInventoryID = Value; }

private:
    int FInvTranEntryID = -1;
    int FInventoryID = -1;
    QString FAccount;
    QString FSerialNo;
    int FReasonID = -1;
    QString FReason;
    QString FStockDescr;
    int FDestGroupingID = -1;
    QString FDestGrouping;
    bool FInTransit = false;
    bool FAllocatable = false;
    int FHardwareContractID = -1;
    rtl::TDateTime FContractLeaseActiveDate = 0;
    bool FFaulty = false;
};

class TOrvoInventoryTran : public TOrvoID, public virtual IOrvoInventoryTran {
public:
    // Source and destination -1; the user is the logged-in user.
    TOrvoInventoryTran();
    QString ClassName() const override { return QStringLiteral("TOrvoInventoryTran"); }

    ORVO_FIELD_INT(DestCustID, "DestCustID")
    ORVO_FIELD_INT(SrcCustID, "SrcCustID")
    ORVO_FIELD_INT(UserID, "contactID")
    ORVO_FIELD_STR(TransactionNo, "TransactionNo")
    ORVO_FIELD_GET_DATETIME(Timestamped, "Timestamped")
    const TInventoryTranItemEntries& GetEntries() const override { return FEntries; }
    TInventoryTranItemEntries& Entries() { return FEntries; }
    void SetEntries(const TInventoryTranItemEntries& Value) override;
    IInventoryTranItemEntryPtr AddEntry() override;

    void Copy_(const IOrvoPersistentObject& Source) override;
    void Load(int ID) override;
    void Validate() override;
    void Save() override;

private:
    TdmInventoryTrans& Dm() const;
    TInventoryTranItemEntries FEntries;
};

// Copies DestCustID, Entries, SrcCustID, TransactionNo and UserID.
void CopyOrvoInventoryTran(const IOrvoInventoryTran& Source, IOrvoInventoryTran& Dest);
