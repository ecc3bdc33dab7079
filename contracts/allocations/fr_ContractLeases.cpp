/*
 * Shows a contract's leases in a table and lets the user insert, edit and find them, while keeping
 * the maximum active lease counts in step. Initialise or SetContractLeases sets up the lease list,
 * and ShowContractLeases rebuilds the rows, which point at the leases in it. Insert and Edit ask
 * for the BRM confirmation, run a form from CreateContractLeaseForm and take over its lease on OK.
 * Both can also change the count entries: Insert creates the first one, and Edit can lower the
 * maximum after a disconnection.
 */
#include "fr_ContractLeases.h"
#include "fm_ContractLease.h"
#include "catalogue/services/un_VanillaServiceLite.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/record/un_Customers.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

const QString DateTimeFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");

// A null date gives an empty cell. The pointer itself has to be set, as it is followed without a
// test.
QString NullDateText(const INullDateTimePtr& Date)
{
    return Date->GetIsNull() ? QString() : rtl::FormatDateTime(DateTimeFormat, Date->GetDateTime());
}

int DefaultLeaseCountOf(int OutServiceID)
{
    TOrvoVanillaServiceLite service;
    service.Load(OutServiceID);
    return service.GetDefaultLeasecount();
}

} // namespace

TfrContractLeases::TfrContractLeases(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frContractLeases"));
    actInsert = new TSecureAction(QStringLiteral("&Insert"), this);
    actInsert->setObjectName(QStringLiteral("actInsert"));
    actInsert->setShortcut(Qt::Key_Insert);
    actInsert->OnExecute = [this](TSecureAction&) { Insert(); };
    actEdit = new TSecureAction(QStringLiteral("&Edit"), this);
    actEdit->setObjectName(QStringLiteral("actEdit"));
    actEdit->setShortcut(Qt::Key_Return);
    actEdit->OnExecute = [this](TSecureAction&) { Edit(); };
    // The shortcuts act while the focus is in this frame or a child of it. They depend on
    // addAction, since Qt ties a shortcut to the widgets its action was added to.
    for (TSecureAction* action : {actInsert, actEdit}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->Loaded();
        addAction(action);
    }

    using namespace ui::layout;
    Column{Label{&lblLeases, "lblLeases", QString()},
           Row{Button{&btnFind, "btnFind", QString()}, ui::layout::Edit{&edtFind, "edtFind"}, Stretch()},
           Widget{&lvContractLeases, "lvContractLeases"}.Grow(1)}
        .AttachTo(this);
    QFont bold = lblLeases->font();
    bold.setBold(true);
    lblLeases->setFont(bold);
    lvContractLeases->setRootIsDecorated(false);
    lvContractLeases->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvContractLeases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows stay in list order, which puts a newly inserted lease at the top.
    lvContractLeases->setSortingEnabled(false);
    lvContractLeases->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    pumContractLeases = new QMenu(this);
    pumContractLeases->setObjectName(QStringLiteral("pumContractLeases"));
    pumContractLeases->addAction(actInsert);
    pumContractLeases->addAction(actEdit);
    lvContractLeases->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates. Mapping it through the tree
    // itself would shift the menu by the height of the header.
    ui::Connect(lvContractLeases, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumContractLeases->popup(lvContractLeases->viewport()->mapToGlobal(At)); });
    ui::Connect(lvContractLeases, &QTreeWidget::itemDoubleClicked, this, [this] { ExecuteAction(actEdit); });
    ui::Connect(lvContractLeases, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    ui::Connect(btnFind, &QPushButton::clicked, this, [this] { Find(); });
    ui::Connect(edtFind, &QLineEdit::returnPressed, this, [this] { Find(); });
    // Nothing is selected yet, so this starts with Edit disabled.
    UpdateActions();
}

TfrContractLeases::~TfrContractLeases() = default;

// Captions are applied here and not in the constructor, where a virtual call would not reach a
// derived class's override.
void TfrContractLeases::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    ApplyCaptions();
}

