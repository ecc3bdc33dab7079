/*
 * Loads calls in one query and groups them into a tree of company, type, tariff, location and
 * call. LoadData finds or makes the four group rows for each record, adds the call's figures to
 * them, and attaches the calls and shows the totals at the end. WriteOffSelectedCalls sends the
 * chosen calls to the database, removes their rows, and has RecalculateGroups rebuild the totals
 * from what is left, without a new query. Totals live in the rows themselves: AddCall sums them
 * and ShowTotals writes them into the cells.
 */
#include "fr_UnratedCallsConsole.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "core/session/un_Default.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "parties/pickers/fr_SelectCompanies.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QHash>
#include <QPair>
#include <array>
#include <optional>
#include <set>
#include <vector>

namespace UnratedCallsFrame {

using TItem = TUnratedCallsElTreeItem;

// The first four captions belong to the group levels: a group's name is written to the column
// whose number equals its level.
const char* const Captions[TItem::ColumnCount] = {"Company",       "Type",          "Tariff", "Loc To",       "LineNo",
                                                  "From Date / Time", "To Date / Time", "From", "To",           "Location From",
                                                  "Rate Status",   "Call Type",     "Cost",   "No Calls",     "Minutes",
                                                  "CallsId"};
constexpr int CopySecurityID = 265;
constexpr int WriteOffSecurityID = 347;

// "yyyy/mm/dd hh:nn:ss" with the settings' separators, and "%10.2f", made
// directly: a refresh writes them for thousands of calls.
QString DateText(rtl::TDateTime Value)
{
    // A date of 0 stands for no date and is shown as an empty cell.
    if (Value == 0)
        return {};
    const rtl::TSystemTime t = rtl::DecodeDateTime(Value);
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    // Exactly the 19 characters of the text, with no terminator; the length is passed when the
    // string is made.
    QChar out[19];
    // Writes N from its last digit to its first, with leading zeros. For put(5, 7, 2) the 7 goes
    // to position 6 and a 0 to position 5.
    const auto put = [&out](int At, int N, int Digits) {
        for (int i = Digits - 1; i >= 0; --i, N /= 10)
            out[At + i] = QChar(u'0' + N % 10);
    };
    put(0, t.Year, 4);
    out[4] = out[7] = fs.DateSeparator;
    put(5, t.Month, 2);
    put(8, t.Day, 2);
    out[10] = QChar(u' ');
    put(11, t.Hour, 2);
    out[13] = out[16] = fs.TimeSeparator;
    put(14, t.Minute, 2);
    put(17, t.Second, 2);
    return QString(out, 19);
}

// Pads on the left to ten characters, so 12.5 becomes five spaces and 12.50. Longer numbers are
// not cut.
QString Amount(double Value) { return QString::number(Value, 'f', 2).rightJustified(10, u' '); }

// The cast is unchecked. It holds because the constructor sets an ItemFactory that makes TItem
// rows for this tree.
TItem* ItemOf(ui::TreeItem* Item) { return static_cast<TItem*>(Item); }

} // namespace UnratedCallsFrame


void TUnratedCallsElTreeItem::SetCell(int Column, const QString& Text)
{
    // Column 0 is the row's own text and the others are counted from the one after it, so column 5
    // here is column text 4 of the base row.
    if (Column == 0)
        SetText(Text);
    else
        SetColumnText(Column - 1, Text);
}

// Writes the stored figures into the cells. AddCall does not do this, so it has to be called once
// the sums are complete.
void TUnratedCallsElTreeItem::ShowTotals()
{
    SetCell(colFromDateTime, UnratedCallsFrame::DateText(FMinCallDateTime));
    // Group rows (no call of their own) show the range.
    if (FCallsId < 0)
        SetCell(colToDateTime, UnratedCallsFrame::DateText(FMaxCallDateTime));
    SetCell(colCost, UnratedCallsFrame::Amount(FCost.ToDouble()));
    SetCell(colNoCalls, QString::number(FNoCalls));
    SetCell(colMinutes, UnratedCallsFrame::Amount(FMinutes));
}

