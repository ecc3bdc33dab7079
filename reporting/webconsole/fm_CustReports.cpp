/*
 * Lets the user choose a billing report with its format, destination and parameters, collect such
 * choices in a queue, and run them. Setting the customer loads the shared TReportHelper, whose
 * lists fill the controls; changes to the controls lead to UpdateActions, which decides what can
 * be queued or run. A queued entry carries its own URL, format and destination, so later changes
 * to the report parameters do not affect it. Go then fetches the entries one by one over HTTP and
 * emails, prints or opens the files, writing a history task for the delivered ones.
 */
#include "fm_CustReports.h"
#include "platform/report/report_PrinterSetup.h"
#include "core/data/un_ParamNames.h"
#include "fr_CustReportQueue.h"
#include "un_CustReportsRules.h"
#include "billing/accountcodes/fr_SelectAccountCodesEx.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_EmailUtils.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/system/un_TempFileDeleter.h"
#include "customers/front/un_OrvoCustomers.h"
#include "parties/persons/un_CustContact.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/net/un_OrvoRest.h"
#include "platform/report/report_Printers.h"
#include "platform/report/report_SettingChange.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/users/un_Users.h"
#include "tasks_comms/mail/un_BasicEmail.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "platform/ui/ui_Boundary.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace CustReportsParam {
// These must match the placeholders in the statement of InitAccountCodeList, where they are used
// to look the parameters up.
const QString Last24Only = QStringLiteral("last24Only");
const QString BilledOnly = QStringLiteral("billedOnly");
} // namespace CustReportsParam

namespace custreports {

using namespace un_ReportHelper;

// The column numbers follow the order of the AddColumn calls in the constructor; CheckedFormat
// reads the cells back by them.
constexpr int FormatColumn = 0;
constexpr int MimeColumn = 1;
constexpr int PrintableFormatID = 1;
using Q = TelxtReportQueueItem;

// Restores the cursor, resumes the temp-file deleter, releases the locks.
struct TRunGuard {
    // The files still locked by this run. What is left here when the run ends, normally or through
    // an exception, is released by the destructor.
    QStringList Locked;
    TRunGuard()
    {
        // Qt keeps override cursors on a stack, so this call needs exactly one restore, which the
        // destructor makes.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        GetTempFileDeleter().SetPauseDelete(true);
    }
    ~TRunGuard()
    {
        for (const QString& f : std::as_const(Locked))
            GetFileLocker().RemoveFile(f);
        GetTempFileDeleter().SetPauseDelete(false);
        QApplication::restoreOverrideCursor();
    }
    // Unlocks a file before the run is over and takes it off the list, so that the destructor does
    // not release it a second time.
    void Release(const QString& f)
    {
        GetFileLocker().RemoveFile(f);
        Locked.removeAll(f);
    }
};

} // namespace custreports

// What one call of Go works with. The guard is declared first and is therefore destroyed last,
// after the REST client is gone.
struct TfmCustReports::TRun {
    custreports::TRunGuard Guard;
    // Fetch sorts the files it saved into these lists by the destination of the entry.
    QStringList ViewFiles, EmailFiles, PrintFiles;
    // Messages of entries that failed without stopping the run; Go raises them together at its
    // end.
    QStringList Failures;
    std::unique_ptr<TOrvoRest<net::THTTPBasicAuthenticator>> Rest = std::make_unique<TOrvoRest<net::THTTPBasicAuthenticator>>();
};

