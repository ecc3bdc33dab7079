/*
 * Lets the user choose whose renewals to report and how, and turns the choices into reports. The
 * constructor builds the controls and fills in the current month and the services;
 * AfterConstruction then settles what the user may see. Go handles the one customer held by the
 * form, either in a preview or through the e-mail dialog, and both copy the choices with ApplyTo.
 * QueueReports serves batches instead: it adds a report per customer, taken from the Preview tab's
 * selection or else from the account owner's customers.
 */
#include "fm_RPTCustContractRenewals.h"
#include "rpt_CustContractRenewals.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "catalogue/services/un_OrvoServices.h"
#include "contracts/expirysearch/fr_ContractExpireSearch.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_EmailUtils.h"
#include "customers/list/fr_CustID.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "parties/persons/un_CustContact.h"
#include "reporting/bases/un_ReportLook.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/users/fm_ViewUsers.h"
#include "shell/users/un_Users.h"
#include "platform/ui/ui_Boundary.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace renewalform {

// Both the entry in the preview list and the text Go compares with, so the two cannot drift apart.
const QString PreviewAsPdf = QStringLiteral("Preview as PDF");

QDate ToDate(rtl::TDateTime Value) { return rtl::ToQDate(Value); }


// Breaks the text into lines, wraps them to Width characters and joins them again.
QString Wrapped(const QString& Text, int Width)
{
    rtl::TStringList lines;
    lines.SetText(Text);
    fn::WrapStrings(lines, Width);
    return lines.Text();
}

const QString AttachmentNotes = QStringLiteral(
    "The attached files are of these kinds: \".txt\" files are plain fixed-width text; \".pdf\" documents need a PDF viewer, "
    "such as the one of your web browser; \".CSV\" files are comma-separated text whose first row holds the column names.\r\n");

} // namespace renewalform

