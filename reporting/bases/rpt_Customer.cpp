/*
 * Binds a letterhead report to one customer or to a customer group and derives from that record
 * the address block, captions, output file name, company, office and e-mail sender. SetCustomerID
 * gives the account and contact person; LoadData then loads the customer's report data, fills the
 * letterhead, picks company and office and hands over to TrptExternal::LoadData, which applies the
 * company's look. The group form fills the same fields from the group first and then joins that
 * path. ShowCustomerDetails sets FCompanyLogosLoaded, which the base reads to leave a customer's
 * own footer logo in place.
 */
#include "rpt_Customer.h"
#include "un_ReportLook.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/system/un_Paths.h"
#include "catalogue/countries/un_Countries.h"
#include "customers/record/un_Customers.h"
#include "parties/custgroups/un_CustGroups.h"
#include "parties/persons/un_CustContact.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Pipeline.h"
#include <QPrinterInfo>


TrptCustomer::TrptCustomer(QWidget* AOwner) : TrptAddressed(AOwner)
{
    setObjectName(QStringLiteral("rptCustomer"));
    FCustomerInterface = std::make_unique<TOrvoCustomerReportInterface>();
    Report().Summary().height = 5.556;
    ppRegionSummaryTotalsBar = &Report().Summary().Add<report::Region>(QStringLiteral("ppRegionSummaryTotalsBar"));
    ppRegionSummaryTotalsBar->SetBounds(0, 0, 184.6, 6);
    // Grey is a starting colour; SetDarkBackground replaces it when the company's details are
    // applied.
    ppRegionSummaryTotalsBar->brushColor = rptlook::MediumGrey();
    // The band shrinks from the 8.996 set by TrptExternal, and the headings region takes the same
    // 5.556 from top 0, so the two match exactly.
    Report().PageHeader().height = 5.556;
    // The headings' banner keeps to its lower band: one that reached above
    // it would cover the last line of the letterhead.
    ppRegionColumnHeadings->top = 0;
    ppRegionColumnHeadings->height = 5.556;
    SetContactPersonJobTitle(QStringLiteral("Account Servicer"));
}

TrptCustomer::~TrptCustomer() = default;

// Fills the account and contact person from the customer record right away, before LoadData. The
// address, reference and VAT number wait for ShowCustomerDetails.
void TrptCustomer::SetCustomerID(int Value)
{
    FCustomerInterface->SetCustomerID(Value);
    auto customer = rptlook::NewObject<IOrvoCustomer>();
    customer->Load(Value);
    AcctNo = customer->GetAcctNo();
    lblAccountNo->caption = QStringLiteral("Account No: ") + AcctNo;
    SetAccountName(customer->GetAcctName());
    auto servicer = rptlook::NewObject<IOrvoCustContact>();
    // Without a positive servicer ID nothing is loaded, and the name and e-mail below are read
    // from the newly created contact object.
    if (customer->GetUServiceID() > 0)
        servicer->Load(customer->GetUServiceID());
    SetContactPersonName(fn::GetFullName(servicer->GetLastName(), servicer->GetFirstName(), QStringLiteral(", ")));
    // The first filled address wins: the servicer's queue address, then the servicer's own, then
    // the enquiries address of the company held at the time of this call.
    if (!servicer->GetCSMQueueEmail().isEmpty())
        SetContactPersonEmail(servicer->GetCSMQueueEmail());
    else if (!servicer->GetEMailAddr().isEmpty())
        SetContactPersonEmail(servicer->GetEMailAddr());
    else
        SetContactPersonEmail(Company().GetEnquiriesEmailAddr());
}

// The order matters: company, office and customer logo must be in place before
// TrptExternal::LoadData, which applies them, and the sender is built last from the final company.
void TrptCustomer::LoadData()
{
    // With no customer bound, as in a group run, the customer steps are skipped, so captions and
    // file name set by the caller stay.
    if (GetCustomerID() == -1) {
        TrptExternal::LoadData();
        return;
    }
    FCustomerInterface->Load();
    FCustomerLoaded = true;
    // Runs before the company details are applied, so that FCompanyLogosLoaded is already set when
    // ApplyCompanyDetails tests it.
    ShowCustomerDetails();
    SetCompanyID(FCustomerInterface->GetCompanyID());
    LoadOffice(FCustomerInterface->GetOfficeID());
    TrptExternal::LoadData();
    auto from = std::dynamic_pointer_cast<IOrvoCompany>(GetCompanyFrom());
    from->Copy_(Company());
    const QString name = Company().GetDisplayAs() + QStringLiteral(" Billing");
    // An empty or blank address clears From; otherwise a company shown as X gives "X Billing"
    // followed by the address in angle brackets.
    const QString address = Company().GetBillingReturnEmailAddr().trimmed();
    Email().From = address.isEmpty() ? QString() : name + QStringLiteral(" <") + address + QLatin1Char('>');
}

