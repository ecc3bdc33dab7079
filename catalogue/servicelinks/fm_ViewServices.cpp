/*
 * Shows two service trees and turns ticks between them into links held by the model. Rows carry
 * the service ID as their tag, and a tick stands for a pair: the ticked row and the row selected
 * in the opposite tree. AfterConstruction loads services and links before the first fill; Refresh
 * then reloads the services and sets the ticks again from the model. FFilling holds back the
 * selection handler while the trees are rebuilt, and FOutboundFocused, kept by the event filter,
 * decides which tree Edit and Add act on.
 */
#include "fm_ViewServices.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/fr_basic.h"
#include "catalogue/services/fm_Service.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "platform/ui/ui_Boundary.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Add and Edit are created with this same ID; the other actions here are created without one.
constexpr int ServicesSecurityID = 517;
}

TfmViewServices::TfmViewServices(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmViewServices"));
    setWindowTitle(QStringLiteral("View Services"));
    resize(900, 560);
    ActionList1 = new QObject(this);
    actInsertRec = NewSecureAction(ActionList1, "actInsertRec", QStringLiteral("&Add"), QStringLiteral("Add a new record"),
                                   ServicesSecurityID, [this] { InsertRec(); });
    actRefresh = NewSecureAction(ActionList1, "actRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh form information"),
                                 [this] { Refresh(); });
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // The refresh runs only when Save returns normally; an exception from it leaves the trees as
    // they were.
    actSave = NewSecureAction(ActionList1, "actSave", QStringLiteral("&Save"), QStringLiteral("Save changes"), [this] {
        Model().Save();
        actRefresh->Execute();
    });
    actClose = NewSecureAction(ActionList1, "actClose", QStringLiteral("&Close"), QStringLiteral("Close form"),
                               [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    actEditRec = NewSecureAction(ActionList1, "actEditRec", QStringLiteral("&Edit"), QStringLiteral("Edit highlighted record"),
                                 ServicesSecurityID, [this] { EditRec(); });
    secActiveServicesOnly = NewSecureAction(ActionList1, "secActiveServicesOnly", QStringLiteral("Active Services only?"));
    secActiveServicesOnly->setCheckable(true);
    secActiveServicesOnly->setChecked(true);
    // Attached after the initial check is set, so setting it cannot call Refresh while the trees
    // do not exist yet.
    secActiveServicesOnly->OnExecute = [this](TSecureAction&) { Refresh(); };

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->setMovable(false);
    tbMain->addActions({actInsertRec, actRefresh, actSave, actClose});
    ControlBarLayout()->addWidget(tbMain);
    ControlBarLayout()->addStretch(1);
    addAction(actRefresh);

    elxtInboundServices = new ui::GridTreeControl;
    elxtInboundServices->setObjectName(QStringLiteral("elxtInboundServices"));
    elxtInboundServices->AddColumn(QStringLiteral(" Inbound Services "), 220);
    elxtInboundServices->AddColumn(QStringLiteral("Group"), 120);
    elxtOutboundServices = new ui::GridTreeControl;
    elxtOutboundServices->setObjectName(QStringLiteral("elxtOutboundServices"));
    elxtOutboundServices->AddColumn(QStringLiteral(" Outbound Services"), 220);
    elxtOutboundServices->AddColumn(QStringLiteral("Allocation Type"), 100);
    elxtOutboundServices->AddColumn(QStringLiteral("Group"), 120);
    ui::layout::Splitter{&splServices, "splServices", Qt::Horizontal, {elxtInboundServices, elxtOutboundServices}}.Grow(1).AddTo(
        MainLayout());

    // One pass per side. Menu and timer come as pointers to the form's fields because the loop
    // creates those objects, while the trees already exist.
    for (auto [tree, menu, timer, name] : {std::tuple{elxtInboundServices, &pumInbound, &tmrInbound, "Inbound"},
                                           std::tuple{elxtOutboundServices, &pumOutbound, &tmrOutbound, "Outbound"}}) {
        tree->SetShowCheckboxes(true);
        tree->SetShowHeader(true);
        tree->installEventFilter(this);
        *menu = new QMenu(this);
        (*menu)->setObjectName(QStringLiteral("pum%1").arg(QLatin1String(name)));
        (*menu)->addActions({actEditRec, actInsertRec, secActiveServicesOnly});
        (*menu)->addSeparator();
        (*menu)->addAction(actRefresh);
        QAction* grid = (*menu)->addAction(QStringLiteral("Grid"));
        new TElXTreeManagePopup(tree, grid, false);
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        QMenu* popup = *menu;
        ui::Connect(tree, &QWidget::customContextMenuRequested, this,
                    [tree, popup](const QPoint& Pos) { popup->popup(tree->viewport()->mapToGlobal(Pos)); });
        *timer = new QTimer(this);
        (*timer)->setObjectName(QStringLiteral("tmr%1").arg(QLatin1String(name)));
        (*timer)->setInterval(100);
        QTimer* t = *timer;
        // Works as a one-shot: the first timeout stops the timer, then sizes the columns. FillTree
        // starts it, and a second fill within the 100 ms restarts the wait, so the columns are
        // sized once for both.
        ui::Connect(t, &QTimer::timeout, this, [t, tree] {
            t->stop();
            tree->AutoSizeColumns();
        });
        ui::GridTreeControl* self = tree;
        // Selection changes caused by a fill are ignored, since the opposite tree may still be
        // empty or hold old rows; FillTrees sets the ticks itself at its end.
        tree->OnSelectionChanged = [this, self] {
            if (!FFilling)
                TickLinkedTo(self);
        };
        tree->OnItemChecked = [this, self](ui::GridRow* Row) { RowTicked(self, Row); };
        tree->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEditRec); };
    }
}

