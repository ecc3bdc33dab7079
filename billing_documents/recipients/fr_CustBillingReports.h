#pragma once
// A customer's billing report recipients: one row per subscription (account,
// service, report type, format, the person with address, state and own
// account), with "Add Report", "Remove Selected Report" and "Edit Person".
// The workbench's "Email Billing Recipients" tab hosts it through
// TfrCustBillingReportsTab, which gives its Add and Delete to these commands.
//
//   auto* fr = TfrBasic::Create<TfrCustBillingReports>(page);
//   fr->SetCustID(custID);
//   fr->RefreshFrameData();
#include "shell/trees/fr_OrvoBaseELTree.h"
#include "customers/frames/un_CustWorkbenchFrames.h"

#include <memory>

class TdmCustBillingReports;

class TfrCustBillingReports : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrCustBillingReports(QWidget* AOwner = nullptr);
    ~TfrCustBillingReports() override;

    static inline const QString RemoveQuestion = QStringLiteral("This will remove the selected recipient of the report.\r\nAre you sure?");

    int GetCustID() const { return FCustID; }
    // Only stored; the next load lists that customer's.
    void SetCustID(int Value) { FCustID = Value; }
    // Empties the grid.
    void Clear();
    // The subscriptions as loaded: one ID string per row with its sub-items.
    const IOwnedItemList& List() const { return *FList; }

    TSecureAction* actAddReport = nullptr;
    TSecureAction* actRemoveReport = nullptr;
    TSecureAction* secaEditPerson = nullptr;

protected:
    void LoadData() override;

private:
    void AddReport();
    void RemoveReport();
    void EditPerson();
    void UpdateActions();

    int FCustID = -1;
    IOwnedItemListPtr FList;
    std::unique_ptr<TdmCustBillingReports> FData;
};

// The frame as the workbench's tab: loads for the workbench's customer;
// Add, Delete and Edit of the workbench run the frame's three commands.
class TfrCustBillingReportsTab : public TfrCustInfo, public ICustWorkbenchItems {
    Q_OBJECT
public:
    explicit TfrCustBillingReportsTab(QWidget* AOwner = nullptr);

    using TfrCustInfo::Load;
    void Load() override;
    void Clear() override;
    void RunItemAction(TItemMode Mode) override;
    bool HasCurrentItem() const override;

    TfrCustBillingReports* frCustBillingReports = nullptr;
};