// The order has to match the row texts: the description first, then the four values in the order
// LeaseTexts returns them. The first caption also names the Find button, because Find searches
// that column.
QStringList TfrContractLeases::GetColumnCaptions() const
{
    return {QStringLiteral("Description"), QStringLiteral("Activation Date"), QStringLiteral("Disconnection Date"),
            QStringLiteral("Last Modified"), QStringLiteral("Last Modified By")};
}

void TfrContractLeases::ApplyCaptions()
{
    lblLeases->setText(GetLeasesCaption() + QStringLiteral(":"));
    const QStringList columns = GetColumnCaptions();
    lvContractLeases->setHeaderLabels(columns);
    // value(0) gives an empty text for an empty caption list, where plain indexing would be out of
    // range.
    btnFind->setText(QStringLiteral("Find %1:").arg(columns.value(0)));
}

// Puts a new list in place of any earlier one. The rows hold plain pointers into the list, so they
// are rebuilt straight away.
void TfrContractLeases::Initialise()
{
    AfterConstruction();
    FContractLeases = CreateContractLeaseList();
    ShowContractLeases();
}

void TfrContractLeases::SetContractLeases(const TOrvoContractLeaseList& Value)
{
    if (!FContractLeases)
        Initialise();
    FContractLeases->Assign(Value);
    ShowContractLeases();
}

// Creates the list on first use, so callers can rely on getting one. An empty list means that no
// maximum has been recorded yet.
TOrvoContractActiveLeaseCountList& TfrContractLeases::GetContractActiveLeaseCounts()
{
    if (!FContractActiveLeaseCounts)
        FContractActiveLeaseCounts = std::make_unique<TOrvoContractActiveLeaseCountList>();
    return *FContractActiveLeaseCounts;
}

void TfrContractLeases::SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value)
{
    GetContractActiveLeaseCounts().Assign(Value);
}

// Works out whether changes need the BRM warning. The flag is cleared first, so an ID of 0 or less
// does not keep the answer for an earlier customer. With BRM contact 12 and notification on, user
// 7 is warned and user 12 is not; a BRM contact of 0 warns nobody. CurrentUserID, when set, takes
// the place of the session user.
void TfrContractLeases::SetCustID(int Value)
{
    FCustID = Value;
    FMustShowBrmWarning = false;
    if (Value <= 0)
        return;
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(Value);
    const int brm = customer->GetBRMcontactID();
    const bool notify = customer->GetNotifyNonBrmChanges();
    const int me = CurrentUserID ? CurrentUserID() : OrvoGlobals().SessionUserID();
    FMustShowBrmWarning = brm >= 1 && notify && me != brm;
}

int TfrContractLeases::GetLastInTariffTypeId() const
{
    return FContractLeases ? FContractLeases->GetLastActiveInTariffTypeId() : -1;
}

std::unique_ptr<TOrvoContractLeaseList> TfrContractLeases::CreateContractLeaseList()
{
    return std::make_unique<TOrvoContractLeaseList>();
}

// Insert passes null and Edit passes the lease being edited, so code that picks a form by the
// lease has to accept null.
std::unique_ptr<TfmContractLease> TfrContractLeases::CreateContractLeaseForm(const TOrvoContractLease*)
{
    std::unique_ptr<TfmContractLease> form(TfmBasic::Create<TfmContractLease>());
    form->SetCustID(FCustID);
    return form;
}

QStringList TfrContractLeases::LeaseTexts(const TOrvoContractLease& Lease)
{
    return {rtl::FormatDateTime(DateTimeFormat, Lease.GetActiveDate()), NullDateText(Lease.GetDisconDate()),
            NullDateText(Lease.GetLastModifiedDate()), Lease.GetLastModifiedBy()->GetFullName()};
}

