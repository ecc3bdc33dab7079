#pragma once
// "Operations Usage Summary": the calls of chosen line allocations over a
// date range, broken down as the user asks. Opened modally for the line
// allocations selected on a service's detail; it reads at once and again on
// "&Refresh", never on a change of the breakdowns alone.
//
//   std::unique_ptr<TfmOperationsUsageSummary> f(TfmBasic::Create<TfmOperationsUsageSummary>());
//   f->Load(allocations);
//   f->ShowModal();
#include "dm_OperationsUsageSummary.h"
#include "shell/base/fm_UtilViewControlBar.h"

class QDateEdit;
class QMenu;
class QRadioButton;
class TOrvoLineAllocationList;
namespace ui {
class TreeControl;
}

class TfmOperationsUsageSummary : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmOperationsUsageSummary(QWidget* AOwner = nullptr);
    ~TfmOperationsUsageSummary() override;

    // The list's columns; the first five are the breakdowns.
    enum { colGrouping, colService, colLineNo, colPlace, colDialCode, colCallCount, colUsage, colFirstCall, colLastCall };
    static inline const QString AllGrouping = QStringLiteral("<all>");

    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbLineNo = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbNonStandard = nullptr;
    ui::TreeControl* lvSummary = nullptr;
    QMenu* pmSummary = nullptr;
    TSecureAction* actCopyAll = nullptr;
    TSecureAction* actCopySelected = nullptr;

    // Keeps a copy of the allocations, reads the summary and fills the list.
    void Load(const TOrvoLineAllocationList& LineAllocations);
    int GetUsageSummaryLevel(int Index) const { return FLevels[std::size_t(Index)]; }
    // Also shows the level on its column's header.
    void SetUsageSummaryLevel(int Index, int Level);
    // A header click: the next level, then the choice that matches.
    void CycleUsageSummaryLevel(int Index);
    void ChoosePreset(TUsageSummaryChoice Choice);
    TUsageSummaryChoice Choice() const;
    const TOrvoUsageSummaryInfoList& Rows() const { return FRows; }

private:
    void FillList();
    void ShowChoice();
    QRadioButton* ChoiceButton(TUsageSummaryChoice Choice) const;

    TOrvoOperationsUsageSummary FSummary;
    TOrvoUsageSummaryInfoList FRows;
    std::unique_ptr<TOrvoLineAllocationList> FLineAllocations;
    TUsageSummaryLevels FLevels{0, 0, 0, 0, 0};
    QIcon FLevelImages[3];
};
