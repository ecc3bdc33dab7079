/*
 * Shows the alert tasks as a tree that is loaded one level at a time, under filters picked above
 * it. LoadData empties the tree and loads the top rows; expanding a row that isn't loaded yet
 * calls LoadLevel, which combines the filters with the IDs of the row and its ancestors. Levels
 * may return different columns, so values are placed by caption. UpdateActions must run after each
 * change of selection, company or rows, as it alone decides which commands are enabled. Moving
 * tasks reloads the tree, while the export goes by the filters only.
 */
#include "fr_AlertsConsole.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "catalogue/servicepickers/fr_SelectOutService.h"
#include "core/data/dm_Orvo.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "parties/pickers/fr_SelectOffice.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectDepartment.h"
#include "shell/trees/un_TreeFrameCommon.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskforms/fr_SelectTaskCatOrSubcat.h"
#include "tasks_comms/transfer/fm_ContactTaskTransfer.h"

#include <algorithm>
#include <QBoxLayout>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>

namespace AlertsConsoleFrame {

const QString FirstCaption = QStringLiteral("Company/Office/Dept/Person/Office/Subcat/Task");
constexpr int CopySecurityID = 263;
constexpr int MoveTasksSecurityID = 215;
constexpr int ExportSecurityID = 263;
// The customer text is the task row's fifth data column.
constexpr int CustomerCell = 5;
// The workbench's first search column.
constexpr int CustomerSearchColumn = 0;

// The IDs a row and its ancestors stand for, by level; -1 where the path has
// no row of that level.
struct TPath {
    int Company = -1, Office = -1, Dept = -1, Person = -1, CustOffice = -1, SubCategory = -1, Task = -1;
    // Walks from the row up to the top and stores each row's tag under its level. A level 6 row
    // fills Company to SubCategory and leaves Task at -1; a null item leaves all seven at -1.
    explicit TPath(ui::TreeItem* Item)
    {
        for (ui::TreeItem* row = Item; row; row = row->Parent()) {
            // Indexed by level. Level 0 has no ID of its own, so its slot is null and the range
            // check below must keep it from being written through.
            int* ids[] = {nullptr, &Company, &Office, &Dept, &Person, &CustOffice, &SubCategory, &Task};
            if (row->Level() >= 1 && row->Level() <= 7)
                *ids[row->Level()] = row->Tag();
        }
    }
};

// The larger of the filter's and the path's ID (-1, none, is below every
// ID): rows loaded under an earlier filter open with their own ID when it is
// the larger one.
int Larger(int Filter, int Path) { return std::max(Filter, Path); }

} // namespace AlertsConsoleFrame

