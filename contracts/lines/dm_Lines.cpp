#include "dm_Lines.h"
#include "dm_LineTariffTypes.h"
#include "un_OrvoLine.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace LinesParam {
const QString LineID = QStringLiteral("LineID");
const QString AtLineID = QStringLiteral("@LineID");
const QString AtTriggerNo = QStringLiteral("@TriggerNo");
const QString AtMessage = QStringLiteral("@Message");
const QString AtRenewalDate = QStringLiteral("@renewalDate");
const QString AtStatusID = QStringLiteral("@StatusID");
const QString AtExcelSpreadsheetName = QStringLiteral("@ExcelSpreadsheetName");
const QString AtRefNo = QStringLiteral("@RefNo");
const QString AtLineNo = QStringLiteral("@LineNo");
const QString AtServiceDescription = QStringLiteral("@ServiceDescription");
const QString AtHuntGroupName = QStringLiteral("@huntGroupName");
const QString LineNumber = QStringLiteral("LineNumber");
const QString grouping = QStringLiteral("grouping");
const QString triggerNo = QStringLiteral("triggerNo");
} // namespace LinesParam

namespace {

// The parameters spInsertLine and spUpdateLine share, in the server's order.
#define ORVO_LINE_PARAMS                                                                                                  \
    {QStringLiteral("@ServiceID"), FieldType::Integer}, {LinesParam::AtLineNo, FieldType::WideString, ParamDirection::Input, 20}, \
        {QStringLiteral("@ReceivedDate"), FieldType::DateTime}, {QStringLiteral("@ActiveDate"), FieldType::DateTime},            \
        {QStringLiteral("@DisconDate"), FieldType::DateTime}, {QStringLiteral("@Note"), FieldType::WideMemo},                    \
        {QStringLiteral("@SimCardNo"), FieldType::WideString, ParamDirection::Input, 20},                                       \
        {QStringLiteral("@PhoneSerialNo"), FieldType::WideString, ParamDirection::Input, 20},                                   \
        {QStringLiteral("@ExpiryDate"), FieldType::DateTime}, {LinesParam::AtLineID, FieldType::Integer, ParamDirection::InputOutput}, \
        {QStringLiteral("@lastModifiedDate"), FieldType::DateTime}, {QStringLiteral("@lastModifiedByContactID"), FieldType::Integer}, \
        {QStringLiteral("@NetworkCreditLimit"), FieldType::Currency}, {QStringLiteral("@grouping"), FieldType::WideString, ParamDirection::Input, 10}, \
        {QStringLiteral("@ported"), FieldType::Boolean}, {QStringLiteral("@triggerNo"), FieldType::WideString, ParamDirection::Input, 20}, \
        {QStringLiteral("@CrdbPortId"), FieldType::WideString, ParamDirection::Input, 40}, {QStringLiteral("@softLocked"), FieldType::Boolean}, \
        {QStringLiteral("@CallForwardedTo"), FieldType::WideString, ParamDirection::Input, 15},                                  \
        {QStringLiteral("@ForwardedAfterSeconds"), FieldType::Integer}

} // namespace

