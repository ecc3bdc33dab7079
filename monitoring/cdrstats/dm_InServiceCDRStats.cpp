/*
 * Moves statistics between the database and the objects the caller passes in, with one stored
 * procedure behind each load or save. The constructor registers the queries and procedures with
 * their parameters, and the other methods reach them through the member pointers and the shared
 * names in CDRStatsParam. A load empties its target first, then opens its query and adds one entry
 * per row, so a failure part way leaves the target empty or partly filled. Loading days needs a
 * service object that already has its ID. A save copies the object's getters into the parameters
 * and executes at once.
 */
#include "dm_InServiceCDRStats.h"
#include "un_CDRStatColumns.h"
#include "core/data/un_DataSetCloser.h"
#include "core/domain/un_Identity.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

using db::FieldType;
using db::ParamDirection;

namespace CDRStatsParam {
// These names have to match the placeholders in the query texts and the parameters declared in the
// constructor. The procedures declare theirs with a leading @, while the save methods look them up
// without it. Result columns are read by separate literals, so a renamed parameter does not rename
// a column.
const QString InServiceID = QStringLiteral("InServiceID");
const QString Complete = QStringLiteral("Complete");
const QString FromDT = QStringLiteral("fromDT");
const QString CallDate = QStringLiteral("CallDate");
const QString ServiceIncompleteDropPercent = QStringLiteral("ServiceIncompleteDropPercent");
const QString ContractAlertableDropPercent = QStringLiteral("ContractAlertableDropPercent");
const QString AcceptableTimeLagDays = QStringLiteral("AcceptableTimeLagDays");
const QString EnableSupplierAlerts = QStringLiteral("EnableSupplierAlerts");
const QString ProviderName = QStringLiteral("ProviderName");
const QString ProviderEmail = QStringLiteral("ProviderEmail");
const QString CCEmail = QStringLiteral("CCEmail");
const QString BCCEmail = QStringLiteral("BCCEmail");
const QString CompleteDT = QStringLiteral("CompleteDT");
const QString Reason = QStringLiteral("reason");

// Takes the setter as a member pointer, so one helper serves the received-from, received-to and
// completion dates. Each call makes a new date object, which keeps the days from sharing one. The
// setter is called for a null field too, with the object as constructed, so the day gets an object
// either way.
void ReadNullDate(db::DataSet& Q, const QString& Field, IOrvoInServicesCDRStatItem& Item,
                  void (IOrvoInServicesCDRStatItem::*Set)(const INullDateTimePtr&))
{
    auto value = std::make_shared<TNullDateTime>();
    const db::Field& f = Q.FieldByName(Field);
    if (!f.IsNull())
        value->SetDateTime(false, f.AsDateTime());
    (Item.*Set)(value);
}
} // namespace CDRStatsParam

TdmInServiceCDRStats::TdmInServiceCDRStats()
{
    using namespace CDRStatsParam;
    const QString drmq = QStringLiteral("DRMQ");
    qryServices = AddQuery(QStringLiteral("qryServices"), QStringLiteral("exec dbo.spViewUsageCheckedServices"), drmq);
    // The placeholders are bound by name, so each one in the text needs an entry of the same name
    // and a fitting type in the list that follows.
    qryServiceUsage = AddQuery(QStringLiteral("qryServiceUsage"),
                               QStringLiteral("exec dbo.spViewUsageCheckedServicesUsage @InServiceID = :InServiceID, "
                                              "@Complete = :Complete, @fromDT = :fromDT"),
                               {{InServiceID, FieldType::Integer}, {Complete, FieldType::Boolean}, {FromDT, FieldType::DateTime}},
                               drmq);
    qryReceivedDays = AddQuery(QStringLiteral("qryReceivedDays"),
                               QStringLiteral("exec dbo.spViewUsageCheckedServicesUsageByReceivedDate @InServiceID = :InServiceID, "
                                              "@CallDate = :CallDate"),
                               {{InServiceID, FieldType::Integer}, {CallDate, FieldType::DateTime}}, drmq);
    // The text lengths of 50 for the name and 1000 for the address fields are the same limits the
    // settings form puts on its edits. Change both sides together, along with the procedure.
    spSaveInServiceCDRImportSetting =
        AddStoredProc(QStringLiteral("spSaveInServiceCDRImportSetting"), QStringLiteral("dbo.spSaveInServiceCDRImportSetting"),
                      {db::ReturnValue,
                       {"@InServiceID", FieldType::Integer},
                       {"@ServiceIncompleteDropPercent", FieldType::Integer},
                       {"@ContractAlertableDropPercent", FieldType::Integer},
                       {"@ProviderContactID", FieldType::Integer},
                       {"@AcceptableTimeLagDays", FieldType::Integer},
                       {"@EnableSupplierAlerts", FieldType::Boolean},
                       {"@ProviderName", FieldType::WideString, ParamDirection::Input, 50},
                       {"@ProviderEmail", FieldType::WideString, ParamDirection::Input, 1000},
                       {"@CCEmail", FieldType::WideString, ParamDirection::Input, 1000},
                       {"@BCCEmail", FieldType::WideString, ParamDirection::Input, 1000}});
    spSaveInServicesCDRStat = AddStoredProc(QStringLiteral("spSaveInServicesCDRStat"), QStringLiteral("dbo.spSaveInServicesCDRStat"),
                                            {db::ReturnValue,
                                             {"@InServiceID", FieldType::Integer},
                                             {"@CallDate", FieldType::DateTime},
                                             {"@Complete", FieldType::Boolean},
                                             {"@reason", FieldType::WideString, ParamDirection::Input, 100},
                                             {"@CompleteDT", FieldType::DateTime}});
}