TfmViewServices::~TfmViewServices()
{
    // The handlers capture this form. Child widgets are deleted by the base destructor, after this
    // class's own fields are gone, so a late callback would reach a destroyed model or flag.
    for (ui::GridTreeControl* tree : {elxtInboundServices, elxtOutboundServices}) {
        tree->OnSelectionChanged = nullptr;
        tree->OnItemChecked = nullptr;
        tree->OnDblClick = nullptr;
    }
}

TOrvoViewServices& TfmViewServices::Model() const
{
    // Created on first use; the field is mutable so that this const getter can fill it.
    if (!FViewServices)
        FViewServices = std::make_unique<TOrvoViewServices>();
    return *FViewServices;
}

void TfmViewServices::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    // The icon numbers below follow the order of these names: Edit 0, New 1, Refresh 3, SaveDisk
    // 4, Close 5. Delete has no action here but holds place 2; dropping it would shift the later
    // icons.
    for (const char* name : {"Edit", "New", "Delete", "Refresh", "SaveDisk", "Close"})
        ResourceHelper::AddImageListFromBitmapResources(FImages, QString::fromLatin1(name));
    actEditRec->setIcon(FImages.Icon(0));
    actInsertRec->setIcon(FImages.Icon(1));
    actRefresh->setIcon(FImages.Icon(3));
    actSave->setIcon(FImages.Icon(4));
    actClose->setIcon(FImages.Icon(5));
    // Both loads come before the fill, because the rows are made from the services and the ticks
    // from the links. The form asks for the links only here, not in Refresh.
    LoadServices();
    Model().LoadLinkServices();
    FillTrees();
}

bool TfmViewServices::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == elxtInboundServices || Watched == elxtOutboundServices) {
            if (Event->type() == QEvent::FocusIn)
                FOutboundFocused = Watched == elxtOutboundServices;
            if (Event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(Event);
                // Left, in either tree, goes to the other one.
                if (key->key() == Qt::Key_Left && key->modifiers() == Qt::NoModifier) {
                    ui::GridTreeControl* other = Watched == elxtInboundServices ? elxtOutboundServices : elxtInboundServices;
                    other->setFocus();
                    // Set here as well as on FocusIn, because Qt delays that event when the window
                    // is not active, and Edit or Add must already act on the new tree.
                    FOutboundFocused = other == elxtOutboundServices;
                    // Reports the key as handled, so the tree being left does not act on it too.
                    return true;
                }
            }
        }
        return TfmControlBar::eventFilter(Watched, Event);
    });
}

bool TfmViewServices::OutboundFocused() const { return FOutboundFocused; }

void TfmViewServices::LoadServices() { Model().LoadServices(secActiveServicesOnly->isChecked()); }

