#pragma once
// The workbench's "Services" tab: the customer's usage-tracking records
// (service, estimated and average turnover, signed and installed dates). The
// workbench's Edit and Add open "Customer Service Usage Tracking" on the
// current row.
#include "customers/bases/fr_CustInfo.h"

#include <memory>

class TOrvoCustUsageTrackings;
namespace ui {
class DataGrid;
}

class TfrCustUsageTracking : public TfrCustInfo {
    Q_OBJECT
public:
    explicit TfrCustUsageTracking(QWidget* AOwner = nullptr);
    ~TfrCustUsageTracking() override;

    ui::DataGrid* dbgUsageTracking = nullptr;

    using TfrCustInfo::Load;
    void Load() override;
    void Clear() override;

private:
    std::unique_ptr<TOrvoCustUsageTrackings> FTrackings;
};
