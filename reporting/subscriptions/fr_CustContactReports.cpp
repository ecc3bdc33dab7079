/*
 * Shows one contact's report subscriptions in a grid and writes back only the rows that differ
 * from what was loaded. LoadData fills the rows and snapshots each one, adding runs a modal
 * dialog, deleting merely hides a row, and Save compares each row with its snapshot. Hidden rows
 * stay in the tree until Save, so a search by criteria can still find one and bring it back.
 * FContactID has to be set before LoadData, and the add dialog and Save use the same id.
 */
#include "fr_CustContactReports.h"
#include "dm_CustBillingReports.h"
#include "fm_ContactReport.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "customers/front/un_OrvoCustomers.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QMenu>
#include <memory>

namespace {

// The order matches the captions added in the constructor and the field names in LoadData, where a
// running counter picks the column. Change the three together.
enum { colAcctNo, colAcctName, colService, colReport, colFormat };

} // namespace

// Covers the five ids only. Cell texts and the hidden state are not recorded, so a hidden row
// counts as changed even right after a snapshot.
void TCustContactReportElXTreeItem::TakeSnapshot()
{
    FOriginalId = FID;
    FOriginalCustID = FCustID;
    FOriginalServiceID = FServiceID;
    FOriginalReportTypeID = FReportTypeID;
    FOriginalReportOptionID = FReportOptionID;
}

bool TCustContactReportElXTreeItem::Changed() const
{
    // Hidden is tested first because a removed row still has the ids of its snapshot and would
    // otherwise look unchanged, and Save would skip it.
    return Hidden() || FID != FOriginalId || FCustID != FOriginalCustID || FServiceID != FOriginalServiceID
           || FReportTypeID != FOriginalReportTypeID || FReportOptionID != FOriginalReportOptionID;
}

// FID takes no part, so a row added here with FID -1 matches a loaded row that has the same four
// ids.
bool TCustContactReportElXTreeItem::SameCriteria(int CustID, int ServiceID, int ReportTypeID, int ReportOptionID) const
{
    return FCustID == CustID && FServiceID == ServiceID && FReportTypeID == ReportTypeID && FReportOptionID == ReportOptionID;
}

TfrCustContactReports::TfrCustContactReports(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCustContactReports"));
    using namespace ui::layout;
    Column{Widget<ui::GridTreeControl>{&eltCustContactReports, "eltCustContactReports"}.Grow(1)}.Margins(0).AttachTo(this);
    // Has to be in place before the first AddRow: the static_casts in this unit rely on each row
    // being of this type.
    eltCustContactReports->RowFactory = [] { return std::make_unique<TCustContactReportElXTreeItem>(); };
    for (const char* caption : {"Account No.", "Account Name", "Service", "Report", "Format"})
        eltCustContactReports->AddColumn(QString::fromLatin1(caption), 120, ui::EditorKind::None);
    eltCustContactReports->SetReadOnly(true);
    eltCustContactReports->SetRowSelect(true);
    eltCustContactReports->SetShowHeader(true);

    actInsert = TfmBasic::NewSecureAction(this, "actInsert", QStringLiteral("&Add Report"), {}, [this] { actInsertExecute(); });
    actDelete = TfmBasic::NewSecureAction(this, "actDelete", QStringLiteral("&Delete Report"), {}, [this] { actDeleteExecute(); });
    puCustContactReports = new QMenu(this);
    puCustContactReports->setObjectName(QStringLiteral("puCustContactReports"));
    puCustContactReports->addAction(actInsert);
    puCustContactReports->addAction(actDelete);
    // These are second names for the same action objects, so disabling actDelete also disables
    // miDelete.
    miInsert = actInsert;
    miDelete = actDelete;
    eltCustContactReports->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(eltCustContactReports, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        UpdateActions();
        puCustContactReports->popup(eltCustContactReports->viewport()->mapToGlobal(At));
    });
    eltCustContactReports->OnSelectionChanged = [this] { UpdateActions(); };
    UpdateActions();
}

// The grid is a child widget and is destroyed after this body has run. Without the callback, a
// selection change during that teardown cannot reach a frame that is already half gone.
TfrCustContactReports::~TfrCustContactReports() { eltCustContactReports->OnSelectionChanged = nullptr; }

std::vector<TCustContactReportElXTreeItem*> TfrCustContactReports::Items() const
{
    std::vector<TCustContactReportElXTreeItem*> items;
    for (int i = 0; i < eltCustContactReports->TopCount(); ++i)
        items.push_back(static_cast<TCustContactReportElXTreeItem*>(eltCustContactReports->TopRow(i)));
    return items;
}

void TfrCustContactReports::LoadData()
{
    eltCustContactReports->DoWithinUpdate([this] {
        eltCustContactReports->Clear();
        TdmCustBillingReports().ForEachReportOfContact(FContactID, [this](db::DataSet& d) {
            auto* item = static_cast<TCustContactReportElXTreeItem*>(eltCustContactReports->AddRow());
            const auto field = [&d](const char* Name) -> const db::Field& { return d.FieldByName(QLatin1String(Name)); };
            item->FID = field("id").AsInteger();
            item->FCustID = field("custId").AsInteger();
            // A null service arrives as -1, the value used for all services, so it compares equal
            // to the same choice made in the dialog.
            item->FServiceID = dbproc::GetDBIntFieldValue(field("outServiceId"));
            item->FReportTypeID = field("reportTypeId").AsInteger();
            item->FReportOptionID = field("reportFormatId").AsInteger();
            // Counts from 0 for AcctNo up to 4 for Format, in step with the list of names.
            int column = colAcctNo;
            for (const char* name : {"AcctNo", "AcctName", "OutService", "ReportType", "Format"})
                item->SetCellText(column++, field(name).AsString());
            // Has to follow the id assignments. Taken earlier, it would hold -1 values, and the
            // next Save would write each loaded row again.
            item->TakeSnapshot();
        });
    });
    UpdateActions();
}

