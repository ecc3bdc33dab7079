/*
 * Lets the user queue reports for a customer or customer group and run them together. Setting the
 * customer or group loads the report types on offer, and choosing a type builds its properties
 * frame. Queue copies the frame's choices into grid rows, and Go turns the rows into prepared
 * reports and runs the batchers. FrameMakerOf, QueueFromFrame and Prepare all branch on the report
 * type and must be kept in step: a type missing from the first can't be queued, and one missing
 * from the last yields no report. Rows last for one run, as ClearRun empties the grid at its end.
 */
#include "fm_CustOrCustGroupReports.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "core/system/un_EmailUtils.h"
#include "billing_documents/invoice/fr_RPTInvoice.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "billing_documents/itemised/rpt_ItemisedBill.h"
#include "billing_documents/itemisedframes/fr_RPTItemisedBill.h"
#include "billing_documents/statement/fr_RPTStatement.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_IDStringList.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "parties/custgroups/un_CustGroups.h"
#include "parties/persons/un_CustContact.h"
#include "platform/report/report_Printers.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Modal.h"
#include "reporting/base/un_CustReportTypes.h"
#include "reporting/frames/fr_RPTProperties.h"
#include "reporting/webconsole/un_CustReportsRules.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/requests/un_CustReportParameter.h"
#include "reports/usage/rpt_CallProfiling.h"
#include "reports/usage/rpt_CountryUsage.h"
#include "reports/usage/rpt_DailyUsage.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/usage/rpt_TopCalls.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUsers.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "platform/ui/ui_Boundary.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace custconsole {

// Shown until SetCustID or SetCustGroupID replaces it with one of the two texts below.
const QString NoLabelText = QStringLiteral("<Account Name or Group Description>:");
const QString CustomerLabelText = QStringLiteral("Account Name:");
const QString GroupLabelText = QStringLiteral("Group Description:");
// Positions matter in both lists: Prepare takes index 0 as the PDF way and NewEntry takes index 1
// of the screen list as the preview window. Keep the lists the same length and order, since
// ReportOptionChange carries the index from one to the other.
const QStringList ScreenViewItems{QStringLiteral("Preview as PDF"), QStringLiteral("Preview Window")};
const QStringList PrintItems{QStringLiteral("Via PDF"), QStringLiteral("Direct")};

// The panel becomes the frame's parent, so Qt deletes a frame that is still open when the window
// goes.
template <class T> T* Frame(TfmCustOrCustGroupReports& Owner)
{
    return TfrBasic::Create<T>(Owner.pnlProperties2);
}

// Frames that take the window's customer and group as they are.
template <class T> TfrRPTProperties* CustAndGroupFrame(TfmCustOrCustGroupReports& Owner)
{
    // Instances of this template go straight into the maker table, so types that need nothing
    // beyond the two ids share it.
    T* f = Frame<T>(Owner);
    f->SetCustID(Owner.GetCustID());
    f->SetCustGroupID(Owner.GetCustGroupID());
    return f;
}

// Gives a queued entry a date object of its own, so later edits in the frame can't change rows
// already queued. A null input comes back as a fresh TNullDateTime, not as a null pointer.
INullDateTimePtr CopyOf(const INullDateTimePtr& Value)
{
    auto copy = std::make_shared<TNullDateTime>();
    if (Value)
        copy->Assign(Value);
    return copy;
}

} // namespace custconsole