// Adds another row's figures to this one. The argument may be a single call, as in LoadData, or a
// group with its own sums, as in RecalculateGroups.
void TUnratedCallsElTreeItem::AddCall(const TUnratedCallsElTreeItem& Call)
{
    FCost += Call.FCost;
    FNoCalls += Call.FNoCalls;
    FMinutes += Call.FMinutes;
    // A minimum of 0 means none yet, so the first value is taken as it is, and a later 0 does not
    // replace a real date. The maximum needs no such test, as a 0 is not greater than the dates
    // already there.
    if (FMinCallDateTime == 0 || (Call.FMinCallDateTime != 0 && Call.FMinCallDateTime < FMinCallDateTime))
        FMinCallDateTime = Call.FMinCallDateTime;
    if (Call.FMaxCallDateTime > FMaxCallDateTime)
        FMaxCallDateTime = Call.FMaxCallDateTime;
}

TfrUnratedCallsConsole::TfrUnratedCallsConsole(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frUnratedCallsConsole"));
    // Set before any row is made, as the rest of the frame casts the tree's rows to this type.
    AnElTree->ItemFactory = [] { return new TItem; };
    QStringList captions;
    for (const char* caption : UnratedCallsFrame::Captions)
        captions << QString::fromLatin1(caption);
    AnElTree->SetSections(captions);
    AnElTree->setRootIsDecorated(true);
    AnElTree->SetMultiSelect(true);
    secCopy->SetSecurityID(UnratedCallsFrame::CopySecurityID);

    frSelectCompanies = TfrBasic::Create<TfrSelectCompanies>(this);
    frSelectInService = TfrBasic::Create<TfrSelectInService>(this);
    {
        using namespace ui::layout;
        Panel{&pnlTop, "pnlTop",
              Row{Column{Button{&btnRefresh, "btnRefresh", "Refresh", [this] { RefreshFrameData(); }},
                         Button{&btnClose, "btnClose", "Close", [this] { window()->close(); }}, Stretch()},
                  Item(frSelectCompanies).Grow(1),
                  Column{Group{"Type", Check<QRadioButton>{&rbUnratable, "rbUnratable", "Unratable"},
                               Check<QRadioButton>{&rbUnrated, "rbUnrated", "Unrated"},
                               Check<QRadioButton>{&rbBoth, "rbBoth", "Both"}},
                         Row{Label{&lblCutoff, "lblCutoff", "Unrated cutoff date:"}, DateEdit{&dtpCutoff, "dtpCutoff"}}, Stretch()},
                  Column{frSelectInService, Check{&chkCallCostZero, "chkCallCostZero", "Call Cost = 00.00 only?"}, Stretch()}}}
            .AddTo(static_cast<QBoxLayout*>(layout()), 0);
    }
    rbUnratable->setChecked(true);
    dtpCutoff->setCalendarPopup(true);
    // Starts at the first day of the previous month: on any day in May it is the first of April.
    dtpCutoff->setDate(rtl::ToQDate(rtl::StartOfTheMonth(rtl::IncMonth(TOrvoDefaults::ServerToday(), -1))));
    // The cutoff is hidden while Unratable is chosen, but LoadData passes its value in that case
    // too.
    const auto showCutoff = [this] {
        lblCutoff->setVisible(!rbUnratable->isChecked());
        dtpCutoff->setVisible(!rbUnratable->isChecked());
    };
    for (QRadioButton* rb : {rbUnratable, rbUnrated, rbBoth})
        ui::Connect(rb, &QRadioButton::toggled, this, showCutoff);
    // Called once by hand, because the button was checked before the handlers were connected.
    showCutoff();
    pnlTop->setMaximumHeight(170);

    secaWriteOffSelectedCalls = TfmBasic::NewSecureAction(this, "secaWriteOffSelectedCalls", QStringLiteral("Write Off Selected Calls"));
    secaWriteOffSelectedCalls->SetSecurityID(UnratedCallsFrame::WriteOffSecurityID);
    secaWriteOffSelectedCalls->OnExecute = [this](TSecureAction&) { WriteOffSelectedCalls(); };
    QAction* first = pumElTree->actions().value(0);
    pumElTree->insertAction(first, secaWriteOffSelectedCalls);
    pumElTree->insertSeparator(first);

    // Rows on other levels are unselected only while the focused row is itself selected. Write-off
    // is enabled by the focused row's level, so this keeps the rest of the selection in step with
    // it.
    CdrConsoles::AfterSelectionChanges(*AnElTree, [this] {
        // The selection stays on the focused row's level.
        if (ui::TreeItem* focused = AnElTree->ItemFocused())
            for (ui::TreeItem* item : AnElTree->SelectedItems())
                if (item->Level() != focused->Level() && focused->Selected())
                    item->SetSelected(false);
        UpdateActions();
    });
    // The focus can move without a change of selection, and UpdateActions depends on the focus.
    AnElTree->OnItemFocused = [this](ui::TreeItem*) { UpdateActions(); };
    UpdateActions();
}

