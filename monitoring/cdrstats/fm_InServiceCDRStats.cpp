/*
 * Drives the window that shows the import statistics as a tree of services, weeks, call days and
 * receiving days, and edits and copies them. Refresh reads the statistics through FDM into FStats,
 * which is bound to the tree; expanding a service reads its weeks and days again, and expanding a
 * day reads its receiving days once. Filters and check boxes work on the nodes already there by
 * hiding them, without going to the server, so newly read nodes have to be passed through them
 * again. FLoading marks the times when an expansion must not start another read.
 */
#include "fm_InServiceCDRStats.h"
#include "dm_InServiceCDRStats.h"
#include "fm_EditInServiceCDRImportSettings.h"
#include "fm_InBoundCDRStatItem.h"
#include "fm_SelectInboundService.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

bool CDRStatDayVisible(const IOrvoInServicesCDRStatItem& Day, TCDRImportDetails Choice)
{
    switch (Choice) {
    case TCDRImportDetails::None: return false;
    case TCDRImportDetails::IncompleteOnly: return !Day.GetComplete();
    case TCDRImportDetails::Overdue: return Day.GetOverdue();
    case TCDRImportDetails::Complete: return Day.GetComplete();
    case TCDRImportDetails::All: return true;
    case TCDRImportDetails::ZeroUsage: return Day.GetUsageMinutes() == 0;
    }
    // Reached only by a value outside the enumeration; such a choice hides the day.
    return false;
}

namespace CDRStatsConsole {
const QString NoteText = QStringLiteral(
    "Note: \n1) Weeks run Monday to Sunday. \"Week\" is the date of the first Monday of the week.\n"
    "2) Usage Mins is the average minutes per work day in that week for that service. ");
} // namespace CDRStatsConsole

