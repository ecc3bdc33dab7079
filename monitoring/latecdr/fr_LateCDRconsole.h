#pragma once
// The late CDR console's frame: a summary row per account and grouping of
// late calls, each opening on demand into its calls; the columns "Current
// Account Status", "Provider", "Call Type Group" and "Bill Cycle of Account"
// filter through check menus on their headers, with the received cut-off
// date above the tree. Calls are written off with a reason or marked done.
//
//   auto* fr = TfrBasic::Create<TfrLateCDRconsole>(this);
//   fr->RefreshFrameData();
#include "dm_LateCDRconsole.h"
#include "core/lists/un_IDStringList.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <QPoint>
#include <array>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;

class TLateCdrItem : public ILateCDRConsoleItem {
public:
    int GetCustID() const override { return FCustID; }
    void SetCustID(int Value) override { FCustID = Value; }
    int GetMasterStatusID() const override { return FMasterStatusID; }
    void SetMasterStatusID(int Value) override { FMasterStatusID = Value; }
    int GetInServiceID() const override { return FInServiceID; }
    void SetInServiceID(int Value) override { FInServiceID = Value; }
    int GetCallGroupTypeID() const override { return FCallGroupTypeID; }
    void SetCallGroupTypeID(int Value) override { FCallGroupTypeID = Value; }
    int GetCompanyID() const override { return FCompanyID; }
    void SetCompanyID(int Value) override { FCompanyID = Value; }
    int GetCallsID() const override { return FCallsID; }
    void SetCallsID(int Value) override { FCallsID = Value; }

private:
    int FCustID = -1, FMasterStatusID = -1, FInServiceID = -1, FCallGroupTypeID = -1, FCompanyID = -1, FCallsID = -1;
};

// A row of the tree with its late-CDR values, made on first use.
class TLateCdrElTreeItem : public TIdStrElTreeItem {
public:
    TLateCdrItem& LateCdrItem()
    {
        if (!FItem)
            FItem = std::make_unique<TLateCdrItem>();
        return *FItem;
    }

private:
    std::unique_ptr<TLateCdrItem> FItem;
};

// The list entry bound to a row: its late-CDR values are the row's.
class TLateCdrListItem : public TElTreeItemIDStringWithSubItems, public virtual IOrvoIDStringWithSubItemsAndLateCDRConsoleItem {
public:
    ILateCDRConsoleItem& GetLateCDRConsoleItem() override;
};

class TfrLateCDRconsole : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    enum TColumn {
        colAccount, colClient, colOffice, colMasterStatus, colProvider, colCallTypeGroup, colFirstReceived, colLastReceived, colUsage,
        colNoOfCalls, colSupplierCost, colCustomerCost, colBillCycle, colLineNo, colCallDateTime, ColumnCount
    };
    // The four header filters, in the order of their columns.
    enum TFilter { fltMasterStatus, fltProvider, fltCallTypeGroup, fltBillCycle, FilterCount };
    explicit TfrLateCDRconsole(QWidget* AOwner = nullptr);
    ~TfrLateCDRconsole() override;

    QWidget* pnlTop = nullptr;
    QCheckBox* chkCutoff = nullptr;
    QDateEdit* dtpCutoff = nullptr;
    QLabel* lblFilters = nullptr;
    TSecureAction* secaWriteOff = nullptr;
    TSecureAction* secaMarkDone = nullptr;

    // The filter's check menu, filled on first use: "Select all", "Unselect
    // all", "Invert selection", "Done", then one checked entry per value.
    QMenu* FilterMenu(TFilter Filter);
    // The IDs above 0 of the checked values, joined by ",".
    QString FilterText(TFilter Filter);
    static TFilter FilterOfColumn(int Column, bool& IsFilter);
    TLateCdrElTreeItem* LateRow(ui::TreeItem* Item) const { return static_cast<TLateCdrElTreeItem*>(Item); }
    void UpdateActions();
    static inline const QString WriteOffOrigin = QStringLiteral("Late CDR Console");

protected:
    void LoadData() override;
    TElTreeItemIDStringClass GetElTreeItemIDStringClass() const override;

private:
    void PopupFilterMenu(TFilter Filter, const QPoint& At);
    void FillFilterValues(TFilter Filter, TOrvoIDStringList& Values);
    void ExpandSummary(ui::TreeItem* Item);
    std::optional<rtl::TDateTime> Cutoff() const;
    // The selected call rows of the focused row's summary row, in order.
    std::vector<ui::TreeItem*> SelectedCallsOfFocusedSummary() const;
    void WriteOff();
    void MarkDone();

    std::array<QMenu*, FilterCount> FMenus{};
    std::array<QPoint, FilterCount> FShownAt{};
    bool FAdjustingSelection = false;
};
