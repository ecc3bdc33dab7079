/*
 * Shows FTP destinations with their services in an upper tree and the unassigned services in a
 * lower one, and edits them in memory. The trees are only a view: commands and drops change the
 * objects in the two lists and their modified status, then ShowLists rebuilds the rows from them.
 * Deleted objects stay in the list as hidden rows so that the save can still find them. Nothing
 * reaches the database before SaveFTP hands the list to the data module. The owner IDs must be set
 * before SetCdrFTPAddresses, which uses them to load the lower tree.
 */
#include "fr_CdrExportFtpSettings.h"
#include "dm_CdrExportFtpSettings.h"
#include "platform/ui/ui_Layout.h"
#include "shell/trees/un_TreeFrameCommon.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

// Upper tree columns; the hierarchy is drawn in "Service(s)".
enum FtpColumn { colAddress, colPort, colUsername, colPassword, colFolder, colActiveMode, colServices, colDaily, colRecon };

QString FlagText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// A row of either tree and the object it shows.
class TFtpRow : public QTreeWidgetItem {
public:
    // The row shares ownership of its object, so the object stays valid for the row even after it
    // has left its list.
    explicit TFtpRow(IInterfacePtr AValue) : Value(std::move(AValue)) {}
    IInterfacePtr Value;
};

// Null for no row, and also for a row that is not a TFtpRow, so callers can pass currentItem()
// unchecked.
const TFtpRow* AsRow(const QTreeWidgetItem* Row) { return dynamic_cast<const TFtpRow*>(Row); }

// The index of Value in List, -1 when it is not there.
int IndexIn(const IOwnedItemList& List, const IInterfacePtr& Value)
{
    // Compares the objects themselves and not their contents, so two services with the same name
    // are told apart.
    for (int i = 0; i < List.Count(); ++i)
        if (List.Item(i) == Value)
            return i;
    return -1;
}

} // namespace

TfrCdrExportFtpSettings::TfrCdrExportFtpSettings(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCdrExportFtpSettings"));
    tvFTPAddresses = new QTreeWidget;
    tvFTPAddresses->setObjectName(QStringLiteral("tvFTPAddresses"));
    // The labels must keep the order of FtpColumn, because ShowLists fills cells by those
    // constants: colServices is 6, the seventh label.
    tvFTPAddresses->setHeaderLabels({QStringLiteral("Address"), QStringLiteral("Port"), QStringLiteral("Username"), QStringLiteral("Password"),
                                     QStringLiteral("Folder"), QStringLiteral("Active Mode"), QStringLiteral("Service(s)"),
                                     QStringLiteral("Receive Daily?"), QStringLiteral("Receive Recon?")});
    tvFTPAddresses->setTreePosition(colServices);
    tvUnassignedServices = new QTreeWidget;
    tvUnassignedServices->setObjectName(QStringLiteral("tvUnassignedServices"));
    tvUnassignedServices->setHeaderLabels({QStringLiteral("Unassigned Services (Drag to FTP address to use)")});
    tvUnassignedServices->setRootIsDecorated(false);

    using namespace ui::layout;
    Column{Splitter{Qt::Vertical, {tvFTPAddresses, tvUnassignedServices}}}.Margins(0).AttachTo(this);

    secaAddFTP = TfmBasic::NewSecureAction(this, "secaAddFTP", QStringLiteral("Add"), {}, [this] { AddFTP(); });
    secaEditFTP = TfmBasic::NewSecureAction(this, "secaEditFTP", QStringLiteral("Edit"), {}, [this] { EditFTP(); });
    secaDeleteFTP = TfmBasic::NewSecureAction(this, "secaDeleteFTP", QStringLiteral("Delete"), {}, [this] { DeleteFTP(); });
    actReceiveDaily = TfmBasic::NewSecureAction(this, "actReceiveDaily", QStringLiteral("Receive Daily?"), {}, [this] { FlipFlag(true); });
    actReceiveRecon = TfmBasic::NewSecureAction(this, "actReceiveRecon", QStringLiteral("Receive Recon?"), {}, [this] { FlipFlag(false); });
    actRemoveService = TfmBasic::NewSecureAction(this, "actRemoveService", QStringLiteral("Remove Service"), {}, [this] { RemoveService(); });
    secaSaveFTP = TfmBasic::NewSecureAction(this, "secaSaveFTP", QStringLiteral("Save"), {}, [this] { SaveFTP(); });
    actReceiveDaily->setCheckable(true);
    actReceiveRecon->setCheckable(true);
    pmFTP = new QMenu(this);
    pmFTP->setObjectName(QStringLiteral("pmFTP"));
    // Both trees share this menu, and its commands act on the upper tree's current row whichever
    // tree it was opened from. Save is not part of it.
    pmFTP->addActions({secaAddFTP, secaEditFTP, secaDeleteFTP, actReceiveDaily, actReceiveRecon, actRemoveService});

    for (QTreeWidget* tree : {tvFTPAddresses, tvUnassignedServices}) {
        AttachTreeFrameMenu(tree, pmFTP);
        ui::Connect(tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
        // Dragging is switched on per press; drops are judged here, never by the view.
        tree->setDragDropMode(QAbstractItemView::DragDrop);
        // Has to follow setDragDropMode, which switches dragging on for the DragDrop mode.
        tree->setDragEnabled(false);
        tree->viewport()->setAcceptDrops(true);
        // Mouse and drag events of an item view arrive at its viewport, so a filter on the tree
        // itself would miss them.
        tree->viewport()->installEventFilter(this);
    }
    ui::Connect(tvFTPAddresses, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (secaEditFTP->GetVisibleAndEnabled())
            secaEditFTP->Execute();
    });
    // Nothing is selected yet, so this starts the frame with the commands that need a row disabled
    // or hidden.
    UpdateActions();
}

