/*
 * Lets the user tick suppliers in a list and hands back the ticked ones as new objects. SetList
 * copies the caller's entries into FList and Load rebuilds the rows from that copy, so Undo can
 * start again without the caller. The ticks exist only in the rows, which is why
 * GetSelectedSuppliers reads the rows and not FList.
 */
#include "fm_ChooseHardwareSuppliers.h"
#include "inventory/stock/un_OrvoStock.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QTreeWidget>

TfmChooseHardwareSuppliers::TfmChooseHardwareSuppliers(QWidget* AOwner)
    : TfmBasicEdit(AOwner), FList(std::make_shared<TOrvoCustList>())
{
    setObjectName(QStringLiteral("fmChooseHardwareSuppliers"));
    setWindowTitle(QStringLiteral("Select Suppliers to Add:"));
    using namespace ui::layout;
    Column{Widget{&lvSuppliers, "lvSuppliers"}.Setup([](QTreeWidget& L) {
        L.setHeaderLabels({QStringLiteral("Acct No"), QStringLiteral("Acct Name")});
        L.setRootIsDecorated(false);
        L.setColumnWidth(0, 100);
        L.setColumnWidth(1, 250);
    })}
        .AddTo(MainLayout());
    actUndo->OnExecute = [this](TSecureAction&) { Load(GetID()); };
}

void TfmChooseHardwareSuppliers::SetList(const IListPtr& List)
{
    FList->Clear();
    FList->AddItems(List);
    Load(GetID());
}

void TfmChooseHardwareSuppliers::Load(int ID)
{
    TfmBasicEdit::SetID(ID);
    lvSuppliers->clear();
    for (int i = 0; i < FList->Count(); ++i) {
        const auto supplier = std::dynamic_pointer_cast<IOrvoCust>(FList->Item(i));
        auto* row = new QTreeWidgetItem(lvSuppliers, {supplier->GetAccountNo(), supplier->GetAccountName()});
        // Qt draws a check box only for a row that has a check state, so even the unchecked state
        // has to be set.
        row->setCheckState(0, Qt::Unchecked);
    }
}

IListPtr TfmChooseHardwareSuppliers::GetSelectedSuppliers() const
{
    auto list = std::make_shared<TOrvoCustList>();
    for (int i = 0; i < lvSuppliers->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvSuppliers->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        // The supplier is built from the two column texts, so it carries nothing else of its FList
        // entry.
        auto supplier = std::make_shared<TOrvoSupplier>();
        supplier->SetAccountNo(row->text(0));
        supplier->SetAccountName(row->text(1));
        list->Add(supplier);
    }
    return list;
}

int TfmChooseHardwareSuppliers::Count() const { return lvSuppliers->topLevelItemCount(); }
