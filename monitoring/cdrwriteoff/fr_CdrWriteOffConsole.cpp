/*
 * Shows written-off calls as a flat list and lets the user complete, restore or mark them. The
 * filter controls are read only when rows are loaded, and each row carries its call ID in the
 * item's tag, which the actions pass to the data module. A tick is just screen state until it is
 * saved: a row that is ticked with its box still enabled is pending work, while a ticked, disabled
 * box is already archived. Reloading discards pending ticks, so the refresh and close paths go
 * through AskSaveUnsaved first.
 */
#include "fr_CdrWriteOffConsole.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace CdrWriteOffFrame {

// Must stay in the order of TColumn, since columns are addressed by those values. A caption too
// many does not compile, but one too few leaves a null pointer at the end.
const char* const Captions[TfrCdrWriteOffConsole::ColumnCount] = {
    "Completed?",    "Supplier",   "Line Number", "Call Date & Time", "Destination Number",   "Type",  "Duration",
    "Kilobytes",     "SMS parts",  "Supplier Cost", "WriteOffDT",     "Write Off From", "Reason For the Write-Off", "Result"};
constexpr int CopySecurityID = 265;
constexpr int SaveCompletedSecurityID = 350;
const QString Recovered = QStringLiteral("Recovered");

QString DateText(const db::Field& Field)
{
    return Field.IsNull() ? QString() : rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), Field.AsDateTime());
}

} // namespace CdrWriteOffFrame

TfrCdrWriteOffConsole::TfrCdrWriteOffConsole(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frCdrWriteOffConsole"));
    QStringList captions;
    for (const char* caption : CdrWriteOffFrame::Captions)
        captions << QString::fromLatin1(caption);
    AnElTree->SetSections(captions);
    AnElTree->setRootIsDecorated(false);
    AnElTree->SetShowCheckboxes(true);
    AnElTree->SetMultiSelect(true);
    AnElTree->SetSortMode(ui::HeaderSortMode::Click);
    secCopy->SetSecurityID(CdrWriteOffFrame::CopySecurityID);

    secSaveCompleted = TfmBasic::NewSecureAction(this, "secSaveCompleted", QStringLiteral("Save Completed"));
    secSaveCompleted->SetSecurityID(CdrWriteOffFrame::SaveCompletedSecurityID);
    secSaveCompleted->OnExecute = [this](TSecureAction&) { SaveCompleted(); };
    secaSendBackToPendingCalls = TfmBasic::NewSecureAction(this, "secaSendBackToPendingCalls", QStringLiteral("Restore to previous State"));
    secaSendBackToPendingCalls->OnExecute = [this](TSecureAction&) { SendBackToPendingCalls(); };
    secaSetResultRecovered = TfmBasic::NewSecureAction(this, "secaSetResultRecovered", QStringLiteral("Recovered"));
    secaSetResultRecovered->OnExecute = [this](TSecureAction&) { SetResultRecovered(); };

    frSelectInService = TfrBasic::Create<TfrSelectInService>(this);
    {
        using namespace ui::layout;
        Panel{&pnlTop, "pnlTop",
              Row{Button{&btnSaveCompleted, "btnSaveCompleted", secSaveCompleted},
                  Row{"Supplier?", frSelectInService},
                  Check{&chkLineNo, "chkLineNo", "LineNo"}, Edit{&edtLineNo, "edtLineNo"}.MaxLength(100),
                  Row{"Status:", Combo{&cboStatus, "cboStatus"}},
                  Row{"Call Date:", Widget{&dtpCallDateFrom, "dtpCallDateFrom"}, "to", Widget{&dtpCallDateTo, "dtpCallDateTo"}},
                  Check{&chkIncludeWithoutWriteOffDate, "chkIncludeWithoutWriteOffDate", "Include items without write-off date?"},
                  Stretch()}}
            .AddTo(static_cast<QBoxLayout*>(layout()), 0);
    }
    // Hidden until "LineNo" is ticked. LoadRows also ignores the text while the box is unticked,
    // so a hidden value never filters the list.
    edtLineNo->setVisible(false);
    ui::Connect(chkLineNo, &QCheckBox::toggled, edtLineNo, &QWidget::setVisible);
    // LoadRows reads this choice by position, so the order here and the mapping there must change
    // together.
    cboStatus->addItems({QStringLiteral("Pending"), QStringLiteral("Completed"), QStringLiteral("Both")});
    // The default range is the whole current month by the server's date. For 15 February 2023 it
    // starts on 1 February; one month later is 1 March, and one day less gives 28 February as the
    // end.
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    dtpCallDateFrom->SetDate(rtl::ToQDate(rtl::StartOfTheMonth(today)));
    dtpCallDateTo->SetDate(rtl::ToQDate(rtl::IncMonth(rtl::StartOfTheMonth(today), 1) - 1));
    dtpCallDateFrom->SetChecked(true);
    dtpCallDateTo->SetChecked(true);

    // Everything below is inserted before the same inherited first action, so the entries appear
    // in the order of these calls, with the separator between them and the inherited ones. On an
    // empty menu the anchor is null and Qt appends instead.
    QAction* first = pumElTree->actions().value(0);
    pumElTree->insertAction(first, secaSendBackToPendingCalls);
    miAddResultField = new QMenu(QStringLiteral("Add result field"), pumElTree);
    miAddResultField->setObjectName(QStringLiteral("miAddResultField"));
    miAddResultField->addAction(secaSetResultRecovered);
    pumElTree->insertMenu(first, miAddResultField);
    pumElTree->insertAction(first, secSaveCompleted);
    pumElTree->insertSeparator(first);

    // Ticks decide whether saving is enabled and the selection decides the other two actions, so
    // both events have to refresh them.
    AnElTree->OnItemChecked = [this](ui::TreeItem*) { UpdateActions(); };
    CdrConsoles::AfterSelectionChanges(*AnElTree, [this] { UpdateActions(); });
    UpdateActions();
}