TfrCdrExportFtpSettings::~TfrCdrExportFtpSettings()
{
    // The trees are child widgets and are destroyed only after this destructor has run; without
    // this, their late events could still be sent to a frame that is already partly gone.
    tvFTPAddresses->viewport()->removeEventFilter(this);
    tvUnassignedServices->viewport()->removeEventFilter(this);
}

TdmCdrExportFtpSettings& TfrCdrExportFtpSettings::Dm()
{
    if (!FDm)
        FDm = std::make_unique<TdmCdrExportFtpSettings>();
    return *FDm;
}

IOwnedItemListPtr TfrCdrExportFtpSettings::GetCdrFTPAddresses()
{
    // Created on first use. Callers get the frame's own list and not a copy, so a change made
    // through it shows in the tree only after the next ShowLists.
    if (!FList)
        FList = NewCdrExportFtpSettingsList();
    return FList;
}

IOwnedItemListPtr TfrCdrExportFtpSettings::GetUnassignedServices()
{
    if (!FUnassigned)
        FUnassigned = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoCdrExportFtpSettingsService>());
    return FUnassigned;
}

void TfrCdrExportFtpSettings::SetCdrFTPAddresses(const IOwnedItemListPtr& List)
{
    if (List)
        CopyOrvoCdrExportFtpSettingsList(*List, *GetCdrFTPAddresses());
    else
        GetCdrFTPAddresses()->Clear();
    // Read again on every call, which also discards the copies that RemoveService added to the
    // unassigned list since the last load.
    Dm().LoadUnassignedServiceSettings(FContactID, FCustGroupID, *GetUnassignedServices());
    ShowLists();
}

// ---- rows

IOrvoCdrExportFtpSettingsPtr TfrCdrExportFtpSettings::DestinationOf(const QTreeWidgetItem* Row) const
{
    // The interface of the object tells the kind of row: a service row gives null here, just as a
    // destination row does in ServiceOf.
    const TFtpRow* row = AsRow(Row);
    return row ? std::dynamic_pointer_cast<IOrvoCdrExportFtpSettings>(row->Value) : nullptr;
}

IOrvoServiceCdrExportFtpSettingsPtr TfrCdrExportFtpSettings::ServiceOf(const QTreeWidgetItem* Row) const
{
    const TFtpRow* row = AsRow(Row);
    return row ? std::dynamic_pointer_cast<IOrvoServiceCdrExportFtpSettings>(row->Value) : nullptr;
}