TfmRPTCustContractRenewals::TfmRPTCustContractRenewals(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    setObjectName(QStringLiteral("fmRPTCustContractRenewals"));
    setWindowTitle(QStringLiteral("Customer Renewal Report"));
    auto* layout = new QVBoxLayout(this);
    actGo = NewSecureAction(this, "actGo", QStringLiteral("Go"), {}, [this] { Go(); });
    actClose = NewSecureAction(this, "actClose", QStringLiteral("Close"), {}, [this] { close(); });
    // Has no handler and is not put on the bar. It carries the security ID, and AfterConstruction
    // asks it whether this user may choose the test terms.
    actUseTestTermsAndConditions =
        NewSecureAction(this, "actUseTestTermsAndConditions", QStringLiteral("Use Test Terms And Conditions"), {}, UseTestTermsSecurityID);
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(actGo);
    tbMain->addAction(actClose);
    ResourceHelper::AddActionImages(ImageList)(actGo, QStringLiteral("Go"))(actClose, QStringLiteral("Close"));
    layout->addWidget(tbMain);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsReport = new QWidget(pcMain);
    tsReport->setObjectName(QStringLiteral("tsReport"));
    tsPreview = new QWidget(pcMain);
    tsPreview->setObjectName(QStringLiteral("tsPreview"));
    // ShowPreviewTab adds its frame to this layout, so the page must have one before the tab is
    // first opened.
    new QVBoxLayout(tsPreview);
    pcMain->addTab(tsReport, QStringLiteral("Report"));
    pcMain->addTab(tsPreview, QStringLiteral("Preview"));
    layout->addWidget(pcMain);

    auto* grid = new QGridLayout(tsReport);
    // Never shown by this form's code: it serves as the store for the customer ID behind GetCustID
    // and SetCustID.
    frCustID = TfrBasic::Create<TfrCustID>(tsReport);
    frCustID->setVisible(false);
    grid->addWidget(frCustID, 0, 0, 1, 4);
    rbAllContracts = new QRadioButton(QStringLiteral("All Contracts"), tsReport);
    rbAllContracts->setObjectName(QStringLiteral("rbAllContracts"));
    rbDateRange = new QRadioButton(QStringLiteral("For contracts that expire between "), tsReport);
    rbDateRange->setObjectName(QStringLiteral("rbDateRange"));
    rbDateRange->setChecked(true);
    dtpStart = new QDateEdit(tsReport);
    dtpStart->setObjectName(QStringLiteral("dtpStart"));
    dtpEnd = new QDateEdit(tsReport);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    for (QDateEdit* d : {dtpStart, dtpEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    grid->addWidget(rbAllContracts, 1, 0, 1, 4);
    grid->addWidget(rbDateRange, 2, 0);
    grid->addWidget(dtpStart, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("and"), tsReport), 2, 2);
    grid->addWidget(dtpEnd, 2, 3);
    lblOutService = new QLabel(QStringLiteral("Outbound Service:"), tsReport);
    cboOutService = new QComboBox(tsReport);
    cboOutService->setObjectName(QStringLiteral("cboOutService"));
    grid->addWidget(lblOutService, 3, 0);
    grid->addWidget(cboOutService, 3, 1, 1, 3);
    lebOwner = new TkvxLabelEditButtonXID(tsReport);
    lebOwner->setObjectName(QStringLiteral("lebOwner"));
    // The control's own caption is the row's: one caption, not its default beside another.
    lebOwner->LabelControl().SetCaption(QStringLiteral("Account Owner:"));
    lblOwner = lebOwner->Label();
    lebOwner->ButtonControl().SetCaption(QStringLiteral("..."));
    // The ID is kept beside the text, so typing is blocked and both change together, through the
    // picker or showEvent.
    lebOwner->Edit()->setReadOnly(true);
    lebOwner->OnButtonClick = [this](QObject*) { SelectOwner(); };
    grid->addWidget(lebOwner, 4, 0, 1, 4);
    chkEmailAsPDF = new QCheckBox(QStringLiteral("Email as PDF"), tsReport);
    chkEmailAsPDF->setObjectName(QStringLiteral("chkEmailAsPDF"));
    chkUseTestTermsAndConditions = new QCheckBox(QStringLiteral("Use Test Terms And Conditions"), tsReport);
    chkUseTestTermsAndConditions->setObjectName(QStringLiteral("chkUseTestTermsAndConditions"));
    cboPreview = new QComboBox(tsReport);
    cboPreview->setObjectName(QStringLiteral("cboPreview"));
    cboPreview->addItems({renewalform::PreviewAsPdf, QStringLiteral("Preview Window")});
    grid->addWidget(chkEmailAsPDF, 5, 0, 1, 4);
    grid->addWidget(chkUseTestTermsAndConditions, 6, 0, 1, 4);
    grid->addWidget(cboPreview, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);

    // The dates can be edited only while the range is chosen. Switching between the buttons
    // toggles both, so this runs twice with the same outcome.
    const auto rangeChosen = [this] {
        dtpStart->setEnabled(rbDateRange->isChecked());
        dtpEnd->setEnabled(rbDateRange->isChecked());
    };
    ui::Connect(rbAllContracts, &QRadioButton::toggled, this, rangeChosen);
    ui::Connect(rbDateRange, &QRadioButton::toggled, this, rangeChosen);
    // Each date limits the other, so the user cannot pick a start after the end.
    ui::Connect(dtpStart, &QDateEdit::dateChanged, this, [this](const QDate& Start) { dtpEnd->setMinimumDate(Start); });
    ui::Connect(dtpEnd, &QDateEdit::dateChanged, this, [this](const QDate& End) { dtpStart->setMaximumDate(End); });
    // The search frame is made when its tab is first opened, so a user who stays on the first tab
    // does not pay for it.
    ui::Connect(pcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        if (pcMain->widget(Index) == tsPreview)
            ShowPreviewTab();
    });

    // Taken from the server's clock, so a wrong date on the workstation does not shift the
    // proposed month.
    const QDate today = renewalform::ToDate(fn::ServerDateTime());
    const QDate first(today.year(), today.month(), 1);
    // One month on and one day back gives the last day of the month whatever its length: 1
    // February becomes 1 March, then 28 or 29 February.
    dtpEnd->setDate(first.addMonths(1).addDays(-1));
    dtpStart->setDate(first);
    Services().Clear();
    TOrvoServices().GetServices(false, Services(), true, -1);
    Services().AssignTo(*cboOutService);
    // With no services the index is -1, and GetOutServiceID answers -1 too.
    cboOutService->setCurrentIndex(cboOutService->count() > 0 ? 0 : -1);
}

