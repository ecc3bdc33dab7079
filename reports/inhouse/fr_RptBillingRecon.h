#pragma once
// "Inbound CDR Recon": for an inbound service's calls in a billing month or a
// date range, the supplier's cost against the rating's check, the customer's
// and the comparison cost, actual against billed usage, subscriptions and
// profit, at one of four detail levels; columns can be hidden and the grid
// saved as text.
#include "shell/trees/fr_OrvoBaseELTree.h"
#include "un_BillingReconRules.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;
class TfrSelectAccountCode;
class TfrSelectInService;
class TkvxWriteToFile;

class TfrRptBillingRecon : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrRptBillingRecon(QWidget* AOwner = nullptr);
    // Refresh, then the first row selected.
    void Execute();
    int DetailLevel() const;
    // Country IDs are the list positions from 1.
    int CountryID() const;
    bool UseAccID() const;
    billingrecon::TUsageTypes UsageTypes() const;
    void ApplyColumnLayout();
    // Opens the line picker; OK takes the line, and its service shortly after.
    void actViewLines1Execute();
    void secaCopySelectedLineToFilterExecute();
    void secaSaveToTextExecute();

    TfrSelectInService* frSelectInService = nullptr;
    QLineEdit* edtLineNo = nullptr;
    QToolButton* btnLineNo = nullptr;
    QComboBox* cboCountry = nullptr;
    QTabWidget* pcPeriod = nullptr;
    QWidget* tsBillingMonth = nullptr;
    QWidget* tsDateRange = nullptr;
    TfrSelectAccountCode* frSelectAccountCode = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QComboBox* cboSummary = nullptr;
    QListWidget* eltUsageTypeToShow = nullptr;
    QToolButton* btnSaveToText = nullptr;
    TSecureAction* actViewLines1 = nullptr;
    TSecureAction* secaCopySelectedLineToFilter = nullptr;
    TSecureAction* secaSaveToText = nullptr;
    // The picker's service is selected this long after it closes.
    static constexpr int LineServiceDelayMs = 50;
    // Where "Save to text" proposes its file; the user's documents folder when not set.
    // Installed by: none in the program; tests replace it.
    static inline std::function<QString()> SaveFolderHook;

protected:
    void LoadData() override;

private:
    void dtpFromChange();
    void cboSummaryChange();
    void SelectLineService(int ServiceID);
    TkvxWriteToFile* FWriter = nullptr;
};
