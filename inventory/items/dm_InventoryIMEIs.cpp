#include "dm_InventoryIMEIs.h"
#include "core/controls/un_TempCursor.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

TdmInventoryIMEIs::TdmInventoryIMEIs()
{
    qryGetGetInventoryIMEIs = AddQuery(QStringLiteral("qryGetGetInventoryIMEIs"),
                                       QStringLiteral("exec dbo.spGetInventoryIMEIs @InventoryID = :InventoryID"),
                                       {{QStringLiteral("InventoryID"), FieldType::Integer}});
    spUpdateInventoryIMEI = AddStoredProc(QStringLiteral("spUpdateInventoryIMEI"), QStringLiteral("dbo.spUpdateInventoryIMEI"),
                                          {db::ReturnValue,
                                           {QStringLiteral("@id"), FieldType::Integer},
                                           {QStringLiteral("@InventoryID"), FieldType::Integer},
                                           {QStringLiteral("@Channel"), FieldType::Integer},
                                           {QStringLiteral("@IMEI"), FieldType::WideString, ParamDirection::Input, 20},
                                           {QStringLiteral("@SIMserialNo"), FieldType::WideString, ParamDirection::Input, 50},
                                           {QStringLiteral("@MSISDN"), FieldType::WideString, ParamDirection::Input, 20}});
}

void TdmInventoryIMEIs::GetInventoryIMEIs(int InventoryID, TResultset& Resultset)
{
    dbproc::GetResultset(*qryGetGetInventoryIMEIs, {InventoryID}, Resultset);
}

void TdmInventoryIMEIs::Save(int InventoryID, const std::vector<TIMEIrec>& IMEIs)
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::BusyCursor);
    db::StoredProc& sp = *spUpdateInventoryIMEI;
    for (std::size_t p = 0; p < IMEIs.size(); ++p) {
        const TIMEIrec& rec = IMEIs[p];
        sp.ParamByName(QStringLiteral("@id")).SetAsInteger(rec.ID);
        sp.ParamByName(QStringLiteral("@InventoryID")).SetAsInteger(InventoryID);
        sp.ParamByName(QStringLiteral("@Channel")).SetAsInteger(int(p) + 1);
        sp.ParamByName(QStringLiteral("@IMEI")).SetAsString(rec.IMEI.trimmed());
        sp.ParamByName(QStringLiteral("@SIMserialNo")).SetAsString(rec.SIMserialNo.trimmed());
        sp.ParamByName(QStringLiteral("@MSISDN")).SetAsString(rec.MSISDN.trimmed());
        sp.ExecProc();
    }
}