TfmRPTCustContractRenewals::~TfmRPTCustContractRenewals() = default;

void TfmRPTCustContractRenewals::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    // Read once and kept: it decides both whether the check box is visible and whether its tick
    // counts.
    FTestTermsAllowed = actUseTestTermsAndConditions->GetAllowEnabled();
    chkUseTestTermsAndConditions->setVisible(FTestTermsAllowed);
    // Inside the report module the module's own bar runs the report.
    tbMain->setVisible(parentWidget() == nullptr);
}

// Makes the current user the account owner whenever the form is shown. If there is no current user
// of the expected type, the owner stays as it was.
void TfmRPTCustContractRenewals::showEvent(QShowEvent* Event)
{
    TfmRPTBasic::showEvent(Event);
    if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser())) {
        lebOwner->SetID(user->GetID());
        lebOwner->Edit()->setText(user->GetFullName());
    }
}

TOrvoIDStringList& TfmRPTCustContractRenewals::Services()
{
    if (!FServices)
        FServices = std::make_unique<TOrvoIDStringList>();
    return *FServices;
}

int TfmRPTCustContractRenewals::GetCustID() const { return frCustID->GetCustID(); }
void TfmRPTCustContractRenewals::SetCustID(int Value) { frCustID->SetCustID(Value); }

// A fixed service wins over the list. Without one the ID comes from the selected entry's data, or
// is -1 when nothing is selected.
int TfmRPTCustContractRenewals::GetOutServiceID() const
{
    if (FFixedServiceID != -1)
        return FFixedServiceID;
    const int i = cboOutService->currentIndex();
    return i < 0 ? -1 : cboOutService->itemData(i).toInt();
}

// With 7 and 9 in the list, setting 9 selects its entry and clears the fixed ID. Setting 12 leaves
// the selection alone and keeps 12 as the fixed ID, which GetOutServiceID then returns until a
// listed service is set.
void TfmRPTCustContractRenewals::SetOutServiceID(int Value)
{
    const int i = cboOutService->findData(Value);
    // A service outside the active list holds while the list is hidden.
    FFixedServiceID = i >= 0 ? -1 : Value;
    if (i >= 0)
        cboOutService->setCurrentIndex(i);
}

rtl::TDateTime TfmRPTCustContractRenewals::GetDateRangeStart() const { return rtl::FromQDate(dtpStart->date()); }

// The range runs to the last second of the end day. The bare date would mean midnight at its start
// and leave out contracts with a later time on that day.
rtl::TDateTime TfmRPTCustContractRenewals::GetDateRangeEnd() const
{
    return rtl::FromQDateTime(QDateTime(dtpEnd->date(), QTime(23, 59, 59)));
}

int TfmRPTCustContractRenewals::GetOwnerID() const { return lebOwner->GetID(); }
bool TfmRPTCustContractRenewals::GetFilterDateRange() const { return rbDateRange->isChecked(); }
bool TfmRPTCustContractRenewals::GetEmailAsPDF() const { return chkEmailAsPDF->isChecked(); }

// The permission is tested along with the tick, so a box that is ticked while hidden has no
// effect.
bool TfmRPTCustContractRenewals::GetUseTestTermsAndConditions() const
{
    return FTestTermsAllowed && chkUseTestTermsAndConditions->isChecked();
}

rtl::TStringList& TfmRPTCustContractRenewals::GetCustList()
{
    if (!FCustList)
        FCustList = std::make_unique<rtl::TStringList>();
    return *FCustList;
}

// False means there is no selection to go by, because the Preview tab is not in front or its frame
// has not been made. QueueReports then asks for the owner's customers instead.
bool TfmRPTCustContractRenewals::GetSelectedCustList(rtl::TStringList& List)
{
    if (!FSearch || pcMain->currentWidget() != tsPreview)
        return false;
    return FSearch->GetSelectedCustList(List);
}

