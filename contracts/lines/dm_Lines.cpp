/*
 * Loads, saves and searches lines, together with their renewals, tariff periods, status and
 * hunt-group cancellation. Load fills one line object from several queries. Save picks insert or
 * update from the object's ID, then runs AfterSave and SaveHuntGroupCancel in one transaction.
 * Within it WriteLine must come first, since a new line gets its ID there and the dependent
 * records are stored under that ID. The row held by qryGetLine also matters when saving: it shows
 * which columns were NULL, so that untouched ones stay so.
 */
#include "dm_Lines.h"
#include "dm_LineTariffTypes.h"
#include "un_OrvoLine.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "core/data/un_ParamNames.h"

using db::FieldType;
using db::ParamDirection;

namespace LinesParam {
// The same constants declare parameters and find them again later, so a name has one spelling for
// both uses. The SQL texts contain the names as literals and must be changed along with them.
const QString LineID = QStringLiteral("LineID");
const QString TriggerNo = QStringLiteral("TriggerNo");
const QString Message = QStringLiteral("Message");
const QString RenewalDate = QStringLiteral("renewalDate");
const QString StatusID = QStringLiteral("StatusID");
const QString ExcelSpreadsheetName = QStringLiteral("ExcelSpreadsheetName");
const QString RefNo = QStringLiteral("RefNo");
const QString LineNo = QStringLiteral("LineNo");
const QString ServiceDescription = QStringLiteral("ServiceDescription");
const QString HuntGroupName = QStringLiteral("huntGroupName");
const QString LineNumber = QStringLiteral("LineNumber");
const QString grouping = QStringLiteral("grouping");
const QString ReceivedDate = QStringLiteral("ReceivedDate");
const QString ActiveDate = QStringLiteral("ActiveDate");
const QString DisconDate = QStringLiteral("DisconDate");
const QString ExpiryDate = QStringLiteral("ExpiryDate");
const QString Note = QStringLiteral("Note");
const QString SimCardNo = QStringLiteral("SimCardNo");
const QString PhoneSerialNo = QStringLiteral("PhoneSerialNo");
const QString CrdbPortId = QStringLiteral("CrdbPortId");
const QString Ported = QStringLiteral("ported");
const QString NetworkCreditLimit = QStringLiteral("NetworkCreditLimit");
const QString SoftLocked = QStringLiteral("softLocked");
const QString CallForwardedTo = QStringLiteral("CallForwardedTo");
const QString ForwardedAfterSeconds = QStringLiteral("ForwardedAfterSeconds");
const QString LastModifiedDate = QStringLiteral("lastModifiedDate");
const QString LastModifiedByContactID = QStringLiteral("lastModifiedByContactID");
const QString IsAssigned = QStringLiteral("IsAssigned");
const QString OutSID = QStringLiteral("outSID");
const QString InSID = QStringLiteral("inSID");
const QString Active = QStringLiteral("Active");
const QString Expired = QStringLiteral("Expired");
const QString Disconnected = QStringLiteral("Disconnected");
const QString FilterAssociableStockID = QStringLiteral("FilterAssociableStockID");
const QString OUTTariffTypeID = QStringLiteral("OUTTariffTypeID");
const QString InServiceCompanyID = QStringLiteral("InServiceCompanyID");
const QString InServiceGroupID = QStringLiteral("InServiceGroupID");
} // namespace LinesParam

