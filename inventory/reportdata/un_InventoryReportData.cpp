/*
 * Runs the view query of a derived report module, which must have called SetReport before
 * parameters or data are used.
 */
#include "un_InventoryReportData.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"

void TdmInventoryReport::SetReport(QString ReportName, db::Query* ViewQuery)
{
    FReportName = std::move(ReportName);
    FView = ViewQuery;
}

db::DataSet* TdmInventoryReport::GetViewDataset() { return FView; }

void TdmInventoryReport::OpenViewDataSet()
{
    // Closing first makes a repeated load run the query again with the current parameters.
    FView->Close();
    FView->Open();
    // Set before the empty check, so it is true even when the exception is raised.
    ViewDatasetLoaded = true;
    if (FView->IsEmpty())
        throw EReportDatasetEmpty(FReportName);
}

int TdmInventoryReport::GetIntParam(const QString& Name) const { return dbproc::GetDBIntParamValue(FView->ParamByName(Name)); }
void TdmInventoryReport::SetIntParam(const QString& Name, int Value) { dbproc::SetDBIntParamValue(FView->ParamByName(Name), Value); }
