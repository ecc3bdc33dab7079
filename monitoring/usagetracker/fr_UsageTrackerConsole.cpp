/*
 * Lays out a check tree of filters beside a result tree and turns the checks into the comma-joined
 * ID lists that the data module's load takes. The constructor builds the widgets;
 * DoAfterConstruction then fills the filters, and a change of the person combo fills them again
 * with the default checks. LoadData reads the checks from the filter tree at that moment, so no
 * separate copy of the selection is kept. The row tags carry the IDs, and the three top rows are
 * found by position, which ties BuildFilters to the order of TFilterGroup.
 */
#include "fr_UsageTrackerConsole.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QHeaderView>
#include <QBoxLayout>
#include <QComboBox>
#include <QSplitter>

namespace UsageTrackerFrame {

constexpr int CopySecurityID = 266;
constexpr int AccountCodesCheckedAtFirst = 4;

// Puts the row on a plain two-state box before setting the state, then carries the state to
// everything below it. Rows above are left alone, so a caller that sets single children must
// update the parent itself.
void SetCheck(ui::TreeItem* Item, Qt::CheckState State)
{
    Item->SetCheckBoxType(ui::CheckBoxType::Normal);
    ui::TreeControl::SetCheckStateRecursive(Item, State);
}

} // namespace UsageTrackerFrame

TfrUsageTrackerConsole::TfrUsageTrackerConsole(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frUsageTrackerConsole"));
    AnElTree->SetSections({QStringLiteral("Office, Person, Account Code, Service"), QStringLiteral("Sites"), QStringLiteral("Minutes"),
                           QStringLiteral("Turnover")});
    AnElTree->setRootIsDecorated(true);
    for (int c : {colSites, colMinutes, colTurnover})
        AnElTree->SetSectionAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    secCopy->SetSecurityID(UsageTrackerFrame::CopySecurityID);

    frFilter = TfrBasic::Create<TfrOrvoBaseELTree>(this);
    frFilter->setObjectName(QStringLiteral("frFilter"));
    frFilter->AnElTree->SetSections(
        {QStringLiteral("Filters:           (2) Select filters for Office(s) /  Person, Account Code(s) and Service(s).")});
    // The instruction wraps over the narrow filter tree rather than running past it.
    frFilter->AnElTree->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::Alignment(Qt::TextWordWrap));
    frFilter->AnElTree->SetShowCheckboxes(true);
    frFilter->AnElTree->SetCheckPropagation(true);
    frFilter->AnElTree->setRootIsDecorated(true);
    // A grey row clicked becomes a plain checked box; the tree passes the state down and up.
    frFilter->AnElTree->OnItemChecked = [](ui::TreeItem* Item) {
        // Rows that already have a plain box need nothing more here, and a partial state is
        // skipped because it is no clear yes or no to hand down.
        if (Item->GetCheckBoxType() != ui::CheckBoxType::Normal && Item->CheckBoxState() != Qt::PartiallyChecked) {
            Item->SetCheckBoxType(ui::CheckBoxType::Normal);
            ui::TreeControl::SetCheckStateRecursive(Item, Item->CheckBoxState());
            ui::TreeControl::UpdateParentCheckStates(Item);
        }
    };

    // The base class has already put the result tree into the column. It is taken out first so
    // that it can go into the splitter as the right-hand pane, and the splitter then takes its
    // place in the column.
    auto* column = static_cast<QBoxLayout*>(layout());
    QWidget* tree = AnElTree;
    column->removeWidget(tree);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splFilters"));
    {
        using namespace ui::layout;
        auto* left = new QWidget(splitter);
        Column{Row{"Person filter by:", Combo{&cboPersonFilterBy, "cboPersonFilterBy"}, Stretch()}, Item(frFilter).Grow(1)}
            .Margins(0)
            .AttachTo(left);
        splitter->addWidget(left);
    }
    splitter->addWidget(tree);
    // Index 1 is the result tree, so extra width goes to it and not to the filters.
    splitter->setStretchFactor(1, 3);
    column->addWidget(splitter, 1);
    cboPersonFilterBy->addItems({QStringLiteral("Owner"), QStringLiteral("Servicer")});
}

// The filter tree is a child widget that is destroyed after this body has run, so its handler is
// taken off first and cannot be called during the teardown.
TfrUsageTrackerConsole::~TfrUsageTrackerConsole() { frFilter->AnElTree->OnItemChecked = nullptr; }

void TfrUsageTrackerConsole::DoAfterConstruction()
{
    TfrOrvoBaseELTree::DoAfterConstruction();
    BuildFilters();
    // Connected after the first build, so the filters are not built twice at start. Each later
    // change discards the user's checks, because the people under the offices depend on the
    // contact type.
    ui::Connect(cboPersonFilterBy, &QComboBox::currentIndexChanged, this, [this] { BuildFilters(); });
}

// Creates the data module on first use and keeps it for the life of the frame.
TdmUsageTrackerConsole& TfrUsageTrackerConsole::DataInterface()
{
    if (!FDataInterface)
        FDataInterface = std::make_unique<TdmUsageTrackerConsole>();
    return *FDataInterface;
}

