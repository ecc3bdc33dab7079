#pragma once
// The workbench's Bills tab: the customer's bills of one account code (or
// of all, "<all>") above the bills grid, with the tab's Adjustment and
// Payment commands beside the picker. The workbench hosts it by the name
// "TfrCustBills", loads it for the current customer and opens a bill's form
// by its BillTypeID.
#include "custbills/bills/un_Bills.h"
#include "customers/bases/fr_CustInfo.h"

#include <memory>

class QToolBar;
class TfrSelectAccountCode;
namespace ui { class DataGrid; }

class TfrCustBills : public TfrCustInfo {
    Q_OBJECT
public:
    explicit TfrCustBills(QWidget* AOwner = nullptr);
    ~TfrCustBills() override;

    QWidget* pnlTop = nullptr;
    TfrSelectAccountCode* frSelectAccountCode = nullptr;
    QToolBar* tbBills = nullptr;
    ui::DataGrid* dbgBills = nullptr;

    using TfrCustInfo::Load;
    // The bills of the customer and the picker's account code (-1: every one).
    void Load() override;
    void Clear() override;
    int GetAccID();
    TOrvoBills& Bills();

private:
    // The workbench's commands of the tab, once it made them.
    void AddWorkbenchCommands();
    std::unique_ptr<TOrvoBills> FBills;
    bool FCommandsAdded = false;
};