// Order matters here: the actions and widgets come first, then the change handlers, then the
// destination list. UpdateActions touches actQueue, btnQueue, actRemove and elxtReport, so they
// must exist before anything can call it.
TfmCustOrCustGroupReports::TfmCustOrCustGroupReports(QWidget* AOwner) : TfmControlBar(AOwner)
{
    using namespace custconsole;
    setObjectName(QStringLiteral("fmCustOrCustGroupReports"));
    setWindowTitle(Caption);
    resize(900, 650);

    actGo = NewSecureAction(this, "actGo", QStringLiteral("&Go"), {}, [this] { Go(); });
    actClose = NewSecureAction(this, "actClose", QStringLiteral("&Close"), {}, [this] { close(); });
    actQueue = NewSecureAction(this, "actQueue", QStringLiteral("&Queue -->"), {}, [this] { Queue(); });
    actRemove = NewSecureAction(this, "actRemove", QStringLiteral("&Remove"), {}, [this] { RemoveSelected(); });
    actSelectContact = NewSecureAction(this, "actSelectContact", QStringLiteral("..."), {}, [this] { SelectContact(); });
    secaGenerate = NewSecureAction(this, "secaGenerate", QStringLiteral("Generate"));
    secaGenerate->SetVisible(false);
    secaDebugDrawCommandClick =
        NewSecureAction(this, "secaDebugDrawCommandClick", QStringLiteral("secaDebugDrawCommandClick"), {}, DebugDrawCommandSecurityID);

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(actGo);
    tbMain->addAction(actClose);
    ControlBarLayout()->addWidget(tbMain);
    ResourceHelper::AddActionImages(ImageList)(actGo, QStringLiteral("Go"))(actClose, QStringLiteral("Close"))(
        actQueue, QStringLiteral("QueueJoining"));

    // Names a widget and hands it back with its own type, so creation and naming fit in one
    // assignment.
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto* splitter = new QSplitter(this);
    MainLayout()->addWidget(splitter, 1);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    auto* head = new QFormLayout;
    leftLayout->addLayout(head);

    edtAccountNo = named(new QLineEdit(left), "edtAccountNo");
    edtAccountName = named(new QLineEdit(left), "edtAccountName");
    edtCustContact = named(new QLineEdit(left), "edtCustContact");
    for (QLineEdit* e : {edtAccountNo, edtAccountName, edtCustContact})
        e->setReadOnly(true);
    head->addRow(QStringLiteral("Account #:"), edtAccountNo);
    lblAccountName = named(new QLabel(NoLabelText, left), "lblAccountName");
    head->addRow(lblAccountName, edtAccountName);
    auto* contact = new QHBoxLayout;
    contact->addWidget(edtCustContact, 1);
    btnCustContact = named(new QPushButton(actSelectContact->text(), left), "btnCustContact");
    ui::Connect(btnCustContact, &QPushButton::clicked, this, [this] { actSelectContact->trigger(); });
    contact->addWidget(btnCustContact);
    lblCustContact = named(new QLabel(QStringLiteral("Person:"), left), "lblCustContact");
    head->addRow(lblCustContact, contact);

    chkZipBilling = named(new QCheckBox(QStringLiteral("Zip emailed billing attachments?"), left), "chkZipBilling");
    chkZipBilling->setChecked(true);
    head->addRow(QString(), chkZipBilling);
    cboRequestEmailReceipt = named(new QComboBox(left), "cboRequestEmailReceipt");
    // Go casts the chosen index to RequestEmailReceipts, so the first three items must stay in the
    // order of that enum's values.
    cboRequestEmailReceipt->addItems({QStringLiteral("None"), QStringLiteral("Sender"), QStringLiteral("Delivery Reports"), QString()});
    cboRequestEmailReceipt->setCurrentIndex(0);
    head->addRow(QStringLiteral("Request delivery receipts?"), cboRequestEmailReceipt);
    chkSilentExceptions = named(new QCheckBox(QStringLiteral("Silent Exceptions"), left), "chkSilentExceptions");
    head->addRow(QString(), chkSilentExceptions);
    lblInternalUseOnly = named(new QLabel(QString::fromLatin1(TfmBasicSend::InternalUseText), left), "lblInternalUseOnly");
    head->addRow(lblInternalUseOnly);

    cboReportType = named(new QComboBox(left), "cboReportType");
    head->addRow(QStringLiteral("Report:"), cboReportType);
    cboReportOption = named(new QComboBox(left), "cboReportOption");
    head->addRow(QStringLiteral("Destination:"), cboReportOption);
    lblScreenView = named(new QLabel(QStringLiteral("Screen view: "), left), "lblScreenView");
    cbxReportDestination = named(new QComboBox(left), "cbxReportDestination");
    cbxReportDestination->addItems(ScreenViewItems);
    cbxReportDestination->setCurrentIndex(0);
    head->addRow(lblScreenView, cbxReportDestination);

    // The panel needs a layout from the start, because ReportTypeChange adds the frame through
    // pnlProperties2->layout().
    pnlProperties2 = named(new QWidget(left), "pnlProperties2");
    (new QVBoxLayout(pnlProperties2))->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(pnlProperties2, 1);
    // Lent to the itemised bill frame for its line allocations, which sit outside the frame's own
    // area.
    pnlProperties3 = named(new QWidget(left), "pnlProperties3");
    (new QVBoxLayout(pnlProperties3))->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(pnlProperties3);

    auto* middle = new QWidget(splitter);
    auto* middleLayout = new QVBoxLayout(middle);
    btnQueue = named(new QPushButton(actQueue->icon(), actQueue->text(), middle), "btnQueue");
    // A plain button that triggers the action; it doesn't follow the action's enabled state, so
    // UpdateActions sets both.
    ui::Connect(btnQueue, &QPushButton::clicked, this, [this] { actQueue->trigger(); });
    middleLayout->addStretch();
    middleLayout->addWidget(btnQueue);
    middleLayout->addStretch();

    elxtReport = named(new ui::GridTreeControl(splitter), "elxtReport");
    elxtReport->AddColumn(QStringLiteral("Report"), 160);
    elxtReport->AddColumn(QStringLiteral("Destination"), 120);
    elxtReport->setRootIsDecorated(false);
    // NewEntry and QueueEntry cast grid rows to TCustReportElxi without a check, so the grid must
    // create that type and no other.
    elxtReport->RowFactory = [] { return std::make_unique<TCustReportElxi>(); };
    // With this policy Qt builds the right-click menu from the grid's own actions, here Remove.
    elxtReport->setContextMenuPolicy(Qt::ActionsContextMenu);
    elxtReport->addAction(actRemove);
    elxtReport->OnSelectionChanged = [this] { UpdateActions(); };

    // Connected before the destination list is filled below, so the handlers must cope with a box
    // that has no current item.
    ui::Connect(cboReportType, &QComboBox::currentIndexChanged, this, [this] { ReportTypeChange(); });
    ui::Connect(cboReportOption, &QComboBox::currentIndexChanged, this, [this] { ReportOptionChange(); });

    TOrvoCustomers().GetReportOptions(ReportOptions());
    ReportOptions().AssignTo(*cboReportOption);
    // Looks the screen choice up by its id, so the order of the loaded options doesn't matter.
    cboReportOption->setCurrentIndex(cboReportOption->findData(ReportOption::Screen));
    // Called directly because setCurrentIndex emits no signal when the index is already the
    // current one.
    ReportOptionChange();
    // Until a group is set there is no person to choose.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCustContact, edtCustContact, btnCustContact})
        w->setVisible(false);
    UpdateActions();
}