// The combo's order carries the meaning: index 0 (Owner) gives 1 and index 1 (Servicer) gives 2.
// Inserting an entry before these would shift the values sent to the data module.
int TfrUsageTrackerConsole::ContactType() const { return cboPersonFilterBy->currentIndex() + 1; }

ui::TreeItem* TfrUsageTrackerConsole::FilterGroup(TFilterGroup Group) const { return frFilter->AnElTree->TopItem(int(Group)); }

void TfrUsageTrackerConsole::BuildFilters()
{
    ui::TreeControl& tree = *frFilter->AnElTree;
    tree.BeginUpdate();
    tree.Clear();
    const IOwnedItemListPtr top = frFilter->GetListForTreeItem(nullptr);
    // Adds a heading row with ID -1 and returns the tree item that has just become the last top
    // row. The calls below must follow the order of TFilterGroup, or FilterGroup returns the wrong
    // branch.
    const auto group = [&](const QString& Text) {
        IntfCast<IIdentityDescription>(top->Add())->setIdDescription(-1, Text);
        return tree.TopItem(tree.TopCount() - 1);
    };
    ui::TreeItem* accounts = group(QStringLiteral("Account Code(s)"));
    DataInterface().LoadUsageTrackableAccountCodes(*frFilter->GetListForTreeItem(accounts));
    // With six billing runs, rows 0 to 3 start checked and rows 4 and 5 unchecked.
    for (int i = 0; i < accounts->ChildCount(); ++i)
        UsageTrackerFrame::SetCheck(accounts->Child(i), i < UsageTrackerFrame::AccountCodesCheckedAtFirst ? Qt::Checked : Qt::Unchecked);
    // The rows were set one by one, so the heading's own state still has to be worked out from
    // them. An empty group has no first child to start from.
    if (accounts->ChildCount() > 0)
        ui::TreeControl::UpdateParentCheckStates(accounts->Child(0));
    ui::TreeItem* offices = group(QStringLiteral("Office(s)"));
    DataInterface().LoadOfficeAndUserFilters(*frFilter->GetListForTreeItem(offices), ContactType());
    UsageTrackerFrame::SetCheck(offices, Qt::Checked);
    ui::TreeItem* services = group(QStringLiteral("Service(s)"));
    DataInterface().LoadOutboundServices(*frFilter->GetListForTreeItem(services));
    UsageTrackerFrame::SetCheck(services, Qt::Checked);
    tree.EndUpdate();
}

// Takes fully checked rows only: tags 3 and 5 checked and 7 partly checked give "3,5". With
// nothing checked the result is an empty string.
QString TfrUsageTrackerConsole::CheckedIDs(const std::vector<ui::TreeItem*>& Rows)
{
    QStringList ids;
    for (ui::TreeItem* row : Rows)
        if (row->CheckBoxState() == Qt::Checked)
            ids << QString::number(row->Tag());
    return ids.join(QLatin1Char(','));
}

QString TfrUsageTrackerConsole::FilterAccIDs() const
{
    std::vector<ui::TreeItem*> rows;
    for (int i = 0; i < FilterGroup(fgAccountCodes)->ChildCount(); ++i)
        rows.push_back(FilterGroup(fgAccountCodes)->Child(i));
    return CheckedIDs(rows);
}

QString TfrUsageTrackerConsole::FilterOfficeIDs() const
{
    std::vector<ui::TreeItem*> rows;
    for (int i = 0; i < FilterGroup(fgOffices)->ChildCount(); ++i)
        rows.push_back(FilterGroup(fgOffices)->Child(i));
    return CheckedIDs(rows);
}

// Walks the people of every office whatever the office's own state. An office with some of its
// people checked is missing from FilterOfficeIDs, yet those people are still listed here.
QString TfrUsageTrackerConsole::FilterContactIDs() const
{
    std::vector<ui::TreeItem*> rows;
    for (int i = 0; i < FilterGroup(fgOffices)->ChildCount(); ++i)
        for (int j = 0; j < FilterGroup(fgOffices)->Child(i)->ChildCount(); ++j)
            rows.push_back(FilterGroup(fgOffices)->Child(i)->Child(j));
    return CheckedIDs(rows);
}

QString TfrUsageTrackerConsole::FilterOutServiceIDs() const
{
    std::vector<ui::TreeItem*> rows;
    for (int i = 0; i < FilterGroup(fgServices)->ChildCount(); ++i)
        rows.push_back(FilterGroup(fgServices)->Child(i));
    return CheckedIDs(rows);
}

void TfrUsageTrackerConsole::LoadData()
{
    const QString offices = FilterOfficeIDs(), services = FilterOutServiceIDs(), accounts = FilterAccIDs(), people = FilterContactIDs();
    AnElTree->Clear();
    // The four ID lists are all plain strings, so a swapped pair would still compile; the order
    // here is offices, services, billing runs, people.
    DataInterface().LoadUsageTrackingForConsole(ContactType(), offices, *GetListForTreeItem(nullptr), services, accounts, people);
}