namespace {

// The parameters spInsertLine and spUpdateLine share, in the server's order.
const db::ProcParams LineParams{{ParamName::ServiceID, FieldType::Integer}, {LinesParam::LineNo, FieldType::WideString, ParamDirection::Input, 20},
        {LinesParam::ReceivedDate, FieldType::DateTime}, {LinesParam::ActiveDate, FieldType::DateTime},
        {LinesParam::DisconDate, FieldType::DateTime}, {LinesParam::Note, FieldType::WideMemo},
        {LinesParam::SimCardNo, FieldType::WideString, ParamDirection::Input, 20},
        {LinesParam::PhoneSerialNo, FieldType::WideString, ParamDirection::Input, 20},
        {LinesParam::ExpiryDate, FieldType::DateTime}, {LinesParam::LineID, FieldType::Integer, ParamDirection::InputOutput},
        {LinesParam::LastModifiedDate, FieldType::DateTime}, {LinesParam::LastModifiedByContactID, FieldType::Integer},
        {LinesParam::NetworkCreditLimit, FieldType::Currency}, {LinesParam::grouping, FieldType::WideString, ParamDirection::Input, 10},
        {LinesParam::Ported, FieldType::Boolean}, {LinesParam::TriggerNo, FieldType::WideString, ParamDirection::Input, 20},
        {LinesParam::CrdbPortId, FieldType::WideString, ParamDirection::Input, 40}, {LinesParam::SoftLocked, FieldType::Boolean},
        {LinesParam::CallForwardedTo, FieldType::WideString, ParamDirection::Input, 15},
        {LinesParam::ForwardedAfterSeconds, FieldType::Integer}};

} // namespace