TfmCustOrCustGroupReports::~TfmCustOrCustGroupReports()
{
    // The batchers' reports go before the window's widgets.
    FReportPrinter.reset();
}

// Created on first use, as are the option list and the report printer below.
TOrvoIDStringList& TfmCustOrCustGroupReports::ReportTypes()
{
    if (!FReportTypes)
        FReportTypes = std::make_unique<TOrvoIDStringList>();
    return *FReportTypes;
}

TOrvoIDStringList& TfmCustOrCustGroupReports::ReportOptions()
{
    if (!FReportOptions)
        FReportOptions = std::make_unique<TOrvoIDStringList>();
    return *FReportOptions;
}

// Creates the printer when absent. Code that must not bring one into being, such as ClearRun,
// tests FReportPrinter instead.
TOrvoReportPrinter& TfmCustOrCustGroupReports::ReportPrinter()
{
    if (!FReportPrinter)
        FReportPrinter = std::make_unique<TOrvoReportPrinter>();
    return *FReportPrinter;
}

// Stores the id, shows the account and reloads the report types. Passing -1 means no customer and
// just stores the value, leaving the display and the type list as they were; setting the id
// already held does nothing.
void TfmCustOrCustGroupReports::SetCustID(int Value)
{
    if (Value == FCustID)
        return;
    FCustID = Value;
    if (FCustID == -1)
        return;
    lblAccountName->setText(custconsole::CustomerLabelText);
    QString acctNo, acctName;
    TOrvoCustomers().GetAcctNoAcctName(FCustID, acctNo, acctName);
    edtAccountNo->setText(acctNo);
    edtAccountName->setText(acctName);
    // The person fields belong to the group case, so choosing a customer hides them again.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCustContact, edtCustContact, btnCustContact})
        w->setVisible(false);
    LoadReportTypes();
}

// Works like SetCustID for a group. LoadReportTypes prefers a customer, so one already held must
// first be set to -1: with customer 12 still held, setting group 5 would load the types of
// customer 12.
void TfmCustOrCustGroupReports::SetCustGroupID(int Value)
{
    if (Value == FCustGroupID)
        return;
    FCustGroupID = Value;
    if (FCustGroupID == -1)
        return;
    lblAccountName->setText(custconsole::GroupLabelText);
    auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustGroup>();
    group->Load(FCustGroupID);
    edtAccountName->setText(group->GetDescription());
    for (QWidget* w : std::initializer_list<QWidget*>{lblCustContact, edtCustContact, btnCustContact})
        w->setVisible(true);
    LoadReportTypes();
}

// The customer decides when both ids are set, and the group's types are loaded when there is no
// customer. With neither, the list ends up empty.
void TfmCustOrCustGroupReports::LoadReportTypes()
{
    ReportTypes().Clear();
    if (FCustID != -1)
        TOrvoCustomers().GetCustReportTypes(ReportTypes(), FCustID);
    else if (FCustGroupID != -1)
        TOrvoCustomers().GetCustGroupReportTypes(ReportTypes(), FCustGroupID);
    ReportTypes().AssignTo(*cboReportType);
    // The filled list selects nothing: the old frame belongs to the old customer.
    ReportTypeChange();
}

// Maps a report type id to the function that builds its properties frame. QueueFromFrame casts the
// frame back by the same type, so changing a frame class here means changing the cast there.
TfmCustOrCustGroupReports::TFrameMaker TfmCustOrCustGroupReports::FrameMakerOf(int ReportTypeID)
{
    using namespace custconsole;
    using F = TfmCustOrCustGroupReports;
    // Built on the first call and shared by all windows of this class, which is why the makers
    // receive the window as an argument and capture nothing.
    static const std::map<TCustReportType, TFrameMaker> makers{
        {TCustReportType::Invoice,
         [](F& o) -> TfrRPTProperties* {
             auto* f = Frame<TfrRPTInvoice>(o);
             f->SetCustID(o.GetCustID());
             return f;
         }},
        {TCustReportType::ItemisedBill,
         [](F& o) -> TfrRPTProperties* {
             auto* f = Frame<TfrRPTItemisedBill>(o);
             // Must name a panel of this window, as the allocations are shown outside the frame.
             f->SetLineAllocationsPanel(o.pnlProperties3);
             f->SetCustID(o.GetCustID());
             f->SetCustGroupID(o.GetCustGroupID());
             // These callbacks keep a reference to the window. That holds because the frame is a
             // child of the window's panel and doesn't outlive it.
             f->SetOnAddAccountCodesEvent([&o](TfrRPTItemisedBill& Frame) { o.AddItemisedBillMonths(Frame); });
             // Goes through the action and not straight to Queue, so a request made while the
             // action is disabled has no effect.
             f->QueueRequest = [&o] { o.actQueue->trigger(); };
             return f;
         }},
        {TCustReportType::Statement,
         [](F& o) -> TfrRPTProperties* {
             auto* f = Frame<TfrRPTStatement>(o);
             f->AllowCurrentOnly();
             // Read from the customer once, when the frame is made; QueueFromFrame later takes the
             // value from the frame.
             f->SetExcludeBankDepositSlip(CompanySuppressesDepositSlip(o.GetCustID()));
             return f;
         }},
        {TCustReportType::RouteUsageSummary, CustAndGroupFrame<TfrRPTRouteUsage>},
        {TCustReportType::SavingsAnalysis, CustAndGroupFrame<TfrRPTSavingsAnalysis>},
        {TCustReportType::BillingAnalysis, CustAndGroupFrame<TfrRPTSavingsAnalysis>},
        {TCustReportType::TopCalls, CustAndGroupFrame<TfrRPTAccDateRangeServiceArchived>},
        {TCustReportType::CustomerDailyUsage, CustAndGroupFrame<TfrRPTAccDateRangeServiceArchived>},
        {TCustReportType::CallProfilingDurations,
         [](F& o) -> TfrRPTProperties* {
             auto* f = Frame<TfrRptCallProfilingCallDurations>(o);
             f->SetCustID(o.GetCustID());
             return f;
         }},
    };
    const auto it = makers.find(CustReportTypeOf(ReportTypeID));
    // An id without a maker gives an empty function. ReportTypeChange then shows no frame, and
    // CanQueue stays false.
    return it == makers.end() ? TFrameMaker() : it->second;
}