QTreeWidgetItem* TfrCdrExportFtpSettings::RowOf(const IInterfacePtr& Value) const
{
    // A hidden row counts as not found, since it stands for a deleted object; this keeps ShowLists
    // from selecting again what was just deleted.
    for (QTreeWidgetItemIterator it(tvFTPAddresses); *it; ++it)
        if (const TFtpRow* row = AsRow(*it); row && row->Value == Value)
            return (*it)->isHidden() ? nullptr : *it;
    return nullptr;
}

IOrvoCdrExportFtpSettingsPtr TfrCdrExportFtpSettings::OwnerOf(const IOrvoServiceCdrExportFtpSettingsPtr& Service) const
{
    // Searches the lists because a service's stored destination ID can lag behind: it is brought
    // up to date on saving, and a new destination has no ID before that. An unassigned service has
    // no owner and gives null.
    for (int i = 0; FList && i < FList->Count(); ++i) {
        auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(FList->Item(i));
        if (IndexIn(*ftp->GetServices(), Service) >= 0)
            return ftp;
    }
    return nullptr;
}

IOrvoCdrExportFtpSettingsPtr TfrCdrExportFtpSettings::SelectedDestination() const { return DestinationOf(tvFTPAddresses->currentItem()); }

IOrvoServiceCdrExportFtpSettingsPtr TfrCdrExportFtpSettings::SelectedService() const
{
    QTreeWidgetItem* row = tvFTPAddresses->currentItem();
    // Destinations are top-level rows, so only a row with a parent can be a service.
    return row && row->parent() ? ServiceOf(row) : nullptr;
}

void TfrCdrExportFtpSettings::ShowLists()
{
    const TFtpRow* current = AsRow(tvFTPAddresses->currentItem());
    // The object is remembered and not the row, because clear() destroys the rows. The shared
    // pointer also keeps the object alive until the selection is restored below.
    const IInterfacePtr keep = current ? current->Value : nullptr;
    tvFTPAddresses->clear();
    for (int i = 0; FList && i < FList->Count(); ++i) {
        auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(FList->Item(i));
        auto* row = new TFtpRow(ftp);
        row->setText(colAddress, ftp->GetFtpAddress());
        row->setText(colPort, QString::number(ftp->GetFtpPort()));
        row->setText(colUsername, ftp->GetFtpUserName());
        // The mask shows only that a password exists; an empty cell means there is none.
        row->setText(colPassword, ftp->GetFtpPassword().isEmpty() ? QString() : PasswordMask());
        row->setText(colFolder, ftp->GetFtpFolder());
        row->setText(colActiveMode, FlagText(ftp->GetftpActiveMode()));
        tvFTPAddresses->addTopLevelItem(row);
        // Hiding works only on a row that is already in a tree, so this follows addTopLevelItem,
        // and the child's setHidden follows addChild.
        row->setHidden(ftp->GetModifiedStatus() == TModifiedStatus::Deleted);
        const IOwnedItemListPtr services = ftp->GetServices();
        for (int s = 0; s < services->Count(); ++s) {
            auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(services->Item(s));
            auto* child = new TFtpRow(service);
            child->setText(colServices, service->GetOutService());
            child->setText(colDaily, FlagText(service->GetDaily()));
            child->setText(colRecon, FlagText(service->GetRecon()));
            row->addChild(child);
            child->setHidden(service->GetModifiedStatus() == TModifiedStatus::Deleted);
        }
    }
    // Rebuilding loses which rows were open, so all are opened again once the children are in
    // place.
    tvFTPAddresses->expandAll();
    tvUnassignedServices->clear();
    for (int i = 0; FUnassigned && i < FUnassigned->Count(); ++i) {
        auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(FUnassigned->Item(i));
        auto* row = new TFtpRow(service);
        row->setText(0, service->GetOutService());
        tvUnassignedServices->addTopLevelItem(row);
    }
    if (QTreeWidgetItem* row = keep ? RowOf(keep) : nullptr)
        tvFTPAddresses->setCurrentItem(row);
    UpdateActions();
}