// The controls are built before the main signals are connected further down, so filling them here
// does not call handlers that need controls not yet created. The printers are loaded and the
// panels hidden last, when all of them exist.
TfmCustReports::TfmCustReports(QWidget* AOwner) : TfmControlBar(AOwner)
{
    using custreports::Q;
    setObjectName(QStringLiteral("fmCustReports"));
    setWindowTitle(Caption);
    resize(1100, 650);

    actGo = NewSecureAction(this, "actGo", QStringLiteral("&Go"), {}, [this] { Go(); });
    // A modal dialog must be ended with a result, which reject gives as a cancel; a plain window
    // is simply closed.
    actClose = NewSecureAction(this, "actClose", QStringLiteral("&Close"), {}, [this] {
        if (isModal())
            reject();
        else
            close();
    });
    secaQueue = NewSecureAction(this, "secaQueue", QStringLiteral("&Queue -->"), {}, [this] { Queue(); });
    ResourceHelper::AddActionImages(ImageList)(secaQueue, QStringLiteral("QueueJoining"))(actGo, QStringLiteral("Go"))(
        actClose, QStringLiteral("Close"));
    // This action and the next are created with a security ID and no code to run.
    secaDebugRestReports = NewSecureAction(this, "secaDebugRestReports", QStringLiteral("Debug Rest Reports"), {},
                                           DebugRestReportsSecurityID);
    secaAlsoAuditViewedReports = NewSecureAction(this, "secaAlsoAuditViewedReports", QStringLiteral("Also Audit Viewed Reports"),
                                                 {}, AlsoAuditViewedReportsSecurityID);
    secaRestCompsToClipboard = NewSecureAction(this, "secaRestCompsToClipboard", QStringLiteral("Copy Rest Components To Clipboard"),
                                               {}, [this] { QApplication::clipboard()->setText(RestComponentsText()); });

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->addAction(actGo);
    tbMain->addAction(actClose);
    tbtDebug = new QToolButton(tbMain);
    tbtDebug->setObjectName(QStringLiteral("tbtDebug"));
    tbtDebug->setText(QStringLiteral("Debug?"));
    tbtDebug->setCheckable(true);
    // Hidden until AfterConstruction decides by permission whether the user gets to see it.
    tbtDebug->setVisible(false);
    tbMain->addWidget(tbtDebug);
    ControlBarLayout()->addWidget(tbMain);

    auto* splitter = new QSplitter(this);
    MainLayout()->addWidget(splitter, 1);
    pcTop = new QTabWidget(splitter);
    pcTop->setObjectName(QStringLiteral("pcTop"));
    tsTop = new QWidget;
    tsTop->setObjectName(QStringLiteral("tsTop"));
    tsDebug = new QWidget;
    tsDebug->setObjectName(QStringLiteral("tsDebug"));
    pcTop->addTab(tsTop, QStringLiteral("Report parameters"));
    pcTop->addTab(tsDebug, QStringLiteral("Debug"));
    // With the tab bar hidden, the Debug page cannot be reached by the user; the debug button
    // brings the bar back.
    pcTop->tabBar()->setVisible(false);
    btnRestCompsToClipboard = new QPushButton(secaRestCompsToClipboard->text(), tsDebug);
    btnRestCompsToClipboard->setObjectName(QStringLiteral("btnRestCompsToClipboard"));
    ui::Connect(btnRestCompsToClipboard, &QPushButton::clicked, this, [this] { secaRestCompsToClipboard->Execute(); });
    (new QVBoxLayout(tsDebug))->addWidget(btnRestCompsToClipboard);
    // Both directions return to the parameter page. Otherwise switching debug off while the Debug
    // page is open would leave the user there without tabs to get back.
    ui::Connect(tbtDebug, &QToolButton::toggled, this, [this](bool on) {
        pcTop->tabBar()->setVisible(on);
        pcTop->setCurrentWidget(tsTop);
    });

    auto* top = new QVBoxLayout(tsTop);
    auto* head = new QFormLayout;
    top->addLayout(head);
    // Names the widget and returns it, so a control can be named within the call that puts it into
    // a layout.
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    edtAccountNo = new QLineEdit(tsTop);
    edtAccountName = new QLineEdit(tsTop);
    for (QLineEdit* e : {edtAccountNo, edtAccountName})
        e->setReadOnly(true);
    head->addRow(QStringLiteral("Account #:"), named(edtAccountNo, "edtAccountNo"));
    head->addRow(QStringLiteral("Account Name:"), named(edtAccountName, "edtAccountName"));
    cboReport = new QComboBox(tsTop);
    head->addRow(QStringLiteral("Report:"), named(cboReport, "cboReport"));

    elxtFormats = new ui::GridTreeControl(tsTop);
    named(elxtFormats, "elxtFormats");
    elxtFormats->AddColumn(QStringLiteral("Format"), 80);
    elxtFormats->AddColumn(QStringLiteral("MimeContentType"), 200);
    elxtFormats->SetShowCheckboxes(true);
    elxtFormats->setRootIsDecorated(false);
    elxtFormats->setMaximumHeight(120);
    top->addWidget(elxtFormats);

    rgDestination = new QGroupBox(QStringLiteral("Destination"), tsTop);
    named(rgDestination, "rgDestination");
    rgDestinationGroup = new QButtonGroup(rgDestination);
    auto* dest = new QHBoxLayout(rgDestination);
    // The button IDs are more than positions: they are stored as the destination of queue entries
    // and compared with the destination constants of the queue item, so they must keep the same
    // values.
    for (const auto& [text, id] : {std::pair{"View", 0}, std::pair{"Email", 1}, std::pair{"Print", 2}}) {
        auto* b = new QRadioButton(QString::fromLatin1(text), rgDestination);
        rgDestinationGroup->addButton(b, id);
        dest->addWidget(b);
        if (id == 2)
            rbPrint = b;
    }
    rgDestinationGroup->button(0)->setChecked(true);
    top->addWidget(rgDestination);
    chkZipAttachements = new QCheckBox(QStringLiteral("Zip email attachments?"), tsTop);
    top->addWidget(named(chkZipAttachements, "chkZipAttachements"));

    pnlPrinter = named(new QWidget(tsTop), "pnlPrinter");
    auto* printer = new QHBoxLayout(pnlPrinter);
    printer->setContentsMargins(0, 0, 0, 0);
    printer->addWidget(new QLabel(QStringLiteral("Printer:"), pnlPrinter));
    cboPrinter = new QComboBox(pnlPrinter);
    printer->addWidget(named(cboPrinter, "cboPrinter"), 1);
    btnPrinterSetup = new QPushButton(QStringLiteral("Setup"), pnlPrinter);
    printer->addWidget(named(btnPrinterSetup, "btnPrinterSetup"));
    top->addWidget(pnlPrinter);

    elspeReqTimeout = new QDoubleSpinBox(tsTop);
    named(elspeReqTimeout, "elspeReqTimeout");
    elspeReqTimeout->setDecimals(1);
    elspeReqTimeout->setRange(0, 3000000);
    elspeReqTimeout->setSingleStep(1);
    auto* timeout = new QFormLayout;
    timeout->addRow(QStringLiteral("Request Timeout s:"), elspeReqTimeout);
    top->addLayout(timeout);

    pnlAccCode = named(new QWidget(tsTop), "pnlAccCode");
    auto* acc = new QFormLayout(pnlAccCode);
    cboAccounyCode = new QComboBox(pnlAccCode);
    chkAcctCode24 = new QCheckBox(QStringLiteral("Last 24 months only"), pnlAccCode);
    // Checked before any customer is loaded, so the first list of billing months is already the
    // shortened one.
    chkAcctCode24->setChecked(true);
    acc->addRow(QStringLiteral("Billing Month:"), named(cboAccounyCode, "cboAccounyCode"));
    acc->addRow(QString(), named(chkAcctCode24, "chkAcctCode24"));
    top->addWidget(pnlAccCode);

    pnlAccountCodes = named(new QWidget(tsTop), "pnlAccountCodes");
    frSelectAccountCodes = TfrBasic::Create<TfrSelectAccountCodesEx>(pnlAccountCodes);
    (new QVBoxLayout(pnlAccountCodes))->addWidget(frSelectAccountCodes);
    top->addWidget(pnlAccountCodes, 1);

    pnlInvoices = named(new QWidget(tsTop), "pnlInvoices");
    auto* inv = new QVBoxLayout(pnlInvoices);
    auto* invFilter = new QFormLayout;
    cboInvoiceAccountCodes = new QComboBox(pnlInvoices);
    invFilter->addRow(QStringLiteral("Billing Month(s):"), named(cboInvoiceAccountCodes, "cboInvoiceAccountCodes"));
    inv->addLayout(invFilter);
    elxtInvoices = new ui::GridTreeControl(pnlInvoices);
    named(elxtInvoices, "elxtInvoices");
    // LoadInvoices fills these columns by number, and FilterInvoices compares column 0, so the
    // order here must stay in step with both.
    for (const char* c : {"Billing Month", "Inv No", "Service", "Legend"})
        elxtInvoices->AddColumn(QString::fromLatin1(c), 100);
    elxtInvoices->SetShowCheckboxes(true);
    elxtInvoices->setRootIsDecorated(false);
    inv->addWidget(elxtInvoices, 1);
    top->addWidget(pnlInvoices, 1);

    pnlService = named(new QWidget(tsTop), "pnlService");
    auto* svc = new QFormLayout(pnlService);
    cboService = new QComboBox(pnlService);
    svc->addRow(QStringLiteral("Service:"), named(cboService, "cboService"));
    top->addWidget(pnlService);

    pnlItemised = named(new QWidget(tsTop), "pnlItemised");
    auto* itm = new QHBoxLayout(pnlItemised);
    auto* groupBy = new QGroupBox(QStringLiteral("Group By:"), pnlItemised);
    auto* gb = new QVBoxLayout(groupBy);
    rbGroupByDescription = new QRadioButton(QStringLiteral("Description"), groupBy);
    rbGroupByLineNo = new QRadioButton(QStringLiteral("Line No"), groupBy);
    rbGroupByExtension = new QRadioButton(QStringLiteral("Extension"), groupBy);
    gb->addWidget(named(rbGroupByDescription, "rbGroupByDescription"));
    gb->addWidget(named(rbGroupByLineNo, "rbGroupByLineNo"));
    gb->addWidget(named(rbGroupByExtension, "rbGroupByExtension"));
    // One button is checked from the start, so the group-by value is not empty unless the state is
    // changed in code.
    rbGroupByDescription->setChecked(true);
    itm->addWidget(groupBy);
    chkItemisedSummary = new QCheckBox(QStringLiteral("Summary?"), pnlItemised);
    chkComparative = new QCheckBox(QStringLiteral("Comparative?"), pnlItemised);
    itm->addWidget(named(chkItemisedSummary, "chkItemisedSummary"));
    itm->addWidget(named(chkComparative, "chkComparative"));
    top->addWidget(pnlItemised);

    btnQueue = new QPushButton(secaQueue->icon(), secaQueue->text(), tsTop);
    named(btnQueue, "btnQueue");
    ui::Connect(btnQueue, &QPushButton::clicked, this, [this] { secaQueue->Execute(); });
    top->addWidget(btnQueue);
    top->addStretch();

    pnlReportTree = named(new QWidget(splitter), "pnlReportTree");
    FfrCustReportQueue = TfrBasic::Create<TfrCustReportQueue>(pnlReportTree);
    auto* queue = new QVBoxLayout(pnlReportTree);
    queue->setContentsMargins(0, 0, 0, 0);
    queue->addWidget(FfrCustReportQueue);
    splitter->setStretchFactor(1, 1);

    ui::Connect(cboReport, &QComboBox::currentIndexChanged, this, [this] { ReportChanged(); });
    // A new service also runs the whole of ReportChanged, whose last step updates the buttons that
    // depend on a chosen service.
    ui::Connect(cboService, &QComboBox::currentIndexChanged, this, [this] { ReportChanged(); });
    ui::Connect(cboAccounyCode, &QComboBox::currentIndexChanged, this, [this] { UpdateActions(); });
    // The clicked signal is sent for the user's clicks and not for setChecked in code, so the
    // query runs again only when the user changes the box.
    ui::Connect(chkAcctCode24, &QCheckBox::clicked, this, [this] { InitAccountCodeList(); });
    ui::Connect(cboInvoiceAccountCodes, &QComboBox::currentIndexChanged, this, [this] { FilterInvoices(); });
    // Checking a format unchecks the others. Unchecking one leaves no format chosen, and
    // FormatChosen still has to run then, because without a format "Print" is not offered.
    elxtFormats->OnItemChecked = [this](ui::GridRow* Row) {
        // One format at a time.
        if (Row->Checked())
            for (int i = 0; i < elxtFormats->TopCount(); ++i)
                if (elxtFormats->TopRow(i) != Row)
                    elxtFormats->TopRow(i)->SetChecked(false);
        FormatChosen();
    };
    elxtInvoices->OnItemChecked = [this](ui::GridRow*) { UpdateActions(); };
    // The frame has a handler of its own here. It is copied into the lambda before being replaced
    // and is called first; a plain assignment would cut the frame off from its own event.
    frSelectAccountCodes->AnElXTree->OnItemChecked = [this, base = frSelectAccountCodes->AnElXTree->OnItemChecked](ui::GridRow* r) {
        if (base)
            base(r);
        UpdateActions();
    };
    // A change of destination toggles two buttons, the old one off and the new one on; the test
    // lets only the second through.
    ui::Connect(rgDestinationGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            ShowPrinterControls();
    });
    // The printer chosen here is the program's current printer.
    ui::Connect(cboPrinter, &QComboBox::currentIndexChanged, this, [this] {
        report::SharedPrinterSetup().PrinterName = cboPrinter->currentIndex() < 0 ? QString() : cboPrinter->currentText();
        cboPrinter->setToolTip(cboPrinter->currentText());
    });
    ui::Connect(btnPrinterSetup, &QPushButton::clicked, this, [this] {
        // The dialog works on a printer object local to this handler. Only the name is taken over;
        // the other settings made in the dialog end with the object.
        QPrinter printer;
        printer.setPrinterName(cboPrinter->currentText());
        QPrintDialog dialog(&printer, this);
        if (ui::ShowModal(dialog) != ui::ModalResult::mrOk)
            return;
        report::SharedPrinterSetup().PrinterName = printer.printerName();
        // The shared name is already set. If the chosen printer is not in the box, findText gives
        // -1 and the box goes empty; without the block, its handler would then overwrite the
        // shared name with an empty one.
        const QSignalBlocker block(cboPrinter);
        cboPrinter->setCurrentIndex(cboPrinter->findText(printer.printerName()));
        setWindowTitle(printer.printerName());
    });
    // A change of the queue's delete action serves as the cue to look at the queue again, since
    // "Go" depends on whether it is empty.
    ui::Connect(FfrCustReportQueue->actDelete, &QAction::changed, this, [this] { UpdateActions(); });
    // Other setting changes arrive through the same signal, so the parameter is tested before the
    // printer list is rebuilt.
    ui::Connect(&report::SettingChangeNotice::Instance(), &report::SettingChangeNotice::SettingChanged, this, [this](int Parameter) {
        if (Parameter == report::SettingChangeNotice::Printers)
            LoadPrinters();
    });

    // The request's default time-out is 30000 ms: 30 s, rounded to tens.
    elspeReqTimeout->setValue(30);
    LoadPrinters();
    ShowPrinterControls();
    // No report is chosen yet; ReportChanged shows the panels that belong to one.
    for (QWidget* p : {pnlAccCode, pnlAccountCodes, pnlInvoices, pnlService, pnlItemised})
        p->setVisible(false);
    UpdateActions();
}

