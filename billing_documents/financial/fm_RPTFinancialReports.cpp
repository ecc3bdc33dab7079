/*
 * Builds the parameter forms of the financial reports and reads the user's choices back from them.
 * A constructor lays out and fills the controls, then AfterConstruction sets starting values such
 * as dates or the current user. Most choices live in the controls, and the getters turn them into
 * IDs, operators and dates; an owner or user is kept in a field beside its displayed name. An ID
 * of -1 means that nobody or nothing in particular is chosen. The financial summary's account list
 * is a snapshot taken by Refresh, so Refresh must run before that list is used.
 */
#include "fm_RPTFinancialReports.h"
#include "billing/paymenttypes/un_PaymentTypes.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "core/controls/un_RadioGroup.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "parties/masterstatus/un_CustCategoryStatuses.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/pickers/fr_CompanyOffice.h"
#include "parties/pickers/fr_SelectOffice.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "shell/users/fm_ViewUsers.h"
#include "shell/users/un_Users.h"
#include "platform/ui/ui_Boundary.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Gives the form's vertical layout, reusing the one a base form may have made, so that derived
// controls are added below the inherited ones. The form must have a QVBoxLayout or none: with
// another kind the cast gives null, and Qt does not install a second layout on a widget that has
// one.
QVBoxLayout& FinFormLayout(QWidget& Form)
{
    auto* l = qobject_cast<QVBoxLayout*>(Form.layout());
    if (!l) {
        l = new QVBoxLayout(&Form);
        l->setContentsMargins(4, 4, 4, 4);
    }
    return *l;
}

// The tree is used as a flat list, so the expand marks at the root are turned off. The parent
// widget owns it.
QTreeWidget* NewCheckTree(QWidget* Parent, const char* Name, const QStringList& Headings)
{
    auto* t = new QTreeWidget(Parent);
    t->setObjectName(QString::fromLatin1(Name));
    t->setHeaderLabels(Headings);
    t->setRootIsDecorated(false);
    return t;
}

// Adds a row with a check box and keeps its ID in column 0 under Qt::UserRole, which is where
// TickedItems and TfmRPTFinancialSummary::Refresh look for it. The tree owns the item, so callers
// may ignore the result.
QTreeWidgetItem* NewCheckItem(QTreeWidget& Tree, const QString& Text, int ID, bool Checked)
{
    auto* item = new QTreeWidgetItem(&Tree, {Text});
    item->setData(0, Qt::UserRole, ID);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The ticked items' IDs and texts.
void TickedItems(const QTreeWidget& Tree, TOrvoIDStringList& List)
{
    // Emptied first, so the caller's list ends with this tree's ticks and nothing from before.
    // Just top-level rows are read, which is the level NewCheckItem adds to.
    List.Clear();
    for (int i = 0; i < Tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Tree.topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            List.Add(item->text(0), item->data(0, Qt::UserRole).toInt());
    }
}

// Typed "," is refused; a pasted one gets through and is dropped on reading.
class TNoCommaTyping : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Returning true ends the event here, so the edit box never sees the key; other events go
        // on to the base filter.
        return ui::GuardedEvent(Event, [&]() -> bool {
            if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->text() == QStringLiteral(","))
                return true;
            return QObject::eventFilter(Watched, Event);
        });
    }
};

// Selected works on highlighted rows, the other modes on the whole tree.
enum class TTickMode { Selected, All, Invert, None };

void SetTicks(QTreeWidget& Tree, TTickMode Mode)
{
    for (int i = 0; i < Tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree.topLevelItem(i);
        const bool ticked = item->checkState(0) == Qt::Checked;
        bool tick = ticked;
        switch (Mode) {
        // Adds to the ticks already there: with row A ticked and row B highlighted, both end up
        // ticked. A row that is neither stays clear.
        case TTickMode::Selected: tick = ticked || item->isSelected(); break;
        case TTickMode::All: tick = true; break;
        case TTickMode::Invert: tick = !ticked; break;
        case TTickMode::None: tick = false; break;
        }
        // Rows already in the wanted state are left alone, so itemChanged, which the financial
        // summary uses to set DataChanged, is not raised for them.
        if (tick != ticked)
            item->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
    }
}

