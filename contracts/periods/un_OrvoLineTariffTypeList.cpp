/*
 * Fills, checks and shows lists of tariff periods. A list view's rows become items through Assign
 * and go back through AssignTo; both handle the shared columns themselves and leave further
 * columns to ReadRow and WriteRow, which the VAS list overrides. The two checks copy the dates
 * into temporary TDateRangeList objects, because those sort themselves, and let them raise the
 * exception. Activation and disconnection dates set through the item setters lose their
 * milliseconds, so comparisons work on whole seconds.
 */
#include "un_OrvoLineTariffTypeList.h"
#include "un_DateRangeList.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"

#include <QList>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

namespace {

// Positions in the list view's rows. Columns 0 and 1 also carry an ID under OrvoIDRole, so moving
// a column means moving its data in both Assign and AssignTo.
enum Column { colCaption = 0, colActive = 1, colDiscon = 2, colLastModified = 3, colLastModifiedBy = 4, colGroup = 5 };

// Column 2 is written in this format and parsed again by StdStrToDateTime in Assign, so the two
// must continue to agree.
const QString StdFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");

} // namespace

// ---- TOrvoLineTariffTypeItem

TOrvoLineTariffTypeItem::TOrvoLineTariffTypeItem() { SetID(-1); }

void TOrvoLineTariffTypeItem::SetActiveDate(rtl::TDateTime Value) { FActiveDate = WithoutMilliSeconds(Value); }

// The returned pointer is the item's own instance, not a copy: Assign from the list view sets the
// date straight through it. Creating it on demand lets callers use the result without a null
// check.
INullDateTimePtr TOrvoLineTariffTypeItem::GetDisconDate() const
{
    if (!FDisconDate)
        FDisconDate = CreateNullDateTime();
    return FDisconDate;
}

// The value is copied into the existing instance instead of replacing the pointer, so a pointer
// obtained earlier from GetDisconDate still shows the current date.
void TOrvoLineTariffTypeItem::SetDisconDate(const INullDateTimePtr& Value)
{
    const INullDateTimePtr own = GetDisconDate();
    own->Assign(Value);
    ClearMilliSeconds(own);
}

void TOrvoLineTariffTypeItem::Assign(const TOrvoItem& Source)
{
    // The source's real type decides: a source that is no tariff period is left to the base class,
    // and nothing of this class changes.
    const auto* period = dynamic_cast<const TOrvoLineTariffTypeItem*>(&Source);
    if (!period) {
        TOrvoItem::Assign(Source);
        return;
    }
    SetID(period->GetID());
    SetActiveDate(period->GetActiveDate());
    SetDisconDate(period->GetDisconDate());
    SetTariffTypeID(period->GetTariffTypeID());
}

// ---- TOrvoVASContractTariffTypeItem

INullDateTimePtr TOrvoVASContractTariffTypeItem::GetLastModifiedByDate() const
{
    if (!FLastModifiedByDate)
        FLastModifiedByDate = CreateNullDateTime();
    return FLastModifiedByDate;
}

void TOrvoVASContractTariffTypeItem::SetLastModifiedByDate(const INullDateTimePtr& Value)
{
    const INullDateTimePtr own = GetLastModifiedByDate();
    own->Assign(Value);
    ClearMilliSeconds(own);
}

void TOrvoVASContractTariffTypeItem::Assign(const TOrvoItem& Source)
{
    TOrvoLineTariffTypeItem::Assign(Source);
    // A plain line period as source has no group or modification data, so those three members then
    // keep their present values.
    if (const auto* period = dynamic_cast<const TOrvoVASContractTariffTypeItem*>(&Source)) {
        SetVASTariffTypeGroup(period->GetVASTariffTypeGroup());
        SetLastModifiedBy(period->GetLastModifiedBy());
        SetLastModifiedByDate(period->GetLastModifiedByDate());
    }
}

// ---- TOrvoLineTariffTypeList

TOrvoLineTariffTypeList::TOrvoLineTariffTypeList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoLineTariffTypeItem>()) {}

// For derived lists, which pass their own item class. Period and VASPeriod cast without a check,
// so the class given here must match those casts.
TOrvoLineTariffTypeList::TOrvoLineTariffTypeList(const TOrvoItemClass& AClassType) : TOrvoItemList(AClassType) {}

// Works on copies in a temporary list. With seconds as the unit, an end of 2024/01/31 23:59:59
// must be followed by a start of 2024/02/01 00:00:00; a start at 00:00:01 is two units later and
// raises.
void TOrvoLineTariffTypeList::CheckOverlapsAndGaps() const
{
    TDateRangeList ranges;
    for (int i = 0; i < Count(); ++i) {
        auto* range = static_cast<TDateRangeItem*>(ranges.Add());
        // Holds the position in this list, not the period's own ID, so a range can still be traced
        // to its period after sorting.
        range->SetID(i);
        range->SetStartDate(Period(i)->GetActiveDate());
        range->SetEndDate(Period(i)->GetDisconDate());
    }
    ranges.SetResolution(TDayDateTimeUnit::dtuSec);
    ranges.CheckContinous(QStringLiteral("Tariff"));
}

