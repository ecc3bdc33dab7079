/*
 * Shows services beside tariff types and links them: ticking a tariff type links it to the
 * selected service, unticking removes the link. FModel holds the services, tariff types and links,
 * while the list widgets hold just texts and IDs (under OrvoIDRole) and are rebuilt by FillLists.
 * Ticks go to the model at once, and the Save action calls the model's Save. FFilling is raised
 * while code changes the lists, so that the resulting signals are not taken for the user's clicks.
 */
#include "fm_ViewServiceTariffType.h"
#include "catalogue/tarifftypes/fm_TariffType.h"
#include "catalogue/services/fm_Service.h"
#include "core/controls/un_ControlData.h"
#include "core/controls/un_RadioGroup.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/data/un_DataInterface.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QButtonGroup>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>

TfmViewServiceTariffType::TfmViewServiceTariffType(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmViewServiceTariffType"));
    setWindowTitle(QStringLiteral("View Services/Tariff Types"));
    resize(760, 560);
    ActionList1 = new QObject(this);
    actRefresh = NewSecureAction(ActionList1, "actRefresh", QStringLiteral("Refresh"), {}, [this] { Refresh(); });
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actSave = NewSecureAction(ActionList1, "actSave", QStringLiteral("&Save"), {}, [this] { FModel.Save(); });
    actClose = NewSecureAction(ActionList1, "actClose", QStringLiteral("&Close"), {},
                               [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    // Edit and Add serve both lists; EditRecord picks the one that last had the focus or a mouse
    // press.
    actEdit = NewSecureAction(ActionList1, "actEdit", QStringLiteral("&Edit"), {}, 39, [this] { EditRecord(false); });
    actAdd = NewSecureAction(ActionList1, "actAdd", QStringLiteral("&Add"), {}, 39, [this] { EditRecord(true); });

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->setMovable(false);
    tbMain->addAction(actRefresh);
    tbMain->addAction(actSave);
    tbMain->addAction(actClose);
    ControlBarLayout()->addWidget(tbMain);
    ControlBarLayout()->addStretch(1);
    addAction(actRefresh);

    using namespace ui::layout;
    Column{Row{Widget{&rgDirection, "rgDirection"},
               Column{Row{Check{&chkTariffTypeFilter, "chkTariffTypeFilter", QStringLiteral("Tariff types beginning with: ")},
                          Edit{&edtTariffTypeFilter, "edtTariffTypeFilter"},
                          ToolButton{&btnClearFilter, "btnClearFilter", QStringLiteral("X"), [this] { edtTariffTypeFilter->clear(); }}
                              .Hint(QStringLiteral("Clear"))},
                      Stretch()},
               Widget{&rgActive, "rgActive"}},
           Row{Group{&gbServices, "gbServices", QStringLiteral(" Services "), Widget{&lbServices, "lbServices"}},
               Group{&gbTariffTypes, "gbTariffTypes", QStringLiteral(" Tariff Types "), Widget{&clbTariffTypes, "clbTariffTypes"}}}
               .Grow(1)}
        .AddTo(MainLayout());

    rgDirection->setTitle(QString());
    // Inbound must stay the first entry, because ShowsInbound tests for index 0.
    rgDirection->Items().Add(QStringLiteral("Inbound"));
    rgDirection->Items().Add(QStringLiteral("Outbound"));
    rgDirection->ItemsChanged();
    rgDirection->SetItemIndex(0);
    rgActive->setTitle(QStringLiteral("Active Services?"));
    // Inactive must stay the second entry, because LoadLists tests for index 1.
    rgActive->Items().Add(QStringLiteral("Active"));
    rgActive->Items().Add(QStringLiteral("Inactive"));
    rgActive->ItemsChanged();
    rgActive->SetItemIndex(0);
    // Matches the unticked filter box; the toggled handler below runs only when the box changes.
    edtTariffTypeFilter->setEnabled(false);
    btnClearFilter->setEnabled(false);

    pumLists = new QMenu(this);
    pumLists->setObjectName(QStringLiteral("pumLists"));
    pumLists->addAction(actEdit);
    pumLists->addAction(actAdd);
    pumLists->addAction(actRefresh);
    for (QListWidget* list : {lbServices, clbTariffTypes}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // A list view reports this position in the coordinates of its viewport, so it is mapped
        // from there and not from the list.
        ui::Connect(list, &QWidget::customContextMenuRequested, this,
                    [this, list](const QPoint& Pos) { pumLists->popup(list->viewport()->mapToGlobal(Pos)); });
        // Mouse presses arrive at a list's viewport and focus events at the list itself, so both
        // are watched.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

    ui::Connect(chkTariffTypeFilter, &QCheckBox::toggled, this, [this](bool On) {
        edtTariffTypeFilter->setEnabled(On);
        btnClearFilter->setEnabled(On);
    });
    // The model offers both directions, so a switch refills the widgets without loading. The
    // selection is dropped first, because FillLists restores rows by number and the same number
    // means another service in the other direction.
    ui::Connect(rgDirection->ButtonGroup(), &QButtonGroup::idClicked, this, [this] {
        lbServices->setCurrentRow(-1);
        clbTariffTypes->setCurrentRow(-1);
        FillLists();
    });
    // This choice changes what the model loads, so LoadLists has to run before FillLists.
    ui::Connect(rgActive->ButtonGroup(), &QButtonGroup::idClicked, this, [this] {
        LoadLists();
        FillLists();
    });
    // A click on the service that is already current changes no row, so it is handled here; moves
    // by keyboard or code come through currentRowChanged.
    ui::Connect(lbServices, &QListWidget::itemClicked, this, [this] { SetTicks(); });
    // Clearing and refilling the list also changes the current row. Those signals are skipped, as
    // FillLists calls SetTicks itself once both lists are complete.
    ui::Connect(lbServices, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling)
            SetTicks();
    });
    ui::Connect(clbTariffTypes, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) { TariffTypeTicked(Item); });
}