void TfmViewServices::FillTree(ui::GridTreeControl* Tree, const TOrvoViewServiceItemList& Services, bool Outbound)
{
    const QMetaEnum allocTypes = QMetaEnum::fromType<TContractAllocType>();
    Tree->BeginUpdate();
    Tree->Clear();
    for (int i = 0; i < Services.GetCount(); ++i) {
        const TOrvoViewServiceItem* service = Services.GetService(i);
        ui::GridRow* row = Tree->AddRow();
        // Points at the model's own item, not a copy, so the rows are rebuilt after each reload of
        // the services. Ticks and editing go by the tag instead.
        row->SetDataPointer(service);
        row->SetTag(service->GetID());
        row->SetCellText(0, service->GetDescription());
        if (Outbound) {
            // A value with no name in the enum gives a null key, which becomes an empty cell. This
            // extra column moves Group from cell 1 to cell 2 in the outbound tree.
            row->SetCellText(1, QString::fromLatin1(allocTypes.valueToKey(int(service->GetAllocationType()))));
            row->SetCellText(2, service->GetGroup());
        } else {
            row->SetCellText(1, service->GetGroup());
        }
        row->SetShowCheckBox(true);
        row->SetCheckBoxEnabled(true);
        row->SetParentColors(false);
        row->SetBkColor(Qt::white);
        row->SetTextColor(service->GetIsActive() ? Qt::black : Qt::red);
    }
    Tree->EndUpdate();
    (Outbound ? tmrOutbound : tmrInbound)->start();
}

void TfmViewServices::FillTrees()
{
    FFilling = true;
    // Clears the flag on leaving the method, also by an exception; otherwise selecting a row would
    // never update the ticks again.
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{FFilling};
    FillTree(elxtInboundServices, Model().GetInboundServiceList(), false);
    FillTree(elxtOutboundServices, Model().GetOutboundServiceList(), true);
    // Ticks come after both fills, since each call reads the selection of one tree and writes to
    // the rows of the other.
    TickLinkedTo(elxtOutboundServices);
    TickLinkedTo(elxtInboundServices);
}

// Sets the ticks of the opposite tree from the row selected in this one; with no selection they
// stay as they are. The model takes the inbound ID first whichever side is selected: inbound 7
// selected asks about outbound row 12 as (7, 12), and outbound 12 selected asks about inbound row
// 7 as (7, 12) too.
void TfmViewServices::TickLinkedTo(ui::GridTreeControl* Selected)
{
    ui::GridRow* row = Selected->Selected();
    if (!row)
        return;
    const bool inboundSelected = Selected == elxtInboundServices;
    ui::GridTreeControl* other = inboundSelected ? elxtOutboundServices : elxtInboundServices;
    for (ui::GridRow* r : other->AllRows())
        r->SetChecked(inboundSelected ? Model().IsLinked(row->Tag(), r->Tag()) : Model().IsLinked(r->Tag(), row->Tag()));
}

// Reverse of TickLinkedTo: the ticked row pairs with the selection in the opposite tree. With
// inbound 7 selected, ticking outbound 12 adds (7, 12) and clearing it removes that pair. Without
// a selection there is no partner and no link changes.
void TfmViewServices::RowTicked(ui::GridTreeControl* Tree, ui::GridRow* Row)
{
    const bool outboundTicked = Tree == elxtOutboundServices;
    ui::GridRow* selected = (outboundTicked ? elxtInboundServices : elxtOutboundServices)->Selected();
    if (!selected)
        return;
    const int inbound = outboundTicked ? selected->Tag() : Row->Tag();
    const int outbound = outboundTicked ? Row->Tag() : selected->Tag();
    if (Row->Checked())
        Model().AddServiceLink(inbound, outbound);
    else
        Model().RemoveServiceLink(inbound, outbound);
}

void TfmViewServices::Refresh()
{
    LoadServices();
    FillTrees();
}

void TfmViewServices::EditRec()
{
    // The flag starts false, so the inbound tree is used until the outbound one has had the focus.
    ui::GridRow* row = (FOutboundFocused ? elxtOutboundServices : elxtInboundServices)->Selected();
    if (!row)
        return;
    {
        // The inner block destroys the dialog before the refresh, which runs however the dialog
        // was closed.
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>(this));
        form->Load(row->Tag());
        form->ShowModal();
    }
    Refresh();
}

void TfmViewServices::InsertRec()
{
    {
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>(this));
        // Add follows the focused tree: a new service is forced to inbound unless the outbound
        // tree had the focus. This is set before Load, which gets -1 in place of a row's ID.
        form->SetForceNewServiceAsInbound(!FOutboundFocused);
        form->Load(-1);
        form->ShowModal();
    }
    actRefresh->Execute();
}
