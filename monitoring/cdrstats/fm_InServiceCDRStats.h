#pragma once
// "CDR import console": the CDR import statistics as one tree (inbound
// services, their weeks, the call days, and on request the days on which a
// call day's CDR arrived). A service reloads its days from the server each
// time it is expanded; the import-details choice filters the days; "Edit"
// opens the day or settings editor and saves what it returns; "Add Service"
// gives a further inbound service its settings.
#include "un_CDRStatElTree.h"
#include "shell/base/fm_UtilViewControlBar.h"

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class TdmInServiceCDRStats;
namespace ui { class NullDateTimePicker; }

// The "Import Details:" choices, in their order.
enum class TCDRImportDetails { None, IncompleteOnly, Overdue, Complete, All, ZeroUsage };

// Whether a day shows under the choice: complete days under "Complete", the
// others under "Incomplete only", overdue ones under "Overdue", days of
// exactly 0 minutes under "Zero Usage", every day under "All", none under "None".
bool CDRStatDayVisible(const IOrvoInServicesCDRStatItem& Day, TCDRImportDetails Choice);

class TfmInServiceCDRStats : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    static constexpr int secEditCDRStat = 181;
    static constexpr int secEditServiceSettings = 182;
    static constexpr int secCopy = 260;
    static inline const QString AlreadyAdded = QStringLiteral("The service was already added");
    static inline const QString LastUpdatedSetting = QStringLiteral("CDRImportStatsLastUpdatedDT");

    explicit TfmInServiceCDRStats(QWidget* AOwner = nullptr);
    ~TfmInServiceCDRStats() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    void Refresh();
    TCDRImportDetails ImportDetails() const;
    void SetImportDetails(TCDRImportDetails Choice);
    // Reloads a service node's weeks and days (from the from-date when ticked)
    // and filters them.
    void LoadService(ui::TreeItem* ServiceNode);
    // Reads a day node's receiving days once, while "CDR Received days" is ticked.
    void LoadReceivedDays(ui::TreeItem* DayNode);
    // The selected day or service in its editor; on OK copied back and saved.
    void EditSelected();
    // Picks an inbound service and edits its new settings; raises
    // EOrvoException AlreadyAdded for a service of the tree.
    void AddService();
    void CopyAll();
    void CopySelected();
    void CollapseAll();
    void ExpandAll();
    // The widths of the super header's sections: column 0, then the visible
    // columns of each group.
    std::vector<int> SuperHeaderWidths() const;
    // Binds "Edit" to the selected node as the context menu does on opening.
    void UpdateEditActions();

    ui::TreeControl* tvStats = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QCheckBox* chkShowSettings = nullptr;
    QCheckBox* chkShowExpected = nullptr;
    QCheckBox* chkShowReceivedDays = nullptr;
    QButtonGroup* grpImportDetails = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbIncompleteOnly = nullptr;
    QRadioButton* rbOverdue = nullptr;
    QRadioButton* rbComplete = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbZeroUsage = nullptr;
    ui::NullDateTimePicker* dtpSince = nullptr;
    QLineEdit* edtLastUpdated = nullptr;
    QMenu* pumStats = nullptr;
    QMenu* mnuCopy = nullptr;
    TSecureAction* actEditDay = nullptr;
    TSecureAction* actEditService = nullptr;
    TSecureAction* actAddService = nullptr;
    TSecureAction* actCopy = nullptr;
    TSecureAction* actCopyAll = nullptr;
    TSecureAction* actCopySelected = nullptr;
    TSecureAction* actCollapseAll = nullptr;
    TSecureAction* actExpandAll = nullptr;

private:
    void ImportDetailsChosen();
    void ShowColumns(int First, int Last, bool Visible);
    void ShowSettingsChanged();
    void ShowReceivedDaysChanged();
    void ApplyFilter(ui::TreeItem* ServiceNode);
    void ApplyReceivedDaysSetting(ui::TreeItem* ServiceNode);
    void ShowExpandButtons();
    void FitSuperHeader();
    void ReloadAllServices();
    void NodeExpanded(ui::TreeItem* Node);

    std::unique_ptr<TdmInServiceCDRStats> FDM;
    std::shared_ptr<TOrvoInServicesCDRStatsElTree> FStats;
    bool FLoading = false;
};