TfmViewServiceTariffType::~TfmViewServiceTariffType() = default;

void TfmViewServiceTariffType::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    // The order sets the icon numbers used below, counted from 0: "Refresh" is 3, "SaveDisk" 4 and
    // "Close" 5. A name inserted before them shifts all three.
    for (const char* name : {"Edit", "New", "Delete", "Refresh", "SaveDisk", "Close"})
        ResourceHelper::AddImageListFromBitmapResources(FImages, QString::fromLatin1(name));
    actRefresh->setIcon(FImages.Icon(3));
    actSave->setIcon(FImages.Icon(4));
    actClose->setIcon(FImages.Icon(5));
    // Lists and links must both be in the model before FillLists, which builds the entries and
    // then ticks them.
    LoadLists();
    FModel.LoadLinks();
    FillLists();
}

bool TfmViewServiceTariffType::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        const bool onTariffTypes = Watched == clbTariffTypes || Watched == clbTariffTypes->viewport();
        const bool onServices = Watched == lbServices || Watched == lbServices->viewport();
        if ((onTariffTypes || onServices) && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::MouseButtonPress)) {
            // Remembered here because the focus may have moved on, to a menu for example, by the
            // time EditRecord asks which list is meant.
            FTariffTypesFocused = onTariffTypes;
            if (Event->type() == QEvent::MouseButtonPress) {
                QListWidget* list = onTariffTypes ? clbTariffTypes : lbServices;
                list->setFocus();
                // A right-click selects the entry under it, as a left one does.
                const auto* mouse = static_cast<QMouseEvent*>(Event);
                if (mouse->button() == Qt::RightButton)
                    if (QListWidgetItem* item = list->itemAt(mouse->position().toPoint()))
                        list->setCurrentItem(item);
            }
        }
        // The event is only observed: it goes on to the base filter, so the list's own handling of
        // the press is not cut off here.
        return TfmControlBar::eventFilter(Watched, Event);
    });
}

bool TfmViewServiceTariffType::ShowsInbound() const { return rgDirection->ItemIndex() == 0; }

int TfmViewServiceTariffType::SelectedServiceID() const
{
    QListWidgetItem* item = lbServices->currentItem();
    // Without a current entry the answer is -1, which the callers test for before they use the ID.
    return item ? item->data(OrvoIDRole).toInt() : -1;
}

void TfmViewServiceTariffType::LoadLists() { FModel.LoadLists(rgActive->ItemIndex() == 1); }

