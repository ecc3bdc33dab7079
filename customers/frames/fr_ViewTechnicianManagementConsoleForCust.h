#pragma once
// The technician console of a customer: its technician log (the job
// history) and its bandwidth records, each entry's HTML page shown in the
// system's HTML viewer or in the program's browser window. The frame sits on
// the customer workbench, which finds it by class name in the registry of
// customer frames.
#include "customers/bases/fr_CustInfo.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QTabWidget;
class QWidget;
class TDbGridColumnSelector;
class TSecureAction;
class TdmTechnicianManagementConsole;
namespace ui {
class DataGrid;
}

class TfrViewTechnicianManagementConsoleForCust : public TfrCustInfo {
    Q_OBJECT
public:
    explicit TfrViewTechnicianManagementConsoleForCust(QWidget* AOwner = nullptr);
    ~TfrViewTechnicianManagementConsoleForCust() override;

    using TfrCustInfo::Load;
    // The history log (with "Include Archived?") and the bandwidth list.
    void Load() override;
    // Closes the lists and forgets the customer.
    void Clear() override;
    // Shows the "History Log" page.
    void Intitialize();
    // The "Bandwidth" page shows only while the user may view bandwidth.
    void CheckViewPerm() override;

    // Made on first use.
    TdmTechnicianManagementConsole& Console();

    // Writes the page into a private temporary file and shows it.
    void ShowHistoryLogDetails();
    void ShowBandwidthDetails();

    QTabWidget* pcConsole = nullptr;
    QWidget* tsHistoryLog = nullptr;
    QWidget* tsBandwidth = nullptr;
    ui::DataGrid* dbgHistoryLog = nullptr;
    ui::DataGrid* dbgBandwidth = nullptr;
    QCheckBox* chkIncludeArchived = nullptr;
    QWidget* pnlViewIn = nullptr;
    QComboBox* cbxViewIn = nullptr;
    TSecureAction* secaShowHistoryLog = nullptr;
    TSecureAction* secaShowBandwidth = nullptr;
    TDbGridColumnSelector* HistoryLogColumns = nullptr;
    TDbGridColumnSelector* BandwidthColumns = nullptr;

    // The browser window that shows a page when "View in:" names it.
    // Installed by: none (the program's own window); tests replace it.
    static inline std::function<void(const QString& Caption, const QString& FileName)> ShowInBrowserHook;

private:
    void ShowDetails(const QString& HTML, const QString& Caption);
    void UpdateActions();
    void TitleColumns();

    std::unique_ptr<TdmTechnicianManagementConsole> FConsole;
};