void TfmRPTCustContractRenewals::ShowPreviewTab()
{
    // Later visits to the tab keep the same frame, and with it what the user had searched and
    // selected.
    if (FSearch)
        return;
    FSearch = TfrBasic::Create<TfrContractExpireSearch>(tsPreview);
    FSearch->setObjectName(QStringLiteral("frContractExpireSearch"));
    tsPreview->layout()->addWidget(FSearch);
}

// Call it before the report is run: the flag is only remembered here and reaches the report in
// ApplyTo.
void TfmRPTCustContractRenewals::ChangeToTariffChangeReport()
{
    setWindowTitle(QStringLiteral("Tariff Changes"));
    FTariffChange = true;
}

// Sets the form up for a customer and service known beforehand. The service and owner choices are
// hidden since they no longer apply, and SetOutServiceID holds the service even when it is not in
// the active list.
void TfmRPTCustContractRenewals::ForOneService(int CustID, int OutServiceID)
{
    SetCustID(CustID);
    SetOutServiceID(OutServiceID);
    for (QWidget* w : std::initializer_list<QWidget*>{lblOwner, lebOwner, lblOutService, cboOutService})
        w->setVisible(false);
    chkEmailAsPDF->setVisible(true);
}

void TfmRPTCustContractRenewals::SelectOwner()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    // Cancelling the picker leaves the present owner in place.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    lebOwner->SetID(picker->GetSelectedID());
    lebOwner->Edit()->setText(picker->GetSelectedText());
}

// Used for both the preview and the e-mail, so the two documents are made from the same choices. A
// new choice on the form belongs here if both are to honour it.
void TfmRPTCustContractRenewals::ApplyTo(TRptCustContractRenewals& Report) const
{
    if (FTariffChange)
        Report.ChangeToTariffChangeReport();
    Report.SetCustID(GetCustID());
    Report.SetOutServiceID(GetOutServiceID());
    Report.SetDateRangeStart(GetDateRangeStart());
    Report.SetDateRangeEnd(GetDateRangeEnd());
    Report.SetFilterDateRange(GetFilterDateRange());
    Report.SetUseTestTermsAndConditions(GetUseTestTermsAndConditions());
}

// Adds the reports to the caller's batcher and leaves running them to the caller. The list is
// emptied first because it is kept between calls.
void TfmRPTCustContractRenewals::QueueReports(TOrvoCustomBatcher& Batcher)
{
    rtl::TStringList& customers = GetCustList();
    customers.Clear();
    if (!GetSelectedCustList(customers))
    {
        // The range and service on the first tab select the owner's customers here, and the same
        // values are given to each report below, so a customer found here is reported for the same
        // contracts.
        TdmrptCustContractRenewalReportForReport().GetCustomersForOwner(customers, GetOutServiceID(), GetDateRangeStart(),
                                                                        GetDateRangeEnd(), GetFilterDateRange(), GetOwnerID());
        // Checked only for the owner's customers. The exception stops the batch before any report
        // is added, and its text mentions the range only when the range filter is on.
        if (customers.Count() == 0)
            throw EOrvoException(NoRenewalCustomersText + (GetFilterDateRange() ? NoRenewalCustomersInRangeText : QString()) +
                                 QStringLiteral(", so no document was made."));
    }
    for (int i = 0; i < customers.Count(); ++i) {
        auto* r = Batcher.Reports().Add<TRptCustContractRenewals>();
        // Lets a customer without renewals be skipped as an empty report, where the data module
        // would otherwise raise the general exception.
        r->SetSilentExceptions(true);
        r->SetFilterDateRange(GetFilterDateRange());
        // The lines are customer IDs as text: "34" and "51" give two reports, for customers 34 and
        // 51.
        r->SetCustID(customers[i].toInt());
        r->SetOutServiceID(GetOutServiceID());
        r->SetDateRangeStart(GetDateRangeStart());
        r->SetDateRangeEnd(GetDateRangeEnd());
    }
}

