#pragma once
// A person's report subscriptions on the person form's "Reporting" tab: one
// row per subscription (account, service, report, format), added through
// "Add Report" and removed with "&Delete Report"; Save writes the rows that
// changed (selected while shown, not selected once removed) and takes them
// as stored.
//
//   auto* fr = TfrBasic::Create<TfrCustContactReports>(page);
//   fr->SetContactID(contactID);
//   fr->SetDefaultCustID(custID);   // the customer proposed for a new one
//   fr->LoadData();
//   ...
//   fr->Save();                     // with the person's save
#include "shell/base/fr_basic.h"
#include "platform/ui/ui_GridTree.h"

class QMenu;
class TSecureAction;
class TfmContactReport;

// A subscription row; -1 in FID for one added since the last load.
class TCustContactReportElXTreeItem : public ui::GridRow {
public:
    int FID = -1;
    int FCustID = -1;
    int FServiceID = -1;   // -1: all services
    int FReportTypeID = -1;
    int FReportOptionID = -1;   // the format
    int FOriginalId = -1;
    int FOriginalCustID = -1;
    int FOriginalServiceID = -1;
    int FOriginalReportTypeID = -1;
    int FOriginalReportOptionID = -1;

    // The values as they are now count as stored.
    void TakeSnapshot();
    // Removed, or any value differs from the snapshot.
    bool Changed() const;
    bool SameCriteria(int CustID, int ServiceID, int ReportTypeID, int ReportOptionID) const;
};

class TfrCustContactReports : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustContactReports(QWidget* AOwner = nullptr);
    ~TfrCustContactReports() override;

    static inline const QString DuplicateReportMessage = QStringLiteral("A report with the same criteria already exists!");

    int GetContactID() const { return FContactID; }
    void SetContactID(int Value) { FContactID = Value; }
    int GetDefaultCustID() const { return FDefaultCustID; }
    void SetDefaultCustID(int Value) { FDefaultCustID = Value; }

    // Lists the person's subscriptions; none for -1, without asking.
    void LoadData();
    void Save();

    // The rows in tree order, removed ones included.
    std::vector<TCustContactReportElXTreeItem*> Items() const;

    ui::GridTreeControl* eltCustContactReports = nullptr;
    QMenu* puCustContactReports = nullptr;
    QAction* miInsert = nullptr;
    QAction* miDelete = nullptr;
    TSecureAction* actInsert = nullptr;
    TSecureAction* actDelete = nullptr;

private:
    void actInsertExecute();
    void actDeleteExecute();
    void UpdateActions();
    TCustContactReportElXTreeItem* Find(int CustID, int ServiceID, int ReportTypeID, int ReportOptionID) const;
    TCustContactReportElXTreeItem* SelectedItem() const;
    void Select(TCustContactReportElXTreeItem* Item);

    int FContactID = -1;
    int FDefaultCustID = -1;
};