// The tree's pop-up menu of tick commands.
QMenu* NewTickMenu(QTreeWidget& Tree, const char* Name, std::initializer_list<std::pair<const char*, TTickMode>> Items)
{
    // The menu is a child of the tree and is deleted with it, so the references to Tree held by
    // the handlers below do not outlive it.
    auto* menu = new QMenu(&Tree);
    menu->setObjectName(QString::fromLatin1(Name));
    // The mode is captured by value because Items ends with this call, while the handlers run much
    // later.
    for (const auto& [caption, mode] : Items)
        ui::Connect(menu->addAction(QString::fromLatin1(caption)), &QAction::triggered, &Tree, [&Tree, mode] { SetTicks(Tree, mode); });
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not
    // open.
    Tree.setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget such as a tree, Qt gives the position relative to the viewport, so
    // the viewport has to map it to the screen; mapping from the tree would be off by the frame
    // and header.
    ui::Connect(&Tree, &QWidget::customContextMenuRequested, menu,
                [&Tree, menu](const QPoint& At) { menu->popup(Tree.viewport()->mapToGlobal(At)); });
    return menu;
}

// Turns the chosen row into an ID through the list the box was filled from, so both must keep the
// same order and length. No selection, or an index beyond the list, gives -1, the same as the
// "<all>" row.
int ComboID(const QComboBox& Box, const TOrvoIDStringList& List)
{
    const int i = Box.currentIndex();
    return i < 0 || i >= List.Count() ? -1 : List.GetObjectID(i);
}

// People of a department, sorted by name, "<all>" (-1) first and chosen.
std::unique_ptr<TOrvoIDStringList> FillPeople(QComboBox& Box, TOrvoDepartmentFilter Department)
{
    // Returned to the caller because the box holds no IDs that this code reads: ComboID needs this
    // list for as long as the box is in use.
    auto list = std::make_unique<TOrvoIDStringList>();
    TOrvoContactFilter filter;
    filter.SetDepartmentFilter(Department);
    TOrvoCustContacts().RetrieveContacts(*list, filter, -1);
    list->Sort();
    // Inserted after the sort; put in earlier, "<all>" would be sorted in among the names and
    // index 0 could be a person.
    list->Insert(QStringLiteral("<all>"), -1, 0);
    list->AssignTo(Box);
    Box.setCurrentIndex(0);
    return list;
}

// Loads a whole user object just for its name. Callers that already have the name, such as the
// pick dialogs here, pass it on instead.
QString FullNameOf(int UserID)
{
    auto user = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUser>();
    user->Load(UserID);
    return user->GetFullName();
}

// Shows seconds, so that an end of day such as 23:59:59 can be seen and edited in full.
const QString StampPickerFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

} // namespace

// ---- financial summary

