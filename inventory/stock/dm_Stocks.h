#pragma once
// The stock types' data module and its front: the row and its save with the
// programming notes, suppliers and office levels in one unit of work, the
// lists by group, by classification and of all stock, hardware suppliers, the
// merge of stock types with the rows chosen for it, and the stock account of
// a customer's office.
//
//   TOrvoStocks stocks;
//   TOrvoItemList items(TOrvoItemClass::Of<TOrvoGroupItem>());
//   stocks.GetItemList(items);                               // every stock type, selected
//   IOrvoStockAccountForCustInfoPtr info = stocks.GetStockAccountForCust(custID);
#include "core/data/un_DataInterface.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/types/un_Types.h"
#include "inventory/stock/un_StockOfficeLevels.h"
#include "platform/data/DataSet.h"
#include <vector>

class IOrvoStockAccountForCustInfo : public virtual IInterface {
public:
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual int GetStockCustID() const = 0;
    virtual void SetStockCustID(int Value) = 0;
    virtual QString GetStockOffice() const = 0;
    virtual void SetStockOffice(const QString& Value) = 0;
    virtual QString GetStockAcctNo() const = 0;
    virtual void SetStockAcctNo(const QString& Value) = 0;
    virtual QString GetStockAcctName() const = 0;
    virtual void SetStockAcctName(const QString& Value) = 0;
};
using IOrvoStockAccountForCustInfoPtr = std::shared_ptr<IOrvoStockAccountForCustInfo>;

class TStockAccountForCustInfo : public TInterfacedObject, public virtual IOrvoStockAccountForCustInfo {
public:
    int GetCustID() const override { return FCustID; }
    void SetCustID(int Value) override { FCustID = Value; }
    int GetStockCustID() const override { return FStockCustID; }
    void SetStockCustID(int Value) override { FStockCustID = Value; }
    QString GetStockOffice() const override { return FStockOffice; }
    void SetStockOffice(const QString& Value) override { FStockOffice = Value; }
    QString GetStockAcctNo() const override { return FStockAcctNo; }
    void SetStockAcctNo(const QString& Value) override { FStockAcctNo = Value; }
    QString GetStockAcctName() const override { return FStockAcctName; }
    void SetStockAcctName(const QString& Value) override { FStockAcctName = Value; }

private:
    int FCustID = -1;
    int FStockCustID = -1;
    QString FStockOffice;
    QString FStockAcctNo;
    QString FStockAcctName;
};

class TdmStocks : public TdmData {
public:
    TdmStocks();
    QString ClassName() const override { return QStringLiteral("TdmStocks"); }

    db::Query* qryGetStock = nullptr;
    db::Query* qryViewStockForGroup = nullptr;
    db::Query* qryViewStock = nullptr;
    db::Query* qryGetSuppliers = nullptr;
    db::Query* qryGetAllSuppliers = nullptr;
    db::Query* qryViewStockByClassification = nullptr;
    db::StoredProc* spUpdateStockSuppliers = nullptr;
    db::StoredProc* spGetStockAccountForCust = nullptr;
    db::StoredProc* spMergeStockItems = nullptr;
    db::StoredProc* spUpdateOrInsertStock = nullptr;
    db::Query* qryViewStockOfficeLevels = nullptr;
    db::StoredProc* spUpdateStockOfficeLevel = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetStock; }
    db::DataSet* GetViewDataset() override { return qryViewStockForGroup; }
    // The row, then the programming notes, the suppliers and the office levels.
    void Load(int ID, IOrvoPersistentObject& Object) override;
    // The row through spUpdateOrInsertStock, then the suppliers and the office
    // levels (an unselected level is removed): all or nothing.
    void Save(IOrvoPersistentObject& Object) override;
    void AfterSave(IOrvoPersistentObject& Object) override;

    void GetItemList(TOrvoItemList& AList);
    void GetSuppliers(int StockID, TOrvoIDStringList& List);
    void LoadAllSuppliers(const IListPtr& List);
    void LoadStock(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                   TOrvoYesNoBoth Prorata);
    void LoadStock(int GroupID, TOrvoYesNoBoth Trackable, IOwnedItemList& AList, TOrvoYesNoBoth Allocatable,
                   TOrvoYesNoBoth OnceOffCharge, TOrvoYesNoBoth Prorata);
    // The list query's group and flags for its next opening (Both sends null).
    void SetStockFilter(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                        TOrvoYesNoBoth Prorata);
    void GetStockByClassification(int ClassificationID, IOwnedItemList& AList);
    void MergeStockItems(int MasterStockID, const std::vector<int>& StockIDs);
    // The rows of the list query at those record indexes (0-based), in that
    // order; with none, the current row. Empty while the query is closed or empty.
    std::vector<TMergeStockRow> GetSelectedStock(const std::vector<int>& SelectedRows);
    IOrvoStockAccountForCustInfoPtr GetStockAccountForCust(int CustID);

private:
    void ReadOfficeLevels(int StockID, TStockOfficeLevelList& Levels);
    void SaveOfficeLevels(int StockID, TStockOfficeLevelList& Levels);
    void ReadSuppliers(int StockID, const IListPtr& List, bool WithCustID);
};

class TOrvoStocks : public TDataInterface {
public:
    TOrvoStocks() : TDataInterface(std::make_unique<TdmStocks>()) {}
    void GetItemList(TOrvoItemList& AList) { Dm().GetItemList(AList); }
    void GetSuppliers(int StockID, TOrvoIDStringList& List) { Dm().GetSuppliers(StockID, List); }
    void LoadAllSuppliers(const IListPtr& List) { Dm().LoadAllSuppliers(List); }
    void LoadStock(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                   TOrvoYesNoBoth Prorata)
    {
        Dm().LoadStock(GroupID, Trackable, Allocatable, OnceOffCharge, Prorata);
    }
    void LoadStock(int GroupID, TOrvoYesNoBoth Trackable, IOwnedItemList& AList, TOrvoYesNoBoth Allocatable,
                   TOrvoYesNoBoth OnceOffCharge, TOrvoYesNoBoth Prorata)
    {
        Dm().LoadStock(GroupID, Trackable, AList, Allocatable, OnceOffCharge, Prorata);
    }
    void SetStockFilter(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                        TOrvoYesNoBoth Prorata)
    {
        Dm().SetStockFilter(GroupID, Trackable, Allocatable, OnceOffCharge, Prorata);
    }
    void GetStockByClassification(int ClassificationID, IOwnedItemList& AList) { Dm().GetStockByClassification(ClassificationID, AList); }
    void MergeStockItems(int MasterStockID, const std::vector<int>& StockIDs) { Dm().MergeStockItems(MasterStockID, StockIDs); }
    std::vector<TMergeStockRow> GetSelectedStock(const std::vector<int>& SelectedRows) { return Dm().GetSelectedStock(SelectedRows); }
    IOrvoStockAccountForCustInfoPtr GetStockAccountForCust(int CustID) { return Dm().GetStockAccountForCust(CustID); }
    QString GetSearchText() const { return Dm().SearchText; }
    void SetSearchText(const QString& Value) { Dm().SearchText = Value; }
    QString GetSearchColumn() const { return Dm().SearchColumn; }
    void SetSearchColumn(const QString& Value) { Dm().SearchColumn = Value; }

private:
    TdmStocks& Dm() const { return Module<TdmStocks>(); }
};