TdmLines::TdmLines()
{
    using namespace LinesParam;
    // Cached updates keep edits to the fetched row in memory. WriteLine later consults this row to
    // see which columns are NULL.
    qryGetLine = AddQuery(QStringLiteral("qryGetLine"), QStringLiteral("exec dbo.spGetLine @LineID = :LineID"), {{LineID, FieldType::Integer}});
    qryGetLine->SetCachedUpdates(true);
    // Each filter is a bound parameter, and GetLines_Detailed_Filter sets or clears all of them
    // before a refresh. A parameter added here needs a matching assignment there, or it keeps its
    // earlier value between searches.
    qryDetailedViewLines = AddQuery(
        QStringLiteral("qryDetailedViewLines"),
        QStringLiteral("EXEC dbo.spViewLines @LineNumber = :LineNumber, @IsAssigned = :IsAssigned, @outSID = :outSID, @inSID = :inSID, "
                       "@Active = :Active, @Expired = :Expired, @Disconnected = :Disconnected, "
                       "@FilterAssociableStockID = :FilterAssociableStockID, @OfficeID = :OfficeID, @OUTTariffTypeID = :OUTTariffTypeID, "
                       "@InServiceCompanyID = :InServiceCompanyID, @InServiceGroupID = :InServiceGroupID, @Ported = :Ported, "
                       "@grouping = :grouping, @triggerNo = :triggerNo"),
        {{LineNumber, FieldType::WideString},
         {LinesParam::IsAssigned, FieldType::Integer},
         {LinesParam::OutSID, FieldType::Integer},
         {LinesParam::InSID, FieldType::Integer},
         {LinesParam::Active, FieldType::Boolean},
         {LinesParam::Expired, FieldType::Boolean},
         {LinesParam::Disconnected, FieldType::Boolean},
         {LinesParam::FilterAssociableStockID, FieldType::Integer},
         {ParamName::OfficeID, FieldType::Integer},
         {LinesParam::OUTTariffTypeID, FieldType::Integer},
         {LinesParam::InServiceCompanyID, FieldType::Integer},
         {LinesParam::InServiceGroupID, FieldType::Integer},
         {LinesParam::Ported, FieldType::Boolean},
         {grouping, FieldType::WideString},
         {LinesParam::TriggerNo, FieldType::WideString}});
    // Insert and update take the same LineParams, which lets WriteLine fill either procedure with
    // the same code. LineID in that list is InputOutput because the insert hands the new ID back
    // through it.
    spInsertLine = AddStoredProc(QStringLiteral("spInsertLine"), QStringLiteral("dbo.spInsertLine"), db::Joined<db::ProcParam>({{db::ReturnValue}, LineParams}));
    // Only the update has the hunt-group name, appended after the shared parameters. WriteLine
    // must not look it up on the insert procedure, where it is not declared.
    spUpdateLine = AddStoredProc(QStringLiteral("spUpdateLine"), QStringLiteral("dbo.spUpdateLine"),
                                 db::Joined<db::ProcParam>({{db::ReturnValue}, LineParams, {{LinesParam::HuntGroupName, FieldType::WideString, ParamDirection::Input, 50}}}));
    // Message is InputOutput: it goes in as NULL and carries the error text back.
    spGetDuplicateTriggerNumberErrorForLine =
        AddStoredProc(QStringLiteral("spGetDuplicateTriggerNumberErrorForLine"), QStringLiteral("dbo.spGetDuplicateTriggerNumberErrorForLine"),
                      {db::ReturnValue,
                       {LinesParam::LineID, FieldType::Integer},
                       {LinesParam::TriggerNo, FieldType::WideString, ParamDirection::Input, 20},
                       {LinesParam::Message, FieldType::WideMemo, ParamDirection::InputOutput}});
    qryViewLineRenewal = AddQuery(QStringLiteral("qryViewLineRenewal"), QStringLiteral("EXEC dbo.spViewLineRenewals @LineID = :LineID"),
                                  {{LineID, FieldType::Integer}});
    // Renewals have a procedure for adding but none here for changing or removing, which is why
    // AfterSave sends just the new ones.
    spAddLineRenewal = AddStoredProc(QStringLiteral("spAddLineRenewal"), QStringLiteral("dbo.spAddLineRenewal"),
                                     {db::ReturnValue, {LinesParam::LineID, FieldType::Integer}, {LinesParam::RenewalDate, FieldType::DateTime}});
    // The status is not among LineParams; it is written by this separate call once the line's ID
    // is known.
    spSaveLineStatus = AddStoredProc(QStringLiteral("spSaveLineStatus"), QStringLiteral("dbo.spSaveLineStatus"),
                                     {db::ReturnValue, {LinesParam::LineID, FieldType::Integer}, {LinesParam::StatusID, FieldType::Integer}});
    qryGetLineHuntGroupCancel = AddQuery(QStringLiteral("qryGetLineHuntGroupCancel"),
                                         QStringLiteral("exec dbo.spGetLineHuntGroupCancel @LineID = :LineID"), {{LineID, FieldType::Integer}});
    qryGetLineHuntGroupCancel->SetCachedUpdates(true);
    spUpdateHuntGroupCancelForLine =
        AddStoredProc(QStringLiteral("spUpdateHuntGroupCancelForLine"), QStringLiteral("dbo.spUpdateHuntGroupCancelForLine"),
                      {db::ReturnValue,
                       {LinesParam::LineID, FieldType::Integer},
                       {LinesParam::ExcelSpreadsheetName, FieldType::WideString, ParamDirection::Input, 200},
                       {LinesParam::StatusID, FieldType::Integer},
                       {LinesParam::RefNo, FieldType::WideString, ParamDirection::Input, 50}});
    // LineID is the output of this lookup, and LineNo and ServiceDescription are its keys.
    spGetLineID = AddStoredProc(QStringLiteral("spGetLineID"), QStringLiteral("dbo.spGetLineID"),
                                {db::ReturnValue,
                                 {LinesParam::LineNo, FieldType::WideString, ParamDirection::Input, 20},
                                 {LinesParam::ServiceDescription, FieldType::WideString, ParamDirection::Input, 50},
                                 {LinesParam::LineID, FieldType::Integer, ParamDirection::InputOutput}});
}

TdmDataDef TdmLines::GetDataDef() const { return {OrvoClassOf<TOrvoLine>(), QStringLiteral("Line")}; }

// Object must implement IOrvoLine, otherwise the reference cast throws std::bad_cast. The base
// load runs first, and the dependent records are then added to the same object.
void TdmLines::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    auto& line = dynamic_cast<IOrvoLine&>(Object);
    if (ID > 0)
        line.SetOrvoHuntGroupCancel(GetLineHuntGroupCancel(ID));
    // The periods are read straight into the list owned by the line, which GetLineTariffTypes
    // returns by reference, so no setter call follows.
    TOrvoLineTariffTypes().GetLineTariffTypeList(ID, line.GetLineTariffTypes());
    // Renewals take the other route: they are collected in a local list and passed to the setter.
    // The local list is destroyed when this method ends.
    TOrvoLineRenewalList renewals;
    ReadRenewals(ID, renewals);
    line.SetLineRenewals(renewals);
}

