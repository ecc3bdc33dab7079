/*
 * Loads orphaned calls into a tree of company, office, service and line, and lets the user
 * allocate lines, write them off, go to a customer or view the calls. DoLoadData reads the
 * filters, takes rows from the data module and hangs the lines under group rows that GroupRow
 * finds or adds; RecalculateGroups then sums them upwards. Allocate and WriteOff call the server
 * first, then drop the lines, remove empty groups and sum again, so no reload is needed.
 * SelectedLine picks the row an action works on, except for the write-off, which takes every
 * selected line.
 */
#include "fr_OrphanedCallsConsole.h"
#include "shell/base/fm_Basic.h"
#include "fm_ViewOrphanedCallsDetail.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "core/session/un_Default.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "parties/pickers/fr_SelectCompaniesEx.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace OrphanedCallsFrame {

using TItem = TOrphanedCallsConsoleElXTreeItem;

// The order must follow the column constants of TItem, since cells are written by those indexes. A
// surplus caption does not compile, but a lacking one would leave a null pointer at the end.
const char* const Captions[TItem::ColumnCount] = {
    "Company", "Office", "Service", "CSM", "Line No", "IMSI", "Call From", "DT From", "DT To", "# Calls", "Voice Mins", "Data kB",
    "SMS Parts", "Usage Rands", "Usage Channels", "Usage Other", "Cost", "Currently At", "Before At", "After At", "Status",
    "Last Stock Account", "SIM SerialNo", "SIM Currently Allocated To", "Raw CDR?"};
// For the usage columns this is only the state before the first load; RecalculateGroups sets their
// visibility again each time it runs.
constexpr int HiddenAtStart[] = {TItem::colCSM,   TItem::colImsi,  TItem::colCallFrom, TItem::colKiloBytes, TItem::colParts,
                                 TItem::colRands, TItem::colChannels, TItem::colOthers, TItem::colFromRawCdr};
constexpr int LineLevel = 3;
constexpr int CopySecurityID = 262;
constexpr int WriteOffSecurityID = 230;

// A value of 0 stands for no date and gives an empty cell instead of a formatted day zero.
QString DateText(rtl::TDateTime Value)
{
    return Value == 0 ? QString() : rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), Value);
}

QString Amount(double Value) { return QString::asprintf("%10.2f", Value); }

// The cast is unchecked. It holds because GetDefaultElXTreeItemClass names TItem as the row class
// of this tree.
TItem* ItemOf(ui::GridRow* Row) { return static_cast<TItem*>(Row); }

} // namespace OrphanedCallsFrame

using namespace OrphanedCallsFrame;

