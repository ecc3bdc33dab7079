/*
 * Gives the detail frames their common working parts: the add and edit commands, the registry of
 * live frames, and the helpers that build grids and fill rows. A command asks the subclass for its
 * node, checks that the node allows it, runs it, and rebuilds the main frame only when the node
 * reports a change. Rows carry raw node pointers, stored as the base type, and selections are read
 * back through them, so a node has to be taken off its frame through Forget before it is freed.
 * The main frame pointer is just as unowned and is dropped by ForgetMainFrame.
 */
#include "fr_BPDetail.h"
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "inventory/simswop/fm_SimReplace.h"
#include "inventory/simswop/fm_SimSwop.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Enter on a grid runs its command.
class TEnterKey : public QObject {
public:
    TEnterKey(QObject* Parent, std::function<void()> Run) : QObject(Parent), FRun(std::move(Run)) {}

protected:
    // Consumes the main and the keypad Enter after running the command, so the grid itself does
    // not handle that key press; other events pass through.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            if (Event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(Event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    FRun();
                    return true;
                }
            }
            return QObject::eventFilter(Watched, Event);
        });
    }

private:
    std::function<void()> FRun;
};

template <class T> bool RunSimDialog(int InventoryID)
{
    std::unique_ptr<T> dialog(TfmBasic::Create<T>());
    dialog->Load(InventoryID);
    return ui::ShowModal(*dialog) == ui::ModalResult::mrOk;
}

QString YesNo(bool Value) { return Value ? QStringLiteral("Yes") : QStringLiteral("No"); }

} // namespace

void DetachDetailFrames(const TBillingPresentationNode* Node) { TfrBPDetail::Forget(Node); }

// Leaves the first UpdateActions to the subclass constructors: it calls GetAddToNode and
// GetEditNode, which are still pure virtual while this base is being built.
TfrBPDetail::TfrBPDetail(QWidget* AOwner) : TfrBasic(AOwner)
{
    ResourceHelper::LoadImagelistFromBitmapResources(
        ilBillingPresentation, {QStringLiteral("Find"), QStringLiteral("New"), QStringLiteral("Edit"), QStringLiteral("Delete")});
    actAdd = TfmBasic::NewSecureAction(this, "actAdd", QStringLiteral("&Add"), {}, -1, [this] { RunAdd(); });
    // Icon numbers follow the order of the names loaded above, counted from 0: 1 is New and 2 is
    // Edit.
    actAdd->setIcon(ilBillingPresentation.Icon(1));
    actAdd->setShortcut(Qt::Key_Insert);
    // Insert works only while the focus is in this frame or one of its children, which also needs
    // the addAction below to tie the action to the frame.
    actAdd->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actAdd);
    actEdit = TfmBasic::NewSecureAction(this, "actEdit", QStringLiteral("&Edit"), {}, -1, [this] { RunEdit(); });
    actEdit->setIcon(ilBillingPresentation.Icon(2));
    actRefreshView = TfmBasic::NewSecureAction(this, "actRefreshView", QStringLiteral("Refresh"), {}, -1, [this] {
        if (FBillingPresentationFrame)
            RefreshMainView(FBillingPresentationFrame->GetCustID());
    });
    puTreeView = new QMenu(this);
    puTreeView->setObjectName(QStringLiteral("puTreeView"));
    puTreeView->addAction(actAdd);
    puTreeView->addAction(actEdit);
    puTreeView->addSeparator();
    // Availability can depend on which grid has the focus, as in a GetAddToNode that tests
    // HasFocus, so a focus change anywhere in the application re-evaluates it.
    ui::Connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
}

TfrBPDetail::~TfrBPDetail() = default;

std::vector<QPointer<TfrBPDetail>>& TfrBPDetail::Instances()
{
    static std::vector<QPointer<TfrBPDetail>> instances;
    return instances;
}

