/*
 * Loads the itemised bill by running one of four stored procedures: a summary, or one of three
 * call listings. GetLoadKind reduces the request's flags to a numbered kind, which tells whether
 * the summary is read and whether line allocations are passed. DoLoad picks the query by that
 * kind, fills its parameters and leaves the rest to the base class. Each query's SQL text and
 * parameter list come from the same table, so the two cannot drift apart.
 */
#include "dm_ItemisedBill.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include <QStringList>

namespace ItemisedBillParam {
// These strings go into the SQL as both the procedure's argument and the bound parameter, so their
// spelling has to match the procedures, odd ones included.
const QString CustID = QStringLiteral("custId");
const QString CustGroupID = QStringLiteral("CustGroupID");
const QString OutServiceID = QStringLiteral("outServiceId");
const QString AccID = QStringLiteral("accId");
const QString StartDate = QStringLiteral("startDate");
const QString EndDate = QStringLiteral("endDate");
const QString UseAccID = QStringLiteral("useAccId");
const QString EntityIDs = QStringLiteral("entityIds");
const QString LineAllocationIDs = QStringLiteral("lineAllocationIds");
const QString Entity = QStringLiteral("Entity");
const QString Comparative = QStringLiteral("Comparative");
const QString IsExtension = QStringLiteral("IsExtension");
const QString ShowActualDuration = QStringLiteral("ShowActualDuration");
const QString ExludeZeroRated = QStringLiteral("ExludeZeroRated");
const QString PrintCallDestination = QStringLiteral("printCallDestination");
const QString DontSummarizeData = QStringLiteral("DontSummarizeData");
const QString Page = QStringLiteral("page");
const QString RecsPerPage = QStringLiteral("recsPerPage");
const QString NumMoreRecs = QStringLiteral("numMoreRecs");
} // namespace ItemisedBillParam

namespace {

using namespace ItemisedBillParam;

// "exec <proc> @a = :a, @b = :b, ..." with the parameters in the order given.
QString ExecText(const QString& Proc, const db::QueryParams& Params)
{
    // For custId and page this gives "exec <proc> @custId = :custId, @page = :page". Arguments are
    // passed by name, so their order does not matter to the server.
    QStringList args;
    for (const db::QueryParam& p : Params)
        args << QStringLiteral("@%1 = :%1").arg(p.Name);
    return QStringLiteral("exec ") + Proc + QLatin1Char(' ') + args.join(QStringLiteral(", "));
}

const db::QueryParams& SummaryParams()
{
    using db::FieldType;
    // Page and RecsPerPage start at -1 and NumMoreRecs at 0. DoLoad does not touch these three, so
    // they go out with the values given here.
    static const db::QueryParams p{{CustID, FieldType::Integer},          {OutServiceID, FieldType::Integer},
                                   {AccID, FieldType::Integer},           {StartDate, FieldType::DateTime},
                                   {EndDate, FieldType::DateTime},        {UseAccID, FieldType::Boolean},
                                   {EntityIDs, FieldType::Memo},          {LineAllocationIDs, FieldType::Memo},
                                   {Page, FieldType::Integer, -1},        {RecsPerPage, FieldType::Integer, -1},
                                   {Entity, FieldType::Boolean},          {Comparative, FieldType::Boolean},
                                   {IsExtension, FieldType::Boolean},     {NumMoreRecs, FieldType::Integer, 0},
                                   {CustGroupID, FieldType::Integer},     {ShowActualDuration, FieldType::Boolean},
                                   {ExludeZeroRated, FieldType::Boolean}};
    return p;
}

const db::QueryParams& CallsParams()
{
    using db::FieldType;
    // Unlike the summary's list this has no paging, but it does have PrintCallDestination and
    // DontSummarizeData. That difference is why DoLoad sets those two only for a detailed kind.
    static const db::QueryParams p{{CustID, FieldType::Integer},        {CustGroupID, FieldType::Integer},
                                   {OutServiceID, FieldType::Integer},  {AccID, FieldType::Integer},
                                   {StartDate, FieldType::DateTime},    {EndDate, FieldType::DateTime},
                                   {UseAccID, FieldType::Boolean},      {PrintCallDestination, FieldType::Boolean},
                                   {EntityIDs, FieldType::Memo},        {LineAllocationIDs, FieldType::Memo},
                                   {Entity, FieldType::Boolean},        {Comparative, FieldType::Boolean},
                                   {IsExtension, FieldType::Boolean},   {DontSummarizeData, FieldType::Boolean},
                                   {ShowActualDuration, FieldType::Boolean}, {ExludeZeroRated, FieldType::Boolean}};
    return p;
}

// Fills the slot on first use and returns it by reference, so the date getters never give a null
// pointer.
INullDateTimePtr& Made(INullDateTimePtr& Slot)
{
    if (!Slot)
        Slot = std::make_shared<TNullDateTime>();
    return Slot;
}

} // namespace

