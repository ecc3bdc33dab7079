/*
 * Keeps the statistics in a tree control, with each service, week and day object bound to one
 * node. Adding a child makes the node first, then the object, then ties the two; lookups go back
 * from node to object. A setter leads through ValuesChanged to one of the Write functions, which
 * rewrites the row from the object's getters. An object can outlive its node: it then keeps its
 * values but writes no cells. The tree must create TCDRStatElTreeItem nodes, because the binding
 * casts to that type unchecked.
 */
#include "un_CDRStatElTree.h"
#include "platform/rtl/Format.h"

#include <QColor>

// ---- nodes

TCDRStatElTreeItem::TCDRStatElTreeItem()
{
    SetParentColors(false);
    SetColor(Qt::black);
    SetBkColor(Qt::white);
    SetRowBkColor(Qt::white);
}

void TCDRStatElTreeItem::SetSubItemAsText(int Index, const QString& Text, int ID)
{
    // Index counts column texts, one less than the column number. Index 2 on a node without column
    // texts adds two empty ones, slots 0 and 1, and leaves slot 2 to SetColumnText.
    while (ColumnTextCount() < Index)
        AddColumnText(QString(), -1);
    SetColumnText(Index, Text);
    SetColumnObject(Index, ID);
}

void TCDRStatElTreeItem::SetCellRed(int Column, bool Red)
{
    // Takes the column number itself, not the text index one below it that SetSubItemAsText takes.
    if (Red)
        SetCellStyle(Column, {.Color = QColor(Qt::red)});
    else
        ClearCellStyle(Column);
}

bool TCDRStatElTreeItem::CellRed(int Column) const
{
    const CellStyle* style = FindCellStyle(Column);
    return style && style->Color == QColor(Qt::red);
}

// ---- cells

// Named rather than file-local: the library's files are compiled in batches.
namespace CDRStatTree {
QString DateText(rtl::TDateTime Value) { return rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), Value); }
QString NullDateText(const INullDateTimePtr& Value, const QString& Format)
{
    // A missing object and a held null both give an empty cell.
    return !Value || Value->GetIsNull() ? QString() : rtl::FormatDateTime(Format, Value->GetDateTime());
}
QString YesNo(bool Value) { return Value ? QStringLiteral("Yes") : QStringLiteral("No"); }
} // namespace CDRStatTree

void WriteCDRStatServiceCells(TCDRStatElTreeItem& Node, const IOrvoInServicesCDRStat& Stat)
{
    using namespace CDRStatCol;
    using namespace CDRStatTree;
    Node.SetText(Stat.GetInService());
    Node.SetTag(Stat.GetInServiceID());
    Node.SetSubItemAsText(IncompleteDrop - 1, QString::number(Stat.GetServiceIncompleteDropPercent()), -1);
    Node.SetSubItemAsText(ContractAlertDrop - 1, QString::number(Stat.GetContractAlertableDropPercent()), -1);
    Node.SetSubItemAsText(MaxLagDays - 1, QString::number(Stat.GetAcceptableTimeLagDays()), -1);
    Node.SetSubItemAsText(ProviderName - 1, Stat.GetProviderName(), -1);
    Node.SetSubItemAsText(ProviderEmail - 1, Stat.GetProviderEmail(), -1);
    Node.SetSubItemAsText(CCEmail - 1, Stat.GetCCEmail(), -1);
    Node.SetSubItemAsText(BCCEmail - 1, Stat.GetBCCEmail(), -1);
    // Sunday is day 1 and the Su column is 8: dow 1 gives index 7, column 8, and dow 7 gives index
    // 13, column 14, which is Sa.
    for (int dow = 1; dow <= 7; ++dow)
        Node.SetSubItemAsText(Su - 1 + dow - 1, rtl::FormatFloat(QStringLiteral("######0.00"), Stat.GetAvgWeekdayUsage(dow)), -1);
}

void WriteCDRStatWeekCells(TCDRStatElTreeItem& Node, const IOrvoInServicesCDRStatWeek& Week)
{
    using namespace CDRStatTree;
    // This is index 14, so the padding leaves columns 1 to 14 blank on a new week's row.
    Node.SetSubItemAsText(CDRStatCol::Week - 1, DateText(Week.GetWeekStart()), -1);
}