TdmLines::TdmLines()
{
    using namespace LinesParam;
    qryGetLine = AddQuery(QStringLiteral("qryGetLine"), QStringLiteral("exec dbo.spGetLine @LineID = :LineID"), {{LineID, FieldType::Integer}});
    qryGetLine->SetCachedUpdates(true);
    qryDetailedViewLines = AddQuery(
        QStringLiteral("qryDetailedViewLines"),
        QStringLiteral("EXEC dbo.spViewLines @LineNumber = :LineNumber, @IsAssigned = :IsAssigned, @outSID = :outSID, @inSID = :inSID, "
                       "@Active = :Active, @Expired = :Expired, @Disconnected = :Disconnected, "
                       "@FilterAssociableStockID = :FilterAssociableStockID, @OfficeID = :OfficeID, @OUTTariffTypeID = :OUTTariffTypeID, "
                       "@InServiceCompanyID = :InServiceCompanyID, @InServiceGroupID = :InServiceGroupID, @Ported = :Ported, "
                       "@grouping = :grouping, @triggerNo = :triggerNo"),
        {{LineNumber, FieldType::WideString},
         {QStringLiteral("IsAssigned"), FieldType::Integer},
         {QStringLiteral("outSID"), FieldType::Integer},
         {QStringLiteral("inSID"), FieldType::Integer},
         {QStringLiteral("Active"), FieldType::Boolean},
         {QStringLiteral("Expired"), FieldType::Boolean},
         {QStringLiteral("Disconnected"), FieldType::Boolean},
         {QStringLiteral("FilterAssociableStockID"), FieldType::Integer},
         {QStringLiteral("OfficeID"), FieldType::Integer},
         {QStringLiteral("OUTTariffTypeID"), FieldType::Integer},
         {QStringLiteral("InServiceCompanyID"), FieldType::Integer},
         {QStringLiteral("InServiceGroupID"), FieldType::Integer},
         {QStringLiteral("Ported"), FieldType::Boolean},
         {grouping, FieldType::WideString},
         {triggerNo, FieldType::WideString}});
    spInsertLine = AddStoredProc(QStringLiteral("spInsertLine"), QStringLiteral("dbo.spInsertLine"), {db::ReturnValue, ORVO_LINE_PARAMS});
    spUpdateLine = AddStoredProc(QStringLiteral("spUpdateLine"), QStringLiteral("dbo.spUpdateLine"),
                                 {db::ReturnValue, ORVO_LINE_PARAMS, {AtHuntGroupName, FieldType::WideString, ParamDirection::Input, 50}});
    spGetDuplicateTriggerNumberErrorForLine =
        AddStoredProc(QStringLiteral("spGetDuplicateTriggerNumberErrorForLine"), QStringLiteral("dbo.spGetDuplicateTriggerNumberErrorForLine"),
                      {db::ReturnValue,
                       {AtLineID, FieldType::Integer},
                       {AtTriggerNo, FieldType::WideString, ParamDirection::Input, 20},
                       {AtMessage, FieldType::WideMemo, ParamDirection::InputOutput}});
    qryViewLineRenewal = AddQuery(QStringLiteral("qryViewLineRenewal"), QStringLiteral("EXEC dbo.spViewLineRenewals @LineID = :LineID"),
                                  {{LineID, FieldType::Integer}});
    spAddLineRenewal = AddStoredProc(QStringLiteral("spAddLineRenewal"), QStringLiteral("dbo.spAddLineRenewal"),
                                     {db::ReturnValue, {AtLineID, FieldType::Integer}, {AtRenewalDate, FieldType::DateTime}});
    spSaveLineStatus = AddStoredProc(QStringLiteral("spSaveLineStatus"), QStringLiteral("dbo.spSaveLineStatus"),
                                     {db::ReturnValue, {AtLineID, FieldType::Integer}, {AtStatusID, FieldType::Integer}});
    qryGetLineHuntGroupCancel = AddQuery(QStringLiteral("qryGetLineHuntGroupCancel"),
                                         QStringLiteral("exec dbo.spGetLineHuntGroupCancel @LineID = :LineID"), {{LineID, FieldType::Integer}});
    qryGetLineHuntGroupCancel->SetCachedUpdates(true);
    spUpdateHuntGroupCancelForLine =
        AddStoredProc(QStringLiteral("spUpdateHuntGroupCancelForLine"), QStringLiteral("dbo.spUpdateHuntGroupCancelForLine"),
                      {db::ReturnValue,
                       {AtLineID, FieldType::Integer},
                       {AtExcelSpreadsheetName, FieldType::WideString, ParamDirection::Input, 200},
                       {AtStatusID, FieldType::Integer},
                       {AtRefNo, FieldType::WideString, ParamDirection::Input, 50}});
    spGetLineID = AddStoredProc(QStringLiteral("spGetLineID"), QStringLiteral("dbo.spGetLineID"),
                                {db::ReturnValue,
                                 {AtLineNo, FieldType::WideString, ParamDirection::Input, 20},
                                 {AtServiceDescription, FieldType::WideString, ParamDirection::Input, 50},
                                 {AtLineID, FieldType::Integer, ParamDirection::InputOutput}});
}

TdmDataDef TdmLines::GetDataDef() const { return {OrvoClassOf<TOrvoLine>(), QStringLiteral("Line")}; }

void TdmLines::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    auto& line = dynamic_cast<IOrvoLine&>(Object);
    if (ID > 0)
        line.SetOrvoHuntGroupCancel(GetLineHuntGroupCancel(ID));
    TOrvoLineTariffTypes().GetLineTariffTypeList(ID, line.GetLineTariffTypes());
    TOrvoLineRenewalList renewals;
    ReadRenewals(ID, renewals);
    line.SetLineRenewals(renewals);
}

