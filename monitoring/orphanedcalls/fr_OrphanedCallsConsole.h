#pragma once
// The orphaned calls console's frame: the filters (companies, inbound
// service, line-number patterns, raw kind) over a four-level tree of
// company, office, inbound service and line rows. Group rows carry the sums
// of their lines; the six usage columns show only where some usage is (else
// "Voice Mins" alone). From a line row: go to its holders in the workbench,
// allocate its calls to one of them, write them off with a reason, view them.
//
//   auto* fr = TfrBasic::Create<TfrOrphanedCallsConsole>(pnlFrame);
//   fr->RefreshFrameData();     // Refresh (F5)
#include "dm_OrphanedCallsConsole.h"
#include "shell/trees/fr_OrvoBaseElXTree.h"

#include <memory>

class QAction;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TfrSelectCompaniesEx;
class TfrSelectInService;

// A row of the tree: a group row (company, office, service) or a line row.
class TOrphanedCallsConsoleElXTreeItem : public TOrvoBaseElXTreeItem {
public:
    enum TColumn {
        colCompany, colOffice, colService, colCSM, colLineNo, colImsi, colCallFrom, colDateFrom, colDateTo, colNoCalls,
        colMinutes, colKiloBytes, colParts, colRands, colChannels, colOthers, colCost, colCurrentlyAt, colPreviouslyAt,
        colAfterAt, colStatus, colLastStockAccount, colSimSerialNo, colSimCurrentlyAllocatedTo, colFromRawCdr, ColumnCount
    };
    // The six usage quantities, in column order.
    static constexpr int UsageCount = 6;

    QString CSM, LineNo, Imsi, CallFrom, CurrentlyAt, PreviouslyAt, AfterAt, Status, LastStockAccount, SimSerialNo,
        SimCurrentlyAllocatedTo;
    rtl::TDateTime DateFrom = 0, DateTo = 0;
    int NoCalls = 0;
    double Usage[UsageCount] = {};   // Minutes, KiloBytes, Parts, Rands, Channels, Others
    rtl::Currency Cost;
    bool FromRawCdr = false;

    // Writes every value into its cell.
    void ShowValues();
    void ResetTotals();
};

class TfrOrphanedCallsConsole : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    using TItem = TOrphanedCallsConsoleElXTreeItem;
    explicit TfrOrphanedCallsConsole(QWidget* AOwner = nullptr);
    ~TfrOrphanedCallsConsole() override;

    QWidget* pnlFilters = nullptr;
    TfrSelectCompaniesEx* frSelectCompanies = nullptr;
    TfrSelectInService* frSelectInService = nullptr;
    QPlainTextEdit* memLineNoFilters = nullptr;
    QToolButton* btnClearLineNoFilters = nullptr;
    QRadioButton* rbBothRawAndNonRaw = nullptr;
    QRadioButton* rbOnlyRaw = nullptr;
    QRadioButton* rbOnlyNonRaw = nullptr;

    QMenu* miGoToCustomer = nullptr;
    QMenu* miAllocate = nullptr;
    TSecureAction* secaGoToCurrent = nullptr;
    TSecureAction* secaGoToBefore = nullptr;
    TSecureAction* secaGoToAfter = nullptr;
    TSecureAction* secaGoToLastStockAccount = nullptr;
    TSecureAction* secaAllocateCurrent = nullptr;
    TSecureAction* secaAllocateBefore = nullptr;
    TSecureAction* secaAllocateAfter = nullptr;
    TSecureAction* secaWriteOffAccount = nullptr;
    TSecureAction* secaViewCalls = nullptr;

    TdmOrphanedCallsConsole& DataInterface();
    // The selected line row (the focused one first), nullptr when none.
    TItem* SelectedLine() const;
    void UpdateActions();
    // Sums every group row from its children, levels 2, 1, 0, and applies
    // the usage columns' visibility rule.
    void RecalculateGroups();
    // The origin written-off calls are stamped with.
    static inline const QString WriteOffOrigin = QStringLiteral("Orphaned Calls Console");

protected:
    void DoLoadData() override;
    TRowClass GetDefaultElXTreeItemClass() const override;

private:
    TItem* GroupRow(ui::GridRow* Parent, int Level, int ID, const QString& Name);
    void Allocate(TCurrentBeforeAfter Kind);
    void WriteOff();
    void ViewCalls();
    // Removes group rows left without children, repeatedly.
    void RemoveEmptyGroups();
    std::unique_ptr<TdmOrphanedCallsConsole> FDataInterface;
};

// The line's calls between two times: a one-row header strip over the list.
class TfmViewOrphanedCallsDetail;