// Fills in a service's settings and averages but not its days; those come from
// LoadInServicesCDRStat, called for one service at a time.
void TdmInServiceCDRStats::LoadInServicesCDRStats(IOrvoInServicesCDRStats& Stats)
{
    // The order is Sunday first, because the loop below turns a weekday number into an index by
    // subtracting one: day 1 reads AvgUsageSu, day 2 AvgUsageMo and day 7 AvgUsageSa.
    static const char* const averages[] = {"AvgUsageSu", "AvgUsageMo", "AvgUsageTu", "AvgUsageWe",
                                           "AvgUsageTh", "AvgUsageFr", "AvgUsageSa"};
    Stats.Clear();
    db::Query& q = *qryServices;
    q.Close();
    // The closer is set up before Open, so the query is also closed when Open itself throws, and
    // not just when a row fails.
    TDataSetCloser closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const IOrvoInServicesCDRStatPtr stat = Stats.Add();
        stat->SetInServiceID(q.FieldByName(QStringLiteral("InServiceID")).AsInteger());
        stat->SetInService(q.FieldByName(QStringLiteral("InService")).AsString());
        stat->SetServiceIncompleteDropPercent(q.FieldByName(QStringLiteral("ServiceIncompleteDropPercent")).AsInteger());
        stat->SetContractAlertableDropPercent(q.FieldByName(QStringLiteral("ContractAlertableDropPercent")).AsInteger());
        stat->SetProviderName(q.FieldByName(QStringLiteral("ProviderName")).AsString());
        stat->SetProviderEmail(q.FieldByName(QStringLiteral("ProviderEmail")).AsString());
        stat->SetCCEmail(q.FieldByName(QStringLiteral("CCEmail")).AsString());
        stat->SetBCCEmail(q.FieldByName(QStringLiteral("BCCEmail")).AsString());
        stat->SetAcceptableTimeLagDays(q.FieldByName(QStringLiteral("AcceptableTimeLagDays")).AsInteger());
        stat->SetEnableSupplierAlerts(q.FieldByName(QStringLiteral("EnableSupplierAlerts")).AsBoolean());
        for (int dow = 1; dow <= 7; ++dow)
            stat->SetAvgWeekdayUsage(dow, q.FieldByName(QLatin1String(averages[dow - 1])).AsFloat());
    }
}

