#pragma once
// "Line Renewal and Activation Report": for one inbound service, the lines
// activated in a period and the lines whose contracts expire in one. Ticking
// an expiring line marks it renewed (its expiry plus the renewal period);
// "Renew" writes the marked lines' renewal dates, all or none. Both lists
// save as quoted, comma-separated files from their pop-up menu.
#include "un_RenewalActivationReport.h"
#include "reports/stock/un_StockReportText.h"
#include "shell/base/fm_ControlBar.h"
#include "core/lists/un_IDStringList.h"
#include "core/controls/un_ResourceHelper.h"

class QComboBox;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TkvxWriteToFile;
class TSecureAction;
namespace ui {
class NullDateTimePicker;
}

class TfmRenewalActivationReport : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmRenewalActivationReport(QWidget* AOwner = nullptr);
    ~TfmRenewalActivationReport() override;
    QWidget* GetMDIParentForm() const override;

    // The four range ends: null while a picker's box is unticked.
    INullDateTimePtr ActiveStartDate, ActiveEndDate, RenewalStartDate, RenewalEndDate;
    TOrvoActivationItemList& Activations() { return FActivations; }
    TOrvoRenewalActivationItemList& Renewals() { return FRenewals; }
    // -1 when nothing, or an index outside the list, is chosen.
    int ActiveServiceID() const;
    int RenewalServiceID() const;

    void LoadActivations();
    void LoadRenewals();
    // Follows the rows' ticks: a newly ticked row is renewed to its expiry
    // plus the renewal period, an unticked one loses its renewal.
    void MarkRenewals();
    void Renew();
    // The list last pressed on, with the file name it proposes.
    void SaveListToFile();

    TSecureAction *actClose = nullptr, *actRefreshActivations = nullptr, *actRefreshRenewals = nullptr, *actRenew = nullptr,
                  *actSaveToFile = nullptr;
    QTabWidget* pcMain = nullptr;
    ui::NullDateTimePicker *dtpActiveStart = nullptr, *dtpActiveEnd = nullptr, *dtpRenewalStart = nullptr, *dtpRenewalEnd = nullptr;
    QComboBox *cboActiveService = nullptr, *cboRenewalService = nullptr;
    QSpinBox* spnRenewalPeriod = nullptr;
    QTreeWidget *lvActivations = nullptr, *lvRenewals = nullptr;
    QMenu* pmList = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;
    TImageList ImageList;

private:
    void ShowActivations();
    void ShowRenewals();
    void ShowRenewal(QTreeWidgetItem& Row, const TOrvoRenewalActivationItem& Item);
    void PickerChanged(ui::NullDateTimePicker* Picker, INullDateTimePtr& RangeEnd);
    void ListPressed(QTreeWidget* List, const QString& FileName);
    static int ServiceID(const QComboBox& Combo, const TOrvoIDStringList& Services);

    TOrvoRenewalActivationReport FReport;
    TOrvoActivationItemList FActivations;
    TOrvoRenewalActivationItemList FRenewals;
    TOrvoIDStringList FActiveServices, FRenewalServices;
    QTreeWidget* FSaveList = nullptr;
    bool FShowing = false;
};
