#pragma once
// "Statistics": per service the span of call dates and the numbers of lines
// and customers, with "Refresh" having the server work them out again.
#include "shell/base/fm_ControlBar.h"
#include "core/controls/un_ResourceHelper.h"
#include <memory>

class QToolBar;
class QTreeWidget;
class TSecureAction;
class TOrvoStatistics;

class TfmStatistics : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmStatistics(QWidget* AOwner = nullptr);
    ~TfmStatistics() override;
    void LoadStatistics();
    void actRefreshExecute();
    QToolBar* tbMain = nullptr;
    TSecureAction* actRefresh = nullptr;
    QTreeWidget* lvStatistics = nullptr;
    TImageList ImageList;

protected:
    void AfterConstruction() override;

private:
    TOrvoStatistics& Statistics();
    std::unique_ptr<TOrvoStatistics> FStatistics;
};