// Replaces the properties frame with one for the chosen type. The old frame is deleted first and
// its pointer cleared, so that CanQueue sees no frame if the new type has none or nothing is
// selected.
void TfmCustOrCustGroupReports::ReportTypeChange()
{
    delete FPropertiesFrame;
    FPropertiesFrame = nullptr;
    if (cboReportType->currentIndex() >= 0)
        if (const TFrameMaker make = FrameMakerOf(cboReportType->currentData().toInt())) {
            FPropertiesFrame = make(*this);
            pnlProperties2->layout()->addWidget(FPropertiesFrame);
            FPropertiesFrame->show();
            // Has to come after the frame is built, since WatchFrame connects the child widgets it
            // finds at that moment.
            WatchFrame(*FPropertiesFrame);
        }
    UpdateActions();
}

// Connects the combo boxes, buttons and trees inside the frame to UpdateActions. Controls a frame
// adds later aren't covered. Qt drops the connections when the frame is deleted.
void TfmCustOrCustGroupReports::WatchFrame(QWidget& Frame)
{
    // Validity follows the frame's choices.
    for (QComboBox* c : Frame.findChildren<QComboBox*>())
        ui::Connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateActions(); });
    for (QAbstractButton* b : Frame.findChildren<QAbstractButton*>())
        ui::Connect(b, &QAbstractButton::toggled, this, [this] { UpdateActions(); });
    for (QTreeWidget* t : Frame.findChildren<QTreeWidget*>()) {
        ui::Connect(t, &QTreeWidget::itemChanged, this, [this] { UpdateActions(); });
        ui::Connect(t, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    }
}

// Switches the second box between screen views and print options, and hides it for other
// destinations.
void TfmCustOrCustGroupReports::ReportOptionChange()
{
    const int option = cboReportOption->currentIndex() >= 0 ? cboReportOption->currentData().toInt() : -1;
    // Saved before clear(), which resets the index. Position 1 therefore carries over, from
    // "Preview Window" to "Direct" and back.
    const int index = cbxReportDestination->currentIndex();
    const bool screen = option == ReportOption::Screen;
    lblScreenView->setText(screen ? QStringLiteral("Screen view: ") : QStringLiteral("Print option: "));
    cbxReportDestination->clear();
    cbxReportDestination->addItems(screen ? custconsole::ScreenViewItems : custconsole::PrintItems);
    cbxReportDestination->setCurrentIndex(index);
    // Even while hidden the box keeps its index, and Prepare still reads it.
    const bool shown = option == ReportOption::Printer || screen;
    lblScreenView->setVisible(shown);
    cbxReportDestination->setVisible(shown);
}

// Cancelling the dialog keeps the person chosen before. The text and the id are set together so
// that the name shown matches the one the reports use.
void TfmCustOrCustGroupReports::SelectContact()
{
    std::unique_ptr<TfmViewUsers> users(TfmBasic::Create<TfmViewUsers>());
    if (users->ShowModal() != ui::ModalResult::mrOk)
        return;
    edtCustContact->setText(users->GetSelectedText());
    FContactID = users->GetSelectedID();
}

// The frame judges its own choices; without a frame there is nothing to queue.
bool TfmCustOrCustGroupReports::CanQueue() const { return FPropertiesFrame && FPropertiesFrame->IsValid(); }

// Call this after any change to the frame, the grid rows or the selection, as the enabled states
// are worked out here and not bound to the data.
void TfmCustOrCustGroupReports::UpdateActions()
{
    const bool can = CanQueue();
    actQueue->SetEnabled(can);
    btnQueue->setEnabled(can);
    actRemove->SetEnabled(elxtReport->SelectedCount() > 0);
}

int TfmCustOrCustGroupReports::QueueCount() const { return elxtReport->TopCount(); }

TCustReportElxi* TfmCustOrCustGroupReports::QueueEntry(int Index) const
{
    // The unchecked cast relies on RowFactory, set in the constructor.
    return static_cast<TCustReportElxi*>(elxtReport->TopRow(Index));
}

void TfmCustOrCustGroupReports::RemoveSelected()
{
    for (ui::GridRow* row : elxtReport->SelectedRows())
        elxtReport->DeleteRow(row);
    UpdateActions();
}

