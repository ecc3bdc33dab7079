/*
 * Shows two lists of paying relationships and lets the user change one of them. The accounts this
 * one pays for are backed by FAccountRelationships: adding and removing change that list first and
 * then redraw lvPaysFor from it. The accounts that pay for this one are only displayed. Nothing is
 * written to the database here; new and removed entries are flagged as changed in the list.
 */
#include "fr_CustAccountRelationships.h"
#include "core/data/dm_Orvo.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/form/un_CustomerFormControls.h"
#include "customers/list/fm_ViewCustomers.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QTreeWidget>

TfrCustAccountRelationships::TfrCustAccountRelationships(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCustAccountRelationships"));
    using namespace ui::layout;
    using customerform::controls::NewList;
    Column{"This account is/was paid by:", NewList(&lvPaidBy, "lvPaidBy", {"Account No.", "Account Name", "Timestamped"}),
           "This account pays for:", NewList(&lvPaysFor, "lvPaysFor", {"Account No.", "Account Name", "Timestamped"})}
        .AttachTo(this);
}

TfrCustAccountRelationships::~TfrCustAccountRelationships() = default;

// Creates the list on first request, so callers get a valid reference even before a customer is
// loaded.
TOrvoCustAccountRelationshipList& TfrCustAccountRelationships::GetAccountRelationships()
{
    if (!FAccountRelationships)
        FAccountRelationships = std::make_unique<TOrvoCustAccountRelationshipList>();
    return *FAccountRelationships;
}

void TfrCustAccountRelationships::SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value)
{
    GetAccountRelationships().Assign(Value);
    Value.AssignTo(*lvPaysFor);
}

// Fills the upper list only; these relationships do not enter GetAccountRelationships.
void TfrCustAccountRelationships::ShowPaidBy(const TOrvoCustAccountRelationshipList& PaidBy)
{
    PaidBy.AssignTo(*lvPaidBy);
}

void TfrCustAccountRelationships::AddAccountRelationships(int CustID, int CompanyID)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    list->SetFilterCompanyID(CompanyID);
    // The user cannot switch to another company, so the choice stays within the one given.
    list->SetAllowEditCompany(false);
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    TOrvoIDStringList numbers, names, companies;
    // The three lists are read from the same selection with CustID as the key, so entry i in each
    // belongs to the same customer.
    list->GetSelectedItems(QStringLiteral("CustID"), QStringLiteral("AcctNo"), numbers);
    list->GetSelectedItems(QStringLiteral("CustID"), list->GetSelectDefinition().TextField, names);
    list->GetSelectedItems(QStringLiteral("CustID"), QStringLiteral("CompanyID"), companies);
    // Time and user are taken once, so the accounts added together carry the same stamp.
    const rtl::TDateTime now = fn::ServerDateTime();
    const int me = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
    TOrvoCustAccountRelationshipList& relationships = GetAccountRelationships();
    for (int i = 0; i < numbers.Count(); ++i) {
        auto* r = static_cast<TOrvoCustAccountRelationship*>(relationships.Add());
        r->SetID(0);
        r->SetMasterCustID(CustID);
        r->SetSlaveCustID(numbers.GetObjectID(i));
        r->SetSlaveAcctNo(numbers.GetDescriptionValue(i));
        r->SetSlaveAcctName(i < names.Count() ? names.GetDescriptionValue(i) : QString());
        bool ok = false;
        // A missing or non-numeric company text ends as -1: "12" gives 12, while an empty text
        // fails the conversion.
        const int company = i < companies.Count() ? companies.GetDescriptionValue(i).toInt(&ok) : -1;
        r->SetSlaveCustCompanyID(ok ? company : -1);
        r->SetTimestamped(now);
        r->SetContactID(me);
        r->SetHasChanged(true);
    }
    relationships.AssignTo(*lvPaysFor);
}

// Marks the selected relationship as deleted instead of taking it out, so it stays in the list
// with its change flag; the redraw then drops its row.
void TfrCustAccountRelationships::RemoveAccountRelationship()
{
    QTreeWidgetItem* row = lvPaysFor->currentItem();
    if (!row)
        return;
    // The rows are the relationships not marked deleted, in list order.
    int shown = lvPaysFor->indexOfTopLevelItem(row);
    TOrvoCustAccountRelationshipList& relationships = GetAccountRelationships();
    for (int i = 0; i < relationships.Count(); ++i) {
        TOrvoCustAccountRelationship* r = relationships.GetRelationship(i);
        if (r->GetDeleted())
            continue;
        // Counts down over the undeleted entries only. With A deleted, B and C shown and C
        // selected, shown starts at 1: A is skipped, B lowers it to 0, and C is marked.
        if (shown-- == 0) {
            r->SetDeleted(true);
            r->SetHasChanged(true);
            break;
        }
    }
    relationships.AssignTo(*lvPaysFor);
}