// Fills List with the stored renewals, replacing its contents. The query is closed again at the
// end because the rows are not needed after copying.
void TdmLines::ReadRenewals(int LineID, TOrvoLineRenewalList& List)
{
    List.Clear();
    db::Query& q = *qryViewLineRenewal;
    q.ParamByName(LinesParam::LineID).SetAsInteger(LineID);
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* item = static_cast<TOrvoLineRenewalItem*>(List.Add());
        item->SetRenewalDate(q.FieldByName(QStringLiteral("RenewalDate")).AsDateTime());
        // Selected marks a renewal as already stored. AfterSave skips such items, so without this
        // mark each save would add every loaded renewal again.
        item->SetSelected(true);
    }
    q.Close();
}

// Writes the line and its dependent records as one unit and rethrows any failure. The steps inside
// the transaction depend on their order: the cancellation is stored under the line's ID, which a
// new line receives during AfterSave.
void TdmLines::Save(IOrvoPersistentObject& Object)
{
    auto& line = dynamic_cast<IOrvoLine&>(Object);
    // Exactly -1 means a new line. The data mode is derived from the ID here, whatever it was
    // before, because AfterSave chooses between insert and update by that mode.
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
            // Suppose the insert returned ID 501 and a renewal then failed. The rollback removes
            // row 501, but the object would still carry the number, and a retry would try to
            // update a row that is gone. Restoring -1 makes the retry an insert.
            Object.SetID(-1);
            SetDataMode(TUpdateKind::ukInsert);
        }
        throw;
    }
    // After a successful save the line exists, so the module leaves in modify mode even if it came
    // in as an insert.
    SetDataMode(TUpdateKind::ukModify);
}

// Writes the line, its tariff periods, its new renewals and its status, in that order. It relies
// on the data mode set by Save and on running inside Save's transaction, since it opens none
// around the whole sequence.
void TdmLines::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    auto& line = dynamic_cast<IOrvoLine&>(Object);
    const bool inserting = GetDataMode() == TUpdateKind::ukInsert;
    WriteLine(line, inserting);
    // Read after WriteLine, not before: for a new line the ID is still -1 until the insert has
    // run.
    const int id = Object.GetID();
    TOrvoLineTariffTypes().SaveLineTariffTypeList(id, line.GetLineTariffTypes());
    const TOrvoLineRenewalList& renewals = line.GetLineRenewals();
    // Only items not marked Selected are sent. With three loaded renewals and one added on the
    // form, the loop skips three and calls the procedure once.
    for (int i = 0; i < renewals.Count(); ++i) {
        const auto& renewal = *static_cast<const TOrvoLineRenewalItem*>(renewals.GetItem(i));
        if (renewal.GetSelected())
            continue;
        spAddLineRenewal->ParamByName(LinesParam::LineID).SetAsInteger(id);
        spAddLineRenewal->ParamByName(LinesParam::RenewalDate).SetAsDateTime(renewal.GetRenewalDate());
        spAddLineRenewal->ExecProc();
    }
    spSaveLineStatus->ParamByName(LinesParam::LineID).SetAsInteger(id);
    dbproc::SetDBIntParamValue(spSaveLineStatus->ParamByName(LinesParam::StatusID), line.GetStatusID());
    spSaveLineStatus->ExecProc();
}