void TfrCdrExportFtpSettings::UpdateActions()
{
    // False while a service is selected, so Edit and Delete need the destination row itself.
    const bool destination = bool(SelectedDestination());
    const IOrvoServiceCdrExportFtpSettingsPtr service = SelectedService();
    secaAddFTP->SetEnabled(bool(EditFtpDetails));
    secaEditFTP->SetEnabled(destination && EditFtpDetails);
    secaDeleteFTP->SetEnabled(destination);
    actRemoveService->SetEnabled(bool(service));
    actReceiveDaily->SetVisible(bool(service));
    actReceiveRecon->SetVisible(bool(service));
    // The check marks are set from the service and not left to the click that toggles them, so
    // they also follow a change of selection. Without a service both are unchecked.
    actReceiveDaily->setChecked(service && service->GetDaily());
    actReceiveRecon->setChecked(service && service->GetRecon());
}

// ---- commands

void TfrCdrExportFtpSettings::AddFTP()
{
    if (!EditFtpDetails)
        return;
    // The dialog fills a draft, so a cancelled Add leaves no half-filled destination in the list.
    auto values = std::make_shared<TOrvoCdrExportFtpSettings>();
    if (!EditFtpDetails(*values))
        return;
    auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(GetCdrFTPAddresses()->Add());
    CopyOrvoCdrExportFtpSettings(*values, *ftp);
    // Set after the copy, so the destination ends as Inserted whatever status the draft had.
    ftp->SetModifiedStatus(TModifiedStatus::Inserted);
    ShowLists();
    // The row exists only after ShowLists has rebuilt the tree, so it is looked up by its object.
    tvFTPAddresses->setCurrentItem(RowOf(ftp));
}

void TfrCdrExportFtpSettings::EditFTP()
{
    const IOrvoCdrExportFtpSettingsPtr ftp = SelectedDestination();
    if (!ftp || !EditFtpDetails)
        return;
    // The dialog works on a copy, so a cancel leaves the destination and its status untouched.
    auto values = std::make_shared<TOrvoCdrExportFtpSettings>();
    CopyOrvoCdrExportFtpSettings(*ftp, *values);
    if (!EditFtpDetails(*values))
        return;
    // The services stay the objects the tree shows: only the destination's
    // own values come back.
    values->GetServices()->Clear();
    ftp->SetFtpAddress(values->GetFtpAddress());
    ftp->SetFtpPort(values->GetFtpPort());
    ftp->SetFtpUserName(values->GetFtpUserName());
    ftp->SetFtpPassword(values->GetFtpPassword());
    ftp->SetFtpFolder(values->GetFtpFolder());
    ftp->SetftpActiveMode(values->GetftpActiveMode());
    // An Inserted destination must stay Inserted, or the save would no longer see it as new; one
    // already Updated needs no change.
    if (ftp->GetModifiedStatus() == TModifiedStatus::Unchanged)
        ftp->SetModifiedStatus(TModifiedStatus::Updated);
    ShowLists();
}

void TfrCdrExportFtpSettings::DeleteFTP()
{
    const IOrvoCdrExportFtpSettingsPtr ftp = SelectedDestination();
    if (!ftp)
        return;
    switch (ftp->GetModifiedStatus()) {
    case TModifiedStatus::Inserted:
        FList->Delete(IndexIn(*FList, ftp));
        break;
    case TModifiedStatus::Unchanged:
    case TModifiedStatus::Updated: {
        // The destination stays in the list, as the save needs its ID to delete the row.
        ftp->SetModifiedStatus(TModifiedStatus::Deleted);
        const IOwnedItemListPtr services = ftp->GetServices();
        // RemoveService can take a service out of the list, which shifts the indexes, so the loop
        // runs over a copy. With A and B, removing A at index 0 moves B to 0, and an indexed loop
        // would go on to 1 and miss B.
        std::vector<IOrvoServiceCdrExportFtpSettingsPtr> all;
        for (int i = 0; i < services->Count(); ++i)
            all.push_back(IntfCast<IOrvoServiceCdrExportFtpSettings>(services->Item(i)));
        // Marks the services as deleted, so the save removes their rows before the destination's,
        // and offers them again in the lower tree.
        for (const auto& service : all)
            RemoveService(ftp, service);
        break;
    }
    case TModifiedStatus::Deleted:
        return;
    }
    ShowLists();
}

