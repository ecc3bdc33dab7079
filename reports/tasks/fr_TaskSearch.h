#pragma once
// The task search of the tasks report: the task search filter on the left
// with "Refresh" (clears it) over it, and beside it a grid of the rows the
// report would print, filled by "Preview" and savable to a text file.
//
//   auto* fr = TfrBasic::Create<TfrTaskSearch>(parent);
//   ... the user ticks offices and categories ...
//   fr->Preview();                       // the grid shows the report's rows
//   fr->GetTaskSearchFilterSettings();   // what the report is given
#include "shell/base/fr_basic.h"
#include <memory>

class IOrvoTaskSearchFilterSettings;
class QMenu;
class QPushButton;
class TdmTaskReport;
class TfrTaskSearchFilter;
class TkvxWriteToFile;
class TSecureAction;
namespace ui {
class DataGrid;
}

class TfrTaskSearch : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrTaskSearch(QWidget* AOwner = nullptr);
    ~TfrTaskSearch() override;

    const IOrvoTaskSearchFilterSettings& GetTaskSearchFilterSettings() const;
    // The filter back to its start (the root alone, last week).
    void Refresh();
    // The report's rows for the filter in the grid; no rows are reported as
    // the report reports them.
    void Preview();
    // The data module of the preview; null before the first.
    TdmTaskReport* ReportData() const { return FData.get(); }

    TfrTaskSearchFilter* frTaskSearchFilter = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnPreview = nullptr;
    ui::DataGrid* dbgResults = nullptr;
    QMenu* pmResults = nullptr;
    TSecureAction* actEdit = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actSaveResults = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;

private:
    std::unique_ptr<TdmTaskReport> FData;
};