// Writes first and updates the grid afterwards. If a write throws, no snapshot has been taken and
// no row deleted, so the next Save tries the same rows again.
void TfrCustContactReports::Save()
{
    TdmCustBillingReports dm;
    for (TCustContactReportElXTreeItem* item : Items())
        if (item->Changed())
            dm.UpdateContactReport(FContactID, item->FCustID, item->FServiceID, item->FReportTypeID, item->FReportOptionID,
                                   !item->Hidden());
    // What was written is what is stored now: removed rows go, the rest count as saved.
    eltCustContactReports->DoWithinUpdate([this] {
        // Items returns a separate list of pointers, so deleting a row from the tree does not
        // disturb this loop.
        for (TCustContactReportElXTreeItem* item : Items()) {
            if (item->Hidden())
                eltCustContactReports->DeleteRow(item);
            else
                item->TakeSnapshot();
        }
    });
    UpdateActions();
}

// Returns the first match in tree order, hidden rows included, or null. Callers have to check
// Hidden themselves.
TCustContactReportElXTreeItem* TfrCustContactReports::Find(int CustID, int ServiceID, int ReportTypeID, int ReportOptionID) const
{
    for (TCustContactReportElXTreeItem* item : Items())
        if (item->SameCriteria(CustID, ServiceID, ReportTypeID, ReportOptionID))
            return item;
    return nullptr;
}

// A hidden row that still has the focus counts as no selection, which keeps the delete action
// disabled after a removal.
TCustContactReportElXTreeItem* TfrCustContactReports::SelectedItem() const
{
    auto* item = static_cast<TCustContactReportElXTreeItem*>(eltCustContactReports->Selected());
    return item && !item->Hidden() ? item : nullptr;
}

void TfrCustContactReports::Select(TCustContactReportElXTreeItem* Item)
{
    eltCustContactReports->SetItemFocused(Item);
    Item->SetSelected(true);
    UpdateActions();
}

void TfrCustContactReports::actInsertExecute()
{
    std::unique_ptr<TfmContactReport> form(TfmBasic::Create<TfmContactReport>());
    // The contact is fixed, while the customer is only proposed and may be changed, so a new row
    // can belong to another account than FDefaultCustID.
    form->SetContactSelectable(false);
    form->SetCustomerSelectable(true);
    form->SetCustID(FDefaultCustID);
    form->SetContactID(FContactID);
    // A subscription already listed is refused before the dialog stores anything.
    form->OnBeforeAdd = [this, f = form.get()] {
        TCustContactReportElXTreeItem* same = Find(f->GetCustID(), f->GetServiceID(), f->GetReportID(), f->GetFormatID());
        // A hidden match is let through, so that a removed subscription can be added again.
        if (same && !same->Hidden()) {
            Select(same);
            throw EOrvoException(DuplicateReportMessage);
        }
    };
    if (form->ShowModal() != ui::ModalResult::mrOk)
        return;
    const int cust = form->GetCustID();
    QString acctNo, acctName;
    TOrvoCustomers().GetAcctNoAcctName(cust, acctNo, acctName);
    // A shown match was refused above, so a match here is a removed row. Its snapshot is left
    // alone: a loaded row that was deleted and added again has no difference left, and Save skips
    // it.
    if (TCustContactReportElXTreeItem* removed = Find(cust, form->GetServiceID(), form->GetReportID(), form->GetFormatID())) {
        removed->SetHidden(false);
        Select(removed);
        return;
    }
    auto* item = static_cast<TCustContactReportElXTreeItem*>(eltCustContactReports->AddRow());
    // Taken while the ids are still -1. Customer 40 against an original of -1 then counts as
    // changed, so the next Save writes this row too.
    item->TakeSnapshot();
    item->FCustID = cust;
    item->FServiceID = form->GetServiceID();
    item->FReportTypeID = form->GetReportID();
    item->FReportOptionID = form->GetFormatID();
    item->SetCellText(colAcctNo, acctNo);
    item->SetCellText(colAcctName, acctName);
    item->SetCellText(colService, form->GetService());
    item->SetCellText(colReport, form->GetReportType());
    item->SetCellText(colFormat, form->GetReportFormat());
    Select(item);
}

void TfrCustContactReports::actDeleteExecute()
{
    // The dialog stored an added row already, so it is removed as a loaded
    // one is: hidden, and written as not selected on save.
    if (TCustContactReportElXTreeItem* item = SelectedItem()) {
        item->SetSelected(false);
        item->SetHidden(true);
    }
    UpdateActions();
}

// Only deleting depends on the selection; the add action is not touched here.
void TfrCustContactReports::UpdateActions() { actDelete->SetEnabled(SelectedItem() != nullptr); }