// The row keeps a plain pointer to the lease, which SelectedLease reads back, so the lease has to
// outlive the row. Active leases are black and those with a disconnection date purple.
QTreeWidgetItem* TfrContractLeases::AddLeaseRow(TOrvoContractLease& Lease, const QStringList& Texts)
{
    auto* row = new QTreeWidgetItem(lvContractLeases, Texts);
    row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&Lease));
    const QColor colour = Lease.GetDisconDate()->GetIsNull() ? QColor(Qt::black) : QColor(128, 0, 128);
    for (int column = 0; column < Texts.size(); ++column)
        row->setForeground(column, colour);
    return row;
}

// Throws away the rows and builds them again from the list. The selection goes with the old rows,
// so the actions are updated at the end.
void TfrContractLeases::ShowContractLeases()
{
    lvContractLeases->clear();
    if (FContractLeases) {
        for (int i = 0; i < FContractLeases->Count(); ++i) {
            TOrvoContractLease& lease = *FContractLeases->GetLease(i);
            AddLeaseRow(lease, QStringList{lease.GetDescription()} + LeaseTexts(lease));
        }
    }
    UpdateActions();
}

void TfrContractLeases::UpdateActions()
{
    actEdit->SetEnabled(lvContractLeases->selectedItems().size() == 1);
}

// Returns null unless exactly one row is selected, the same condition under which UpdateActions
// enables Edit.
TOrvoContractLease* TfrContractLeases::SelectedLease() const
{
    const QList<QTreeWidgetItem*> rows = lvContractLeases->selectedItems();
    if (rows.size() != 1)
        return nullptr;
    return static_cast<TOrvoContractLease*>(rows.first()->data(0, Qt::UserRole).value<void*>());
}

// True means go on, either because no warning is due or because the user accepted it. Insert and
// Edit call this before they open a form.
bool TfrContractLeases::ConfirmBrmWarning() const
{
    if (!FMustShowBrmWarning)
        return true;
    return ui::MessageDlg(QStringLiteral("You are NOT the BRM for this account.\r\nAny changes to leases will be reported to the BRM."),
                          ui::MsgDlgType::mtWarning, ui::mbOKCancel)
           == ui::ModalResult::mrOk;
}

// With a single count entry, its start is moved back to cover a lease that begins earlier. If the
// entry starts on day 10, a lease from day 4 moves it to day 4, and one from day 20 leaves it
// alone. With several entries the dates are left as they are, as is the case without a lease.
void TfrContractLeases::AdjustSingleCountDate(const TOrvoContractLease* Lease)
{
    TOrvoContractActiveLeaseCountList& counts = GetContractActiveLeaseCounts();
    if (!Lease || counts.Count() != 1)
        return;
    TOrvoContractActiveLeaseCount* entry = counts.GetEntry(0);
    if (rtl::CompareDateTime(Lease->GetActiveDate(), entry->GetActiveDate()) < 0)
        entry->SetActiveDate(Lease->GetActiveDate());
}

