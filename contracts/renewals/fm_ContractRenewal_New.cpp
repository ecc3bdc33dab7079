/*
 * Dialog for adding or editing one contract renewal. Its controls are wrapped in a renewal item,
 * FIntf, so that callers copy a renewal into the form with Assign and read the user's input back
 * through the same interface. While FFilling is above zero the change handlers do not calculate
 * dates, which keeps loaded values from being overwritten. UpdateControlStates decides what can be
 * edited from the renewal ID and three unlock actions, and Save compares the dates with the
 * neighbouring renewals before the inherited save runs.
 */
#include "fm_ContractRenewal_New.h"
#include "un_ContractRenewals.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace {
const QString DateFormat = QStringLiteral("yyyy/MM/dd");
// Preselected by SetContract when the customer's list of terms is loaded.
constexpr int DefaultTermID = 3;
constexpr int UnlockDatesSecurityID = 413;
// Used twice: for the unlock action itself and for the explicit permission check in UnlockTerm.
// Both have to refer to the same right.
constexpr int UnlockTermSecurityID = 360;
constexpr int UnlockDealSheetSecurityID = 421;
// More days than this between today and the renewal date: the term is
// changed only to mend a data entry error.
constexpr int FreeTermChangeDays = 14;
} // namespace

// ---- TContractTermfmContractRenewal

TContractTermfmContractRenewal::TContractTermfmContractRenewal(TfmContractRenewal_New* AOwner)
    : TBaseContractRenewalItem<TfmContractRenewal_New>(AOwner), FOriginalContractRenewalItem(std::make_shared<TContractRenewalItem>())
{
    CreateDates();
}

// Binds the item's four dates to the form's pickers, which must already exist. Setting a date
// through the item thus changes the control and can fire its handler, which is why bulk changes
// raise FFilling first.
void TContractTermfmContractRenewal::CreateDates()
{
    if (!FOwner)
        return;
    FExpiryDate = std::make_shared<TElDTPNullDateTime>(FOwner->dtpExpiryDate);
    FRenewalDate = std::make_shared<TElDTPNullDateTime>(FOwner->dtpRenewalDate);
    FSalesDate = std::make_shared<TElDTPNullDateTime>(FOwner->dtpSalesDate);
    FSignedDate = std::make_shared<TElDTPNullDateTime>(FOwner->dtpSignedDate);
}

// The term and deal sheet getters read the current selection in the controls, so they reflect the
// user's choice without any copying back. Completed months are taken as the full length of the
// selected term.
float TContractTermfmContractRenewal::GetCompletedMonths() const { return float(FOwner->GetSelectedTermItem().months); }
QString TContractTermfmContractRenewal::GetContractTermDescription() const { return FOwner->GetSelectedTermItem().description; }
int TContractTermfmContractRenewal::GetContractTermId() const { return FOwner->GetSelectedTermItem().id; }
int TContractTermfmContractRenewal::GetContractTermMonths() const { return FOwner->GetSelectedTermItem().months; }
QString TContractTermfmContractRenewal::GetDealSheetDescription() const { return FOwner->GetSelectedDealSheetDescription(); }
int TContractTermfmContractRenewal::GetDealSheetId() const { return FOwner->GetSelectedDealSheetId(); }

// Selects the term in the picker before storing the ID. A term that the picker does not offer,
// such as an older one on a stored renewal, is added with the description and months held in this
// item, so those two must be set before the ID. With -1 nothing is added.
void TContractTermfmContractRenewal::SetContractTermId(int Value)
{
    TfrSelectContractTerm& picker = *FOwner->frSelectContractTerm;
    ISelectableIdStrListPtr terms = picker.GetItems();
    IIdentityDescriptionPtr found;
    if (Value == -1)
        terms->SelectID(-1, found);
    else if (!picker.Offers(Value))
        picker.AddAndSelectTerm({Value, FContractTermDescription, FContractTermMonths});
    else
        terms->SelectID(Value, found);
    TBaseContractRenewalItem<TfmContractRenewal_New>::SetContractTermId(Value);
}

void TContractTermfmContractRenewal::SetDealSheetId(int Value)
{
    TBaseContractRenewalItem<TfmContractRenewal_New>::SetDealSheetId(Value);
    // An ID missing from the list leaves the combo box without a selection, and GetDealSheetId
    // then returns -1.
    FOwner->SelectDealSheet(Value);
}

// Copies a renewal into the form with the handlers muted; otherwise the pickers' changes would
// recalculate the expiry date and set the sales date to today, over the values being loaded.
void TContractTermfmContractRenewal::Assign(const IContractRenewalItem& Source)
{
    ++FOwner->FFilling;
    try {
        TBaseContractRenewalItem<TfmContractRenewal_New>::Assign(Source);
    } catch (...) {
        // The counter must be taken back on failure too, or the date calculations would stay off
        // for as long as the form lives.
        --FOwner->FFilling;
        FOwner->UpdateControlStates();
        throw;
    }
    --FOwner->FFilling;
    // Snapshot for Undo and HasChanged. It is taken from the source and not from the controls, and
    // only after the copy has succeeded.
    FOriginalContractRenewalItem->Assign(Source);
    FOwner->UpdateControlStates();
}