TdmItemisedBill::TdmItemisedBill()
{
    // Every statement runs on the session's connection (the one named DRMQ).
    qryViewItemisedBillSummaryForCustOrGroup =
        AddQuery(QStringLiteral("qryViewItemisedBillSummaryForCustOrGroup"),
                 ExecText(QStringLiteral("dbo.spViewItemisedBillSummaryForCustOrGroup"), SummaryParams()), SummaryParams());
    // The three call queries share one parameter list, so DoLoad can fill whichever
    // GetCallsDataset returns without knowing which it is.
    qryViewItemisedBillCallsWithDataSummarized =
        AddQuery(QStringLiteral("qryViewItemisedBillCallsWithDataSummarized"),
                 ExecText(QStringLiteral("dbo.spViewItemisedBillCallsWithDataSummarized"), CallsParams()), CallsParams());
    qryViewItemisedBillAllLive =
        AddQuery(QStringLiteral("qryViewItemisedBillAllLive"),
                 ExecText(QStringLiteral("dbo.spViewItemisedBillCallsWithDataSummarizedAllCalls"), CallsParams()), CallsParams());
    qryViewItemisedBillArchiveIncluded =
        AddQuery(QStringLiteral("qryViewItemisedBillArchiveIncluded"),
                 ExecText(QStringLiteral("dbo.spViewItemisedBillCallsInclArchiveWithDataSummarizedAllCalls"), CallsParams()),
                 CallsParams());
}

TdmItemisedBill::~TdmItemisedBill() = default;

// The result is the shared object itself: a caller who changes the date through it changes what
// the next DoLoad sends.
INullDateTimePtr TdmItemisedBill::GetFromDate() { return Made(FFromDate); }
INullDateTimePtr TdmItemisedBill::GetToDate() { return Made(FToDate); }

TOrvoLineAllocationList& TdmItemisedBill::GetLineAllocations()
{
    // Created on first request, so a bill without chosen lines simply has an empty list.
    if (!FLineAllocations)
        FLineAllocations = std::make_unique<TOrvoLineAllocationList>();
    return *FLineAllocations;
}

db::Query* TdmItemisedBill::GetCallsDataset()
{
    // Chooses by CallsViewToUse alone and ignores the summary flags. A value outside the three,
    // from a cast for example, reaches the throw below.
    switch (CallsViewToUse) {
    case TCallsViewToUse::callsNormal: return qryViewItemisedBillCallsWithDataSummarized;
    case TCallsViewToUse::callsLiveAll: return qryViewItemisedBillAllLive;
    case TCallsViewToUse::CallsLiveArchiveAll: return qryViewItemisedBillArchiveIncluded;
    }
    throw EOrvoException(QStringLiteral("Invalid CallsViewToUse in TdmItemisedBill.CallsViewToUse"));
}

TItemisedBillLoadKind TdmItemisedBill::GetLoadKind() const
{
    // Kinds that pass the chosen line allocations: the per-line ones.
    const auto kind = [](int Kind) {
        // Both tables are indexed by kind, 0 to 13, and must keep the same length. Lines are
        // passed for kinds 0 and 3 to 7; the summary is read for 0, 1, 2, 6, 8 and 12. Kind 6
        // therefore does both and kind 13 neither.
        static const bool passes[] = {true, false, false, true, true, true, true, true, false, false, false, false, false, false};
        static const bool summary[] = {true, true, true, false, false, false, true, false, true, false, false, false, true, false};
        return TItemisedBillLoadKind{Kind, summary[Kind], passes[Kind]};
    };
    // The order of the tests sets the priority: comparative comes before IsVelio, and IsSMS plays
    // no part in a summary. A comparative entity summary gives 12 even when IsVelio is set.
    if (Summary) {
        if (IsComparative)
            return kind(IsEntity ? 12 : 6);
        if (IsVelio)
            return kind(IsEntity ? 2 : 1);
        return kind(IsEntity ? 8 : 0);
    }
    // For SMS and Velio the answer is kind 0 whether or not IsEntity is set, so a request with
    // Summary false can still end up on the summary query.
    if (IsComparative) {
        // No comparative detail exists for SMS and Velio services: their summary.
        if (IsSMS || IsVelio)
            return kind(0);
        return kind(IsEntity ? 13 : 7);
    }
    // Tested before IsSMS, so with both flags set the kind is 11 or 4, not 10 or 3.
    if (IsVelio)
        return kind(IsEntity ? 11 : 4);
    if (IsSMS)
        return kind(IsEntity ? 10 : 3);
    return kind(IsEntity ? 9 : 5);
}