TfmInServiceCDRStats::TfmInServiceCDRStats(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmInServiceCDRStats"));
    setWindowTitle(QStringLiteral("CDR import console"));
    resize(1100, 680);
    secaClose->setText(QStringLiteral("&Close"));
    secaClose->SetHint(QStringLiteral("Close form"));
    secaRefresh->setText(QStringLiteral("&Refresh"));
    secaRefresh->SetHint(QStringLiteral("Refresh details"));
    secaRefresh->OnExecute = [this](TSecureAction&) { Refresh(); };

    using namespace ui::layout;
    QWidget* pnlFilter = nullptr;
    Column{Memo{&memNote, "memNote"}.Text(CDRStatsConsole::NoteText).ReadOnly().Setup([](QPlainTextEdit& m) { m.setMaximumHeight(64); }),
           Panel{&pnlFilter, "pnlFilter",
                 Row{Column{"Show:", Check{&chkShowSettings, "chkShowSettings", "Service CDR Settings", [this] { ShowSettingsChanged(); }},
                            Check{&chkShowExpected, "chkShowExpected", "Service CDR Expeced", [this] { ShowSettingsChanged(); }},
                            Check{&chkShowReceivedDays, "chkShowReceivedDays", "CDR Received days",
                                  [this] { ShowReceivedDaysChanged(); }}},
                     Group{"Import Details:",
                           Row{Widget{&rbNone, "rbNone"}, Widget{&rbIncompleteOnly, "rbIncompleteOnly"}, Widget{&rbOverdue, "rbOverdue"},
                               Widget{&rbComplete, "rbComplete"}, Widget{&rbAll, "rbAll"}, Widget{&rbZeroUsage, "rbZeroUsage"}}},
                     Column{"Show Only CDR Since:", Widget{&dtpSince, "dtpSince"}},
                     Column{"Stats last updated ", Edit{&edtLastUpdated, "edtLastUpdated"}.ReadOnly()}, Stretch()}},
           Widget{&tvStats, "tvStats"}.Grow(1)}
        .AddTo(MainLayout());
    const std::pair<QRadioButton*, const char*> choices[] = {{rbNone, "None"},          {rbIncompleteOnly, "Incomplete only"},
                                                            {rbOverdue, "Overdue"},     {rbComplete, "Complete"},
                                                            {rbAll, "All"},             {rbZeroUsage, "Zero Usage"}};
    grpImportDetails = new QButtonGroup(this);
    int id = 0;
    // The button ids count up from 0 and ImportDetails() casts them straight back to
    // TCDRImportDetails, so this list has to keep the order of the enumeration: "Overdue" is
    // third, gets id 2 and so means TCDRImportDetails::Overdue.
    for (const auto& [button, caption] : choices) {
        button->setText(QLatin1String(caption));
        grpImportDetails->addButton(button, id++);
    }
    rbNone->setChecked(true);
    // idClicked is sent for a user's click, not for setChecked, so code that sets a choice has to
    // call ImportDetailsChosen itself.
    ui::Connect(grpImportDetails, &QButtonGroup::idClicked, this, [this] { ImportDetailsChosen(); });

    // From three months before the server's date, ticked.
    dtpSince->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpSince->SetShowCheckBox(true);
    dtpSince->SetDate(rtl::ToQDate(rtl::IncMonth(TOrvoDefaults::ServerToday(), -3)));
    dtpSince->SetChecked(true);

    tvStats->ItemFactory = [] { return new TCDRStatElTreeItem(); };
    tvStats->SetSections(CDRStatCol::Headings());
    tvStats->header()->setMinimumSectionSize(50);
    // The header minimum covers later resizing; this loop raises the starting widths as well, so a
    // column of 30 starts at 50 and one of 120 keeps its width.
    for (int c = 0; c < CDRStatCol::Count; ++c)
        tvStats->SetSectionWidth(c, std::max(50, tvStats->SectionWidth(c)));
    tvStats->setToolTip(QString());
    tvStats->SetMultiSelect(true);
    // The untitled first band covers column 0, the service itself; the others span the same column
    // groups that the check boxes and the import choice show and hide.
    tvStats->SetHeaderBands({{QString(), 0, 0},
                             {QStringLiteral("Service CDR Settings"), CDRStatCol::FirstSetting, CDRStatCol::LastSetting},
                             {QStringLiteral("Excpected usage / day of week"), CDRStatCol::FirstExpected, CDRStatCol::LastExpected},
                             {QStringLiteral("Import Details"), CDRStatCol::FirstImport, CDRStatCol::LastImport}});
    ui::Connect(tvStats->header(), &QHeaderView::sectionResized, this, [this] { FitSuperHeader(); });
    tvStats->OnItemDeletion = [](ui::TreeItem* Item) { DeselectElTreeItem(Item); };
    tvStats->OnItemExpanding = [this](ui::TreeItem* Node, bool&) { NodeExpanded(Node); };
    tvStats->OnDblClick = [this](ui::TreeItem*, int) { EditSelected(); };
    edtLastUpdated->clear();

    // Two actions share the caption "Edit" and the same handler but carry different rights, one
    // for days and one for services. UpdateEditActions shows one of them at a time, according to
    // the selected node.
    actEditDay = NewSecureAction(ActionList1, "secEditCDRStat", "Edit", {}, secEditCDRStat, [this] { EditSelected(); });
    actEditService =
        NewSecureAction(ActionList1, "secEditServiceSettings", "Edit", {}, secEditServiceSettings, [this] { EditSelected(); });
    actAddService = NewSecureAction(ActionList1, "actAddService", "Add Service", {}, [this] { AddService(); });
    actCopyAll = NewSecureAction(ActionList1, "actCopyAll", "All", {}, [this] { CopyAll(); });
    actCopySelected = NewSecureAction(ActionList1, "actCopySelected", "Selected", {}, [this] { CopySelected(); });
    actCollapseAll = NewSecureAction(ActionList1, "actCollapseAll", "Collapse All", {}, [this] { CollapseAll(); });
    actExpandAll = NewSecureAction(ActionList1, "actExpandAll", "Expand All", {}, [this] { ExpandAll(); });
    actCopy = NewSecureAction(ActionList1, "secCopy", "Copy", {}, secCopy);
    pumStats = new QMenu(this);
    pumStats->setObjectName(QStringLiteral("pumStats"));
    mnuCopy = new QMenu(QStringLiteral("Copy"), this);
    mnuCopy->addAction(actCopyAll);
    mnuCopy->addAction(actCopySelected);
    actCopy->setMenu(mnuCopy);
    pumStats->addAction(actEditDay);
    pumStats->addAction(actEditService);
    pumStats->addAction(actAddService);
    pumStats->addAction(actCopy);
    pumStats->addAction(actCollapseAll);
    pumStats->addAction(actExpandAll);
    ui::Connect(pumStats, &QMenu::aboutToShow, this, [this] { UpdateEditActions(); });
    tvStats->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tvStats, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumStats->popup(tvStats->viewport()->mapToGlobal(At)); });

    FDM = std::make_unique<TdmInServiceCDRStats>();
    FStats = std::make_shared<TOrvoInServicesCDRStatsElTree>(tvStats);
    // Refresh needs both FDM and FStats, so they are created first. The handlers after it are run
    // by hand because the starting states of the boxes and buttons were set without a click; they
    // bring columns, nodes and actions into line with them.
    Refresh();
    ShowSettingsChanged();
    ShowReceivedDaysChanged();
    ImportDetailsChosen();
}