void TOrvoLineTariffTypeList::Assign(QTreeWidget& ListView)
{
    // Earlier items are dropped first, so the list ends up with one item per top-level row, in row
    // order.
    Clear();
    for (int i = 0; i < ListView.topLevelItemCount(); ++i) {
        QTreeWidgetItem& row = *ListView.topLevelItem(i);
        TOrvoLineTariffTypeItem& period = *AddPeriod();
        period.SetID(row.data(colCaption, OrvoIDRole).toInt());
        period.SetDescription(row.text(colCaption));
        period.SetTariffTypeID(row.data(colActive, OrvoIDRole).toInt());
        period.SetActiveDate(StdStrToDateTime(row.text(colActive)));
        const QString discon = row.text(colDiscon);
        if (discon.isEmpty())
            period.GetDisconDate()->SetIsNull(true);
        else
            period.GetDisconDate()->SetDateTime(false, StdStrToDateTime(discon));
        // Called last, when the shared columns are already in the period; an exception from here
        // leaves the list partly filled.
        ReadRow(row, period);
    }
}

void TOrvoLineTariffTypeList::AssignTo(QTreeWidget& ListView) const
{
    // The former state is put back at the end, so a caller that had already switched updates off
    // does not find them on again.
    const bool updates = ListView.updatesEnabled();
    ListView.setUpdatesEnabled(false);
    ListView.clear();
    for (int i = 0; i < Count(); ++i) {
        const TOrvoLineTariffTypeItem& period = *Period(i);
        // Passing the view as parent appends the row and gives the view ownership; its clear()
        // deletes the rows.
        auto* row = new QTreeWidgetItem(&ListView);
        row->setText(colCaption, period.GetDescription());
        row->setData(colCaption, OrvoIDRole, period.GetID());
        row->setText(colActive, DateTimeToStdStr(period.GetActiveDate()));
        row->setData(colActive, OrvoIDRole, period.GetTariffTypeID());
        row->setText(colDiscon, period.GetDisconDate()->GetAsFmtOrvoDateTimeString(StdFormat));
        WriteRow(period, *row);
    }
    ListView.setUpdatesEnabled(updates);
}

void TOrvoLineTariffTypeList::ReadRow(QTreeWidgetItem&, TOrvoLineTariffTypeItem&) const {}

void TOrvoLineTariffTypeList::WriteRow(const TOrvoLineTariffTypeItem&, QTreeWidgetItem&) const {}

// ---- TOrvoVASContractTariffTypeList

TOrvoVASContractTariffTypeList::TOrvoVASContractTariffTypeList()
    : TOrvoLineTariffTypeList(TOrvoItemClass::Of<TOrvoVASContractTariffTypeItem>())
{
}

// Collects the distinct groups first, then checks each in a fresh range list. A period of group 2
// starting on 15 January may therefore lie inside a group 1 period from 1 to 31 January, while a
// second group 1 period starting on 20 January raises.
void TOrvoVASContractTariffTypeList::CheckForGroupOverLaps() const
{
    QList<int> groups;
    for (int i = 0; i < Count(); ++i)
        if (!groups.contains(VASPeriod(i)->GetVASTariffTypeGroup()))
            groups.append(VASPeriod(i)->GetVASTariffTypeGroup());
    for (int group : groups) {
        TDateRangeList ranges;
        for (int i = 0; i < Count(); ++i) {
            const TOrvoVASContractTariffTypeItem& period = *VASPeriod(i);
            if (period.GetVASTariffTypeGroup() != group)
                continue;
            auto* range = static_cast<TDateRangeItem*>(ranges.Add());
            range->SetStartDate(period.GetActiveDate());
            range->SetEndDate(period.GetDisconDate());
        }
        try {
            ranges.CheckVASGroups(QStringLiteral("VAS Tariffs"));
        } catch (const std::exception&) {
            // The checker's own text is replaced, so a period ending before it starts is reported
            // with this message too. The first failing group ends the check.
            throw EOrvoException(QStringLiteral("A Value Added Service Group may not have overlapping dates."));
        }
    }
}

void TOrvoVASContractTariffTypeList::ReadRow(QTreeWidgetItem& Row, TOrvoLineTariffTypeItem& Period) const
{
    // A group text that is not a number raises the conversion error.
    static_cast<TOrvoVASContractTariffTypeItem&>(Period).SetVASTariffTypeGroup(rtl::StrToInt(Row.text(colGroup)));
}

void TOrvoVASContractTariffTypeList::WriteRow(const TOrvoLineTariffTypeItem& Period, QTreeWidgetItem& Row) const
{
    // Valid because the constructor sets the item class to the VAS item.
    const auto& vas = static_cast<const TOrvoVASContractTariffTypeItem&>(Period);
    Row.setText(colLastModified, vas.GetLastModifiedByDate()->GetAsFmtOrvoDateTimeString(StdFormat));
    Row.setText(colLastModifiedBy, vas.GetLastModifiedBy().trimmed());
    Row.setText(colGroup, QString::number(vas.GetVASTariffTypeGroup()));
}
