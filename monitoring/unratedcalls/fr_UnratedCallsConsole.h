#pragma once
// The unratable and unrated calls console's frame: its own Refresh and Close,
// the filters (companies, kind with the unrated cut-off date, inbound
// service, zero-cost calls only) over a five-level tree of company, kind,
// tariff type, destination and call rows. Group rows carry the cost, count,
// minutes and time range of the calls below them; the selected calls (or
// every call below a selected tariff or destination row) are written off
// with a reason.
//
//   auto* fr = TfrBasic::Create<TfrUnratedCallsConsole>(this);
//   fr->RefreshFrameData();
#include "dm_UnratedCallsConsole.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class TfrSelectCompanies;
class TfrSelectInService;

// A row of the tree with the values its cells show.
class TUnratedCallsElTreeItem : public TIdStrElTreeItem {
public:
    enum TColumn {
        colCompany, colType, colTariff, colLocTo, colLineNo, colFromDateTime, colToDateTime, colFrom, colTo, colLocationFrom,
        colRateStatus, colCallType, colCost, colNoCalls, colMinutes, colCallsId, ColumnCount
    };
    int FCallsId = -1;
    rtl::Currency FCost;
    double FMinutes = 0;
    int FNoCalls = 0;
    rtl::TDateTime FMinCallDateTime = 0, FMaxCallDateTime = 0;

    // Column 0 is the row's text, the others its column texts.
    void SetCell(int Column, const QString& Text);
    // The totals into their cells (group rows: the time range too).
    void ShowTotals();
    void AddCall(const TUnratedCallsElTreeItem& Call);
};

class TfrUnratedCallsConsole : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    using TItem = TUnratedCallsElTreeItem;
    static constexpr int CallLevel = 4;
    explicit TfrUnratedCallsConsole(QWidget* AOwner = nullptr);
    ~TfrUnratedCallsConsole() override;

    QWidget* pnlTop = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnClose = nullptr;
    TfrSelectCompanies* frSelectCompanies = nullptr;
    QRadioButton* rbUnratable = nullptr;
    QRadioButton* rbUnrated = nullptr;
    QRadioButton* rbBoth = nullptr;
    QLabel* lblCutoff = nullptr;
    QDateEdit* dtpCutoff = nullptr;
    TfrSelectInService* frSelectInService = nullptr;
    QCheckBox* chkCallCostZero = nullptr;
    TSecureAction* secaWriteOffSelectedCalls = nullptr;

    TdmUnratedCallsConsole& DataInterface();
    void UpdateActions();
    // The origin written-off calls are stamped with (as the procedures keep it).
    static inline const QString WriteOffOrigin = QStringLiteral("Unrated and unratable Calls Consol");

protected:
    void LoadData() override;

private:
    void WriteOffSelectedCalls();
    // Sums every group row again from the calls below it; groups left
    // without calls go.
    void RecalculateGroups();
    std::unique_ptr<TdmUnratedCallsConsole> FDataInterface;
};
