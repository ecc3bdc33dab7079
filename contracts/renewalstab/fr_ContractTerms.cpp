/*
 * Keeps a contract's renewals in two copies that move together: the grid rows, whose adapters put
 * values into cells as they are set, and the items of the contract's own renewal list.
 * ShowRenewals fills the rows from the list, and the result of an add, edit or delete is then
 * assigned to the row and to the item at the same index, so the order of rows and items must stay
 * equal. The focused row and the user's rights give a renewal kind, from which UpdateActions
 * derives what the menu offers. Whatever changes rows, selection or rights has to be followed by
 * UpdateActions.
 */
#include "fr_ContractTerms.h"
#include "platform/ui/ui_Layout.h"
#include "contracts/contract/un_IOrvoContract.h"
#include "contracts/renewals/fm_ContractRenewal_New.h"
#include "contracts/renewals/un_ContractRenewals.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "platform/ui/ui_Boundary.h"

#include <QMenu>

namespace {

// A date that writes itself into its cell: empty when null.
class TElXTreeCellNullDateTime : public TNullDateTime {
public:
    // Writing here brings the cell in line with the date's starting state before a setter is
    // called.
    TElXTreeCellNullDateTime(ui::GridRow* Item, int Column) : FItem(Item), FColumn(Column) { Write(); }
    using TBaseNullDateTime::SetDateTime;
    void SetDateTime(rtl::TDateTime Value) override
    {
        // The value is stored before the cell is written, because Write reads it back through
        // GetIsNull and GetDateTime.
        TNullDateTime::SetDateTime(Value);
        Write();
    }
    void SetIsNull(bool Value) override
    {
        TNullDateTime::SetIsNull(Value);
        Write();
    }

private:
    // The null test comes first, so the value of a null date is not formatted and the cell goes
    // blank.
    void Write()
    {
        FItem->SetCellText(FColumn, GetIsNull() ? QString() : rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), GetDateTime()));
    }
    // A bare pointer to the row that owns the adapter holding this date. A date kept by someone
    // else must not be set once that row is gone.
    ui::GridRow* FItem;
    int FColumn;
};

// Colours go by position, not by kind of renewal: index 0 gets the first, later rows the second.
const QColor FirstRowColour(Qt::darkGreen);
const QColor OtherRowColour(Qt::red);

} // namespace

TContractTermElXTree::TContractTermElXTree(TContractTermElXTreeItem* AOwner) : TBaseContractRenewalItem(AOwner)
{
    // A virtual call made while the base is being constructed does not reach this class's
    // override, so the dates tied to cells are made here, when the owner is known.
    CreateDates();
    SetDealSheetId(-1);
}

void TContractTermElXTree::CreateDates()
{
    // The base constructor calls this before the owner is bound.
    if (!FOwner) {
        // Without an owner there is no cell to write to, so the base's plain dates serve.
        TBaseContractRenewalItem<>::CreateDates();
        return;
    }
    using C = TContractTermElXTreeItem;
    // These objects replace the dates the base made, so a date pointer fetched earlier would no
    // longer reach the grid. Each cell follows its date through that object's setters.
    FExpiryDate = std::make_shared<TElXTreeCellNullDateTime>(FOwner, C::ColExpiryDate);
    FRenewalDate = std::make_shared<TElXTreeCellNullDateTime>(FOwner, C::ColDate);
    FSalesDate = std::make_shared<TElXTreeCellNullDateTime>(FOwner, C::ColSalesDate);
    FSignedDate = std::make_shared<TElXTreeCellNullDateTime>(FOwner, C::ColSignedDate);
}

// The base stores the figure and the cell gets its text, with two decimals: 0.5 shows as 0.50.
void TContractTermElXTree::SetCompletedMonths(float Value)
{
    TBaseContractRenewalItem::SetCompletedMonths(Value);
    FOwner->SetCellText(TContractTermElXTreeItem::ColCompletedMonths, rtl::FormatFloat(QStringLiteral("#,##0.00"), Value));
}

void TContractTermElXTree::SetContractTermDescription(const QString& Value)
{
    TBaseContractRenewalItem::SetContractTermDescription(Value);
    FOwner->SetCellText(TContractTermElXTreeItem::ColTerm, Value);
}

