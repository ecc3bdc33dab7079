#pragma once
// Data module of the offices: the office row, written back by the generic
// save (without its regional stock account), then in the same transaction
// the office's company links and its regional stock account; the office
// lists, the offices of one company and the own-branch account.
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"

class IOwnedItemList;
class TOrvoIDStringList;
class TOrvoOfficeList;

class TdmOffices : public TdmData {
public:
    TdmOffices();

    db::Query* qryGetOffice = nullptr;
    db::Query* qryViewOffices = nullptr;
    db::StoredProc* spGetOfficeBranch = nullptr;
    db::Query* qryOfficeCompanies = nullptr;
    db::StoredProc* spSetOfficeCompanies = nullptr;
    db::Query* qryGetCompanyOffices = nullptr;
    db::Query* qryViewAllOffices = nullptr;
    db::StoredProc* spSaveOfficeMainStockAccount = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmOffices"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetOffice; }
    db::DataSet* GetViewDataset() override { return qryViewOffices; }
    QStringList GetFieldsExcludedFromUpdate() const override;

    int GetOfficeBranch(int OfficeID);
    using TdmData::GetEntities;
    void GetOffices(TOrvoIDStringList& List);
    void GetOffices(IOwnedItemList& List);
    void GetOffices(int CompanyID, TOrvoIDStringList& List);
    void GetOffices(TOrvoOfficeList& List);
    void GetOffices(int CompanyID, TOrvoOfficeList& List);

    // The row, then the office's company links (the list is emptied first).
    void Load(int ID, IOrvoPersistentObject& Object) override;
    void LoadOfficeCompanies(IOrvoPersistentObject& Office);
    // The inherited hook, the company links, the regional stock account.
    void AfterSave(IOrvoPersistentObject& Object) override;
    void SaveOfficeCompanies(IOrvoPersistentObject& Office);
    void SaveMainStockAccount(IOrvoPersistentObject& Office);
};