// Works on a service that already carries its ID, since that ID selects the rows. The weeks held
// so far are dropped, so a second call with another date replaces the days instead of adding to
// them.
void TdmInServiceCDRStats::LoadInServicesCDRStat(IOrvoInServicesCDRStat& Stat, const INullDateTimePtr& FromDate)
{
    using namespace CDRStatsParam;
    Stat.ClearWeeks();
    db::Query& q = *qryServiceUsage;
    q.Close();
    q.ParamByName(InServiceID).SetAsInteger(Stat.GetInServiceID());
    // Sent as null on each load: this method does not restrict the days by completion and instead
    // reads the flag back for each row.
    q.ParamByName(Complete).Clear();
    // The query object is reused between calls, so the parameter is cleared explicitly; otherwise
    // the date of an earlier call could still be in it. A given date loses its time of day: 15:30
    // is sent as midnight of the same day, which keeps that whole day in the range.
    if (!FromDate || FromDate->GetIsNull())
        q.ParamByName(FromDT).Clear();
    else
        q.ParamByName(FromDT).SetAsDateTime(rtl::DateOf(FromDate->GetDateTime()));
    TDataSetCloser closer{q};
    q.Open();
    // Lives outside the loop so that AddCDRStatDay can put a row into the week of the row before.
    // Only neighbouring rows are compared, so the row order matters: rows from weeks A, A, B, A
    // give three week entries, A, B and A again.
    IOrvoInServicesCDRStatWeekPtr week;
    for (q.First(); !q.Eof(); q.Next()) {
        const IOrvoInServicesCDRStatItemPtr day = AddCDRStatDay(Stat, week, q.FieldByName(QStringLiteral("CallDate")).AsDateTime());
        ReadNullDate(q, QStringLiteral("FromReceivedDate"), *day, &IOrvoInServicesCDRStatItem::SetFromReceivedDate);
        ReadNullDate(q, QStringLiteral("ToReceivedDate"), *day, &IOrvoInServicesCDRStatItem::SetToReceivedDate);
        day->SetUsageMinutes(q.FieldByName(QStringLiteral("UsageMinutes")).AsFloat());
        day->SetUsagePercentage(q.FieldByName(QStringLiteral("UsagePercentage")).AsFloat());
        day->SetNoCalls(q.FieldByName(QStringLiteral("NoCalls")).AsInteger());
        day->SetNoCallsPercent(q.FieldByName(QStringLiteral("NoCallsPercent")).AsFloat());
        day->SetComplete(q.FieldByName(QStringLiteral("Complete")).AsBoolean());
        ReadNullDate(q, QStringLiteral("CompleteDT"), *day, &IOrvoInServicesCDRStatItem::SetCompleteDT);
        day->SetOverdue(q.FieldByName(QStringLiteral("Overdue")).AsBoolean());
        day->SetRatedPercent(q.FieldByName(QStringLiteral("RatedPercent")).AsInteger());
        day->SetHoliday(q.FieldByName(QStringLiteral("Holiday")).AsString());
        day->SetHasPending(q.FieldByName(QStringLiteral("HasPending")).AsBoolean());
        day->SetInboundCost(q.FieldByName(QStringLiteral("InboundCost")).AsCurrency());
    }
}

// Builds display rows rather than domain objects: the values are turned into text here, and the
// list entries need to support both interfaces they are cast to below.
void TdmInServiceCDRStats::LoadInServicesCDRStatReceivedDays(int AInServiceID, IOwnedItemList& List, rtl::TDateTime ACallDate)
{
    using namespace CDRStatsParam;
    List.Clear();
    db::Query& q = *qryReceivedDays;
    q.Close();
    q.ParamByName(InServiceID).SetAsInteger(AInServiceID);
    q.ParamByName(CallDate).SetAsDateTime(ACallDate);
    TDataSetCloser closer{q};
    q.Open();
    // A null value leaves its cell empty.
    auto text = [&q](const char* Field, const auto& Format) -> QString {
        // The null test comes before the formatter runs, so a missing figure stays distinct from a
        // real value. The formatter is passed in, which lets dates, figures and counts share this
        // test.
        const db::Field& f = q.FieldByName(QLatin1String(Field));
        return f.IsNull() ? QString() : Format(f);
    };
    // This is the RTL's format language, not Qt's: mm after yyyy is the month here, while Qt would
    // read mm as minutes.
    const auto date = [](const db::Field& f) { return rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), f.AsDateTime()); };
    // Two decimals are kept, so 12.5 shows as 12.50.
    const auto figure = [](const db::Field& f) { return rtl::FormatFloat(QStringLiteral("#.#0"), f.AsFloat()); };
    // Whole numbers without decimals or a thousands separator, so 1234 shows as 1234.
    const auto count = [](const db::Field& f) { return rtl::FormatFloat(QStringLiteral("#"), f.AsFloat()); };
    for (q.First(); !q.Eof(); q.Next()) {
        const IInterfacePtr entry = List.Add();
        const bool pending = q.FieldByName(QStringLiteral("HasPending")).AsBoolean();
        // The ID is a pending flag and not a key. Several rows can carry the same one, so it
        // cannot be used to find a particular day.
        IntfCast<IIdentity>(entry)->setId(pending ? 1 : 0);
        const auto cells = IntfCast<ICDRStatCells>(entry);
        // Sub-items are numbered one below the columns, hence the subtraction: a column constant
        // of 3 would be written to sub-item 2. From and To both show ReceivedDate because a row
        // stands for a single receiving day.
        cells->SetSubItemAsText(CDRStatCol::ReceivedFrom - 1, text("ReceivedDate", date), -1);
        cells->SetSubItemAsText(CDRStatCol::ReceivedTo - 1, text("ReceivedDate", date), -1);
        // SetCellRed takes the column number itself, without the subtraction used for the texts.
        // The flag is the same one that sets the row's ID.
        cells->SetCellRed(CDRStatCol::ReceivedTo, pending);
        cells->SetSubItemAsText(CDRStatCol::UsageMins - 1, text("UsageMinutes", figure), -1);
        cells->SetSubItemAsText(CDRStatCol::UsageMinsPercent - 1, text("UsagePercentage", figure), -1);
        cells->SetSubItemAsText(CDRStatCol::NoCalls - 1, text("NoCalls", count), -1);
        cells->SetSubItemAsText(CDRStatCol::NoCallsPercent - 1, text("NoCallsPercent", figure), -1);
        cells->SetSubItemAsText(CDRStatCol::RatedPercent - 1, text("RatedPercent", figure), -1);
    }
}