TfrAlertsConsole::TfrAlertsConsole(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    using namespace AlertsConsoleFrame;
    setObjectName(QStringLiteral("frAlertsConsole"));
    AnElTree->SetSections({FirstCaption});
    AnElTree->setRootIsDecorated(true);
    AnElTree->SetMultiSelect(true);
    secCopy->SetSecurityID(CopySecurityID);
    // The inherited file command is switched off and hidden; secaExport takes its place in the
    // pop-up.
    secaWriteToFile->SetEnabled(false);
    secaWriteToFile->setVisible(false);

    frSelectCompany = TfrBasic::Create<TfrSelectCompanyIncludeSelectAll>(this);
    frSelectOffice = TfrBasic::Create<TfrSelectOffice>(this);
    frSelectDepartment = TfrBasic::Create<TfrSelectDepartment>(this);
    frSelectOutService = TfrBasic::Create<TfrSelectOutService>(this);
    frSelectOutService->lblCaption->setText(QStringLiteral("Out Service: "));
    frSelectInService = TfrBasic::Create<TfrSelectInService>(this);
    frSelectInService->lblCaption->setText(QStringLiteral("In Service: "));
    frSelectTaskCatOrSubcat = TfrBasic::Create<TfrSelectTaskCatOrSubcat>(this);
    frSelectTaskCatOrSubcat->SetIncludeAllSubcatItem(true);
    rgCompanyFor = new QGroupBox(QStringLiteral("Company for:"), this);
    rgCompanyFor->setObjectName(QStringLiteral("rgCompanyFor"));
    rbPerson = new QRadioButton(QStringLiteral("Person"), rgCompanyFor);
    rbPerson->setObjectName(QStringLiteral("rbPerson"));
    rbAccount = new QRadioButton(QStringLiteral("Account"), rgCompanyFor);
    rbAccount->setObjectName(QStringLiteral("rbAccount"));
    // Set before anything is loaded, so a chosen company counts as the person's company until the
    // user switches to Account.
    rbPerson->setChecked(true);
    auto* companyFor = new QHBoxLayout(rgCompanyFor);
    companyFor->addWidget(rbPerson);
    companyFor->addWidget(rbAccount);
    {
        using namespace ui::layout;
        // Index 0 puts the filter panel above what the base frame has already laid out. The cast
        // relies on the base frame's layout being a box layout.
        Panel{&pnlTop, "pnlTop",
              Column{Row{Item(frSelectCompany), Item(rgCompanyFor), Item(frSelectOffice), Item(frSelectDepartment), Stretch()},
                     Row{Item(frSelectOutService), Item(frSelectInService), Item(frSelectTaskCatOrSubcat), Stretch()}}}
            .AddTo(static_cast<QBoxLayout*>(layout()), 0);
    }

    secaEdit->setText(QStringLiteral("Go to Task"));
    secaEdit->OnExecute = [this](TSecureAction&) { GoToTask(); };
    actGoToCustomer = TfmBasic::NewSecureAction(this, "actGoToCustomer", QStringLiteral("=> Customer"));
    actGoToCustomer->OnExecute = [this](TSecureAction&) { GoToCustomer(); };
    secMoveTasks = TfmBasic::NewSecureAction(this, "secMoveTasks", QStringLiteral("Move selected task(s) to another user"));
    secMoveTasks->SetSecurityID(MoveTasksSecurityID);
    // Moves by list: the IDs of the selected task rows go along and every other criterion is -1.
    secMoveTasks->OnExecute = [this](TSecureAction&) { MoveTasks(-1, -1, -1, -1, -1, SelectedTaskIDs()); };
    secaMovePersonsTasks = TfmBasic::NewSecureAction(this, "secaMovePersonsTasks", QStringLiteral("Move Persons tasks"));
    secaMovePersonsTasks->SetSecurityID(MoveTasksSecurityID);
    // Moves by criteria instead: the path of the selected row gives the person, office,
    // subcategory and task, and the list of tasks stays empty.
    secaMovePersonsTasks->OnExecute = [this](TSecureAction&) {
        const TPath path(AnElTree->Selected());
        MoveTasks(path.Person, AccountCompanyFilter(), path.CustOffice, path.SubCategory, path.Task, {});
    };
    secaExport = TfmBasic::NewSecureAction(this, "secaExport", QStringLiteral("&Export to CSV file"));
    secaExport->SetSecurityID(ExportSecurityID);
    secaExport->OnExecute = [this](TSecureAction&) { Export(); };
    // The new actions go in front of the first existing one. Each is inserted before that same
    // action, so they keep the order of the list below. With an empty menu this is null and they
    // are simply appended.
    QAction* first = pumElTree->actions().value(0);
    for (TSecureAction* action : {actGoToCustomer, secMoveTasks, secaMovePersonsTasks, secaExport})
        pumElTree->insertAction(first, action);
    pumElTree->insertSeparator(first);

    // ForceButtons marks a row whose children haven't been loaded. LoadLevel clears the mark, so
    // closing and opening a row again doesn't run the query a second time.
    AnElTree->OnItemExpanding = [this](ui::TreeItem* Item, bool&) {
        if (Item && Item->ForceButtons())
            LoadLevel(Item);
    };
    AnElTree->OnDblClick = [this](ui::TreeItem*, int) { ExecuteAction(secaEdit); };
    CdrConsoles::AfterSelectionChanges(*AnElTree, [this] { UpdateActions(); });
    UpdateActions();
}