// Adds a grid row and fills in what all report types share: type, destination, customer and group.
// QueueFromFrame then adds the choices of the frame, for several types writing the frame's own ids
// over the ones set here.
TCustReportElxi* TfmCustOrCustGroupReports::NewEntry()
{
    int option = cboReportOption->currentData().toInt();
    // The preview window is a destination of its own inside the entry, although the row shows the
    // text of the destination box. A direct print isn't split this way; Prepare settles it with
    // the print flag.
    if (option == ReportOption::Screen && cbxReportDestination->currentIndex() == 1)
        option = ReportOption::PreviewWindow;
    auto* e = static_cast<TCustReportElxi*>(elxtReport->AddRow());
    e->SetCellText(ReportColumn, cboReportType->currentText());
    e->SetCellText(DestinationColumn, cboReportOption->currentText());
    const ICustReportParameterPtr p = e->GetParams();
    p->SetReportTypeID(cboReportType->currentData().toInt());
    p->SetReportOptionID(option);
    p->SetCustID(FCustID);
    p->SetCustGroupID(FCustGroupID);
    return e;
}

// The check is repeated here because Go and AddItemisedBillMonths call this directly, without
// passing through the action.
void TfmCustOrCustGroupReports::Queue()
{
    if (!CanQueue())
        return;
    QueueFromFrame();
    UpdateActions();
}

// Copies the frame's choices into one or more new entries. The static casts aren't checked at run
// time; they hold because ReportTypeChange rebuilds the frame whenever the type changes, so frame
// and type match.
void TfmCustOrCustGroupReports::QueueFromFrame()
{
    const int type = cboReportType->currentData().toInt();
    // Shared by the frames built on TfrRPTAccDateRangeService, for the fields they have in common.
    const auto dates = [](ICustReportParameter& p, TfrRPTAccDateRangeService& f) {
        // A true option means a date range, which has no account code: the entry then stores -1.
        // With the option off and code 57 chosen, it stores 57.
        p.SetAccID(f.GetOption() ? -1 : f.GetAccountCodeID());
        p.SetFromDT(custconsole::CopyOf(f.GetFrom()));
        p.SetToDT(custconsole::CopyOf(f.GetTo()));
        p.SetOption(f.GetOption());
        p.SetCustID(f.GetCustID());
        p.SetCustGroupID(f.GetCustGroupID());
        p.SetServiceID(f.GetServiceID());
        p.SetServiceDescription(f.GetServiceDescription());
    };
    switch (CustReportTypeOf(type)) {
    case TCustReportType::Invoice: {
        auto& f = static_cast<TfrRPTInvoice&>(*FPropertiesFrame);
        // One entry per selected invoice: three selected invoices make three rows, and no
        // selection makes none.
        for (const IOrvoInvoiceServiceInfoPtr& invoice : f.GetSelectedInvoices()) {
            const ICustReportParameterPtr p = NewEntry()->GetParams();
            p->SetBillID(invoice->GetBillID());
            p->SetInvNo(invoice->GetInvoiceNo());
            p->SetIsCopyOfInvoice(f.IsCopyOfInvoice());
            p->SetIncludeArchived(f.IncludeArchived());
        }
        break;
    }
    case TCustReportType::ItemisedBill: {
        auto& f = static_cast<TfrRPTItemisedBill&>(*FPropertiesFrame);
        const ICustReportParameterPtr p = NewEntry()->GetParams();
        dates(*p, f);
        p->SetPrintCallDestination(f.GetPrintCallDestination());
        p->SetSummary(f.GetSummary());
        p->SetComparative(f.GetComparative());
        p->SetGroupedByLineNo(f.GetGroupedByLineNo());
        p->SetExtension(f.GetExtension());
        // Without a list from the frame, the entry's own list is left as it was made.
        if (TOrvoLineAllocationList* lines = f.GetSelectedLineAllocations())
            p->SetSelectedLineAllocations(*lines);
        p->SetDontSummarizeData(f.GetDontSummarizeData());
        p->SetCallsViewToUse(f.GetCallsViewToUse());
        p->SetShowCallTimeSeconds(f.GetShowCallTimeSeconds());
        p->SetAccountTypeID(f.GetAccountTypeID());
        p->SetGroupServiceID(f.GetGroupServiceID());
        p->SetExludeZeroRated(f.GetExludeZeroRated());
        p->SetCallCost4Decimals(f.GetCallCost4Decimals());
        break;
    }
    case TCustReportType::Statement: {
        auto& f = static_cast<TfrRPTStatement&>(*FPropertiesFrame);
        // The frame is given no ids, so the customer and group stay those set by NewEntry.
        const ICustReportParameterPtr p = NewEntry()->GetParams();
        p->SetStatementOption(f.GetStatementOption());
        p->SetPrintFrom(f.PrintFrom());
        p->SetExcludeBankDepositSlip(f.GetExcludeBankDepositSlip());
        break;
    }
    case TCustReportType::RouteUsageSummary: {
        auto& f = static_cast<TfrRPTRouteUsage&>(*FPropertiesFrame);
        const ICustReportParameterPtr p = NewEntry()->GetParams();
        dates(*p, f);
        p->SetGroupByFrom(f.GetGroupByFrom());
        p->SetLocGroupTypeID(f.GetLocGroupTypeID());
        p->SetExludeZeroRated(f.GetExludeZeroRated());
        break;
    }
    case TCustReportType::SavingsAnalysis:
    case TCustReportType::BillingAnalysis: {
        // Both types use one frame class and store the same fields; the type id in the entry tells
        // them apart when Prepare runs.
        auto& f = static_cast<TfrRPTSavingsAnalysis&>(*FPropertiesFrame);
        const ICustReportParameterPtr p = NewEntry()->GetParams();
        p->SetCustID(f.GetCustID());
        p->SetCustGroupID(f.GetCustGroupID());
        p->SetSelectedAccountCodes(f.GetSelectedAccountCodes());
        p->SetServiceID(f.GetServiceID());
        p->SetServiceDescription(f.GetServiceDesc());
        p->SetSuppressCumulativeSaving(f.GetSuppressCumulativeSaving());
        break;
    }
    case TCustReportType::TopCalls:
    case TCustReportType::CustomerDailyUsage: {
        auto& f = static_cast<TfrRPTAccDateRangeServiceArchived&>(*FPropertiesFrame);
        const ICustReportParameterPtr p = NewEntry()->GetParams();
        dates(*p, f);
        p->SetIncludeArchived(f.GetIncludeArchived());
        break;
    }
    case TCustReportType::CallProfilingDurations: {
        auto& f = static_cast<TfrRptCallProfilingCallDurations&>(*FPropertiesFrame);
        const ICustReportParameterPtr p = NewEntry()->GetParams();
        p->SetCustID(f.GetCustID());
        p->SetCustGroupID(f.GetCustGroupID());
        p->SetSelectedAccountCodes(f.GetSelectedAccountCodes());
        p->SetServiceID(f.GetServiceID());
        p->SetServiceDescription(f.GetServiceDesc());
        p->SetLocGroupingType(f.GetLocGroupingType());
        break;
    }
    default: break;
    }
}

