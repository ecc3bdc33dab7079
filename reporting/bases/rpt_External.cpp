#include "rpt_External.h"
#include "un_ReportLook.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/functions/un_utils.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_VanillaCompany.h"
#include "parties/persons/un_CustContact.h"
#include "shell/users/un_Users.h"
#include "platform/ui/ui_ColorBox.h"
#include <QRegularExpression>


TrptExternal::TrptExternal(QWidget* AOwner) : TrptBasic(AOwner)
{
    setObjectName(QStringLiteral("rptExternal"));
    report::Report& r = Report();
    r.Title().height = 25.4;
    rptStatementImage = &r.Title().Add<report::Image>(QStringLiteral("rptStatementImage"));
    // The logo's left edge is 184.6 - 46.64 = 137.96, so it ends at the same right edge as the
    // bars and stays clear of the title region, which ends at 130.
    rptStatementImage->SetBounds(184.6 - 46.64, 0, 46.64, 24.35);
    rptStatementImage->hAlign = report::ImageAlign::Far;
    rptStatementImage->vAlign = report::ImageAlign::Near;
    rptStatementImage->keepAspect = true;
    rptStatementImage->stretch = true;
    ppRegionReportTitle = &r.Title().Add<report::Region>(QStringLiteral("ppRegionReportTitle"));
    ppRegionReportTitle->SetBounds(0, 0, 130, 13);
    ppRegionReportTitle->brushColor = rptlook::MediumGrey();
    ppRegionReportTitle->penVisible = false;
    rblReportType = &ppRegionReportTitle->Add<report::Label>(QStringLiteral("rblReportType"));
    rblReportType->SetBounds(1, 1, 128, 11);
    rblReportType->font = {rptlook::BrandFont(), 24, false};
    rblReportType->font.color = Qt::white;
    rblReportType->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    r.PageHeader().height = 8.996;
    ppRegionColumnHeadings = &r.PageHeader().Add<report::Region>(QStringLiteral("ppRegionColumnHeadings"));
    // Placed from the band's lower edge: 8.996 - 9 lets the region end exactly where the band
    // ends.
    ppRegionColumnHeadings->SetBounds(0, 8.996 - 9, 184.6, 9);
    ppRegionColumnHeadings->brushColor = rptlook::MediumGrey();
    r.Detail().height = 4.233;
    ppShapeDetailBackground->height = 4.233;
    ppShapeDetailBackground->brushColor = QColor(Qt::lightGray);
    report::Band& footer = r.PageFooter();
    footer.height = 19.315;
    rptFooterImage = &footer.Add<report::Image>(QStringLiteral("rptFooterImage"));
    rptFooterImage->SetBounds(0, 4.233, 184.6, 12.435);
    rptFooterImage->hAlign = report::ImageAlign::Center;
    rptFooterImage->keepAspect = true;
    rptFooterImage->stretch = true;
    ppLabelPoweredBy = &footer.Add<report::Label>(QStringLiteral("ppLabelPoweredBy"));
    ppLabelPoweredBy->caption = QStringLiteral("POWERED BY");
    ppLabelPoweredBy->font = {rptlook::BrandFont(), 10, false};
    ppLabelPoweredBy->font.color = rptlook::MediumGrey();
    ppLabelPoweredBy->alignment = Qt::AlignHCenter | Qt::AlignTop;
    ppLabelPoweredBy->SetBounds(0, 0, 184.6, 4);
    ppSystemVariablePageNumber->top = 16.404;
    lblReportFooterNote->top = 16.404;
    // Skips the inherited footer step for a lowered logo, whose page number and note ArrangeFooter
    // has already placed.
    footer.BeforePrint = [this](report::Band& b) {
        if (!LowerFooterLogo)
            ppFooterBandBeforePrint(b);
    };
    r.BeforePrint = [this](report::Report&) { ArrangeFooter(); };

    // An in-memory copy of the company: it keeps every property of the record.
    FCompany = std::make_shared<TOrvoVanillaCompany>();
    // The office, country and company objects live as long as the report and are refilled by
    // Copy_, so references from Company() and Office() stay valid across loads.
    FOffice = rptlook::NewObject<IOrvoOffice>();
    FCountry = rptlook::NewObject<IOrvoCountry>();
    // Only reports that name a service need the catalogue.
    SetCompanyID(-1);
}

// Does nothing when the ID is already held, and then FCompanyLoaded keeps its value too. FCompany
// must exist before the first call, since its ID is compared.
void TrptExternal::SetCompanyID(int Value)
{
    if (Value == FCompany->GetID())
        return;
    auto company = rptlook::NewObject<IOrvoCompany>();
    company->Load(Value);
    FCompany->Copy_(*company);
    FCompanyLoaded = true;
}

