/*
 * Shows the billing collections' charges as a two-level tree, a service row above its charge rows,
 * and writes ticks and dialog results straight back into the same charge objects. Each charge row
 * stores its charge's index in the Charges list, so the tree holds good only while that list keeps
 * its order and length; after any other change to the list, Load must run again. The collections
 * are asked for afresh at each use and may be absent. Load, UntickAll and EditCharge block the
 * tree's signals while they work, which leaves the itemChanged handler to the user's own ticks.
 * Filtering only hides rows and never alters a charge.
 */
#include "fr_CustCharges.h"
#include "billing/charges/fm_CustCharge.h"
#include "billing/charges/un_ChargeList.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_NullDateTime.h"
#include "core/controls/un_ControlData.h"
#include "core/lists/un_OrvoLists.h"
#include "customers/record/un_CustBillingCollections.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

// Files of a library are compiled in batches: the frame's own names sit in its namespace.
namespace CustCharges {
// The row's place in the billing collections' charges.
constexpr int ChargeRowRole = Qt::UserRole + 2;

// Goes through the second level only, so a visitor never gets a service row and can rely on
// ChargeRowRole being set. Hidden rows are visited too. The visitor must not add or remove rows,
// as the loops count by position.
template <class F>
void ForEachChargeRow(QTreeWidget* Tree, F&& Visit)
{
    for (int s = 0; s < Tree->topLevelItemCount(); ++s)
        for (int c = 0; c < Tree->topLevelItem(s)->childCount(); ++c)
            Visit(Tree->topLevelItem(s)->child(c));
}
} // namespace CustCharges

using CustCharges::ForEachChargeRow;

TfrCustCharges::TfrCustCharges(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCustCharges"));
    using namespace ui::layout;
    Column{Row{Label{&lblChargesNotice, "lblChargesNotice", "Select master status and company on General tab to see charges."},
               Stretch(), Check{&chkHideUnusedServices, "chkHideUnusedServices", "Hide unused services"}.Checked(),
               Check{&chkHideUncheckedCharges, "chkHideUncheckedCharges", "Hide unchecked charges"}.Checked()},
           Widget{&tvCharges, "tvCharges"}.Setup([](QTreeWidget& Tree) {
               Tree.setHeaderLabels({QStringLiteral("Service / Charge"), QStringLiteral("Default Charge"), QStringLiteral("Charge"),
                                     QStringLiteral("Last Modified"), QStringLiteral("Last Modified by"), QStringLiteral("Once Off"),
                                     QStringLiteral("For Dealer?")});
               Tree.setRootIsDecorated(true);
           })}
        .Margins(0)
        .AttachTo(this);
    // Both boxes are wired to clicked, which Qt sends for the user's clicks but not for
    // setChecked, so code that sets a box must call ApplyFilters itself.
    for (QCheckBox* c : {chkHideUnusedServices, chkHideUncheckedCharges})
        ui::Connect(c, &QCheckBox::clicked, this, [this] { ApplyFilters(); });
    // A tick given or taken on the page is the charge's.
    ui::Connect(tvCharges, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        TCustBillingCollections* billing = Collections();
        // Service rows have no parent and carry no ChargeRowRole; an unset role reads as 0, which
        // would address the first charge. Only column 0 holds a tick, so changes to the other
        // columns are of no interest.
        if (column != 0 || !billing || !item->parent())
            return;
        const int index = item->data(0, CustCharges::ChargeRowRole).toInt();
        if (index < 0 || index >= billing->Charges.Count())
            return;
        TOrvoItem* charge = billing->Charges.GetItem(index);
        const bool ticked = item->checkState(0) == Qt::Checked;
        // itemChanged also comes for changes of text, data or flags. Comparing first means that
        // only a tick that really differs marks the charge as changed.
        if (charge->GetSelected() != ticked) {
            charge->SetSelected(ticked);
            charge->SetHasChanged(true);
        }
    });
}

