#pragma once
// The workbench's Email Billing Recipients tab: the billing reports the
// persons receive for the customer's account, as a tree with one row per
// person and under it one row per report. The owner may empty the tree.
//
//   auto* fr = TfrBasic::Create<TfrCustBillingReports>(page);
//   fr->SetCustID(custID);
//   fr->LoadData();
//   ...
//   fr->ClearTree(); fr->SetCustID(-1);   // the customer changed
#include "customers/bases/fr_CustInfo.h"

#include <memory>

class QTreeWidget;
class TdmCustBillingReports;

class TfrCustBillingReports : public TfrCustInfo {
    Q_OBJECT
public:
    explicit TfrCustBillingReports(QWidget* AOwner = nullptr);
    ~TfrCustBillingReports() override;

    // Fills the tree for the customer; empty for -1.
    void LoadData();
    void ClearTree();

    using TfrCustInfo::Load;
    void Load() override { LoadData(); }
    // Empties the tree and forgets the customer.
    void Clear() override;

    // Parent rows carry the person's ContactID, child rows the report's
    // CustReportTypeID, as Qt::UserRole data of column 0.
    QTreeWidget* tvRecipients = nullptr;

private:
    std::unique_ptr<TdmCustBillingReports> FData;
};