TfmCustReports::~TfmCustReports() = default;

void TfmCustReports::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    // The permission check has the last word over the programmer flag.
    tbtDebug->setVisible(fn::HasViewPermission(DebugRestReportsSecurityID));
}

// Setting the same customer again does nothing, so this cannot be used to refresh the data.
void TfmCustReports::SetcustID(int Value)
{
    if (Value == FCustID)
        return;
    FCustID = Value;
    LoadCustomer();
}

// Refills everything that depends on the customer. The order matters: the shared helper is loaded
// first, because the report, format, service and invoice lists are read from it afterwards.
void TfmCustReports::LoadCustomer()
{
    QString name;
    TOrvoCustomers().GetAcctNoAcctName(FCustID, FAcctNo, name);
    edtAccountNo->setText(FAcctNo);
    edtAccountName->setText(name);
    TReportHelper& helper = TReportHelper::ReportHelper();
    helper.Load(FCustID);
    // Must be cleared before ReportChanged runs, or the invoices of the former customer would stay
    // in the list.
    InvoicesLoaded = false;
    PopulateReportList();
    ReportChanged();
    {
        // Filling the box would otherwise call ReportChanged while the lists are still being
        // exchanged.
        const QSignalBlocker block(cboService);
        helper.GetServiceList().CopyToTStrings(*cboService);
        // A single service is chosen for the user. With several, none is, which keeps the reports
        // that need a service from being queued until the user picks one.
        cboService->setCurrentIndex(cboService->count() == 1 ? 0 : -1);
    }
    InitAccountCodeList();
    frSelectAccountCodes->LoadForCust(FCustID);
    LoadReportInfoForCust();
    // Repeated because the service was set with signals blocked and the lists have been filled
    // since the first call, and both decide what can be queued.
    ReportChanged();
}