db::Query* TdmItemisedBill::ChooseViewDataset()
{
    // Goes by the kind's Summary and not by the request's own flag, because the two differ when a
    // comparative detail falls back to kind 0.
    return GetLoadKind().Summary ? qryViewItemisedBillSummaryForCustOrGroup : GetCallsDataset();
}

void TdmItemisedBill::DoLoad()
{
    // Taken once for the parameter rules below. ChooseViewDataset works it out again from the same
    // unchanged fields, so both see the same kind.
    const TItemisedBillLoadKind kind = GetLoadKind();
    db::Query* view = ChooseViewDataset();
    FViewDataset = view;
    // IsExtension passes the lines whatever the kind says: kind 9 on its own sends none, but with
    // IsExtension set it does.
    const bool passLines = kind.PassesLineAllocations || IsExtension;
    QStringList ids;
    if (passLines) {
        TOrvoLineAllocationList& lines = GetLineAllocations();
        // IDs 4, 7 and 9 end up as the text "4,7,9"; an empty list gives an empty text.
        for (int i = 0; i < lines.Count(); ++i)
            ids << QString::number(lines.GetItem(i)->GetID());
    }
    // Closed before the parameters change, so rows from the previous load cannot be taken for the
    // result of the new values.
    view->Close();
    // True for the billing-period option only. The account code and both dates are sent in either
    // case, and this flag tells the procedure about the choice.
    view->ParamByName(ItemisedBillParam::UseAccID).SetAsBoolean(Option == TOrvoGenerationOption::goBillingPeriod);
    // Inside the class the member IsExtension hides the constant of the same name, hence the
    // namespace before the one and this-> before the other. From here to EntityIDs, the names used
    // are declared in both parameter lists.
    view->ParamByName(ItemisedBillParam::IsExtension).SetAsBoolean(this->IsExtension);
    view->ParamByName(ItemisedBillParam::Entity).SetAsBoolean(IsEntity);
    view->ParamByName(ItemisedBillParam::Comparative).SetAsBoolean(IsComparative);
    view->ParamByName(ItemisedBillParam::ExludeZeroRated).SetAsBoolean(this->ExludeZeroRated);
    view->ParamByName(ItemisedBillParam::CustID).SetAsInteger(CustomerID);
    view->ParamByName(ItemisedBillParam::OutServiceID).SetAsInteger(ServiceID);
    view->ParamByName(ItemisedBillParam::AccID).SetAsInteger(AccountCodeID);
    view->ParamByName(ItemisedBillParam::CustGroupID).SetAsInteger(this->CustGroupID);
    // The getters create a missing date object, so the helper always receives one, even if no date
    // was ever chosen.
    dbproc::SetDBParamNullDateTimeValue(view->ParamByName(ItemisedBillParam::StartDate), GetFromDate());
    dbproc::SetDBParamNullDateTimeValue(view->ParamByName(ItemisedBillParam::EndDate), GetToDate());
    // The list grows with the number of lines, so it goes through the varchar(max) helper.
    // Otherwise the parameter is emptied, or the IDs of an earlier load would be sent again.
    if (passLines)
        dbproc::SetVarcharMaxParam(view->ParamByName(ItemisedBillParam::LineAllocationIDs), ids.join(QLatin1Char(',')));
    else
        view->ParamByName(ItemisedBillParam::LineAllocationIDs).SetAsString(QString());
    view->ParamByName(ItemisedBillParam::EntityIDs).SetAsString(QString());
    // The summary procedure has neither; a detailed request may read it (kind 0).
    if (!kind.Summary) {
        view->ParamByName(ItemisedBillParam::PrintCallDestination).SetAsBoolean(PrintDestination);
        view->ParamByName(ItemisedBillParam::DontSummarizeData).SetAsBoolean(this->DontSummarizeData);
    }
    // The base's DoLoad comes last, when FViewDataset and all the parameters are in place.
    TdmReport::DoLoad();
}

void TOrvoItemisedBill::Assign(const TOrvoItemisedBill& Source)
{
    // Copies these eight settings only. Other options, such as the line allocations or the calls
    // view, keep the values the target already has.
    SetAccountCodeID(Source.GetAccountCodeID());
    SetCustomerID(Source.GetCustomerID());
    SetFromDate(Source.GetFromDate());
    SetIsComparative(Source.GetIsComparative());
    SetOption(Source.GetOption());
    SetServiceID(Source.GetServiceID());
    SetSummary(Source.GetSummary());
    SetToDate(Source.GetToDate());
}

// Returns the listing picked by CallsViewToUse, which is not the loaded dataset when the last load
// read the summary.
db::DataSet* TOrvoItemisedBill::GetCallsDataset() const { return Dm().GetCallsDataset(); }