TfmInServiceCDRStats::~TfmInServiceCDRStats()
{
    // The nodes go before the module they were read with.
    tvStats->OnItemDeletion = nullptr;
    tvStats->OnItemExpanding = nullptr;
    // FDM and FStats are destroyed right after this body, the tree widget only later by the base
    // class, so without this call the nodes would outlive both. The handlers are dropped
    // beforehand so that clearing does not call back into a form being torn down.
    tvStats->Clear();
}

void TfmInServiceCDRStats::Refresh()
{
    tvStats->DeselectAll();
    tvStats->BeginUpdate();
    try {
        FDM->LoadInServicesCDRStats(*FStats);
    } catch (...) {
        // The update lock has to be released on failure too, or the tree would stay frozen. The
        // exception then leaves before the date is read, so the "last updated" field keeps its old
        // text.
        tvStats->EndUpdate();
        throw;
    }
    tvStats->EndUpdate();
    // Straight from the server: the statistics move on while the window is open.
    QString lastUpdated;
    TOrvoDefaults().DefaultsDM().GetDefaultValue(LastUpdatedSetting, lastUpdated);
    edtLastUpdated->setText(lastUpdated);
}

TCDRImportDetails TfmInServiceCDRStats::ImportDetails() const
{
    const int id = grpImportDetails->checkedId();
    // The group reports -1 when no button is checked, which counts as "None".
    return id < 0 ? TCDRImportDetails::None : TCDRImportDetails(id);
}

void TfmInServiceCDRStats::SetImportDetails(TCDRImportDetails Choice)
{
    grpImportDetails->button(int(Choice))->setChecked(true);
    ImportDetailsChosen();
}

void TfmInServiceCDRStats::ImportDetailsChosen()
{
    // Under "None" the import columns, the weeks and the days are hidden and expanding is switched
    // off, which leaves a plain list of services. The "CDR Received days" box is hidden too but
    // keeps its tick for the next choice.
    const bool details = ImportDetails() != TCDRImportDetails::None;
    ShowColumns(CDRStatCol::FirstImport, CDRStatCol::LastImport, details);
    for (int i = 0; i < tvStats->TopCount(); ++i)
        ApplyFilter(tvStats->TopItem(i));
    FitSuperHeader();
    ShowExpandButtons();
    chkShowReceivedDays->setVisible(details);
    actCollapseAll->SetEnabled(details);
    actExpandAll->SetEnabled(details);
}