// Fills the format grid with all formats of the helper and the box with its reports. Which formats
// suit the chosen report is settled later, in ReportChanged, by hiding rows.
void TfmCustReports::PopulateReportList()
{
    TReportHelper& helper = TReportHelper::ReportHelper();
    elxtFormats->Clear();
    const un_ReportHelper::TFormatList& formats = helper.GetFormatList();
    for (int i = 0; i < formats.Count(); ++i) {
        ui::GridRow* row = elxtFormats->AddRow();
        row->SetShowCheckBox(true);
        row->SetCheckBoxType(ui::CheckBoxType::RadioButton);
        // The tag carries the format ID, which ReportChanged and CheckedFormat use to identify the
        // row.
        row->SetTag(formats.Items(i).id);
        row->SetCellText(custreports::FormatColumn, formats.Items(i).Description);
        row->SetCellText(custreports::MimeColumn, formats.Items(i).MimeContentType);
    }
    // The first report is selected without a signal, so the caller has to call ReportChanged
    // itself, as LoadCustomer does.
    const QSignalBlocker block(cboReport);
    helper.GetReportList().CopyToTStrings(*cboReport);
    cboReport->setCurrentIndex(cboReport->count() > 0 ? 0 : -1);
}

int TfmCustReports::SelectedReportID() const
{
    return cboReport->currentIndex() < 0 ? -1 : cboReport->currentData().toInt();
}

// Brings formats and panels in line with the chosen report: it hides formats the report does not
// offer, makes sure a visible one is checked, rebuilds the panels, and loads the invoices when
// they are first needed.
void TfmCustReports::ReportChanged()
{
    const int report = SelectedReportID();
    const un_ReportHelper::TReportFormatList& pairs = TReportHelper::ReportHelper().GetReportFormatList();
    bool checkedVisible = false;
    ui::GridRow* firstVisible = nullptr;
    for (int i = 0; i < elxtFormats->TopCount(); ++i) {
        ui::GridRow* row = elxtFormats->TopRow(i);
        // A format is visible if the pair of report and format is in the helper's list.
        row->SetHidden(pairs.IndexOfEntry(report, row->Tag()) < 0);
        if (!row->Hidden()) {
            firstVisible = firstVisible ? firstVisible : row;
            checkedVisible = checkedVisible || row->Checked();
        }
    }
    // The format checked so far has been hidden, or none was checked, so the first visible one
    // takes over. With no visible format, firstVisible is null and all rows end up unchecked.
    if (!checkedVisible)
        for (int i = 0; i < elxtFormats->TopCount(); ++i)
            elxtFormats->TopRow(i)->SetChecked(elxtFormats->TopRow(i) == firstVisible);

    // The panels of the report, top to bottom; other reports leave the panels as they are.
    static const QMap<int, int> known{{1, 0}, {2, 1}, {3, 2}, {5, 3}, {8, 4}, {9, 4}, {10, 5}};
    // The map above turns a report ID into an index of this list. Report 2 gives index 1 and so
    // shows the billing month, the service and the itemised options; reports 8 and 9 share index
    // 4; report 3 has an empty stack. A new stack added in the middle shifts the indexes in the
    // map.
    const std::vector<std::vector<QWidget*>> stacks{{pnlInvoices}, {pnlAccCode, pnlService, pnlItemised}, {},
                                                    {pnlService, pnlAccCode}, {pnlService, pnlAccountCodes},
                                                    {pnlService, pnlAccCode}};
    if (known.contains(report)) {
        auto* layout = static_cast<QVBoxLayout*>(tsTop->layout());
        for (QWidget* p : {pnlAccCode, pnlAccountCodes, pnlInvoices, pnlService, pnlItemised})
            p->setVisible(false);
        // The item right after the printer panel is the time-out row, so the panels start two
        // places on. Inserting a layout item between them means changing this number.
        int at = layout->indexOf(pnlPrinter) + 2;
        for (QWidget* p : stacks[size_t(known.value(report))]) {
            // The panel is taken out and put back at the next place, which gives the order of the
            // stack rather than that of the constructor. The two panels with a list get stretch 1
            // and take the spare height.
            layout->removeWidget(p);
            layout->insertWidget(at++, p, p == pnlInvoices || p == pnlAccountCodes ? 1 : 0);
            p->setVisible(true);
        }
    }
    // Invoices are read when report 1 is first chosen for a customer, not for customers whose
    // invoices are not asked for.
    if (report == 1 && !InvoicesLoaded)
        LoadInvoices();
    FormatChosen();
}

// Reloads the billing months for the customer and the 24-month box. The preselection depends on
// the number of rows: none gives index -1, one gives 0, and two or more give 1, the second row.
void TfmCustReports::InitAccountCodeList()
{
    // Keeps clear and addItem from updating the buttons at each step; UpdateActions is called once
    // at the end instead.
    const QSignalBlocker block(cboAccounyCode);
    cboAccounyCode->clear();
    db::Query q(TdmBasic::SessionConnection());
    q.SetSQL(QStringLiteral("exec dbo.spGetAccountCodesForReportsEx @CustID = :CustID, @last24Only = :last24Only, "
                            "@billedOnly = :billedOnly"));
    q.ParamByName(ParamName::CustID).SetValue(FCustID);
    q.ParamByName(CustReportsParam::Last24Only).SetValue(chkAcctCode24->isChecked());
    q.ParamByName(CustReportsParam::BilledOnly).SetValue(true);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        cboAccounyCode->addItem(q.FieldByName(QStringLiteral("description")).AsString(),
                                q.FieldByName(QStringLiteral("accID")).AsInteger());
    q.Close();
    // The newest month is usually still open: the one before it is the one asked for.
    cboAccounyCode->setCurrentIndex(cboAccounyCode->count() >= 2 ? 1 : cboAccounyCode->count() - 1);
    UpdateActions();
}

// Fills the invoice grid and, from the same rows, the box of billing months that filters it.
void TfmCustReports::LoadInvoices()
{
    elxtInvoices->Clear();
    un_ReportHelper::TInvoiceList& invoices = TReportHelper::ReportHelper().GetInvoiceList();
    invoices.Load(FCustID, -1);
    const QSignalBlocker block(cboInvoiceAccountCodes);
    cboInvoiceAccountCodes->clear();
    // Must stay the first item, because FilterInvoices takes index 0 to mean no filter.
    cboInvoiceAccountCodes->addItem(QStringLiteral("<all>"), -1);
    for (int i = 0; i < invoices.Count(); ++i) {
        const un_ReportHelper::TInvoice& v = invoices.Items(i);
        ui::GridRow* row = elxtInvoices->AddRow();
        row->SetShowCheckBox(true);
        // The invoice ID is kept in the tag; Queue passes it on as the bill ID of the request.
        row->SetTag(v.id);
        row->SetCellText(0, v.AccountCode);
        row->SetCellText(1, v.Description);
        row->SetCellText(2, v.ServiceDescr);
        row->SetCellText(3, v.Legend);
        // Several invoices can share a billing month, which is to appear in the box once.
        if (cboInvoiceAccountCodes->findText(v.AccountCode) < 0)
            cboInvoiceAccountCodes->addItem(v.AccountCode, v.AccID);
    }
    cboInvoiceAccountCodes->setCurrentIndex(0);
    InvoicesLoaded = true;
}

