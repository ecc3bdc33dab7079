/*
 * Shows a tree of checkable search criteria with a date range, and turns the choices into ID lists
 * or XML for a task search. A click reaches ItemChanged, which pushes the state down to the loaded
 * children and recomputes the parents, while ItemExpanded has a node load its children when it is
 * first needed. The tree items own the nodes that know tags and IDs, and SelectedOfLevel reads the
 * choices back from both. Changes made by code run with the tree's signals blocked, or each would
 * start the same work again.
 */
#include "fr_TaskSearchFilter.h"
#include "un_TaskSearchFilterNodes.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QHash>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <exception>
#include <functional>

namespace {

void SetStateDown(QTreeWidgetItem* Item, Qt::CheckState State)
{
    // Nodes hear of real changes only, but the descent goes on below an unchanged item, since its
    // children may still differ.
    if (Item->checkState(0) != State) {
        Item->setCheckState(0, State);
        if (TTaskSearchFilterNode* node = TTaskSearchFilterNode::Of(Item))
            node->CheckChanged();
    }
    for (int i = 0; i < Item->childCount(); ++i)
        SetStateDown(Item->child(i), State);
}

Qt::CheckState StateFromChildren(const QTreeWidgetItem* Item)
{
    // A partly checked child makes its parent partly checked too, so that a
    // choice deep down still shows on every level above it.
    int checked = 0;
    // Of three children, one checked gives partly checked, three give checked, and one partly
    // checked beside two unchecked ones gives partly checked.
    int partly = 0;
    for (int i = 0; i < Item->childCount(); ++i) {
        const Qt::CheckState state = Item->child(i)->checkState(0);
        checked += state == Qt::Checked ? 1 : 0;
        partly += state == Qt::PartiallyChecked ? 1 : 0;
    }
    // This also catches an item without children and keeps the comparison below from calling it
    // checked, as 0 would equal 0.
    if (checked == 0 && partly == 0)
        return Qt::Unchecked;
    return checked == Item->childCount() ? Qt::Checked : Qt::PartiallyChecked;
}

// The picker shows days only, so the last day chosen counts to its very end;
// a calendar pick lands at midnight and would leave that day out.
class TDayEndNullDateTime : public TElDTPNullDateTime {
public:
    using TElDTPNullDateTime::TElDTPNullDateTime;
    // A day picked at 00:00:00 is read as 23:59:59.999 of the same day. Only reading is changed;
    // the picker keeps its own value.
    rtl::TDateTime GetDateTime() const override { return rtl::EndOfTheDay(TElDTPNullDateTime::GetDateTime()); }
};

} // namespace

TfrTaskSearchFilter::TfrTaskSearchFilter(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    AnElTree = new QTreeWidget(this);
    AnElTree->setObjectName(QStringLiteral("AnElTree"));
    AnElTree->setHeaderHidden(true);
    dtpFrom = new ui::NullDateTimePicker(this);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = new ui::NullDateTimePicker(this);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (ui::NullDateTimePicker* picker : {dtpFrom, dtpTo}) {
        picker->SetShowCheckBox(true);
        picker->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    Column{AnElTree, Row{"From: ", dtpFrom, "To: ", dtpTo, Stretch()}}.AttachTo(this);
    // Both bindings must exist before Clear runs at the end of the constructor, because it sets
    // the dates through them. Only the "To" side uses the day-end variant.
    FFromDT = std::make_shared<TElDTPNullDateTime>(dtpFrom);
    FToDT = std::make_shared<TDayEndNullDateTime>(dtpTo);
    ui::Connect(AnElTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int) { ItemChanged(Item); });
    ui::Connect(AnElTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) { ItemExpanded(Item); });
    Clear();
}

TfrTaskSearchFilter::~TfrTaskSearchFilter()
{
    // The items own their nodes; drop them before the pickers' bindings go.
    AnElTree->clear();
}

void TfrTaskSearchFilter::Clear()
{
    {
        // Without the blocker, building the root would already reach ItemChanged. The inner block
        // ends it before the dates are set.
        const QSignalBlocker blocker(AnElTree);
        AnElTree->clear();
        auto* root = new TTaskSearchFilterItem(std::make_unique<TRootTaskSearchFilterNode>());
        root->setText(0, TRootTaskSearchFilterNode::Caption());
        AnElTree->addTopLevelItem(root);
    }
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    // Monday of the previous week, with DayOfTheWeek counting Monday as 1 and Sunday as 7. On a
    // Wednesday the shift is -(3 - 1) - 7 = -9 days, on a Sunday -(7 - 1) - 7 = -13.
    const rtl::TDateTime monday = rtl::IncDay(today, -(rtl::DayOfTheWeek(today) - 1) - 7);
    FFromDT->SetDateTime(false, monday);
    // One millisecond before the next Monday, so the default range covers exactly one week up to
    // Sunday 23:59:59.999.
    FToDT->SetDateTime(false, rtl::IncMilliSecond(rtl::IncDay(monday, 7), -1));
}