void TfmInServiceCDRStats::ShowColumns(int First, int Last, bool Visible)
{
    for (int c = First; c <= Last; ++c)
        tvStats->SetSectionVisible(c, Visible);
}

void TfmInServiceCDRStats::ShowSettingsChanged()
{
    ShowColumns(CDRStatCol::FirstSetting, CDRStatCol::LastSetting, chkShowSettings->isChecked());
    ShowColumns(CDRStatCol::FirstExpected, CDRStatCol::LastExpected, chkShowExpected->isChecked());
    FitSuperHeader();
    ShowExpandButtons();
}

void TfmInServiceCDRStats::ShowReceivedDaysChanged()
{
    for (int i = 0; i < tvStats->TopCount(); ++i)
        ApplyReceivedDaysSetting(tvStats->TopItem(i));
}

// Day nodes offer their receiving days only while they are shown and not yet read.
void TfmInServiceCDRStats::ApplyReceivedDaysSetting(ui::TreeItem* ServiceNode)
{
    const bool show = chkShowReceivedDays->isChecked();
    for (int w = 0; w < ServiceNode->ChildCount(); ++w) {
        ui::TreeItem* week = ServiceNode->Child(w);
        for (int d = 0; d < week->ChildCount(); ++d) {
            ui::TreeItem* dayNode = week->Child(d);
            const auto day = CDRStatOfNode<TOrvoInServicesCDRStatItemElTree>(dayNode);
            // The expand button is forced because a day whose receiving days are unread has no
            // child nodes and would otherwise offer nothing to expand. Once they are read, the
            // real children decide.
            dayNode->SetForceButtons(show && day && !day->ReceivedDaysLoaded());
            // Rows already read are hidden, not deleted, so ticking the box again shows them
            // without another read.
            for (int r = 0; r < dayNode->ChildCount(); ++r)
                dayNode->Child(r)->SetHidden(!show);
        }
    }
}

void TfmInServiceCDRStats::ApplyFilter(ui::TreeItem* ServiceNode)
{
    const TCDRImportDetails choice = ImportDetails();
    for (int w = 0; w < ServiceNode->ChildCount(); ++w) {
        ui::TreeItem* week = ServiceNode->Child(w);
        bool any = false;
        for (int d = 0; d < week->ChildCount(); ++d) {
            ui::TreeItem* dayNode = week->Child(d);
            const auto day = CDRStatOfNode<IOrvoInServicesCDRStatItem>(dayNode);
            // A node without a day item is hidden under any choice, even "All".
            const bool visible = day && CDRStatDayVisible(*day, choice);
            dayNode->SetHidden(!visible);
            any = any || visible;
        }
        // A week shows as long as one of its days does. With five complete days and two incomplete
        // ones, "Incomplete only" keeps the week with two rows; if all seven are complete, the
        // week goes as well. Service nodes are not touched here.
        week->SetHidden(!any);
    }
}

void TfmInServiceCDRStats::ShowExpandButtons()
{
    const bool show = ImportDetails() != TCDRImportDetails::None;
    tvStats->setRootIsDecorated(show);
    tvStats->setItemsExpandable(show);
}

std::vector<int> TfmInServiceCDRStats::SuperHeaderWidths() const
{
    // Both ends are included and hidden columns count as 0: widths of 60, 80 and a hidden 50 give
    // 140, and a group that is hidden altogether gives 0.
    auto visibleWidth = [this](int First, int Last) {
        int width = 0;
        for (int c = First; c <= Last; ++c)
            if (tvStats->SectionVisible(c))
                width += tvStats->SectionWidth(c);
        return width;
    };
    return {tvStats->SectionWidth(CDRStatCol::InboundService), visibleWidth(CDRStatCol::FirstSetting, CDRStatCol::LastSetting),
            visibleWidth(CDRStatCol::FirstExpected, CDRStatCol::LastExpected),
            visibleWidth(CDRStatCol::FirstImport, CDRStatCol::LastImport)};
}

