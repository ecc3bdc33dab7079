#pragma once
// Data modules of the profile data values. Nothing is written from the get
// datasets: a value is inserted, updated or deleted by its kind's procedure,
// in one transaction, by the module's data mode. An inserted value takes its
// new ID, so the next save of the same object updates it.
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"

#include <functional>

class TdmProfileData : public TdmData {
public:
    // The procedures that write one value.
    virtual db::StoredProc* GetUpdateProc() = 0;
    virtual db::StoredProc* GetInsertProc() = 0;
    virtual db::StoredProc* GetDeleteProc() = 0;

    void Load(int ID, IOrvoPersistentObject& Object) override;
    // The concrete module sets the key or owner first.
    void Save(IOrvoPersistentObject& Object) override;
    // Tells OnDataModeChange, so that a form follows a mode set after it was made.
    void SetDataMode(TUpdateKind Value) override;
    std::function<void(TUpdateKind)> OnDataModeChange;

protected:
    // The insert procedure's output parameter that returns the new ID.
    virtual QString InsertedIDParam() const = 0;
    // The get dataset of a module: nothing in it is ever written back.
    static void SkipRowUpdates(db::Query& Query);
};

class TdmCustProfileData : public TdmProfileData {
public:
    TdmCustProfileData();

    db::Query* qryGetProfDataCust = nullptr;
    db::Query* qryViewProfDataCust = nullptr;
    db::StoredProc* spUpdateCustProfileData = nullptr;
    db::StoredProc* spInsertProfDataCust = nullptr;
    db::StoredProc* spProfDataCust_Delete = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustProfileData"); }
    db::DataSet* GetViewDataset() override { return qryViewProfDataCust; }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetProfDataCust; }
    // Reopens the view on the same record number.
    void LoadViewDataSet() override;
    void Save(IOrvoPersistentObject& Object) override;
    db::StoredProc* GetUpdateProc() override { return spUpdateCustProfileData; }
    db::StoredProc* GetInsertProc() override { return spInsertProfDataCust; }
    db::StoredProc* GetDeleteProc() override { return spProfDataCust_Delete; }

    int GetCustID() const;
    void SetCustID(int Value);
    int GetViewedProfDataCustID() const;
    void ProfDataCustDelete(int ProfDataCustID);

protected:
    QString InsertedIDParam() const override;
};

class TdmCustContactProfileData : public TdmProfileData {
public:
    TdmCustContactProfileData();

    db::Query* qryGetProfDataCustContact = nullptr;
    db::Query* qryViewProfDataCustContact = nullptr;
    db::StoredProc* spUpdateCustContactProfileData = nullptr;
    db::StoredProc* spInsertProfDataCustContact = nullptr;
    db::StoredProc* spProfDataCustContact_Delete = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustContactProfileData"); }
    db::DataSet* GetViewDataset() override { return qryViewProfDataCustContact; }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetProfDataCustContact; }
    void Save(IOrvoPersistentObject& Object) override;
    db::StoredProc* GetUpdateProc() override { return spUpdateCustContactProfileData; }
    db::StoredProc* GetInsertProc() override { return spInsertProfDataCustContact; }
    db::StoredProc* GetDeleteProc() override { return spProfDataCustContact_Delete; }

    int GetCustContactID() const;
    void SetCustContactID(int Value);
    int GetViewedProfDataCustContactID() const;
    void ProfDataCustContactDelete(int ProfDataCustContactID);

protected:
    QString InsertedIDParam() const override;
};