// Queues the itemised bill for the frame's current account code and for the others that GetAccIds
// returns. With current code 40 and a list of 40, 39 and 38, the rows come out as 40, 39 and 38.
void TfmCustOrCustGroupReports::AddItemisedBillMonths(TfrRPTItemisedBill& Frame)
{
    if (Frame.GetAccountCodeCount() <= 0)
        return;
    const int current = Frame.GetAccountCodeID();
    TOrvoIDStringList codes;
    TOrvoAccountCodes().GetAccIds(current, Frame.GetAccountCodeCount(), codes);
    Queue();
    for (int i = 0; i < codes.Count(); ++i) {
        // The current code was queued before the loop, so it is skipped here to avoid a second
        // row.
        if (codes.GetObjectID(i) == current)
            continue;
        Frame.SetAccountCodeID(codes.GetObjectID(i));
        Queue();
    }
    // Puts the user's own choice back after the loop has stepped the frame through the other
    // codes.
    Frame.SetAccountCodeID(current);
}

// Builds the request for one entry and lets the report printer make the report from it. Go
// prepares all rows before any batcher runs, so an entry's report must not depend on the frame,
// which may show another type by then.
void TfmCustOrCustGroupReports::Prepare(TCustReportElxi& Entry)
{
    ICustReportParameter& p = *Entry.GetParams();
    TOrvoReportPrinter& printer = ReportPrinter();
    // Fields shared by all requests: both ids start at -1, and the destination comes from the
    // entry.
    const auto base = [&p](TReportRequestBase& r) {
        r.ID = -1;
        r.BillID = -1;
        r.ReportOptionID = p.GetReportOptionID();
    };
    // Reads the same option that decided the account code on queueing, so goDateRange goes with
    // code -1 and goBillingPeriod with a real code.
    const auto generation = [&p] { return p.GetOption() ? TOrvoGenerationOption::goDateRange : TOrvoGenerationOption::goBillingPeriod; };
    TrptBasic* report = nullptr;
    switch (CustReportTypeOf(p.GetReportTypeID())) {
    case TCustReportType::Invoice: {
        TInvoiceRequest r;
        base(r);
        r.IncludeArhcived = false;
        r.PrintIfInterestCharged = true;
        r.BillingRun = false;
        // The invoice is identified by its number; the request's BillID keeps the -1 set by base.
        r.InvoiceNo = p.GetInvNo();
        TrptInvoice* invoice = printer.PrepareInvoice(r);
        // These two values are set on the finished report, so they can come only after
        // PrepareInvoice has returned it.
        invoice->SetIsCopyOfInvoice(p.GetIsCopyOfInvoice());
        invoice->SetIncludeArhcived(p.GetIncludeArchived());
        report = invoice;
        break;
    }
    case TCustReportType::ItemisedBill: {
        TItemisedBillRequest r;
        base(r);
        // No chosen allocations: the bill covers every line.
        if (p.GetSelectedLineAllocations().Count() > 0) {
            // The request gets a list of its own instead of pointing into the entry.
            auto lines = std::make_shared<TOrvoLineAllocationList>();
            lines->Assign(p.GetSelectedLineAllocations());
            r.LineAllocations = lines;
        }
        r.ExludeZeroRated = p.GetExludeZeroRated();
        r.DontSummarizeData = p.GetDontSummarizeData();
        r.BillingRun = false;
        r.Summary = p.GetSummary();
        r.Comparative = p.GetComparative();
        r.Extension = p.GetExtension();
        r.GroupedByLineNo = p.GetGroupedByLineNo();
        r.PrintCallDestination = p.GetPrintCallDestination();
        r.EndDate = p.GetToDT();
        r.StartDate = p.GetFromDT();
        r.AccountCodeID = p.GetAccID();
        r.GenerationOption = generation();
        r.ServiceGroupID = p.GetGroupServiceID();
        r.ServiceDesc = p.GetServiceDescription();
        r.ServiceID = p.GetServiceID();
        r.AcctTypeID = p.GetAccountTypeID();
        r.CustGroupID = p.GetCustGroupID();
        r.CustID = p.GetCustID();
        TrptItemisedBill* bill = printer.PrepareItemisedBill(r);
        // Not part of the request, so they are set on the report once it exists.
        bill->SetCallsViewToUse(p.GetCallsViewToUse());
        bill->ShowCallTimeSeconds = p.GetShowCallTimeSeconds();
        bill->CallCost4Decimals = p.GetCallCost4Decimals();
        report = bill;
        break;
    }
    case TCustReportType::Statement: {
        TStatementRequest r;
        base(r);
        r.PrintFrom = p.GetPrintFrom();
        r.DoExcludeBankDepositSlip = p.GetExcludeBankDepositSlip();
        // Fixed for this window and not taken from the entry, so the user has no choice here.
        r.PrintIfZeroBalance = true;
        r.Option = p.GetStatementOption();
        r.BillingRun = false;
        r.CustID = p.GetCustID();
        report = printer.PrepareStatement(r);
        break;
    }
    case TCustReportType::RouteUsageSummary: {
        TRouteUsageSummaryRequest r;
        base(r);
        r.ExludeZeroRated = p.GetExludeZeroRated();
        r.LocGroupingTypeID = p.GetLocGroupTypeID();
        r.ServiceDesc = p.GetServiceDescription();
        r.OUTserviceID = p.GetServiceID();
        r.GroupByFromLoc = p.GetGroupByFrom();
        r.EndDate = p.GetToDT();
        r.StartDate = p.GetFromDT();
        r.AccountCodeID = p.GetAccID();
        r.GenerationOption = generation();
        r.ContactID = FContactID;
        r.CustGroupID = FCustGroupID;
        r.CustID = p.GetCustID();
        report = printer.PrepareRouteUsageSummary(r);
        break;
    }
    case TCustReportType::SavingsAnalysis:
    case TCustReportType::BillingAnalysis: {
        TSavingsAnalysisRequest r;
        base(r);
        r.SuppressCumulativeSaving = p.GetSuppressCumulativeSaving();
        r.AccountCodes.Assign(p.GetSelectedAccountCodes());
        r.ServiceDesc = p.GetServiceDescription();
        r.OUTserviceID = p.GetServiceID();
        // Taken from the window when the run starts, not from the entry, so a person chosen after
        // queueing still applies.
        r.ContactID = FContactID;
        r.CustGroupID = p.GetCustGroupID();
        r.CustID = p.GetCustID();
        // The same request serves both reports; the entry's type picks the one to prepare.
        report = CustReportTypeOf(p.GetReportTypeID()) == TCustReportType::SavingsAnalysis ? printer.PrepareSavingsAnalysis(r) : printer.PrepareBillingAnalysis(r);
        break;
    }
    case TCustReportType::TopCalls: {
        TTopCallsRequest r;
        base(r);
        r.BillingRun = false;
        r.ServiceDesc = p.GetServiceDescription();
        r.OUTserviceID = p.GetServiceID();
        r.EndDate = p.GetToDT();
        r.StartDate = p.GetFromDT();
        r.AccountCodeID = p.GetAccID();
        r.GenerationOption = generation();
        r.ContactID = FContactID;
        r.CustGroupID = p.GetCustGroupID();
        r.CustID = p.GetCustID();
        report = printer.PrepareTopCalls(r);
        break;
    }
    case TCustReportType::CallProfilingDurations: {
        TCallProfilingRequest r;
        base(r);
        r.CustID = p.GetCustID();
        r.LocGroupingType = p.GetLocGroupingType();
        // This request takes the account codes as text, whereas the savings request is given the
        // list itself.
        r.AccIDs = p.GetSelectedAccountCodes().GetIDsAsString();
        r.OUTserviceID = p.GetServiceID();
        report = printer.PrepareCallProfilingCallDurations(r);
        break;
    }
    case TCustReportType::CustomerDailyUsage: {
        TCustomerDailyUsageRequest r;
        base(r);
        r.CustID = p.GetCustID();
        r.ServiceDesc = p.GetServiceDescription();
        r.ToDate = p.GetToDT();
        r.FromDate = p.GetFromDT();
        // Holds -1 if the entry was queued for a date range, as set in QueueFromFrame.
        r.AccID = p.GetAccID();
        r.OUTserviceID = p.GetServiceID();
        r.ContactID = FContactID;
        report = printer.PrepareCustomerDailyUsage(r);
        break;
    }
    // Leaves before the lines below, which need a report.
    default: return;
    }
    // Read at run time, so one choice covers all entries of the run. Both flags are set alike,
    // whichever destination the entry has.
    const bool viaPdf = cbxReportDestination->currentIndex() == 0;
    report->DoPrintToPrinterViaPDF = viaPdf;
    report->DoPreviewAsPDF = viaPdf;
}

