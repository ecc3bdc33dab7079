/*
 * Runs the late-call query and copies each row into a caller's list, marks single calls as done
 * through a stored procedure, and lists the call type groups. The constructors register the
 * queries and the procedure once, and the load methods reuse them, so each load closes its query
 * before the next run. A row becomes one list entry: the account as its text, the other columns as
 * sub-items in display order, and the IDs as hidden values that later identify the row for a
 * detailed load or for MarkLateCdrDone.
 */
#include "dm_LateCDRconsole.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

using db::FieldType;

namespace LateCdrParam {
// The names from here to CustID must match the colon placeholders in the constructor's query text,
// because LoadLateCDR finds the parameters by these constants.
const QString FilterMasterStatusIDs = QStringLiteral("FilterMasterStatusIDs");
const QString FilterCompanyIDs = QStringLiteral("FilterCompanyIDs");
const QString FilterInServiceIDs = QStringLiteral("FilterInServiceIDs");
const QString FilterCallGroupTypeIDs = QStringLiteral("FilterCallGroupTypeIDs");
const QString CutoffReceivedDate = QStringLiteral("CutoffReceivedDate");
const QString Detailed = QStringLiteral("Detailed");
const QString CustID = QStringLiteral("custID");
// This one is a parameter of the stored procedure, so it carries the @ itself.
const QString CallsID = QStringLiteral("@callsID");

// The row's columns in the console's order after the account (the row's text).
const char* const Columns[] = {"AcctName",     "Office",       "MasterStatus", "Supplier",           "CallTypeGroup",
                               "EarliestReceivedDate", "LatestReceivedDate", "Usage", "NoOfCalls", "SupplierCost",
                               "CustomerCost", "BillCycleOfAccount", "LineNo", "CallDateTime"};

// Counts as "#,", usage and money as "#,.#0"; empty when null.
QString Number(const db::Field& Field, bool Whole)
{
    // Null is tested first so that a missing amount shows as blank and not as a zero.
    if (Field.IsNull())
        return {};
    // For example, a cost of 1234.5 becomes 1,234.50, while a count of 1234 becomes 1,234.
    return Whole ? rtl::FormatFloat(QStringLiteral("#,"), Field.AsInteger()) : rtl::FormatFloat(QStringLiteral("#,.#0"), Field.AsFloat());
}

// Closes the query at the end of the scope, also when Open or a field read throws. It holds only a
// reference, so the query must outlive it.
struct TCloseLateQuery {
    db::DataSet& DataSet;
    ~TCloseLateQuery() { DataSet.Close(); }
};
} // namespace LateCdrParam

TdmLateCDRconsole::TdmLateCDRconsole()
{
    using namespace LateCdrParam;
    qryLateCDR = AddQuery(QStringLiteral("qryLateCDR"),
                          QStringLiteral("exec dbo.spViewCallsForLateCDRConsole @FilterMasterStatusIDs = :FilterMasterStatusIDs, "
                                         "@FilterCompanyIDs = :FilterCompanyIDs, @FilterInServiceIDs = :FilterInServiceIDs, "
                                         "@FilterCallGroupTypeIDs = :FilterCallGroupTypeIDs, @CutoffReceivedDate = :CutoffReceivedDate, "
                                         "@Detailed = :Detailed, @custID = :custID"),
                          {{FilterMasterStatusIDs, FieldType::Memo},
                           {FilterCompanyIDs, FieldType::Memo},
                           {FilterInServiceIDs, FieldType::Memo},
                           {FilterCallGroupTypeIDs, FieldType::Memo},
                           {CutoffReceivedDate, FieldType::DateTime},
                           {Detailed, FieldType::Boolean},
                           {CustID, FieldType::Integer}},
                          QStringLiteral("DRMQ"));
    spLateCDRconsoleMarkCallDone = AddStoredProc(QStringLiteral("spLateCDRconsoleMarkCallDone"), QStringLiteral("dbo.spLateCDRconsoleMarkCallDone"),
                                                 {db::ReturnValue, {CallsID, FieldType::Integer}});
}

