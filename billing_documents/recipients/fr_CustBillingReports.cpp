/*
 * Lists one customer's billing report subscriptions in a tree and lets the user add, remove or
 * edit the person behind one. A load fills FList through the data module and then builds one row
 * per entry, tagged with the entry's ID; remove and edit find their subscription again by that
 * tag. Each change is followed by a full refresh, so the tree and FList stay in step. The tab
 * class passes the workbench's customer and item commands on to the frame, and the customer must
 * be set before a refresh.
 */
#include "fr_CustBillingReports.h"
#include "core/domain/un_IDStrings.h"
#include "customers/personform/fm_CustContact.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "reporting/subscriptions/dm_CustBillingReports.h"
#include "reporting/subscriptions/fm_ContactReport.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

#include <QMenu>

namespace {

// Casts twice: first the row's item, to reach its list of sub-items, then the entry at Index, so
// that the caller can read its ID. Index must exist in that list.
IIDStringWithSubItemsPtr SubItem(const IInterfacePtr& Item, int Index)
{
    return IntfCast<IIDStringWithSubItems>(IntfCast<IIDStringWithSubItems>(Item)->GetSubItems()->Item(Index));
}

} // namespace

TfrCustBillingReports::TfrCustBillingReports(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frCustBillingReports"));
    FList = std::make_shared<TOrvoInterfacedIDStringListWithSubItems>();
    FData = std::make_unique<TdmCustBillingReports>();
    AnElTree->SetSections({QStringLiteral("Account"), QStringLiteral("Service"), QStringLiteral("Type"), QStringLiteral("Option"),
                           QStringLiteral("Person"), QStringLiteral("Email"), QStringLiteral("Person Active?"),
                           QStringLiteral("Person @")});
    actAddReport = TfmBasic::NewSecureAction(this, "actAddReport", QStringLiteral("Add Report"), {}, [this] { AddReport(); });
    actRemoveReport =
        TfmBasic::NewSecureAction(this, "actRemoveReport", QStringLiteral("Remove Selected Report"), {}, [this] { RemoveReport(); });
    secaEditPerson = TfmBasic::NewSecureAction(this, "secaEditPerson", QStringLiteral("Edit Person"), {}, 107, [this] { EditPerson(); });
    // The two report commands go above whatever the inherited menu already holds, with a separator
    // between. On an empty menu value(0) gives null, and Qt then appends instead of inserting.
    QAction* first = pumElTree->actions().value(0);
    pumElTree->insertActions(first, {actAddReport, actRemoveReport});
    pumElTree->insertSeparator(first);
    AnElTree->OnDblClick = [this](ui::TreeItem*, int) { ExecuteAction(secaEditPerson); };
    // The tree has a single selection handler, so the one already set is kept and called first;
    // replacing it outright would lose its work.
    const auto previous = AnElTree->OnSelectionChanged;
    AnElTree->OnSelectionChanged = [this, previous] {
        if (previous)
            previous();
        UpdateActions();
    };
    // Nothing is selected yet, so remove and edit start disabled. The actions must exist by now,
    // as they are used without a null check.
    UpdateActions();
}

TfrCustBillingReports::~TfrCustBillingReports() { AnElTree->OnDblClick = nullptr; }

// Empties rows and list together but keeps FCustID, so a later refresh would list the same
// customer again.
void TfrCustBillingReports::Clear()
{
    AnElTree->Clear();
    FList->Clear();
    UpdateActions();
}

void TfrCustBillingReports::LoadData()
{
    TfrOrvoBaseELTree::LoadData();
    FData->LoadAllForCust(FCustID, *FList);
    // Refresh runs this inside one update of the tree.
    AnElTree->Clear();
    for (int i = 0; i < FList->Count(); ++i) {
        auto item = IntfCast<IIDStringWithSubItems>(FList->Item(i));
        ui::TreeItem* row = AnElTree->AddItem(nullptr);
        // The tag is the key that DeleteContactReport receives and that EditPerson looks up in
        // FList.
        row->SetTag(item->getId());
        row->SetText(item->getDescription());
        const IOwnedItemListPtr subs = item->GetSubItems();
        for (int s = 0; s < subs->Count(); ++s) {
            auto sub = IntfCast<IIdentityDescription>(subs->Item(s));
            // The item's own description fills the first section, Account, so the sub-items must
            // come in the order of the remaining sections, starting with Service. Each column also
            // carries its sub-item's ID.
            row->AddColumnText(sub->getDescription(), sub->getId());
        }
    }
    UpdateActions();
}

