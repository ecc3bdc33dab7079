#pragma once
// The data of a task's job sheet: the task with its client (the view
// dataset), then the client's details in one refresh: the house's equipment
// at the client, its PABX technicians and PABXs (read into lists), its
// groupings, the task's notes, the last site visits and the networks.
//
//   TOrvoJobSheetInterface sheet;
//   sheet.SetTaskID(42);
//   sheet.Load();               // no task row: "There is no data for the report: Job Sheet"
//   sheet.PabxTechnicians();    // filled by the refresh
#include "reporting/data/dm_Report.h"
#include <QStringList>
#include <vector>

namespace db {
class Query;
}

struct TJobSheetPabxTech {
    QString Tech, Company, TelNos;
};

struct TJobSheetPabx {
    QString Description, Manufacturer, Notes;
};

// The lines of a text without the leading and trailing lines that are empty
// after trimming.
QString TrimOuterEmptyLines(const QString& Text);

class TdmJobSheet : public TdmReport {
public:
    TdmJobSheet();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Job Sheet"); }
    void DoLoad() override;
    // Every customer query of the task row's customer, in one pass.
    void RefreshDetails();

    int TaskID = -1;
    std::vector<TJobSheetPabxTech> PabxTechnicians;
    std::vector<TJobSheetPabx> Pabxs;

    db::Query* qryTaskAndCust = nullptr;
    db::Query* qryReadEntities = nullptr;
    db::Query* qryViewTaskNotesForJobSheetTask = nullptr;
    db::Query* qryViewQXOwnedEquipmentAtCust = nullptr;
    db::Query* qryViewCustLastNSiteVisits = nullptr;
    db::Query* qryViewNetworksForJobsheet = nullptr;
    db::Query* qryCustPABXTech = nullptr;
    db::Query* qryCustPABX = nullptr;
};

class TOrvoJobSheetInterface : public TOrvoReportInterface {
public:
    TOrvoJobSheetInterface() : TOrvoReportInterface(std::make_unique<TdmJobSheet>()) {}
    int GetTaskID() const { return Dm().TaskID; }
    void SetTaskID(int Value) { Dm().TaskID = Value; }
    void RefreshDetails() { Dm().RefreshDetails(); }
    // The job body of the task row, trimmed of its empty outer lines.
    QString GetJobBodyText() const;
    const std::vector<TJobSheetPabxTech>& PabxTechnicians() const { return Dm().PabxTechnicians; }
    const std::vector<TJobSheetPabx>& Pabxs() const { return Dm().Pabxs; }
    TdmJobSheet& Dm() const { return Module<TdmJobSheet>(); }
};
