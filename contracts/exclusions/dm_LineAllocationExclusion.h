#pragma once
// The line-allocation exclusion catalogue: statuses, each with its details,
// read in display order, and the writes of a status, a detail or a new
// place among the siblings. A display order sent is the 0-based position
// among the siblings before which the row goes (the number of siblings puts
// it last); the server renumbers. Callers make one, use it and free it:
//
//   TdmLineAllocationExclusion dm;
//   dm.SaveStatus(-1, QStringLiteral("Short term"), 0);   // a new first status
#include "core/data/dm_Basic.h"
#include "core/lists/un_OrvoLists.h"

#include <functional>

class TdmLineAllocationExclusion : public TdmBasic {
public:
    // ID, display order, description of one status or detail.
    using TRowProc = std::function<void(int ID, int DisplayOrder, const QString& Description)>;

    TdmLineAllocationExclusion();
    QString ClassName() const override { return QStringLiteral("TdmLineAllocationExclusion"); }

    void LoadLineAllocationExclusions(const TRowProc& Proc);
    // -1 gives the details of every status.
    void LoadDetailForStatus(int StatusID, const TRowProc& Proc);
    // Clears List (of IIDStringWithSubItems), then one entry per status with
    // one sub-item per detail.
    void LoadLineAllocationExclusionList(const IOwnedItemListPtr& List);
    // ID -1 inserts.
    void SaveStatus(int ID, const QString& Description, int DisplayOrder);
    void SaveDetail(int ID, int StatusID, const QString& Description, int DisplayOrder);
    void ChangeStatusDisplayOrder(int ID, int DisplayOrder);
    void ChangeDetailDisplayOrder(int ID, int DisplayOrder);

    db::Query* qryViewLineAllocationExclusionStatuses = nullptr;
    db::Query* qryViewLineAllocationExclusionDetail = nullptr;
    db::StoredProc* spSaveLineAllocationExclusionStatus = nullptr;
    db::StoredProc* spSaveLineAllocationExclusionDetail = nullptr;
    db::StoredProc* spLineAllocExclusionStatusChangeDisplayOrder = nullptr;
    db::StoredProc* spLineAllocExclusionDetailChangeDisplayOrder = nullptr;
};