// Fills and executes the insert or the update procedure from the line's getters. For an insert it
// also stores the new ID in Line, so Line is changed by the call.
void TdmLines::WriteLine(IOrvoLine& Line, bool Inserting)
{
    db::StoredProc& sp = Inserting ? *spInsertLine : *spUpdateLine;
    dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::ServiceID), Line.GetServiceID());
    sp.ParamByName(LinesParam::LineNo).SetAsString(Line.GetLineNo());
    sp.ParamByName(LinesParam::ReceivedDate).SetAsDateTime(Line.GetReceivedDate());
    dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(LinesParam::ActiveDate), Line.GetActiveDate());
    dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(LinesParam::DisconDate), Line.GetDisconDate());
    dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(LinesParam::ExpiryDate), Line.GetExpiryDate());
    // A stored line's column left NULL and given back as its NULL reads (blank, no, nought) stays NULL.
    const auto send = [&](const QString& Param, const char* Column, const QVariant& Value, bool ReadsAsNull) {
        // Four conditions must hold before NULL is sent: an update, a value that reads as NULL, a
        // loaded row, and a NULL in that column. If the stored credit limit is NULL, a limit of 0
        // stays NULL and a limit of 20 is written as 20. If the stored limit is 50, a change to 0
        // is written as 0. FindField comes before FieldByName so that a column absent from the
        // query just sends the value.
        const QString column = QString::fromLatin1(Column);
        if (!Inserting && ReadsAsNull && qryGetLine->Active() && !qryGetLine->IsEmpty() && qryGetLine->FindField(column)
            && qryGetLine->FieldByName(column).IsNull())
            sp.ParamByName(Param).Clear();
        else
            sp.ParamByName(Param).SetValue(Value);
    };
    // For text, an empty string is the value that reads as NULL. Clearing a note that had content
    // therefore stores an empty string, while an empty note over a NULL column leaves the NULL.
    const auto text = [&](const QString& Param, const char* Column, const QString& Value) { send(Param, Column, Value, Value.isEmpty()); };
    text(LinesParam::Note, "Note", Line.GetNote());
    text(LinesParam::SimCardNo, "SimCardNo", Line.GetSimCardNo());
    text(LinesParam::PhoneSerialNo, "PhoneSerialNo", Line.GetPhoneSerialNo());
    text(LinesParam::TriggerNo, "TriggerNo", Line.GetTriggerNo());
    text(LinesParam::grouping, "grouping", Line.GetGrouping());
    text(LinesParam::CrdbPortId, "CrdbPortId", Line.GetCrdbPortId());
    // For the flags, false plays the same part: unticked over NULL stays NULL, unticked over true
    // becomes false.
    send(LinesParam::Ported, "Ported", Line.GetPorted(), !Line.GetPorted());
    send(LinesParam::NetworkCreditLimit, "NetworkCreditLimit", QVariant::fromValue(Line.GetNetworkCreditLimit()),
         Line.GetNetworkCreditLimit() == rtl::Currency());
    send(LinesParam::SoftLocked, "softLocked", Line.GetSoftLocked(), !Line.GetSoftLocked());
    db::Param& forwardedTo = sp.ParamByName(LinesParam::CallForwardedTo);
    // The forwarding number does not go through the NULL-preserving helper. An empty one is sent
    // as NULL on insert and update alike, even if the column held a number before.
    if (Line.GetCallForwardedTo().isEmpty())
        forwardedTo.Clear();
    else
        forwardedTo.SetAsString(Line.GetCallForwardedTo());
    db::Param& after = sp.ParamByName(LinesParam::ForwardedAfterSeconds);
    // Zero and negative delays are sent as NULL, so a delay of 0 is stored as no delay given; 15
    // is sent as 15.
    if (Line.GetForwardedAfterSeconds() > 0)
        after.SetAsInteger(Line.GetForwardedAfterSeconds());
    else
        after.Clear();
    // The server stamps who and when.
    sp.ParamByName(LinesParam::LastModifiedDate).Clear();
    sp.ParamByName(LinesParam::LastModifiedByContactID).Clear();
    // The reference is kept because the same parameter is used twice: as input before the call
    // and, for an insert, as output after it.
    db::Param& id = sp.ParamByName(LinesParam::LineID);
    if (Inserting) {
        // Cleared so that no ID from an earlier insert is passed in, as the procedure object is
        // reused.
        id.Clear();
    } else {
        id.SetAsInteger(Line.GetID());
        // Trimming comes first, so a name made up of spaces counts as empty and leaves a NULL
        // column NULL. The insert branch has no such parameter, so a new line's hunt-group name is
        // not sent.
        text(LinesParam::HuntGroupName, "HuntGroupName", Line.GetHuntGroupName().trimmed());
    }
    sp.ExecProc();
    // Makes the new ID visible to AfterSave and Save, which read it from the same object for the
    // dependent records.
    if (Inserting)
        Line.SetID(dbproc::GetDBIntParamValue(id));
}