// FService is created on the first real ID. Until then it is null, and -1 leaves it so; GetService
// and GetServiceID dereference it, so a service must be set before they are used.
void TrptExternal::SetServiceID(int Value)
{
    if (FService && Value == FService->GetID())
        return;
    if (!FService && Value == -1)
        return;
    auto service = rptlook::NewObject<IOrvoServiceLite>();
    service->Load(Value);
    if (!FService)
        FService = rptlook::NewObject<IOrvoServiceLite>();
    FService->Copy_(*service);
}

// Reads the record again on every call, even for the same ID, and changes no label;
// LoadOfficeAddress formats the result later.
void TrptExternal::LoadOffice(int OfficeID)
{
    auto office = rptlook::NewObject<IOrvoOffice>();
    office->Load(OfficeID);
    FOffice->Copy_(*office);
}

QString TrptExternal::GetMainComparativeTelecomSupplier() const
{
    return FCountryLoaded ? FCountry->GetMainComparativeTelecomSupplier() : QStringLiteral("???");
}

QString TrptExternal::GetMainCellularTelecomSupplier() const
{
    return FCountryLoaded ? FCountry->GetMainCellularTelecomSupplier() : QStringLiteral("???");
}

QString TrptExternal::GetReportTitle() const
{
    // Removes the trailing blank that SetReportTitle adds, so a title reads back without it.
    QString t = rblReportType->caption;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// The caption ends in exactly one blank whatever the input: "Invoice" and "Invoice  " both become
// "Invoice ", and an empty title becomes a single blank. The base receives the value unchanged.
void TrptExternal::SetReportTitle(const QString& Value)
{
    TrptBasic::SetReportTitle(Value);
    QString t = Value;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    t += QLatin1Char(' ');
    if (rblReportType->caption != t)
        rblReportType->caption = t;
}

// Settles the company first, then the office text, then the service hook, and runs the base load
// last so that it meets a finished letterhead.
void TrptExternal::LoadData()
{
    if (!FCompanyLoaded) {
        // The company of the user's own customer record.
        if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser())) {
            auto person = rptlook::NewObject<IOrvoCustContact>();
            person->Load(user->GetID());
            auto customer = rptlook::NewObject<IOrvoCustomer>();
            customer->Load(person->GetCustID());
            SetCompanyID(customer->GetCompanyID());
        }
    }
    if (FCompanyLoaded)
        ApplyCompanyDetails();
    // An ID of -1 marks an office that was not loaded; Address then keeps its earlier value.
    if (FOffice->GetID() != -1)
        LoadOfficeAddress();
    FServiceLoaded = true;
    DoServiceLoaded();
    TrptBasic::LoadData();
}

// Copies the company's look onto the bands and then loads its country. Colours go through the
// virtual setters, so bars added by derived reports are painted as well.
void TrptExternal::ApplyCompanyDetails()
{
    const QString logo = FCompany->GetLogoName();
    // For an empty name or this particular one, the statement image stays as it is.
    if (!logo.isEmpty() && logo != QLatin1String("Logo_QX")) {
        rptStatementImage->resourceName = logo;
        rptStatementImage->LoadResource();
    }
    // Skipped when a customer's own footer logo is in place; the header logo and colours still
    // come from the company.
    if (!FCompanyLogosLoaded) {
        LowerFooterLogo = FCompany->GetLowerFooterLogo();
        rptFooterImage->hyperlink = FCompany->GetID() == 8 ? Company8FooterURL : QString();
        if (!FCompany->GetFooterLogoName().isEmpty()) {
            rptFooterImage->resourceName = FCompany->GetFooterLogoName();
            rptFooterImage->LoadResource();
            ppLabelPoweredBy->visible = FCompany->GetShowPoweredByLable();
        } else {
            ppLabelPoweredBy->visible = false;
            // Both the name and the picture are cleared, so a logo from an earlier load cannot
            // print for a company that has none.
            rptFooterImage->resourceName.clear();
            rptFooterImage->image = QImage();
        }
    }
    // Kept in a variable because the title colour below is chosen against this same background.
    const QColor dark = ui::ToQColor(FCompany->GetBillingDarkColour());
    SetDarkBackground(dark);
    SetLightBackground(ui::ToQColor(FCompany->GetBillingLightColour()));
    // The title and headings print on the dark bar: in the stored colour where it stands out there.
    SetTitleFontColour(rptlook::ReadableOn(ui::ToQColor(FCompany->GetBillingTitleFontColour()), dark));
    auto country = rptlook::NewObject<IOrvoCountry>();
    country->Load(FCompany->GetCountryID());
    FCountry->Copy_(*country);
    FCountryLoaded = true;
    UpdateCountryCaptions();
}

