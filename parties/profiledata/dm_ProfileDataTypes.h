#pragma once
// Data module of the profile data types. The get dataset only holds the row:
// a type and its list items are written by procedures before the base save
// (BeforeSave), and loading a type also loads its list-item tree. A saved
// list type's top level matches its list: new items get their IDs, removed
// ones are deleted.
#include "core/data/dm_Data.h"
#include "core/domain/un_IDStrings.h"

#include <vector>

namespace rtl { class TStringList; }
class IOrvoProfileDataType;
class TOrvoProfDataTypeInfoList;

class TdmProfileDataTypes : public TdmData {
public:
    TdmProfileDataTypes();

    db::Query* qryGetProfDataType = nullptr;
    db::Query* qryViewProfDataTypes = nullptr;
    db::Query* qryViewProfListItems = nullptr;
    db::Query* qryViewProfBaseDataTypes = nullptr;
    db::StoredProc* spProfDataTypeUpdate = nullptr;
    db::StoredProc* spDeleteProfDataType = nullptr;
    db::StoredProc* spProfDataListItemAdd = nullptr;
    db::StoredProc* spProfDataListItemUpdate = nullptr;
    db::StoredProc* spProfDataListItemDelete = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmProfileDataTypes"); }
    db::DataSet* GetViewDataset() override;
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    void BeforeSave(IOrvoPersistentObject& Object) override;
    // The base save; when it fails, the type and the items it added are
    // made new again (ID -1), as the rollback left them.
    void Save(IOrvoPersistentObject& Object) override;
    void Load(int ID, IOrvoPersistentObject& Object) override;

    void GetBaseTypes(rtl::TStringList& List);
    void GetProfDataListItems(int ProfDataListID, rtl::TStringList& List);
    void GetProfDataTypes(TOrvoProfDataTypeInfoList& AList, bool ForCust, bool ForContact);
    void DeleteProfDataType(int ProfDataTypeID, bool& DependantsExists);

    bool GetForCust() const;
    void SetForCust(bool Value);
    bool GetForContact() const;
    void SetForContact(bool Value);
    int GetViewedDataListID() const;
    void SetViewedDataListID(int Value);
    db::DataSet* ItemViewDataSet() const;
    int GetSelTypeID() const;
    int GetSelTypeGroupID() const;

private:
    // Reads the items under Parent (the top level when null) into the type,
    // then the items under each of them.
    void LoadProfDataListSubItems(IOrvoProfileDataType& Type, const IIDStringWithSubItemsPtr& Parent);
    // Deletes the stored top-level items (with what hangs below them) that
    // are no longer in Items.
    void DeleteRemovedListItems(int TypeID, const IOwnedItemList& Items);

    std::vector<IIDStringWithSubItemsPtr> FAddedItems;
};