void TContractTermElXTree::SetDealSheetDescription(const QString& Value)
{
    TBaseContractRenewalItem::SetDealSheetDescription(Value);
    FOwner->SetCellText(TContractTermElXTreeItem::ColDealSheet, Value);
}

// False is written as "No", so the column is filled from the moment the row is constructed, unlike
// the delete column, which stays blank for false.
void TContractTermElXTree::SetModified(bool Value)
{
    TBaseContractRenewalItem::SetModified(Value);
    FOwner->SetCellText(TContractTermElXTreeItem::ColModified, Value ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void TContractTermElXTree::SetMustDelete(bool Value)
{
    TBaseContractRenewalItem::SetMustDelete(Value);
    FOwner->SetCellText(TContractTermElXTreeItem::ColDelete, Value ? QStringLiteral("Yes") : QString());
}

TContractTermElXTreeItem::TContractTermElXTreeItem()
{
    // The adapter keeps a plain pointer back to this row and its setters write into it, so a
    // pointer obtained from Intf() must not be used for setting after the row has been removed.
    FIntf = std::make_shared<TContractTermElXTree>(this);
    // -1 is the ID that GetSelectedRenewalType and UpdateActions take as unsaved; Assign puts the
    // real values in later.
    FIntf->SetRenewalId(-1);
    FIntf->SetModified(false);
}

TfrContractTerms::TfrContractTerms(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frContractTerms"));
    ElXTreeRenewals = new ui::GridTreeControl(this);
    ElXTreeRenewals->setObjectName(QStringLiteral("ElXTreeRenewals"));
    ElXTreeRenewals->setRootIsDecorated(false);
    ElXTreeRenewals->SetReadOnly(true);
    ElXTreeRenewals->SetRowSelect(true);
    ElXTreeRenewals->SetFixedColumns(1);
    // Rows of this class are what make the static_casts in Row, ShowRenewals and AddRenewal valid,
    // so the factory has to be in place before a row is added.
    ElXTreeRenewals->RowFactory = [] { return std::make_unique<TContractTermElXTreeItem>(); };
    // The captions stand in the order of the Col constants, from ColDescription = 0 to ColDelete =
    // 9. Moving a column means changing both.
    for (const char* caption : {"Description", "Date", "Signed Date", "Sales Date", "Term", "Expiry Date", "Completed months",
                                "Deal Sheet", "Modified", "Delete?"})
        ElXTreeRenewals->AddColumn(QString::fromLatin1(caption), 80, ui::EditorKind::None);
    ElXTreeRenewals->SetColumnAlignment(TContractTermElXTreeItem::ColCompletedMonths, Qt::AlignRight | Qt::AlignVCenter);
    ElXTreeRenewals->SetColumnAlignment(TContractTermElXTreeItem::ColDealSheet, Qt::AlignLeft | Qt::AlignVCenter);
    ui::layout::Column{ElXTreeRenewals}.Margins(0).AttachTo(this);

    const auto make = [this](const char* Name, const QString& Caption, int SecurityID, std::function<void()> Run) {
        TSecureAction* a = TfmBasic::NewSecureAction(this, Name, Caption, {}, SecurityID, std::move(Run));
        a->Loaded();
        return a;
    };
    // The two actions made with -1 are not put to MayUse in this frame; the rows and the selection
    // decide about them.
    secaAddRenewal = make("secaAddRenewal", QStringLiteral("&Add Renewal"), -1, [this] { AddRenewal(); });
    secaEditUnsavedLastRenewal = make("secaEditUnsavedLastRenewal", QStringLiteral("Edit Unsaved Last Renewal"), -1,
                                      [this] { EditRenewal(); });
    secaEditLastRenewal = make("secaEditLastRenewal", QStringLiteral("Edit Last Renewal"), EditLastRenewalSecurityID,
                               [this] { EditLastRenewal(); });
    secaDeleteLastRenewal = make("secaDeleteLastRenewal", QStringLiteral("Delete Last Renewal"),
                                 DeleteLastRenewalSecurityID, [this] { DeleteLastRenewal(); });
    secaEditRenewal = make("secaEditRenewal", QStringLiteral("Edit Renewal"), EditRenewalSecurityID, [this] { EditRenewal(); });

    puRenewal = new QMenu(this);
    puRenewal->setObjectName(QStringLiteral("puRenewal"));
    for (TSecureAction* a : {secaAddRenewal, secaEditUnsavedLastRenewal, secaEditLastRenewal, secaDeleteLastRenewal, secaEditRenewal})
        puRenewal->addAction(a);
    puRenewal->addSeparator();
    miTree = puRenewal->addAction(QStringLiteral("Tree"));
    miTree->setObjectName(QStringLiteral("miTree"));
    ElXTreeManagePopup = new TElXTreeManagePopup(ElXTreeRenewals, miTree, false);
    ElXTreeRenewals->setContextMenuPolicy(Qt::CustomContextMenu);
    // The states are refreshed before the menu opens, so it shows what the current row and rights
    // permit.
    ui::Connect(ElXTreeRenewals, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        UpdateActions();
        puRenewal->popup(ElXTreeRenewals->viewport()->mapToGlobal(P));
    });
    ElXTreeRenewals->OnSelectionChanged = [this] { UpdateActions(); };
    ElXTreeRenewals->OnDblClick = [this](ui::GridRow*, int) { DoubleClicked(); };
    // Both calls read the secure actions created above, so they come last. With no rows yet, the
    // delete column starts hidden.
    UpdateDeleteColumn();
    UpdateActions();
}

// The index is not checked here; the methods of this frame compare it with RowCount first.
TContractTermElXTreeItem* TfrContractTerms::Row(int Index) const
{
    return static_cast<TContractTermElXTreeItem*>(ElXTreeRenewals->TopRow(Index));
}

int TfrContractTerms::RowCount() const { return ElXTreeRenewals->TopCount(); }

// Asked of the permission set at each use, so a frame made after the
// permission pass still follows the user's rights.
bool TfrContractTerms::MayUse(const TSecureAction* Action)
{
    return TSecureAction::GetSecureActionList()->HasPermission(Action->GetSecurityID());
}

bool TfrContractTerms::MayEditRenewal() const { return MayUse(secaEditRenewal); }

void TfrContractTerms::Colour(TContractTermElXTreeItem* R)
{
    // The colour depends on Index(), so the row must already be in the grid, and inserting at the
    // top calls for recolouring the rows below.
    R->SetTextColor(R->Index() == 0 ? FirstRowColour : OtherRowColour);
}

void TfrContractTerms::ShowRenewals()
{
    ElXTreeRenewals->DoWithinUpdate([this] {
        ElXTreeRenewals->Clear();
        // This return leaves only the lambda: the grid stays empty, and the delete column and
        // actions are still updated below.
        if (!FContract)
            return;
        const TOrvoContractRenewalList& list = FContract->GetContractRenewals();
        // Rows are appended in list order, so row i stands for item i. EditRenewal finds its item
        // by that index.
        for (int i = 0; i < list.Count(); ++i) {
            auto* row = static_cast<TContractTermElXTreeItem*>(ElXTreeRenewals->AddRow());
            const IContractRenewalItemPtr item = list.Renewal(i)->GetIntf();
            // The adapter does not write this cell, so it is filled here. ID 0 marks the
            // activation; other IDs, -1 included, read "Renewal".
            row->SetCellText(TContractTermElXTreeItem::ColDescription,
                             item->GetRenewalId() != 0 ? QStringLiteral("Renewal") : QStringLiteral("Activation"));
            row->Intf()->Assign(*item);
            Colour(row);
        }
    });
    UpdateDeleteColumn();
    UpdateActions();
}

// Gives the row that commands may work on, or null. The row must be both focused and selected, and
// without the "Edit Renewal" right it must be the top one. For such a user, picking row 2 gives
// null, hence rkNone, and the edit and delete commands go off.
TContractTermElXTreeItem* TfrContractTerms::SelectableSelectedRow() const
{
    auto* row = static_cast<TContractTermElXTreeItem*>(ElXTreeRenewals->ItemFocused());
    if (!row || !row->Selected())
        return nullptr;
    if (!MayEditRenewal() && row->Index() != 0)
        return nullptr;
    return row;
}

int TfrContractTerms::GetSelectedRenewalType() const
{
    TContractTermElXTreeItem* row = SelectableSelectedRow();
    if (!row)
        return rkNone;
    const int id = row->Intf()->GetRenewalId();
    // The activation counts as a kind only for users with "Edit Renewal". For others it is rkNone,
    // even when it is the sole row and therefore the top one.
    if (id == 0)
        return MayEditRenewal() ? rkActivation : rkNone;
    // Tested before the modified flag, because AddRenewal sets that flag on a new renewal too. A
    // row with ID 57 passes on to the last line, where the flag picks rkSavedModified or
    // rkSavedUnmodified.
    if (id == -1)
        return rkUnsaved;
    return row->Intf()->GetModified() ? rkSavedModified : rkSavedUnmodified;
}

QString TfrContractTerms::RenewalKindName(int Kind)
{
    // A modified saved renewal is named as such (not "Delete").
    static const QStringList names{QStringLiteral("None"), QStringLiteral("Contract Activation"),
                                   QStringLiteral("Unsaved Renewal"), QStringLiteral("Saved Unmodified Renewal"),
                                   QStringLiteral("Saved Modified Renewal")};
    // The names are indexed by TRenewalKind, so their order must follow the enum. A value outside
    // the list, such as 5, gives "Other".
    return names.value(Kind, QStringLiteral("Other"));
}

void TfrContractTerms::EndDealsheetEdit(bool Cancel)
{
    // With no cell being edited this does nothing, so the caller need not ask first.
    if (ElXTreeRenewals->IsEditing())
        ElXTreeRenewals->EndEdit(Cancel);
}

void TfrContractTerms::CheckViewPerm()
{
    TfrBasic::CheckViewPerm();
    // The rights as the permission set has them now.
    for (TSecureAction* a : {secaEditLastRenewal, secaDeleteLastRenewal, secaEditRenewal}) {
        a->SetAllowEnabled(MayUse(a));
        a->SetAllowVisible(MayUse(a));
    }
    // The delete column and the action states depend on these rights as well, so they are worked
    // out again.
    UpdateDeleteColumn();
    UpdateActions();
}

void TfrContractTerms::UpdateDeleteColumn()
{
    // The activation is the last row, so a single row leaves no renewal to delete: one row hides
    // the column, two show it given the right.
    ElXTreeRenewals->SetColumnVisible(TContractTermElXTreeItem::ColDelete, MayUse(secaDeleteLastRenewal) && RowCount() > 1);
}

void TfrContractTerms::UpdateActions()
{
    // One unsaved renewal at a time: while a row has ID -1, adding is hidden and disabled.
    bool unsaved = false;
    for (int i = 0; i < RowCount(); ++i)
        unsaved = unsaved || Row(i)->Intf()->GetRenewalId() == -1;
    secaAddRenewal->SetVisibleAndEnabled(!unsaved);

    const int kind = GetSelectedRenewalType();
    // An unsaved row is left out because it has an edit action of its own, switched on further
    // down.
    const bool editable = kind == rkActivation || kind == rkSavedUnmodified || kind == rkSavedModified;
    const QString editCaption = kind == rkActivation ? QStringLiteral("Edit Contact Activation") : QStringLiteral("Edit Renewal");
    // With the right, this action stays visible and is merely disabled when the row does not suit.
    // "Edit Last Renewal" requires the right to be absent, so the two are not offered together.
    secaEditRenewal->SetVisible(MayEditRenewal());
    secaEditRenewal->SetEnabled(MayEditRenewal() && editable);
    secaEditRenewal->setText(editCaption);

    // Without "Edit Renewal" only the first row is selectable.
    secaEditLastRenewal->SetVisibleAndEnabled(!MayEditRenewal() && MayUse(secaEditLastRenewal) && editable);
    secaEditLastRenewal->setText(editCaption);

    secaEditUnsavedLastRenewal->SetVisibleAndEnabled(kind == rkUnsaved);

    TContractTermElXTreeItem* row = SelectableSelectedRow();
    // A null row ends the test before Intf() is reached.
    secaDeleteLastRenewal->SetVisibleAndEnabled(row && row->Intf()->GetMayDelete() &&
                                                MayUse(secaDeleteLastRenewal) &&
                                                (kind == rkSavedUnmodified || kind == rkSavedModified));
}

void TfrContractTerms::DoubleClicked()
{
    // The choice below reads the state of "Edit Renewal", so it is refreshed first. On an unsaved
    // row that action is disabled, and the double click goes to the unsaved renewal's action
    // instead.
    UpdateActions();
    if (!secaEditRenewal->GetVisibleAndEnabled())
        ExecuteAction(secaEditUnsavedLastRenewal);
    else if (SelectableSelectedRow())
        ExecuteAction(secaEditRenewal);
}

void TfrContractTerms::AddRenewal()
{
    if (!FContract)
        return;
    std::unique_ptr<TfmContractRenewal_New> f(TfmBasic::Create<TfmContractRenewal_New>());
    f->setWindowTitle(QStringLiteral("Add Contract Renewal"));
    TOrvoContractRenewalList& list = FContract->GetContractRenewals();
    f->SetContract({FContract->GetCustomerID(), FContract->GetID(), &list});
    // Anything but OK leaves here before a row or a list item is inserted.
    if (ui::ShowModal(*f) != ui::ModalResult::mrOk)
        return;
    // Set on the dialog's values before they are assigned, so that the row and the list item both
    // receive the flag.
    f->Intf()->SetModified(true);
    auto* row = static_cast<TContractTermElXTreeItem*>(ElXTreeRenewals->InsertRow(nullptr, 0));
    row->SetCellText(TContractTermElXTreeItem::ColDescription, QStringLiteral("Renewal"));
    row->Intf()->Assign(*f->Intf());
    // Inserted at the same index as the row above; a different place would pair later edits with
    // the wrong item.
    TOrvoContractRenewalItem* item = list.InsertRenewal(0);
    item->GetIntf()->Assign(*f->Intf());
    item->SetSelected(false);
    // The former top row is now at index 1 and has to change from green to red.
    for (int i = 0; i < RowCount(); ++i)
        Colour(Row(i));
    // The renewal that was newest may now end at the new one's date instead of today, so its
    // months change too.
    RecalcCompletedMonths();
    ElXTreeRenewals->SetItemFocused(row);
    UpdateDeleteColumn();
    UpdateActions();
}

void TfrContractTerms::EditLastRenewal()
{
    if (RowCount() == 0)
        return;
    // EditRenewal takes its row from the focus, so the top row is focused first.
    ElXTreeRenewals->SetItemFocused(Row(0));
    EditRenewal();
}

void TfrContractTerms::EditRenewal()
{
    TContractTermElXTreeItem* row = SelectableSelectedRow();
    if (!row || !FContract)
        return;
    // Read once, before the dialog's values are assigned; the title, the date label and the
    // activation branch all go by this value.
    const int kind = GetSelectedRenewalType();
    TOrvoContractRenewalList& list = FContract->GetContractRenewals();
    const int index = row->Index();
    // A row without a matching list item is not edited, as its result could not be kept.
    if (index < 0 || index >= list.Count())
        return;
    TOrvoContractRenewalItem* item = list.Renewal(index);

    std::unique_ptr<TfmContractRenewal_New> f(TfmBasic::Create<TfmContractRenewal_New>());
    f->setWindowTitle(QStringLiteral("Edit ") + RenewalKindName(kind));
    if (kind == rkActivation)
        f->lblRenewalDate->setText(QStringLiteral("Active Date:"));
    f->SetContract({FContract->GetCustomerID(), FContract->GetID(), &list});
    f->Intf()->Assign(*row->Intf());
    if (ui::ShowModal(*f) != ui::ModalResult::mrOk)
        return;
    row->Intf()->Assign(*f->Intf());
    item->GetIntf()->Assign(*f->Intf());
    item->SetSelected(false);
    // Runs after the row has its new values, since the calculation reads the dates from the rows.
    RecalcCompletedMonths();

    // The activation's term, active date and signed date are also held by the contract itself, so
    // differences are carried over to it. With term 3 on the contract and 5 chosen in the dialog,
    // the contract gets 5 and changed becomes true.
    if (kind == rkActivation) {
        bool changed = false;
        const int termID = f->GetSelectedTermItem().id;
        if (FContract->GetTermId() != termID) {
            FContract->SetTermId(termID);
            changed = true;
        }
        const INullDateTimePtr renewalDate = f->Intf()->GetRenewalDate();
        INullDateTimePtr active = FContract->GetActiveDate();
        // An absent or null active date counts as different, and testing for that first keeps
        // GetDateTime from being called on it.
        if (!active || active->GetIsNull() || active->GetDateTime() != renewalDate->GetDateTime()) {
            auto value = std::make_shared<TNullDateTime>();
            value->SetDateTime(false, renewalDate->GetDateTime());
            FContract->SetActiveDate(value);
            changed = true;
        }
        const INullDateTimePtr signedDate = f->Intf()->GetSignedDate();
        // The contract holds its signed date as a plain value, so a null date is passed as 0.
        // Clearing a signed date of 2024/01/01 therefore compares as a change and stores 0.
        const rtl::TDateTime newSigned = signedDate->GetIsNull() ? rtl::TDateTime(0) : signedDate->GetDateTime();
        if (FContract->GetSignedDate() != newSigned) {
            FContract->SetSignedDate(newSigned);
            changed = true;
        }
        // Replaces the flag that came from the dialog: for the activation it is true only if one
        // of the three contract values differed. Row and item get the same answer.
        row->Intf()->SetModified(changed);
        item->GetIntf()->SetModified(changed);
    }
    UpdateActions();
}

void TfrContractTerms::DeleteLastRenewal()
{
    if (ui::MessageDlg(QStringLiteral("Delete the last(top) renewal.\r\nAre you sure?"), ui::MsgDlgType::mtWarning,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo}) != ui::ModalResult::mrYes)
        return;
    if (RowCount() == 0 || !FContract)
        return;
    TContractTermElXTreeItem* row = Row(0);
    // Only a stored renewal can be marked: this turns away the activation (0) and an unsaved
    // renewal (-1).
    if (row->Intf()->GetRenewalId() <= 0)
        return;
    // The row is marked, not removed, so grid and list keep equal indices until the save.
    row->Intf()->SetMustDelete(true);
    TOrvoContractRenewalItem* item = FContract->GetContractRenewals().Renewal(0);
    // Carries the mark over to the list item; clearing its selected flag next is what gets it
    // written back.
    item->GetIntf()->Assign(*row->Intf());
    item->SetSelected(false);
    UpdateActions();
}

