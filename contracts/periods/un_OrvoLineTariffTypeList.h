#pragma once
// Light tariff-period lists: the periods of a line (TOrvoLineTariffTypeList,
// one unbroken chain) and the value-added-service periods of a contract
// (TOrvoVASContractTariffTypeList, no overlap within a VAS tariff type group).
// Both are exchanged with a report-style list view whose rows hold:
//   column 0  tariff type description; data = period ID (-1 for new)
//   column 1  activation date; data = tariff type ID
//   column 2  disconnection date (empty = open)
//   VAS only: column 3 last modified date, column 4 last modified by,
//             column 5 VAS tariff type group ID
// Dates are "yyyy/mm/dd hh:mm:ss". The checks leave the list's order alone.
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_ItemList.h"
#include "platform/rtl/DateTime.h"
#include <QString>

class TOrvoLineTariffTypeItem : public TOrvoItem {
public:
    TOrvoLineTariffTypeItem();

    rtl::TDateTime GetActiveDate() const { return FActiveDate; }
    // Milliseconds are cleared.
    void SetActiveDate(rtl::TDateTime Value);
    // Null while the period is open; made on first read.
    INullDateTimePtr GetDisconDate() const;
    // Copies the value, then clears its milliseconds.
    void SetDisconDate(const INullDateTimePtr& Value);
    int GetTariffTypeID() const { return FTariffTypeID; }
    void SetTariffTypeID(int Value) { FTariffTypeID = Value; }

    using TOrvoItem::Assign;
    // From another period: ID, dates and tariff type, not the description.
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TOrvoLineTariffTypeItem"); }

private:
    rtl::TDateTime FActiveDate = 0.0;
    mutable INullDateTimePtr FDisconDate;
    int FTariffTypeID = 0;
};

class TOrvoVASContractTariffTypeItem : public TOrvoLineTariffTypeItem {
public:
    int GetVASTariffTypeGroup() const { return FVASTariffTypeGroup; }
    void SetVASTariffTypeGroup(int Value) { FVASTariffTypeGroup = Value; }
    QString GetLastModifiedBy() const { return FLastModifiedBy; }
    void SetLastModifiedBy(const QString& Value) { FLastModifiedBy = Value; }
    INullDateTimePtr GetLastModifiedByDate() const;
    // Copies the value, then clears its milliseconds.
    void SetLastModifiedByDate(const INullDateTimePtr& Value);

    using TOrvoLineTariffTypeItem::Assign;
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TOrvoVASContractTariffTypeItem"); }

private:
    int FVASTariffTypeGroup = 0;
    QString FLastModifiedBy;
    mutable INullDateTimePtr FLastModifiedByDate;
};

class TOrvoLineTariffTypeList : public TOrvoItemList {
public:
    TOrvoLineTariffTypeList();

    TOrvoLineTariffTypeItem* Period(int Index) const { return static_cast<TOrvoLineTariffTypeItem*>(GetItem(Index)); }
    TOrvoLineTariffTypeItem* AddPeriod() { return static_cast<TOrvoLineTariffTypeItem*>(Add()); }

    // The periods as one chain ("Tariff"); the checker's message passes unchanged.
    void CheckOverlapsAndGaps() const;

    using TOrvoItemList::Assign;
    using TOrvoItemList::AssignTo;
    void Assign(QTreeWidget& ListView) override;
    void AssignTo(QTreeWidget& ListView) const override;
    QString ClassName() const override { return QStringLiteral("TOrvoLineTariffTypeList"); }

protected:
    explicit TOrvoLineTariffTypeList(const TOrvoItemClass& AClassType);
    // One row's columns beyond the line layout.
    virtual void ReadRow(QTreeWidgetItem& Row, TOrvoLineTariffTypeItem& Period) const;
    virtual void WriteRow(const TOrvoLineTariffTypeItem& Period, QTreeWidgetItem& Row) const;
};

class TOrvoVASContractTariffTypeList : public TOrvoLineTariffTypeList {
public:
    TOrvoVASContractTariffTypeList();

    TOrvoVASContractTariffTypeItem* VASPeriod(int Index) const
    {
        return static_cast<TOrvoVASContractTariffTypeItem*>(GetItem(Index));
    }
    TOrvoVASContractTariffTypeItem* AddVASPeriod() { return static_cast<TOrvoVASContractTariffTypeItem*>(Add()); }

    // Group by group; any failure reads
    // "A Value Added Service Group may not have overlapping dates."
    void CheckForGroupOverLaps() const;
    QString ClassName() const override { return QStringLiteral("TOrvoVASContractTariffTypeList"); }

protected:
    void ReadRow(QTreeWidgetItem& Row, TOrvoLineTariffTypeItem& Period) const override;
    void WriteRow(const TOrvoLineTariffTypeItem& Period, QTreeWidgetItem& Row) const override;
};