// Empties the registry before the first delete, so code reached from a destructor finds no
// half-freed frames in it. Entries whose frame is already gone hold null, which delete ignores; a
// later Instance call makes a new frame.
void TfrBPDetail::FreeInstances()
{
    std::vector<QPointer<TfrBPDetail>> instances;
    instances.swap(Instances());
    for (const QPointer<TfrBPDetail>& frame : instances)
        delete frame.data();
}

// Matches by address, without reading the node itself. Clear then drops the frame's pointer and
// the rows built from it.
void TfrBPDetail::Forget(const TBillingPresentationNode* Node)
{
    for (const QPointer<TfrBPDetail>& frame : Instances())
        if (frame && frame->ShownNode() == Node)
            frame->Clear();
}

void TfrBPDetail::ForgetMainFrame(const TfrBillingPresentation* Frame)
{
    for (const QPointer<TfrBPDetail>& frame : Instances())
        if (frame && frame->FBillingPresentationFrame == Frame)
            frame->FBillingPresentationFrame = nullptr;
}

void TfrBPDetail::Clear() { UpdateActions(); }

void TfrBPDetail::UpdateActions()
{
    TBillingPresentationNode* add = GetAddToNode();
    actAdd->SetEnabled(add && add->AllowAdd());
    TBillingPresentationNode* edit = GetEditNode();
    actEdit->SetEnabled(edit && edit->AllowEdit());
}

// Asks for the node again instead of relying on the enabled state, which may be out of date. The
// node is not used after the refresh, since rebuilding the main frame may replace the tree's
// nodes.
void TfrBPDetail::RunAdd()
{
    TBillingPresentationNode* node = GetAddToNode();
    if (node && node->AllowAdd() && node->AddChild())
        RefreshMainFrame();
}

void TfrBPDetail::RunEdit()
{
    TBillingPresentationNode* node = GetEditNode();
    if (node && node->AllowEdit() && node->Edit())
        RefreshMainFrame();
}

// Setting the customer it already has is what makes the main frame rebuild; without a main frame
// nothing happens.
void TfrBPDetail::RefreshMainFrame()
{
    if (TfrBillingPresentation* main = FBillingPresentationFrame)
        main->SetCustID(main->GetCustID());
}

void TfrBPDetail::RefreshMainView(int CustID)
{
    if (TfrBillingPresentation* main = FBillingPresentationFrame)
        main->RefreshView(CustID);
}

ui::GridTreeControl* TfrBPDetail::NewGrid(QWidget* Parent, const char* Name, const QStringList& Columns, QMenu* Menu)
{
    auto* grid = new ui::GridTreeControl(Parent);
    grid->setObjectName(QString::fromLatin1(Name));
    for (const QString& caption : Columns)
        grid->AddColumn(caption, 100, ui::EditorKind::None);
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    grid->setRootIsDecorated(false);
    grid->SetSortMode(ui::HeaderSortMode::Click);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each call appends its own Tree entry, so a menu shared by two grids would end up with two.
    QAction* tree = Menu->addAction(QStringLiteral("Tree"));
    new TElXTreeManagePopup(grid, tree, false);
    ui::Connect(grid, &QWidget::customContextMenuRequested, grid, [grid, Menu](const QPoint& At) {
        // The menu's parent must be the detail frame for this cast to succeed; with any other
        // parent the menu opens with whatever availability was last set.
        if (auto* detail = qobject_cast<TfrBPDetail*>(Menu->parent()))
            detail->UpdateActions();
        Menu->popup(grid->viewport()->mapToGlobal(At));
    });
    return grid;
}

TBillingPresentationNode* TfrBPDetail::NodeOf(const ui::GridRow* Row)
{
    return Row ? Row->DataPointer<TBillingPresentationNode>() : nullptr;
}

// Asks the window for its focus widget rather than the application, so the answer holds while a
// popup menu or another window is active.
bool TfrBPDetail::HasFocus(const QWidget* Grid)
{
    const QWidget* focused = Grid->window()->focusWidget();
    return focused && (focused == Grid || Grid->isAncestorOf(focused));
}