// Adds a lease within the contract's maximum. Questions come before the form and changes after its
// OK, so cancelling at any point leaves both lists as they were.
void TfrContractLeases::Insert()
{
    if (!FContractLeases)
        Initialise();
    if (!ConfirmBrmWarning())
        return;
    TOrvoContractActiveLeaseCountList& counts = GetContractActiveLeaseCounts();
    const TOrvoContractActiveLeaseCount* last = counts.GetLastActiveLeaseCount();
    const int maximum = last ? last->GetActiveLeaseCount() : -1;
    const int active = FContractLeases->GetActiveLeaseCount();
    TOrvoContractLease* toReplace = nullptr;
    // A maximum of -1 means no limit. With a maximum of 3 and 3 active leases the insert is
    // refused, since it is unclear which one should go. With a maximum of 1 and 1 active lease the
    // user may replace it, and the loop below finds that lease by its null disconnection date.
    if (maximum != -1 && active >= maximum) {
        if (active != 1) {
            ui::MessageDlg(QStringLiteral("This contract may only have a maximum of %1 active lease(s); it already has %2 "
                                          "active lease(s), so one must be disconnected before another may be allocated.")
                               .arg(maximum)
                               .arg(active),
                           ui::MsgDlgType::mtError, {ui::MsgDlgBtn::mbOK});
            return;
        }
        if (ui::MessageDlg(QStringLiteral("Adding a new allocation to this contract will disconnect the current allocation. "
                                          "Are you sure you want add an allocation?"),
                           ui::MsgDlgType::mtWarning, ui::mbOKCancel)
            != ui::ModalResult::mrOk)
            return;
        for (int i = 0; i < FContractLeases->Count() && !toReplace; ++i) {
            if (FContractLeases->GetLease(i)->GetDisconDate()->GetIsNull())
                toReplace = FContractLeases->GetLease(i);
        }
    }

    std::unique_ptr<TfmContractLease> form = CreateContractLeaseForm(nullptr);
    // The customer is set after the OUT service, because a form may reload itself when the service
    // changes, as the gateway dialog does.
    form->SetOutServiceID(FOutServiceID);
    form->SetOutTariffTypeID(FOutTariffTypeID);
    form->SetCustID(FCustID);
    if (ui::ShowModal(*form) != ui::ModalResult::mrOk)
        return;
    const TOrvoContractLease* added = form->GetContractLease();

    // The old lease ends one second before the new one starts, so the two do not overlap: a start
    // at 10:00:00 gives an end at 09:59:59. A lease whose disconnection date may not be edited is
    // left unchanged.
    if (toReplace && toReplace->IsDisconEditable()) {
        INullDateTimePtr discon = CreateNullDateTime();
        discon->SetDateTime(false, rtl::IncSecond(added->GetActiveDate(), -1));
        toReplace->SetDisconDate(discon);
        toReplace->SetIsModified(true);
    }
    // The first allocation also starts the count history, from the lease's own activation date. A
    // service default of 4 gives a maximum of 4, and a default of 0 gives -1.
    if (counts.Count() == 0) {
        auto* entry = static_cast<TOrvoContractActiveLeaseCount*>(counts.Add());
        entry->SetActiveDate(added->GetActiveDate());
        // No default (0 or none) means no limit, as for the service group.
        const int byDefault = DefaultLeaseCountOf(FOutServiceID);
        entry->SetActiveLeaseCount(byDefault > 0 ? byDefault : -1);
    }
    // Goes in at the front, which is why GetLease(0) below is the lease just added.
    FContractLeases->Insert(0)->Assign(*added);

    ShowContractLeases();
    if (FContractLeases->Count() > 0)
        AdjustSingleCountDate(FContractLeases->GetLease(0));
    if (CheckNoAllocationWarningProc)
        CheckNoAllocationWarningProc();
}

// The lease pointer stays usable after ShowContractLeases, which replaces the rows and not the
// leases. The count date is adjusted afterwards because the edit may have moved the activation
// date back.
void TfrContractLeases::Edit()
{
    TOrvoContractLease* lease = SelectedLease();
    if (!lease || !ConfirmBrmWarning())
        return;
    try {
        EditContractLease(*lease);
    } catch (...) {
        // A refused lowering still leaves the edit in the list: show it as it is.
        ShowContractLeases();
        throw;
    }
    ShowContractLeases();
    AdjustSingleCountDate(lease);
    if (CheckNoAllocationWarningProc)
        CheckNoAllocationWarningProc();
}

