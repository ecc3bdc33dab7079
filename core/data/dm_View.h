#pragma once
// Data modules with a list ("view") dataset.
#include "dm_Threaded.h"

class TdmView : public TdmThreaded {
public:
    bool ViewDatasetLoaded = false;
    virtual db::DataSet* GetViewDataset() = 0;
    // Report modules rerun the view dataset here and refuse an empty one.
    virtual void OpenViewDataSet() {}
};