const QStringList& TfrBPDetail::InventoryColumns()
{
    static const QStringList columns{"Description", "Serial No.", "HT Barcode Number", "Allocated Date", "Allocated By",
                                     "Grouping", "Provisioning Grouping", "Provisioning Position", "In Transit?", "Faulty?"};
    return columns;
}

// The texts must stay in the order of InventoryColumns, since the index is the column: a
// provisioning position of 0 gives an empty cell, a position of 3 gives "3" in column 7.
void TfrBPDetail::AddInventoryRow(ui::GridTreeControl& Grid, TInventoryNode& Node)
{
    ui::GridRow* row = Grid.AddRow();
    const int position = Node.GetProvisioningPosition();
    const QStringList texts{Node.GetDescription(),
                            Node.GetSerialNo(),
                            Node.GetHTbarcodeNumber(),
                            Node.GetAllocatedDate()->GetAsString(),
                            Node.AllocatedBy().Text(),
                            Node.GetGrouping(),
                            Node.GetProvisioningGrouping(),
                            position == 0 ? QString() : QString::number(position),
                            YesNo(Node.GetInTransit()),
                            YesNo(Node.GetFaulty())};
    for (int i = 0; i < texts.size(); ++i)
        row->SetCellText(i, texts[i]);
    // Base pointer: the grids hand back base nodes.
    row->SetDataPointer(static_cast<TBillingPresentationNode*>(&Node));
}

// The filter is a child of the grid and is freed with it.
void TfrBPDetail::OnEnter(QWidget* Grid, std::function<void()> Run) { Grid->installEventFilter(new TEnterKey(Grid, std::move(Run))); }

IInventoryTranItemEntryPtr TfrBPDetail::InventoryEntryOf(const TInventoryNode& Node)
{
    auto entry = std::make_shared<TInventoryTranItemEntry>();
    entry->SetInventoryID(Node.GetID());
    entry->setAccount(Node.GetAccount());
    entry->setSerialNo(Node.GetSerialNo());
    entry->setStockDescr(Node.GetDescription());
    entry->setInTransit(Node.GetInTransit());
    entry->setAllocatable(Node.GetAllocatable());
    entry->setFaulty(Node.GetFaulty());
    return entry;
}

TInventoryTranItemEntries TfrBPDetail::InventoryEntriesOf(const std::vector<TInventoryNode*>& Nodes)
{
    TInventoryTranItemEntries entries;
    for (const TInventoryNode* node : Nodes)
        entries.push_back(InventoryEntryOf(*node));
    return entries;
}

// Only the presence of a date counts: a contract due to be disconnected next month is already
// purple.
QColor TfrBPDetail::ContractColor(const TContractNode& Contract)
{
    return Contract.GetDisconDate()->GetIsNull() ? QColor(Qt::black) : Purple;
}

bool TfrBPDetail::RunSimChange(TSimChange Kind, int InventoryID)
{
    return Kind == TSimChange::Replace ? RunSimDialog<TfmSimReplace>(InventoryID) : RunSimDialog<TfmSimSwop>(InventoryID);
}

QGroupBox* TfrBPDetail::NewBox(QWidget* Parent, const char* Name, const QString& Caption, QWidget* Content)
{
    auto* box = new QGroupBox(Caption, Parent);
    box->setObjectName(QString::fromLatin1(Name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    Content->setParent(box);
    layout->addWidget(Content);
    return box;
}

void TfrBPDetail::AddContractRow(ui::GridTreeControl& Grid, TContractNode& Contract)
{
    ui::GridRow* row = Grid.AddRow();
    row->SetCellText(0, Contract.GetDescription());
    row->SetCellText(1, Contract.GetStatus());
    row->SetCellText(2, QString::number(Contract.GetID()));
    row->SetCellText(3, Contract.GetLastModifiedDate()->GetAsString());
    row->SetCellText(4, Contract.LastModifiedBy().Text());
    row->SetCellText(5, Contract.GetFutureCancellationDate()->GetAsCompactString());
    row->SetTextColor(ContractColor(Contract));
    row->SetDataPointer(static_cast<TBillingPresentationNode*>(&Contract));
}
