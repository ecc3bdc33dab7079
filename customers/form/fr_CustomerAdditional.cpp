/*
 * Moves statuses, account types and task filters between the record's lists and the page's
 * controls. Setters fill a control from a list; getters read the control back into a list the
 * frame owns and return a reference to it, brought up to date only by the next call. Statuses are
 * matched to their rows by position, while account types and task filters are rebuilt from the
 * rows, which carry the IDs. Account-type ticks are enabled through the form's CustTypeAllowed,
 * and the query methods read the tree directly, so they see the user's ticks at once.
 */
#include "fr_CustomerAdditional.h"
#include "core/controls/un_ControlData.h"
#include "customers/form/fr_CustAdditionalAccNos.h"
#include "customers/form/un_CustomerFormControls.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

TfrCustomerAdditional::TfrCustomerAdditional(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCustomerAdditional"));
    using namespace ui::layout;
    using customerform::controls::NewList;
    QLabel* taskFilterLabel = nullptr;
    Column{Tabs{&pcAdditional, "pcAdditional",
                Tab{&tsStatus, "tsStatus", "Status", NewList(&lvStatus, "lvStatus", {"Description", "Time Stamped"})},
                Tab{&tsAccountType, "tsAccountType", "Account Type", NewList(&tvAccountTypes, "tvAccountTypes", {"Account Type"})},
                Tab{&tsTaskFilter, "tsTaskFilter", "Filter Tasks",
                    Label{&taskFilterLabel, "lblTaskFilter",
                          "Enabled task subcategories. N.B. When a subcategory is unchecked, no alerts will be generated. "
                          "If checked, other factors may still disable generation of alerts."},
                    Widget{&clbTaskFilter, "clbTaskFilter"}},
                Tab{&tsAcNumbers, "tsAcNumbers", " A/c Numbers ", Widget{&frAdditionalAccNos, "frCustAdditionalAccNos"}}}}
        .AttachTo(this);
    // OnCustTypeChanged is looked up when the signal arrives, so the form may assign it after the
    // page is built.
    ui::Connect(tvAccountTypes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (OnCustTypeChanged)
            OnCustTypeChanged(item);
    });
    // With this policy Qt builds the popup from the widget's own actions, so adding an action to
    // the list below is all it takes to put it in the menu.
    clbTaskFilter->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each command is a rule from the old check state to the new one, applied to every line. The
    // action's handler holds copies of tickAll and the rule, because both locals are gone by the
    // time a command is chosen.
    const auto tickAll = [this](std::function<Qt::CheckState(Qt::CheckState)> To) {
        for (int i = 0; i < clbTaskFilter->count(); ++i)
            clbTaskFilter->item(i)->setCheckState(To(clbTaskFilter->item(i)->checkState()));
    };
    for (const auto& [caption, rule] : std::initializer_list<std::pair<QString, std::function<Qt::CheckState(Qt::CheckState)>>>{
             {QStringLiteral("Select All"), [](Qt::CheckState) { return Qt::Checked; }},
             {QStringLiteral("Clear All"), [](Qt::CheckState) { return Qt::Unchecked; }},
             {QStringLiteral("Invert Selection"),
              [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; }}}) {
        // The list widget is the action's parent and so deletes it.
        auto* item = new QAction(caption, clbTaskFilter);
        ui::Connect(item, &QAction::triggered, this, [tickAll, rule] { tickAll(rule); });
        clbTaskFilter->addAction(item);
    }
    pcAdditional->setCurrentWidget(tsStatus);
}

TfrCustomerAdditional::~TfrCustomerAdditional() = default;

// ---- statuses

TOrvoStatusList& TfrCustomerAdditional::GetStatus()
{
    if (!FStatus)
        FStatus = std::make_unique<TOrvoStatusList>();
    // Row i stands for item i, so the tree must keep the list's order; sorting it would put ticks
    // on the wrong statuses. The double bound stops at the shorter of the two.
    for (int i = 0; i < lvStatus->topLevelItemCount() && i < FStatus->Count(); ++i)
        FStatus->GetItem(i)->SetSelected(lvStatus->topLevelItem(i)->checkState(0) == Qt::Checked);
    return *FStatus;
}

void TfrCustomerAdditional::SetStatus(const TOrvoStatusList& Value)
{
    if (!FStatus)
        FStatus = std::make_unique<TOrvoStatusList>();
    FStatus->Assign(Value);
    FStatus->AssignTo(*lvStatus);
    // The ticks are set by position from Value, after AssignTo has made the rows.
    for (int i = 0; i < lvStatus->topLevelItemCount() && i < Value.Count(); ++i)
        lvStatus->topLevelItem(i)->setCheckState(0, Value.GetItem(i)->GetSelected() ? Qt::Checked : Qt::Unchecked);
}

// ---- account types

TOrvoCustTypeList& TfrCustomerAdditional::GetCustTypes()
{
    if (!FCustTypes)
        FCustTypes = std::make_unique<TOrvoCustTypeList>();
    FCustTypes->Clear();
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        auto* t = static_cast<TOrvoCustTypeItem*>(FCustTypes->Add());
        t->SetID(item->data(0, OrvoIDRole).toInt());
        t->SetDescription(item->text(0));
        t->SetSelected(item->checkState(0) == Qt::Checked);
        t->SetEngagementDateApplicable(item->data(0, EngagementDateRole).toBool());
    }
    return *FCustTypes;
}