void TdmLines::ReadRenewals(int LineID, TOrvoLineRenewalList& List)
{
    List.Clear();
    db::Query& q = *qryViewLineRenewal;
    q.ParamByName(LinesParam::LineID).SetAsInteger(LineID);
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* item = static_cast<TOrvoLineRenewalItem*>(List.Add());
        item->SetRenewalDate(q.FieldByName(QStringLiteral("RenewalDate")).AsDateTime());
        item->SetSelected(true);
    }
    q.Close();
}

void TdmLines::Save(IOrvoPersistentObject& Object)
{
    auto& line = dynamic_cast<IOrvoLine&>(Object);
    const bool inserting = Object.GetID() == -1;
    SetDataMode(inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    try {
        InTransaction([&] {
            AfterSave(Object);
            SaveHuntGroupCancel(line);
        });
    } catch (...) {
        // The insert was rolled back with the rest: the line is new again.
        if (inserting) {
            Object.SetID(-1);
            SetDataMode(TUpdateKind::ukInsert);
        }
        throw;
    }
    SetDataMode(TUpdateKind::ukModify);
}

void TdmLines::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    auto& line = dynamic_cast<IOrvoLine&>(Object);
    const bool inserting = GetDataMode() == TUpdateKind::ukInsert;
    WriteLine(line, inserting);
    const int id = Object.GetID();
    TOrvoLineTariffTypes().SaveLineTariffTypeList(id, line.GetLineTariffTypes());
    const TOrvoLineRenewalList& renewals = line.GetLineRenewals();
    for (int i = 0; i < renewals.Count(); ++i) {
        const auto& renewal = *static_cast<const TOrvoLineRenewalItem*>(renewals.GetItem(i));
        if (renewal.GetSelected())
            continue;
        spAddLineRenewal->ParamByName(LinesParam::AtLineID).SetAsInteger(id);
        spAddLineRenewal->ParamByName(LinesParam::AtRenewalDate).SetAsDateTime(renewal.GetRenewalDate());
        spAddLineRenewal->ExecProc();
    }
    spSaveLineStatus->ParamByName(LinesParam::AtLineID).SetAsInteger(id);
    dbproc::SetDBIntParamValue(spSaveLineStatus->ParamByName(LinesParam::AtStatusID), line.GetStatusID());
    spSaveLineStatus->ExecProc();
}

void TdmLines::WriteLine(IOrvoLine& Line, bool Inserting)
{
    db::StoredProc& sp = Inserting ? *spInsertLine : *spUpdateLine;
    dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@ServiceID")), Line.GetServiceID());
    sp.ParamByName(LinesParam::AtLineNo).SetAsString(Line.GetLineNo());
    sp.ParamByName(QStringLiteral("@ReceivedDate")).SetAsDateTime(Line.GetReceivedDate());
    dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(QStringLiteral("@ActiveDate")), Line.GetActiveDate());
    dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(QStringLiteral("@DisconDate")), Line.GetDisconDate());
    dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(QStringLiteral("@ExpiryDate")), Line.GetExpiryDate());
    sp.ParamByName(QStringLiteral("@Note")).SetAsMemo(Line.GetNote());
    sp.ParamByName(QStringLiteral("@SimCardNo")).SetAsString(Line.GetSimCardNo());
    sp.ParamByName(QStringLiteral("@PhoneSerialNo")).SetAsString(Line.GetPhoneSerialNo());
    sp.ParamByName(QStringLiteral("@triggerNo")).SetAsString(Line.GetTriggerNo());
    sp.ParamByName(QStringLiteral("@grouping")).SetAsString(Line.GetGrouping());
    sp.ParamByName(QStringLiteral("@CrdbPortId")).SetAsString(Line.GetCrdbPortId());
    sp.ParamByName(QStringLiteral("@ported")).SetAsBoolean(Line.GetPorted());
    sp.ParamByName(QStringLiteral("@NetworkCreditLimit")).SetAsCurrency(Line.GetNetworkCreditLimit());
    sp.ParamByName(QStringLiteral("@softLocked")).SetAsBoolean(Line.GetSoftLocked());
    db::Param& forwardedTo = sp.ParamByName(QStringLiteral("@CallForwardedTo"));
    if (Line.GetCallForwardedTo().isEmpty())
        forwardedTo.Clear();
    else
        forwardedTo.SetAsString(Line.GetCallForwardedTo());
    db::Param& after = sp.ParamByName(QStringLiteral("@ForwardedAfterSeconds"));
    if (Line.GetForwardedAfterSeconds() > 0)
        after.SetAsInteger(Line.GetForwardedAfterSeconds());
    else
        after.Clear();
    // The server stamps who and when.
    sp.ParamByName(QStringLiteral("@lastModifiedDate")).Clear();
    sp.ParamByName(QStringLiteral("@lastModifiedByContactID")).Clear();
    db::Param& id = sp.ParamByName(LinesParam::AtLineID);
    if (Inserting) {
        id.Clear();
    } else {
        id.SetAsInteger(Line.GetID());
        sp.ParamByName(LinesParam::AtHuntGroupName).SetAsString(Line.GetHuntGroupName().trimmed());
    }
    sp.ExecProc();
    if (Inserting)
        Line.SetID(dbproc::GetDBIntParamValue(id));
}