TfmRPTFinancialSummary::TfmRPTFinancialSummary(QWidget* AOwner) : TfmRPTAccountID(AOwner)
{
    setObjectName(QStringLiteral("fmRPTFinancialSummary"));
    QVBoxLayout& form = FinFormLayout(*this);
    pcDates = new QTabWidget(this);
    pcDates->setObjectName(QStringLiteral("pcDates"));
    // The account-code picker takes the place of the range's "From:" on its own page.
    tsBillingMonth = new QWidget(pcDates);
    auto* month = new QHBoxLayout(tsBillingMonth);
    month->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Taken out of the form's layout before it gets its new parent, so that the page's layout
    // alone places it.
    form.removeWidget(pnlAccID);
    pnlAccID->setParent(tsBillingMonth);
    month->addWidget(pnlAccID);
    tsDateRange = new QWidget(pcDates);
    auto* range = new QHBoxLayout(tsDateRange);
    range->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dtpFrom = new ui::NullDateTimePicker(tsDateRange);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = new ui::NullDateTimePicker(tsDateRange);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    rbTransactionDate = new QRadioButton(QStringLiteral("Transaction  or  "), tsDateRange);
    rbEnteredDate = new QRadioButton(QStringLiteral("Entered Date"), tsDateRange);
    rbTransactionDate->setChecked(true);
    range->addWidget(new QLabel(QStringLiteral("From:"), tsDateRange));
    range->addWidget(dtpFrom);
    range->addWidget(new QLabel(QStringLiteral("To:"), tsDateRange));
    range->addWidget(dtpTo);
    range->addWidget(rbTransactionDate);
    range->addWidget(rbEnteredDate);
    for (ui::NullDateTimePicker* p : {dtpFrom, dtpTo}) {
        // Both ends of the range are required, so these pickers have no check box, unlike the
        // optional transaction date of the outstanding balance form.
        p->SetDisplayFormat(StampPickerFormat);
        p->SetShowCheckBox(false);
    }
    pcDates->addTab(tsBillingMonth, QStringLiteral("Billing Month"));
    pcDates->addTab(tsDateRange, QStringLiteral("Date Range"));
    // Set before currentChanged is connected below, so the handler does not run during
    // construction. GetUseAccID is therefore false when the form opens.
    pcDates->setCurrentWidget(tsDateRange);
    form.addWidget(pcDates);

    frCompanyOffice = TfrBasic::Create<TfrCompanyOffice>(this);
    frCompanyOffice->Init();
    form.addWidget(frCompanyOffice);

    lvAccounts = NewCheckTree(this, "lvAccounts", {QStringLiteral("Description"), QStringLiteral("Detail")});
    lvAccounts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting is on before the rows are added, so the row at index 0 further down is the first by
    // description and not the first one loaded.
    lvAccounts->setSortingEnabled(true);
    lvAccounts->sortByColumn(0, Qt::AscendingOrder);
    pmAccounts = NewTickMenu(*lvAccounts, "pmAccounts",
                             {{"&Select", TTickMode::Selected}, {"Select &All", TTickMode::All}, {"&Invert Selection", TTickMode::Invert},
                              {"&Unselect All", TTickMode::None}});
    form.addWidget(lvAccounts);
    auto* detailRow = new QHBoxLayout;
    rbDetail = new QRadioButton(QStringLiteral("Detail"), this);
    rbSummary = new QRadioButton(QStringLiteral("Summary"), this);
    detailRow->addWidget(rbDetail);
    detailRow->addWidget(rbSummary);
    cbIncludeBillDescription = new QCheckBox(QStringLiteral("Include Billing Description"), this);
    detailRow->addWidget(cbIncludeBillDescription);
    detailRow->addStretch(1);
    form.addLayout(detailRow);

    // A report interface made just to fetch the accounts on offer. It stays in scope for the whole
    // loop, since the dataset belongs to its module.
    TOrvoFinancialSummary options;
    options.LoadFinancialSummaryOptions();
    db::DataSet& ds = *options.DatasetFinancialSummaryOptions();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QTreeWidgetItem* item =
            NewCheckItem(*lvAccounts, ds.FieldByName(QStringLiteral("Description")).AsString(), ds.FieldByName(QStringLiteral("AccID")).AsInteger(), false);
        // Column 1 is the stored detail setting, not just a display: Refresh and the radio buttons
        // compare it with "yes". Accounts start unticked but with detail on.
        item->setText(1, QStringLiteral("yes"));
    }
    if (lvAccounts->topLevelItemCount() > 0)
        lvAccounts->topLevelItem(0)->setSelected(true);
    // Called directly because the signals are connected after it. Connecting late also keeps the
    // filling of the tree from setting DataChanged.
    lvAccountsSelectionChanged();
    ui::Connect(lvAccounts, &QTreeWidget::itemSelectionChanged, this, [this] { lvAccountsSelectionChanged(); });
    // Raised for a change of text as well as of tick, so switching a row between detail and
    // summary also marks the data as changed until the next Refresh.
    ui::Connect(lvAccounts, &QTreeWidget::itemChanged, this, [this] { DataChanged = true; });
    ui::Connect(rbDetail, &QRadioButton::clicked, this, [this] { SetSelectedDetail(true); });
    ui::Connect(rbSummary, &QRadioButton::clicked, this, [this] { SetSelectedDetail(false); });
    // After a change of page the account panel is visible just when the billing month page is
    // current, in step with what GetUseAccID reports.
    ui::Connect(pcDates, &QTabWidget::currentChanged, this, [this] { pnlAccID->setVisible(GetUseAccID()); });
}

TfmRPTFinancialSummary::~TfmRPTFinancialSummary() = default;

// Presets the range to the current month so far: if ServerDateTime gives 17 March 14:30, From
// becomes 1 March 00:00:00 and To becomes 17 March 23:59:59, so the whole of today is included.
void TfmRPTFinancialSummary::AfterConstruction()
{
    TfmRPTAccountID::AfterConstruction();
    const QDateTime now = rtl::ToQDateTime(TOrvoDefaults::ServerDateTime());
    dtpFrom->SetDateTime(QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0)));
    dtpTo->SetDateTime(QDateTime(now.date(), QTime(23, 59, 59)));
    lebAccountID->LabelControl().SetCaption(QString());
}