void TfrCdrExportFtpSettings::RemoveService()
{
    const IOrvoServiceCdrExportFtpSettingsPtr service = SelectedService();
    if (!service)
        return;
    // The row is rebuilt here and not inside the other RemoveService, so DeleteFTP can call that
    // one for many services and redraw once.
    RemoveService(OwnerOf(service), service);
    ShowLists();
}

void TfrCdrExportFtpSettings::RemoveService(const IOrvoCdrExportFtpSettingsPtr& Owner, const IOrvoServiceCdrExportFtpSettingsPtr& Service)
{
    if (!Owner)
        return;
    switch (Service->GetModifiedStatus()) {
    case TModifiedStatus::Inserted: {
        const IOwnedItemListPtr services = Owner->GetServices();
        // The caller still holds the service through its shared pointer, so it can be copied on
        // the next line after leaving the list.
        services->Delete(IndexIn(*services, Service));
        CopyOrvoServiceCdrExportFtpSettings(*Service, *IntfCast<IOrvoServiceCdrExportFtpSettings>(GetUnassignedServices()->Add()));
        break;
    }
    case TModifiedStatus::Unchanged:
    case TModifiedStatus::Updated: {
        // Stays in the owner's list, hidden by ShowLists, because the save needs its ID for the
        // delete.
        Service->SetModifiedStatus(TModifiedStatus::Deleted);
        // The lower tree's copy is a fresh, unassigned service: given to a
        // destination again it is inserted anew, not deleted with the old row.
        auto copy = IntfCast<IOrvoServiceCdrExportFtpSettings>(GetUnassignedServices()->Add());
        CopyOrvoServiceCdrExportFtpSettings(*Service, *copy);
        copy->SetId(0);
        copy->SetCdrExportFtpSettingsID(0);
        // Drop turns Unchanged into Inserted when the service is assigned again, so the copy has
        // to wait in this status.
        copy->SetModifiedStatus(TModifiedStatus::Unchanged);
        break;
    }
    case TModifiedStatus::Deleted:
        // Already marked and already offered in the lower tree; another copy would list the
        // service twice.
        break;
    }
}

void TfrCdrExportFtpSettings::FlipFlag(bool Daily)
{
    const IOrvoServiceCdrExportFtpSettingsPtr service = SelectedService();
    if (!service)
        return;
    if (Daily)
        service->SetDaily(!service->GetDaily());
    else
        service->SetRecon(!service->GetRecon());
    // An Inserted service keeps its status so that the save inserts it with the new flag; others
    // become Updated, since SaveServices skips Unchanged ones.
    if (service->GetModifiedStatus() != TModifiedStatus::Inserted)
        service->SetModifiedStatus(TModifiedStatus::Updated);
    ShowLists();
}

// Passes the live list, hidden deleted objects included. With no list set yet, the getter creates
// an empty one and the save has nothing to do.
void TfrCdrExportFtpSettings::SaveFTP() { Dm().Save(FContactID, FCustGroupID, *GetCdrFTPAddresses()); }

// ---- dragging

bool TfrCdrExportFtpSettings::CanDrop(const QTreeWidgetItem* Dragged, const QTreeWidget* TargetTree, const QTreeWidgetItem* Target) const
{
    if (!Dragged || !AsRow(Dragged))
        return false;
    const bool fromUpper = Dragged->treeWidget() == tvFTPAddresses;
    if (fromUpper && !Dragged->parent())
        return false; // destinations are not dragged
    // Only a service from the upper tree can be unassigned; dragging within the lower tree does
    // nothing.
    if (TargetTree == tvUnassignedServices)
        return fromUpper;
    // In the upper tree the target must be a visible destination row: empty space and service rows
    // are refused.
    if (TargetTree != tvFTPAddresses || !Target || Target->parent() || Target->isHidden())
        return false;
    // From the lower tree any such destination will do; from the upper one it must differ from the
    // service's present destination.
    return !fromUpper || Dragged->parent() != Target;
}

