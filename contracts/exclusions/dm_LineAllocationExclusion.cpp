/*
 * Runs the catalogue's queries and stored procedures. The constructor registers the statements,
 * and each public load or write works through RunAndClose, so a dataset is closed again before the
 * call returns or throws. Rows are not kept here: ReadRows hands them one at a time to the
 * caller's callback, and LoadLineAllocationExclusionList combines the two reads into a nested
 * list.
 */
#include "dm_LineAllocationExclusion.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_IDStrings.h"
#include "platform/data/DataSet.h"

namespace LineAllocationExclusionParam {
// ID and LowerID differ only in case. The display-order procedures are declared with ID, the save
// procedures with id, and each ParamByName below uses the spelling its own statement was declared
// with.
const QString ID = QStringLiteral("ID");
const QString LowerID = QStringLiteral("id");
const QString StatusID = QStringLiteral("LineAllocationExclusionStatusID");
const QString Description = QStringLiteral("Description");
const QString DisplayOrder = QStringLiteral("displayOrder");
} // namespace LineAllocationExclusionParam

namespace {

namespace P = LineAllocationExclusionParam;

// Runs a statement and closes it afterwards, also when it fails.
template <class D, class F> void RunAndClose(D* DataSet, F&& Body)
{
    // The closing sits in a destructor, so an exception from Body still travels on to the caller
    // once the dataset is closed. D is a query for the loads and a stored procedure for the
    // writes.
    struct TCloser {
        D* DataSet;
        ~TCloser() { DataSet->Close(); }
    } closer{DataSet};
    Body();
}

// One reader serves both queries because both select id, displayOrder and Description. Proc runs
// while Query is open, so it must not start another load on the same query, which would close it
// in the middle of the loop. With no rows Proc is not called.
void ReadRows(db::Query* Query, const TdmLineAllocationExclusion::TRowProc& Proc)
{
    // Closing first makes Open run the statement afresh with the parameter values set just before.
    Query->Close();
    Query->Open();
    for (Query->First(); !Query->Eof(); Query->Next())
        Proc(Query->FieldByName(P::LowerID).AsInteger(), Query->FieldByName(P::DisplayOrder).AsInteger(),
             Query->FieldByName(P::Description).AsString());
}

} // namespace

TdmLineAllocationExclusion::TdmLineAllocationExclusion()
{
    using db::FieldType;
    using db::ParamDirection;
    // Description and Id break ties, so statuses that share a displayOrder still come back in a
    // stable sequence.
    qryViewLineAllocationExclusionStatuses = AddQuery(
        QStringLiteral("qryViewLineAllocationExclusionStatuses"),
        QStringLiteral("select id, Description, displayOrder from dbo.LineAllocationExclusionStatus "
                       "order by displayOrder, Description, Id"));
    // With a null parameter isnull falls back to the column itself, so the condition compares the
    // column with itself and lets the details of all statuses through. With 4 it keeps only the
    // rows whose status ID is 4.
    qryViewLineAllocationExclusionDetail = AddQuery(
        QStringLiteral("qryViewLineAllocationExclusionDetail"),
        QStringLiteral("select id, Description, LineAllocationExclusionStatusID, displayOrder "
                       "from dbo.LineAllocationExclusionDetail "
                       "where LineAllocationExclusionStatusID = isnull(:LineAllocationExclusionStatusID, LineAllocationExclusionStatusID) "
                       "order by displayOrder, Description, id"),
        {{P::StatusID, FieldType::Integer}});
    // The id parameter is input/output, but SaveStatus does not read it back, so a caller learns
    // the ID of a new row by loading again. The same holds for the detail procedure and
    // SaveDetail.
    spSaveLineAllocationExclusionStatus = AddStoredProc(
        QStringLiteral("spSaveLineAllocationExclusionStatus"), QStringLiteral("dbo.spSaveLineAllocationExclusionStatus"),
        {db::ReturnValue,
         {P::LowerID, FieldType::Integer, ParamDirection::InputOutput},
         {P::Description, FieldType::WideString, ParamDirection::Input, 50},
         {P::DisplayOrder, FieldType::Integer}});
    spSaveLineAllocationExclusionDetail = AddStoredProc(
        QStringLiteral("spSaveLineAllocationExclusionDetail"), QStringLiteral("dbo.spSaveLineAllocationExclusionDetail"),
        {db::ReturnValue,
         {P::LowerID, FieldType::Integer, ParamDirection::InputOutput},
         {P::StatusID, FieldType::Integer},
         {P::Description, FieldType::WideString, ParamDirection::Input, 50},
         {P::DisplayOrder, FieldType::Integer}});
    spLineAllocExclusionStatusChangeDisplayOrder = AddStoredProc(
        QStringLiteral("spLineAllocExclusionStatusChangeDisplayOrder"),
        QStringLiteral("dbo.spLineAllocExclusionStatusChangeDisplayOrder"),
        {db::ReturnValue, {P::ID, FieldType::Integer}, {P::DisplayOrder, FieldType::Integer}});
    spLineAllocExclusionDetailChangeDisplayOrder = AddStoredProc(
        QStringLiteral("spLineAllocExclusionDetailChangeDisplayOrder"),
        QStringLiteral("dbo.spLineAllocExclusionDetailChangeDisplayOrder"),
        {db::ReturnValue, {P::ID, FieldType::Integer}, {P::DisplayOrder, FieldType::Integer}});
}