void TfrCustBillingReports::UpdateActions()
{
    const bool row = AnElTree->Selected() != nullptr;
    actRemoveReport->SetEnabled(row);
    secaEditPerson->SetEnabled(row);
}

void TfrCustBillingReports::AddReport()
{
    std::unique_ptr<TfmContactReport> form(TfmBasic::Create<TfmContactReport>());
    form->SetCustomerSelectable(false);
    form->SetContactSelectable(true);
    form->SetCustID(FCustID);
    // Stored once, below.
    form->SetStoreOnAdd(false);
    // Leaving the form in any way but OK stores nothing and skips the reload.
    if (form->ShowModal() != ui::ModalResult::mrOk)
        return;
    FData->UpdateContactReport(form->GetContactID(), form->GetCustID(), form->GetServiceID(), form->GetReportID(), form->GetFormatID(),
                               true);
    RefreshFrameData();
}

void TfrCustBillingReports::RemoveReport()
{
    ui::TreeItem* row = AnElTree->Selected();
    if (!row)
        return;
    if (ui::MessageDlg(RemoveQuestion, ui::MsgDlgType::mtConfirmation, ui::mbOKCancel) != ui::ModalResult::mrOk)
        return;
    FData->DeleteContactReport(row->Tag());
    RefreshFrameData();
}

// Finds the FList entry whose ID equals the selected row's tag, takes the contact's ID from its
// Person sub-item and opens that contact for editing. The tree is reloaded only if the form
// reports a change.
void TfrCustBillingReports::EditPerson()
{
    ui::TreeItem* row = AnElTree->Selected();
    if (!row)
        return;
    for (int i = 0; i < FList->Count(); ++i) {
        if (IntfCast<IIdentityDescription>(FList->Item(i))->getId() != row->Tag())
            continue;
        const int contactID = SubItem(FList->Item(i), CustBillingReportsSubItem::Person)->getId();
        std::unique_ptr<TfmCustContact> form(TfmBasic::Create<TfmCustContact>());
        if (form->ShowInMode(TUpdateKind::ukModify, contactID))
            RefreshFrameData();
        // The refresh above reloads FList, so the loop must not go on over it.
        return;
    }
}

TfrCustBillingReportsTab::TfrCustBillingReportsTab(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frCustBillingReportsTab"));
    using namespace ui::layout;
    Column{Widget{&frCustBillingReports, "frCustBillingReports"}.Grow(1)}.Margins(0).AttachTo(this);
    frCustBillingReports->AfterConstruction();
}

void TfrCustBillingReportsTab::Load()
{
    // SetCustID only stores the value; the refresh after it does the query.
    frCustBillingReports->SetCustID(GetCustID());
    frCustBillingReports->RefreshFrameData();
}

void TfrCustBillingReportsTab::Clear()
{
    frCustBillingReports->Clear();
    // The frame's Clear leaves the customer in place, so it is reset here to -1, the value for no
    // customer.
    frCustBillingReports->SetCustID(-1);
}

void TfrCustBillingReportsTab::RunItemAction(TItemMode Mode)
{
    switch (Mode) {
    case TItemMode::Insert:
        ExecuteAction(frCustBillingReports->actAddReport);
        break;
    case TItemMode::Delete:
        ExecuteAction(frCustBillingReports->actRemoveReport);
        break;
    case TItemMode::Edit:
        ExecuteAction(frCustBillingReports->secaEditPerson);
        break;
    }
}

bool TfrCustBillingReportsTab::HasCurrentItem() const { return frCustBillingReports->AnElTree->Selected() != nullptr; }
