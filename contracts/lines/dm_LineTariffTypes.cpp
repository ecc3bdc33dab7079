/*
 * Stores and reads a line's tariff periods through two queries and one stored procedure. Whole
 * lists are read through the view query and written row by row, while a single period is edited in
 * a cached-update query whose OnUpdateRecord handler does the write. Both write paths end in
 * ExecUpdate, so one procedure covers inserting and updating. Loading a list leaves the view query
 * open, and GetCurViewTariffTypeID reads that same query, so its answer depends on the line opened
 * last.
 */
#include "dm_LineTariffTypes.h"
#include "un_OrvoLineTariffType.h"
#include "contracts/periods/un_OrvoLineTariffTypeList.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace LineTariffTypesParam {
// These names are used both to declare parameters and to look them up. The SQL texts repeat :ID
// and :LineID as literals, so renaming either constant means changing its query too.
const QString ID = QStringLiteral("ID");
const QString LineID = QStringLiteral("LineID");
const QString LineTariffTypeID = QStringLiteral("LineTariffTypeID");
const QString TariffTypeID = QStringLiteral("TariffTypeID");
const QString ActiveDate = QStringLiteral("ActiveDate");
const QString DisconDate = QStringLiteral("DisconDate");
const QString RETURN_VALUE = QStringLiteral("RETURN_VALUE");
} // namespace LineTariffTypesParam

TdmLineTariffTypes::TdmLineTariffTypes()
{
    using namespace LineTariffTypesParam;
    qryGetLineTariffType = AddQuery(QStringLiteral("qryGetLineTariffType"), QStringLiteral("EXEC dbo.spGetLineTariffType @ID = :ID"),
                                    {{ID, FieldType::Integer}});
    // Edits stay in the dataset until they are applied, which is when the OnUpdateRecord handler
    // below runs for the changed row.
    qryGetLineTariffType->SetCachedUpdates(true);
    qryViewLineTariffType = AddQuery(QStringLiteral("qryViewLineTariffType"),
                                     QStringLiteral("EXEC dbo.spViewLineTariffTypes @LineID = :LineID"), {{LineID, FieldType::Integer}});
    spUpdateLineTariffType = AddStoredProc(QStringLiteral("spUpdateLineTariffType"), QStringLiteral("dbo.spUpdateLineTariffType"),
                                           {db::ReturnValue,
                                            {LineTariffTypesParam::LineID, FieldType::Integer},
                                            {LineTariffTypesParam::LineTariffTypeID, FieldType::Integer},
                                            {LineTariffTypesParam::TariffTypeID, FieldType::Integer},
                                            {LineTariffTypesParam::ActiveDate, FieldType::DateTime},
                                            {LineTariffTypesParam::DisconDate, FieldType::DateTime}});
    // The single period is written through the same procedure; its ID comes back.
    qryGetLineTariffType->OnUpdateRecord = [this](db::DataSet& Row, db::UpdateRequest Request, db::UpdateAction& Action) {
        // Throwing before ExecUpdate keeps a deleted row from being written back as if it had been
        // modified.
        if (Request == db::UpdateRequest::Delete)
            throw EOrvoException(QStringLiteral("A %1 may not be deleted.").arg(QStringLiteral("LineTariffType")));
        db::Field& id = Row.FieldByName(ID);
        ExecUpdate(dbproc::GetDBIntFieldValue(Row.FieldByName(LineID)), dbproc::GetDBIntFieldValue(id),
                   dbproc::GetDBIntFieldValue(Row.FieldByName(QStringLiteral("TariffTypeID"))),
                   Row.FieldByName(QStringLiteral("ActiveDate")).AsDateTime(),
                   dbproc::GetDbFieldAsNullDateTime(Row.FieldByName(QStringLiteral("DisconDate"))));
        // The ID can be assigned only while the row is being edited, so Edit is called unless the
        // row is already in Edit or Insert.
        if (Row.State() != db::DataSetState::Edit && Row.State() != db::DataSetState::Insert)
            Row.Edit();
        // Read right after ExecUpdate: the procedure object is shared, and its return value
        // belongs to the latest execution.
        id.SetAsInteger(spUpdateLineTariffType->ParamByName(LineTariffTypesParam::RETURN_VALUE).AsInteger());
        // Applied tells the dataset that the row has been written, so it does not try an update of
        // its own.
        Action = db::UpdateAction::Applied;
    };
}

TdmDataDef TdmLineTariffTypes::GetDataDef() const { return {OrvoClassOf<TOrvoLineTariffType>(), QStringLiteral("LineTariffType")}; }

// Sets each input on every call, because the procedure object is reused and a skipped parameter
// would keep the preceding period's value.
void TdmLineTariffTypes::ExecUpdate(int LineID, int PeriodID, int TariffTypeID, rtl::TDateTime ActiveDate,
                                    const INullDateTimePtr& DisconDate)
{
    using namespace LineTariffTypesParam;
    db::StoredProc& sp = *spUpdateLineTariffType;
    sp.ParamByName(LineTariffTypesParam::LineID).SetAsInteger(LineID);
    // -1 is sent as it stands: the server inserts for it.
    sp.ParamByName(LineTariffTypesParam::LineTariffTypeID).SetAsInteger(PeriodID);
    sp.ParamByName(LineTariffTypesParam::ActiveDate).SetAsDateTime(ActiveDate);
    dbproc::SetDBIntParamValue(sp.ParamByName(LineTariffTypesParam::TariffTypeID), TariffTypeID);
    dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(LineTariffTypesParam::DisconDate), DisconDate);
    sp.ExecProc();
}

void TdmLineTariffTypes::OpenViewDataSetForLine(int LineID)
{
    qryViewLineTariffType->ParamByName(LineTariffTypesParam::LineID).SetAsInteger(LineID);
    dbproc::RefreshIt(*qryViewLineTariffType, false);
    ViewDatasetLoaded = true;
}

// Replaces whatever AList held, so a line without periods ends with an empty list. The view query
// stays open afterwards, positioned past its last row.
void TdmLineTariffTypes::GetLineTariffTypeList(int LineID, TOrvoLineTariffTypeList& AList)
{
    AList.Clear();
    OpenViewDataSetForLine(LineID);
    db::Query& q = *qryViewLineTariffType;
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoLineTariffTypeItem* item = AList.AddPeriod();
        item->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ID"))));
        item->SetDescription(q.FieldByName(QStringLiteral("TariffTypeDescr")).AsString());
        item->SetActiveDate(q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
        item->SetDisconDate(dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("DisconDate"))));
        item->SetTariffTypeID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("TariffTypeID"))));
    }
}

// Each period costs one procedure call. A list with IDs 12 and -1 gives an update of 12 and then
// an insert, both under the LineID passed in, which must therefore be a stored line's ID.
void TdmLineTariffTypes::SaveLineTariffTypeList(int LineID, const TOrvoLineTariffTypeList& AList)
{
    InTransaction([&] {
        for (int i = 0; i < AList.Count(); ++i) {
            const TOrvoLineTariffTypeItem& period = *AList.Period(i);
            ExecUpdate(LineID, period.GetID(), period.GetTariffTypeID(), period.GetActiveDate(), period.GetDisconDate());
        }
    });
}

int TdmLineTariffTypes::GetCurViewTariffTypeID() const
{
    const db::Query& q = *qryViewLineTariffType;
    // A closed or empty view has no current row to read, so -1 is returned without touching the
    // field.
    if (!q.Active() || q.IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ID")));
}