// Muted like Assign, so that the snapshot's expiry and sales dates come back as they were and are
// not calculated afresh.
void TContractTermfmContractRenewal::Undo()
{
    ++FOwner->FFilling;
    CopyContractRenewalItem(*FOriginalContractRenewalItem, *this);
    --FOwner->FFilling;
    FOwner->UpdateControlStates();
}

bool TContractTermfmContractRenewal::HasChanged() const { return !IsEqual(*FOriginalContractRenewalItem); }

// ---- TfmContractRenewal_New

TfmContractRenewal_New::TfmContractRenewal_New(QWidget* AOwner) : TfmLineRenewal(AOwner)
{
    setObjectName(QStringLiteral("fmContractRenewal_New"));
    setWindowTitle(QStringLiteral("Add Contract Renewal"));
    dtpRenewalDate->setToolTip(QStringLiteral("This is the date from which the Renewal period will run. It cannot be "
                                              "earlier than the contract's current Expiry Date."));
    // A stored renewal may lack a date; the box keeps that null as it is.
    dtpRenewalDate->SetShowCheckBox(true);

    // A checkable action has already switched its tick when OnExecute runs, so the handlers read
    // the new state with isChecked.
    secaUnlockDates = NewSecureAction(ActionList1, "secaUnlockDates", QStringLiteral("Unlock dates"), {}, UnlockDatesSecurityID);
    secaUnlockDates->setCheckable(true);
    secaUnlockDates->OnExecute = [this](TSecureAction&) { UpdateControlStates(); };
    secaUnlockTerm = NewSecureAction(ActionList1, "secaUnlockTerm", QStringLiteral("Unlock Term"), {}, UnlockTermSecurityID);
    secaUnlockTerm->setCheckable(true);
    // The term has its own handler because unlocking it may be refused, in which case the tick is
    // taken back.
    secaUnlockTerm->OnExecute = [this](TSecureAction&) { UnlockTerm(); };
    secaUnlockDealSheet =
        NewSecureAction(ActionList1, "secaUnlockDealSheet", QStringLiteral("Unlock Deal Sheet"), {}, UnlockDealSheetSecurityID);
    secaUnlockDealSheet->setCheckable(true);
    secaUnlockDealSheet->OnExecute = [this](TSecureAction&) { UpdateControlStates(); };

    // Returns a setup function for one picker, so the layout below can state for each date whether
    // it may be null.
    const auto datePicker = [](bool Nullable) {
        return [Nullable](ui::NullDateTimePicker& Picker) {
            Picker.SetShowCheckBox(Nullable);
            Picker.SetDisplayFormat(DateFormat);
        };
    };
    using namespace ui::layout;
    Form{{Label{&lblSignedDate, "lblSignedDate", "Signed Date:"},
          Widget{&dtpSignedDate, "dtpSignedDate"}.Setup(datePicker(true)).Hint("Activation date of line")},
         {"Sales Date:", Widget{&dtpSalesDate, "dtpSalesDate"}.Setup(datePicker(true))},
         {Widget{&frSelectContractTerm, "frSelectContractTerm"}},
         {"Expiry Date:", Widget{&dtpExpiryDate, "dtpExpiryDate"}.Setup(datePicker(true))},
         {"Deal Sheet:", Combo{&elcboDealSheet, "elcboDealSheet"}}}
        .AddTo(MainLayout());
    // The sales and expiry dates are filled by the handlers below, and UpdateControlStates does
    // not enable them, not even with the dates unlocked.
    dtpSalesDate->setEnabled(false);
    dtpExpiryDate->setEnabled(false);
    elcboDealSheet->setEditable(false);

    pmRenewal = new QMenu(this);
    pmRenewal->addAction(secaUnlockDates);
    pmRenewal->addAction(secaUnlockTerm);
    pmRenewal->addAction(secaUnlockDealSheet);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) { pmRenewal->popup(mapToGlobal(At)); });
    elcboDealSheet->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the combo box's own coordinates, so it is mapped from there and not
    // from the form.
    ui::Connect(elcboDealSheet, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmRenewal->popup(elcboDealSheet->mapToGlobal(At)); });

    // Must follow the layout, since the item binds to the pickers, and precede the handlers,
    // SetDefaults and UpdateControlStates, which use FIntf.
    FIntf = std::make_shared<TContractTermfmContractRenewal>(this);

    ui::Connect(dtpRenewalDate, &ui::NullDateTimePicker::changed, this, [this] {
        if (FFilling == 0)
            FIntf->CalculateExpiryDate();
    });
    // Whether saving is allowed depends on the term alone and is updated even during filling; the
    // expiry date is recalculated only outside it.
    frSelectContractTerm->OnChange = [this](QObject*) {
        UpdateSaveEnabled();
        if (FFilling == 0)
            FIntf->CalculateExpiryDate();
    };
    // The sales date becomes today, whatever signed date is picked: it records when the change was
    // made.
    ui::Connect(dtpSignedDate, &ui::NullDateTimePicker::changed, this, [this] {
        if (FFilling == 0)
            FIntf->GetSalesDate()->SetDateTime(false, FToday);
    });
    // An exception from Save skips the second step, so the modified flag is renewed only after a
    // successful save. It tells whether the form differs from the renewal last assigned.
    actSave->OnExecute = [this](TSecureAction&) {
        Save();
        FIntf->SetModified(FIntf->HasChanged());
    };
    actUndo->OnExecute = [this](TSecureAction&) { UndoExecute(); };

    SetDefaults();
    UpdateControlStates();
}