// Fills the email batcher's message from a dialog that opens with a prepared subject and body.
// Returns false if the user cancels, and the message is then left untouched.
bool TfmCustOrCustGroupReports::RunEmailDialog()
{
    auto& factory = TOrvoDomainObjectFactory::GetInstance();
    auto customer = factory.Create<IOrvoCustomer>();
    customer->Load(FCustID);
    auto company = factory.Create<IOrvoCompany>();
    // Ids of 0 or below mean no link, so the load is skipped and the object stays as created.
    if (customer->GetCompanyID() > 0)
        company->Load(customer->GetCompanyID());
    auto servicer = factory.Create<IOrvoCustContact>();
    if (customer->GetUServiceID() > 0)
        servicer->Load(customer->GetUServiceID());
    // The enquiries address is the first one that isn't empty: the servicing contact's queue
    // address, then that contact's own, then the company's.
    QString enquiries = servicer->GetCSMQueueEmail();
    if (enquiries.isEmpty())
        enquiries = servicer->GetEMailAddr();
    if (enquiries.isEmpty())
        enquiries = company->GetEnquiriesEmailAddr();

    std::unique_ptr<TfmBasicSend> dialog(TfmBasic::Create<TfmBasicSend>());
    dialog->SetFormType(TFormType::ftEMail);
    dialog->SetForInternalUse(true);
    // The dialog's detail page is filled for this customer when it shows.
    dialog->CustID = FCustID;
    // The page belongs to the dialog, so its values must be read before the dialog is destroyed at
    // the end of this method.
    TfmEmail& page = *dialog->EmailForm();
    const QString acctNo = customer->GetAcctNo();
    const QString help = CustReportsRules::BillingHelpText(enquiries, company->GetDisplayAs(), company->GetTelephoneNumber());
    // The page takes a list of lines. The text is split at CR LF here and joined with the same
    // mark when read back, so line ends survive the round trip.
    page.SetBodyText(CustReportsRules::BillingEmailBody(acctNo, help).split(QStringLiteral("\r\n")));
    page.SetSubject(CustReportsRules::BillingEmailSubject(company->GetDisplayAs(), acctNo));
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return false;

    TMailMessage& m = ReportPrinter().GetEmailBatcher().Email();
    // The hook may be unset; the address is then empty, and From and Reply-To are left alone.
    const QString email = THelperSeams::CurrentUserEmail ? THelperSeams::CurrentUserEmail() : QString();
    if (!email.isEmpty()) {
        bool listed = false;
        // Looks for the same header first, to avoid adding it twice. The name is compared without
        // regard to case but the address exactly, so "reply-to" with the same address counts as
        // present.
        for (const auto& h : std::as_const(m.Headers))
            listed = listed || (h.first.compare(QLatin1String("Reply-To"), Qt::CaseInsensitive) == 0 && h.second == email);
        if (!listed)
            m.Headers.append({QStringLiteral("Reply-To"), email});
        m.From = email;
    }
    // Taken from the page after the dialog closes, so the user's edits to the prepared text are
    // what gets sent.
    m.Recipients = EmailTextToAddresses(page.GetToAddress());
    m.CCList = EmailTextToAddresses(page.GetCcAddress());
    m.BccList = EmailTextToAddresses(page.GetBccAddress());
    m.Subject = page.GetSubject();
    m.Body = page.GetBodyText().join(QStringLiteral("\r\n"));
    return true;
}

