#pragma once
// The parameter form of the tasks report: the task search fills it, and the
// report takes its filter.
#include "reporting/params/fm_RPTParams.h"

class IOrvoTaskSearchFilterSettings;
class TfrTaskSearch;

class TfmRptTasks : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRptTasks(QWidget* AOwner = nullptr);
    TfmRptTasks(QWidget* AOwner, QWidget* AParent);
    const IOrvoTaskSearchFilterSettings& GetTaskSearchFilterSettings() const;
    TfrTaskSearch* frTaskSearch = nullptr;

private:
    void Build();
};