void TdmLines::SaveHuntGroupCancel(const IOrvoLine& Line)
{
    const IOrvoHuntGroupCancelPtr cancel = Line.GetOrvoHuntGroupCancel();
    if (!cancel)
        return;
    InTransaction([&] {
        db::StoredProc& sp = *spUpdateHuntGroupCancelForLine;
        sp.ParamByName(LinesParam::AtLineID).SetAsInteger(Line.GetID());
        sp.ParamByName(LinesParam::AtExcelSpreadsheetName).SetAsString(cancel->GetExcelSpreadsheetName());
        dbproc::SetDBIntParamValue(sp.ParamByName(LinesParam::AtStatusID), cancel->GetStatusID());
        sp.ParamByName(LinesParam::AtRefNo).SetAsString(cancel->GetRefNo());
        sp.ExecProc();
    });
}

IOrvoHuntGroupCancelPtr TdmLines::GetLineHuntGroupCancel(int LineID)
{
    db::Query& q = *qryGetLineHuntGroupCancel;
    q.ParamByName(LinesParam::LineID).SetAsInteger(LineID);
    dbproc::RefreshIt(q, false);
    IOrvoHuntGroupCancelPtr result;
    if (!q.IsEmpty()) {
        auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
        cancel->SetId(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("id"))));
        cancel->SetLineID(LineID);
        cancel->SetExcelSpreadsheetName(q.FieldByName(QStringLiteral("ExcelSpreadsheetName")).AsString());
        cancel->SetStatusID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("StatusID"))));
        cancel->SetRefNo(q.FieldByName(QStringLiteral("RefNo")).AsString());
        cancel->SetTimeStamped(q.FieldByName(QStringLiteral("TimeStamped")).AsDateTime());
        result = cancel;
    }
    q.Close();
    return result;
}

QString TdmLines::GetDuplicateTriggerNumberErrorForLine(int LineID, const QString& TriggerNo)
{
    db::StoredProc& sp = *spGetDuplicateTriggerNumberErrorForLine;
    sp.ParamByName(LinesParam::AtLineID).SetAsInteger(LineID);
    sp.ParamByName(LinesParam::AtTriggerNo).SetAsString(TriggerNo);
    sp.ParamByName(LinesParam::AtMessage).Clear();
    sp.ExecProc();
    return sp.ParamByName(LinesParam::AtMessage).AsString();
}

int TdmLines::GetLineID(const QString& LineNo, const QString& ServiceDescription)
{
    db::StoredProc& sp = *spGetLineID;
    sp.ParamByName(LinesParam::AtLineNo).SetAsString(LineNo);
    sp.ParamByName(LinesParam::AtServiceDescription).SetAsString(ServiceDescription);
    sp.ParamByName(LinesParam::AtLineID).Clear();
    sp.ExecProc();
    return dbproc::GetDBIntParamValue(sp.ParamByName(LinesParam::AtLineID));
}