// Makes the two buttons mirror the highlighted row. With one row, one button is set from its
// column 1; with none or several, both are cleared, as there is no single answer. The buttons are
// connected by clicked, which setChecked does not emit, so moving the selection does not rewrite a
// row's setting.
void TfmRPTFinancialSummary::lvAccountsSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = lvAccounts->selectedItems();
    // Exclusive buttons can only all be cleared with the group's exclusivity off.
    rbDetail->setAutoExclusive(false);
    rbSummary->setAutoExclusive(false);
    const bool one = selected.size() == 1;
    rbDetail->setChecked(one && selected.front()->text(1) == QStringLiteral("yes"));
    rbSummary->setChecked(one && selected.front()->text(1) != QStringLiteral("yes"));
    // Turned back on after the states are set, so the next click again clears the other button.
    rbDetail->setAutoExclusive(true);
    rbSummary->setAutoExclusive(true);
}

// Writes the setting to each highlighted row, ticked or not. The loop runs over the list that
// selectedItems returned, so it still reaches them if the new text makes a tree sorted on column 1
// reorder its rows.
void TfmRPTFinancialSummary::SetSelectedDetail(bool Detail)
{
    for (QTreeWidgetItem* item : lvAccounts->selectedItems())
        item->setText(1, Detail ? QStringLiteral("yes") : QStringLiteral("no"));
}

void TfmRPTFinancialSummary::Refresh()
{
    // Rebuilt from nothing, so a row unticked since the last call drops out. The list does not
    // follow the tree by itself: DataChanged tells that the two may differ, and is cleared at the
    // end.
    FTransactionList.Clear();
    for (int i = 0; i < lvAccounts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvAccounts->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        TOrvoFinancialSummaryRec* rec = FTransactionList.Add();
        rec->AccID = item->data(0, Qt::UserRole).toInt();
        // Any text other than "yes" counts as summary.
        rec->ShowDetail = item->text(1) == QStringLiteral("yes");
    }
    DataChanged = false;
}

// Answers from the last Refresh and not from the ticks on screen, so call Refresh first.
bool TfmRPTFinancialSummary::IsNothingSelected() const { return FTransactionList.Count() == 0; }
int TfmRPTFinancialSummary::GetCompanyID() const { return frCompanyOffice->GetCompanyID(); }
const TOrvoIDStringList& TfmRPTFinancialSummary::GetOffices() { return frCompanyOffice->GetSelectedOffices(); }
bool TfmRPTFinancialSummary::GetUseAccID() const { return pcDates->currentWidget() == tsBillingMonth; }
// Read whichever page is current; GetUseAccID tells whether the range or the account panel was in
// use.
rtl::TDateTime TfmRPTFinancialSummary::GetDateTimeFrom() const { return rtl::FromQDateTime(dtpFrom->DateTime()); }
rtl::TDateTime TfmRPTFinancialSummary::GetDateTimeTo() const { return rtl::FromQDateTime(dtpTo->DateTime()); }
bool TfmRPTFinancialSummary::GetDateTimeIsEnteredDate() const { return rbEnteredDate->isChecked(); }
bool TfmRPTFinancialSummary::GetIncludeBillDescription() const { return cbIncludeBillDescription->isChecked(); }

// ---- outstanding balance

