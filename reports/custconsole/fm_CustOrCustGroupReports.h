#pragma once
// "Other Customer Reports": customer documents made in the client for one
// customer or one customer group. The user picks a report and a destination,
// fills the report's properties frame and queues the request; "&Go" has the
// report printer prepare every queued request on the batcher of its
// destination, asks once for the e-mail of all e-mailed reports, then runs
// the e-mail, print, screen and preview batchers and empties the queue.
//
//   auto* f = TfmBasic::Create<TfmCustOrCustGroupReports>();
//   f->SetCustID(custID);              // or SetCustGroupID(groupID)
//   f->cboReportType->setCurrentIndex(...); f->actQueue->trigger(); f->actGo->trigger();
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_ControlBar.h"
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class TCustReportElxi;
class TfrRPTProperties;
class TfrRPTItemisedBill;
class TOrvoIDStringList;
class TOrvoReportPrinter;
class TSecureAction;
namespace ui { class GridTreeControl; }

class TfmCustOrCustGroupReports : public TfmControlBar {
    Q_OBJECT
    Q_PROPERTY(int CustID READ GetCustID WRITE SetCustID)
public:
    explicit TfmCustOrCustGroupReports(QWidget* AOwner = nullptr);
    ~TfmCustOrCustGroupReports() override;

    static inline const QString Caption = QStringLiteral("Other Customer Reports");
    static constexpr int DebugDrawCommandSecurityID = 370;
    // The queue's columns.
    static constexpr int ReportColumn = 0;
    static constexpr int DestinationColumn = 1;

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    int GetCustGroupID() const { return FCustGroupID; }
    void SetCustGroupID(int Value);
    int GetContactID() const { return FContactID; }

    // The properties frame class of a report type, made for this window; nullptr for a type without one.
    using TFrameMaker = std::function<TfrRPTProperties*(TfmCustOrCustGroupReports& Owner)>;
    static TFrameMaker FrameMakerOf(int ReportTypeID);

    TfrRPTProperties* PropertiesFrame() const { return FPropertiesFrame; }
    TOrvoReportPrinter& ReportPrinter();
    bool CanQueue() const;
    // "&Queue -->": the current request as one entry (one per selected invoice, per month of a multi-month bill).
    void Queue();
    // "&Go": prepares and runs every queued request, then empties the queue.
    void Go();
    void RemoveSelected();
    void UpdateActions();
    int QueueCount() const;
    TCustReportElxi* QueueEntry(int Index) const;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    QToolBar* tbMain = nullptr;
    QLabel* lblAccountName = nullptr;
    QLineEdit* edtAccountNo = nullptr;
    QLineEdit* edtAccountName = nullptr;
    QLabel* lblCustContact = nullptr;
    QLineEdit* edtCustContact = nullptr;
    QPushButton* btnCustContact = nullptr;
    QCheckBox* chkZipBilling = nullptr;
    QComboBox* cboRequestEmailReceipt = nullptr;
    QCheckBox* chkSilentExceptions = nullptr;
    QLabel* lblInternalUseOnly = nullptr;
    QComboBox* cboReportType = nullptr;
    QComboBox* cboReportOption = nullptr;
    QLabel* lblScreenView = nullptr;
    QComboBox* cbxReportDestination = nullptr;
    QWidget* pnlProperties2 = nullptr;
    QWidget* pnlProperties3 = nullptr;
    QPushButton* btnQueue = nullptr;
    ui::GridTreeControl* elxtReport = nullptr;

    TSecureAction* actGo = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actQueue = nullptr;
    TSecureAction* actRemove = nullptr;
    TSecureAction* actSelectContact = nullptr;
    TSecureAction* secaGenerate = nullptr;
    TSecureAction* secaDebugDrawCommandClick = nullptr;

private:
    void LoadReportTypes();
    void ReportTypeChange();
    void ReportOptionChange();
    void SelectContact();
    void WatchFrame(QWidget& Frame);
    // The queued entry for the current choices, its parameters from the window.
    TCustReportElxi* NewEntry();
    void QueueFromFrame();
    void AddItemisedBillMonths(TfrRPTItemisedBill& Frame);
    void Prepare(TCustReportElxi& Entry);
    bool RunEmailDialog();
    void ClearRun();
    TOrvoIDStringList& ReportTypes();
    TOrvoIDStringList& ReportOptions();

    TImageList ImageList;
    int FCustID = -1;
    int FCustGroupID = -1;
    int FContactID = -1;
    TfrRPTProperties* FPropertiesFrame = nullptr;
    std::unique_ptr<TOrvoIDStringList> FReportTypes;
    std::unique_ptr<TOrvoIDStringList> FReportOptions;
    std::unique_ptr<TOrvoReportPrinter> FReportPrinter;
};