// The handlers capture this, and the tree, held by the base class, outlives this destructor's
// body. Without the resets, an event during teardown could call into a frame that is already
// partly destroyed.
TfrAlertsConsole::~TfrAlertsConsole()
{
    AnElTree->OnItemExpanding = nullptr;
    AnElTree->OnDblClick = nullptr;
    AnElTree->OnSelectionChanged = nullptr;
}

void TfrAlertsConsole::DoAfterConstruction()
{
    TfrOrvoBaseELTree::DoAfterConstruction();
    {
        const auto selvadon = IntfCast<IIdentityDescription>(frSelectCompany->GetItems()->Add());
        selvadon->setIdDescription(SelvadonCompanyID, QStringLiteral("Selvadon"));
    }
    // Must come before SelectID below, so that the entry for all offices is there to be found when
    // the user has no office.
    frSelectOffice->AddNullItem(QStringLiteral("<all>"));
    // The user's office; before anyone signed in, "<all>".
    const int office =
        OrvoGlobals().HasDBOrvo() ? DataInterface().UserOfficeID(OrvoGlobals().DBOrvo().DataModule().CurrentUserID()) : -1;
    IIdentityDescriptionPtr chosen;
    frSelectOffice->GetItems()->SelectID(office, chosen);
    // Connected after the lists are filled; the company decides whether the Person/Account choice
    // is enabled, so each change has to update the actions.
    frSelectCompany->OnChange = [this](QObject*) { UpdateActions(); };
    UpdateActions();
}

// Creates the module on first use. LoadLevel replaces it with a new one, so don't keep the
// returned reference across a load.
TdmAlertsConsole& TfrAlertsConsole::DataInterface()
{
    if (!FDataInterface)
        FDataInterface = std::make_unique<TdmAlertsConsole>();
    return *FDataInterface;
}

// One company picker serves two filters, and the radio buttons decide which of them gets its ID.
// With company 12 and Account checked, this gives -1 and AccountCompanyFilter gives 12.
int TfrAlertsConsole::CompanyFilter() const
{
    return rbPerson->isChecked() ? frSelectCompany->GetItems()->GetSelectedID() : -1;
}

int TfrAlertsConsole::AccountCompanyFilter() const
{
    return rbAccount->isChecked() ? frSelectCompany->GetItems()->GetSelectedID() : -1;
}

int TfrAlertsConsole::OfficeFilter() const { return frSelectOffice->GetItems()->GetSelectedID(); }
int TfrAlertsConsole::DeptFilter() const { return frSelectDepartment->GetItems()->GetSelectedID(); }
int TfrAlertsConsole::OutServiceFilter() const { return frSelectOutService->GetItems()->GetSelectedID(); }
int TfrAlertsConsole::InServiceFilter() const { return frSelectInService->GetItems()->GetSelectedID(); }
// This ID means a category or a subcategory depending on SubCategoryFilterIsSubcat, so the two
// must be passed on together.
int TfrAlertsConsole::SubCategoryFilter() const { return frSelectTaskCatOrSubcat->GetID(); }
bool TfrAlertsConsole::SubCategoryFilterIsSubcat() const { return frSelectTaskCatOrSubcat->GetIsSubCat(); }

// Selected rows of other levels are skipped, because their tags are IDs of companies, persons and
// so on, not of tasks.
QList<int> TfrAlertsConsole::SelectedTaskIDs() const
{
    QList<int> ids;
    for (ui::TreeItem* row : AnElTree->SelectedItems())
        if (row->Level() == TaskLevel)
            ids << row->Tag();
    return ids;
}