void TfrTaskSearchFilter::ItemChanged(QTreeWidgetItem* Item)
{
    // Setting a check state can trigger this handler again; the flag ends such a nested call at
    // once.
    if (FChecking || !Item)
        return;
    FChecking = true;
    // Resets the flag on every way out. If an exception from a node left it set, the tree would
    // ignore all further clicks.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FChecking};
    const QSignalBlocker blocker(AnElTree);
    Qt::CheckState state = Item->checkState(0);
    // Partly checked is a state that only children can give. An item handled here becomes fully
    // checked, so its children receive a definite state.
    if (state == Qt::PartiallyChecked)
        state = Qt::Checked;
    Item->setCheckState(0, state);
    if (TTaskSearchFilterNode* node = TTaskSearchFilterNode::Of(Item))
        node->CheckChanged();
    for (int i = 0; i < Item->childCount(); ++i)
        SetStateDown(Item->child(i), state);
    // The walk goes upwards because each parent is computed from direct children that must already
    // be up to date. With one of two departments checked, the office becomes partly checked, and
    // the level above then sees that state and becomes partly checked too.
    for (QTreeWidgetItem* parent = Item->parent(); parent; parent = parent->parent()) {
        const Qt::CheckState recomputed = StateFromChildren(parent);
        if (parent->checkState(0) != recomputed) {
            parent->setCheckState(0, recomputed);
            if (TTaskSearchFilterNode* node = TTaskSearchFilterNode::Of(parent))
                node->CheckChanged();
        }
    }
    AnElTree->viewport()->update();
}

void TfrTaskSearchFilter::ItemExpanded(QTreeWidgetItem* Item)
{
    // ShowIndicator is the policy that shows an expand arrow even without children; an item with
    // any other policy has nothing to load here.
    if (!Item || Item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return;
    TTaskSearchFilterNode* node = TTaskSearchFilterNode::Of(Item);
    if (!node)
        return;
    try {
        node->LoadChildren();
    } catch (const std::exception& e) {
        // A failed load is shown to the user, as the exception must not pass through Qt's signal
        // delivery.
        EOrvoException::ShowException(e);
    }
}

QString TfrTaskSearchFilter::SelectedOfLevel(const QString& TagName) const
{
    // Naming every sibling under a partly checked parent would widen the
    // search to unchosen items, so only chosen items are named.
    static const QHash<QString, QString> above{
        {QStringLiteral("offices"), QStringLiteral("taskfilter")},   {QStringLiteral("office"), QStringLiteral("offices")},
        {QStringLiteral("department"), QStringLiteral("office")},    {QStringLiteral("person"), QStringLiteral("department")},
        {QStringLiteral("categories"), QStringLiteral("taskfilter")}, {QStringLiteral("category"), QStringLiteral("categories")},
        {QStringLiteral("subcategory"), QStringLiteral("category")}};
    // The result has three forms: "*" when every item found on the level is checked, a comma list
    // of IDs when only some are chosen, and empty when none is.
    QStringList ids;
    bool any = false;
    bool all = true;
    // The iterator visits the whole tree, collapsed branches included, but can only see children
    // that have been loaded.
    for (QTreeWidgetItemIterator it(AnElTree); *it; ++it) {
        const TTaskSearchFilterNode* node = TTaskSearchFilterNode::Of(*it);
        if (!node || node->GetTagName() != TagName)
            continue;
        any = true;
        const Qt::CheckState state = (*it)->checkState(0);
        // A partly checked item is named but rules out "*". With 4 checked, 7 partly checked and 9
        // unchecked the result is "4,7".
        all = all && state == Qt::Checked;
        if (state != Qt::Unchecked)
            ids << QString::number(node->GetID());
    }
    if (any)
        return all ? QStringLiteral("*") : ids.join(QLatin1Char(','));
    // Not opened: the level is wholly chosen where the level above is chosen.
    const auto parent = above.constFind(TagName);
    // "taskfilter" has no entry in the table, which ends the climb. A new level needs an entry, or
    // it yields nothing as long as none of its items is loaded.
    if (parent == above.constEnd())
        return {};
    // Only whether the level above is empty counts, not its IDs: with no person loaded and
    // departments "4,7", the persons become "*". If that level is not loaded either, the question
    // moves up another step.
    return SelectedOfLevel(*parent).isEmpty() ? QString() : QStringLiteral("*");
}

// The tag names given here and in the table must match what the nodes return from GetTagName; a
// differing name finds no items.
QString TfrTaskSearchFilter::GetSelectedCategories() const { return SelectedOfLevel(QStringLiteral("category")); }
QString TfrTaskSearchFilter::GetSelectedSubCategories() const { return SelectedOfLevel(QStringLiteral("subcategory")); }
QString TfrTaskSearchFilter::GetSelectedOffices() const { return SelectedOfLevel(QStringLiteral("office")); }
QString TfrTaskSearchFilter::GetSelectedDepartments() const { return SelectedOfLevel(QStringLiteral("department")); }
QString TfrTaskSearchFilter::GetSelectedTaskOwners() const { return SelectedOfLevel(QStringLiteral("person")); }
// The caller shares the binding itself, not a copy of the date, so a later read follows what the
// picker shows by then.
INullDateTimePtr TfrTaskSearchFilter::GetFromDT() const { return FFromDT; }
INullDateTimePtr TfrTaskSearchFilter::GetToDT() const { return FToDT; }

QString TfrTaskSearchFilter::GetFilterAsXml() const
{
    // Clear adds a single top-level item, the root, and the XML is requested from its node. An
    // empty tree or an item without a node gives an empty text.
    if (AnElTree->topLevelItemCount() == 0)
        return {};
    const TTaskSearchFilterNode* root = TTaskSearchFilterNode::Of(AnElTree->topLevelItem(0));
    return root ? root->GetAsXml() : QString();
}
