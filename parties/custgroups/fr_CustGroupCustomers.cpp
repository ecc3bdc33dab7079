/*
 * Shows a list of customer references as tree rows and edits that list through two context menu
 * actions. The list is the state and the rows only mirror it: setting, adding and removing change
 * the list first and then call DisplayCustomers, which rebuilds the rows. Each row carries a plain
 * pointer to its reference, which is how a removal finds the list entry again.
 */
#include "fr_CustGroupCustomers.h"
#include "shell/base/fm_Basic.h"
#include "un_CustGroupSeams.h"
#include "un_OrvoCust.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QMenu>
#include <QTreeWidget>

TfrCustGroupCustomers::TfrCustGroupCustomers(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frCustGroupCustomers"));
    AnElTree->SetSections({QStringLiteral("Acct. No."), QStringLiteral("Acct. Name.")});
    AnElTree->SetMultiSelect(false);
    secaAddCustomer = TfmBasic::NewSecureAction(this, "secaAddCustomer", QStringLiteral("Add"));
    secaAddCustomer->OnExecute = [this](TSecureAction&) { AddCustomers(); };
    // Without the customer list there is nothing to pick from.
    secaAddCustomer->SetEnabled(bool(TCustGroupSeams::PickCustomerAccounts));
    secaRemoveCustomer = TfmBasic::NewSecureAction(this, "secaRemoveCustomer", QStringLiteral("Remove"));
    secaRemoveCustomer->OnExecute = [this](TSecureAction&) { RemoveCustomer(); };
    // Taken before the insertions, so that both actions and then the separator land ahead of the
    // inherited entries; with an empty menu the null pointer makes Qt append them.
    QAction* first = pumElTree->actions().isEmpty() ? nullptr : pumElTree->actions().first();
    pumElTree->insertActions(first, {secaAddCustomer, secaRemoveCustomer});
    pumElTree->insertSeparator(first);
    secaEdit->SetVisible(false);
    secCopy->SetVisible(true);
    secCopyAll->SetVisible(true);
    secCopySelected->SetVisible(true);
    ui::Connect(AnElTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateRemove(); });
    UpdateRemove();
}

IListPtr TfrCustGroupCustomers::GetCustomers() const
{
    // Created on first use; later calls return the same list, so callers can change it in place.
    if (!FCustomers)
        FCustomers = std::make_shared<TOrvoCustList>();
    return FCustomers;
}

void TfrCustGroupCustomers::SetCustomers(const IListPtr& Value)
{
    const IListPtr own = GetCustomers();
    // Passing the frame's own list skips the refill but still redisplays, which shows changes made
    // to it directly. A null Value empties the list.
    if (Value != own) {
        std::vector<IInterfacePtr> items;
        if (Value)
            for (int i = 0; i < Value->Count(); ++i)
                items.push_back(Value->Item(i));
        own->Clear();
        for (const IInterfacePtr& item : items)
            own->Add(item);
    }
    DisplayCustomers();
}

void TfrCustGroupCustomers::DisplayCustomers()
{
    AnElTree->BeginUpdate();
    AnElTree->Clear();
    const IListPtr list = GetCustomers();
    for (int i = 0; i < list->Count(); ++i) {
        const auto cust = std::dynamic_pointer_cast<IOrvoCust>(list->Item(i));
        if (!cust)
            continue;
        ui::TreeItem* row = AnElTree->AddItem(nullptr);
        row->SetText(cust->GetAccountNo());
        row->SetColumnText(0, cust->GetAccountName());
        // The row does not own the reference; the list keeps it alive, so the rows must be rebuilt
        // after each change to the list.
        row->SetDataPointer(cust.get());
    }
    AnElTree->EndUpdate();
    UpdateRemove();
}

void TfrCustGroupCustomers::AddCustomers()
{
    QList<TCustGroupSeams::TPickedAccount> picked;
    if (!TCustGroupSeams::PickCustomerAccounts || !TCustGroupSeams::PickCustomerAccounts(picked))
        return;
    const IListPtr list = GetCustomers();
    for (const TCustGroupSeams::TPickedAccount& account : picked) {
        // CustID stays 0, since a picked account brings only its number and name.
        auto cust = std::make_shared<TOrvoCust>();
        cust->SetAccountNo(account.AcctNo);
        cust->SetAccountName(account.AcctName);
        list->Add(cust);
    }
    DisplayCustomers();
}

void TfrCustGroupCustomers::RemoveCustomer()
{
    ui::TreeItem* row = AnElTree->Selected();
    if (!row)
        return;
    const IListPtr list = GetCustomers();
    // Compares objects, not account numbers: if A100 is listed twice as two references, the
    // selected one goes and the other stays.
    for (int i = 0; i < list->Count(); ++i)
        if (std::dynamic_pointer_cast<IOrvoCust>(list->Item(i)).get() == reinterpret_cast<IOrvoCust*>(row->Data())) {
            list->Delete(i);
            break;
        }
    DisplayCustomers();
}

void TfrCustGroupCustomers::UpdateRemove() { secaRemoveCustomer->SetEnabled(AnElTree->Selected() != nullptr); }