void WriteCDRStatDayCells(TCDRStatElTreeItem& Node, const IOrvoInServicesCDRStatItem& Day)
{
    using namespace CDRStatCol;
    using namespace CDRStatTree;
    Node.SetSubItemAsText(DOW - 1, rtl::FormatDateTime(QStringLiteral("ddd"), Day.GetCallDate()), -1);
    Node.SetSubItemAsText(Date - 1, DateText(Day.GetCallDate()), -1);
    // A day with a holiday name shows its date in red. The call runs for false too, so the red
    // goes when the holiday text is emptied; the same holds for the pending mark below.
    Node.SetCellRed(Date, !Day.GetHoliday().isEmpty());
    Node.SetSubItemAsText(ReceivedFrom - 1, NullDateText(Day.GetFromReceivedDate(), QStringLiteral("yyyy/mm/dd")), -1);
    Node.SetSubItemAsText(ReceivedTo - 1, NullDateText(Day.GetToReceivedDate(), QStringLiteral("yyyy/mm/dd")), -1);
    Node.SetCellRed(ReceivedTo, Day.GetHasPending());
    Node.SetSubItemAsText(InboundCost - 1, rtl::FormatCurr(QStringLiteral("#,##0.00"), Day.GetInboundCost()), -1);
    Node.SetSubItemAsText(UsageMins - 1, rtl::FormatFloat(QStringLiteral("###0.##"), Day.GetUsageMinutes()), -1);
    Node.SetSubItemAsText(UsageMinsPercent - 1, rtl::FormatFloat(QStringLiteral("###0.##"), Day.GetUsagePercentage()), -1);
    // Here the ID holds the number itself; Complete and Overdue below store 1 or 0 and
    // RatedPercent its value, while the other cells carry -1.
    Node.SetSubItemAsText(NoCalls - 1, QString::number(Day.GetNoCalls()), Day.GetNoCalls());
    Node.SetSubItemAsText(NoCallsPercent - 1, rtl::FormatFloat(QStringLiteral("######0.00"), Day.GetNoCallsPercent()), -1);
    Node.SetSubItemAsText(Complete - 1, YesNo(Day.GetComplete()), Day.GetComplete() ? 1 : 0);
    Node.SetSubItemAsText(Overdue - 1, YesNo(Day.GetOverdue()), Day.GetOverdue() ? 1 : 0);
    Node.SetSubItemAsText(DateCompleted - 1, NullDateText(Day.GetCompleteDT(), QStringLiteral("yyyy/mm/dd hh:mm:ss")), -1);
    Node.SetSubItemAsText(RatedPercent - 1, QString::number(Day.GetRatedPercent()), Day.GetRatedPercent());
    Node.SetSubItemAsText(Holiday - 1, Day.GetHoliday(), -1);
    Node.SetSubItemAsText(HasPending - 1, Day.GetHasPending() ? QStringLiteral("Yes") : QString(), -1);
}

// ---- list