TfrUnratedCallsConsole::~TfrUnratedCallsConsole()
{
    // Both handlers capture this frame, so they are cleared before the tree goes down with the
    // base class.
    AnElTree->OnSelectionChanged = nullptr;
    AnElTree->OnItemFocused = nullptr;
}

TdmUnratedCallsConsole& TfrUnratedCallsConsole::DataInterface()
{
    if (!FDataInterface)
        FDataInterface = std::make_unique<TdmUnratedCallsConsole>();
    return *FDataInterface;
}

void TfrUnratedCallsConsole::UpdateActions()
{
    ui::TreeItem* focused = AnElTree->ItemFocused();
    // Allowed from tariff rows down to single calls. Company and type rows, levels 0 and 1, are
    // left out.
    secaWriteOffSelectedCalls->SetEnabled(focused && focused->Level() >= 2 && focused->Level() <= CallLevel);
}

void TfrUnratedCallsConsole::LoadData()
{
    const int unratable = rbUnratable->isChecked() ? 1 : rbUnrated->isChecked() ? 0 : -1;
    const rtl::TDateTime cutoff = rtl::FromQDate(dtpCutoff->date());
    // The query is opened before the tree is cleared, so if it fails the rows already shown stay.
    std::unique_ptr<TDataSetEnumerator> rows = DataInterface().getUnratedCallsForConsoleIterator(
        unratable, frSelectCompanies->GetCompanyList(), chkCallCostZero->isChecked(), frSelectInService->GetItems()->GetSelectedID(),
        cutoff);
    AnElTree->BeginUpdate();
    AnElTree->Clear();
    // Rows by parent and tag, so that finding one does not walk its siblings.
    QHash<QPair<TItem*, int>, TItem*> found;
    // Remembers the group rows as they are made, so that their totals can be written once after
    // the last record.
    std::vector<TItem*> groups;
    // The fields, looked up once; the rows come in the order of the tree.
    struct TColumns {
        explicit TColumns(db::DataSet& Row)
        {
            const auto field = [&Row](const char* Name) { return &Row.FieldByName(QLatin1String(Name)); };
            Unratable = field("unratable");
            // One entry per group level. The type level has none, because its tag and name come
            // from the unratable flag.
            Ids = {field("CompanyID"), nullptr, field("TariffTypeID"), field("LocID")};
            Names = {field("Company"), nullptr, field("tariffDesc"), field("Location")};
            CallsId = field("CallsId");
            LineNo = field("LineNo");
            Cost = field("cdrCost");
            Count = field("cdrCount");
            Duration = field("callDuration");
            CallDateTime = field("calldatetime");
            // The order must match CellColumns below, since the two are paired by index.
            for (const char* name : {"callfrom", "callTo", "LocationFrom", "CallsRateStatus", "GroupCallType"})
                Cells.push_back(field(name));
        }
        const db::Field *Unratable, *CallsId, *LineNo, *Cost, *Count, *Duration, *CallDateTime;
        std::array<const db::Field*, CallLevel> Ids, Names;
        std::vector<const db::Field*> Cells;
    };
    static constexpr int CellColumns[] = {TItem::colFrom, TItem::colTo, TItem::colLocationFrom, TItem::colRateStatus, TItem::colCallType};
    // Filled at the first record, so an empty result looks up no fields.
    std::optional<TColumns> f;
    // A null ID becomes -1, so records without, say, a tariff type gather in one group under their
    // parent.
    const auto id = [](const db::Field* Field) { return Field->IsNull() ? -1 : Field->AsInteger(); };
    // A new row is filled before it joins its parent: a row in the tree
    // tells the view of every cell set, each time finding its place among
    // thousands of siblings. Calls join their parent in one step at the end.
    std::vector<std::pair<TItem*, std::vector<ui::TreeItem*>>> newCalls;
    for (db::DataSet& row : *rows) {
        if (!f)
            f.emplace(row);
        const int kind = f->Unratable->AsInteger() != 0 ? 1 : 0;
        TItem* path[CallLevel] = {};
        // Walks down from the company, using the row just found as the next parent. Company 3,
        // unratable, tariff type 8 and location 5 are looked up as tag 3 at the top, then 1, 8 and
        // 5, each below the one before. The parent is part of the key because the same tariff type
        // can occur under several companies.
        for (int level = 0; level < CallLevel; ++level) {
            TItem* parent = level ? path[level - 1] : nullptr;
            const int tag = level == 1 ? kind : id(f->Ids[std::size_t(level)]);
            // A missing key is inserted as null. The reference stays valid because nothing else is
            // inserted before the new row is stored through it.
            TItem*& group = found[qMakePair(parent, tag)];
            if (!group) {
                group = UnratedCallsFrame::ItemOf(AnElTree->NewItem());
                group->SetTag(tag);
                group->SetCell(level, level == 1 ? (kind ? QStringLiteral("Unratable") : QStringLiteral("Unrated"))
                                                 : f->Names[std::size_t(level)]->AsString());
                AnElTree->AddExistingItem(parent, group);
                groups.push_back(group);
            }
            path[level] = group;
        }
        const int callsID = id(f->CallsId);
        // A CallsId met again under the same location refills its existing row and does not get a
        // second one.
        TItem*& known = found[qMakePair(path[CallLevel - 1], callsID)];
        const bool isNew = !known;
        TItem* call = known ? known : UnratedCallsFrame::ItemOf(AnElTree->NewItem());
        known = call;
        call->SetTag(callsID);
        call->SetCell(TItem::colLineNo, f->LineNo->AsString());
        call->FCallsId = callsID;
        call->FCost = f->Cost->AsCurrency();
        call->FNoCalls = f->Count->AsInteger();
        // Dividing by 60.0 keeps the fraction: a duration of 90 gives 1.5, where whole numbers
        // would give 1.
        call->FMinutes = f->Duration->AsInteger() / 60.0;
        // A single call has one time, which serves as both ends of the range when it is added to
        // its groups.
        call->FMinCallDateTime = call->FMaxCallDateTime = f->CallDateTime->AsDateTime();
        for (std::size_t i = 0; i < f->Cells.size(); ++i)
            call->SetCell(CellColumns[i], f->Cells[i]->AsString());
        call->SetCell(TItem::colCallsId, QString::number(call->FCallsId));
        call->ShowTotals();
        if (isNew) {
            // Starts a new batch when the location row changes. If a location came back later it
            // would get a second batch, which is still correct but costs another step.
            if (newCalls.empty() || newCalls.back().first != path[CallLevel - 1])
                newCalls.push_back({path[CallLevel - 1], {}});
            newCalls.back().second.push_back(call);
        }
        // The four groups are summed while the records are read, so their totals do not depend on
        // the calls being in the tree yet.
        for (TItem* group : path)
            group->AddCall(*call);
    }
    for (const auto& [parent, calls] : newCalls)
        AnElTree->AddExistingItems(parent, calls);
    // Waits until the reading is done, so the total cells are written once per group and not once
    // per call.
    for (TItem* group : groups)
        group->ShowTotals();
    AnElTree->EndUpdate();
    UpdateActions();
}