// Filters by the text of column 0. Hiding a row does not uncheck it, so CanQueue and Queue both
// have to skip hidden rows; a checked invoice comes back with its check when the filter is lifted.
void TfmCustReports::FilterInvoices()
{
    const bool all = cboInvoiceAccountCodes->currentIndex() <= 0;
    const QString month = cboInvoiceAccountCodes->currentText();
    for (int i = 0; i < elxtInvoices->TopCount(); ++i)
        elxtInvoices->TopRow(i)->SetHidden(!all && elxtInvoices->TopRow(i)->CellText(0) != month);
    UpdateActions();
}

// Hidden rows are passed over, since a format can be checked and yet not belong to the chosen
// report. Without a match the result is an empty record, which BuildURL turns into format "-1".
TFormatRecord TfmCustReports::CheckedFormat() const
{
    for (int i = 0; i < elxtFormats->TopCount(); ++i) {
        const ui::GridRow* row = elxtFormats->TopRow(i);
        if (!row->Hidden() && row->Checked())
            return MakeFormatRecord(row->Tag(), row->CellText(custreports::FormatColumn), row->CellText(custreports::MimeColumn));
    }
    return {};
}

void TfmCustReports::FormatChosen()
{
    // Only format 1 prints; a chosen "Print" falls back to "View".
    const bool printable = CheckedFormat().id == custreports::PrintableFormatID;
    if (!printable && rbPrint->isChecked())
        rgDestinationGroup->button(0)->setChecked(true);
    // Comes after the fallback to "View": a button hidden while still checked would remain the
    // destination without the user seeing it.
    rbPrint->setVisible(printable);
    ShowPrinterControls();
    UpdateActions();
}

int TfmCustReports::DestinationIndex() const { return rgDestinationGroup->checkedId(); }

void TfmCustReports::LoadPrinters()
{
    // The user's choice stays while the printer exists; else the default, else the first printer.
    const QString chosen = cboPrinter->currentText();
    {
        // Without the block, clear and addItems would briefly make an empty name and then the
        // first printer the program's current one. The shared name is written once, after the
        // final choice.
        const QSignalBlocker block(cboPrinter);
        cboPrinter->clear();
        cboPrinter->addItems(report::PrinterNames());
        // The chosen printer may be gone from the new list; findText then gives -1 and the default
        // printer is tried next.
        int index = chosen.isEmpty() ? -1 : cboPrinter->findText(chosen);
        if (index < 0)
            index = cboPrinter->findText(report::DefaultPrinterName());
        if (index < 0 && cboPrinter->count() > 0)
            index = 0;
        cboPrinter->setCurrentIndex(index);
    }
    // What the box shows is the program's current printer.
    report::SharedPrinterSetup().PrinterName = cboPrinter->currentIndex() < 0 ? QString() : cboPrinter->currentText();
    cboPrinter->setToolTip(cboPrinter->currentText());
}

void TfmCustReports::ShowPrinterControls() { pnlPrinter->setVisible(DestinationIndex() == custreports::Q::dPrint); }

// Reads the contact details used in the subject and the body of the billing email.
void TfmCustReports::LoadReportInfoForCust()
{
    db::Query q(TdmBasic::SessionConnection());
    q.SetSQL(QStringLiteral("exec dbo.spGetReportInfoForCust @custID = :custID"));
    q.ParamByName(ParamName::CustID).SetValue(FCustID);
    q.Open();
    if (!q.Eof()) {
        FEnquiriesEmailAddr = q.FieldByName(QStringLiteral("EnquiriesEmailAddr")).AsString();
        FCompanyDisplayAs = q.FieldByName(QStringLiteral("CompanyDisplayAs")).AsString();
        FCompanyTelephoneNumber = q.FieldByName(QStringLiteral("CompanyTelephoneNumber")).AsString();
    }
    q.Close();
}

// Tells whether the present choice is complete enough to queue. Report 1 needs a checked invoice
// that is visible, reports 2, 5 and 10 a service and a month, report 9 a service and at least one
// account code, and report 3 nothing more. Other reports, 8 among them, cannot be queued. The list
// of queueable reports in UpdateActions repeats these IDs and must be changed along with them.
bool TfmCustReports::CanQueue() const
{
    const auto anyChecked = [](const ui::GridTreeControl* t) {
        for (int i = 0; i < t->TopCount(); ++i)
            if (t->TopRow(i)->Checked() && !t->TopRow(i)->Hidden())
                return true;
        return false;
    };
    const bool service = cboService->currentIndex() >= 0;
    const bool month = cboAccounyCode->currentIndex() >= 0;
    switch (SelectedReportID()) {
    case 1: return anyChecked(elxtInvoices);
    case 2:
    case 5:
    case 10: return service && month;
    case 3: return true;
    case 9: return service && !frSelectAccountCodes->GetAccIdList().isEmpty();
    default: return false;
    }
}

void TfmCustReports::UpdateActions()
{
    // Handlers can call this before the queue frame has been created, and the last line needs it.
    if (!FfrCustReportQueue)
        return;
    const bool can = CanQueue();
    secaQueue->SetEnabled(can);
    btnQueue->setEnabled(can);
    // A report the window offers but never queues: the grey button says why.
    static const QList<int> queueable{1, 2, 3, 5, 9, 10};
    const int report = SelectedReportID();
    btnQueue->setToolTip(report < 0 || queueable.contains(report)
                             ? QString()
                             : QStringLiteral("%1 cannot be queued from this window.").arg(cboReport->currentText()));
    // "Go" is open to a complete choice even with an empty queue, because Go then queues that
    // choice itself.
    actGo->SetEnabled(can || !FfrCustReportQueue->IsEmpty());
}

// The caption doubles as the value sent in the request, so rewording one of these buttons also
// changes the URL.
QString TfmCustReports::CheckedGroupByCaption() const
{
    for (QRadioButton* b : {rbGroupByDescription, rbGroupByLineNo, rbGroupByExtension})
        if (b->isChecked())
            return b->text();
    return {};
}

// Reads the controls whether or not their panels are shown; a box without a selection gives -1.
// The bill ID comes from the caller: Queue passes an invoice's ID for report 1 and -1 for the
// others.
QString TfmCustReports::BuildURL(int ReportID, const QString& Format, int BillID) const
{
    TCustReportRequest r;
    r.ReportID = ReportID;
    r.Format = Format.isEmpty() ? QStringLiteral("-1") : Format;
    r.CustID = FCustID;
    r.ServiceID = cboService->currentIndex() < 0 ? -1 : cboService->currentData().toInt();
    r.AccID = cboAccounyCode->currentIndex() < 0 ? -1 : cboAccounyCode->currentData().toInt();
    r.AccIdList = frSelectAccountCodes->GetAccIdListStr();
    r.BillID = BillID;
    r.GroupBy = CheckedGroupByCaption();
    r.Summary = chkItemisedSummary->isChecked();
    r.Comparative = chkComparative->isChecked();
    return CustReportsRules::BuildURL(TReportHelper::GetReportMainURL(), r);
}