// Copies the loaded customer data into the letterhead, the file name and the print job's document
// name. It relies on FCustomerInterface having been loaded just before.
void TrptCustomer::ShowCustomerDetails()
{
    TOrvoCustomerReportInterface& c = *FCustomerInterface;
    rbmCustAddr->lines = c.GetCustomerAddress();
    ppLabelCustomerRef->caption = QStringLiteral("Your ref: %1").arg(c.GetCustomerReference());
    // A reference of blanks alone hides the label, so "Your ref:" does not print with nothing
    // after it.
    ppLabelCustomerRef->visible = !c.GetCustomerReference().trimmed().isEmpty();
    SetAccountName(c.GetCustomerAccountName());
    AcctNo = c.GetCustomerAccountNo();
    lblAccountNo->caption = QStringLiteral("Account No: ") + AcctNo;
    ppLabelCustVATno->caption = QStringLiteral("VAT No: %1").arg(c.GetVatRegNo()).trimmed();
    ppLabelCustVATno->visible = !c.GetVatRegNo().isEmpty();
    // With no VAT number its label is hidden, and the address moves to that label's top so that no
    // gap is left.
    if (c.GetVatRegNo().isEmpty() && rbmCustAddr->top != ppLabelCustVATno->top)
        rbmCustAddr->top = ppLabelCustVATno->top;
    QString part = ServiceName;
    if (!ServiceName.isEmpty())
        part += QLatin1Char('_');
    // Service "Voice", account "A100" and suffix "_INV" give "Voice_A100_INV_" and then the time
    // stamp. The suffix joins the account number directly, so a derived report has to supply its
    // own separator.
    part += c.GetCustomerAccountNo() + GetFileSuffix() + QLatin1Char('_') + GetTimeStamp();
    // Only the name part goes through the character replacement; the folder's own separators must
    // survive.
    FileName = TOrvoPaths::UserTempFolder() + QLatin1Char('/') + fn::FixFilenameIllegalChars(part) + GetFileExtension();
    Report().page.documentName = QStringLiteral("Account No : ") + c.GetCustomerAccountNo() + QStringLiteral(" - ") + c.GetCustomerAccountName();
    if (!c.GetFooterLogoName().isEmpty()) {
        rptFooterImage->resourceName = c.GetFooterLogoName();
        rptFooterImage->LoadResource();
        ppLabelPoweredBy->visible = c.GetShowPoweredByLable();
        LowerFooterLogo = c.GetLowerFooterLogo();
        // Tells ApplyCompanyDetails to leave the footer image, its position flag and the "POWERED
        // BY" label as set here.
        FCompanyLogosLoaded = true;
    }
}