void TfrUnratedCallsConsole::WriteOffSelectedCalls()
{
    ui::TreeItem* focused = AnElTree->ItemFocused();
    // The same rule as in UpdateActions, checked again before the user is asked for a reason.
    if (!focused || focused->Level() < 2 || focused->Level() > CallLevel)
        return;
    QString reason;
    if (!CdrConsoles::AskWriteOffReason(reason))
        return;
    // Copied now, because the selection is cleared further down while the list is still needed.
    const std::vector<ui::TreeItem*> selected = AnElTree->SelectedItems();
    const std::set<ui::TreeItem*> chosen(selected.begin(), selected.end());
    // A call counts if it is selected itself or lies under a selected tariff or location row.
    // Selecting a location with 40 calls thus yields 40 IDs; a selected company or type row does
    // not bring in its calls.
    const auto picked = [&chosen](ui::TreeItem* Item) {
        for (ui::TreeItem* i = Item; i; i = i->Parent())
            if (chosen.count(i) && (i == Item || i->Level() >= 2))
                return true;
        return false;
    };
    QStringList ids;
    for (ui::TreeItem* item : AnElTree->AllItems())
        if (item->Level() == CallLevel && picked(item))
            ids << QString::number(item->Tag());
    // Nothing to move, so neither the database nor the tree is touched.
    if (ids.isEmpty())
        return;
    // The database goes first: if the move throws, the lines below are not reached and the tree
    // still shows the calls.
    DataInterface().MoveCallsToCallsWrittenOffOrInvalidTable(ids.join(QLatin1Char(',')), reason, WriteOffOrigin);
    AnElTree->BeginUpdate();
    AnElTree->DeselectAll();
    // A selected row below another selected row goes with it.
    for (ui::TreeItem* item : selected) {
        bool under = false;
        for (ui::TreeItem* p = item->Parent(); p && !under; p = p->Parent())
            under = chosen.count(p) > 0;
        if (!under)
            AnElTree->DeleteItem(item);
    }
    // Needed after the deletions, as the groups still hold the sums of the removed calls.
    RecalculateGroups();
    AnElTree->EndUpdate();
    UpdateActions();
}