void TrptExternal::SetDarkBackground(const QColor& Value)
{
    FDarkBackground = Value;
    SetColour(Value, {ppRegionReportTitle, rblReportType, ppRegionColumnHeadings});
}

void TrptExternal::SetLightBackground(const QColor& Value)
{
    FLightBackground = Value;
    SetColour(Value, {ppShapeDetailBackground});
}

void TrptExternal::SetPoweredByColour(const QColor& Value) { ppLabelPoweredBy->font.color = Value; }

// Walks nested regions recursively, so a label two regions deep is coloured too; children that are
// neither text nor region are passed over.
void TrptExternal::SetRegionFontColour(report::Region& Region, const QColor& Value)
{
    for (const auto& child : Region.Children()) {
        if (auto* t = dynamic_cast<report::TextObject*>(child.get()))
            t->font.color = Value;
        else if (auto* r = dynamic_cast<report::Region*>(child.get()))
            SetRegionFontColour(*r, Value);
    }
}

// Also colours the column headings, through their own virtual, so a derived report can give them a
// different colour.
void TrptExternal::SetTitleFontColour(const QColor& Value)
{
    FTitleFontColour = Value;
    SetRegionFontColour(*ppRegionReportTitle, Value);
    SetColumnHeadingsFontColour(Value);
}

void TrptExternal::SetColumnHeadingsFontColour(const QColor& Value) { SetRegionFontColour(*ppRegionColumnHeadings, Value); }

// Safe to repeat before each print, because the second run finds nothing left to move. With the
// default footer, no "POWERED BY" label and no lowered logo, the image top of 4.233 is taken off
// every object and off the height, giving 19.315 - 4.233 = 15.082; the next run sees a top of 0
// and skips the shift.
void TrptExternal::ArrangeFooter()
{
    report::Band& footer = Report().PageFooter();
    if (LowerFooterLogo) {
        // Rests the logo on the band's lower edge, for example 19.315 - 12.435 = 6.88, and the
        // next line centres the page number on the logo's height.
        rptFooterImage->top = footer.height - rptFooterImage->height;
        ppSystemVariablePageNumber->top = rptFooterImage->top + rptFooterImage->height / 2 - ppSystemVariablePageNumber->height / 2;
        lblReportFooterNote->top = ppSystemVariablePageNumber->top;
    }
    const double shift = rptFooterImage->top;
    if (!ppLabelPoweredBy->visible && shift != 0) {
        for (const auto& o : footer.Objects())
            o->top -= shift;
        footer.height -= shift;
    }
}

void TrptExternal::AddTextHeader(QStringList& List, bool Append)
{
    if (!Append)
        List.clear();
    // One plus, 78 dashes and one plus make a rule of 80 characters.
    const QString rule = QLatin1Char('+') + QString(78, u'-') + QLatin1Char('+');
    TLineFormatter f;
    List << rule;
    for (const QString& text : {FCompany->GetCompanyName(), QStringLiteral("VAT Reg No: ") + FCompany->GetVatRegNo()}) {
        f.Add(QStringLiteral("|"), 3, TAlignment::taLeftJustify);
        f.Add(text, 79, TAlignment::taCenter);
        f.Add(QStringLiteral("|"), 80, TAlignment::taLeftJustify);
        List << f.GetLine();
    }
    List << rule;
}

void TrptExternal::AddTextOfficeAddress(QStringList& List, bool Append)
{
    // "\r\n" stands first in the pattern so that a Windows line end counts as one break and does
    // not yield an extra empty line.
    const QStringList lines = FOffice->GetPostalAddress().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!Append)
        List.clear();
    const bool padded = Destination == TOrvoReportDestination::rdEmail || Destination == TOrvoReportDestination::rdFile;
    // E-mail and file output looks at the first five source lines only. Empty ones are dropped but
    // still count, so a blank among the five leaves four. Each is padded on the left to 80
    // characters: a line of 20 gets 60 blanks, and a longer one stays whole.
    for (int i = 0; i < lines.size(); ++i) {
        if (padded && i >= 5)
            break;
        if (lines[i].isEmpty())
            continue;
        List << (padded ? lines[i].rightJustified(80, u' ') : lines[i]);
    }
}

// Sets Address to two lines: telephone and fax, then the postal address joined into one. Both
// numbers go into a single arg call, so a percent sign in the first is not taken for a
// placeholder.
void TrptExternal::LoadOfficeAddress()
{
    QStringList lines = FOffice->GetPostalAddress().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    Address = QStringLiteral("Tel: %1    Fax: %2").arg(FOffice->GetTelNo(), FOffice->GetFaxNo()) + QStringLiteral("\r\n") +
              fn::CommaCatenate(lines);
}