// Rebuilds the whole tree in one pass over the charges. Service rows arise in the order in which
// their first charge appears: charges of services 5, 7, 5 give row 5 with charges 0 and 2, then
// row 7 with charge 1.
void TfrCustCharges::Load(bool IsNew, bool Untick)
{
    // Without the block the handler would run on half-built rows: the OrvoIDRole write comes
    // before the row has its index or its tick, so it would read index 0 and untick the first
    // charge.
    const QSignalBlocker block(tvCharges);
    tvCharges->clear();
    TCustBillingCollections* billing = Collections();
    if (!billing)
        return;
    for (int i = 0; i < billing->Charges.Count(); ++i) {
        auto* charge = static_cast<TOrvoCharge*>(billing->Charges.GetItem(i));
        // The tick must go before the row is made, because the row's check state is read from the
        // charge below. Unlike a user's tick, this does not call SetHasChanged.
        if (Untick)
            charge->SetSelected(false);
        QTreeWidgetItem* service = nullptr;
        // Looks for a service row already made for this charge's service; the loop ends as soon as
        // one is found.
        for (int s = 0; s < tvCharges->topLevelItemCount() && !service; ++s)
            if (tvCharges->topLevelItem(s)->data(0, OrvoIDRole).toInt() == charge->GetServiceID())
                service = tvCharges->topLevelItem(s);
        if (!service) {
            service = new QTreeWidgetItem(tvCharges, {charge->GetServiceDescr()});
            service->setData(0, OrvoIDRole, charge->GetServiceID());
        }
        const INullDateTimePtr modified = charge->GetLastModified();
        auto* item = new QTreeWidgetItem(
            service, {charge->GetDescription(), FormatChargeAmount(charge->GetDefaultCharge()),
                      FormatChargeAmount(charge->GetCharge()),
                      modified && !modified->GetIsNull() ? modified->GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString(),
                      charge->GetLastModifiedBy(), charge->GetOnceOff() ? QStringLiteral("Yes") : QString(),
                      charge->GetForDealer() ? QStringLiteral("Yes") : QString()});
        item->setData(0, OrvoIDRole, charge->GetID());
        // The index into Charges is stored, not the charge's ID, and the handler, UntickAll and
        // EditCharge all find the charge by it.
        item->setData(0, CustCharges::ChargeRowRole, i);
        item->setCheckState(0, charge->GetSelected() ? Qt::Checked : Qt::Unchecked);
        // A locked row still shows its tick but can't be toggled by the user. EditCharge reads
        // this same flag to tell locked rows, so the flag is more than a matter of display.
        if (!(IsNew || charge->GetAllowEdit()))
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    tvCharges->expandAll();
    // Has to come last, since it decides from the check states of finished rows.
    ApplyFilters();
}

// Clears the page and the charges together; with the signals blocked the handler can't carry the
// ticks over, so the charge is written here. Expects the Charges list that Load read.
void TfrCustCharges::UntickAll()
{
    const QSignalBlocker block(tvCharges);
    ForEachChargeRow(tvCharges, [this](QTreeWidgetItem* row) {
        row->setCheckState(0, Qt::Unchecked);
        if (TCustBillingCollections* billing = Collections())
            billing->Charges.GetItem(row->data(0, CustCharges::ChargeRowRole).toInt())->SetSelected(false);
    });
}

// A service counts as used if any of its charges is ticked, hidden ones included. With both
// filters on, a service with one ticked and one unticked charge shows just the ticked one, and a
// service with no ticks vanishes. With only the charge filter on, that last service stays as a
// bare row. A changed tick does not refilter by itself, so a row just unticked stays in view until
// the next call.
void TfrCustCharges::ApplyFilters()
{
    for (int s = 0; s < tvCharges->topLevelItemCount(); ++s) {
        QTreeWidgetItem* service = tvCharges->topLevelItem(s);
        bool anyTicked = false;
        for (int c = 0; c < service->childCount(); ++c) {
            const bool ticked = service->child(c)->checkState(0) == Qt::Checked;
            anyTicked = anyTicked || ticked;
            service->child(c)->setHidden(chkHideUncheckedCharges->isChecked() && !ticked);
        }
        service->setHidden(chkHideUnusedServices->isChecked() && !anyTicked);
    }
}

// The flags change with the signals live, but the ticks don't, so the handler's comparison leaves
// the charges unmarked.
void TfrCustCharges::UnlockCharges()
{
    ForEachChargeRow(tvCharges, [](QTreeWidgetItem* row) { row->setFlags(row->flags() | Qt::ItemIsUserCheckable); });
}

void TfrCustCharges::EditCharge(QTreeWidgetItem* Item, bool Stored)
{
    TCustBillingCollections* billing = Collections();
    if (!billing || !Item || !Item->parent())
        return;
    // For a customer not yet stored the lock is passed over; for a stored one the row must be
    // tickable.
    if (!(Item->flags() & Qt::ItemIsUserCheckable) && Stored)
        return;
    auto* charge = static_cast<TOrvoCharge*>(billing->Charges.GetItem(Item->data(0, CustCharges::ChargeRowRole).toInt()));
    std::unique_ptr<TfmCustCharge> dlg(TfmBasic::Create<TfmCustCharge>());
    dlg->SetCharge(charge->GetCharge());
    dlg->SetForDealer(charge->GetForDealer());
    if (dlg->ShowModal() != ui::ModalResult::mrOk)
        return;
    rtl::Currency amount;
    // The amount is converted before anything is written, so input that is no number leaves both
    // the charge and its row as they were.
    try {
        amount = dlg->GetCharge();
    } catch (const rtl::EConvertError&) {
        throw EOrvoException(QStringLiteral("You must enter a valid numeric value."));
    }
    const QSignalBlocker block(tvCharges);
    charge->SetCharge(amount);
    // Accepting the dialog ticks the charge and marks it as changed even when the amount stayed
    // the same.
    charge->SetSelected(true);
    charge->SetHasChanged(true);
    charge->SetForDealer(dlg->GetForDealer());
    // Columns 2 and 6 are "Charge" and "For Dealer?" in the constructor's header order; reordering
    // the headers means changing these numbers and the texts built in Load.
    Item->setText(2, FormatChargeAmount(amount));
    Item->setText(6, charge->GetForDealer() ? QStringLiteral("Yes") : QString());
    Item->setCheckState(0, Qt::Checked);
}