TfmRPTOutstandingBalance::TfmRPTOutstandingBalance(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    setObjectName(QStringLiteral("fmRPTOutstandingBalance"));
    QVBoxLayout& form = FinFormLayout(*this);
    rgSelectType = new TRadioGroup(this);
    rgSelectType->setObjectName(QStringLiteral("rgSelectType"));
    // The order is fixed by GetOption and SetOption, which map index 1 to the debt collector, 2 to
    // the servicer and 0 to the owner. A new entry must be added in those two as well.
    for (const char* t : {"Owner", "Debt Collector", "Acct.Manager"})
        rgSelectType->Items().Add(QString::fromLatin1(t));
    rgSelectType->ItemsChanged();
    rgSelectType->SetItemIndex(0);
    form.addWidget(rgSelectType);
    auto* people = new QFormLayout;
    auto* ownerRow = new QHBoxLayout;
    edtOwner = new QLineEdit(this);
    edtOwner->setObjectName(QStringLiteral("edtOwner"));
    edtOwner->setReadOnly(true);
    auto* ownerButton = new QPushButton(QStringLiteral("..."), this);
    ownerButton->setObjectName(QStringLiteral("sbSelectOwner"));
    sbSelectOwner = ownerButton;
    ownerRow->addWidget(edtOwner);
    ownerRow->addWidget(ownerButton);
    people->addRow(QStringLiteral("Owner:"), ownerRow);
    cbxDebtCollector = new QComboBox(this);
    cbxDebtCollector->setObjectName(QStringLiteral("cbxDebtCollector"));
    people->addRow(QStringLiteral("Debt Collector:"), cbxDebtCollector);
    cbxServicer = new QComboBox(this);
    cbxServicer->setObjectName(QStringLiteral("cbxServicer"));
    people->addRow(QStringLiteral("Cust. Servicer:"), cbxServicer);
    form.addLayout(people);
    frCompanyOffice = TfrBasic::Create<TfrCompanyOffice>(this);
    frCompanyOffice->Init();
    form.addWidget(frCompanyOffice);
    auto* dateRow = new QHBoxLayout;
    cbSummary = new QCheckBox(QStringLiteral("Summary?"), this);
    dtpTransactionDate = new ui::NullDateTimePicker(this);
    dtpTransactionDate->setObjectName(QStringLiteral("dtpTransactionDate"));
    dtpTransactionDate->SetDisplayFormat(StampPickerFormat);
    // The check box is there because this date may be left out, as it is when the form opens.
    dtpTransactionDate->SetShowCheckBox(true);
    dateRow->addWidget(cbSummary);
    dateRow->addWidget(new QLabel(QStringLiteral("Transaction Date:"), this));
    dateRow->addWidget(dtpTransactionDate);
    form.addLayout(dateRow);
    auto* trees = new QHBoxLayout;
    tvAccountTypes = NewCheckTree(this, "tvAccountTypes", {QStringLiteral("Account Type")});
    tvMasterStatuses = NewCheckTree(this, "tvMasterStatuses", {QStringLiteral("Master Status")});
    pmAccountTypes = NewTickMenu(*tvAccountTypes, "pmAccountTypes", {{"Select &All", TTickMode::All}, {"In&vert Selection", TTickMode::Invert}});
    pmMasterStatuses = NewTickMenu(*tvMasterStatuses, "pmMasterStatuses", {{"Select &All", TTickMode::All}, {"In&vert Selection", TTickMode::Invert}});
    trees->addWidget(tvAccountTypes);
    trees->addWidget(tvMasterStatuses);
    form.addLayout(trees);
    auto* balanceRow = new QHBoxLayout;
    cbxOperator = new QComboBox(this);
    cbxOperator->setObjectName(QStringLiteral("cbxOperator"));
    // The texts come from the same table of operators that RelOpToStr and StrToRelOp work with;
    // GetBalanceOperator reads the choice back from the text, not from the index.
    for (const TRelOpText& op : RelOpOrder)
        cbxOperator->addItem(QString::fromLatin1(op.Text));
    cbxOperator->setCurrentIndex(0);
    edtAmount = new QLineEdit(QStringLiteral("0"), this);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    // Digits and "." only; a pasted "," is dropped on leaving.
    edtAmount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edtAmount));
    // A child of the edit box, so it lives exactly as long as the control it watches.
    edtAmount->installEventFilter(new TNoCommaTyping(edtAmount));
    cbOrderByAgent = new QCheckBox(QStringLiteral("Order By Agent: "), this);
    cbOrderByAgent->setEnabled(false);
    balanceRow->addWidget(new QLabel(QStringLiteral("Balance:"), this));
    balanceRow->addWidget(cbxOperator);
    balanceRow->addWidget(edtAmount);
    balanceRow->addWidget(cbOrderByAgent);
    form.addLayout(balanceRow);

    FAccountTypes = std::make_unique<TOrvoIDStringList>();
    TOrvoAccountTypes().GetAccountTypes(*FAccountTypes);
    // Account types start ticked and the master statuses below start unticked.
    for (int i = 0; i < FAccountTypes->Count(); ++i)
        NewCheckItem(*tvAccountTypes, FAccountTypes->GetDescriptionValue(i), FAccountTypes->GetObjectID(i), true);
    TOrvoIDStringList statuses;
    TOrvoCustCategoryStatuses().GetCustCategoryStatuses(statuses);
    for (int i = 0; i < statuses.Count(); ++i)
        NewCheckItem(*tvMasterStatuses, statuses.GetDescriptionValue(i), statuses.GetObjectID(i), false);
    // Kept as members, since GetDebtCollectorID and GetServicerID look up the chosen index in
    // them.
    FDebtCollectors = FillPeople(*cbxDebtCollector, TOrvoDepartmentFilter::dfDebtCollector);
    FServicers = FillPeople(*cbxServicer, TOrvoDepartmentFilter::dfCustomerServices);
    // With the operator set next, the form starts at "balance not equal to 0".
    SetBalanceValue(rtl::Currency());
    SetBalanceOperator(TRelationalOperator::relNotEqual);
    ui::Connect(rgSelectType->ButtonGroup(), &QButtonGroup::idClicked, this, [this] { rgSelectTypeClick(); });
    ui::Connect(ownerButton, &QPushButton::clicked, this, [this] { sbSelectOwnerClick(); });
    ui::Connect(edtAmount, &QLineEdit::editingFinished, this, [this] { edtAmountExit(); });
    // idClicked answers clicks alone, so the starting choice of owner has to be applied by hand.
    // This must follow FillPeople, which leaves both boxes at "<all>".
    rgSelectTypeClick();
}