// The bands are drawn over their columns' current widths; a repaint fits them.
void TfmInServiceCDRStats::FitSuperHeader()
{
    tvStats->header()->viewport()->update();
}

void TfmInServiceCDRStats::NodeExpanded(ui::TreeItem* Node)
{
    // Expansions that happen while nodes are being loaded, or that ExpandAll makes itself, must
    // not start a read of their own.
    if (FLoading || !Node)
        return;
    // Level 0 is a service and level 2 a call day. Weeks, at level 1, need no read because they
    // arrive together with their service's days.
    if (Node->Level() == 0)
        LoadService(Node);
    else if (Node->Level() == 2)
        LoadReceivedDays(Node);
}

void TfmInServiceCDRStats::LoadService(ui::TreeItem* ServiceNode)
{
    const auto stat = CDRStatOfNode<IOrvoInServicesCDRStat>(ServiceNode);
    if (!stat)
        return;
    // Stays null when the date is unticked, so the load gets no from-date.
    INullDateTimePtr from;
    if (dtpSince->Checked()) {
        auto since = std::make_shared<TNullDateTime>();
        since->SetDateTime(false, rtl::FromQDate(dtpSince->Date()));
        from = since;
    }
    tvStats->BeginUpdate();
    FLoading = true;
    try {
        FDM->LoadInServicesCDRStat(*stat, from);
    } catch (...) {
        // Without this reset a single failed load would leave NodeExpanded ignoring later
        // expansions.
        FLoading = false;
        tvStats->EndUpdate();
        throw;
    }
    FLoading = false;
    // The load brings new day nodes that know nothing of the current settings, so both are applied
    // again, and before EndUpdate, so that rows the choice excludes do not show up first.
    ApplyReceivedDaysSetting(ServiceNode);
    ApplyFilter(ServiceNode);
    tvStats->EndUpdate();
}

void TfmInServiceCDRStats::LoadReceivedDays(ui::TreeItem* DayNode)
{
    const auto day = CDRStatOfNode<TOrvoInServicesCDRStatItemElTree>(DayNode);
    // ReceivedDaysLoaded makes this a one-time read per day item. With the box unticked nothing is
    // read and the day stays unread, so it can still be loaded after ticking.
    if (!day || !chkShowReceivedDays->isChecked() || day->ReceivedDaysLoaded())
        return;
    const IOrvoInServicesCDRStatPtr service = CDRStatItemService(*day);
    if (!service)
        return;
    TElTreeItemIDStringList rows(DayNode, false, 0, TElTreeItemIDString::ClassOf<TCDRStatReceivedDayElTree>());
    FDM->LoadInServicesCDRStatReceivedDays(service->GetInServiceID(), rows, day->GetCallDate());
    // Set only after the read has succeeded: if it throws, the day still counts as unread and the
    // next expansion tries again.
    day->SetReceivedDaysLoaded(true);
    DayNode->SetForceButtons(false);
}

void TfmInServiceCDRStats::UpdateEditActions()
{
    ui::TreeItem* node = tvStats->Selected();
    const bool isDay = CDRStatOfNode<IOrvoInServicesCDRStatItem>(node) != nullptr;
    const bool isService = CDRStatOfNode<IOrvoInServicesCDRStat>(node) != nullptr;
    // With a week or nothing selected, neither kind matches: the day's "Edit" is then visible but
    // disabled, so the menu still has one "Edit" entry.
    actEditDay->SetVisible(!isService);
    actEditDay->SetEnabled(isDay);
    actEditService->SetVisible(isService);
    actEditService->SetEnabled(isService);
}

