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
    for (std::size_t p = 0; p < IMEIs.size(); ++p)
        WriteRow(InventoryID, int(p) + 1, IMEIs[p]);
}

void TdmInventoryIMEIs::AddIMEIs(int InventoryID, const QStringList& IMEIs)
{
    for (int p = 0; p < IMEIs.size(); ++p)
        if (!IMEIs[p].trimmed().isEmpty())
            WriteRow(InventoryID, p + 1, {-1, IMEIs[p], {}, {}});
}

void TdmInventoryIMEIs::WriteRow(int InventoryID, int Channel, const TIMEIrec& Rec)
{
    db::StoredProc& sp = *spUpdateInventoryIMEI;
    sp.ParamByName(QStringLiteral("@id")).SetAsInteger(Rec.ID);
    sp.ParamByName(QStringLiteral("@InventoryID")).SetAsInteger(InventoryID);
    sp.ParamByName(QStringLiteral("@Channel")).SetAsInteger(Channel);
    sp.ParamByName(QStringLiteral("@IMEI")).SetAsString(Rec.IMEI.trimmed());
    sp.ParamByName(QStringLiteral("@SIMserialNo")).SetAsString(Rec.SIMserialNo.trimmed());
    sp.ParamByName(QStringLiteral("@MSISDN")).SetAsString(Rec.MSISDN.trimmed());
    sp.ExecProc();
}
