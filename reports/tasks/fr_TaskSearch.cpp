/*
 * Runs the report's own data module against the filter frame and shows the rows in a read-only
 * grid. The constructor builds the controls first, then the actions, the file writer and the
 * grid's menu that work on them. The first Preview creates the data module and ties its dataset to
 * the grid; later ones reuse both, and the destructor unties them.
 */
#include "fr_TaskSearch.h"
#include "dm_TaskReport.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/domain/un_Exceptions.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "tasks_comms/taskfilter/fr_TaskSearchFilter.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"
#include <QMenu>

TfrTaskSearch::TfrTaskSearch(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frTaskSearch"));
    // Has to exist before the layout below, which places it in the left column.
    frTaskSearchFilter = TfrBasic::Create<TfrTaskSearchFilter>(this);
    using namespace ui::layout;
    // The button handlers read their members when clicked, so actRefresh may still be null here.
    Splitter{Qt::Horizontal,
             {Column{Button{&btnRefresh, "btnRefresh", "Refresh", [this] { TfrBasic::ExecuteAction(actRefresh); }},
                     Item(frTaskSearchFilter).Grow(1)}
                  .Margins(0),
              Column{Widget{&dbgResults, "dbgResults"}
                         .Setup([](ui::DataGrid& Grid) {
                             Grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
                             Grid.SetMultiSelect(true);
                         })
                         .Grow(1),
                     Row{Stretch(), Button{&btnPreview, "btnPreview", "Preview", [this] { Preview(); }}}}
                  .Margins(0)
                  .Grow(1)}}
        .AttachTo(this);

    // The rows are counts: there is no task behind one to edit.
    actEdit = TfmBasic::NewSecureAction(this, "actEdit", QStringLiteral("&Edit"), {}, [] {});
    actEdit->SetEnabled(false);
    actRefresh = TfmBasic::NewSecureAction(this, "actRefresh", QStringLiteral("Refresh"), {}, [this] { Refresh(); });
    actSaveResults = TfmBasic::NewSecureAction(this, "actSaveResults", QStringLiteral("Save information to text file..."), {},
                                               [this] { WriteToFile->Execute(); });
    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, dbgResults);
    pmResults = new QMenu(dbgResults);
    pmResults->addAction(actEdit);
    pmResults->addAction(actRefresh);
    pmResults->addAction(actSaveResults);
    dbgResults->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(dbgResults, &QWidget::customContextMenuRequested, pmResults,
                [this](const QPoint& At) { pmResults->popup(dbgResults->viewport()->mapToGlobal(At)); });
}

TfrTaskSearch::~TfrTaskSearch()
{
    // FData is destroyed before the QWidget base deletes the child grid, so the grid must let go
    // of the dataset first.
    if (dbgResults)
        dbgResults->SetDataSet(nullptr);
}

const IOrvoTaskSearchFilterSettings& TfrTaskSearch::GetTaskSearchFilterSettings() const { return *frTaskSearchFilter; }

// Touches the filter alone: rows of an earlier Preview stay in the grid.
void TfrTaskSearch::Refresh() { frTaskSearchFilter->Clear(); }

void TfrTaskSearch::Preview()
{
    if (!FData) {
        FData = std::make_unique<TdmTaskReport>();
        dbgResults->SetDataSet(FData->GetViewDataset());
    }
    FData->SetTaskSearchFilterSettings(*frTaskSearchFilter);
    // EEmptyReport ends here; any other exception from Load reaches the caller.
    try {
        FData->Load();
    } catch (const EEmptyReport&) {
        // Told already; the grid shows the empty result.
    }
}
