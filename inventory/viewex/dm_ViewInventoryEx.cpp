/*
 * Runs the extended inventory search and the four mass changes through stored procedures. The
 * constructor declares the query and the procedures once; the methods then only bind values by
 * name and execute. ViewInventoryEx hands rows to a callback one at a time and stores none, while
 * the change methods give ExecProcArray a count and a function that fills in one element per item.
 * Calls on one module share its query, so a row callback must not start another search on the same
 * module: that would close the result being read.
 */
#include "dm_ViewInventoryEx.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace ViewInventoryExParam {
// The names without @ belong to the query and have to match the :placeholders in its text. The
// compiler does not compare them, so rename both together.
const QString MaxRows = QStringLiteral("MaxRows");
const QString CustID = QStringLiteral("CustID");
const QString AcctNoFilter = QStringLiteral("AcctNoFilter");
const QString AcctNameFilter = QStringLiteral("AcctNameFilter");
const QString GroupingId = QStringLiteral("GroupingId");
const QString GroupingFilter = QStringLiteral("GroupingFilter");
const QString StockID = QStringLiteral("StockID");
const QString StockDescrFilter = QStringLiteral("StockDescrFilter");
const QString InventoryID = QStringLiteral("InventoryID");
const QString SerialNoFilter = QStringLiteral("SerialNoFilter");
const QString InTransit = QStringLiteral("InTransit");
const QString Faulty = QStringLiteral("Faulty");
const QString Allocatable = QStringLiteral("Allocatable");
const QString Trackable = QStringLiteral("Trackable");
const QString WrittenOff = QStringLiteral("WrittenOff");
// The names with @ belong to the stored procedures, which are bound directly and not through a
// statement text. CustID and @CustID are therefore two constants and cannot be swapped.
const QString AtCustID = QStringLiteral("@CustID");
const QString AtInventoryID = QStringLiteral("@InventoryID");
const QString AtEntityID = QStringLiteral("@EntityID");
const QString AtStockID = QStringLiteral("@StockID");
const QString AtFaulty = QStringLiteral("@Faulty");
const QString AtInTransit = QStringLiteral("@InTransit");
} // namespace ViewInventoryExParam

TdmViewInventoryEx::TdmViewInventoryEx()
{
    namespace P = ViewInventoryExParam;
    // The statement passes its arguments by name, so their order is free, but each placeholder
    // needs an entry with its type in the list below. SerialNoFilter is a WideMemo, unlike the
    // other text filters, because it carries a whole pasted list of serial numbers.
    qryViewInventoryEx = AddQuery(
        QStringLiteral("qryViewInventoryEx"),
        QStringLiteral("exec dbo.spViewInventoryEx @MaxRows = :MaxRows, @CustID = :CustID, @AcctNoFilter = :AcctNoFilter, "
                       "@AcctNameFilter = :AcctNameFilter, @GroupingId = :GroupingId, @GroupingFilter = :GroupingFilter, "
                       "@StockID = :StockID, @StockDescrFilter = :StockDescrFilter, @InventoryID = :InventoryID, "
                       "@SerialNoFilter = :SerialNoFilter, @InTransit = :InTransit, @Faulty = :Faulty, @Allocatable = :Allocatable, "
                       "@Trackable = :Trackable, @WrittenOff = :WrittenOff"),
        {{P::MaxRows, FieldType::Integer},        {P::CustID, FieldType::Integer},          {P::AcctNoFilter, FieldType::WideString},
         {P::AcctNameFilter, FieldType::WideString}, {P::GroupingId, FieldType::Integer},   {P::GroupingFilter, FieldType::WideString},
         {P::StockID, FieldType::Integer},        {P::StockDescrFilter, FieldType::WideString}, {P::InventoryID, FieldType::Integer},
         {P::SerialNoFilter, FieldType::WideMemo}, {P::InTransit, FieldType::Boolean},      {P::Faulty, FieldType::Boolean},
         {P::Allocatable, FieldType::Boolean},    {P::Trackable, FieldType::Boolean},       {P::WrittenOff, FieldType::Boolean}});
    // The return value is declared ahead of the named parameters. Binding goes by name, so this
    // extra entry does not shift the others.
    spChangeInventoryEntity = AddStoredProc(QStringLiteral("spChangeInventoryEntity"), QStringLiteral("dbo.spChangeInventoryEntity"),
                                            {db::ReturnValue,
                                             {P::AtCustID, FieldType::Integer},
                                             {P::AtInventoryID, FieldType::Integer},
                                             {P::AtEntityID, FieldType::Integer}});
    spChangeInventoryStockId = AddStoredProc(QStringLiteral("spChangeInventoryStockId"), QStringLiteral("dbo.spChangeInventoryStockId"),
                                             {db::ReturnValue, {P::AtInventoryID, FieldType::Integer}, {P::AtStockID, FieldType::Integer}});
    // This procedure and the in-transit one have the same shape, an item ID and one Boolean, which
    // is what lets ChangeFlag serve both.
    spChangeInventoryFaulty = AddStoredProc(QStringLiteral("spChangeInventoryFaulty"), QStringLiteral("dbo.spChangeInventoryFaulty"),
                                            {db::ReturnValue, {P::AtInventoryID, FieldType::Integer}, {P::AtFaulty, FieldType::Boolean}});
    spChangeInventoryInTransit =
        AddStoredProc(QStringLiteral("spChangeInventoryInTransit"), QStringLiteral("dbo.spChangeInventoryInTransit"),
                      {db::ReturnValue, {P::AtInventoryID, FieldType::Integer}, {P::AtInTransit, FieldType::Boolean}});
}

