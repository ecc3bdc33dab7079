/*
 * Reads and writes an item's IMEI rows through one query and one stored procedure, both set up in
 * the constructor. Save and AddIMEIs turn list positions into channels and pass each row to
 * WriteRow, which fills the shared procedure object and runs it. No row is deleted here, so saving
 * a shorter list sends nothing for the channels past its end.
 */
#include "dm_InventoryIMEIs.h"
#include "core/controls/un_TempCursor.h"
#include "platform/data/DataSet.h"
#include "core/data/un_ParamNames.h"

using db::FieldType;
using db::ParamDirection;

namespace InventoryIMEIsParam {
const QString InventoryID = QStringLiteral("InventoryID");
const QString Channel = QStringLiteral("Channel");
const QString IMEI = QStringLiteral("IMEI");
const QString SIMserialNo = QStringLiteral("SIMserialNo");
const QString MSISDN = QStringLiteral("MSISDN");
} // namespace InventoryIMEIsParam

TdmInventoryIMEIs::TdmInventoryIMEIs()
{
    qryGetGetInventoryIMEIs = AddQuery(QStringLiteral("qryGetGetInventoryIMEIs"),
                                       QStringLiteral("exec dbo.spGetInventoryIMEIs @InventoryID = :InventoryID"),
                                       {{InventoryIMEIsParam::InventoryID, FieldType::Integer}});
    spUpdateInventoryIMEI = AddStoredProc(QStringLiteral("spUpdateInventoryIMEI"), QStringLiteral("dbo.spUpdateInventoryIMEI"),
                                          {db::ReturnValue,
                                           {ParamName::ID, FieldType::Integer},
                                           {InventoryIMEIsParam::InventoryID, FieldType::Integer},
                                           {InventoryIMEIsParam::Channel, FieldType::Integer},
                                           {InventoryIMEIsParam::IMEI, FieldType::WideString, ParamDirection::Input, 20},
                                           {InventoryIMEIsParam::SIMserialNo, FieldType::WideString, ParamDirection::Input, 50},
                                           {InventoryIMEIsParam::MSISDN, FieldType::WideString, ParamDirection::Input, 20}});
}

void TdmInventoryIMEIs::GetInventoryIMEIs(int InventoryID, TResultset& Resultset)
{
    dbproc::GetResultset(*qryGetGetInventoryIMEIs, {InventoryID}, Resultset);
}

void TdmInventoryIMEIs::Save(int InventoryID, const std::vector<TIMEIrec>& IMEIs)
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::BusyCursor);
    // Rows with blank texts are sent too, unlike in AddIMEIs, so a channel's texts can be emptied
    // by saving it blank.
    for (std::size_t p = 0; p < IMEIs.size(); ++p)
        WriteRow(InventoryID, int(p) + 1, IMEIs[p]);
}

void TdmInventoryIMEIs::AddIMEIs(int InventoryID, const QStringList& IMEIs)
{
    // Skipping a blank does not renumber the rest: "A", "", "C" writes channels 1 and 3.
    for (int p = 0; p < IMEIs.size(); ++p)
        if (!IMEIs[p].trimmed().isEmpty())
            WriteRow(InventoryID, p + 1, {-1, IMEIs[p], {}, {}});
}

void TdmInventoryIMEIs::WriteRow(int InventoryID, int Channel, const TIMEIrec& Rec)
{
    // The same procedure object serves every row, so each input is set on every call and no value
    // of the previous row is carried over.
    db::StoredProc& sp = *spUpdateInventoryIMEI;
    // A new row goes out with ID -1. Nothing is read back after the call, so the caller's record
    // keeps -1 until the rows are loaded again.
    sp.ParamByName(ParamName::ID).SetAsInteger(Rec.ID);
    sp.ParamByName(InventoryIMEIsParam::InventoryID).SetAsInteger(InventoryID);
    sp.ParamByName(InventoryIMEIsParam::Channel).SetAsInteger(Channel);
    sp.ParamByName(InventoryIMEIsParam::IMEI).SetAsString(Rec.IMEI.trimmed());
    sp.ParamByName(InventoryIMEIsParam::SIMserialNo).SetAsString(Rec.SIMserialNo.trimmed());
    sp.ParamByName(InventoryIMEIsParam::MSISDN).SetAsString(Rec.MSISDN.trimmed());
    sp.ExecProc();
}
