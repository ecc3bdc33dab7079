/*
 * Lists a customer's additional account numbers and lets the user add, edit and delete them. The
 * data lives in the billing collections; the tree is only a view, and its rows carry their entry's
 * index because sorting separates row order from list order. Edit and DeleteCurrent change the
 * list and then call Rebuild, which renumbers the rows. Entries with a stored ID are marked as
 * deleted, while unsaved ones are removed at once. Without billing collections the methods do
 * nothing.
 */
#include "fr_CustAdditionalAccNos.h"
#include "billing/addaccounts/fm_AdditionalAccNos.h"
#include "customers/record/un_CustBillingCollections.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"

#include <QComboBox>
#include <QTreeWidget>

// Files of a library are compiled in batches: the frame's own names sit in its namespace.
namespace CustAdditionalAccNos {
// The row's place in the billing collections' numbers.
constexpr int NumberRowRole = Qt::UserRole + 2;
} // namespace CustAdditionalAccNos

TfrCustAdditionalAccNos::TfrCustAdditionalAccNos(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCustAdditionalAccNos"));
    using namespace ui::layout;
    Column{Widget{&lvAdditionalAccNos, "lvAdditionalAccNos"}.Setup([](QTreeWidget& Tree) {
        Tree.setHeaderLabels({QStringLiteral("Service"), QStringLiteral("Acct No"), QStringLiteral("UserName"), QStringLiteral("Password")});
        Tree.setRootIsDecorated(false);
    })}
        .Margins(0)
        .AttachTo(this);
}

void TfrCustAdditionalAccNos::Rebuild()
{
    using CustAdditionalAccNos::NumberRowRole;
    TCustBillingCollections* billing = Collections();
    if (!billing)
        return;
    // The passwords show masked.
    billing->AdditionalAcctNos.AssignTo(*lvAdditionalAccNos);
    // The index is written before sorting, while row i still stands for entry i. Deleted entries
    // are hidden rather than left out, since a missing row would shift the indexes after it.
    for (int i = 0; i < lvAdditionalAccNos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvAdditionalAccNos->topLevelItem(i);
        row->setData(0, NumberRowRole, i);
        row->setHidden(billing->AdditionalAcctNos.GetItem(i)->GetDeleted());
    }
    // Has to come last. With "Web" at 0 and "ADSL" at 1, ADSL moves to the top but still carries
    // 1, which is what Edit and DeleteCurrent look up.
    lvAdditionalAccNos->sortItems(0, Qt::AscendingOrder);
}

// Opens the dialog for a new number or for the selected row, and takes its values over only on OK;
// cancelling leaves the list untouched. Without a selected row only an insert goes on.
void TfrCustAdditionalAccNos::Edit(bool Insert, TUpdateKind Mode, int CustID)
{
    using CustAdditionalAccNos::NumberRowRole;
    TCustBillingCollections* billing = Collections();
    if (!billing)
        return;
    QTreeWidgetItem* row = lvAdditionalAccNos->currentItem();
    TOrvoAdditionalAcctNo* current = nullptr;
    if (!Insert) {
        if (!row)
            return;
        current = billing->AdditionalAcctNos.GetItem(row->data(0, NumberRowRole).toInt());
    }
    std::unique_ptr<TfmAdditionalAccNos> dlg(TfmBasic::Create<TfmAdditionalAccNos>());
    dlg->DataModule()->SetDataMode(Mode);
    dlg->SetCustomerID(CustID);
    if (current) {
        dlg->SetServiceID(current->GetServiceId());
        dlg->SetAcctNo(current->GetAcctNo());
        dlg->SetUserName(current->GetUserName());
        dlg->SetPassword(current->GetPassword());
    }
    if (dlg->ShowModal() != ui::ModalResult::mrOk)
        return;
    // An edit onto another row makes the two one row: a row added since
    // loading gives way to the other; a stored one stays, and the edited row
    // goes (deleted at save when it was stored).
    TOrvoAdditionalAcctNoList& list = billing->AdditionalAcctNos;
    // Read before an entry is deleted, while the row's index is still valid. Passing it on keeps
    // the edited entry from being found as its own duplicate; -1 excludes nothing on an insert.
    const int currentIndex = current ? row->data(0, NumberRowRole).toInt() : -1;
    const int same = list.IndexOfServiceIdAcctNo(dlg->GetServiceID(), dlg->GetAcctNo(), currentIndex);
    TOrvoAdditionalAcctNo* entry = current;
    // A new number that is already in the list does not add a second entry; the existing one takes
    // the dialog's values.
    if (same >= 0 && !current) {
        entry = list.GetItem(same);
    } else if (same >= 0 && list.GetItem(same)->GetID() == -1) {
        list.Delete(same);
    } else if (same >= 0) {
        entry = list.GetItem(same);
        // Example: changing stored entry 9 to the service and number of stored entry 5 marks 9 as
        // deleted and writes the dialog's values into 5.
        if (current->GetID() > 0) {
            current->SetDeleted(true);
            current->SetHasChanged(true);
        } else {
            list.Delete(currentIndex);
        }
    }
    // Only an insert without a duplicate gets here with no entry. The ID -1 marks it as not yet
    // stored, which the duplicate check above relies on.
    if (!entry) {
        entry = static_cast<TOrvoAdditionalAcctNo*>(list.Add());
        entry->SetID(-1);
    }
    entry->SetServiceId(dlg->GetServiceID());
    entry->SetDescription(dlg->cboService->currentText());
    entry->SetAcctNo(dlg->GetAcctNo());
    entry->SetUserName(dlg->GetUserName());
    entry->SetPassword(dlg->GetPassword());
    // Clears the mark in case the entry taken over had been deleted earlier, so its row shows
    // again.
    entry->SetDeleted(false);
    entry->SetHasChanged(true);
    Rebuild();
    for (int i = 0; i < lvAdditionalAccNos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* shown = lvAdditionalAccNos->topLevelItem(i);
        // The entry is found by its address, because both its row and its index may have changed
        // in Rebuild.
        if (list.GetItem(shown->data(0, NumberRowRole).toInt()) == entry) {
            lvAdditionalAccNos->setCurrentItem(shown);
            lvAdditionalAccNos->scrollToItem(shown);
        }
    }
}

// Deletes without asking for confirmation, so that is left to the caller.
void TfrCustAdditionalAccNos::DeleteCurrent()
{
    TCustBillingCollections* billing = Collections();
    QTreeWidgetItem* row = lvAdditionalAccNos->currentItem();
    if (!billing || !row)
        return;
    const int index = row->data(0, CustAdditionalAccNos::NumberRowRole).toInt();
    TOrvoAdditionalAcctNo* entry = billing->AdditionalAcctNos.GetItem(index);
    // A stored entry stays in the list, marked and flagged as changed, while an unsaved one can go
    // at once. That removal shifts the later indexes, which is why Rebuild follows.
    if (entry->GetID() > 0) {
        entry->SetDeleted(true);
        entry->SetHasChanged(true);
    } else {
        billing->AdditionalAcctNos.Delete(index);
    }
    Rebuild();
}