void TdmLines::GetLines_Detailed_Filter(int OutService, int InService, TOrvoViewAssignedLinesOption AssignedOptions, bool xActive,
                                        bool Expired, bool Disconnected, TOrvoYesNoBoth Ported, int OfficeID, int OUTTariffTypeId,
                                        int InServiceCompanyID, int InServiceGroupID, TLineViewFilterType LineViewFilterType)
{
    db::Query& q = *qryDetailedViewLines;
    q.ParamByName(LinesParam::LineNumber).Clear();
    q.ParamByName(LinesParam::grouping).Clear();
    q.ParamByName(LinesParam::triggerNo).Clear();
    switch (LineViewFilterType) {
    case TLineViewFilterType::Grouping: q.ParamByName(LinesParam::grouping).SetAsString(SearchText); break;
    case TLineViewFilterType::TriggerNo: q.ParamByName(LinesParam::triggerNo).SetAsString(SearchText); break;
    default: q.ParamByName(LinesParam::LineNumber).SetAsString(SearchText); break;
    }
    q.ParamByName(QStringLiteral("IsAssigned")).SetAsInteger(int(AssignedOptions));
    // -1 is sent as -1 here: the server reads it as any service.
    q.ParamByName(QStringLiteral("outSID")).SetAsInteger(OutService);
    q.ParamByName(QStringLiteral("inSID")).SetAsInteger(InService);
    q.ParamByName(QStringLiteral("Active")).SetAsBoolean(xActive);
    q.ParamByName(QStringLiteral("Expired")).SetAsBoolean(Expired);
    q.ParamByName(QStringLiteral("Disconnected")).SetAsBoolean(Disconnected);
    dbproc::SetDbParamValue(q.ParamByName(QStringLiteral("Ported")), Ported);
    q.ParamByName(QStringLiteral("FilterAssociableStockID")).SetAsInteger(FilterAssociableStockID);
    dbproc::SetDBIntParamValue(q.ParamByName(QStringLiteral("OfficeID")), OfficeID);
    dbproc::SetDBIntParamValue(q.ParamByName(QStringLiteral("OUTTariffTypeID")), OUTTariffTypeId);
    dbproc::SetDBIntParamValue(q.ParamByName(QStringLiteral("InServiceCompanyID")), InServiceCompanyID);
    dbproc::SetDBIntParamValue(q.ParamByName(QStringLiteral("InServiceGroupID")), InServiceGroupID);
    dbproc::RefreshIt(q, true);
    ViewDatasetLoaded = true;
}

void TdmLines::GetCustomersByLine(int LineID, TStringTable& Table)
{
    Table.Clear();
    Table.SetColCount(6);
    const QString format = QStringLiteral("yyyy/mm/dd hh:mm:ss");
    dbproc::QueryDatabase(QStringLiteral("EXEC dbo.spViewCustomersByLine @lineId = :lineId"), {LineID}, [&](db::DataSet& Row) {
        Table.Add(QStringList{Row.FieldByName(QStringLiteral("AcctNo")).AsString(),
                              Row.FieldByName(QStringLiteral("AcctName")).AsString(),
                              dbproc::GetDBDateTimeFieldAsString(Row.FieldByName(QStringLiteral("ActiveDate")), format),
                              dbproc::GetDBDateTimeFieldAsString(Row.FieldByName(QStringLiteral("DisconDate")), format),
                              Row.FieldByName(QStringLiteral("CustColour")).AsString(), QString()});
    });
    if (Table.IsEmpty())
        Table.Add(QStringList{QStringLiteral("Unassigned..."), {}, {}, {}, {}, {}});
}

void TdmLines::LoadLineAssociatedStockList(int LineID, TStringTable& Table)
{
    Table.Clear();
    Table.SetColCount(6);
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewLineAssociatedStockList @LineID = :LineID"), {LineID}, [&](db::DataSet& Row) {
        Table.Add(QStringList{Row.FieldByName(QStringLiteral("Description")).AsString(),
                              Row.FieldByName(QStringLiteral("SerialNo")).AsString(),
                              dbproc::GetDBDateTimeFieldAsString(Row.FieldByName(QStringLiteral("timeStamped")),
                                                                 QStringLiteral("yyyy/mm/dd hh:nn")),
                              QStringLiteral("(") + Row.FieldByName(QStringLiteral("AcctNo")).AsString() + QStringLiteral(")")
                                  + Row.FieldByName(QStringLiteral("AcctName")).AsString(),
                              dbproc::GetDBDateTimeFieldAsCompactString(Row.FieldByName(QStringLiteral("InvTranTimeStamped"))),
                              dbproc::GetDBDateTimeFieldAsCompactString(Row.FieldByName(QStringLiteral("WrittenOffDT")))});
    });
}

void TdmLines::LoadLineFreeMinutes(int LineID, TStringTable& Table)
{
    Table.Clear();
    Table.SetColCount(2);
    if (LineID == -1)
        return;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewFreeMinutesForLine @lineID = :lineID"), {LineID}, [&](db::DataSet& Row) {
        Table.Add(QStringList{dbproc::GetDBDateTimeFieldAsString(Row.FieldByName(QStringLiteral("DT")), QStringLiteral("yyyy/mm/dd hh:nn:ss")),
                              QString::asprintf("%10.2f", Row.FieldByName(QStringLiteral("FreeMins")).AsFloat())});
    });
}