// A line without a cancellation object sends nothing, which leaves any stored record as it was.
// Called from Save, its own transaction wrapper runs within the one already open there. The line
// must have its ID by now.
void TdmLines::SaveHuntGroupCancel(const IOrvoLine& Line)
{
    const IOrvoHuntGroupCancelPtr cancel = Line.GetOrvoHuntGroupCancel();
    if (!cancel)
        return;
    InTransaction([&] {
        db::StoredProc& sp = *spUpdateHuntGroupCancelForLine;
        sp.ParamByName(LinesParam::LineID).SetAsInteger(Line.GetID());
        sp.ParamByName(LinesParam::ExcelSpreadsheetName).SetAsString(cancel->GetExcelSpreadsheetName());
        dbproc::SetDBIntParamValue(sp.ParamByName(LinesParam::StatusID), cancel->GetStatusID());
        sp.ParamByName(LinesParam::RefNo).SetAsString(cancel->GetRefNo());
        sp.ExecProc();
    });
}

// Returns the cancellation of a line, or null if the query gives no row, and SaveHuntGroupCancel
// takes that null as nothing to write. The caller receives a new shared object holding copies of
// the fields, so closing the query does not affect it.
IOrvoHuntGroupCancelPtr TdmLines::GetLineHuntGroupCancel(int LineID)
{
    db::Query& q = *qryGetLineHuntGroupCancel;
    q.ParamByName(LinesParam::LineID).SetAsInteger(LineID);
    dbproc::RefreshIt(q, false);
    IOrvoHuntGroupCancelPtr result;
    if (!q.IsEmpty()) {
        auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
        cancel->SetId(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("id"))));
        // Taken from the argument, not from a column of the row.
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

// Returns the server's message as text. The call changes nothing in the module's line data; LineID
// tells the server which line the number is meant for.
QString TdmLines::GetDuplicateTriggerNumberErrorForLine(int LineID, const QString& TriggerNo)
{
    db::StoredProc& sp = *spGetDuplicateTriggerNumberErrorForLine;
    sp.ParamByName(LinesParam::LineID).SetAsInteger(LineID);
    sp.ParamByName(LinesParam::TriggerNo).SetAsString(TriggerNo);
    // Clears the text left by the previous check, which would otherwise be passed back in through
    // this InputOutput parameter.
    sp.ParamByName(LinesParam::Message).Clear();
    sp.ExecProc();
    return sp.ParamByName(LinesParam::Message).AsString();
}

// Finds a line by its number together with its service description. The output parameter is
// cleared first so that the ID found by an earlier lookup cannot be passed in again.
int TdmLines::GetLineID(const QString& LineNo, const QString& ServiceDescription)
{
    db::StoredProc& sp = *spGetLineID;
    sp.ParamByName(LinesParam::LineNo).SetAsString(LineNo);
    sp.ParamByName(LinesParam::ServiceDescription).SetAsString(ServiceDescription);
    sp.ParamByName(LinesParam::LineID).Clear();
    sp.ExecProc();
    return dbproc::GetDBIntParamValue(sp.ParamByName(LinesParam::LineID));
}