void TdmLineAllocationExclusion::LoadLineAllocationExclusions(const TRowProc& Proc)
{
    RunAndClose(qryViewLineAllocationExclusionStatuses, [&] { ReadRows(qryViewLineAllocationExclusionStatuses, Proc); });
}

void TdmLineAllocationExclusion::LoadDetailForStatus(int StatusID, const TRowProc& Proc)
{
    RunAndClose(qryViewLineAllocationExclusionDetail, [&] {
        // The parameter has to be set before ReadRows opens the query, since its value is used at
        // that point.
        dbproc::SetDBIntParamValue(qryViewLineAllocationExclusionDetail->ParamByName(P::StatusID), StatusID);
        ReadRows(qryViewLineAllocationExclusionDetail, Proc);
    });
}

// Two statuses, the first with details 5 and 6 and the second with none, give two entries: one
// with two sub-items, one with no sub-items. Both levels keep the order the queries return. One
// detail query runs per status.
void TdmLineAllocationExclusion::LoadLineAllocationExclusionList(const IOwnedItemListPtr& List)
{
    List->Clear();
    // The statuses first: the detail query must not run while the status query is being read.
    std::vector<std::pair<int, QString>> statuses;
    LoadLineAllocationExclusions([&](int ID, int, const QString& Description) { statuses.emplace_back(ID, Description); });
    for (const auto& [id, description] : statuses) {
        // List must create items that support IIDStringWithSubItems, as the sub-items are added
        // through that interface.
        auto status = IntfCast<IIDStringWithSubItems>(List->Add());
        status->setIdDescription(id, description);
        LoadDetailForStatus(id, [&](int DetailID, int, const QString& DetailDescription) {
            status->AddSubItem()->setIdDescription(DetailID, DetailDescription);
        });
    }
}

void TdmLineAllocationExclusion::SaveStatus(int ID, const QString& Description, int DisplayOrder)
{
    RunAndClose(spSaveLineAllocationExclusionStatus, [&] {
        // IDs go through SetDBIntParamValue because -1 stands for "no ID" here. The display order
        // is a plain number, with 0 the first place, so it is set directly.
        dbproc::SetDBIntParamValue(spSaveLineAllocationExclusionStatus->ParamByName(P::LowerID), ID);
        spSaveLineAllocationExclusionStatus->ParamByName(P::Description).SetAsString(Description);
        spSaveLineAllocationExclusionStatus->ParamByName(P::DisplayOrder).SetAsInteger(DisplayOrder);
        spSaveLineAllocationExclusionStatus->ExecProc();
    });
}

void TdmLineAllocationExclusion::SaveDetail(int ID, int StatusID, const QString& Description, int DisplayOrder)
{
    RunAndClose(spSaveLineAllocationExclusionDetail, [&] {
        dbproc::SetDBIntParamValue(spSaveLineAllocationExclusionDetail->ParamByName(P::LowerID), ID);
        // The parent status is sent on each save, for an edited detail as well as a new one.
        dbproc::SetDBIntParamValue(spSaveLineAllocationExclusionDetail->ParamByName(P::StatusID), StatusID);
        spSaveLineAllocationExclusionDetail->ParamByName(P::Description).SetAsString(Description);
        spSaveLineAllocationExclusionDetail->ParamByName(P::DisplayOrder).SetAsInteger(DisplayOrder);
        spSaveLineAllocationExclusionDetail->ExecProc();
    });
}

// Works on a stored row, so the ID is set as a plain integer with no meaning for -1. Among three
// siblings at 0, 1 and 2, sending 3 for the row at 0 puts it last.
void TdmLineAllocationExclusion::ChangeStatusDisplayOrder(int ID, int DisplayOrder)
{
    RunAndClose(spLineAllocExclusionStatusChangeDisplayOrder, [&] {
        spLineAllocExclusionStatusChangeDisplayOrder->ParamByName(P::ID).SetAsInteger(ID);
        spLineAllocExclusionStatusChangeDisplayOrder->ParamByName(P::DisplayOrder).SetAsInteger(DisplayOrder);
        spLineAllocExclusionStatusChangeDisplayOrder->ExecProc();
    });
}

// The position counts among the details of the row's own status. No status ID is sent, so this
// call names no other parent; SaveDetail is the one that does.
void TdmLineAllocationExclusion::ChangeDetailDisplayOrder(int ID, int DisplayOrder)
{
    RunAndClose(spLineAllocExclusionDetailChangeDisplayOrder, [&] {
        spLineAllocExclusionDetailChangeDisplayOrder->ParamByName(P::ID).SetAsInteger(ID);
        spLineAllocExclusionDetailChangeDisplayOrder->ParamByName(P::DisplayOrder).SetAsInteger(DisplayOrder);
        spLineAllocExclusionDetailChangeDisplayOrder->ExecProc();
    });
}