// The status filter comes before the list and the other three ID filters after the cutoff. All are
// plain strings, so a swapped pair still compiles but filters on the wrong column.
void TdmLateCDRconsole::LoadLateCDR(int ACustID, const QString& MasterStatusIDs, IOwnedItemList& List, bool ADetailed,
                                    std::optional<rtl::TDateTime> Cutoff, const QString& CallGroupTypeIDs, const QString& InServiceIDs,
                                    const QString& CompanyIDs)
{
    using namespace LateCdrParam;
    List.Clear();
    db::Query& q = *qryLateCDR;
    q.Close();
    q.ParamByName(FilterMasterStatusIDs).SetAsString(MasterStatusIDs);
    q.ParamByName(FilterCompanyIDs).SetAsString(CompanyIDs);
    q.ParamByName(FilterInServiceIDs).SetAsString(InServiceIDs);
    q.ParamByName(FilterCallGroupTypeIDs).SetAsString(CallGroupTypeIDs);
    // The query object is reused, so without a cutoff the parameter is cleared to null; otherwise
    // the date of an earlier load would stay in force.
    if (Cutoff)
        q.ParamByName(CutoffReceivedDate).SetAsDateTime(*Cutoff);
    else
        q.ParamByName(CutoffReceivedDate).Clear();
    q.ParamByName(Detailed).SetAsBoolean(ADetailed);
    dbproc::SetDBIntParamValue(q.ParamByName(CustID), ACustID);
    TCloseLateQuery closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const IInterfacePtr added = List.Add();
        // The list creates the entry, so it must be a list whose entries implement this interface;
        // the frame arranges that with GetElTreeItemIDStringClass.
        const auto item = IntfCast<IOrvoIDStringWithSubItemsAndLateCDRConsoleItem>(added);
        // A null ID becomes -1, the same value an unset TLateCdrItem holds.
        const auto id = [&q](const char* Name) {
            const db::Field& f = q.FieldByName(QLatin1String(Name));
            return f.IsNull() ? -1 : f.AsInteger();
        };
        item->setIdDescription(id("CallsID"), q.FieldByName(QStringLiteral("AcctNo")).AsString());
        const IOwnedItemListPtr subItems = item->GetSubItems();
        // A sub-item is added even when its text is empty, because position alone decides the tree
        // column: AcctName at index 0 lands in column 1, as the account fills column 0.
        for (const char* column : Columns) {
            const db::Field& f = q.FieldByName(QLatin1String(column));
            const QString name = QLatin1String(column);
            const QString text = name == QLatin1String("NoOfCalls")                         ? Number(f, true)
                                 : name == QLatin1String("Usage") || name.endsWith(QLatin1String("Cost")) ? Number(f, false)
                                                                                                  : f.AsString();
            IntfCast<IIdentityDescription>(subItems->Add())->setDescription(text);
        }
        // ExpandSummary sends these IDs back as filters to fetch the calls behind a summary row,
        // and CallsID is what the write-off and done actions work on.
        ILateCDRConsoleItem& late = item->GetLateCDRConsoleItem();
        late.SetCustID(id("CustID"));
        late.SetMasterStatusID(id("MasterStatusID"));
        late.SetInServiceID(id("InServiceID"));
        late.SetCallGroupTypeID(id("CallGroupTypeID"));
        late.SetCompanyID(id("CompanyID"));
        late.SetCallsID(id("CallsID"));
    }
}

// Handles one call per execution; the frame loops over its selected rows.
void TdmLateCDRconsole::MarkLateCdrDone(int CallsID)
{
    spLateCDRconsoleMarkCallDone->ParamByName(LateCdrParam::CallsID).SetAsInteger(CallsID);
    spLateCDRconsoleMarkCallDone->ExecProc();
}

TdmCallTypeGroups::TdmCallTypeGroups()
{
    qryCallTypeGroups = AddQuery(QStringLiteral("qryCallTypeGroups"), QStringLiteral("exec dbo.spViewCallTypeGroups"), {},
                                 QStringLiteral("DRMQ"));
}

void TdmCallTypeGroups::LoadCallTypeGroups(TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryCallTypeGroups;
    q.Close();
    LateCdrParam::TCloseLateQuery closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("description")).AsString(), q.FieldByName(QStringLiteral("id")).AsInteger());
}