// Builds up to three lines: the recipients, the service and the page count. A single e-mail for
// service "Voice" with three pages ends in "Service: Voice" and "Pages: 3". The const_casts are
// there because the accessors used are not const.
QString TrptCustomer::GetDeliveryDescription() const
{
    QString s;
    switch (Destination) {
    case TOrvoReportDestination::rdEmail:
        // In a batch the recipients belong to the batcher; when it is absent or has none, the
        // "TO:" line is left out.
        if (!Batch)
            s = QStringLiteral("TO: ") + const_cast<TrptCustomer*>(this)->Email().Recipients.join(QLatin1Char(';'));
        else if (GetBatcher() && !GetBatcher()->BatchRecipients().isEmpty())
            s = QStringLiteral("TO: ") + GetBatcher()->BatchRecipients().join(QLatin1Char(';'));
        break;
    case TOrvoReportDestination::rdFax: {
        QStringList numbers;
        for (const auto& r : const_cast<TrptCustomer*>(this)->FaxInfo().GetRecipientList())
            numbers << r.FaxNo;
        s = QStringLiteral("TO: ") + numbers.join(QStringLiteral("; "));
        break;
    }
    case TOrvoReportDestination::rdPrinter: {
        QString printer = const_cast<TrptCustomer*>(this)->PrinterSetup().PrinterName;
        // An empty name and "Default" both mean the system's default printer, so its real name is
        // looked up for the text.
        if (printer.isEmpty() || printer == QLatin1String("Default"))
            printer = QPrinterInfo::defaultPrinterName();
        s = QStringLiteral("TO: ") + printer;
        break;
    }
    default: break;
    }
    if (!ServiceName.isEmpty()) {
        if (!s.isEmpty())
            s += QStringLiteral("\r\n");
        s += QStringLiteral("Service: %1").arg(ServiceName);
    }
    // The line break is added only after existing text, so with no recipient or service the result
    // starts at "Pages:".
    if (!s.isEmpty())
        s += QStringLiteral("\r\n");
    return s + QStringLiteral("Pages: %1").arg(GetPageCount());
}

QString TrptCustomer::GetAuditDescription() const
{
    // The caption already carries its prefix, so account 123 reads "Customer: Account No: 123"; in
    // a group run it holds the group's description instead.
    return fn::TrimAddCR(TrptAddressed::GetAuditDescription()) + QStringLiteral("Customer: ") + lblAccountNo->caption +
           QStringLiteral("\r\n") + GetDeliveryDescription();
}

void TrptCustomer::PrepareReport()
{
    TrptAddressed::PrepareReport();
    if (!ServiceName.isEmpty())
        SetFooterNote(GetFooterNote() + QStringLiteral(": ") + ServiceName);
}

void TrptCustomer::PrintToEmail()
{
    // Set before the base call, so the suffix is in place while the e-mail is being produced.
    FEmailSubjectSuffix = QStringLiteral("Account No: ") + FCustomerInterface->GetCustomerAccountNo();
    TrptAddressed::PrintToEmail();
}

// Called through the virtual from ApplyCompanyDetails, so the totals bar follows the same company
// colour as the title and headings.
void TrptCustomer::SetDarkBackground(const QColor& Value)
{
    TrptAddressed::SetDarkBackground(Value);
    SetColour(Value, {ppRegionSummaryTotalsBar});
}

void TrptCustomer::SetTitleFontColour(const QColor& Value)
{
    TrptAddressed::SetTitleFontColour(Value);
    // Reaches the texts that are in the bar at this moment; one added later keeps its own font
    // colour until the next call.
    SetRegionFontColour(*ppRegionSummaryTotalsBar, Value);
}

// ---- customer or customer group

TrptCustomerOrCustGroup::TrptCustomerOrCustGroup(QWidget* AOwner) : TrptCustomer(AOwner)
{
    setObjectName(QStringLiteral("rptCustomerOrCustGroup"));
    Report().PageFooter().height = 19.579;
    grpAcctName = &Report().AddGroup(QStringLiteral("grpAcctName"));
    grpAcctName->Header().height = 4.498;
    grpAcctName->Header().stretch = true;
    dbtAcctName = &grpAcctName->Header().Add<report::DataText>(QStringLiteral("dbtAcctName"));
    dbtAcctName->fieldName = QStringLiteral("AcctName");
    dbtAcctName->font = {QStringLiteral("Arial"), 10, false};
    dbtAcctName->autoSize = true;
    dbtAcctName->SetBounds(0, 0, 120, 4.233);
    // The virtual calls run when the text is fetched, not during construction, so they reach the
    // derived report's pipeline and setting.
    dbtAcctName->OnGetText = [this](QString& Text) {
        // Group reports name each account with its number.
        if (UseGroupBands() && GetGroupPipeline())
            Text += QStringLiteral(" (") + GetGroupPipeline()->Value(QStringLiteral("AcctNo")).toString() + QLatin1Char(')');
    };
    grpAcctName->breakObject = dbtAcctName;
}

// Depth of the row the view dataset stands on; 0 when there is no dataset or it is not open.
int TrptCustomerOrCustGroup::RowDepth() const
{
    db::DataSet* ds = const_cast<TrptCustomerOrCustGroup*>(this)->DataInterface().ViewDataset();
    return ds && ds->Active() ? ds->FieldByName(QStringLiteral("Depth")).AsInteger() : 0;
}