// Ends a run by emptying batchers and the queue, so the next run doesn't repeat its reports.
void TfmCustOrCustGroupReports::ClearRun()
{
    // Tests the field because ReportPrinter() would create a printer just to empty it.
    if (FReportPrinter) {
        FReportPrinter->GetEmailBatcher().Clear();
        FReportPrinter->GetPrintBatcher().Clear();
        FReportPrinter->GetScreenBatcher().Clear();
    }
    elxtReport->Clear();
    UpdateActions();
}

// Runs the queue, or the current choice alone if nothing was queued. First come the checks, then
// preparation of all entries, then email, print and screen in that order. The printer check is
// skipped when PrintToFileHook is set.
void TfmCustOrCustGroupReports::Go()
{
    if (QueueCount() == 0)
        Queue();
    // Without a printer a run that prints refuses before anything is sent, and the queue stays.
    for (int i = 0; i < QueueCount(); ++i)
        if (QueueEntry(i)->GetParams()->GetReportOptionID() == ReportOption::Printer && !TrptBasic::PrintToFileHook)
            report::RequirePrinter();
    // Clears the run on every way out from here: normal end, cancelled dialog or exception. It
    // stands after the printer check because a refusal there must not empty the queue.
    struct TAlwaysClear {
        TfmCustOrCustGroupReports& Owner;
        ~TAlwaysClear() { Owner.ClearRun(); }
    } clear{*this};
    TOrvoReportPrinter& printer = ReportPrinter();
    TOrvoEmailBatcher& email = printer.GetEmailBatcher();
    // Set before Execute, and read from the window once for the whole run.
    email.ZipBilling = chkZipBilling->isChecked();
    email.SilentExceptions = chkSilentExceptions->isChecked();
    // The empty fourth choice asks for no receipt.
    const int receipts = cboRequestEmailReceipt->currentIndex();
    // The range test guards the cast: index 1 becomes the enum value 1, while an index of 3 or -1
    // gives None.
    email.RequestReceipts = receipts >= 0 && receipts <= 2 ? RequestEmailReceipts(receipts) : RequestEmailReceipts::None;
    // All entries are prepared before the email count is tested, so the dialog opens at most once
    // per run, however many reports are to be sent.
    for (int i = 0; i < QueueCount(); ++i)
        Prepare(*QueueEntry(i));
    if (email.Reports().Count() > 0) {
        // Cancelling stops the whole run: print and screen entries queued with the email ones
        // aren't run either, and the guard clears the queue.
        if (!RunEmailDialog())
            return;
        email.Execute();
    }
    // Reached with or without email. An exception in one batcher stops the ones after it, and the
    // guard still clears up.
    printer.GetPrintBatcher().Execute();
    printer.GetScreenBatcher().Execute();
    printer.GetRBScreenBatcher().Execute();
}