// Copies the fields to the cells, for lines and groups alike, and must be called after the fields
// change. The company, office and service cells are left out because GroupRow writes them.
void TOrphanedCallsConsoleElXTreeItem::ShowValues()
{
    SetCellText(colCSM, CSM);
    SetCellText(colLineNo, LineNo);
    SetCellText(colImsi, Imsi);
    SetCellText(colCallFrom, CallFrom);
    SetCellText(colDateFrom, DateText(DateFrom));
    SetCellText(colDateTo, DateText(DateTo));
    SetCellText(colNoCalls, QString::number(NoCalls));
    // Relies on the usage columns standing side by side from colMinutes in the order of the Usage
    // array: u = 2 lands two columns after the minutes, on the SMS parts.
    for (int u = 0; u < UsageCount; ++u)
        SetCellText(colMinutes + u, Amount(Usage[u]));
    SetCellText(colCost, Amount(Cost.ToDouble()));
    SetCellText(colCurrentlyAt, CurrentlyAt);
    SetCellText(colPreviouslyAt, PreviouslyAt);
    SetCellText(colAfterAt, AfterAt);
    SetCellText(colStatus, Status);
    SetCellText(colLastStockAccount, LastStockAccount);
    SetCellText(colSimSerialNo, SimSerialNo);
    SetCellText(colSimCurrentlyAllocatedTo, SimCurrentlyAllocatedTo);
    // Groups leave this cell empty, as one group can hold both raw and non-raw lines.
    if (Level() == LineLevel)
        SetCellText(colFromRawCdr, FromRawCdr ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// RecalculateGroups adds to these fields, so without the reset a second run would count everything
// twice. The zero dates also tell it that no date has been taken yet.
void TOrphanedCallsConsoleElXTreeItem::ResetTotals()
{
    DateFrom = DateTo = 0;
    NoCalls = 0;
    for (double& u : Usage)
        u = 0;
    Cost = rtl::Currency();
}

TfrOrphanedCallsConsole::TfrOrphanedCallsConsole(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    setObjectName(QStringLiteral("frOrphanedCallsConsole"));
    for (const char* caption : Captions)
        AnElXTree->AddColumn(QString::fromLatin1(caption), 90);
    for (int c : HiddenAtStart)
        AnElXTree->SetColumnVisible(c, false);
    AnElXTree->SetMultiSelect(true);
    AnElXTree->SetRowSelect(true);
    AnElXTree->SetSortMode(ui::HeaderSortMode::Click);
    secCopy->SetSecurityID(CopySecurityID);

    // Filters above the tree.
    pnlFilters = new QWidget(this);
    pnlFilters->setObjectName(QStringLiteral("pnlFilters"));
    frSelectCompanies = TfrBasic::Create<TfrSelectCompaniesEx>(pnlFilters);
    frSelectInService = TfrBasic::Create<TfrSelectInService>(pnlFilters);
    // Stores the new button in the member that Member points to and returns it as well, so the
    // default can be checked in the same statement.
    const auto radio = [this](QRadioButton** Member, const char* Name, const char* Caption) {
        *Member = new QRadioButton(QString::fromLatin1(Caption), pnlFilters);
        (*Member)->setObjectName(QLatin1String(Name));
        return *Member;
    };
    radio(&rbBothRawAndNonRaw, "rbBothRawAndNonRaw", "Both Raw and non-Raw cdr")->setChecked(true);
    radio(&rbOnlyRaw, "rbOnlyRaw", "Only Raw CDR");
    radio(&rbOnlyNonRaw, "rbOnlyNonRaw", "Only non-Raw CDR");
    {
        using namespace ui::layout;
        Row{Item(frSelectCompanies).Grow(1),
            Column{frSelectInService,
                   Row{"LineNo(s) Filter(s):", Stretch(),
                       ToolButton{&btnClearLineNoFilters, "btnClearLineNoFilters", "X", [this] { memLineNoFilters->clear(); }}
                           .Hint("Clear")},
                   Memo{&memLineNoFilters, "memLineNoFilters"}},
            Group{"Raw Cdr Filter", rbBothRawAndNonRaw, rbOnlyRaw, rbOnlyNonRaw, Stretch()}}
            .AttachTo(pnlFilters);
    }
    pnlFilters->setMaximumHeight(170);
    // Index 0 puts the filters above the tree. The cast relies on the base frame having a box
    // layout.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, pnlFilters);

    // The tree's pop-up: go-to and allocation sub-menus, write-off, view calls.
    const auto command = [this](const char* Name, const QString& Caption, std::function<void()> Run) {
        TSecureAction* a = TfmBasic::NewSecureAction(this, Name, Caption);
        a->OnExecute = [Run = std::move(Run)](TSecureAction&) { Run(); };
        return a;
    };
    // Takes a pointer to a field of TItem, not its value, so the customer is read from the line
    // that is selected when the command runs.
    const auto goTo = [this](QString TItem::* Text) {
        return [this, Text] {
            if (TItem* line = SelectedLine())
                CdrConsoles::GoToCustomer(CdrConsoles::CustomerKey(line->*Text));
        };
    };
    secaGoToCurrent = command("secaGoToCurrent", QStringLiteral("Current"), goTo(&TItem::CurrentlyAt));
    secaGoToBefore = command("secaGoToBefore", QStringLiteral("Before"), goTo(&TItem::PreviouslyAt));
    secaGoToAfter = command("secaGoToAfter", QStringLiteral("After"), goTo(&TItem::AfterAt));
    secaGoToLastStockAccount = command("secaGoToLastStockAccount", QStringLiteral("Last SIM stock account"), goTo(&TItem::LastStockAccount));
    secaAllocateCurrent = command("secaAllocateCurrent", QStringLiteral("CURRENTLY AT client"), [this] { Allocate(TCurrentBeforeAfter::tcbaCurrent); });
    secaAllocateBefore = command("secaAllocateBefore", QStringLiteral("BEFORE AT client"), [this] { Allocate(TCurrentBeforeAfter::tcbaBefore); });
    secaAllocateAfter = command("secaAllocateAfter", QStringLiteral("AFTER AT client"), [this] { Allocate(TCurrentBeforeAfter::tcbsAfter); });
    secaWriteOffAccount = command("secaWriteOffAccount", QStringLiteral("Write off"), [this] { WriteOff(); });
    secaWriteOffAccount->SetSecurityID(WriteOffSecurityID);
    secaViewCalls = command("secaViewCalls", QStringLiteral("View Calls"), [this] { ViewCalls(); });

    // The entries are inserted one by one before the first entry that the menu already has, so
    // they appear in the order of the calls below. In an empty menu value(0) is null and Qt
    // appends them instead.
    QAction* first = pumElXTree->actions().value(0);
    miGoToCustomer = new QMenu(QStringLiteral("Go to customer"), pumElXTree);
    miGoToCustomer->setObjectName(QStringLiteral("miGoToCustomer"));
    miGoToCustomer->addActions({secaGoToCurrent, secaGoToBefore, secaGoToAfter, secaGoToLastStockAccount});
    miAllocate = new QMenu(QStringLiteral("Allocate Orphaned Calls to.."), pumElXTree);
    miAllocate->setObjectName(QStringLiteral("miAllocate"));
    miAllocate->addActions({secaAllocateCurrent, secaAllocateBefore, secaAllocateAfter});
    miAllocate->addSeparator();
    miAllocate->addAction(secaWriteOffAccount);
    pumElXTree->insertMenu(first, miGoToCustomer);
    pumElXTree->insertMenu(first, miAllocate);
    pumElXTree->insertAction(first, secaViewCalls);
    pumElXTree->insertSeparator(first);

    AnElXTree->OnDblClick = [this](ui::GridRow*, int) { ExecuteAction(secaViewCalls); };
    // The handler already in place is kept and called first; plain assignment would drop it.
    const auto previous = AnElXTree->OnSelectionChanged;
    AnElXTree->OnSelectionChanged = [this, previous] {
        if (previous)
            previous();
        UpdateActions();
    };
    UpdateActions();
}

// Both handlers capture this frame, while the tree is reached through the base class and outlives
// this destructor. Clearing them keeps a late event from running code on a half-destroyed frame.
TfrOrphanedCallsConsole::~TfrOrphanedCallsConsole()
{
    AnElXTree->OnDblClick = nullptr;
    AnElXTree->OnSelectionChanged = nullptr;
}

TfrOrvoBaseElXTree::TRowClass TfrOrphanedCallsConsole::GetDefaultElXTreeItemClass() const { return ElXTreeItemClassOf<TItem>(); }

// The module is created on first use and then kept, so opening the frame does not set up the
// queries yet.
TdmOrphanedCallsConsole& TfrOrphanedCallsConsole::DataInterface()
{
    if (!FDataInterface)
        FDataInterface = std::make_unique<TdmOrphanedCallsConsole>();
    return *FDataInterface;
}

// The focused row wins if it is also selected and is a line; otherwise the first selected line is
// taken. With only groups selected, or nothing, the result is null, which callers must check.
TOrphanedCallsConsoleElXTreeItem* TfrOrphanedCallsConsole::SelectedLine() const
{
    ui::GridRow* focused = AnElXTree->ItemFocused();
    if (focused && focused->Selected() && focused->Level() == LineLevel)
        return ItemOf(focused);
    for (ui::GridRow* row : AnElXTree->SelectedRows())
        if (row->Level() == LineLevel)
            return ItemOf(row);
    return nullptr;
}

void TfrOrphanedCallsConsole::UpdateActions()
{
    TItem* line = SelectedLine();
    // The callers below test line again because their argument is evaluated before this lambda can
    // check it.
    const auto keyed = [line](const QString& Text) { return line && !CdrConsoles::CustomerKey(Text).isEmpty(); };
    secaGoToCurrent->SetEnabled(keyed(line ? line->CurrentlyAt : QString()));
    secaGoToBefore->SetEnabled(keyed(line ? line->PreviouslyAt : QString()));
    secaGoToAfter->SetEnabled(keyed(line ? line->AfterAt : QString()));
    secaGoToLastStockAccount->SetEnabled(keyed(line ? line->LastStockAccount : QString()));
    // Allocation needs the same customer key as the matching go-to action and copies its state, so
    // the go-to actions must be set first.
    secaAllocateCurrent->SetEnabled(secaGoToCurrent->GetEnabled());
    secaAllocateBefore->SetEnabled(secaGoToBefore->GetEnabled());
    secaAllocateAfter->SetEnabled(secaGoToAfter->GetEnabled());
    secaWriteOffAccount->SetEnabled(line != nullptr);
    secaViewCalls->SetEnabled(line && !line->LineNo.isEmpty());
}

// Looks only among the children of Parent, so the same ID may occur under different parents. The
// level doubles as the column of the name: an office, at level 1, has its name in column 1.
TOrphanedCallsConsoleElXTreeItem* TfrOrphanedCallsConsole::GroupRow(ui::GridRow* Parent, int Level, int ID, const QString& Name)
{
    if (ui::GridRow* found = AnElXTree->FindChildByTag(Parent, ID))
        return ItemOf(found);
    TItem* row = ItemOf(AnElXTree->AddRow(Parent));
    row->SetTag(ID);
    row->SetCellText(Level, Name);
    return row;
}

void TfrOrphanedCallsConsole::DoLoadData()
{
    ClearAllItems();
    // Stays empty when both kinds are wanted.
    std::optional<bool> raw;
    if (rbOnlyRaw->isChecked())
        raw = true;
    else if (rbOnlyNonRaw->isChecked())
        raw = false;
    const int inService = frSelectInService->GetItems()->GetSelectedID();
    // The last group rows found, so that a run of rows of one line finds its parents at once.
    TItem* company = nullptr;
    TItem* office = nullptr;
    TItem* service = nullptr;
    // Line rows by service row and key, for rows that come back to a line.
    QHash<QString, TItem*> lines;
    try {
        DataInterface().getOrphanedCallsForConsoleIterator(
            frSelectCompanies->GetCompanyList(), inService,
            [&](db::DataSet& Row) {
                const auto text = [&Row](const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsString(); };
                const auto number = [&Row](const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsFloat(); };
                const int companyID = Row.FieldByName(QStringLiteral("CompanyID")).AsInteger();
                const int officeID = Row.FieldByName(QStringLiteral("OfficeID")).AsInteger();
                const int serviceID = Row.FieldByName(QStringLiteral("InServiceId")).AsInteger();
                // A change of company also drops the office and service found last. Otherwise
                // company 1 with office 4, followed by company 2 with office 4, would pass the
                // office test and put the second row under company 1.
                if (!company || company->Tag() != companyID) {
                    company = GroupRow(nullptr, 0, companyID, text("Company"));
                    office = service = nullptr;
                }
                if (!office || office->Tag() != officeID) {
                    office = GroupRow(company, 1, officeID, text("Office"));
                    service = nullptr;
                }
                if (!service || service->Tag() != serviceID)
                    service = GroupRow(office, 2, serviceID, text("InService"));
                const QString lineNo = text("LineNo"), imsi = text("imsi"), callFrom = text("CallFrom");
                const bool fromRaw = Row.FieldByName(QStringLiteral("FromRawCdr")).AsBoolean();
                // The address of the service row stands for company, office and service together,
                // and no group is deleted during the load, so it stays unique. The separator keeps
                // neighbouring texts apart: "12" and "3" would otherwise give the same key as "1"
                // and "23".
                const QString key = QString::number(quintptr(service)) + QChar(0x1F) + lineNo + QChar(0x1F) + imsi + QChar(0x1F) +
                                    callFrom + QChar(0x1F) + (fromRaw ? QLatin1Char('1') : QLatin1Char('0'));
                // A reference to the table's slot: a new key starts as null, and assigning the new
                // row below also stores it in the table.
                TItem*& line = lines[key];
                if (!line) {
                    line = ItemOf(AnElXTree->AddRow(service));
                    line->LineNo = lineNo;
                    line->Imsi = imsi;
                    line->CallFrom = callFrom;
                    line->FromRawCdr = fromRaw;
                    if (fromRaw)
                        line->SetTextColor(Qt::blue);
                }
                const db::Field& lineID = Row.FieldByName(QStringLiteral("LineID"));
                line->SetTag(lineID.IsNull() ? -1 : lineID.AsInteger());
                line->DateFrom = Row.FieldByName(QStringLiteral("DateFrom")).AsDateTime();
                line->DateTo = Row.FieldByName(QStringLiteral("DateTo")).AsDateTime();
                line->NoCalls = Row.FieldByName(QStringLiteral("NoCalls")).AsInteger();
                // The field names must stand in the order of the usage columns, since ShowValues
                // places them by index.
                const char* usage[TItem::UsageCount] = {"Minutes", "kiloBytes", "Parts", "Rands", "Channels", "Other"};
                for (int u = 0; u < TItem::UsageCount; ++u)
                    line->Usage[u] = number(usage[u]);
                line->Cost = Row.FieldByName(QStringLiteral("Cost")).AsCurrency();
                line->CurrentlyAt = text("CurrentlyAt");
                line->PreviouslyAt = text("PreviouslyAt");
                line->AfterAt = text("AfterAt");
                line->Status = text("Status");
                line->LastStockAccount = text("LastStockAccount");
                line->SimSerialNo = text("SimSerialNo");
                line->SimCurrentlyAllocatedTo = text("SimCurrentlyAllocatedTo");
                line->CSM = text("CSM");
                line->ShowValues();
            },
            raw, memLineNoFilters->toPlainText());
    } catch (...) {
        // Rows that arrived before the failure stay in the tree, so they get their widths and
        // totals too before the exception goes on.
        AutoSizeAllColumns();
        RecalculateGroups();
        throw;
    }
    AutoSizeAllColumns();
    RecalculateGroups();
    UpdateActions();
}

// Works from the services up to the companies, because each level sums only its direct children.
// Two lines with 3 and 4 calls make 7 for the service, and the office then adds that 7 rather than
// the lines.
void TfrOrphanedCallsConsole::RecalculateGroups()
{
    bool shown[TItem::UsageCount] = {};
    const std::vector<ui::GridRow*> rows = AnElXTree->AllRows();
    for (int level = 2; level >= 0; --level) {
        for (ui::GridRow* r : rows) {
            if (r->Level() != level)
                continue;
            TItem* group = ItemOf(r);
            group->ResetTotals();
            for (int i = 0; i < group->ChildCount(); ++i) {
                const TItem* child = ItemOf(group->Child(i));
                // The earliest start must pass over children without a date: starts of 0, 45000
                // and 44990 give 44990. For the end a plain maximum is enough, as a 0 loses
                // against a positive date.
                if (group->DateFrom == 0 || (child->DateFrom != 0 && child->DateFrom < group->DateFrom))
                    group->DateFrom = child->DateFrom;
                if (group->DateTo == 0 || child->DateTo > group->DateTo)
                    group->DateTo = child->DateTo;
                group->NoCalls += child->NoCalls;
                for (int u = 0; u < TItem::UsageCount; ++u) {
                    group->Usage[u] += child->Usage[u];
                    // One group with a positive sum is enough to show the column for the whole
                    // tree.
                    shown[u] = shown[u] || group->Usage[u] > 0;
                }
                group->Cost += child->Cost;
            }
            group->ShowValues();
        }
    }
    bool any = false;
    for (int u = 0; u < TItem::UsageCount; ++u) {
        AnElXTree->SetColumnVisible(TItem::colMinutes + u, shown[u]);
        any = any || shown[u];
    }
    // With no usage at all the minutes column is shown again, so one usage column remains visible.
    if (!any)
        AnElXTree->SetColumnVisible(TItem::colMinutes, true);
}

// Handles a single line, even when several are selected. The row goes only after the server call
// returned, so an exception leaves the tree as it was.
void TfrOrphanedCallsConsole::Allocate(TCurrentBeforeAfter Kind)
{
    TItem* line = SelectedLine();
    if (!line)
        return;
    // The parent of a line is its service row, whose tag GroupRow set to the service ID.
    DataInterface().AllocateOrphanedCdr(line->Parent()->Tag(), line->LineNo, Kind);
    AnElXTree->DeleteRow(line);
    AnElXTree->DeselectAll();
    // The groups keep true totals.
    RemoveEmptyGroups();
    RecalculateGroups();
    UpdateActions();
}

void TfrOrphanedCallsConsole::WriteOff()
{
    // The rows are collected first because deselecting and deleting below change what SelectedRows
    // would return.
    std::vector<TItem*> lines;
    for (ui::GridRow* row : AnElXTree->SelectedRows())
        if (row->Level() == LineLevel)
            lines.push_back(ItemOf(row));
    if (lines.empty())
        return;
    QString reason;
    if (!CdrConsoles::AskWriteOffReason(reason))
        return;
    // The service ID is read from each line's parent, so the rows must still exist here; they are
    // deleted in a loop of their own afterwards.
    for (TItem* line : lines)
        DataInterface().AllocOrphanedCdrToWriteOffAccount(line->Parent()->Tag(), line->LineNo, line->Imsi, line->CallFrom, line->DateFrom,
                                                          line->DateTo, reason, WriteOffOrigin);
    AnElXTree->DeselectAll();
    for (TItem* line : lines)
        AnElXTree->DeleteRow(line);
    RemoveEmptyGroups();
    RecalculateGroups();
    UpdateActions();
}

// Starts over after each deletion, since the list of rows then holds a deleted one and the parent
// may have become empty. When a company loses its last line, the passes remove the service, the
// office and the company in turn, and a fourth finds nothing and ends the loop.
void TfrOrphanedCallsConsole::RemoveEmptyGroups()
{
    for (bool removed = true; removed;) {
        removed = false;
        for (ui::GridRow* row : AnElXTree->AllRows()) {
            if (row->Level() < LineLevel && row->ChildCount() == 0) {
                AnElXTree->DeleteRow(row);
                removed = true;
                break;
            }
        }
    }
}

void TfrOrphanedCallsConsole::ViewCalls()
{
    TItem* line = SelectedLine();
    if (!line || line->LineNo.isEmpty())
        return;
    // Read once, so that a line with neither date gets the same moment at both ends of its range.
    const rtl::TDateTime now = TOrvoDefaults::ServerDateTime();
    // The service's ID and name both come from the parent row, as a line's own service cell is not
    // filled. The window has no owner and frees itself on closing.
    auto* detail = new TfmViewOrphanedCallsDetail(nullptr, line->Parent()->Tag(), line->Parent()->CellText(TItem::colService),
                                                  line->LineNo, line->DateFrom == 0 ? now : line->DateFrom,
                                                  line->DateTo == 0 ? now : line->DateTo);
    detail->Show();
}