bool TfrCdrExportFtpSettings::Drop(QTreeWidgetItem* Dragged, QTreeWidget* TargetTree, QTreeWidgetItem* Target)
{
    // Checked again here because the event filter passes a drop on without judging it.
    if (!CanDrop(Dragged, TargetTree, Target))
        return false;
    const IOrvoServiceCdrExportFtpSettingsPtr service = ServiceOf(Dragged);
    if (TargetTree == tvUnassignedServices) {
        RemoveService(OwnerOf(service), service);
        ShowLists();
        return true;
    }
    // Taken now, because ShowLists destroys the row that Target points to; the new row is found
    // through this object at the end.
    const IOrvoCdrExportFtpSettingsPtr target = DestinationOf(Target);
    if (Dragged->treeWidget() == tvFTPAddresses) {
        const IOrvoCdrExportFtpSettingsPtr owner = OwnerOf(service);
        // The local shared pointer keeps the service alive once its old list lets go of it, so it
        // can still be copied into the new one.
        owner->GetServices()->Delete(IndexIn(*owner->GetServices(), service));
        auto moved = IntfCast<IOrvoServiceCdrExportFtpSettings>(target->GetServices()->Add());
        CopyOrvoServiceCdrExportFtpSettings(*service, *moved);
        // SaveServices skips Unchanged services, so without this the move would not be saved. An
        // Inserted service stays Inserted.
        if (moved->GetModifiedStatus() == TModifiedStatus::Unchanged)
            moved->SetModifiedStatus(TModifiedStatus::Updated);
    } else {
        FUnassigned->Delete(IndexIn(*FUnassigned, service));
        auto added = IntfCast<IOrvoServiceCdrExportFtpSettings>(target->GetServices()->Add());
        CopyOrvoServiceCdrExportFtpSettings(*service, *added);
        // The lower tree's services have no row under a destination yet, so the first assignment
        // must be saved as an insert.
        if (added->GetModifiedStatus() == TModifiedStatus::Unchanged)
            added->SetModifiedStatus(TModifiedStatus::Inserted);
    }
    ShowLists();
    if (QTreeWidgetItem* row = RowOf(target))
        row->setExpanded(true);
    return true;
}

bool TfrCdrExportFtpSettings::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        QTreeWidget* tree = Watched == tvFTPAddresses->viewport()           ? tvFTPAddresses
                            : Watched == tvUnassignedServices->viewport() ? tvUnassignedServices
                                                                            : nullptr;
        if (!tree)
            return TfrBasic::eventFilter(Watched, Event);
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(Event);
            // The event comes from the viewport, so its position already fits itemAt.
            QTreeWidgetItem* row = tree->itemAt(press->position().toPoint());
            const bool draggable = row && (tree == tvUnassignedServices || row->parent());
            // Allows dragging only for a left press on a service, decided anew at each press.
            // Returning false lets the tree go on to select the row, which the drop later reads as
            // the current item.
            tree->setDragEnabled(press->button() == Qt::LeftButton && draggable);
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(Event);
            // Null when the drag comes from another application, which makes it foreign here and
            // gets it ignored.
            auto* source = qobject_cast<QTreeWidget*>(drag->source());
            const bool ours = source == tvFTPAddresses || source == tvUnassignedServices;
            // Entering is accepted for any drag from our trees, whatever lies under the cursor,
            // because Qt sends no move events to a widget that refused the enter. Each move then
            // judges the actual target.
            if (ours && (Event->type() == QEvent::DragEnter ||
                         CanDrop(source->currentItem(), tree, tree->itemAt(drag->position().toPoint())))) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // Handled either way, so the tree's own drag handling does not overrule the decision.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(Event);
            auto* source = qobject_cast<QTreeWidget*>(drop->source());
            if (source != tvFTPAddresses && source != tvUnassignedServices) {
                drop->ignore();
                return true;
            }
            // Copy, never move: the view must not take the dragged row itself.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // An error is shown here, and the event still counts as handled, so the tree does not
            // try the drop itself.
            try {
                Drop(source->currentItem(), tree, tree->itemAt(drop->position().toPoint()));
            } catch (const std::exception& e) {
                TfmBasic::ShowError(e);
            }
            return true;
        }
        default:
            return TfrBasic::eventFilter(Watched, Event);
        }
    });
}