IOrvoInServicesCDRStatPtr TOrvoInServicesCDRStatsElTree::GetInServicesCDRStat(int Index) const
{
    if (Index < 0 || Index >= FTree->TopCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return CDRStatOfNode<IOrvoInServicesCDRStat>(FTree->TopItem(Index));
}

int TOrvoInServicesCDRStatsElTree::Count() const { return FTree->TopCount(); }

IOrvoInServicesCDRStatPtr TOrvoInServicesCDRStatsElTree::Add()
{
    ui::TreeItem* node = FTree->AddItem(nullptr);
    // Set before the object is built, because its constructor reads the service ID from the tag.
    node->SetTag(-1);
    node->SetForceButtons(true);
    // The parent pointer comes from shared_from_this, so the list must itself be held by a
    // shared_ptr.
    auto stat = std::make_shared<TOrvoInServicesCDRStatElTree>(
        std::dynamic_pointer_cast<IOrvoServiceCDRStatBase>(shared_from_this()), node);
    SetElTreeItemDataInterface(node, stat);
    return stat;
}

void TOrvoInServicesCDRStatsElTree::Clear() { FTree->Clear(); }

// ---- service

namespace CDRStatTree {
void DeleteChildren(ui::TreeItem* Node)
{
    // Works from the last child back, so the ones still to go keep their indexes.
    while (Node->ChildCount() > 0)
        Node->Tree()->DeleteItem(Node->Child(Node->ChildCount() - 1));
}

ui::TreeItem* ChildNode(const ui::TreeItem* Node, int Index)
{
    // A node that is gone raises the same error as a bad index, so the child getters throw where
    // the count methods give 0.
    if (!Node || Index < 0 || Index >= Node->ChildCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return Node->Child(Index);
}

IOrvoServiceCDRStatBasePtr Self(IInterface& Object)
{
    // The cast has to be dynamic, since IInterface is a virtual base.
    return std::dynamic_pointer_cast<IOrvoServiceCDRStatBase>(Object.shared_from_this());
}
} // namespace CDRStatTree

TOrvoInServicesCDRStatElTree::TOrvoInServicesCDRStatElTree(const IOrvoServiceCDRStatBasePtr& Parent, ui::TreeItem* ANode)
    : TOrvoInServicesCDRStatMemoryAbstract(Parent), TCDRStatNodeBinding(ANode)
{
    TOrvoInServicesCDRStatMemoryAbstract::SetInServiceID(ANode->Tag());
    TOrvoInServicesCDRStatMemoryAbstract::SetInService(ANode->Text());
}

IOrvoInServicesCDRStatWeekPtr TOrvoInServicesCDRStatElTree::AddInServicesCDRStatWeek()
{
    TCDRStatElTreeItem* node = Node();
    if (!node)
        return nullptr;
    ui::TreeItem* child = node->Tree()->AddItem(node);
    // The new week's row stays blank until SetWeekStart writes it.
    auto week = std::make_shared<TOrvoInServicesStatWeekElTree>(CDRStatTree::Self(*this), child);
    SetElTreeItemDataInterface(child, week);
    return week;
}

IOrvoInServicesCDRStatWeekPtr TOrvoInServicesCDRStatElTree::GetInServicesCDRStatWeek(int Index) const
{
    return CDRStatOfNode<IOrvoInServicesCDRStatWeek>(CDRStatTree::ChildNode(Node(), Index));
}

int TOrvoInServicesCDRStatElTree::GetInServicesCDRStatWeekCount() const
{
    const TCDRStatElTreeItem* node = Node();
    return node ? node->ChildCount() : 0;
}

void TOrvoInServicesCDRStatElTree::ClearWeeks()
{
    if (TCDRStatElTreeItem* node = Node())
        CDRStatTree::DeleteChildren(node);
}

void TOrvoInServicesCDRStatElTree::ValuesChanged()
{
    // Each setter rewrites the whole row, so one Assign, with ten single setters and seven weekday
    // values, does it 17 times.
    if (TCDRStatElTreeItem* node = Node())
        WriteCDRStatServiceCells(*node, *this);
}

// ---- week

TOrvoInServicesStatWeekElTree::TOrvoInServicesStatWeekElTree(const IOrvoServiceCDRStatBasePtr& Parent, ui::TreeItem* ANode)
    : TOrvoInServicesStatWeek(Parent), TCDRStatNodeBinding(ANode)
{
}

IOrvoInServicesCDRStatItemPtr TOrvoInServicesStatWeekElTree::AddInServicesCDRStatItem()
{
    TCDRStatElTreeItem* node = Node();
    if (!node)
        return nullptr;
    ui::TreeItem* child = node->Tree()->AddItem(node);
    child->SetTag(-1);
    // The button is needed while the day has no children, as its receiving days are loaded on
    // request.
    child->SetForceButtons(true);
    auto day = std::make_shared<TOrvoInServicesCDRStatItemElTree>(CDRStatTree::Self(*this), child);
    SetElTreeItemDataInterface(child, day);
    return day;
}

IOrvoInServicesCDRStatItemPtr TOrvoInServicesStatWeekElTree::GetInServicesCDRStatItem(int Index) const
{
    return CDRStatOfNode<IOrvoInServicesCDRStatItem>(CDRStatTree::ChildNode(Node(), Index));
}

int TOrvoInServicesStatWeekElTree::Count() const
{
    const TCDRStatElTreeItem* node = Node();
    return node ? node->ChildCount() : 0;
}

void TOrvoInServicesStatWeekElTree::Clear()
{
    if (TCDRStatElTreeItem* node = Node())
        CDRStatTree::DeleteChildren(node);
}

void TOrvoInServicesStatWeekElTree::ValuesChanged()
{
    if (TCDRStatElTreeItem* node = Node())
        WriteCDRStatWeekCells(*node, *this);
}

// ---- day

TOrvoInServicesCDRStatItemElTree::TOrvoInServicesCDRStatItemElTree(const IOrvoServiceCDRStatBasePtr& Parent, ui::TreeItem* ANode)
    : TOrvoInServicesCDRStatItemMemory(Parent), TCDRStatNodeBinding(ANode)
{
}

void TOrvoInServicesCDRStatItemElTree::ValuesChanged()
{
    // Any one setter fills all the day's cells, with defaults for values not set yet: a new day
    // given only its call date shows 0 calls and No under Complete.
    if (TCDRStatElTreeItem* node = Node())
        WriteCDRStatDayCells(*node, *this);
}

// ---- receiving day

void TCDRStatReceivedDayElTree::SetSubItemAsText(int Index, const QString& Text, int ID)
{
    // The dynamic cast drops the write both when the row has no node and when its node is of
    // another class.
    if (auto* node = dynamic_cast<TCDRStatElTreeItem*>(GetElTreeItem()))
        node->SetSubItemAsText(Index, Text, ID);
}

void TCDRStatReceivedDayElTree::SetCellRed(int Column, bool Red)
{
    if (auto* node = dynamic_cast<TCDRStatElTreeItem*>(GetElTreeItem()))
        node->SetCellRed(Column, Red);
}