// Takes today from the server's clock without the time of day, and keeps it in FToday for the
// signed date handler. The handlers are muted, so the expiry date is not calculated here.
void TfmContractRenewal_New::SetDefaults()
{
    FToday = rtl::DateOf(TOrvoDefaults::ServerDateTime());
    ++FFilling;
    FIntf->GetSignedDate()->SetDateTime(false, FToday);
    FIntf->GetRenewalDate()->SetDateTime(false, FToday);
    FIntf->GetSalesDate()->SetDateTime(false, FToday);
    --FFilling;
}

void TfmContractRenewal_New::SetContract(const TContractRenewalContext& Value)
{
    FContract = Value;
    // Without a customer the context is kept, but no terms or deal sheets are loaded.
    if (FContract.CustID < 1)
        return;
    // Both IDs are set before the reload, so that the terms fetched are those for this customer
    // and contract.
    frSelectContractTerm->SetCustId(FContract.CustID);
    frSelectContractTerm->SetContractID(FContract.ContractID);
    frSelectContractTerm->ReloadItems();
    // The usual term first; a customer without it starts with none chosen
    // and no deal sheets, as the server offers nothing else by default.
    try {
        ++FFilling;
        IIdentityDescriptionPtr found;
        frSelectContractTerm->GetItems()->SelectID(DefaultTermID, found);
        --FFilling;
        LoadDealSheets();
    } catch (const rtl::Exception&) {
        // The exception may come before or after the counter was taken back, so it is set to zero
        // instead of decremented.
        FFilling = 0;
    }
    UpdateSaveEnabled();
}

// Refills the combo box with the description as text and the ID as item data, by which
// SelectDealSheet finds the entry.
void TfmContractRenewal_New::LoadDealSheets()
{
    elcboDealSheet->clear();
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewDealSheetsSelectableForContract @contractID = :contractID"),
                          {FContract.ContractID}, [this](db::DataSet& Row) {
                              elcboDealSheet->addItem(Row.FieldByName(QStringLiteral("description")).AsString(),
                                                      Row.FieldByName(QStringLiteral("id")).AsInteger());
                          });
}

TContractTermItem TfmContractRenewal_New::GetSelectedTermItem() const { return frSelectContractTerm->GetSelectedTermItem(); }

int TfmContractRenewal_New::GetSelectedDealSheetId() const
{
    // The first entry counts as no deal sheet, just like an empty selection (-1), so a real choice
    // starts at index 1. The description getter below uses the same limit and has to stay in step.
    if (elcboDealSheet->currentIndex() <= 0)
        return -1;
    return elcboDealSheet->currentData().toInt();
}

QString TfmContractRenewal_New::GetSelectedDealSheetDescription() const
{
    if (elcboDealSheet->currentIndex() <= 0)
        return {};
    return elcboDealSheet->currentText();
}

void TfmContractRenewal_New::SelectDealSheet(int ID) { elcboDealSheet->setCurrentIndex(elcboDealSheet->findData(ID)); }

// New means a RenewalId of -1. The activation row, with 0, counts as existing, so its dates and
// term need unlocking like those of a stored renewal. The deal sheet needs its unlock action even
// on a new renewal.
void TfmContractRenewal_New::UpdateControlStates()
{
    const bool isNew = FIntf->GetRenewalId() == -1;
    dtpRenewalDate->setEnabled(isNew || secaUnlockDates->isChecked());
    dtpSignedDate->setEnabled(isNew || secaUnlockDates->isChecked());
    frSelectContractTerm->setEnabled(isNew || secaUnlockTerm->isChecked());
    elcboDealSheet->setEnabled(secaUnlockDealSheet->isChecked());
    UpdateSaveEnabled();
}