// Adds the choice to the queue, or returns null and adds nothing if the same URL, destination and
// format are already there. An invoice queued for "View" can therefore be queued again for
// "Email", but not twice for "View".
TelxtReportQueueItem* TfmCustReports::AddEntry(int ReportID, const QString& ReportText, const QString& URL, const QString& AccCode,
                                               const QString& Service, const QString& AccountCodes, const QString& InvNo,
                                               const QString& GroupBy, bool Summary, bool Comparative)
{
    using custreports::Q;
    const int destination = DestinationIndex();
    // Relies on one destination button being checked, which the constructor ensures; the group
    // would otherwise give no button here.
    const QString destinationText = rgDestinationGroup->button(destination)->text();
    const TFormatRecord format = CheckedFormat();
    for (int i = 0; i < FfrCustReportQueue->EntryCount(); ++i) {
        const Q* e = FfrCustReportQueue->Entry(i);
        if (e->CellText(Q::colURL) == URL && e->CellText(Q::colDestination) == destinationText
            && e->CellText(Q::colFormat) == format.Description)
            return nullptr;
    }
    Q* e = FfrCustReportQueue->AddEntry();
    e->FReportId = ReportID;
    e->SetParentColors(false);
    e->SetCellText(Q::colReport, ReportText);
    e->SetCellText(Q::colDestination, destinationText);
    // The run goes by this ID, while the text beside it is for display and for the comparison
    // above.
    e->SetDestinationId(Q::colDestination, destination);
    e->SetCellText(Q::colFormat, format.Description);
    e->SetCellText(Q::colAccCode, AccCode);
    e->SetCellText(Q::colService, Service);
    e->SetCellText(Q::colAccountCodes, AccountCodes);
    e->SetCellText(Q::colInvNo, InvNo);
    // Only report 2 shows the itemised options, so other reports leave these columns empty.
    if (ReportID == 2) {
        e->SetCellText(Q::colGroupBy, GroupBy);
        e->SetCellText(Q::colSummary, Summary ? QStringLiteral("Yes") : QStringLiteral("No"));
        e->SetCellText(Q::colComparative, Comparative ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    e->SetCellText(Q::colURL, URL);
    // Kept with the entry because Fetch sends it as the Accept header, when another format may
    // already be checked in the grid.
    e->FmimeContentType = format.MimeContentType;
    UpdateActions();
    return e;
}

// Turns the present choice into queue entries: one for each checked and visible invoice with
// report 1, a single one otherwise.
void TfmCustReports::Queue()
{
    const int report = SelectedReportID();
    const QString reportText = cboReport->currentText();
    const TFormatRecord format = CheckedFormat();
    if (report == 1) {
        for (int i = 0; i < elxtInvoices->TopCount(); ++i) {
            ui::GridRow* row = elxtInvoices->TopRow(i);
            if (!row->Checked() || row->Hidden())
                continue;
            AddEntry(1, reportText, BuildURL(1, format.Description, row->Tag()), row->CellText(0), row->CellText(2), {},
                     row->CellText(1), {}, false, false);
            // Unchecked once it has been handled, so that pressing the button again does not take
            // the same invoices up anew.
            row->SetChecked(false);
        }
        UpdateActions();
        return;
    }
    // Gives the text for a queue column: empty if the panel does not belong to the report, "?!" if
    // it is shown but nothing is selected. isVisibleTo asks about the panel itself, so the answer
    // does not change when the window is not on screen.
    const auto shownText = [](QWidget* Panel, QComboBox* Combo) {
        if (!Panel->isVisibleTo(Panel->parentWidget()))
            return QString();
        return Combo->currentIndex() < 0 ? QStringLiteral("?!") : Combo->currentText();
    };
    const bool itemised = pnlItemised->isVisibleTo(tsTop);
    QString groupBy = itemised ? CheckedGroupByCaption() : QString();
    if (itemised && groupBy.isEmpty())
        groupBy = QStringLiteral("?!");
    AddEntry(report, reportText, BuildURL(report, format.Description, -1), shownText(pnlAccCode, cboAccounyCode),
             shownText(pnlService, cboService),
             pnlAccountCodes->isVisibleTo(tsTop) ? frSelectAccountCodes->GetAccountCodeList() : QString(), QString(), groupBy,
             chkItemisedSummary->isChecked(), chkComparative->isChecked());
}

// Queues one invoice for viewing from the arguments alone, without reading the controls or looking
// for duplicates. Go then runs the whole queue, including entries that were already waiting.
void TfmCustReports::ManualyViewInvoice(int BillId, int FormatId, const QString& AInvoiceNo, const QString& AService,
                                        const QString& AAccountCode, const QString& Format)
{
    using custreports::Q;
    Q* e = FfrCustReportQueue->AddEntry();
    e->FReportId = 1;
    e->SetParentColors(false);
    e->SetCellText(Q::colReport, QStringLiteral("Invoice"));
    e->SetCellText(Q::colDestination, QStringLiteral("View"));
    e->SetDestinationId(Q::colDestination, Q::dView);
    e->SetCellTag(Q::colFormat, FormatId);
    e->SetCellText(Q::colFormat, Format);
    e->SetCellText(Q::colAccCode, AAccountCode);
    e->SetCellText(Q::colService, AService);
    e->SetCellText(Q::colInvNo, AInvoiceNo);
    // The fields not set here keep their defaults, unlike in BuildURL, which fills them from the
    // controls.
    TCustReportRequest r;
    r.ReportID = 1;
    r.Format = Format;
    r.BillID = BillId;
    e->SetCellText(Q::colURL, CustReportsRules::BuildURL(TReportHelper::GetReportMainURL(), r));
    e->FmimeContentType = QStringLiteral("application/octet-stream");
    Go();
}

QString TfmCustReports::BillingHelpText() const
{
    return CustReportsRules::BillingHelpText(FEnquiriesEmailAddr, FCompanyDisplayAs, FCompanyTelephoneNumber);
}

// Offers the billing email for editing and copies the result into Sender. Returns false on cancel,
// in which case Sender has not been touched.
bool TfmCustReports::RunEmailDialog(TOrvoBasicEmail& Sender)
{
    std::unique_ptr<TfmBasicSend> dialog(TfmBasic::Create<TfmBasicSend>());
    dialog->SetFormType(TFormType::ftEMail);
    dialog->CustID = FCustID;
    TfmEmail& page = *dialog->EmailForm();
    // The form holds the body as a list of lines, so the text is split at CR LF here and joined
    // with the same separator below.
    page.SetBodyText(CustReportsRules::BillingEmailBody(FAcctNo, BillingHelpText()).split(QStringLiteral("\r\n")));
    page.SetSubject(CustReportsRules::BillingEmailSubject(FCompanyDisplayAs, FAcctNo));
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return false;
    TMailMessage& m = Sender.Email();
    m.Recipients = EmailTextToAddresses(page.GetToAddress());
    m.CCList = EmailTextToAddresses(page.GetCcAddress());
    m.BccList = EmailTextToAddresses(page.GetBccAddress());
    m.Subject = page.GetSubject();
    m.Body = page.GetBodyText().join(QStringLiteral("\r\n"));
    // The seam is a function that may not be installed. Without it, or with an empty address, the
    // sender fields are left as they are.
    const QString email = THelperSeams::CurrentUserEmail ? THelperSeams::CurrentUserEmail() : QString();
    if (!email.isEmpty()) {
        // From the user by his full name.
        QString name;
        if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser()); user && user->GetID() > 0)
            name = user->GetFullName().trimmed();
        // With a name, the address goes into angle brackets after it; without one, the bare
        // address is used.
        m.From = name.isEmpty() ? email : name + QStringLiteral(" <") + email + QLatin1Char('>');
        m.Headers.append({QStringLiteral("Reply-To"), email});
    }
    return true;
}

