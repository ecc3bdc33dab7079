/*
 * Shows a searchable list of people that also serves as a picker, with extra filters. The owner
 * filter goes to the data front as soon as its box changes, whereas the department, customer and
 * contact filters are handed over in InitRefreshData, ahead of the base's own preparation. The
 * department combo starts with one entry and is filled from the server when it first opens. Adding
 * a person runs the installed edit window, refreshes the list and then searches for the new row.
 * Two free functions at the end describe a plainer list over the same front.
 */
#include "fm_ViewUsers.h"
#include "core/controls/un_ControlData.h"
#include "un_UserGroupings.h"
#include "un_Users.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {
// The department list is read from the server on the first drop-down only.
class TViewUsersDeptCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        // The hook runs before the base opens the popup, so that items it adds already show in
        // this opening.
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

// Replaces all items and then selects the first one, or none for an empty list, so an earlier
// choice is not kept.
void FillDeptCombo(QComboBox& Combo, const TOrvoItemList& Items)
{
    Combo.clear();
    for (int i = 0; i < Items.Count(); ++i)
        Combo.addItem(Items.GetItem(i)->GetDescription(), Items.GetItem(i)->GetID());
    Combo.setCurrentIndex(Items.Count() > 0 ? 0 : -1);
}
} // namespace

TfmViewUsers::TfmViewUsers(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewUsers"));
    setWindowTitle(QStringLiteral("View Users / People"));
    setSizeGripEnabled(true);
    resize(900, 520);

    using namespace ui::layout;
    Row{Check{&chkShowOwnerCustomersOnly, "chkShowOwnerCustomersOnly", "Show only those people who can own customers?"}
            .Hint("Show only those people who can own customers")
            .Checked(),
        Space(12),
        Label{&lblDept, "lblDept", "from Departments: "}.Buddy(&cboDept),
        Combo<TViewUsersDeptCombo>{&cboDept, "cboDept"}.Hint("Filter by dept").MinWidth(160).Setup(
            [this](TViewUsersDeptCombo& Dept) { Dept.OnDropDown = [this] { cboDeptDropDown(); }; }),
        Space(12),
        Check{&chkFromBranchesOnly, "chkFromBranchesOnly", "From Branches Only?"},
        Stretch(1)}
        .AddTo(SecondaryLayout());

    // Gives the combo a valid choice before the departments are read. The ID -1 means no
    // department filter; InitRefreshData turns it into an empty text.
    TOrvoItem* any = FDepartments.Add();
    any->SetID(-1);
    any->SetDescription(QStringLiteral("(Any)"));
    FillDeptCombo(*cboDept, FDepartments);

    // Adding goes through AddPerson, so that the new person gets FForCustID and is looked up in
    // the list afterwards.
    actInsertRec->OnExecute = [this](TSecureAction&) { AddPerson(); };
}

TfmViewUsers::~TfmViewUsers() = default;

void TfmViewUsers::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    // The box is already checked when it is built and that sends no clicked signal, so the front
    // must be told the starting value here.
    Users().SetFilterCanOwnCustomer(chkShowOwnerCustomersOnly->isChecked());
    ui::Connect(chkShowOwnerCustomersOnly, &QCheckBox::clicked, this,
            [this](bool Checked) { Users().SetFilterCanOwnCustomer(Checked); });
}

TfmDBSearchableDef TfmViewUsers::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoUsers>(), PersonEditFormClass, QStringLiteral("ContactID")};
}

TfmDBSearchableSelectDef TfmViewUsers::GetSelectDefinition() const { return {QStringLiteral("FullName")}; }

std::vector<TDBGridColumn> TfmViewUsers::GetGridColumns() const
{
    return {{QStringLiteral("FullName"), QStringLiteral("Name"), 180},
            {QStringLiteral("Login"), QStringLiteral("Login"), 100},
            {QStringLiteral("acctName"), QStringLiteral("A/c Name"), 160},
            {QStringLiteral("acctNo"), QStringLiteral("A/c No"), 80},
            {QStringLiteral("EmailAddr"), QStringLiteral("Email"), 160},
            {QStringLiteral("Manufacturer"), QStringLiteral("Make"), 100},
            {QStringLiteral("Model"), QStringLiteral("Model"), 100},
            {QStringLiteral("SerialNo"), QStringLiteral("Serial No"), 100},
            {QStringLiteral("LastRebooted"), QStringLiteral("Last Rebooted"), 130}};
}

void TfmViewUsers::RefreshData()
{
    // The base shows every listed column; "Last Rebooted" starts hidden and
    // keeps whatever the column chooser made of it afterwards.
    const QString field = QStringLiteral("LastRebooted");
    // Read before the base call, which shows the column again and would lose the user's choice. On
    // the first run FLastRebootedPlaced is false, so shown is false whatever the grid reports; on
    // later runs it is the column's current state.
    const int before = dbgView->ColumnOfField(field);
    const bool shown = FLastRebootedPlaced && before >= 0 && dbgView->ColumnVisible(before);
    TfmDBSearchableSelect::RefreshData();
    // Looked up again, since the index from before the call may no longer fit. If the column is
    // missing on the first run, the flag stays false and the next run still hides it.
    const int after = dbgView->ColumnOfField(field);
    if (after >= 0) {
        dbgView->SetColumnVisible(after, shown);
        FLastRebootedPlaced = true;
    }
}

