#pragma once
// The extended inventory view's data: items across accounts by account,
// grouping, stock description and a pasted list of serial numbers with
// three-way flag filters, and the four mass changes
// (grouping, stock type, faulty, in transit), each sent as one array
// execution over the listed items.
//
//   TdmViewInventoryEx dm;
//   dm.ChangeInventoryFaulty(ids, true);   // one call for all of them
#include "core/data/dm_Basic.h"
#include "core/types/un_Types.h"
#include <QString>
#include <functional>
#include <vector>

namespace db { class DataSet; }

struct TViewInventoryExFilter {
    int MaxRows = 1000;
    QString AcctNoFilter, AcctNameFilter, GroupingFilter, StockDescrFilter, SerialNoFilter;
    int CustID = -1, GroupingId = -1, StockID = -1, InventoryID = -1;
    // -1 any, 0 false, 1 true.
    TNullBoolean InTransit = -1, Faulty = -1, Allocatable = -1, Trackable = -1, WrittenOff = 0;
};

class TdmViewInventoryEx : public TdmBasic {
public:
    TdmViewInventoryEx();
    QString ClassName() const override { return QStringLiteral("TdmViewInventoryEx"); }

    db::Query* qryViewInventoryEx = nullptr;
    db::StoredProc* spChangeInventoryEntity = nullptr;
    db::StoredProc* spChangeInventoryStockId = nullptr;
    db::StoredProc* spChangeInventoryFaulty = nullptr;
    db::StoredProc* spChangeInventoryInTransit = nullptr;

    // RowProc once per row; the query is closed after the last, also on failure.
    void ViewInventoryEx(const TViewInventoryExFilter& Filter, const std::function<void(db::DataSet& Row)>& RowProc);
    // Nothing for an empty list; otherwise one array of one element per ID.
    void ChangeInventoryEntities(int CustID, const std::vector<int>& InventoryIDs, int EntityID);
    void ChangeInventoryFaulty(const std::vector<int>& InventoryIDs, bool Faulty);
    void ChangeInventoryInTransit(const std::vector<int>& InventoryIDs, bool InTransit);
    void ChangeInventoryStockIds(const std::vector<int>& InventoryIDs, int StockID);

private:
    void ChangeFlag(db::StoredProc& Proc, const QString& FlagParam, const std::vector<int>& InventoryIDs, bool Value);
};
