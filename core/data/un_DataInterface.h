#pragma once
// Data-access objects: plain objects that own a private data module and
// forward the operations their callers need (lists, pickers, consoles).
//
// A front:
//   class TOrvoThings : public TDataInterface {
//   public:
//       TOrvoThings() : TDataInterface(std::make_unique<TdmThings>()) {}
//       void Archive(int ID) { Module<TdmThings>().Archive(ID); }
//   };
#include "dm_Data.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <memory>

class TDatabaseInterface {
public:
    TDatabaseInterface() = default;
    virtual ~TDatabaseInterface() = default;
    TDatabaseInterface(const TDatabaseInterface&) = delete;
    TDatabaseInterface& operator=(const TDatabaseInterface&) = delete;
    virtual void Assign(const TDatabaseInterface* /*Source*/) {}
};

class TOrvoThreadedInterface : public TDatabaseInterface {
public:
    TdmThreaded* GetDataModule() const { return FDataModule.get(); }
    template <class T> T& Module() const { return static_cast<T&>(*FDataModule); }

    bool GetIsLoaded() const { return FDataModule->IsLoaded; }
    void SetIsLoaded(bool Value) { FDataModule->IsLoaded = Value; }
    bool GetIsThreaded() const { return FDataModule->IsThreaded; }
    void SetIsThreaded(bool Value) { FDataModule->IsThreaded = Value; }
    const std::function<void()>& GetOnLoaded() const { return FDataModule->OnLoaded; }
    void SetOnLoaded(std::function<void()> Value) { FDataModule->OnLoaded = std::move(Value); }

protected:
    // The data module served (made with no owner, freed with this object).
    explicit TOrvoThreadedInterface(std::unique_ptr<TdmThreaded> DataModule) : FDataModule(std::move(DataModule)) {}

private:
    std::unique_ptr<TdmThreaded> FDataModule;
};

class TOrvoViewInterface : public TOrvoThreadedInterface {
public:
    db::DataSet* ViewDataset() const { return ViewModule().GetViewDataset(); }
    bool ViewDatasetLoaded() const { return ViewModule().ViewDatasetLoaded; }

protected:
    explicit TOrvoViewInterface(std::unique_ptr<TdmView> DataModule) : TOrvoThreadedInterface(std::move(DataModule)) {}
    TdmView& ViewModule() const { return Module<TdmView>(); }
};

class TDataInterface : public TOrvoViewInterface {
public:
    void Add() { DataModule().Add(); }
    void CloseDMData() { DataModule().CloseDMData(); }
    void GetEntities(TOrvoIDStringList& List) { DataModule().GetEntities(List); }
    void GetEntities(TOrvoItemList& List) { DataModule().GetEntities(List); }
    void LoadViewDataSet() { DataModule().LoadViewDataSet(); }
    void Save(IOrvoPersistentObject& Object) { DataModule().Save(Object); }
    QString GetTableName() const { return DataModule().GetTableName(); }

    db::Connection* GetDatabaseConnection() const { return DataModule().GetDatabaseConnection(); }
    void SetDatabaseConnection(db::Connection* Value) { DataModule().SetDatabaseConnection(Value); }
    TUpdateKind GetDataMode() const { return DataModule().GetDataMode(); }
    void SetDataMode(TUpdateKind Value) { DataModule().SetDataMode(Value); }
    db::DataSet* DataSet() const { return DataModule().GetDataSet(); }
    QString GetSearchColumn() const { return DataModule().SearchColumn; }
    void SetSearchColumn(const QString& Value) { DataModule().SearchColumn = Value; }
    QString GetSearchText() const { return DataModule().SearchText; }
    void SetSearchText(const QString& Value) { DataModule().SearchText = Value; }

protected:
    explicit TDataInterface(std::unique_ptr<TdmData> DataModule) : TOrvoViewInterface(std::move(DataModule)) {}
    TdmData& DataModule() const { return Module<TdmData>(); }
};

// The program's standard date-time text: "yyyy/mm/dd hh:mm:ss".
QString DateTimeToStdStr(rtl::TDateTime Value);
// rtl::EConvertError for a text that is not in that form.
rtl::TDateTime StdStrToDateTime(const QString& Value);
// Format: a date format, a blank, a time format.
rtl::TDateTime FmtStrToDateTime(const QString& Format, const QString& Value);