void TfmViewServiceTariffType::FillLists()
{
    // Clearing the lists loses the current rows, so their numbers are noted first and put back at
    // the end.
    const int serviceRow = lbServices->currentRow();
    const int tariffRow = clbTariffTypes->currentRow();
    FFilling = true;
    // The destructor lowers the flag on every way out, an exception included; a flag left raised
    // would make TariffTypeTicked ignore all further ticks.
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{FFilling};
    lbServices->clear();
    const TOrvoViewServiceItemList& services = ShowsInbound() ? FModel.GetInboundServices() : FModel.GetOutboundServices();
    for (int i = 0; i < services.GetCount(); ++i) {
        auto* item = new QListWidgetItem(services.GetService(i)->GetDescription(), lbServices);
        item->setData(OrvoIDRole, services.GetService(i)->GetID());
    }
    clbTariffTypes->clear();
    // Without the filter the prefix is empty, and every description starts with that, so all types
    // are listed. With "int" typed, "International" stays and "Local" is skipped, as case does not
    // count.
    const QString filter = chkTariffTypeFilter->isChecked() ? edtTariffTypeFilter->text() : QString();
    const auto& types = FModel.GetTariffTypes();
    for (int i = 0; i < types.Count(); ++i) {
        if (!types.TariffType(i)->GetDescription().startsWith(filter, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(types.TariffType(i)->GetDescription(), clbTariffTypes);
        item->setData(OrvoIDRole, types.TariffType(i)->GetID());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An entry shows a check box only once it has a check state; the real ticks follow in
        // SetTicks.
        item->setCheckState(Qt::Unchecked);
    }
    // A row beyond the end of a list that has become shorter turns into -1, no selection: row 7
    // with 5 entries left gives -1, row 3 stays 3.
    lbServices->setCurrentRow(serviceRow < lbServices->count() ? serviceRow : -1);
    clbTariffTypes->setCurrentRow(tariffRow < clbTariffTypes->count() ? tariffRow : -1);
    SetTicks();
}

void TfmViewServiceTariffType::SetTicks()
{
    const int serviceID = SelectedServiceID();
    // With no service selected the ticks stay as they are, which right after FillLists means all
    // unticked.
    if (serviceID == -1)
        return;
    // The earlier value is put back instead of false, because FillLists calls this with the flag
    // already raised and lowers it itself.
    const bool filling = FFilling;
    FFilling = true;
    for (int i = 0; i < clbTariffTypes->count(); ++i) {
        QListWidgetItem* item = clbTariffTypes->item(i);
        item->setCheckState(FModel.IsLinked(serviceID, item->data(OrvoIDRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = filling;
}

void TfmViewServiceTariffType::TariffTypeTicked(QListWidgetItem* Item)
{
    // itemChanged also fires when SetTicks sets a check state; without this test, showing the
    // links would add and remove them in the model.
    if (FFilling)
        return;
    const int serviceID = SelectedServiceID();
    if (serviceID == -1)
        return;
    const int tariffTypeID = Item->data(OrvoIDRole).toInt();
    if (Item->checkState() == Qt::Checked)
        FModel.AddServiceTariffTypeLink(serviceID, tariffTypeID);
    else
        FModel.RemoveServiceTariffTypeLink(serviceID, tariffTypeID);
}

void TfmViewServiceTariffType::Refresh()
{
    // Unlike the Active choice, a refresh loads the links again as well as the lists.
    LoadLists();
    FModel.LoadLinks();
    FillLists();
}

void TfmViewServiceTariffType::EditRecord(bool New)
{
    bool saved = false;
    if (FTariffTypesFocused) {
        QListWidgetItem* item = clbTariffTypes->currentItem();
        // Only editing needs a selected entry; adding goes on without one and passes -1 as the ID.
        if (!New && !item)
            return;
        // The unique_ptr deletes the dialog at the end of the block. A deleted widget takes itself
        // off its parent, so this form does not delete it a second time.
        std::unique_ptr<TfmTariffType> form(TfmBasic::Create<TfmTariffType>(this));
        saved = form->ShowInMode(New ? TUpdateKind::ukInsert : TUpdateKind::ukModify, New ? -1 : item->data(OrvoIDRole).toInt());
    } else {
        const int serviceID = SelectedServiceID();
        if (!New && serviceID == -1)
            return;
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>(this));
        form->Load(New ? -1 : serviceID);
        saved = form->ShowModal() == ui::ModalResult::mrOk;
    }
    // After an add the lists are loaded again whatever the dialog returned, after an edit only
    // when it was saved.
    if (New || saved) {
        LoadLists();
        FillLists();
    }
}