// Sends the editable settings and leaves out the service name and weekday averages, which are
// loaded for display. Since the values come through the interface's getters, a statistic backed by
// form controls saves what those controls show at this moment.
void TdmInServiceCDRStats::SaveInServicesCDRStat(const IOrvoInServicesCDRStat& Stat)
{
    db::StoredProc& sp = *spSaveInServiceCDRImportSetting;
    sp.ParamByName(CDRStatsParam::InServiceID).SetAsInteger(Stat.GetInServiceID());
    sp.ParamByName(CDRStatsParam::ServiceIncompleteDropPercent).SetAsInteger(Stat.GetServiceIncompleteDropPercent());
    sp.ParamByName(CDRStatsParam::ContractAlertableDropPercent).SetAsInteger(Stat.GetContractAlertableDropPercent());
    sp.ParamByName(CDRStatsParam::AcceptableTimeLagDays).SetAsInteger(Stat.GetAcceptableTimeLagDays());
    sp.ParamByName(CDRStatsParam::EnableSupplierAlerts).SetAsBoolean(Stat.GetEnableSupplierAlerts());
    sp.ParamByName(CDRStatsParam::ProviderName).SetAsString(Stat.GetProviderName());
    sp.ParamByName(CDRStatsParam::ProviderEmail).SetAsString(Stat.GetProviderEmail());
    sp.ParamByName(CDRStatsParam::CCEmail).SetAsString(Stat.GetCCEmail());
    sp.ParamByName(CDRStatsParam::BCCEmail).SetAsString(Stat.GetBCCEmail());
    sp.ExecProc();
}

void TdmInServiceCDRStats::SaveInServicesCDRStatItem(const IOrvoInServicesCDRStatItem& Item)
{
    // The day is saved under its service's ID, which is looked up from the item. An item without a
    // service still goes to the procedure, with -1 as the ID.
    const IOrvoInServicesCDRStatPtr service = CDRStatItemService(Item);
    db::StoredProc& sp = *spSaveInServicesCDRStat;
    sp.ParamByName(CDRStatsParam::InServiceID).SetAsInteger(service ? service->GetInServiceID() : -1);
    sp.ParamByName(CDRStatsParam::CallDate).SetAsDateTime(Item.GetCallDate());
    sp.ParamByName(CDRStatsParam::Complete).SetAsBoolean(Item.GetComplete());
    // A null completion date goes as null, whatever date it still holds.
    const INullDateTimePtr completed = Item.GetCompleteDT();
    // Covers a missing date object as well as one marked null. The procedure object is reused
    // between saves, so Clear also removes the date that an earlier day may have left in the
    // parameter.
    if (!completed || completed->GetIsNull())
        sp.ParamByName(CDRStatsParam::CompleteDT).Clear();
    else
        sp.ParamByName(CDRStatsParam::CompleteDT).SetAsDateTime(completed->GetDateTime());
    // The parameter is declared with a length of 100, so an input for the reason should keep to
    // that limit.
    sp.ParamByName(CDRStatsParam::Reason).SetAsString(Item.GetReason());
    sp.ExecProc();
}

// Lets a caller save whatever is selected without knowing its kind. The day is tried first and the
// service second. A null pointer fails both casts, so nothing is saved and no error is raised.
void TdmInServiceCDRStats::SaveIOrvoServiceCDRStatAny(const IOrvoServiceCDRStatBasePtr& Stat)
{
    if (const auto item = std::dynamic_pointer_cast<IOrvoInServicesCDRStatItem>(Stat))
        SaveInServicesCDRStatItem(*item);
    else if (const auto service = std::dynamic_pointer_cast<IOrvoInServicesCDRStat>(Stat))
        SaveInServicesCDRStat(*service);
}
