#pragma once
// "Customer Billing Reports": asks the reporting web service for finished
// customer documents (invoices, itemised bills, statements, route usage,
// billing analyses, top numbers), one queued request at a time, downloads
// each into the instance temp folder and shows, e-mails or prints it; every
// delivered document leaves a completed history task on the customer.
// A child of the main window that the workbench opens through "CustID".
//
//   auto* f = TfmBasic::Create<TfmCustReports>();
//   f->SetcustID(custID);
//   f->cboReport->setCurrentIndex(...); f->actQueue... ; f->Go();
#include "core/controls/un_ResourceHelper.h"
#include "reporting/webconsole/un_ReportHelper.h"
#include "shell/base/fm_ControlBar.h"
#include <QStringList>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class TelxtReportQueueItem;
class TfrCustReportQueue;
class TfrSelectAccountCodesEx;
class TOrvoBasicEmail;
class TSecureAction;
namespace ui {
class GridRow;
class GridTreeControl;
} // namespace ui

class TfmCustReports : public TfmControlBar {
    Q_OBJECT
    Q_PROPERTY(int CustID READ GetcustID WRITE SetcustID)
public:
    explicit TfmCustReports(QWidget* AOwner = nullptr);
    ~TfmCustReports() override;

    static inline const QString Caption = QStringLiteral("Customer Billing Reports");
    static constexpr int DebugRestReportsSecurityID = 434;
    static constexpr int AlsoAuditViewedReportsSecurityID = 516;
    static constexpr int HistorySubCategoryID = 9;

    // Installed by: none in the program (fn::PrintDocuments prints on the current printer); tests replace it.
    static inline std::function<void(const QStringList& Files, const QString& PrinterName)> PrintDocumentsHook;

    int GetcustID() const { return FCustID; }
    void SetcustID(int Value);
    // One invoice entry for viewing, run at once.
    void ManualyViewInvoice(int BillId, int FormatId, const QString& AInvoiceNo, const QString& AService,
                            const QString& AAccountCode, const QString& Format);

    int SelectedReportID() const;
    // The first visible checked format; ID -1 and empty texts for none.
    TFormatRecord CheckedFormat() const;
    int DestinationIndex() const;
    bool CanQueue() const;
    // "&Queue -->": the current choices as one entry (each checked invoice for report 1).
    void Queue();
    // "&Go": runs the queue (the current choice when it is empty).
    void Go();
    // The URL of the current choices for the report; BillID for an invoice.
    QString BuildURL(int ReportID, const QString& Format, int BillID) const;
    // Text of the REST client's settings with every secret masked.
    QString RestComponentsText() const;
    void UpdateActions();

    QWidget* GetMDIParentForm() const override { return MainForm(); }
    TfrCustReportQueue* QueueFrame() const { return FfrCustReportQueue; }

    QToolBar* tbMain = nullptr;
    QToolButton* tbtDebug = nullptr;
    QTabWidget* pcTop = nullptr;
    QWidget* tsTop = nullptr;
    QWidget* tsDebug = nullptr;
    QLineEdit* edtAccountNo = nullptr;
    QLineEdit* edtAccountName = nullptr;
    QComboBox* cboReport = nullptr;
    ui::GridTreeControl* elxtFormats = nullptr;
    QWidget* rgDestination = nullptr;
    QButtonGroup* rgDestinationGroup = nullptr;
    QRadioButton* rbPrint = nullptr;
    QCheckBox* chkZipAttachements = nullptr;
    QWidget* pnlPrinter = nullptr;
    QComboBox* cboPrinter = nullptr;
    QPushButton* btnPrinterSetup = nullptr;
    QDoubleSpinBox* elspeReqTimeout = nullptr;
    QPushButton* btnQueue = nullptr;
    QWidget* pnlService = nullptr;
    QComboBox* cboService = nullptr;
    QWidget* pnlAccCode = nullptr;
    QComboBox* cboAccounyCode = nullptr;
    QCheckBox* chkAcctCode24 = nullptr;
    QWidget* pnlItemised = nullptr;
    QRadioButton* rbGroupByDescription = nullptr;
    QRadioButton* rbGroupByLineNo = nullptr;
    QRadioButton* rbGroupByExtension = nullptr;
    QCheckBox* chkItemisedSummary = nullptr;
    QCheckBox* chkComparative = nullptr;
    QWidget* pnlAccountCodes = nullptr;
    TfrSelectAccountCodesEx* frSelectAccountCodes = nullptr;
    QWidget* pnlInvoices = nullptr;
    QComboBox* cboInvoiceAccountCodes = nullptr;
    ui::GridTreeControl* elxtInvoices = nullptr;
    QWidget* pnlReportTree = nullptr;
    QPushButton* btnRestCompsToClipboard = nullptr;

    TSecureAction* actGo = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* secaQueue = nullptr;
    TSecureAction* secaDebugRestReports = nullptr;
    TSecureAction* secaAlsoAuditViewedReports = nullptr;
    TSecureAction* secaRestCompsToClipboard = nullptr;
    // "QueueJoining" of the queue button.
    TImageList ImageList;

    bool InvoicesLoaded = false;
    QString FEnquiriesEmailAddr;
    QString FCompanyDisplayAs;
    QString FCompanyTelephoneNumber;

protected:
    void AfterConstruction() override;

private:
    struct TRun;
    void LoadCustomer();
    void PopulateReportList();
    void ReportChanged();
    void InitAccountCodeList();
    void LoadInvoices();
    void FilterInvoices();
    void FormatChosen();
    void LoadPrinters();
    void ShowPrinterControls();
    void LoadReportInfoForCust();
    TelxtReportQueueItem* AddEntry(int ReportID, const QString& ReportText, const QString& URL, const QString& AccCode,
                                   const QString& Service, const QString& AccountCodes, const QString& InvNo,
                                   const QString& GroupBy, bool Summary, bool Comparative);
    bool RunEmailDialog(TOrvoBasicEmail& Sender);
    void Fetch(TRun& Run, TelxtReportQueueItem& Entry);
    void WriteHistoryTask(const TelxtReportQueueItem& Entry, const QString& Subject, const QString& Note);
    QString CheckedGroupByCaption() const;
    QString BillingHelpText() const;

    int FCustID = -1;
    QString FAcctNo;
    TfrCustReportQueue* FfrCustReportQueue = nullptr;
};

// The same window as a plain, hidden window: the invoice form fetches and
// opens one invoice through it.
class TfmCustReports_NotMdi : public TfmCustReports {
    Q_OBJECT
public:
    explicit TfmCustReports_NotMdi(QWidget* AOwner = nullptr) : TfmCustReports(AOwner) {}
    QWidget* GetMDIParentForm() const override { return nullptr; }
};