// Requires a real term: with none chosen the ID is not above zero and saving stays disabled.
void TfmContractRenewal_New::UpdateSaveEnabled() { actSave->SetEnabled(GetSelectedTermItem().id > 0); }

// Checks a switch to unlocked only if the renewal date is set and lies beyond the free period.
// With today at 1 March, a renewal date of 15 March is 14 days away and passes at once; 16 March
// makes 15 and leads to the permission check and then the warning.
void TfmContractRenewal_New::UnlockTerm()
{
    // Triggering has ticked the item already; switching off needs no check.
    if (secaUnlockTerm->isChecked()) {
        INullDateTimePtr renewal = FIntf->GetRenewalDate();
        if (!renewal->GetIsNull()
            && rtl::DaysBetween(TOrvoDefaults::ServerToday(), renewal->GetDateTime()) > FreeTermChangeDays) {
            if (!TSecureAction::GetSecureActionList()->HasPermission(UnlockTermSecurityID)) {
                ui::MessageDlg(QStringLiteral("Term cannot be changed. If you want to\r\nrecord a renewal, please select close "
                                              "this window \r\nand select \"Add Renewal\" on the Renewals tab."),
                               ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
                // The tick was set before this handler ran, so a refusal must remove it. Returning
                // here skips UpdateControlStates, and the controls stay as they were.
                secaUnlockTerm->setChecked(false);
                return;
            }
            // Shown to users who hold the permission as well; any answer but OK counts as a
            // refusal.
            if (ui::MessageDlg(QStringLiteral("TERM SHOULD ONLY BE EDITED IF A DATA ENTRY ERROR IS BEING RECTIFIED!!\r\nIf you "
                                              "want to load a renewal, click Cancel now, and record the renewal under the "
                                              "Renewals tab.\r\nIf you would like continue and edit, click OK."),
                               ui::MsgDlgType::mtInformation, ui::mbOKCancel)
                != ui::ModalResult::mrOk) {
                secaUnlockTerm->setChecked(false);
                return;
            }
        }
    }
    UpdateControlStates();
}

// A stored renewal returns to the snapshot taken by Assign. Otherwise the signed, renewal and
// sales dates go back to today, while the selected term and deal sheet are kept.
void TfmContractRenewal_New::UndoExecute()
{
    if (FIntf->GetRenewalId() > 0) {
        FIntf->Undo();
        return;
    }
    SetDefaults();
    UpdateControlStates();
}

// Compares the edited renewal with its neighbours in the list, which runs from newest to oldest:
// the entry after it is the previous renewal, the one before it the next. Without a list, or if
// the renewal's ID is not in it, there is nothing to compare and the check passes.
void TfmContractRenewal_New::CheckDates() const
{
    if (!FContract.Renewals)
        return;
    const TOrvoContractRenewalList& list = *FContract.Renewals;
    int index = -1;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Renewal(i)->GetIntf()->GetRenewalId() == FIntf->GetRenewalId()) {
            index = i;
            break;
        }
    if (index < 0)
        return;
    // Strictly earlier, and false if either date is null, so missing dates never raise. With a
    // previous expiry date of 2025/06/30, a renewal on that same day passes and one on 2025/06/29
    // raises.
    const auto before = [](const INullDateTimePtr& A, const INullDateTimePtr& B) {
        return !A->GetIsNull() && !B->GetIsNull() && A->GetDateTime() < B->GetDateTime();
    };
    const INullDateTimePtr renewal = FIntf->GetRenewalDate();
    const INullDateTimePtr expiry = FIntf->GetExpiryDate();
    if (index + 1 < list.Count()) {
        const IContractRenewalItemPtr previous = list.Renewal(index + 1)->GetIntf();
        if (before(renewal, previous->GetRenewalDate()))
            throw ECannotAddContractRenewal(QStringLiteral("The edited renewal date must be after the previous renewal date"));
        if (before(renewal, previous->GetExpiryDate()))
            throw ECannotAddContractRenewal(QStringLiteral("The edited renewal date must be after the previous expiry date"));
    }
    // Index 0 is the newest renewal and has no next one. For the others, neither the renewal date
    // nor the expiry date may lie after the next renewal date.
    if (index > 0) {
        const IContractRenewalItemPtr next = list.Renewal(index - 1)->GetIntf();
        if (before(next->GetRenewalDate(), renewal))
            throw ECannotAddContractRenewal(QStringLiteral("The edited renewal date must be before the next renewal date"));
        if (before(next->GetRenewalDate(), expiry))
            throw ECannotAddContractRenewal(QStringLiteral("The edited expiry date must be before the next renewal date"));
    }
}

// The check raises before the inherited save is reached, so a renewal with conflicting dates is
// not saved.
void TfmContractRenewal_New::Save()
{
    CheckDates();
    TfmLineRenewal::Save();
}