TfmRPTOutstandingBalance::~TfmRPTOutstandingBalance() = default;

void TfmRPTOutstandingBalance::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    SetUserID(-1);
    // The constructor left this box without a selection because owner is the starting option.
    // "<all>" is shown instead, and GetDebtCollectorID gives -1 either way.
    cbxDebtCollector->setCurrentIndex(0);
    // Wraps the picker instead of copying its value, so whoever holds FTransactionDate works on
    // the control itself.
    auto date = std::make_shared<TElDTPNullDateTime>(dtpTransactionDate);
    const QDateTime now = rtl::ToQDateTime(TOrvoDefaults::ServerDateTime());
    date->SetDateTime(rtl::FromQDateTime(QDateTime(now.date(), QTime(23, 59, 59))));
    // Null is set last, after the end of today has been put in, so that the form opens without a
    // transaction date.
    date->SetIsNull(true);
    FTransactionDate = date;
}

void TfmRPTOutstandingBalance::GetAccountTypeIDs(TOrvoIDStringList& List)
{
    TOrvoIDStringList ticked;
    TickedItems(*tvAccountTypes, ticked);
    List.Assign(ticked);
}

// Rows are matched by their description and not by ID, so the texts in List have to agree with
// those in the tree.
void TfmRPTOutstandingBalance::SetAccountTypeIDs(const TOrvoIDStringList& List)
{
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        if (List.GetIndexOfString(item->text(0)) >= 0)
            item->setCheckState(0, Qt::Checked);
    }
}

void TfmRPTOutstandingBalance::GetSelectedCustCategoryStatusIDs(TOrvoIDStringList& List) { TickedItems(*tvMasterStatuses, List); }

TRelationalOperator TfmRPTOutstandingBalance::GetBalanceOperator() const { return StrToRelOp(cbxOperator->currentText()); }
// The box is not editable, so Qt selects the entry with this text and leaves the selection as it
// was if there is none.
void TfmRPTOutstandingBalance::SetBalanceOperator(TRelationalOperator Value) { cbxOperator->setCurrentText(RelOpToStr(Value)); }

rtl::Currency TfmRPTOutstandingBalance::GetBalanceValue() const
{
    // Works on a copy of the text, so the box itself is not altered. "1,234.5" becomes "1234.5"
    // and is read as 1234.5; an empty box or text that is no number, such as "1.2.3", gives the
    // default Currency.
    return rtl::StrToCurrDef(edtAmount->text().remove(QLatin1Char(',')), rtl::Currency());
}

void TfmRPTOutstandingBalance::SetBalanceValue(rtl::Currency Value)
{
    // An equal value leaves the text alone, so the constructor's "0" stays as it is. An empty box
    // already reads as zero, so without the second test setting zero would leave it empty.
    if (Value != GetBalanceValue() || edtAmount->text().isEmpty())
        edtAmount->setText(rtl::CurrToStrF(Value, 2, rtl::InvariantFormatSettings()));
}