void TfmViewUsers::AddPerson()
{
    if (!PersonEditFormClass)
        return;
    // The window is owned here until the method ends, so its ID can still be read after it closes.
    // The callback below holds form by reference and is valid only while this method runs; it sets
    // the customer first, so that OnShowEditForm already finds it.
    std::unique_ptr<TfmBasicDBEdit> form(PersonEditFormClass());
    const bool saved = form->ShowInMode(TUpdateKind::ukInsert, -1, [this, &form] {
        if (SetPersonCustID)
            SetPersonCustID(*form, FForCustID);
        if (OnShowEditForm)
            OnShowEditForm(*form);
    });
    if (!saved)
        return;
    // If the form still reports -1, the ID it was opened with, the entity's own ID is used.
    int id = form->GetID();
    if (id == -1 && form->GetEntity())
        id = form->GetEntity()->GetID();
    RefreshAfterEdit();
    db::DataSet* ds = DataSource();
    // Locate moves to the row when it finds it, so a listed person ends the method here; only a
    // miss goes on to the filter check.
    if (!ds || !ds->Active() || ds->Locate(QStringLiteral("ContactID"), id))
        return;
    // A new person who may not own customers is not listed under the owner
    // filter: the filter is lifted, so that the list shows who was just added.
    if (GetShowOwnerCustomersOnly()) {
        // Changes the box and the front together; the rows follow only with the refresh below,
        // after which the search is repeated. The other filters stay in force.
        SetShowOwnerCustomersOnly(false);
        ExecuteQuietly(actRefresh);
        ds->Locate(QStringLiteral("ContactID"), id);
    }
}

void TfmViewUsers::InitSearchColumns()
{
    TfmDBSearchableSelect::InitSearchColumns();
    SetSearchColumn(QStringLiteral("Login"));
}

// The cast is unchecked and relies on GetDefinition naming TOrvoUsers as the data interface class,
// so change the two together.
TOrvoUsers& TfmViewUsers::Users() const { return static_cast<TOrvoUsers&>(*DataModule()); }

bool TfmViewUsers::GetShowOwnerCustomersOnly() const { return chkShowOwnerCustomersOnly->isChecked(); }

void TfmViewUsers::SetShowOwnerCustomersOnly(bool Value)
{
    // setChecked sends no clicked signal, so the handler from AfterConstruction does not run and
    // the front is told directly. Without a data module only the box changes, and
    // AfterConstruction passes its state on.
    chkShowOwnerCustomersOnly->setChecked(Value);
    if (DataModule())
        Users().SetFilterCanOwnCustomer(Value);
}

QString TfmViewUsers::GetSelectedLogin() const
{
    db::DataSet* ds = DataSource();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    return ds->FieldByName(QStringLiteral("Login")).AsString();
}

// GetUserGroups clears FDepartments, which also drops the first "(Any)", so it is inserted again
// at the front and ends up selected. The loaded flag is set last: if the read throws, the next
// opening tries again.
void TfmViewUsers::cboDeptDropDown()
{
    if (FDepartmentsLoaded)
        return;
    TOrvoUserGroupings groupings;
    groupings.GetUserGroups(OrvoDepartmentsUserGroupingID, FDepartments, -1);
    TOrvoItem* any = FDepartments.Insert(0);
    any->SetID(-1);
    any->SetDescription(QStringLiteral("(Any)"));
    FillDeptCombo(*cboDept, FDepartments);
    FDepartmentsLoaded = true;
}

void TfmViewUsers::InitRefreshData()
{
    const int index = cboDept->currentIndex();
    const int deptID = index >= 0 ? cboDept->itemData(index, OrvoIDRole).toInt() : -1;
    // Department 7 is passed as "7"; "(Any)" with its -1, or no selection at all, gives an empty
    // text.
    Users().SetDeptGroups(index < 0 || deptID == -1 ? QString() : QString::number(deptID));
    Users().SetCustID(FForCustID);
    Users().SetActiveVoskQelContactsOnly(FActiveVoskQelContactsOnly);
    TfmDBSearchableSelect::InitRefreshData();
}

TfmDBSearchableDef UserAdminListDefinition()
{
    // The edit class is taken as it stands at the time of the call, so the person window must be
    // installed before a definition is requested.
    return {DataInterfaceClassOf<TOrvoUsers>(), TfmViewUsers::PersonEditFormClass, QStringLiteral("ContactID")};
}

std::vector<TDBGridColumn> UserAdminGridColumns()
{
    return {{QStringLiteral("FullName"), QStringLiteral("User name"), 180},
            {QStringLiteral("Login"), QStringLiteral("Login"), 100},
            {QStringLiteral("FirstName"), QStringLiteral("First name"), 120},
            {QStringLiteral("LastName"), QStringLiteral("Surname"), 120}};
}