void TfrContractTerms::RecalcCompletedMonths()
{
    if (!FContract || FContract->GetContractRenewals().Count() == 0 || RowCount() == 0)
        return;
    // The server's day, as the stored figures are the server's.
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    const INullDateTimePtr discon = FContract->GetDisconDate();
    // A missing date object and a null date both mean that no disconnection limits the months.
    const bool disconSet = discon && !discon->GetIsNull();
    for (int i = 0; i < RowCount(); ++i) {
        // The top row runs up to today, and each older row up to the renewal date of the row above
        // it, but not past today or the disconnection date. With today 2024/06/15 and renewal
        // dates 2024/01/15 and 2023/01/15, the top row counts from January to June 2024 and the
        // second ends at 2024/01/15.
        rtl::TDateTime end = today;
        if (i > 0) {
            end = Row(i - 1)->Intf()->GetRenewalDate()->GetDateTime();
            // The renewal above may start in the future; the months of this row then stop at
            // today.
            if (today < end)
                end = today;
        }
        if (disconSet && discon->GetDateTime() < end)
            end = discon->GetDateTime();
        const IContractRenewalItemPtr r = Row(i)->Intf();
        const double months = fn::DecimalMonthsBetweenDates(r->GetRenewalDate()->GetDateTime(), end);
        // Rounded to quarter months: 7.3 becomes 7.25 and 7.4 becomes 7.5. The row's setter also
        // refreshes the cell; the list item is not touched here.
        r->SetCompletedMonths(static_cast<float>(fn::RoundToNearest(months, 0.25L)));
    }
}
