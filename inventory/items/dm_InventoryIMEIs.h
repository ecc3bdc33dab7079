#pragma once
// The IMEIs of an item per channel: all rows of an item as a result set
// (column by column), and the save of an item's rows, where a row's channel
// is its position counted from 1 whatever channel it had when read.
//
//   TdmInventoryIMEIs imeis;
//   imeis.Save(itemID, {{-1, "356938035643809", "", ""}, {-1, "356938035643817", "", ""}});   // channels 1, 2
#include "core/data/dm_Basic.h"
#include "core/data/un_dbProcedures.h"
#include <vector>

// One IMEI row; ID -1 when it was not a number (or is new).
struct TIMEIrec {
    int ID = -1;
    QString IMEI;
    QString SIMserialNo;
    QString MSISDN;
};

class TdmInventoryIMEIs : public TdmBasic {
public:
    TdmInventoryIMEIs();
    QString ClassName() const override { return QStringLiteral("TdmInventoryIMEIs"); }

    db::Query* qryGetGetInventoryIMEIs = nullptr;
    db::StoredProc* spUpdateInventoryIMEI = nullptr;

    // By column position: 0 row ID, 2 channel, 3 IMEI, 4 SIM serial number,
    // 5 MSISDN, 6 last CDR date-time, 9 status, 10 CDR account number.
    void GetInventoryIMEIs(int InventoryID, TResultset& Resultset);
    // One row at a time, texts trimmed; a failure leaves the earlier rows written.
    void Save(int InventoryID, const std::vector<TIMEIrec>& IMEIs);
    // A new item's IMEIs: position p is channel p + 1; blank ones are not written.
    void AddIMEIs(int InventoryID, const QStringList& IMEIs);

private:
    void WriteRow(int InventoryID, int Channel, const TIMEIrec& Rec);
};