void TdmViewInventoryEx::ViewInventoryEx(const TViewInventoryExFilter& F, const std::function<void(db::DataSet& Row)>& RowProc)
{
    namespace P = ViewInventoryExParam;
    db::Query& q = *qryViewInventoryEx;
    // A result still open from an earlier call is closed first, so that the new values apply to a
    // fresh execution.
    q.Close();
    // The row limit is bound as a plain integer since it has no "any" value; the filter's default
    // is 1000.
    q.ParamByName(P::MaxRows).SetAsInteger(F.MaxRows);
    // The IDs go through a helper and not SetAsInteger, because their default of -1 stands for no
    // particular record and is not a real ID.
    dbproc::SetDBIntParamValue(q.ParamByName(P::CustID), F.CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(P::GroupingId), F.GroupingId);
    dbproc::SetDBIntParamValue(q.ParamByName(P::StockID), F.StockID);
    dbproc::SetDBIntParamValue(q.ParamByName(P::InventoryID), F.InventoryID);
    q.ParamByName(P::AcctNoFilter).SetAsString(F.AcctNoFilter);
    q.ParamByName(P::AcctNameFilter).SetAsString(F.AcctNameFilter);
    q.ParamByName(P::GroupingFilter).SetAsString(F.GroupingFilter);
    q.ParamByName(P::StockDescrFilter).SetAsString(F.StockDescrFilter);
    // Bound with the helper for long text, in keeping with the WideMemo type declared in the
    // constructor.
    dbproc::SetVarcharMaxParam(q.ParamByName(P::SerialNoFilter), F.SerialNoFilter);
    // The flags have three states, so they need the helper as well; SetAsBoolean could not express
    // -1 for any.
    dbproc::SetDbParamValue(q.ParamByName(P::InTransit), F.InTransit);
    dbproc::SetDbParamValue(q.ParamByName(P::Faulty), F.Faulty);
    dbproc::SetDbParamValue(q.ParamByName(P::Allocatable), F.Allocatable);
    dbproc::SetDbParamValue(q.ParamByName(P::Trackable), F.Trackable);
    dbproc::SetDbParamValue(q.ParamByName(P::WrittenOff), F.WrittenOff);
    try {
        q.Open();
        // Reading starts at the row where Open leaves the query. RowProc gets the live query and
        // has to copy what it needs, because Next moves the same object on.
        for (; !q.Eof(); q.Next())
            RowProc(q);
    } catch (...) {
        // Reached when Open fails and also when RowProc throws; the error goes on to the caller
        // with the query closed.
        q.Close();
        throw;
    }
    q.Close();
}

void TdmViewInventoryEx::ChangeInventoryEntities(int CustID, const std::vector<int>& InventoryIDs, int EntityID)
{
    namespace P = ViewInventoryExParam;
    // The lambda is called with an index and fills in that element. With items 7 and 9, customer 3
    // and grouping 5 it binds (3, 7, 5) and then (3, 9, 5): only the item changes from one element
    // to the next.
    spChangeInventoryEntity->ExecProcArray(int(InventoryIDs.size()), [&](int i, db::Params& Params) {
        Params.ParamByName(P::AtCustID).SetAsInteger(CustID);
        Params.ParamByName(P::AtInventoryID).SetAsInteger(InventoryIDs[std::size_t(i)]);
        Params.ParamByName(P::AtEntityID).SetAsInteger(EntityID);
    });
}

void TdmViewInventoryEx::ChangeInventoryFaulty(const std::vector<int>& InventoryIDs, bool Faulty)
{
    ChangeFlag(*spChangeInventoryFaulty, ViewInventoryExParam::AtFaulty, InventoryIDs, Faulty);
}

void TdmViewInventoryEx::ChangeInventoryInTransit(const std::vector<int>& InventoryIDs, bool InTransit)
{
    ChangeFlag(*spChangeInventoryInTransit, ViewInventoryExParam::AtInTransit, InventoryIDs, InTransit);
}

// FlagParam has to be the Boolean parameter declared for Proc in the constructor, so the two
// arguments belong together: @Faulty with the faulty procedure, @InTransit with the other. The
// item parameter has the same name in both.
void TdmViewInventoryEx::ChangeFlag(db::StoredProc& Proc, const QString& FlagParam, const std::vector<int>& InventoryIDs, bool Value)
{
    Proc.ExecProcArray(int(InventoryIDs.size()), [&](int i, db::Params& Params) {
        Params.ParamByName(ViewInventoryExParam::AtInventoryID).SetAsInteger(InventoryIDs[std::size_t(i)]);
        Params.ParamByName(FlagParam).SetAsBoolean(Value);
    });
}

void TdmViewInventoryEx::ChangeInventoryStockIds(const std::vector<int>& InventoryIDs, int StockID)
{
    namespace P = ViewInventoryExParam;
    // All listed items get the same StockID. No customer is passed, so the list may span several
    // accounts, unlike a change of grouping.
    spChangeInventoryStockId->ExecProcArray(int(InventoryIDs.size()), [&](int i, db::Params& Params) {
        Params.ParamByName(P::AtInventoryID).SetAsInteger(InventoryIDs[std::size_t(i)]);
        Params.ParamByName(P::AtStockID).SetAsInteger(StockID);
    });
}