void TfrAlertsConsole::UpdateActions()
{
    using namespace AlertsConsoleFrame;
    ui::TreeItem* row = AnElTree->Selected();
    const bool task = row && row->Level() == TaskLevel;
    const bool underPerson = row && row->Level() >= PersonLevel;
    secaEdit->SetVisibleAndEnabled(task);
    // The customer is looked up by the text of this cell, so a task without one has nothing to go
    // to.
    actGoToCustomer->SetEnabled(task && !row->CellText(CustomerCell).isEmpty());
    secMoveTasks->SetEnabled(underPerson || !SelectedTaskIDs().isEmpty());
    secaMovePersonsTasks->SetEnabled(underPerson);
    // Climbs from the selected row to its person and prepends each text, so the caption reads
    // downwards: a row two levels below the person gives three names joined by slashes.
    QStringList names;
    if (row && row->Level() >= PersonLevel && row->Level() < TaskLevel)
        for (ui::TreeItem* r = row; r && r->Level() >= PersonLevel; r = r->Parent())
            names.prepend(r->Text());
    secaMovePersonsTasks->setText(QStringLiteral("Move tasks of ") + names.join(QLatin1Char('/')));
    // Without a chosen company both company filters are -1 whichever button is checked, so the
    // choice is disabled.
    rgCompanyFor->setEnabled(frSelectCompany->GetItems()->GetSelectedID() != -1);
    secExpandAll->SetEnabled(AnElTree->TopCount() > 0);
}

void TfrAlertsConsole::LoadData()
{
    // The selection goes first, so that no row is still selected while the rows are being removed.
    AnElTree->clearSelection();
    AnElTree->Clear();
    LoadLevel(nullptr);
    UpdateActions();
}

