/*
 * Runs a report's data step: Load fires the OnLoad hook, then DoLoad passes down the inheritance
 * chain, where a derived module sets its own parameters before calling the inherited one. The
 * chain ends in OpenViewDataSet, which refreshes the view dataset, so a parameter set after the
 * inherited call would miss that run. An empty query travels back up as an exception that Load
 * turns into EEmptyReport.
 */
#include "dm_Report.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Modal.h"

namespace ReportParam {
const QString AccID = QStringLiteral("AccID");
const QString ServiceID = QStringLiteral("ServiceID");
const QString StartDate = QStringLiteral("StartDate");
const QString EndDate = QStringLiteral("EndDate");
const QString OfficeID = QStringLiteral("OfficeID");
const QString OwnerID = QStringLiteral("OwnerID");
const QString OUTServiceID = QStringLiteral("OUTServiceID");
} // namespace ReportParam

TdmReport::TdmReport() { SetDatabaseConnection(SessionConnection()); }

db::Param& TdmReport::ViewParam(const QString& Name)
{
    db::DataSet* ds = GetViewDataset();
    if (auto* q = dynamic_cast<db::Query*>(ds))
        return q->ParamByName(Name);
    // A null dataset fails both casts as well, so it ends in the exception below.
    if (auto* p = dynamic_cast<db::StoredProc*>(ds))
        return p->ParamByName(Name);
    throw EOrvoException(QStringLiteral("%1: the view dataset has no parameters").arg(ClassName()));
}

void TdmReport::OpenViewDataSet()
{
    db::DataSet* ds = GetViewDataset();
    dbproc::RefreshIt(*ds, false);
    // Set before the empty check, so the flag is true even when the query turns out to have no
    // rows.
    ViewDatasetLoaded = true;
    // A stored-procedure component may legitimately return nothing.
    if (dynamic_cast<db::Query*>(ds) && (!ds->Active() || ds->IsEmpty()))
        throw EReportDatasetEmpty(GetReportName());
}

void TdmReport::DoLoad() { OpenViewDataSet(); }

void TdmReport::Load()
{
    // The hook runs ahead of DoLoad, so values it changes on the module still reach the
    // parameters; what it throws is not caught here.
    if (OnLoad)
        OnLoad(*this);
    try {
        DoLoad();
    } catch (const EReportDatasetEmpty& e) {
        if (!SilentExceptions)
            ui::MessageDlg(e.Message(), ui::MsgDlgType::mtInformation, ui::MsgDlgBtn::mbOK);
        // Raised in silent mode too: silence drops the message box, not the failure.
        throw EEmptyReport(QString());
    }
}

void TdmAccountID::DoLoad()
{
    ViewParam(ReportParam::AccID).SetAsInteger(AccountID);
    TdmReport::DoLoad();
}

void TdmAccService::DoLoad()
{
    dbproc::SetDBIntParamValue(ViewParam(ReportParam::ServiceID), ServiceID);
    TdmAccountID::DoLoad();
}

namespace {
// Fills the caller's slot on first use, so both getters return a non-null pointer to the module's
// own object, and a change made through it changes the module.
INullDateTimePtr& Made(INullDateTimePtr& Slot)
{
    if (!Slot)
        Slot = std::make_shared<TNullDateTime>();
    return Slot;
}
} // namespace

INullDateTimePtr TReportDateRange::GetStartDate() { return Made(FStartDate); }
void TReportDateRange::SetStartDate(const INullDateTimePtr& Value) { Made(FStartDate)->Assign(Value); }
INullDateTimePtr TReportDateRange::GetEndDate() { return Made(FEndDate); }
void TReportDateRange::SetEndDate(const INullDateTimePtr& Value) { Made(FEndDate)->Assign(Value); }

void TReportDateRange::SetDateParams(db::Param& StartParam, db::Param& EndParam)
{
    dbproc::SetDBParamNullDateTimeValue(EndParam, GetEndDate());
    dbproc::SetDBParamNullDateTimeValue(StartParam, GetStartDate());
}

void TdmAccDateRange::SetEndDate(const INullDateTimePtr& Value)
{
    // Compares only when both dates are set; an end equal to the start passes.
    if (Value && !Value->GetIsNull() && !GetStartDate()->GetIsNull() && Value->GetDateTime() < GetStartDate()->GetDateTime())
        throw EOrvoException(QStringLiteral("end date must be >= Start date"));
    TReportDateRange::SetEndDate(Value);
}

void TdmAccDateRange::DoLoad()
{
    // A date range run sends -1 in place of the account, even if AccountID is set; the dates are
    // sent under either option.
    ViewParam(ReportParam::AccID).SetAsInteger(Option == TOrvoGenerationOption::goDateRange ? -1 : AccountID);
    SetDateParams(ViewParam(ReportParam::StartDate), ViewParam(ReportParam::EndDate));
    TdmReport::DoLoad();
}

void TdmAccDateRangeService::DoLoad()
{
    ViewParam(ReportParam::ServiceID).SetAsInteger(ServiceID);
    TdmAccDateRange::DoLoad();
}

void TdmDateRange::DoLoad()
{
    SetDateParams(ViewParam(ReportParam::StartDate), ViewParam(ReportParam::EndDate));
    TdmReport::DoLoad();
}

void TdmOfficeOwnerDateRange::DoLoad()
{
    // ViewParam would also accept a stored procedure; this family takes a query only.
    if (!dynamic_cast<db::Query*>(GetViewDataset()))
        throw EOrvoException(QStringLiteral("%1: the view dataset must be a query").arg(ClassName()));
    ViewParam(ReportParam::OfficeID).SetAsInteger(OfficeID);
    ViewParam(ReportParam::OwnerID).SetAsInteger(OwnerID);
    ViewParam(ReportParam::OUTServiceID).SetAsInteger(OUTServiceID);
    TdmDateRange::DoLoad();
}
