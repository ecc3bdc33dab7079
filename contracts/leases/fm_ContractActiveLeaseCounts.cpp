/*
 * Edits a contract's active-lease limits in a list held in memory; Save just closes with mrOk and
 * leaves storing to the caller. The list runs from newest to oldest, so index 0 is the latest
 * entry and Index + 1 the next older one; both the date check and the automatic end dates depend
 * on that order. Row numbers double as list indexes, which is why ShowCounts rebuilds all rows
 * after each change and then refreshes the actions.
 */
#include "fm_ContractActiveLeaseCounts.h"
#include "fm_ContractActiveLeaseCount.h"
#include "platform/rtl/Format.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {
constexpr int CountsSecurityID = 183;
// Written for rtl::FormatDateTime. It can't be swapped with the picker's format in the entry
// dialog, which is in Qt's notation, where lower-case mm would give minutes in place of the month.
const QString DateFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");
}

TfmContractActiveLeaseCounts::TfmContractActiveLeaseCounts(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmContractActiveLeaseCounts"));
    setWindowTitle(QStringLiteral("Contract Active Lease Counts"));
    actAdd = NewSecureAction(this, "actAdd", QStringLiteral("&Add"), {}, CountsSecurityID, [this] { EditEntry(-1); });
    // With nothing selected SelectedIndex gives -1, which EditEntry takes as a request to add;
    // Edit being disabled in that state is what keeps the two apart.
    actEdit = NewSecureAction(this, "actEdit", QStringLiteral("&Edit"), {}, CountsSecurityID,
                              [this] { EditEntry(SelectedIndex()); });
    actDelete = NewSecureAction(this, "actDelete", QStringLiteral("&Delete"), {}, CountsSecurityID, [this] { DeleteEntry(); });
    actSave = NewSecureAction(this, "actSave", QStringLiteral("&Save"), {}, [this] { CloseWithResult(ui::ModalResult::mrOk); });
    actCancel = NewSecureAction(this, "actCancel", QStringLiteral("&Cancel"), {},
                                [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    actAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    actEdit->setShortcut(QKeySequence(Qt::Key_Return));
    actDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    ResourceHelper::AddActionImages(ImageList)(actAdd, QStringLiteral("New"))(actEdit, QStringLiteral("Edit"))(
        actDelete, QStringLiteral("Delete"))(actSave, QStringLiteral("Save"))(actCancel, QStringLiteral("Cancel"));

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (QAction* a : {static_cast<QAction*>(actAdd), static_cast<QAction*>(actEdit), static_cast<QAction*>(actDelete)})
        tbMain->addAction(a);
    tbMain->addSeparator();
    tbMain->addAction(actSave);
    tbMain->addAction(actCancel);
    ControlBarLayout()->addWidget(tbMain);

    lvCounts = new QTreeWidget(this);
    lvCounts->setObjectName(QStringLiteral("lvCounts"));
    lvCounts->setRootIsDecorated(false);
    lvCounts->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCounts->setHeaderLabels({QStringLiteral("Active"), QStringLiteral("Discon"), QStringLiteral("Active Leases"),
                               QStringLiteral("Entered By"), QStringLiteral("Timestamped")});
    lvCounts->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvCounts->addActions({actAdd, actEdit, actDelete});
    MainLayout()->addWidget(lvCounts);
    ui::Connect(lvCounts, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // Goes through the action, so a double click does nothing while Edit is disabled.
    ui::Connect(lvCounts, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (actEdit->isEnabled())
            actEdit->Execute();
    });
    // Needs both the tree and the actions to exist, so it comes last; with no rows yet, Edit and
    // Delete start disabled.
    UpdateActions();
}

void TfmContractActiveLeaseCounts::SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value)
{
    FCounts.Assign(Value);
    ShowCounts();
}

void TfmContractActiveLeaseCounts::ShowCounts()
{
    lvCounts->clear();
    for (int i = 0; i < FCounts.Count(); ++i) {
        const TOrvoContractActiveLeaseCount* entry = FCounts.GetEntry(i);
        // An ID of 0 marks an entry added here and not stored yet; its user and timestamp columns
        // stay blank.
        const bool stored = entry->GetID() != 0;
        auto* row = new QTreeWidgetItem(lvCounts);
        row->setText(0, rtl::FormatDateTime(DateFormat, entry->GetActiveDate()));
        row->setText(1, entry->GetDisconDate()->GetAsString());
        row->setText(2, entry->GetActiveLeaseCount() == -1 ? QStringLiteral("n/a")
                                                           : QString::number(entry->GetActiveLeaseCount()));
        row->setText(3, stored ? entry->GetEnteredByName()->GetFullName() : QString());
        row->setText(4, stored ? rtl::FormatDateTime(DateFormat, entry->GetTimestamped()) : QString());
    }
    UpdateActions();
}

int TfmContractActiveLeaseCounts::SelectedIndex() const
{
    QTreeWidgetItem* row = lvCounts->currentItem();
    // The current row can be unselected, for example after a Ctrl+click, and then counts as no
    // selection.
    if (!row || !row->isSelected())
        return -1;
    return lvCounts->indexOfTopLevelItem(row);
}

void TfmContractActiveLeaseCounts::UpdateActions()
{
    const int index = SelectedIndex();
    actEdit->SetEnabled(index >= 0);
    // The index test must come first, as it keeps GetEntry from being called with -1. Stored
    // entries can be edited but not deleted: ID 0 enables Delete, ID 57 does not.
    actDelete->SetEnabled(index >= 0 && FCounts.GetEntry(index)->GetID() == 0);
}

// An Index of -1 adds an entry; otherwise the one at Index is edited.
void TfmContractActiveLeaseCounts::EditEntry(int Index)
{
    std::unique_ptr<TfmContractActiveLeaseCount> dialog(TfmBasic::Create<TfmContractActiveLeaseCount>());
    dialog->SetContractId(FContractId);
    if (Index >= 0) {
        dialog->SetContractActiveLeaseCount(*FCounts.GetEntry(Index));
        // Gives the dialog its lower limit. Of three entries, editing index 1 is checked against
        // index 2, while index 2 is the oldest and its limit stays null, so any date passes.
        if (Index + 1 < FCounts.Count())
            dialog->GetPrevActiveDate()->SetDateTime(false, FCounts.GetEntry(Index + 1)->GetActiveDate());
    } else if (FCounts.Count() > 0) {
        // A new entry goes on top, so it must start after the present newest one.
        dialog->GetPrevActiveDate()->SetDateTime(false, FCounts.GetEntry(0)->GetActiveDate());
    }
    // The list is changed only past this point, so a cancelled dialog leaves it as it was.
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    if (Index < 0) {
        // Moves the former newest entry to index 1, where the step below ends it. If a new entry
        // starts on 2024/03/01 00:00:00, the former one gets the end 2024/02/29 23:59:59.
        FCounts.Insert(0);
        Index = 0;
    }
    // Fetched after the insert, so that it points to the new entry when adding.
    TOrvoContractActiveLeaseCount* entry = FCounts.GetEntry(Index);
    entry->Assign(*dialog->GetContractActiveLeaseCount());
    // The next older entry ends one second before this one starts.
    if (Index + 1 < FCounts.Count())
        FCounts.GetEntry(Index + 1)->GetDisconDate()->SetDateTime(false, rtl::IncSecond(entry->GetActiveDate(), -1));
    ShowCounts();
}

void TfmContractActiveLeaseCounts::DeleteEntry()
{
    const int index = SelectedIndex();
    if (index < 0 || FCounts.GetEntry(index)->GetID() != 0)
        return;
    FCounts.Delete(index);
    ShowCounts();
}