// Edits one lease and, when that edit disconnects it, offers to lower the contract's maximum. Edit
// catches what this throws, so that it can refresh the table first.
void TfrContractLeases::EditContractLease(TOrvoContractLease& Lease)
{
    std::unique_ptr<TfmContractLease> form = CreateContractLeaseForm(&Lease);
    // Has to be read before Assign below overwrites the lease; it tells a new disconnection from a
    // change to an already disconnected lease.
    const bool wasActive = Lease.GetDisconDate()->GetIsNull();
    // The lease goes in before the OUT service, since a form may look at its working lease when
    // the service is set, as the line dialog does with the ID.
    form->SetContractLease(Lease);
    form->SetOutServiceID(FOutServiceID);
    form->SetCustID(FCustID);
    if (ui::ShowModal(*form) != ui::ModalResult::mrOk)
        return;
    // The user's edit is kept whatever is answered below: the question decides only the count.
    Lease.Assign(*form->GetContractLease());

    const INullDateTimePtr discon = Lease.GetDisconDate();
    if (!wasActive || discon->GetIsNull())
        return;
    TOrvoContractActiveLeaseCountList& counts = GetContractActiveLeaseCounts();
    TOrvoContractActiveLeaseCount* last = counts.GetLastActiveLeaseCount();
    const int maximum = last ? last->GetActiveLeaseCount() : -1;
    // Asks just when the contract was full before this disconnection. With a maximum of 3 and 2
    // leases still active, 2 + 1 equals 3 and the question appears; with 1 still active it does
    // not. A maximum of 1 is not lowered to 0, and -1 has no limit to lower.
    if (maximum <= 1 || maximum != FContractLeases->GetActiveLeaseCount() + 1)
        return;
    if (ui::MessageDlg(QStringLiteral("Would you like to reduce the maximum active\r\nlease count for this contract?"),
                       ui::MsgDlgType::mtConfirmation, ui::mbYesNo)
        != ui::ModalResult::mrYes)
        return;
    // The current entry has to start before the disconnection, or closing it at that moment would
    // leave it an empty or reversed period.
    if (rtl::CompareDateTime(last->GetActiveDate(), discon->GetDateTime()) >= 0)
        throw EOrvoException(
            QStringLiteral("TfrContractLeases.EditContractLease: LastCalc.GetActiveDate >= ContractLease.DisconDate.DateTime"));
    // The history continues without overlap: if the old entry ends at 10:00:00, the new one starts
    // at 10:00:01 with a maximum one lower.
    last->SetDisconDate(discon);
    auto* lowered = static_cast<TOrvoContractActiveLeaseCount*>(counts.Insert(0));
    lowered->SetActiveDate(rtl::IncSecond(discon->GetDateTime(), 1));
    lowered->SetActiveLeaseCount(maximum - 1);
}

// Selects the next row whose first column matches a mask, where % stands for any run of characters
// and _ for one. Without a % one is appended, which makes it a prefix search: "ab" becomes "ab.*",
// while "%ab" finds texts ending in "ab". Typed * and ? work as wildcards too, because the signs
// are translated to them first. An empty box matches any text and so steps through the rows.
void TfrContractLeases::Find()
{
    QString mask = edtFind->text();
    if (!mask.contains(QLatin1Char('%')))
        mask += QLatin1Char('%');
    mask.replace(QLatin1Char('%'), QLatin1Char('*')).replace(QLatin1Char('_'), QLatin1Char('?'));
    // "*" any run of characters, "?" one character, everything else literal.
    QString regex;
    for (const QChar ch : mask)
        regex += ch == QLatin1Char('*') ? QStringLiteral(".*") : ch == QLatin1Char('?') ? QStringLiteral(".")
                                                                                       : QRegularExpression::escape(QString(ch));
    // Anchoring makes the mask cover the whole text, so a match in the middle needs a leading %.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(regex),
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const int rows = lvContractLeases->topLevelItemCount();
    if (rows == 0)
        return;
    QTreeWidgetItem* current = lvContractLeases->currentItem();
    // Stays -1 when the current row is not selected, which makes the search below begin at row 0.
    const int selected = current && current->isSelected() ? lvContractLeases->indexOfTopLevelItem(current) : -1;
    // Starts after the selected row and wraps round. With 5 rows and row 3 selected it tries 4, 0,
    // 1 and 2, then stops on reaching 3, so a lone match that is already selected stays as it is.
    for (int step = 1; step <= rows; ++step) {
        const int index = (selected + step) % rows;
        if (index == selected)
            break;
        QTreeWidgetItem* row = lvContractLeases->topLevelItem(index);
        if (pattern.match(row->text(0)).hasMatch()) {
            lvContractLeases->clearSelection();
            lvContractLeases->setCurrentItem(row);
            row->setSelected(true);
            lvContractLeases->scrollToItem(row);
            return;
        }
    }
}