// Both handlers capture this frame. They are cleared so that a tree event during the base class's
// teardown cannot call back into a frame whose own part is already gone.
TfrCdrWriteOffConsole::~TfrCdrWriteOffConsole()
{
    AnElTree->OnItemChecked = nullptr;
    AnElTree->OnSelectionChanged = nullptr;
}

// The data module is created on first use and then kept, so building the frame alone does not
// create it.
TdmCdrWriteOffConsole& TfrCdrWriteOffConsole::DataInterface()
{
    if (!FDataInterface)
        FDataInterface = std::make_unique<TdmCdrWriteOffConsole>();
    return *FDataInterface;
}

bool TfrCdrWriteOffConsole::HasUnsavedCompletions() const
{
    // Archived rows are ticked too, but LoadRows disables their boxes, so the enabled test is what
    // separates new ticks from saved ones.
    for (int i = 0; i < AnElTree->TopCount(); ++i)
        if (AnElTree->TopItem(i)->Checked() && AnElTree->TopItem(i)->CheckBoxEnabled())
            return true;
    return false;
}

bool TfrCdrWriteOffConsole::AskSaveUnsaved()
{
    if (!HasUnsavedCompletions())
        return true;
    switch (ui::MessageDlg(QStringLiteral("Unsaved items exists!\r\nShould they be saved now?"), ui::MsgDlgType::mtConfirmation,
                           {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo, ui::MsgDlgBtn::mbCancel})) {
    case ui::ModalResult::mrYes:
        SaveCompleted();
        return true;
    case ui::ModalResult::mrNo:
        return true;
    // Any answer other than Yes or No counts as Cancel, so the caller stops and the ticks stay.
    default:
        return false;
    }
}

void TfrCdrWriteOffConsole::UpdateActions()
{
    secSaveCompleted->SetEnabled(HasUnsavedCompletions());
    ui::TreeItem* selected = AnElTree->Selected();
    // Restoring acts on the single current row, which needs a call ID, while marking as recovered
    // accepts several selected rows.
    secaSendBackToPendingCalls->SetEnabled(selected && selected->Tag() > 0);
    secaSetResultRecovered->SetEnabled(AnElTree->SelectedCount() > 0);
}

// Loading rebuilds the list and would lose unsaved ticks, so the question comes first; on Cancel
// the old rows stay as they are.
void TfrCdrWriteOffConsole::LoadData()
{
    if (!AskSaveUnsaved())
        return;
    LoadRows();
}

