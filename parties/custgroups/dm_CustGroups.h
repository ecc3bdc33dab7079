#pragma once
// Data module of the customer groups: the group row (written by the generic
// update of the get dataset), its member accounts and CDR-export FTP
// destinations read after the row and written in the save's transaction after
// it, the group list, the child groups of one tree node and the services of a
// group's customers. A parent that is the group itself or lies below it is
// refused before anything is written.
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"

class IOwnedItemList;
class TOrvoIDStringList;

class TdmCustGroups : public TdmData {
public:
    TdmCustGroups();

    db::Query* qryGetCustGroup = nullptr;
    db::Query* qryViewCustGroups = nullptr;
    db::Query* qryViewCustomersForGroup = nullptr;
    db::StoredProc* spUpdateCustCustGroups = nullptr;
    db::Query* qryGetServicesForCustGroup = nullptr;
    db::Query* qryViewCustGroupChildren = nullptr;
    // The parent chain of the cycle check, one group at a time.
    db::Query* qryGetCustGroupParent = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustGroups"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustGroup; }
    db::DataSet* GetViewDataset() override { return qryViewCustGroups; }

    // The row, then the member accounts, then the FTP destinations.
    void Load(int ID, IOrvoPersistentObject& Object) override;
    // EOrvoException when the parent is the group or one of its descendants.
    void BeforeSave(IOrvoPersistentObject& Object) override;
    // The member accounts, then the FTP destinations.
    void AfterSave(IOrvoPersistentObject& Object) override;

    int GetContactID() const;
    void SetContactID(int Value);
    void GetServicesForCustGroup(int CustGroupID, TOrvoIDStringList& Services);
    void LoadCustGroupTreeDetail(int GroupID, int OfficeID, IOwnedItemList& AList);

    // The text of the refusal of a parent below the group.
    static QString ParentCycleMessage();

private:
    void LoadCustomers(IOrvoPersistentObject& Object);
};
