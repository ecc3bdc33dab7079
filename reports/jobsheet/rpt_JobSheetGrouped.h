#pragma once
// The job sheet a technician takes to a client's site for one task. Part one
// on the task: the client, the job, the client's PABX and its programming,
// the house's equipment at the premises and the client's confirmation. Part
// two, on a new sheet and marked confidential in its footer: the client's
// groupings with their lines, SIM cards and items, the client note, the
// task's notes, the last three visits and the office's check list.
//
//   std::unique_ptr<TrptJobSheetGrouped> sheet(TfmBasic::Create<TrptJobSheetGrouped>());
//   sheet->SetTaskID(42);
//   sheet->DoubleSidedPrint = true;   // an empty page keeps part two on a sheet of its own
//   sheet->Destination = TOrvoReportDestination::rdScreen;
//   sheet->Print();
#include "dm_JobSheet.h"
#include "reporting/base/rpt_Basic.h"
#include "tasks_comms/taskforms/un_TaskFormSeams.h"
#include <memory>

namespace report {
class DataSetPipeline;
class Image;
class Label;
class Memo;
class SubReport;
} // namespace report

// The symbol-font characters the groupings print and the legend explains.
namespace JobSheetSymbol {
inline const QString Tariff = QStringLiteral("(");
inline const QString Inventory = QStringLiteral("8");
inline const QString SimOfContract = QStringLiteral("\u00C4");
} // namespace JobSheetSymbol

class TrptJobSheetGrouped : public TrptBasic {
    Q_OBJECT
public:
    explicit TrptJobSheetGrouped(QWidget* AOwner = nullptr);
    ~TrptJobSheetGrouped() override;
    TrptBasicDef GetDefinition() const override;

    int GetTaskID() const;
    void SetTaskID(int Value);
    bool DoubleSidedPrint = false;
    bool IncludeTaskNotes = true;

    void PrepareReport() override;
    void printToTXT() override;
    QString GetReportTitle() const override { return QStringLiteral("Job Sheet"); }

    TOrvoJobSheetInterface& JobSheet();

    report::Label* pplJobNo = nullptr;
    report::Label* pplConfidential = nullptr;
    report::Image* ppImageLogo = nullptr;
    report::Memo* ppMemoPabxTech = nullptr;
    report::Memo* ppMemoPabx = nullptr;
    report::SubReport* srSkipPage = nullptr;
    report::SubReport* srGroupings = nullptr;
    report::SubReport* srTaskNotes = nullptr;

private:
    void BuildPartOne();
    void BuildGroupings();
    std::unique_ptr<report::DataSetPipeline> FTask, FGroupings, FNotes, FEquipment, FVisits, FNetworks;
};

// The task form's "Print Job Sheet": the sheet of the request's task,
// previewed modally (as a PDF or in the preview window).
void PrintJobSheetForTask(const TJobSheetRequest& Request);