// Rewrites the text from the value that GetBalanceValue reads, so on leaving the box the user sees
// the amount that will be used. The invariant settings keep "." as the decimal sign whatever the
// user's locale, which is also what the validator allows.
void TfmRPTOutstandingBalance::edtAmountExit() { edtAmount->setText(rtl::CurrToStrF(GetBalanceValue(), 2, rtl::InvariantFormatSettings())); }

int TfmRPTOutstandingBalance::GetCompanyID() const { return frCompanyOffice->GetCompanyID(); }
const TOrvoIDStringList& TfmRPTOutstandingBalance::GetOffices() { return frCompanyOffice->GetSelectedOffices(); }
int TfmRPTOutstandingBalance::GetDebtCollectorID() const { return ComboID(*cbxDebtCollector, *FDebtCollectors); }
int TfmRPTOutstandingBalance::GetServicerID() const { return ComboID(*cbxServicer, *FServicers); }
bool TfmRPTOutstandingBalance::GetGroupByAgent() const { return cbOrderByAgent->isChecked(); }
bool TfmRPTOutstandingBalance::GetSummaryOnly() const { return cbSummary->isChecked(); }

// Keeps the ID and the shown name together. The name comes from the caller and is not looked up,
// and it is ignored for -1, which means no owner.
void TfmRPTOutstandingBalance::SetUserID(int Value, const QString& Name)
{
    FUserID = Value;
    edtOwner->setText(Value == -1 ? QString() : Name);
}

TOrvoOutstandingBalanceOption TfmRPTOutstandingBalance::GetOption() const
{
    switch (rgSelectType->ItemIndex()) {
    case 1: return TOrvoOutstandingBalanceOption::oboDebtCollector;
    case 2: return TOrvoOutstandingBalanceOption::oboServicer;
    // Index 0 and no selection at all both count as owner.
    default: return TOrvoOutstandingBalanceOption::oboOwner;
    }
}

void TfmRPTOutstandingBalance::SetOption(TOrvoOutstandingBalanceOption Value)
{
    rgSelectType->SetItemIndex(Value == TOrvoOutstandingBalanceOption::oboDebtCollector ? 1
                               : Value == TOrvoOutstandingBalanceOption::oboServicer    ? 2
                                                                                        : 0);
    // Setting the index from code does not emit idClicked, so the dependent controls are updated
    // here.
    rgSelectTypeClick();
}

// Keeps the three persons exclusive: afterwards at most the one belonging to the option has an ID
// other than -1. Going from owner to debt collector clears the owner, empties the servicer box and
// enables the debt collector box, which has no selection until the user picks one and so still
// gives -1, like "<all>".
void TfmRPTOutstandingBalance::rgSelectTypeClick()
{
    const TOrvoOutstandingBalanceOption option = GetOption();
    // The persons not chosen are reset to none.
    if (option != TOrvoOutstandingBalanceOption::oboOwner)
        SetUserID(-1);
    if (option != TOrvoOutstandingBalanceOption::oboDebtCollector)
        cbxDebtCollector->setCurrentIndex(-1);
    if (option != TOrvoOutstandingBalanceOption::oboServicer)
        cbxServicer->setCurrentIndex(-1);
    sbSelectOwner->setEnabled(option == TOrvoOutstandingBalanceOption::oboOwner);
    cbxDebtCollector->setEnabled(option == TOrvoOutstandingBalanceOption::oboDebtCollector);
    cbxServicer->setEnabled(option == TOrvoOutstandingBalanceOption::oboServicer);
}

// Leaves the owner as it was unless the dialog is confirmed. The ID and name are read while the
// dialog still exists; the unique_ptr deletes it on return.
void TfmRPTOutstandingBalance::sbSelectOwnerClick()
{
    std::unique_ptr<TfmViewUsers> list(TfmBasic::Create<TfmViewUsers>());
    if (list->ShowModal() == ui::ModalResult::mrOk)
        SetUserID(list->GetSelectedID(), list->GetSelectedText());
}

// ---- billing for a user

TfmRPTBillingForUser::TfmRPTBillingForUser(QWidget* AOwner) : TfmRPTAccService(AOwner)
{
    setObjectName(QStringLiteral("fmRPTBillingForUser"));
    setWindowTitle(QStringLiteral("Commissions For User"));
    lebUser = new TkvxLabelEditButtonX(this);
    lebUser->setObjectName(QStringLiteral("lebUser"));
    lebUser->LabelControl().SetCaption(QStringLiteral("User: "));
    lebUser->ButtonControl().SetCaption(QStringLiteral("..."));
    lebUser->Edit()->setReadOnly(true);
    lebUser->OnButtonClick = [this](QObject*) { SelectUser(); };
    FinFormLayout(*this).addWidget(lebUser);
}