// Runs the detailed line search with the text in SearchText and the given filters. The result
// stays in qryDetailedViewLines for the caller to read; SearchText and FilterAssociableStockID are
// module state and must be set before the call.
void TdmLines::GetLines_Detailed_Filter(int OutService, int InService, TOrvoViewAssignedLinesOption AssignedOptions, bool xActive,
                                        bool Expired, bool Disconnected, TOrvoYesNoBoth Ported, int OfficeID, int OUTTariffTypeId,
                                        int InServiceCompanyID, int InServiceGroupID, TLineViewFilterType LineViewFilterType)
{
    db::Query& q = *qryDetailedViewLines;
    // All three text filters are cleared before one is set. Without this, a search by grouping
    // followed by one by trigger number would apply both texts.
    q.ParamByName(LinesParam::LineNumber).Clear();
    q.ParamByName(LinesParam::grouping).Clear();
    q.ParamByName(LinesParam::TriggerNo).Clear();
    switch (LineViewFilterType) {
    case TLineViewFilterType::Grouping: q.ParamByName(LinesParam::grouping).SetAsString(SearchText); break;
    case TLineViewFilterType::TriggerNo: q.ParamByName(LinesParam::TriggerNo).SetAsString(SearchText); break;
    // Filter types other than Grouping and TriggerNo search by line number.
    default: q.ParamByName(LinesParam::LineNumber).SetAsString(SearchText); break;
    }
    q.ParamByName(LinesParam::IsAssigned).SetAsInteger(int(AssignedOptions));
    // -1 is sent as -1 here: the server reads it as any service.
    q.ParamByName(LinesParam::OutSID).SetAsInteger(OutService);
    q.ParamByName(LinesParam::InSID).SetAsInteger(InService);
    q.ParamByName(LinesParam::Active).SetAsBoolean(xActive);
    q.ParamByName(LinesParam::Expired).SetAsBoolean(Expired);
    q.ParamByName(LinesParam::Disconnected).SetAsBoolean(Disconnected);
    dbproc::SetDbParamValue(q.ParamByName(LinesParam::Ported), Ported);
    q.ParamByName(LinesParam::FilterAssociableStockID).SetAsInteger(FilterAssociableStockID);
    // These four IDs go through SetDBIntParamValue, unlike the two service IDs above, which are
    // passed on unchanged.
    dbproc::SetDBIntParamValue(q.ParamByName(ParamName::OfficeID), OfficeID);
    dbproc::SetDBIntParamValue(q.ParamByName(LinesParam::OUTTariffTypeID), OUTTariffTypeId);
    dbproc::SetDBIntParamValue(q.ParamByName(LinesParam::InServiceCompanyID), InServiceCompanyID);
    dbproc::SetDBIntParamValue(q.ParamByName(LinesParam::InServiceGroupID), InServiceGroupID);
    dbproc::RefreshIt(q, true);
    ViewDatasetLoaded = true;
}

// Fills Table with one row of six columns per customer: account number, name, active date,
// disconnection date, colour and an empty last cell. The order matters to readers that address
// cells by index.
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
    // Guarantees at least one row, so a line with no customers shows a placeholder. Code counting
    // customers must allow for this row.
    if (Table.IsEmpty())
        Table.Add(QStringList{QStringLiteral("Unassigned..."), {}, {}, {}, {}, {}});
}

// Replaces Table with one row per associated stock item. Account number and name share the fourth
// column: AcctNo 1001 with AcctName Example gives "(1001)Example". Unlike the customer table, this
// one stays empty if nothing is found.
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

// Replaces Table with pairs of date and minutes. The column count is set before the early return,
// so even an unsaved line gets a two-column table.
void TdmLines::LoadLineFreeMinutes(int LineID, TStringTable& Table)
{
    Table.Clear();
    Table.SetColCount(2);
    // A line with ID -1 is not stored yet, so the query is skipped and the table has no rows.
    if (LineID == -1)
        return;
    // Minutes are padded to ten characters with two decimals, so 12.5 becomes five spaces followed
    // by 12.50 and the figures line up on the right in a fixed-width font.
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewFreeMinutesForLine @lineID = :lineID"), {LineID}, [&](db::DataSet& Row) {
        Table.Add(QStringList{dbproc::GetDBDateTimeFieldAsString(Row.FieldByName(QStringLiteral("DT")), QStringLiteral("yyyy/mm/dd hh:nn:ss")),
                              QString::asprintf("%10.2f", Row.FieldByName(QStringLiteral("FreeMins")).AsFloat())});
    });
}