// Fetches one entry and saves the document to a temporary file. An ordinary error status marks the
// entry red and is added to the failures, so the remaining entries still run; a refused login
// throws and ends the fetching.
void TfmCustReports::Fetch(TRun& Run, TelxtReportQueueItem& Entry)
{
    using custreports::Q;
    const QString url = Entry.CellText(Q::colURL);
    // Must stay ahead of the lines that attach the user name and password, so that the address is
    // checked before they are put on a request to it.
    CustReportsRules::CheckServiceURL(url);
    net::TRestClient& client = *Run.Rest->Client();
    net::TRestRequest& request = *Run.Rest->Request();
    client.BaseURL = url;
    // The entry's type is the one Accept the request sends.
    client.Accept.clear();
    client.AcceptCharset = QStringLiteral("UTF-8, *;q=0.8");
    // A server error then comes back as a response and is reported on the entry like any other
    // status.
    client.RaiseExceptionOn500 = false;
    // The box holds seconds and the client takes milliseconds: 1.5 becomes 1500. The lower bound
    // of 1 keeps an entry of 0 from reaching the client as zero.
    const int timeout = int(elspeReqTimeout->value() * 1000);
    client.ConnectTimeout = client.ReadTimeout = std::max(1, timeout);
    client.SecureProtocols = net::TLS12 | net::TLS13;
    if (TCommandLine::FindCmdLineSwitch(QStringLiteral("Use_http2")))
        Run.Rest->SetProtocolVersion(net::THTTPProtocolVersion::HTTP_2);
    Run.Rest->Authenticator()->Username = OrvoGlobals().LoggedInUserName;
    Run.Rest->Authenticator()->Password = OrvoGlobals().LoggedInUserPassword;
    // The same client and request serve all entries of the run, so what the previous one left is
    // cleared first.
    request.Resource.clear();
    request.ClearBody();
    request.AddHeader(QStringLiteral("Accept"), Entry.FmimeContentType);
    request.AddHeader(QStringLiteral("Accept-Encoding"), QStringLiteral("gzip"));
    request.Execute();
    const net::TRestResponse& response = *Run.Rest->Response();
    const int status = response.StatusCode;
    // All entries send the same name and password, so going on after this answer would only repeat
    // it. A 401 without the header is treated as an ordinary failure.
    if (status == 401 && !response.HeaderValue(QStringLiteral("WWW-Authenticate")).isEmpty())
        throw EOrvoException(CustReportsText::InvalidPassword);
    if (status == 200) {
        const QString name = CustReportsRules::DocumentFileName(response.HeaderValue(QStringLiteral("Content-Disposition")),
                                                                Entry.CellText(Q::colFormat));
        const QString file = fn::GetTmpFileName(name);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The request accepts gzip but the server may answer without it, so the response's own
        // encoding decides how the bytes are saved.
        if (response.ContentEncoding.toLower() == QLatin1String("gzip"))
            OrvoCompressionUtils::DecompressGZipBytesToFile(response.RawBytes, file);
        else
            fn::SaveRawBytesToFile(response.RawBytes, file);
        Entry.FFileName = file;
        switch (Entry.GetDestinationId(Q::colDestination)) {
        case Q::dEmail: Run.EmailFiles << file; break;
        case Q::dPrint: Run.PrintFiles << file; break;
        default: Run.ViewFiles << file; break;
        }
        // The lock and its note in the guard belong together: the guard can only release the files
        // it has listed.
        GetFileLocker().AddFile(file);
        Run.Guard.Locked << file;
        fn::DeleteFileOnReboot(file);
        Entry.SetTextColor(Qt::black);
        Entry.SetCellText(Q::colMessage, CustReportsText::Done);
        // Makes the entry count as delivered; doneTo in Go selects by this flag, and so do the
        // history tasks.
        Entry.FDone = true;
        return;
    }
    // An error text can be compressed as well, so the encoding is passed along with the bytes.
    const QString content = CustReportsRules::AnswerText(response.RawBytes, response.ContentEncoding);
    const QString message = CustReportsRules::StatusMessage(status, content);
    Entry.SetTextColor(Qt::red);
    Entry.SetCellText(Q::colMessage, message);
    Entry.FDone = false;
    // The failure names the report, and the server's own text follows indented on the next line,
    // if there is any.
    Run.Failures << message + CustReportsText::ReportDescriptionSeparator + Entry.GetReportFriendlyDescription();
    if (!content.isEmpty())
        Run.Failures << QStringLiteral("    ") + content;
}

// Saves one finished task on the customer's history. It is created as already complete and without
// a due date, with the current user as both creator and owner, so a user must be logged in.
void TfmCustReports::WriteHistoryTask(const TelxtReportQueueItem& Entry, const QString& Subject, const QString& Note)
{
    const int user = OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
    const IOrvoTaskPtr task = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTask>();
    task->SetCreatorID(user);
    task->SetCreatorNote(CustReportsRules::HistoryNote(Note, Entry.GetReportAuditToHistoryDescription()));
    task->SetCustomerID(FCustID);
    task->SetDueDT(nullptr);
    task->SetOwnerID(user);
    task->SetPriorityID(TaskPriority::HistoryItem);
    task->SetStatusID(TaskStatus::Complete);
    task->SetSubCategoryID(HistorySubCategoryID);
    task->SetSubject(Subject);
    task->SetServiceID(-1);
    task->Save();
}