// Starts with the session's current user, whose name SetUserID looks up.
void TfmRPTBillingForUser::AfterConstruction()
{
    TfmRPTAccService::AfterConstruction();
    SetUserID(OrvoGlobals().DBOrvo().getCurrentUser()->GetID());
}

void TfmRPTBillingForUser::SetUserID(int Value)
{
    // Spares loading the user again when the ID has not changed, since FullNameOf builds and loads
    // a user object.
    if (Value == FUserID)
        return;
    FUserID = Value;
    lebUser->Edit()->setText(Value == -1 ? QString() : FullNameOf(Value));
}

void TfmRPTBillingForUser::SelectUser()
{
    std::unique_ptr<TfmViewUsers> list(TfmBasic::Create<TfmViewUsers>());
    if (list->ShowModal() == ui::ModalResult::mrOk) {
        // Sets both parts itself instead of calling SetUserID, because the dialog already supplies
        // the name and no load is needed.
        FUserID = list->GetSelectedID();
        lebUser->Edit()->setText(list->GetSelectedText());
    }
}

// ---- detailed sales

TfmRPTDetailedSales::TfmRPTDetailedSales(QWidget* AOwner) : TfmRPTDateRange(AOwner)
{
    setObjectName(QStringLiteral("fmRPTDetailedSales"));
    setWindowTitle(QStringLiteral("Detailed Sales Parameter Generation"));
    // The controls go below those the date range base form has already placed in the same layout.
    QVBoxLayout& form = FinFormLayout(*this);
    frSelectOffice = TfrBasic::Create<TfrSelectOffice>(this);
    form.addWidget(frSelectOffice);
    lebOwner = new TkvxLabelEditButtonX(this);
    lebOwner->setObjectName(QStringLiteral("lebOwner"));
    lebOwner->LabelControl().SetCaption(QStringLiteral("Owner: "));
    lebOwner->ButtonControl().SetCaption(QStringLiteral("..."));
    lebOwner->Edit()->setReadOnly(true);
    lebOwner->OnButtonClick = [this](QObject*) { SelectOwner(); };
    form.addWidget(lebOwner);
    frSelectOutOrInboundService = TfrBasic::Create<TfrSelectOutOrInboundService>(this);
    form.addWidget(frSelectOutOrInboundService);
    cbSummary = new QCheckBox(QStringLiteral("Summary?"), this);
    form.addWidget(cbSummary);
}

QString TfmRPTDetailedSales::GetOwnerName() const { return lebOwner->Edit()->text(); }

// ID and name change together, so GetOwnerName can read the name straight from the edit box. With
// -1 the name passed in is ignored and the box is emptied.
void TfmRPTDetailedSales::SetOwner(int ID, const QString& Name)
{
    FOwnerID = ID;
    lebOwner->Edit()->setText(ID == -1 ? QString() : Name);
}

void TfmRPTDetailedSales::SelectOwner()
{
    std::unique_ptr<TfmViewUsers> list(TfmBasic::Create<TfmViewUsers>());
    if (list->ShowModal() == ui::ModalResult::mrOk)
        SetOwner(list->GetSelectedID(), list->GetSelectedText());
}

int TfmRPTDetailedSales::GetOfficeID() { return frSelectOffice->GetItems()->GetSelectedID(); }
// The ID is tested first, so that with no office chosen the name is empty and no description is
// asked for; GetOUTServiceName follows the same rule.
QString TfmRPTDetailedSales::GetOfficeName() { return GetOfficeID() == -1 ? QString() : frSelectOffice->GetItems()->GetSelectedDescription(); }
int TfmRPTDetailedSales::GetOUTServiceID() { return frSelectOutOrInboundService->GetItems()->GetSelectedID(); }
QString TfmRPTDetailedSales::GetOUTServiceName()
{
    return GetOUTServiceID() == -1 ? QString() : frSelectOutOrInboundService->GetItems()->GetSelectedDescription();
}
bool TfmRPTDetailedSales::GetIsSummary() const { return cbSummary->isChecked(); }