// Loads without asking. SaveCompleted relies on this: its saved rows still look unsaved until the
// reload, so going through LoadData would ask about them again.
void TfrCdrWriteOffConsole::LoadRows()
{
    // An empty picker becomes no value, which the data module sends as null for an open bound.
    const auto date = [](const ui::NullDateTimePicker* Picker) -> std::optional<rtl::TDateTime> {
        if (Picker->IsNull())
            return std::nullopt;
        return rtl::FromQDate(Picker->Date());
    };
    const TOrvoYesNoBoth archived = cboStatus->currentIndex() == 1   ? TOrvoYesNoBoth::ynbYes
                                    : cboStatus->currentIndex() == 2 ? TOrvoYesNoBoth::ynbBoth
                                                                     : TOrvoYesNoBoth::ynbNo;
    std::unique_ptr<TDataSetEnumerator> rows = DataInterface().getCdrWrittenOffForConsoleIterator(
        frSelectInService->GetItems()->GetSelectedID(), chkLineNo->isChecked() ? edtLineNo->text() : QString(), date(dtpCallDateTo),
        date(dtpCallDateFrom), chkIncludeWithoutWriteOffDate->isChecked(), archived);
    AnElTree->BeginUpdate();
    AnElTree->Clear();
    std::vector<ui::TreeItem*> items;
    std::vector<const db::Field*> texts;
    const db::Field *callsID = nullptr, *archivedField = nullptr, *callDate = nullptr, *writeOffDate = nullptr, *recovered = nullptr;
    for (db::DataSet& row : *rows) {
        // Fields are looked up once, on the first row, and the pointers are reused for the rest.
        // This relies on the enumerator moving one data set along. An empty result skips the
        // lookup altogether.
        if (!callsID) {
            const auto field = [&row](const char* Name) { return &row.FieldByName(QLatin1String(Name)); };
            callsID = field("CallsID");
            archivedField = field("Archived");
            callDate = field("CallDateTime");
            writeOffDate = field("WriteOffDT");
            recovered = field("Recovered");
            // The position in this list is the index given to text() below, from 0 for Supplier to
            // 9 for WriteOffReason. The dates and the recovered flag are kept apart because they
            // need their own formatting.
            for (const char* name : {"Supplier", "LineNo", "CallTo", "CallTypeGroup", "Duration", "kiloBytes", "SMSparts",
                                     "SupplierCost", "WriteOffFrom", "WriteOffReason"})
                texts.push_back(field(name));
        }
        const auto text = [&texts](int i) { return texts[std::size_t(i)]->AsString(); };
        ui::TreeItem* item = AnElTree->NewItem();
        item->SetTag(callsID->AsInteger());
        const bool done = archivedField->AsBoolean();
        // An archived call is shown ticked and locked, so it cannot be unticked or saved again.
        item->SetChecked(done);
        item->SetCheckBoxEnabled(!done);
        // The texts start at the second column because the first holds only the tick. A column's
        // text index is therefore its TColumn value less one: colResult is 13 and its text is the
        // entry at 12.
        item->SetColumnTexts({text(0), text(1), CdrWriteOffFrame::DateText(*callDate), text(2), text(3), text(4), text(5), text(6),
                              text(7), CdrWriteOffFrame::DateText(*writeOffDate), text(8), text(9),
                              recovered->AsBoolean() ? CdrWriteOffFrame::Recovered : QString()});
        items.push_back(item);
    }
    AnElTree->AddExistingItems(nullptr, items);
    AnElTree->EndUpdate();
    UpdateActions();
}

void TfrCdrWriteOffConsole::SaveCompleted()
{
    for (int i = 0; i < AnElTree->TopCount(); ++i) {
        ui::TreeItem* item = AnElTree->TopItem(i);
        if (item->Checked() && item->CheckBoxEnabled())
            DataInterface().WrittenOffCDRsetArchived(item->Tag());
    }
    // The reload replaces the ticks just saved with the state the database now holds, under the
    // current filters.
    LoadRows();
}

void TfrCdrWriteOffConsole::SendBackToPendingCalls()
{
    ui::TreeItem* selected = AnElTree->Selected();
    if (!selected || selected->Tag() <= 0)
        return;
    DataInterface().MoveWrittenOffCDRbackToPendingCalls(selected->Tag());
    // The row goes only after the procedure has returned, so it stays if the call throws. Removing
    // it alone, without a reload, keeps unsaved ticks on other rows.
    AnElTree->DeleteItem(selected);
    UpdateActions();
}

void TfrCdrWriteOffConsole::SetResultRecovered()
{
    for (ui::TreeItem* item : AnElTree->SelectedItems()) {
        if (item->Level() != 0 || item->Tag() <= 0)
            continue;
        DataInterface().SetStatusRecovered(item->Tag(), true);
        // The cell is updated in place, since a reload would drop unsaved ticks. The index is less
        // one because the tick column has no text.
        item->SetColumnText(colResult - 1, CdrWriteOffFrame::Recovered);
        item->SetSelected(false);
    }
    UpdateActions();
}