// Runs the queue in stages: checks and the email dialog first, then the fetching, the mail, the
// printing, and last the opening of the files to view. An exception from fetching or mailing is
// held back until the fetched documents have been printed and the files released.
void TfmCustReports::Go()
{
    using custreports::Q;
    FfrCustReportQueue->ClearMessages();
    // With nothing queued, the present choice is taken as the whole queue.
    if (FfrCustReportQueue->IsEmpty() && CanQueue())
        Queue();
    if (FfrCustReportQueue->IsEmpty())
        return;
    // Without a printer a run that prints refuses before anything is fetched, and the queue stays.
    for (int i = 0; i < FfrCustReportQueue->EntryCount(); ++i)
        if (FfrCustReportQueue->Entry(i)->GetDestinationId(Q::colDestination) == Q::dPrint)
            report::RequirePrinter();
    TOrvoBasicEmail sender;
    // A failed send has to arrive as an exception, or the catch block below would not record it in
    // the history.
    sender.SetRaiseSendExceptions(true);
    bool email = false;
    for (int i = 0; i < FfrCustReportQueue->EntryCount(); ++i)
        email = email || FfrCustReportQueue->Entry(i)->GetDestinationId(Q::colDestination) == Q::dEmail;
    // The dialog comes before any request, so a cancel costs nothing and leaves the queue as it
    // was.
    if (email && !RunEmailDialog(sender))
        return;

    // Created after the dialog on purpose: its guard sets the wait cursor and pauses the deleting
    // of temporary files, which should not cover the time the user spends writing.
    TRun run;
    std::vector<Q*> entries;
    for (int i = 0; i < FfrCustReportQueue->EntryCount(); ++i)
        entries.push_back(FfrCustReportQueue->Entry(i));
    // The flag is read at the moment of the call, so entries that failed earlier in the run are
    // left out.
    const auto doneTo = [&entries](int Destination) {
        std::vector<Q*> out;
        for (Q* e : entries)
            if (e->FDone && e->GetDestinationId(Q::colDestination) == Destination)
                out.push_back(e);
        return out;
    };
    std::exception_ptr failure;
    try {
        // If Fetch throws, the remaining entries are skipped and no mail is sent, but documents
        // already fetched for printing are still printed below.
        for (Q* e : entries)
            Fetch(run, *e);
        // If none of the documents to mail could be fetched, no empty message goes out.
        if (!run.EmailFiles.isEmpty()) {
            const TMailMessage& m = sender.Email();
            const QString note = CustReportsRules::EmailNote(m.Recipients.join(QStringLiteral("; ")), m.CCList.join(QStringLiteral("; ")),
                                                             m.BccList.join(QStringLiteral("; ")));
            try {
                if (chkZipAttachements->isChecked())
                    sender.SendZipped(run.EmailFiles, FAcctNo);
                else
                    sender.Send(run.EmailFiles);
            } catch (const std::exception& ex) {
                // The attempt stays on the customer's history, marked as failed.
                for (Q* e : doneTo(Q::dEmail))
                    WriteHistoryTask(*e, CustReportsRules::FailedEmailSubject(e->CellText(Q::colReport)),
                                     note + QStringLiteral("\r\n") + EOrvoException::ExceptionMessage(ex));
                throw;
            }
            for (Q* e : doneTo(Q::dEmail))
                WriteHistoryTask(*e, CustReportsRules::HistorySubject(Q::dEmail, e->CellText(Q::colReport)), note);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!run.PrintFiles.isEmpty()) {
        // Printed on, and recorded with, the printer the box shows; a document
        // the print system refused is one of the run's failures, never recorded.
        const QString printerName = report::ResolvePrinterName(cboPrinter->currentText().trimmed());
        int pages = 0;
        int printed = 0;
        for (Q* e : doneTo(Q::dPrint)) {
            try {
                // An installed hook takes the place of the real printing. One document is passed
                // per call, so a refusal concerns that entry alone.
                if (PrintDocumentsHook)
                    PrintDocumentsHook({e->FFileName}, printerName);
                else
                    fn::PrintDocuments({e->FFileName}, printerName);
            } catch (const std::exception& ex) {
                const QString message = EOrvoException::ExceptionMessage(ex);
                e->SetTextColor(Qt::red);
                e->SetCellText(Q::colMessage, message);
                // Fetch had marked the entry as done; the mark is taken back because it was not
                // delivered.
                e->FDone = false;
                run.Failures << message + CustReportsText::ReportDescriptionSeparator + e->GetReportFriendlyDescription();
                continue;
            }
            ++printed;
            pages += CustReportsRules::PdfPageCount(e->FFileName);
            WriteHistoryTask(*e, CustReportsRules::HistorySubject(Q::dPrint, e->CellText(Q::colReport)),
                             QStringLiteral("Printed to: %1").arg(printerName).trimmed());
        }
        // Announced once, with the pages of the documents that did print added up.
        if (printed > 0)
            report::AnnouncePrintTaken(printerName, pages);
    }
    // Mailing and printing are over, so these files are unlocked now. Files to view are released
    // one by one below.
    for (const QString& f : std::as_const(run.PrintFiles) + run.EmailFiles)
        run.Guard.Release(f);
    // Raised before anything is opened or the queue is cleared, so after such a failure the
    // entries are still there.
    if (failure)
        std::rethrow_exception(failure);
    for (Q* e : doneTo(Q::dView)) {
        // The lock is given up first, so that the program opening the document finds it free.
        run.Guard.Release(e->FFileName);
        TShellOpen::OpenURL(e->FFileName);
        WriteHistoryTask(*e, CustReportsRules::HistorySubject(Q::dView, e->CellText(Q::colReport)), QStringLiteral("Opened by user"));
    }
    // The queue is emptied even if some entries failed. Their red messages go with it, which is
    // why the collected texts are raised afterwards.
    FfrCustReportQueue->actClear->Execute();
    UpdateActions();
    if (!run.Failures.isEmpty())
        throw EOrvoException(CustReportsRules::TrimChars(run.Failures.join(QStringLiteral("\r\n"))));
}

QString TfmCustReports::RestComponentsText() const
{
    // What a request would carry, with the credentials masked.
    const QString masked = QStringLiteral("??????????");
    QStringList lines;
    // Only the user name, the address and the time-out are current values; the other lines are
    // fixed text and do not follow changes made in Fetch. The empty strings become blank lines
    // between the groups.
    lines << QString() << QStringLiteral("HTTPBasicAuthenticator: Username = ") + OrvoGlobals().LoggedInUserName
          << QStringLiteral("HTTPBasicAuthenticator: Password = ") + masked
          << QString() << QStringLiteral("RESTClient: BaseURL = ") + TReportHelper::GetReportMainURL()
          << QStringLiteral("RESTClient: Accept = application/json, text/plain; q=0.9, text/html;q=0.8,")
          << QStringLiteral("RESTClient: AcceptCharset = UTF-8, *;q=0.8")
          << QStringLiteral("RESTClient: AcceptEncoding = gzip, deflate") << QString()
          << QStringLiteral("RESTRequest: Method = GET")
          << QStringLiteral("RESTRequest: Timeout = %1").arg(int(elspeReqTimeout->value() * 1000))
          << QStringLiteral("RESTRequest: Authorization = Basic ") + masked << QString()
          << QStringLiteral("RESTResponse: ContentType = application/octet-stream");
    return lines.join(QStringLiteral("\r\n"));
}