void TfmInServiceCDRStats::EditSelected()
{
    ui::TreeItem* node = tvStats->Selected();
    if (!node)
        return;
    // The node's item decides which editor opens; a week node matches neither branch and nothing
    // happens. The editor works on its own copy, so cancelling leaves the item in the tree as it
    // was.
    if (const auto day = CDRStatOfNode<IOrvoInServicesCDRStatItem>(node)) {
        std::unique_ptr<TfmInBoundCDRStatItem> editor(TfmBasic::Create<TfmInBoundCDRStatItem>());
        editor->StatItem()->Assign(day);
        if (editor->ShowModal() != ui::ModalResult::mrOk)
            return;
        day->Assign(editor->StatItem());
        FDM->SaveIOrvoServiceCDRStatAny(day);
    } else if (const auto stat = CDRStatOfNode<IOrvoInServicesCDRStat>(node)) {
        std::unique_ptr<TfmEditInServiceCDRImportSettings> editor(TfmBasic::Create<TfmEditInServiceCDRImportSettings>());
        editor->Stat()->Assign(stat);
        if (editor->ShowModal() != ui::ModalResult::mrOk)
            return;
        stat->Assign(editor->Stat());
        FDM->SaveIOrvoServiceCDRStatAny(stat);
    }
}

void TfmInServiceCDRStats::AddService()
{
    int serviceID = -1;
    QString serviceText;
    {
        // The inner block destroys the picker before the settings editor opens; the ID and text
        // are copied out first because they are needed after it.
        std::unique_ptr<TfmSelectInboundService> picker(TfmBasic::Create<TfmSelectInboundService>());
        if (picker->ShowModal() != ui::ModalResult::mrOk)
            return;
        serviceID = picker->SelectedID();
        serviceText = picker->SelectedText();
    }
    // Relies on service nodes carrying their service ID as tag. The check comes before the editor
    // opens, so the user does not fill in settings that would then be refused.
    if (tvStats->FindChildByTag(nullptr, serviceID))
        throw EOrvoException(AlreadyAdded);
    std::unique_ptr<TfmEditInServiceCDRImportSettings> editor(TfmBasic::Create<TfmEditInServiceCDRImportSettings>());
    // There is no existing statistic to assign from, so just the service's ID and name are set;
    // the other fields start with whatever the new editor's controls hold.
    editor->Stat()->SetInServiceID(serviceID);
    editor->Stat()->SetInService(serviceText);
    if (editor->ShowModal() != ui::ModalResult::mrOk)
        return;
    FDM->SaveIOrvoServiceCDRStatAny(editor->Stat());
}

void TfmInServiceCDRStats::ReloadAllServices()
{
    // Services that were not expanded before are read as well, with one load per service, so
    // copying or expanding afterwards works on fresh days throughout.
    for (int i = 0; i < tvStats->TopCount(); ++i)
        LoadService(tvStats->TopItem(i));
}

void TfmInServiceCDRStats::CopyAll()
{
    ReloadAllServices();
    CopyElTreeToClipboard(tvStats, true, false, false);
}

void TfmInServiceCDRStats::CopySelected()
{
    // Differs from CopyAll in the second flag, which limits the copy to the selection, and in
    // copying what the tree holds now without reading from the server.
    CopyElTreeToClipboard(tvStats, true, true, false);
}

void TfmInServiceCDRStats::CollapseAll()
{
    for (int i = 0; i < tvStats->TopCount(); ++i)
        tvStats->TopItem(i)->Collapse(true);
}

void TfmInServiceCDRStats::ExpandAll()
{
    ReloadAllServices();
    // Has to follow the reload, because LoadService sets the flag back to false when it ends.
    // Without it, expanding a service would make NodeExpanded read its days a second time: 20
    // services would cost 40 reads instead of 20. Expansion stops at the weeks, so no receiving
    // days are read.
    FLoading = true;
    for (int i = 0; i < tvStats->TopCount(); ++i) {
        ui::TreeItem* service = tvStats->TopItem(i);
        service->SetExpanded(true);
        for (int w = 0; w < service->ChildCount(); ++w)
            service->Child(w)->SetExpanded(true);
    }
    FLoading = false;
}