void TfrUnratedCallsConsole::RecalculateGroups()
{
    // From the location level up to the companies, because a group adds up its direct children and
    // these must already be right. Calls of 2.00 and 3.50 make a location of 5.50, which its
    // tariff row then adds.
    for (int level = CallLevel - 1; level >= 0; --level) {
        std::vector<ui::TreeItem*> empty;
        for (ui::TreeItem* item : AnElTree->AllItems()) {
            if (item->Level() != level)
                continue;
            TItem* group = UnratedCallsFrame::ItemOf(item);
            // Reset to zero before adding, or the old sums would be counted again. A minimum of 0
            // also lets the first child set the start of the range.
            group->FCost = rtl::Currency();
            group->FNoCalls = 0;
            group->FMinutes = 0;
            group->FMinCallDateTime = group->FMaxCallDateTime = 0;
            for (int i = 0; i < group->ChildCount(); ++i)
                group->AddCall(*UnratedCallsFrame::ItemOf(group->Child(i)));
            group->ShowTotals();
            if (group->ChildCount() == 0)
                empty.push_back(group);
        }
        // Collected first and deleted here, so no row disappears while the level is being walked.
        // It must happen before the next level up, so that a parent whose last child has gone is
        // found empty in its turn.
        for (ui::TreeItem* item : empty)
            AnElTree->DeleteItem(item);
    }
}