// Cannot be called from this class's own constructor: UseGroupBands and GetGroupPipeline are pure
// virtual and have no implementation until the derived constructor runs.
void TrptCustomerOrCustGroup::BuildGroupBands()
{
    if (!UseGroupBands())
        return;
    for (int n = 0; n <= 10; ++n) {
        const QString no = QString::number(n);
        report::Group& g = Report().AddGroup(QStringLiteral("grpGroup") + no, n);
        g.keepTogether = false;
        g.reprintHeaderOnNewPage = false;
        g.Header().name = QStringLiteral("ghbGroupHeaderBand") + no;
        g.Header().stretch = true;
        g.Header().height = 4.498;
        g.Footer().name = QStringLiteral("gfbGroupFooterBand") + no;
        g.Footer().stretch = true;
        g.Footer().height = 0;
        auto& t = g.Header().Add<report::DataText>(QStringLiteral("dbtGroupName") + no);
        t.pipeline = GetGroupPipeline();
        t.fieldName = QStringLiteral("GroupName");
        t.autoSize = true;
        t.font.sizePt = 10;
        t.SetBounds(0, 0, 120, 4.233);
        // A row of depth 2 shows the names of levels 0, 1 and 2 and hides those of 3 to 10. The
        // level is captured by value, so each handler keeps its own.
        t.OnPrint = [this, n](report::ReportObject& o) { o.visible = RowDepth() >= n; };
        g.breakObject = &t;
        // Deeper levels than the row's keep their value: no break there.
        g.OnGetBreakValue = [this, n](report::Group& Group, QString& Value) {
            if (n < RowDepth())
                Value = Group.CurrentValue();
        };
    }
    dbtAcctName->pipeline = GetGroupPipeline();
}

// Group IDs start at 1; anything lower means a single-customer run, in which the account bands are
// hidden and the base does the rest.
void TrptCustomerOrCustGroup::LoadData()
{
    if (GetCustGroupID() < 1) {
        grpAcctName->Header().visible = false;
        grpAcctName->Footer().visible = false;
    } else {
        auto group = rptlook::NewObject<IOrvoCustGroup>();
        group->Load(GetCustGroupID());
        const QString description = group->GetDescription();
        lblAccountNo->caption = description;
        grpAcctName->Header().visible = UseGroupBands();
        grpAcctName->Footer().visible = UseGroupBands();
        ppLabelCustomerRef->caption.clear();
        AcctNo = description;
        FileName = TOrvoPaths::UserTempFolder() + QLatin1Char('/') + ServiceName + QLatin1Char('_') + description + GetFileSuffix() +
                   QLatin1Char('_') + GetTimeStamp() + GetFileExtension();
        SetReportTitle(QStringLiteral("Group : ") + description);
        Report().page.documentName = GetReportTitle() + QStringLiteral(" - ") + description;
        // Choosing the company here keeps TrptExternal::LoadData from falling back to the current
        // user's company.
        SetCompanyID(group->GetCompanyID());
        LoadOffice(group->GetOfficeID());
        if (ContactID == -1)
            SetAccountName(QString());
        else {
            auto contact = rptlook::NewObject<IOrvoCustContact>();
            contact->Load(ContactID);
            // The contact has no address of its own here: it is taken from the customer the
            // contact belongs to, with city, postcode and country name as the last lines.
            auto customer = rptlook::NewObject<IOrvoCustomer>();
            customer->Load(contact->GetCustID());
            auto country = rptlook::NewObject<IOrvoCountry>();
            country->Load(customer->GetCountryID());
            QStringList address;
            const rtl::TStringList& lines = customer->GetAddress();
            for (int i = 0; i < lines.Count(); ++i)
                address << lines[i];
            address << customer->GetCity() << customer->GetZip() << country->GetDescription();
            rbmCustAddr->lines = address;
            SetAccountName(fn::GetFullName(contact->GetLastName(), contact->GetFirstName(), QStringLiteral(", ")));
        }
    }
    // Comes last so that the group's company and office are set when the base applies them.
    TrptCustomer::LoadData();
}