void TfmRPTCustContractRenewals::Go()
{
    if (GetEmailAsPDF()) {
        EmailReport();
        return;
    }
    // Owned by this method and destroyed when it returns, which is why the preview has to be
    // modal.
    std::unique_ptr<TRptCustContractRenewals> r(TfmBasic::Create<TRptCustContractRenewals>());
    ApplyTo(*r);
    r->Destination = TOrvoReportDestination::rdScreen;
    r->ModalPreview = true;
    r->DoPreviewAsPDF = cboPreview->currentText() == renewalform::PreviewAsPdf;
    r->Print();
}

// Lets the user edit a prepared message, then sends it with the document as PDF. Returns false
// when the dialog is cancelled, before any report is added or anything is sent.
bool TfmRPTCustContractRenewals::EmailReport()
{
    TOrvoEmailBatcher batcher;
    // Empties the batcher on every way out, including a cancelled dialog and an exception.
    const auto clear = qScopeGuard([&batcher] { batcher.Clear(); });
    std::unique_ptr<TfmBasicSend> dialog(TfmBasic::Create<TfmBasicSend>());
    dialog->SetFormType(TFormType::ftEMail);
    dialog->CustID = GetCustID();
    auto customer = rptlook::NewObject<IOrvoCustomer>();
    customer->Load(GetCustID());
    auto company = rptlook::NewObject<IOrvoCompany>();
    company->Load(customer->GetCompanyID());
    auto servicer = rptlook::NewObject<IOrvoCustContact>();
    servicer->Load(customer->GetUServiceID());
    // Belongs to the dialog and is read again after it closes, so the dialog must stay alive until
    // the message has been filled.
    TfmEmail& page = *dialog->EmailForm();
    // The three values go into one arg call, which replaces them in a single pass, so a percent
    // sign in a name or address is not taken for a placeholder.
    const QString help = QStringLiteral("For further assistance please email %1 or call\r\n%2 Customer Services on %3.\r\n\r\n")
                             .arg(servicer->GetEMailAddr(), company->GetDisplayAs(), company->GetTelephoneNumber());
    // The account line stays outside the wrapping and keeps a line of its own. The page takes the
    // body as a list of lines, and the edited lines are joined with the same break further down.
    page.SetBodyText((QStringLiteral("Account No: ") + customer->GetAcctNo() + QStringLiteral("\r\n\r\n") +
                      renewalform::Wrapped(help + renewalform::AttachmentNotes, 80))
                         .split(QStringLiteral("\r\n")));
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return false;
    // This is the batcher's own message, not a copy, so all that is set on it has to be in place
    // before Execute.
    TMailMessage& m = batcher.Email();
    m.Recipients = EmailTextToAddresses(page.GetToAddress());
    m.CCList = EmailTextToAddresses(page.GetCcAddress());
    m.BccList = EmailTextToAddresses(page.GetBccAddress());
    m.Subject = page.GetSubject();
    m.Body = page.GetBodyText().join(QStringLiteral("\r\n"));

    auto* r = batcher.Reports().Add<TRptCustContractRenewals>();
    ApplyTo(*r);
    r->Destination = TOrvoReportDestination::rdEmail;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;

    const QString email = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser())->GetEmailAddress();
    bool replyTo = false;
    // Looks for a Reply-To header that already names the user. The name is compared without regard
    // to case and the address may be part of the value, so "reply-to" with "Name <address>" counts
    // as a match.
    for (const auto& [name, value] : m.Headers)
        replyTo = replyTo || (name.compare(QLatin1String("Reply-To"), Qt::CaseInsensitive) == 0 &&
                              value.contains(email, Qt::CaseInsensitive));
    // Without an address of the user, or with a matching header, both the headers and the sender
    // stay as they are. Otherwise Reply-To and From are set together, so answers go to the user.
    if (!email.isEmpty() && !replyTo) {
        m.Headers.append({QStringLiteral("Reply-To"), email});
        m.From = email;
    }
    batcher.Execute();
    return true;
}
