#pragma once
// Data modules serving one kind of domain object: load one record into the
// get dataset, insert a new one, list records through the view dataset, and
// save a domain object in one transaction.
//
// A concrete module:
//   class TdmThings : public TdmData {
//   public:
//       TdmThings() {
//           qryGet = AddQuery("qryGetThing", "EXEC dbo.spGetThing @ThingID = :ThingID",
//                             {{"ThingID", db::FieldType::Integer}});
//           qryGet->GetUpdateOptions().UpdateTableName = "dbo.Thing";
//           qryView = AddQuery("qryViewThings", "EXEC dbo.spViewThings @SearchColumn = :SearchColumn, @SearchText = :SearchText",
//                              {SearchColumnParam, SearchTextParam});
//       }
//       TdmDataDef GetDataDef() const override { return {OrvoClassOf<TOrvoThing>(), "Thing"}; }
//       db::DataSet* GetDataSet() override { return qryGet; }
//       db::DataSet* GetViewDataset() override { return qryView; }
//   };
#include "dm_View.h"
#include <QStringList>

class IOrvoPersistentObject;
class IOwnedItemList;
class TOrvoIDStringList;
class TOrvoItemList;

// Update kind of the pending save.
enum class TUpdateKind { ukModify, ukInsert, ukDelete };

// A domain class: makes a new object (ID -1, with its new row).
using TOrvoIDClass = std::function<std::shared_ptr<IOrvoPersistentObject>()>;

struct TdmDataDef {
    TOrvoIDClass EntityClass;
    QString TableName;
};

class TdmData : public TdmView {
public:
    TdmData();

    db::Query* qryScopeIdentity = nullptr;

    TUpdateKind GetDataMode() const { return FDataMode; }
    virtual void SetDataMode(TUpdateKind Value) { FDataMode = Value; }
    QString SearchColumn;
    QString SearchText;

    // Fields a save leaves out of its statements.
    virtual QStringList GetFieldsExcludedFromUpdate() const { return {}; }
    virtual TdmDataDef GetDataDef() const = 0;
    virtual db::DataSet* GetDataSet() = 0;
    // Dependent writes go here: they run in the save's transaction.
    virtual void BeforeSave(IOrvoPersistentObject& Object);
    virtual void AfterSave(IOrvoPersistentObject& Object);
    virtual void SetSearchParams();
    virtual void Add();
    // Refused here; modules whose records may be deleted override it.
    virtual void Delete(IOrvoPersistentObject& Object);
    virtual void GetEntities(TOrvoIDStringList& List);
    virtual void GetEntities(IOwnedItemList& List);
    // The same as items, every one selected.
    void GetEntities(TOrvoItemList& List);
    virtual void Load(int ID, IOrvoPersistentObject& Object);
    virtual void LoadViewDataSet();
    virtual void CloseDMData();
    virtual void Save(IOrvoPersistentObject& Object);

    // The settings key of the list forms' minimal search length.
    QString GetTableName() const;
    // The module's class name as the "record not found" error names it
    // ("TdmAuditEntries"; a name beginning with "dm" loses those two letters).
    QString ObjectName() const;

private:
    TUpdateKind FDataMode = TUpdateKind::ukInsert;
};
