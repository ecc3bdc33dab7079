#pragma once
// Customers' PABX equipment: the models a customer runs and the technicians
// (persons of PABX supplier customers) who serve it, each linked and unlinked
// one call per entry; the PABX supplier customers and their technicians; and
// the item list that carries each model's manufacturer. The technician item
// list is the core one (core/types/un_Types.h).
//
//   TOrvoCustPABXModels models;
//   models.SetCustID(custID);
//   models.Load();
//   TOrvoCustPABXModelList list;
//   models.GetItems(list);          // each model with its manufacturer
//   models.Add(modelID);            // link; Remove(modelID) unlinks
#include "core/data/un_DataInterface.h"
#include "core/lists/un_ItemList.h"

class TdmCustPABXModels;
class TdmCustPABXTechs;
class TdmPABXCustomers;
class TdmPABXTechs;
class TOrvoIDStringList;

// A model with its manufacturer.
class TOrvoCustPABXModelItem : public TOrvoItem {
public:
    QString GetManufacturer() const { return FManufacturer; }
    void SetManufacturer(const QString& Value) { FManufacturer = Value; }
    int GetManufacturerID() const { return FManufacturerID; }
    void SetManufacturerID(int Value) { FManufacturerID = Value; }
    using TOrvoItem::Assign;
    // The base fields and, from another model item, the manufacturer.
    void Assign(const TOrvoItem& Source) override;

private:
    QString FManufacturer;
    int FManufacturerID = -1;
};

class TOrvoCustPABXModelList : public TOrvoItemList {
public:
    TOrvoCustPABXModelList();
    using TOrvoItemList::AssignTo;
    // Clears the view; a row per model, ticked when selected. One column:
    // the model and its ID; two: the manufacturer and its ID, then the model
    // with its ID.
    void AssignTo(QTreeWidget& ListView) const override;
};

// What the two link fronts share: the customer lives in the alter
// procedure's @CustID; an entry is linked (0) or unlinked (1) one call each.
class TOrvoCustPABXLinks : public TOrvoThreadedInterface {
public:
    // Written only when it differs.
    void SetCustID(int Value);
    int GetCustID() const;
    // Lists the links of the current customer again.
    void Load();
    db::Connection* GetDatabaseConnection() const;
    db::DataSet* ViewDataset() const;

    // A link module with its list query, its alter procedure and the name of
    // the procedure's entry parameter.
    struct TLinkModule {
        std::unique_ptr<TdmThreaded> Module;
        db::Query* View = nullptr;
        db::StoredProc* Alter = nullptr;
        QString EntryParam;
    };

protected:
    explicit TOrvoCustPABXLinks(TLinkModule Links);
    void Alter(int EntryID, int OperationType);

private:
    db::Query* FView;
    db::StoredProc* FAlter;
    QString FEntryParam;
};

class TOrvoCustPABXModels : public TOrvoCustPABXLinks {
public:
    TOrvoCustPABXModels();
    // Unselected items from the first row; a TOrvoCustPABXModelList also
    // gets each model's manufacturer.
    void GetItems(TOrvoItemList& List);
    void Add(int ModelID) { Alter(ModelID, 0); }
    void Remove(int ModelID) { Alter(ModelID, 1); }
};

class TOrvoCustPABXTechs : public TOrvoCustPABXLinks {
public:
    TOrvoCustPABXTechs();
    // Unselected items from the first row; a TOrvoCustPABXTechList also gets
    // each technician's supplier.
    void GetItems(TOrvoItemList& List);
    void Add(int TechID) { Alter(TechID, 0); }
    void Remove(int TechID) { Alter(TechID, 1); }
};

// The PABX supplier customers (account type 3).
class TOrvoPABXCustomers : public TOrvoViewInterface {
public:
    TOrvoPABXCustomers();
    void Load();
    // (account name, customer ID); loads first when the list is closed.
    void GetEntities(TOrvoIDStringList& List);

private:
    TdmPABXCustomers& Dm() const;
};

// The technicians: every person of a PABX supplier, or those of one supplier.
class TOrvoPABXTechs : public TDataInterface {
public:
    TOrvoPABXTechs();
    // Opens the list when it is closed; unselected items.
    void GetTechs(TOrvoItemList& List);
    void RefreshTechsForSupplier(int SupplierID);
    // The technicians of the supplier last refreshed.
    void GetTechsForSupplier(TOrvoItemList& List);
    db::DataSet* TechsForSupplierDataset() const;

private:
    TdmPABXTechs& Dm() const;
};