// Loads the children of Item, or the top rows when it is null. The order matters: the list is
// filled first, then each caption gets a section, and only then can the values be moved to their
// sections.
void TfrAlertsConsole::LoadLevel(ui::TreeItem* Item)
{
    using namespace AlertsConsoleFrame;
    const TPath path(Item);
    // The option names the level to load: 1 for the top rows, and a row of level L asks for L + 2.
    // A level 0 row sends 2 and gets level 1; a level 6 row sends 8 and gets level 7, the last one
    // TPath knows.
    const int option = Item ? Item->Level() + 2 : 1;
    int subCategory = SubCategoryFilter();
    bool isSubcat = SubCategoryFilterIsSubcat();
    // A subcategory row narrows a category filter; against a subcategory
    // filter the larger of the two IDs goes.
    if (path.SubCategory != -1) {
        // With category filter 3 and subcategory row 40, 40 is sent as a subcategory. With
        // subcategory filter 40, the same row gives the larger of 40 and 40, again 40.
        subCategory = isSubcat ? Larger(subCategory, path.SubCategory) : path.SubCategory;
        isSubcat = true;
    }
    FDataInterface = std::make_unique<TdmAlertsConsole>();
    TAlertColumns columns;
    AnElTree->BeginUpdate();
    try {
        // Only a load of the top rows resets the columns. Deeper loads just add to them, because
        // rows already shown still use the existing ones.
        if (option == 1)
            AnElTree->SetSections({FirstCaption});
        const IOwnedItemListPtr children = GetListForTreeItem(Item, option < 8);
        // Person and customer office have no filter in this frame, so they come from the path
        // alone. Department, office and company take the larger ID: filter -1 with path 12 sends
        // 12.
        FDataInterface->LoadData(*children, option, &columns, -1, AccountCompanyFilter(), InServiceFilter(), OutServiceFilter(), isSubcat,
                                 subCategory, path.CustOffice, path.Person, Larger(DeptFilter(), path.Dept),
                                 Larger(OfficeFilter(), path.Office), Larger(CompanyFilter(), path.Company));
        // Entry k holds the tree section for result column k, and so for the k-th text of each
        // child.
        std::vector<int> sections;
        for (const TAlertColumn& column : columns) {
            int section = -1;
            // Starts at 1 because section 0 is the tree column itself. A caption that already
            // exists is reused, so levels with the same caption share a column; if one result
            // repeats a caption, the later value replaces the earlier one.
            for (int i = 1; i < AnElTree->SectionCount() && section < 0; ++i)
                if (AnElTree->SectionText(i) == column.Caption)
                    section = i;
            if (section < 0)
                section = AnElTree->AddSection(column.Caption);
            // Alignment belongs to the whole section, so when levels share a column, the one
            // loaded last decides.
            AnElTree->SetSectionAlignment(section, column.Numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            sections.push_back(section);
        }
        // Each value under its caption's column.
        const int count = Item ? Item->ChildCount() : AnElTree->TopCount();
        // LoadData left the texts in result order. They are copied out, cleared and set again by
        // section, less one because column texts don't count the tree column. If two columns map
        // to sections 1 and 4, their texts go to positions 0 and 3.
        for (int c = 0; c < count; ++c) {
            ui::TreeItem* child = Item ? Item->Child(c) : AnElTree->TopItem(c);
            const QStringList texts = child->ColumnTexts();
            child->ClearColumnTexts();
            for (int k = 0; k < texts.size() && k < int(sections.size()); ++k)
                child->SetColumnText(sections[std::size_t(k)] - 1, texts[k]);
        }
    } catch (...) {
        // BeginUpdate must be matched on failure too, or the tree would be left in its update
        // state; the exception then goes on to the caller.
        AnElTree->EndUpdate();
        throw;
    }
    AnElTree->EndUpdate();
    // Reached only after a successful load, so a row whose load failed keeps its mark and is tried
    // again at the next expanding.
    if (Item)
        Item->SetForceButtons(false);
}

void TfrAlertsConsole::GoToTask()
{
    ui::TreeItem* row = AnElTree->Selected();
    // Checked here as well as in UpdateActions, because a double click on a row of any level leads
    // to this command; only a task row's tag is a task ID.
    if (!row || row->Level() != TaskLevel)
        return;
    std::unique_ptr<TfmTask> form(TfmBasic::Create<TfmTask>());
    form->ShowInMode(TUpdateKind::ukModify, row->Tag());
}

void TfrAlertsConsole::GoToCustomer()
{
    using namespace AlertsConsoleFrame;
    ui::TreeItem* row = AnElTree->Selected();
    if (row && row->Level() == TaskLevel)
        CdrConsoles::GoToCustomer(row->CellText(CustomerCell), CustomerSearchColumn);
}

// Serves both move commands: one fills Tasks and sends -1 for the rest, the other sends the path
// with an empty list.
void TfrAlertsConsole::MoveTasks(int FromPerson, int Company, int Office, int SubCategory, int Task, const QList<int>& Tasks)
{
    std::unique_ptr<TfmContactTaskTransfer> dialog(TfmBasic::Create<TfmContactTaskTransfer>());
    dialog->SetCustContactIdFrom(FromPerson);
    dialog->SetCompanyID(Company);
    dialog->SetOfficeID(Office);
    dialog->SetTaskSubCategoryID(SubCategory);
    dialog->SetTaskID(Task);
    dialog->SetTaskIDs(Tasks);
    // Anything but OK leaves the tree, its expanded rows and the selection as they were.
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Reloads because moved tasks may now belong under another person. The selection is then
    // cleared and the actions are updated to match.
    RefreshFrameData();
    AnElTree->clearSelection();
    UpdateActions();
}

// Exports what the filters describe; neither the selected row nor the expanded levels narrow it.
void TfrAlertsConsole::Export()
{
    QString name = ui::GetSaveFileName(this, QStringLiteral("Export to CSV file"), {}, ui::QtFileFilter(QStringLiteral("CSV File|csv")));
    if (name.isEmpty())
        return;
    // A name without a suffix gets one: "alerts" becomes "alerts.csv", while "alerts.txt" stays as
    // typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    // The order differs from that of LoadData: company first, and the in service before the out
    // service, which goes as ServiceId.
    DataInterface().ExportData(name, CompanyFilter(), AccountCompanyFilter(), InServiceFilter(), OutServiceFilter(),
                               SubCategoryFilterIsSubcat(), SubCategoryFilter(), DeptFilter(), OfficeFilter());
}