void TfrCustomerAdditional::SetCustTypes(const TOrvoCustTypeList& Value)
{
    // Keeps OnCustTypeChanged from running for each row while the tree is filled.
    // ApplyCustTypeCheckRules blocks again inside; a QSignalBlocker restores the state it found,
    // so the signals stay blocked until this method ends.
    const QSignalBlocker block(tvAccountTypes);
    tvAccountTypes->clear();
    for (const TOrvoItem* entry : Value) {
        const auto* t = static_cast<const TOrvoCustTypeItem*>(entry);
        auto* item = new QTreeWidgetItem(tvAccountTypes, {t->GetDescription()});
        item->setData(0, OrvoIDRole, t->GetID());
        item->setData(0, EngagementDateRole, t->GetEngagementDateApplicable());
        item->setCheckState(0, t->GetSelected() ? Qt::Checked : Qt::Unchecked);
    }
    // The rules look up each row's ID, so they can run only once the rows are there.
    ApplyCustTypeCheckRules();
}

// Can be called again whenever the user's rights change. It alters flags only: a ticked type the
// user may not change keeps its tick, and is still reported by GetCustTypes and the query methods.
void TfrCustomerAdditional::ApplyCustTypeCheckRules()
{
    // Changing flags also raises itemChanged, which the form would take for a changed tick.
    const QSignalBlocker block(tvAccountTypes);
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        const customerform::TCustTypeRight right = customerform::CustTypeRight(item->data(0, OrvoIDRole).toInt());
        // A type that no right guards is open to everybody. A guarded one needs a yes from
        // CustTypeAllowed, and stays locked while that function is unset.
        const bool enabled = right == customerform::TCustTypeRight::None || (CustTypeAllowed && CustTypeAllowed(right));
        item->setFlags(enabled ? (item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled)
                               : (item->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled));
    }
}

// Returns the first row with the ID, or null when the type isn't listed; the tree owns the row,
// and the next SetCustTypes deletes it.
QTreeWidgetItem* TfrCustomerAdditional::CustTypeItem(int CustTypeID) const
{
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i); item->data(0, OrvoIDRole).toInt() == CustTypeID)
            return item;
    return nullptr;
}

// A type that isn't in the tree counts as not ticked.
bool TfrCustomerAdditional::CustTypeTicked(int CustTypeID) const
{
    const QTreeWidgetItem* item = CustTypeItem(CustTypeID);
    return item && item->checkState(0) == Qt::Checked;
}

// True as soon as one ticked row's ID is in the list: with 3 and 8 asked for and only 8 ticked,
// the answer is true. An empty list gives false.
bool TfrCustomerAdditional::AnyTicked(const QList<int>& CustTypeIDs) const
{
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && CustTypeIDs.contains(item->data(0, OrvoIDRole).toInt()))
            return true;
    }
    return false;
}

bool TfrCustomerAdditional::EngagementDateTypeTicked() const
{
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && item->data(0, EngagementDateRole).toBool())
            return true;
    }
    return false;
}

// Ticked or not, every type with an engagement date is named here, whereas
// EngagementDateTypeTicked asks only about the ticked ones.
QStringList TfrCustomerAdditional::EngagementDateTypes() const
{
    QStringList types;
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i); item->data(0, EngagementDateRole).toBool())
            types << item->text(0);
    return types;
}

// ---- task filters

TOrvoCustTaskFilterList& TfrCustomerAdditional::GetTaskFilter()
{
    if (!FCustTaskFilterList)
        FCustTaskFilterList = std::make_unique<TOrvoCustTaskFilterList>();
    FCustTaskFilterList->Clear();
    for (int i = 0; i < clbTaskFilter->count(); ++i) {
        QListWidgetItem* line = clbTaskFilter->item(i);
        auto* f = static_cast<TOrvoCustTaskFilter*>(FCustTaskFilterList->Add());
        f->SetDescription(line->text());
        f->SetEnabled(line->checkState() == Qt::Checked);
        f->SetTaskSubCategoryID(line->data(OrvoIDRole).toInt());
        // Compared by position, so the lines must stay in loaded order. Without a loaded
        // counterpart HasChanged is left as Add made it.
        if (FOldCustTaskFilterList && i < FOldCustTaskFilterList->Count())
            f->SetHasChanged(static_cast<TOrvoCustTaskFilter*>(FOldCustTaskFilterList->GetItem(i))->GetEnabled() != f->GetEnabled());
    }
    return *FCustTaskFilterList;
}

void TfrCustomerAdditional::SetTaskFilter(const TOrvoCustTaskFilterList& Value, bool MayEdit)
{
    if (!FOldCustTaskFilterList)
        FOldCustTaskFilterList = std::make_unique<TOrvoCustTaskFilterList>();
    // This list is the baseline for HasChanged and is written nowhere else, so another
    // SetTaskFilter starts the comparison afresh.
    FOldCustTaskFilterList->Assign(Value);
    Value.AssignTo(*clbTaskFilter);
    clbTaskFilter->setEnabled(MayEdit);
}

void TfrCustomerAdditional::EnableTaskFilterCommands(bool Value)
{
    // Reaches every action on the list widget, so one added there later is switched along with the
    // three commands.
    for (QAction* item : clbTaskFilter->actions())
        item->setEnabled(Value);
}
