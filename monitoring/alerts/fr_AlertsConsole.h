#pragma once
// The alerts console's frame: the alert tasks in a drill-down (total,
// company, office, department, person, customer office, subcategory, task)
// loaded one level at a time as rows are opened, with the columns the
// procedure returns; opens a task or its customer, moves tasks to another
// user and exports the detail as CSV.
//
//   auto* fr = TfrBasic::Create<TfrAlertsConsole>(this);
//   fr->RefreshFrameData();
#include "dm_AlertsConsole.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <QList>
#include <memory>

class QGroupBox;
class QRadioButton;
class TfrSelectCompanyIncludeSelectAll;
class TfrSelectDepartment;
class TfrSelectInService;
class TfrSelectOffice;
class TfrSelectOutService;
class TfrSelectTaskCatOrSubcat;

class TfrAlertsConsole : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    static constexpr int PersonLevel = 4;
    static constexpr int TaskLevel = 7;
    static constexpr int SelvadonCompanyID = 999999999;
    explicit TfrAlertsConsole(QWidget* AOwner = nullptr);
    ~TfrAlertsConsole() override;

    QWidget* pnlTop = nullptr;
    TfrSelectCompanyIncludeSelectAll* frSelectCompany = nullptr;
    QGroupBox* rgCompanyFor = nullptr;
    QRadioButton* rbPerson = nullptr;
    QRadioButton* rbAccount = nullptr;
    TfrSelectOffice* frSelectOffice = nullptr;
    TfrSelectDepartment* frSelectDepartment = nullptr;
    TfrSelectOutService* frSelectOutService = nullptr;
    TfrSelectInService* frSelectInService = nullptr;
    TfrSelectTaskCatOrSubcat* frSelectTaskCatOrSubcat = nullptr;
    TSecureAction* actGoToCustomer = nullptr;
    TSecureAction* secMoveTasks = nullptr;
    TSecureAction* secaMovePersonsTasks = nullptr;
    TSecureAction* secaExport = nullptr;

    // The data module of the last load (made afresh for each).
    TdmAlertsConsole& DataInterface();
    // The filters as sent: -1 for none.
    int CompanyFilter() const;
    int AccountCompanyFilter() const;
    int OfficeFilter() const;
    int DeptFilter() const;
    int OutServiceFilter() const;
    int InServiceFilter() const;
    int SubCategoryFilter() const;
    bool SubCategoryFilterIsSubcat() const;
    // The IDs of the selected task rows.
    QList<int> SelectedTaskIDs() const;
    void UpdateActions();
    void Export();

protected:
    void LoadData() override;
    void DoAfterConstruction() override;

private:
    void LoadLevel(ui::TreeItem* Item);
    void GoToTask();
    void GoToCustomer();
    void MoveTasks(int FromPerson, int Company, int Office, int SubCategory, int Task, const QList<int>& Tasks);
    std::unique_ptr<TdmAlertsConsole> FDataInterface;
};
